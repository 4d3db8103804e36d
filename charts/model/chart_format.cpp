/*
 * Turns the pens, brushes, label settings and palette indexes of chart elements into
 * ChartDrawAttributes records for drawing. The Set functions fill in indexes and styles; Resolve()
 * then fetches the RGB colours and the number format through the data source, so it has to run
 * after them. Label settings start from the attributes of their ChartPart and add number format,
 * placement, kind and text.
 */
#include "charts/model/chart_format.h"

#include "charts/drawings/chart_draw_context.h"
#include "charts/model/chart_data_source.h"
#include "charts/model/chart_model.h"
#include "workbook/model/palette.h"
#include "workbook/model/xls_document.h"

// Colour and width stay, so a line hidden and shown again keeps them; its style comes back as 1
// whatever it was before.
void ChartLineFormat::SetVisible(bool flag) {
  pen.style = flag ? int16_t(1) : kXlsPenNone;
  Changed();
}

// Unlike SetVisible(false) this also clears colour and width, and it does not call Changed().
void ChartLineFormat::SetNone() {
  pen.style = kXlsPenNone;
  pen.colour = 0;
  pen.width = 0;
  pen.automatic = 0;
}

ChartDrawAttributes* ChartFillFormat::MakeTextStyle() const {
  auto* a = new ChartDrawAttributes;
  if (!a) return nullptr;
  a->model = model;
  a->source = model ? model->dataSource : nullptr;
  a->SetFill(format.fill);
  a->SetLine(format.line);
  a->Resolve();
  return a;
}

void ChartLineRecord::Draw(ChartDrawContext* dc) const {
  if (dc) dc->Line(x1, y1, x2, y2);
}

void ChartDrawAttributes::SetFill(const XlsBrush& brush) {
  foreColourIndex = brush.foreColour;
  backColourIndex = brush.backColour;
  fillKind = int16_t(brush.kind);
  fillAutomatic = brush.automatic;
}

void ChartDrawAttributes::SetLine(const XlsPen& pen) {
  lineColourIndex = pen.colour;
  lineStyle = pen.style;
  lineWidth = pen.width;
  lineAutomatic = pen.automatic;
}

void ChartDrawAttributes::SetMarker(int16_t type, int32_t interior, int32_t border, int32_t size,
                                    uint8_t automatic) {
  markerType = type;
  markerInteriorIndex = interior;
  markerBorderIndex = border;
  markerSize = size;
  markerAutomatic = automatic;
}

// With colourIndex -1 and a chart area colour of 10 the index becomes 10; with no chart area, or
// -1 there too, it becomes 0. The index is stored before the font lookup, so it holds even when no
// font is found.
void ChartDrawAttributes::SetFont(int32_t colourIndex, int32_t fontIndex) {
  const ChartPart* area = model ? model->chartArea : nullptr;
  if (colourIndex == -1) colourIndex = area && area->colour != -1 ? area->colour : 0;
  if (fontIndex == -1) fontIndex = area && area->font != -1 ? area->font : 0;
  textColourIndex = colourIndex;
  const XlsFont* f = source ? source->Font(fontIndex) : nullptr;
  if (!f) return;
  italic = f->italic;
  bold = f->bold;
  strikeout = f->strikeout;
  underline = f->underline;
  StrAssign(&fontName, &f->name);
  fontSize = f->height;
}

void ChartDrawAttributes::Resolve() {
  if (source) numberFormat = source->NumberFormat(numberFormatIndex);
  XlsPalette* palette = source ? source->Palette() : nullptr;
  // Without a palette the RGB fields keep what they had, 0 in a new record.
  if (!palette) return;
  textColour = palette->GetColour(textColourIndex);
  lineColour = palette->GetColour(lineColourIndex);
  backColour = palette->GetColour(backColourIndex);
  foreColour = palette->GetColour(foreColourIndex);
  if (markerInteriorIndex != -1) markerInterior = palette->GetColour(markerInteriorIndex);
  if (markerBorderIndex != -1) markerBorder = palette->GetColour(markerBorderIndex);
}

int16_t ChartDefaultPlacement(int16_t seriesType, bool stacked) {
  switch (seriesType) {
    case kChartColumn:
    case kChartBar: return stacked ? kPlaceCentre : kPlaceOutsideEnd;
    case kChartPie:
    case kChartDoughnut: return kPlaceOutsideEnd;
    default: return kPlaceRight;
  }
}

ChartDrawAttributes* DataLabelSettings::MakeTextStyle() const {
  ChartDrawAttributes* a = part.MakeAttributes();
  if (!a) return nullptr;
  a->numberFormatIndex = numberFormat;
  a->formatLinked = uint8_t(formatLinked != 0);
  a->placement = position;
  a->labelKind = kind;
  StrAssign(&a->runText, &text);
  // MakeAttributes() has already resolved, but with format index 0, so the format is looked up
  // again for the label's own index.
  if (a->source) a->numberFormat = a->source->NumberFormat(numberFormat);
  return a;
}

void DataLabelSettings::Reset() {
  part.Reset(true, false);
  formatLinked = 1;
  numberFormat = 0;
  position = kPlaceDefault;
  kind = kLabelNone;
  StrRelease(&text);
  StrEmpty(&text);
}

void DataLabelSettings::Assign(const DataLabelSettings& other) {
  if (&other == this) return;
  part.CopyTextFormat(other.part);
  // CopyTextFormat() leaves the owner alone, so it is set here. The point and series pointers are
  // not copied: the target stays with its own.
  part.owner = other.part.owner;
  formatLinked = other.formatLinked;
  numberFormat = other.numberFormat;
  position = other.position;
  kind = other.kind;
  StrAssign(&text, &other.text);
}

void DataLabelSettings::SetText(const EngineString& newText) {
  if (StrIsEmpty(&newText)) {
    StrRelease(&text);
    StrEmpty(&text);
  } else {
    StrAssign(&text, &newText);
  }
}
