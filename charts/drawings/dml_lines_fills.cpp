// DrawingML lines and fills onto the workbook's pens and brushes: every
// resolved colour joins the palette as a new entry.
#include "charts/drawings/dml_lines_fills.h"

#include "ooxml/dml/dml_colour.h"
#include "ooxml/dml/dml_fill.h"
#include "ooxml/dml/dml_line.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "pagemodel/core/line_ends.h"
#include "workbook/model/palette.h"
#include "workbook/model/xls_document.h"
#include "workbook/model/xls_pen.h"

namespace {

// Line widths: EMU per twip (12700 EMU to the point, 20 twips to the point).
constexpr int32_t kEmuPerTwip = 635;
// The widest DrawingML line, 1584 points, in twips.
constexpr int32_t kMaxLineTwips = 31680;
constexpr int32_t kMaxLineEmu = kMaxLineTwips * kEmuPerTwip;
// Brush kind of a DrawingML gradient.
constexpr int32_t kGradientBrush = 70;
// Fill kinds of the shape tree.
constexpr int32_t kFillSolid = 1, kFillGradient = 3, kFillPattern = 5;

// A colour as a new palette entry; -1 when it does not resolve (a scheme
// colour without a theme, or the style placeholder).
int32_t ResolveColour(const XlsxColourContext& x, DmlColour* colour) {
  if (!colour || !x.palette) return -1;
  uint8_t r = 0, g = 0, b = 0;
  if (colour->kind == kDmlSchemeColour) {
    if (!x.scheme || colour->IsPlaceholder() || !x.scheme->ResolveName(colour->name, &r, &g, &b, nullptr))
      return -1;
    colour->ApplyTransforms(&r, &g, &b);
  } else if (!colour->Resolve(&r, &g, &b, x.scheme, nullptr)) {
    return -1;
  }
  return XlsPaletteAppendRgb(x.palette, r, g, b);
}

}  // namespace

int32_t XlsxSolidColour(const XlsxColourContext& x, const DmlSolidFill* holder) {
  return holder ? ResolveColour(x, holder->colour) : -1;
}

int32_t XlsxFillColour(const XlsxColourContext& x, DmlFill* fill) {
  if (!fill) return -1;
  switch (fill->kind) {
    case kFillSolid: return XlsxSolidColour(x, static_cast<DmlSolidFill*>(fill));
    case kFillGradient: {
      auto* g = static_cast<DmlGradientFill*>(fill);
      return g->stops.Count() ? XlsxSolidColour(x, g->stops[0]->holder) : -1;
    }
    case kFillPattern: return XlsxSolidColour(x, static_cast<DmlPatternFill*>(fill)->foreground);
    default: return -1;
  }
}


namespace {

int16_t PenStyleOfDash(int32_t dash) {
  // The reader's numbering: 0 none given, then dash, dashDot, dot, lgDash,
  // lgDashDot, lgDashDotDot, solid, sysDash, sysDashDot, sysDashDotDot, sysDot.
  static const int16_t kStyles[12] = {1, 4, 5, 2, 6, 7, 8, 1, 6, 7, 7, 1};
  return dash >= 0 && dash < 12 ? kStyles[dash] : 4;
}

// The reader's arrowhead types (arrow 1, diamond 2, oval 3, stealth 4,
// triangle 5) as the drawing objects' kinds.
int32_t ArrowKind(int32_t type) {
  static const int32_t kKinds[6] = {0, 2, 4, 5, 3, 1};
  return type >= 0 && type < 6 ? kKinds[type] : 0;
}

// Width and length classes: the reader counts large 0, medium 1, small 2.
int32_t ArrowSize(const DmlLineEnd* e) {
  auto cls = [](int32_t v) { return v == 0 ? 2 : v == 1 ? 1 : 0; };
  return 3 * cls(e->width) + cls(e->length);
}

}  // namespace

XlsxColourContext XlsxColourContextOf(XlsDocument* doc) {
  XlsxColourContext x;
  x.scheme = doc ? doc->ThemeColours() : nullptr;
  x.palette = doc ? &doc->palette : nullptr;
  return x;
}

void XlsxApplyLine(const XlsxColourContext& colours, XlsPen* pen, const DmlLine* line) {
  if (!line || !pen) return;
  if (line->noFill) {
    pen->style = kXlsPenNone;
    return;
  }
  pen->style = PenStyleOfDash(line->presetDash);
  // Pens hold twips, as the .xls reader's do; one pixel at the least.
  if (line->width >= 0) {
    // Held at the widest line before rounding, so a width near the int32
    // limit cannot overflow the rounding add.
    const int32_t emu = line->width > kMaxLineEmu ? kMaxLineEmu : line->width;
    pen->width = (emu + kEmuPerTwip / 2) / kEmuPerTwip;
  }
  int32_t c = XlsxFillColour(colours, line->fill);
  if (c >= 0) pen->colour = c;
  if (line->headEnd || line->tailEnd) {
    if (!pen->lineEnds) pen->lineEnds = new LineEnds;
    if (const DmlLineEnd* e = line->headEnd) {
      pen->lineEnds->startKind = ArrowKind(e->type);
      pen->lineEnds->startSize = ArrowSize(e);
    }
    if (const DmlLineEnd* e = line->tailEnd) {
      pen->lineEnds->endKind = ArrowKind(e->type);
      pen->lineEnds->endSize = ArrowSize(e);
    }
    if (pen->lineEnds->IsNone()) pen->ReleaseLineEnds();
  }
}

void XlsxApplyFill(const XlsxColourContext& colours, XlsBrush* brush, DmlFill* fill) {
  if (!fill || !brush) return;
  switch (fill->kind) {
    case kFillSolid: {
      int32_t c = XlsxFillColour(colours, fill);
      if (c >= 0) brush->foreColour = c;
      brush->kind = kXlsBrushSolid;
      return;
    }
    case kFillGradient: {
      auto* g = static_cast<DmlGradientFill*>(fill);
      int32_t style = 0, variant = 0;
      DmlGradientGetStyle(g, &style, &variant);
      brush->kind = kGradientBrush;
      brush->gradientStyle = style;
      brush->gradientVariant = variant;
      int32_t last = -1;
      if (g->stops.Count()) {
        last = XlsxSolidColour(colours, g->stops[0]->holder);
        if (last >= 0) brush->foreColour = last;
      }
      int32_t back = g->stops.Count() >= 2 ? XlsxSolidColour(colours, g->stops[1]->holder) : last;
      if (back >= 0) brush->backColour = back;
      return;
    }
    case kFillPattern: {
      auto* pattern = static_cast<DmlPatternFill*>(fill);
      int32_t fore = XlsxSolidColour(colours, pattern->background);
      int32_t back = XlsxSolidColour(colours, pattern->foreground);
      if (fore >= 0) brush->foreColour = fore;
      if (back >= 0) brush->backColour = back;
      int32_t kind = pattern->preset + 1;
      brush->kind = kind >= kXlsBrushFirstPattern && kind <= kXlsBrushLastPattern ? kind : kXlsBrushSolid;
      return;
    }
    default:
      // A picture fill is the picture of the object, not a brush.
      brush->kind = kXlsBrushNone;
      return;
  }
}

void XlsxApplyShapeStyle(DmlShapeProps* props, const XlsxColourContext& colours, XlsBrush* brush, XlsPen* pen) {
  if (!props) return;
  if (props->line)
    XlsxApplyLine(colours, pen, props->line);
  else if (pen)
    pen->style = kXlsPenNone;
  if (props->fill && !props->noFill)
    XlsxApplyFill(colours, brush, props->fill);
  else if (brush)
    brush->kind = kXlsBrushNone;
}

