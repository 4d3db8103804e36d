/*
 * Holds the state shared by chart elements (fill, line, position, text colour and font, alignment)
 * and the title and legend built on it. An index of -1 in a part is looked up in the chart area
 * when it is read, so a later change of the chart area reaches the parts that inherit.
 * MakeAttributes() settles these indexes and returns a new record that the caller owns.
 */
#include "charts/model/chart_parts.h"

#include "charts/model/chart_format.h"
#include "charts/model/chart_model.h"

void ChartFillLine::Copy(const ChartFillLine& other) {
  fill.Copy(other.fill);
  line.Copy(other.line);
}

void ChartFillLine::Reset(bool none) {
  line.ReleaseLineEnds();
  line.SetDefault(1);
  fill.SetDefault(1);
  // Comes after the defaults so that the two "none" settings have the last word.
  if (none) {
    line.style = kXlsPenNone;
    fill.kind = kXlsBrushNone;
  }
}

void ChartPosition::CopyFrom(const ChartPosition& other) {
  RectCopy(other);
  positionAutomatic = other.positionAutomatic;
  sizeAutomatic = other.sizeAutomatic;
}

void ChartPosition::MakeAutomatic() {
  SetBothFlags(true);
  ClearRect();
}

void ChartPart::Reset(bool none, bool isChartArea) {
  format.Reset(none);
  position.MakeAutomatic();
  // The chart area ends the inheritance and gets a real index; the other parts start with -1 and
  // inherit.
  colour = isChartArea ? 0 : -1;
  font = isChartArea ? 0 : -1;
  horizontalAlign = kChartAlignCentre;
  verticalAlign = kChartAlignCentre;
}

// A part's -1 takes the chart area's value; the chart area itself never
// hands on further (a chain of parts would have no end), its -1 reads as 0.
int32_t ChartPart::TextColor() const {
  if (colour != -1) return colour;
  const ChartPart* area = owner ? owner->chartArea : nullptr;
  if (!area || area == this || area->colour == -1) return 0;
  return area->colour;
}

int32_t ChartPart::TextFont() const {
  if (font != -1) return font;
  const ChartPart* area = owner ? owner->chartArea : nullptr;
  if (!area || area == this || area->font == -1) return 0;
  return area->font;
}

// Takes the position along as well, but not the owner; a caller that needs the owner copies it
// itself.
void ChartPart::CopyTextFormat(const ChartPart& from) {
  format.Copy(from.format);
  position.CopyFrom(from.position);
  colour = from.colour;
  font = from.font;
  horizontalAlign = from.horizontalAlign;
  verticalAlign = from.verticalAlign;
}

ChartDrawAttributes* ChartPart::MakeAttributes() const {
  auto* a = new ChartDrawAttributes;
  if (!a) return nullptr;
  a->model = owner;
  a->source = owner ? owner->dataSource : nullptr;
  a->SetFill(format.fill);
  a->SetLine(format.line);
  // The source has to be set before this, since SetFont() reads the font from it. Resolve()
  // follows last because it needs all the indexes.
  a->SetFont(TextColor(), TextFont());
  a->horizontalAlign = horizontalAlign;
  a->verticalAlign = verticalAlign;
  a->Resolve();
  return a;
}

void ChartTitle::Reset() {
  part.Reset(true, false);
  StrRelease(&text);
  StrEmpty(&text);
}

void ChartTitle::SetText(const EngineString& newText) {
  bool emptyNew = StrIsEmpty(&newText);
  // Setting the same text again keeps the title's rectangle. A different text clears it below,
  // while an empty one drops only the text.
  if (!emptyNew && !StrIsEmpty(&text) && StrEqual(&text, &newText)) return;
  if (emptyNew) {
    StrRelease(&text);
    StrEmpty(&text);
    return;
  }
  StrAssign(&text, &newText);
  part.position.ClearRect();
}

void ChartLegend::Reset() {
  // Unlike the title, the legend keeps the default fill and line.
  part.Reset(false, false);
  position = kLegendRight;
  width = kLegendDefaultSizePoints;
  height = kLegendDefaultSizePoints;
  shown = 0;
}

void ChartLegend::SetPosition(int32_t code) {
  // A code outside the range from bottom to left falls back to right.
  position = code >= kLegendBottom && code <= kLegendLeft ? int16_t(code) : int16_t(kLegendRight);
}

void ChartLegend::SetShown(bool flag) {
  shown = flag;
  if (flag) {
    // Showing the legend puts it back on the right, so SetPosition() has to come after
    // SetShown(true). Hiding leaves the position alone.
    position = kLegendRight;
    part.position.ClearRect();
  }
}
