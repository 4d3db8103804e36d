/*
 * Builds, copies and compares paragraph format records, and works out two things from them: the
 * extra height of a line and the stop a tab moves to. ParaFormatInitDefault starts from
 * ParaFormatClear, and its line spacing depends on the document g_DocEngine holds at that moment.
 * ParaFormatLabelTabStop deals with the tab after a list label and leaves to ParaFormatNextTabStop
 * whatever the hanging indent does not settle.
 */
#include "richtext/format/para_format.h"

#include <cstdint>
#include <cstring>

#include "richtext/engine/doc_engine.h"
#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_node.h"
#include "runtime/base/numbers.h"

namespace {

constexpr uint8_t kDefaultBorderStyle = 1;  // solid
constexpr uint8_t kDefaultBorderLines = 1;  // single
constexpr uint8_t kNoShading = 255;
constexpr uint16_t kDefaultBorderSpare = 60;
constexpr int32_t kDefaultBorderWidth = 20;
constexpr int32_t kNoColor = -1;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr uint8_t kBaselineAlign = 1;

}  // namespace

ParaFormat* ParaFormatClear(ParaFormat* pf) {
  std::memset(pf, 0, sizeof(*pf));
  return pf;
}

ParaFormat* ParaFormatInitDefault(ParaFormat* pf) {
  ParaFormatClear(pf);
  pf->flags = kParaKeepLatinWords;
  pf->textAlign = kBaselineAlign;
  pf->lineRule = kLineRuleProportional;
  pf->lineSpacing = DocEngineIsDocx(g_DocEngine) ? kDocxDefaultLineSpacing : kDefaultLineSpacing;
  pf->defaultTab = kDefaultTabInterval;
  pf->borderStyle = kDefaultBorderStyle;
  pf->borderLines = kDefaultBorderLines;
  pf->shadingPattern = kNoShading;
  pf->borderSpare = kDefaultBorderSpare;
  pf->borderWidth = kDefaultBorderWidth;
  pf->shadingBackColor = kNoColor;
  pf->shadingForeColor = kWhite;
  return pf;
}

ParaFormat* ParaFormatCopy(ParaFormat* dst, const ParaFormat* src) {
  dst->flags = src->flags;
  dst->textAlign = src->textAlign;
  dst->firstIndent = src->firstIndent;
  dst->leftIndent = src->leftIndent;
  dst->rightIndent = src->rightIndent;
  dst->lineRule = src->lineRule;
  dst->lineSpacing = src->lineSpacing;
  dst->spaceBefore = src->spaceBefore;
  dst->spaceAfter = src->spaceAfter;
  dst->spaceStretch = src->spaceStretch;
  for (int i = 0; i < kTabStops; i++) {
    dst->tabPos[i] = src->tabPos[i];
    dst->tabLeader[i] = src->tabLeader[i];
    dst->tabKind[i] = src->tabKind[i];
  }
  dst->defaultTab = src->defaultTab;
  dst->borderSides = src->borderSides;
  dst->borderStyle = src->borderStyle;
  dst->borderLines = src->borderLines;
  dst->shadingPattern = src->shadingPattern;
  dst->borderSpare = src->borderSpare;
  dst->borderWidth = src->borderWidth;
  dst->borderColor = src->borderColor;
  dst->shadingBackColor = src->shadingBackColor;
  dst->shadingForeColor = src->shadingForeColor;
  dst->shadingSpare = src->shadingSpare;
  dst->keepFlags = src->keepFlags;
  dst->paraExtra = src->paraExtra;
  return dst;
}

int ParaFormatEqual(const ParaFormat* a, const ParaFormat* b) {
  return std::memcmp(a, b, sizeof(ParaFormat)) == 0;
}

int32_t ParaFormatLineExtra(const ParaFormat* pf, DocNode* node, int skipTableLines) {
  if (!node) return 0;
  if (skipTableLines && node->AnchorsOnly()) return 0;
  int32_t natural = node->LineHeight();
  switch (pf->lineRule) {
    case kLineRuleProportional: {
      // The product wraps in 32 bits, and the 0.5 rounds a positive extra. A height of 240 at 130
      // percent gives 31200, then 312.5 - 240 = 72.5, cut to 72.
      int32_t product = int32_t(uint32_t(natural) * uint32_t(pf->lineSpacing));
      return TruncDoubleToInt32(double(product) * 0.01 + 0.5 - natural);
    }
    case kLineRuleExact:
      // A spacing below the natural height gives a negative extra: 200 against 240 is -40.
      return WrapSub(pf->lineSpacing, natural);
    case kLineRuleAtLeast: {
      // The floor is 1.3 times the natural height. For 200 that is 260, so a spacing of 300 adds
      // 100, while one of 240 adds 60.
      int32_t m = TruncDoubleToInt32(natural * 1.3);
      return m < pf->lineSpacing ? WrapSub(pf->lineSpacing, natural) : WrapSub(m, natural);
    }
    default:
      return pf->lineSpacing;
  }
}

// Takes the first slot past x in array order, so tabPos has to ascend for the result to be the
// nearest stop. When no slot qualifies, the default interval decides.
int32_t ParaFormatNextTabStop(const ParaFormat* pf, int32_t x, int32_t limit, uint8_t* kindOut, int32_t* leaderOut) {
  *kindOut = kTabKindLeft;
  int32_t unused = 0;
  int32_t* leader = leaderOut ? leaderOut : &unused;
  *leader = 0;
  if (x >= limit) return limit;
  for (int i = 0; i < kTabStops; i++) {
    int32_t p = pf->tabPos[i];
    // A stop beyond the limit still hands out its kind and leader. A right stop also keeps its own
    // position, past the limit; with other kinds the tab ends at the limit.
    if (p > limit) {
      *kindOut = pf->tabKind[i];
      *leader = pf->tabLeader[i];
      return (*kindOut == kTabKindRight && p > x) ? p : limit;
    }
    if (p > x) {
      *kindOut = pf->tabKind[i];
      *leader = pf->tabLeader[i];
      return p;
    }
  }
  // Without default stops the tab does not advance.
  if (pf->defaultTab == 0) return x;
  // Positions left of 0 step to the stop at or right of them as the remainder gives it.
  int64_t next = int64_t(x) + pf->defaultTab - (x % pf->defaultTab);
  // The sum is made in 64 bits because x plus the interval can leave the 32-bit range. From x =
  // 1000 with an interval of 800 it is 1000 + 800 - 200 = 1600, or the limit if that is smaller.
  return next > limit ? limit : int32_t(next);
}

int32_t ParaFormatLabelTabStop(const ParaFormat* pf, int32_t x, int32_t limit, uint8_t* kindOut, int32_t* leaderOut) {
  // With leftIndent 0 and firstIndent -400 this is 400. From x = 250 the tab goes there, unless a
  // stop such as 300 lies between. A stop at exactly 400 does not cancel it, and the kind and
  // leader reported are then left and none, not that stop's.
  const int64_t hanging = int64_t(pf->leftIndent) - pf->firstIndent;
  bool toHanging = pf->firstIndent < 0 && hanging > x && hanging <= limit;
  for (int i = 0; toHanging && i < kTabStops; i++)
    if (pf->tabPos[i] > x && pf->tabPos[i] < hanging) toHanging = false;
  if (!toHanging) return ParaFormatNextTabStop(pf, x, limit, kindOut, leaderOut);
  *kindOut = kTabKindLeft;
  if (leaderOut) *leaderOut = 0;
  return int32_t(hanging);
}
