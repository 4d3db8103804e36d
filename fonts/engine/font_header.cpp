/*
 * Fills one FontHeader from either of two formats, the engine's own header or a TrueType file.
 * FontReadHeader chooses by the first four bytes. The own format has fixed fields followed by
 * optional tagged records. For TrueType, the offset table is located first, through the collection
 * index if there is one, and then its directory is walked once for metrics, limits, names and
 * table sizes. What depends on several tables is worked out after that walk, because records are
 * taken in whatever order they come.
 */
#include "fonts/engine/font_header.h"

#include <cstring>
#include <initializer_list>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/font_stream.h"
#include "fonts/engine/table_cache.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint32_t kEndWord = 0xFFFFFFFFu;
constexpr uint32_t kTrueTypeVersion = 0x00010000u;
constexpr uint32_t kCollectionTag = 0x74746366u;  // 'ttcf'
constexpr uint32_t kTagHead = 0x68656164u, kTagHhea = 0x68686561u, kTagMaxp = 0x6D617870u,
                   kTagName = 0x6E616D65u, kTagLoca = 0x6C6F6361u, kTagHmtx = 0x686D7478u,
                   kTagCmap = 0x636D6170u;
constexpr int32_t kTenThousand = 10000;
// Directory records read from one offset table.
constexpr uint32_t kMaxTables = 256;
// Option records read from one header.
constexpr int32_t kMaxOptions = 4096;
constexpr uint16_t kWindowsPlatform = 3;
constexpr int32_t kMaxLevels = 255;

// Adds a table of len bytes, rounded up to 4, to the header's data size.
void AddData(FontHeader* h, uint32_t len) {
  // Summed in 64 bits so that a huge length from the file can neither wrap nor turn dataSize
  // negative; it stops at 0x7FFFFFF0. A length of 54 counts as 56.
  const int64_t sum = int64_t(h->dataSize) + int64_t((uint64_t(len) + 3) & ~uint64_t(3));
  h->dataSize = sum > 0x7FFFFFF0 ? 0x7FFFFFF0 : int32_t(sum);
}

// Rounded to nearest, halves away from zero.
int32_t PerTenThousandEm(int32_t v, int32_t unitsPerEm) {
  // unitsPerEm is still 0 when no head table was read, and the metric then becomes 0. Otherwise
  // -434 at 2048 units gives -2119.
  if (unitsPerEm <= 0) return 0;
  int64_t n = int64_t(v) * kTenThousand;
  int64_t q = (n < 0 ? -n : n);
  q = (q + unitsPerEm / 2) / unitsPerEm;
  return int32_t(n < 0 ? -q : q);
}

// Reads n units (up to 32 kept) of an option name.
bool ReadOptionName(FontStream* s, uint32_t& pos, uint16_t* out) {
  uint8_t count;
  if (!FontStreamReadAll(s, pos, &count, 1)) return false;
  pos += 1;
  // A name shorter than the array ends in zeros, but one that fills it has no terminator.
  std::memset(out, 0, kFontNameUnits * sizeof(uint16_t));
  for (int i = 0; i < count; ++i) {
    uint8_t u[2];
    if (!FontStreamReadAll(s, pos, u, 2)) return false;
    pos += 2;
    if (i < kFontNameUnits) out[i] = LoadU16BE(u);  // units beyond 32 are skipped
  }
  return true;
}

// Walks records of a tag byte and its payload until an end tag, a failed read or the record limit.
// Fields set before a failed read keep their values, and the caller isn't told.
void ReadOptions(FontStream* s, FontHeader* h) {
  // The option offset counts from the start of the header, not of the stream.
  uint32_t pos = uint32_t(s->baseOffset) + uint32_t(h->optionOffset);
  for (int32_t n = 0; n < kMaxOptions; ++n) {
    uint8_t tag;
    if (!FontStreamReadAll(s, pos, &tag, 1)) return;
    pos += 1;
    uint8_t b[4] = {};
    auto take = [&](int k) {
      bool ok = FontStreamReadAll(s, pos, b, k);
      pos += uint32_t(k);
      return ok;
    };
    switch (tag) {
      case 0: case 14: case 15: return;
      case 1: if (!take(4)) return; h->dataSize = LoadS32BE(b); break;
      case 2: if (!take(2)) return; h->levelDataSize = LoadU16BE(b); break;
      case 3: if (!ReadOptionName(s, pos, h->familyName)) return; break;
      case 4: if (!ReadOptionName(s, pos, h->fullName)) return; break;
      case 5: if (!take(2)) return; h->ascent = LoadS16BE(b); break;
      case 6: if (!take(2)) return; h->descent = LoadS16BE(b); break;
      case 7: if (!take(2)) return; h->reservedValue = LoadS16BE(b); break;
      case 8: case 9: case 10: case 11:
        if (!take(2)) return;
        h->interpreterSizes[tag - 8] = LoadU16BE(b);
        break;
      case 12: if (!take(2)) return; h->functionDefs = LoadU16BE(b); break;
      case 13: if (!take(2)) return; h->instructionDefs = LoadU16BE(b); break;
      case 17:
        if (!take(1)) return;
        // A divisor of 0 is refused (the record is ignored).
        if (b[0]) h->levelDataSize = (h->levelDataSize + b[0] - 1) / b[0];
        break;
      case 255: {
        uint8_t count[2];
        if (!FontStreamReadAll(s, pos, count, 2)) return;
        pos += 2 + count[0];
        break;
      }
      default:
        // The range of an unknown tag tells its payload size, which keeps the walk aligned on the
        // next record: tag 200 skips 4 bytes, 70 skips 2 and 20 skips 1.
        if (tag >= 128) pos += 4;
        else if (tag >= 64) pos += 2;
        else if (tag >= 16) pos += 1;
        break;
    }
  }
}

bool ReadOwnHeader(FontStream* s, FontHeader* h, const uint8_t* raw, int32_t length) {
  // Fields that only an option record sets stay 0 when that record is absent.
  std::memset(h, 0, sizeof *h);
  std::memcpy(h->magic, raw, 4);
  h->length = LoadS32BE(raw + 4);
  h->fontId = LoadS32BE(raw + 8);
  h->pixelSize = LoadU16BE(raw + 12);
  h->weight = raw[14];
  h->italic = raw[15];
  h->reserved = raw[16];
  h->levelCount = raw[17];
  h->maxContours = LoadU16BE(raw + 18);
  h->maxPoints = LoadU16BE(raw + 20);
  h->widthKey = LoadU16BE(raw + 22);
  h->optionOffset = LoadS32BE(raw + 24);
  h->reservedWord = 100;
  h->autoHintMin = 1;
  h->autoHintMax = 20;
  // A length equal to the fixed header size asks for the fixed fields alone.
  if (length != kOwnHeaderSize && h->optionOffset > 0) ReadOptions(s, h);
  return true;
}

}  // namespace

int FontReadHeader(FontStream* s, FontHeader* h, int32_t length) {
  uint8_t raw[kOwnHeaderSize];
  // These bytes are needed for both formats, so a TrueType stream too short for the own header
  // fails here as well.
  if (!FontStreamReadAll(s, uint32_t(s->baseOffset), raw, kOwnHeaderSize)) return 0;
  if (LoadU32BE(raw) == kEndWord) return 0;
  if (raw[0] == 'U' && raw[1] == 'T' && raw[2] == 'F' && raw[3] == kMagicOwnFormat)
    return ReadOwnHeader(s, h, raw, length) ? 1 : 0;
  return TrueTypeReadHeader(s, h, length);
}

// Returns the offset of the table directory, or -1. The font index matters only for a collection;
// a plain font ignores it. Other version words, such as the 'OTTO' of CFF fonts, are refused, also
// for a collection's member.
int64_t TrueTypeOffsetTable(FontStream* s, int32_t* moreMembers) {
  uint8_t head[12];
  uint32_t base = uint32_t(s->baseOffset);
  if (!FontStreamReadAll(s, base, head, 12)) return -1;
  if (moreMembers) *moreMembers = 0;
  uint32_t version = LoadU32BE(head);
  if (version == kTrueTypeVersion) return base;
  if (version != kCollectionTag) return -1;
  uint32_t count = LoadU32BE(head + 8);
  if (s->fontIndex < 0 || uint32_t(s->fontIndex) >= count) return -1;
  uint8_t off[4];
  if (!FontStreamReadAll(s, base + 12 + 4 * uint32_t(s->fontIndex), off, 4)) return -1;
  // Tells whether members follow the chosen one: of 3, index 1 gives 1 and index 2 gives 0.
  if (moreMembers) *moreMembers = count != uint32_t(s->fontIndex) + 1;
  // Added in 64 bits so that a large member offset fails the range check instead of wrapping to a
  // small one.
  uint64_t table = uint64_t(base) + LoadU32BE(off);
  if (table > 0x7FFFFFFFu) return -1;
  uint8_t member[4];
  if (!FontStreamReadAll(s, uint32_t(table), member, 4) || LoadU32BE(member) != kTrueTypeVersion)
    return -1;
  return int64_t(table);
}

// Copies the first record that matches. Platform 0xFFFF and an encoding or language of -1 match
// anything. out is written only after the whole string has been read, so a caller can try again
// with other criteria after a 0.
int TrueTypeReadName(FontStream* s, uint32_t table, uint32_t tableLength, int32_t platform,
                     int32_t encoding, int32_t language, int32_t nameId, uint16_t* out) {
  uint8_t head[6];
  if (!FontStreamReadAll(s, table, head, 6)) return 0;
  uint32_t count = LoadU16BE(head + 2), storage = LoadU16BE(head + 4);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t r[12];
    // The record count comes from the file, so each record must also end within the table: the
    // first needs 18 bytes.
    if (6 + 12 * (i + 1) > tableLength || !FontStreamReadAll(s, table + 6 + 12 * i, r, 12)) return 0;
    if (LoadU16BE(r + 6) != nameId) continue;
    if (platform != 0xFFFF && LoadU16BE(r) != platform) continue;
    if (encoding != -1 && LoadU16BE(r + 2) != encoding) continue;
    if (language != -1 && LoadU16BE(r + 4) != language) continue;
    // The record gives its length in bytes, while out holds 16-bit units.
    uint32_t units = LoadU16BE(r + 8) / 2;
    if (units > kFontNameUnits) units = kFontNameUnits;
    uint8_t bytes[2 * kFontNameUnits];
    uint32_t at = table + storage + LoadU16BE(r + 10);
    if (!FontStreamReadAll(s, at, bytes, int32_t(2 * units))) return 0;
    std::memset(out, 0, kFontNameUnits * sizeof(uint16_t));
    for (uint32_t k = 0; k < units; ++k) out[k] = LoadU16BE(bytes + 2 * k);
    return 1;
  }
  return 0;
}

int TrueTypeReadHeader(FontStream* s, FontHeader* h, int32_t) {
  std::memset(h, 0, sizeof *h);
  int32_t more = 0;
  int64_t table = TrueTypeOffsetTable(s, &more);
  if (table < 0) return 0;
  // For TrueType, length holds no size but the flag that the collection has more members.
  h->length = more;
  uint8_t dir[12];
  if (!FontStreamReadAll(s, uint32_t(table), dir, 12)) return 0;
  uint32_t tables = LoadU16BE(dir + 4);
  if (tables > kMaxTables) tables = kMaxTables;
  // Kept in font units until the walk is over, since scaling needs unitsPerEm and hhea may come
  // before head.
  int32_t ascender = 0, descender = 0;
  uint32_t nameOffset = 0, nameLength = 0, locaLength = 0, hmtxLength = 0;
  bool locaSeen = false, hmtxSeen = false;
  for (uint32_t i = 0; i < tables; ++i) {
    uint8_t r[16];
    // An unreadable record ends the walk but not the load; the check at the end decides on what
    // was found.
    if (!FontStreamReadAll(s, uint32_t(table + 12 + 16 * i), r, 16)) break;
    uint32_t tag = LoadU32BE(r), offset = LoadU32BE(r + 8), len = LoadU32BE(r + 12);
    uint8_t t[56];
    if (tag == kTagHead && FontStreamReadAll(s, offset, t, 54)) {
      uint16_t macStyle = LoadU16BE(t + 44);
      // Bit 0 of macStyle is bold and bit 1 italic, so 3 gives weight 10 and italic 1.
      h->weight = (macStyle & 1) ? 10 : 0;
      h->italic = (macStyle >> 1) & 1;
      h->unitsPerEm = LoadU16BE(t + 18);
      h->xMin = LoadS16BE(t + 36);
      h->yMin = LoadS16BE(t + 38);
      h->xMax = LoadS16BE(t + 40);
      h->yMax = LoadS16BE(t + 42);
    } else if (tag == kTagHhea && FontStreamReadAll(s, offset, t, 36)) {
      ascender = LoadS16BE(t + 4);
      descender = LoadS16BE(t + 6);
      h->lineGap = LoadS16BE(t + 8);
      h->advanceWidthMax = LoadU16BE(t + 10);
    } else if (tag == kTagMaxp && FontStreamReadAll(s, offset, t, 32)) {
      h->fontId = -1;
      h->glyphCount = LoadU16BE(t + 4);
      uint16_t points = LoadU16BE(t + 6), contours = LoadU16BE(t + 8);
      uint16_t cpoints = LoadU16BE(t + 10), ccontours = LoadU16BE(t + 12);
      // Simple and composite glyphs have separate limits; the larger one serves both.
      h->maxPoints = points > cpoints ? points : cpoints;
      h->maxContours = contours > ccontours ? contours : ccontours;
      h->interpreterSizes[0] = LoadU16BE(t + 16);  // twilight points
      h->interpreterSizes[1] = LoadU16BE(t + 24);  // stack elements
      h->interpreterSizes[2] = LoadU16BE(t + 18);  // storage
      h->interpreterSizes[3] = 0;
      h->functionDefs = LoadU16BE(t + 20);
      h->instructionDefs = LoadU16BE(t + 22);
      h->maxInstructionBytes = LoadU16BE(t + 26);
      int32_t depth = LoadU16BE(t + 30);
      // One level more than the component depth, for the outermost glyph. The cap is applied
      // before the cast to 8 bits: 256 would become 0 and the next line divides by it.
      h->levelCount = uint8_t(depth + 1 > kMaxLevels ? kMaxLevels : depth + 1);
      // Each level's share, rounded up: 500 instruction bytes at depth 2 give 1524 over 3 levels,
      // 508 each.
      h->levelDataSize = (h->maxInstructionBytes + 1024 + h->levelCount - 1) / h->levelCount;
      h->magic[0] = 'U';
      h->magic[1] = 'T';
      h->magic[2] = 'F';
      h->magic[3] = kMagicTrueType;
    } else if (tag == kTagName) {
      nameOffset = offset;
      nameLength = len;
    }
    // EBLC stays in the file (read on demand), and so do large loca and
    // hmtx (table_cache.h): a collection's strike member, or a CJK face,
    // would not fit the engine's arena beside the UI font otherwise.
    if (s->read && (tag == kTagCmap || tag == kTagHead || tag == kTagMaxp)) AddData(h, len);
    // The first record of each counts, as when the tables are loaded.
    if (tag == kTagLoca && !locaSeen) locaLength = len, locaSeen = true;
    if (tag == kTagHmtx && !hmtxSeen) hmtxLength = len, hmtxSeen = true;
  }
  // The choice needs both lengths, so it waits for the end of the walk; either both tables are
  // counted or neither.
  if (s->read && IndexTablesPooled(locaLength, hmtxLength)) {
    AddData(h, locaLength);
    AddData(h, hmtxLength);
  }
  if (nameLength) {
    // Pairs of encoding and language, in order of preference: Korean (1042) comes before US
    // English (1033) within each encoding.
    static const int32_t kTries[4][2] = {{1, 1042}, {1, 1033}, {5, 1042}, {5, 1033}};
    for (int id : {1, 4}) {
      uint16_t* out = id == 1 ? h->familyName : h->fullName;
      if (out[0]) continue;
      bool found = false;
      for (auto& t : kTries)
        if (!found) found = TrueTypeReadName(s, nameOffset, nameLength, kWindowsPlatform, t[0], t[1], id, out);
      // The last resort takes the first record with this name id, whatever its platform or
      // language.
      if (!found) TrueTypeReadName(s, nameOffset, nameLength, 0xFFFF, -1, -1, id, out);
    }
  }
  h->dataSize = SaturatingAdd(h->dataSize, kTrueTypeRecordBytes + (s->read ? kTableCacheBytes : 0));
  h->ascent = PerTenThousandEm(ascender, h->unitsPerEm);
  h->descent = PerTenThousandEm(descender, h->unitsPerEm);
  // The magic is written only when maxp was read, so that table is required; without head or hhea
  // the load still succeeds with zero metrics.
  return h->magic[3] == kMagicTrueType && h->magic[0] == 'U' ? 1 : 0;
}
