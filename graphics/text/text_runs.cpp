// Text runs in a rectangle: measuring, line breaking (character, word and
// Thai cluster wrap), alignment, highlights and character boxes.
#include "graphics/text/text_runs.h"

#include <cstring>

#include "graphics/canvas/canvas.h"
#include "graphics/text/shaping.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/range_pairs.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kUnsetBox = -1;

bool IsCombiningMark(uint16_t c) { return c >= 0x0300 && c <= 0x036F; }
bool IsBreakSpace(uint16_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0C); }

// The string's units and their widths, measured once per call.
struct Measured {
  const EngineString* text;
  int32_t n;
  int16_t* widths;  // engine heap
  int64_t total;    // a long paragraph passes 16 bits

  uint16_t At(int32_t i) const { return i >= 0 && i < n ? StrCharAt(text, uint32_t(i)) : 0; }
};

// On false no block is held and callers simply return. On true the caller must free widths with
// MemFree.
bool Measure(Canvas* canvas, const EngineString* text, Measured* m) {
  m->text = text;
  m->n = text && text->header ? StrLength(text) : 0;
  m->widths = nullptr;
  m->total = 0;
  if (m->n <= 0) return false;
  m->widths = static_cast<int16_t*>(MemAlloc(size_t(m->n) * sizeof(int16_t)));
  if (!m->widths) return false;
  uint16_t previous = 0;
  for (int32_t i = 0; i < m->n; ++i) {
    uint16_t c = m->At(i);
    // The previous unit matters for Thai, where a mark that combines with it measures 0.
    m->widths[i] = int16_t(TextCharWidth(canvas, previous, c, 0));
    m->total += m->widths[i];
    previous = c;
  }
  return true;
}

// Where a break made at i puts the next line, and how wide the old one is.
struct Break {
  int32_t next;
  int16_t lineWidth;
};

// Here s is the line's first unit, i the unit that passed the width, and running the width from s
// through i.
Break FindBreak(const Measured& m, uint32_t flags, int32_t s, int32_t i, int16_t running) {
  // Character wrap sends unit i to the next line, so its width comes off: 105 with a last unit of
  // 10 leaves a line of 95.
  if (!(flags & kTextRunWordWrap)) return {i, int16_t(running - m.widths[i])};
  if (IsBreakSpace(m.At(i))) return {i, running};
  int32_t candidate = -1;
  // Stops above s, so a break never lands on the line's own start and the next line begins further
  // on.
  for (int32_t j = i; j > s; --j) {
    uint16_t c = m.At(j);
    if (IsBreakSpace(c)) {
      int16_t w = 0;
      // The space stays on the old line and counts in its width. In "ab cd" with units of 10 and a
      // rectangle of 45, the overflow is at 'd', the line is 30 wide and the next starts at 3.
      for (int32_t k = s; k <= j; ++k) w = int16_t(w + m.widths[k]);
      return {j + 1, w};
    }
    // Remembers the cluster start nearest the overflow, in case no white space turns up. Breaking
    // only where ThaiCanCombine refuses, or before a unit that carries a combining mark, keeps
    // marks with their base.
    if (candidate < 0 && (IsThai(c) || (j != i && IsCombiningMark(m.At(j + 1)))) &&
        !ThaiCanCombine(m.At(j - 1), c))
      candidate = j;
  }
  if (candidate < 0) return {i, running};  // the word is cut where it overflows
  int16_t w = 0;
  // The candidate itself opens the next line, so its width is left out.
  for (int32_t k = s; k < candidate; ++k) w = int16_t(w + m.widths[k]);
  return {candidate, w};
}

// Walks the breaks; line(start, end, width) for every finished line. Returns
// the last line's start and running width.
template <typename Line>
Break WalkLines(const Measured& m, uint32_t flags, int32_t width, Line line) {
  int32_t s = 0;
  int16_t running = 0;
  for (int32_t i = 0; i < m.n; ++i) {
    running = int16_t(running + m.widths[i]);
    if (running <= width) continue;
    Break b = FindBreak(m, flags, s, i, running);
    line(s, b.next, b.lineWidth);
    s = b.next;
    // The new line starts with unit s already counted, and the loop goes on at s + 1, measuring
    // again what was moved down. Unit s is not tested alone, so the walk advances even when one
    // unit is wider than the rectangle.
    running = m.widths[s];
    i = s;
  }
  return {s, running};
}

bool Wraps(const Measured& m, uint32_t flags, int32_t width) {
  return (flags & kTextRunMultiLine) && m.total > width;
}

// Draws one line at a time for DrawTextRun. It holds references to the caller's measurements and
// rectangle, so it must not outlive them.
struct RunPainter {
  Canvas* canvas;
  const Measured& m;
  const EngineRect& rect;
  uint32_t flags;
  int32_t width;
  int16_t lineHeight;
  const ByteBuffer* first;
  const ByteBuffer* second;
  TextRunBoxes* boxes;

  int32_t LineX(int32_t lineWidth) const {
    // Right alignment wins when both flags are set. Centring a line of 60 in a rectangle from 0 to
    // 100 gives 50 - 30 = 20.
    if (flags & kTextRunRight) return SaturatingSub(rect.right, lineWidth);
    if (flags & kTextRunCentre) return SaturatingSub(rect.left + width / 2, lineWidth / 2);
    return rect.left;
  }

  void DrawLine(int32_t from, int32_t to, int32_t x, int32_t y) const {
    int32_t boxCount = boxes ? boxes->boxes.Size() / int32_t(sizeof(TextRunBox)) : 0;
    for (int32_t k = from; k < to; ++k) {
      int16_t w = m.widths[k];
      int32_t highlight = FindInRangePairs(k, first, second);
      if (highlight != 0) {
        uint32_t c = highlight == 1 ? kTextRunFirstHighlight : kTextRunSecondHighlight;
        // Filled before the character is drawn, or it would cover the text. Red is the lowest byte
        // of the constant.
        canvas->FillRectRgb(x, y, x + w, y + lineHeight, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
      }
      int32_t dx = 0, dy = 0;
      int32_t shift = ThaiMarkPosition(m.text, k, &dx, &dy);
      EngineString one{};
      StrFromChar(&one, m.At(k));
      canvas->DrawTextSimple(&one, x + shift + dx, y + dy, 0);
      StrRelease(&one);
      // The box keeps to the pen position and the advance, without the Thai shift, so a combined
      // mark gets a box of no width.
      TextRunBox box{x, y, x + w, y + canvas->GetTextAscent() + canvas->GetTextDescent()};
      if (boxes && k < boxCount) {
        reinterpret_cast<TextRunBox*>(boxes->boxes.At(0))[k] = box;
        TextRunBox& all = boxes->all;
        if (all.left == kUnsetBox) {
          all = box;
        } else {
          if (box.left < all.left) all.left = box.left;
          if (box.top < all.top) all.top = box.top;
          if (box.right > all.right) all.right = box.right;
          if (box.bottom > all.bottom) all.bottom = box.bottom;
        }
      }
      // A combined mark adds 0, which leaves the pen after the base, where the next mark's shift
      // is counted from.
      x += w;
    }
  }
};

}  // namespace

int32_t TextCharWidth(Canvas* canvas, uint16_t previous, uint16_t c, int32_t width) {
  if (IsThai(c)) return ThaiCharAdvance(previous, c, width);
  if (!canvas) return width;
  return canvas->GetCharWidthExact(&c);
}

int32_t TextRunLineEnds(Canvas* canvas, uint32_t flags, const EngineString* text, int32_t width, ByteBuffer* ends) {
  Measured m;
  if (!ends || !Measure(canvas, text, &m)) return 0;
  int32_t lines = 0;
  bool kept = true;
  auto end = [&](int32_t at) {
    const int32_t size = ends->Size();
    // After one refused Resize nothing more is appended and the function returns 0, though ends
    // found earlier stay in the buffer.
    kept = kept && ends->Resize(size + int32_t(sizeof at)) == 1;
    if (kept) std::memcpy(ends->At(size), &at, sizeof at);
    ++lines;
  };
  // As DrawTextRun draws them: a last line of no width is not drawn.
  if (Wraps(m, flags, width)) {
    Break last = WalkLines(m, flags, width, [&](int32_t, int32_t to, int16_t) { end(to); });
    if (last.lineWidth > 0) end(m.n);
  } else {
    end(m.n);
  }
  MemFree(m.widths);
  return kept ? lines : 0;
}

int16_t Canvas::CountWrappedLines(const EngineRect* rect, uint32_t flags, const EngineString* text) {
  Measured m;
  if (!rect || !Measure(this, text, &m)) return 0;
  int32_t width = rect->right - rect->left;
  // Starts at one for the line still open when the walk ends; it is taken off again if that line
  // has no width.
  int16_t lines = 1;
  if (Wraps(m, flags, width)) {
    Break last = WalkLines(m, flags, width, [&](int32_t, int32_t, int16_t) { ++lines; });
    if (last.lineWidth == 0) --lines;
  }
  MemFree(m.widths);
  return lines;
}

void Canvas::DrawTextRun(const EngineRect* rect, uint32_t flags, const EngineString* text,
                         int16_t lineHeight, uint32_t, const ByteBuffer* firstHighlights,
                         const ByteBuffer* secondHighlights, TextRunBoxes* boxes) {
  Measured m;
  if (!rect || !Measure(this, text, &m)) return;
  const EngineRect& r = *rect;
  int32_t width = r.right - r.left;
  if (boxes) {
    // Without memory for the boxes the text is still drawn, only no boxes are reported.
    if (boxes->boxes.Resize(m.n * int32_t(sizeof(TextRunBox))) != 1) boxes = nullptr;
    else boxes->all = {kUnsetBox, kUnsetBox, kUnsetBox, kUnsetBox};
  }
  RunPainter painter{this, m, r, flags, width, lineHeight, firstHighlights, secondHighlights, boxes};
  if (Wraps(m, flags, width)) {
    // A rectangle whose right edge is 0 (or less) gives no estimate: one line.
    const int64_t estimate = r.right > 0 ? m.total / r.right + 1 : 1;
    int32_t y = r.top;
    // The start has to be known before the lines are walked, hence the estimate. With 3 lines of
    // height 20 the text starts 30 above the middle. The 64-bit product is saturated back to 32
    // bits.
    if (flags & kTextRunMiddle) y = SaturateInt32(r.top + (r.bottom - r.top) / 2 - estimate * lineHeight / 2);
    else if (flags & kTextRunBottom) y = SaturateInt32(r.bottom - (estimate - 1) * lineHeight);
    Break last = WalkLines(m, flags, width, [&](int32_t from, int32_t to, int16_t lineWidth) {
      painter.DrawLine(from, to, painter.LineX(lineWidth), y);
      // Lines are a third of their height apart: a height of 18 steps by 24.
      y += lineHeight + lineHeight / 3;
    });
    // The walk reports finished lines only, so the remainder from last.next on is drawn here.
    if (last.lineWidth > 0) painter.DrawLine(last.next, m.n, painter.LineX(last.lineWidth), y);
  } else {
    int32_t y = r.top;
    if (flags & kTextRunMiddle) y = r.top + (r.bottom - r.top) / 2 - lineHeight / 2;
    else if (flags & kTextRunBottom) y = r.bottom;
    painter.DrawLine(0, m.n, painter.LineX(SaturateInt32(m.total)), y);
  }
  MemFree(m.widths);
}
