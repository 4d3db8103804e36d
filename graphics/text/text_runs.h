#pragma once
// Text runs laid out in a rectangle (Canvas::CountWrappedLines and
// Canvas::DrawTextRun): their flags, the character boxes they report, the
// lines they break into and the character width they measure with.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"

class Canvas;
struct EngineString;

enum : uint32_t {
  kTextRunRight = 0x02,        // right-aligned
  kTextRunCentre = 0x04,       // centred horizontally
  kTextRunBottom = 0x10,       // bottom-aligned
  kTextRunMiddle = 0x20,       // centred vertically
  kTextRunMultiLine = 0x400,   // wrap when wider than the rectangle
  kTextRunWordWrap = 0x2000,   // break at white space, else between Thai clusters
};

// Highlight backgrounds of the first and the second highlight list.
constexpr uint32_t kTextRunFirstHighlight = 0xBDCCCE;   // RGB(206, 204, 189)
constexpr uint32_t kTextRunSecondHighlight = 0xBDCC00;  // RGB(0, 204, 189)

// Character boxes {left, top, right, bottom} (four int32 each, 16 bytes), one
// per character, and their union; owned by the caller.
struct TextRunBox {
  int32_t left, top, right, bottom;
};
struct TextRunBoxes {
  ByteBuffer boxes;
  TextRunBox all;
};

// The advance of c after previous: Thai through its placement rules,
// otherwise the canvas's exact width (without a canvas, width unchanged).
int32_t TextCharWidth(Canvas* canvas, uint16_t previous, uint16_t c, int32_t width);

// The lines Canvas::DrawTextRun draws text in, in the canvas's font, in a
// rectangle width pixels wide under flags: the end of each (one past its
// last unit) appended to ends as an int32, in order. The count of lines; 0
// for an empty text or without memory.
int32_t TextRunLineEnds(Canvas* canvas, uint32_t flags, const EngineString* text, int32_t width, ByteBuffer* ends);
