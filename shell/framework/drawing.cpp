/*
 * Draws fills, bitmaps, lines and text on a device context for the shell's windows, and makes
 * fonts by point size; the line helpers put the pen back as they found it.
 */
#include "shell/framework/drawing.h"

#include "platform/system/metrics.h"
#include "platform/window/window_driver.h"

namespace {
constexpr uint32_t kOpaque = 255;
constexpr int32_t kPointsPerInch = 72;
constexpr size_t kFaceMax = 31;
}  // namespace

void FillRectAlpha(plat::Dc* dc, plat::Colour colour, const plat::Rect& r, uint8_t alpha) {
  if (alpha == kOpaque) {
    plat::FillRect(dc, r, colour);
    return;
  }
  // A translucent fill blends a temporary one-colour bitmap of the rectangle's size; if it cannot
  // be made, nothing is drawn.
  plat::Bitmap b = plat::CreateBitmap(r.Width(), r.Height(), colour);
  if (b) plat::AlphaBlend(dc, r, *b, b->Bounds(), alpha);
}

void DrawBitmapInRect(plat::Dc* dc, const plat::Rect& r, const plat::Bitmap& bitmap, uint32_t alpha) {
  if (!bitmap) return;
  // Only the low byte of alpha counts: 0x1FF copies like 255, while 256 blends with alpha 0.
  if ((alpha & 0xFF) == kOpaque) plat::StretchBlt(dc, r, *bitmap, bitmap->Bounds());
  else plat::AlphaBlend(dc, r, *bitmap, bitmap->Bounds(), uint8_t(alpha));
}

void DrawBitmapKeyed(plat::Dc* dc, const plat::Rect& r, const plat::Bitmap& bitmap, plat::Colour key) {
  if (bitmap) plat::TransparentBlt(dc, r, *bitmap, bitmap->Bounds(), key);
}

void DrawLineSeg(plat::Dc* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style, int32_t width,
                 plat::Colour colour) {
  plat::Pen saved = dc->state.pen;
  plat::SetPen(dc, style, width, colour);
  plat::MoveTo(dc, x0, y0);
  plat::LineTo(dc, x1, y1);
  dc->state.pen = saved;
}

void DrawFrameRect(plat::Dc* dc, const plat::Rect& r, int32_t style, int32_t width, plat::Colour colour) {
  plat::Pen saved = dc->state.pen;
  plat::SetPen(dc, style, width, colour);
  // Read back from the context, so the inset uses the width the pen really has. For a rectangle
  // from 0 to 10 and width 1, the far sides run at 9.
  int32_t w = dc->state.pen.width;
  plat::MoveTo(dc, r.left, r.top);
  plat::LineTo(dc, r.right - w, r.top);
  plat::LineTo(dc, r.right - w, r.bottom - w);
  plat::LineTo(dc, r.left, r.bottom - w);
  plat::LineTo(dc, r.left, r.top);
  dc->state.pen = saved;
}

void DrawTextEllipsis(plat::Dc* dc, const plat::Text& text, const plat::Rect& r, uint32_t flags) {
  plat::DrawText(dc, text, r, flags | plat::kTextEndEllipsis);
}

plat::FontHandle CreatePointFont(int32_t points, int32_t weight, const plat::Text& face) {
  // A negative height asks GDI for the character height without internal leading. At 96 pixels per
  // inch, 14 points give -18.67, cut to -18.
  int32_t height = int32_t(double(plat::GetSystemMetric(plat::kMetricLogPixelsY)) * points * (-1.0 / kPointsPerInch));
  // GDI face names hold 32 units with the terminator, hence at most 31 here.
  plat::FontHandle f = plat::CreateFont(height, weight, face.substr(0, kFaceMax));
  return f ? f : plat::SystemFont();
}

bool IsPortraitScreen() {
  // A square screen counts as portrait.
  return plat::GetSystemMetric(plat::kMetricScreenHeight) >= plat::GetSystemMetric(plat::kMetricScreenWidth);
}

bool IsTapAndHold(plat::WindowId w, int32_t x, int32_t y) { return plat::RecognizeHold(w, x, y); }
