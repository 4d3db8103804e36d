/*
 * Maps a laid-out page to the number it shows and formats that number as a label. A table owns a
 * heap array of range records, which starts with one default record. DocRangePageNumber looks up
 * the page's record and counts on from its first number; PageNumberLabel then turns a number into
 * bytes, with dashes if the record has them. A table must be initialised before it is reset,
 * copied into or freed, since those calls release or reuse its records.
 */
#include "richtext/pagenum/doc_range.h"

#include <cstring>

#include "richtext/format/wide_strings.h"
#include "richtext/list/list_label.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint8_t kBottomMargin = 2;
constexpr uint8_t kCentred = 1;
// In twips: 113 / 1440 inch is about 1.99 mm.
constexpr int32_t kTwoMillimetres = 113;
constexpr int32_t kDefaultSize = 200;
constexpr int32_t kWhite = 0xFFFFFF;

int IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void AppendBytes(char* out, int32_t capacity, const char* bytes, int32_t n) {
  int32_t used = int32_t(std::strlen(out));
  // One byte is kept for the terminator: with capacity 4 and 2 bytes used, 1 more fits.
  int32_t room = capacity - 1 - used;
  if (n > room) n = room;
  if (n <= 0) return;
  std::memcpy(out + used, bytes, size_t(n));
  out[used + n] = 0;
}

}  // namespace

void DocRangeInit(DocRange* range) {
  // Zeroing leaves the shown bit of show clear, so a default record shows no number until that bit
  // is set.
  std::memset(range, 0, sizeof(*range));
  range->firstPage = 1;
  range->pageCount = 0;
  range->firstNumber = 1;
  range->position = kBottomMargin;
  range->align = kCentred;
  range->edgeDistance = kTwoMillimetres;
  range->size = kDefaultSize;
  range->backColor = kWhite;
}

void DocRangeTableInit(DocRangeTable* table) {
  table->facingPages = 0;
  table->oddParity = 0;
  table->recordSize = int32_t(sizeof(DocRange));
  table->records = static_cast<DocRange*>(MemAlloc(sizeof(DocRange)));
  table->count = 1;
  DocRangeInit(table->records);
}

void DocRangeTableReset(DocRangeTable* table) {
  DocRangeTableFree(table);
  DocRangeTableInit(table);
}

void DocRangeTableFree(DocRangeTable* table) {
  MemFree(table->records);
  table->records = nullptr;
  table->count = 0;
}

void DocRangeTableCopy(DocRangeTable* dst, const DocRangeTable* src) {
  if (dst == src) return;
  dst->facingPages = src->facingPages;
  dst->oddParity = src->oddParity;
  dst->recordSize = src->recordSize;
  // The array is reallocated when the counts differ; with equal counts the old block is
  // overwritten in place.
  if (dst->count != src->count) {
    MemFree(dst->records);
    dst->records = nullptr;
    if (src->count > 0) dst->records = static_cast<DocRange*>(MemAlloc(size_t(src->count) * sizeof(DocRange)));
  }
  // A table the heap cannot hold is left without records.
  dst->count = dst->records ? src->count : 0;
  if (dst->count > 0) std::memcpy(dst->records, src->records, size_t(dst->count) * sizeof(DocRange));
}

DocRange* DocRangeTableFind(const DocRangeTable* table, int32_t page) {
  if (!table->records || table->count <= 0) return nullptr;
  for (int32_t i = 0; i < table->count; i++) {
    DocRange* r = &table->records[i];
    // A record with a first page below 1 ends the search, so the records after it are not looked
    // at.
    if (r->firstPage < 1) break;
    // An open-ended record is returned without a look at its first page, so it also answers for
    // earlier pages; DocRangePageNumber rejects those itself.
    if (r->pageCount == 0) return r;
    // First page 3 with 4 pages covers 3 to 6. The sum is taken in 64 bits so that a large count
    // cannot overflow.
    if (r->firstPage <= page && int64_t(page) < int64_t(r->firstPage) + r->pageCount) return r;
  }
  return table->records;
}

int DocRangeTableIsOddPage(const DocRangeTable* table, int32_t page) {
  bool odd = (page & 1) != 0;
  // With oddParity 1 page 3 counts as odd; with another value the answer is swapped and page 3
  // gives 0.
  return table->oddParity == 1 ? odd : !odd;
}

int32_t DocRangePageNumber(const DocRangeTable* table, int32_t page, int32_t lastPage) {
  if (page < 1 || lastPage < 1) return 0;
  const DocRange* r = DocRangeTableFind(table, page);
  if (!r || r->firstNumber < 1) return 0;
  // Needed because the look-up can return a record that starts after the page.
  if (r->firstPage < 1 || page < r->firstPage) return 0;
  // First number 5 on page 3 gives 6 on page 4.
  return int32_t(int64_t(r->firstNumber) + page - r->firstPage);
}

// out must already hold a terminated string, as the label is appended to it. Number 7 with lead
// and trail 1 and dashes set adds "- 7 -".
int32_t PageNumberLabel(const DocRange* range, char* out, int32_t capacity, int32_t number, int lead,
                        int trail) {
  if (number < 1 || !out || capacity <= 0) return 0;
  int32_t count = 0;
  if (lead == 1 && range->dashes != 0) {
    AppendBytes(out, capacity, "- ", 2);
    count += 2;
  }
  uint16_t label[kListLabelCapacity + 1];
  int32_t n = ListLabelFormat(number, label, range->numberKind);
  // Room for two bytes per label unit and the terminator.
  uint8_t bytes[2 * kListLabelCapacity + 1];
  WideToKsc(label, bytes);
  const uint8_t* start = bytes;
  while (*start && IsSpace(*start)) start++;
  int32_t len = int32_t(std::strlen(reinterpret_cast<const char*>(start)));
  while (len > 0 && IsSpace(start[len - 1])) len--;
  AppendBytes(out, capacity, reinterpret_cast<const char*>(start), len);
  // Counts what ListLabelFormat returned, not the bytes written, so neither trimming nor a full
  // buffer lowers the result.
  count += n;
  if (trail == 1 && range->dashes != 0) {
    AppendBytes(out, capacity, " -", 2);
    count += 2;
  }
  return count;
}
