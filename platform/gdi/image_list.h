#pragma once
// Image lists: pictures of one size, drawn by index with their key colour
// left out (the masked lists of the handset).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/icon.h"

namespace plat {

struct ImageList {
  int32_t width = 0, height = 0;
  std::vector<Bitmap> images;
};
using ImageListHandle = std::shared_ptr<ImageList>;

// Null for sides outside 1..kMaxSurfaceSide.
ImageListHandle CreateImageList(int32_t width, int32_t height);
// Adds the icon at the list's size (its image of that size, else one
// scaled to it); the new index, or -1.
int32_t AddIconToList(const ImageListHandle& list, const IconHandle& icon);
int32_t ImageCount(const ImageListHandle& list);
// Draws image index at (x, y); nothing for an index the list lacks.
void DrawListImage(const ImageListHandle& list, int32_t index, Dc* dc, int32_t x, int32_t y);

}  // namespace plat
