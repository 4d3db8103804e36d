/*
 * Measures text through the canvas and breaks it into lines, kept as parallel tables of start, end
 * and width. SelectFontRecord has to run first, because it caches the line height that Layout
 * multiplies by the number of lines; Layout itself only selects the font again. A layout
 * overwrites the tables of the one before, so its lines must be read before the next text is laid
 * out. DrawCellText wraps Layout for a frame and copies the measured size back.
 */
#include "sheet/page/cell_text_painter.h"

#include "graphics/canvas/canvas.h"
#include "runtime/base/numbers.h"
#include "sheet/page/sheet_draw_context.h"
#include "workbook/model/wide_text_builder.h"
#include "workbook/model/xls_document.h"

namespace {

constexpr int32_t kInitialLines = 3;

bool IsBlank(uint16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int32_t XlsFontPixelSize(int32_t twips) { return TwipsToScreen(twips, 96, 100); }

XlsCellTextPainter::XlsCellTextPainter(SheetDrawContext* c) : context(c) {
  // The tables start with room for three lines; StoreLine enlarges them when a text needs more.
  ends.InitSized(kInitialLines * int32_t(sizeof(int32_t)));
  widths.InitSized(kInitialLines * int32_t(sizeof(int32_t)));
  starts.InitSized(kInitialLines * int32_t(sizeof(int32_t)));
  RectInit(&box);
}

XlsCellTextPainter::~XlsCellTextPainter() {
  ends.Destroy();
  widths.Destroy();
  starts.Destroy();
}

void XlsCellTextPainter::SelectFont(int32_t index) {
  Canvas* canvas = context ? context->canvas : nullptr;
  // A context without a document falls back to the global current one, so fonts can still be
  // looked up.
  XlsDocument* doc = context && context->document ? context->document : g_CurrentXlsDocument;
  if (!canvas) return;
  const XlsFont* font = doc ? XlsDocGetFont(doc, index) : nullptr;
  if (!font) {
    // With no font record the text is measured in a plain face of 200 twips, which is 10 points.
    canvas->SelectFont(XlsFontPixelSize(200), 0, 0, 0, 0, 0);
    return;
  }
  canvas->SelectFont(XlsFontPixelSize(font->height), font->bold, font->underline, font->strikeout, font->italic, 0);
}

int32_t XlsCellTextPainter::SelectFontRecord(int32_t index) {
  fontIndex = index;
  SelectFont(index);
  Canvas* canvas = context ? context->canvas : nullptr;
  // These metrics stay as they are until the next call here, so a changed canvas or font needs a
  // new call before Layout.
  ascent = canvas ? canvas->GetTextAscent() : 0;
  descent = canvas ? canvas->GetTextDescent() : 0;
  lineHeight = ascent + descent;
  return descent;
}

// Adds up single character widths, so the sum for a line equals the sums of its parts. The caller
// keeps start + count inside the text; without a canvas or text the width is 0.
int32_t XlsCellTextPainter::MeasureRun(const uint16_t* text, int32_t start, int32_t count) {
  Canvas* canvas = context ? context->canvas : nullptr;
  if (!canvas || !text) return 0;
  int32_t width = 0;
  for (int32_t i = start; i < start + count; i++) width += canvas->GetCharWidth(&text[i]);
  return width;
}

// Puts nothing on the canvas; it only selects the font and returns the measured width, 0 for null
// text.
int32_t XlsCellTextPainter::DrawText(const WideTextBuilder* text) {
  SelectFont(fontIndex);
  return text ? MeasureRun(text->Units(), 0, text->Length()) : 0;
}

void XlsCellTextPainter::StoreLine(int32_t start, int32_t end, int32_t width) {
  int32_t room = starts.Size() / int32_t(sizeof(int32_t));
  if (lineIndex >= room) {
    // Growth doubles the needed count: line index 3 with room for 3 asks for 32 bytes, which is
    // room for 8 lines.
    int32_t bytes = 2 * (lineIndex + 1) * int32_t(sizeof(int32_t));
    if (!starts.Resize(bytes) || !ends.Resize(bytes) || !widths.Resize(bytes)) return;
  }
  starts.Item<int32_t>(lineIndex) = start;
  ends.Item<int32_t>(lineIndex) = end;
  widths.Item<int32_t>(lineIndex) = width;
}

void XlsCellTextPainter::Layout(const WideTextBuilder* source, EngineRect* area, uint32_t flags) {
  SelectFont(fontIndex);
  lineIndex = 0;
  const uint16_t* text = source ? source->Units() : nullptr;
  int32_t n = source ? source->Length() : 0;
  if (!text) n = 0;
  // The right edge counts as part of the box, so left 0 and right 99 give a width of 100.
  int32_t w = area->right - area->left + 1;
  if (!(flags & kPainterWrap)) {
    int32_t width = MeasureRun(text, 0, n);
    StoreLine(0, n, width);
    widestLine = width;
  } else {
    int32_t o = 0, widest = 0;
    for (;;) {
      // The paragraph ends at the first CR, else the first LF.
      int32_t e = n;
      bool cr = false;
      for (int32_t i = o; i < n; i++)
        if (text[i] == '\r') {
          e = i;
          cr = true;
          break;
        }
      if (!cr)
        for (int32_t i = o; i < n; i++)
          if (text[i] == '\n') {
            e = i;
            break;
          }
      int32_t v = MeasureRun(text, o, e - o);
      int32_t end = e;
      // The first guess assumes even character widths: a paragraph of 40 characters, 400 wide, in
      // a box of 100 starts at 10 characters.
      if (v > w) {
        // Estimate the fitting length, then step one character at a time
        // until a fitting and a failing length lie one apart.
        int32_t f = o + int32_t(double(w) / double(v) * double(e - o));
        if (f > e) f = e;
        int32_t fitting = -1, failing = -1;
        // If 10 characters fit and 11 do not, the loop stops with fitting at 10. When not even one
        // character fits, f falls back to o and fitting stays -1.
        while (f > o && f <= e) {
          int32_t g = MeasureRun(text, o, f - o);
          if (g <= w) {
            if (f > fitting) fitting = f;
            if (g == w || failing == f + 1) break;
            f++;
          } else {
            if (failing < 0 || f < failing) failing = f;
            if (fitting >= 0 && fitting == f - 1) break;
            f--;
          }
        }
        // At least one character is taken even when none fits; otherwise the scan would never move
        // past o in a very narrow box.
        end = fitting > o ? fitting : o + 1;
        if (end > e) end = e;
        // Back up to the last word boundary, unless the cut already is one.
        if (!(end < n && IsBlank(text[end]) && !IsBlank(text[end - 1]))) {
          // In "one two" cut at 6, inside the second word, the search goes back to the blank at 3
          // and the line becomes "one". If no boundary turns up, the cut stays inside the word.
          for (int32_t i = end - 1; i > o; i--)
            if (IsBlank(text[i]) && !IsBlank(text[i - 1])) {
              end = i;
              break;
            }
        }
        // The cut may have moved since the last measurement, so the stored width is taken again
        // for the final range.
        v = MeasureRun(text, o, end - o);
      }
      StoreLine(o, end, v);
      if (v > widest) widest = v;
      // Separators after the line: blanks go on, an LF or a CR (with the
      // character after it, and an LF after that) ends the scan.
      int32_t p = end;
      while (p < n) {
        uint16_t c = text[p];
        if (c == ' ' || c == '\t') {
          p++;
          continue;
        }
        if (c == '\n') {
          p++;
        } else if (c == '\r') {
          p += 2;
          if (p < n && text[p] == '\n') p++;
        }
        break;
      }
      // A CR as the last character moves p to n + 1, so it is brought back to the end.
      if (p > n) p = n;
      // Leaving before the increment keeps lineIndex on the last stored line. A separator at the
      // very end adds no empty line, so "a" with an LF after it is one line, and an empty text is
      // one line of width 0.
      if (p >= n) break;
      lineIndex++;
      o = p;
    }
    widestLine = widest;
  }
  totalHeight = lineHeight * (lineIndex + 1);
  if (flags & kPainterWriteHeight) {
    area->bottom = area->top + totalHeight;
    if (flags & kPainterWriteWidth) area->right = area->left + widestLine;
  }
}

void XlsCellTextPainter::DrawCellText(const WideTextBuilder* text, XlsTextFrame* frame, uint32_t flags) {
  if (!frame) return;
  // The layout works on the painter's own box, so the frame's position is never changed and its
  // size only when the flags ask for it.
  RectSet(&box, frame->x, frame->y, frame->Right(), frame->Bottom());
  Layout(text, &box, flags);
  if (flags & kPainterWriteHeight) {
    frame->height = totalHeight;
    if (flags & kPainterWriteWidth) frame->width = widestLine;
  }
}
