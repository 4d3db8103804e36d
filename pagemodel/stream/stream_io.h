#pragma once
// Number, text and header helpers over an EngineStream.
#include <cstdint>

#include "pagemodel/core/pm_array.h"
#include "pagemodel/stream/engine_stream.h"

EngineStream* StreamReadU8(EngineStream* s, uint8_t* out);
EngineStream* StreamReadU16(EngineStream* s, uint16_t* out);
EngineStream* StreamReadU32(EngineStream* s, uint32_t* out);
EngineStream* StreamWriteU8(EngineStream* s, uint8_t v);
EngineStream* StreamWriteU16(EngineStream* s, uint16_t v);
EngineStream* StreamWriteU32(EngineStream* s, uint32_t v);

// Signed conveniences over the unsigned readers and writers.
inline EngineStream* StreamReadI16(EngineStream* s, int16_t* out) {
  return StreamReadU16(s, reinterpret_cast<uint16_t*>(out));
}
inline EngineStream* StreamReadI32(EngineStream* s, int32_t* out) {
  return StreamReadU32(s, reinterpret_cast<uint32_t*>(out));
}
inline EngineStream* StreamWriteI16(EngineStream* s, int16_t v) { return StreamWriteU16(s, uint16_t(v)); }
inline EngineStream* StreamWriteI32(EngineStream* s, int32_t v) { return StreamWriteU32(s, uint32_t(v)); }

// Largest payload a 4-byte record header can carry.
constexpr uint32_t kMaxRecordPayload = 0xFFFFFF;

void ReadRecordHeader(EngineStream* s, uint8_t* tag, uint32_t* length);
void WriteRecordHeader(EngineStream* s, uint8_t tag, uint32_t length);

// Record writing: BeginRecord notes the position and writes a zero word;
// EndRecord goes back, writes the header and returns 4 + payload.
uint32_t BeginRecord(EngineStream* s);
uint32_t EndRecord(EngineStream* s, uint32_t start, uint8_t tag);

struct EntryHeader {
  uint8_t kind = 0;
  uint8_t flag = 0;
  uint32_t number = 0;
  uint32_t storedSize = 0;
  uint32_t length = 0;
};
constexpr uint32_t kEntryHeaderSize = 14;

void ReadEntryHeader(EngineStream* s, EntryHeader* h);
void WriteEntryHeader(EngineStream* s, const EntryHeader* h);

// n UTF-16 units, low byte first, into the string; n = 0 leaves it alone.
uint32_t StreamReadText(EngineStream* s, EngineString* out, uint32_t n);
// n units of the string, 0 past its end.
uint32_t StreamWriteText(EngineStream* s, const EngineString* str, uint32_t n);
// Unit lists: the list is set to n units and read / its first n units written.
uint32_t StreamReadUnitList(EngineStream* s, PmArray<uint16_t>* list, uint32_t n);
uint32_t StreamWriteUnitList(EngineStream* s, const PmArray<uint16_t>* list, uint32_t n);

