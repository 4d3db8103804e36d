/*
 * Keeps the clip mask stack and the byte layers in it. PushLayer adds a zeroed layer, which blocks
 * every position until MarkTop, Set or FillRun opens some, and Allows then asks each layer in
 * turn. A clone points at the same nodes as its original, so the original must keep its layers for
 * as long as the clone is in use. The gap between layerCount and sharedCount tells which layers a
 * record may write through TopLayer and must free.
 */
#include "graphics/canvas/clip_mask.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

// Layers are as large as the target bitmap; refuse sizes whose byte count
// does not fit the 32-bit length.
bool LayerSize(int32_t width, int32_t height, int32_t* length) {
  if (width < 0 || height < 0) return false;
  // The product is taken in 64 bits: 50000 by 50000 is 2500000000, above INT32_MAX, and is
  // refused. A zero side passes with length 0.
  int64_t n = int64_t(width) * height;
  if (n > INT32_MAX) return false;
  *length = int32_t(n);
  return true;
}

}  // namespace

int MaskLayer::Alloc(MaskLayer* layer, int32_t width, int32_t height) {
  int32_t length = 0;
  if (!LayerSize(width, height, &length)) {
    // A refused size still succeeds for a layer that has bytes: it keeps its old size and is only
    // cleared.
    if (layer->bytes == nullptr) return 0;
    Clear(layer);
    return 1;
  }
  if (layer->bytes == nullptr) {
    // A zero length asks for one byte, so that non-null bytes keep meaning an allocated layer.
    uint8_t* bytes = static_cast<uint8_t*>(MemAlloc(size_t(length) + (length == 0)));
    if (bytes == nullptr) return 0;
    layer->bytes = bytes;
    layer->width = width;
    layer->height = height;
    layer->length = length;
  } else if (length != layer->length) {
    // The new block is obtained before the old one is freed, so a failure leaves bytes, size and
    // length matching each other.
    uint8_t* bytes = static_cast<uint8_t*>(MemAlloc(size_t(length) + (length == 0)));
    if (bytes != nullptr) {
      MemFree(layer->bytes);
      layer->bytes = bytes;
      layer->width = width;
      layer->height = height;
      layer->length = length;
    }
  } else {
    // An equal length needs no new block: going from 4 by 6 to 6 by 4 changes only the sides.
    layer->width = width;
    layer->height = height;
  }
  Clear(layer);
  return 1;
}

void MaskLayer::Clear(MaskLayer* layer) {
  if (layer->bytes != nullptr && layer->length > 0) std::memset(layer->bytes, 0, size_t(layer->length));
}

void MaskLayer::Set(MaskLayer* layer, int64_t position, uint8_t value) {
  if (layer->bytes == nullptr || position < 0 || position >= layer->length) return;
  layer->bytes[position] = value;
}

void MaskLayer::FillRun(MaskLayer* layer, int64_t position, int64_t count, uint8_t value) {
  if (layer->bytes == nullptr || position < 0 || position >= layer->length || count <= 0) return;
  // Subtracting avoids the overflow that position + count could have. With length 100, a run of 20
  // from 90 is cut to 10.
  if (count > layer->length - position) count = layer->length - position;
  std::memset(layer->bytes + position, value, size_t(count));
}

void ClipMask::Init(ClipMask* mask) {
  mask->layers = nullptr;
  mask->layerCount = 0;
  mask->sharedCount = 0;
}

int ClipMask::PushLayer(ClipMask* mask, int32_t width, int32_t height) {
  if (mask->layerCount == INT16_MAX) return 0;
  MaskLayer* layer = static_cast<MaskLayer*>(MemAlloc(sizeof(MaskLayer)));
  if (layer == nullptr) return 0;
  // Alloc chooses between a first allocation and a reuse by this pointer, so it must be null
  // before the call.
  layer->bytes = nullptr;
  if (!MaskLayer::Alloc(layer, width, height)) {
    MemFree(layer);
    return 0;
  }
  MaskNode* node = static_cast<MaskNode*>(MemAlloc(sizeof(MaskNode)));
  if (node == nullptr) {
    MemFree(layer->bytes);
    MemFree(layer);
    return 0;
  }
  node->layer = layer;
  node->next = mask->layers;
  mask->layers = node;
  mask->layerCount++;
  return 1;
}

MaskLayer* ClipMask::TopLayer(const ClipMask* mask) {
  // A fresh clone gets null here, which keeps MarkTop from writing into layers that the original
  // owns.
  if (!mask->OwnsLayer() || mask->layers == nullptr) return nullptr;
  return mask->layers->layer;
}

void ClipMask::MarkTop(ClipMask* mask, int64_t position, uint8_t value) {
  MaskLayer* top = TopLayer(mask);
  if (top != nullptr) MaskLayer::Set(top, position, value);
}

int ClipMask::Allows(const ClipMask* mask, int64_t position) {
  for (const MaskNode* node = mask->layers; node != nullptr; node = node->next) {
    const MaskLayer* layer = node->layer;
    // A position outside a layer counts as blocked.
    if (layer->bytes == nullptr || position < 0 || position >= layer->length) return 0;
    if (layer->bytes[position] == 0) return 0;
  }
  return 1;
}

void ClipMask::FreeOwnedLayers(ClipMask* mask) {
  // Owned layers are the newest and sit at the head, so freeing this many stops where the shared
  // ones begin: 5 layers with 3 shared frees 2.
  int owned = mask->layerCount - mask->sharedCount;
  while (owned-- > 0 && mask->layers != nullptr) {
    MaskNode* node = mask->layers;
    mask->layers = node->next;
    if (node->layer->bytes != nullptr) MemFree(node->layer->bytes);
    MemFree(node->layer);
    MemFree(node);
    mask->layerCount--;
  }
}

ClipMask* ClipMaskClone(const ClipMask* mask) {
  ClipMask* clone = ClipMaskCreate();
  if (clone == nullptr) return nullptr;
  clone->layers = mask->layers;
  clone->layerCount = mask->layerCount;
  // Everything present now counts as shared, including layers the original itself shares.
  clone->sharedCount = mask->layerCount;
  return clone;
}

void ClipMaskFree(ClipMask* mask) { ClipMask::FreeOwnedLayers(mask); }

ClipMask* ClipMaskCreate() {
  ClipMask* mask = static_cast<ClipMask*>(MemAlloc(sizeof(ClipMask)));
  if (mask != nullptr) ClipMask::Init(mask);
  return mask;
}

void ClipMaskDestroy(ClipMask* mask) {
  if (mask == nullptr) return;
  ClipMask::FreeOwnedLayers(mask);
  MemFree(mask);
}
