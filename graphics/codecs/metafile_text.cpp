// The player's calls into canvas text.
//
// STAND-IN: canvas text (font selection, measuring, drawing through the font
// engine holder) is not part of the build yet. Until it is, the colour is
// kept on the canvas, fonts set only the canvas's size, and text is neither
// measured nor drawn.
#include "graphics/codecs/metafile_state.h"

namespace {
constexpr int32_t kBoldWeight = 500;  // heavier than this draws bold
}

void MetafileCanvasSelectFont(Canvas* canvas, const MetafileFont* font) {
  canvas->fontSize = font->height;
  canvas->bold = font->weight > kBoldWeight;
  canvas->italic = font->italic;
  canvas->underline = font->underline;
  canvas->strikeOut = font->strikeOut;
  canvas->textAngle = uint16_t(font->angle);
}

void MetafileCanvasTextColour(Canvas* canvas, uint32_t packed) { canvas->textColor = packed; }

int32_t MetafileCanvasTextWidth(Canvas*, const uint16_t*, int32_t) { return 0; }

int32_t MetafileCanvasAscent(Canvas* canvas) { return canvas->fontSize; }

void MetafileCanvasDrawText(Canvas*, const uint16_t*, int32_t, int32_t, int32_t) {}
