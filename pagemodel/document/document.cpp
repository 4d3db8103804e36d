/*
 * Manages what a document owns: it frees the tables and pages, adds up the size of the page file,
 * reads a single page and hands out table entries. Page records refer to tables by index, so the
 * find-or-add functions search from the front and append at the end, leaving existing indexes
 * unchanged. Text and line styles lie directly in their lists, whereas strings, pictures, glyphs
 * and pages are separate objects that the lists point to and that must be deleted one by one.
 * Destruction runs through DocumentObjectFree to DocFreePages.
 */
#include "pagemodel/document/document.h"

#include "pagemodel/document/source_kinds.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/grid_record.h"

PageModelDocument::PageModelDocument(const EngineString* n) {
  // Both strings are initialised before anything is assigned, as the destructor drops them even
  // when no name was given.
  PmStrInit(&pageFilePath);
  PmStrInit(&name);
  if (n) PmStrAssign(&name, n);
}

PageModelDocument::~PageModelDocument() {
  DocumentObjectFree(this);
  PmStrDrop(&pageFilePath);
  PmStrDrop(&name);
}

PageModelDocument* DocumentObjectInit(const EngineString* name) { return new PageModelDocument(name); }

// Only the lists are emptied; info, search, the name and the path keep their values. The lists end
// up empty, so the destructor's later call finds nothing left to delete.
void DocumentObjectFree(PageModelDocument* doc) {
  DocFreePages(doc);
  doc->textStyles.Clear();
  doc->lineStyles.Clear();
  doc->cellFormats.Clear();
  doc->wordPairs.Clear();
}

// The object itself is not deleted here, so whoever holds it still owns it.
void DocumentObjectDestroy(PageModelDocument* doc) { DocumentObjectFree(doc); }

void DocFreePages(PageModelDocument* doc) {
  // A page must be in only one of the two lists, or it would be deleted twice. Null entries do no
  // harm.
  for (PageModelPage* p : doc->pages) delete p;
  doc->pages.Clear();
  for (PageModelPage* p : doc->residentPages) delete p;
  doc->residentPages.Clear();
  for (StringRecord* s : doc->strings) delete s;
  doc->strings.Clear();
  FreeBlobList(&doc->docBlobs);
  for (GlyphBitmapRecord* g : doc->glyphs) delete g;
  doc->glyphs.Clear();
  FreeBlobList(&doc->sharedPictures);
}

// ---- size operations ----

void PageModelDocument::AddFileSize(uint32_t* total) const {
  *total += 2 + 2 * 16;
  // These are virtual calls, so a derived class can replace the size of one part and the sum
  // follows. Everything is added to total, which the caller must have set beforehand.
  AddDocumentEntrySize(total);
  AddPagesSize(total);
  AddBlobEntrySize(total);
}

void PageModelDocument::AddDocumentEntrySize(uint32_t* total) const {
  *total += kEntryHeaderSize + DocumentEntryContentSize(this);
}

// Each page is an entry with a header of its own: one resident and three numbered pages cost four
// headers plus their bodies.
void PageModelDocument::AddPagesSize(uint32_t* total) const {
  for (const PageModelPage* p : residentPages) {
    *total += kEntryHeaderSize;
    p->AddSize(total);
  }
  for (const PageModelPage* p : pages) {
    *total += kEntryHeaderSize;
    p->AddSize(total);
  }
}

// The entry is counted even without blobs, as its header plus the 2-byte count.
void PageModelDocument::AddBlobEntrySize(uint32_t* total) const {
  *total += kEntryHeaderSize + BlobListSize(&docBlobs);
}

// ---- pages ----

PageModelPage* DocAppendNewPage(PageModelDocument* doc) {
  PageModelPage* p = new PageModelPage;
  if (!doc->pages.Append(p)) {
    // The list did not take the page, so nobody else would free it. On success the list owns it
    // and the caller only borrows the pointer.
    delete p;
    return nullptr;
  }
  return p;
}

PageModelPage* DocFirstPage(PageModelDocument* doc) { return doc->pages.Empty() ? nullptr : doc->pages[0]; }

uint32_t DocReadPage(PageModelDocument* doc, EngineStream* s, uint32_t length) {
  PageModelPage* page = new PageModelPage;
  // Pages already in the list are not deleted here, so the caller must have freed them or taken
  // them over first. If this fails, nothing is read from the stream and 0 is returned.
  if (!doc->pages.Resize(1)) {
    delete page;
    return 0;
  }
  doc->pages[0] = page;
  uint32_t n = PageRead(page, s, length);
  // The kind comes from the document's information record, so that must be in place before a page
  // is read.
  uint8_t kind = doc->info.sourceKind;
  // Runs after PageRead, since the page's own records decide whether a grid is still to be added.
  if (SourceHasGrid(kind) && !PageGetGrid(page, doc)) {
    PageAddRecord(page, kTagGrid);
    if (kind != kSourceSheet) {
      // Whole steps of 255 plus one, so the result is at least 1 and an exact multiple goes up
      // too: 12240 becomes 49, 510 becomes 3 and 0 becomes 1. Pages of kSourceSheet, and pages
      // that brought a grid, keep their numbers.
      page->header.width = page->header.width / 255 + 1;
      page->header.height = page->header.height / 255 + 1;
    }
  }
  return n;
}

// ---- counts and look-ups ----

uint32_t DocTextStyleCount(const PageModelDocument* d) { return d->textStyles.Count(); }
uint32_t DocLineStyleCount(const PageModelDocument* d) { return d->lineStyles.Count(); }
uint32_t DocCellFormatCount(const PageModelDocument* d) { return d->cellFormats.Count(); }
uint32_t DocStringRecordCount(const PageModelDocument* d) { return d->strings.Count(); }
uint32_t DocSharedPictureCount(const PageModelDocument* d) { return d->sharedPictures.Count(); }
bool DocTextStyleResize(PageModelDocument* d, uint32_t n) { return d->textStyles.Resize(n); }
bool DocLineStyleResize(PageModelDocument* d, uint32_t n) { return d->lineStyles.Resize(n); }
bool DocCellFormatResize(PageModelDocument* d, uint32_t n) { return d->cellFormats.Resize(n); }
bool DocPageListResize(PageModelDocument* d, uint32_t n) { return d->pages.Resize(n); }
TextStyleRecord* DocTextStyleAt(PageModelDocument* d, uint32_t i) { return d->textStyles.At(i); }
LineStyleRecord* DocLineStyleAt(PageModelDocument* d, uint32_t i) { return d->lineStyles.At(i); }
CellFormatRecord* DocCellFormatAt(PageModelDocument* d, uint32_t i) { return d->cellFormats.At(i); }
StringRecord* DocStringRecordAt(PageModelDocument* d, uint32_t i) {
  // An index of -1 arrives as 0xFFFFFFFF and so gives null like other indexes past the end.
  return i < d->strings.Count() ? d->strings[i] : nullptr;
}

// ---- find-or-add ----

namespace {

// Equal when both reach a 0 unit at the same place or all 32 units agree.
bool FontNamesEqual(const uint16_t* a, const uint16_t* b) {
  for (int i = 0; i < 32; i++) {
    if (a[i] != b[i]) return false;
    // Units after the terminator are not compared. Stopping here also keeps the loop inside a
    // shorter array such as kNoName, which has a single unit.
    if (a[i] == 0) return true;
  }
  return true;
}

}  // namespace

TextStyleRecord* DocFindOrAddTextStyle(PageModelDocument* doc, int32_t* index, uint16_t size, uint8_t bold,
                                       uint8_t italic, uint8_t underline, uint8_t strike, uint8_t extraFlag,
                                       const uint16_t* fontName, uint32_t colour, uint32_t background,
                                       uint16_t scale) {
  static const uint16_t kNoName[1] = {0};
  if (!fontName) fontName = kNoName;
  uint32_t n = doc->textStyles.Count();
  for (uint32_t i = 0; i < n; i++) {
    TextStyleRecord& t = doc->textStyles[i];
    // The fields that are not stored count as well, except face: two styles that differ only in
    // scale, 100 and 90, get separate entries, while a match is returned with whatever face it
    // already has.
    if (t.bold == bold && t.italic == italic && t.strike == strike && t.underline == underline &&
        t.extraFlag == extraFlag && t.size == size && t.colour == colour && t.background == background &&
        t.scale == scale && FontNamesEqual(t.fontName, fontName)) {
      if (index) *index = int32_t(i);
      return &t;
    }
  }
  if (!doc->textStyles.Resize(n + 1)) {
    if (index) *index = -1;
    return nullptr;
  }
  // Taken only after Resize, which may move the list and leave earlier references dangling.
  TextStyleRecord& t = doc->textStyles[n];
  TextStyleRecordInit(&t);
  // The record was zeroed just before, so a shorter name ends up zero-padded; a name of 32 units
  // fills the field without a terminator.
  for (int i = 0; i < 32 && fontName[i]; i++) t.fontName[i] = fontName[i];
  t.size = size;
  t.bold = bold;
  t.italic = italic;
  t.underline = underline;
  t.strike = strike;
  t.extraFlag = extraFlag;
  t.colour = colour;
  t.background = background;
  t.scale = scale;
  if (index) *index = int32_t(n);
  return &t;
}

LineStyleRecord* DocFindOrAddLineStyle(PageModelDocument* doc, int32_t* index, uint16_t width, uint8_t capKind,
                                       uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour,
                                       uint16_t edgeMask) {
  uint32_t n = doc->lineStyles.Count();
  for (uint32_t i = 0; i < n; i++) {
    LineStyleRecord& l = doc->lineStyles[i];
    if (l.width == width && l.capKind == capKind && l.lineColour == lineColour && l.fillColour == fillColour &&
        l.edgeMask == edgeMask && l.dashStyle == dashStyle) {
      if (index) *index = int32_t(i);
      return &l;
    }
  }
  // The values follow the struct's member order, not the parameter order, where dashStyle comes
  // before the colours. Reordering LineStyleRecord would put them in the wrong members.
  LineStyleRecord l{width, capKind, lineColour, fillColour, edgeMask, dashStyle};
  if (!doc->lineStyles.Append(l)) {
    if (index) *index = -1;
    return nullptr;
  }
  if (index) *index = int32_t(n);
  // Points to the entry in the list, not to the local copy, so changes made through it reach the
  // document.
  return &doc->lineStyles[n];
}

StringRecord* DocFindOrAddStringRecord(PageModelDocument* doc, int32_t* index, const uint16_t* units,
                                       uint32_t length, uint8_t kind, uint16_t value) {
  uint32_t n = doc->strings.Count();
  for (uint32_t i = 0; i < n; i++) {
    StringRecord* s = doc->strings[i];
    // Kind and value are part of the match, so the same text with another kind gets its own
    // record.
    if (s->kind == kind && s->value == value && StringRecordHasText(s, units, length)) {
      if (index) *index = int32_t(i);
      return s;
    }
  }
  // The list stores only the pointer, so this record stays at its address when the list grows.
  StringRecord* s = new StringRecord;
  PmStrAssignUnits(&s->text, units, length);
  s->length = uint16_t(length);
  s->kind = kind;
  s->value = value;
  if (!doc->strings.Append(s)) {
    // The record was not taken into the list and would otherwise leak; index is set to -1 as in
    // the other find-or-add functions.
    delete s;
    if (index) *index = -1;
    return nullptr;
  }
  if (index) *index = int32_t(n);
  return s;
}
