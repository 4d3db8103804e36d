/*
 * Reads the properties of a section from XML into one record and passes such records on from
 * section to section. StartElement picks the fields by element name as the elements arrive, and a
 * page attribute that is absent leaves the value already there. inNotePr ties it to EndElement:
 * while a note element is open, its children go to the numbering record of that note kind. Merge
 * and CopyFrom carry a record over into another and differ in how they treat header and footer
 * references, which DocxFindReference then looks up by type.
 */
#include "docx/props/docx_section_props.h"

#include <initializer_list>

#include "docx/drawing/docx_values.h"
#include "docx/props/docx_attributes.h"
#include "docx/props/docx_limits.h"

namespace {

// The attribute list ends at a null entry, so a null list and a list whose first entry is null
// both count as no attributes.
bool HasAttributes(const XmlHandlerContext* c) { return c->element.attributes && c->element.attributes[0]; }

}  // namespace

DocxSectionProps::DocxSectionProps() = default;

// Both records come from new in NewNumbering or CopyNumbering and belong to this object alone;
// either may be null.
DocxSectionProps::~DocxSectionProps() {
  delete footnoteNumbering;
  delete endnoteNumbering;
}

namespace {

// Appends in document order and keeps duplicates of a type. With kDocxMaxReferences at 6, a
// seventh reference is dropped, and an element without attributes takes no slot.
void AddReference(DocxHeaderFooterRef* refs, int32_t* count, const XmlHandlerContext* c) {
  if (!HasAttributes(c) || *count >= kDocxMaxReferences) return;
  DocxHeaderFooterRef& r = refs[(*count)++];
  DocxCopyBounded(r.type, sizeof r.type, DocxAttribute(c, "w:type"));
  r.id.Assign(DocxAttribute(c, "r:id") ? DocxAttribute(c, "r:id") : "");
}

// Copies the source's reference of each type over the current one of that
// type (its last), or appends it.
void MergeReferences(DocxHeaderFooterRef* dst, int32_t* dstCount, const DocxHeaderFooterRef* src, int32_t srcCount) {
  // A section that brings no references keeps all the current ones.
  if (srcCount == 0) return;
  // With nothing to merge into, the whole list is taken in its order, whatever its types. Both
  // arrays hold kDocxMaxReferences entries, so it fits.
  if (*dstCount == 0) {
    for (int32_t i = 0; i < srcCount; i++) dst[i] = src[i];
    *dstCount = srcCount;
    return;
  }
  // Current {default A, first B} merged with {default C, even D} gives {default C, first B, even
  // D}. Types other than these three are not carried over here.
  for (const char* type : {"default", "first", "even"}) {
    const DocxHeaderFooterRef* from = nullptr;
    // The loop runs on after a match, so the last reference of a duplicated type wins.
    for (int32_t i = 0; i < srcCount; i++)
      if (XmlIs(src[i].type, type)) from = &src[i];
    if (!from) continue;
    DocxHeaderFooterRef* to = nullptr;
    for (int32_t i = 0; i < *dstCount; i++)
      if (XmlIs(dst[i].type, type)) to = &dst[i];
    if (to)
      *to = *from;
    else if (*dstCount < kDocxMaxReferences)
      dst[(*dstCount)++] = *from;
  }
}

// The destination gets a record of its own, never the source's pointer, because each section
// deletes its own. An empty format or restart rule in the source leaves the destination's value,
// while kind and start number are overwritten.
void CopyNumbering(DocxNoteNumbering** dst, const DocxNoteNumbering* src) {
  if (!src) return;
  if (!*dst) {
    *dst = new DocxNoteNumbering;
    (*dst)->kind = src->kind;
  }
  (*dst)->kind = src->kind;
  if (!src->numFmt.Empty()) (*dst)->numFmt = src->numFmt;
  if (!src->numRestart.Empty()) (*dst)->numRestart = src->numRestart;
  (*dst)->numStart = src->numStart;
}

// Footnotes start as decimal and endnotes as lowerRoman until a w:numFmt child says otherwise.
DocxNoteNumbering* NewNumbering(int16_t kind) {
  auto* n = new DocxNoteNumbering;
  n->kind = kind;
  n->numFmt.Assign(kind == 0 ? "decimal" : "lowerRoman");
  return n;
}

}  // namespace

int DocxSectionProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  // Tested before the section's own names, so that nothing inside a note element is taken for a
  // section property.
  if (inNotePr) {
    // Children of w:footnotePr or w:endnotePr.
    DocxNoteNumbering* n = inNotePr == 1 ? footnoteNumbering : endnoteNumbering;
    const char* v = DocxAttribute(c, "w:val");
    if (n && XmlIs(name, "w:numFmt")) n->numFmt.Assign(v ? v : "");
    else if (n && XmlIs(name, "w:numRestart")) n->numRestart.Assign(v ? v : "");
    else if (n && XmlIs(name, "w:numStart")) n->numStart = DocxDecimal(v);
    return 1;
  }
  if (XmlIs(name, "w:pgSz")) {
    // A w:pgSz with only w:w changes pageWidth and leaves pageHeight, 16838 by default.
    if (const char* v = DocxAttribute(c, "w:w")) pageWidth = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:h")) pageHeight = DocxTwips(v);
  } else if (XmlIs(name, "w:pgMar")) {
    if (const char* v = DocxAttribute(c, "w:top")) topMargin = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:bottom")) bottomMargin = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:left")) leftMargin = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:right")) rightMargin = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:header")) headerDistance = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:footer")) footerDistance = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:gutter")) gutter = DocxTwips(v);
  } else if (XmlIs(name, "w:cols")) {
    if (const char* v = DocxAttribute(c, "w:num")) columnCount = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:space")) columnSpace = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:equalWidth")) equalWidth = DocxBoolean(v, 1);
  } else if (XmlIs(name, "w:col")) {
    // columnsGiven is both the count and the next free index. The bound keeps it at 14 or less, so
    // a fifteenth w:col is ignored instead of written past the arrays.
    if (HasAttributes(c) && columnsGiven < kDocxMaxColumns) {
      columnWidths[columnsGiven] = DocxTwips(DocxAttribute(c, "w:w"));
      columnSpaces[columnsGiven] = DocxTwips(DocxAttribute(c, "w:space"));
      columnsGiven++;
    }
  } else if (XmlIs(name, "w:docGrid")) {
    const char* type = DocxAttribute(c, "w:type");
    // Another or unknown type leaves gridType as it was.
    if (XmlIs(type, "lines")) gridType = 1;
    else if (XmlIs(type, "linesAndChars")) gridType = 2;
    else if (XmlIs(type, "snapToChars")) gridType = 3;
    if (const char* v = DocxAttribute(c, "w:linePitch")) linePitch = DocxTwips(v);
    if (const char* v = DocxAttribute(c, "w:charSpace")) charSpace = DocxDecimal(v);
  } else if (XmlIs(name, "w:headerReference")) {
    AddReference(headerRefs, &headerCount, c);
  } else if (XmlIs(name, "w:footerReference")) {
    AddReference(footerRefs, &footerCount, c);
  } else if (XmlIs(name, "w:footnotePr") || XmlIs(name, "w:endnotePr")) {
    bool foot = XmlIs(name, "w:footnotePr");
    DocxNoteNumbering*& slot = foot ? footnoteNumbering : endnoteNumbering;
    // A repeated note element starts afresh from the defaults instead of adding to the earlier
    // record. slot refers to the member itself, so the assignment below updates it.
    delete slot;
    slot = NewNumbering(foot ? 0 : 1);
    inNotePr = foot ? 1 : 2;
    // EndElement has to run for this element, since it alone clears inNotePr; otherwise all later
    // elements would be read as note children.
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:titlePg")) {
    titlePage = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:type")) {
    continuous = XmlIs(DocxAttribute(c, "w:val"), "continuous") ? 1 : 0;
  }
  return 1;
}

int DocxSectionProps::EndElement(XmlHandlerContext* c) {
  if (XmlIs(c->element.name, "w:footnotePr") || XmlIs(c->element.name, "w:endnotePr")) inNotePr = 0;
  return 1;
}

void DocxSectionProps::Merge(const DocxSectionProps* s) {
  if (!s || s == this) return;
  revisionId = s->revisionId;
  pageWidth = s->pageWidth;
  pageHeight = s->pageHeight;
  headerDistance = s->headerDistance;
  footerDistance = s->footerDistance;
  gutter = s->gutter;
  gridType = s->gridType;
  linePitch = s->linePitch;
  columnCount = s->columnCount;
  columnSpace = s->columnSpace;
  leftMargin = s->leftMargin;
  topMargin = s->topMargin;
  rightMargin = s->rightMargin;
  bottomMargin = s->bottomMargin;
  titlePage = s->titlePage;
  continuous = s->continuous;
  // Each section's columns are its own: a section with another number of
  // columns must not keep the widths of the one before.
  equalWidth = s->equalWidth;
  columnsGiven = s->columnsGiven;
  for (int32_t i = 0; i < kDocxMaxColumns; i++) {
    columnWidths[i] = s->columnWidths[i];
    columnSpaces[i] = s->columnSpaces[i];
  }
  // References are merged by type, not replaced, so a section that gives only a "first" header
  // keeps the current "default" one.
  MergeReferences(headerRefs, &headerCount, s->headerRefs, s->headerCount);
  MergeReferences(footerRefs, &footerCount, s->footerRefs, s->footerCount);
}

void DocxSectionProps::CopyFrom(const DocxSectionProps* s) {
  if (!s || s == this) return;
  revisionId = s->revisionId;
  pageWidth = s->pageWidth;
  pageHeight = s->pageHeight;
  headerDistance = s->headerDistance;
  footerDistance = s->footerDistance;
  gutter = s->gutter;
  gridType = s->gridType;
  linePitch = s->linePitch;
  charSpace = s->charSpace;
  columnCount = s->columnCount;
  columnSpace = s->columnSpace;
  leftMargin = s->leftMargin;
  topMargin = s->topMargin;
  rightMargin = s->rightMargin;
  bottomMargin = s->bottomMargin;
  // A list that is not empty replaces the current one whole, unlike in Merge: {default A, first B}
  // copied from {default C} leaves only {default C}. An empty list changes nothing.
  if (s->headerCount) {
    headerCount = s->headerCount;
    for (int32_t i = 0; i < headerCount; i++) headerRefs[i] = s->headerRefs[i];
  }
  if (s->footerCount) {
    footerCount = s->footerCount;
    for (int32_t i = 0; i < footerCount; i++) footerRefs[i] = s->footerRefs[i];
  }
  columnsGiven = s->columnsGiven;
  for (int32_t i = 0; i < kDocxMaxColumns; i++) {
    columnWidths[i] = s->columnWidths[i];
    columnSpaces[i] = s->columnSpaces[i];
  }
  CopyNumbering(&footnoteNumbering, s->footnoteNumbering);
  CopyNumbering(&endnoteNumbering, s->endnoteNumbering);
  equalWidth = s->equalWidth;
  titlePage = s->titlePage;
  continuous = s->continuous;
}

// Returns the earliest match, a pointer into refs that lives no longer than the array. Only
// "default" has a fallback; a missing "first" or "even" gives null.
const DocxHeaderFooterRef* DocxFindReference(const DocxHeaderFooterRef* refs, int32_t count, const char* type) {
  for (int32_t i = 0; i < count; i++)
    if (XmlIs(refs[i].type, type)) return &refs[i];
  if (XmlIs(type, "default") && count > 0) return &refs[0];
  return nullptr;
}
