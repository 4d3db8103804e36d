// Code page 949 conversions over the generated pair tables.
#include "graphics/text/cp949.h"

#include <cstring>

#include "graphics/graphics_hooks.h"
#include "graphics/text/cp949_tables.h"
#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"
#include "runtime/state/runtime_hooks.h"

namespace {

// Smaller values pass through unchanged in both directions. The decode table ascends only from
// here on, so a lower bound would let Search run over its out-of-order 0xA0 entry.
constexpr uint16_t kFirstSearchedCode = 0xA1;
constexpr uint16_t kSpace = 0x20;
constexpr uint8_t kZeroUnitByte = 0xA1;

// Binary search that relies on strictly ascending keys. The result is wider than the table's
// 16-bit values so that -1 stays distinct from all of them, 0 included.
template <size_t N>
int32_t Search(const Cp949Pair (&table)[N], uint16_t key) {
  int32_t low = 0;
  // Signed, because a key below the first entry drives high down to -1, which is what ends the
  // loop.
  int32_t high = int32_t(N) - 1;
  while (high >= low) {
    int32_t middle = (low + high) / 2;
    if (table[middle].key == key) return table[middle].value;
    if (key < table[middle].key) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

// The engine converts through its tables only while a document view exists;
// otherwise (and for what the tables lack) the port's conversion answers.
bool TablesInUse() { return GraphicsViewOpen() != 0; }

// Splits the code into the bytes of a string, lead byte first: 0xB0A1 becomes B0 A1, while 0x41
// stays one byte. Anything but exactly one non-zero unit in return counts as unmapped.
uint16_t DecodeThroughPort(uint16_t code) {
  char bytes[3] = {0, 0, 0};
  if (code < 0x100) {
    bytes[0] = char(code);
  } else {
    bytes[0] = char(code >> 8);
    bytes[1] = char(code & 0xFF);
  }
  uint16_t unit = 0;
  if (AcpToWide(bytes, 1, &unit) == 1 && unit != 0) return unit;
  return kCp949MissingUnicode;
}

uint16_t EncodeThroughPort(uint16_t unit) {
  const uint16_t text[2] = {unit, 0};
  char* narrow = nullptr;
  PortWideToNarrow(&narrow, text, kCodePageAnsi);
  uint16_t code = kCp949MissingCode;
  if (narrow) {
    // Read as unsigned, since a plain char may be signed and a lead byte such as 0xB0 would then
    // turn negative before the shift.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(narrow);
    // The port writes '?' for a unit its code page lacks.
    if (b[0] != 0 && !(b[0] == '?' && b[1] == 0 && unit != '?'))
      code = b[1] ? uint16_t(b[0] << 8 | b[1]) : b[0];
    PortNarrowBufferFree(&narrow);
  }
  return code;
}

}  // namespace

// 0xA0 has to be answered before the search, because its entry lies out of key order.
uint16_t Cp949TableToUnicode(uint16_t code) {
  if (code < 0x80) return code;
  if (code == 0x80) return 0x80;
  if (code == 0xA0) return kSpace;
  int32_t v = Search(kCp949ToUnicode, code);
  return v < 0 ? 0 : uint16_t(v);
}

uint16_t Cp949TableFromUnicode(uint16_t unit) {
  int32_t v = Search(kUnicodeToCp949, unit);
  return v < 0 ? 0 : uint16_t(v);
}

// The bare lookups are installed because UnicodeToCp949Code and Cp949CodeToUnicode themselves fall
// back on the port's conversion and would call back into themselves.
void Cp949RegisterAcpCodec() {
  g_RuntimeHooks.acpDecode = Cp949TableToUnicode;
  g_RuntimeHooks.acpEncode = Cp949TableFromUnicode;
}

// The trail test matters as much as the lead: B0 A1 is a pair, but B0 31 is not, so WalkCp949
// emits B0 alone and then reads 31 as its own character.
bool Cp949IsDoubleByte(uint8_t lead, uint8_t trail) {
  if (lead < 0x81 || lead > 0xFE) return false;
  return (trail >= 'A' && trail <= 'Z') || (trail >= 'a' && trail <= 'z') ||
         (trail >= 0x81 && trail <= 0xFE);
}

uint16_t UnicodeToCp949Code(uint16_t unit) {
  if (unit < kFirstSearchedCode) return unit;
  if (TablesInUse()) {
    int32_t v = Search(kUnicodeToCp949, unit);
    if (v >= 0) return uint16_t(v);
  }
  return EncodeThroughPort(unit);
}

namespace {
// The caller passes in whether the tables apply, so WalkCp949 asks once and decodes a whole run
// the same way.
uint16_t DecodeCode(uint16_t code, bool tables) {
  if (code < kFirstSearchedCode) return code;
  if (tables) {
    int32_t v = Search(kCp949ToUnicode, code);
    if (v >= 0) return uint16_t(v);
  }
  return DecodeThroughPort(code);
}
}  // namespace

uint16_t Cp949CodeToUnicode(uint16_t code) { return DecodeCode(code, TablesInUse()); }

uint16_t KoreanCodeToUnicode(uint32_t code) { return Cp949CodeToUnicode(uint16_t(code & 0xFFFF)); }

char* UnicodeToCp949String(const EngineString* text, int32_t* count) {
  int32_t length = text ? StrLength(text) : 0;
  // Room for the worst case, two bytes per unit, plus the terminator. A null or empty text still
  // yields a one-byte block and a count of 1.
  size_t size = size_t(length) * 2 + 1;
  auto* out = static_cast<uint8_t*>(MemAlloc(size));
  if (!out) return nullptr;
  std::memset(out, 0, size);
  size_t used = 0;
  const uint16_t* units = length ? StrData(text) : nullptr;
  for (int32_t i = 0; i < length; ++i) {
    uint16_t code = UnicodeToCp949Code(units[i]);
    // A zero byte inside the block would end the string early for readers that stop at the
    // terminator.
    if (code == 0) {
      out[used++] = kZeroUnitByte;
    } else if (code < 0x100) {
      out[used++] = uint8_t(code);
    } else {
      out[used++] = uint8_t(code >> 8);
      out[used++] = uint8_t(code & 0xFF);
    }
  }
  // U+0041 U+AC00 takes 5 bytes at first, fills 3 (41 B0 A1) and shrinks to 4, which is also the
  // count reported. If shrinking fails, the larger block is kept.
  if (used + 1 < size) {
    auto* shrunk = static_cast<uint8_t*>(MemRealloc(out, used + 1));
    if (shrunk) out = shrunk;
  }
  out[used] = 0;
  if (count) *count = int32_t(used + 1);
  return reinterpret_cast<char*>(out);
}

namespace {
// Walks count bytes; calls put(unit) per character. A lead byte in the last
// position is a single byte.
template <typename Put>
void WalkCp949(const uint8_t* bytes, int32_t count, Put put) {
  const bool tables = TablesInUse();
  int32_t i = 0;
  while (i < count) {
    if (i + 1 < count && Cp949IsDoubleByte(bytes[i], bytes[i + 1])) {
      uint16_t unit = DecodeCode(uint16_t(bytes[i] << 8 | bytes[i + 1]), tables);
      if (!put(unit ? unit : kSpace)) return;
      i += 2;
    } else {
      // Single bytes are handed on as they are, without a table lookup, even those from 0x80 up.
      if (!put(bytes[i])) return;
      i += 1;
    }
  }
}
}  // namespace

void Cp949ToUnicodeString(EngineString* result, const uint8_t* bytes, int32_t count) {
  if (!bytes || count <= 0) {
    StrEmpty(result);
    return;
  }
  // This count must pair bytes exactly as WalkCp949 does, because the lambda below writes without
  // a bounds check.
  int32_t units = 0;
  for (int32_t i = 0; i < count; ++units)
    i += (i + 1 < count && Cp949IsDoubleByte(bytes[i], bytes[i + 1])) ? 2 : 1;
  EngineString text{};
  StrFromUnits(&text, nullptr, uint32_t(units));
  uint16_t* out = StrResize(&text, uint32_t(units)) ? StrMakeWritable(&text, 0) : nullptr;
  if (out) {
    int32_t n = 0;
    WalkCp949(bytes, count, [&](uint16_t unit) {
      out[n++] = unit;
      return true;
    });
    *result = text;  // the caller owns the new reference
  } else {
    StrRelease(&text);
    StrEmpty(result);
  }
}

int32_t Cp949ToUnicodeBuffer(const uint8_t* bytes, int32_t count, uint16_t* out,
                             int32_t capacity) {
  if (!bytes || !out || count <= 0) return 0;
  int32_t n = 0;
  bool overflow = false;
  WalkCp949(bytes, count, [&](uint16_t unit) {
    // Checked before the write, so out never overruns. With capacity 2 and three characters, two
    // units are written, yet the result is 0.
    if (n >= capacity) {
      overflow = true;
      return false;
    }
    out[n++] = unit;
    return true;
  });
  return overflow ? 0 : n;
}
