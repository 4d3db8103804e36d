/*
 * Parses the DrawingML fill elements and answers questions about the result, such as its alpha,
 * its placeholder colours and the style of a gradient. DmlParseFill picks the class by element
 * name, reads the attributes of the fill element itself and makes the new fill the context's
 * handler, so that its StartElement receives the children. Colours are handed on to DmlSolidFill
 * holders. A picture fill loads its bytes from g_DmlPicturePackage when it meets the blip element
 * and crops them as soon as it meets srcRect, so the package must be set before parsing and the
 * blip has to come first.
 */
#include "ooxml/dml/dml_fill.h"

#include <cstring>

#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/picture_effects.h"
#include "graphics/codecs/image_front_end.h"
#include "ooxml/dml/dml_effect.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/memory/heap.h"

OoxmlPackage* g_DmlPicturePackage = nullptr;

namespace {

struct PatternPreset {
  const char* name;
  int32_t code;
};
// Several names share a code, such as horz with ltHorz (16), or cross and diagCross with smGrid
// (20), so a code can't be turned back into a single name.
const PatternPreset kPatterns[] = {
    {"pct5", 1}, {"pct10", 2}, {"pct20", 3}, {"pct25", 4}, {"pct30", 5}, {"pct40", 6}, {"pct50", 7},
    {"pct70", 8}, {"dkHorz", 10}, {"dkVert", 11}, {"wdDnDiag", 12}, {"wdUpDiag", 13}, {"smCheck", 14},
    {"trellis", 15}, {"ltHorz", 16}, {"ltVert", 17}, {"ltDnDiag", 18}, {"ltUpDiag", 19},
    {"smGrid", 20}, {"pct60", 26}, {"pct75", 27}, {"pct80", 28}, {"pct90", 29}, {"lgCheck", 30},
    {"lgGrid", 31}, {"dotGrid", 32}, {"horzBrick", 33}, {"diagBrick", 34}, {"narVert", 35},
    {"narHorz", 36}, {"dashVert", 37}, {"dashHorz", 38}, {"dkDnDiag", 39}, {"dkUpDiag", 40},
    {"dashDnDiag", 41}, {"dashUpDiag", 42}, {"solidDmnd", 43}, {"openDmnd", 44}, {"dotDmnd", 45},
    {"lgConfetti", 46}, {"smConfetti", 47}, {"zigZag", 48}, {"divot", 49}, {"wave", 50},
    {"shingle", 51}, {"weave", 52}, {"plaid", 53}, {"sphere", 54}, {"horz", 16}, {"vert", 17},
    {"dnDiag", 18}, {"upDiag", 19}, {"cross", 20}, {"diagCross", 20},
};

// The order is left, top, right, bottom. The division truncates: with divisor 1000, 33333 becomes
// 33, while divisor 1 keeps the value as written.
void ReadRect(XmlHandlerContext* c, int32_t* rect, int32_t divisor) {
  static const char* const kSides[4] = {"l", "t", "r", "b"};
  for (int32_t i = 0; i < 4; i++) rect[i] = DmlAttrInt(c, kSides[i]) / divisor;
}

}  // namespace

int32_t DmlPatternPresetLookup(const char* name) {
  if (!name) return -1;
  for (const PatternPreset& p : kPatterns)
    if (DmlIs(name, p.name)) return p.code;
  return -1;
}

int32_t DmlFlipFromName(const char* n) {
  if (!n) return 0;
  if (DmlIs(n, "x")) return 1;
  if (DmlIs(n, "xy")) return 2;
  if (DmlIs(n, "y")) return 3;
  return 0;
}

DmlFill* DmlParseFill(void* owner, XmlHandlerContext* c) {
  const char* n = DmlName(c);
  DmlFill* fill = nullptr;
  if (DmlIs(n, "solidFill")) {
    fill = new DmlSolidFill(owner);
  } else if (DmlIs(n, "gradFill")) {
    auto* g = new DmlGradientFill(owner);
    g->rotWithShape = uint8_t(DmlAttrBool(c, "rotWithShape"));
    g->flip = DmlFlipFromName(DmlAttr(c, "flip"));
    fill = g;
  } else if (DmlIs(n, "blipFill")) {
    auto* b = new DmlBlipFill(owner);
    b->rotWithShape = uint8_t(DmlAttrBool(c, "rotWithShape"));
    fill = b;
  } else if (DmlIs(n, "pattFill")) {
    auto* p = new DmlPatternFill(owner);
    p->preset = DmlPatternPresetLookup(DmlAttr(c, "prst"));
    fill = p;
  } else {
    // The context hasn't been changed at this point, so the caller can still deal with the element
    // itself.
    return nullptr;
  }
  c->handler = fill;
  // DmlBlipFill reads state 0 as being directly under the fill element, so the children must start
  // from it.
  c->stateB = 0;
  return fill;
}

int DmlGradientFill::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // This element just groups the stops. With this object left as handler, the gs children come
  // back to this method.
  if (DmlIs(n, "gsLst")) return 1;
  if (DmlIs(n, "gs")) {
    auto* stop = new DmlGradientStop();
    stop->exactPosition = DmlAttrInt(c, "pos");
    // Truncated: 35500 gives 35, while exactPosition keeps the full value.
    stop->position = stop->exactPosition / 1000;
    stop->holder = new DmlSolidFill(this);
    // Taken before Add, so that stop isn't read again after it has been given to the list.
    DmlSolidFill* holder = stop->holder;
    if (!stops.Add(stop)) {
      c->flags |= XmlFlagSkip;
      return 0;
    }
    c->handler = holder;
    c->stateB = 0;
  } else if (DmlIs(n, "lin")) {
    exactAngle = DmlAttrInt(c, "ang");
    angle = exactAngle / 60000;
    scaled = uint8_t(DmlAttrBool(c, "scaled"));
  } else if (DmlIs(n, "path")) {
    const char* p = DmlAttr(c, "path");
    // A missing or unlisted value gives 0, and DmlGradientGetStyle then goes by the angle.
    pathKind = !p ? 0 : DmlIs(p, "circle") ? 1 : DmlIs(p, "rect") ? 2 : DmlIs(p, "shape") ? 3 : 0;
  } else if (DmlIs(n, "fillToRect")) {
    ReadRect(c, fillToRect, 1000);
    ReadRect(c, exactFillToRect, 1);
  } else if (DmlIs(n, "tileRect")) {
    ReadRect(c, tileRect, 1000);
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlGradientFill::HasPlaceholderColour() {
  for (DmlGradientStop* s : stops.items)
    if (s->holder && s->holder->HasPlaceholderColour()) return 1;
  return 0;
}

// The first stop speaks for the whole gradient; without one the fill counts as opaque.
int DmlGradientFill::GetAlpha() {
  DmlGradientStop* s = stops[0];
  return s && s->holder ? s->holder->GetAlpha() : 255;
}

// The bands are 45 whole degrees wide, inclusive at both ends, and run without a gap from 25 to
// 339. An angle outside them, such as 0, 350 or the -1 of a gradient without lin, keeps style 2,
// variant 1. An angle of 90 falls in 70 to 114 and gives 1, 1.
void DmlGradientStyleByAngle(int32_t a, int32_t* style, int32_t* variant) {
  struct Band { int32_t lo, hi, style, variant; };
  static const Band kBands[] = {{25, 69, 3, 1},   {70, 114, 1, 1},  {115, 159, 4, 2}, {160, 204, 2, 2},
                                {205, 249, 3, 2}, {250, 294, 1, 2}, {295, 339, 4, 1}};
  *style = 2, *variant = 1;
  for (const Band& b : kBands)
    if (a >= b.lo && a <= b.hi) *style = b.style, *variant = b.variant;
}

// Exact matches on whole percents: left 0, top 100, right 100, bottom 0 gives style 4, variant 1.
// A rectangle even one percent off the five listed gives 1, 1.
void DmlGradientStyleByRect(const int32_t r[4], int32_t* style, int32_t* variant) {
  auto is = [&](int32_t l, int32_t t, int32_t rr, int32_t b) { return r[0] == l && r[1] == t && r[2] == rr && r[3] == b; };
  *variant = 1;
  if (is(50, 50, 50, 50)) *style = 6;
  else if (is(0, 0, 100, 100)) *style = 3;
  else if (is(0, 100, 100, 0)) *style = 4;
  else if (is(100, 0, 0, 100)) *style = 4, *variant = 2;
  else if (is(100, 100, 0, 0)) *style = 3, *variant = 2;
  else *style = 1;
}

void DmlGradientGetStyle(const DmlGradientFill* g, int32_t* style, int32_t* variant) {
  if (g->pathKind == 0) DmlGradientStyleByAngle(g->angle, style, variant);
  else if (g->pathKind == 1 || g->pathKind == 2) DmlGradientStyleByRect(g->fillToRect, style, variant);
  else if (g->pathKind == 3) *style = 6, *variant = 1;
  else *style = 1, *variant = 1;
}

DmlBlipFill::~DmlBlipFill() {
  MemFree(bytes);
  delete effect;
  delete tile;
}

int DmlBlipFill::Crop(int32_t l, int32_t t, int32_t r, int32_t b) {
  // The decoder takes the length as int32_t, hence the upper limit.
  if (!bytes || length == 0 || length > 0x7FFFFFFF) return 0;
  decodeColour = -1;
  ColourKey key2 = -1;
  DibImage* dib = ImageDecodeMemory(bytes, int32_t(length), 0, 0, 0, &key2, nullptr, nullptr, 0, 0);
  if (!dib) return 0;
  ColourKey bg = decodeColour;
  // DibCrop wants left, right, top, bottom, which differs from this method's own order. The factor
  // turns thousandths of a percent into a fraction: 25000 * 0.00001 = 0.25.
  DibImage* cropped = DibCrop(dib, l * 0.00001, r * 0.00001, t * 0.00001, b * 0.00001, &bg);
  // There is no separate cropped block, so the one that exists is freed and the fill keeps its old
  // bytes and sizes.
  if (!cropped || cropped == dib) {
    MemFree(cropped ? cropped : dib);
    return 0;
  }
  // From here the old picture is gone, so type, size, depth and length have to change together
  // with bytes. A negative biHeight marks a top-down DIB; the stored height is made positive.
  MemFree(bytes);
  bytes = reinterpret_cast<uint8_t*>(cropped);
  imageType = 12;
  width = cropped->biWidth;
  height = cropped->biHeight < 0 ? -cropped->biHeight : cropped->biHeight;
  bits = uint8_t(cropped->biBitCount);
  // The block as the crop made it: its rows are not padded to 32 bits, so a
  // length worked out from the header alone can pass its end.
  length = DibBlockSize(cropped);
  return 1;
}

// stateB says where the element stands: 0 directly under the fill, 6 inside blip, 7 inside
// stretch.
int DmlBlipFill::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (c->stateB != 0) {
    if (c->stateB == 6) {
      DmlEffect* e = DmlParseEffect(owner, c);
      // There is one effect slot, so a later effect takes the place of an earlier one.
      if (e) DmlReplace(effect, e);
    } else if (c->stateB == 7 && DmlIs(n, "fillRect")) {
      ReadRect(c, fillRect, 1);
      stretchFill = fillRect[0] == 0 && fillRect[1] == 0 && fillRect[2] == 0 && fillRect[3] == 0;
    }
    return 1;
  }
  if (DmlIs(n, "stretch")) {
    c->stateB = 7;
  } else if (DmlIs(n, "blip")) {
    const char** a = c->element.attributes;
    // Attributes come as name and value pairs ended by a null. The prefix is dropped, so r:embed
    // matches. The old bytes are freed after the new ones have loaded, so a failed load leaves the
    // earlier picture in place.
    for (; a && a[0] && a[1]; a += 2) {
      if (!DmlIs(XmlLocalName(a[0]), "embed") || !g_DmlPicturePackage) continue;
      OoxmlImageInfo info{};
      uint8_t* data = OoxmlLoadImageOfPart(g_DmlPicturePackage, c->partName, a[1], &info);
      if (!data) continue;
      MemFree(bytes);
      bytes = data;
      imageType = info.type, width = info.width, height = info.height, key = info.key;
      bits = info.bits, length = info.size;
    }
    c->stateB = 6;
  } else if (DmlIs(n, "srcRect")) {
    int32_t r[4];
    ReadRect(c, r, 1);
    // Four zero insets cut nothing off, so the costly decode is avoided; a srcRect met before any
    // bytes were loaded has no effect either.
    if ((r[0] | r[1] | r[2] | r[3]) != 0 && bytes) Crop(r[0], r[1], r[2], r[3]);
  } else if (DmlIs(n, "tile")) {
    auto* t = new DmlTileInfo();
    const char* al = DmlAttr(c, "algn");
    const char* fl = DmlAttr(c, "flip");
    // At most 7 characters go into a zeroed array of 8, which keeps the terminator.
    if (al) std::strncpy(t->align, al, 7);
    if (fl) std::strncpy(t->flip, fl, 7);
    t->sx = DmlAttrInt(c, "sx"), t->sy = DmlAttrInt(c, "sy");
    t->tx = DmlAttrInt(c, "tx"), t->ty = DmlAttrInt(c, "ty");
    DmlReplace(tile, t);
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlBlipFill::GetAlpha() {
  // Kind 6 is alphaModFix, with amt in thousandths of a percent: 50000 * 0.00255 = 127.5, cut to
  // 127. With another effect or none, the picture counts as opaque.
  if (effect && effect->kind == 6) return uint8_t(int32_t(double(effect->v[0]) * 0.00255));
  return 255;
}

uint8_t* DmlBlipCopyData(const DmlBlipFill* fill) {
  if (!fill || !fill->bytes || fill->length == 0) return nullptr;
  auto* copy = static_cast<uint8_t*>(MemAlloc(fill->length));
  if (copy) std::memcpy(copy, fill->bytes, fill->length);
  return copy;
}

DmlPatternFill::~DmlPatternFill() {
  delete background;
  delete foreground;
}

int DmlPatternFill::StartElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  bool bg = DmlIs(n, "bgClr");
  if (!bg && !DmlIs(n, "fgClr")) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  // A repeated bgClr or fgClr replaces the earlier holder, and the handler moves to the new one so
  // that it receives the colour element inside.
  auto* holder = new DmlSolidFill(this);
  DmlReplace(bg ? background : foreground, holder);
  c->handler = holder;
  c->stateB = 0;
  return 1;
}

// The foreground stands for the pattern's main colour. Without it the result is 0 and r, g and b
// aren't written.
int DmlPatternFill::ResolveColour(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s,
                                  const ThemeColourMap* m) {
  return foreground ? foreground->ResolveColour(r, g, b, s, m) : 0;
}
int DmlPatternFill::ResolveBackColour(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s,
                                      const ThemeColourMap* m) {
  return background ? background->ResolveColour(r, g, b, s, m) : 0;
}
int DmlPatternFill::HasPlaceholderColour() {
  return (foreground && foreground->HasPlaceholderColour()) || (background && background->HasPlaceholderColour());
}
int DmlPatternFill::GetAlpha() { return foreground ? foreground->GetAlpha() : 255; }

int DmlFillList::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  DmlFill* f = DmlParseFill(this, c);
  if (!f) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  if (!fills.Add(f)) {
    // DmlParseFill has already made the refused fill the handler, so this list takes the context
    // back before the subtree is skipped.
    c->handler = this;
    c->flags |= XmlFlagSkip;
  }
  return 1;
}
