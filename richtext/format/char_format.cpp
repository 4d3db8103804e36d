/*
 * Sets up, copies, compares and selectively merges character format records. CharFormatInit,
 * CharFormatCopy and CharFormatEqual treat a record as a whole, and the last two must cover the
 * same fields: one left out of the comparison would let two different formats pass for the same,
 * and one left out of the copy would be lost. CharFormatApplyMasked takes from a source record
 * what its mask names, using CopyBits for attribute bits and SizeStepped for sizes moved by a
 * point. Nothing here allocates or keeps state.
 */
#include "richtext/format/char_format.h"

#include <cstring>

namespace {

constexpr int32_t kTwentiethsPerPoint = 20;

// Drops any fraction of a point before stepping: 210 (10.5 pt) counts as 10 points, so step 1
// gives 220 and any other step gives 180. One point, 20, is the floor. A step of 0 would also
// shrink, so callers handle it themselves.
uint16_t SizeStepped(uint16_t size, int32_t step) {
  int32_t points = size / kTwentiethsPerPoint;
  if (step == 1) return uint16_t((points + 1) * kTwentiethsPerPoint);
  if (points > 1) return uint16_t((points - 1) * kTwentiethsPerPoint);
  return uint16_t(kTwentiethsPerPoint);
}

// Replaces just the given bits, whether set or clear, so a source without bold also takes bold off
// dst. Without maskBit in mask, dst stays as it is.
void CopyBits(CharFormat* dst, const CharFormat* src, uint32_t mask, uint32_t maskBit, uint16_t bits) {
  if (!(mask & maskBit)) return;
  dst->attributes = uint16_t((dst->attributes & ~bits) | (src->attributes & bits));
}

}  // namespace

CharFormat* CharFormatInit(CharFormat* cf) {
  std::memset(cf, 0, sizeof(*cf));
  cf->eastAsianSize = kDefaultTextSize;
  cf->latinSize = kDefaultTextSize;
  cf->backColor = kNoBackColor;
  return cf;
}

CharFormat* CharFormatCopy(CharFormat* dst, const CharFormat* src) {
  dst->kind = src->kind;
  dst->subKind = src->subKind;
  dst->eastAsianFont = src->eastAsianFont;
  dst->latinFont = src->latinFont;
  dst->eastAsianSize = src->eastAsianSize;
  dst->latinSize = src->latinSize;
  dst->attributes = src->attributes;
  dst->eastAsianScale = src->eastAsianScale;
  dst->latinScale = src->latinScale;
  dst->spareByte1 = src->spareByte1;
  dst->spareByte2 = src->spareByte2;
  dst->letterSpacing = src->letterSpacing;
  dst->spareWord = src->spareWord;
  dst->paraStyle = src->paraStyle;
  dst->color = src->color;
  dst->backColor = src->backColor;
  dst->hasBackColor = src->hasBackColor;
  dst->spareByte3 = src->spareByte3;
  dst->spareByte4 = src->spareByte4;
  dst->fontFlags = src->fontFlags;
  return dst;
}

int CharFormatEqual(const CharFormat* a, const CharFormat* b) {
  return a->kind == b->kind && a->subKind == b->subKind && a->eastAsianFont == b->eastAsianFont &&
         a->latinFont == b->latinFont && a->eastAsianSize == b->eastAsianSize &&
         a->latinSize == b->latinSize && a->attributes == b->attributes &&
         a->eastAsianScale == b->eastAsianScale && a->latinScale == b->latinScale &&
         a->spareByte1 == b->spareByte1 && a->spareByte2 == b->spareByte2 &&
         a->letterSpacing == b->letterSpacing && a->spareWord == b->spareWord &&
         a->paraStyle == b->paraStyle && a->color == b->color && a->backColor == b->backColor &&
         a->hasBackColor == b->hasBackColor && a->spareByte3 == b->spareByte3 &&
         a->spareByte4 == b->spareByte4 && a->fontFlags == b->fontFlags;
}

void CharFormatApplyMasked(CharFormat* dst, const CharFormat* src, uint32_t mask, int32_t step) {
  // The East Asian font goes into both slots. The Latin step has to follow: when both bits are
  // set, src's own Latin font then replaces this one, while the other order would lose it.
  if (mask & kApplyEastAsianFont) {
    dst->eastAsianFont = src->eastAsianFont;
    dst->latinFont = src->eastAsianFont;
  }
  if (mask & kApplyLatinFont) dst->latinFont = src->latinFont;
  if (mask & kApplyEastAsianSize) {
    if (step == 0) {
      dst->eastAsianSize = src->eastAsianSize;
      dst->latinSize = src->eastAsianSize;
    } else {
      dst->eastAsianSize = SizeStepped(src->eastAsianSize, step);
    }
  }
  if (mask & kApplyLatinSize)
    dst->latinSize = step == 0 ? src->eastAsianSize : SizeStepped(src->latinSize, step);

  // A source with nothing but script bits clears the other attributes of dst in one go, leaving
  // dst's script bits to the separate script step below. A source of 0x8001 (bold, superscript) is
  // not plain, so the mask bits decide one by one.
  bool plainSource = (src->attributes & ~kAttrScriptBits) == 0;
  if ((mask & kApplyAttributesReset) && plainSource) {
    dst->attributes &= kAttrScriptBits;
  } else {
    CopyBits(dst, src, mask, kApplyBold, kAttrBold);
    CopyBits(dst, src, mask, kApplyItalic, kAttrItalic);
    CopyBits(dst, src, mask, kApplyUnderline, kAttrUnderline);
    CopyBits(dst, src, mask, kApplyStrike, kAttrStrike);
    CopyBits(dst, src, mask, kApplyAttr0040, 0x0040);
    CopyBits(dst, src, mask, kApplyEmboss, kAttrEmboss);
    CopyBits(dst, src, mask, kApplyImprint, kAttrImprint);
    CopyBits(dst, src, mask, kApplyOutline, kAttrOutline);
    CopyBits(dst, src, mask, kApplyShadow, kAttrShadow);
    CopyBits(dst, src, mask, kApplyAttr0400, 0x0400);
    CopyBits(dst, src, mask, kApplyAttr0300, 0x0300);
  }
  CopyBits(dst, src, mask, kApplyScript, kAttrScriptBits);

  if (mask & kApplyLetterSpacing) dst->letterSpacing = src->letterSpacing;
  if (mask & kApplyScale) {
    dst->eastAsianScale = src->eastAsianScale;
    dst->latinScale = src->eastAsianScale;
  }
  if (mask & kApplyColor) dst->color = src->color;
  if (mask & kApplyHasBackColor) dst->hasBackColor = src->hasBackColor;
  if (mask & kApplyBackColor) dst->backColor = src->backColor;
  if (mask & kApplyParaStyle) dst->paraStyle = src->paraStyle;
  if (mask & kApplySpareWord) dst->spareWord = src->spareWord;
}
