#include "platform/gdi/icon.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gdi/png_image.h"

namespace plat {

namespace {
std::mutex g_mu;
std::map<int32_t, std::vector<IconImageData>> g_icons;
}  // namespace

void RegisterIconResource(int32_t id, std::vector<IconImageData> images) {
  std::lock_guard<std::mutex> l(g_mu);
  g_icons[id] = std::move(images);
}

IconHandle LoadIconResource(int32_t id) {
  std::vector<IconImageData> data;
  {
    std::lock_guard<std::mutex> l(g_mu);
    auto it = g_icons.find(id);
    if (it == g_icons.end()) return nullptr;
    data = it->second;
  }
  auto icon = std::make_shared<Icon>();
  for (const IconImageData& d : data)
    if (Bitmap b = LoadPngImage(d.png, d.size)) icon->images.push_back(b);
  if (icon->images.empty()) return nullptr;
  std::sort(icon->images.begin(), icon->images.end(),
            [](const Bitmap& a, const Bitmap& b) { return a->width < b->width; });
  return icon;
}

Bitmap IconImage(const IconHandle& icon, int32_t side) {
  if (!icon || icon->images.empty()) return nullptr;
  for (const Bitmap& b : icon->images)
    if (b->width >= side) return b;
  return icon->images.back();
}

void DrawIcon(Dc* dc, int32_t x, int32_t y, const IconHandle& icon) {
  if (!icon || icon->images.empty()) return;
  const Bitmap& b = icon->images.back();
  TransparentBlt(dc, MakeRect(x, y, b->width, b->height), *b, b->Bounds(), kIconKey);
}

}  // namespace plat
