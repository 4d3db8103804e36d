// Glyph rendering and outlines through FreeType, shared by the Type 1 and
// the FreeType engine's instances.
#include <cmath>
#include <cstring>

#include "pdf/render/pdf_ft_engine.h"
#include FT_OUTLINE_H
#include FT_GLYPH_H
#include FT_BITMAP_H

#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_path.h"
#include "runtime/memory/heap.h"

namespace {

constexpr double kFixedOne = 65536.0;
// The integer part of a signed 16.16 number ends just below 32768, so larger matrix entries cannot
// be stored.
constexpr double kFixedLimit = 32767.0;
constexpr double k26Dot6 = 64.0;
// A glyph wider or taller than this many pixels is not rendered.
constexpr int64_t kMaxGlyphPixels = 1 << 14;
constexpr int kGreyLevels = 256;

int32_t g_InstanceIds = 0;

// Carries the path being built through FreeType's outline callbacks. x and y hold the current
// point in pixels, which ConicTo needs because FreeType does not pass a segment's start point.
struct PathSink {
  PdfGraphicsState* state;
  double x, y;
};

// Runs after the segment has been appended: updating the point sooner would make ConicTo start
// from its own end. The graphics state's current point follows along.
void Current(PathSink* s, const FT_Vector* to) {
  s->x = to->x / k26Dot6;
  s->y = to->y / k26Dot6;
  s->state->curX = s->x;
  s->state->curY = s->y;
}

int MoveTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<PathSink*>(user);
  PdfPathMoveTo(s->state->path, to->x / k26Dot6, to->y / k26Dot6);
  Current(s, to);
  // A nonzero return would stop FT_Outline_Decompose, so these callbacks all return 0.
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* s = static_cast<PathSink*>(user);
  PdfPathLineTo(s->state->path, to->x / k26Dot6, to->y / k26Dot6);
  Current(s, to);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* s = static_cast<PathSink*>(user);
  double cx = control->x / k26Dot6, cy = control->y / k26Dot6;
  double x = to->x / k26Dot6, y = to->y / k26Dot6;
  // Raises the quadratic curve to a cubic one by placing each control point two thirds of the way
  // from an end to the conic's control. Start (0,0), control (3,3) and end (6,0) give controls
  // (2,2) and (4,2).
  PdfPathCurveTo(s->state->path, s->x + 2 * (cx - s->x) / 3, s->y + 2 * (cy - s->y) / 3, x + 2 * (cx - x) / 3,
                 y + 2 * (cy - y) / 3, x, y);
  Current(s, to);
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* s = static_cast<PathSink*>(user);
  PdfPathCurveTo(s->state->path, c1->x / k26Dot6, c1->y / k26Dot6, c2->x / k26Dot6, c2->y / k26Dot6,
                 to->x / k26Dot6, to->y / k26Dot6);
  Current(s, to);
  return 0;
}

bool AnyInk(const uint8_t* rows, int32_t pitch, int32_t width, int32_t height, int32_t antiAlias) {
  if (!rows || width <= 0 || height <= 0) return false;
  // Mono rows pack eight pixels to a byte, so 10 pixels take 2 bytes; grey rows use one byte per
  // pixel.
  int32_t bytes = antiAlias ? width : (width + 7) / 8;
  for (int32_t r = 0; r < height; ++r)
    for (int32_t i = 0; i < bytes; ++i)
      if (rows[int64_t(r) * pitch + i]) return true;
  return false;
}

}  // namespace

PdfFtRenderObserver g_PdfFtRenderObserver = nullptr;

void PdfFtDeviceBox(const double box[4], const double m[4], int64_t* width, int64_t* height) {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // Bit 0 of i picks the x side and bit 1 the y side, so the loop visits all four corners. A
    // rotated matrix can put any of them at an extreme.
    double bx = box[(i & 1) ? 2 : 0], by = box[(i & 2) ? 3 : 1];
    double x = bx * m[0] + by * m[2], y = bx * m[1] + by * m[3];
    if (i == 0 || x < xMin) xMin = x;
    if (i == 0 || x > xMax) xMax = x;
    if (i == 0 || y < yMin) yMin = y;
    if (i == 0 || y > yMax) yMax = y;
  }
  // Far boxes saturate; the callers replace sizes beyond their limit.
  auto trunc = [](double v) { return v != v ? int64_t(0) : v > 1e12 ? int64_t(1e12) : v < -1e12 ? int64_t(-1e12) : int64_t(v); };
  *width = trunc(xMax) - trunc(xMin);
  *height = trunc(yMax) - trunc(yMin);
}

// Incremented before it is returned, so the first instance gets 1, not the 0 that an unset
// instanceId holds.
int32_t PdfFtNextInstanceId() { return ++g_InstanceIds; }

bool PdfFtMatrix(const double m[4], float s, FT_Matrix* out) {
  if (!(s > 0)) return false;
  double v[4];
  for (int32_t i = 0; i < 4; ++i) {
    v[i] = m[i] / s;
    // The negated test also turns away NaN entries, which would otherwise reach the conversions to
    // fixed point.
    if (!(std::fabs(v[i]) < kFixedLimit)) return false;
  }
  // The device's y axis points down, FreeType's up: the second row is
  // negated so that glyphs come out upright with their top above the origin.
  out->xx = FT_Fixed(v[0] * kFixedOne);
  out->xy = FT_Fixed(v[2] * kFixedOne);
  out->yx = FT_Fixed(-v[1] * kFixedOne);
  // For an upright 12 pixel font, m = {12, 0, 0, -12} and s = 12, this is -(-1) * 65536 = 65536,
  // the same as xx.
  out->yy = FT_Fixed(-v[3] * kFixedOne);
  return true;
}

bool PdfFtSetSize(FT_Face face, float s) {
  if (!(s >= 1 && s <= 16384)) return false;
  // At 72 dpi a point is a pixel, and the size is passed in 64ths, rounded: 12.3 becomes 787. A
  // width of 0 means the same as the height.
  return FT_Set_Char_Size(face, 0, FT_F26Dot6(s * k26Dot6 + 0.5f), 72, 72) == 0;
}

void PdfFtOutlinesClear(PdfFtOutlines* outlines) {
  for (FT_Glyph& g : outlines->outline) {
    if (g) FT_Done_Glyph(g);
    // A null outline marks the slot as empty whatever its old glyph and scale say, so the set can
    // be filled again after clearing.
    g = nullptr;
  }
  MemFree(outlines->rows);
  outlines->rows = nullptr;
  outlines->rowsSize = 0;
}

FT_Matrix PdfFtWidened(const FT_Matrix& m, double s) {
  if (s == 1) return m;
  // Scaling x before the matrix multiplies the column that x feeds, xx and yx; the y column stays,
  // so a slanted or rotated glyph widens along its own baseline.
  return FT_Matrix{FT_Fixed(double(m.xx) * s), m.xy, FT_Fixed(double(m.yx) * s), m.yy};
}

// Works in two stages: get the unshifted outline from its slot or load it, then rasterize it at
// the phase into the shared rows. Phases of one glyph thus cost one load, and the result in out
// lasts until rows is written or freed.
bool PdfFtRenderGlyph(FT_Face face, FT_Size size, const FT_Matrix* matrix, uint32_t glyph, int32_t antiAlias,
                      PdfGlyphPhase phase, PdfFtOutlines* outlines, PdfGlyphBitmap* out, double widthScale) {
  // Glyphs 6, 70 and 134 all land in slot 6, so the glyph number is compared as well. The width
  // scale is part of the match because one glyph can be drawn at several widths.
  const int32_t slot = int32_t(glyph % uint32_t(kPdfFtOutlineSlots));
  FT_Glyph outline = outlines->glyph[slot] == glyph && outlines->widthScale[slot] == widthScale
                         ? outlines->outline[slot]
                         : nullptr;
  if (!outline) {
    // Active size and transform are state of the face, which several instances share, so both are
    // set again before each load.
    if (FT_Activate_Size(size)) return false;
    FT_Matrix widened = PdfFtWidened(*matrix, widthScale);
    FT_Set_Transform(face, &widened, nullptr);
    if (g_PdfFtRenderObserver) g_PdfFtRenderObserver(face, matrix, glyph);
    // Outlines unhinted: subset programs often carry broken instructions,
    // and the positions stay where the program puts them.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return false;
    // FT_Get_Glyph copies the outline out of the face's slot, so it survives the next load. Glyphs
    // that are not outlines are refused.
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || FT_Get_Glyph(face->glyph, &outline)) return false;
    if (!antiAlias) {
      // Smart drop-out control: a stem or dot narrower than a pixel still
      // sets the pixel nearest to it instead of vanishing.
      FT_Outline& o = reinterpret_cast<FT_OutlineGlyph>(outline)->outline;
      o.flags &= ~FT_OUTLINE_IGNORE_DROPOUTS;
      o.flags |= FT_OUTLINE_SMART_DROPOUTS;
    }
    // The old outline is dropped after the new one has loaded, so a failed load leaves the slot
    // usable.
    if (outlines->outline[slot]) FT_Done_Glyph(outlines->outline[slot]);
    outlines->outline[slot] = outline;
    outlines->glyph[slot] = glyph;
    outlines->widthScale[slot] = widthScale;
  }
  // The phase in 26.6: right by its x steps, down (FreeType's y points up)
  // by its y steps.
  constexpr FT_Pos kStepX = FT_Pos(k26Dot6) / kPdfGlyphStepsX, kStepY = FT_Pos(k26Dot6) / kPdfGlyphStepsY;
  // phase holds the x step as its remainder and the y step as its quotient by kPdfGlyphStepsX.
  FT_Vector shift = {FT_Pos(phase % kPdfGlyphStepsX) * kStepX, -FT_Pos(phase / kPdfGlyphStepsX) * kStepY};
  FT_Outline& o = reinterpret_cast<FT_OutlineGlyph>(outline)->outline;
  FT_BBox cbox;
  // The control box also covers off-curve points, so it may be larger than the ink but never cuts
  // it.
  FT_Outline_Get_CBox(&o, &cbox);
  const bool hasArea = o.n_points > 2 && cbox.xMax > cbox.xMin && cbox.yMax > cbox.yMin;
  // Every pixel the shifted outline touches, at least one each way, so that
  // no drop-out pixel falls outside; rendered into the instance's rows.
  const int64_t x0 = (int64_t(cbox.xMin) + shift.x) >> 6, x1 = (int64_t(cbox.xMax) + shift.x + 63) >> 6;
  // Shifting right by 6 rounds down to whole pixels and the added 63 rounds the far edge up. An
  // extent from -10 to 100 with no shift runs from pixel -1 to 2, three pixels.
  const int64_t y0 = (int64_t(cbox.yMin) + shift.y) >> 6, y1 = (int64_t(cbox.yMax) + shift.y + 63) >> 6;
  // An empty outline, such as a space, gets a single blank pixel.
  const int64_t width = x1 > x0 ? x1 - x0 : 1, height = y1 > y0 ? y1 - y0 : 1;
  if (width > kMaxGlyphPixels || height > kMaxGlyphPixels) return false;
  const int64_t pitch = antiAlias ? width : (width + 7) / 8;
  const size_t need = size_t(pitch * height);
  // The buffer grows to the largest glyph seen and is then reused without another allocation.
  if (need > outlines->rowsSize) {
    auto* grown = static_cast<uint8_t*>(MemRealloc(outlines->rows, need));
    if (!grown) return false;
    outlines->rows = grown;
    outlines->rowsSize = need;
  }
  // FreeType draws onto what is already there, so the previous glyph's pixels must be wiped.
  std::memset(outlines->rows, 0, need);
  FT_Bitmap target;
  FT_Bitmap_Init(&target);
  target.rows = unsigned(height);
  target.width = unsigned(width);
  target.pitch = int(pitch);
  target.buffer = outlines->rows;
  target.num_grays = antiAlias ? kGreyLevels : 2;
  target.pixel_mode = antiAlias ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
  // Moves the lower left corner of the pixel box to the bitmap's origin; x0 = -1 gives a shift of
  // +64, one pixel right.
  const FT_Pos dx = FT_Pos(shift.x - x0 * 64), dy = FT_Pos(shift.y - y0 * 64);
  FT_Outline_Translate(&o, dx, dy);
  const FT_Error drawn = FT_Outline_Get_Bitmap(face->glyph->library, &o, &target);
  // The outline stays cached, so the move is undone before the error check; otherwise every later
  // rendering of it would drift.
  FT_Outline_Translate(&o, -dx, -dy);
  if (drawn) return false;
  const uint8_t* rows = outlines->rows;
  out->pixels = rows;
  out->pitch = int32_t(pitch);
  // Offsets lead from the bitmap's top left corner to the glyph origin: x0 = -1 gives 1, and the y
  // offset is the top edge's height above the baseline.
  out->xOffset = -int32_t(x0);
  out->yOffset = int32_t(y0 + height);
  out->width = int32_t(width);
  out->height = int32_t(height);
  if (hasArea && !AnyInk(rows, out->pitch, out->width, out->height, antiAlias)) {
    // An outline with area that no scan line crosses (a dot at a tiny size)
    // still leaves one pixel, at the pixel holding its centre.
    static const uint8_t kDot[1] = {0x80};
    // Static, because out->pixels has to stay valid after the return.
    static const uint8_t kGreyDot[1] = {0xFF};
    FT_Pos cx = (cbox.xMin + cbox.xMax) / 2 + shift.x, cy = (cbox.yMin + cbox.yMax) / 2 + shift.y;
    out->pixels = antiAlias ? kGreyDot : kDot;
    out->pitch = 1;
    out->width = 1;
    out->height = 1;
    out->xOffset = -int32_t(cx >> 6);
    // One above the centre's pixel row, matching y0 + height for a bitmap one pixel high.
    out->yOffset = int32_t(cy >> 6) + 1;
  }
  return true;
}

bool PdfFtGlyphPath(FT_Face face, FT_Size size, const FT_Matrix* matrix, uint32_t glyph, PdfGraphicsState* state,
                    double widthScale) {
  // The active size is switched here as well, since another instance may have used the face last.
  if (!state || !state->path || FT_Activate_Size(size)) return false;
  FT_Matrix widened = PdfFtWidened(*matrix, widthScale);
  FT_Set_Transform(face, &widened, nullptr);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP)) return false;
  FT_Glyph copy;
  if (FT_Get_Glyph(face->glyph, &copy)) return false;
  bool ok = false;
  if (copy->format == FT_GLYPH_FORMAT_OUTLINE) {
    // The two zeros are shift and delta, so points reach the callbacks in plain 26.6 units.
    FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    PathSink sink = {state, 0, 0};
    ok = FT_Outline_Decompose(&reinterpret_cast<FT_OutlineGlyph>(copy)->outline, &funcs, &sink) == 0;
  }
  // Reached for non-outline glyphs too, so the copy is released on success and failure alike.
  FT_Done_Glyph(copy);
  return ok;
}
