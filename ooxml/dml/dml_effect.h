#pragma once
// DrawingML effects: one record per effect element, and the containers of
// effect lists and effect graphs.
#include <cstdint>
#include <string>

#include "ooxml/dml/dml_fill.h"

class DmlEffectContainer;

// Kinds 1 alphaBiLevel ... 30 xfrm, in element-name order of the table in
// the docs. Numeric fields are kept in v[] in the attribute order of that
// table: e.g. outerShdw v = {algn, blurRad, dir, dist, kx, ky,
// rotWithShape, sx, sy}.
class DmlEffect : public EngineHeapObject {
 public:
  explicit DmlEffect(int32_t kind) : kind(kind) {}
  virtual ~DmlEffect();
  DmlEffect(const DmlEffect&) = delete;
  DmlEffect& operator=(const DmlEffect&) = delete;

  int32_t kind;
  int32_t v[14] = {};
  DmlSolidFill* colour = nullptr;   // the holder; clrChange: from
  DmlSolidFill* colour2 = nullptr;  // clrChange: to
  DmlColour* duo[2] = {};           // duotone
  DmlEffectContainer* container = nullptr;  // alphaMod, blend, cont
  DmlFillList* fills = nullptr;             // fill, fillOverlay
  XmlElementHandler* childHandler = nullptr;  // clrChange and duotone, owned
  std::string text;                         // cont name, effect ref
};

// Effect element name to kind, 0 for another name.
int32_t DmlEffectKindOfName(const char* name);
int32_t DmlShadowAlignFromName(const char* name);
int32_t DmlPresetShadowFromName(const char* name);
// Parses one effect element; null for other names (context unchanged).
DmlEffect* DmlParseEffect(void* owner, XmlHandlerContext* c);

class DmlEffectContainer : public XmlElementHandler {
 public:
  explicit DmlEffectContainer(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  void AddEffect(XmlHandlerContext* c);
  DmlList<DmlEffect> effects;  // effectLst
  DmlList<DmlEffect> dag;      // effectDag and container effects
};
