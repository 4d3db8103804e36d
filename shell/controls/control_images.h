#pragma once
// The controls' image table: ids 600-653 (no 611) and the two key-guide
// images 654 and 655, loaded from the program's PNG data.
#include <array>
#include <cstdint>

#include "platform/gdi/surface.h"

class ControlImages {
 public:
  static constexpr int32_t kFirstId = 600, kTableSize = 54, kGuideFirst = 654, kGuideCount = 2;
  void Load();
  // The image of the id, or null (611, an id outside the table, a failed load).
  const plat::Bitmap& Get(int32_t id) const;
  int32_t Loaded() const;
  void Free();

 private:
  std::array<plat::Bitmap, kTableSize> table_;
  std::array<plat::Bitmap, kGuideCount> guide_;
};

// The size of an image, 0 x 0 when it is missing.
struct ImageSize {
  int32_t w = 0, h = 0;
};
ImageSize SizeOf(const plat::Bitmap& b);
