#pragma once
// A shape's free-form geometry (its vertices and segment information) as
// the free polygon's chain in the slide model, and the outlines of a
// free-form of several figures.
#include "runtime/containers/byte_buffer.h"
#include "slides/ppt/slide_build.h"

// The chain's vertices (twips in the shape's box: the geometry box spans
// it) and segment kinds into the shape; a free-form (206) also gets the
// two frame points that keep its figures in place (see
// runtime/formats/office_art_geometry.h). With figures given, it receives
// the first vertex and first kind of every figure, as int32 pairs.
void PptReadGeometry(PptReaderContext* ctx, PptStream* s, QbShape* shape, DynArray* figures = nullptr);
// A free-form of several figures reaches each figure by a straight segment
// that its outline would show: with a line, it keeps its fill and loses its
// line, and an outline-only free-form per figure follows it (in the parent
// group too, which maps it with the shape).
void PptSplitFigureOutlines(PptSlideHolder* holder, QbShape* shape, const DynArray& figures, QbGroup* parent);
