/*
 * Fills a run's character properties from the children of its property element and answers how the
 * result is to be drawn. A record starts from the document defaults or from built-in values; child
 * elements then overwrite single fields in file order, while a character style replaces nearly all
 * of them at once. Sizes read for a body run also update the body handler's running sizes. Font
 * slots pair a literal name with a theme font, and complex-script values wait in fields of their
 * own until a separate copy moves them into the ordinary ones.
 */
#include "docx/props/docx_run_props.h"

#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_style_record.h"
#include "graphics/text/shaping.h"

namespace {

// The Korean name of the Batang face, the default of both font slots.
constexpr uint16_t kDefaultFace[] = {0xBC14, 0xD0D5, 0};
constexpr uint16_t kNoName[] = {0};

// Zeroes the whole tail as well as ending the name, so nothing of a longer earlier name stays
// behind. A two-unit name fills units 0 and 1 and clears 2 to 32; dst must therefore have room for
// 33 units.
void CopyName(uint16_t* dst, const uint16_t* src) {
  int32_t i = 0;
  for (; i < kDocxFontNameUnits && src[i]; i++) dst[i] = src[i];
  for (; i <= kDocxFontNameUnits; i++) dst[i] = 0;
}

DocxPartHandler* PartsOf(DocxBodyHandler* owner) { return owner ? owner->partHandler : nullptr; }

}  // namespace

const uint16_t* DocxDefaultFontName() { return kDefaultFace; }

DocxRunProps::DocxRunProps(DocxBodyHandler* o) : owner(o) {
  DocxPartHandler* parts = PartsOf(o);
  // Records without an owner, and those made before the defaults have run properties, take the
  // built-in values instead.
  if (parts && parts->docDefaults && parts->docDefaults->runProps)
    CopyFrom(parts->docDefaults->runProps);
  else
    SetDefaults();
}

void DocxRunProps::SetDefaults() {
  CopyName(asciiFont, kDefaultFace);
  CopyName(eastAsiaFont, kDefaultFace);
  asciiTheme = eastAsiaTheme = complexTheme = kDocxNoThemeFont;
  CopyName(complexFont, kNoName);
  // This marker and the empty complex name mean "not given": complex-script text then keeps the
  // run's ordinary size and face.
  complexSize = kDocxNoComplexSize;
  fontHint.Assign("eastAsia");
  color.Assign("auto");
  size = 20;
  widthScale = 100;
  vertAlign = 0;
  std::memset(effects, 0, sizeof effects);
  underline.Assign("none");
  styleId.Assign("");
}

namespace {

// The body handler's running font sizes follow every size a run names.
void SizeSideEffect(DocxBodyHandler* owner, int32_t size) {
  // Styles, levels and the defaults have no owner, so reading them does not move the body's sizes.
  // The maximum only grows here.
  if (!owner) return;
  owner->runFontSize = size;
  if (owner->maxFontSize < size) owner->maxFontSize = size;
}

int EffectOf(const char* name) {
  struct Named {
    const char* name;
    int effect;
  };
  static const Named kEffects[] = {
      {"w:b", DocxRunProps::kBold},          {"w:i", DocxRunProps::kItalic},
      {"w:strike", DocxRunProps::kStrike},   {"w:dstrike", DocxRunProps::kStrike},
      {"w:shadow", DocxRunProps::kShadow},   {"w:outline", DocxRunProps::kOutline},
      {"w:emboss", DocxRunProps::kEmboss},   {"w:imprint", DocxRunProps::kImprint},
      {"w:smallCaps", DocxRunProps::kSmallCaps}, {"w:caps", DocxRunProps::kCaps},
      {"w:vanish", DocxRunProps::kVanish},        {"w:rtl", DocxRunProps::kRightToLeft},
      {"w:bCs", DocxRunProps::kBoldComplex},      {"w:iCs", DocxRunProps::kItalicComplex},
      {"w:cs", DocxRunProps::kComplexScript},
  };
  for (const Named& e : kEffects)
    if (XmlIs(name, e.name)) return e.effect;
  return -1;
}

}  // namespace

// Sizes beyond what a 16-bit twips field holds are not kept (half-points).
constexpr int32_t kDocxSizeLimit = 3277;

// Outside the run-properties state this returns 0 and changes no field; inside it returns 1 even
// for an element it doesn't know.
int DocxRunProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (c->stateB != kDocxStateRunProps) return 0;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  bool valFirst = XmlIs(DocxFirstAttributeName(c), "w:val");
  int effect = EffectOf(name);
  if (effect >= 0) {
    // An explicit "off" writes 0, so a run can cancel an effect copied from its style or the
    // defaults.
    effects[effect] = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:del") || XmlIs(name, "w:moveFrom")) {
    deleted = 1;
  } else if (XmlIs(name, "w:rStyle")) {
    DocxPartHandler* parts = PartsOf(owner);
    OoxText id(v ? v : "");
    if (DocxStyleRecord* s = parts ? DocxFindStyleById(parts, id) : nullptr) {
      // The copy overwrites what this record has read so far, so direct formatting survives only
      // if it comes after w:rStyle. It also brings in the style record's own styleId, which is why
      // the id is assigned afterwards; an id with no matching style is still kept.
      if (s->runProps) CopyFrom(s->runProps);
      SizeSideEffect(owner, size);
    }
    styleId = id;
  } else if (XmlIs(name, "w:rFonts")) {
    // A name given here replaces an inherited theme font; a theme font
    // given beside it wins over it. The high-ANSI slot stands in for the
    // ASCII one where that is not given.
    const char* ascii = DocxAttribute(c, "w:ascii");
    if (!ascii) ascii = DocxAttribute(c, "w:hAnsi");
    if (ascii) {
      DocxFontName(ascii, asciiFont);
      asciiTheme = kDocxNoThemeFont;
    }
    if (const char* e = DocxAttribute(c, "w:eastAsia")) {
      DocxFontName(e, eastAsiaFont);
      eastAsiaTheme = kDocxNoThemeFont;
    }
    const char* asciiRef = DocxAttribute(c, "w:asciiTheme");
    if (!asciiRef) asciiRef = DocxAttribute(c, "w:hAnsiTheme");
    // A value that DocxThemeFontOf doesn't recognise gives kDocxNoThemeFont, which leaves the
    // literal name in force.
    if (asciiRef) asciiTheme = DocxThemeFontOf(asciiRef);
    if (const char* e = DocxAttribute(c, "w:eastAsiaTheme")) eastAsiaTheme = DocxThemeFontOf(e);
    if (const char* cs = DocxAttribute(c, "w:cs")) {
      DocxFontName(cs, complexFont);
      complexTheme = kDocxNoThemeFont;
    }
    if (const char* cs = DocxAttribute(c, "w:cstheme")) complexTheme = DocxThemeFontOf(cs);
    if (const char* h = DocxAttribute(c, "w:hint")) fontHint.Assign(h);
  } else if (XmlIs(name, "w:color")) {
    if (v) color.Assign(v);
  } else if (XmlIs(name, "w:sz")) {
    if (valFirst) {
      int32_t n = DocxDecimal(v);
      // A half-point is 10 twips: 3276 gives 32760, which still fits a signed 16-bit field, while
      // 3277 would give 32770. A value out of range leaves the inherited size, and that size is
      // what the body handler is told.
      if (n >= 0 && n < kDocxSizeLimit) size = n;
      SizeSideEffect(owner, size);
    }
  } else if (XmlIs(name, "w:szCs")) {
    // When w:val isn't the first attribute, -1 fails the range test and the earlier complexSize
    // stays.
    const int32_t n = valFirst ? DocxDecimal(v) : -1;
    if (n > 0 && n < kDocxSizeLimit) complexSize = n;
  } else if (XmlIs(name, "w:u")) {
    // The element alone turns underlining on; a leading w:val of "none" turns it off again.
    effects[kUnderlined] = 1;
    if (valFirst) {
      if (XmlIs(v, "none")) effects[kUnderlined] = 0;
      underline.Assign(v ? v : "");
    }
  } else if (XmlIs(name, "w:vertAlign")) {
    if (XmlIs(v, "superscript")) vertAlign = 1;
    else if (XmlIs(v, "subscript")) vertAlign = 2;
  } else if (XmlIs(name, "w:w")) {
    if (v) widthScale = DocxDecimal(v);
  }
  return 1;
}

// A null source leaves the record as it is. The owner and the nextPending link are not copied, so
// a record keeps its place in the body handler's chain when a style is copied over it.
void DocxRunProps::CopyFrom(const DocxRunProps* o) {
  if (!o || o == this) return;
  size = o->size;
  widthScale = o->widthScale;
  vertAlign = o->vertAlign;
  std::memcpy(effects, o->effects, sizeof effects);
  CopyName(asciiFont, o->asciiFont);
  CopyName(eastAsiaFont, o->eastAsiaFont);
  asciiTheme = o->asciiTheme;
  eastAsiaTheme = o->eastAsiaTheme;
  CopyName(complexFont, o->complexFont);
  complexTheme = o->complexTheme;
  complexSize = o->complexSize;
  fontHint = o->fontHint;
  styleId = o->styleId;
  color = o->color;
  underline = o->underline;
}

// Two nulls are equal, a null and a record are not. The owner is not compared, but styleId is, so
// runs that look alike under different styles differ.
int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b) {
  if (!a || !b) return a == b;
  return a->size == b->size && a->widthScale == b->widthScale && a->vertAlign == b->vertAlign &&
         std::memcmp(a->effects, b->effects, sizeof a->effects) == 0 && a->color.Equals(b->color) &&
         a->underline.Equals(b->underline) && DocxFontNameEqual(a->asciiFont, b->asciiFont) &&
         DocxFontNameEqual(a->eastAsiaFont, b->eastAsiaFont) && a->asciiTheme == b->asciiTheme &&
         a->eastAsiaTheme == b->eastAsiaTheme && DocxFontNameEqual(a->complexFont, b->complexFont) &&
         a->complexTheme == b->complexTheme && a->complexSize == b->complexSize && a->fontHint.Equals(b->fontHint) &&
         a->styleId.Equals(b->styleId);
}

// The ASCII and high-ANSI names share one Latin theme font, matching the single ASCII slot that
// stands for both.
DocxThemeFont DocxThemeFontOf(const char* value) {
  struct Named {
    const char* name;
    DocxThemeFont font;
  };
  static const Named kThemeFonts[] = {
      {"majorAscii", kDocxMajorLatin},       {"majorHAnsi", kDocxMajorLatin},
      {"minorAscii", kDocxMinorLatin},       {"minorHAnsi", kDocxMinorLatin},
      {"majorEastAsia", kDocxMajorEastAsia}, {"minorEastAsia", kDocxMinorEastAsia},
      {"majorBidi", kDocxMajorComplex},      {"minorBidi", kDocxMinorComplex},
  };
  for (const Named& n : kThemeFonts)
    if (XmlIs(value, n.name)) return n.font;
  return kDocxNoThemeFont;
}

// Either flag settles it for every character of the run, digits and spaces included; without them,
// or with a null record, the character's own direction decides.
bool DocxUsesComplexScript(const DocxRunProps* r, uint16_t code) {
  if (r && (r->effects[DocxRunProps::kRightToLeft] || r->effects[DocxRunProps::kComplexScript])) return true;
  return BidiStrengthOf(code) == BidiStrength::kRightToLeft;
}

// Builds the properties for drawing complex-script text in out; r must not be null. With size 24
// and complexSize 28, out gets size 28.
void DocxComplexScriptProps(const DocxRunProps* r, DocxRunProps* out) {
  out->CopyFrom(r);
  if (r->complexSize != kDocxNoComplexSize) out->size = r->complexSize;
  // Replaced, not combined: a run with w:b but no w:bCs is not bold in its complex-script text.
  out->effects[DocxRunProps::kBold] = r->effects[DocxRunProps::kBoldComplex];
  out->effects[DocxRunProps::kItalic] = r->effects[DocxRunProps::kItalicComplex];
  // The face fills both slots: the run's digits and spaces are drawn in it
  // as well as its letters. A theme font alone keeps the run's names for a
  // theme whose complex-script typeface is empty.
  if (r->complexFont[0]) {
    CopyName(out->asciiFont, r->complexFont);
    CopyName(out->eastAsiaFont, r->complexFont);
  }
  // With a literal complex name and no complex theme, this clears the theme fonts copied from the
  // run, which would otherwise win over the name just put in both slots.
  if (r->complexFont[0] || r->complexTheme != kDocxNoThemeFont)
    out->asciiTheme = out->eastAsiaTheme = r->complexTheme;
}
