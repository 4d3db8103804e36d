/*
 * Parses DrawingML colour elements into DmlColour objects and turns them into RGB bytes on
 * request. DmlParseColour picks the subclass and makes it the handler, so child elements land in
 * its transform list; the subclass Resolve methods later set the base colour and run that list
 * over it. A scheme colour is looked up in ThemeColourScheme, whose slots hold fills that hold
 * colours again, so resolving can recurse. Callers should set r, g and b beforehand, because
 * lookups that find nothing leave the bytes as they were.
 */
#include "ooxml/dml/dml_colour.h"

#include <cstring>

namespace {

// rgb packs red in bits 16 to 23, green in bits 8 to 15 and blue in the low byte.
struct PresetColour {
  const char* name;
  uint32_t rgb;
};

// Sorted by name in byte order for the binary search.
const PresetColour kPresets[] = {
    {"aliceBlue", 0xF0F8FF}, {"antiqueWhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedAlmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueViolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlyWood", 0xDEB887}, {"cadetBlue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerBlue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"deepPink", 0xFF1493}, {"deepSkyBlue", 0x00BFFF}, {"dimGray", 0x696969},
    {"dkBlue", 0x00008B}, {"dkCyan", 0x008B8B}, {"dkGoldenrod", 0xB8860B}, {"dkGray", 0xA9A9A9},
    {"dkGreen", 0x006400}, {"dkKhaki", 0xBDB76B}, {"dkMagenta", 0x8B008B}, {"dkOliveGreen", 0x556B2F},
    {"dkOrange", 0xFF8C00}, {"dkOrchid", 0x9932CC}, {"dkRed", 0x8B0000}, {"dkSalmon", 0xE9967A},
    {"dkSeaGreen", 0x8FBC8B}, {"dkSlateBlue", 0x483D8B}, {"dkSlateGray", 0x2F4F4F}, {"dkTurquoise", 0x00CED1},
    {"dkViolet", 0x9400D3}, {"dodgerBlue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralWhite", 0xFFFAF0},
    {"forestGreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostWhite", 0xF8F8FF},
    {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenYellow", 0xADFF2F}, {"honeydew", 0xF0FFF0}, {"hotPink", 0xFF69B4}, {"indianRed", 0xCD5C5C},
    {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA},
    {"lavenderBlush", 0xFFF0F5}, {"lawnGreen", 0x7CFC00}, {"lemonChiffon", 0xFFFACD}, {"lime", 0x00FF00},
    {"limeGreen", 0x32CD32}, {"linen", 0xFAF0E6}, {"ltBlue", 0xADD8E6}, {"ltCoral", 0xF08080},
    {"ltCyan", 0xE0FFFF}, {"ltGoldenrodYellow", 0xFAFA78}, {"ltGray", 0xD3D3D3}, {"ltGreen", 0x90EE90},
    {"ltPink", 0xFFB6C1}, {"ltSalmon", 0xFFA07A}, {"ltSeaGreen", 0x20B2AA}, {"ltSkyBlue", 0x87CEFA},
    {"ltSlateGray", 0x778899}, {"ltSteelBlue", 0xB0C4DE}, {"ltYellow", 0xFFFFE0}, {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"medAquamarine", 0x66CDAA}, {"medBlue", 0x0000CD}, {"medOrchid", 0xBA55D3},
    {"medPurple", 0x9370DB}, {"medSeaGreen", 0x3CB371}, {"medSlateBlue", 0x7B68EE}, {"medSpringGreen", 0x00FA9A},
    {"medTurquoise", 0x48D1CC}, {"medVioletRed", 0xC71585}, {"midnightBlue", 0x191970}, {"mintCream", 0xF5FFFA},
    {"mistyRose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajoWhite", 0xFFDEAD}, {"navy", 0x000080},
    {"oldLace", 0xFDF5E6}, {"olive", 0x808000}, {"oliveDrab", 0x6B8E23}, {"orange", 0xFFA500},
    {"orangeRed", 0xFF4500}, {"orchid", 0xDA70D6}, {"paleGoldenrod", 0xEEE8AA}, {"paleGreen", 0x98FB98},
    {"paleTurquoise", 0xAFEEEE}, {"paleVioletRed", 0xDB7093}, {"papayaWhip", 0xFFEFD5}, {"peachPuff", 0xFFDAB9},
    {"peru", 0xCD853F}, {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD}, {"powderBlue", 0xB0E0E6},
    {"purple", 0x800080}, {"red", 0xFF0000}, {"rosyBrown", 0xBC8F8F}, {"royalBlue", 0x4169E1},
    {"saddleBrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandyBrown", 0xF4A460}, {"seaGreen", 0x2E8B57},
    {"seaShell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"silver", 0xC0C0C0}, {"skyBlue", 0x87CEEB},
    {"slateBlue", 0x6A5ACD}, {"slateGray", 0x708090}, {"snow", 0xFFFAFA}, {"springGreen", 0x00FF7F},
    {"steelBlue", 0x4682B4}, {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF}, {"whiteSmoke", 0xF5F5F5}, {"yellow", 0xFFFF00}, {"yellowGreen", 0x9ACD32},
};
// Derived from the table, so a new entry adjusts the search bounds by itself, provided it is
// inserted at its sorted place.
constexpr int32_t kPresetCount = int32_t(sizeof(kPresets) / sizeof(kPresets[0]));

// Clamps before narrowing: 300 becomes 255, where a bare cast would wrap to 44.
uint8_t Clamp255(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Only the low 24 bits count: 4F81BD gives 79, 129 and 189.
void SplitHex(const char* text, uint8_t* r, uint8_t* g, uint8_t* b) {
  uint32_t v = uint32_t(ParseHexInt(text));
  *r = uint8_t(v >> 16);
  *g = uint8_t(v >> 8);
  *b = uint8_t(v);
}

}  // namespace

int32_t DmlPresetColourCount() { return kPresetCount; }

// The match is case sensitive because both the search and the table use strcmp order. A null or
// unknown name returns 0 and leaves r, g and b untouched.
int DmlPresetColourLookup(const char* name, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (!name) return 0;
  int32_t lo = 0, hi = kPresetCount - 1;
  while (lo <= hi) {
    int32_t mid = (lo + hi) / 2;
    int cmp = std::strcmp(name, kPresets[mid].name);
    if (cmp == 0) {
      *r = uint8_t(kPresets[mid].rgb >> 16);
      *g = uint8_t(kPresets[mid].rgb >> 8);
      *b = uint8_t(kPresets[mid].rgb);
      return 1;
    }
    if (cmp < 0) hi = mid - 1; else lo = mid + 1;
  }
  return 0;
}

// Sorts the channels into largest, middle and smallest, which also fixes the 60 degree sector. Hue
// comes out as 0 to 359, saturation and value as 0 to 255. For 255, 128, 0 the sector is 0 and the
// hue is 128 * 60 / 255 = 30.
void RgbToHsv(uint8_t r, uint8_t g, uint8_t b, int32_t* hue, int32_t* sat, int32_t* val) {
  int32_t sector, mx, md, mn;
  if (r < g) {
    if (r >= b) sector = 1, mx = g, md = r, mn = b;
    else if (g >= b) sector = 2, mx = g, md = b, mn = r;
    else sector = 3, mx = b, md = g, mn = r;
  } else {
    if (g >= b) sector = 0, mx = r, md = g, mn = b;
    else if (b >= r) sector = 4, mx = b, md = r, mn = g;
    else sector = 5, mx = r, md = b, mn = g;
  }
  // Greys have no hue, and leaving here keeps both divisions below from dividing by zero, since mx
  // can be 0 only when mn is 0 too.
  if (mx == mn) {
    *hue = 0, *sat = 0, *val = mx;
    return;
  }
  // In odd sectors the middle channel falls as the hue grows, so its distance from the top is
  // measured instead: 128, 255, 0 gives 60 + 127 * 60 / 255 = 89.
  int32_t part = (sector & 1) ? (mx - md) * 60 : (md - mn) * 60;
  *hue = 60 * sector + part / (mx - mn);
  *sat = (mx - mn) * 255 / mx;
  *val = mx;
}

// Inverse of RgbToHsv with the same ranges, apart from integer rounding. With non-zero saturation,
// a hue below 0 or from 360 up writes nothing, so callers must wrap it first.
void HsvToRgb(int32_t hue, int32_t s, int32_t v, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (s == 0) {
    *r = *g = *b = uint8_t(v);
    return;
  }
  if (hue < 0) return;
  int32_t sector = hue / 60, f = hue - 60 * sector;
  int32_t p = v * (255 - s);
  // Divides by 255 with rounding, using shifts: 200 * 127 = 25400 becomes (25400 + 99 + 128) >> 8
  // = 100.
  p = (p + (p >> 8) + 128) >> 8;
  // The middle channel falls across odd sectors and rises across even ones. Hue 30 at full
  // saturation and value gives 255 * (255 - 127) = 32640, which scales to 128 and so restores 255,
  // 128, 0.
  int32_t x = (sector & 1) ? v * (255 - f * s / 60) : v * (255 - (60 - f) * s / 60);
  x = ((x + (x >> 8) + 128) >> 8) & 255;
  uint8_t P = uint8_t(p), X = uint8_t(x), V = uint8_t(v);
  switch (sector) {
    case 0: *r = V, *g = X, *b = P; break;
    case 1: *r = X, *g = V, *b = P; break;
    case 2: *r = P, *g = V, *b = X; break;
    case 3: *r = P, *g = X, *b = V; break;
    case 4: *r = X, *g = P, *b = V; break;
    case 5: *r = V, *g = P, *b = X; break;
    default: break;
  }
}

int DmlColour::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // The loop index is stored as the transform code, so the name table and DmlTransformCode must
  // keep the same order.
  for (int32_t i = 0; i < kDmlTransformCount; i++)
    if (DmlIs(n, DmlTransformName(i))) {
      // Past the list cap the transform is dropped, yet the element still counts as handled.
      // Append order matters, since ApplyTransforms runs the list from front to back.
      if (transforms.size() < size_t(kDmlListCap)) transforms.push_back({i, DmlAttrInt(c, "val")});
      return 1;
    }
  return 0;
}

int DmlColour::Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme*, const ThemeColourMap*) {
  ApplyTransforms(r, g, b);
  return 0;
}

// An unknown name leaves the incoming bytes in place, and the transforms then run on those.
int DmlPresetColour::Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme*, const ThemeColourMap*) {
  DmlPresetColourLookup(name.c_str(), r, g, b);
  ApplyTransforms(r, g, b);
  return 1;
}

// Resolution of a scheme slot goes through other holders; a bound on the
// nesting keeps a scheme that names itself from recursing.
static int g_schemeDepth = 0;

int DmlSchemeColour::Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s,
                             const ThemeColourMap* m) {
  // Permits four nested lookups; beyond that, or without a scheme, only the transforms run on the
  // incoming bytes.
  if (s && g_schemeDepth < 4) {
    g_schemeDepth++;
    s->ResolveName(name, r, g, b, m);
    // Must stay paired with the increment: the counter is shared by all scheme colours, so a level
    // left behind would shorten later lookups.
    g_schemeDepth--;
  }
  // The slot's colour has already run its own transforms by now, so these are applied on top of
  // its result.
  ApplyTransforms(r, g, b);
  return 1;
}

// The members hold percentages here, not channel bytes: 50 gives (50 * 255 + 50) / 100 = 128, and
// anything above 100 clamps to 255.
int DmlScRgbColour::Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme*, const ThemeColourMap*) {
  // Whole percentages to channel bytes, rounded.
  *r = Clamp255((int32_t(red) * 255 + 50) / 100);
  *g = Clamp255((int32_t(green) * 255 + 50) / 100);
  *b = Clamp255((int32_t(blue) * 255 + 50) / 100);
  ApplyTransforms(r, g, b);
  return 1;
}

int DmlSrgbColour::Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme*, const ThemeColourMap*) {
  *r = red, *g = green, *b = blue;
  ApplyTransforms(r, g, b);
  return 1;
}

// Uses the bytes taken from lastClr at parse time; the system colour's name is not consulted.
int DmlSystemColour::Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme*, const ThemeColourMap*) {
  *r = red, *g = green, *b = blue;
  ApplyTransforms(r, g, b);
  return 1;
}

// The caller owns the returned object, which must outlive the parsing of its children because it
// is also their handler.
DmlColour* DmlParseColour(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  DmlColour* colour = nullptr;
  if (DmlIs(n, "hslClr")) {
    colour = new DmlHslColour();
    colour->hue = DmlAttrInt(c, "hue");
    colour->sat = DmlAttrInt(c, "sat");
    colour->lum = DmlAttrInt(c, "lum");
  } else if (DmlIs(n, "prstClr") || DmlIs(n, "schemeClr")) {
    // Only these two names reach this branch, so the first letter is enough to tell them apart.
    if (n[0] == 'p') colour = new DmlPresetColour(); else colour = new DmlSchemeColour();
    const char* v = DmlAttr(c, "val");
    // A std::string must not be assigned a null pointer, so a missing attribute becomes an empty
    // name.
    colour->name = v ? v : "";
  } else if (DmlIs(n, "scrgbClr")) {
    colour = new DmlScRgbColour();
    // Thousandths of a percent are cut to whole percentages: 33333 is stored as 33, which Resolve
    // turns into 84.
    colour->red = Clamp255(DmlAttrInt(c, "r") / 1000);
    colour->green = Clamp255(DmlAttrInt(c, "g") / 1000);
    colour->blue = Clamp255(DmlAttrInt(c, "b") / 1000);
  } else if (DmlIs(n, "srgbClr")) {
    colour = new DmlSrgbColour();
    SplitHex(DmlAttr(c, "val"), &colour->red, &colour->green, &colour->blue);
  } else if (DmlIs(n, "sysClr")) {
    colour = new DmlSystemColour();
    SplitHex(DmlAttr(c, "lastClr"), &colour->red, &colour->green, &colour->blue);
    const char* v = DmlAttr(c, "val");
    colour->name = v ? v : "";
  } else {
    c->flags |= XmlFlagSkip;
    return nullptr;
  }
  c->handler = colour;
  c->stateB = 0;
  return colour;
}

int DmlSolidFill::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  DmlColour* col = DmlParseColour(c);
  // An unrecognised child gives null and must not displace a colour already held.
  if (col) DmlReplace(colour, col);
  return 1;
}

DmlSolidFill::~DmlSolidFill() { delete colour; }

int DmlSolidFill::ResolveColour(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s,
                                const ThemeColourMap* m) {
  return colour ? colour->Resolve(r, g, b, s, m) : 0;
}
int DmlSolidFill::HasPlaceholderColour() { return colour ? colour->IsPlaceholder() : 0; }
// ApplyTransforms is what changes alpha, so call ResolveColour first; before that a parsed colour
// still reports 255.
int DmlSolidFill::GetAlpha() { return colour ? colour->alpha : 255; }

// The array order is the slot numbering. Stored map entries and the fixed numbers in ResolveName
// depend on it, so reordering the names would redirect colours.
int32_t ThemeSlotOfName(const char* n) {
  static const char* const kNames[12] = {"lt1", "dk1", "lt2", "dk2", "accent1", "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"};
  for (int32_t i = 0; i < 12; i++)
    if (DmlIs(n, kNames[i])) return i;
  return -1;
}

ThemeColourScheme::ThemeColourScheme(void* owner) : XmlElementHandler(owner) {
  // Zeroed entries have empty names, which ResolveName skips as unused.
  std::memset(&map, 0, sizeof map);
}

ThemeColourScheme::~ThemeColourScheme() {
  for (DmlSolidFill*& s : slots) delete s;
}

int ThemeColourScheme::StartElement(XmlHandlerContext* c) {
  int32_t slot = ThemeSlotOfName(DmlName(c));
  if (slot < 0) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  // The slot element only wraps a colour, so a fill is made to receive it: the colour element
  // inside goes to DmlSolidFill::StartElement.
  auto* holder = new DmlSolidFill(this);
  DmlReplace(slots[slot], holder);
  c->handler = holder;
  c->stateB = 0;
  return 1;
}

// The attributes are a flat run of name and value pairs ended by a null. Entries are filled by
// position, so bg1="lt1" in first place makes entry 0 map bg1 to slot 0; entries past the last
// pair keep their old content.
void ThemeColourScheme::SetSlots(ThemeColourMap* map, const char** attributes) {
  if (!attributes) return;
  for (int32_t i = 0; i < 12 && attributes[2 * i] && attributes[2 * i + 1]; i++) {
    ThemeColourMapEntry& e = map->entries[i];
    std::strncpy(e.name, XmlLocalName(attributes[2 * i]), 31);
    // strncpy adds no terminator when the name fills all 31 characters.
    e.name[31] = '\0';
    int32_t slot = ThemeSlotOfName(attributes[2 * i + 1]);
    // A value that names no slot falls back to slot 0.
    e.slot = slot < 0 ? 0 : slot;
  }
}

// Tries the map first, then the slot names themselves, then the four fixed text and background
// names. A match in the map ends the search even if its slot is empty.
int ThemeColourScheme::ResolveName(const std::string& name, uint8_t* r, uint8_t* g, uint8_t* b,
                                   const ThemeColourMap* m) const {
  if (m) {
    for (const ThemeColourMapEntry& e : m->entries)
      if (e.name[0] && name == e.name) {
        if (e.slot >= 0 && e.slot < 12 && slots[e.slot]) slots[e.slot]->ResolveColour(r, g, b, this, m);
        return 1;
      }
  }
  int32_t slot = ThemeSlotOfName(name.c_str());
  if (slot < 0) {
    // Without a map entry, text names go to the dark slots and background names to the light ones:
    // tx1 is slot 1 (dk1), bg1 is slot 0 (lt1).
    if (name == "tx1") slot = 1;
    else if (name == "bg1") slot = 0;
    else if (name == "tx2") slot = 3;
    else if (name == "bg2") slot = 2;
    else return 0;
  }
  // Passes no map on, so a scheme name nested in this slot resolves by slot or fixed name only,
  // unlike the mapped path above.
  return slots[slot] ? slots[slot]->ResolveColour(r, g, b, this, nullptr) : 0;
}

// Bypasses names and map; a slot out of range or empty returns 0 with the bytes unchanged.
int ThemeColourScheme::ResolveSlot(int32_t slot, uint8_t* r, uint8_t* g, uint8_t* b) const {
  if (slot < 0 || slot > 11 || !slots[slot]) return 0;
  return slots[slot]->ResolveColour(r, g, b, this, nullptr);
}

int32_t ThemeColourScheme::FilledSlots() const {
  int32_t n = 0;
  // A slot's fill exists as soon as its element starts, so the colour inside is checked as well.
  for (DmlSolidFill* s : slots) n += s && s->colour ? 1 : 0;
  return n;
}

int ExtraColourSchemeHandler::StartElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  // The wrapper is accepted without changing the handler.
  if (DmlIs(n, "extraClrScheme")) return 1;
  if (DmlIs(n, "clrScheme") || DmlIs(n, "clrMap")) {
    // Created on the first clrScheme or clrMap, whichever comes first, and reused afterwards, so
    // later values overwrite earlier ones.
    if (!scheme) scheme = new ThemeColourScheme(this);
    // The fourth letter separates clrScheme from clrMap. The scheme takes over as handler for its
    // children, while the map is read at once from its attributes.
    if (n[3] == 'S') {
      c->handler = scheme;
    } else {
      ThemeColourScheme::SetSlots(&scheme->map, c->element.attributes);
    }
    return 1;
  }
  c->flags |= XmlFlagSkip;
  return 0;
}
