// Arbitrary outlines through the engine's own scan converter, in every
// sample factor (and a factor of 0), 1-bit and grey, with and without
// dropout control, bold extension, cubic curves and the tripled x axis.
// Input: one settings byte, one contour count byte, contour end bytes, then
// points of 4 bytes (x, y as signed 16-bit) scaled by a shift from the
// settings; the low bit of x is the on-curve tag.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fonts/engine/glyph_engine.h"
#include "fonts/outline/scan_convert.h"

namespace {

constexpr size_t kMaxPoints = 4096;
constexpr int kFactorZero = 4;

void Convert(const std::vector<FT_Vector>& source, const std::vector<char>& tags,
             const std::vector<short>& ends, int exponent, uint8_t settings, int shift) {
  std::vector<FT_Vector> points = source;
  ScanConverter s{};
  s.contours = int32_t(ends.size());
  s.contourEnds = ends.data();
  s.points = int32_t(points.size());
  s.point = points.data();
  s.tags = tags.data();
  s.cubic = settings & 1;
  s.dropout = (settings >> 1) & 1;
  s.boldExtension = (settings >> 2) & 1;
  s.mono = (settings >> 3) & 1;
  int32_t factor = exponent == kFactorZero ? 0 : 1 << exponent;
  s.exponent = exponent == kFactorZero ? 0 : exponent;
  s.x = {factor, s.exponent + shift, (settings >> 4) & 1};
  s.y = {factor, s.exponent + shift, 0};
  GlyphRecord r{};
  if (!ScanPrepareGlyph(&s, &r) || r.kind == kScanBlank) return;
  std::vector<uint64_t> block(size_t(ScanWorkBytes(&s) + 7) / 8);
  std::vector<uint8_t> image(size_t(r.length));
  ScanAttachWork(&s, block.data());
  ScanDrawOutline(&s, 1);
  ScanFill(&s);
  ScanStoreBytes(&s);
  r.image = image.data();
  ScanConvertBitmap(&s, &r);
  if (r.kind == kScanCoverage)
    for (uint8_t v : image)
      if (v > 64) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint8_t settings = data[0];
  size_t contours = data[1] % 16;
  size_t at = 2;
  if (size < at + contours) return 0;
  std::vector<uint8_t> endBytes(data + at, data + at + contours);
  at += contours;
  size_t n = (size - at) / 4;
  if (n > kMaxPoints) n = kMaxPoints;
  std::vector<FT_Vector> points(n);
  std::vector<char> tags(n);
  int scale = (settings >> 5) & 7;  // coordinates up to 2^15 << 14
  for (size_t i = 0; i < n; ++i) {
    int16_t x = int16_t(data[at] | (data[at + 1] << 8));
    int16_t y = int16_t(data[at + 2] | (data[at + 3] << 8));
    at += 4;
    points[i] = {FT_Pos(x) * (FT_Pos(1) << (2 * scale)) / 16, FT_Pos(y) * (FT_Pos(1) << (2 * scale)) / 16};
    tags[i] = char(x & 1);
  }
  std::vector<short> ends;
  size_t end = 0;
  for (uint8_t b : endBytes) {
    end += b;
    ends.push_back(short(end));
  }
  if (contours == 0 && n > 0) ends.push_back(short(n - 1));
  for (int e = 0; e <= kFactorZero; ++e) Convert(points, tags, ends, e, settings, 0);
  Convert(points, tags, ends, 2, settings, 1);
  return 0;
}
