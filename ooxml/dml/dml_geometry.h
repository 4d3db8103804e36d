#pragma once
// Preset shape names and shape types, guide formulas, custom geometry and
// the conversion of geometry paths into point and segment-kind arrays.
#include <cstdint>
#include <string>
#include <vector>

#include "ooxml/dml/dml_base.h"

constexpr int32_t kDmlPresetCount = 187;

struct DmlPresetEntry {
  const char* name;
  int32_t type;
};
const DmlPresetEntry* DmlPresetTable();
// The shape type of a preset name: 1 (a rectangle) for names not in the
// table, -1 for presets without a shape type.
int32_t DmlPresetTypeOfName(const char* name);
// Whether the name is one of the table's (its case as written).
bool DmlPresetNameKnown(const char* name);

struct DmlGeomGuide : EngineHeapObject {
  char name[32] = {};
  int32_t op = 0;
  char arg[3][32] = {};
  char extra[32] = {};
  // Set once the guide's list has been evaluated in order.
  int32_t value = 0;
  uint8_t evaluated = 0;
};

void DmlParseGuideFormula(DmlGeomGuide* guide, const char* formula);
// The guide's value with numbers, "w" and "h" as arguments (other names 1).
int32_t DmlEvalGuide(const DmlGeomGuide* guide, int32_t w, int32_t h);
// The guide's value with names resolved: builtins of the shape size
// (w, h, wd2, hd2, ss, l, t, r, b, hc, vc, cd2, cd4, ...) and guides of
// the lists evaluated before it.
int32_t DmlEvalGuideIn(const DmlGeomGuide* guide, int32_t w, int32_t h, const DmlList<DmlGeomGuide>* a,
                       const DmlList<DmlGeomGuide>* b);
// Evaluates a list in order (each guide sees the ones before it).
void DmlEvalGuideList(DmlList<DmlGeomGuide>* list, int32_t w, int32_t h, const DmlList<DmlGeomGuide>* earlier);
const DmlGeomGuide* DmlFindGuide(const DmlList<DmlGeomGuide>* a, const DmlList<DmlGeomGuide>* b, const char* name);

class DmlPresetGeometry : public XmlElementHandler {
 public:
  DmlPresetGeometry(void* owner, int32_t type) : XmlElementHandler(owner), type(type) {}
  int StartElement(XmlHandlerContext* c) override;  // avLst, gd
  int32_t type;
  uint8_t knownName = 1;  // 0: the name is not the table's (type 1 stands in)
  DmlList<DmlGeomGuide> guides;
};

struct DmlPathSegment : EngineHeapObject {
  explicit DmlPathSegment(int32_t kind) : kind(kind) {}
  virtual ~DmlPathSegment() = default;
  int32_t kind;  // 1 arcTo, 2 cubicBezTo, 3 lnTo, 4 moveTo, 5 quadBezTo, 6 close
  std::vector<int32_t> points;  // x, y, ...
  std::string hR, stAng, swAng, wR;  // arcTo
};

class DmlGeomPath : public XmlElementHandler {
 public:
  explicit DmlGeomPath(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  uint8_t stroke = 1;
  int32_t w = 0, h = 0;
  const DmlList<DmlGeomGuide>* guides = nullptr;
  const DmlList<DmlGeomGuide>* adjusts = nullptr;
  DmlList<DmlPathSegment> segments;
  int32_t pointCount = 0;  // bounded over all segments
};

// The owner's transform as the text rectangle reads it (twips or EMU, as
// the owner holds it at the time).
struct DmlXfrmRef {
  int32_t offX = 0, offY = 0, extCx = 0, extCy = 0;
};

class DmlCustomGeometry : public XmlElementHandler {
 public:
  explicit DmlCustomGeometry(void* owner, const DmlXfrmRef* xfrm = nullptr) : XmlElementHandler(owner), xfrm(xfrm) {}
  int StartElement(XmlHandlerContext* c) override;
  const DmlXfrmRef* xfrm;
  int32_t rect[4] = {};
  DmlList<DmlGeomGuide> guides;
  DmlList<DmlGeomGuide> adjusts;
  DmlList<DmlGeomPath> paths;
};

// Appends the outline of the first three paths scaled to cx x cy:
// points as x, y pairs, kinds 0 Bezier, 1 line, 2 close; count gets the
// points of the outline. Consumes the paths' segments.
void DmlBuildShapePath(DmlCustomGeometry* geometry, int32_t cx, int32_t cy, std::vector<int32_t>* points,
                       std::vector<int32_t>* kinds, int32_t* count);
