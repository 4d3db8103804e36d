#pragma once
// The shell's drawing helpers over the platform's device contexts.
#include <cstdint>

#include "platform/gdi/device_context.h"

void FillRectAlpha(plat::Dc* dc, plat::Colour colour, const plat::Rect& r, uint8_t alpha);
// Alpha 255 copies (stretched); any other blends with that constant alpha.
void DrawBitmapInRect(plat::Dc* dc, const plat::Rect& r, const plat::Bitmap& bitmap, uint32_t alpha);
void DrawBitmapKeyed(plat::Dc* dc, const plat::Rect& r, const plat::Bitmap& bitmap, plat::Colour key);
void DrawLineSeg(plat::Dc* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style, int32_t width,
                 plat::Colour colour);
// The outline along left and top and one pen width inside right and bottom.
void DrawFrameRect(plat::Dc* dc, const plat::Rect& r, int32_t style, int32_t width, plat::Colour colour);
void DrawTextEllipsis(plat::Dc* dc, const plat::Text& text, const plat::Rect& r, uint32_t flags);
// A font of the size in points at the screen's vertical resolution; the
// system font when none can be made.
plat::FontHandle CreatePointFont(int32_t points, int32_t weight, const plat::Text& face);
bool IsPortraitScreen();
bool IsTapAndHold(plat::WindowId w, int32_t x, int32_t y);
