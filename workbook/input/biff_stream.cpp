/*
 * Reads records from a CfbStream and takes typed fields out of them. Init must run first: it
 * allocates the record buffer and builds the type table. ReadRecordChecked or ReadRecord loads a
 * whole body into the buffer, and most field readers draw on it through ReadBytes, which loads the
 * next record when the body runs out. When that load fails, readFailed is set and ReadBytes does
 * not try again until a record has been loaded. ReadContinued works below this, on the stream
 * itself, and in piece mode steps over the headers between pieces. The free functions turn 8-bit
 * text into strings.
 */
#include "workbook/input/biff_stream.h"

#include <cstring>

#include "graphics/text/cp949.h"
#include "runtime/memory/heap.h"
#include "workbook/input/cfb_reader.h"

namespace {

const uint16_t kBiff8Types[] = {
    0x0200, 0x0201, 0x0002, 0x0203, 0x0204, 0x0205, 0x0006, 0x0207, 0x0208, 0x0809, 0x000A, 0x020B, 0x041E,
    0x0221, 0x0022, 0x0023, 0x0225, 0x002F, 0x0031, 0x003C, 0x003D, 0x023E, 0x0040, 0x0041, 0x0042, 0x004D,
    0x0055, 0x005C, 0x005D, 0x005E, 0x005F, 0x0063, 0x007D, 0x027E, 0x007F, 0x008C, 0x008D, 0x0092, 0x0293,
    0x0094, 0x0099, 0x00A0, 0x00A1, 0x00A9, 0x01AA, 0x00AB, 0x01AE, 0x01B6, 0x04BC, 0x00BD, 0x00BE, 0x00D6,
    0x00E0, 0x00E5, 0x00EB, 0x00EC, 0x00FC, 0x00FD};
const uint16_t kBiff8Only[] = {0x005E, 0x01AA, 0x01AE, 0x01B6, 0x00E5, 0x00EB, 0x00FC, 0x00FD};

// Indexed by the low byte of a type, the table holds the high byte that a known type must have, or
// 255 for unknown: 0x0809 is stored as table[0x09] = 0x08.
void BuildTypeTable(uint8_t* table, bool biff8) {
  std::memset(table, 255, 256);
  for (uint16_t t : kBiff8Types) table[t & 0xFF] = uint8_t(t >> 8);
  for (int l = 0x0C; l <= 0x1D; l++) table[l] = 0;
  for (int l = 0x26; l <= 0x2B; l++) table[l] = 0;
  for (int l = 0x80; l <= 0x85; l++) table[l] = 0;
  if (biff8) {
    for (int l = 0xED; l <= 0xFB; l++) table[l] = 0x7E;
    return;
  }
  // These steps must follow the list above: they take out the types that only BIFF8 has, and the
  // next loop replaces the 0 that 0x00EC left at 0xEC.
  for (uint16_t t : kBiff8Only) table[t & 0xFF] = 255;
  for (int l = 0xEC; l <= 0xF7; l++) table[l] = 0x7E;
  table[0xF9] = 0x7E;
}

}  // namespace

// Built from the highest byte down, so the result does not depend on the byte order of the
// machine.
uint64_t ReadLE64(const uint8_t* b, int32_t offset) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; i--) v = v << 8 | b[offset + i];
  return v;
}

void StrFromCp949(EngineString* out, const uint8_t* bytes, int32_t n) {
  if (n < 0) n = int32_t(std::strlen(reinterpret_cast<const char*>(bytes)));
  Cp949ToUnicodeString(out, bytes, n);
}

namespace {

// Every byte of 0x81-0xFE leads a pair whose trail code page 949 defines.
bool ValidCp949(const uint8_t* bytes, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    uint8_t lead = bytes[i];
    if (lead < 0x80) continue;
    // A lead byte at the very end has no trail, so text cut in the middle of a pair counts as
    // invalid.
    if (lead == 0x80 || lead == 0xFF || i + 1 >= n) return false;
    uint8_t t = bytes[++i];
    // Leads up to 0xC6 also take letters and 0x81-0xA0 as trails; higher leads need a trail of
    // 0xA1-0xFE.
    bool extended = lead <= 0xC6 && ((t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE));
    bool standard = lead >= 0xA1 && t >= 0xA1 && t <= 0xFE;
    if (!extended && !standard) return false;
  }
  return true;
}

}  // namespace

void StrFromCodePage(EngineString* out, const uint8_t* bytes, int32_t n, uint16_t codePage) {
  if (n < 0) n = int32_t(std::strlen(reinterpret_cast<const char*>(bytes)));
  // A workbook without a CODEPAGE record may still be Western European: text
  // that cannot be code page 949 is read as 1252.
  if (codePage != kCodePageWesternEurope && codePage != kCodePageUsAscii && ValidCp949(bytes, n)) {
    StrFromCp949(out, bytes, n);
    return;
  }
  // Bytes 0x80-0x9F of code page 1252; the rest are Latin-1. Unassigned
  // bytes keep their value.
  static const uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Asks for at least one unit, so empty text does not look like a failed allocation.
  auto* units = static_cast<uint16_t*>(MemAlloc(size_t(n > 0 ? n : 1) * sizeof(uint16_t)));
  if (!units) {
    StrEmpty(out);
    return;
  }
  // 0x80 becomes U+20AC through the table, while 0xE9 is outside it and stays U+00E9.
  for (int32_t i = 0; i < n; i++) units[i] = bytes[i] >= 0x80 && bytes[i] < 0xA0 ? kHigh[bytes[i] - 0x80] : bytes[i];
  StrFromUnits(out, units, uint32_t(n));
  MemFree(units);
}

BiffStream::~BiffStream() {
  MemFree(record);
  MemFree(pieces);
  formatReader.Destroy();
  text.Destroy();
}

void BiffStream::Init(XlsDocument* doc, CfbStream* s, uint8_t isBiff8) {
  document = doc;
  stream = s;
  biff8 = isBiff8;
  BuildTypeTable(typeTable, isBiff8);
  capacity = isBiff8 ? kBiff8RecordBuffer : kBiff5RecordBuffer;
  record = static_cast<uint8_t*>(MemAlloc(size_t(capacity)));
  std::memset(record, 0, size_t(capacity));
  formatReader.Init();
  text.Init();
  readOffset = recordLength = 0;
  recordType = 0;
  codePage = kCodePageKorean;
  inString = 0;
  eightBit = 1;
  pieceRecording = pieceMode = 0;
  // pieceCount is the index of the last piece, not a count, so -1 stands for none.
  pieceCount = -1;
  readFailed = 0;
}

// A type passes when its high byte matches the table. With low byte 5 any other high byte is read
// as 0x0205. The rest become -1: the low byte is then 0xFF, whose table entry stays 255, and
// 0xFFFF as int16_t is -1.
int16_t BiffStream::MapType(uint16_t raw) const {
  uint8_t l = uint8_t(raw), h = uint8_t(raw >> 8);
  int32_t t = typeTable[l] == h ? raw : -1;
  if (t == -1 && l == 5) t = 0x0205;
  uint8_t l2 = uint8_t(t & 0xFF);
  return int16_t(uint16_t(l2 + typeTable[l2] * 256));
}

// Returns 0 when the stream fails or a piece change is cut short. A plain read that meets the end
// of the stream returns 1 with a smaller count, so callers must check the count too.
int BiffStream::ReadContinued(uint8_t* buffer, int32_t n, int32_t* count) {
  *count = 0;
  if (n <= 0) return 1;
  if (pieceMode) {
    int64_t end = int64_t(pieceStart) + pieceLength;
    trackedPosition += n;
    if (trackedPosition > end) {
      // The part of the read that still lies in the old piece. With the piece ending at 100, a
      // read of 4 from 98 takes 2 bytes, skips the 4-byte header and takes 2 more.
      int32_t before = int32_t(n - (trackedPosition - end));
      if (before < 0) before = 0;
      int32_t got = 0;
      if (before > 0 && (!stream->Read(buffer, before, &got) || got < before)) return 0;
      uint8_t header[4];
      if (!stream->Read(header, 4, &got) || got < 4) return 0;
      pieceStart = stream->Position();
      pieceLength = CfbGetU16(header, 2);
      ++pieceIndex;
      // The new piece starts with an option byte that may change the width, so the character is
      // read anew in that width, and a one-byte character leaves the high byte 0. Only the first
      // two bytes of the buffer are filled, so a read with inString set must ask for no more than
      // one character.
      if (biff8 && inString) {
        uint8_t opt;
        if (!stream->Read(&opt, 1, &got) || got < 1) return 0;
        option = opt;
        eightBit = (opt & 1) == 0;
        int32_t width = eightBit ? 1 : 2;
        buffer[0] = buffer[1 < n ? 1 : 0] = 0;
        uint8_t ch[2] = {0, 0};
        if (!stream->Read(ch, width, &got) || got < width) return 0;
        buffer[0] = ch[0];
        if (n > 1) buffer[1] = ch[1];
        trackedPosition = int64_t(pieceStart) + 1 + width;
      } else {
        int32_t rest = n - before;
        if (!stream->Read(buffer + before, rest, &got) || got < rest) return 0;
        trackedPosition = int64_t(pieceStart) + rest;
      }
      *count = n;
      return 1;
    }
  }
  int32_t got = 0;
  if (!stream->Read(buffer, n, &got)) return 0;
  *count = got < 0 ? 0 : got;
  return 1;
}

int BiffStream::ReadHeaderAndBody(bool mapType) {
  uint8_t header[4];
  int32_t got = 0;
  if (!ReadContinued(header, 4, &got) || got < 4) return 0;
  uint16_t raw = CfbGetU16(header, 0);
  int32_t length = CfbGetU16(header, 2);
  // Keeps the body inside the record buffer: at most 8224 bytes for BIFF8 and 2080 for BIFF5.
  if (length > capacity - 4) return 0;
  if (length > 0 && (!ReadContinued(record, length, &got) || got < length)) return 0;
  // The record fields change only after the whole body is in, so after a failure they still
  // describe the previous record, although the buffer may be partly overwritten.
  recordType = mapType ? MapType(raw) : int16_t(raw);
  recordLength = length;
  readOffset = 0;
  readFailed = 0;
  return 1;
}

int BiffStream::ReadRecordChecked() { return ReadHeaderAndBody(true); }
int BiffStream::ReadRecord() { return ReadHeaderAndBody(false); }

// Slots grow 16, 32, 64 and so on. Without memory the piece is dropped and the list stays as it
// was.
void BiffStream::AppendPiece(int32_t position, int32_t length) {
  if (pieceCount + 1 >= pieceSlots) {
    int32_t slots = pieceSlots ? 2 * pieceSlots : 16;
    auto* grown = static_cast<BiffPiece*>(MemAlloc(size_t(slots) * sizeof(BiffPiece)));
    if (!grown) return;
    if (pieceSlots) std::memcpy(grown, pieces, size_t(pieceSlots) * sizeof(BiffPiece));
    MemFree(pieces);
    pieces = grown;
    pieceSlots = slots;
  }
  pieces[++pieceCount] = {position, length};
}

// A field may span records: with 3 bytes left, an 8-byte read copies 3, loads the next record and
// copies 5. When no record follows, the rest of the buffer is left untouched and readFailed is
// set.
void BiffStream::ReadBytes(uint8_t* buffer, int32_t n) {
  int32_t copied = 0;
  while (copied < n) {
    int32_t avail = recordLength - readOffset;
    if (avail <= 0) {
      if (readFailed || !ReadRecordChecked()) {
        readFailed = 1;
        return;
      }
      // The stream now stands just after the body, so going back by its length gives the start of
      // the data.
      if (pieceRecording) AppendPiece(stream->Position() - recordLength, recordLength);
      // Goes round again rather than copying at once, since the record just loaded may be empty.
      continue;
    }
    int32_t k = avail < n - copied ? avail : n - copied;
    std::memmove(buffer + copied, record + readOffset, size_t(k));
    readOffset += k;
    copied += k;
  }
}

uint16_t BiffStream::ReadStringChar() {
  if (readOffset >= recordLength) {
    if (readFailed || !ReadRecordChecked()) {
      readFailed = 1;
      return 0;
    }
    if (pieceRecording) AppendPiece(stream->Position() - recordLength, recordLength);
    if (biff8 && recordLength > 0) {
      option = record[0];
      eightBit = (option & 1) == 0;
      readOffset = 1;
    }
  }
  if (!biff8 || eightBit) {
    // Cleared first, so a failing read gives 0 and not a byte of the field read before.
    fieldScratch[0] = 0;
    ReadBytes(fieldScratch, 1);
    return fieldScratch[0];
  }
  fieldScratch[0] = fieldScratch[1] = 0;
  ReadBytes(fieldScratch, 2);
  return uint16_t(fieldScratch[0] | fieldScratch[1] << 8);
}

int64_t BiffStream::ContinuedBytesAfter() {
  constexpr uint16_t kContinueRecord = 0x003C;
  // Bounds the look-ahead; each step moves at least one header forward.
  constexpr int32_t kMostContinues = 4096;
  if (pieceMode || !stream) return 0;
  int32_t start = stream->Position();
  int64_t total = 0;
  int64_t at = start;
  for (int32_t i = 0; i < kMostContinues && at + 4 <= stream->Size(); i++) {
    uint8_t header[4];
    int32_t got = 0;
    if (!stream->Seek(int32_t(at)) || !stream->Read(header, 4, &got) || got < 4) break;
    if (CfbGetU16(header, 0) != kContinueRecord) break;
    int32_t length = CfbGetU16(header, 2);
    if (at + 4 + length > stream->Size()) break;
    total += length;
    at += 4 + length;
  }
  // Puts the stream back on the header after the current record, where the next record read must
  // start.
  stream->Seek(start);
  return total;
}

// Reads and discards up to 8 bytes at a time (20 goes as 8, 8, 4), so skipping crosses records and
// notes pieces just as reading does. It overwrites fieldScratch.
void BiffStream::Skip(int64_t n) {
  while (n > 0 && !readFailed) {
    int32_t k = n < 8 ? int32_t(n) : 8;
    ReadBytes(fieldScratch, k);
    n -= k;
  }
}

uint8_t BiffStream::ReadUInt8() {
  ReadBytes(fieldScratch, 1);
  return fieldScratch[0];
}

uint16_t BiffStream::ReadUInt16() {
  ReadBytes(fieldScratch, 2);
  return CfbGetU16(fieldScratch, 0);
}

uint32_t BiffStream::ReadUInt32() {
  ReadBytes(fieldScratch, 4);
  return CfbGetU32(fieldScratch, 0);
}

// Bypasses the record buffer and takes the 4 bytes at the stream's own position; readOffset does
// not move.
uint32_t BiffStream::ReadUInt32Direct() {
  int32_t got = 0;
  if (!ReadContinued(fieldScratch, 4, &got) || got < 4) readFailed = 1;
  return CfbGetU32(fieldScratch, 0);
}

double BiffStream::ReadDouble() {
  ReadBytes(fieldScratch, 8);
  uint64_t bits = ReadLE64(fieldScratch, 0);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// Bit 1 selects a 30-bit integer over the top 30 bits of a double, and bit 0 scales by a
// hundredth. 49383 is 12345 * 4 + 3, so it reads as 123.45; 0x3FF00000 reads as 1.0.
double BiffStream::ReadRk() {
  uint32_t v = ReadUInt32();
  double d;
  if (v & 2) {
    d = double(int32_t(v) >> 2);
  } else {
    uint64_t bits = uint64_t(v & 0xFFFFFFFCu) << 32;
    std::memcpy(&d, &bits, 8);
  }
  if (v & 1) {
    // The double nearest to 0.01. Multiplying by it can differ in the last bit from dividing by
    // 100.
    uint64_t hundredthBits = 0x3F847AE147AE147Bull;
    double hundredth;
    std::memcpy(&hundredth, &hundredthBits, 8);
    d = d * hundredth;
  }
  return d;
}

// The stream stands at the end of the loaded body: at 500, with a length of 100 and 30 bytes read,
// the position is 430.
int32_t BiffStream::Position() const { return stream->Position() - recordLength + readOffset; }
