#pragma once
// DrawingML fills: solid (the colour holder), gradient, picture and
// pattern, parsed by one parser and resolved when a consumer asks.
#include <cstdint>

#include "ooxml/dml/dml_colour.h"

class DmlEffect;
struct OoxmlPackage;

class DmlGradientStop : public EngineHeapObject {
 public:
  virtual ~DmlGradientStop() { delete holder; }
  int32_t position = 0;       // whole percent
  int32_t exactPosition = 0;  // as written, thousandths of a percent
  DmlSolidFill* holder = nullptr;
};

class DmlGradientFill : public XlsxHandlerBase {
 public:
  explicit DmlGradientFill(void* owner) : XlsxHandlerBase(owner, 3) {}
  int StartElement(XmlHandlerContext* c) override;
  int HasPlaceholderColour() override;
  int GetAlpha() override;

  DmlList<DmlGradientStop> stops;
  int32_t angle = -1;
  int32_t exactAngle = -1;     // as written, 60000ths of a degree; -1 without lin
  uint8_t scaled = 0;
  int32_t fillToRect[4] = {};  // left, top, right, bottom, whole percent
  int32_t exactFillToRect[4] = {};  // as written, thousandths of a percent
  int32_t pathKind = 0;        // 0 linear, 1 circle, 2 rect, 3 shape
  int32_t tileRect[4] = {};
  int32_t flip = 0;
  uint8_t rotWithShape = 0;
};

struct DmlTileInfo : EngineHeapObject {
  char align[8] = {};
  char flip[8] = {};
  int32_t sx = 0, sy = 0, tx = 0, ty = 0;
};

class DmlBlipFill : public XlsxHandlerBase {
 public:
  explicit DmlBlipFill(void* owner) : XlsxHandlerBase(owner, 2) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlBlipFill() override;
  int GetAlpha() override;
  // Crops the held picture by the fractions (thousandths of a percent);
  // 1 when the fill now holds the cropped DIB.
  int Crop(int32_t l, int32_t t, int32_t r, int32_t b);

  uint8_t* bytes = nullptr;  // MemAlloc'd, owned
  int32_t imageType = 0, width = 0, height = 0, key = -1;
  uint8_t bits = 0;
  uint32_t length = 0;
  int32_t decodeColour = -1;
  DmlEffect* effect = nullptr;
  int32_t fillRect[4] = {};
  DmlTileInfo* tile = nullptr;
  uint8_t rotWithShape = 0;
  uint8_t stretchFill = 0;
};

class DmlPatternFill : public XlsxHandlerBase {
 public:
  explicit DmlPatternFill(void* owner) : XlsxHandlerBase(owner, 5) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlPatternFill() override;
  int ResolveColour(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s, const ThemeColourMap* m) override;
  int ResolveBackColour(uint8_t* r, uint8_t* g, uint8_t* b, const ThemeColourScheme* s,
                        const ThemeColourMap* m) override;
  int HasPlaceholderColour() override;
  int GetAlpha() override;

  DmlSolidFill* background = nullptr;
  DmlSolidFill* foreground = nullptr;
  int32_t preset = -1;
};

class DmlFillList : public XmlElementHandler {
 public:
  explicit DmlFillList(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlList<DmlFill> fills;
};

// The package whose pictures blip elements load (set by whoever parses a
// part with picture fills; null leaves picture fills without bytes).
extern OoxmlPackage* g_DmlPicturePackage;

DmlFill* DmlParseFill(void* owner, XmlHandlerContext* c);
int32_t DmlPatternPresetLookup(const char* name);
int32_t DmlFlipFromName(const char* name);
void DmlGradientGetStyle(const DmlGradientFill* g, int32_t* style, int32_t* variant);
void DmlGradientStyleByAngle(int32_t angle, int32_t* style, int32_t* variant);
void DmlGradientStyleByRect(const int32_t rect[4], int32_t* style, int32_t* variant);
// A MemAlloc'd copy of the picture bytes, or null.
uint8_t* DmlBlipCopyData(const DmlBlipFill* fill);
