/*
 * Reads a TrueType program held in memory and gives a glyph name for each one-byte character code.
 * Parsing records the table directory, checks the needed tables and reads a few header fields; the
 * encoding is built later, on first request, by way of the character map and the glyph-name table.
 * Parsing has to succeed first. The font bytes are not copied, so they must stay alive as long as
 * the object is used. Numbers are read through small helpers that return 0 outside the program.
 */
#include "pdf/render/pdf_truetype_font_file.h"

#include <cstring>

#include "runtime/memory/heap.h"

#include "pdf/render/pdf_truetype_mac_names.inc"

namespace {

constexpr int32_t kDirectoryStart = 12;
constexpr int32_t kEntrySize = 16;
constexpr int32_t kHeadBoxOffset = 36;
constexpr int32_t kHeadLocFormatOffset = 50;
constexpr int32_t kMaxpGlyphCountOffset = 4;
constexpr uint32_t kPostVersion1 = 0x00010000;
constexpr uint32_t kPostVersion2 = 0x00020000;
constexpr uint32_t kPostVersion25 = 0x00028000;
constexpr int32_t kPostHeader = 34;
constexpr int32_t kSymbolBase = 0xF000;
// Parsing fails without any one of these. "cmap" and "post" are not listed, as the encoding can be
// built without them.
constexpr const char* kRequiredTables[] = {"head", "hhea", "loca", "maxp", "glyf", "hmtx"};

// Parsing gives a table that runs past the end of the program the offset -1.
bool Valid(const PdfTrueTypeTable* t) { return t && t->offset >= 0; }

// Glyph of a code in the cmap subtable at sub (absolute position).
uint32_t SubtableGlyph(const PdfTrueTypeFontFile* f, int64_t sub, uint32_t code) {
  switch (PdfTrueTypeU16(f, sub)) {
    case 0:
      return code < PdfTrueTypeU16(f, sub + 2) && code < 256 ? PdfTrueTypeU8(f, sub + 6 + code) : 0;
    case 4: {
      // The field holds twice the segment count. Four arrays of 16-bit values follow, with two
      // spare bytes after the first: for 2 segments they start at sub + 14, 20, 24 and 28.
      uint32_t segCount = PdfTrueTypeU16(f, sub + 6) / 2;
      if (segCount == 0) return 0;
      int64_t ends = sub + 14, starts = ends + 2 * segCount + 2;
      int64_t deltas = starts + 2 * segCount, ranges = deltas + 2 * segCount;
      uint32_t lo = 0, hi = segCount;
      // Finds the first segment whose end is not below the code, which relies on the ends being in
      // ascending order. The code may still lie before that segment's start, in a gap, and then
      // has no glyph.
      while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (PdfTrueTypeU16(f, ends + 2 * mid) >= code)
          hi = mid;
        else
          lo = mid + 1;
      }
      if (lo >= segCount) return 0;
      uint32_t start = PdfTrueTypeU16(f, starts + 2 * lo);
      if (code < start) return 0;
      uint32_t delta = PdfTrueTypeU16(f, deltas + 2 * lo);
      uint32_t rangeOffset = PdfTrueTypeU16(f, ranges + 2 * lo);
      // The delta may be negative and works modulo 65536: code 65 with delta 0xFFE4 gives glyph
      // 37.
      if (rangeOffset == 0) return (code + delta) & 0xFFFF;
      // The range offset counts bytes from its own place in the array, hence the address starts at
      // that entry. A stored 0 means no glyph and must not have the delta added.
      uint32_t glyph = PdfTrueTypeU16(f, ranges + 2 * lo + rangeOffset + 2 * int64_t(code - start));
      return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
    }
    case 6: {
      uint32_t first = PdfTrueTypeU16(f, sub + 6), count = PdfTrueTypeU16(f, sub + 8);
      // Testing code < first beforehand keeps the unsigned subtraction from wrapping.
      if (code < first || code - first >= count) return 0;
      return PdfTrueTypeU16(f, sub + 10 + 2 * int64_t(code - first));
    }
    default:
      return 0;
  }
}

// Fills in the glyph of each one-byte code, 0 where there is none. A platform 3, encoding 0
// (symbol) record is preferred; otherwise the first record is used.
void CodeToGlyph(const PdfTrueTypeFontFile* f, uint32_t glyphs[256]) {
  std::memset(glyphs, 0, sizeof(uint32_t) * 256);
  const PdfTrueTypeTable* cmap = PdfTrueTypeFindTable(f, "cmap");
  if (!Valid(cmap)) return;
  int64_t base = cmap->offset;
  uint32_t records = PdfTrueTypeU16(f, base + 2);
  if (records == 0) return;
  uint32_t chosen = 0;
  bool symbol = false;
  for (uint32_t i = 0; i < records; ++i) {
    int64_t r = base + 4 + 8 * int64_t(i);
    if (PdfTrueTypeU16(f, r) == 3 && PdfTrueTypeU16(f, r + 2) == 0) {
      chosen = i;
      symbol = true;
      break;
    }
  }
  // Each record takes 8 bytes, and its last 4 hold the subtable's offset from the start of the
  // table.
  int64_t sub = base + PdfTrueTypeU32(f, base + 4 + 8 * int64_t(chosen) + 4);
  for (uint32_t code = 0; code < 256; ++code) {
    glyphs[code] = SubtableGlyph(f, sub, code);
    // Symbol fonts often place their characters from 0xF000 on, so code 0x41 is also looked up as
    // 0xF041; a glyph found there wins.
    if (symbol)
      if (uint32_t g = SubtableGlyph(f, sub, kSymbolBase + code)) glyphs[code] = g;
  }
}

const char* MacName(uint32_t index) { return index < uint32_t(kMacGlyphNameCount) ? kMacGlyphNames[index] : ".notdef"; }

// The name of a glyph by the "post" table, into buffer (256 bytes).
const char* GlyphName(const PdfTrueTypeFontFile* f, const PdfTrueTypeTable* post, uint32_t glyph, char* buffer) {
  // Without a usable name table the glyph number itself serves as an index into the standard
  // Macintosh names.
  if (!Valid(post) || post->length < 4) return MacName(glyph);
  int64_t base = post->offset;
  switch (PdfTrueTypeU32(f, base)) {
    case kPostVersion1:
      return MacName(glyph);
    case kPostVersion2: {
      if (glyph >= f->glyphCount) return ".notdef";
      uint32_t index = PdfTrueTypeU16(f, base + kPostHeader + 2 * int64_t(glyph));
      if (index < uint32_t(kMacGlyphNameCount)) return kMacGlyphNames[index];
      uint32_t indexCount = PdfTrueTypeU16(f, base + kPostHeader - 2);
      int64_t pos = base + kPostHeader + 2 * int64_t(indexCount);
      // Higher indexes count the font's own names, stored after the index array as a length byte
      // and its characters. They can only be reached by stepping over the earlier ones: an index
      // two past the standard names skips two.
      for (uint32_t k = index - kMacGlyphNameCount; k > 0; --k) {
        if (pos >= f->length) return ".notdef";
        pos += 1 + PdfTrueTypeU8(f, pos);
      }
      if (pos >= f->length) return ".notdef";
      uint32_t n = PdfTrueTypeU8(f, pos);
      // memcpy does not go through the checked readers, so the end is tested here. The length
      // comes from one byte, so at most 255 characters and the closing zero fit the buffer.
      if (pos + 1 + n > f->length) return ".notdef";
      std::memcpy(buffer, f->data + pos + 1, n);
      buffer[n] = 0;
      return buffer;
    }
    case kPostVersion25: {
      // This version stores a signed distance from the glyph number: glyph 40 with -3 takes
      // standard name 37.
      int32_t delta = int8_t(PdfTrueTypeU8(f, base + kPostHeader + glyph));
      int64_t index = int64_t(glyph) + delta;
      return index >= 0 ? MacName(uint32_t(index)) : ".notdef";
    }
    default:
      return MacName(glyph);
  }
}

}  // namespace

// The readers take 64-bit positions, so sums of offsets taken from the font do not overflow before
// the range check. A value only partly inside the program also reads as 0.
uint32_t PdfTrueTypeU8(const PdfTrueTypeFontFile* f, int64_t pos) {
  return pos >= 0 && pos < f->length ? f->data[pos] : 0;
}
uint32_t PdfTrueTypeU16(const PdfTrueTypeFontFile* f, int64_t pos) {
  return pos >= 0 && pos + 2 <= f->length ? uint32_t(f->data[pos]) << 8 | f->data[pos + 1] : 0;
}
uint32_t PdfTrueTypeU32(const PdfTrueTypeFontFile* f, int64_t pos) {
  if (pos < 0 || pos + 4 > f->length) return 0;
  const uint8_t* p = f->data + pos;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Tags are four bytes without a closing zero, hence memcmp. The first match is returned, even if
// its offset is -1, so callers check that separately.
const PdfTrueTypeTable* PdfTrueTypeFindTable(const PdfTrueTypeFontFile* f, const char* tag) {
  for (int32_t i = 0; i < f->tableCount; ++i)
    if (std::memcmp(f->tables[i].tag, tag, 4) == 0) return &f->tables[i];
  return nullptr;
}

void PdfTrueTypeFontFileInit(PdfTrueTypeFontFile* file) { *file = PdfTrueTypeFontFile(); }

// Releases what the object owns, but not the font bytes. Bit 0 of flags also frees the object
// itself, which must then come last.
void PdfTrueTypeFontFile::Destroy(int32_t flags) {
  PdfFontEncodingFree(encoding);
  encoding = nullptr;
  MemFree(tables);
  tables = nullptr;
  tableCount = 0;
  if (flags & 1) MemFree(this);
}

// Returns 1 on success and 0 if the directory or a needed table is unusable. The object can be
// parsed again, as the former table list is released first; after a failure any list already built
// stays until then or until Destroy.
int32_t PdfTrueTypeFontFileParse(PdfTrueTypeFontFile* f, const uint8_t* bytes, int32_t length) {
  MemFree(f->tables);
  f->tables = nullptr;
  f->tableCount = 0;
  f->cmapLengthFixed = 0;
  f->data = bytes;
  f->length = bytes && length > 0 ? length : 0;
  int32_t count = f->length < 6 ? 0 : int32_t(PdfTrueTypeU16(f, 4));
  // Entries past the end of the program would read as zeros: not kept.
  int32_t fitting = f->length > kDirectoryStart ? (f->length - kDirectoryStart) / kEntrySize : 0;
  // In a program of 60 bytes at most (60 - 12) / 16 = 3 entries fit.
  if (count > fitting) count = fitting;
  if (count == 0) return 0;
  f->tables = static_cast<PdfTrueTypeTable*>(MemAlloc(sizeof(PdfTrueTypeTable) * size_t(count)));
  if (!f->tables) return 0;
  f->tableCount = count;
  for (int32_t i = 0; i < count; ++i) {
    int64_t e = kDirectoryStart + int64_t(kEntrySize) * i;
    PdfTrueTypeTable* t = &f->tables[i];
    std::memcpy(t->tag, f->data + e, 4);
    t->checksum = PdfTrueTypeU32(f, e + 4);
    uint32_t offset = PdfTrueTypeU32(f, e + 8);
    t->length = PdfTrueTypeU32(f, e + 12);
    // Added in 64 bits so that a huge offset and length cannot wrap round and seem to fit. The
    // entry stays in the list, marked by -1.
    t->offset = uint64_t(offset) + t->length > uint64_t(f->length) ? -1 : int32_t(offset);
  }
  for (const char* tag : kRequiredTables)
    if (!Valid(PdfTrueTypeFindTable(f, tag))) return 0;
  for (int32_t i = 0; i < count; ++i) {
    PdfTrueTypeTable* cmap = &f->tables[i];
    if (std::memcmp(cmap->tag, "cmap", 4) != 0 || !Valid(cmap)) continue;
    int64_t base = cmap->offset;
    uint32_t records = PdfTrueTypeU16(f, base + 2);
    // The length needed is the furthest end of the record list or of a subtable. Two records need
    // 4 + 16 = 20 bytes; a subtable at 20 with length 262 raises that to 282.
    uint64_t need = 4 + 8 * uint64_t(records);
    for (uint32_t r = 0; r < records; ++r) {
      uint64_t sub = PdfTrueTypeU32(f, base + 4 + 8 * int64_t(r) + 4);
      uint64_t end = sub + PdfTrueTypeU16(f, base + int64_t(sub) + 2);
      if (end > need) need = end;
    }
    // Understated lengths are common; the table never reaches past the program.
    if (need > uint64_t(f->length) - uint64_t(base)) need = uint64_t(f->length) - uint64_t(base);
    // The length is only ever raised, and the flag records that it differs from the directory.
    if (cmap->length < need) {
      cmap->length = uint32_t(need);
      f->cmapLengthFixed = 1;
    }
    break;
  }
  const PdfTrueTypeTable* head = PdfTrueTypeFindTable(f, "head");
  // head cannot be null here, as the check of the needed tables has passed. The cast restores the
  // sign: 0xFF38 becomes -200.
  f->xMin = int16_t(PdfTrueTypeU16(f, head->offset + kHeadBoxOffset));
  f->yMin = int16_t(PdfTrueTypeU16(f, head->offset + kHeadBoxOffset + 2));
  f->xMax = int16_t(PdfTrueTypeU16(f, head->offset + kHeadBoxOffset + 4));
  f->yMax = int16_t(PdfTrueTypeU16(f, head->offset + kHeadBoxOffset + 6));
  f->indexToLocFormat = int16_t(PdfTrueTypeU16(f, head->offset + kHeadLocFormatOffset));
  f->glyphCount = uint16_t(PdfTrueTypeU16(f, PdfTrueTypeFindTable(f, "maxp")->offset + kMaxpGlyphCountOffset));
  return 1;
}

// Builds the names once and returns the same array afterwards. The object owns it until Destroy;
// null means it could not be allocated.
char** PdfTrueTypeFontFile::GetEncoding() {
  if (encoding) return encoding;
  encoding = PdfFontEncodingNew();
  if (!encoding) return nullptr;
  uint32_t glyphs[256];
  CodeToGlyph(this, glyphs);
  const PdfTrueTypeTable* post = PdfTrueTypeFindTable(this, "post");
  char buffer[256];
  // The buffer is reused for each code, so every name is duplicated. A code without a glyph gets
  // the name of glyph 0.
  for (int32_t code = 0; code < kPdfEncodingSize; ++code)
    encoding[code] = MemStrDup(GlyphName(this, post, glyphs[code], buffer));
  return encoding;
}
