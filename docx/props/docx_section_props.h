#pragma once
// w:sectPr: page geometry, grid, columns, header and footer references and
// note numbering of a section.
#include <cstdint>

#include "docx/props/docx_record.h"
#include "ooxml/core/oox_text.h"

// w:headerReference and w:footerReference.
struct DocxHeaderFooterRef {
  char type[10];  // "default", "first", "even"
  OoxText id;     // r:id, kept whole so that a long id still matches
};

// w:footnotePr, w:endnotePr.
struct DocxNoteNumbering {
  int16_t kind = 0;  // 0 footnotes, 1 endnotes
  OoxText numFmt;
  OoxText numRestart;
  int32_t numStart = 1;
};

// Section columns are bounded by what a page band holds.
constexpr int32_t kDocxMaxColumns = 14;
constexpr int32_t kDocxMaxReferences = 6;

class DocxSectionProps : public DocxRecord {
 public:
  DocxSectionProps();
  ~DocxSectionProps() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // Folds a newly read section into this (the current) one: page geometry,
  // grid, columns count and space, title page and header and footer
  // references by type.
  void Merge(const DocxSectionProps* source);
  void CopyFrom(const DocxSectionProps* source);

  OoxText revisionId;
  int32_t pageWidth = 11906;
  int32_t pageHeight = 16838;
  int32_t headerDistance = 851;
  int32_t footerDistance = 992;
  int32_t gutter = 0;
  uint8_t gridType = 0;  // 1 lines, 2 linesAndChars, 3 snapToChars
  int32_t linePitch = 0;
  int32_t charSpace = 0;
  int32_t columnCount = 1;
  int32_t columnSpace = 425;
  int32_t leftMargin = 1440;
  int32_t topMargin = 1701;
  int32_t rightMargin = 1440;
  int32_t bottomMargin = 1440;
  DocxHeaderFooterRef headerRefs[kDocxMaxReferences] = {};
  int32_t headerCount = 0;
  DocxHeaderFooterRef footerRefs[kDocxMaxReferences] = {};
  int32_t footerCount = 0;
  int32_t columnWidths[kDocxMaxColumns] = {};
  int32_t columnSpaces[kDocxMaxColumns] = {};
  int32_t columnsGiven = 0;  // w:col entries read
  int32_t equalWidth = 1;
  DocxNoteNumbering* footnoteNumbering = nullptr;  // owned
  DocxNoteNumbering* endnoteNumbering = nullptr;   // owned
  uint8_t titlePage = 0;
  uint8_t continuous = 0;  // w:type "continuous": the section starts on the same page
  uint8_t inNotePr = 0;  // 0 none, 1 w:footnotePr, 2 w:endnotePr open
};

// The reference of the given type ("default", "first", "even"), the first
// reference when none has type "default" and that type is asked for, or null.
const DocxHeaderFooterRef* DocxFindReference(const DocxHeaderFooterRef* refs, int32_t count, const char* type);
