// The text frame of a shape into text blocks ('7'), list-bullet marks (drawing
// shape records of type 210) and right-to-left spans (DirectionSpans: by the
// characters, the paragraph's direction word giving the paragraph's).
#include <cmath>
#include <cstdlib>

#include "pagemodel/records/direction_spans.h"
#include "pagemodel/records/property_record.h"
#include "runtime/base/characters.h"
#include "runtime/base/numbers.h"
#include "slides/draw/slide_draw.h"
#include "slides/model/bullet_number.h"
#include "slides/model/presentation_link.h"
#include "slides/text/slide_faces.h"
#include "slides/text/text_layout.h"

namespace {

inline uint16_t Code(const QbCharEntry& e) { return uint16_t(e.code); }

// Text is laid out in 32-bit sums of the box, its insets, the paragraphs'
// indents and the shadow offset, each of those within a few million twips.
// A box farther out than this (bad input, or groups scaled without bound) is
// brought within it first, where those sums cannot wrap; no page comes near.
constexpr int32_t kTextBoxLimit = 1 << 27;

void BoundTextBox(QbShape* s) {
  auto bound = [](int32_t v) { return v < -kTextBoxLimit ? -kTextBoxLimit : v > kTextBoxLimit ? kTextBoxLimit : v; };
  if (bound(s->x) == s->x && bound(s->y) == s->y && bound(s->width) == s->width && bound(s->height) == s->height)
    return;
  s->x = bound(s->x);
  s->y = bound(s->y);
  s->width = bound(s->width);
  s->height = bound(s->height);
  s->Recenter();
}

// Fills 32 units of the format's font name (zero-padded).
void FontName32(const QbTextStyle* f, uint16_t out[32]) {
  for (int i = 0; i < 32; i++) out[i] = 0;
  if (!f->fontName.header || !f->fontName.header->data) {
    const char* arial = "Arial";
    for (int i = 0; arial[i]; i++) out[i] = uint16_t(arial[i]);
    return;
  }
  int32_t n = StrLength(&f->fontName);
  if (n > 32) n = 32;
  const uint16_t* d = StrData(&f->fontName);
  for (int32_t i = 0; i < n; i++) out[i] = d[i];
}

// One horizontal or vertical text block under construction.
struct BlockWriter {
  PageModelDocument* doc;
  PageModelPage* page;
  QbShape* shape;
  TextBlockRecord* block = nullptr;
  TextRun* run = nullptr;
  int32_t runFormat = INT32_MIN;
  uint32_t chars = 0;  // characters in the block so far
  bool paragraphRtl = false;  // the line's paragraph reads right to left
  // The paragraph's text before the block ends with a left-to-right letter
  // (DirectionSpans::Start); kept up to date as blocks finish.
  bool* afterLeftToRight = nullptr;
  DirectionSpans spans{};

  // The block is complete: its right-to-left spans are settled.
  void Finish() {
    if (afterLeftToRight) *afterLeftToRight = spans.AfterLeftToRight();
    spans.Finish();
  }

  TextBlockRecord* Start(int32_t x, int32_t y) {
    block = static_cast<TextBlockRecord*>(PageAddRecord(page, kTagTextBlock));
    run = nullptr;
    runFormat = INT32_MIN;
    chars = 0;
    if (!block) return nullptr;
    spans.Start(block, paragraphRtl, afterLeftToRight && *afterLeftToRight);
    block->x = x;
    block->y = y;
    block->scale = 1000;
    block->category = uint8_t(shape->fieldKind);
    block->rotation = uint16_t(((shape->rotation % 360) + 360) % 360);
    block->height = QbClampU16(shape->height);
    TextBlockSetRotationCentre(block, shape->centerX, shape->centerY);
    return block;
  }

  bool HasRuns() const { return block && TextBlockRunCount(block) > 0; }

  void Add(int32_t formatIndex, uint16_t c) {
    if (!block) return;
    if (!run || formatIndex != runFormat || run->chars.Count() >= 0xFFFF) {
      if (TextBlockRunCount(block) >= kMaxTextRuns) return;  // the block holds no more runs
      int32_t style = QbTextStyleIndex(doc, formatIndex);
      if (style < 0) return;
      run = TextBlockAddRun(block);
      if (!run) return;
      run->styleIndex = uint16_t(style);
      runFormat = formatIndex;
    }
    if (chars >= 0xFFFF || !run->chars.Append(c)) return;
    run->length = uint16_t(run->chars.Count());
    spans.Add(c, uint16_t(chars));
    chars++;
  }
};

bool IsSingleSpace(const QbParagraph* line) { return line->Length() == 1 && Code(line->At(0)) == kQbSpace; }

// Characters after the last tab, trailing spaces not counted.
bool HasCharsAfterLastTab(const QbParagraph* line) {
  int32_t lastTab = -1;
  for (int32_t i = 0; i < line->Length(); i++)
    if (Code(line->At(i)) == kQbTab) lastTab = i;
  for (int32_t i = line->Length() - 1; i > lastTab; i--) {
    uint16_t c = Code(line->At(i));
    if (c != kQbSpace && c != kQbLineBreak && c != kQbParagraphEnd) return true;
  }
  return false;
}

bool CentredAnchor(int32_t anchor) { return anchor == 4 || anchor == 5 || anchor == 6; }

constexpr int32_t kWholePercent = 100;

// The bullet's size in points: its percentage of the size it refers to (the
// first character's when it names none).
double BulletPoints(const QbBullet* b, int32_t formatIndex) {
  const double base = b->referenceSize > 0 ? b->referenceSize : QbClampPoints(QbFormat(formatIndex)->size);
  const int32_t percent = b->sizePercent > 0 ? b->sizePercent : kWholePercent;
  return base * percent / kWholePercent;
}

// The number of an auto-numbered bullet as a text block of its own on the
// line's baseline, in the first character's font at the bullet's size and
// colour.
TextBlockRecord* BulletNumber(QbMeasure* m, QbShape* s, const QbBullet* bullet, int32_t x, int32_t baseline,
                              int32_t formatIndex, PageModelDocument* doc, PageModelPage* page) {
  uint16_t text[kQbBulletNumberMaxUnits];
  const int32_t n = QbBulletNumberText(bullet->numberScheme, bullet->number, text);
  const QbTextStyle* f = QbFormat(formatIndex);
  uint16_t name[32];
  FontName32(f, name);
  const double points = BulletPoints(bullet, formatIndex);
  int32_t style = -1;
  TextStyleRecord* record = doc ? DocFindOrAddTextStyle(doc, &style, QbClampU16(std::lround(points * 20)), f->bold,
                                                        f->italic, 0, 0, 0, name, QbPackRgb(bullet->color), 0, 100)
                                : nullptr;
  if (!record) return nullptr;
  record->face = QbTextFace(f->bold, f->italic);
  BlockWriter w{doc, page, s};
  TextBlockRecord* block = w.Start(x, baseline);
  if (!block) return nullptr;
  block->scale = QbTextWidthScale(f);
  TextRun* run = TextBlockAddRun(block);
  if (!run) return block;
  run->styleIndex = uint16_t(style);
  const double textPoints = QbDrawnPoints(f);
  int64_t width = 0;
  for (int32_t i = 0; i < n; i++) {
    if (!run->chars.Append(text[i])) break;
    width += m->CharWidthTwips(formatIndex, text[i]);
  }
  run->length = uint16_t(run->chars.Count());
  if (textPoints > 0) width = int64_t(double(width) * points / textPoints);
  block->width = QbClampU16(width);
  return block;
}

// afterLeftToRight carries the paragraph's direction context from line to
// line (DirectionSpans::Start). rightEdge is where the text's lines end: the
// frame's right inset, or the right side of a centred block.
void DrawLine(QbMeasure* m, QbShape* s, int32_t x0, int32_t y, QbParagraph* line, int32_t lift, bool* afterLeftToRight,
              int32_t rightEdge, PageModelDocument* doc, PageModelPage* page) {
  const QbTextFrame* f = s->textFrame;
  const int32_t W = LineWidth(m, s, line, x0);
  int32_t x = LineStartX(s, line, x0, true);
  int32_t offset = AlignOffset(s, line, W, true);
  if (CentredAnchor(f->anchor) || offset < 0) offset = 0;
  int32_t h = 0;
  if (line->leftMargin != line->firstIndent) h = -std::abs(line->leftMargin - line->firstIndent);
  else if (line->bullet) h = -BulletIndent(s, line, true);
  int32_t xb = SaturateInt32(int64_t(x) + offset + h);
  const bool justified = line->alignment == 3 && HasCharsAfterLastTab(line);
  if (justified) {
    offset = 0;
    xb = SaturateInt32(int64_t(x) + h);
  }
  if (line->bullet && (line->lineRole == 0 || line->lineRole == 1) && !IsSingleSpace(line)) {
    const int32_t format = line->Length() ? line->At(0).formatIndex : -1;
    if (line->bullet->autoNumbered) BulletNumber(m, s, line->bullet, xb, y - lift, format, doc, page);
    else BulletMark(s, line->bullet, xb, y, format, doc, page);
  }

  BlockWriter w{doc, page, s};
  w.paragraphRtl = line->rtl != 0;
  // The first line of a paragraph starts its context afresh.
  if (line->lineRole == 0 || line->lineRole == 1) *afterLeftToRight = false;
  w.afterLeftToRight = afterLeftToRight;
  const int32_t blockY = y - lift;
  const int32_t origin = s->x + f->leftInset;
  // A line of a centred block is not moved to the right on its own, so a
  // right-aligned one keeps its own width: reaching to the edge, its words
  // would be spread apart over the gap.
  const bool toEdge = line->alignment == 3 || (line->alignment == 2 && !CentredAnchor(f->anchor));
  int64_t pen = int64_t(x) + offset;
  int64_t accumulated = 0;
  auto finish = [&]() {
    if (!w.block) return;
    w.Finish();
    if (w.block->width == 0) {
      int64_t width = toEdge ? int64_t(rightEdge) - w.block->x : accumulated;
      w.block->width = QbClampU16(width);
    }
  };
  // A raised or lowered run is a block of its own on its baseline, and so
  // is narrow text, at its own width scale.
  const QbTextStyle* first = line->Length() ? QbFormat(line->At(0).formatIndex) : nullptr;
  int32_t rise = first ? QbBaselineRiseTwips(first) : 0;
  uint16_t widthScale = QbTextWidthScale(first);
  int32_t shiftFormat = line->Length() ? line->At(0).formatIndex : INT32_MIN;
  int32_t charRise = rise;
  uint16_t charScale = widthScale;
  auto begin = [&](int64_t at) {
    if (!w.Start(SaturateInt32(at), SaturateInt32(int64_t(blockY) - rise))) return false;
    w.block->scale = widthScale;
    w.block->alignment = uint8_t(line->alignment);
    accumulated = 0;
    return true;
  };
  if (!begin(pen)) return;
  for (int32_t i = 0; i < line->Length(); i++) {
    const QbCharEntry& e = line->At(i);
    const uint16_t c = Code(e);
    // Line breaks and paragraph ends are not drawn.
    if (c == kQbLineBreak || c == kQbParagraphEnd) continue;
    if (c == kQbTab) {
      pen = NextTabStop(s, line, origin, SaturateInt32(pen));
      if (w.HasRuns()) {
        finish();
        if (!begin(pen + (line->alignment == 3 ? offset : 0))) return;
      } else if (w.block) {
        // Nothing written yet: the block starts where the tab ends.
        w.block->x = SaturateInt32(pen + (line->alignment == 3 ? offset : 0));
      }
      continue;
    }
    if (e.formatIndex != shiftFormat) {
      // Looked up once per run of a format (the width scale reads its name).
      shiftFormat = e.formatIndex;
      const QbTextStyle* format = QbFormat(e.formatIndex);
      charRise = QbBaselineRiseTwips(format);
      charScale = QbTextWidthScale(format);
    }
    if (charRise != rise || charScale != widthScale) {
      rise = charRise;
      widthScale = charScale;
      if (w.HasRuns()) {
        // The part before keeps its own width: a block reaching the right
        // edge would be aligned there.
        if (w.block->width == 0) w.block->width = QbClampU16(accumulated);
        finish();
        if (!begin(pen)) return;
      } else if (w.block) {
        w.block->y = SaturateInt32(int64_t(blockY) - rise);
        w.block->scale = widthScale;
      }
    }
    if (justified && w.HasRuns()) {
      finish();
      if (!begin(pen)) return;
    }
    const int32_t width = m->ShapedWidthTwips(line, i);
    pen += width;
    accumulated += width;
    w.Add(e.formatIndex, c);
  }
  finish();
}

int32_t UprightOrTurned(uint16_t c, bool mode1) {
  if (c >= 0x3041) return 1;
  if (mode1 && c >= '0' && c <= '9') return 1;
  return 0;
}

bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }

// Where the characters after a justified column's last tab go: what is left
// of the column, shared between them from the first of them on.
struct ColumnJustification {
  int32_t extra = 0;
  int32_t firstCounted = 0;
};

ColumnJustification JustifyColumn(QbMeasure* m, const QbShape* s, const QbParagraph* line, int64_t y,
                                  int32_t origin) {
  const QbTextFrame* f = s->textFrame;
  ColumnJustification j;
  int32_t lastTab = -1;
  for (int32_t i = 0; i < line->Length(); i++)
    if (Code(line->At(i)) == kQbTab) lastTab = i;
  int64_t pos = y;
  for (int32_t i = 0; i <= lastTab; i++) {
    uint16_t c = Code(line->At(i));
    if (c == kQbTab) pos = NextTabStop(s, line, origin, SaturateInt32(pos));
    else if (c == kQbSpace) pos += m->FontHeightTwips(line->At(i).formatIndex) / 4;
    else if (c != kQbLineBreak && c != kQbParagraphEnd) pos += m->FontHeightTwips(line->At(i).formatIndex);
  }
  int64_t rest = 0;
  int32_t count = 0;
  for (int32_t i = lastTab + 1; i < line->Length(); i++) {
    uint16_t c = Code(line->At(i));
    if (c == kQbLineBreak || c == kQbParagraphEnd) continue;
    const int32_t height = m->FontHeightTwips(line->At(i).formatIndex);
    rest += c == kQbSpace ? height / 4 : height;
    count++;
  }
  const int64_t bottomEdge = int64_t(s->y) + s->height - f->bottomInset;
  if (count > 0) {
    int64_t e = (bottomEdge - pos - rest) / count;
    j.extra = e > 0 ? SaturateInt32(e) : 0;
  }
  j.firstCounted = lastTab + 1;
  return j;
}

// How one character (or an upright pair of digits) of a column is set: upright
// or turned a quarter, and its advance.
struct ColumnGlyph {
  bool upright;
  bool pair;
  int32_t width;
  int32_t fontHeight;
};

// The character at index i of the line (and the next for a pair) as a text
// block of its own whose y is its baseline, turned with the shape about the
// block's centre. False when no block could be written.
bool WriteColumnCharacter(QbShape* s, const QbParagraph* line, int32_t i, const ColumnGlyph& g, int64_t x,
                          int64_t baseline, PageModelDocument* doc, PageModelPage* page) {
  const bool mode1 = s->verticalTextMode == 1;
  const QbCharEntry& e = line->At(i);
  const uint16_t c = Code(e);
  BlockWriter w{doc, page, s};
  w.paragraphRtl = line->rtl != 0;
  if (!w.Start(SaturateInt32(x), SaturateInt32(baseline))) return false;
  w.block->alignment = uint8_t(line->alignment);
  w.block->spare = uint8_t(s->verticalTextMode);
  w.block->scale = QbTextWidthScale(QbFormat(e.formatIndex));
  w.block->width = QbClampU16(g.width);
  w.block->height = QbClampU16(g.fontHeight);
  int32_t rotation = s->rotation + (g.upright ? 0 : 90);
  w.block->rotation = uint16_t(((rotation % 360) + 360) % 360);
  if (mode1 && IsDigit(c) && !g.pair) w.block->x = SaturateInt32(int64_t(w.block->x) + g.width / 2);
  // The block's centre, turned with the shape.
  int32_t cx = SaturateInt32(int64_t(w.block->x) + g.width / 2);
  int32_t cy = SaturateInt32(int64_t(w.block->y) - g.fontHeight / 2);
  if (!g.upright) {
    // A turned character keeps its centre: its box is re-centred.
    w.block->x = SaturateInt32(int64_t(cx) - g.fontHeight / 2);
    w.block->y = SaturateInt32(int64_t(cy) + g.width / 2);
  }
  if (s->rotation) {
    int32_t nx = cx, ny = cy;
    QbRotatePoint(s->centerX, s->centerY, s->rotation, &nx, &ny);
    w.block->x = SaturateInt32(int64_t(w.block->x) + nx - cx);
    w.block->y = SaturateInt32(int64_t(w.block->y) + ny - cy);
    cx = nx;
    cy = ny;
  }
  // The block turns about its own centre.
  TextBlockSetRotationCentre(w.block, cx, cy);
  w.Add(e.formatIndex, c);
  if (g.pair) {
    const QbCharEntry& e2 = line->At(i + 1);
    w.Add(e2.formatIndex, Code(e2));
  }
  w.Finish();
  return true;
}

void DrawColumn(QbMeasure* m, QbShape* s, int32_t x0, int32_t top, QbParagraph* line, int32_t lift,
                PageModelDocument* doc, PageModelPage* page) {
  const QbTextFrame* f = s->textFrame;
  const int32_t L = LineHeight(m, s, line, top);
  int64_t y = LineStartX(s, line, top, false);
  int32_t offset = AlignOffset(s, line, L, false);
  if (CentredAnchor(f->anchor) || offset < 0) offset = 0;
  int32_t h = 0;
  if (line->leftMargin != line->firstIndent) h = -std::abs(line->leftMargin - line->firstIndent);
  else if (line->bullet) h = -BulletIndent(s, line, false);
  int64_t yb = y + h + offset;
  if (line->bullet) yb += BulletIndent(s, line, false);
  const bool justified = line->alignment == 3 && HasCharsAfterLastTab(line);
  const int32_t origin = s->y + f->topInset;
  ColumnJustification justification;
  if (justified) {
    offset = 0;
    justification = JustifyColumn(m, s, line, y, origin);
  }
  if (line->bullet && (line->lineRole == 0 || line->lineRole == 1) && !IsSingleSpace(line))
    BulletMark(s, line->bullet, x0, SaturateInt32(yb), line->Length() ? line->At(0).formatIndex : -1, doc, page);

  const bool mode1 = s->verticalTextMode == 1;
  for (int32_t i = 0; i < line->Length(); i++) {
    const QbCharEntry& e = line->At(i);
    const uint16_t c = Code(e);
    if (c == kQbLineBreak || c == kQbParagraphEnd) continue;
    if (c == kQbSpace) {
      m->Select(e.formatIndex);
      y += m->canvas.GetFontSize() * 5;
      if (justified && i >= justification.firstCounted) y += justification.extra;
      continue;
    }
    if (c == kQbTab) {
      y = NextTabStop(s, line, origin, SaturateInt32(y));
      continue;
    }
    ColumnGlyph g;
    g.upright = UprightOrTurned(c, mode1) != 0;
    g.pair = mode1 && IsDigit(c) && i + 1 < line->Length() && IsDigit(Code(line->At(i + 1)));
    g.fontHeight = m->FontHeightTwips(e.formatIndex);
    g.width = g.pair ? 2 * m->CharWidthTwips(e.formatIndex, '2') : m->CharWidthTwips(e.formatIndex, c);
    // The pen moves past the character first: a block's y is its baseline.
    y += g.upright ? g.fontHeight : g.width;
    if (!WriteColumnCharacter(s, line, i, g, int64_t(x0) - lift, y + offset, doc, page)) return;
    if (justified && i >= justification.firstCounted) y += justification.extra;
    if (g.pair) i++;
  }
}

}  // namespace

uint16_t QbClampU16(int64_t v) { return uint16_t(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v)); }
int16_t QbClampI16(int64_t v) { return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

PageModelDocument* QbOnePageModeDocument() {
  const QbPresentationLink* link = QbCurrentPresentation();
  return link && link->onePageDocument ? link->onePageDocument(link->presentation) : nullptr;
}

int32_t QbTextStyleIndex(PageModelDocument* doc, int32_t formatIndex) {
  if (!doc) return -1;
  const QbTextStyle* f = QbFormat(formatIndex);
  uint16_t name[32];
  FontName32(f, name);
  int32_t index = -1;
  const uint32_t colour = QbPackRgb(f->color);
  TextStyleRecord* record = DocFindOrAddTextStyle(doc, &index, uint16_t(QbDrawnPoints(f) * 20), f->bold,
                                                  f->italic, f->underline, f->strike, 0, name, colour, 0, 100);
  if (!record) return -1;
  // Drawn in the face the text was measured in.
  record->face = QbTextFace(f->bold, f->italic);
  return index;
}

uint8_t QbBulletMarkStyle(uint16_t c) {
  switch (c) {
    case 0x25CB: return 2;
    case 'u': return 3;
    case 'v': return 4;
    case 'n':
    case 0x00A7:
    case 0x25A0:
    case 0x25A3:
    case 0x25AA: return 5;
    case 0x25A1: return 6;
    case 0x00D8: return 7;
    case 0x00FC: return 8;
    case '-':
    case 0x2013: return 9;
    default: return 1;
  }
}

ShapeRecord* BulletMark(QbShape* shape, const QbBullet* bullet, int32_t x, int32_t y, int32_t formatIndex,
                        PageModelDocument* doc, PageModelPage* page) {
  (void)shape;
  (void)doc;
  if (!bullet || !page) return nullptr;
  const int32_t s = int32_t(BulletPoints(bullet, formatIndex) * 20 * 0.865);
  // Characters outside the indent table (where the factor is 1.0 by
  // default) and a factor of 0 use the round bullet's factor.
  double f = QbBulletIndentFactor(bullet->character);
  if (!QbBulletIndentListed(bullet->character) || f == 0) f = 0.296;
  const int32_t d = int32_t(s * f);
  auto* rec = static_cast<ShapeRecord*>(PageAddRecord(page, kTagShape));
  if (!rec) return nullptr;
  rec->shapeType = kQbShapeBulletMark;
  rec->x = x;
  int64_t top = int64_t(y) - s / 4 - s;
  if (f != 1.0) top -= int64_t((s - s * f) * -0.5);
  rec->y = SaturateInt32(top);
  ShapeRecordSetSize(rec, d, d);
  if (auto* p = static_cast<PropertyBullet*>(ShapeAddProperty(rec, kPropBullet))) {
    p->style = QbBulletMarkStyle(bullet->character);
    p->character = bullet->character;
    p->colour = QbPackRgb(bullet->color);
  }
  return rec;
}

void QbTextPrepareRotation(QbShape* s) {
  QbTextFrame* f = s->textFrame;
  int32_t r = s->rotation % 360;
  // A DrawingML shape with one flip is kept at its negated angle; its text
  // turns by the file's angle (a horizontal flip does not mirror text).
  if (s->fromDrawingML ? s->flipH != s->flipV : s->flipV) r = -r;
  if (r < 0) r += 360;
  if (f && f->flowRotated && s->flipV && r == 270) {
    f->flowRotated = 0;
    r = 90;
  } else if (f && !s->fromDrawingML && f->flowRotated && r == 270) {
    f->flowRotated = 0;
    r += 90;
  } else if (s->flipV) {
    if (s->shapeType == kQbShapeTextBox && f) f->flowRotated = 0;
    r += 180;
  }
  r %= 360;
  s->rotation = r;
  if (!s->fromDrawingML && ((r >= 45 && r <= 134) || (r >= 225 && r <= 314))) {
    // The box turns by 90 degrees about its centre.
    const double cx = double(s->x) + s->width / 2.0, cy = double(s->y) + s->height / 2.0;
    const int32_t w = s->width;
    s->width = s->height;
    s->height = w;
    // The corner rotated by -90 degrees: (x, y) - c -> (dy, -dx).
    const double dx = s->x - cx, dy = s->y - cy;
    const double nx = cx + dy, ny = cy - dx;
    // Of the turned box that corner is the bottom-left one.
    s->x = int32_t(nx);
    s->y = int32_t(ny - s->height);
    s->Recenter();
  }
}

void QbShapeTextRender(QbShape* s, bool shadow, PageModelDocument* doc, PageModelPage* page) {
  if (!s || !s->textFrame || !s->textFrame->paragraphs || !page) return;
  if (PageModelDocument* own = QbOnePageModeDocument()) doc = own;
  QbTextFrame* f = s->textFrame;
  QbMeasure m;
  BoundTextBox(s);
  QbTextPrepareRotation(s);
  const bool vertical = f->flowRotated != 0;
  if (vertical)
    QbTextLayoutVertical(&m, s, shadow);
  else
    QbTextLayoutHorizontal(&m, s, shadow);

  int64_t sum = 0;
  for (int32_t i = 0; i < s->lines.Size(); i++) {
    auto* l = static_cast<QbParagraph*>(s->lines.Get(i));
    sum += (int64_t(l->lineSpacing) + l->spaceBefore + l->spaceAfter) * 20;
  }
  if (!vertical) {
    int64_t y = int64_t(s->y) + f->topInset;
    const int64_t available = int64_t(s->height) - f->bottomInset - f->topInset;
    if (f->anchor == 3 || f->anchor == 6 || f->anchor == 8) y += available - sum;
    else if (f->anchor == 2 || f->anchor == 5) y += (available - sum) / 2;
    int64_t x0 = int64_t(s->x) + f->leftInset;
    int64_t rightEdge = int64_t(s->x) + s->width - f->rightInset;
    if (shadow && s->shadow) x0 += s->shadow->offsets[0];
    if (CentredAnchor(f->anchor)) {
      const int64_t availableW = int64_t(s->width) - f->rightInset - f->leftInset;
      int32_t widest = 0;
      for (int32_t i = 0; i < s->lines.Size(); i++) {
        int32_t w = LineWidth(&m, s, static_cast<QbParagraph*>(s->lines.Get(i)), SaturateInt32(x0));
        if (w > widest) widest = w;
      }
      if (widest < availableW) {
        x0 += (availableW - widest) / 2;
        rightEdge = x0 + widest;
      }
    }
    int64_t previous = 0;
    bool afterLeftToRight = false;
    for (int32_t i = 0; i < s->lines.Size(); i++) {
      auto* l = static_cast<QbParagraph*>(s->lines.Get(i));
      y += (int64_t(l->lineSpacing) + l->spaceBefore + previous) * 20;
      previous = (l->lineRole == 0 || l->lineRole == 3) ? l->spaceAfter : 0;
      if (l->Length() > 0)
        DrawLine(&m, s, SaturateInt32(x0), SaturateInt32(y), l, l->lineSpacing * 20 / 12, &afterLeftToRight,
                 SaturateInt32(rightEdge), doc, page);
    }
  } else {
    int64_t xr = int64_t(s->x) + s->width - f->rightInset;
    const int64_t available = int64_t(s->width) - f->rightInset - f->leftInset;
    if (f->anchor == 2 || f->anchor == 5) xr -= (available - sum) / 2;
    else if (f->anchor == 3 || f->anchor == 6 || f->anchor == 8) xr += sum - available;
    int64_t x0 = xr + f->leftInset;
    int64_t top = int64_t(s->y) + f->topInset;
    if (shadow && s->shadow) top += s->shadow->offsets[1];
    int64_t previous = 0;
    for (int32_t i = 0; i < s->lines.Size(); i++) {
      auto* l = static_cast<QbParagraph*>(s->lines.Get(i));
      x0 -= (int64_t(l->lineSpacing) + l->spaceBefore + previous) * 20;
      previous = (l->lineRole == 0 || l->lineRole == 3) ? l->spaceAfter : 0;
      if (l->Length() > 0)
        DrawColumn(&m, s, SaturateInt32(x0), SaturateInt32(top), l, l->lineSpacing * 20 / 12, doc, page);
    }
  }
  QbTextFreeLines(s);
}
