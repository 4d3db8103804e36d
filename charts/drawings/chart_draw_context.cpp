/*
 * Draws chart shapes and text on a canvas from a pen, brush, font and text colour given in
 * workbook terms. A shape operation turns the current pen and brush into canvas ones, selects
 * them, draws, and puts the previous ones back. Text goes through DrawTextInRect, which selects
 * the font, lets ChartLayoutText break the lines by calling back into MeasureRun, and places them
 * with the line height that SelectFont stored. Without a canvas nothing is drawn and runs measure
 * 0.
 */
#include "charts/drawings/chart_draw_context.h"

#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "runtime/base/numbers.h"
#include "runtime/text/engine_string.h"
#include "workbook/model/xls_document.h"

namespace {

constexpr int32_t kDpi = 96;
constexpr int32_t kFullZoom = 100;

bool Blank(uint16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Adapts the plain function pointer of ChartLayoutText to the virtual MeasureRun, so an overriding
// context is also the one that measures. The pointer passed as m must be a ChartDrawContext.
int32_t ContextMeasure(void* m, const uint16_t* text, int32_t start, int32_t count) {
  return static_cast<ChartDrawContext*>(m)->MeasureRun(text, start, count);
}

}  // namespace

std::vector<ChartTextLine> ChartLayoutText(const uint16_t* text, int32_t n, int32_t width, uint32_t flags,
                                           ChartMeasure measure, void* m, int32_t* widest) {
  std::vector<ChartTextLine> lines;
  *widest = 0;
  // Single-line text gives one line even when it is empty, so it still has the height of a line;
  // multi-line text of length 0 gives no lines.
  if (!(flags & kTextMultiLine)) {
    ChartTextLine l{0, n, n > 0 ? measure(m, text, 0, n) : 0};
    *widest = l.width;
    lines.push_back(l);
    return lines;
  }
  int32_t f = 0;
  while (f < n) {
    int32_t e = f;
    while (e < n && text[e] != '\r') e++;
    if (e == n) {
      e = f;
      while (e < n && text[e] != '\n') e++;
    }
    int32_t d = e > f ? measure(m, text, f, e - f) : 0;
    int32_t p = e;
    if (d > width && d > 0) {
      // A first guess by proportion saves measuring from the start: with width 100, a paragraph of
      // 50 characters and 250 pixels starts at character 20. The two loops then move p to where
      // the text just fits.
      p = f + int32_t(double(width) / d * (e - f));
      if (p > e) p = e;
      if (p < f) p = f;
      while (p < e && measure(m, text, f, p + 1 - f) <= width) p++;
      while (p > f && measure(m, text, f, p - f) > width) p--;
      if (p == f) p = f + 1;  // not even one character fits: the line takes one
      // Goes back to the last word end before the cut: "hello world" cut after "hello wo" becomes
      // "hello". When the line has no such place, the cut stays inside the word.
      for (int32_t j = p - 1; j >= f; j--) {
        if (!Blank(text[j]) && j + 1 <= p && j + 1 < n && Blank(text[j + 1])) {
          if (j + 1 < p) p = j + 1;
          break;
        }
      }
      // The cut may have moved back to a word end, so the earlier widths no longer hold.
      d = measure(m, text, f, p - f);
    }
    lines.push_back(ChartTextLine{f, p, d});
    if (d > *widest) *widest = d;
    f = p;
    // Drops the blanks at the break and at most one line break, so a second break in a row gives
    // an empty line, and blanks that open the next paragraph are kept.
    while (f < n) {
      uint16_t c = text[f];
      if (c == ' ' || c == '\t') {
        f++;
      } else if (c == '\n') {
        f++;
        break;
      } else if (c == '\r') {
        f++;
        if (f < n && text[f] == '\n') f++;
        break;
      } else {
        break;
      }
    }
  }
  return lines;
}

ChartDrawContext::ChartDrawContext(Canvas* c, XlsDocument* doc) : canvas(c), document(doc) {
  pen.SetDefault(1);
  brush.SetDefault(1);
}

ChartDrawContext::~ChartDrawContext() = default;

uint32_t ChartDrawContext::Packed(int32_t index) const {
  return document ? document->palette.GetColourSwapped(index) : 0;
}

// The canvas is handed pointers to members of this context, so the context must outlive the
// selection. Pair it with RestorePenBrush: a second call in between overwrites the saved previous
// pen and brush.
void ChartDrawContext::SelectPenBrush() {
  if (!canvas) return;
  if (brush.kind == kXlsBrushNone) {
    canvasBrush_.SetPacked(0xFFFFFF);
    canvasBrush_.kind = kColorNone;
  } else if (brush.kind == kXlsBrushSolid) {
    canvasBrush_.SetPacked(Packed(brush.foreColour));
  } else {
    uint32_t back = Packed(brush.backColour);
    canvasBrush_.SetPattern(Packed(brush.foreColour), uint8_t(back), brush.kind);
    // SetPattern takes just the low byte of the back colour, so its three bytes are written here,
    // low byte first.
    canvasBrush_.shade[0] = uint8_t(back), canvasBrush_.shade[1] = uint8_t(back >> 8);
    canvasBrush_.shade[2] = uint8_t(back >> 16);
  }
  // At 96 dots per inch 15 twips make a pixel; a thinner pen is held at one pixel so that it
  // cannot vanish.
  int32_t px = TwipsToScreen(pen.width, kDpi, kFullZoom);
  canvasPen_.Set(pen.style == kXlsPenNone ? int32_t(kPenNone) : int32_t(pen.style), px < 1 ? 1 : px, Packed(pen.colour));
  previousBrush_ = canvas->SelectBrush(&canvasBrush_);
  previousPen_ = canvas->SelectPen(&canvasPen_);
}

void ChartDrawContext::RestorePenBrush() {
  if (!canvas) return;
  if (previousBrush_) canvas->SelectBrush(previousBrush_);
  if (previousPen_) canvas->SelectPen(previousPen_);
  // Cleared so that a repeated call selects nothing.
  previousBrush_ = nullptr;
  previousPen_ = nullptr;
}

void ChartDrawContext::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!canvas) return;
  SelectPenBrush();
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
  RestorePenBrush();
}

void ChartDrawContext::Rectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!canvas) return;
  SelectPenBrush();
  // The fill comes first, as the frame would otherwise be painted over where the two meet.
  if (brush.kind != kXlsBrushNone) canvas->FillRect(x, y, x + width, y + height);
  if (pen.style != kXlsPenNone) canvas->FrameRect(x, y, x + width, y + height);
  RestorePenBrush();
}

void ChartDrawContext::Ellipse(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!canvas) return;
  SelectPenBrush();
  canvas->EllipseOutline(x, y, x + width, y + height);
  RestorePenBrush();
}

void ChartDrawContext::Polygon(const EnginePoint* points, int32_t count) {
  if (!canvas || !points || count <= 0) return;
  std::vector<EnginePoint> closed(points, points + count);
  // Repeating the first point makes the polyline draw the closing edge: three points become four.
  closed.push_back(points[0]);
  SelectPenBrush();
  canvas->PolygonFill(closed.data(), int32_t(closed.size()));
  canvas->Polyline(closed.data(), int32_t(closed.size()));
  RestorePenBrush();
}

// Without a font the metrics keep their former values, which are 0 before the first selection.
void ChartDrawContext::SelectFont() {
  if (!canvas || !font) return;
  int32_t size = TwipsToScreen(font->height, kDpi, kFullZoom);
  canvas->SelectFont(size, font->bold, font->underline, font->strikeout, font->italic, 0);
  ascent = canvas->GetTextAscent();
  descent = canvas->GetTextDescent();
  lineHeight = ascent + descent;
}

int32_t ChartDrawContext::MeasureRun(const uint16_t* text, int32_t start, int32_t count) {
  if (!canvas || count <= 0) return 0;
  EngineString s;
  StrFromUnits(&s, text + start, uint32_t(count));
  int32_t w = canvas->GetTextWidth(&s);
  StrRelease(&s);
  return w;
}

void ChartDrawContext::DrawRun(const uint16_t* text, int32_t start, int32_t count, int32_t x, int32_t y) {
  if (!canvas || count <= 0) return;
  EngineString s;
  StrFromUnits(&s, text + start, uint32_t(count));
  canvas->SetTextColor(Packed(textColour));
  canvas->DrawTextSimple(&s, x, y, 0);
  StrRelease(&s);
}

// The canvas draws the underline and strike-out of such fonts itself.
void ChartDrawContext::DrawRunDecorated(const uint16_t* text, int32_t start, int32_t count, int32_t x, int32_t y) {
  if (count <= 0) return;
  SelectFont();
  DrawRun(text, start, count, x, y);
}

void ChartDrawContext::DrawTextInRect(const uint16_t* text, int32_t n, EngineRect* rect, uint32_t flags) {
  SelectFont();
  // Both edges count, so left 10 and right 109 give a width of 100. The 64-bit difference is
  // clamped, since extreme coordinates would overflow 32 bits.
  int64_t room = int64_t(rect->right) - rect->left + 1;
  int32_t width = room > INT32_MAX ? INT32_MAX : room < INT32_MIN ? INT32_MIN : int32_t(room), widest = 0;
  std::vector<ChartTextLine> lines = ChartLayoutText(text, n, width, flags, ContextMeasure, this, &widest);
  int32_t height = lineHeight * int32_t(lines.size());
  if (flags & kTextMeasureOnly) {
    rect->bottom = rect->top + height;
    if (flags & kTextMeasureWidth) rect->right = rect->left + widest;
    return;
  }
  int32_t y = rect->top;
  uint32_t vertical = flags & kTextVerticalMask, horizontal = flags & kTextAlignMask;
  // Midpoints in 64 bits: a rectangle far off the bitmap must not wrap.
  if (vertical == kTextVerticalCentre) y = int32_t((int64_t(rect->top) + rect->bottom) / 2 - height / 2);
  else if (vertical == kTextVerticalBottom) y = rect->bottom - height;
  for (size_t k = 0; k < lines.size(); k++) {
    const ChartTextLine& l = lines[k];
    int32_t x = rect->left;
    if (horizontal == kTextAlignCentre) x = int32_t((int64_t(rect->left) + rect->right) / 2 - l.width / 2);
    else if (horizontal == kTextAlignRight) x = rect->right - l.width;
    // Justification leaves the last line as it is. Words are measured without their spaces and the
    // rest is shared out: width 100 with words of 20, 30 and 20 leaves 15 for each of two spaces,
    // so they start at 0, 35 and 80.
    if ((flags & kTextJustify) && k + 1 < lines.size()) {
      int32_t spaces = 0, sum = 0, runStart = l.start;
      for (int32_t i = l.start; i < l.end; i++)
        if (text[i] == ' ') {
          spaces++;
          sum += MeasureRun(text, runStart, i - runStart);
          runStart = i + 1;
        }
      int32_t last = MeasureRun(text, runStart, l.end - runStart);
      double extra = spaces ? double(width - sum - last) / spaces : 0;
      // The position stays fractional and is rounded only for drawing, so rounding errors do not
      // add up along the line.
      double fx = x;
      runStart = l.start;
      for (int32_t i = l.start; i < l.end; i++)
        if (text[i] == ' ') {
          DrawRunDecorated(text, runStart, i - runStart, int32_t(fx + 0.5), y);
          fx += MeasureRun(text, runStart, i - runStart) + extra;
          runStart = i + 1;
        }
      DrawRunDecorated(text, runStart, l.end - runStart, int32_t(fx + 0.5), y);
    } else {
      DrawRunDecorated(text, l.start, l.end - l.start, x, y);
    }
    y += lineHeight;
  }
}
