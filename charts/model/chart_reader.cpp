/*
 * Turns the records of one BIFF chart into settings on a chart shape's model, plot area and series
 * data. A loop reads records and a dispatcher handles each by type, keeping context between them:
 * records such as an axis, legend, frame or data format set target pointers, and the line, fill,
 * marker and position records that follow write through the target then in force. A series is
 * collected in a record of its own and joins the plot and the shape when its chart group is named.
 * Group-wide formats reach only series already joined, so results depend on record order.
 */
#include "charts/model/chart_reader.h"

#include <cmath>
#include <initializer_list>

#include "charts/drawings/office_art_reader.h"
#include "charts/model/chart_plot_area.h"
#include "charts/model/chart_shape.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/formula.h"
#include "workbook/model/palette.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/input/xls_reader.h"

namespace {

enum : uint16_t {
  kRecEof = 0x000A,
  kRecChart = 0x1002,
  kRecSeries = 0x1003,
  kRecDataFormat = 0x1006,
  kRecLineFormat = 0x1007,
  kRecMarkerFormat = 0x1009,
  kRecAreaFormat = 0x100A,
  kRecPieFormat = 0x100B,
  kRecAttachedLabel = 0x100C,
  kRecSeriesText = 0x100D,
  kRecChartFormat = 0x1014,
  kRecLegend = 0x1015,
  kRecBar = 0x1017,
  kRecLine = 0x1018,
  kRecPie = 0x1019,
  kRecArea = 0x101A,
  kRecScatter = 0x101B,
  kRecCrtLine = 0x101C,
  kRecAxis = 0x101D,
  kRecTick = 0x101E,
  kRecValueRange = 0x101F,
  kRecCatSerRange = 0x1020,
  kRecAxisLine = 0x1021,
  kRecDefaultText = 0x1024,
  kRecText = 0x1025,
  kRecFontX = 0x1026,
  kRecObjectLink = 0x1027,
  kRecFrame = 0x1032,
  kRecEnd = 0x1034,
  kRecPlotArea = 0x1035,
  kRecDropBar = 0x103D,
  kRecRadar = 0x103E,
  kRecSurf = 0x103F,
  kRecRadarArea = 0x1040,
  kRecAxisParent = 0x1041,
  kRecShtProps = 0x1044,
  kRecSerToCrt = 0x1045,
  kRecAxesUsed = 0x1046,
  kRecSerParent = 0x104A,
  kRecIFmt = 0x104E,
  kRecPos = 0x104F,
  kRecBrai = 0x1051,
  kRecSerFmt = 0x105D,
  kRecBopPop = 0x1061,
  kRecDat = 0x1063,
  kRecGelFrame = 0x1066,
};

// DataFormat's series index for every series of a chart group, and the
// point index that stands for the whole series.
constexpr uint16_t kAllSeries = 0xFFFD;
constexpr uint16_t kWholeSeries = 0xFFFF;
// Progress counters advance every n records, n doubling up to this.
constexpr int32_t kProgressStepCap = 50;
constexpr int32_t kProgressFirstStep = 3;
// Pos values are 16-bit in the file; anything wider is held to this.
constexpr int32_t kPosLimit = 32767;
// Axis groups a file can ask for.
constexpr int32_t kMaxAxisGroup = 15;
// The Office Art colour flag of a palette RGB colour.
constexpr uint32_t kPaletteRgbFlag = 0x02;
// BRAI formula offset: id, spare, flags, ifmt, cce.
constexpr int32_t kBraiFormulaOffset = 8;

// Little-endian fields of the current record; reads past its end give 0
// (a short record never takes bytes of the records after it).
class Fields {
 public:
  explicit Fields(const XlsReader* r) : data_(r->RecordData()), length_(r->recordLength) {}
  // The position moves on even past the end, so a field that straddles the end gets its missing
  // bytes as 0. With one byte 0x34 left, U16 gives 0x0034.
  uint8_t U8() { return at_ < length_ ? data_[at_++] : (at_++, 0); }
  uint16_t U16() {
    uint16_t lo = U8();
    return uint16_t(lo | U8() << 8);
  }
  int16_t S16() { return int16_t(U16()); }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | uint32_t(U16()) << 16;
  }
  int32_t S32() { return int32_t(U32()); }
  double Double() {
    uint64_t bits = U32();
    bits |= uint64_t(U32()) << 32;
    double v;
    static_assert(sizeof v == sizeof bits);
    // The bits are copied because reading them through a cast pointer would break the aliasing
    // rule. The file can hold an infinity or NaN, so a caller must test the value before turning
    // it into an int.
    __builtin_memcpy(&v, &bits, sizeof v);
    return v;
  }
  void Skip(int32_t n) { at_ += n; }
  int32_t Offset() const { return at_; }

 private:
  const uint8_t* data_;
  int32_t length_;
  int32_t at_ = 0;
};

// What is known of one Series record until the run ends. DataFormat fills series and order, BRAI
// and SeriesText fill data, and SerToCrt sets group and attached. A set mark such as lineSet notes
// that the series already has a value of that sort, which keeps a later group-wide value from
// overwriting it; name holds text that came before the series object existed.
struct SeriesRecord : EngineHeapObject {
  int32_t order = 0;
  ChartSeriesData* data = nullptr;  // owned until attached
  ChartSeries* series = nullptr;    // owned until attached
  int16_t group = 0;
  uint8_t labelSet = 0, fillSet = 0, lineSet = 0, markerSet = 0, explosionSet = 0;
  uint8_t attached = 0;
  EngineString name;
};

// Tells Spread how far a format value goes: kSeries to the current series and its points, kAll to
// the attached series of the current chart group, while kPoint and kNone leave it at the target
// alone.
enum class Scope { kNone, kSeries, kAll, kPoint };

bool Holds(const TypedPtrList<ChartPoint>& list, const ChartPoint* p) {
  for (int32_t i = 0; i < list.Count(); i++)
    if (list.At(i) == p) return true;
  return false;
}

int32_t ClampPos(int32_t v) { return v < -kPosLimit ? -kPosLimit : v > kPosLimit ? kPosLimit : v; }

// The bounds are tested before the cast because converting a double outside the int range is
// undefined in C++. A NaN or infinity gives the fallback, 0.4 with a low bound of 1 gives 1, and
// 5.9 gives 5 since the cast drops the fraction.
int32_t ClampCount(double v, int32_t low, int32_t high, int32_t fallback) {
  if (!std::isfinite(v)) return fallback;
  if (v < low) return low;
  if (v > high) return high;
  return int32_t(v);
}

// Serves one pass over one chart, since Run does not reset the context the constructor sets up.
class ChartReader {
 public:
  // Reads shape->model and its plot area at once, so ChartReaderRun must have checked both.
  // Without a document there is no palette, and the colours of older files then take each field's
  // fallback.
  ChartReader(ChartShape* shape, XlsReader* stream, uint8_t embedded)
      : shape_(shape), model_(shape->model), plot_(shape->model->plotArea), stream_(stream),
        biff8_(stream->biff8), embedded_(embedded) {
    records_.Init();
    attached_.Init();
    ownPoints_.Init();
    StrEmpty(&buffer_);
    XlsDocument* doc = shape->Document();
    palette_ = doc ? &doc->palette : nullptr;
    label_.part.owner = model_;
    ResetTemporaries();
  }
  // Ownership follows the attached flag: after a successful Attach the plot and the shape hold the
  // series and its data, and only the record itself is freed here. A series that never got that
  // far is deleted with its data. attached_ and ownPoints_ refer to entries held elsewhere, so
  // just the lists are freed.
  ~ChartReader() {
    for (int32_t i = 0; i < records_.Count(); i++) {
      SeriesRecord* r = records_.At(i);
      if (!r) continue;
      if (!r->attached) {
        delete r->series;
        delete r->data;
      }
      StrRelease(&r->name);
      delete r;
    }
    records_.Free();
    attached_.Free();
    ownPoints_.Free();
    StrRelease(&buffer_);
    if (gel_) {
      gel_->Destroy();
      delete gel_;
    }
  }

  void Run() {
    int32_t count = 0, step = kProgressFirstStep;
    for (;;) {
      if (!stream_->ReadRecord()) return;
      ++count;
      // The step doubles at each hit until the cap, so progress advances at records 3, 6, 12, 24,
      // 48, 50, 100, 150 and so on.
      if (count % step == 0) {
        LoadProgressStep();
        step = step * 2 > kProgressStepCap ? kProgressStepCap : step * 2;
      }
      SchedulerYield(&g_Scheduler);
      auto type = uint16_t(stream_->recordType);
      if (type == kRecEof) return;
      Dispatch(type);
    }
  }

 private:
  void Dispatch(uint16_t type) {
    Fields f(stream_);
    switch (type) {
      case kRecChart: {
        f.Skip(8);
        model_->width = f.S32();
        model_->height = f.S32();
        if (biff8_ || embedded_) frameTarget_ = &model_->chartArea->format;
        break;
      }
      case kRecSeries: NewSeriesRecord(); break;
      case kRecDataFormat: DataFormat(f); break;
      case kRecLineFormat: LineFormat(f); break;
      case kRecMarkerFormat: MarkerFormat(f); break;
      case kRecAreaFormat: AreaFormat(f); break;
      case kRecPieFormat: PieFormat(f.U16()); break;
      case kRecAttachedLabel: AttachedLabel(f.U16()); break;
      case kRecSeriesText: SeriesText(); break;
      case kRecChartFormat: {
        f.Skip(16);
        uint16_t flags = f.U16();
        plot_->varyColors = flags & 1;
        // Later records of the same chart group rely on this number: SetGroupType and a group-wide
        // Spread compare it with the id each series got from SerToCrt.
        groupIndex_ = f.U16();
        break;
      }
      case kRecLegend: Legend(f); break;
      case kRecBar: {
        int16_t overlapValue = f.S16();
        int16_t gapValue = f.S16();
        uint16_t flags = f.U16();
        // The field's sign is the file's: -100 puts every bar of a category
        // on one place, as Excel's stacked charts write it (the DrawingML
        // reader negates c:overlap into the same field).
        plot_->overlap = overlapValue;
        plot_->gap = gapValue;
        SetGroupType(flags & 1 ? kChartBar : kChartColumn);
        plot_->SetStacked(flags & 2);
        plot_->SetPercent(flags & 4);
        break;
      }
      case kRecLine:
      case kRecArea: {
        uint16_t flags = f.U16();
        SetGroupType(type == kRecLine ? kChartLine : kChartArea);
        plot_->SetStacked(flags & 1);
        plot_->SetPercent(flags & 2);
        break;
      }
      case kRecPie: {
        plot_->firstSliceAngle = f.S16();
        int16_t donut = f.S16();
        if (donut) {
          SetGroupType(kChartDoughnut);
          plot_->SetHoleSize(donut);
        } else {
          SetGroupType(kChartPie);
        }
        if (biff8_) plot_->leaderLines.SetVisible(f.U16() & 2);
        break;
      }
      case kRecScatter: {
        if (!biff8_) {
          SetGroupType(kChartScatter);
          break;
        }
        plot_->bubbleSizeRatio = f.S16();
        f.Skip(2);
        SetGroupType(f.U16() & 1 ? kChartBubble : kChartScatter);
        break;
      }
      case kRecCrtLine: {
        uint16_t id = f.U16();
        ChartLineFormat* line = id == 0 ? &plot_->dropLines : id == 1 ? &plot_->highLowLines : nullptr;
        if (line) {
          line->pen.style = 1;
          penTarget_ = &line->pen;
          scope_ = Scope::kNone;
        }
        break;
      }
      case kRecAxis: {
        uint16_t kind = f.U16();
        // A category axis is taken only for group 0, a value axis for whichever group AxisParent
        // named. Other kinds clear axis_, so the tick, scale and line records that follow are
        // ignored instead of changing the axis before them.
        if (kind == 0 && axisGroup_ == 0)
          axis_ = plot_->categoryAxis;
        else if (kind == 1)
          axis_ = plot_->ValueAxisAt(axisGroup_);
        else
          axis_ = nullptr;
        break;
      }
      case kRecTick: Tick(f); break;
      case kRecValueRange: ValueRange(f); break;
      case kRecCatSerRange: CatSerRange(f); break;
      case kRecAxisLine: AxisLine(f.U16()); break;
      case kRecDefaultText:
        // Labels stay off until the next End, so the Text record that belongs to the default is
        // not taken for a data label. Only id 2 is applied, to the chart area.
        labelsOn_ = false;
        if (f.U16() == 2) defaultText_ = model_->chartArea;
        break;
      case kRecText: Text(f); break;
      case kRecFontX: {
        int32_t font = f.U16();
        if (axis_)
          axis_->SetFont(font);
        else if (legendContext_)
          model_->legend->part.font = font;
        else if (defaultText_)
          defaultText_->font = font;
        else if (label_active_)
          label_.part.font = font;
        break;
      }
      case kRecObjectLink: ObjectLink(f); break;
      case kRecFrame:
        if (frameTarget_) {
          fillTarget_ = &frameTarget_->fill;
          penTarget_ = &frameTarget_->line;
          frameTarget_ = nullptr;
          scope_ = Scope::kNone;
        }
        break;
      case kRecEnd:
        // Each End clears the format context, whichever block it closes. The label, its text
        // buffer and the position target are left alone: a text block can hold a frame with an End
        // of its own, and ObjectLink still needs all three afterwards.
        axis_ = nullptr;
        defaultText_ = nullptr;
        legendContext_ = false;
        labelsOn_ = true;
        dat_ = false;
        scope_ = Scope::kNone;
        ResetTemporaries();
        fillTarget_ = nullptr;
        penTarget_ = nullptr;
        markerTarget_ = nullptr;
        break;
      case kRecPlotArea: frameTarget_ = &plot_->frame; break;
      case kRecDropBar: {
        plot_->upDownBars = 1;
        plot_->gap = f.S16();
        // Drop bars come as a pair of records: the first describes the up bars and the second the
        // down bars, which the toggle keeps apart.
        ChartFillFormat& bars = dropBarToggle_ ? plot_->downBars : plot_->upBars;
        fillTarget_ = &bars.format.fill;
        penTarget_ = &bars.format.line;
        scope_ = Scope::kNone;
        dropBarToggle_ = !dropBarToggle_;
        break;
      }
      case kRecRadar: SetGroupType(kChartLine); break;
      case kRecSurf:
      case kRecRadarArea: SetGroupType(kChartArea); break;
      case kRecBopPop: SetGroupType(kChartPie); break;
      case kRecAxisParent: {
        int32_t iax = f.U16();
        // Held to the highest group before it picks a value axis, so a file value of 40 becomes
        // 15. The plot position is awaited for group 0 only, and only if an earlier ShtProps set
        // plotAreaFlag_.
        axisGroup_ = iax > kMaxAxisGroup ? kMaxAxisGroup : iax;
        if (iax == 0 && plotAreaFlag_) posTarget_ = &plot_->position;
        break;
      }
      case kRecShtProps: {
        uint8_t flags = f.U8();
        plotAreaFlag_ = biff8_ ? (flags >> 4) & 1 : (flags >> 3) & 1;
        plot_->Renumber();
        shape_->CompactSeriesData();
        break;
      }
      case kRecSerToCrt: {
        uint16_t id = f.U16();
        // Attaching ends the series block. With current_ cleared, later BRAI and SeriesText
        // records go to labels and titles, not to this series.
        if (current_) Attach(current_, id);
        current_ = nullptr;
        break;
      }
      case kRecAxesUsed: plot_->SetValueAxisCount(f.U16()); break;
      // A series record with a parent is dropped: it is not attached, so the destructor deletes
      // what it collected.
      case kRecSerParent: current_ = nullptr; break;
      case kRecIFmt:
        if (axis_) {
          axis_->numberFormat = f.U16();
          axis_->formatLinked = 0;
        }
        break;
      case kRecPos: Pos(f); break;
      case kRecBrai: Brai(f); break;
      case kRecSerFmt: break;
      case kRecDat: dat_ = true; break;
      case kRecGelFrame: GelFrame(); break;
      default: break;
    }
  }

  // Colours: a BIFF8 palette index in 8..63 or the field's fallback; a
  // BIFF5/7 RGB value as the nearest palette entry.
  int32_t Colour(uint32_t rgb, uint16_t icv, int32_t fallback) const {
    if (biff8_) return icv >= 8 && icv <= 63 ? icv : fallback;
    // The file holds red in the lowest byte and the palette search gets it in bits 16 to 23, so
    // red and blue change places: 0x0000FF becomes 0xFF0000.
    uint32_t packed = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return palette_ ? palette_->FindNearest(packed, 8) : fallback;
  }

  void ResetTemporaries() {
    tempPen_.ReleaseLineEnds();
    tempPen_.SetDefault(1);
    tempBrush_.SetDefault(1);
    tempMarker_ = ChartMarker{0, 0, 0, 0, 0};
  }

  void NewSeriesRecord() {
    // Cleared first, so that past the series limit or after a failed allocation the records of the
    // refused series find no target and cannot change the series before it.
    current_ = nullptr;
    if (records_.Count() >= kChartReaderMaxSeries) return;
    auto* r = new SeriesRecord;
    if (!r) return;
    StrEmpty(&r->name);
    r->data = shape_->NewSeriesData();
    if (!r->data || !records_.Append(r)) {
      delete r->data;
      StrRelease(&r->name);
      delete r;
      return;
    }
    current_ = r;
  }

  // Chooses where the next line, fill and marker records go. The targets are cleared first, so
  // when no branch below applies those records are skipped. A group-wide format goes to the
  // temporaries and reaches the series through Spread; a series or point format is written in
  // place.
  void DataFormat(Fields& f) {
    uint16_t xi = f.U16(), yi = f.U16(), iss = f.U16();
    ResetTemporaries();
    fillTarget_ = nullptr;
    penTarget_ = nullptr;
    markerTarget_ = nullptr;
    scope_ = Scope::kNone;
    if (iss == kAllSeries) {
      scope_ = Scope::kAll;
      fillTarget_ = &tempBrush_;
      penTarget_ = &tempPen_;
      markerTarget_ = &tempMarker_;
      return;
    }
    if (!current_) return;
    if (xi == kWholeSeries) {
      ChartSeries* s = plot_->MakeSeries(iss);
      if (!s) return;
      // A second series-level format replaces the series made by the first, which still belongs to
      // the reader while it is not attached.
      if (!current_->attached) delete current_->series;
      current_->series = s;
      StrAssign(&s->nameText, &current_->name);
      // ObjectLink names a series by this number, so DataLabelLink searches for it rather than for
      // the series index.
      current_->order = yi;
      scope_ = Scope::kSeries;
      markerTarget_ = &s->marker;
      fillTarget_ = &s->format.fill;
      penTarget_ = &s->format.line;
      return;
    }
    // A point's format needs its series' first.
    if (!current_->series || xi >= kChartReaderMaxPoint) return;
    ChartPoint* p = current_->series->PointAt(xi);
    if (!p) return;
    scope_ = Scope::kPoint;
    markerTarget_ = &p->OwnMarker();
    fillTarget_ = &p->OwnFormat().fill;
    penTarget_ = &p->OwnFormat().line;
  }

  // The scope rule: a series value reaches its points; a chart group's
  // reaches every series of the group that has none of its own yet.
  template <class Apply>
  void Spread(uint8_t SeriesRecord::*mark, Apply apply) {
    if (scope_ == Scope::kSeries && current_ && current_->series) {
      apply(current_->series);
      current_->*mark = 1;
    } else if (scope_ == Scope::kAll) {
      for (int32_t i = 0; i < attached_.Count(); i++) {
        SeriesRecord* r = attached_.At(i);
        // Take three attached series in group 0, one with a line of its own: a group-wide line
        // goes to the other two and marks them, so a second group-wide line for group 0 changes
        // none of the three.
        if (!r || r->group != groupIndex_ || r->*mark || !r->series) continue;
        apply(r->series);
        r->*mark = 1;
      }
    }
  }

  void LineFormat(Fields& f) {
    uint32_t rgb = f.U32();
    uint16_t lns = f.U16();
    uint16_t we = f.U16();
    uint16_t flags = f.U16();
    uint16_t icv = biff8_ ? f.U16() : 0;
    if (!penTarget_) return;
    if (flags & 1) {
      penTarget_->SetDefault(1);
    } else {
      static constexpr int16_t kStyles[6] = {1, 4, 5, 5, 9, kXlsPenNone};
      int16_t style = lns < 6 ? kStyles[lns] : int16_t(1);
      // The weight is a code: 0, 1 and 2 become 20, 40 and 60, 0xFFFF becomes 0, and other numbers
      // pass unchanged.
      int32_t width = we == 0xFFFF ? 0 : we == 0 ? 20 : we == 1 ? 40 : we == 2 ? 60 : we;
      penTarget_->Set(style, Colour(rgb, icv, 0), width, 0);
    }
    const XlsPen& value = *penTarget_;
    Spread(&SeriesRecord::lineSet, [&](ChartSeries* s) {
      // At series level the value is this very line, so it is not copied onto itself; for a whole
      // group it comes from tempPen_. Points that hold a format of their own are overwritten too,
      // which is why a point's format must come after its series'.
      if (&s->format.line != &value) s->format.line.Copy(value);
      for (int32_t i = 0; i < s->PointCount(); i++)
        if (ChartPoint* p = s->Point(i); p && p->HasOwnFormat()) p->ownFormat->line.Copy(value);
    });
  }

  void MarkerFormat(Fields& f) {
    uint32_t fore = f.U32(), back = f.U32();
    uint16_t imk = f.U16(), flags = f.U16();
    uint16_t icvFore = 0, icvBack = 0;
    int32_t size = kMarkerDefaultSize;
    if (biff8_) {
      icvFore = f.U16();
      icvBack = f.U16();
      size = f.S32();
    }
    if (!markerTarget_) return;
    ChartMarker& m = *markerTarget_;
    m.automatic = flags & 1;
    m.border = flags & 0x20 ? -1 : Colour(fore, icvFore, 0);
    m.interior = flags & 0x10 ? -1 : Colour(back, icvBack, 1);
    m.size = size;
    m.type = imk;
    // A copy, since m can be the very marker that the spread assigns to.
    const ChartMarker value = m;
    Spread(&SeriesRecord::markerSet, [&](ChartSeries* s) {
      s->marker = value;
      for (int32_t i = 0; i < s->PointCount(); i++)
        if (ChartPoint* p = s->Point(i); p && p->HasOwnMarker()) *p->ownMarker = value;
    });
  }

  void AreaFormat(Fields& f) {
    uint32_t fore = f.U32(), back = f.U32();
    uint16_t fls = f.U16(), flags = f.U16();
    uint16_t icvFore = biff8_ ? f.U16() : 0;
    uint16_t icvBack = biff8_ ? f.U16() : 0;
    if (!fillTarget_) return;
    if (flags & 1) {
      fillTarget_->SetDefault(1);
    } else {
      fillTarget_->Set(fls, Colour(fore, icvFore, 1), Colour(back, icvBack, 0), 0);
      fillTarget_->SwapPatternColours();
    }
    SpreadFill();
  }

  void SpreadFill() {
    const XlsBrush& value = *fillTarget_;
    Spread(&SeriesRecord::fillSet, [&](ChartSeries* s) {
      if (&s->format.fill != &value) s->format.fill.Copy(value);
      for (int32_t i = 0; i < s->PointCount(); i++)
        if (ChartPoint* p = s->Point(i); p && p->HasOwnFormat()) p->ownFormat->fill.Copy(value);
    });
  }

  void PieFormat(uint16_t explode) {
    // A value meant for a single point is dropped, since only whole series take an explosion here.
    if (scope_ != Scope::kSeries && scope_ != Scope::kAll) return;
    Spread(&SeriesRecord::explosionSet, [&](ChartSeries* s) { s->SetExplosion(explode); });
  }

  void AttachedLabel(uint16_t flags) {
    // Several bits can be set at once and the first match in this order wins: flags of 3 have both
    // the value and the percent bit and give kLabelValue.
    int16_t kind = flags & 4      ? kLabelCategoryPercent
                   : flags & 1    ? kLabelValue
                   : flags & 2    ? kLabelPercent
                   : flags & 0x10 ? kLabelCategory
                   : flags & 0x20 ? kLabelBubbleSize
                                  : kLabelNone;
    Spread(&SeriesRecord::labelSet, [&](ChartSeries* s) {
      s->label.kind = kind;
      for (int32_t i = 0; i < s->PointCount(); i++)
        if (ChartPoint* p = s->Point(i); p && p->HasOwnLabel()) p->ownLabel->kind = kind;
    });
  }

  void SeriesText() {
    Fields f(stream_);
    f.Skip(2);
    int32_t n = f.U8();
    stream_->readOffset = 3;
    // The characters stay within the record.
    int32_t left = stream_->recordLength - 3;
    if (biff8_) {
      // The count is cut to what the record can hold. A BIFF8 record of 12 bytes has 9 left, one
      // of them for flags; with two-byte characters 4 fit, so a count of 10 becomes 4.
      int32_t width = left >= 1 && (stream_->RecordData()[3] & 1) ? 2 : 1;
      int32_t fit = left >= 1 ? (left - 1) / width : 0;
      if (n > fit) n = fit;
    } else if (n > left) {
      n = left < 0 ? 0 : left;
    }
    EngineString text;
    StrEmpty(&text);
    if (n > 0) XlsReadRecordString(stream_, &text, n);
    // Inside a series the text names it; elsewhere it waits in buffer_ until ObjectLink tells what
    // it belongs to.
    if (current_)
      SetSeriesName(current_, text);
    else
      StrAssign(&buffer_, &text);
    StrRelease(&text);
  }

  void SetSeriesName(SeriesRecord* r, const EngineString& text) {
    // Evaluating the data later overwrites a name result that has a reference, so the text is kept
    // on the series instead, or in r->name until DataFormat makes the series. The name's BRAI must
    // therefore come first. Without a reference the text itself becomes the result.
    if (r->data->HasReference(kRoleName)) {
      if (r->series)
        StrAssign(&r->series->nameText, &text);
      else
        StrAssign(&r->name, &text);
      return;
    }
    if (ChartDataRef* name = r->data->Result(kRoleName)) name->SetString(&text);
  }

  void Legend(Fields& f) {
    // A data table holds a legend record of its own, which must not alter the chart's legend; dat_
    // stays set until the next End.
    if (dat_) return;
    int32_t x = f.S32(), y = f.S32(), dx = f.S32(), dy = f.S32();
    uint8_t kind = f.U8();
    ChartLegend* legend = model_->legend;
    legend->SetShown(true);
    legendContext_ = true;
    frameTarget_ = &legend->part.format;
    posTarget_ = &legend->part.position;
    if (model_->AllPartsAutomatic())
      legend->SetPosition(kind);
    else
      legend->part.position.SetRect(ClampPos(x), ClampPos(y), ClampPos(dx), ClampPos(dy));
  }

  void SetGroupType(int16_t t) {
    // The first group's type becomes the chart's. A later group of another type turns the chart
    // into a combination while groupType_ keeps the first: columns followed by lines give
    // kChartCombination.
    if (t != groupType_) {
      if (groupType_ == -1) {
        groupType_ = t;
        model_->SetChartType(t, groupIndex_);
      } else {
        model_->SetChartType(kChartCombination, groupIndex_);
      }
    }
    // Only attached series of this group take the axis group and type, so their SerToCrt records
    // must come before the group's type record. For a type outside 0..3 the series get 0.
    for (int32_t i = 0; i < attached_.Count(); i++) {
      SeriesRecord* r = attached_.At(i);
      if (!r || r->group != groupIndex_ || !r->series) continue;
      r->series->SetAxisGroup(axisGroup_);
      r->series->SetSeriesType(t >= 0 && t <= 3 ? t : 0);
    }
  }

  void Attach(SeriesRecord* r, int16_t id) {
    // A series without its series-level format has nothing to attach.
    if (!r->series || r->attached) return;
    // The series goes to the plot and its data to the shape under the same index, and both lists
    // are then searched to confirm they hold them before ownership is given up.
    int32_t index = r->series->index;
    plot_->Place(r->series, index);
    plot_->SetOrdered(r->series, attached_.Count());
    shape_->StoreSeriesData(r->data, index);
    if (shape_->seriesList.Find(r->data) < 0 || plot_->OrderOf(r->series) < 0) {
      // The lists could not take them: they stay the reader's.
      int32_t at = plot_->Find(r->series);
      // Whichever half did go in is taken out again, because attached stays 0 and the destructor
      // will delete both objects; a slot left filled would point to freed memory.
      if (at >= 0) plot_->items.Set(at, nullptr);
      int32_t ordered = plot_->OrderOf(r->series);
      if (ordered >= 0) plot_->ordered.items.Set(ordered, nullptr);
      int32_t slot = shape_->seriesList.Find(r->data);
      if (slot >= 0) shape_->seriesList.items.Set(slot, nullptr);
      return;
    }
    r->attached = 1;
    r->group = id;
    r->series->UpdateSeriesType();
    attached_.Append(r);
  }

  void Tick(Fields& f) {
    uint8_t major = f.U8(), minor = f.U8(), position = f.U8();
    f.Skip(1);
    uint32_t rgb = f.U32();
    f.Skip(16);
    uint16_t flags = f.U16();
    uint16_t icv = biff8_ ? f.U16() : 0;
    if (!axis_) return;
    axis_->majorTicks.kind = major;
    axis_->minorTicks.kind = minor;
    axis_->majorTicks.labelPosition = position;
    axis_->minorTicks.labelPosition = position;
    axis_->textColour = flags & 1 ? 0 : Colour(rgb, icv, 0);
  }

  void ValueRange(Fields& f) {
    double low = f.Double(), high = f.Double(), major = f.Double(), minor = f.Double(), cross = f.Double();
    uint8_t flags = uint8_t(f.U16());
    if (!axis_) return;
    axis_->ReplaceScale(kScaleValue);
    ValueScale* s = axis_->Values();
    if (!s) return;
    if (std::isfinite(cross)) s->SetCrossingValue(cross);
    s->SetAutomaticCrossing(flags & 0x10);
    s->SetLogarithmic(flags & 0x20);
    s->SetReversed(flags & 0x40);
    s->SetCrossesAtMax(flags & 0x80);
    // Any one of the low four bits, which mark the minimum, maximum and the two units as
    // automatic, leaves the whole scale automatic, and the fixed numbers are not used.
    if (flags & 0x0F) return;
    if (!std::isfinite(low) || !std::isfinite(high)) return;
    s->SetAutomatic(false);
    s->SetMinimum(low);
    s->SetMaximum(high);
    // A zero or broken unit never reaches an int: the counts fall back.
    s->SetDivisionCount(major > 0 ? ClampCount((high - low) / major, 1, 1000, 1) : 1);
    // A range of 0 to 100 with units of 20 and 5 gives 5 divisions and a minor count of 4.
    s->SetMinorCount(minor > 0 ? ClampCount(major / minor, 1, 100, 5) : 5);
  }

  void CatSerRange(Fields& f) {
    uint16_t cross = f.U16(), labels = f.U16(), marks = f.U16(), flags = f.U16();
    if (!axis_) return;
    axis_->ReplaceScale(kScaleCategory);
    CategoryScale* s = axis_->Categories();
    if (!s) return;
    // Values from 0x8000 up would be negative as a signed field and fall back to category 1.
    // Intervals of 0 are likewise raised to 1 below.
    s->SetCrossingCategory(cross >= 0x8000 ? 1 : cross);
    s->SetLabelInterval(labels ? labels : 1);
    s->SetTickInterval(marks ? marks : 1);
    s->betweenCategories = flags & 1;
    s->SetCrossesAtMax(flags & 2);
    s->SetReversed(flags & 4);
  }

  void AxisLine(uint16_t id) {
    if (!axis_) return;
    scope_ = Scope::kNone;
    switch (id) {
      case 0: penTarget_ = &axis_->line; break;
      case 1: penTarget_ = &axis_->majorGridlines.pen; break;
      case 2: penTarget_ = &axis_->minorGridlines.pen; break;
      case 3:
        if (axis_ == plot_->categoryAxis) {
          fillTarget_ = &plot_->frame.fill;
          penTarget_ = &plot_->frame.line;
        }
        break;
      default: break;
    }
  }

  void Text(Fields& f) {
    uint8_t at = f.U8(), vat = f.U8();
    f.Skip(2);
    uint32_t rgb = f.U32();
    f.Skip(16);
    uint16_t flags = f.U16();
    uint16_t icv = biff8_ ? f.U16() : 0;
    uint16_t dlp = biff8_ ? f.U16() : 0;
    int32_t colour = flags & 1 ? 0 : Colour(rgb, icv, 0);
    if (legendContext_) {
      model_->legend->part.colour = colour;
      return;
    }
    if (defaultText_) {
      defaultText_->colour = colour;
      return;
    }
    if (!labelsOn_) return;
    // Each Text starts a fresh label, which stays pending until ObjectLink says what it is for;
    // the records in between fill it in.
    label_.Reset();
    label_active_ = true;
    frameTarget_ = &label_.part.format;
    // With bit 0x40 set the kind is left as Reset gave it. Otherwise the bits are tested in order
    // of priority, and in an older file a label with none of the first three counts as a category
    // label.
    if (!(flags & 0x40)) {
      int16_t kind;
      if (flags & 0x800)
        kind = kLabelCategoryPercent;
      else if (flags & 0x1000)
        kind = kLabelPercent;
      else if (flags & 4)
        kind = kLabelValue;
      else if (!biff8_)
        kind = kLabelCategory;
      else if (flags & 0x4000)
        kind = kLabelCategory;
      else if (flags & 0x2000)
        kind = kLabelBubbleSize;
      else
        kind = kLabelNone;
      label_.kind = kind;
    }
    label_.part.horizontalAlign = at;
    label_.part.verticalAlign = vat;
    label_.part.colour = colour;
    if (biff8_) {
      int32_t position = dlp & 0x0F;
      label_.position = int16_t(position > 9 ? 0 : position);
    }
  }

  void ObjectLink(Fields& f) {
    uint16_t what = f.U16();
    uint16_t seriesOrder = f.U16(), point = f.U16();
    switch (what) {
      case 1: {
        ChartTitle* title = model_->title;
        if (label_active_) title->part.CopyTextFormat(label_.part);
        if (posTarget_ == &scratch_) title->part.position.CopyFrom(scratch_);
        if (!StrIsEmpty(&buffer_)) title->SetText(buffer_);
        break;
      }
      case 2:
        if (!StrIsEmpty(&buffer_))
          if (ValueAxis* a = plot_->ValueAxisAt(axisGroup_)) a->SetTitle(buffer_);
        break;
      case 3:
        if (!StrIsEmpty(&buffer_) && plot_->categoryAxis) plot_->categoryAxis->SetTitle(buffer_);
        break;
      case 4:
        if (labelsOn_ && label_active_) DataLabelLink(seriesOrder, point);
        break;
      default: break;
    }
    // Cleared whatever the link was, so a title without text cannot pick up the text, label or
    // position of the block before it.
    StrRelease(&buffer_);
    StrEmpty(&buffer_);
    label_active_ = false;
    posTarget_ = nullptr;
  }

  void DataLabelLink(uint16_t order, uint16_t point) {
    SeriesRecord* r = nullptr;
    for (int32_t i = 0; i < attached_.Count() && !r; i++)
      if (SeriesRecord* a = attached_.At(i); a && a->order == order) r = a;
    if (!r || !r->series) return;
    ChartSeries* s = r->series;
    if (point != kWholeSeries) {
      if (point >= kChartReaderMaxPoint) return;
      ChartPoint* p = s->PointAt(point);
      if (!p) return;
      DataLabelSettings& own = p->OwnLabel();
      own.Assign(label_);
      own.point = p;
      if (posTarget_ == &scratch_) own.part.position.CopyFrom(scratch_);
      if (!StrIsEmpty(&buffer_)) own.SetText(buffer_);
      // Noting the point here makes a later label for the whole series pass over it; points with a
      // label that are not in this list get the series' one.
      if (!Holds(ownPoints_, p)) ownPoints_.Append(p);
      return;
    }
    s->label.Assign(label_);
    s->label.series = s;
    for (int32_t i = 0; i < s->PointCount(); i++) {
      ChartPoint* p = s->Point(i);
      if (p && p->HasOwnLabel() && !Holds(ownPoints_, p)) p->ownLabel->Assign(label_);
    }
  }

  void Pos(Fields& f) {
    f.Skip(2);
    uint16_t bottomRightMode = f.U16();
    int32_t x1 = ClampPos(f.S32()), y1 = ClampPos(f.S32()), x2 = ClampPos(f.S32()), y2 = ClampPos(f.S32());
    ChartPosition* target = posTarget_;
    // The pending target is used up by this record. A nonzero offset outside the legend goes to
    // scratch_, and posTarget_ pointing there tells ObjectLink that a position was read; an offset
    // of 0, 0 leaves nothing pending.
    posTarget_ = nullptr;
    if (target == &plot_->position) {
      model_->SetPartsAutomatic(false);
      plot_->position.SetRect(x1, y1, x2, y2);
    } else if (!legendContext_ && (x1 || y1)) {
      scratch_.MakeAutomatic();
      scratch_.SetPositionAutomatic(false);
      scratch_.SetRect(x1, y1, x2, y2);
      posTarget_ = &scratch_;
    } else if (legendContext_ && target == &model_->legend->part.position) {
      target->SetSizeAutomatic(bottomRightMode == 2);
      model_->legend->width = x2;
      model_->legend->height = y2;
    }
  }

  void Brai(Fields& f) {
    uint8_t id = f.U8();
    f.Skip(1);
    uint16_t flags = f.U16();
    uint16_t format = f.U16();
    int32_t cce = f.U16();
    if (current_) {
      if (id >= kRoleCount) return;
      FormulaRef3d* ref = XlsAddSeriesReference(stream_, shape_, 0, 0, kBraiFormulaOffset, cce,
                                                stream_->recordLength - kBraiFormulaOffset, 0);
      // The id is the role the reference plays in the series. SetReference takes over the token
      // and replaces an earlier one for the same role.
      current_->data->SetReference(id, ChartRefFromFormula(ref));
      return;
    }
    if (label_active_) {
      label_.numberFormat = format;
      label_.formatLinked = !(flags & 1);
    }
  }

  void GelFrame() {
    if (!fillTarget_) return;
    if (!gel_) {
      gel_ = new XlsDrawingObject;
      if (!gel_) return;
      gel_->Init(stream_);
    }
    SheetOfficeArtRead(gel_);
    // Charts give their fill colours as palette RGB, which the Office Art
    // colour rule turns into black: the RGB they name is taken instead.
    for (uint32_t* colour : {&gel_->fillColour, &gel_->fillBackColour})
      if ((*colour >> 24) == kPaletteRgbFlag) *colour &= 0x00FFFFFF;
    // By now a colour of 0x02112233 has become 0x00112233, while colours with other flag bytes are
    // passed on as read. The fill must reach the target before SpreadFill, which copies from
    // there.
    OfficeArtApplyFill(gel_, fillTarget_, 1);
    SpreadFill();
  }

  ChartShape* shape_;
  ChartModel* model_;
  ChartPlotArea* plot_;
  XlsReader* stream_;
  XlsPalette* palette_ = nullptr;
  uint8_t biff8_;
  uint8_t embedded_;
  DataLabelSettings label_;
  bool label_active_ = false;
  ChartPosition scratch_;
  TypedPtrList<SeriesRecord> records_;   // every record of the run, owned
  TypedPtrList<SeriesRecord> attached_;  // in SerToCrt order
  TypedPtrList<ChartPoint> ownPoints_;   // points with a label of their own
  int16_t groupType_ = -1;

  SeriesRecord* current_ = nullptr;
  ChartAxis* axis_ = nullptr;
  XlsBrush* fillTarget_ = nullptr;
  XlsPen* penTarget_ = nullptr;
  ChartMarker* markerTarget_ = nullptr;
  XlsPen tempPen_;
  XlsBrush tempBrush_;
  ChartMarker tempMarker_;
  Scope scope_ = Scope::kNone;
  int16_t groupIndex_ = 0;
  int32_t axisGroup_ = 0;
  EngineString buffer_;
  ChartFillLine* frameTarget_ = nullptr;
  ChartPart* defaultText_ = nullptr;
  bool legendContext_ = false;
  // Null, the plot's or legend's position, or scratch_ once a Pos has filled it; handlers compare
  // the address to tell these cases apart.
  ChartPosition* posTarget_ = nullptr;
  bool dropBarToggle_ = false;
  bool dat_ = false;
  bool labelsOn_ = true;
  uint8_t plotAreaFlag_ = 0;
  XlsDrawingObject* gel_ = nullptr;
};

}  // namespace

// The checks cover parts the handlers use without testing, such as the legend, title and chart
// area; a missing axis is dealt with where it is used. If a part is missing, no record is read.
void ChartReaderRun(ChartShape* shape, XlsReader* reader, uint8_t embedded) {
  if (!shape || !reader || !shape->model || !shape->model->plotArea || !shape->model->chartArea ||
      !shape->model->legend || !shape->model->title)
    return;
  ChartReader run(shape, reader, embedded);
  run.Run();
}
