/*
 * Handles shape geometry: preset names, guide formulas and custom paths. Formulas are split into
 * an operator and arguments while the XML is read. When DmlCustomGeometry reaches a path it
 * evaluates the adjust values and then the guides for that path's size, and DmlGeomPath uses them
 * to turn point coordinates into numbers as it reads them, so the guide lists must come before the
 * path list. DmlBuildShapePath later scales the stored points to the shape and writes flat point
 * and kind arrays, emptying the paths as it goes. Angles are in 60000ths of a degree.
 */
#include "ooxml/dml/dml_geometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ooxml/dml/dml_text.h"
#include "runtime/base/engine_math.h"

namespace {

// Sorted by name in byte order.
const DmlPresetEntry kPresetTable[kDmlPresetCount] = {
    {"accentBorderCallout1", 50}, {"accentBorderCallout2", 51}, {"accentBorderCallout3", 52},
    {"accentCallout1", 44}, {"accentCallout2", 45}, {"accentCallout3", 46},
    {"actionButtonBackPrevious", 194}, {"actionButtonBeginning", 196}, {"actionButtonBlank", 189},
    {"actionButtonDocument", 198}, {"actionButtonEnd", 195}, {"actionButtonForwardNext", 193},
    {"actionButtonHelp", 191}, {"actionButtonHome", 190}, {"actionButtonInformation", 192},
    {"actionButtonMovie", 200}, {"actionButtonReturn", 197}, {"actionButtonSound", 199},
    {"arc", 19}, {"bentArrow", 91}, {"bentConnector2", 33},
    {"bentConnector3", 34}, {"bentConnector4", 35}, {"bentConnector5", 36},
    {"bentUpArrow", 90}, {"bevel", 84}, {"blockArc", 95},
    {"borderCallout1", 47}, {"borderCallout2", 48}, {"borderCallout3", 49},
    {"bracePair", 186}, {"bracketPair", 185}, {"callout1", 41},
    {"callout2", 42}, {"callout3", 43}, {"can", 22},
    {"chartPlus", 1}, {"chartStar", 1}, {"chartX", 1},
    {"chevron", 55}, {"chord", 317}, {"circularArrow", 99},
    {"cloud", 323}, {"cloudCallout", 106}, {"corner", 321},
    {"cornerTabs", -1}, {"cube", 16}, {"curvedConnector2", 37},
    {"curvedConnector3", 38}, {"curvedConnector4", 39}, {"curvedConnector5", 40},
    {"curvedDownArrow", 105}, {"curvedLeftArrow", 103}, {"curvedRightArrow", 102},
    {"curvedUpArrow", 104}, {"decagon", 314}, {"diagStripe", 322},
    {"diamond", 4}, {"dodecagon", 315}, {"donut", 23},
    {"doubleWave", 188}, {"downArrow", 67}, {"downArrowCallout", 80},
    {"ellipse", 3}, {"ellipseRibbon", 107}, {"ellipseRibbon2", 108},
    {"flowChartAlternateProcess", 176}, {"flowChartCollate", 125}, {"flowChartConnector", 120},
    {"flowChartDecision", 110}, {"flowChartDelay", 135}, {"flowChartDisplay", 134},
    {"flowChartDocument", 114}, {"flowChartExtract", 127}, {"flowChartInputOutput", 111},
    {"flowChartInternalStorage", 113}, {"flowChartMagneticDisk", 132}, {"flowChartMagneticDrum", 133},
    {"flowChartMagneticTape", 131}, {"flowChartManualInput", 118}, {"flowChartManualOperation", 119},
    {"flowChartMerge", 128}, {"flowChartMultidocument", 115}, {"flowChartOfflineStorage", 129},
    {"flowChartOffpageConnector", 177}, {"flowChartOnlineStorage", 130}, {"flowChartOr", 124},
    {"flowChartPredefinedProcess", 112}, {"flowChartPreparation", 117}, {"flowChartProcess", 109},
    {"flowChartPunchedCard", 121}, {"flowChartPunchedTape", 122}, {"flowChartSort", 126},
    {"flowChartSummingJunction", 123}, {"flowChartTerminator", 116}, {"foldedCorner", 65},
    {"frame", 319}, {"funnel", -1}, {"gear6", -1},
    {"gear9", -1}, {"halfFrame", 320}, {"heart", 74},
    {"heptagon", 313}, {"hexagon", 9}, {"homePlate", 15},
    {"horizontalScroll", 98}, {"irregularSeal1", 71}, {"irregularSeal2", 72},
    {"leftArrow", 66}, {"leftArrowCallout", 77}, {"leftBrace", 87},
    {"leftBracket", 85}, {"leftCircularArrow", 104}, {"leftRightArrow", 69},
    {"leftRightArrowCallout", 81}, {"leftRightCircularArrow", 69}, {"leftRightRibbon", 53},
    {"leftRightUpArrow", 182}, {"leftUpArrow", 89}, {"lightningBolt", 73},
    {"line", 20}, {"lineInv", 20}, {"mathDivide", 310},
    {"mathEqual", 311}, {"mathMinus", 308}, {"mathMultiply", 309},
    {"mathNotEqual", 312}, {"mathPlus", 307}, {"moon", 184},
    {"noSmoking", 57}, {"nonIsoscelesTrapezoid", -1}, {"notchedRightArrow", 94},
    {"octagon", 10}, {"parallelogram", 7}, {"pentagon", 56},
    {"pie", 316}, {"pieWedge", -1}, {"plaque", 21},
    {"plaqueTabs", -1}, {"plus", 11}, {"quadArrow", 76},
    {"quadArrowCallout", 83}, {"rect", 1}, {"ribbon", 53},
    {"ribbon2", 54}, {"rightArrow", 13}, {"rightArrowCallout", 78},
    {"rightBrace", 88}, {"rightBracket", 86}, {"round1Rect", 304},
    {"round2DiagRect", 306}, {"round2SameRect", 305}, {"roundRect", 2},
    {"rtTriangle", 6}, {"smileyFace", 96}, {"snip1Rect", 300},
    {"snip2DiagRect", 302}, {"snip2SameRect", 301}, {"snipRoundRect", 303},
    {"squareTabs", -1}, {"star10", 326}, {"star12", 327},
    {"star16", 59}, {"star24", 92}, {"star32", 60},
    {"star4", 187}, {"star5", 12}, {"star6", 324},
    {"star7", 325}, {"star8", 58}, {"straightConnector1", 32},
    {"stripedRightArrow", 93}, {"sun", 183}, {"swooshArrow", -1},
    {"teardrop", 318}, {"trapezoid", 8}, {"triangle", 5},
    {"upArrow", 68}, {"upArrowCallout", 79}, {"upDownArrow", 70},
    {"upDownArrowCallout", 82}, {"uturnArrow", 101}, {"verticalScroll", 97},
    {"wave", 64}, {"wedgeEllipseCallout", 63}, {"wedgeRectCallout", 61},
    {"wedgeRoundRectCallout", 62},
};

// The index + 1 is the op number that Compute switches on, so both must keep the same order.
const char* const kGuideOps[17] = {"*/", "+-", "+/", "?:", "abs", "max", "min", "mod", "sqrt",
                                   "pin", "sin", "cos", "tan", "sat2", "at2", "cat2", "val"};

// 180 degrees are 10800000 units, so 5400000 comes out as pi / 2.
constexpr double kAngleToRadians = 3.14159265358979323846 / 10800000.0;
constexpr int32_t kPathPointCap = 1 << 20;  // points of one path

int32_t Trunc(double v) {
  if (!(v == v)) return 0;  // NaN
  // Results a rounding error short of a whole number (atan2 of 45 degrees)
  // count as that number before truncation.
  double r = std::round(v);
  if (std::fabs(v - r) < 1e-6) v = r;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return int32_t(v);
}

// dest has to hold 32 bytes. Guide names and formula arguments go through the same cut to 31
// characters, so an overlong name still matches its use in another formula.
void CopyToken(char* dest, const char* src, size_t n) {
  size_t k = n < 31 ? n : 31;
  std::memcpy(dest, src, k);
  dest[k] = '\0';
}

// A signed decimal literal, or false.
bool Literal(const char* s, int32_t* out) {
  const char* p = s;
  if (*p == '-' || *p == '+') p++;
  if (!IsDigitChar(*p)) return false;
  int64_t v = 0;
  // Clamping at each digit keeps the next v * 10 within 64 bits however long the digit string is,
  // and lets -v fit in int32_t too.
  for (; IsDigitChar(*p); p++) v = v * 10 + (*p - '0') > 0x7FFFFFFF ? 0x7FFFFFFF : v * 10 + (*p - '0');
  *out = int32_t(s[0] == '-' ? -v : v);
  return true;
}

// Names every shape knows: its size and the usual fractions and angles.
bool Builtin(const char* n, int32_t w, int32_t h, int32_t* out) {
  // The table is built on each call because its values depend on w and h. With w = 100 and h = 60,
  // ss is 60 and ls is 100; integer division cuts fractions, so wd3 is 33 and wd8 is 12.
  int32_t ss = w < h ? w : h, ls = w > h ? w : h;
  struct B { const char* name; int32_t v; };
  const B kBuiltins[] = {
      {"w", w}, {"h", h}, {"l", 0}, {"t", 0}, {"r", w}, {"b", h}, {"hc", w / 2}, {"vc", h / 2},
      {"wd2", w / 2}, {"wd3", w / 3}, {"wd4", w / 4}, {"wd5", w / 5}, {"wd6", w / 6}, {"wd8", w / 8},
      {"wd10", w / 10}, {"wd12", w / 12}, {"wd32", w / 32}, {"hd2", h / 2}, {"hd3", h / 3}, {"hd4", h / 4},
      {"hd5", h / 5}, {"hd6", h / 6}, {"hd8", h / 8}, {"hd10", h / 10}, {"ss", ss}, {"ls", ls},
      {"ssd2", ss / 2}, {"ssd4", ss / 4}, {"ssd6", ss / 6}, {"ssd8", ss / 8}, {"ssd16", ss / 16},
      {"ssd32", ss / 32}, {"cd2", 10800000}, {"cd4", 5400000}, {"cd8", 2700000}, {"3cd4", 16200000},
      {"3cd8", 8100000}, {"5cd8", 13500000}, {"7cd8", 18900000}};
  for (const B& b : kBuiltins)
    if (DmlIs(n, b.name)) {
      *out = b.v;
      return true;
    }
  return false;
}

// The arguments arrive as doubles, so a product such as 2000000 * 3000 doesn't overflow int32_t
// before it is divided.
int32_t Compute(int32_t op, double x, double y, double z) {
  switch (op) {
    // A zero divisor gives 0: 100, 3, 4 makes 75, but 100, 3, 0 makes 0.
    case 1: return z == 0 ? 0 : Trunc(x * y / z);
    case 2: return Trunc(x + y - z);
    case 3: return z == 0 ? 0 : Trunc((x + y) / z);
    // Zero counts as not positive and picks z.
    case 4: return Trunc(x > 0 ? y : z);
    case 5: return Trunc(x < 0 ? -x : x);
    case 6: return Trunc(x > y ? x : y);
    case 7: return Trunc(x < y ? x : y);
    // The length of a vector with three parts, so 3, 4, 0 gives 5; it is not a remainder, despite
    // the operator's name.
    case 8: return Trunc(MathSqrt(x * x + y * y + z * z));
    case 9: return x <= 0 ? 0 : Trunc(MathSqrt(x));
    // Holds y between x and z: 0, 150, 100 gives 100. The lower bound is tested first and wins if
    // the bounds are crossed.
    case 10: return Trunc(y < x ? x : y > z ? z : y);
    case 11: return Trunc(x * MathSin(y * kAngleToRadians));
    case 12: return Trunc(x * MathCos(y * kAngleToRadians));
    case 13: return Trunc(x * MathTan(y * kAngleToRadians));
    // With y = 3 and z = 4 the sine is 4/5, so x = 10 gives 8; case 16 takes the cosine, 3/5, and
    // gives 6.
    case 14: return Trunc(x * MathSin(MathAtan2(z, y)));
    case 15: {
      // y is the vertical part. A negative angle gets a full turn added: x = 0, y = -1 is -5400000
      // and becomes 16200000.
      double a = MathAtan2(y, x) / kAngleToRadians;
      // The engine's arc tangent is an approximation: its angle is rounded
      // to the nearest unit rather than truncated.
      return Trunc(std::round(a < 0 ? a + 21600000.0 : a));
    }
    case 16: return Trunc(x * MathCos(MathAtan2(z, y)));
    default: return Trunc(x);
  }
}

// Serves evaluation without guide lists, where names other than w and h can't be looked up and
// count as 1. An empty argument gives 1 as well, which as a divisor leaves the value unchanged.
int32_t ArgPlain(const char* a, int32_t w, int32_t h) {
  if (IsDigitChar(a[0])) return ParseDecimalInt(a);
  if (DmlIs(a, "w")) return w;
  if (DmlIs(a, "h")) return h;
  return 1;
}

// The order of the tests matters: a literal, then a built-in name, then the guides of l1, then
// those of l2, so a guide named w can't hide the shape's width. A guide not yet evaluated gives 0,
// as does an unknown name, while an empty argument gives 1.
int32_t ArgIn(const char* a, int32_t w, int32_t h, const DmlList<DmlGeomGuide>* l1, const DmlList<DmlGeomGuide>* l2) {
  int32_t v;
  if (Literal(a, &v)) return v;
  if (Builtin(a, w, h, &v)) return v;
  const DmlGeomGuide* g = DmlFindGuide(l1, l2, a);
  if (g) return g->evaluated ? g->value : 0;
  return a[0] ? 0 : 1;
}

}  // namespace

const DmlPresetEntry* DmlPresetTable() { return kPresetTable; }

// Type 1 is rect and also the answer for null and unknown names. A listed name can give -1, as
// funnel does. The search halves the range by strcmp, so the table must stay sorted in that order.
int32_t DmlPresetTypeOfName(const char* name) {
  if (!name) return 1;
  // The first probe is a fixed index, which must stay below kDmlPresetCount if the table changes.
  int32_t lo = 0, hi = kDmlPresetCount - 1, mid = 94;
  int cmp = std::strcmp(kPresetTable[mid].name, name);
  while (cmp != 0) {
    if (cmp > 0) hi = mid; else lo = mid;
    mid = lo + (hi - lo) / 2;
    if (mid == lo) break;
    cmp = std::strcmp(kPresetTable[mid].name, name);
  }
  // The loop can stop with cmp left over from an earlier probe, so it is taken again. The entry
  // after mid is tried as well: mid is rounded down, so the last entry, wedgeRoundRectCallout,
  // isn't probed inside the loop.
  cmp = std::strcmp(kPresetTable[mid].name, name);
  if (cmp == 0) return kPresetTable[mid].type;
  if (mid + 1 < kDmlPresetCount && std::strcmp(kPresetTable[mid + 1].name, name) == 0) return kPresetTable[mid + 1].type;
  return 1;
}

// Tells a genuine rect from the fallback of DmlPresetTypeOfName, since both give type 1 there.
bool DmlPresetNameKnown(const char* name) {
  if (!name) return false;
  for (int32_t i = 0; i < kDmlPresetCount; i++)
    if (std::strcmp(kPresetTable[i].name, name) == 0) return true;
  return false;
}

void DmlParseGuideFormula(DmlGeomGuide* g, const char* f) {
  if (!f) return;
  int32_t index = 0;
  while (*f) {
    while (*f == ' ') f++;
    if (!*f) break;
    const char* start = f;
    while (*f && *f != ' ') f++;
    size_t n = size_t(f - start);
    if (index == 0) {
      // The lengths have to agree too, because strncmp alone would let the token "a" match abs.
      for (int32_t i = 0; i < 17; i++)
        if (std::strlen(kGuideOps[i]) == n && std::strncmp(kGuideOps[i], start, n) == 0) g->op = i + 1;
    } else if (index <= 3) {
      CopyToken(g->arg[index - 1], start, n);
    } else {
      CopyToken(g->extra, start, n);
    }
    index++;
  }
}

int32_t DmlEvalGuide(const DmlGeomGuide* g, int32_t w, int32_t h) {
  return Compute(g->op, ArgPlain(g->arg[0], w, h), ArgPlain(g->arg[1], w, h), ArgPlain(g->arg[2], w, h));
}

int32_t DmlEvalGuideIn(const DmlGeomGuide* g, int32_t w, int32_t h, const DmlList<DmlGeomGuide>* a,
                       const DmlList<DmlGeomGuide>* b) {
  return Compute(g->op, ArgIn(g->arg[0], w, h, a, b), ArgIn(g->arg[1], w, h, a, b), ArgIn(g->arg[2], w, h, a, b));
}

void DmlEvalGuideList(DmlList<DmlGeomGuide>* list, int32_t w, int32_t h, const DmlList<DmlGeomGuide>* earlier) {
  // Marks left from an earlier size are cleared first; otherwise a guide that names a later one
  // would pick up a stale value instead of 0. The earlier list must already be evaluated for the
  // same size.
  for (DmlGeomGuide* g : list->items) g->evaluated = 0;
  for (DmlGeomGuide* g : list->items) {
    g->value = DmlEvalGuideIn(g, w, h, list, earlier);
    g->evaluated = 1;
  }
}

// The first match wins, with a searched before b, so of two guides with the same name the later
// one isn't found.
const DmlGeomGuide* DmlFindGuide(const DmlList<DmlGeomGuide>* a, const DmlList<DmlGeomGuide>* b, const char* name) {
  if (!name) return nullptr;
  for (const DmlList<DmlGeomGuide>* l : {a, b})
    if (l)
      for (const DmlGeomGuide* g : l->items)
        if (std::strcmp(g->name, name) == 0) return g;
  return nullptr;
}

static DmlGeomGuide* ParseGuide(XmlHandlerContext* c) {
  auto* g = new DmlGeomGuide();
  if (const char* n = DmlAttr(c, "name")) CopyToken(g->name, n, std::strlen(n));
  DmlParseGuideFormula(g, DmlAttr(c, "fmla"));
  return g;
}

int DmlPresetGeometry::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "avLst")) return 1;
  if (DmlIs(n, "gd")) guides.Add(ParseGuide(c));
  // A gd is finished once its attributes are read, so its subtree is skipped just like that of an
  // unknown element.
  c->flags |= XmlFlagSkip;
  return 1;
}

// stateB names the enclosing list: 24 for gdLst, 28 for avLst, 26 for pathLst and 0 outside them.
int DmlCustomGeometry::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (c->stateB == 24 || c->stateB == 28) {
    (c->stateB == 24 ? guides : adjusts).Add(ParseGuide(c));
    c->stateB = 0;
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (c->stateB == 26) {
    auto* p = new DmlGeomPath(this);
    p->w = DmlAttrInt(c, "w");
    p->h = DmlAttrInt(c, "h");
    if (DmlAttr(c, "stroke")) p->stroke = uint8_t(DmlAttrBool(c, "stroke"));
    // The path borrows these lists from the geometry. They are evaluated anew for the next path,
    // so coordinates have to be resolved while this path is being read.
    if (guides.Count()) p->guides = &guides;
    if (adjusts.Count()) p->adjusts = &adjusts;
    // Guides in the path's coordinate space, each seeing those before it.
    DmlEvalGuideList(&adjusts, p->w, p->h, nullptr);
    // The guides may refer to adjust values, so they come second and get the adjusts as their
    // earlier list.
    DmlEvalGuideList(&guides, p->w, p->h, &adjusts);
    if (!paths.Add(p)) {
      c->flags |= XmlFlagSkip;
      return 1;
    }
    c->handler = p;
    c->stateB = 0;
    return 1;
  }
  if (DmlIs(n, "rect")) {
    static const char* const kSides[4] = {"l", "t", "r", "b"};
    for (int32_t i = 0; i < 4; i++) {
      rect[i] = 0;
      const char* v = DmlAttr(c, kSides[i]);
      if (!v) continue;
      // A side given by its own name, such as r="r", takes the matching edge of xfrm, which
      // therefore has to be set before this element is met; without it the side stays 0.
      if (DmlIs(v, kSides[i])) {
        if (xfrm) {
          // Summed wide: a file's offset and extent may each be near the limit.
          const int64_t sides[4] = {xfrm->offX, xfrm->offY, int64_t(xfrm->offX) + xfrm->extCx,
                                    int64_t(xfrm->offY) + xfrm->extCy};
          rect[i] = int32_t(sides[i] > INT32_MAX ? INT32_MAX : sides[i] < INT32_MIN ? INT32_MIN : sides[i]);
        }
      } else {
        // Numbers are in EMU, 635 to a twip, so 6350 becomes 10. Other text, such as a guide name,
        // gives 0.
        rect[i] = IsDigitChar(v[0]) || v[0] == '-' ? DmlEmuToTwips(ParseDecimalInt(v)) : 0;
      }
    }
    c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "gdLst")) {
    c->stateB = 24;
  } else if (DmlIs(n, "avLst")) {
    c->stateB = 28;
  } else if (DmlIs(n, "pathLst")) {
    c->stateB = 26;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlGeomPath::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // State 27 means inside a segment element, and its pt children belong to the segment that stateA
  // numbers.
  if (c->stateB == 27) {
    // State A carries an index into the segments (a pointer does not fit).
    DmlPathSegment* s = segments[int32_t(c->stateA)];
    if (s && DmlIs(n, "pt") && pointCount < kPathPointCap) {
      for (const char* axis : {"x", "y"}) {
        const char* v = DmlAttr(c, axis);
        int32_t value = 0;
        if (v) {
          // A coordinate is tried as a guide name first and read as a number otherwise. A missing
          // attribute still stores 0, so x and y stay paired and points keeps an even length.
          const DmlGeomGuide* g = (guides || adjusts) ? DmlFindGuide(guides, adjusts, v) : nullptr;
          value = g ? (g->evaluated ? g->value : DmlEvalGuide(g, w, h)) : ParseDecimalInt(v);
        }
        s->points.push_back(value);
      }
      pointCount++;
    }
    c->flags |= XmlFlagSkip;
    return 1;
  }
  // Segment kinds are 1 arcTo, 2 cubicBezTo, 3 lnTo, 4 moveTo, 5 quadBezTo and 6 close; 0 here
  // means none of the four tested.
  int32_t kind = DmlIs(n, "cubicBezTo") ? 2 : DmlIs(n, "lnTo") ? 3 : DmlIs(n, "moveTo") ? 4 : DmlIs(n, "quadBezTo") ? 5 : 0;
  if (kind) {
    DmlPathSegment* last = segments.Last();
    // Neighbouring elements of one kind share a segment, so three lnTo in a row make one segment
    // with three points. DmlBuildShapePath relies on point counts, not on the number of segments.
    if (!last || last->kind != kind) {
      if (!segments.Add(new DmlPathSegment(kind))) {
        c->flags |= XmlFlagSkip;
        return 1;
      }
    }
    c->stateA = uint32_t(segments.Count() - 1);
    c->stateB = 27;
  } else if (DmlIs(n, "close")) {
    segments.Add(new DmlPathSegment(6));
    c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "arcTo")) {
    auto* a = new DmlPathSegment(1);
    // The arc's values are kept as written and aren't resolved against the guides here.
    for (auto [attr, field] : {std::pair{"hR", &a->hR}, {"stAng", &a->stAng}, {"swAng", &a->swAng}, {"wR", &a->wR}})
      if (const char* v = DmlAttr(c, attr)) *field = v;
    segments.Add(a);
    c->stateB = 0;
    c->flags |= XmlFlagSkip;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// Appends x, y pairs to points, and to kinds 0 for a cubic curve, 1 for a line and 2 for a close.
// Both should come in empty, since count is worked out from the full size of points. Unscaled,
// moveTo (0,0), lnTo (10,0) and (10,10), then close give four points, kinds 1, 1, 2 and count 4.
void DmlBuildShapePath(DmlCustomGeometry* geo, int32_t cx, int32_t cy, std::vector<int32_t>* points,
                       std::vector<int32_t>* kinds, int32_t* count) {
  size_t subpathStart = 0;
  *count = 0;
  for (int32_t i = 0; i < geo->paths.Count() && i < 3; i++) {
    DmlGeomPath* path = geo->paths[i];
    int32_t first = 0;
    // A later path without stroke adds just its last two segments, and count is set to the points
    // gathered before it, so the caller can tell the two parts apart.
    if (i > 0 && !path->stroke) {
      if (path->segments.Count() < 2) break;
      first = path->segments.Count() - 2;
      *count = int32_t(points->size() / 2);
    }
    // A path without a coordinate space is drawn in the shape's own.
    double sx = path->w != 0 ? double(cx) / path->w : 1.0;
    // With a path height of 100 and cy = 5000, sy is 50, so y = 30 becomes 1500.
    double sy = path->h != 0 ? double(cy) / path->h : 1.0;
    for (int32_t k = first; k < path->segments.Count(); k++) {
      DmlPathSegment* s = path->segments[k];
      size_t n = s->points.size() / 2;
      // Three points make one cubic curve, so six points give two kinds. A moveTo adds no kind; it
      // notes where its point is about to land, which is the point that close repeats.
      if (s->kind == 2) kinds->insert(kinds->end(), n / 3, 0);
      else if (s->kind == 3 || s->kind == 5) kinds->insert(kinds->end(), n, 1);
      else if (s->kind == 4) subpathStart = points->size();
      else if (s->kind == 6) {
        if (!points->empty()) {
          int32_t x = (*points)[subpathStart], y = (*points)[subpathStart + 1];
          points->push_back(x);
          points->push_back(y);
          kinds->push_back(2);
        }
        continue;
      }
      if (s->kind == 1) continue;
      for (size_t p = 0; p < n; p++) {
        points->push_back(Trunc(s->points[2 * p] * sx));
        points->push_back(Trunc(s->points[2 * p + 1] * sy));
      }
    }
    // The segments are used up here, so building the same geometry a second time finds these paths
    // empty.
    path->segments.Clear();
  }
  // No later path without stroke has set count, so it covers everything gathered.
  if (*count == 0) *count = int32_t(points->size() / 2);
}
