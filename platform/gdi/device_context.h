#pragma once
// Device contexts: a target surface seen through an origin and a clip, with
// the pen, brush, font and text state that the drawing calls use.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

namespace plat {

enum PenStyle : int32_t { kPenSolid = 0, kPenDash = 1, kPenNone = 5 };
enum Rop2 : int32_t { kRop2Not = 6, kRop2CopyPen = 13 };

// Text layout flags.
enum : uint32_t {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextSingleLine = 0x20,
  kTextNoClip = 0x100,  // the text may go past its rectangle
  kTextNoPrefix = 0x800,
  kTextEndEllipsis = 0x8000,
};

struct Pen {
  int32_t style = kPenSolid;
  int32_t width = 1;
  Colour colour = 0;
};

struct DcState {
  Pen pen;
  FontHandle font;
  Colour textColour = 0;
  bool transparentText = false;
  Colour backColour = Rgb(255, 255, 255);
  int32_t rop2 = kRop2CopyPen;
  int32_t penX = 0, penY = 0;
};

struct Dc {
  Bitmap target;          // may be null: a memory context without a bitmap
  int32_t originX = 0;    // target position of logical (0, 0)
  int32_t originY = 0;
  Rect clip;              // in target coordinates
  DcState state;
  std::vector<DcState> saved;
  int32_t display = 0;    // the display a display context was made for; 0 for others
};
using DcHandle = std::unique_ptr<Dc>;

// A memory context, drawing nowhere until a bitmap is selected.
DcHandle CreateMemoryDc();
// Selects the bitmap as the target; the clip becomes the whole bitmap.
void SelectBitmap(Dc* dc, Bitmap bitmap);

void SetPen(Dc* dc, int32_t style, int32_t width, Colour colour);
void SetRop2(Dc* dc, int32_t rop2);
void SelectFont(Dc* dc, FontHandle font);
void SetTextColour(Dc* dc, Colour c);
void SetTransparentText(Dc* dc, bool transparent);
// Saves the drawing state; RestoreDc(n) goes back to the n-th save (1-based).
int32_t SaveDc(Dc* dc);
void RestoreDc(Dc* dc, int32_t n);

void FillRect(Dc* dc, const Rect& r, Colour c);
// A 1-pixel outline just inside the rectangle.
void FrameRect(Dc* dc, const Rect& r, Colour c);
void MoveTo(Dc* dc, int32_t x, int32_t y);
// A line with the current pen and raster operation, the end point left out.
void LineTo(Dc* dc, int32_t x, int32_t y);

// 1:1 copy from another context's target.
void BitBlt(Dc* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc* src, int32_t sx, int32_t sy);
// Nearest-neighbour stretch of part of a surface.
void StretchBlt(Dc* dst, const Rect& to, const Surface& src, const Rect& from);
// The same, blended with a constant alpha (255 opaque).
void AlphaBlend(Dc* dst, const Rect& to, const Surface& src, const Rect& from, uint8_t alpha);
// The same, leaving out source pixels of the key colour.
void TransparentBlt(Dc* dst, const Rect& to, const Surface& src, const Rect& from, Colour key);

// Device-independent 16-bit bitmaps: a 40-byte header, three colour masks,
// then rows of ((width × 16 + 31) / 32) × 4 bytes. A positive height stores
// the bottom row first.
struct DibHeader {
  uint32_t size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t imageSize;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t coloursUsed;
  uint32_t coloursImportant;
};
static_assert(sizeof(DibHeader) == 40);
struct Dib16Info {
  DibHeader header;
  uint32_t masks[3];
};
static_assert(sizeof(Dib16Info) == 52);
constexpr uint32_t kDibBitFields = 3;
constexpr uint32_t kMaskRed565 = 0x001F, kMaskGreen565 = 0x07E0, kMaskBlue565 = 0xF800;
size_t DibStride(int32_t width);

// Draws the source part (sx, sy, sw, sh, in upright image coordinates) into
// (x, y, w, h); a negative w or h mirrors. Only 16-bit 5-6-5 bit-field
// bitmaps with red in the low bits are drawn; returns the rows drawn.
int32_t StretchDib(Dc* dst, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh, const void* bits, const Dib16Info* info);

void DrawText(Dc* dc, const Text& text, const Rect& r, uint32_t flags);
int32_t TextHeight(const Dc* dc);

}  // namespace plat
