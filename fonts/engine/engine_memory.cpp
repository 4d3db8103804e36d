/*
 * Sizes and holds the buffers that glyph loading works in, each kept until a larger one is needed.
 * ReserveWorkArea turns the font header's maxima into rounded limits, makes one block large
 * enough, and cuts it into arrays whose pointers and capacities go into the shared context. The
 * image and scan block also hang from the context, while the font-data pool belongs to the engine
 * instance. No pool copies its old contents when it grows, so pointers taken before a reservation
 * must be fetched again.
 */
#include "fonts/engine/engine_memory.h"

#include <cstring>
#include <new>

#include "fonts/engine/glyph_engine.h"
#include "fonts/outline/auto_hint.h"

namespace {

constexpr int32_t kFixedStates = 72540;
constexpr int32_t kScriptAreaTerm = 131584;
constexpr int32_t kWorkAlign = 16;
// Glyph parts one lookup may produce whatever the font's level count
// (the Hangul handlers make up to four).
constexpr int32_t kMinimumParts = 4;
// Level counts beyond this are treated as this many.
constexpr int32_t kMaxLevels = 16;

int32_t RoundUp4(int64_t v) { return int32_t((v + 3) & ~int64_t(3)); }

struct Limits {
  int64_t points, contours, levels, levelData;
};

// Rounding leaves at least 4 spare points and 2 spare contours: 100 points become 104, and 5
// contours become 8. A level count of zero counts as 1, and negative level data as none.
Limits LimitsOf(const GlyphEngine* e) {
  Limits l;
  l.points = (int64_t(e->header.maxPoints) + 7) & ~int64_t(3);
  l.contours = (int64_t(e->header.maxContours) + 3) & ~int64_t(1);
  l.levels = e->header.levelCount ? e->header.levelCount : 1;
  if (l.levels > kMaxLevels) l.levels = kMaxLevels;
  l.levelData = RoundUp4(e->header.levelDataSize < 0 ? 0 : e->header.levelDataSize);
  return l;
}

// Moves the cursor up to a 16-byte boundary, then past count elements. It checks no end, so
// CarvedSize has to cover what ReserveWorkArea carves.
template <typename T>
T* Carve(uint8_t*& cursor, int64_t count) {
  cursor = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(cursor) + 15) & ~uintptr_t(15));
  T* p = reinterpret_cast<T*>(cursor);
  cursor += sizeof(T) * count;
  return p;
}

// Bytes the carved arrays need (besides the component data, which takes
// whatever is left).
int64_t CarvedSize(const Limits& l) {
  int64_t parts = (l.levels < kMinimumParts ? kMinimumParts : l.levels) + 1;
  // Must be kept in step with the Carve calls in ReserveWorkArea: an array added there needs its
  // bytes here. The term 16 * points is the four int32_t coordinate arrays, and the constant terms
  // absorb the up to 15 bytes each Carve may skip.
  return 16 * 12 + sizeof(GlyphLevelStack) + parts * sizeof(GlyphPart) + l.levels * l.levelData +
         2 * l.contours + l.points + 16 * l.points + sizeof(FT_Vector) * l.points +
         sizeof(short) * l.contours + l.points + kScriptMapSize + 4096;
}

// Releases the work area and forgets the arrays carved from it.
void ForgetWorkArea(GlyphEngineContext* c) {
  if (c->work && c->workOwned) c->store->release(c->work);
  c->work = nullptr;
  c->workSize = 0;
  c->levels = nullptr;
  c->levelCapacity = c->levelDataSize = 0;
  c->pointCapacity = c->contourCapacity = 0;
  c->componentData = nullptr;
  c->componentDataSize = 0;
  AutoHintAttach(c, nullptr, true);
}

}  // namespace

int32_t WorkAreaSize(const GlyphEngine* e) {
  Limits l = LimitsOf(e);
  int64_t P = l.points, C = l.contours, L = l.levels, I = l.levelData;
  int64_t size;
  if (HeaderIsTrueType(e->header)) {
    int64_t a = 17 * P + 2 * C, b = 2 * C + 9 * P + 32 * L + kScriptAreaTerm;
    // Contours weigh the same in a and b, so points decide: with one level, a is the larger only
    // above 16452 points.
    size = (a > b ? a : b) + (I + 20) * L + 200 * P + kFixedStates;
  } else {
    size = AutoHintMemorySize(e);
  }
  size = (size + kWorkAlign - 1) & ~int64_t(kWorkAlign - 1);
  return size > 0x7FFFFFF0 ? 0x7FFFFFF0 : int32_t(size);
}

int ReserveWorkArea(GlyphEngine* e) {
  GlyphEngineContext* c = e->context;
  Limits l = LimitsOf(e);
  int64_t want = WorkAreaSize(e);
  int64_t carved = CarvedSize(l);
  // The estimate may fall short of the carved arrays, so their sum plus 1024 bytes is the least
  // taken; what is left over goes to component data.
  if (want < carved + 1024) want = carved + 1024;
  if (want > 0x7FFFFFF0) return 0;
  bool fresh = false;
  if (!c->work || c->workSize < want) {
    if (want < kWorkAreaFloor) want = kWorkAreaFloor;
    uint8_t* block = static_cast<uint8_t*>(c->store->alloc(int32_t(want)));
    if (!block && c->work && c->workOwned) {
      // Nothing in the old block outlives the carving below, so a face
      // larger than the floor may take its place when no room is beside it.
      ForgetWorkArea(c);
      block = static_cast<uint8_t*>(c->store->alloc(int32_t(want)));
    }
    if (!block) return 0;
    // After ForgetWorkArea the work pointer is null, so the old block is not released twice.
    if (c->work && c->workOwned) c->store->release(c->work);
    c->work = block;
    c->workSize = int32_t(want);
    c->workOwned = 1;
    fresh = true;
  }
  // Carve for the current limits (the block may be larger than needed).
  uint8_t* cursor = c->work;
  uint8_t* end = c->work + c->workSize;
  int64_t parts = (l.levels < kMinimumParts ? kMinimumParts : l.levels) + 1;
  c->levels = Carve<GlyphLevelStack>(cursor, 1);
  std::memset(c->levels, 0, sizeof(GlyphLevelStack));
  c->levels->parts = Carve<GlyphPart>(cursor, parts);
  c->levels->capacity = int32_t(parts);
  uint8_t* buffers = Carve<uint8_t>(cursor, l.levels * l.levelData);
  c->levels->bufferEnd = buffers + l.levels * l.levelData;
  c->levels->parts[0].buffer = buffers;
  c->levelCapacity = int32_t(l.levels);
  c->levelDataSize = int32_t(l.levelData);
  c->pointCapacity = int32_t(l.points);
  c->contourCapacity = int32_t(l.contours);
  c->contourEnds = Carve<int16_t>(cursor, l.contours);
  c->tags = Carve<uint8_t>(cursor, l.points);
  c->x = Carve<int32_t>(cursor, l.points);
  c->y = Carve<int32_t>(cursor, l.points);
  c->unhintedX = Carve<int32_t>(cursor, l.points);
  c->unhintedY = Carve<int32_t>(cursor, l.points);
  c->renderPoints = Carve<FT_Vector>(cursor, l.points);
  c->renderContours = Carve<short>(cursor, l.contours);
  c->renderTags = Carve<char>(cursor, l.points);
  uint8_t* scriptMap = Carve<uint8_t>(cursor, kScriptMapSize);
  // A count of zero only aligns the cursor, so the component data starts here and runs to the
  // block's end.
  c->componentData = Carve<uint8_t>(cursor, 0);
  c->componentDataSize = cursor < end ? uint32_t(end - cursor) : 0;
  AutoHintAttach(c, scriptMap, fresh);
  return 1;
}

uint8_t* ReserveImage(GlyphEngineContext* c, int32_t n) {
  if (n < 0) return nullptr;
  int32_t want = (n + 3) & ~3;
  if (want == 0) want = 4;
  if (!c->image || c->imageSize < want) {
    uint8_t* block = static_cast<uint8_t*>(c->store->alloc(want));
    // The old image is still in place and its size still true when the allocation fails, since it
    // is released only after a new block exists.
    if (!block) return nullptr;
    if (c->image && c->imageOwned) c->store->release(c->image);
    c->image = block;
    c->imageSize = want;
    c->imageOwned = 1;
  }
  return c->image;
}

uint8_t* ReserveScanBlock(GlyphEngineContext* c, int32_t n) {
  if (n < 0) return nullptr;
  int32_t want = (n + 15) & ~15;
  if (want == 0) want = 16;
  if (!c->scanBlock || c->scanBlockSize < want) {
    uint8_t* block = static_cast<uint8_t*>(c->store->alloc(want));
    if (!block) return nullptr;
    if (c->scanBlock) c->store->release(c->scanBlock);
    c->scanBlock = block;
    c->scanBlockSize = want;
  }
  return c->scanBlock;
}

uint8_t* ReserveDataPool(GlyphEngine* e, int32_t n) {
  int32_t want = (n + 3) & ~3;
  if (want <= 0) want = 4;
  if (!e->dataPool || e->dataPoolSize < want) {
    // The pool is filled anew whenever it is reserved, so the old block goes
    // first: a larger face then needs only its own size free in the arena.
    if (e->dataPool && e->dataPoolOwned) e->store->release(e->dataPool);
    // Cleared before the allocation, so that a failure leaves an empty pool rather than a pointer
    // to the released block.
    e->dataPool = nullptr;
    e->dataPoolSize = 0;
    uint8_t* block = static_cast<uint8_t*>(e->store->alloc(want));
    if (!block) return nullptr;
    e->dataPool = block;
    e->dataPoolSize = want;
    e->dataPoolOwned = 1;
  }
  return e->dataPool;
}

// Pointers and sizes are reset along with the release, so a second call finds nothing to free and
// a later reservation allocates anew.
void ReleaseContextPools(GlyphEngineContext* c) {
  ForgetWorkArea(c);
  if (c->image && c->imageOwned) c->store->release(c->image);
  if (c->scanBlock) c->store->release(c->scanBlock);
  c->scanBlock = nullptr;
  c->scanBlockSize = 0;
  c->image = nullptr;
  c->imageSize = 0;
}
