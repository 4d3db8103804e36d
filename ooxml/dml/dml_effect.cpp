/*
 * Turns DrawingML effect elements into DmlEffect records. DmlParseEffect maps the element name to
 * a kind number, reads that kind's attributes into v[], and then points the context's handler at
 * the object that will receive the child elements: a colour holder, a fill list, a nested
 * container or one of the two small handlers below. DmlEffectContainer calls it for the children
 * of an effect list or graph, with stateB telling it whether such a list has been entered. The
 * effect owns these objects, so it has to outlive the parsing of its element.
 */
#include "ooxml/dml/dml_effect.h"

namespace {

// The position gives the kind: index + 1, so outerShdw at index 24 is kind 25. The case labels in
// AttrsOf and DmlParseEffect rest on this order, and relOff stands outside the alphabet, so
// sorting the table would break them.
const char* const kEffectNames[30] = {
    "alphaBiLevel", "alphaCeiling", "alphaFloor", "alphaInv", "alphaMod", "alphaModFix", "alphaOutset",
    "alphaRepl", "biLevel", "blend", "blur", "clrChange", "clrRepl", "cont", "duotone", "effect", "fill",
    "fillOverlay", "glow", "grayscl", "hsl", "lum", "relOff", "innerShdw", "outerShdw", "prstShdw",
    "reflection", "softEdge", "tint", "xfrm"};

// Numeric attributes per kind, in field order; "dir" and "algn" are
// converted below.
const char* const* AttrsOf(int32_t kind) {
  static const char* const kThresh[] = {"thresh", nullptr};
  static const char* const kAmt[] = {"amt", nullptr};
  static const char* const kRad[] = {"rad", nullptr};
  static const char* const kA[] = {"a", nullptr};
  static const char* const kBlur[] = {"grow", "rad", nullptr};
  static const char* const kUseA[] = {"useA", nullptr};
  static const char* const kHsl[] = {"hue", "sat", "lum", nullptr};
  static const char* const kLum[] = {"bright", "contrast", nullptr};
  static const char* const kRelOff[] = {"tx", "ty", nullptr};
  static const char* const kInner[] = {"blurRad", "dir", "dist", nullptr};
  static const char* const kOuter[] = {"algn", "blurRad", "dir", "dist", "kx", "ky", "rotWithShape", "sx", "sy", nullptr};
  static const char* const kPrst[] = {"dir", "dist", "prst", nullptr};
  // Fourteen names, exactly what v[] can hold. fadeDir doesn't match the "dir" test in
  // DmlParseEffect, so it isn't divided as dir is.
  static const char* const kRefl[] = {"algn", "blurRad", "dir", "dist", "endA", "endPos", "fadeDir",
                                      "kx", "ky", "rotWithShape", "stA", "stPos", "sx", "sy", nullptr};
  static const char* const kTint[] = {"amt", "hue", nullptr};
  static const char* const kXfrm[] = {"kx", "ky", "sx", "sy", "tx", "ty", nullptr};
  static const char* const kNone[] = {nullptr};
  switch (kind) {
    case 1: case 9: return kThresh;
    case 6: return kAmt;
    case 7: case 19: case 28: return kRad;
    case 8: return kA;
    case 11: return kBlur;
    case 12: return kUseA;
    case 21: return kHsl;
    case 22: return kLum;
    case 23: return kRelOff;
    case 24: return kInner;
    case 25: return kOuter;
    case 26: return kPrst;
    case 27: return kRefl;
    case 29: return kTint;
    case 30: return kXfrm;
    default: return kNone;
  }
}

// The index into kModes is the stored mode. A null or unlisted name gives keep; both calls pass 0,
// the same value as darken.
int32_t BlendMode(const char* n, int32_t keep) {
  static const char* const kModes[5] = {"darken", "lighten", "mult", "over", "screen"};
  if (n)
    for (int32_t i = 0; i < 5; i++)
      if (DmlIs(n, kModes[i])) return i;
  return keep;
}

// Sends the colour inside clrFrom to colour and the one inside clrTo to colour2. Both holders have
// to exist before this runs, so DmlParseEffect creates them first.
class ColourChangeHandler : public XmlElementHandler {
 public:
  explicit ColourChangeHandler(DmlEffect* e) : effect(e) {}
  int StartElement(XmlHandlerContext* c) override {
    const char* n = DmlName(c);
    if (DmlIs(n, "clrFrom")) c->handler = effect->colour;
    else if (DmlIs(n, "clrTo")) c->handler = effect->colour2;
    else {
      c->flags |= XmlFlagSkip;
      return 0;
    }
    c->stateB = 0;
    return 1;
  }
  DmlEffect* effect;
};

class DuotoneHandler : public XmlElementHandler {
 public:
  explicit DuotoneHandler(DmlEffect* e) : effect(e) {}
  int StartElement(XmlHandlerContext* c) override {
    DmlColour* col = DmlParseColour(c);
    if (!col) return 0;
    if (!effect->duo[0]) effect->duo[0] = col;
    else if (!effect->duo[1]) effect->duo[1] = col;
    else {
      // A third colour has no slot. It is deleted, and the handler is set back here so that the
      // context doesn't go on with a freed object.
      delete col;
      c->handler = this;
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  DmlEffect* effect;
};

}  // namespace

// Pointers that a kind doesn't use stay null, which delete accepts. childHandler holds a bare
// pointer back to this effect, so it must not be used once the effect is gone.
DmlEffect::~DmlEffect() {
  delete colour;
  delete colour2;
  delete duo[0];
  delete duo[1];
  delete container;
  delete fills;
  delete childHandler;
}

int32_t DmlEffectKindOfName(const char* n) {
  for (int32_t i = 0; i < 30; i++)
    if (DmlIs(n, kEffectNames[i])) return i + 1;
  return 0;
}

int32_t DmlShadowAlignFromName(const char* n) {
  static const char* const kAligns[9] = {"b", "bl", "br", "ctr", "l", "r", "t", "tl", "tr"};
  if (n)
    for (int32_t i = 0; i < 9; i++)
      if (DmlIs(n, kAligns[i])) return i;
  // The index of ctr, used for a null or unlisted name.
  return 3;
}

// The result is the number in the name less one: shdw5 gives 4. The fallback 13 is also what that
// rule gives for shdw14, so 14 needs no range below. The digit checks let through one or two
// digits without a leading zero, so shdw05 and shdw100 fall back too.
int32_t DmlPresetShadowFromName(const char* n) {
  if (!n || std::strncmp(n, "shdw", 4) != 0) return 13;
  const char* d = n + 4;
  if (!IsDigitChar(d[0]) || (d[1] && (!IsDigitChar(d[1]) || d[2]))) return 13;
  int32_t k = ParseDecimalInt(d);
  if (d[0] == '0') return 13;
  if (k >= 1 && k <= 13) return k - 1;
  if (k >= 15 && k <= 19) return k - 1;
  return 13;
}

DmlEffect* DmlParseEffect(void* owner, XmlHandlerContext* c) {
  int32_t kind = DmlEffectKindOfName(DmlName(c));
  if (kind == 0) return nullptr;
  auto* e = new DmlEffect(kind);
  const char* const* attrs = AttrsOf(kind);
  // i numbers both the attribute and its slot, so the order in AttrsOf fixes the meaning of each
  // v[] index. Directions go from 60000ths of a degree to tenths: 5400000 / 6000 = 900, which is
  // 90 degrees.
  for (int32_t i = 0; attrs[i]; i++) {
    const char* a = attrs[i];
    if (DmlIs(a, "algn")) e->v[i] = DmlShadowAlignFromName(DmlAttr(c, a));
    else if (DmlIs(a, "dir")) e->v[i] = DmlAttrInt(c, a) / 6000;
    else if (DmlIs(a, "prst")) e->v[i] = DmlPresetShadowFromName(DmlAttr(c, a));
    else if (DmlIs(a, "rotWithShape") || DmlIs(a, "grow") || DmlIs(a, "useA")) e->v[i] = uint8_t(DmlAttrBool(c, a));
    else e->v[i] = DmlAttrInt(c, a);
  }
  // v[0] is dir for this kind; a full turn in tenths is 3600, well inside 16 bits.
  if (kind == 26) e->v[0] = int16_t(e->v[0]);
  switch (kind) {
    case 4: case 13: case 19: case 24: case 25: case 26:
      e->colour = new DmlSolidFill(owner);
      c->handler = e->colour;
      c->stateB = 0;
      break;
    case 5: case 10: case 14:
      e->container = new DmlEffectContainer(owner);
      if (kind == 10) e->v[0] = BlendMode(DmlAttr(c, "blend"), 0);
      if (kind == 14) {
        const char* nm = DmlAttr(c, "name");
        const char* ty = DmlAttr(c, "type");
        e->text = nm ? nm : "";
        e->v[0] = ty && DmlIs(ty, "tree") ? 1 : 0;
      }
      c->handler = e->container;
      // State 11 makes the container take the children as effects for dag straight away, instead
      // of looking for an effectLst or effectDag wrapper first.
      c->stateB = 11;
      break;
    case 12:
      e->colour = new DmlSolidFill(owner);
      e->colour2 = new DmlSolidFill(owner);
      e->childHandler = new ColourChangeHandler(e);
      c->handler = e->childHandler;
      c->stateB = 0;
      break;
    case 15:
      e->childHandler = new DuotoneHandler(e);
      c->handler = e->childHandler;
      c->stateB = 0;
      break;
    case 16: {
      const char* r = DmlAttr(c, "ref");
      e->text = r ? r : "";
      break;
    }
    case 17: case 18:
      if (kind == 18) e->v[0] = BlendMode(DmlAttr(c, "blend"), 0);
      e->fills = new DmlFillList(owner);
      c->handler = e->fills;
      c->stateB = 0;
      break;
    // The remaining kinds need nothing beyond their attributes, so the handler stays as it was.
    default: break;
  }
  return e;
}

int DmlEffectContainer::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  // State 0 means no list has been entered yet: effectStyle is passed through, and effectLst or
  // effectDag sets the state that their children arrive with.
  if (c->stateB != 0) {
    AddEffect(c);
    return 1;
  }
  const char* n = DmlName(c);
  if (DmlIs(n, "effectStyle")) return 1;
  if (DmlIs(n, "effectLst")) c->stateB = 10;
  else if (DmlIs(n, "effectDag")) c->stateB = 11;
  else c->flags |= XmlFlagSkip;
  return 1;
}

void DmlEffectContainer::AddEffect(XmlHandlerContext* c) {
  if (c->stateB != 10 && c->stateB != 11) return;
  DmlList<DmlEffect>& list = c->stateB == 10 ? effects : dag;
  // Checked before parsing, because DmlParseEffect may point the handler into the new effect,
  // which would then have no list to own it.
  if (list.Count() >= kDmlListCap) {
    c->flags |= XmlFlagSkip;
    return;
  }
  DmlEffect* e = DmlParseEffect(owner, c);
  if (e) list.Add(e);
}
