#include "slides/text/text_layout.h"

#include <cstdlib>

#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "slides/text/slide_faces.h"

namespace {

struct BulletFactor {
  uint16_t c;
  double f;
};

// The indent factors of the bullet characters; 16 rows, the lookup stops at
// the end.
const BulletFactor kIndentFactors[16] = {
    {0x2022, 0.296}, {'u', 1.0},    {0x00A7, 0.37},  {0x25CB, 0.703}, {'l', 0.703},  {0x25CF, 0.5},
    {'v', 0.785},    {0x00D8, 0.777}, {0x25A1, 0.9}, {0x25A0, 0.9},   {0x25A3, 0.5}, {'n', 0.7},
    {0x25AA, 0.37},  {0x2013, 0.7},  {'-', 0.36},    {0x00FC, 0.814},
};

inline uint16_t Code(const QbCharEntry& e) { return uint16_t(e.code); }

int32_t FirstFormat(const QbParagraph* p) { return p->Length() ? p->At(0).formatIndex : -1; }

bool HasBullet(const QbParagraph* p) { return p->bullet != nullptr; }

// The line's start offset from the frame edge (the bullet rule of LineStartX).
int32_t StartOffset(const QbShape* s, const QbParagraph* line, bool horizontal, bool drawingMlRule) {
  if (line->lineRole == 2 || line->lineRole == 3) return line->leftMargin;
  if (HasBullet(line)) {
    if (line->leftMargin != line->firstIndent)
      return line->leftMargin > line->firstIndent ? line->leftMargin : line->firstIndent;
    int32_t indent = BulletIndent(s, line, horizontal);
    return line->leftMargin + (horizontal ? indent : indent / 2);
  }
  if (drawingMlRule && s->fromDrawingML) return line->leftMargin;
  return line->firstIndent;
}

QbParagraph* NewLine(const QbParagraph* source) {
  QbParagraph* line = QbParagraph::New();
  if (!line) return nullptr;
  line->tabWidth = 576;
  QbParagraphCopyAttrs(source, line);
  return line;
}

bool AddLine(QbShape* s, QbParagraph* line, bool owned) {
  if (!s->lines.Append(line)) {
    if (owned) QbParagraph::Delete(line);
    return false;
  }
  if (owned && !s->allLines.Append(line)) {
    s->lines.Resize(s->lines.Size() - 1);
    QbParagraph::Delete(line);
    return false;
  }
  return true;
}

bool ContainsCode(const QbParagraph* p, uint16_t code) {
  for (int32_t i = 0; i < p->Length(); i++)
    if (Code(p->At(i)) == code) return true;
  return false;
}

// Wide characters that may break anywhere (not Latin-1, Arabic or Hebrew).
bool BreaksAnywhere(uint16_t c) { return c > 0xFF && !QbIsArabicOrHebrew(c); }

// Walks the paragraph and numbers its lines (lineNo), breaking where the
// text passes the limit. Every line is measured from the first line's start.
void ParagraphWrap(QbMeasure* m, const QbShape* s, QbParagraph* p, int32_t start, int32_t firstStart,
                   int32_t limit, bool wrap) {
  const int32_t n = p->Length();
  // Base numbers: 1, grown after each line break and paragraph end; kept in
  // the reserved word so that a re-walk after a break can number again.
  int32_t base = 1;
  for (int32_t i = 0; i < n; i++) {
    QbCharEntry& e = p->At(i);
    e.reserved = int16_t(base);
    e.lineNo = int16_t(base);
    uint16_t c = Code(e);
    if (c == kQbLineBreak || c == kQbParagraphEnd) base++;
  }
  if (n <= 1) return;  // a single character is not measured
  int32_t shift = 0;      // breaks made so far
  int32_t lineStart = 0;  // index of the first character of the current line
  int32_t x = firstStart;
  int32_t tabMovedAt = -1;
  auto visit = [&](int32_t i) {
    QbCharEntry& e = p->At(i);
    int16_t no = int16_t(e.reserved + shift);
    bool changed = i == 0 || p->At(i - 1).lineNo != no;
    e.lineNo = no;
    if (changed) {
      x = firstStart;
      lineStart = i;
    }
  };
  int32_t i = 0;
  while (i < n) {
    visit(i);
    const uint16_t c = Code(p->At(i));
    if (c == kQbParagraphEnd || c == kQbLineBreak || c == kQbNoBreakSpace) {
      i++;
      continue;
    }
    if (c == kQbSpace) {
      x += m->CharWidthTwips(p->At(i).formatIndex, c);
      i++;
      continue;
    }
    if (c == kQbTab) {
      x = NextTabStop(s, p, start, x);
      if (x > limit && wrap && tabMovedAt != i && i != lineStart) {
        tabMovedAt = i;
        shift++;
        continue;  // measured again on the new line
      }
      i++;
      continue;
    }
    int32_t j = i;
    while (j < n) {
      uint16_t d = Code(p->At(j));
      if (d == kQbTab || d == kQbLineBreak || d == kQbParagraphEnd || d == kQbSpace || d == kQbNoBreakSpace) break;
      j++;
    }
    int32_t k = i;
    int32_t wordStart = i;
    while (k < j) {
      if (k != wordStart) visit(k);
      x += m->ShapedWidthTwips(p, k);
      if (x > limit && wrap && k != lineStart) {
        // The word that began the line breaks at the overflowing character,
        // a later word before itself, wide characters before themselves.
        const bool atLineStart = wordStart == lineStart;
        const int32_t b = (atLineStart || BreaksAnywhere(Code(p->At(k)))) ? k : wordStart;
        shift++;
        visit(b);
        wordStart = b;
        k = b;
        // The rest is measured on the new line (a word longer than a whole
        // line breaks again where it overflows that one).
        x += m->ShapedWidthTwips(p, k);
      }
      k++;
    }
    i = j;
  }
}

// A line object holding entries first..last - 1 of p.
QbParagraph* LineOf(const QbParagraph* p, int32_t first, int32_t last) {
  QbParagraph* line = NewLine(p);
  if (!line) return nullptr;
  const int32_t n = last - first;
  if (n > 0 && line->Resize(n * int32_t(sizeof(QbCharEntry)))) {
    for (int32_t i = 0; i < n; i++) {
      const QbCharEntry& e = p->At(first + i);
      line->At(i) = QbCharEntry{e.formatIndex, e.code, e.langId, e.carried, e.lineNo, 0};
    }
  }
  return line;
}

void SplitLines(QbShape* s, QbParagraph* p) {
  const int32_t n = p->Length();
  const bool endsWithBreak =
      n > 0 && (Code(p->At(n - 1)) == kQbLineBreak || Code(p->At(n - 1)) == kQbParagraphEnd);
  const int32_t body = endsWithBreak ? n - 1 : n;
  int32_t made = 0;
  QbParagraph* last = nullptr;
  for (int32_t first = 0; first < body;) {
    int32_t end = first + 1;
    while (end < body && p->At(end).lineNo == p->At(first).lineNo) end++;
    QbParagraph* line = LineOf(p, first, end);
    if (!line) return;
    line->lineRole = made == 0 ? 1 : 2;
    if (!AddLine(s, line, true)) return;
    made++;
    last = line;
    first = end;
  }
  if (endsWithBreak || n == 0) {
    QbParagraph* extra = LineOf(p, n ? n - 1 : 0, n);
    if (!extra) return;
    extra->lineRole = made == 0 ? 1 : 2;
    if (!AddLine(s, extra, true)) return;
    made++;
    last = extra;
  }
  if (last) last->lineRole = made == 1 ? 0 : 3;
}

bool FitsOneLine(const QbParagraph* p) {
  const int32_t n = p->Length();
  if (n == 0) return false;
  const uint16_t c = Code(p->At(n - 1));
  if (c == kQbLineBreak || c == kQbParagraphEnd) return false;
  for (int32_t i = 1; i < n; i++)
    if (p->At(i).lineNo != p->At(0).lineNo) return false;
  return true;
}

int32_t LargestPoints(const QbParagraph* line) {
  int32_t n = line->Length();
  if (n > 1) {
    uint16_t c = Code(line->At(n - 1));
    if (c == kQbLineBreak || c == kQbParagraphEnd) n--;
  }
  int32_t mx = 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t pts = QbClampPoints(QbFormat(line->At(i).formatIndex)->size);
    if (pts > mx) mx = pts;
  }
  return mx;
}

void ConvertSpacing(QbShape* s) {
  const int32_t count = s->lines.Size();
  // An empty paragraph has no character to measure, yet it takes a line's
  // height: its spacing is taken in the size of the line before it, or
  // before the first measured line in the size of that line.
  int32_t carried = 0;
  for (int32_t i = 0; i < count && carried == 0; i++)
    carried = LargestPoints(static_cast<QbParagraph*>(s->lines.Get(i)));
  for (int32_t i = 0; i < count; i++) {
    auto* line = static_cast<QbParagraph*>(s->lines.Get(i));
    int32_t m = LargestPoints(line);
    if (m == 0) m = carried;
    else carried = m;
    auto convert = [m](int32_t v) { return int32_t(int64_t(v) * m / 83); };
    if (!line->lineSpacingInPoints) {
      line->lineSpacing = convert(line->lineSpacing);
      line->lineSpacingInPoints = 1;
    }
    if (!line->spaceBeforeInPoints) {
      line->spaceBefore = convert(line->spaceBefore);
      line->spaceBeforeInPoints = 1;
    }
    if (!line->spaceAfterInPoints) {
      line->spaceAfter = convert(line->spaceAfter);
      line->spaceAfterInPoints = 1;
    }
    if (i == 0 || line->lineRole == 2 || line->lineRole == 3) line->spaceBefore = 0;
    if (i == count - 1 || line->lineRole == 2) line->spaceAfter = 0;
  }
}

int32_t FirstLineStart(const QbShape* s, const QbParagraph* p, int32_t start, bool horizontal) {
  if (HasBullet(p)) {
    if (p->leftMargin == p->firstIndent) return start + p->leftMargin + BulletIndent(s, p, horizontal);
    return start + (p->leftMargin > p->firstIndent ? p->leftMargin : p->firstIndent);
  }
  // DrawingML text draws its first line at the left margin (LineStartX), so
  // it is measured from there too; from the first indent it would run past
  // the right edge by the margin.
  if (s->fromDrawingML) return start + p->leftMargin;
  return start + p->firstIndent;
}

bool IsAsciiLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

int32_t QbClampPoints(int32_t points) {
  if (points < 1) return 1;
  if (points > kQbMaxFontPoints) return kQbMaxFontPoints;
  return points;
}

int32_t QbDrawnPoints(const QbTextStyle* format) {
  const int32_t points = QbClampPoints(format->size);
  return format->baseline ? QbClampPoints(points * kQbShiftedSizePercent / 100) : points;
}

int32_t QbBaselineRiseTwips(const QbTextStyle* format) {
  return QbClampPoints(format->size) * 20 * format->baseline / 100;
}

bool QbIsArabicOrHebrew(uint16_t c) { return c >= 0x0590 && c <= 0x06FF; }
bool QbIsArabicMark(uint16_t c) { return c >= 0x064B && c <= 0x0655; }

void QbMeasure::Select(int32_t formatIndex) {
  if (formatIndex == selected) return;
  const QbTextStyle* f = QbFormat(formatIndex);
  // The face first, as the renderer selects it, so that the weight and
  // slant choose the variant in the face's own family.
  const char* face = QbFaceFilePath(f->bold, f->italic);
  FontEngineSelectFace(g_FontEngineHolder, face);
  faceSelected = faceSelected || face;
  canvas.textScale = QbTextWidthScale(f);
  canvas.SelectFont(QbDrawnPoints(f), f->bold, f->underline, f->strike, f->italic, 0);
  selected = formatIndex;
}

QbMeasure::~QbMeasure() {
  // The rest of the program measures in the UI font.
  if (faceSelected) FontEngineSelectFace(g_FontEngineHolder, nullptr);
}

int32_t QbMeasure::CharWidthTwips(int32_t formatIndex, uint16_t c) {
  Select(formatIndex);
  int32_t w = std::abs(canvas.GetCharWidthExact(&c));
  if (w == 0) w = canvas.GetCodeWidth('W');
  return w * 20;
}

int32_t QbMeasure::FontHeightTwips(int32_t formatIndex) {
  Select(formatIndex);
  return canvas.GetFontSize() * 20;
}

int32_t QbMeasure::ShapedWidthTwips(const QbParagraph* line, int32_t index) {
  const QbCharEntry& e = line->At(index);
  uint16_t c = Code(e);
  if (QbIsArabicMark(c)) return 0;
  if (ArabicLetterIndex(c) < 0) return CharWidthTwips(e.formatIndex, c);  // Hebrew, Latin, digits
  // The form the renderer draws, joined with its neighbours in the line over
  // their harakat: a lam and alef are one ligature, measured at the alef.
  constexpr int32_t kBefore = 2 * (kArabicJoiningMarks + 1);
  constexpr int32_t kAfter = kArabicJoiningMarks + 1;
  uint16_t window[kBefore + 1 + kAfter];
  for (int32_t step = -kBefore; step <= kAfter; step++) {
    const int32_t i = index + step;
    window[kBefore + step] = i >= 0 && i < line->Length() ? Code(line->At(i)) : 0;
  }
  const uint16_t shaped = ArabicDrawnForm(window, kBefore + 1 + kAfter, kBefore);
  return shaped ? CharWidthTwips(e.formatIndex, shaped) : 0;
}

double QbBulletIndentFactor(uint16_t c) {
  for (const BulletFactor& b : kIndentFactors)
    if (b.c == c) return b.f;
  return 1.0;
}

bool QbBulletIndentListed(uint16_t c) {
  for (const BulletFactor& b : kIndentFactors)
    if (b.c == c) return true;
  return false;
}

int32_t BulletIndent(const QbShape*, const QbParagraph* p, bool) {
  const double factor = p->bullet ? QbBulletIndentFactor(p->bullet->character) : 1.0;
  const int32_t pts = QbClampPoints(QbFormat(FirstFormat(p))->size);
  return int32_t(pts * 20 * factor) + 10;
}

int32_t NextTabStop(const QbShape* s, const QbParagraph* p, int32_t origin, int32_t x) {
  const QbTextFrame* f = s->textFrame;
  if (f && f->tabStops) {
    for (uint16_t i = 0; i < f->tabCount; i++) {
      const int64_t at = int64_t(origin) + f->tabStops[i].position;
      if (x < at) {
        if (f->tabStops[i].kind == 1 || f->tabStops[i].kind == 2) return x;
        return int32_t(at);
      }
    }
  }
  if (!HasBullet(p) && p->firstIndent < p->leftMargin && int64_t(x) < int64_t(origin) + p->leftMargin)
    return origin + p->leftMargin;
  // A tab width of 0 or less (bad input) steps by the default tab.
  const int64_t step = p->tabWidth > 0 ? p->tabWidth : 576;
  int64_t into = (int64_t(x) - origin) % step;
  if (into < 0) into += step;
  const int64_t next = int64_t(x) + step - into;
  return next > INT32_MAX ? INT32_MAX : int32_t(next);
}

int32_t LineStartX(const QbShape* s, const QbParagraph* line, int32_t x, bool horizontal) {
  return x + StartOffset(s, line, horizontal, true);
}

int32_t LineWidth(QbMeasure* m, const QbShape* s, const QbParagraph* line, int32_t x) {
  const int32_t start = x + StartOffset(s, line, true, false);
  const int32_t origin = s->x + (s->textFrame ? s->textFrame->leftInset : 0);
  int64_t pen = start;
  int64_t held = 0;  // spaces not yet followed by anything
  for (int32_t i = 0; i < line->Length(); i++) {
    const uint16_t c = Code(line->At(i));
    if (c == kQbLineBreak || c == kQbParagraphEnd) continue;
    if (c == kQbSpace) {
      held += m->CharWidthTwips(line->At(i).formatIndex, c);
      continue;
    }
    pen += held;
    held = 0;
    if (c == kQbTab) {
      int32_t clamped = pen > INT32_MAX ? INT32_MAX : int32_t(pen);
      pen = NextTabStop(s, line, origin, clamped);
      continue;
    }
    pen += m->ShapedWidthTwips(line, i);
  }
  int64_t w = pen - start;
  return w > INT32_MAX ? INT32_MAX : int32_t(w);
}

int32_t LineHeight(QbMeasure* m, const QbShape* s, const QbParagraph* line, int32_t y) {
  const int32_t start = y + StartOffset(s, line, false, false);
  const int32_t origin = s->y + (s->textFrame ? s->textFrame->topInset : 0);
  int64_t pen = start;
  int64_t held = 0;
  for (int32_t i = 0; i < line->Length(); i++) {
    const uint16_t c = Code(line->At(i));
    if (c == kQbLineBreak || c == kQbParagraphEnd) continue;
    if (c == kQbSpace) {
      held += m->FontHeightTwips(line->At(i).formatIndex) / 4;
      continue;
    }
    pen += held;
    held = 0;
    if (c == kQbTab) {
      pen = NextTabStop(s, line, origin, pen > INT32_MAX ? INT32_MAX : int32_t(pen));
      continue;
    }
    pen += m->FontHeightTwips(line->At(i).formatIndex);
  }
  int64_t h = pen - start;
  return h > INT32_MAX ? INT32_MAX : int32_t(h);
}

int32_t AlignOffset(const QbShape* s, const QbParagraph* line, int32_t extent, bool horizontal) {
  const QbTextFrame* f = s->textFrame;
  const int32_t insets = f ? (horizontal ? f->rightInset + f->leftInset : f->topInset + f->bottomInset) : 0;
  const int64_t available =
      int64_t(horizontal ? s->width : s->height) - insets - StartOffset(s, line, horizontal, true);
  int64_t v = 0;
  if (line->alignment == 1 || line->alignment == 3) v = (available - extent) / 2;
  else if (line->alignment == 2) v = available - extent;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return int32_t(v);
}

void QbTextLayoutHorizontal(QbMeasure* m, QbShape* s, bool shadow) {
  QbTextFrame* f = s->textFrame;
  if (!f || !f->paragraphs) return;
  int32_t start = s->x + f->leftInset;
  if (shadow && s->shadow) start += s->shadow->offsets[0];
  const int32_t limit = s->x + s->width - f->rightInset;
  for (int32_t pi = 0; pi < f->ParagraphCount(); pi++) {
    QbParagraph* p = f->Paragraph(pi);
    if (!p) continue;
    if (!f->wrap && !ContainsCode(p, kQbLineBreak)) {
      p->lineRole = 0;
      AddLine(s, p, false);
      continue;
    }
    const int32_t firstStart = FirstLineStart(s, p, start, true);
    ParagraphWrap(m, s, p, start, firstStart, limit, f->wrap != 0);
    if (FitsOneLine(p)) {
      // One line without a final break: the paragraph is that line (its
      // copy would hold the same entries and attributes).
      p->lineRole = 0;
      AddLine(s, p, false);
      continue;
    }
    SplitLines(s, p);
  }
  ConvertSpacing(s);
}

void QbTextLayoutVertical(QbMeasure* m, QbShape* s, bool shadow) {
  QbTextFrame* f = s->textFrame;
  if (!f || !f->paragraphs) return;
  int32_t start = s->y + f->topInset;
  if (shadow && s->shadow) start += s->shadow->offsets[1];
  const int32_t limit = s->y + s->height - f->bottomInset;
  for (int32_t pi = 0; pi < f->ParagraphCount(); pi++) {
    QbParagraph* p = f->Paragraph(pi);
    if (!p) continue;
    if (!f->wrap) {
      p->lineRole = 0;
      AddLine(s, p, false);
      continue;
    }
    const int32_t n = p->Length();
    int32_t made = 0;
    QbParagraph* line = nullptr;
    int32_t pos = FirstLineStart(s, p, start, false);
    int32_t breakAfter = -1;  // index after which this line may end
    int32_t lineFirst = 0;
    int32_t i = 0;
    while (i < n) {
      if (!line) {
        line = NewLine(p);
        if (!line || !AddLine(s, line, true)) return;
        line->lineRole = made == 0 ? 1 : 2;
        made++;
        lineFirst = i;
        breakAfter = -1;
      }
      const QbCharEntry& e = p->At(i);
      const uint16_t c = Code(e);
      int32_t next = pos;
      if (c == kQbSpace) next += m->FontHeightTwips(e.formatIndex) / 4;
      else if (c == kQbTab) next = NextTabStop(s, p, start, pos);
      else next += m->FontHeightTwips(e.formatIndex);
      // A space never breaks a column (it records a break after itself).
      if (next > limit && i > lineFirst && c != kQbSpace) {
        int32_t end = i;  // the line ends before this character
        if (breakAfter >= lineFirst && IsAsciiLetter(c)) end = breakAfter + 1;
        // Characters already copied past the break go back to the walk.
        int32_t keep = end - lineFirst;
        if (keep < 1) keep = 1;
        line->Resize(keep * int32_t(sizeof(QbCharEntry)));
        i = lineFirst + keep;
        line = nullptr;
        pos = start + p->leftMargin;
        continue;
      }
      if (c == kQbTab) breakAfter = i - 1;
      line->Append(e.formatIndex, e.code, e.langId, e.carried);
      if (c == kQbSpace) breakAfter = i;
      pos = next;
      i++;
    }
    if (!made) {
      QbParagraph* empty = NewLine(p);
      if (empty && AddLine(s, empty, true)) {
        empty->lineRole = 0;
      }
    } else if (line || made) {
      auto* lastLine = static_cast<QbParagraph*>(s->lines.Get(s->lines.Size() - 1));
      lastLine->lineRole = made == 1 ? 0 : 3;
    }
  }
  ConvertSpacing(s);
}

void QbTextFreeLines(QbShape* s) {
  for (int32_t i = 0; i < s->lines.Size(); i++) s->lines.items[i] = nullptr;
  s->lines.nonNull = 0;
  s->lines.Resize(0);
  for (int32_t i = 0; i < s->allLines.Size(); i++) {
    QbParagraph::Delete(static_cast<QbParagraph*>(s->allLines.Get(i)));
    s->allLines.items[i] = nullptr;
  }
  s->allLines.nonNull = 0;
  s->allLines.Resize(0);
}
