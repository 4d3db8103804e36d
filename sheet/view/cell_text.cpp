// A cell's text: measured, cut into words and lines in the cell's styles,
// and drawn with its alignment, clipped to its text box through an
// off-screen copy of the view under the box.
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page_view.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "sheet/page/sheet_drawings.h"
#include "sheet/page/sheet_font_face.h"
#include "sheet/view/sheet_view_cells.h"

namespace {

// Pixels of this colour under the text box are left alone by the copy back.
constexpr uint32_t kClipKeyColour = 0x9376F3;
// A line's running width starts here; its text starts 2 pixels in.
constexpr int32_t kLineStartWidth = 4;
constexpr uint16_t kLineBreakGlyph = 0x25A1;
constexpr uint16_t kFirstArabicLetter = 0x0621;
constexpr uint16_t kLastArabicLetter = 0x06D3;

struct CellWord {
  PmArray<uint16_t> chars;
  PmArray<int32_t> widths;
  uint8_t space = 0;
  uint8_t lineBreak = 0;
  int32_t width = 0;
  int32_t first = 0;  // index of the first character in the cell text
};

int32_t LineHeightOf(Canvas* canvas) { return int32_t(double(canvas->GetFontSize()) * 1.1); }

// The style segments of a cell: the format's style up to the first run,
// then each run's style from its start.
struct Segment {
  int32_t start, end, style;
};

int32_t SegmentCount(const CellRecord* cell) { return cell->runPairs ? int32_t(cell->runPairs->Count()) + 1 : 1; }

Segment SegmentAt(SheetViewState* s, const CellRecord* cell, int32_t i, int32_t previousStyle) {
  int32_t n = StrLength(&cell->text);
  const CellFormatRecord* f = SheetViewFormatOf(s, cell);
  Segment g{0, n, f ? f->numberFormat : 0};
  if (!cell->runPairs || cell->runPairs->Count() == 0) return g;
  const PmArray<CellRunPair>& runs = *cell->runPairs;
  auto startOf = [&](uint32_t r) {
    int32_t v = runs[r].second;
    return v < 0 ? 0 : v > n ? n : v;
  };
  if (i == 0) {
    g.end = startOf(0);
    return g;
  }
  uint32_t r = uint32_t(i - 1);
  g.start = startOf(r);
  g.end = r + 1 < runs.Count() ? startOf(r + 1) : n;
  if (g.end < g.start) g.end = g.start;
  // A run whose style does not exist keeps the font before it.
  g.style = SheetViewStyleAt(s, runs[r].first) ? runs[r].first : previousStyle;
  return g;
}

int32_t CharWidth(Canvas* canvas, uint16_t c) { return canvas->GetCharWidth(&c); }

// The characters Arabic text is drawn with: the page renderer joins the
// letters of a right-to-left line, which makes them narrower than the
// letters as stored, and measuring the stored ones spread the drawn line
// apart to the stored width. Every letter takes its joined form, a lam that
// becomes part of a lam-alef ligature 0 (no width). The same shaper joins
// them here, over the text laid out right to left as it is drawn. Empty for
// text without Arabic letters (measured as it is) or when memory is short.
struct DrawnForms {
  PmArray<uint16_t> forms;
  bool Build(const uint16_t* text, int32_t n) {
    forms.Clear();
    bool arabic = false;
    // Arabic letters lie in U+0621..U+06D3; the range test keeps the look
    // at Latin text to a compare a character.
    for (int32_t i = 0; i < n && !arabic; i++)
      arabic = text[i] >= kFirstArabicLetter && text[i] <= kLastArabicLetter && ArabicLetterIndex(text[i]) >= 0;
    if (!arabic) return false;
    PmArray<BidiNode> nodes;
    if (!nodes.Resize(uint32_t(n)) || !forms.Resize(uint32_t(n))) {
      forms.Clear();
      return false;
    }
    for (int32_t i = 0; i < n; i++) {
      BidiNode& node = nodes[uint32_t(i)];
      node.character = text[i];
      node.shaped = text[i];
      node.previous = i + 1 < n ? &nodes[uint32_t(i + 1)] : nullptr;  // left of it as drawn
      node.next = i > 0 ? &nodes[uint32_t(i - 1)] : nullptr;
    }
    BidiRun run{nullptr, nullptr, &nodes[uint32_t(n - 1)], text, kBidiRightToLeft};
    ArabicShapeRuns(&run);
    for (int32_t i = 0; i < n; i++) forms[uint32_t(i)] = nodes[uint32_t(i)].shaped;
    return true;
  }
  bool Empty() const { return forms.Count() == 0; }
  // Width of text[i] as drawn: the forms by their own advance, as the
  // renderer measures them (the canvas's plain width gives every character
  // of the wide planes, where the forms lie, the font size).
  int32_t Width(Canvas* canvas, const uint16_t* text, int32_t i) const {
    if (Empty() || uint32_t(i) >= forms.Count()) return CharWidth(canvas, text[i]);
    uint16_t f = forms[uint32_t(i)];
    return f ? canvas->GetCharWidthExact(&f) : 0;
  }
};

// The next word from *p: a run of spaces or of other characters; in wrap
// mode a CR or LF ends it (with the line-break flag) and a word stops before
// a character that would take it past the width limit.
void NextWord(Canvas* canvas, const uint16_t* text, const DrawnForms& drawn, int32_t* p, int32_t end, int32_t limit,
              bool wrap, CellWord* w) {
  w->first = *p;
  while (*p < end) {
    uint16_t c = text[*p];
    if (c == '\r' || c == '\n') {
      if (wrap) {
        (*p)++;
        w->lineBreak = 1;
        return;
      }
    }
    bool isSpace = c == ' ';
    if (w->chars.Count() == 0)
      w->space = isSpace;
    else if (isSpace != bool(w->space))
      return;
    int32_t cw = (c == '\r' || c == '\n') ? CharWidth(canvas, kLineBreakGlyph) : drawn.Width(canvas, text, *p);
    if (wrap && !w->space && limit < w->width + cw) {
      if (w->chars.Count() > 0) return;
      w->chars.Append(c);
      w->widths.Append(cw);
      w->width += cw;
      (*p)++;
      return;
    }
    w->chars.Append(c);
    w->widths.Append(cw);
    w->width += cw;
    (*p)++;
  }
}

TextBlockRecord* NewLine(PmArray<TextBlockRecord*>* lines, int32_t height) {
  TextBlockRecord* line = TextBlockInit();
  line->width = kLineStartWidth;
  line->height = uint16_t(height);
  lines->Append(line);
  return line;
}

void DrawLineFallback(SheetViewState* s, Canvas* canvas, TextBlockRecord* line, int32_t x, int32_t bottom) {
  int32_t zoom = SheetViewZoom(s), dpi = SheetViewDpi(s);
  EngineString one;
  StrEmpty(&one);
  for (TextRun* run : line->runs) {
    if (!run) continue;
    const TextStyleRecord* style = SheetViewStyleAt(s, run->styleIndex);
    SheetViewSelectStyleFont(canvas, style, zoom, dpi);
    uint32_t saved = canvas->SetTextColor(style ? style->colour : 0);
    int32_t size = canvas->GetFontSize(), d = canvas->GetTextDescent(), a = canvas->GetTextAscent();
    int32_t rise = a < size - d ? a : size - d;
    int32_t top = bottom - rise - d;
    for (uint32_t i = 0; i < run->chars.Count(); i++) {
      uint16_t c = run->chars[i];
      int32_t w = canvas->GetCharWidth(&c);
      uint8_t mark = i < run->marks.Count() ? run->marks[i] : 0;
      if (mark) {
        bool current = mark == kMarkCurrent;
        canvas->FillDibRect(nullptr, x, top, x + w - 1, top + size - 1, current ? 0 : 190, current ? 150 : 190,
                            current ? 150 : 190);
      }
      StrTruncate(&one, 0);
      StrAppendChar(&one, c);
      canvas->DrawTextSimple(&one, x, top, 0);
      x += w;
    }
    canvas->SetTextColor(saved);
  }
  StrRelease(&one);
}


}  // namespace

uint32_t SheetViewAlignFlags(const CellFormatRecord* f, const CellRecord* cell, bool fillWraps) {
  uint32_t flags = 0;
  uint8_t v = f ? f->align2 : 0, h = f ? f->align1 : 0;
  if (v == 1 || v == 3 || v == 4)
    flags |= kCellTextMiddle;
  else if (v == 2)
    flags |= kCellTextBottom;
  else
    flags |= kCellTextTop;
  switch (h) {
    case kAlignGeneral: flags |= cell && cell->value ? kCellTextRight : kCellTextLeft; break;
    case kAlignCentre:
    case kAlignAcross: flags |= kCellTextCentre; break;
    case kAlignRight: flags |= kCellTextRight; break;
    default: flags |= kCellTextLeft; break;
  }
  bool wrap = (f && f->formatByte2) || h == kAlignJustify || h == 7 || v == 3 || v == 4;
  if (wrap && (fillWraps || h != kAlignFill)) flags |= kCellTextWrap;
  return flags;
}

void SheetViewSelectStyleFont(Canvas* canvas, const TextStyleRecord* style, int32_t zoom, int32_t dpi) {
  if (!canvas || !style) return;
  // Measured in the face that draws it; the page renderer selects the same.
  FontEngineSelectFace(g_FontEngineHolder, SheetFaceFilePath(style));
  canvas->SelectFont(TwipsToScreen(style->size, dpi, zoom), style->bold, style->underline, style->strike,
                     style->italic, 0);
}

int32_t SheetViewMeasureCellText(PageModelDocument* doc, const CellRecord* cell, int32_t zoom, int32_t dpi,
                                 Canvas* canvas) {
  if (!cell || !canvas) return 0;
  const CellFormatRecord* f = doc ? doc->cellFormats.At(cell->format & 0x0FFF) : nullptr;
  const TextStyleRecord* own = doc && f ? doc->textStyles.At(f->numberFormat) : nullptr;
  SheetViewSelectStyleFont(canvas, own, zoom, dpi);
  bool runs = cell->runPairs && cell->runPairs->Count() > 0;
  int32_t n = StrLength(&cell->text);
  const uint16_t* u = StrData(&cell->text);
  DrawnForms drawn;
  drawn.Build(u, n);
  const bool lines = runs || (f && f->formatByte2);
  if (!lines && drawn.Empty()) {
    const int32_t width = canvas->GetTextWidth(&cell->text);
    FontEngineSelectFace(g_FontEngineHolder, nullptr);
    return width;
  }
  int32_t widest = 0, running = 0;
  uint32_t next = 0;
  for (int32_t i = 0; i < n; i++) {
    while (runs && next < cell->runPairs->Count() && (*cell->runPairs)[next].second <= i) {
      const TextStyleRecord* st = doc ? doc->textStyles.At((*cell->runPairs)[next].first) : nullptr;
      SheetViewSelectStyleFont(canvas, st, zoom, dpi);
      next++;
    }
    if (u[i] == '\n' && lines) {
      running = 0;
      continue;
    }
    // Unwrapped, a line break is drawn as a glyph on the one line.
    running += !lines && (u[i] == '\r' || u[i] == '\n') ? CharWidth(canvas, kLineBreakGlyph) : drawn.Width(canvas, u, i);
    if (running > widest) widest = running;
  }
  FontEngineSelectFace(g_FontEngineHolder, nullptr);
  return widest;
}

void SheetViewFreeLines(PmArray<TextBlockRecord*>* lines) {
  for (TextBlockRecord* line : *lines) {
    if (!line) continue;
    TextBlockFree(line);
    delete line;
  }
  lines->Clear();
}

void SheetViewBreakCellText(SheetViewState* s, const CellRecord* cell, int32_t limit, int32_t vw, int32_t vh,
                            uint32_t flags, PmArray<TextBlockRecord*>* lines, int32_t* hitLine) {
  Canvas* canvas = s->view ? s->view->canvas : nullptr;
  if (!canvas || !cell) return;
  bool wrap = flags & kCellTextWrap;
  const uint16_t* text = StrData(&cell->text);
  DrawnForms drawn;
  drawn.Build(text, StrLength(&cell->text));
  int32_t zoom = SheetViewZoom(s), dpi = SheetViewDpi(s);
  TextBlockRecord* line = nullptr;
  TextRun* run = nullptr;
  CellWord pending;  // spaces waiting for the next word on the line
  bool hasPending = false;
  int32_t style = 0, h = 0;
  auto startLine = [&]() {
    line = NewLine(lines, h);
    run = nullptr;
  };
  auto ensureRun = [&]() {
    if (!run) {
      run = TextBlockAddRun(line);
      run->styleIndex = uint16_t(style);
    }
    if (line->height < h) line->height = uint16_t(h);
  };
  auto place = [&](const CellWord& w, bool breakInside) {
    for (uint32_t i = 0; i < w.chars.Count(); i++) {
      int32_t cw = w.widths[i];
      if (breakInside && line->width + cw >= limit && line->width > kLineStartWidth) {
        startLine();
        ensureRun();
      }
      int32_t index = w.first + int32_t(i);
      run->chars.Append(w.chars[i]);
      uint8_t mark = kMarkNone;
      if (!hitLine) {
        mark = SpanContains(cell, index) ? kMarkCurrent : RangeListContains(cell, index) ? kMarkHit : kMarkNone;
      }
      run->marks.Append(mark);
      line->width = uint16_t(line->width + cw);
      if (hitLine && SpanContains(cell, index)) {
        if (line->width > vw) s->offsetX = line->width - vw;
        if (line->height > vh) {
          s->offsetY = line->height + h - vh;
          *hitLine = int32_t(lines->Count()) - 1;
        }
      }
    }
  };
  int32_t segments = SegmentCount(cell);
  for (int32_t g = 0; g < segments; g++) {
    Segment seg = SegmentAt(s, cell, g, style);
    style = seg.style;
    SheetViewSelectStyleFont(canvas, SheetViewStyleAt(s, style), zoom, dpi);
    h = LineHeightOf(canvas);
    run = nullptr;
    int32_t p = seg.start;
    while (p < seg.end) {
      CellWord w;
      int32_t before = p;
      NextWord(canvas, text, drawn, &p, seg.end, limit, wrap, &w);
      if (p == before) p++;  // never stand still
      if (!line) startLine();
      if (wrap) {
        if (w.space && w.chars.Count() > 0) {
          if (w.lineBreak) {
            hasPending = false;
            startLine();
          } else {
            pending.chars.Swap(w.chars);
            pending.widths.Swap(w.widths);
            pending.width = w.width;
            pending.first = w.first;
            hasPending = true;
          }
          continue;
        }
        int32_t spaceWidth = hasPending ? pending.width : 0;
        if (line->width + spaceWidth + w.width < limit) {
          if (hasPending) {
            ensureRun();
            place(pending, false);
          }
        } else if (line->width > kLineStartWidth) {
          startLine();
        }
        hasPending = false;
      }
      if (w.chars.Count() > 0) {
        ensureRun();
        place(w, wrap);
      }
      if (wrap && w.lineBreak) line = nullptr, run = nullptr;
    }
  }
}


void SheetViewDrawCellText(SheetViewState* s, EngineRect t, EngineRect o, uint32_t flags, CellRecord* cell) {
  Canvas* screen = s->view ? s->view->canvas : nullptr;
  if (!screen || !cell || StrLength(&cell->text) == 0) return;
  if (t.right - t.left < 1 || t.bottom - t.top < 1) return;
  if ((t.left < 1 && t.right < 1) || (t.top < 1 && t.bottom < 1)) return;
  int32_t viewW = s->width, viewH = s->height;
  // The text is drawn into a copy of the view under the text box, which is
  // copied back: nothing of it lands outside the box.
  int32_t ox = t.left > 0 ? t.left - 1 : 0, oy = t.top > 0 ? t.top - 1 : 0;
  int32_t bw = t.left > 0 ? t.right - t.left : t.right, bh = t.top > 0 ? t.bottom - t.top : t.bottom;
  if (bw > viewW) bw = viewW;
  if (bh > viewH) bh = viewH;
  if (ox + bw > viewW) bw = viewW - ox;
  if (oy + bh > viewH) bh = viewH - oy;
  if (bw < 1 || bh < 1) return;
  BitmapHolder holder;
  BitmapHolderInit(&holder);
  Canvas offscreenCanvas;
  Canvas* offscreen = nullptr;
  Canvas* canvas = screen;
  if (screen->target && BitmapCreate(&holder, bw, bh)) {
    offscreen = &offscreenCanvas;
    offscreen->SelectDib(&holder);
    DibFill(holder.dib, kClipKeyColour, 255);
    DibBlit(holder.dib, 0, 0, screen->target, ox, oy, bw, bh, ColourKey(kClipKeyColour));
    canvas = offscreen;
    RectSet(&t, t.left - ox, t.top - oy, t.right - ox, t.bottom - oy);
    RectSet(&o, o.left - ox, o.top - oy, o.right - ox, o.bottom - oy);
  } else {
    ox = oy = 0;
  }
  Canvas* viewCanvas = s->view->canvas;
  s->view->canvas = canvas;
  PmArray<TextBlockRecord*> lines;
  SheetViewBreakCellText(s, cell, t.right - t.left + 1, bw, bh, flags, &lines, nullptr);
  int32_t total = 0;
  for (TextBlockRecord* l : lines) total += l->height;
  int32_t th = t.bottom - t.top;
  int32_t first = lines.Count() ? lines[0]->height : 0;
  int32_t y0 = t.top + first;
  if (total < th) {
    if (flags & kCellTextMiddle)
      y0 = th / 2 + first + t.top - total / 2;
    else if (flags & kCellTextBottom)
      y0 = t.top + first + th - total;
  }
  int32_t zoom = SheetViewZoom(s), dpi = SheetViewDpi(s);
  int32_t y = y0;
  for (uint32_t i = 0; i < lines.Count(); i++) {
    TextBlockRecord* line = lines[i];
    MarkRightToLeftRuns(line);
    int32_t textWidth = line->width - kLineStartWidth;
    int32_t x;
    if (flags & kCellTextCentre)
      x = o.left + (o.right - o.left + 1 - textWidth) / 2;
    else if (flags & kCellTextRight)
      x = t.right - textWidth - 2;
    else
      x = t.left + 2;
    int32_t heightTwips = ScreenToDocUnits(line->height, dpi, zoom);
    line->x = ScreenToDocUnits(x, dpi, zoom);
    line->y = ScreenToDocUnits(y, dpi, zoom);
    line->width = uint16_t(ScreenToDocUnits(textWidth, dpi, zoom));
    line->height = uint16_t(heightTwips);
    int32_t bottomTwips = line->y - int32_t(heightTwips * 0.1);
    if (s->drawLine)
      s->drawLine(s->view, canvas, line, s->document, line->x, bottomTwips);
    else
      DrawLineFallback(s, canvas, line, x, TwipsToScreenEx(bottomTwips, dpi, 0, zoom));
    if (i + 1 < lines.Count()) y += lines[i + 1]->height;
  }
  SheetViewFreeLines(&lines);
  FontEngineSelectFace(g_FontEngineHolder, nullptr);  // the rest of the view draws in the UI font
  s->view->canvas = viewCanvas;
  offscreenCanvas.Dispose(0);
  if (offscreen) {
    DibBlit(screen->target, ox, oy, holder.dib, 0, 0, bw, bh, ColourKey(kClipKeyColour));
    BitmapFree(&holder);
  }
}

void SheetViewScrollToHitInCell(SheetViewState* s, EngineRect box, uint32_t flags, CellRecord* cell) {
  int32_t w = box.right - box.left, h = box.bottom - box.top;
  if (w < 1 || h < 1 || !cell || StrLength(&cell->text) == 0) return;
  int32_t vw = w < s->width ? w : s->width, vh = h < s->height ? h : s->height;
  PmArray<TextBlockRecord*> lines;
  int32_t hit = 0;
  SheetViewBreakCellText(s, cell, w, vw, vh, flags, &lines, &hit);
  int32_t total = 0;
  for (TextBlockRecord* l : lines) total += l->height;
  if (vh < h && total < h) {
    if (flags & kCellTextMiddle) s->offsetY += h / 2 - total / 2;
    if (flags & kCellTextBottom) s->offsetY += h - total;
  }
  if (vw < w && hit >= 0 && uint32_t(hit) < lines.Count()) {
    int32_t lw = lines[uint32_t(hit)]->width;
    if (flags & kCellTextCentre)
      s->offsetX += (w - lw) / 2 + 2;
    else if (flags & kCellTextRight)
      s->offsetX += w - lw;
    else
      s->offsetX += 2;
  }
  SheetViewFreeLines(&lines);
}

void SheetViewScrollCellToHit(SheetViewState* s, int32_t row, int32_t column) {
  int32_t columnPx = SheetViewPx(s, SheetViewColumnTwips(s, column));
  int32_t rowPx = SheetViewPx(s, SheetViewRowTwips(s, s->firstRow));
  if (columnPx <= s->width && rowPx <= s->height) return;
  CellRecord* cell = SheetViewCellAt(s, row, column);
  if (!cell) return;
  uint32_t flags = SheetViewAlignFlags(SheetViewFormatOf(s, cell), cell, true);
  EngineRect box;
  if (GridMergedRange* m = SheetViewMergedAt(s, row, column)) {
    auto abs = [](int32_t v) { return v < 0 ? -v : v; };
    RectSet(&box, 0, 0, abs(m->box[2]) - abs(m->box[0]), abs(m->box[3]) - abs(m->box[1]));
  } else {
    RectSet(&box, 0, 0, columnPx, SheetViewPx(s, SheetViewRowTwips(s, row)));
  }
  SheetViewScrollToHitInCell(s, box, flags, cell);
}
