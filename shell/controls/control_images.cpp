/*
 * Keeps the button pictures decoded, so that layouts look them up by resource id instead of
 * decoding a PNG at each use. Load fills both arrays; before it and after Free, Get answers a null
 * bitmap.
 */
#include "shell/controls/control_images.h"

#include "platform/gdi/png_image.h"
#include "shell/controls/button_image_data.h"

namespace {
plat::Bitmap LoadImageResource(int32_t id) {
  const ButtonImageData* d = FindButtonImageData(id);
  return d ? plat::LoadPngImage(d->png, d->size) : nullptr;
}
// Get returns a reference, so a miss needs an object that outlives the call.
const plat::Bitmap kNone;
}  // namespace

void ControlImages::Load() {
  for (int32_t i = 0; i < kTableSize; ++i) table_[size_t(i)] = LoadImageResource(kFirstId + i);
  for (int32_t i = 0; i < kGuideCount; ++i) guide_[size_t(i)] = LoadImageResource(kGuideFirst + i);
}

const plat::Bitmap& ControlImages::Get(int32_t id) const {
  // The id less 600 is the index: 619 is table_[19], while 654 falls through to guide_[0].
  if (id >= kFirstId && id < kFirstId + kTableSize) return table_[size_t(id - kFirstId)];
  if (id >= kGuideFirst && id < kGuideFirst + kGuideCount) return guide_[size_t(id - kGuideFirst)];
  return kNone;
}

int32_t ControlImages::Loaded() const {
  int32_t n = 0;
  for (const plat::Bitmap& b : table_) n += b != nullptr;
  for (const plat::Bitmap& b : guide_) n += b != nullptr;
  return n;
}

void ControlImages::Free() {
  for (plat::Bitmap& b : table_) b.reset();
  for (plat::Bitmap& b : guide_) b.reset();
}

ImageSize SizeOf(const plat::Bitmap& b) { return b ? ImageSize{b->width, b->height} : ImageSize{}; }
