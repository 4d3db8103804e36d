#include "slides/ppt/freeform_geometry.h"

#include <cstring>

#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_geometry.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kFreeformType = 206;
// The geometry box of a shape that gives none.
constexpr int32_t kGeometrySpan = 21600;
constexpr int32_t kFramePoints = 2;

// A complex property's bytes in a buffer of the engine heap (MemFree it);
// null when the property has none or the stream cannot give them.
uint8_t* ComplexBytes(const OfficeArtPropertySet* props, PptStream* s, int32_t id, uint32_t* length) {
  *length = 0;
  const uint32_t n = PptPropertyComplexLength(props, id);
  if (n == 0 || n > s->size || !PptPropertySeekComplex(props, id, s)) return nullptr;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(n));
  if (!bytes) return nullptr;
  if (s->Read(bytes, int32_t(n)) != int32_t(n)) {
    MemFree(bytes);
    s->TakeError();
    return nullptr;
  }
  *length = n;
  return bytes;
}

// Points and kinds into the shape's buffers; both empty when they cannot grow.
void StoreChain(QbShape* shape, const OfficeArtChain& chain) {
  if (shape->vertices.Resize(chain.pointCount * 8) && shape->segments.Resize(chain.kindCount * 4)) {
    std::memcpy(shape->vertices.At(0), chain.points, size_t(chain.pointCount) * 8);
    std::memcpy(shape->segments.At(0), chain.kinds, size_t(chain.kindCount) * 4);
  } else {
    shape->vertices.Resize(0);
    shape->segments.Resize(0);
  }
  shape->vertexCount = 0;
}

// One figure of the shape's chain (its points from v0 before v1, its kinds
// from k0 before k1) with the shape's frame points, so that it lies where
// it lies in the whole.
bool FigureChain(const QbShape* shape, int32_t v0, int32_t v1, int32_t k0, int32_t k1, OfficeArtChain* out) {
  const int32_t points = v1 - v0, kinds = k1 - k0;
  const int32_t frame = shape->vertices.Size() / 8 - kFramePoints;
  out->points = static_cast<int32_t*>(MemAlloc(size_t(points + kFramePoints) * 8));
  out->kinds = static_cast<int32_t*>(MemAlloc(size_t(kinds) * 4));
  if (!out->points || !out->kinds) return false;
  std::memcpy(out->points, shape->vertices.At(v0 * 8), size_t(points) * 8);
  std::memcpy(out->points + 2 * points, shape->vertices.At(frame * 8), size_t(kFramePoints) * 8);
  std::memcpy(out->kinds, shape->segments.At(k0 * 4), size_t(kinds) * 4);
  out->pointCount = out->pointCapacity = points + kFramePoints;
  out->kindCount = out->kindCapacity = kinds;
  return true;
}

}  // namespace

void PptReadGeometry(PptReaderContext* ctx, PptStream* s, QbShape* shape, DynArray* figures) {
  const uint32_t back = s->Tell();
  uint32_t vertexLength = 0, segmentLength = 0;
  uint8_t* vertexBytes = ComplexBytes(&ctx->props, s, OfficeArt::kVertices, &vertexLength);
  uint8_t* segmentBytes = vertexBytes ? ComplexBytes(&ctx->props, s, OfficeArt::kSegmentInfo, &segmentLength) : nullptr;
  s->Seek(back);
  OfficeArtArray vertices, segments;
  const bool haveSegments = OfficeArtReadArray(segmentBytes, segmentLength, &segments);
  OfficeArtChain chain;
  if (OfficeArtReadArray(vertexBytes, vertexLength, &vertices) &&
      OfficeArtBuildChain(vertices, haveSegments ? &segments : nullptr,
                          int32_t(PptPropertyGet(&ctx->props, OfficeArt::kShapePath, kOfficeArtPathLinesClosed)),
                          &chain)) {
    const int32_t left = int32_t(PptPropertyGet(&ctx->props, OfficeArt::kGeoLeft, 0));
    const int32_t top = int32_t(PptPropertyGet(&ctx->props, OfficeArt::kGeoTop, 0));
    const int32_t right = int32_t(PptPropertyGet(&ctx->props, OfficeArt::kGeoRight, kGeometrySpan));
    const int32_t bottom = int32_t(PptPropertyGet(&ctx->props, OfficeArt::kGeoBottom, kGeometrySpan));
    const int32_t geometry[4] = {left, top, SaturatingSub(right, left), SaturatingSub(bottom, top)};
    OfficeArtChainMap(&chain, geometry, shape->width, shape->height);
    // An axis of the geometry box without extent keeps the vertices' own.
    const bool framed = shape->shapeType == kFreeformType &&
                        OfficeArtChainAddFrame(&chain, geometry[2] ? shape->width : 0, geometry[3] ? shape->height : 0);
    StoreChain(shape, chain);
    // The figures' outlines take the frame of the whole.
    if (framed && figures && figures->Resize(chain.figureCount * 8))
      std::memcpy(figures->At(0), chain.figureStarts, size_t(chain.figureCount) * 8);
  }
  OfficeArtChainFree(&chain);
  MemFree(vertexBytes);
  MemFree(segmentBytes);
}

void PptSplitFigureOutlines(PptSlideHolder* holder, QbShape* shape, const DynArray& figures, QbGroup* parent) {
  const int32_t count = figures.Size() / 8;
  if (count < 2 || shape->shapeType != kFreeformType || shape->line.dashKind == 0) return;
  const int32_t drawn = shape->vertices.Size() / 8 - kFramePoints, kinds = shape->segments.Size() / 4;
  const int32_t* starts = reinterpret_cast<const int32_t*>(figures.Data());
  QbSlide* slide = holder->slide;
  for (int32_t f = 0; f < count; f++) {
    // A figure ends where the next one's move begins.
    const bool last = f + 1 == count;
    const int32_t v0 = starts[2 * f], k0 = starts[2 * f + 1];
    const int32_t v1 = last ? drawn : starts[2 * f + 2], k1 = last ? kinds : starts[2 * f + 3] - 1;
    if (v0 < 0 || v1 > drawn || v1 - v0 < 2 || k0 < 0 || k1 > kinds || k1 <= k0) continue;
    OfficeArtChain chain;
    if (FigureChain(shape, v0, v1, k0, k1, &chain)) {
      slide->NewShape(&slide->shapes, kFreeformType);
      if (QbShape* o = slide->currentShape) {
        o->shapeId = shape->shapeId;
        o->x = shape->x, o->y = shape->y, o->width = shape->width, o->height = shape->height;
        o->Recenter();
        o->rotation = shape->rotation, o->flipH = shape->flipH, o->flipV = shape->flipV;
        o->visible = shape->visible;
        o->line = shape->line;
        o->line.linePattern = shape->line.linePattern ? new QbLinePattern(*shape->line.linePattern) : nullptr;
        StoreChain(o, chain);
        if (parent) parent->AddChild(o);
      }
    }
    OfficeArtChainFree(&chain);
  }
  // The fill keeps the figures' chain but draws no line of its own.
  shape->line.dashKind = 0;
}
