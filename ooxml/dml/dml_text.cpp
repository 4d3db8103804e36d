/*
 * Turns DrawingML text markup into property objects. The list style handler creates a paragraph
 * object for each level element, and the paragraph handler in turn creates run properties, a
 * bullet, spacings and tab stops from its children. Attributes are read when an object is created,
 * children arrive later through StartElement, and c->handler decides which object receives them.
 * Fields keep their unset markers unless the markup supplies a value, so a reader can tell a
 * missing value from a given one. Owners delete their child objects in their destructors.
 */
#include "ooxml/dml/dml_text.h"

#include <cmath>

#include "runtime/base/numbers.h"

// 914400 EMU and 1440 twips both make an inch, so one twip is 635 EMU: 12700 EMU, one point, gives
// 20.
int32_t DmlEmuToTwips(int32_t emu) { return int32_t(MulDivBiasD(emu, 1440, 914400)); }

namespace {

// The largest values the text schema allows: font sizes to 4000 points,
// paragraph spacing to 1584 points or 13200 percent, margins and indents
// to 56 inches (the largest slide; a tab size no wider). Held there where
// they are read, the text layouts' sums and products of them stay inside
// 32 bits.
constexpr int32_t kMaxFontPoints = 4000;
// At the limit DmlSpacingApply yields 1584 * 20 = 31680 twips.
constexpr int32_t kMaxSpacingPoints = 1584;
constexpr int32_t kMaxSpacingPercent = 13200;
// 56 * 914400 EMU, which MarginTwips turns into 80640 twips.
constexpr int32_t kMaxMarginEmu = 51206400;

// Clamps to the range from -bound to bound; bound must not be negative.
int32_t Bounded(int32_t v, int32_t bound) { return v > bound ? bound : v < -bound ? -bound : v; }

// A margin, indent or tab size attribute in EMU, in twips.
int32_t MarginTwips(const XmlHandlerContext* c, const char* name) {
  // The clamp comes before the conversion, so an extreme attribute value never reaches the
  // arithmetic.
  return DmlEmuToTwips(Bounded(DmlAttrInt(c, name), kMaxMarginEmu));
}

// The position of a name plus one is the stored underline value, so the order is part of the
// meaning. The size is repeated in the loop of DmlUnderlineFromName.
const char* const kUnderlines[18] = {"none", "dash", "dashHeavy", "dashLong", "dashLongHeavy", "dbl",
                                     "dotDash", "dotDashHeavy", "dotDotDash", "dotDotDashHeavy", "dotted",
                                     "dottedHeavy", "heavy", "sng", "wavy", "wavyDbl", "wavyHeavy", "words"};
// The position is the scheme number itself: "arabicPeriod" is 12. The count, 40, doubles as the
// value for an unknown name and is the default of DmlBullet::scheme.
const char* const kAutoNums[40] = {
    "alphaLcParenBoth", "alphaLcParenR", "alphaLcPeriod", "alphaUcParenBoth", "alphaUcParenR", "alphaUcPeriod",
    "arabic1Minus", "arabic2Minus", "arabicDbPeriod", "arabicDbPlain", "arabicParenBoth", "arabicParenR",
    "arabicPeriod", "arabicPlain", "circleNumDbPlain", "circleNumWdBlackPlain", "circleNumWdWhitePlain",
    "ea1ChsPeriod", "ea1ChsPlain", "ea1ChtPeriod", "ea1ChtPlain", "ea1JpnChsDbPeriod", "ea1JpnKorPeriod",
    "ea1JpnKorPlain", "hebrew2Minus", "hindiAlpha1Period", "hindiAlphaPeriod", "hindiNumParenR",
    "hindiNumPeriod", "romanLcParenBoth", "romanLcParenR", "romanLcPeriod", "romanUcParenBoth",
    "romanUcParenR", "romanUcPeriod", "thaiAlphaParenBoth", "thaiAlphaParenR", "thaiAlphaPeriod",
    "thaiNumParenBoth", "thaiNumParenR"};

// An absent attribute leaves the target untouched, so its default survives; Byte below does the
// same.
void Text(XmlHandlerContext* c, const char* name, std::string* out) {
  if (const char* v = DmlAttr(c, name)) *out = v;
}
// A field that starts at 255 therefore has three states: 255 for not given, otherwise the
// attribute's boolean value.
void Byte(XmlHandlerContext* c, const char* name, uint8_t* out) {
  if (DmlAttr(c, name)) *out = uint8_t(DmlAttrBool(c, name));
}

// One UTF-16 unit of a UTF-8 text that holds exactly one; 0 otherwise.
uint16_t OneUnit(const char* s) {
  if (!s || !s[0]) return 0;
  const auto* u = reinterpret_cast<const uint8_t*>(s);
  uint32_t cp;
  int n;
  // The lead byte gives the sequence length and the top bits of the code point. Four-byte
  // sequences are refused because their characters need two UTF-16 units.
  if (u[0] < 0x80) cp = u[0], n = 1;
  else if ((u[0] & 0xE0) == 0xC0) cp = u[0] & 0x1F, n = 2;
  else if ((u[0] & 0xF0) == 0xE0) cp = u[0] & 0x0F, n = 3;
  else return 0;
  // A text cut short fails here at its NUL, which is not a continuation byte, so nothing past the
  // end is read. The bullet E2 80 A2 goes from 0x02 to 0x80 to 0x2022.
  for (int i = 1; i < n; i++) {
    if ((u[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (u[i] & 0x3F);
  }
  // Any further byte means more than one character, which also yields 0.
  return u[n] ? 0 : uint16_t(cp);
}

}  // namespace

// Returns 1 to 18, so "none" is 1 and "sng" is 14, while 0 is left for a missing or unknown name.
int32_t DmlUnderlineFromName(const char* n) {
  if (n)
    for (int32_t i = 0; i < 18; i++)
      if (DmlIs(n, kUnderlines[i])) return i + 1;
  return 0;
}

int32_t DmlAutoNumSchemeFromName(const char* n) {
  if (n)
    for (int32_t i = 0; i < 40; i++)
      if (DmlIs(n, kAutoNums[i])) return i;
  return 40;
}

int32_t DmlListLevelFromName(const char* n) {
  // Maps "lvl1pPr" to 0 and "lvl9pPr" to 8. The test order matters: n[3] and n + 4 are looked at
  // only once the characters before them have matched.
  if (n && std::strncmp(n, "lvl", 3) == 0 && n[3] >= '1' && n[3] <= '9' && DmlIs(n + 4, "pPr")) return n[3] - '1';
  return -1;
}

// For a base of 240, 12 points give 240 twips whatever the base, and 150 percent gives 360.
// Fractions are cut off.
int32_t DmlSpacingApply(int32_t base, const DmlSpacing& s) {
  if (s.kind == 0) return s.value * 20;
  if (s.kind == 1) return int32_t(double(base) * s.value * 0.01);
  return base;
}

// Leaves c->handler alone; a caller that wants the children delivered to the new object must set
// it, as DmlParagraphProps does for defRPr.
DmlRunProps* DmlParseRunProps(void* owner, XmlHandlerContext* c) {
  auto* p = new DmlRunProps(owner);
  Text(c, "altLang", &p->altLang);
  Text(c, "lang", &p->lang);
  Text(c, "bmk", &p->bookmark);
  // The attribute is in hundredths of a point and the division drops the fraction: 1800 becomes
  // 18, 1050 becomes 10.
  if (DmlAttr(c, "sz")) p->size = Bounded(DmlAttrInt(c, "sz") / 100, kMaxFontPoints);
  Byte(c, "b", &p->bold);
  Byte(c, "i", &p->italic);
  if (DmlAttr(c, "baseline")) p->baseline = DmlAttrInt(c, "baseline") / 1000;
  // Values other than the two named ones, "noStrike" among them, become 1, which keeps them apart
  // from 0 for not given.
  if (const char* v = DmlAttr(c, "strike")) p->strike = DmlIs(v, "dblStrike") ? 2 : DmlIs(v, "sngStrike") ? 3 : 1;
  if (int32_t u = DmlUnderlineFromName(DmlAttr(c, "u"))) p->underline = u;
  if (const char* v = DmlAttr(c, "cap")) {
    if (DmlIs(v, "none")) p->caps = kDmlCapsNone;
    else if (DmlIs(v, "all")) p->caps = kDmlCapsAll;
    else if (DmlIs(v, "small")) p->caps = kDmlCapsSmall;
  }
  if (DmlAttr(c, "spc")) p->spacing = DmlAttrInt(c, "spc") / 100;
  Byte(c, "dirty", &p->dirty);
  Byte(c, "err", &p->error);
  if (DmlAttr(c, "kern")) p->kerning = DmlAttrInt(c, "kern");
  Byte(c, "kumimoji", &p->kumimoji);
  Byte(c, "noProof", &p->noProof);
  Byte(c, "normalizeH", &p->normalizeH);
  Byte(c, "smtClean", &p->smtClean);
  if (DmlAttr(c, "smtId")) p->smtId = DmlAttrInt(c, "smtId");
  return p;
}

DmlRunProps::~DmlRunProps() {
  delete effects;
  delete fill;
  delete outline;
  delete fonts;
}

int DmlFontCollectionSetFont(XmlHandlerContext* c, DmlFontCollection* f) {
  const char* n = DmlName(c);
  std::string* slot = DmlIs(n, "latin") ? &f->latin : DmlIs(n, "ea") ? &f->ea : DmlIs(n, "cs") ? &f->cs : nullptr;
  if (!slot) return 0;
  // Attributes are a flat array of name and value pointers ending in null. An empty typeface
  // leaves the slot as it was, yet the element still counts as known and 1 is returned.
  for (const char** a = c->element.attributes; a && a[0] && a[1]; a += 2)
    if (DmlIs(XmlLocalName(a[0]), "typeface") && a[1][0]) {
      *slot = a[1];
      break;
    }
  return 1;
}

int DmlRunProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "blipFill") || DmlIs(n, "gradFill") || DmlIs(n, "noFill") || DmlIs(n, "pattFill") ||
      DmlIs(n, "solidFill") || DmlIs(n, "grpFill")) {
    DmlFill* f = DmlParseFill(this, c);
    DmlReplace(fill, f);
    if (!f) c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "effectLst") || DmlIs(n, "effectDag")) {
    if (!effects) effects = new DmlEffectContainer(this);
    c->handler = effects;
    // The seventh letter tells effectLst from effectDag and selects the state the effect container
    // starts in.
    c->stateB = n[6] == 'L' ? 10 : 11;
  } else if (DmlIs(n, "ln")) {
    if (!outline) outline = DmlParseLine(this, c);
    c->handler = outline;
    c->stateB = 0;
  } else if (DmlIs(n, "latin") || DmlIs(n, "ea") || DmlIs(n, "cs")) {
    if (!fonts) fonts = new DmlFontCollection(this);
    DmlFontCollectionSetFont(c, fonts);
    c->flags |= XmlFlagSkip;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// Only one of the two objects is created, according to the first kind. A later change of kind does
// not create the other, so users must check picture and colour for null.
DmlBullet::DmlBullet(int32_t kind, void* owner) : kind(kind) {
  if (kind == 1) picture = new DmlBlipFill(owner);
  else colour = new DmlSolidFill(owner);
}

DmlBullet::~DmlBullet() {
  delete colour;
  delete picture;
}

DmlParagraphProps* DmlParseParagraphProps(void* owner, XmlHandlerContext* c) {
  auto* p = new DmlParagraphProps(owner);
  if (const char* v = DmlAttr(c, "algn")) {
    static const char* const kAligns[6] = {"ctr", "dist", "just", "justLow", "l", "r"};
    // 7 stands for a value outside the table and 0 for no attribute; "l" gives 5 and "r" gives 6.
    // The font alignment below works alike, with 5 for other values.
    p->alignment = 7;
    for (int32_t i = 0; i < 6; i++)
      if (DmlIs(v, kAligns[i])) p->alignment = i + 1;
  }
  if (const char* v = DmlAttr(c, "fontAlgn")) {
    static const char* const kFont[4] = {"auto", "b", "base", "ctr"};
    p->fontAlignment = 5;
    for (int32_t i = 0; i < 4; i++)
      if (DmlIs(v, kFont[i])) p->fontAlignment = i + 1;
  }
  if (DmlAttr(c, "defTabSz")) p->defTabSize = MarginTwips(c, "defTabSz");
  if (DmlAttr(c, "indent")) p->indent = MarginTwips(c, "indent");
  if (DmlAttr(c, "marL")) p->marginLeft = MarginTwips(c, "marL");
  if (DmlAttr(c, "marR")) p->marginRight = MarginTwips(c, "marR");
  if (DmlAttr(c, "lvl")) p->level = int16_t(DmlAttrInt(c, "lvl"));
  Byte(c, "rtl", &p->rtl);
  // rtl starts at 0 and so cannot show by itself whether it was given.
  p->rtlGiven = DmlAttr(c, "rtl") ? 1 : 0;
  Byte(c, "eaLnBrk", &p->eaLineBreak);
  Byte(c, "latinLnBrk", &p->latinLineBreak);
  // Unlike DmlParseRunProps, this takes over the handler, so a caller must not set c->handler to
  // itself afterwards.
  c->handler = p;
  c->stateB = 0;
  return p;
}

DmlParagraphProps::~DmlParagraphProps() {
  delete defRunProps;
  delete bullet;
}

int DmlParagraphProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // A nonzero state says which container the element is in: 12 line spacing, 13 space before, 14
  // space after, 15 the tab list.
  if (c->stateB != 0) {
    if (c->stateB == 15) {
      if (DmlIs(n, "tab") && tabs.size() < size_t(kDmlListCap)) {
        const char* a = DmlAttr(c, "algn");
        int32_t al = !a ? 0 : DmlIs(a, "ctr") ? 0 : DmlIs(a, "dec") ? 1 : DmlIs(a, "l") ? 2 : 3;
        // The position is stored as read, without the conversion to twips that the margins get.
        tabs.push_back({al, DmlAttrInt(c, "pos")});
      }
      return 1;
    }
    DmlSpacing s;
    // Percentages come in thousandths and points in hundredths: 90000 becomes 90 percent, 1200
    // becomes 12 points. Another element counts as zero points, which is a given value and not
    // unset.
    if (DmlIs(n, "spcPct")) s = {1, Bounded(DmlAttrInt(c, "val") / 1000, kMaxSpacingPercent)};
    else if (DmlIs(n, "spcPts")) s = {0, Bounded(DmlAttrInt(c, "val") / 100, kMaxSpacingPoints)};
    else s = {0, 0};
    if (c->stateB == 12) lineSpacing = s;
    else if (c->stateB == 13) spaceBefore = s;
    else if (c->stateB == 14) spaceAfter = s;
    return 1;
  }
  if (DmlIs(n, "lnSpc")) c->stateB = 12;
  else if (DmlIs(n, "spcBef")) c->stateB = 13;
  else if (DmlIs(n, "spcAft")) c->stateB = 14;
  else if (DmlIs(n, "tabLst")) c->stateB = 15;
  else if (DmlIs(n, "defRPr")) {
    DmlRunProps* r = DmlParseRunProps(this, c);
    DmlReplace(defRunProps, r);
    c->handler = r;
    c->stateB = 0;
  } else if (std::strncmp(n, "bu", 2) == 0) {
    // All "bu" children of a paragraph share one bullet, and the last one decides its kind: buClr
    // followed by buAutoNum ends as kind 0 and keeps the colour.
    int32_t kind = DmlIs(n, "buAutoNum") ? 0 : DmlIs(n, "buBlip") ? 1 : 2;
    if (!bullet) bullet = new DmlBullet(kind, this);
    else bullet->kind = kind;
    DmlBullet* b = bullet;
    if (kind == 0) {
      b->scheme = DmlAutoNumSchemeFromName(DmlAttr(c, "type"));
      if (DmlAttr(c, "startAt")) b->startAt = DmlAttrInt(c, "startAt");
    } else if (kind == 1) {
      if (b->picture) c->handler = b->picture, c->stateB = 0;
      else c->flags |= XmlFlagSkip;
    } else if (DmlIs(n, "buChar")) {
      b->character = OneUnit(DmlAttr(c, "char"));
    } else if (DmlIs(n, "buClr")) {
      if (b->colour) c->handler = b->colour, c->stateB = 0;
      else c->flags |= XmlFlagSkip;
    } else if (DmlIs(n, "buClrTx")) {
      b->colourFollowsText = 1;
    } else if (DmlIs(n, "buFontTx")) {
      b->fontFollowsText = 1;
    } else if (DmlIs(n, "buNone")) {
      b->none = 1;
    } else if (DmlIs(n, "buFont")) {
      Text(c, "typeface", &b->typeface);
    } else if (DmlIs(n, "buSzPct")) {
      b->sizePercent = DmlAttrInt(c, "val") / 1000;
    } else if (DmlIs(n, "buSzPts")) {
      b->sizePoints = DmlAttrInt(c, "val") / 100;
    } else if (DmlIs(n, "buSzTx")) {
      // -1 is also the initial value, so this withdraws a point size read earlier.
      b->sizePoints = -1;
    } else {
      c->flags |= XmlFlagSkip;
    }
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// An unset spacing is still copied to out and only the result 0 reports it. An unknown selector
// returns 0 without touching out.
int DmlParagraphProps::GetSpacing(int32_t which, DmlSpacing* out) const {
  const DmlSpacing* s = which == 0 ? &lineSpacing : which == 1 ? &spaceBefore : which == 2 ? &spaceAfter : nullptr;
  if (!s) return 0;
  *out = *s;
  return s->kind != 255;
}

DmlListStyle::~DmlListStyle() {
  delete defPPr;
  for (DmlParagraphProps*& p : levels) delete p;
}

int DmlListStyle::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  int32_t level = DmlListLevelFromName(n);
  if (level < 0 && !DmlIs(n, "defPPr")) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  // The parse makes the paragraph object the handler, replacing the assignment at the top, so the
  // level's children go to it.
  DmlParagraphProps* p = DmlParseParagraphProps(this, c);
  DmlReplace(level < 0 ? defPPr : levels[level], p);
  return 1;
}

int DmlListStyle::GetSpacing(int32_t level, int32_t which, DmlSpacing* out) const {
  if (defPPr && defPPr->GetSpacing(which, out)) return 1;
  if (level < 0) level = 0;
  *out = DmlSpacing();
  // On this path out already holds the unset marker, and DmlSpacingApply then returns its base
  // unchanged.
  if (level > 8 || !levels[level]) return 0;
  return levels[level]->GetSpacing(which, out);
}
