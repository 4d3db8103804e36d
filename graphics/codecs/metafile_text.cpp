// The player's calls into canvas text.
#include "graphics/codecs/metafile_state.h"
#include "graphics/text/font_engine_holder.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kBoldWeight = 500;  // heavier than this draws bold

// The units as an engine string for the canvas's text operations.
struct UnitString {
  UnitString(const uint16_t* units, int32_t n) { StrFromUnits(&s, units, uint32_t(n)); }
  ~UnitString() { StrRelease(&s); }
  UnitString(const UnitString&) = delete;
  UnitString& operator=(const UnitString&) = delete;
  EngineString s{};
};

}  // namespace

void MetafileCanvasSelectFont(Canvas* canvas, const MetafileFont* font, int32_t angle) {
  canvas->SelectFont(font->height, font->weight > kBoldWeight, font->underline, font->strikeOut,
                     font->italic, uint16_t(angle));
}

void MetafileCanvasTextColour(Canvas* canvas, uint32_t packed) {
  canvas->SetTextColorRgb(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

int32_t MetafileCanvasTextWidth(Canvas* canvas, const uint16_t* units, int32_t n) {
  UnitString text(units, n);
  return canvas->GetTextWidthExact(&text.s);
}

int32_t MetafileCanvasUnitsWidth(Canvas* canvas, const uint16_t* units, int32_t n) {
  int32_t width = 0;
  for (int32_t i = 0; i < n; ++i) width += canvas->GetCharWidthExact(units + i);
  return width;
}

// How far below the point a run is drawn at its baseline lies.
int32_t MetafileCanvasBaseline(Canvas* canvas) { return canvas->GetTextBaseline(); }

void MetafileCanvasDrawText(Canvas* canvas, const uint16_t* units, int32_t n, int32_t x,
                            int32_t y, int32_t extraWidth) {
  if (!canvas->underline && !canvas->strikeOut) {
    // The glyphs alone, as the canvas would draw them, without a string
    // made for each piece of a spread run.
    if (canvas->target) FontEngineDrawText(g_FontEngineHolder, canvas->target, x, y, units, n, nullptr);
    return;
  }
  UnitString text(units, n);
  canvas->DrawTextSimple(&text.s, x, y, extraWidth);
}
