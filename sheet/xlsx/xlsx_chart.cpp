// The chart frames of .xlsx drawings and the handlers of their chart parts.
#include "sheet/xlsx/xlsx_chart.h"

#include <cstdlib>
#include <cstring>

#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_series_data.h"
#include "ooxml/dml/dml_base.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/text/engine_string.h"
#include "sheet/model/sheet_drawing.h"
#include "sheet/model/xls_document.h"
#include "sheet/model/xls_sheet.h"
#include "sheet/xlsx/xlsx_sheet.h"
#include "sheet/xlsx/xlsx_workbook.h"

namespace {

// The attributes are a flat list of names and values in turn. A name is given only when its value
// is there too, so a non-null result here means that FirstAttributeValue is not null either.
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
// Several groups share one chart type: radar and scatter charts count as lines, and the 3-D kinds
// as their flat ones. Columns are not listed because c:barDir tells them from bars.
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
// Cached values kept per series role: one past the most a chart can draw,
// so that such a chart still reads as too long.
constexpr int32_t kMaxCachedValues = kChartMaxValues + 1;
// A chart title longer than this is cut.
constexpr size_t kMaxTitleBytes = 4096;

void SetFromUtf8(EngineString* out, const char* text) {
  EngineString s;
  XlsxStrFromUtf8(&s, text);
  StrAssign(out, &s);
  StrRelease(&s);
}

}  // namespace

// --- series ---

void XlsxSeriesHandler::Place(int32_t index) {
  // Settles the series once: a slot in the plot area, a position in the order and a data record.
  // When the plot area cannot hold it, the series is deleted and the pointer cleared, so it must
  // be tested again after a call.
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
  // From index 2, with positions 2 and 3 taken, the series goes to position 4.
  if (slot >= 0) plot->SetOrdered(series, position);
  if (slot < 0 || plot->ordered.Get(position) != series) {
    // The slot is emptied before the series is deleted, so that the plot area keeps no pointer to
    // it.
    if (slot >= 0) plot->items.Set(slot, nullptr);
    delete series;
    series = nullptr;
    return;
  }
  // From here the series belongs to the plot area, and the destructor of XlsxPlotAreaHandler
  // leaves it alone.
  placed = 1;
  // Every placed series has its data record in the same slot, so the two
  // lists stay aligned when their empty slots are removed.
  data = model->frame->NewSeriesData();
  if (!data) return;
  data->literal = 1;
  model->frame->StoreSeriesData(data, slot);
  // The search tells whether the frame took the record; one it did not take is still owned here
  // and is deleted.
  if (model->frame->seriesList.Find(data) < 0) {
    delete data;
    data = nullptr;
  }
}

// A series whose c:order has not come by the time its data is needed is placed after the others.
// The result can be null, and the handlers then pass over the texts of categories and values.
ChartSeriesData* XlsxSeriesHandler::Data() {
  if (!placed && model->plotArea) Place(model->plotArea->SeriesCount());
  return data;
}

// stateB says which part of the series the element lies in. Apart from c:order, the cases here
// mostly move that state or ask for the element's end, because the texts of c:v and c:f are taken
// in EndElement.
int XlsxSeriesHandler::StartElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  switch (c->stateB) {
    case kXlsxSeriesTop:
      if (XmlIs(n, "order")) {
        const char* name = FirstAttributeName(c);
        // Only the first c:order counts, and only while the series is not yet placed. The test of
        // the name also keeps a null value away from strtol below.
        if (orderSeen || placed || !series || !name || !XmlIs(XmlLocalName(name), "val")) return 1;
        orderSeen = 1;
        long v = std::strtol(FirstAttributeValue(c), nullptr, 10);
        int32_t index = v < 0 ? 0 : v >= kXlsxMaxChartSeries ? kXlsxMaxChartSeries - 1 : int32_t(v);
        series->index = index;
        // Reset follows the new index because the defaults of a series go by its position.
        series->Reset();
        Place(index);
      } else if (XmlIs(n, "tx")) {
        // Called for its effect: the series is placed, and its data record made, before the
        // children are read.
        Data();
        c->stateB = kXlsxSeriesName;
      } else if (XmlIs(n, "cat")) {
        Data();
        c->stateB = kXlsxSeriesCategories;
      } else if (XmlIs(n, "val") || XmlIs(n, "yVal")) {
        Data();
        c->stateB = kXlsxSeriesValues;
      } else {
        // The texts below other children (data labels, trend lines, error
        // bars, X values, bubble sizes) are none of the series' name,
        // categories or values.
        c->stateB = kXlsxSeriesElsewhere;
      }
      return 1;
    case kXlsxSeriesName:
      if (XmlIs(n, "v") || XmlIs(n, "f")) c->flags |= XmlFlagWantEnd;
      return 1;
    case kXlsxSeriesCategories:
    case kXlsxSeriesValues: {
      if (XmlIs(n, "v") || XmlIs(n, "f")) {
        c->flags |= XmlFlagWantEnd;
        return 1;
      }
      ChartDataRef* r = data ? data->Result(c->stateB == kXlsxSeriesValues ? kRoleValues : kRoleCategories) : nullptr;
      // The cache element opens before its c:v values, so the type is already set when they are
      // appended.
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
    // The cached name goes to the series itself and not to its data record, so the formula kept
    // beside it is still looked at by ResolveUncachedReferences.
    if (XmlIs(n, "v") && series) SetFromUtf8(&series->nameText, text);
    else if (XmlIs(n, "f")) formula[kRoleName] = text;
    return 1;
  }
  if (c->stateB != kXlsxSeriesCategories && c->stateB != kXlsxSeriesValues) return 1;
  ChartDataRef* r = data ? data->Result(c->stateB == kXlsxSeriesValues ? kRoleValues : kRoleCategories) : nullptr;
  if (!r) return 1;
  EngineString s;
  XlsxStrFromUtf8(&s, text);
  if (XmlIs(n, "f")) {
    // The bounds are taken from the text at once. The text itself is kept too, because its sheet
    // is looked up by name only after the part has been read.
    r->ParseRefText(s);
    formula[c->stateB == kXlsxSeriesValues ? kRoleValues : kRoleCategories] = text;
  } else if (XmlIs(n, "v") && r->LiteralCount() < kMaxCachedValues) r->AppendLiteral(s);
  StrRelease(&s);
  return 1;
}

namespace {

// The sheet a reference text names ("Sheet1!$B$2:$B$4", "'My sheet'!A1"),
// by the workbook's sheet list; -1 when it names none.
int32_t SheetOfReference(XlsDocument* doc, const std::string& text) {
  // The last mark divides sheet and cells, since a quoted sheet name may hold one itself.
  size_t bang = text.rfind('!');
  if (!doc || bang == std::string::npos || bang == 0) return -1;
  std::string name = text.substr(0, bang);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    std::string unquoted;
    for (size_t i = 1; i + 1 < name.size(); i++) {
      // A doubled quote inside the name stands for one: 'It''s'!A1 names the sheet It's. The
      // loop's bounds leave out the enclosing quotes.
      unquoted += name[i];
      if (name[i] == '\'' && name[i + 1] == '\'') i++;
    }
    name = unquoted;
  }
  EngineString wanted;
  XlsxStrFromUtf8(&wanted, name.c_str());
  int32_t found = XlsxSheetIndexByName(static_cast<XlsxDocument*>(doc), &wanted);
  StrRelease(&wanted);
  return found;
}

}  // namespace

// For a role that has a formula but neither cached values nor a reference yet, an area on the
// named sheet is made and set as the role's reference. FinishChart calls this after the part is
// read, when it is known which values were cached.
void XlsxSeriesHandler::ResolveUncachedReferences() {
  if (!data) return;
  XlsDocument* doc = model->frame ? model->frame->Document() : nullptr;
  for (int32_t role = kRoleName; role <= kRoleCategories; role++) {
    ChartDataRef* r = data->Result(role);
    if (!r || formula[role].empty() || r->LiteralCount() > 0 || data->HasReference(role)) continue;
    int32_t sheet = SheetOfReference(doc, formula[role]);
    // The area holds its sheet as a 16-bit index, so a larger one is left unresolved.
    if (sheet < 0 || sheet > 0x7FFF) continue;
    // The bounds of the reference's text (the name's was not taken apart).
    EngineString text;
    XlsxStrFromUtf8(&text, formula[role].c_str());
    r->ParseRefText(text);
    StrRelease(&text);
    auto* area = new ChartArea3d;
    if (!area) continue;
    area->sheets.document = doc;
    area->sheets.firstSheet = area->sheets.lastSheet = int16_t(sheet);
    // Bounds past the sheet's limits are drawn back to its last column or row.
    area->firstColumn = uint16_t(r->firstColumn < kXlsxMaxColumns ? r->firstColumn : kXlsxMaxColumns - 1);
    area->lastColumn = uint16_t(r->lastColumn < kXlsxMaxColumns ? r->lastColumn : kXlsxMaxColumns - 1);
    area->firstRow = r->firstRow < kXlsxMaxRows ? r->firstRow : kXlsxMaxRows - 1;
    area->lastRow = r->lastRow < kXlsxMaxRows ? r->lastRow : kXlsxMaxRows - 1;
    r->ClearLiterals();
    r->literalList = 0;
    data->SetReference(role, area);
  }
}

// --- plot area ---

XlsxPlotAreaHandler::~XlsxPlotAreaHandler() {
  delete props;
  for (int32_t i = 0; i < seriesHandlers.Count(); i++) {
    XlsxSeriesHandler* h = seriesHandlers.At(i);
    // A series the part never placed (a part cut short) is still the handler's.
    if (h && !h->placed) delete h->series;
    delete h;
  }
  seriesHandlers.Free();
}

// The first group gives the chart its type, and a later group of another type makes it a
// combination: a bar group followed by a line group gives kChartCombination. The value -1 stands
// for no group yet.
void XlsxPlotAreaHandler::GroupType(int16_t type) {
  if (firstGroupType == -1) {
    firstGroupType = type;
    model->chartType = type;
  } else if (firstGroupType != type) {
    model->chartType = kChartCombination;
  }
}

int XlsxPlotAreaHandler::StartElement(XmlHandlerContext* c) {
  if (c->stateA != kXlsxChartTop) {
    GroupChild(c);
    return 1;
  }
  c->handler = this;
  const char* n = DmlName(c);
  int16_t type = GroupTypeOf(n);
  if (type >= 0) {
    GroupType(type);
    c->stateA = kXlsxChartInGroup;
  } else if (XmlIs(n, "spPr")) {
    DmlReplace(props, new DmlShapeProps(model));
    c->handler = props;
    c->stateA = kXlsxChartTop;
    c->stateB = 0;
    // The shape's own handler reads the children. The end is asked for so that EndElement can
    // apply the finished style to the plot area's frame.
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
    if (!seriesHandlers.Append(h)) {
      // The list did not take the handler, so nothing would free it or the series later.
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
    if (value && XmlIs(value, "col")) {
      // The group was entered as bars, and this direction makes it columns. firstGroupType changes
      // as well, because later groups are compared with it.
      firstGroupType = kChartColumn;
      model->chartType = kChartColumn;
    }
  } else if (XmlIs(n, "grouping")) {
    if (!value) return;
    // Any value other than these three, such as standard, leaves both flags as they are.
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
    // The model counts overlap with the opposite sign: 30 in the part becomes -30, while -250
    // becomes 250 and is cut to 100. The name test above makes sure that there is a value to
    // convert.
    long v = -std::strtol(value, nullptr, 10);
    if (v > kMaxOverlap) v = kMaxOverlap;
    if (v < -kMaxOverlap) v = -kMaxOverlap;
    if (plot->overlap != v) plot->overlap = int16_t(v);
  } else if (XmlIs(n, "varyColors")) {
    if (value && (XmlIs(value, "1") || XmlIs(value, "true") || XmlIs(value, "TRUE"))) plot->varyColors = 1;
  }
}

int XlsxPlotAreaHandler::EndElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  if (XmlIs(n, "spPr") && c->stateA == kXlsxChartTop && props && model->plotArea) {
    XlsxApplyShapeStyle(props, model->colours, &model->plotArea->frame.fill, &model->plotArea->frame.line);
  } else if (XmlIs(n, "ser") && current) {
    // A series without c:order, name, categories or values has not been placed until now and goes
    // after the others.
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
    // Inside the title only the ends matter: EndElement gathers the texts of c:t and c:v, and
    // needs the end of c:p to keep paragraphs apart.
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
    // The presence of the element is what shows the legend. Its end is asked for because fill and
    // border are settled there.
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
  if (c->stateB == kXlsxChartManualLayout) {
    bool x = XmlIs(n, "x"), y = XmlIs(n, "y"), w = XmlIs(n, "w"), h = XmlIs(n, "h");
    if (!(x || y || w || h) || !value) return;
    // Fractions of the chart, held in the 1/4000 units of part positions.
    double f = std::strtod(value, nullptr);
    // The negated test also catches NaN, which strtod can return and which has no defined
    // conversion to an integer.
    if (!(f >= 0)) f = 0;
    if (f > 1) f = 1;
    // A quarter of the chart, 0.25, becomes 1000 units.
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
  } else if (XmlIs(n, "spPr")) {
    // These properties are applied at the end of the legend and not at their own end; there a null
    // legendProps also tells that the legend had none.
    DmlReplace(legendProps, new DmlShapeProps(model));
    c->handler = legendProps;
    c->stateA = kXlsxChartTop;
    c->stateB = 0;
  }
}

int XlsxChartSpaceHandler::EndElement(XmlHandlerContext* c) {
  if (c->stateA == kXlsxChartInTitle) {
    const char* n = DmlName(c);
    // Runs are joined as they come, and the end of a paragraph adds a space: the paragraphs Sales
    // and Total give "Sales Total ", whose last space is removed at the end of the title.
    if ((XmlIs(n, "t") || XmlIs(n, "v")) && c->element.text && title.size() < kMaxTitleBytes) {
      title += c->element.text;
    } else if (XmlIs(n, "p") && !title.empty() && title.back() != ' ') {
      // Paragraphs of the title read as one line.
      title += ' ';
    } else if (XmlIs(n, "title") && model->title) {
      while (!title.empty() && title.back() == ' ') title.pop_back();
      EngineString text;
      XlsxStrFromUtf8(&text, title.c_str());
      model->title->SetText(text);
      StrRelease(&text);
    }
    return 1;
  }
  if (c->stateA != kXlsxChartInLegend || !XmlIs(DmlName(c), "legend") || !model->legend) return 1;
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
  colours = XlsxColourContextOf(static_cast<XlsxDocument*>(owner ? owner->Document() : nullptr));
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
  // The defaults are set before the children are read, so that a c:spPr of the plot area can
  // replace them.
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
  auto* model = frame ? static_cast<XlsxChartModel*>(frame->model) : nullptr;
  if (XmlIs(n, "chart")) {
    if (model) model->ChartSpaceHandler(frame, c);
    else c->flags |= XmlFlagSkip;
  } else if (XmlIs(n, "spPr")) {
    // Kept in the handler until FinishChart applies it to the chart area, after the whole part has
    // been read.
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
  // An earlier model is deleted first, so the frame holds just one.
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

// The handler is made at most once for a frame. Its presence also tells XlsxSheetLoadCharts that
// the chart has been taken up already.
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
        // Placing comes before resolving, because a series has no data record to hold references
        // until it is placed.
        if (!s->placed) s->Place(plot->SeriesCount());
        s->ResolveUncachedReferences();
      }
  // The order matters: the series must all be placed before the empty slots are removed from both
  // lists. The chart type comes after that, when the groups have all been seen and the series are
  // settled.
  plot->Renumber();
  frame->CompactSeriesData();
  plot->SetChartType(model->chartType, 0);
  // The chart space's own fill and line frame the chart area.
  if (frame->partHandler && frame->partHandler->props && model->chartArea)
    XlsxApplyShapeStyle(frame->partHandler->props, model->colours, &model->chartArea->format.fill,
                        &model->chartArea->format.line);
  model->MarkDirty();
}

}  // namespace

void XlsxSheetLoadCharts(XlsSheet* sheet, OoxmlPackage* package, const char* sheetRelId) {
  if (!sheet || !package || !sheetRelId) return;
  for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
    auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
    if (!o || o->ShapeType() != kSheetShapeChart) continue;
    auto* frame = dynamic_cast<XlsxChartFrame*>(o);
    // A frame that already has a part handler was loaded by an earlier call and is passed over, as
    // is one without a relationship id or a model.
    if (!frame || frame->partHandler || frame->relId.empty() || !frame->model) continue;
    XlsxChartPartHandler* handler = XlsxChartPartHandlerAttach(frame);
    XlsxParseSheetChart(package, handler, sheetRelId, frame->relId.c_str());
    // The outcome of the parse is not looked at, so a part cut short still gives a chart of what
    // was read.
    FinishChart(frame);
  }
}
