#pragma once
// DrawingML colours: a base colour and its transforms, kept unevaluated and
// resolved when a consumer asks, through a theme colour scheme and an
// optional colour map. Also the colour holder (the solid fill), the base of
// every fill, the theme colour scheme with its map and the preset table.
#include <cstdint>
#include <string>
#include <vector>

#include "ooxml/dml/dml_base.h"

class ThemeColourScheme;
struct ThemeColourMap;

// The colour transforms, by element name; their codes are their places in
// this list (0 alpha ... 27 tint, in name order).
#define DML_COLOUR_TRANSFORMS(X)                                                                        \
  X(alpha) X(alphaMod) X(alphaOff) X(blue) X(blueMod) X(blueOff) X(comp) X(gamma) X(gray) X(green)    \
  X(greenMod) X(greenOff) X(hue) X(hueMod) X(hueOff) X(inv) X(invGamma) X(lum) X(lumMod) X(lumOff)   \
  X(red) X(redMod) X(redOff) X(sat) X(satMod) X(satOff) X(shade) X(tint)

enum DmlTransformCode : int32_t {
#define DML_TRANSFORM_CODE(name) kDmlTransform_##name,
  DML_COLOUR_TRANSFORMS(DML_TRANSFORM_CODE)
#undef DML_TRANSFORM_CODE
  kDmlTransformCount
};

// The element name of a transform code; null outside the list.
const char* DmlTransformName(int32_t code);

struct DmlColourTransform {
  int32_t code;  // DmlTransformCode
  int32_t val;
};

enum DmlColourKind : int32_t {
  kDmlHslColour = 1, kDmlPresetColour = 2, kDmlSchemeColour = 3,
  kDmlScRgbColour = 4, kDmlSrgbColour = 5, kDmlSystemColour = 6,
};

class DmlColour : public XmlElementHandler {
 public:
  explicit DmlColour(int32_t kind) : kind(kind) {}
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext*) override { return 1; }
  ~DmlColour() override = default;
  // Writes the colour into the bytes; 1 when resolved.
  virtual int Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* scheme,
                      const ThemeColourMap* map);
  virtual int IsPlaceholder() const { return 0; }

  // Runs the transforms on the bytes in document order
  // (dml_colour_transform.cpp): the channel, shade, tint, inv, sat and hue
  // ones in whole bytes, the luminance, saturation and hue offsets and
  // factors in HSL, the alpha ones on the alpha byte. Results outside a
  // channel's range clamp.
  void ApplyTransforms(uint8_t* r, uint8_t* g, uint8_t* b);

  int32_t kind;
  std::vector<DmlColourTransform> transforms;
  uint8_t alpha = 255;
  // Subclass data kept in one place: the bytes (srgb, sys, scrgb as
  // percentages), hsl values and the name (preset, scheme, system).
  uint8_t red = 0, green = 0, blue = 0;
  int32_t hue = 0, sat = 0, lum = 0;
  std::string name;
};

class DmlHslColour : public DmlColour {
 public:
  DmlHslColour() : DmlColour(kDmlHslColour) {}
};
class DmlPresetColour : public DmlColour {
 public:
  DmlPresetColour() : DmlColour(kDmlPresetColour) {}
  int Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
};
class DmlSchemeColour : public DmlColour {
 public:
  DmlSchemeColour() : DmlColour(kDmlSchemeColour) {}
  int Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
  int IsPlaceholder() const override { return name == "phClr"; }
};
class DmlScRgbColour : public DmlColour {
 public:
  DmlScRgbColour() : DmlColour(kDmlScRgbColour) {}
  int Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
};
class DmlSrgbColour : public DmlColour {
 public:
  DmlSrgbColour() : DmlColour(kDmlSrgbColour) {}
  int Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
};
class DmlSystemColour : public DmlColour {
 public:
  DmlSystemColour() : DmlColour(kDmlSystemColour) {}
  int Resolve(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
};

// Builds the colour of a colour element and makes it the handler of the
// children (state B 0); other names get the skip flag and give null.
DmlColour* DmlParseColour(XmlHandlerContext* c);
int DmlPresetColourLookup(const char* name, uint8_t* r, uint8_t* g, uint8_t* b);
// The table's entry count (for tests): 140.
int32_t DmlPresetColourCount();
void RgbToHsv(uint8_t r, uint8_t g, uint8_t b, int32_t* hue, int32_t* sat, int32_t* val);
void HsvToRgb(int32_t hue, int32_t sat, int32_t val, uint8_t* r, uint8_t* g, uint8_t* b);

// The base of the colour holder and of every fill.
class XlsxHandlerBase : public XmlElementHandler {
 public:
  explicit XlsxHandlerBase(void* owner, int32_t kind) : XmlElementHandler(owner), kind(kind) {}
  int StartElement(XmlHandlerContext*) override = 0;
  int EndElement(XmlHandlerContext*) override { return 1; }
  ~XlsxHandlerBase() override = default;
  virtual int ResolveColour(uint8_t*, uint8_t*, uint8_t*, const ThemeColourScheme*, const ThemeColourMap*) {
    return 0;
  }
  virtual int ResolveBackColour(uint8_t*, uint8_t*, uint8_t*, const ThemeColourScheme*, const ThemeColourMap*) {
    return 0;
  }
  virtual int HasPlaceholderColour() { return 0; }
  virtual int GetAlpha() { return 255; }

  int32_t kind;  // 1 solid, 2 picture, 3 gradient, 5 pattern
};
using DmlFill = XlsxHandlerBase;

// The colour holder, also the solid fill (kind 1).
class DmlSolidFill : public XlsxHandlerBase {
 public:
  explicit DmlSolidFill(void* owner) : XlsxHandlerBase(owner, 1) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlSolidFill() override;
  int ResolveColour(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
  int HasPlaceholderColour() override;
  int GetAlpha() override;

  DmlColour* colour = nullptr;
};

struct ThemeColourMapEntry {
  char name[32];
  int32_t slot;
};
struct ThemeColourMap {
  ThemeColourMapEntry entries[12];
};

// Slot of a scheme child name (lt1 0, dk1 1, lt2 2, dk2 3, accent1-6 4-9,
// hlink 10, folHlink 11); -1 for another name.
int32_t ThemeSlotOfName(const char* name);

class ThemeColourScheme : public XmlElementHandler {
 public:
  explicit ThemeColourScheme(void* owner);
  int StartElement(XmlHandlerContext* c) override;
  ~ThemeColourScheme() override;

  // Fills map entries from the attributes of a clrMap element.
  static void SetSlots(ThemeColourMap* map, const char** attributes);
  static void Copy(ThemeColourMap* dest, const ThemeColourMap* src) { *dest = *src; }
  int ResolveName(const std::string& name, uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourMap* map) const;
  int ResolveSlot(int32_t slot, uint8_t* r, uint8_t* g, uint8_t* b) const;
  // Number of filled slots (0-12).
  int32_t FilledSlots() const;

  ThemeColourMap map;
  DmlSolidFill* slots[12] = {};
};

// One extraClrSchemeLst: all its schemes write into one scheme.
class ExtraColourSchemeHandler : public XmlElementHandler {
 public:
  explicit ExtraColourSchemeHandler(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~ExtraColourSchemeHandler() override { delete scheme; }
  ThemeColourScheme* scheme = nullptr;
};
