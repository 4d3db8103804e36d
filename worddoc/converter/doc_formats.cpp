/*
 * Translates the .doc character and paragraph properties into the engine's format records and
 * interns the results. The conversion reads more than the properties: the context supplies the
 * section, the enclosing paragraph, the previous paragraph's spacing and flags for tables,
 * positioned text and tables of contents, so the same properties can give different formats. It
 * writes over an existing record and leaves some fields alone, which is why the interning
 * functions initialise a record first. Complex-script text takes the same path after its own size,
 * weight and face have been moved into the ordinary slots.
 */
#include "worddoc/converter/doc_formats.h"

#include <cstdlib>

#include "worddoc/converter/doc_colours.h"
#include "worddoc/converter/doc_engine_tables.h"
#include "graphics/text/shaping.h"
#include "richtext/engine/doc_engine.h"

namespace {

constexpr int32_t kDarkSum = 154;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kAutoColour = -1;
constexpr int32_t kSmallIndent = 56;
constexpr int32_t kListTabGap = 360;
constexpr int32_t kTocRightTabPull = 400;
constexpr int32_t kAutoSpacingValue = 100;
// A toggle's low bit: on (1, or 0x81 the opposite of a plain style).
constexpr uint16_t kToggleOn = 0x1;
constexpr uint8_t kJcLeft = 0;
constexpr uint8_t kJcRight = 2;

// Sums the three channels: 0x800000 gives 128 and is dark, 0xC0C0C0 gives 576 and is not.
bool Dark(uint32_t c) { return int32_t(c & 0xFF) + int32_t((c >> 8) & 0xFF) + int32_t((c >> 16) & 0xFF) < kDarkSum; }

uint16_t FontOf(const DocFormatContext* c, int32_t docFont) { return DocEngineFontIndex(c, docFont); }

struct BorderLook {
  uint8_t kind, style, lines;
};
// Each entry is a border kind with the engine style and line count it maps to; a kind not listed
// is drawn as style 1 with one line.
constexpr BorderLook kBorderLooks[] = {
    {0, 0, 1},   {3, 1, 2},   {6, 2, 1},   {7, 4, 1},   {22, 4, 1},  {8, 5, 1},  {23, 5, 1},
    {9, 9, 1},   {10, 1, 5},  {13, 1, 5},  {16, 1, 5},  {19, 1, 5},  {11, 1, 3}, {14, 1, 3},
    {17, 1, 3},  {12, 1, 4},  {15, 1, 4},  {18, 1, 4},
};

void BorderStyle(uint16_t kind, uint8_t* style, uint8_t* lines) {
  for (const BorderLook& b : kBorderLooks) {
    if (b.kind == kind) {
      *style = b.style;
      *lines = b.lines;
      return;
    }
  }
  *style = 1;
  *lines = 1;
}

}  // namespace

void DocChpToCharFormat(const DocFormatContext* c, CharFormat* cf, const ChpProps* chp) {
  cf->eastAsianFont = FontOf(c, chp->farEastFont);
  cf->latinFont = FontOf(c, chp->asciiFont);
  // Half-points become twips: size 24 (12 points) gives 240.
  cf->eastAsianSize = cf->latinSize = uint16_t(chp->size * 10);
  uint16_t fontFlags = 0;
  if (chp->rightToLeft) fontFlags |= kFontFlagRightToLeft;
  if (chp->asciiFont) fontFlags |= 0x80;
  if (chp->smallCaps) fontFlags |= 0x01;
  if (chp->caps) fontFlags |= 0x02;
  cf->fontFlags = fontFlags;
  uint16_t a = 0;
  if (chp->bold) a |= kAttrBold;
  if (chp->italic) a |= kAttrItalic;
  if (chp->strike || chp->doubleStrike) a |= kAttrStrike;
  if (chp->underline) a |= kAttrUnderline;
  if (chp->superSub == 1) a |= kAttrSuperscript;
  if (chp->superSub == 2) a |= kAttrSubscript;
  if (chp->imprint) a |= kAttrImprint;
  if (chp->emboss) a |= kAttrEmboss;
  if (chp->outline) a |= kAttrOutline;
  if (chp->shadow) a |= kAttrShadow;
  cf->attributes = a;
  cf->eastAsianScale = cf->latinScale = chp->characterScale;
  cf->spareByte1 = cf->spareByte2 = 0;
  int32_t s = chp->spacing, h = chp->size;
  if (s != 0 && h != 0) {
    // Spacing as a percentage of the font size, doubled: spacing 20 at size 24 gives 2000 / 240 =
    // 8, stored as 16. When the division yields 0, a value of 2 or -2 keeps the spacing and its
    // direction from vanishing.
    int32_t t = (s * 100) / (h * 10);
    cf->letterSpacing = int16_t(t != 0 ? 2 * t : (s < 1 ? -2 : 2));
  } else {
    cf->letterSpacing = 0;
  }
  cf->spareWord = 0;
  cf->paraStyle = c->paraStyle;

  const ShdProps* shd = chp->hasShading ? &chp->shading : nullptr;
  if (!shd || shd->back == 0 || shd->back == kDocAutoColour) {
    cf->backColor = int32_t(kWhite);
    cf->hasBackColor = 0;
  } else if (shd->back == 8 && shd->pattern == 38) {
    cf->backColor = 0xC0C0C0;
  } else {
    cf->backColor = int32_t(DocShadingColour(shd));
    cf->hasBackColor = 1;
  }
  // A palette index takes precedence over the RGB value.
  int32_t colour = chp->colourIndex ? int32_t(DocIcoColour(chp->colourIndex)) : int32_t(chp->colourRgb);
  if (colour == kAutoColour || uint32_t(colour) == kDocAutoColour) {
    colour = kAutoColour;
    // Automatic text turns white on a dark ground. The run's own background decides when it has
    // one; the paragraph's shading is asked only otherwise, so this must come after the background
    // is set.
    if (cf->hasBackColor) {
      if (Dark(uint32_t(cf->backColor))) colour = int32_t(kWhite);
    } else if (c->paragraph && c->paragraph->hasShading) {
      if (Dark(DocShadingColour(&c->paragraph->shading))) colour = int32_t(kWhite);
    }
  }
  // White embossed or imprinted text on white would not show, so it becomes black. An unshaded run
  // counts too, as its back colour is stored as white.
  if (colour == int32_t(kWhite) && cf->backColor == int32_t(kWhite) && (chp->emboss || chp->imprint)) colour = 0;
  if (colour == kAutoColour) colour = 0;
  cf->color = colour;
  cf->spareByte3 = cf->spareByte4 = 0;
  // Highlighting replaces any shading colour. Coming last, it has no say in the automatic text
  // colour chosen above.
  if (chp->highlightFlag || chp->highlightColour) {
    cf->hasBackColor = 1;
    cf->backColor = int32_t(DocIcoColour(chp->highlightColour));
  }
}

// Reads the old flags and keepFlags of pf and leaves some fields unwritten in certain contexts, so
// pf must be initialised.
void DocPapToParaFormat(const DocFormatContext* c, ParaFormat* pf, const PapProps* pap) {
  static const uint8_t kAlign[] = {0, 2, 1, 3, 6, 6};
  // A right-to-left paragraph is laid out from its start and drawn mirrored:
  // it takes the alignment counted from its start, which the Word 97 one
  // (from the left) gives with its sides swapped.
  uint8_t jc = pap->jc;
  if (pap->rightToLeft) jc = pap->logicalJcSet ? pap->logicalJc : jc == kJcLeft ? kJcRight : jc == kJcRight ? kJcLeft : jc;
  uint8_t align = jc < 6 ? kAlign[jc] : 0;
  pf->flags = uint8_t((pf->flags & 0xF0) | align | kParaKeepLatinWords | (pap->wordWrap == 1 ? kParaKeepKoreanWords : 0));
  switch (pap->fontAlignment) {
    case 0: pf->textAlign = 3; break;
    case 1: pf->textAlign = 2; break;
    case 3: pf->textAlign = 0; break;
    default: pf->textAlign = 1; break;
  }
  // An indent given only in the later form (as LibreOffice writes them)
  // stands where the Word 97 form is missing.
  auto indent = [pap](uint8_t bit, int32_t old, int32_t later) {
    // The later value is used only when it was given and the old one was not; with neither given,
    // the old field's value stands.
    return !(pap->oldIndentsGiven & bit) && (pap->newIndentsGiven & bit) ? later : old;
  };
  const int32_t first = indent(kIndentFirstLine, pap->firstLineIndent, pap->firstLineIndentNew);
  if (!c->inTableOfContents) pf->firstIndent = first;
  int32_t f = first, l = indent(kIndentLeft, pap->leftIndent, pap->leftIndentNew);
  // For a hanging indent the engine's left indent is where the first line starts: left 720 with
  // first -360 gives 360. A remainder of 1 to 56 is dropped: 400 with -360 leaves 40, stored as 0.
  if (f < 0 && l != 0 && f < l) {
    int32_t v = l + f;
    pf->leftIndent = v >= 1 && v <= kSmallIndent ? 0 : v;
  } else {
    pf->leftIndent = l;
  }
  pf->rightIndent = indent(kIndentRight, pap->rightIndent, pap->rightIndentNew);
  SepProps defaults;
  const SepProps* sep = c->section;
  if (!sep) {
    SepPropsInit(&defaults);
    sep = &defaults;
  }
  int32_t kind = kSpacingPercent;
  // With no font size known, 20 half-points (10 points) are assumed.
  int32_t size = c->paragraphFontSize > 0 ? c->paragraphFontSize : 20;
  pf->lineSpacing = DocLineSpacing(&c->spacing, sep, pap, size, &kind);
  pf->lineRule = uint8_t(kind);
  int32_t gridSpace = int32_t(0.8 * sep->linePitch);
  int32_t before = pap->spaceBefore;
  // Automatic spacing gives way to an explicit value; only 100 or 0 counts as unset. The
  // replacement is 0.8 of the line pitch, 249 for a pitch of 312, or nothing above the first
  // paragraph.
  if (pap->autoSpaceBefore && (before == kAutoSpacingValue || before == 0)) before = c->firstParagraph ? 0 : gridSpace;
  // Makes the gap between paragraphs the larger of the two spacings, not their sum: 240 before,
  // following 200 after, leaves 40. A spacing before of 100 would leave 0.
  if (c->autoParaSpacing && c->previousSpaceAfter > 0 && before > 0) {
    before -= c->previousSpaceAfter;
    if (before < 1) before = 0;
  }
  pf->spaceBefore = before;
  int32_t after = pap->spaceAfter;
  if (pap->autoSpaceAfter && (after == kAutoSpacingValue || after == 0)) after = gridSpace;
  pf->spaceAfter = after;
  // The grid bit keeps its earlier value unless the section has a grid mode, in which case the
  // paragraph decides.
  uint16_t keep = pf->keepFlags & 0x01;
  if (sep->gridMode) keep = pap->usePageGrid ? 0x01 : 0;
  if (pap->widowControl) keep |= 0x02;
  if (pap->keepWithNext) keep |= 0x04;
  if (pap->keepTogether) keep |= 0x08;
  if (pap->pageBreakBefore) keep |= 0x10;
  pf->keepFlags = keep;
  pf->paraExtra = pap->rightToLeft;

  // Every slot is cleared first, since the loop below fills only as many as the paragraph has
  // tabs.
  for (int32_t i = 0; i < kTabStops; i++) {
    pf->tabPos[i] = 0;
    pf->tabLeader[i] = 0;
    pf->tabKind[i] = 0;
  }
  pf->defaultTab = c->collectingTable && pap->tabCount > 0 && pap->tabPositions[0] > 0 ? pap->tabPositions[0] : c->defaultTab;
  int32_t slot = 0;
  // A list paragraph outside a table uses the first two slots for the list's own stops, and the
  // loop below starts after them.
  if (pap->ilfo != 0 && !c->collectingTable) {
    pf->tabPos[0] = pf->leftIndent - pf->firstIndent;
    pf->tabPos[1] = kListTabGap;
    slot = 2;
  }
  int32_t last = pap->tabCount < kTabStops ? pap->tabCount : kTabStops;
  for (int32_t i = slot; i < last; i++) {
    int32_t pos = pap->tabPositions[i];
    if (pos < 0) pos = 1;
    // Right-aligned stops in a table of contents move left by 400: 9000 becomes 8600.
    if (c->inTableOfContents && pap->tabs[i].alignment == 2) pos -= kTocRightTabPull;
    pf->tabPos[i] = pos;
    switch (pap->tabs[i].leader) {
      case 2: pf->tabLeader[i] = '-'; break;
      case 3: pf->tabLeader[i] = '_'; break;
      case 1:
      case 4:
      case 5: pf->tabLeader[i] = '.'; break;
      default: pf->tabLeader[i] = 0; break;
    }
    static const uint8_t kKinds[] = {0, 2, 1, 3, 4};
    pf->tabKind[i] = pap->tabs[i].alignment < 5 ? kKinds[pap->tabs[i].alignment] : 0;
  }
  // Positioned paragraphs stop here, so pf keeps the border and shading it came in with.
  if (c->positioned) return;

  // Top, left, bottom, right: the last present one gives the look.
  static const uint8_t kSideBits[] = {0x01, 0x04, 0x02, 0x08};
  uint8_t sides = 0;
  const BrcProps* look = nullptr;
  for (int32_t i = 0; i < 4; i++) {
    const BrcProps& b = pap->borders[i];
    if (b.kind == 0) continue;
    // Top and bottom borders together give 0x03. One border with a shadow sets all four sides plus
    // the 0x20 bit.
    sides |= b.shadow ? 0x2F : kSideBits[i];
    look = &b;
  }
  pf->borderSides = sides;
  if (look) {
    BorderStyle(look->kind, &pf->borderStyle, &pf->borderLines);
    // The division comes first, so only whole multiples of 8 count: width 12 gives 20.
    pf->borderWidth = (look->width / 8) * 20;
    pf->borderColor = int32_t((look->colour & 0xFFFF) > 16 ? look->colour : DocIcoColour(look->colour));
  } else {
    pf->borderStyle = 0;
    pf->borderLines = 1;
    pf->borderWidth = 0;
    pf->borderColor = 0;
  }
  DocShadingFill fill;
  DocShadingPattern(pap->hasShading ? &pap->shading : nullptr, c->collectingTable != 0, &fill);
  pf->shadingPattern = fill.pattern;
  pf->shadingBackColor = fill.back;
  pf->shadingForeColor = fill.fore;
}

uint16_t DocInternChp(const DocFormatContext* c, const ChpProps* chp) {
  CharFormat cf;
  CharFormatInit(&cf);
  DocChpToCharFormat(c, &cf, chp);
  return c->engine ? c->engine->charFormats.Intern(&cf) : 0;
}

int32_t DocInternPap(const DocFormatContext* c, const PapProps* pap) {
  // The default record supplies the fields that the conversion reads back or skips.
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  DocPapToParaFormat(c, &pf, pap);
  return c->engine ? c->engine->paraFormats.Intern(&pf) : 0;
}

bool DocUsesComplexScript(const ChpProps* chp, uint16_t code) {
  // Either the run is marked right to left or the character itself is strongly so; a null chp
  // leaves only the character to decide.
  return (chp && chp->rightToLeft) || BidiStrengthOf(code) == BidiStrength::kRightToLeft;
}

void DocComplexScriptChp(const ChpProps* chp, ChpProps* out) {
  *out = *chp;
  // A complex size of 0 means none was given, and the ordinary size stays.
  if (chp->complexSize) out->size = chp->complexSize;
  // Unlike the size, bold and italic are always replaced, so an ordinary bold does not carry over.
  // Masking turns 0x81 into 1 and 0x80 into 0.
  out->bold = chp->boldComplex & kToggleOn;
  out->italic = chp->italicComplex & kToggleOn;
  // The face fills both slots: the run's digits and spaces are drawn in it
  // as well as its letters.
  if (chp->complexFontSet) out->asciiFont = out->farEastFont = chp->complexFont;
}

// Works on a copy, so the caller's properties stay as they were for the run's other text.
uint16_t DocInternComplexChp(const DocFormatContext* c, const ChpProps* chp) {
  ChpProps complex;
  DocComplexScriptChp(chp, &complex);
  return DocInternChp(c, &complex);
}
