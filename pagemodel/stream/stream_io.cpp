/*
 * Turns numbers, record headers, entry headers and text into stream bytes and back. Numbers go
 * through PutNumber, which follows the stream's byte-order flag, and GetNumber, which reads low
 * byte first whatever the flag says. Records are written by reserving a header, writing the
 * payload and then patching the header, so the stream must be able to seek back. The text and list
 * helpers return the field's full size of 2 * n bytes, not a count of what was transferred.
 */
#include "pagemodel/stream/stream_io.h"

#include "runtime/base/little_endian.h"

namespace {

// Lays a number into n bytes in the order the stream's flag asks for.
void PutNumber(EngineStream* s, uint32_t v, uint32_t n) {
  uint8_t b[4];
  StoreNumber(b, v, int32_t(n), s->writeLittleEndian != 0);
  s->WriteBytes(b, n);
}

uint32_t GetNumber(EngineStream* s, uint32_t n) {
  // The zeros supply the high bytes of a narrow number and whatever a short read leaves out: bytes
  // 34 12 with n = 2 give 0x1234.
  uint8_t b[4] = {0, 0, 0, 0};
  s->ReadBytes(b, n);
  return LoadLe32(b);
}

}  // namespace

EngineStream* StreamReadU8(EngineStream* s, uint8_t* out) {
  *out = uint8_t(GetNumber(s, 1));
  return s;
}
EngineStream* StreamReadU16(EngineStream* s, uint16_t* out) {
  *out = uint16_t(GetNumber(s, 2));
  return s;
}
EngineStream* StreamReadU32(EngineStream* s, uint32_t* out) {
  *out = GetNumber(s, 4);
  return s;
}
EngineStream* StreamWriteU8(EngineStream* s, uint8_t v) {
  s->WriteBytes(&v, 1);
  return s;
}
EngineStream* StreamWriteU16(EngineStream* s, uint16_t v) {
  PutNumber(s, v, 2);
  return s;
}
EngineStream* StreamWriteU32(EngineStream* s, uint32_t v) {
  PutNumber(s, v, 4);
  return s;
}

// The tag is the top byte and the length the low 24 bits: bytes 05 00 00 0A give tag 0x0A and
// length 5.
void ReadRecordHeader(EngineStream* s, uint8_t* tag, uint32_t* length) {
  uint32_t w = GetNumber(s, 4);
  *tag = uint8_t(w >> 24);
  *length = w & kMaxRecordPayload;
}

void WriteRecordHeader(EngineStream* s, uint8_t tag, uint32_t length) {
  PutNumber(s, uint32_t(tag) << 24 | (length & kMaxRecordPayload), 4);
}

uint32_t BeginRecord(EngineStream* s) {
  uint32_t p = s->Tell();
  PutNumber(s, 0, 4);
  return p;
}

// With start = 100 and the stream at 112, the payload is 8; the header overwrites the zero word at
// 100, the stream returns to 112 and the result is 12.
uint32_t EndRecord(EngineStream* s, uint32_t start, uint8_t tag) {
  uint32_t end = s->Tell();
  uint32_t payload = end - start - 4;
  s->SetPosition(start);
  WriteRecordHeader(s, tag, payload);
  s->SetPosition(end);
  return 4 + payload;
}

// Going field by field keeps struct padding out of the format: 1 + 1 + 4 + 4 + 4 is the 14 bytes
// of kEntryHeaderSize.
void ReadEntryHeader(EngineStream* s, EntryHeader* h) {
  StreamReadU8(s, &h->kind);
  StreamReadU8(s, &h->flag);
  StreamReadU32(s, &h->number);
  StreamReadU32(s, &h->storedSize);
  StreamReadU32(s, &h->length);
}

void WriteEntryHeader(EngineStream* s, const EntryHeader* h) {
  StreamWriteU8(s, h->kind);
  StreamWriteU8(s, h->flag);
  StreamWriteU32(s, h->number);
  StreamWriteU32(s, h->storedSize);
  StreamWriteU32(s, h->length);
}

uint32_t StreamReadText(EngineStream* s, EngineString* out, uint32_t n) {
  if (n == 0) return 0;
  PmArray<uint16_t> units;
  if (!units.Resize(n)) {
    // Without memory the text is stepped over, so the next field is still read from its own place;
    // the string is left as it was.
    s->Skip(int32_t(2 * n));
    return 2 * n;
  }
  // Unit by unit through the scratch bytes, low byte first.
  for (uint32_t i = 0; i < n; i++) {
    s->scratch[0] = s->scratch[1] = 0;
    s->ReadBytes(s->scratch, 2);
    units[i] = LoadLe16(s->scratch);
  }
  PmStrAssignUnits(out, units.Data(), n);
  return 2 * n;
}

uint32_t StreamWriteText(EngineStream* s, const EngineString* str, uint32_t n) {
  const uint16_t* u = PmStrUnits(str);
  uint32_t len = PmStrLength(str);
  uint8_t buf[256];
  uint32_t done = 0;
  while (done < n) {
    uint32_t k = n - done;
    if (k > sizeof(buf) / 2) k = sizeof(buf) / 2;
    for (uint32_t i = 0; i < k; i++) {
      // A string of 3 units written with n = 5 is followed by two zero units, which keeps the
      // field's size fixed.
      uint16_t v = (u && done + i < len) ? u[done + i] : 0;
      StoreNumber(buf + 2 * i, v, 2, s->writeLittleEndian != 0);
    }
    s->WriteBytes(buf, 2 * k);
    done += k;
  }
  return 2 * n;
}

uint32_t StreamReadUnitList(EngineStream* s, PmArray<uint16_t>* list, uint32_t n) {
  if (!list->Resize(n)) {
    list->Clear();
    s->Skip(int32_t(2 * n));
    return 2 * n;
  }
  if (n) s->ReadUnits(list->Data(), n);
  return 2 * n;
}

uint32_t StreamWriteUnitList(EngineStream* s, const PmArray<uint16_t>* list, uint32_t n) {
  // Only units the list really holds are taken from it; the loop below pads up to n with zeros, at
  // most 64 per write.
  uint32_t have = list->Count() < n ? list->Count() : n;
  if (have) s->WriteUnits(list->Data(), have);
  static const uint16_t zeros[64] = {};
  for (uint32_t i = have; i < n;) {
    uint32_t k = n - i < 64 ? n - i : 64;
    s->WriteUnits(zeros, k);
    i += k;
  }
  return 2 * n;
}
