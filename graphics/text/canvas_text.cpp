// The canvas's text operations over the program-wide font engine holder.
#include "fonts/engine/glyph_engine.h"
#include "graphics/canvas/canvas.h"
#include "graphics/canvas/pen_record.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/base/engine_math.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/state/engine_state.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint16_t kWideUnits = 0x8000;
constexpr uint16_t kWideCodeBit = 0x80;

// Measures with the engine unrotated, restoring the angle afterwards.
class Unrotated {
 public:
  // Does nothing when the angle is already 0. Guards can therefore nest: an inner one sees the
  // angle cleared by the outer one, saves 0 and restores nothing, so the run stays flat until the
  // outermost guard ends.
  explicit Unrotated(Canvas* canvas) : canvas_(canvas), saved_(canvas->textAngle) {
    if (saved_) {
      FontEngineSetAngle(g_FontEngineHolder, 0);
      canvas_->textAngle = 0;
    }
  }
  ~Unrotated() {
    if (saved_) {
      FontEngineSetAngle(g_FontEngineHolder, saved_);
      canvas_->textAngle = saved_;
    }
  }
  // A copy would restore the angle a second time, possibly after it had been changed.
  Unrotated(const Unrotated&) = delete;
  Unrotated& operator=(const Unrotated&) = delete;

 private:
  Canvas* canvas_;
  uint16_t saved_;
};

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

// The size is applied with the textScale already on the canvas, which SetFontSize changes.
// Underline and strike-out are not passed to the engine; they are only remembered here, and
// DrawUnitsSimple draws them as lines.
void Canvas::SelectFont(int32_t size, uint8_t boldOn, uint8_t underlineOn, uint8_t strikeOutOn,
                        uint8_t italicOn, uint16_t angle) {
  FontEngineSetSize(g_FontEngineHolder, size, textScale);
  FontEngineSetBold(g_FontEngineHolder, boldOn);
  FontEngineSetItalic(g_FontEngineHolder, italicOn);
  FontEngineSetAngle(g_FontEngineHolder, angle);
  fontSize = size;
  bold = boldOn;
  underline = underlineOn;
  strikeOut = strikeOutOn;
  italic = italicOn;
  textAngle = angle;
}

int32_t Canvas::SetTextAngle(uint16_t angle) {
  // With both angles 0 the engine call is skipped, and 0 is still the correct previous angle.
  if (textAngle == 0 && angle == 0) return 0;
  FontEngineSetAngle(g_FontEngineHolder, angle);
  int32_t previous = textAngle;
  textAngle = angle;
  return previous;
}

int32_t Canvas::SetFontSize(int32_t size, uint16_t scale) {
  int32_t previous = fontSize;
  {
    // The inner scope ends the guard before the fields are updated, so the engine gets its angle
    // back right after the new size is set.
    Unrotated flat(this);
    FontEngineSetSize(g_FontEngineHolder, size, scale);
  }
  fontSize = size;
  textScale = scale;
  return previous;
}

int32_t Canvas::GetTextAscent() {
  Unrotated flat(this);
  // The sign is dropped so that callers can treat ascent and descent both as plain distances from
  // the base line.
  return Abs(FontEngineGetAscent(g_FontEngineHolder)) & 0xFFFF;
}

int32_t Canvas::GetTextDescent() {
  Unrotated flat(this);
  return Abs(FontEngineGetDescent(g_FontEngineHolder)) & 0xFFFF;
}

int32_t Canvas::GetTextBaseline() {
  Unrotated flat(this);
  return FontEngineGetBaseline(g_FontEngineHolder);
}

int32_t Canvas::GetCodeWidth(uint16_t code) {
  // Codes with bit 7 set count as one full font size wide without asking the engine: 0x41 is
  // measured, 0xC1 is not.
  if (code & kWideCodeBit) return fontSize;
  Unrotated flat(this);
  return FontEngineCodeWidth(g_FontEngineHolder, code);
}

int32_t Canvas::GetCharWidth(const uint16_t* unit) {
  if (!unit) return 0;
  // Units from 0x8000 up are taken as one font size wide. GetCharWidthExact has no such shortcut
  // and asks the engine for every unit.
  if (*unit >= kWideUnits) return fontSize;
  Unrotated flat(this);
  return CharWidth(g_FontEngineHolder, unit);
}

int32_t Canvas::GetCharWidthExact(const uint16_t* unit) {
  if (!unit) return 0;
  Unrotated flat(this);
  return CharWidth(g_FontEngineHolder, unit);
}

int32_t Canvas::GetTextWidth(const EngineString* text) {
  if (!text || !text->header) return 0;
  int32_t n = StrLength(text);
  const uint16_t* units = StrData(text);
  // Widths are added modulo 65536, here and in the other run measurements.
  uint16_t sum = 0;
  for (int32_t i = 0; i < n; ++i) sum = uint16_t(sum + GetCharWidth(units + i));
  return sum;
}

int32_t Canvas::GetTextWidthExact(const EngineString* text) {
  if (!text || !text->header) return 0;
  return GetUnitsWidthExact(StrData(text), StrLength(text));
}

int32_t Canvas::GetUnitsWidthExact(const uint16_t* units, int32_t n) {
  if (!units) return 0;
  // One guard covers the whole run, so a turned canvas switches the engine's angle once instead of
  // once for each unit.
  Unrotated flat(this);
  uint16_t sum = 0;
  for (int32_t i = 0; i < n; ++i) sum = uint16_t(sum + CharWidth(g_FontEngineHolder, units + i));
  return sum;
}

int32_t Canvas::GetRangeWidth(const ByteBuffer* buffer, int32_t first, int32_t count) {
  if (!buffer || first < 0 || count <= 0) return 0;
  const auto* units = reinterpret_cast<const uint16_t*>(buffer->Data());
  // first and count are in 16-bit units, but the buffer's size is in bytes. A range that runs past
  // the end is clipped: first 3 and count 5 over 6 units measures units 3, 4 and 5.
  int32_t available = buffer->Size() / 2;
  if (!units) return 0;
  uint16_t sum = 0;
  for (int32_t i = first; i < first + count && i < available; ++i) sum = uint16_t(sum + GetCharWidth(units + i));
  return sum;
}

uint32_t Canvas::SetTextColorRgb(uint8_t r, uint8_t g, uint8_t b) {
  uint8_t pr, pg, pb;
  // The previous colour comes from the engine, not from textColor. It is returned with red in the
  // low byte, so 0x12, 0x34, 0x56 packs to 0x563412 and can be handed to SetTextColor to restore
  // it.
  FontEngineGetColor(g_FontEngineHolder, &pr, &pg, &pb);
  FontEngineSetColor(g_FontEngineHolder, r, g, b);
  textColor = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
  return uint32_t(pr) | uint32_t(pg) << 8 | uint32_t(pb) << 16;
}

uint32_t Canvas::SetTextColor(uint32_t packed) {
  return SetTextColorRgb(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

void Canvas::DrawTextSimple(const EngineString* text, int32_t x, int32_t y, int32_t extraWidth) {
  if (!text || !text->header) return;
  DrawUnitsSimple(StrData(text), StrLength(text), x, y, extraWidth);
}

void Canvas::DrawUnitsSimple(const uint16_t* units, int32_t n, int32_t x, int32_t y, int32_t extraWidth) {
  if (!units || n <= 0) return;
  // Without a target the glyphs are skipped, but the code below still runs for underline and
  // strike-out.
  if (target) FontEngineDrawText(g_FontEngineHolder, target, x, y, units, n, nullptr);
  if (!underline && !strikeOut) return;
  uint8_t r, g, b;
  FontEngineGetColor(g_FontEngineHolder, &r, &g, &b);
  // The pen lives on this stack frame, so the previous one must be selected again before the
  // function returns. It takes the engine's current colour so that the lines match the glyphs.
  PenRecord linePen;
  linePen.PenRecordRgb(kPenSolid, 1, r, g, b);
  PenRecord* previous = SelectPen(&linePen);
  int32_t a = GetTextAscent(), d = GetTextDescent();
  // extraWidth lengthens only the lines; the glyphs are drawn without it.
  int32_t length = extraWidth + GetUnitsWidthExact(units, n);
  int32_t underlineRow = y + a - 1;
  // Through the middle of the lower-case letters: the rule from ascent and
  // descent alone lands on the base line at small sizes of faces whose
  // ascent and descent pass the em (an 'l' struck there reads as an 'L'),
  // so it stands in only for faces without an 'x'.
  int32_t xTop = 0, xBottom = 0, strikeRow = (a + d) / 2 - d + y + 2;
  // With y = 100, ascent 20 and descent 6 the fallback row is 13 - 6 + 100 + 2 = 109. If the face
  // reports an 'x' from row 106 to 118, the line goes to 112 instead. The rows are asked for
  // unrotated, since the turn is applied later.
  if (strikeOut) {
    Unrotated flat(this);
    if (FontEngineXHeightRows(g_FontEngineHolder, y, &xTop, &xBottom)) strikeRow = (xTop + xBottom) / 2;
  }
  if (textAngle == 0) {
    if (underline) Line(x, underlineRow, x + length, underlineRow);
    if (strikeOut) Line(x, strikeRow, x + length, strikeRow);
  } else {
    // A turned run's lines run along it at the offsets they keep from an
    // upright baseline; its glyphs hang from the point straight below the
    // one it is drawn at, one baseline distance down.
    const int32_t baseline = GetTextBaseline();
    const double radians = DegToRad(textAngle);
    const double along[2] = {MathCos(radians), MathSin(radians)};
    // offset is how far the row lies below the base line, measured across the run. At 90 degrees
    // the run goes straight down, so an offset of 2 moves the line to x - 2 and it extends from y
    // + baseline by length. At angle 0 the formula would give back the upright row.
    auto turnedLine = [&](int32_t row) {
      const double offset = row - y - baseline;
      const double fromX = x - offset * along[1], fromY = y + baseline + offset * along[0];
      // Adding 0.5 and taking the floor rounds to nearest on both sides of zero, where a bare cast
      // would pull negative coordinates toward zero.
      Line(int32_t(MathFloor(fromX + 0.5)), int32_t(MathFloor(fromY + 0.5)),
           int32_t(MathFloor(fromX + length * along[0] + 0.5)), int32_t(MathFloor(fromY + length * along[1] + 0.5)));
    };
    if (underline) turnedLine(underlineRow);
    if (strikeOut) turnedLine(strikeRow);
  }
  SelectPen(previous);
}
