#pragma once
// .doc character and paragraph properties as the document engine's
// interned formats.
#include <cstdint>

#include "worddoc/converter/doc_layout.h"
#include "worddoc/props/prop_records.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"

class DocEngine;
struct DocFile;

// What the conversion reads beside the property records: the converter's
// state for the paragraph being converted.
struct DocFormatContext {
  DocEngine* engine;
  DocFile* file;               // its fonts and styles; may be null (engine font 0, style 1)
  uint16_t paraStyle;          // engine style number of the current paragraph
  const PapProps* paragraph;   // its shading decides automatic text colours; may be null
  const SepProps* section;
  DocSpacingState spacing;
  int32_t paragraphFontSize;   // largest font size of the paragraph (half-points), 0 unknown
  uint8_t inTableOfContents;
  uint8_t collectingTable;
  uint8_t positioned;          // a positioned paragraph: no borders or shading
  uint8_t firstParagraph;
  uint8_t autoParaSpacing;     // the DOP asks for paragraph auto spacing
  int32_t previousSpaceAfter;
  int32_t defaultTab;          // the document's default tab width
};

void DocChpToCharFormat(const DocFormatContext* context, CharFormat* cf, const ChpProps* chp);
void DocPapToParaFormat(const DocFormatContext* context, ParaFormat* pf, const PapProps* pap);
// The index of the engine's format equal to the converted record (appended
// when new).
uint16_t DocInternChp(const DocFormatContext* context, const ChpProps* chp);
// Whether the run's character takes its complex-script properties: every
// character of a right-to-left run, and the letters of the right-to-left
// scripts in any run.
bool DocUsesComplexScript(const ChpProps* chp, uint16_t code);
// The run's properties as its complex-script text shows them: the
// complex-script size, bold, italic and (when given) face in the ordinary
// fields; and that record's interned format.
void DocComplexScriptChp(const ChpProps* chp, ChpProps* out);
uint16_t DocInternComplexChp(const DocFormatContext* context, const ChpProps* chp);
int32_t DocInternPap(const DocFormatContext* context, const PapProps* pap);
