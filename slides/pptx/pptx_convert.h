#pragma once
// Conversion of collected DrawingML nodes into slide-model shapes: shape
// types, boxes, fills, lines, shadows, pictures, text and tables.
#include <cstdint>
#include <vector>

#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml/dml_table.h"
#include "slides/model/slide_model.h"
#include "slides/pptx/pptx_slide.h"

// Colours of the theme's fill and background fill style lists: a fill
// reference of idx 1..999 names entry idx - 1 of the fill styles, 1001 and
// above entry idx % 1000 - 1 of the background fill styles; 0 and 1000 none.
DmlFill* PptxStyleFill(const DmlTheme* theme, int32_t idx);
DmlLine* PptxStyleLine(const DmlTheme* theme, int32_t idx);

// A resolved colour: 1 when the fill gave one. A gradient gives the mean
// of its colours along its length.
int PptxResolveFill(DmlFill* fill, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours, QbRgb* out,
                    uint8_t* alpha);

// Every stop of a gradient (up to the model's cap) resolved, in document
// order, with its angle or path and focus (pptx_gradient.cpp); false when it
// has no stop.
bool PptxGradientStops(DmlGradientFill* g, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours,
                       QbGradientColours* out);
// The mean colour (and alpha) along a gradient, for what shows one colour
// or one opacity only.
bool PptxGradientMean(DmlGradientFill* g, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours, QbRgb* out,
                      uint8_t* alpha);

// The turns and mirrorings of the groups above a shape, composed into one
// map of slide twips: p -> (a b; c d) p + (tx, ty), whose linear part is a
// turn of `angle` degrees after a horizontal mirroring when `mirrored`.
struct PptxGroupMap {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  int32_t angle = 0;
  bool mirrored = false;
  bool identity = true;
  // This map after a group's own flips and rotation about its centre (the
  // group's map applies first, as it lies inside the groups of this one).
  PptxGroupMap Then(int32_t centreX, int32_t centreY, int32_t rotation, bool flipH, bool flipV) const;
  // Moves the shape's centre and turns or mirrors its rotation and flips.
  void Apply(QbShape* shape) const;
};

// The free polygon's segment kinds for a custom geometry's paths, the
// number of vertices they walk, and where each figure of the chain starts:
// its first vertex, its first kind, and the points of the move that led to
// it (a move of n points is n straight segments ending at the figure).
struct PptxFigure {
  int64_t firstVertex, firstKind, movePoints;
};
struct PptxPolygonPlan {
  std::vector<int32_t> kinds;
  std::vector<PptxFigure> figures;
  int64_t points = 0;
};
PptxPolygonPlan PptxPlanCustomGeometry(const DmlCustomGeometry* geometry);
// A custom geometry as the free polygon's vertices and segment kinds, the
// shape's box fitted to them; consumes the geometry's paths.
void PptxApplyCustomGeometry(QbShape* shape, DmlCustomGeometry* geometry);
// With more than one figure and a line: the shape keeps the fill and loses
// its line, and one outline-only polygon per figure follows it.
void PptxSplitFigureOutlines(PptxSlide* slide, QbShape* shape, const PptxPolygonPlan& plan);

// Turns every collected node into shapes, in order.
void PptxBuildShapes(PptxSlide* slide, const std::vector<PptxNodeItem>& nodes);

// The first kept placeholder of the entry matching type, index and size.
DmlShapeNode* PptxFindPlaceholder(const PptxSlideEntry* entry, int32_t type, int32_t index, int32_t size);

void PptxApplyLine(QbShape* shape, const DmlLine* own, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours);
bool PptxApplyFill(QbShape* shape, const PptxSlide* slide, DmlFill* own, const DmlStyleRef* ref, bool ownColours);
// Converts a fill into a new model fill (background, table cells); null for none.
QbFill* PptxMakeFill(DmlFill* fill, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours);

// Text of a shape node (inheritance through layout, master and defaults).
void PptxConvertText(QbShape* shape, PptxSlide* slide, DmlShapeNode* node, bool fromLayout);
// Text of a table cell.
void PptxConvertCellText(QbShape* shape, PptxSlide* slide, const DmlTableCell* cell, const DmlListStyle* listStyle,
                         const DmlTableCellText& styleText);
// The cells and borders of a table frame; false when it holds no table.
bool PptxTable(PptxSlide* slide, DmlGraphicFrameNode* frame);
