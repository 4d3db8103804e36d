// Hangul syllables composed from lead, vowel and tail parts.
#include "fonts/engine/char_lookup.h"

namespace {

// 19 leads * 21 vowels * 28 tails. One lead spans 21 * 28 = 588 codes, and tail 0 means no tail.
constexpr int32_t kSyllables = 11172;
constexpr int32_t kPerLead = 588;
constexpr int32_t kTails = 28;
constexpr int8_t kNone = -1;
// Vowels 9 to 11 and 14 to 16 are drawn from two parts: vowel 10 takes parts 9 and 1.
constexpr int8_t kFirstVowelPart[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 10, 11, 12, 12, 12, 13, 14, 15, 16};
constexpr int8_t kSecondVowelPart[21] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                                         kNone, kNone, 0,     1,     16,    kNone, kNone,
                                         4,     5,     16,    kNone, kNone, kNone, kNone};
constexpr uint16_t kSecondTailSet = 90;

bool Split(LookupState& s, uint16_t code) {
  // An offset of 1000 gives lead 1, vowel 412 / 28 = 14 and tail 20.
  int32_t i = int32_t(code) - int32_t(s.block.U16(kBlockFirst));
  if (i < 0 || i >= kSyllables) return false;
  s.lead = i / kPerLead;
  s.vowel = (i % kPerLead) / kTails;
  s.tail = i % kTails;
  return true;
}

void AddPart(LookupState& s, uint32_t glyph) {
  // The count moves on only after a successful read, so a failed part leaves no gap.
  if (ReadGlyph(s, glyph)) s.stack->count++;
}

void FinishSyllable(LookupState& s) {
  ReadValueNoRecord(s, s.block.U8(kBlockAdvanceReader), kBlockAdvanceParam, &s.stack->advance);
  ReadValueNoRecord(s, s.block.U8(kBlockReferenceReader), kBlockReferenceParam, &s.stack->reference);
}

}  // namespace

int HangulHandler4(LookupState& s, uint16_t code) {
  if (!Split(s, code)) return 1;
  const ByteSpan& b = s.block;
  int32_t jamo[3] = {s.lead, s.vowel, s.tail};
  for (int p = 2; p >= 0; --p) {
    if (p == 2 && s.tail == 0) continue;
    // Each part has its own classes for lead, vowel and tail, so its shape depends on the whole
    // syllable. With nv = 3, nt = 2 and classes 1, 2 and 1 the variant index is (1 * 3 + 2) * 2 +
    // 1 = 11.
    uint32_t cl = b.U8(240 + 96 * p + s.lead), cv = b.U8(272 + 96 * p + s.vowel),
             ct = b.U8(304 + 96 * p + s.tail);
    uint32_t nv = b.U8(529 + 4 * p), nt = b.U8(530 + 4 * p);
    uint32_t section = b.U16(42 + 2 * p);
    uint32_t variant = b.U8(541 + uint64_t(section) + (uint64_t(cl) * nv + cv) * nt + ct);
    AddPart(s, uint32_t(b.U16(48 + 64 * p + 2 * jamo[p])) + variant);
  }
  FinishSyllable(s);
  return 1;
}

int HangulHandler5(LookupState& s, uint16_t code) {
  if (!Split(s, code)) return 1;
  const ByteSpan& b = s.block;
  // Here the parts share one set of classes, and k indexes variant tables that lie section bytes
  // apart.
  uint32_t cl = b.U8(236 + s.lead), cv = b.U8(268 + s.vowel), ct = b.U8(300 + s.tail);
  uint32_t nv = b.U8(333), nt = b.U8(334);
  uint64_t k = (uint64_t(cl) * nv + cv) * nt + ct;
  uint64_t section = b.U16(42);
  AddPart(s, uint32_t(b.U16(44 + 2 * s.lead)) + b.U8(337 + k));
  AddPart(s, uint32_t(b.U16(108 + 2 * s.vowel)) + b.U8(337 + section + k));
  if (s.tail) AddPart(s, uint32_t(b.U16(172 + 2 * s.tail)) + b.U8(337 + 2 * section + k));
  FinishSyllable(s);
  return 1;
}

int HangulHandler6(LookupState& s, uint16_t code) {
  if (!Split(s, code)) return 1;
  GlyphLevelStack* st = s.stack;
  // Glyphs 0..18 are leads, 19..35 vowel parts and 36..62 tails. The value 90 is 19 + 17 + 27 +
  // 27: a second set of tails follows at 63..89, used with vowels 8 to 19.
  bool secondTails = s.block.U16(40) == kSecondTailSet;
  int32_t parts[4], n = 0;
  parts[n++] = s.lead;
  parts[n++] = 19 + kFirstVowelPart[s.vowel];
  if (kSecondVowelPart[s.vowel] != kNone) parts[n++] = 19 + kSecondVowelPart[s.vowel];
  if (s.tail) parts[n++] = (secondTails && s.vowel >= 8 && s.vowel <= 19) ? s.tail + 62 : s.tail + 35;
  int32_t total = 0;
  for (int i = 0; i < n; ++i) {
    int32_t before = st->count;
    // Cleared so that a part that cannot be read adds nothing to the total; a part starts where
    // those before it end.
    st->advance = 0;
    AddPart(s, uint32_t(parts[i]));
    if (st->count > before) st->parts[before].xOffset = total;
    total += st->advance;
  }
  st->advance = total;
  return 1;
}
