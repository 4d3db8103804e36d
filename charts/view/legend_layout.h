#pragma once
// Where a legend's entries go: one column beside the plot, or a grid of
// rows and columns above or below it (or inside a stored legend
// rectangle). Entry places are relative to the legend's top-left corner.
// h is the font height, l the line height, e the entry width (the widest
// text plus twice the font height).
#include <vector>

#include "charts/view/chart_box.h"

struct LegendEntryPlace {
  ChartBox key;  // the key symbol
  int32_t textX = 0;
  int32_t baseline = 0;
};

struct LegendGridShape {
  int32_t rows = 0, columns = 0;
};

// Rows and columns of n entries of width e in a width: as many per row as
// fit, at least one. A width or entry width of 0 puts every entry in one row.
LegendGridShape LegendGridShapeFor(int32_t n, int32_t width, int32_t e);

// One column: the legend's size and the entry places.
void LegendColumnLayout(int32_t n, int32_t h, int32_t l, int32_t e, ChartBox* size, std::vector<LegendEntryPlace>* places);

// A grid inside a legend of the given size.
void LegendGridLayout(int32_t n, int32_t h, int32_t l, int32_t e, int32_t width, int32_t height,
                      std::vector<LegendEntryPlace>* places);

// The side of a key symbol for a font height.
int32_t LegendKeySize(int32_t h);
