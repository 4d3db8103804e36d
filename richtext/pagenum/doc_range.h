#pragma once
// Page-number ranges: which number each laid-out page shows, where and in
// which font. The readers fill the one record they keep from the section's
// page-numbering properties; the page drawer asks it per page.
#include <cstdint>

constexpr int32_t kRangeFontNameUnits = 32;
constexpr int32_t kPageNumberDashes = 45;  // '-': "- 7 -"

struct DocRange {
  int32_t firstPage;    // 1-based
  int32_t pageCount;    // 0 = to the end
  int32_t firstNumber;  // shown on firstPage
  uint8_t position;     // 2 bottom margin, else top
  uint8_t align;        // 1 centre, 2 right, 3 outside, 4 inside, else left
  uint8_t numberKind;   // ListLabelFormat kind
  uint16_t attributes;  // CharFormat attribute bits
  int32_t edgeDistance; // twips
  uint32_t show;        // bit 0: shown
  int32_t size;         // twentieths of a point
  int32_t backColor;
  int32_t color;
  int32_t dashes;       // kPageNumberDashes or 0
  uint16_t fontName[kRangeFontNameUnits];
};

struct DocRangeTable {
  uint8_t facingPages;
  uint8_t oddParity;
  int32_t count;
  int32_t recordSize;
  DocRange* records;
};

void DocRangeInit(DocRange* range);
void DocRangeTableInit(DocRangeTable* table);
void DocRangeTableReset(DocRangeTable* table);
void DocRangeTableFree(DocRangeTable* table);
void DocRangeTableCopy(DocRangeTable* dst, const DocRangeTable* src);
// The record whose range holds the page, else the first record (null when none).
DocRange* DocRangeTableFind(const DocRangeTable* table, int32_t page);
int DocRangeTableIsOddPage(const DocRangeTable* table, int32_t page);
// The number shown on a page, 0 for none.
int32_t DocRangePageNumber(const DocRangeTable* table, int32_t page, int32_t lastPage);
// Appends the label in KSC-5601 to the zero-terminated bytes in out, which
// hold capacity bytes; returns the label's characters plus 2 per dash
// literal. What does not fit is not written (the string stays terminated).
int32_t PageNumberLabel(const DocRange* range, char* out, int32_t capacity, int32_t number, int lead,
                        int trail);
