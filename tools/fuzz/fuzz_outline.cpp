// Arbitrary outlines through the engine's own scan converter, in every
// sample factor (and a factor of 0), 1-bit and grey, with and without
// dropout control, bold extension, cubic curves and the tripled x axis; and
// through the auto-hinter's grid fitting in both script classes, with the
// standard widths measured from the same outline.
// Input: one settings byte, one contour count byte, contour end bytes, then
// points of 4 bytes (x, y as signed 16-bit) scaled by a shift from the
// settings; the low bit of x is the on-curve tag.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fonts/engine/glyph_engine.h"
#include "fonts/outline/auto_hint.h"
#include "fonts/outline/auto_hint_glyph.h"
#include "fonts/outline/scan_convert.h"

namespace {

constexpr size_t kMaxPoints = 4096;
constexpr int kFactorZero = 4;

int32_t Round(int32_t v) { return (v + 32) & ~63; }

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

void Hint(const std::vector<FT_Vector>& source, const std::vector<char>& tags,
          const std::vector<short>& ends, uint8_t settings) {
  size_t n = source.size();
  if (n == 0 || ends.empty()) return;
  std::vector<int32_t> fx(n), fy(n);
  for (size_t i = 0; i < n; ++i) {
    fx[i] = int32_t(source[i].x >> 4);
    fy[i] = int32_t(source[i].y >> 4);
  }
  std::vector<uint64_t> memory(size_t(AutoHintGlyphMemory(int32_t(n)) / 8 + 1));
  std::vector<FT_Vector> out(n);
  AutoHintMetrics m{};
  m.unitsPerEm = 64 + (settings & 0x7F) * 32;
  AutoHintCollectWidths(&m, fx.data(), fy.data(), tags.data(), int32_t(n), ends.data(), int32_t(ends.size()),
                        memory.data());
  AutoHintInitWidths(&m);
  int32_t scales[] = {1 << 16, 1 << 10, 3 << 14, 1 << 20};
  for (int32_t script : {int32_t(kScriptLatin), int32_t(kScriptCjk)}) {
    m.axis[0].scale = scales[settings & 3];
    m.axis[1].scale = scales[(settings >> 2) & 3];
    for (AutoHintAxis& a : m.axis)
      for (int32_t w = 0; w < a.widthCount; ++w) a.widths[w].cur = int32_t(FT_MulFix(a.widths[w].org, a.scale));
    m.axis[1].blueCount = 2;
    m.axis[1].blues[0] = {{fy[0], 0, Round(fy[0])}, {fy[0] + 10, 0, Round(fy[0] + 10)}, kBlueActive | kBlueTop};
    m.axis[1].blues[1] = {{0, 0, 0}, {-10, 0, -64}, kBlueActive};
    AutoHintEdgeSpan span{};
    AutoHintApplyGlyph(&m, script, fx.data(), fy.data(), tags.data(), int32_t(n), ends.data(), int32_t(ends.size()),
                       memory.data(), out.data(), &span);
    int32_t left = 0, right = 1000;
    AutoHintFitPhantoms(&span, &left, &right);
  }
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
  if (ends.empty() || ends.back() < short(n)) Hint(points, tags, ends, settings);
  return 0;
}
