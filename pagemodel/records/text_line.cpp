/*
 * Loads, saves and sizes a line of ready glyphs, and answers small questions about its characters
 * for search and word selection. Read replaces the record's items with those of the payload, all
 * of them or none; Write puts out the same layout, with the character count of an item as the
 * length of its parallel arrays. The record owns its items and frees them through FreeItems. Write
 * and AddSize take the same item limit, so that the computed size follows what is written.
 */
#include "pagemodel/records/text_line.h"

namespace {

uint32_t ItemsWritten(const TextLineRecord* r) {
  return r->items.Count() < kMaxTextLineItems ? r->items.Count() : kMaxTextLineItems;
}

void FreeItems(TextLineRecord* r) {
  for (TextLineItem* it : r->items) delete it;
  r->items.Clear();
}

bool ReadItem(PayloadReader* r, TextLineItem* it) {
  if (!r->I16(&it->glyphCount) || !r->U32(&it->colour)) return false;
  // A negative count reads as no glyphs. A glyph takes 12 bytes: 2 for its index, 4 for the
  // offset, 4 for the pair and 2 for the character. Testing for them before the resizes keeps a
  // false count from allocating, and lets the reads below go unchecked.
  uint32_t n = it->glyphCount > 0 ? uint32_t(it->glyphCount) : 0;
  if (!r->Has(uint64_t(n) * 12)) return false;
  if (!it->glyphs.Resize(n) || !it->positions.Resize(n) || !it->pairs.Resize(n) || !it->chars.Resize(n) ||
      !it->marks.Resize(n))
    return false;
  for (uint32_t i = 0; i < n; i++) r->U16(&it->glyphs[i]);
  for (uint32_t i = 0; i < n; i++) {
    r->I16(&it->positions[i].x);
    r->I16(&it->positions[i].y);
  }
  for (uint32_t i = 0; i < n; i++) {
    r->U16(&it->pairs[i].first);
    r->U16(&it->pairs[i].second);
  }
  r->Units(it->chars.Data(), n);
  return true;
}

}  // namespace

TextLineRecord::~TextLineRecord() { FreeItems(this); }

uint32_t TextLineRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  FreeItems(this);
  ReadCommonHead(&r, this);
  int8_t count = 0;
  r.I8(&count);
  if (count > 0) {
    if (!items.Resize(uint32_t(count))) {
      r.Finish();
      return length;
    }
    // Null first, so that FreeItems can run when a later item fails and the rest of the list is
    // still unfilled.
    for (int32_t i = 0; i < count; i++) items[i] = nullptr;
    for (int32_t i = 0; i < count; i++) {
      items[i] = new TextLineItem;
      if (!ReadItem(&r, items[i])) {
        // Items that do not fit the payload: the line keeps none.
        FreeItems(this);
        // The whole payload counts as used here, and linkIndex and value keep what they held
        // before.
        r.Finish();
        return length;
      }
    }
  }
  r.I16(&linkIndex);
  r.U16(&value);
  r.Finish();
  return r.used();
}

uint32_t TextLineRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  uint32_t count = ItemsWritten(this);
  StreamWriteU8(s, uint8_t(count));
  for (uint32_t k = 0; k < count; k++) {
    TextLineItem* it = items[k];
    // The characters set the count, at most 0x7FFF to fit the signed field. Shorter arrays are
    // filled up with zeros: 3 characters with 1 glyph index still write 3 indices.
    uint32_t n = it->Glyphs();
    it->glyphCount = int16_t(n);
    StreamWriteI16(s, it->glyphCount);
    StreamWriteU32(s, it->colour);
    for (uint32_t i = 0; i < n; i++) StreamWriteU16(s, i < it->glyphs.Count() ? it->glyphs[i] : 0);
    for (uint32_t i = 0; i < n; i++) {
      GlyphOffset o = i < it->positions.Count() ? it->positions[i] : GlyphOffset{0, 0};
      StreamWriteI16(s, o.x);
      StreamWriteI16(s, o.y);
    }
    for (uint32_t i = 0; i < n; i++) {
      GlyphPair q = i < it->pairs.Count() ? it->pairs[i] : GlyphPair{0, 0};
      StreamWriteU16(s, q.first);
      StreamWriteU16(s, q.second);
    }
    StreamWriteUnitList(s, &it->chars, n);
  }
  StreamWriteI16(s, linkIndex);
  StreamWriteU16(s, value);
  return EndRecord(s, p, Tag());
}

void TextLineRecord::AddSize(uint32_t* total) const {
  // 5 of the 21 bytes are the item count, linkIndex and value. A line with one item of 3 glyphs
  // adds 21 + 6 + 12 * 3 = 63.
  uint32_t n = 21;
  uint32_t count = ItemsWritten(this);
  for (uint32_t k = 0; k < count; k++) n += 6 + 12 * items[k]->Glyphs();
  *total += n;
}

uint32_t TextLineCharCount(const TextLineRecord* rec) {
  uint32_t n = 0;
  for (const TextLineItem* it : rec->items) n += it->chars.Count();
  return n;
}

// Only grows the list: marks beyond the characters are left in place.
void TextLineItemResizeMarks(TextLineItem* item) {
  if (item->marks.Count() < item->chars.Count()) item->marks.Resize(item->chars.Count());
}

// ASCII digits and letters fall into the gaps between the ranges: 'A' (0x41) lies between 0x40 and
// 0x5B and belongs to a word, while '_' (0x5F) separates words.
int32_t IsWordDelimiter(uint16_t u) {
  if (u >= 0x0020 && u <= 0x002F) return 1;
  if (u >= 0x003A && u <= 0x0040) return 1;
  if (u >= 0x005B && u <= 0x0060) return 1;
  if (u >= 0x007B && u <= 0x00BB) return 1;
  if (u >= 0x200C && u <= 0x266B) return 1;
  // Carriage return, and tab and line feed in place of the three byte-swapped
  // units (U+5B00, U+0900, U+0D0A) that would otherwise split CJK text.
  return (u == 0x000D || u == 0x0009 || u == 0x000A) ? 1 : 0;
}
