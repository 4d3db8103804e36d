#pragma once
// The drawing group's shape id clusters, master shapes found by id, and the
// property set of the shape being read (its own FOPT merged with its master
// shape's).
#include <cstdint>

#include "slides/ppt/reader_context.h"

// Always true.
bool PptReadDrawingGroup(PptReaderContext* ctx);
void PptReadShapeIdClusters(PptReaderContext* ctx, uint32_t position);
// Positions the stream at the OfficeArtSpContainer of the shape id.
bool PptSeekShapeById(PptReaderContext* ctx, PptStream* s, uint32_t shapeId);
// The FOPT at the stream position into the context's set, the master
// shape's merged in, the rotation set; the position is restored.
void PptReadShapeProperties(PptReaderContext* ctx, PptStream* s);
// The current shape container's FOPT (from the shape index), else the
// defaults with rotation 0.
void PptReadShapeOpt(PptReaderContext* ctx, PptStream* s);
