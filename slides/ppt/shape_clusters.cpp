/*
 * Finds shapes by their id and loads the property set of the shape being read. PptReadDrawingGroup
 * goes from the document record down to the cluster table and stores it in the context.
 * PptSeekShapeById needs that table and ctx->drawings to get from an id to a drawing's offset,
 * then searches the drawing's containers. PptReadShapeOpt relies on ctx->shapeChildren having been
 * built for the current shape, and leaves its result in ctx->props and ctx->rotation.
 */
#include "slides/ppt/shape_clusters.h"

#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kShapesPerCluster = 1024;
constexpr int32_t kMaxSearchDepth = 64;
constexpr uint32_t kFullTurn = 0x168FFFF;

uint32_t ClampedEnd(const PptStream* s, const PptRecordHeader& h) { return h.End() > s->size ? s->size : h.End(); }

// Depth-first over the containers below position up to end.
bool FindShape(PptStream* s, uint32_t end, uint32_t shapeId, int32_t depth) {
  PptRecordHeader h;
  while (!s->error && s->Tell() + kRecordHeaderSize <= end) {
    if (!PptReadRecordHeader(s, &h)) return false;
    // A child's end is held within its parent's, so a wrong length cannot lead the search into
    // records outside the container.
    const uint32_t next = ClampedEnd(s, h) > end ? end : ClampedEnd(s, h);
    if (h.type == OfficeArt::kSpContainer) {
      PptRecordHeader fsp;
      // PptFindChild leaves the stream at the body of the record, whose first 32-bit value is the
      // shape id.
      if (PptFindChild(s, OfficeArt::kFsp, next, &fsp, 0) && s->U32() == shapeId && !s->error) {
        s->Seek(h.offset);
        return true;
      }
    } else if (h.IsContainer() && depth < kMaxSearchDepth) {
      if (FindShape(s, next, shapeId, depth + 1)) return true;
    }
    if (next <= h.offset) return false;
    // Needed after a descent as well, since a failed search in a child can leave the stream
    // anywhere inside it.
    s->Seek(next);
  }
  return false;
}

}  // namespace

void PptReadShapeIdClusters(PptReaderContext* ctx, uint32_t position) {
  PptStream* s = &ctx->doc;
  s->Seek(position);
  PptRecordHeader dgg;
  if (!PptReadRecordHeader(s, &dgg)) return;
  PptRecordHeader block;
  if (!PptFindChild(s, OfficeArt::kFdggBlock, ClampedEnd(s, dgg), &block, 0)) return;
  ctx->maxShapeId = s->U32();
  const uint32_t field = s->U32();
  s->U32();  // saved shapes
  ctx->savedDrawings = s->U32();
  if (s->error) return;
  // The count is one more than the number of pairs. Four 32-bit values plus 8 bytes a pair make
  // the length: a count of 3 means 2 pairs, 16 + 16 = 32 = (3 + 1) * 8.
  if (field >= 3 && uint64_t(block.length) == (uint64_t(field) + 1) * 8) {
    const uint32_t n = field - 1;
    auto* table = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * 2 * size_t(n)));
    if (!table) return;
    for (uint32_t i = 0; i < 2 * n; i++) table[i] = s->U32();
    if (s->error) {
      MemFree(table);
      return;
    }
    // The old table goes only once the new one has been read in full.
    MemFree(ctx->clusters);
    ctx->clusters = table;
    ctx->clusterCount = n;
  }
}

bool PptReadDrawingGroup(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  PptRecordHeader doc;
  if (PptReadDocumentHeader(ctx, &doc)) {
    const uint32_t end = ClampedEnd(s, doc);
    PptRecordHeader group, dgg;
    s->Seek(doc.Body());
    if (PptFindChild(s, kRtDrawingGroup, end, &group, 0) &&
        PptFindChild(s, OfficeArt::kDggContainer, ClampedEnd(s, group), &dgg, 0))
      PptReadShapeIdClusters(ctx, dgg.offset);
  }
  s->TakeError();
  return true;
}

bool PptSeekShapeById(PptReaderContext* ctx, PptStream* s, uint32_t shapeId) {
  if (!ctx->clusters) return false;
  // Ids 1024 to 2047 give cluster 0 and 3073 gives 2. An id below 1024 wraps to 0xFFFFFFFF and
  // fails the range test.
  const uint32_t cluster = shapeId / kShapesPerCluster - 1;
  if (cluster >= ctx->clusterCount) return false;
  const uint32_t drawingId = ctx->clusters[2 * cluster];
  const uint32_t offset = SortedPairMapGet(&ctx->drawings, drawingId);
  if (!offset) return false;
  const uint32_t back = s->Tell();
  s->Seek(offset);
  PptRecordHeader dg;
  if (PptReadRecordHeader(s, &dg) && FindShape(s, ClampedEnd(s, dg), shapeId, 0)) return true;
  s->TakeError();
  s->Seek(back);
  return false;
}

void PptReadShapeProperties(PptReaderContext* ctx, PptStream* s) {
  const uint32_t back = s->Tell();
  PptReadPropertySet(s, &ctx->props);
  if (PptPropertyIsSet(&ctx->props, OfficeArt::kMasterShape)) {
    const uint32_t masterId = ctx->props.values[OfficeArt::kMasterShape];
    if (PptSeekShapeById(ctx, s, masterId)) {
      PptRecordHeader sp, opt;
      if (PptReadRecordHeader(s, &sp) && PptFindChild(s, OfficeArt::kFopt, ClampedEnd(s, sp), &opt, 0)) {
        // The master's set is read into a temporary one, because ctx->props already holds the
        // shape's own values for the merge.
        auto* master = static_cast<OfficeArtPropertySet*>(MemAlloc(sizeof(OfficeArtPropertySet)));
        if (master) {
          PptPropertySetInit(master, true);
          s->Seek(opt.offset);
          PptReadPropertySet(s, master);
          PptMergeMasterProperties(&ctx->props, master);
          PptPropertySetFree(master);
          MemFree(master);
        }
      }
    }
  }
  const uint32_t r = PptPropertyGet(&ctx->props, OfficeArt::kRotation, 0);
  // Signed 16.16 degrees, fraction dropped: 0x5A0000 gives 90. 360 stays 360, while 361 becomes 1.
  int32_t degrees = int32_t(r) / 65536;
  if (int32_t(r) > int32_t(kFullTurn)) degrees -= 360;
  ctx->rotation = degrees;
  s->TakeError();
  s->Seek(back);
}

void PptReadShapeOpt(PptReaderContext* ctx, PptStream* s) {
  PptRecordHeader* opt = PptRecordIndexFind(&ctx->shapeChildren, OfficeArt::kFopt, kFindFromFirst);
  if (!opt) {
    // The set is shared by successive shapes, so without a reset the previous shape's properties
    // would show up here.
    PptPropertySetReset(&ctx->props);
    ctx->rotation = 0;
    return;
  }
  const uint32_t back = s->Tell();
  s->Seek(opt->offset);
  PptReadShapeProperties(ctx, s);
  s->Seek(back);
}
