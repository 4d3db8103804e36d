// The chart frames of .xlsx drawings and the handlers of their chart parts.
#include "charts/model/xlsx_chart.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_series_data.h"
#include "ooxml/dml/dml_base.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/text/engine_string.h"
#include "runtime/text/string_utf8.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_sheet.h"

namespace {

const char* FirstAttributeName(const XmlHandlerContext* c) {
  const char** a = c->element.attributes;
  return a && a[0] && a[1] ? a[0] : nullptr;
}

const char* FirstAttributeValue(const XmlHandlerContext* c) {
  const char** a = c->element.attributes;
  return a && a[0] && a[1] ? a[1] : nullptr;
}

// Chart groups of the plot area and the chart types they give.
struct GroupName {
  const char* name;
  int16_t type;
};
constexpr GroupName kGroups[] = {
    {"barChart", kChartBar},         {"bar3DChart", kChartBar},      {"lineChart", kChartLine},
    {"radarChart", kChartLine},      {"scatterChart", kChartLine},   {"line3DChart", kChartLine},
    {"pieChart", kChartPie},         {"ofPieChart", kChartPie},      {"pie3DChart", kChartPie},
    {"areaChart", kChartArea},       {"area3DChart", kChartArea},    {"bubbleChart", kChartBubble},
    {"doughnutChart", kChartDoughnut},
};

int16_t GroupTypeOf(const char* name) {
  for (const GroupName& g : kGroups)
    if (XmlIs(name, g.name)) return g.type;
  return -1;
}

// Legend positions by their "legendPos" value.
struct LegendName {
  const char* name;
  int16_t code;
};
constexpr LegendName kLegendPositions[] = {
    {"r", kLegendRight}, {"b", kLegendBottom}, {"l", kLegendLeft}, {"t", kLegendTop}, {"tr", kLegendCorner},
};

// Defaults of an .xlsx plot area: a white interior in a grey frame, grey
// major gridlines of the first value axis (palette indexes).
constexpr int32_t kPlotFore = 1, kPlotBack = 4, kPlotLineColour = 2, kPlotLineWidth = 1;
// Overlap of bars, in percent of a bar.
constexpr int32_t kMaxOverlap = 100;
constexpr long kMostSliceAngle = 360;
// Text sizes in hundredths of a point: 1 to 1000 points.
constexpr long kLeastFontSize = 100, kMostFontSize = 100000;
// A doughnut's hole in percent of its diameter, as the schema allows it.
constexpr long kLeastHoleSize = 1, kMostHoleSize = 90;
// Cached values kept per series role: one past the most a chart can draw,
// so that such a chart still reads as too long.
constexpr int32_t kMaxCachedValues = kChartMaxValues + 1;
// A chart title longer than this is cut.
constexpr size_t kMaxTitleBytes = 4096;

// Fill kind of a picture fill: no brush of a chart element.
constexpr int32_t kPictureFill = 2;
// Marker sizes in points (c:size) and in the twips the markers hold.
constexpr int32_t kMinMarkerPoints = 2, kMaxMarkerPoints = 72, kTwipsPerPoint = 20;
// Bases of a logarithmic axis.
constexpr int32_t kMinLogBase = 2, kMaxLogBase = 1000;

struct NamedCode {
  const char* name;
  int16_t code;
};
// Marker symbols by their "symbol" value; "auto" and "picture" stay automatic.
constexpr NamedCode kMarkerSymbols[] = {
    {"none", kMarkerNone},    {"square", kMarkerSquare}, {"diamond", kMarkerDiamond}, {"triangle", kMarkerTriangle},
    {"x", kMarkerX},          {"star", kMarkerStar},     {"dash", kMarkerShortBar},   {"circle", kMarkerCircle},
    {"dot", kMarkerCircle},   {"plus", kMarkerPlus},
};
// Tick marks by their "majorTickMark" and "minorTickMark" values.
constexpr NamedCode kTickMarks[] = {
    {"none", kTickNone}, {"in", kTickInside}, {"out", kTickOutside}, {"cross", kTickCross}};
// Tick label positions by their "tickLblPos" value.
constexpr NamedCode kLabelPositions[] = {{"none", kTickLabelsNone}, {"low", 1}, {"high", 2}, {"nextTo", 3}};

template <size_t N>
int16_t CodeOf(const NamedCode (&table)[N], const char* value, int16_t fallback) {
  for (const NamedCode& e : table)
    if (XmlIs(value, e.name)) return e.code;
  return fallback;
}

// An element's "val" attribute.
const char* Val(const XmlHandlerContext* c) { return DmlAttr(c, "val"); }

bool IsTrue(const char* value) { return value && (XmlIs(value, "1") || XmlIs(value, "true")); }

// The series data role whose texts a series sub-state collects; -1 for none.
int32_t RoleOf(uint32_t seriesState) {
  switch (seriesState) {
    case kXlsxSeriesCategories:
    case kXlsxSeriesXValues: return kRoleCategories;
    case kXlsxSeriesValues: return kRoleValues;
    case kXlsxSeriesBubbleSizes: return kRoleBubbleSizes;
    default: return -1;
  }
}

// The series type a series of a combination draws as: columns, lines,
// areas; a group of another kind (horizontal bars, pies) draws columns.
int16_t CombinationSeriesType(int16_t groupType) {
  return groupType == kChartLine || groupType == kChartArea ? groupType : int16_t(kChartColumn);
}

// Shape properties into a chart element's fill and line; what they leave
// out stays automatic. A fill or line whose colour does not resolve (a
// scheme colour without a theme, or a line giving only its width) takes
// the colour the element would have had.
void ApplyElementFormat(DmlShapeProps* props, const XlsxColourContext& colours, int32_t automaticColour,
                        ChartFillLine* format) {
  if (!props || !format) return;
  if (props->noFill) {
    format->fill.kind = kXlsBrushNone;
    format->fill.automatic = 0;
  } else if (props->fill && props->fill->kind != kPictureFill) {
    format->fill.foreColour = automaticColour;
    XlsxApplyFill(colours, &format->fill, props->fill);
    format->fill.automatic = 0;
  }
  if (const DmlLine* line = props->line) {
    format->line.colour = automaticColour;
    XlsxApplyLine(colours, &format->line, line);
    format->line.automatic = 0;
  }
}

void SetFromUtf8(EngineString* out, const char* text) {
  EngineString s;
  StrFromUtf8(&s, text);
  StrAssign(out, &s);
  StrRelease(&s);
}

}  // namespace

// --- text properties ---

void XlsxTextFont::Read(const XmlHandlerContext* c) {
  const char* n = DmlName(c);
  if (XmlIs(n, "defRPr") && !seen) {
    seen = 1;
    const char* sz = DmlAttr(c, "sz");
    const char* b = DmlAttr(c, "b");
    const char* i = DmlAttr(c, "i");
    if (sz) {
      long v = std::strtol(sz, nullptr, 10);
      size = int32_t(v < kLeastFontSize ? 0 : v > kMostFontSize ? kMostFontSize : v);
    }
    if (b) bold = int8_t(IsTrue(b));
    if (i) italic = int8_t(IsTrue(i));
  } else if (XmlIs(n, "latin") && seen && name.empty()) {
    const char* face = DmlAttr(c, "typeface");
    // "+mn-lt" and "+mj-lt" name the theme's fonts: the workbook's stays.
    if (face && face[0] != '+') name = face;
  }
}

int32_t XlsxTextFont::Index(XlsDocument* doc) const {
  if (!doc || (!size && bold < 0 && italic < 0 && name.empty())) return -1;
  const XlsFont* base = XlsDocGetFont(doc, 0);
  auto* font = base ? XlsFontClone(base) : new XlsFont;
  // Hundredths of a point into twips.
  if (size) font->height = size / 5;
  if (bold >= 0) font->bold = uint8_t(bold);
  if (italic >= 0) font->italic = uint8_t(italic);
  if (!name.empty()) {
    StrRelease(&font->name);
    StrFromUtf8(&font->name, name.c_str());
  }
  for (int32_t i = 0; i < doc->fonts.Count(); i++) {
    const XlsFont* f = doc->fonts.At(i);
    if (f && f->height == font->height && f->bold == font->bold && f->italic == font->italic &&
        f->underline == font->underline && f->strikeout == font->strikeout && f->colour == font->colour &&
        StrEqual(&f->name, &font->name)) {
      StrRelease(&font->name);
      delete font;
      return i;
    }
  }
  return XlsDocAddFont(doc, font);
}

// --- series ---

void XlsxSeriesHandler::Place(int32_t index) {
  if (placed || !series) return;
  ChartPlotArea* plot = model->plotArea;
  if (!plot) return;
  if (index < 0) index = 0;
  if (index >= kXlsxMaxChartSeries) index = kXlsxMaxChartSeries - 1;
  plot->Place(series, index);
  int32_t slot = plot->Find(series);
  // The ordered list owns the series: it takes the first free position
  // from the index, never one another series holds.
  int32_t position = index;
  while (position < plot->ordered.Count() && plot->ordered.Get(position)) position++;
  if (slot >= 0) plot->SetOrdered(series, position);
  if (slot < 0 || plot->ordered.Get(position) != series) {
    if (slot >= 0) plot->items.Set(slot, nullptr);
    delete series;
    series = nullptr;
    return;
  }
  placed = 1;
  // Every placed series has its data record in the same slot, so the two
  // lists stay aligned when their empty slots are removed.
  data = model->frame->NewSeriesData();
  if (!data) return;
  data->literal = 1;
  model->frame->StoreSeriesData(data, slot);
  if (model->frame->seriesList.Find(data) < 0) {
    delete data;
    data = nullptr;
  }
}

ChartSeriesData* XlsxSeriesHandler::Data() {
  if (!placed && model->plotArea) Place(model->plotArea->SeriesCount());
  return data;
}

XlsxSeriesHandler::~XlsxSeriesHandler() {
  delete props;
  delete markerProps;
  for (XlsxPointFormat& p : points) delete p.props;
}

// Makes new shape properties the handler of the element's children.
static void TakeShapeProps(XlsxChartModel* model, DmlShapeProps** slot, XmlHandlerContext* c) {
  DmlReplace(*slot, new DmlShapeProps(model));
  c->handler = *slot;
  c->stateA = kXlsxChartTop;
  c->stateB = 0;
}

void XlsxSeriesHandler::MarkerChild(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  if (XmlIs(n, "symbol")) {
    markerKind = CodeOf(kMarkerSymbols, Val(c), -1);
  } else if (XmlIs(n, "size")) {
    const char* v = Val(c);
    long size = v ? std::strtol(v, nullptr, 10) : 0;
    if (size >= kMinMarkerPoints && size <= kMaxMarkerPoints) markerPoints = int32_t(size);
  } else if (XmlIs(n, "spPr")) {
    TakeShapeProps(model, &markerProps, c);
  } else {
    c->flags |= XmlFlagSkip;
  }
}

void XlsxSeriesHandler::PointChild(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  XlsxPointFormat& point = points.back();
  if (XmlIs(n, "idx")) {
    const char* v = Val(c);
    long i = v ? std::strtol(v, nullptr, 10) : -1;
    point.index = i >= 0 && i < kChartMaxValues ? int32_t(i) : -1;
  } else if (XmlIs(n, "spPr")) {
    TakeShapeProps(model, &point.props, c);
  } else {
    c->flags |= XmlFlagSkip;
  }
}

int XlsxSeriesHandler::StartElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  switch (c->stateB) {
    case kXlsxSeriesTop:
      if (XmlIs(n, "order")) {
        const char* name = FirstAttributeName(c);
        if (orderSeen || placed || !series || !name || !XmlIs(XmlLocalName(name), "val")) return 1;
        orderSeen = 1;
        long v = std::strtol(FirstAttributeValue(c), nullptr, 10);
        int32_t index = v < 0 ? 0 : v >= kXlsxMaxChartSeries ? kXlsxMaxChartSeries - 1 : int32_t(v);
        series->index = index;
        series->Reset();
        Place(index);
      } else if (XmlIs(n, "tx")) {
        Data();
        c->stateB = kXlsxSeriesName;
      } else if ((XmlIs(n, "cat") || XmlIs(n, "xVal")) && !categoriesSeen) {
        // A series has categories or X values; of two, the first counts.
        categoriesSeen = 1;
        Data();
        c->stateB = XmlIs(n, "cat") ? kXlsxSeriesCategories : kXlsxSeriesXValues;
      } else if (XmlIs(n, "val") || XmlIs(n, "yVal")) {
        Data();
        c->stateB = kXlsxSeriesValues;
      } else if (XmlIs(n, "bubbleSize")) {
        Data();
        c->stateB = kXlsxSeriesBubbleSizes;
      } else if (XmlIs(n, "spPr")) {
        TakeShapeProps(model, &props, c);
      } else if (XmlIs(n, "explosion")) {
        // A pie slice's distance from the centre, in percent of the radius.
        const char* v = Val(c);
        if (series && v) series->SetExplosion(int32_t(std::strtol(v, nullptr, 10)));
        c->stateB = kXlsxSeriesElsewhere;
      } else if (XmlIs(n, "marker")) {
        c->stateB = kXlsxSeriesMarker;
      } else if (XmlIs(n, "dPt") && model->pointFormatsMade < kXlsxMaxPointFormats) {
        model->pointFormatsMade++;
        points.emplace_back();
        c->stateB = kXlsxSeriesPoint;
      } else {
        // The texts below other children (data labels, trend lines, error
        // bars) are none of the series' name, categories or values.
        c->stateB = kXlsxSeriesElsewhere;
      }
      return 1;
    case kXlsxSeriesName:
      if (XmlIs(n, "v") || XmlIs(n, "f")) c->flags |= XmlFlagWantEnd;
      return 1;
    case kXlsxSeriesMarker:
      MarkerChild(c);
      return 1;
    case kXlsxSeriesPoint:
      if (!points.empty()) PointChild(c);
      return 1;
    case kXlsxSeriesCategories:
    case kXlsxSeriesXValues:
    case kXlsxSeriesValues:
    case kXlsxSeriesBubbleSizes: {
      if (XmlIs(n, "v") || XmlIs(n, "f")) {
        c->flags |= XmlFlagWantEnd;
        return 1;
      }
      ChartDataRef* r = data ? data->Result(RoleOf(c->stateB)) : nullptr;
      if (r && XmlIs(n, "strCache")) r->type = kCellString;
      else if (r && XmlIs(n, "numCache")) r->type = kCellNumber;
      return 1;
    }
    default: return 1;
  }
}

int XlsxSeriesHandler::EndElement(XmlHandlerContext* c) {
  const char* text = c->element.text;
  if (!text) return 1;
  const char* n = DmlName(c);
  if (c->stateB == kXlsxSeriesName) {
    if (XmlIs(n, "v") && series) SetFromUtf8(&series->nameText, text);
    else if (XmlIs(n, "f")) formula[kRoleName] = text;
    return 1;
  }
  int32_t role = RoleOf(c->stateB);
  ChartDataRef* r = data && role >= 0 ? data->Result(role) : nullptr;
  if (!r) return 1;
  EngineString s;
  StrFromUtf8(&s, text);
  if (XmlIs(n, "f")) {
    r->ParseRefText(s);
    formula[role] = text;
  } else if (XmlIs(n, "v") && r->LiteralCount() < kMaxCachedValues) r->AppendLiteral(s);
  StrRelease(&s);
  return 1;
}

namespace {

// The sheet a reference text names ("Sheet1!$B$2:$B$4", "'My sheet'!A1"),
// by the workbook's sheet list; -1 when it names none.
int32_t SheetOfReference(XlsDocument* doc, const std::string& text) {
  size_t bang = text.rfind('!');
  if (!doc || bang == std::string::npos || bang == 0) return -1;
  std::string name = text.substr(0, bang);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    std::string unquoted;
    for (size_t i = 1; i + 1 < name.size(); i++) {
      unquoted += name[i];
      if (name[i] == '\'' && name[i + 1] == '\'') i++;
    }
    name = unquoted;
  }
  EngineString wanted;
  StrFromUtf8(&wanted, name.c_str());
  int32_t found = doc->SheetIndexByName(&wanted);
  StrRelease(&wanted);
  return found;
}

}  // namespace

void XlsxSeriesHandler::ResolveUncachedReferences() {
  if (!data) return;
  XlsDocument* doc = model->frame ? model->frame->Document() : nullptr;
  for (int32_t role = kRoleName; role < kRoleCount; role++) {
    ChartDataRef* r = data->Result(role);
    if (!r || formula[role].empty() || r->LiteralCount() > 0 || data->HasReference(role)) continue;
    int32_t sheet = SheetOfReference(doc, formula[role]);
    if (sheet < 0 || sheet > 0x7FFF) continue;
    // The bounds of the reference's text (the name's was not taken apart).
    EngineString text;
    StrFromUtf8(&text, formula[role].c_str());
    r->ParseRefText(text);
    StrRelease(&text);
    auto* area = new ChartArea3d;
    if (!area) continue;
    area->sheets.document = doc;
    area->sheets.firstSheet = area->sheets.lastSheet = int16_t(sheet);
    area->firstColumn = uint16_t(r->firstColumn < kXlsxMaxColumns ? r->firstColumn : kXlsxMaxColumns - 1);
    area->lastColumn = uint16_t(r->lastColumn < kXlsxMaxColumns ? r->lastColumn : kXlsxMaxColumns - 1);
    area->firstRow = r->firstRow < kXlsxMaxRows ? r->firstRow : kXlsxMaxRows - 1;
    area->lastRow = r->lastRow < kXlsxMaxRows ? r->lastRow : kXlsxMaxRows - 1;
    r->ClearLiterals();
    r->literalList = 0;
    data->SetReference(role, area);
  }
}

void XlsxSeriesHandler::ApplyFormats() {
  if (!placed || !series || !model->plotArea) return;
  const int32_t n = series->index;
  // The automatic colours are palette entries: made only where needed.
  if (props) ApplyElementFormat(props, model->colours, ChartSeriesDefaultColor(n), &series->format);
  ChartMarker& m = series->marker;
  if (markerKind >= 0 || markerPoints > 0 || markerProps) {
    // A marker the part describes is the series' own from here on, made
    // from the automatic one of its index.
    if (m.automatic) {
      m.type = ChartMarker::DefaultType(n);
      m.border = ChartMarker::DefaultColor(n);
      m.interior = ChartMarker::DefaultInterior(n);
      m.size = kMarkerDefaultSize;
      m.automatic = 0;
    }
    if (markerKind >= 0) m.type = markerKind;
    if (markerPoints > 0) m.size = markerPoints * kTwipsPerPoint;
    if (markerProps) {
      ChartFillLine f;
      f.fill.Set(m.interior < 0 ? kXlsBrushNone : kXlsBrushSolid, m.interior, 0, 0);
      f.line.Set(m.border < 0 ? kXlsPenNone : 1, m.border, 0, 0);
      ApplyElementFormat(markerProps, model->colours, ChartMarker::DefaultColor(n), &f);
      m.interior = f.fill.kind == kXlsBrushNone ? -1 : f.fill.foreColour;
      m.border = f.line.style == kXlsPenNone ? -1 : f.line.colour;
    }
  }
  bool byPoint = model->plotArea->varyColors != 0;
  for (const XlsxPointFormat& p : points) {
    if (p.index < 0 || !p.props) continue;
    ChartPoint* point = series->PointAt(p.index);
    if (!point) continue;
    ApplyElementFormat(p.props, model->colours, ChartSeriesDefaultColor(byPoint ? p.index : n), &point->OwnFormat());
  }
}

// --- plot area ---

XlsxAxisRecord::~XlsxAxisRecord() {
  delete majorGridProps;
  delete minorGridProps;
  delete lineProps;
}

XlsxPlotAreaHandler::~XlsxPlotAreaHandler() {
  delete props;
  for (XlsxAxisRecord* a : axes) delete a;
  for (int32_t i = 0; i < seriesHandlers.Count(); i++) {
    XlsxSeriesHandler* h = seriesHandlers.At(i);
    // A series the part never placed (a part cut short) is still the handler's.
    if (h && !h->placed) delete h->series;
    delete h;
  }
  seriesHandlers.Free();
}

void XlsxPlotAreaHandler::GroupTypes() {
  if (groups.empty()) return;
  int16_t first = groups.front().type;
  model->chartType = first;
  for (const XlsxChartGroup& g : groups)
    if (g.type != first) model->chartType = kChartCombination;
}

int XlsxPlotAreaHandler::StartElement(XmlHandlerContext* c) {
  if (c->stateA == kXlsxChartInAxis) {
    AxisChild(c);
    return 1;
  }
  if (c->stateA != kXlsxChartTop) {
    GroupChild(c);
    return 1;
  }
  c->handler = this;
  const char* n = DmlName(c);
  int16_t type = GroupTypeOf(n);
  if (type >= 0) {
    // The group's type counts once its children are read: a bar group's
    // direction may make it columns.
    groups.emplace_back();
    groups.back().type = type;
    GroupTypes();
    c->stateA = kXlsxChartInGroup;
    c->flags |= XmlFlagWantEnd;
  } else if ((XmlIs(n, "catAx") || XmlIs(n, "dateAx") || XmlIs(n, "valAx")) &&
             axes.size() < size_t(kXlsxMaxChartAxes)) {
    auto* a = new XlsxAxisRecord;
    a->valueKind = uint8_t(XmlIs(n, "valAx"));
    axes.push_back(a);
    currentAxis = a;
    c->stateA = kXlsxChartInAxis;
    c->stateB = kXlsxAxisTop;
  } else if (XmlIs(n, "spPr")) {
    DmlReplace(props, new DmlShapeProps(model));
    c->handler = props;
    c->stateA = kXlsxChartTop;
    c->stateB = 0;
    c->flags |= XmlFlagWantEnd;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

void XlsxPlotAreaHandler::GroupChild(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  ChartPlotArea* plot = model->plotArea;
  if (!plot) return;
  const char* value = FirstAttributeValue(c);
  if (XmlIs(n, "ser")) {
    if (model->seriesMade >= kXlsxMaxChartSeries) {
      c->flags |= XmlFlagSkip;
      return;
    }
    // Made with its position for the defaults; its index waits for c:order.
    ChartSeries* s = plot->MakeSeries(model->seriesMade++);
    if (!s) return;
    s->index = -1;
    auto* h = new XlsxSeriesHandler(model, s);
    h->group = groups.empty() ? 0 : int32_t(groups.size()) - 1;
    if (!seriesHandlers.Append(h)) {
      delete s;
      delete h;
      c->flags |= XmlFlagSkip;
      return;
    }
    current = h;
    c->handler = h;
    c->stateB = kXlsxSeriesTop;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(n, "barDir")) {
    // Of this group only: columns beside the lines of another group are
    // still a combination.
    if (value && XmlIs(value, "col") && !groups.empty() && groups.back().type == kChartBar) {
      groups.back().type = kChartColumn;
      GroupTypes();
    }
  } else if (XmlIs(n, "grouping")) {
    if (!value) return;
    if (XmlIs(value, "clustered")) {
      plot->stacked = 0;
      plot->percent = 0;
    } else if (XmlIs(value, "stacked")) {
      plot->stacked = 1;
      plot->percent = 0;
    } else if (XmlIs(value, "percentStacked")) {
      plot->stacked = 1;
      plot->percent = 1;
    }
  } else if (XmlIs(n, "overlap")) {
    const char* name = FirstAttributeName(c);
    if (!name || !XmlIs(name, "val")) return;
    long v = -std::strtol(value, nullptr, 10);
    if (v > kMaxOverlap) v = kMaxOverlap;
    if (v < -kMaxOverlap) v = -kMaxOverlap;
    if (plot->overlap != v) plot->overlap = int16_t(v);
  } else if (XmlIs(n, "firstSliceAng")) {
    // Degrees clockwise from twelve o'clock.
    long v = value ? std::strtol(value, nullptr, 10) : 0;
    plot->firstSliceAngle = int16_t(v < 0 ? 0 : v > kMostSliceAngle ? kMostSliceAngle : v);
  } else if (XmlIs(n, "holeSize")) {
    long v = value ? std::strtol(value, nullptr, 10) : kMostHoleSize;
    plot->SetHoleSize(int32_t(v < kLeastHoleSize ? kLeastHoleSize : v > kMostHoleSize ? kMostHoleSize : v));
  } else if (XmlIs(n, "varyColors")) {
    if (value && (XmlIs(value, "1") || XmlIs(value, "true") || XmlIs(value, "TRUE"))) plot->varyColors = 1;
  } else if (XmlIs(n, "axId")) {
    if (!groups.empty() && groups.back().axisIdCount < 2 && Val(c)) {
      XlsxChartGroup& g = groups.back();
      g.axisIds[g.axisIdCount++] = Val(c);
    }
  }
}

void XlsxPlotAreaHandler::AxisChild(XmlHandlerContext* c) {
  XlsxAxisRecord* a = currentAxis;
  if (!a) {
    c->flags |= XmlFlagSkip;
    return;
  }
  const char* n = DmlName(c);
  const char* value = Val(c);
  switch (c->stateB) {
    case kXlsxAxisTop:
      if (XmlIs(n, "axId")) {
        if (value) a->id = value;
      } else if (XmlIs(n, "scaling")) {
        c->stateB = kXlsxAxisScaling;
      } else if (XmlIs(n, "delete")) {
        // A c:delete without a value deletes.
        a->deleted = uint8_t(!value || IsTrue(value));
      } else if (XmlIs(n, "majorGridlines")) {
        a->majorGrid = 1;
        c->stateB = kXlsxAxisMajorGrid;
      } else if (XmlIs(n, "minorGridlines")) {
        a->minorGrid = 1;
        c->stateB = kXlsxAxisMinorGrid;
      } else if (XmlIs(n, "numFmt")) {
        const char* code = DmlAttr(c, "formatCode");
        a->formatCode = code ? code : "";
        const char* linked = DmlAttr(c, "sourceLinked");
        a->sourceLinked = int8_t(linked ? IsTrue(linked) : -1);
      } else if (XmlIs(n, "majorTickMark")) {
        a->majorTick = CodeOf(kTickMarks, value, a->majorTick);
      } else if (XmlIs(n, "minorTickMark")) {
        a->minorTick = CodeOf(kTickMarks, value, a->minorTick);
      } else if (XmlIs(n, "tickLblPos")) {
        a->labelPosition = CodeOf(kLabelPositions, value, a->labelPosition);
      } else if (XmlIs(n, "spPr")) {
        TakeShapeProps(model, &a->lineProps, c);
      } else if (XmlIs(n, "title")) {
        a->title.clear();
        c->stateB = kXlsxAxisTitle;
      } else if (XmlIs(n, "txPr")) {
        c->stateB = kXlsxAxisText;
      } else {
        c->flags |= XmlFlagSkip;
      }
      return;
    case kXlsxAxisText:
      a->font.Read(c);
      return;
    case kXlsxAxisTitle:
      // The title's text runs (rich text) or its cached text.
      if (XmlIs(n, "t") || XmlIs(n, "v") || XmlIs(n, "p")) c->flags |= XmlFlagWantEnd;
      return;
    case kXlsxAxisScaling: {
      if (!value) return;
      double v = std::strtod(value, nullptr);
      if (XmlIs(n, "orientation")) {
        a->reversed = uint8_t(XmlIs(value, "maxMin"));
      } else if (XmlIs(n, "min") && std::isfinite(v)) {
        a->hasMinimum = 1;
        a->minimum = v;
      } else if (XmlIs(n, "max") && std::isfinite(v)) {
        a->hasMaximum = 1;
        a->maximum = v;
      } else if (XmlIs(n, "logBase") && v >= kMinLogBase && v <= kMaxLogBase) {
        a->logBase = int32_t(v);
      }
      return;
    }
    case kXlsxAxisMajorGrid:
    case kXlsxAxisMinorGrid:
      if (XmlIs(n, "spPr"))
        TakeShapeProps(model, c->stateB == kXlsxAxisMajorGrid ? &a->majorGridProps : &a->minorGridProps, c);
      else
        c->flags |= XmlFlagSkip;
      return;
    default: c->flags |= XmlFlagSkip; return;
  }
}

namespace {

// Gridlines the axis element names are drawn: grey unless their line says
// otherwise; gridlines it leaves out are not.
void ApplyGridlines(bool present, DmlShapeProps* props, const XlsxColourContext& colours, ChartLineFormat* grid) {
  if (!present) {
    grid->SetNone();
    return;
  }
  grid->pen.Set(1, kPlotLineColour, kPlotLineWidth, 0);
  if (props && props->line) XlsxApplyLine(colours, &grid->pen, props->line);
  grid->pen.automatic = 0;
}

void ApplyAxis(const XlsxAxisRecord* r, XlsxChartModel* model, ChartAxis* axis) {
  if (!r || !axis) return;
  int32_t font = r->font.Index(model->frame ? model->frame->Document() : nullptr);
  if (font >= 0) axis->font = font;
  std::string title = r->title;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  if (!title.empty()) {
    EngineString text;
    StrFromUtf8(&text, title.c_str());
    axis->SetTitle(text);
    StrRelease(&text);
  }
  if (r->majorTick >= 0) axis->majorTicks.kind = r->majorTick;
  if (r->minorTick >= 0) axis->minorTicks.kind = r->minorTick;
  if (r->labelPosition >= 0) axis->majorTicks.labelPosition = r->labelPosition;
  if (r->deleted) {
    axis->majorTicks.labelPosition = kTickLabelsNone;
    axis->majorTicks.kind = kTickNone;
    axis->minorTicks.kind = kTickNone;
  }
  ApplyGridlines(r->majorGrid, r->majorGridProps, model->colours, &axis->majorGridlines);
  ApplyGridlines(r->minorGrid, r->minorGridProps, model->colours, &axis->minorGridlines);
  // The axis' line draws its tick marks.
  if (r->lineProps && r->lineProps->line) {
    XlsxApplyLine(model->colours, &axis->line, r->lineProps->line);
    axis->line.automatic = 0;
  }
  if (r->sourceLinked == 1) {
    axis->formatLinked = 1;
  } else if (!r->formatCode.empty()) {
    XlsDocument* doc = model->frame ? model->frame->Document() : nullptr;
    int32_t index = doc ? doc->AddNumFormat(r->formatCode.c_str()) : -1;
    if (index >= 0) {
      axis->formatLinked = 0;
      axis->numberFormat = index;
    }
  }
  if (ValueScale* v = axis->Values()) {
    if (r->logBase) {
      v->logBase = r->logBase;
      v->logarithmic = 0;
      v->SetLogarithmic(true);
    }
    v->SetFixedBounds(r->hasMinimum, r->minimum, r->hasMaximum, r->maximum);
    v->SetReversed(r->reversed);
  } else if (CategoryScale* k = axis->Categories()) {
    k->SetReversed(r->reversed);
  }
}

}  // namespace

const XlsxAxisRecord* XlsxPlotAreaHandler::AxisById(const std::string& id) const {
  for (const XlsxAxisRecord* a : axes)
    if (!id.empty() && a->id == id) return a;
  return nullptr;
}

void XlsxPlotAreaHandler::ApplyGroups() {
  ChartPlotArea* plot = model->plotArea;
  if (!plot) return;
  const XlsxChartGroup* first = groups.empty() ? nullptr : &groups.front();
  // A later group naming another value axis than the first group's draws
  // on the secondary value axis, with that axis' scale and format.
  const XlsxChartGroup* secondary = nullptr;
  if (first && first->axisIdCount == 2 && ChartTypeHasAxes(model->chartType))
    for (const XlsxChartGroup& g : groups)
      if (&g != first && g.axisIdCount == 2 && g.axisIds[1] != first->axisIds[1] && AxisById(g.axisIds[1])) {
        secondary = &g;
        break;
      }
  for (int32_t i = 0; i < seriesHandlers.Count(); i++) {
    XlsxSeriesHandler* h = seriesHandlers.At(i);
    if (!h || !h->placed || !h->series || h->group < 0 || h->group >= int32_t(groups.size())) continue;
    const XlsxChartGroup& g = groups[size_t(h->group)];
    if (model->chartType == kChartCombination) h->series->SetSeriesType(CombinationSeriesType(g.type));
    if (secondary && g.axisIdCount == 2 && g.axisIds[1] == secondary->axisIds[1]) h->series->SetAxisGroup(1);
  }
  ApplyAxes();
  if (secondary && plot->ValueAxisCount() > 1) ApplyAxis(AxisById(secondary->axisIds[1]), model, plot->ValueAxisAt(1));
}

void XlsxPlotAreaHandler::ApplyAxes() {
  ChartPlotArea* plot = model->plotArea;
  if (!plot || !ChartTypeHasAxes(model->chartType)) return;
  const XlsxAxisRecord *categories = nullptr, *values = nullptr;
  // The first chart group's axes are the ones the model draws.
  if (!groups.empty() && groups.front().axisIdCount == 2) {
    categories = AxisById(groups.front().axisIds[0]);
    values = AxisById(groups.front().axisIds[1]);
  }
  if (!categories && !values) {
    // Without ids the axes go by kind: the category axis first, else the
    // first value axis (an XY chart's X axis); then the value axis.
    for (const XlsxAxisRecord* a : axes)
      if (!a->valueKind && !categories) categories = a;
    for (const XlsxAxisRecord* a : axes) {
      if (!a->valueKind || a == categories) continue;
      if (!categories) categories = a;
      else if (!values) values = a;
    }
  }
  ApplyAxis(categories, model, plot->categoryAxis);
  ApplyAxis(values, model, plot->ValueAxisAt(0));
}

int XlsxPlotAreaHandler::EndElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  if (c->stateA == kXlsxChartInAxis && c->stateB == kXlsxAxisTitle && currentAxis) {
    std::string& title = currentAxis->title;
    if ((XmlIs(n, "t") || XmlIs(n, "v")) && c->element.text && title.size() < kMaxTitleBytes) {
      title += c->element.text;
    } else if (XmlIs(n, "p") && !title.empty() && title.back() != ' ') {
      title += ' ';
    }
    return 1;
  }
  if (XmlIs(n, "spPr") && c->stateA == kXlsxChartTop && props && model->plotArea) {
    XlsxApplyShapeStyle(props, model->colours, &model->plotArea->frame.fill, &model->plotArea->frame.line);
  } else if (XmlIs(n, "ser") && current) {
    if (!current->placed && model->plotArea) current->Place(model->plotArea->SeriesCount());
    current = nullptr;
  }
  return 1;
}

// --- chart space ---

XlsxChartSpaceHandler::~XlsxChartSpaceHandler() { delete legendProps; }

int XlsxChartSpaceHandler::StartElement(XmlHandlerContext* c) {
  if (c->stateA == kXlsxChartInTitle) {
    // The title's text runs (rich text) or its cached text.
    const char* n = DmlName(c);
    if (XmlIs(n, "t") || XmlIs(n, "v") || XmlIs(n, "p")) c->flags |= XmlFlagWantEnd;
    return 1;
  }
  if (c->stateA != kXlsxChartTop) {
    LegendChild(c);
    return 1;
  }
  c->handler = this;
  const char* n = DmlName(c);
  if (XmlIs(n, "plotArea")) {
    model->StartPlotArea(c);
  } else if (XmlIs(n, "legend")) {
    legendFont = XlsxTextFont();
    if (model->legend) model->legend->SetShown(true);
    c->stateA = kXlsxChartInLegend;
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(n, "title")) {
    title.clear();
    c->stateA = kXlsxChartInTitle;
    c->flags |= XmlFlagWantEnd;
  }
  return 1;
}

void XlsxChartSpaceHandler::LegendChild(XmlHandlerContext* c) {
  ChartLegend* legend = model->legend;
  if (!legend) return;
  const char* n = DmlName(c);
  const char* value = FirstAttributeValue(c);
  if (c->stateB == kXlsxChartLegendText) {
    legendFont.Read(c);
    return;
  }
  if (c->stateB == kXlsxChartManualLayout) {
    bool x = XmlIs(n, "x"), y = XmlIs(n, "y"), w = XmlIs(n, "w"), h = XmlIs(n, "h");
    if (!(x || y || w || h) || !value) return;
    // Fractions of the chart, held in the 1/4000 units of part positions.
    double f = std::strtod(value, nullptr);
    if (!(f >= 0)) f = 0;
    if (f > 1) f = 1;
    int32_t units = int32_t(f * kChartPositionUnits);
    ChartPosition& p = legend->part.position;
    p.SetPositionAutomatic(false);
    if (x) p.left = units;
    else if (y) p.top = units;
    else if (w) p.width = units;
    else p.height = units;
    return;
  }
  if (c->stateA != kXlsxChartInLegend || c->stateB != 0) return;
  if (XmlIs(n, "legendPos")) {
    if (!value) return;
    for (const LegendName& l : kLegendPositions)
      if (XmlIs(value, l.name)) legend->SetPosition(l.code);
  } else if (XmlIs(n, "manualLayout")) {
    c->stateB = kXlsxChartManualLayout;
  } else if (XmlIs(n, "txPr")) {
    c->stateB = kXlsxChartLegendText;
  } else if (XmlIs(n, "spPr")) {
    DmlReplace(legendProps, new DmlShapeProps(model));
    c->handler = legendProps;
    c->stateA = kXlsxChartTop;
    c->stateB = 0;
  }
}

int XlsxChartSpaceHandler::EndElement(XmlHandlerContext* c) {
  if (c->stateA == kXlsxChartInTitle) {
    const char* n = DmlName(c);
    if ((XmlIs(n, "t") || XmlIs(n, "v")) && c->element.text && title.size() < kMaxTitleBytes) {
      title += c->element.text;
    } else if (XmlIs(n, "p") && !title.empty() && title.back() != ' ') {
      // Paragraphs of the title read as one line.
      title += ' ';
    } else if (XmlIs(n, "title") && model->title) {
      while (!title.empty() && title.back() == ' ') title.pop_back();
      EngineString text;
      StrFromUtf8(&text, title.c_str());
      model->title->SetText(text);
      StrRelease(&text);
    }
    return 1;
  }
  if (c->stateA != kXlsxChartInLegend || !XmlIs(DmlName(c), "legend") || !model->legend) return 1;
  int32_t font = legendFont.Index(model->frame ? model->frame->Document() : nullptr);
  if (font >= 0) model->legend->part.font = font;
  ChartFillLine& f = model->legend->part.format;
  if (legendProps) {
    XlsxApplyShapeStyle(legendProps, model->colours, &f.fill, &f.line);
  } else {
    // A legend without shape properties has neither fill nor border.
    f.fill.kind = kXlsBrushNone;
    f.line.style = kXlsPenNone;
  }
  return 1;
}

// --- model ---

XlsxChartModel::XlsxChartModel(XlsxChartFrame* owner) : frame(owner) {
  colours = XlsxColourContextOf(owner ? owner->Document() : nullptr);
}

XlsxChartModel::~XlsxChartModel() {
  delete chartSpace;
  delete plotHandler;
}

void XlsxChartModel::ChartSpaceHandler(XlsxChartFrame* owner, XmlHandlerContext* c) {
  frame = owner;
  if (!chartSpace) chartSpace = new XlsxChartSpaceHandler(this);
  c->handler = chartSpace;
  c->stateA = kXlsxChartTop;
  c->stateB = 0;
}

void XlsxChartModel::StartPlotArea(XmlHandlerContext* c) {
  ChartPlotArea* plot = plotArea;
  if (!plot) {
    c->flags |= XmlFlagSkip;
    return;
  }
  plot->frame.fill.Set(kXlsBrushSolid, kPlotFore, kPlotBack, 0);
  plot->frame.line.Set(1, kPlotLineColour, kPlotLineWidth, 0);
  if (ValueAxis* axis = plot->ValueAxisAt(0)) axis->majorGridlines.pen.Set(1, kPlotLineColour, kPlotLineWidth, 0);
  if (!plotHandler) plotHandler = new XlsxPlotAreaHandler(this);
  c->handler = plotHandler;
  c->stateA = kXlsxChartTop;
  c->stateB = 0;
}

// --- part and frame ---

XlsxChartPartHandler::~XlsxChartPartHandler() {
  delete style;
  delete props;
}

int XlsxChartPartHandler::StartElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  if (c->stateA == kXlsxChartSpaceText) {
    font.Read(c);
    return 1;
  }
  auto* model = frame ? static_cast<XlsxChartModel*>(frame->model) : nullptr;
  if (XmlIs(n, "txPr")) {
    c->stateA = kXlsxChartSpaceText;
    return 1;
  }
  if (XmlIs(n, "chart")) {
    if (model) model->ChartSpaceHandler(frame, c);
    else c->flags |= XmlFlagSkip;
  } else if (XmlIs(n, "spPr")) {
    DmlReplace(props, new DmlShapeProps(frame));
    c->handler = props;
  } else if (XmlIs(n, "style")) {
    DmlReplace(style, new DmlShapeStyle(frame));
    c->handler = style;
  } else {
    return 1;
  }
  c->stateB = 0;
  return 1;
}

XlsxChartFrame::XlsxChartFrame(XlsSheet* sheet, OoxmlPackage* p) : ChartShape(sheet), package(p) {}

XlsxChartFrame::~XlsxChartFrame() {
  delete partHandler;
  // The model's handlers hold series of its plot area: they go first.
  delete model;
  model = nullptr;
}

void XlsxChartFrame::CreateModel() {
  delete model;
  auto* m = new XlsxChartModel(this);
  model = m;
  if (!m) return;
  m->BuildParts();
  m->SetOwner(this);
  m->Reset();
}

XlsxChartFrame* XlsxChartFrameCreate(XlsSheet* sheet, OoxmlPackage* package) {
  auto* frame = new XlsxChartFrame(sheet, package);
  if (frame) frame->CreateModel();
  return frame;
}

XlsxChartPartHandler* XlsxChartPartHandlerAttach(XlsxChartFrame* frame) {
  if (!frame) return nullptr;
  if (!frame->partHandler) frame->partHandler = new XlsxChartPartHandler(frame);
  return frame->partHandler;
}

namespace {

// After the part: series the part left unplaced join at the end, empty
// slots go, and the plot area and its series take the chart type.
void FinishChart(XlsxChartFrame* frame) {
  auto* model = static_cast<XlsxChartModel*>(frame->model);
  ChartPlotArea* plot = model ? model->plotArea : nullptr;
  if (!plot) return;
  if (XlsxPlotAreaHandler* h = model->plotHandler)
    for (int32_t i = 0; i < h->seriesHandlers.Count(); i++)
      if (XlsxSeriesHandler* s = h->seriesHandlers.At(i)) {
        if (!s->placed) s->Place(plot->SeriesCount());
        s->ResolveUncachedReferences();
      }
  plot->Renumber();
  frame->CompactSeriesData();
  plot->SetChartType(model->chartType, 0);
  // Formats wait for the series' final indexes and the axes' scales.
  if (XlsxPlotAreaHandler* h = model->plotHandler) {
    h->ApplyGroups();
    for (int32_t i = 0; i < h->seriesHandlers.Count(); i++)
      if (XlsxSeriesHandler* s = h->seriesHandlers.At(i)) s->ApplyFormats();
  }
  // The chart space's own fill and line frame the chart area, its text
  // font is that of every text without one of its own.
  if (frame->partHandler && frame->partHandler->props && model->chartArea)
    XlsxApplyShapeStyle(frame->partHandler->props, model->colours, &model->chartArea->format.fill,
                        &model->chartArea->format.line);
  if (frame->partHandler && model->chartArea) {
    int32_t font = frame->partHandler->font.Index(frame->Document());
    if (font >= 0) model->chartArea->font = font;
  }
  model->MarkDirty();
}

}  // namespace

void XlsxSheetLoadCharts(XlsSheet* sheet, OoxmlPackage* package, const char* sheetRelId) {
  if (!sheet || !package || !sheetRelId) return;
  for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
    auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
    if (!o || o->ShapeType() != kSheetShapeChart) continue;
    auto* frame = dynamic_cast<XlsxChartFrame*>(o);
    if (!frame || frame->partHandler || frame->relId.empty() || !frame->model) continue;
    XlsxChartPartHandler* handler = XlsxChartPartHandlerAttach(frame);
    XlsxParseSheetChart(package, handler, sheetRelId, frame->relId.c_str());
    FinishChart(frame);
  }
}
