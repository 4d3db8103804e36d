#pragma once
// 16-bit 5-6-5 pixels and packed colours.
//
// A packed colour is 0x00BBGGRR (red in the low byte). A pixel keeps red in
// bits 0-4, green in bits 5-10 and blue in bits 11-15; read back, each field
// goes to the top of a byte with zeros below. These run in the canvas's
// inner loops: shifts and masks only, no allocation.
#include <cstdint>

inline uint16_t PixelFromPacked(uint32_t c) {
  return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}
inline uint16_t PixelFromBytes(uint32_t red, uint32_t green, uint32_t blue) {
  return uint16_t(((blue & 0xF8) << 8) | ((green & 0xFC) << 3) | ((red & 0xFF) >> 3));
}
inline uint32_t PixelBlue8(uint32_t p) { return (p >> 8) & 0xF8; }
inline uint32_t PixelGreen8(uint32_t p) { return (p >> 3) & 0xFC; }
inline uint32_t PixelRed8(uint32_t p) { return (p << 3) & 0xFF; }
inline uint32_t PixelToPacked(uint32_t p) {
  return PixelRed8(p) | (PixelGreen8(p) << 8) | (PixelBlue8(p) << 16);
}

// The bytes of a packed colour in memory order.
inline void RgbToPixel(uint16_t* out, uint8_t red, uint8_t green, uint8_t blue) {
  *out = PixelFromBytes(red, green, blue);
}
inline void BgrToPixel(uint16_t* out, uint8_t blue, uint8_t green, uint8_t red) {
  *out = PixelFromBytes(red, green, blue);
}
// out[0] blue, out[1] green, out[2] red, each with its low bits zero.
inline void PixelToBgr(uint8_t* out, uint16_t p) {
  out[0] = uint8_t(PixelBlue8(p));
  out[1] = uint8_t(PixelGreen8(p));
  out[2] = uint8_t(PixelRed8(p));
}

// Blending a colour over pixels. Per channel: (s * alpha + d * (255 - alpha))
// >> 8, s the colour's byte, d the pixel's channel read back with zero low
// bits; the >> 8 costs every channel its lowest step even at alpha 255. The
// sum is at most 255 * 255, so every step fits 16 bits.
struct PixelBlend {
  uint16_t red, green, blue;  // s * alpha
  uint16_t inverse;           // 255 - alpha
};
inline PixelBlend PixelBlendOf(uint32_t red, uint32_t green, uint32_t blue, uint8_t alpha) {
  return PixelBlend{uint16_t(red * alpha), uint16_t(green * alpha), uint16_t(blue * alpha),
                    uint16_t(255 - alpha)};
}
inline uint16_t PixelBlended(uint16_t d, const PixelBlend& s) {
  const uint32_t red = (s.red + PixelRed8(d) * s.inverse) >> 8;
  const uint32_t green = (s.green + PixelGreen8(d) * s.inverse) >> 8;
  const uint32_t blue = (s.blue + PixelBlue8(d) * s.inverse) >> 8;
  return PixelFromBytes(red, green, blue);
}
// A run of n pixels at once: the same figures as PixelBlended, in 16-bit
// lanes that the compiler widens into vector registers.
void PixelBlendRun(uint16_t* pixels, int32_t n, const PixelBlend& s);

// Two pixels mixed field by field, the second at alpha (0..255), each field
// rounded to its nearest step: alpha 0 leaves the pixel, 255 makes it the
// second, and faint coverage never costs a field a step it did not earn
// (PixelBlended drops every field's lowest step, so a pixel touched at any
// alpha darkens). x / 255 rounded is (v + (v >> 8)) >> 8 with v = x + 128,
// exact for every sum of two fields times their alphas.
inline uint16_t PixelMixed(uint16_t d, uint16_t s, uint32_t alpha) {
  const uint32_t keep = 255 - alpha;
  auto mix = [&](uint32_t shift, uint32_t mask) {
    const uint32_t v = ((d >> shift) & mask) * keep + ((s >> shift) & mask) * alpha + 128;
    return ((v + (v >> 8)) >> 8) << shift;
  };
  return uint16_t(mix(0, 0x1F) | mix(5, 0x3F) | mix(11, 0x1F));
}

// The colour's own 8-bit forms (its pixel read back) blended over one pixel.
inline void BlendPixel(uint16_t* pixel, uint16_t colour, uint8_t alpha) {
  *pixel = PixelBlended(
      *pixel, PixelBlendOf(PixelRed8(colour), PixelGreen8(colour), PixelBlue8(colour), alpha));
}

// Writes one pixel value into a run of n pixels, with the widest stores the
// processor has: a fill of a whole bitmap runs at the speed of memset.
void PixelFillRun(uint16_t* pixels, int64_t n, uint16_t pixel);

// Palette entries are 4 bytes: blue, green, red, reserved. Converts n / 2
// entries into n / 2 pixels (n counts output bytes).
void PaletteToPixels(uint16_t* out, const uint8_t* entries, int32_t n);
// Copies n bytes upwards, one at a time; nothing for n <= 0.
void ByteCopy(void* dst, const void* src, int32_t n);
