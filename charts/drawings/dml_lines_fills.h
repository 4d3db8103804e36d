#pragma once
// DrawingML lines and fills onto the workbook's pens and brushes, for the
// shapes of .xlsx drawings and the formats of DrawingML charts. Colours
// resolve through the workbook's theme colours; each resolved colour joins
// the palette as a new entry.
#include <cstdint>

#include "ooxml/dml/dml_colour.h"

class DmlLine;
class DmlShapeProps;
class XlsBrush;
class XlsDocument;
class XlsPalette;
class XlsPen;

// What the converters resolve colours with: the theme's colour scheme (null
// without a theme: scheme colours stay unresolved) and the palette that
// takes every resolved colour as a new entry.
struct XlsxColourContext {
  const ThemeColourScheme* scheme = nullptr;
  XlsPalette* palette = nullptr;
};

// The context of the document's theme and palette.
XlsxColourContext XlsxColourContextOf(XlsDocument* doc);
// The palette index of a solid fill's colour; -1 when it does not resolve
// (a scheme colour without a theme, or the style placeholder).
int32_t XlsxSolidColour(const XlsxColourContext& colours, const DmlSolidFill* holder);
// The colour a fill stands for: a solid fill's, a gradient's first stop, a
// pattern's foreground; -1 when none resolves.
int32_t XlsxFillColour(const XlsxColourContext& colours, DmlFill* fill);
// The line into a pen (dash, width in twips, colour, arrowheads); a line
// without fill gives style 255; nothing without a line.
void XlsxApplyLine(const XlsxColourContext& colours, XlsPen* pen, const DmlLine* line);
// The fill into a brush (solid, gradient, pattern); nothing without a fill.
void XlsxApplyFill(const XlsxColourContext& colours, XlsBrush* brush, DmlFill* fill);
// Shape properties into a brush and a pen: no line (style 255) and no
// fill (kind 0) when the properties have none; nothing without properties.
void XlsxApplyShapeStyle(DmlShapeProps* props, const XlsxColourContext& colours, XlsBrush* brush, XlsPen* pen);
