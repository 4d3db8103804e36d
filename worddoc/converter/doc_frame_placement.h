#pragma once
// Where the converter places floating frames: positioned paragraphs,
// positioned tables and drawn shapes, each against its column, margin or
// page; and the page-number placement of a page-number paragraph.
#include <cstdint>

#include "worddoc/converter/doc_page_frames.h"

class DocFrame;
struct DocShapeAnchor;

// Frame placements: what offsetX and offsetY are measured from.
enum : uint8_t { kPlaceFromPage = 0, kPlaceFromMargin = 1, kPlaceFromParagraph = 2 };
enum : uint8_t { kReferencePage = 0, kReferenceMargin = 1, kReferenceColumn = 2 };

// A positioned paragraph's frame (the section is the current one).
void DocPlaceParagraphFrame(DocConverterState* state, const PapProps* pap, const SepProps* sep, DocFrame* frame);
// A positioned table's frame; with relative set, page-referenced positions
// are taken from referenceFrame's box.
void DocPlaceTableFrame(DocConverterState* state, const TapProps* tap, const SepProps* sep, DocFrame* frame,
                        bool relative, const DocFrame* referenceFrame);
// A drawn shape's frame from its anchor; the shape's wrap distances widen
// to the page edges they nearly touch.
void DocPlaceShapeFrame(DocConverterState* state, DocFrame* frame, const DocShapeAnchor* anchor);

struct DocPageNumberRecord {
  int32_t distance;
  uint8_t horizontal, vertical;
};
// The placement of a page number from its paragraph: across the page by
// the frame's position (framed) or the alignment, down it by the anchor: 2.
int32_t DocPageNumberPlacement(DocConverterState* state, const PapProps* pap, DocPageNumberRecord* record);
