#pragma once
// Clip masks: a stack of byte layers of the target's size. A position may be
// painted only where every layer holds a non-zero byte, so each pushed layer
// narrows the visible area. A clone shares all layers of its original (they
// stay owned by the original) and owns only what is pushed onto it later, so
// a saved clip state can be restored exactly by reinstalling the original.
#include <cstdint>

struct MaskLayer {
  uint8_t* bytes;  // engine heap; 0 blocks a position, anything else allows it
  int32_t width;
  int32_t height;
  int32_t length;  // width * height

  // A layer without bytes gets width*height zeroed bytes; one with bytes is
  // reallocated to that size (keeping its old bytes and size when that fails)
  // and cleared. 0 only when a layer without bytes cannot get them.
  static int Alloc(MaskLayer* layer, int32_t width, int32_t height);
  static void Clear(MaskLayer* layer);
  static void Set(MaskLayer* layer, int64_t position, uint8_t value);
  // Sets count bytes from position, cut at the length.
  static void FillRun(MaskLayer* layer, int64_t position, int64_t count, uint8_t value);
};

struct MaskNode {
  MaskLayer* layer;
  MaskNode* next;  // older layer
};

struct ClipMask {
  MaskNode* layers;     // newest first
  int16_t layerCount;   // all layers in the list
  int16_t sharedCount;  // the oldest ones, owned by the record this was cloned from

  static void Init(ClipMask* mask);
  // New zeroed layer on top; 0 and the record unchanged when memory is short
  // (or the stack is as deep as the count can say).
  static int PushLayer(ClipMask* mask, int32_t width, int32_t height);
  // The newest layer, null when the record owns none.
  static MaskLayer* TopLayer(const ClipMask* mask);
  static void MarkTop(ClipMask* mask, int64_t position, uint8_t value);
  // 1 when every layer allows the position; 1 for a record without layers.
  static int Allows(const ClipMask* mask, int64_t position);
  // Frees the owned layers; only right before the record itself is freed.
  static void FreeOwnedLayers(ClipMask* mask);
  bool OwnsLayer() const { return layerCount > sharedCount; }
};

// A new record (engine heap) sharing every layer of mask; null without memory.
ClipMask* ClipMaskClone(const ClipMask* mask);
// Frees the owned layers of a record (not the record).
void ClipMaskFree(ClipMask* mask);
// A new empty record from the engine heap, null without memory.
ClipMask* ClipMaskCreate();
// Frees the owned layers and the record.
void ClipMaskDestroy(ClipMask* mask);
