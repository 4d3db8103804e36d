// The player's calls into canvas text.
#include "graphics/codecs/metafile_state.h"

namespace {

constexpr int32_t kBoldWeight = 500;  // heavier than this draws bold

}  // namespace

void MetafileCanvasSelectFont(Canvas* canvas, const MetafileFont* font, int32_t angle) {
  canvas->SelectFont(font->height, font->weight > kBoldWeight, font->underline, font->strikeOut,
                     font->italic, uint16_t(angle));
}

void MetafileCanvasTextColour(Canvas* canvas, uint32_t packed) {
  canvas->SetTextColorRgb(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16));
}

int32_t MetafileCanvasTextWidth(Canvas* canvas, const uint16_t* units, int32_t n) {
  return canvas->GetUnitsWidthExact(units, n);
}

// How far below the point a run is drawn at its baseline lies.
int32_t MetafileCanvasBaseline(Canvas* canvas) { return canvas->GetTextBaseline(); }

void MetafileCanvasDrawText(Canvas* canvas, const uint16_t* units, int32_t n, int32_t x,
                            int32_t y, int32_t extraWidth) {
  canvas->DrawUnitsSimple(units, n, x, y, extraWidth);
}
