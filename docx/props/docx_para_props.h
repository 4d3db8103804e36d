#pragma once
// w:pPr: the paragraph properties record, with its tab stops, list
// membership and border sides.
#include <cstdint>

#include "docx/drawing/docx_values.h"
#include "docx/props/docx_frame_props.h"
#include "docx/props/docx_record.h"
#include "docx/props/docx_run_props.h"
#include "docx/props/docx_section_props.h"
#include "ooxml/core/oox_text.h"

class DocxBodyHandler;

struct DocxTabStop {
  char kind[10];
  char leader[11];
  int32_t position;
};

// w:numPr: the list a paragraph belongs to.
struct DocxNumPr {
  int32_t level = 0;
  int32_t numId = -1;
};

constexpr int32_t kDocxMaxTabStops = 32;

// w:pBdr: the sides of a paragraph's border, as the file gives them.
struct DocxParaBorders {
  enum Side : int { kTop, kLeft, kBottom, kRight, kSides };
  BorderSpec sides[kSides] = {};
  uint8_t present[kSides] = {};
};

bool DocxParaBordersEqual(const DocxParaBorders* a, const DocxParaBorders* b);

class DocxParaProps : public DocxRecord {
 public:
  // A record for owner (null for styles, levels and the defaults): a copy of
  // the document defaults' paragraph properties when owner has them.
  explicit DocxParaProps(DocxBodyHandler* owner = nullptr);
  ~DocxParaProps() override;
  int StartElement(XmlHandlerContext* c) override;
  void SetDefaults();
  void CopyFrom(const DocxParaProps* source);

  uint8_t alignment = 0;  // 0 left, 1 right, 2 centre, 3 both, 6 distribute
  OoxText styleId;
  int32_t leftIndent = 0;
  int32_t rightIndent = 0;
  int32_t firstLineIndent = 0;
  int32_t hangingIndent = 0;
  uint8_t firstLineSet = 0, firstLineCharsSet = 0, leftSet = 0, leftCharsSet = 0;
  uint8_t rightSet = 0, rightCharsSet = 0, hangingSet = 0, hangingCharsSet = 0;
  uint8_t snapToGrid = 1;
  uint8_t beforeAutospacing = 0;
  uint8_t afterAutospacing = 0;
  // No space between this paragraph and a neighbour of the same style.
  uint8_t contextualSpacing = 0;
  int32_t spaceBefore = 0;
  int32_t spaceAfter = 0;
  int32_t lineSpacing = 240;
  uint8_t lineRule = 0;  // 0 auto, 1 atLeast, 2 exact
  uint8_t kinsoku = 1;
  uint8_t wordWrap = 0;  // keep Korean words whole: w:wordWrap gives it
  uint8_t overflowPunct = 1;
  uint8_t widowControl = 0;
  uint8_t keepNext = 0;
  uint8_t keepLines = 0;
  uint8_t pageBreakBefore = 0;
  uint8_t suppressLineNumbers = 0;
  uint8_t autoHyphenation = 1;
  uint8_t mirrorIndents = 0;
  uint8_t adjustRightIndent = 1;
  // w:bidi: the paragraph reads right to left; its "left" and "start" are
  // its right side.
  uint8_t bidi = 0;
  char textAlignment[10] = "auto";
  DocxTabStop tabStops[kDocxMaxTabStops] = {};
  int32_t tabCount = 0;
  DocxSectionProps* section = nullptr;    // owned
  DocxNumPr* numbering = nullptr;         // owned
  DocxRunProps* markRunProps = nullptr;   // owned
  DocxFrameProps* frameProps = nullptr;   // owned
  DocxParaBorders borders;
  DocxBodyHandler* owner = nullptr;

 private:
  void Indents(const XmlHandlerContext* c);
  void BorderSides(const XmlHandlerContext* c);
  void FreeOwned();
};
