/*
 * Decodes JPEG data pulled from the source stream into interleaved component bytes. Reset reads
 * the headers up to the first scan, after which the data takes one of two routes. A sequential
 * picture whose first scan holds all components is decoded one MCU row at a time into rows_, as
 * bytes are asked for. Other pictures gather the coefficients of their scans in frame_ and are
 * transformed there before the first byte is given out. A non-null frame_[0] tells the readers
 * which route is in use. A failure sets y_ to height_, which ends the output.
 */
#include "pdf/core/pdf_dct.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PL_DCT_INTERLEAVE_SHUFFLE
#endif
#include <cstdio>
#include <cstdlib>

#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

// Natural position of each zigzag index.
constexpr uint8_t kZigzag[kDctUnitSize] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The byte that follows 0xFF in a marker, as NextMarker returns it. The numeric order matters:
// ReadHeader fails on values below kApp0 that it has no case for, and skips those from kApp0 up by
// their length.
enum Marker : int32_t {
  kMarkerStuffed = 0x00,
  kSof0 = 0xC0,
  kSof1 = 0xC1,
  kSof2 = 0xC2,
  kDht = 0xC4,
  kRst0 = 0xD0,
  kRst7 = 0xD7,
  kSoi = 0xD8,
  kEoi = 0xD9,
  kSos = 0xDA,
  kDqt = 0xDB,
  kDri = 0xDD,
  kApp0 = 0xE0,
  kApp14 = 0xEE,
};

constexpr int32_t kFailed = 9999;  // symbol or amplitude that could not be read
// An AC symbol for sixteen zero coefficients with no value after them.
constexpr int32_t kZeroRun = 0xF0;
// Three zero runs in a row add up to 48. A fourth is handled as an ordinary symbol: 48 + 15 added
// to an index of at least 1 passes 63, which ends the unit.
constexpr int32_t kMaxZeroRuns = 3;
constexpr int32_t kMaxCodeLength = 16;
// A DC symbol can be any byte, so its size has to be checked against this before it is used as a
// shift.
constexpr int32_t kMaxAmplitudeBits = 16;
constexpr int32_t kLastCoefficient = 63;
// Coefficients are kept within this magnitude: far beyond any real
// picture's, and small enough that no sum overflows.
constexpr int64_t kCoefficientLimit = int64_t(1) << 24;
constexpr int32_t kPartialPageStatus = 16;
constexpr int32_t kJfifBytes = 5;
// The five letters, three 16-bit fields and the transform byte at index 11. With the two length
// bytes that makes the minimum length of 14.
constexpr int32_t kAdobeBytes = 12;
constexpr int32_t kAdobeMinLength = 14;
constexpr int32_t kAdobeTransformByte = 11;
constexpr int32_t kRgbIds[3] = {'R', 'G', 'B'};

// Takes 64 bits so that callers can form the sum or product in full before it is cut to the limit.
inline int32_t ClampCoefficient(int64_t v) {
  return int32_t(v > kCoefficientLimit ? kCoefficientLimit : v < -kCoefficientLimit ? -kCoefficientLimit : v);
}

inline int32_t Clip255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// T.81 EXTEND: size bits of amplitude to a signed value.
inline int32_t Extend(int32_t bits, int32_t size) {
  // With size 3, bits 101 (5) are at least 4 and stay 5, while bits 010 (2) give 2 - 7 = -5. The
  // size must be at least 1, so callers handle 0 themselves.
  return bits < (1 << (size - 1)) ? bits - ((1 << size) - 1) : bits;
}

// The part of a lookup entry that decodes a whole coefficient where the
// window holds the code (length bits) and all its amplitude bits: a DC size
// or an AC run and size; not for the AC end of block and zero run, which
// steer the walk instead.
uint32_t WholeCoefficient(uint8_t symbol, bool ac, int32_t length, uint32_t window) {
  const int32_t size = ac ? symbol & 0x0F : symbol;
  if (ac && (symbol == 0 || symbol == kZeroRun)) return 0;
  // An amplitude that reaches past the window gives 0, and the entry then carries only the code.
  // The test also bounds the shifts below, since a DC symbol may be as large as 255.
  if (length + size > kDctLookupBits) return 0;
  // The shift drops the bits after the amplitude and the mask drops the code before it.
  const int32_t bits = int32_t(window >> (kDctLookupBits - length - size)) & ((1 << size) - 1);
  const int32_t amplitude = size ? Extend(bits, size) : 0;
  // The amplitude takes the top bits of the entry, so that an arithmetic shift right brings it
  // back with its sign. The bit count is at least 1, so a non-zero count marks a whole
  // coefficient.
  return uint32_t(length + size) << kDctEntryWholeShift | uint32_t(amplitude) << kDctEntryAmplitudeShift;
}

}  // namespace

PdfDctStream::PdfDctStream(PdfStream* source) : PdfFilterStream(source) {}

void PdfDctStream::Destroy(int32_t flags) {
  FreeBuffers();
  PdfFilterStream::Destroy(flags);
}

// Goes through every component slot, whatever componentCount_ says, so it also cleans up after an
// allocation that stopped halfway. The null pointers matter afterwards: a null frame_[0] means row
// mode to Sample and ReadBlock.
void PdfDctStream::FreeBuffers() {
  for (int32_t c = 0; c < kDctMaxComponents; c++) {
    MemFree(rows_[c]);
    MemFree(frame_[c]);
    rows_[c] = nullptr;
    frame_[c] = nullptr;
  }
}

PdfString* PdfDctStream::PsFilterText(int32_t level, const char* indent) {
  return ChainText(level, indent, "<< >> /DCTDecode filter\n");
}

// ---------------------------------------------------------------- markers

bool PdfDctStream::Read16(int32_t* value) {
  // High byte first: 0x01 0x2C gives 300. Both bytes are read even if the first one fails, and
  // value is left alone on failure.
  int32_t hi = source_->ReadByte();
  int32_t lo = source_->ReadByte();
  if (hi < 0 || lo < 0) return false;
  *value = hi << 8 | lo;
  return true;
}

// A count of zero or less reads nothing and succeeds.
bool PdfDctStream::Skip(int32_t count) {
  for (int32_t i = 0; i < count; i++)
    if (source_->ReadByte() < 0) return false;
  return true;
}

// Returns the byte after the next 0xFF, or a negative value at the end of the data. The bits still
// buffered are dropped, so the entropy-coded part must be finished with before the call.
int32_t PdfDctStream::NextMarker() {
  // Whole bytes filled but not read would still lie ahead of the search in
  // the stream: a data 0xFF among them came from a stuffed pair, which the
  // search meets as marker 0. Unless a read ran into the marker ahead, in
  // which case it had read them all.
  bool stuffed = false;
  // With 19 bits left, the upper 3 belong to a byte already begun and are ignored; the two whole
  // bytes below them are tested, the earlier one first.
  for (int32_t i = markerReached_ ? 0 : bitCount_ / 8; i > 0 && !stuffed; i--)
    stuffed = ((bitBuffer_ >> (8 * (i - 1))) & 0xFF) == 0xFF;
  bitBuffer_ = 0;
  bitCount_ = 0;
  if (stuffed) return kMarkerStuffed;
  if (markerAhead_) {
    // FillBits reads nothing while this flag is set, so clearing it is what lets decoding go on
    // behind the marker.
    markerAhead_ = false;
    // Filling stopped before a marker whose 0xFF is read: unless a read went
    // on into it, the marker is the next one.
    if (!markerReached_) return source_->ReadByte();
    markerReached_ = false;
  }
  int32_t c;
  // Bytes before a 0xFF are passed over, and a run of 0xFF counts as fill: FF FF D8 gives D8.
  do {
    c = source_->ReadByte();
  } while (c >= 0 && c != 0xFF);
  while (c == 0xFF) c = source_->ReadByte();
  return c;
}

// Applies table and frame segments as they come and stops at a scan header, leaving the source at
// the first entropy-coded byte. In whole-image mode it runs again after each scan, so tables may
// be replaced between scans. The normal end of the image is reported as kHeaderFailed too.
int32_t PdfDctStream::ReadHeader() {
  for (;;) {
    int32_t marker = NextMarker();
    bool ok = true;
    switch (marker) {
      case kMarkerStuffed:
      // Neither of these has a length field, so there is nothing to skip and the search just goes
      // on.
      case kSoi:
        continue;
      case kSof0:
      case kSof1:
      case kSof2:
        ok = ReadFrameHeader(marker == kSof2);
        break;
      case kDht:
        ok = ReadHuffmanTables();
        break;
      case kDqt:
        ok = ReadQuantTables();
        break;
      case kDri:
        ok = ReadRestartInterval();
        break;
      case kApp0:
        ok = ReadJfifMarker();
        break;
      case kApp14:
        ok = ReadAdobeMarker();
        break;
      case kSos:
        return ReadScanHeader() ? kHeaderScan : kHeaderFailed;
      default: {
        if (marker < kApp0) return kHeaderFailed;  // EOI, end of data, unsupported frames
        int32_t length;
        // The length counts its own two bytes: 16 leaves 14 to pass over.
        ok = Read16(&length) && length >= 2 && Skip(length - 2);
        break;
      }
    }
    if (!ok) return kHeaderFailed;
  }
}

bool PdfDctStream::ReadFrameHeader(bool progressive) {
  // One frame per stream; a second frame header ends the image.
  if (frameSeen_) return false;
  int32_t length, precision, height, width, count;
  if (!Read16(&length)) return false;
  precision = source_->ReadByte();
  if (!Read16(&height) || !Read16(&width)) return false;
  count = source_->ReadByte();
  if (precision != 8 || height < 1 || width < 1 || count < 1 || count > kDctMaxComponents)
    return false;
  for (int32_t i = 0; i < count; i++) {
    DctComponent& c = components_[i];
    c.id = source_->ReadByte();
    int32_t sampling = source_->ReadByte();
    c.quant = source_->ReadByte();
    // quant picks the table for each transform with no further test, so its range is settled here.
    if (c.id < 0 || sampling < 0 || c.quant < 0 || c.quant >= kDctMaxTables) return false;
    // The high half is the horizontal factor and the low half the vertical one: 0x21 gives h = 2,
    // v = 1.
    c.h = sampling >> 4;
    c.v = sampling & 0x0F;
    if (c.h < 1 || c.h > kDctMaxSampling || c.v < 1 || c.v > kDctMaxSampling) return false;
  }
  // The members are set only once every component has passed, so after a bad first header the size
  // stays at the zeros from Reset and the picture is empty.
  progressive_ = progressive;
  width_ = width;
  height_ = height;
  componentCount_ = count;
  frameSeen_ = true;
  return true;
}

// One segment may hold several tables, each made of a kind byte, sixteen counts and the symbols.
// Codes are not stored in the data but follow from the counts. Besides the per-length ranges for
// the bit-by-bit walk, a lookup for short codes is built.
bool PdfDctStream::ReadHuffmanTables() {
  int32_t length;
  if (!Read16(&length)) return false;
  int32_t left = length - 2;
  while (left > 0) {
    int32_t kind = source_->ReadByte();
    // Bit 4 tells AC from DC and the low half is the table number; a byte with a higher bit set is
    // refused.
    if (kind < 0 || (kind & 0xE0) || (kind & 0x0F) >= kDctMaxTables) return false;
    DctHuffmanTable* table = (kind & 0x10) ? &acTables_[kind & 0x0F] : &dcTables_[kind & 0x0F];
    // The byte-wide sum wraps at 256, so at most 255 symbols are read whatever the counts claim.
    uint8_t symbolIndex = 0;
    uint32_t code = 0;
    for (int32_t bits = 1; bits <= kMaxCodeLength; bits++) {
      int32_t n = source_->ReadByte();
      if (n < 0) return false;
      // Codes of one length are consecutive, and the next length starts at the following code
      // doubled. Counts 0, 2, 1 give no code of one bit, then 00 and 01, then (0 + 2) << 1 = 4,
      // which is 100, with symbol index 2.
      table->firstSymbol[bits] = symbolIndex;
      table->firstCode[bits] = uint16_t(code);
      table->count[bits] = uint16_t(n);
      symbolIndex = uint8_t(symbolIndex + n);
      code = (code + uint32_t(n)) << 1;
    }
    int32_t symbols = symbolIndex;
    for (int32_t i = 0; i < symbols; i++) {
      int32_t s = source_->ReadByte();
      if (s < 0) return false;
      table->symbols[i] = uint8_t(s);
    }
    // The lookup gives, for each window of bits, what the bit-by-bit walk
    // below would find in its first kDctLookupBits steps: the shortest code
    // that the window starts with (damaged counts may make codes prefixes
    // of others), so shorter codes are entered over longer ones.
    const bool ac = kind & 0x10;
    std::memset(table->lookup, 0, sizeof(table->lookup));
    for (int32_t bits = kDctLookupBits; bits >= 1; bits--) {
      const uint32_t first = table->firstCode[bits];
      // Damaged counts may claim more codes than the length can express. The limit keeps the
      // windows below inside the lookup.
      const uint32_t end = std::min(first + table->count[bits], 1u << bits);
      const int32_t spare = kDctLookupBits - bits;
      for (uint32_t code = first; code < end; code++) {
        // An index past 255 has no symbol. Its entry still holds the code length, so DecodeSymbol
        // takes the bits and fails just as the walk would.
        const uint32_t index = table->firstSymbol[bits] + (code - first);
        const uint32_t entry =
            uint32_t(bits) << kDctEntryLengthShift | (index < 256 ? table->symbols[index] : kDctEntryNoSymbol);
        // A code fills one entry for each value of the bits behind it: one that is two bits
        // shorter than the window fills four neighbouring entries.
        for (uint32_t window = code << spare; window < (code + 1) << spare; window++)
          table->lookup[window] = index < 256 ? entry | WholeCoefficient(table->symbols[index], ac, bits, window) : entry;
      }
    }
    left -= 1 + kMaxCodeLength + symbols;
  }
  return true;
}

// The data lists the values in zigzag order; they are stored in natural order, the order in which
// the coefficients of a unit are kept.
bool PdfDctStream::ReadQuantTables() {
  int32_t length;
  if (!Read16(&length)) return false;
  int32_t left = length - 2;
  while (left > 0) {
    int32_t info = source_->ReadByte();
    if (info < 0) return false;
    int32_t precision = info >> 4, number = info & 0x0F;
    if (precision > 1 || number >= kDctMaxTables) return false;
    for (int32_t i = 0; i < kDctUnitSize; i++) {
      int32_t value = source_->ReadByte();
      if (precision) value = source_->ReadByte();  // only the low byte of 16
      // Data that ends inside a table fills the rest of it with 255 instead of failing here.
      quant_[number][kZigzag[i]] = uint8_t(value < 0 ? 255 : value);
    }
    // One info byte and 64 values of two bytes or one.
    left -= precision ? 129 : 65;
  }
  return true;
}

// The interval counts calls of HandleRestart: MCUs, or single units in a scan of one component.
// Zero turns restarts off. The length of 4 is its own two bytes and the interval.
bool PdfDctStream::ReadRestartInterval() {
  int32_t length, interval;
  if (!Read16(&length) || length != 4 || !Read16(&interval)) return false;
  restartInterval_ = interval;
  return true;
}

bool PdfDctStream::ReadJfifMarker() {
  int32_t length;
  if (!Read16(&length)) return false;
  int32_t left = length - 2;
  // An APP0 segment too short for the tag, or with another tag, is no error; it is passed over
  // without setting jfifSeen_.
  if (left > kJfifBytes - 1) {
    static const char kJfif[kJfifBytes] = {'J', 'F', 'I', 'F', 0};
    bool match = true;
    // The five bytes are read even after a mismatch, so that what is left to skip stays right.
    for (int32_t i = 0; i < kJfifBytes; i++) {
      int32_t c = source_->ReadByte();
      if (c < 0) return false;
      match = match && c == uint8_t(kJfif[i]);
    }
    if (match) jfifSeen_ = true;
    left -= kJfifBytes;
  }
  return Skip(left);
}

// Stricter than the JFIF reader: a segment that is too short or does not start with the name ends
// the header reading. The transform byte is kept for SetupFrame, where it outranks other signs of
// the colour space.
bool PdfDctStream::ReadAdobeMarker() {
  int32_t length;
  if (!Read16(&length) || length < kAdobeMinLength) return false;
  uint8_t bytes[kAdobeBytes];
  for (uint8_t& b : bytes) {
    int32_t c = source_->ReadByte();
    if (c < 0) return false;
    b = uint8_t(c);
  }
  if (std::memcmp(bytes, "Adobe", 5) != 0) return false;
  adobeTransform_ = bytes[kAdobeTransformByte];
  adobeSeen_ = true;
  return Skip(length - 2 - kAdobeBytes);
}

bool PdfDctStream::ReadScanHeader() {
  int32_t length;
  if (!Read16(&length)) return false;
  int32_t count = source_->ReadByte();
  // A scan needs its frame (MCU sizes come from it), at least one of the
  // frame's components, and table numbers the tables have.
  if (!frameSeen_ || count < 1 || count > componentCount_ || length != 6 + 2 * count) return false;
  // Each scan names its own components, so the marks of the scan before must go first.
  for (int32_t i = 0; i < componentCount_; i++) components_[i].inScan = false;
  for (int32_t i = 0; i < count; i++) {
    int32_t id = source_->ReadByte();
    int32_t tables = source_->ReadByte();
    if (id < 0 || tables < 0) return false;
    int32_t found = -1;
    for (int32_t c = 0; c < componentCount_ && found < 0; c++)
      if (components_[c].id == id) found = c;
    if (found < 0 || (tables >> 4) >= kDctMaxTables || (tables & 0x0F) >= kDctMaxTables) return false;
    components_[found].inScan = true;
    components_[found].dcTable = tables >> 4;
    components_[found].acTable = tables & 0x0F;
  }
  int32_t start = source_->ReadByte();
  int32_t end = source_->ReadByte();
  int32_t approx = source_->ReadByte();
  if (start < 0 || end < 0 || approx < 0) return false;
  // In a progressive picture the DC coefficient has scans of its own, so a band starting at 0 must
  // also end there. Sequential scans are not held to this, as their decoder walks 1 to 63 whatever
  // the band says.
  if (progressive_ && (start > end || end > kLastCoefficient || (start == 0 && end != 0))) return false;
  scanCount_ = count;
  spectralStart_ = start;
  spectralEnd_ = end;
  // 0x21 means that bit 1 is refined after an earlier pass that stopped at bit 2. A high half of 0
  // marks the first pass over a band.
  approxHigh_ = approx >> 4;
  approxLow_ = approx & 0x0F;
  return true;
}

// ---------------------------------------------------------------- bits

void PdfDctStream::FillBits() {
  // Tops the buffer up to at least 57 bits unless a marker or the end of the data comes first. New
  // bytes enter at the low end, so the unread bits are the low bitCount_ ones and used bits above
  // them are masked off by the readers. With 50 bits held, one more byte fits.
  while (bitCount_ <= 56 && !markerAhead_) {
    // The whole bytes that fit, through a 0xFF: those before it are data.
    const int32_t want = (64 - bitCount_) >> 3;
    uint8_t bytes[8];
    const int32_t got = source_->ReadBlockThrough(bytes, want, 0xFF);
    const bool ff = got > 0 && bytes[got - 1] == 0xFF;
    const int32_t data = ff ? got - 1 : got;
    for (int32_t i = 0; i < data; i++) bitBuffer_ = bitBuffer_ << 8 | bytes[i];
    bitCount_ += 8 * data;
    if (!ff) {
      if (got < want) return;  // the end of the data
      continue;
    }
    // Further 0xFF bytes are fill before a marker. Data that ends right after a 0xFF is also
    // treated as a marker ahead.
    int32_t next = source_->PeekByte();
    while (next == 0xFF) {
      source_->ReadByte();
      next = source_->PeekByte();
    }
    // A marker inside the entropy data ends it; the marker stays unread for
    // the restart and header readers.
    if (next != kMarkerStuffed) {
      markerAhead_ = true;
      return;
    }
    // FF 00 stands for a data byte FF: the zero is consumed and dropped. There is room for the
    // eight bits, because the 0xFF was counted in want.
    source_->ReadByte();
    bitBuffer_ = bitBuffer_ << 8 | 0xFF;
    bitCount_ += 8;
  }
}

// Shows the next kDctLookupBits bits without taking them. The caller must have made sure that many
// are buffered, or the shift count would be negative.
uint32_t PdfDctStream::Window() const {
  return uint32_t(bitBuffer_ >> (bitCount_ - kDctLookupBits)) & ((1u << kDctLookupBits) - 1);
}

// Fills only when short. On failure the buffered bits stay, and markerReached_ records that a read
// wanted more than lay before the marker, which changes where NextMarker starts its search.
bool PdfDctStream::HaveBits(int32_t n) {
  if (bitCount_ < n) FillBits();
  if (bitCount_ >= n) return true;
  if (markerAhead_) markerReached_ = true;
  return false;
}

int32_t PdfDctStream::ReadBit() {
  if (!HaveBits(1)) return -1;
  bitCount_--;
  return int32_t((bitBuffer_ >> bitCount_) & 1);
}

int32_t PdfDctStream::ReadBits(int32_t n) {
  // End-of-band symbols with no extra bits ask for zero bits, which must succeed even when the
  // data has run out.
  if (n == 0) return 0;
  if (!HaveBits(n)) {
    bitCount_ = 0;  // the bits there were are read before the failure
    return -1;
  }
  bitCount_ -= n;
  return int32_t((bitBuffer_ >> bitCount_) & ((uint64_t(1) << n) - 1));
}

// Returns a symbol from 0 to 255 or kFailed. The lookup settles short codes in one step, and a
// zero entry means that no code within the window matches. A table that was never defined is all
// zero after Reset, so nothing matches and the result is kFailed.
int32_t PdfDctStream::DecodeSymbol(const DctHuffmanTable* table) {
  uint32_t code = 0;
  int32_t bits = 1;
  if (bitCount_ < kDctLookupBits) FillBits();
  if (bitCount_ >= kDctLookupBits) {
    const uint32_t window = Window();
    const uint32_t entry = table->lookup[window];
    if (entry) {
      bitCount_ -= entry >> kDctEntryLengthShift & 0x0F;
      return (entry & kDctEntryNoSymbol) ? kFailed : int32_t(entry & kDctEntrySymbol);
    }
    // A longer code: the walk goes on from the window's bits.
    code = window;
    bitCount_ -= kDctLookupBits;
    bits = kDctLookupBits + 1;
  }
  // Bit by bit (near the end of the data, or past the window).
  for (; bits <= kMaxCodeLength; bits++) {
    int32_t bit = ReadBit();
    if (bit < 0) return kFailed;
    code = code << 1 | uint32_t(bit);
    // The difference wraps when code is below the first one of this length, hence the separate
    // comparison. With first code 100, count 1 and first symbol 2, the bits 100 give offset 0 and
    // symbol index 2.
    uint32_t offset = code - table->firstCode[bits];
    if (code >= table->firstCode[bits] && offset < table->count[bits]) {
      uint32_t index = table->firstSymbol[bits] + offset;
      return index < 256 ? table->symbols[index] : kFailed;
    }
  }
  return kFailed;
}

int32_t PdfDctStream::ReadAmplitude(int32_t size) {
  if (size == 0) return 0;
  if (size > kMaxAmplitudeBits) return kFailed;
  // Sixteen bits at most fit in the positive range, so a negative value can only mean failure.
  int32_t value = ReadBits(size);
  if (value < 0) return kFailed;
  return Extend(value, size);
}

// The lookup's whole coefficients take the code and the amplitude bits at
// once; everything else goes through DecodeSymbol and ReadAmplitude. Both
// fill the bit buffer at the same points, so the stream is read alike. The
// bit count is kept in a register between fills (the unit's stores could
// otherwise alias it).
bool PdfDctStream::DecodeSequentialUnit(DctComponent* c, int32_t* unit, int32_t* last, bool clear) {
  *last = 0;
  // The highest zigzag index written in this unit. Through last it tells the row decoder how much
  // of unit_ to clear again, and the sparse transform how far the coefficients go.
  int32_t highest = 0;
  int32_t amplitude;
  if (bitCount_ < kDctLookupBits) FillBits();
  const uint32_t dcEntry = bitCount_ >= kDctLookupBits ? dcTables_[c->dcTable].lookup[Window()] : 0;
  if (const int32_t whole = int32_t(dcEntry >> kDctEntryWholeShift & 0x0F)) {
    bitCount_ -= whole;
    amplitude = int32_t(dcEntry) >> kDctEntryAmplitudeShift;
  } else {
    const int32_t size = DecodeSymbol(&dcTables_[c->dcTable]);
    if (size == kFailed) return false;
    amplitude = ReadAmplitude(size);
    if (amplitude == kFailed) return false;
  }
  // The data carries the difference from the previous unit of the same component: 40 before and an
  // amplitude of -5 give 35.
  c->previousDc = ClampCoefficient(int64_t(c->previousDc) + amplitude);
  unit[0] = c->previousDc;
  // Whole-image mode passes in what the frame held before, so the rest of the unit is zeroed
  // there. Row mode hands over a unit that is already zero.
  if (clear)
    for (int32_t i = 1; i < kDctUnitSize; i++) unit[i] = 0;
  const uint32_t* lookup = acTables_[c->acTable].lookup;
  uint64_t buffer = bitBuffer_;
  int32_t count = bitCount_;
  int32_t run = 0, zeroRuns = 0;
  bool ok = true;
  for (int32_t index = 1; index <= kLastCoefficient;) {
    if (count < kDctLookupBits) {
      bitCount_ = count;
      FillBits();
      buffer = bitBuffer_;
      count = bitCount_;
    }
    const uint32_t entry =
        count >= kDctLookupBits ? lookup[uint32_t(buffer >> (count - kDctLookupBits)) & ((1u << kDctLookupBits) - 1)] : 0;
    if (const int32_t whole = int32_t(entry >> kDctEntryWholeShift & 0x0F)) {
      // The symbol's high half is the number of zeros to pass: at index 5, symbol 0x23 moves to 7
      // and puts a 3-bit amplitude there.
      index += run + int32_t(entry >> 4 & 0x0F);
      run = 0;
      zeroRuns = 0;
      // A run past the last coefficient ends the unit without an error. The amplitude bits stay
      // unread, as they do on the slower path below.
      if (index > kLastCoefficient) {
        count -= int32_t(entry >> kDctEntryLengthShift & 0x0F);  // the code alone
        break;
      }
      count -= whole;
      unit[kZigzag[index]] = int32_t(entry) >> kDctEntryAmplitudeShift;
      highest = index++;
      continue;
    }
    int32_t symbol;
    if (entry) {
      count -= int32_t(entry >> kDctEntryLengthShift & 0x0F);
      symbol = (entry & kDctEntryNoSymbol) ? kFailed : int32_t(entry & kDctEntrySymbol);
    } else {
      // The local count must be stored before a member function reads bits, and both copies
      // reloaded after it, or bits would be taken twice or lost. The buffer needs no storing,
      // since taking bits only lowers the count.
      bitCount_ = count;
      symbol = DecodeSymbol(&acTables_[c->acTable]);
      buffer = bitBuffer_;
      count = bitCount_;
    }
    if (symbol == kFailed) {
      ok = false;
      break;
    }
    if (symbol == kZeroRun && zeroRuns < kMaxZeroRuns) {
      run += 16;
      zeroRuns++;
      continue;
    }
    // End of block: the remaining coefficients stay zero.
    if (symbol == 0) break;
    index += run + (symbol >> 4);
    run = 0;
    zeroRuns = 0;
    if (index > kLastCoefficient) break;
    bitCount_ = count;
    const int32_t value = ReadAmplitude(symbol & 0x0F);
    buffer = bitBuffer_;
    count = bitCount_;
    if (value == kFailed) {
      ok = false;
      break;
    }
    unit[kZigzag[index]] = value;
    highest = index;
    index++;
  }
  bitCount_ = count;
  *last = highest;
  return ok;
}

bool PdfDctStream::CorrectNonZero(int32_t* unit, int32_t index) {
  int32_t& coefficient = unit[kZigzag[index]];
  // A zero coefficient has no correction bit in the data, so reading one here would shift
  // everything after it.
  if (coefficient == 0) return true;
  int32_t bit = ReadBit();
  if (bit < 0) return false;
  // A correction bit grows the magnitude, whatever the sign.
  if (bit) coefficient = ClampCoefficient(int64_t(coefficient) + (coefficient > 0 ? 1 : -1) * (int64_t(1) << approxLow_));
  return true;
}

// Adds one scan's share to a unit that holds the results of the earlier scans. The DC part comes
// first if the band starts at 0; the AC part then handles first passes and refinements with the
// same loops, as a first pass simply meets no non-zero coefficients to correct.
bool PdfDctStream::DecodeProgressiveUnit(DctComponent* c, int32_t* unit) {
  int64_t scale = int64_t(1) << approxLow_;
  int32_t index = spectralStart_;
  if (spectralStart_ == 0) {
    if (approxHigh_ == 0) {
      int32_t size = DecodeSymbol(&dcTables_[c->dcTable]);
      if (size == kFailed) return false;
      int32_t amplitude = ReadAmplitude(size);
      if (amplitude == kFailed) return false;
      c->previousDc = ClampCoefficient(int64_t(c->previousDc) + amplitude);
      // With approxLow_ 1, a running DC of 35 is stored as 70, and a later refinement at bit 0 can
      // make it 71.
      unit[0] = ClampCoefficient(unit[0] + int64_t(c->previousDc) * scale);
    } else {
      int32_t bit = ReadBit();
      if (bit < 0) return false;
      // The bit is added whatever the sign, unlike an AC correction: -70 becomes -69.
      unit[0] = ClampCoefficient(unit[0] + bit * scale);
    }
    index = 1;
  }
  // A DC scan carries no AC symbols, so going on would read bits of the next unit.
  if (spectralEnd_ == 0) return true;
  // This unit lies in a run begun by an earlier one. It has no symbols of its own, only correction
  // bits for coefficients that are already non-zero.
  if (eobRun_ > 0) {
    for (; index <= spectralEnd_; index++)
      if (!CorrectNonZero(unit, index)) return false;
    eobRun_--;
    return true;
  }
  const DctHuffmanTable* ac = &acTables_[c->acTable];
  while (index <= spectralEnd_) {
    int32_t symbol = DecodeSymbol(ac);
    if (symbol == kFailed) return false;
    int32_t zeros = symbol >> 4, size = symbol & 0x0F;
    if (symbol == kZeroRun) {
      // Pass 16 zero coefficients, correcting the non-zero ones on the way.
      for (int32_t passed = 0; index <= spectralEnd_ && passed < 16; index++) {
        if (unit[kZigzag[index]] == 0) passed++;
        else if (!CorrectNonZero(unit, index)) return false;
      }
      continue;
    }
    if (size == 0) {  // end of band, for this and the next (2^n - 1 + bits) units
      int32_t extra = ReadBits(zeros);
      if (extra < 0) return false;
      // Symbol 0x20 followed by the bits 01 gives 4 + 1 = 5: this unit and four more. The count is
      // lowered once here for the present unit and then once by each that follows.
      eobRun_ = (1 << zeros) + extra;
      for (; index <= spectralEnd_; index++)
        if (!CorrectNonZero(unit, index)) return false;
      eobRun_--;
      return true;
    }
    // The new value's bits come before the correction bits of the coefficients passed on the way
    // to its place, so it has to be read before the loop.
    int32_t amplitude = ReadAmplitude(size);
    if (amplitude == kFailed) return false;
    // Pass zeros + 1 zero coefficients; the last of them takes the value.
    for (int32_t passed = 0; index <= spectralEnd_; index++) {
      if (unit[kZigzag[index]] != 0) {
        if (!CorrectNonZero(unit, index)) return false;
        continue;
      }
      if (passed++ == zeros) {
        unit[kZigzag[index]] = ClampCoefficient(amplitude * scale);
        index++;
        break;
      }
    }
  }
  return true;
}

// Drops leftover bits, the end-of-band run and the DC predictions, so that what follows decodes
// independently of what came before. The marker flags are left to NextMarker.
void PdfDctStream::ResetEntropy() {
  bitCount_ = 0;
  bitBuffer_ = 0;
  eobRun_ = 0;
  for (int32_t i = 0; i < componentCount_; i++) components_[i].previousDc = 0;
}

// To be called before each MCU, or before each unit in a scan of one component. With an interval
// of 4, the first four calls count down to 0 and the fifth wants a restart marker. Since the check
// comes before the decoding, no marker is looked for after the last MCU.
bool PdfDctStream::HandleRestart() {
  if (restartInterval_ == 0) return true;
  if (restartCounter_ == 0) {
    if (NextMarker() != expectedRestart_) return false;
    // The markers are numbered in a cycle of eight, so RST7 is followed by RST0. A marker out of
    // turn ends the scan or the picture.
    expectedRestart_ = expectedRestart_ == kRst7 ? kRst0 : expectedRestart_ + 1;
    restartCounter_ = restartInterval_;
    ResetEntropy();
  }
  restartCounter_--;
  return true;
}

// ---------------------------------------------------------------- placing samples

void PdfDctStream::PlaceSamples(const uint8_t* samples, int32_t component, int32_t x, int32_t y,
                                int32_t* frame, uint8_t* rows) {
  const DctComponent& c = components_[component];
  // How many times each sample is repeated across and down: in an MCU 16 pixels wide, a component
  // with h = 1 gets 16 / 8 = 2.
  int32_t h = mcuWidth_ / (8 * c.h), v = mcuHeight_ / (8 * c.v);
  if (!frame) {
    // Each sample row widened once, then copied to the rows it covers.
    uint8_t wide[8 * kDctMaxSampling];
    for (int32_t sy = 0; sy < 8; sy++) {
      const uint8_t* line = samples + sy * 8;
      if (h == 2) {
#if defined(__SSE2__)
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_unpacklo_epi8(eight, eight));
#else
        for (int32_t sx = 0; sx < 8; sx++) wide[2 * sx] = wide[2 * sx + 1] = line[sx];
#endif
        line = wide;
      } else if (h > 1) {
        for (int32_t sx = 0; sx < 8; sx++) {
          const uint8_t value = samples[sy * 8 + sx];
          for (int32_t dx = 0; dx < kDctMaxSampling; dx++)
            if (dx < h) wide[sx * h + dx] = value;
        }
        line = wide;
      }
      for (int32_t dy = 0; dy < v; dy++)
        std::memcpy(rows + (y + sy * v + dy) * bufferWidth_ + x, line, size_t(8 * h));
    }
    return;
  }
  // In whole-image mode the samples go back into the integer frame, over the coefficients the
  // caller has already copied out.
  for (int32_t sy = 0; sy < 8; sy++) {
    for (int32_t sx = 0; sx < 8; sx++) {
      int32_t value = samples[sy * 8 + sx];
      for (int32_t dy = 0; dy < v; dy++) {
        int32_t at = (y + sy * v + dy) * bufferWidth_ + x + sx * h;
        for (int32_t dx = 0; dx < h; dx++) {
          if (frame) frame[at + dx] = value;
          else rows[at + dx] = uint8_t(value);
        }
      }
    }
  }
}

namespace {
// The terms of the colour conversion that depend on one chroma value each,
// so that a pixel costs three sums: the same integers as PdfDctYccToRgb.
struct ChromaTerms {
  // The factors are in 65536ths, 91881 being about 1.402. The 32768 rounds to nearest and sits in
  // only one of the two green terms, as they are added together. With luma 100 and cr 228, red is
  // (6553600 + 9188100 + 32768) >> 16 = 240.
  int64_t red[256], greenCb[256], greenCr[256], blue[256];
  ChromaTerms() {
    for (int32_t v = 0; v < 256; v++) {
      red[v] = 91881 * int64_t(v - 128) + 32768;
      greenCb[v] = -22553 * int64_t(v - 128);
      greenCr[v] = -46802 * int64_t(v - 128) + 32768;
      blue[v] = 116130 * int64_t(v - 128) + 32768;
    }
  }
};
// The tables are built on the first call and shared by later ones.
const ChromaTerms& Chroma() {
  static const ChromaTerms terms;
  return terms;
}
inline int32_t ClipShifted(int64_t v) {
  v >>= 16;
  return v < 0 ? 0 : v > 255 ? 255 : int32_t(v);
}
}  // namespace

// Converts a rectangle of the planes in place. With three components YCbCr becomes RGB; with four,
// the first three come out as 255 minus RGB and the fourth is left as it is. Other component
// counts pass through unchanged.
template <class SampleType>
void PdfDctStream::ConvertColours(SampleType* const* planes, int32_t stride, int32_t x0, int32_t y0,
                                  int32_t w, int32_t h) {
  if (!colourTransform_ || (componentCount_ != 3 && componentCount_ != 4)) return;
  bool ycck = componentCount_ == 4;
  const ChromaTerms& t = Chroma();
  for (int32_t y = y0; y < y0 + h; y++) {
    for (int32_t x = x0; x < x0 + w; x++) {
      int32_t at = y * stride + x;
      const int64_t luma = int64_t(Clip255(planes[0][at])) * 65536;
      // The clipped values also serve as table indexes, so they must lie within 0 to 255.
      const int32_t cb = Clip255(planes[1][at]), cr = Clip255(planes[2][at]);
      const int32_t r = ClipShifted(luma + t.red[cr]);
      const int32_t g = ClipShifted(luma + t.greenCb[cb] + t.greenCr[cr]);
      const int32_t b = ClipShifted(luma + t.blue[cb]);
      planes[0][at] = SampleType(ycck ? 255 - r : r);
      planes[1][at] = SampleType(ycck ? 255 - g : g);
      planes[2][at] = SampleType(ycck ? 255 - b : b);
    }
  }
}

// ---------------------------------------------------------------- row mode

bool PdfDctStream::AllocateRows() {
  // Every component gets a full-resolution buffer one MCU high, because subsampled ones are
  // widened when placed. After a failure the caller frees what was obtained.
  size_t bytes = size_t(bufferWidth_) * size_t(mcuHeight_);
  for (int32_t c = 0; c < componentCount_; c++) {
    rows_[c] = static_cast<uint8_t*>(MemAlloc(bytes));
    if (!rows_[c]) return false;
  }
  return true;
}

// Decodes the next MCU row into rows_, overwriting the one before, so it may run only when that
// row has been handed out. A false result makes its callers end the picture.
bool PdfDctStream::DecodeMcuRow() {
  int32_t mcus = (width_ + mcuWidth_ - 1) / mcuWidth_;
  for (int32_t m = 0; m < mcus; m++) {
    if (!HandleRestart()) return false;
    for (int32_t ci = 0; ci < componentCount_; ci++) {
      DctComponent* c = &components_[ci];
      // The picture area that one unit covers. In a 16 by 16 MCU a component with h = v = 1 has a
      // single unit covering all of it, and one with h = v = 2 has four of 8 by 8.
      int32_t unitW = mcuWidth_ / c->h, unitH = mcuHeight_ / c->v;
      for (int32_t by = 0; by < c->v; by++) {
        for (int32_t bx = 0; bx < c->h; bx++) {
          // unit_ holds zeros between units: the coefficients set are
          // cleared again after the transform.
          int32_t last;
          if (!DecodeSequentialUnit(c, unit_, &last, false)) return false;
          const int32_t x = m * mcuWidth_ + bx * unitW, y = by * unitH;
          // At full resolution the transform writes straight into the row buffer; otherwise the
          // samples are repeated by PlaceSamples.
          if (unitW == 8 && unitH == 8) {
            PdfDctTransformUnitSparse(unit_, quant_[c->quant], rows_[ci] + y * bufferWidth_ + x, bufferWidth_, last);
          } else {
            PdfDctTransformUnitSparse(unit_, quant_[c->quant], samples_, 8, last);
            PlaceSamples(samples_, ci, x, y, nullptr, rows_[ci]);
          }
          // Index 0 needs no clearing, as every unit writes its own DC value.
          for (int32_t i = 1; i <= last; i++) unit_[kZigzag[i]] = 0;
        }
      }
    }
  }
  if (colourTransform_ && (componentCount_ == 3 || componentCount_ == 4)) {
    // The rows the picture shows, in whole groups of eight samples (rows are
    // a whole number of MCUs wide).
    const int32_t rows = std::min(mcuHeight_, height_ - y_);
    // For a width of 100 and MCUs 16 wide, the buffer is 112 wide and 104 samples are converted.
    const int32_t n = std::min(bufferWidth_, (width_ + 7) / 8 * 8);
    for (int32_t r = 0; r < rows; r++) {
      const int32_t at = r * bufferWidth_;
      PdfDctConvertRow(rows_[0] + at, rows_[1] + at, rows_[2] + at, n, componentCount_ == 4);
    }
  }
  return true;
}

// ---------------------------------------------------------------- whole-image mode

bool PdfDctStream::AllocateFrame() {
  // Worked out in 64 bits, since both sides can reach tens of thousands and the product would
  // overflow 32.
  int64_t bytes = int64_t(bufferWidth_) * bufferHeight_ * int64_t(sizeof(int32_t));
  if (bytes * componentCount_ > kDctMaxFrameBytes) return false;
  for (int32_t c = 0; c < componentCount_; c++) {
    frame_[c] = static_cast<int32_t*>(MemAlloc(size_t(bytes)));
    if (!frame_[c]) return false;
    // Progressive passes add to what is there, and units that no scan reaches must count as zero
    // coefficients.
    std::memset(frame_[c], 0, size_t(bytes));
  }
  return true;
}

// Loads one unit's coefficients from the frame, decodes the current scan's part and stores them
// again. They are stored back after a failure too, so what was decoded up to that point is kept.
bool PdfDctStream::ScanUnit(DctComponent* c, int32_t x, int32_t y) {
  int32_t ci = int32_t(c - components_);
  // A unit's coefficients lie within the area its samples will later cover: columns x to x + 7,
  // with rows v apart. With v = 2, row r is at y + 2r. ReconstructFrame relies on the same layout.
  int32_t v = mcuHeight_ / (8 * c->v);
  int32_t* frame = frame_[ci];
  for (int32_t r = 0; r < 8; r++)
    for (int32_t k = 0; k < 8; k++) unit_[r * 8 + k] = frame[(y + r * v) * bufferWidth_ + x + k];
  int32_t last;
  bool ok = progressive_ ? DecodeProgressiveUnit(c, unit_) : DecodeSequentialUnit(c, unit_, &last, true);
  for (int32_t r = 0; r < 8; r++)
    for (int32_t k = 0; k < 8; k++) frame[(y + r * v) * bufferWidth_ + x + k] = unit_[r * 8 + k];
  return ok;
}

// Decodes one scan into frame_. An error just ends the scan: what is there stays, and the caller
// looks for the next header.
void PdfDctStream::ReadScan() {
  expectedRestart_ = kRst0;
  restartCounter_ = restartInterval_;
  ResetEntropy();
  if (scanCount_ == 1) {
    DctComponent* c = nullptr;
    for (int32_t i = 0; i < componentCount_; i++)
      if (components_[i].inScan) c = &components_[i];
    // A scan of one component holds only the units that the picture's size needs, without padding
    // to whole MCUs. With width 100, MCUs 16 wide and h = 2, units are 8 wide and 13 go across,
    // where seven MCUs would hold 14.
    int32_t unitW = mcuWidth_ / c->h, unitH = mcuHeight_ / c->v;
    int32_t across = (width_ + unitW - 1) / unitW, down = (height_ + unitH - 1) / unitH;
    for (int32_t uy = 0; uy < down; uy++)
      for (int32_t ux = 0; ux < across; ux++)
        if (!HandleRestart() || !ScanUnit(c, ux * unitW, uy * unitH)) return;
    return;
  }
  int32_t across = (width_ + mcuWidth_ - 1) / mcuWidth_, down = (height_ + mcuHeight_ - 1) / mcuHeight_;
  for (int32_t my = 0; my < down; my++) {
    for (int32_t mx = 0; mx < across; mx++) {
      if (!HandleRestart()) return;
      for (int32_t ci = 0; ci < componentCount_; ci++) {
        DctComponent* c = &components_[ci];
        if (!c->inScan) continue;
        int32_t unitW = mcuWidth_ / c->h, unitH = mcuHeight_ / c->v;
        for (int32_t by = 0; by < c->v; by++)
          for (int32_t bx = 0; bx < c->h; bx++)
            if (!ScanUnit(c, mx * mcuWidth_ + bx * unitW, my * mcuHeight_ + by * unitH)) return;
      }
    }
  }
}

// Turns coefficients into samples within the same buffers, so it may run only once, after the last
// scan. Each unit is copied out before its area is overwritten, and an MCU's colours are converted
// only when all its components are in place.
void PdfDctStream::ReconstructFrame() {
  for (int32_t my = 0; my < bufferHeight_; my += mcuHeight_) {
    for (int32_t mx = 0; mx < bufferWidth_; mx += mcuWidth_) {
      for (int32_t ci = 0; ci < componentCount_; ci++) {
        DctComponent* c = &components_[ci];
        int32_t unitW = mcuWidth_ / c->h, unitH = mcuHeight_ / c->v;
        int32_t v = unitH / 8;
        for (int32_t by = 0; by < c->v; by++) {
          for (int32_t bx = 0; bx < c->h; bx++) {
            int32_t x = mx + bx * unitW, y = my + by * unitH;
            for (int32_t r = 0; r < 8; r++)
              for (int32_t k = 0; k < 8; k++) unit_[r * 8 + k] = frame_[ci][(y + r * v) * bufferWidth_ + x + k];
            // The full transform is used because the highest coefficient is not tracked across
            // scans.
            PdfDctTransformUnit(unit_, quant_[c->quant], samples_);
            PlaceSamples(samples_, ci, x, y, frame_[ci], nullptr);
          }
        }
      }
      ConvertColours(frame_, bufferWidth_, mx, my, mcuWidth_, mcuHeight_);
    }
  }
}

// ---------------------------------------------------------------- stream

void PdfDctStream::SetupFrame() {
  // With a single component nothing is interleaved, so its sampling factors are dropped and an MCU
  // is one 8 by 8 unit.
  if (componentCount_ == 1) components_[0].h = components_[0].v = 1;
  int32_t maxH = 1, maxV = 1;
  for (int32_t i = 0; i < componentCount_; i++) {
    if (components_[i].h > maxH) maxH = components_[i].h;
    if (components_[i].v > maxV) maxV = components_[i].v;
  }
  mcuWidth_ = 8 * maxH;
  mcuHeight_ = 8 * maxV;
  // Rounded up to whole MCUs, since those at the edge are decoded in full: width 100 with MCUs of
  // 16 gives 112.
  bufferWidth_ = (width_ + mcuWidth_ - 1) / mcuWidth_ * mcuWidth_;
  bufferHeight_ = (height_ + mcuHeight_ - 1) / mcuHeight_ * mcuHeight_;
  // The Adobe transform byte decides alone if there is one. Without it, three components are
  // converted unless their ids spell RGB and no JFIF marker was seen, and other counts are not
  // converted.
  if (adobeSeen_) {
    colourTransform_ = adobeTransform_ != 0;
  } else if (componentCount_ == 3) {
    bool rgbIds = true;
    for (int32_t i = 0; i < 3; i++) rgbIds = rgbIds && components_[i].id == kRgbIds[i];
    colourTransform_ = jfifSeen_ || !rgbIds;
  } else {
    colourTransform_ = false;
  }
}

// Starts over from the first byte of the source and must run before samples are read. State from
// an earlier run is cleared before the headers are parsed, because they only set what they
// contain. Whole-image mode does all its decoding here; row mode stops after the headers.
void PdfDctStream::Reset() {
  source_->Reset();
  FreeBuffers();
  progressive_ = interleaved_ = frameSeen_ = false;
  width_ = height_ = componentCount_ = 0;
  colourTransform_ = jfifSeen_ = adobeSeen_ = false;
  adobeTransform_ = 0;
  restartInterval_ = 0;
  std::memset(quant_, 0, sizeof(quant_));
  std::memset(dcTables_, 0, sizeof(dcTables_));
  std::memset(acTables_, 0, sizeof(acTables_));
  component_ = x_ = y_ = 0;
  row_ = 0;
  bitCount_ = 0;
  bitBuffer_ = 0;
  markerAhead_ = markerReached_ = false;
  eobRun_ = 0;
  // DecodeMcuRow expects zeros here before each unit, and a run that failed partway may have left
  // coefficients behind.
  std::memset(unit_, 0, sizeof(unit_));
  if (ReadHeader() != kHeaderScan) {
    y_ = height_;
    return;
  }
  SetupFrame();
  // If the first scan lacks a component, the others follow in later scans, so no row can be
  // finished until all scans are read.
  interleaved_ = scanCount_ == componentCount_;
  if (progressive_ || !interleaved_) {
    if (!AllocateFrame()) {
      // Too large for memory: the picture is skipped and the page is
      // marked as delivered in part.
      FreeBuffers();
      g_EngineStatus = kPartialPageStatus;
      g_EngineResultStatus = kPartialPageStatus;
      y_ = height_;
      return;
    }
    // The end of the image, the end of the data and a bad header all stop the loop, and the
    // picture is built from the scans read so far.
    do ReadScan();
    while (ReadHeader() == kHeaderScan);
    ReconstructFrame();
    return;
  }
  if (!AllocateRows()) {
    FreeBuffers();
    g_EngineStatus = kPartialPageStatus;
    g_EngineResultStatus = kPartialPageStatus;
    y_ = height_;
    return;
  }
  expectedRestart_ = kRst0;
  restartCounter_ = restartInterval_;
  ResetEntropy();
  row_ = mcuHeight_;  // the first read decodes an MCU row
}

// Gives the current sample without moving, or -1 past the end, so PeekByte can call it repeatedly.
// In row mode it decodes the next MCU row when the buffered one is used up; if that fails, the
// picture ends there.
int32_t PdfDctStream::Sample() {
  if (y_ >= height_) return -1;
  if (frame_[0]) return frame_[component_][y_ * bufferWidth_ + x_];
  if (row_ >= mcuHeight_) {
    if (!DecodeMcuRow()) {
      y_ = height_;
      return -1;
    }
    row_ = 0;
  }
  return rows_[component_][row_ * bufferWidth_ + x_];
}

// Moves through the components of a pixel, then the pixels of a row, then the rows.
void PdfDctStream::Advance() {
  if (++component_ < componentCount_) return;
  component_ = 0;
  if (++x_ < width_) return;
  x_ = 0;
  y_++;
  row_++;
  // Row mode still has the closing marker in front of it in the source; whole-image mode met it
  // while looking for further scans.
  if (y_ >= height_ && !frame_[0]) NextMarker();  // the end of image
}

int32_t PdfDctStream::PeekByte() { return Sample(); }

namespace {
#if defined(PL_DCT_INTERLEAVE_SHUFFLE)
// Three component rows into interleaved pixels, sixteen a step: each 16-byte
// output is three byte shuffles (one per component row) merged. Returns the
// pixels done.
__attribute__((target("ssse3"))) int32_t InterleaveThreeShuffled(uint8_t* out, const uint8_t* c0,
                                                                 const uint8_t* c1, const uint8_t* c2,
                                                                 int32_t n) {
  // Output byte j of the step's 48 holds component j % 3 of pixel j / 3;
  // each mask picks that pixel from its own component's row, and 0x80 (zero)
  // elsewhere.
  alignas(16) static const auto masks = [] {
    struct Masks {
      uint8_t m[3][3][16];  // [output part][component][byte]
    } t{};
    for (int part = 0; part < 3; ++part)
      for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 16; ++b) {
          const int j = part * 16 + b;
          // Byte 0 of the second part is j = 16: component 1 (16 % 3) of pixel 5 (16 / 3).
          t.m[part][k][b] = uint8_t(j % 3 == k ? j / 3 : 0x80);
        }
    return t;
  }();
  const auto mask = [&](int part, int k) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(masks.m[part][k]));
  };
  int32_t i = 0;
  // Takes whole steps only, so it never writes past 3 * n bytes; the caller finishes the pixels
  // that are left.
  for (; i + 16 <= n; i += 16, out += 48) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c0 + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c1 + i));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c2 + i));
    for (int part = 0; part < 3; ++part) {
      // Each output byte is picked by just one of the three masks and is zero in the other two
      // results, so OR merges them.
      const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, mask(part, 0)), _mm_shuffle_epi8(b, mask(part, 1))),
                                     _mm_shuffle_epi8(c, mask(part, 2)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * part), v);
    }
  }
  return i;
}
#endif
}  // namespace

// Yields the same bytes as repeated ReadByte calls and leaves the same position, but copies in
// runs where it can. Returns fewer than n only when the picture ends or an MCU row cannot be
// decoded.
int32_t PdfDctStream::ReadBlock(uint8_t* out, int32_t n) {
  int32_t got = 0;
  while (got < n && y_ < height_) {
    if (!frame_[0] && row_ >= mcuHeight_) {
      if (!DecodeMcuRow()) {
        y_ = height_;
        break;
      }
      row_ = 0;
    }
    // The rest of this row, component after component for each pixel, then
    // the step to the next row as Advance takes it.
    const int32_t comps = componentCount_;
    const int64_t base = int64_t(frame_[0] ? y_ : row_) * bufferWidth_;
    while (got < n && x_ < width_) {
      const int32_t at = int32_t(base + x_);
      if (frame_[0])
        out[got++] = uint8_t(frame_[component_][at]);
      else if (comps == 1 && component_ == 0) {
        const int32_t take = std::min(n - got, width_ - x_);
        std::memcpy(out + got, rows_[0] + at, size_t(take));
        got += take;
        x_ += take;
        continue;
      } else if (component_ == 0 && n - got >= comps) {
        // Whole pixels, interleaved.
        const int32_t take = std::min((n - got) / comps, width_ - x_);
        uint8_t* o = out + got;
        if (comps == 3) {
          const uint8_t *c0 = rows_[0] + at, *c1 = rows_[1] + at, *c2 = rows_[2] + at;
          int32_t i = 0;
#if defined(PL_DCT_INTERLEAVE_SHUFFLE)
          static const bool shuffles = __builtin_cpu_supports("ssse3");
          if (shuffles) {
            i = InterleaveThreeShuffled(o, c0, c1, c2, take);
            o += 3 * i;
          }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
          // Four bytes stored per pixel, the fourth overwritten by the next
          // pixel (the last pixel is stored by bytes).
          for (; i + 1 < take; i++, o += 3) {
            const uint32_t word = uint32_t(c0[i]) | uint32_t(c1[i]) << 8 | uint32_t(c2[i]) << 16;
            std::memcpy(o, &word, 4);
          }
#endif
          for (; i < take; i++, o += 3) {
            o[0] = c0[i];
            o[1] = c1[i];
            o[2] = c2[i];
          }
        } else {
          for (int32_t i = 0; i < take; i++)
            for (int32_t k = 0; k < comps; k++) *o++ = rows_[k][at + i];
        }
        got += take * comps;
        x_ += take;
        continue;
      } else {
        // Reached when the output has no room for a whole pixel, or when an earlier read stopped
        // inside one; component_ then shows where to go on.
        out[got++] = rows_[component_][at];
      }
      if (++component_ < comps) continue;
      component_ = 0;
      ++x_;
    }
    // The output filled up before the row was finished; the position is kept for the next call.
    if (x_ < width_) break;
    x_ = 0;
    y_++;
    row_++;
    if (y_ >= height_ && !frame_[0]) NextMarker();  // the end of image
  }
  return got;
}

int32_t PdfDctStream::ReadByte() {
  int32_t c = Sample();
  if (c >= 0) Advance();
  return c;
}
