#include "platform/gdi/image_list.h"

namespace plat {

ImageListHandle CreateImageList(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  auto l = std::make_shared<ImageList>();
  l->width = width;
  l->height = height;
  return l;
}

int32_t AddIconToList(const ImageListHandle& list, const IconHandle& icon) {
  if (!list) return -1;
  Bitmap src = IconImage(icon, list->width);
  if (!src) return -1;
  Bitmap b = src;
  if (src->width != list->width || src->height != list->height) {
    b = CreateBitmap(list->width, list->height, kIconKey);
    if (!b) return -1;
    Dc dc;
    dc.target = b;
    dc.clip = b->Bounds();
    StretchBlt(&dc, b->Bounds(), *src, src->Bounds());
  }
  list->images.push_back(b);
  return int32_t(list->images.size()) - 1;
}

int32_t ImageCount(const ImageListHandle& list) { return list ? int32_t(list->images.size()) : 0; }

void DrawListImage(const ImageListHandle& list, int32_t index, Dc* dc, int32_t x, int32_t y) {
  if (!list || index < 0 || index >= int32_t(list->images.size())) return;
  const Bitmap& b = list->images[size_t(index)];
  TransparentBlt(dc, MakeRect(x, y, b->width, b->height), *b, b->Bounds(), kIconKey);
}

}  // namespace plat
