/*
 * Keeps the numbering, label and separator settings for footnotes and endnotes, and holds both in
 * one block with the bookmark list. Init must come before Reset or Label, since it empties the
 * strings and creates the separator; Destroy releases them. ShownNumber picks the number to show,
 * and Label writes a number between prefix and suffix within the caller's buffer.
 */
#include "richtext/notes/note_settings.h"

#include "richtext/draw/frame_elements.h"
#include "richtext/list/list_label.h"
#include "richtext/page/page_units.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint16_t kFootnoteSuffix = ')';
constexpr uint16_t kEndnoteSuffix = '>';

// Appends up to what is left of capacity - 1 units; returns the new length.
int32_t AppendBounded(uint16_t* out, int32_t at, int32_t capacity, const uint16_t* units, int32_t n) {
  // The last unit is left free for the terminator that Label writes.
  for (int32_t i = 0; i < n && at < capacity - 1; i++) out[at++] = units[i];
  return at;
}

}  // namespace

void NoteSettings::Reset() {
  const int32_t mm = LayoutMillimetreTwips();
  numberKind = kLabelDecimal;
  numbersRaised = 0;
  startNumber = 1;
  settingsWord = 0;
  restartPerPage = 0;
  sepMetric = mm;
  sepFlag = 1;
  sepFlag2 = 0;
  sepLength = MmToTwips(kNoteSeparatorMm);
  sepMetric2 = mm;
  sepAllowance2 = 0;
  StrAssignChar(&suffix, kFootnoteSuffix);
  if (separator) separator->SetPoints(0, 0, 0, 0);
}

int64_t NoteSettings::ShownNumber(int32_t running, int32_t onPage) const {
  if (restartPerPage && onPage > 0) return onPage;
  // Running 3 with startNumber 5 shows 7; widening before the addition keeps the sum from
  // overflowing.
  return int64_t(running) + startNumber - 1;
}

// In decimal, capacity 4 with prefix "(", number 12 and suffix ")" gives "(12": three units fit
// and the suffix is dropped.
int32_t NoteSettings::Label(int32_t number, uint16_t* out, int32_t capacity, int splitWide) const {
  if (!out || capacity < 1) return 0;
  int32_t n = AppendBounded(out, 0, capacity, StrData(&prefix), StrLength(&prefix));
  uint16_t label[kListLabelCapacity + 1];
  const int32_t count = ListLabelFormat(number, label, numberKind);
  for (int32_t i = 0; i < count; i++) {
    if (splitWide && label[i] > 0xFF) {
      // Both halves or neither: half a code would read as another character.
      if (n + 2 > capacity - 1) break;
      // The Roman four, 0x2163, becomes 0x21 and 0x63.
      out[n++] = uint16_t(label[i] >> 8);
      out[n++] = uint16_t(label[i] & 0xFF);
    } else {
      n = AppendBounded(out, n, capacity, &label[i], 1);
    }
  }
  n = AppendBounded(out, n, capacity, StrData(&suffix), StrLength(&suffix));
  out[n] = 0;
  return n;
}

void NoteSettingsInit(NoteSettings* settings) {
  StrEmpty(&settings->prefix);
  StrEmpty(&settings->suffix);
  settings->separator = new DrawLine;
  settings->Reset();
}

void NoteSettingsDestroy(NoteSettings* settings) {
  StrRelease(&settings->prefix);
  StrRelease(&settings->suffix);
  delete settings->separator;
  settings->separator = nullptr;
}

DocBookmark::DocBookmark() { StrEmpty(&name); }

DocBookmark::~DocBookmark() { StrRelease(&name); }

void BookmarkList::Dispose(int32_t flags) {
  Clear();
  if (flags & 1) MemFree(this);
}

void BookmarkList::DeleteItem(void* item) { delete static_cast<DocBookmark*>(item); }

BookmarkList* BookmarkListNew() {
  // Taken from the engine heap because Dispose(1) returns the memory with MemFree.
  BookmarkList* list = static_cast<BookmarkList*>(MemAlloc(sizeof(BookmarkList)));
  new (list) BookmarkList;
  list->Init();
  return list;
}

void NotesBlock::Reset() {
  footnotes.Reset();
  endnotes.Reset();
  spareWord = 0;
  // Must follow endnotes.Reset(), which sets the footnote suffix.
  StrAssignChar(&endnotes.suffix, kEndnoteSuffix);
}

void NotesBlockInit(NotesBlock* block) {
  NoteSettingsInit(&block->footnotes);
  NoteSettingsInit(&block->endnotes);
  block->bookmarks = BookmarkListNew();
  block->spareWord = 0;
  // NoteSettingsInit has already set ")" through Reset, so this has to come after it.
  StrAssignChar(&block->endnotes.suffix, kEndnoteSuffix);
}

void NotesBlockDestroy(NotesBlock* block) {
  NoteSettingsDestroy(&block->footnotes);
  NoteSettingsDestroy(&block->endnotes);
  // Dispose(1) clears the bookmarks and then frees the list itself.
  if (block->bookmarks) block->bookmarks->Dispose(1);
  block->bookmarks = nullptr;
}
