#pragma once
// Shared value types of the handset platform layer: window ids, rectangles and
// colours as the handset's window system uses them.
#include <cstdint>
#include <string>

namespace plat {

using WindowId = uint32_t;
constexpr WindowId kNoWindow = 0;

// Right and bottom are exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const Rect&) const = default;
};
Rect MakeRect(int32_t x, int32_t y, int32_t w, int32_t h);
// The common part; empty (all zero) when there is none.
Rect Intersect(const Rect& a, const Rect& b);
Rect Offset(const Rect& r, int32_t dx, int32_t dy);
// The smallest rectangle holding both; an empty one adds nothing.
Rect Union(const Rect& a, const Rect& b);

// Colours are 0x00BBGGRR, as the handset packs them.
using Colour = uint32_t;
constexpr Colour Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t Red(Colour c) { return c & 0xFF; }
constexpr uint32_t Green(Colour c) { return (c >> 8) & 0xFF; }
constexpr uint32_t Blue(Colour c) { return (c >> 16) & 0xFF; }

// Text is UTF-16, as the handset's window system takes it.
using Text = std::u16string;
Text TextFromUtf8(const std::string& s);
std::string Utf8FromText(const Text& t);

}  // namespace plat
