#pragma once
// The page-model document: the interned tables that records refer to by
// index, the information block, and the numbered and resident pages.
#include "pagemodel/core/pm_array.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/page.h"
#include "pagemodel/document/search_state.h"

class PageModelDocument : public EngineHeapObject {
 public:
  explicit PageModelDocument(const EngineString* name = nullptr);
  PageModelDocument(const PageModelDocument&) = delete;
  PageModelDocument& operator=(const PageModelDocument&) = delete;
  virtual ~PageModelDocument();

  // Bytes the page-file writer produces when it stores every part plain.
  virtual void AddFileSize(uint32_t* total) const;
  virtual void AddDocumentEntrySize(uint32_t* total) const;
  virtual void AddPagesSize(uint32_t* total) const;
  virtual void AddBlobEntrySize(uint32_t* total) const;

  SearchState search;  // the viewer's search and selection position
  DocInfoRecord info;
  PmArray<TextStyleRecord> textStyles;
  PmArray<GlyphBitmapRecord*> glyphs;
  PmArray<LineStyleRecord> lineStyles;
  PmArray<StringRecord*> strings;          // link targets
  PmArray<CellFormatRecord> cellFormats;
  PmArray<ImageData*> docBlobs;            // page-file entry 13
  PmArray<WordPairRecord> wordPairs;
  PmArray<ImageData*> sharedPictures;      // 'b' records index it
  EngineString pageFilePath;
  int32_t documentNumber = 0;
  EngineString name;
  int32_t value = 1;
  PmArray<PageModelPage*> pages;           // page-file numbers 1..N
  PmArray<PageModelPage*> residentPages;   // page-file number 0
};

PageModelDocument* DocumentObjectInit(const EngineString* name);
// Frees the document's contents (the object stays, empty).
void DocumentObjectFree(PageModelDocument* doc);
void DocumentObjectDestroy(PageModelDocument* doc);
// Frees both page lists, strings, document blobs, glyph bitmaps and shared
// pictures; styles and formats stay.
void DocFreePages(PageModelDocument* doc);
PageModelPage* DocAppendNewPage(PageModelDocument* doc);
PageModelPage* DocFirstPage(PageModelDocument* doc);
// Reads one page body as the numbered list's only entry; returns what
// PageRead counted.
uint32_t DocReadPage(PageModelDocument* doc, EngineStream* s, uint32_t length);

uint32_t DocTextStyleCount(const PageModelDocument* doc);
uint32_t DocLineStyleCount(const PageModelDocument* doc);
uint32_t DocCellFormatCount(const PageModelDocument* doc);
uint32_t DocStringRecordCount(const PageModelDocument* doc);
uint32_t DocSharedPictureCount(const PageModelDocument* doc);
bool DocTextStyleResize(PageModelDocument* doc, uint32_t n);
bool DocLineStyleResize(PageModelDocument* doc, uint32_t n);
bool DocCellFormatResize(PageModelDocument* doc, uint32_t n);
// Sets the numbered page list to n entries; pages dropped from it are not
// freed (their owner keeps them).
bool DocPageListResize(PageModelDocument* doc, uint32_t n);
TextStyleRecord* DocTextStyleAt(PageModelDocument* doc, uint32_t index);
LineStyleRecord* DocLineStyleAt(PageModelDocument* doc, uint32_t index);
CellFormatRecord* DocCellFormatAt(PageModelDocument* doc, uint32_t index);
StringRecord* DocStringRecordAt(PageModelDocument* doc, uint32_t index);

// Find-or-add: the index of an equal record, appending one when none
// matches. fontName is up to 32 units, 0-terminated when shorter. The
// returned pointer is valid until the list grows again.
TextStyleRecord* DocFindOrAddTextStyle(PageModelDocument* doc, int32_t* index, uint16_t size, uint8_t bold,
                                       uint8_t italic, uint8_t underline, uint8_t strike, uint8_t extraFlag,
                                       const uint16_t* fontName, uint32_t colour, uint32_t background,
                                       uint16_t scale);
LineStyleRecord* DocFindOrAddLineStyle(PageModelDocument* doc, int32_t* index, uint16_t width, uint8_t capKind,
                                       uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour,
                                       uint16_t edgeMask);
StringRecord* DocFindOrAddStringRecord(PageModelDocument* doc, int32_t* index, const uint16_t* units,
                                       uint32_t length, uint8_t kind, uint16_t value);
