#pragma once
// Property operations (sprms): a 16-bit code, then an operand whose length
// follows from the code's operand kind. Bits 0-8 of a code are the operation
// number, bits 10-12 the group (the record it writes), bits 13-15 the kind.
//
// Every applier reads its operand from a span that ends where the property
// list ends: bytes past it read as 0, so an operand longer than its list can
// never read outside it. Appliers return the operand length (0 for a code of
// another group).
#include <cstdint>

#include "worddoc/props/prop_records.h"

enum SprmGroup : int32_t {
  kSprmParagraph = 1,
  kSprmCharacter = 2,
  kSprmPicture = 3,
  kSprmSection = 4,
  kSprmTable = 5,
};

inline int32_t SprmGroupOf(uint16_t code) { return (code >> 10) & 7; }
inline int32_t SprmNumber(uint16_t code) { return code & 0x1FF; }
inline int32_t SprmKind(uint16_t code) { return code >> 13; }

constexpr uint16_t kSprmCharStyle = 0x4A30;

// 1, 2, 3 or 4, or -1 for the variable kind 6.
int32_t SprmOperandSize(int32_t kind);
// The operand length of code at operand (available bytes of it).
int32_t SprmOperandLength(uint16_t code, const uint8_t* operand, int32_t available);

int32_t SprmOperandSize(int32_t kind);

// The operand of one operation, bounded by its list.
struct SprmOperand {
  const uint8_t* bytes;
  int32_t available;

  uint8_t U8(int32_t at) const { return at >= 0 && at < available ? bytes[at] : 0; }
  uint16_t U16(int32_t at) const { return uint16_t(U8(at) | U8(at + 1) << 8); }
  int16_t S16(int32_t at) const { return int16_t(U16(at)); }
  uint32_t U32(int32_t at) const { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }
  int32_t S32(int32_t at) const { return int32_t(U32(at)); }
  // n bytes from at (0 past the end) into out.
  void Copy(int32_t at, uint8_t* out, int32_t n) const {
    for (int32_t i = 0; i < n; i++) out[i] = U8(at + i);
  }
  // The operand value by the code's kind: a byte, a signed 16-bit word or a
  // 32-bit word.
  int32_t Value(uint16_t code) const {
    switch (SprmOperandSize(SprmKind(code))) {
      case 2: return S16(0);
      case 4: return S32(0);
      default: return U8(0);
    }
  }
};

int32_t ApplyPapSprm(PapProps* pap, uint16_t code, SprmOperand op);
int32_t ApplyChpSprm(ChpProps* chp, uint16_t code, SprmOperand op);
int32_t ApplyTapSprm(TapProps* tap, uint16_t code, SprmOperand op);
int32_t ApplySepSprm(SepProps* sep, uint16_t code, SprmOperand op);
int32_t ApplyPicSprm(PicProps* pic, uint16_t code, SprmOperand op);

// Dispatches by group to the current-property records; 0 for other groups.
int32_t ApplySprm(uint16_t code, SprmOperand op);
// The short form of a piece's property modifier: a field set to value.
void ApplyShortPrm(int32_t code, uint8_t value);

// Walks a property list. Each operation of a group in groupMask (bit g for
// group g) goes to apply; operations of groups 1-5 outside it are skipped by
// their operand length, others by their code alone. With stopOutside set,
// the first operation outside the mask ends the walk.
struct SprmSink {
  virtual int32_t Apply(uint16_t code, SprmOperand op) = 0;
};
// Every group to the current records.
struct CurrentRecordsSink : SprmSink {
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplySprm(code, op); }
};
void WalkSprms(const uint8_t* bytes, int32_t length, uint32_t groupMask, SprmSink* apply, bool stopOutside = false);

constexpr uint32_t SprmMask(int32_t group) { return uint32_t(1) << group; }
constexpr uint32_t kAllSprmGroups = 0x3E;
