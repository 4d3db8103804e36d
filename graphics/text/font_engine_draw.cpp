// Glyph runs of the font engine holder drawn into 16-bit 5-6-5 targets.
#include <cstring>

#include "fonts/engine/fixed_math.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/text/font_engine_holder.h"

namespace {

constexpr uint16_t kSpace = 0x0020;
constexpr uint16_t kVerticalTab = 0x000B;
constexpr uint16_t kLowerX = 0x0078;
constexpr uint8_t kSecondColourCoverage = 65;

// Format characters that steer joining, direction or breaking and are never
// seen: faces give them blank glyphs (drawn as the box) or marks that show
// where they are (a bar in every Persian word with a zero-width non-joiner).
// They draw nothing and advance as they measure.
struct CodeRange {
  uint16_t first, last;
};
constexpr CodeRange kInvisibleFormatChars[] = {
    {0x061C, 0x061C},  // Arabic letter mark
    {0x180E, 0x180E},  // Mongolian vowel separator
    {0x200B, 0x200F},  // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
    {0x202A, 0x202E},  // direction embeddings and overrides
    {0x2060, 0x2064},  // word joiner, invisible operators
    {0x2066, 0x206F},  // direction isolates, deprecated format characters
    {0xFEFF, 0xFEFF},  // zero-width no-break space
};

bool InvisibleFormatChar(uint16_t u) {
  for (const CodeRange& r : kInvisibleFormatChars)
    if (u >= r.first && u <= r.last) return true;
  return false;
}

struct Channels {
  int32_t r, g, b;  // 8-bit, the pixel's bits at the top
};

Channels FromPixel(uint16_t p) { return {int32_t(PixelRed8(p)), int32_t(PixelGreen8(p)), int32_t(PixelBlue8(p))}; }
Channels FromPacked(uint32_t c) { return {int32_t(c & 0xFF), int32_t((c >> 8) & 0xFF), int32_t((c >> 16) & 0xFF)}; }
uint16_t ToPixel(Channels c) { return PixelFromBytes(uint32_t(c.r), uint32_t(c.g), uint32_t(c.b)); }
int32_t Mix(int32_t base, int32_t colour, int32_t v) { return base + (((colour - base) * v) >> 6); }

// The pen of a run, in 1/4096 pixel. A turned run steps along its own
// direction by each glyph's upright step, so it is as long as it measures
// and its glyphs stay on one line: the engine's own steps are rounded per
// glyph, and at quarter turns they point against the outlines' turn and
// carry the upright extra pixel across the run.
class RunPen {
 public:
  RunPen(int32_t x, int32_t y, int32_t engineAngle) : x_(int64_t(x) << kShift), y_(int64_t(y) << kShift) {
    turned_ = engineAngle != 0;
    if (!turned_) return;
    // The outlines turn clockwise on the screen by 360 - a, except at the
    // quarter turns, which the engine takes as they are.
    int32_t clockwise = engineAngle == 90 || engineAngle == 270 ? engineAngle : kFullTurn - engineAngle;
    SinCosDegrees(clockwise, &sine_, &cosine_);
  }
  // Wide: a run drawn from the far end of the coordinate range walks past it.
  int64_t X() const { return (x_ + kHalf) >> kShift; }
  int64_t Y() const { return (y_ + kHalf) >> kShift; }
  bool Turned() const { return turned_; }
  void Advance(const GlyphRecord* g) {
    if (!turned_) {
      x_ += int64_t(g->xStep) << kShift;
      return;
    }
    // The upright step: the advance and the engine's one extra pixel.
    const int64_t step = g->advance + 1;
    x_ += step * cosine_;
    y_ += step * sine_;
  }

 private:
  static constexpr int32_t kShift = 12;  // the trigonometry's 4.12
  static constexpr int64_t kHalf = int64_t(1) << (kShift - 1);
  static constexpr int32_t kFullTurn = 360;
  int64_t x_, y_;
  int32_t sine_ = 0, cosine_ = 1 << kShift;
  bool turned_ = false;
};

int DrawGlyphRun(FontEngineHolder* h, DibImage* target, int32_t x, int32_t y, const uint16_t* text,
                 int32_t n, TextClipBox clip) {
  GlyphEngine* e = h->engine;
  int32_t tw = target->biWidth;
  if (clip.x + clip.width > tw) clip.width = tw - clip.x;
  RunPen pen(x, y, e->angle);
  // A glyph of a fallback face sits on the requested face's baseline.
  const int32_t baseline = FontEngineGetBaseline(h);
  for (int32_t i = 0; i < n && text[i]; ++i) {
    uint16_t u = text[i];
    const bool fallback = FontEngineFaceFor(h, u);
    const int32_t drop = fallback && !pen.Turned() ? baseline - FontEngineBaselineOf(e->header, e->ySize) : 0;
    GlyphRecord* g = GlyphEngineGetGlyph(e, u);
    if (!g) g = GlyphEngineGetGlyph(e, kMissingGlyphCode);
    if (!g) continue;
    if (InvisibleFormatChar(u)) {
      pen.Advance(g);
      continue;
    }
    if (g->kind == kGlyphBlank && u != kSpace && u != kVerticalTab) {
      g = GlyphEngineGetGlyph(e, kMissingGlyphCode);
      if (!g) continue;
    }
    if (g->kind != kGlyphBlank && g->image) {
      const int64_t top = pen.Y() + drop + g->reference - g->bottom - g->height;
      const int64_t left = pen.X() + g->left;
      const bool outside = top + g->height <= clip.y || top >= int64_t(clip.y) + clip.height ||
                           left >= int64_t(clip.x) + clip.width;
      // Level text that has left the clip box stays out of it.
      if (outside && !pen.Turned()) break;
      // Inside the clip box the glyph's corner lies within a glyph's size of
      // the target.
      if (!outside && left + g->width > clip.x)
        FontEngineBlendGlyph(target, g, int32_t(left), int32_t(top), clip, e->textColor, uint32_t(e->renderParam1));
    }
    pen.Advance(g);
  }
  FontEngineFacesSettle(h);
  GlyphEngineSetSubpixel(e, 0);
  return 0;
}

}  // namespace

int32_t FontEngineTextLength(const uint16_t* text) {
  int32_t n = 0;
  while (text[n]) ++n;
  return n;
}

int FontEngineXHeightRows(FontEngineHolder* h, int32_t y, int32_t* top, int32_t* bottom) {
  if (!h || !h->engine || !top || !bottom) return 0;
  FontEngineFaceFor(h, kLowerX);
  const GlyphRecord* g = GlyphEngineGetGlyph(h->engine, kLowerX);
  FontEngineFacesSettle(h);
  if (!g || g->kind == kGlyphBlank || g->height == 0) return 0;
  // The glyph's top row as DrawGlyphRun places it.
  *top = y + g->reference - g->bottom - g->height;
  *bottom = *top + g->height - 1;
  return 1;
}

void FontEngineBlendGlyph(DibImage* target, const GlyphRecord* g, int32_t left, int32_t top,
                          const TextClipBox& clip, uint32_t colour, uint32_t second) {
  int32_t stride = DibRowStride(target);
  uint8_t* bits = DibBits(target);
  if (!bits || target->biBitCount != 16) return;
  Channels c = FromPacked(colour);
  uint16_t exact = ToPixel(c), secondPixel = ToPixel(FromPacked(second));
  int32_t bytesPerPixel = g->kind == kGlyphCoverageX3 ? 3 : 1;
  int32_t rowFrom = clip.y > top ? clip.y - top : 0;
  int32_t rowTo = g->height;
  if (top + rowTo > clip.y + clip.height) rowTo = clip.y + clip.height - top;
  int32_t colFrom = clip.x > left ? clip.x - left : 0;
  int32_t colTo = g->width;
  if (left + colTo > clip.x + clip.width) colTo = clip.x + clip.width - left;
  for (int32_t j = rowFrom; j < rowTo; ++j) {
    const uint8_t* src = g->image + (g->height - 1 - j) * g->pitch;
    auto* dst = reinterpret_cast<uint16_t*>(bits + (top + j) * stride) + left;
    for (int32_t i = colFrom; i < colTo; ++i) {
      if (bytesPerPixel == 3) {
        const uint8_t* v = src + 3 * i;
        if (!v[0] && !v[1] && !v[2]) continue;
        Channels b = FromPixel(dst[i]);
        dst[i] = ToPixel({Mix(b.r, c.r, v[0]), Mix(b.g, c.g, v[1]), Mix(b.b, c.b, v[2])});
        continue;
      }
      // One-bit images (bitmap fonts of the own format) hold a bit per pixel.
      uint8_t v = g->kind == kGlyphMono ? ((src[i >> 3] >> (7 - (i & 7))) & 1) * kFullCoverage : src[i];
      if (v == 0) continue;
      if (v == kFullCoverage) {
        dst[i] = exact;
      } else if (v == kSecondColourCoverage) {
        dst[i] = secondPixel;
      } else {
        Channels b = FromPixel(dst[i]);
        dst[i] = ToPixel({Mix(b.r, c.r, v), Mix(b.g, c.g, v), Mix(b.b, c.b, v)});
      }
    }
  }
}

int FontEngineDrawText(FontEngineHolder* h, DibImage* target, int32_t x, int32_t y, const uint16_t* text,
                       int32_t n, const TextClipBox* clip) {
  if (!text || !h || !h->engine) return -1;
  if (n == -1) n = FontEngineTextLength(text);
  if (n <= 0) return 0;
  if (!target) return -1;
  int32_t tw = target->biWidth, th = target->biHeight;
  TextClipBox box = clip ? *clip : TextClipBox{0, 0, tw, th};
  if (box.x < 0) {
    box.width += box.x;
    box.x = 0;
  }
  if (box.x >= tw || box.width <= 0) return -1;
  if (box.y < 0) {
    box.height += box.y;
    box.y = 0;
  }
  if (box.y >= th || box.height <= 0) return -1;
  if (box.width > tw - box.x) box.width = tw - box.x;
  if (box.height > th - box.y) box.height = th - box.y;
  return DrawGlyphRun(h, target, x, y, text, n, box);
}
