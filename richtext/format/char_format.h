#pragma once
// CharFormat: the character format that every cell of the document tree
// refers to by a 16-bit index. Records compare field by field; the filler
// bytes between fields never take part.
#include <cstdint>

// attributes bits
enum : uint16_t {
  kAttrSuperscript = 0x0001,
  kAttrSubscript = 0x0002,
  kAttrImprint = 0x0004,
  kAttrEmboss = 0x0008,
  kAttrOutline = 0x0080,
  kAttrShadow = 0x0800,
  kAttrStrike = 0x1000,
  kAttrUnderline = 0x2000,
  kAttrItalic = 0x4000,
  kAttrBold = 0x8000,
  kAttrScriptBits = kAttrSuperscript | kAttrSubscript,
};

constexpr uint16_t kDefaultTextSize = 200;  // twentieths of a point: 10 pt
constexpr int32_t kNoBackColor = 0xFFFFFF;

struct CharFormat {
  uint8_t kind;            // cell kind: 0 text, others objects
  uint8_t subKind;
  uint16_t eastAsianFont;  // font table index for double-byte characters
  uint16_t latinFont;
  uint16_t eastAsianSize;  // twentieths of a point
  uint16_t latinSize;
  uint16_t attributes;     // kAttr* bits; 0x0040, 0x0100-0x0400 carried
  uint16_t eastAsianScale; // percent; 0 or 100 unscaled
  uint16_t latinScale;
  uint8_t spareByte1;
  uint8_t spareByte2;
  int16_t letterSpacing;   // percent of a character's advance
  uint16_t spareWord;
  uint16_t paraStyle;      // style number of the run's paragraph, 0 none
  int32_t color;           // 0x00BBGGRR
  int32_t backColor;       // kNoBackColor = none
  uint8_t hasBackColor;
  uint8_t spareByte3;
  uint8_t spareByte4;
  uint16_t fontFlags;      // kFontFlag* bits, and the readers' own
};

// The run reads right to left (its characters still decide their own
// direction when drawn).
constexpr uint16_t kFontFlagRightToLeft = 0x40;

// Cleared, both sizes 200, no background colour.
CharFormat* CharFormatInit(CharFormat* cf);
CharFormat* CharFormatCopy(CharFormat* dst, const CharFormat* src);
int CharFormatEqual(const CharFormat* a, const CharFormat* b);

// Set-mask bits of CharFormatApplyMasked (styles and lists use the same mask).
enum : uint32_t {
  kApplyEastAsianFont = 0x1,
  kApplyLatinFont = 0x2,
  kApplyEastAsianSize = 0x4,
  kApplyLatinSize = 0x8,
  kApplyAttributesReset = 0x10,
  kApplyBold = 0x20,
  kApplyItalic = 0x40,
  kApplyUnderline = 0x80,
  kApplyStrike = 0x100,
  kApplyOutline = 0x200,
  kApplyAttr0040 = 0x400,
  kApplyShadow = 0x800,
  kApplyAttr0400 = 0x1000,
  kApplyAttr0300 = 0x2000,
  kApplyScript = 0x4000,
  kApplyScale = 0x8000,
  kApplyColor = 0x20000,
  kApplyHasBackColor = 0x40000,
  kApplyBackColor = 0x80000,
  kApplyParaStyle = 0x100000,
  kApplySpareWord = 0x200000,
  kApplyEmboss = 0x400000,
  kApplyImprint = 0x800000,
  kApplyLetterSpacing = 0x1000000,
  kApplyAll = 0x1FFFFFF,
};

// step for the sizes: 0 take src's size, 1 one point larger, other one point
// smaller (never below one point). The stepped size is src's size moved.
void CharFormatApplyMasked(CharFormat* dst, const CharFormat* src, uint32_t mask, int32_t step);
