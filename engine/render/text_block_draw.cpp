// Text blocks: the runs of one line drawn one after another and spread or
// squeezed so that the measured text fills the box width exactly.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/render/hit_ranges.h"
#include "engine/render/record_draw.h"
#include "engine/render/text_run_wrapped.h"
#include "engine/render/text_visual_order.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "fonts/engine/face_finder.h"
#include "fonts/engine/face_kinds.h"
#include "fonts/engine/glyph_engine.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/font_engine_holder.h"
#include "graphics/text/shaping.h"
#include "graphics/text/text_runs.h"
#include "pagemodel/document/doc_records.h"
#include "pagemodel/document/document.h"
#include "pagemodel/flow/flow_records.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint16_t kNoBreakSpace = 0x00A0;
constexpr uint16_t kSpace = 0x0020;
// Paragraph alignments whose lines the layout widens at their spaces (3
// justified, 4, 5 and 7 every line justified; 6 distributes over every gap).
bool IsJustified(uint8_t alignment) { return alignment == 3 || alignment == 4 || alignment == 5 || alignment == 7; }
constexpr int32_t kMinFreeSpace = 3;
constexpr int32_t kMinSpacesToSpread = 3;
constexpr uint16_t kPlainTextSize = 240;
constexpr int32_t kBoxWords = 4;

// The spacing that makes the block's text fill its box: the pixels the text
// gains (negative: loses), spread in proportion to the characters' widths or
// shared among the spaces.
struct Spacing {
  int32_t change = 0;
  int32_t measured = 0;  // the width (text's or letters') over which a per-character change is spread
  int32_t count = 0;     // characters, when the text has no width to spread over
  int32_t spaces = 0;    // non-zero: only the first this many spaces take the change
  bool lettersOnly = false;  // a squeeze that leaves the spaces whole
};

int32_t CountSpaces(const EngineString* s) {
  int32_t n = 0;
  for (int32_t i = 0; i < StrLength(s); ++i) n += StrCharAt(s, i) == kSpace;
  return n;
}

int32_t TrailingSpaces(const EngineString* s) {
  int32_t n = 0;
  for (int32_t i = StrLength(s) - 1; i >= 1 && StrCharAt(s, i) == kSpace; --i) ++n;
  return n;
}

// A squeeze is taken from the letters alone while they keep at least this
// share of their width: at small sizes it is their hinted widths that
// overshoot, and a space narrowed to a pixel no longer parts two words.
constexpr int32_t kMaxLetterSqueezeDivisor = 2;

// minSpaces: the spaces a line needs for a gain to go to them alone.
// joined: the text holds letters that join their neighbours, which a gain
// would pull apart: it goes to the spaces alone, however few, and without
// one the text keeps its own width.
void Spread(Spacing* sp, int32_t boxWidth, int32_t measured, int32_t count, int32_t spaces,
            int32_t spaceWidth, int32_t minSpaces, bool joined) {
  auto free = int32_t(uint16_t(std::abs(boxWidth - measured)));
  *sp = Spacing{};
  if (count < 2 || free < kMinFreeSpace) return;
  if (joined && measured < boxWidth) {
    if (spaces == 0) return;
    minSpaces = 1;
  }
  if (spaces < minSpaces || measured >= boxWidth) {
    sp->change = boxWidth < measured ? -free : free;
    sp->measured = measured;
    sp->count = count;
    const int32_t letters = measured - spaceWidth;
    if (sp->change < 0 && spaceWidth > 0 && letters > kMaxLetterSqueezeDivisor * free) {
      sp->lettersOnly = true;
      sp->measured = letters;
    }
    return;
  }
  sp->change = free;
  sp->spaces = spaces;
}

// The run's characters without no-break spaces.
void DrawnText(const TextRun* run, EngineString* out) {
  StrTruncate(out, 0);
  for (uint16_t c : run->chars)
    if (c != kNoBreakSpace) StrAppendChar(out, c);
}


// The drawn text's width, Thai by its own stacking rule.
int32_t TextWidth(Canvas* c, const EngineString* text) {
  for (int32_t i = 0; i < StrLength(text); ++i)
    if (IsThai(StrCharAt(text, i))) return ThaiTextWidth(text, StrLength(text));
  return c->GetTextWidthExact(text);
}

bool HoldsJoiningScript(const EngineString* text) {
  for (int32_t i = 0; i < StrLength(text); ++i)
    if (IsJoiningScript(StrCharAt(text, i))) return true;
  return false;
}

// The width of text of a joining script as its characters are drawn, one
// after another at their own widths: a spread that starts from the string's
// width instead leaves gaps, or overlaps, between letters that should meet.
int32_t DrawnWidth(Canvas* c, const EngineString* text) {
  int32_t width = 0;
  for (int32_t i = 0; i < StrLength(text); ++i) {
    uint16_t ch = StrCharAt(text, i);
    width += c->GetCharWidthExact(&ch);
  }
  return width;
}

struct StyleChoice {
  uint16_t size;
  uint8_t bold, italic, underline, strike;
  uint32_t colour;
  uint8_t face;  // the style's face field, 0 the UI font
};

StyleChoice StyleOf(PageModelDocument* doc, uint16_t index) {
  StyleChoice s{kPlainTextSize, 0, 0, 0, 0, 0, 0};
  if (OpenSourceMode() == 2) {
    s.bold = 1;
    s.colour = g_ViewSettings.textColour;
    return s;
  }
  if (doc && index < DocTextStyleCount(doc)) {
    const TextStyleRecord* t = DocTextStyleAt(doc, index);
    s = StyleChoice{t->size, t->bold, t->italic, t->underline, t->strike, t->colour, t->face};
  }
  return s;
}

// The face file of a style's face in its weight and slant; null for the UI
// font and for a face the glyph engine cannot draw from (which would leave
// its text blank). A face of the style's own script is tried on a character
// of that script, a Latin one standing in on a Latin capital. Characters the
// face lacks (ideographs, kana or Hangul in a Latin face, Arabic in most)
// are drawn in the face finder's fallback faces, which measured them too.
const char* FacePath(const StyleChoice& s) {
  if (!(s.face & kTextFaceKnown)) return nullptr;
  FaceRequest r;
  r.faceClass = FaceClass(s.face & kTextFaceClassMask);
  r.script = FaceScript((s.face >> kTextFaceScriptShift) & kTextFaceScriptMask);
  r.bold = s.bold || (s.face & kTextFaceBold);
  r.italic = s.italic || (s.face & kTextFaceItalic);
  GlyphEngine* engine = g_FontEngineHolder ? g_FontEngineHolder->engine : nullptr;
  return FaceKindDrawnFile(r, FaceKindSample::kScriptServed, engine);
}

void SelectStyle(EngineObject* obj, const StyleChoice& s, uint16_t angle) {
  Canvas* c = obj->canvas;
  c->SetTextColor(s.colour & 0xFFFFFF);
  FontEngineSelectFace(g_FontEngineHolder, FacePath(s));
  c->SelectFont(TwipsToScreenEx(s.size, obj->dpiY, 0, obj->zoom), s.bold, s.underline, s.strike, s.italic,
                angle);
}

// The share of total that part of whole earns, rounded to the nearest pixel.
int32_t RoundedShare(int32_t total, int64_t part, int64_t whole) {
  if (whole <= 0) return 0;
  if (part > whole) part = whole;
  int64_t n = int64_t(total) * part;
  return int32_t((n >= 0 ? n + whole / 2 : n - whole / 2) / whole);
}

// How much of the block's spacing the characters drawn so far have taken.
struct SpacingSpent {
  int64_t width = 0;  // their own widths
  int32_t chars = 0;
  int32_t spaces = 0;
  int32_t given = 0;  // pixels handed out
};

// The extra width after a character of the given width. Each character ends
// where its share of the change puts it (the change scaled by the width
// drawn so far, of the letters alone when a squeeze spares the spaces, or by
// the spaces passed), so the pixels that hinted widths
// leave over or lack are spread along the line: no stretch of it, least of
// all its first characters, is squeezed or widened more than the rest, and
// the last character still ends at the box's edge.
int32_t SpacingAfter(const Spacing& sp, uint16_t ch, int32_t width, SpacingSpent* spent) {
  int32_t target = spent->given;
  if (sp.spaces > 0) {
    if (ch == kSpace && spent->spaces < sp.spaces) target = RoundedShare(sp.change, ++spent->spaces, sp.spaces);
  } else if (sp.change != 0 && !(sp.lettersOnly && ch == kSpace)) {
    spent->width += width;
    ++spent->chars;
    target = sp.measured > 0 ? RoundedShare(sp.change, spent->width, sp.measured)
                             : RoundedShare(sp.change, spent->chars, sp.count);
  }
  int32_t u = target - spent->given;
  spent->given = target;
  return u;
}

// What a pass over a block's runs does: draws them, or only measures where
// the current hit (mark 2) lies.
struct BlockPass {
  bool draw = true;
  int32_t hit[4] = {-1, -1, -1, -1};  // union of the current hit's boxes
  int32_t hitSize = 0;                // font size in pixels at the hit
};

void UniteBox(int32_t into[4], int32_t l, int32_t t, int32_t r, int32_t b) {
  if (into[0] == -1 || l < into[0]) into[0] = l;
  if (into[1] == -1 || t < into[1]) into[1] = t;
  if (r > into[2]) into[2] = r;
  if (b > into[3]) into[3] = b;
}

// Fills the cells of a mark through fill(r, g, b): grey under a hit, teal
// under the current one. Over glyphs drawn already (the block puts no ink
// of its own) the fill is the inverse colour in XOR, which turns the paper
// into the mark's colour and keeps the ink visible.
template <typename Fill>
void FillMark(Canvas* c, uint8_t mark, bool ink, Fill fill) {
  const bool current = mark == kMarkCurrent;
  uint8_t r = current ? 0 : 190, g = current ? 150 : 190, b = current ? 150 : 190;
  const int32_t savedOp = c->rasterOp;
  if (!ink) {
    c->rasterOp = kRasterXor;
    r = uint8_t(255 - r);
    g = uint8_t(255 - g);
    b = uint8_t(255 - b);
  }
  fill(r, g, b);
  c->rasterOp = savedOp;
}

// A run of the text layout, wrapped in its box. Its hits are highlighted
// from two range lists over the drawn characters (a run whose marks are
// fewer than its characters has them grown and gets none); the characters'
// boxes come back for the tap hit test and the current hit. Right-to-left
// text is wrapped line by line in display order.
void DrawWrappedRun(EngineObject* obj, TextBlockRecord* rec, TextRun* run, const EngineString* text,
                    int32_t top, int32_t boxW, int32_t boxH, int32_t fontSize, uint32_t colour, BlockPass* pass) {
  Canvas* c = obj->canvas;
  EngineRect box{};
  box.left = TwipsToScreen(rec->x, obj->dpiX, obj->zoom);
  box.top = top;
  box.right = box.left + boxW;
  box.bottom = top + boxH;
  uint32_t chars = run->chars.Count();
  bool ranges = run->marks.Count() >= chars;
  if (!ranges) TextRunResizeMarks(run);
  // The ranges count drawn characters: no-break spaces are not drawn.
  HitRanges hits;
  for (uint32_t i = 0; i < chars; ++i)
    if (run->chars[i] != kNoBreakSpace) hits.Append(ranges && i < run->marks.Count() ? run->marks[i] : 0);
  TextRunBoxes boxes;
  boxes.boxes.Init();
  const uint32_t flags = kTextRunWordWrap | kTextRunMultiLine | 1;
  if (!TextBlockIsRightToLeft(rec) || !DrawTextRunWrapped(obj, rec, &box, flags, text, int16_t(fontSize), colour,
                                                          hits.Of(kMarkHit), hits.Of(kMarkCurrent), run, &boxes))
    c->DrawTextRun(&box, flags, text, int16_t(fontSize), colour, hits.Of(kMarkHit), hits.Of(kMarkCurrent), &boxes);
  int32_t boxCount = boxes.boxes.Size() / int32_t(sizeof(TextRunBox));
  const auto* b = boxCount ? reinterpret_cast<const TextRunBox*>(boxes.boxes.At(0)) : nullptr;
  bool keep = run->layout.Resize(chars * kBoxWords);
  int32_t k = 0;
  for (uint32_t i = 0; i < chars; ++i) {
    TextRunBox one{box.left, top, box.left, top + fontSize};
    if (run->chars[i] != kNoBreakSpace && k < boxCount) one = b[k++];
    if (keep) {
      int32_t* out = &run->layout[i * kBoxWords];
      out[0] = one.left;
      out[1] = one.top;
      out[2] = one.right;
      out[3] = one.bottom;
    }
    if (i < run->marks.Count() && run->marks[i] == kMarkCurrent) {
      UniteBox(pass->hit, one.left, one.top, one.right, one.bottom);
      pass->hitSize = fontSize;
    }
  }
  if (b) {
    run->box[0] = boxes.all.left;
    run->box[1] = boxes.all.top;
    run->box[2] = boxes.all.right;
    run->box[3] = boxes.all.bottom;
  }
  boxes.boxes.Destroy();
}

// Where a turned run's marks go, before its characters are drawn: each
// stretch of characters of one mark is its cells' box (top to top + size,
// from the first cell's left to the last one's right, spacing included)
// turned about the block's centre, filled in the mark's colour. The pen
// advances as the characters will, from a copy of the spacing spent.
struct TurnedRun {
  Canvas* canvas;
  const TextRun* run;
  const EngineString* text;
  const Spacing& spacing;
  SpacingSpent spent;
  int32_t penX, top, size;
  const int32_t* centre;
  uint16_t angle;
  bool ink;  // false: the glyphs lie under the block already, the marks go over them
};

void FillTurnedStretch(const TurnedRun& t, uint8_t mark, int32_t left, int32_t right) {
  if (mark == kMarkNone || right <= left) return;
  const int32_t corners[4][2] = {{left, t.top}, {right, t.top}, {right, t.top + t.size}, {left, t.top + t.size}};
  EnginePoint points[4];
  for (int i = 0; i < 4; ++i) {
    int32_t p[2] = {corners[i][0], corners[i][1]};
    RotatePoint(t.centre, p, t.angle);
    points[i].x = p[0];
    points[i].y = p[1];
  }
  Canvas* c = t.canvas;
  FillMark(c, mark, t.ink, [&](uint8_t r, uint8_t g, uint8_t b) {
    ColorValue brush(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16);
    ColorValue* saved = c->SelectBrush(&brush);
    c->PolygonFill(points, 4);
    c->SelectBrush(saved);
  });
}

void FillTurnedMarks(TurnedRun t) {
  const TextRun* run = t.run;
  const uint32_t chars = run->chars.Count();
  uint32_t markIndex = 0;
  uint16_t previous = 0;
  uint8_t mark = kMarkNone;
  int32_t from = t.penX;
  for (int32_t i = 0; i < StrLength(t.text); ++i) {
    const uint16_t ch = StrCharAt(t.text, uint32_t(i));
    while (markIndex < chars && run->chars[markIndex] == kNoBreakSpace) ++markIndex;
    const uint32_t at = markIndex++;
    const uint8_t m = at < run->marks.Count() ? run->marks[at] : uint8_t(kMarkNone);
    if (m != mark) {
      FillTurnedStretch(t, mark, from, t.penX);
      mark = m;
      from = t.penX;
    }
    const int32_t width = TextCharWidth(t.canvas, previous, ch, IsThai(ch) ? t.canvas->GetCharWidthExact(&ch) : 0);
    t.penX += width + SpacingAfter(t.spacing, ch, width, &t.spent);
    previous = ch;
  }
  FillTurnedStretch(t, mark, from, t.penX);
}

bool HasMarks(const TextRun* run) {
  for (uint8_t m : run->marks)
    if (m != kMarkNone) return true;
  return false;
}

void BlockRuns(EngineObject* obj, TextBlockRecord* rec, PageModelDocument* doc, int32_t x, int32_t y,
               BlockPass* pass) {
  Canvas* c = obj->canvas;
  bool textLayout = obj->viewFlags == kViewTextLayout;
  bool draw = pass->draw;
  int32_t left = TwipsToScreen(x, obj->dpiX, obj->zoom);
  int32_t bottom = TwipsToScreenEx(y, obj->dpiY, 0, obj->zoom);
  int32_t boxW = TwipsToScreen(rec->width, obj->dpiX, obj->zoom);
  int32_t boxH = TwipsToScreenEx(rec->height, obj->dpiY, 0, obj->zoom);
  auto angle = uint16_t(textLayout ? 0 : rec->rotation % 360);
  int32_t centre[2] = {left + boxW / 2, bottom - boxH / 2};
  if (rec->centreX || rec->centreY) {
    // The centre is the file's; moved by the block's offset it saturates.
    centre[0] = TwipsToScreen(SaturateInt32(int64_t(rec->centreX) + x - rec->x), obj->dpiX, obj->zoom);
    centre[1] = TwipsToScreenEx(SaturateInt32(int64_t(rec->centreY) + y - rec->y), obj->dpiY, 0, obj->zoom);
  }
  c->textScale = rec->scale;
  c->SetTextAngle(0);
  uint32_t savedColour = c->textColor;

  // Measure the whole line once: the spacing holds for every run.
  Spacing sp;
  {
    int32_t measured = 0, count = 0, spaces = 0, spaceWidth = 0;
    bool joined = false;
    const EngineString* last = nullptr;
    EngineString texts[2];
    StrEmpty(&texts[0]);
    StrEmpty(&texts[1]);
    for (const TextRun* run : rec->runs) {
      if (!run || run->chars.Count() == 0) continue;
      SelectStyle(obj, StyleOf(doc, run->styleIndex), angle);
      DrawnText(run, &texts[0]);
      const bool joins = HoldsJoiningScript(&texts[0]);
      joined = joined || joins;
      measured += joins ? DrawnWidth(c, &texts[0]) : TextWidth(c, &texts[0]);
      count += StrLength(&texts[0]);
      const int32_t runSpaces = CountSpaces(&texts[0]);
      if (runSpaces) {
        uint16_t space = kSpace;
        spaceWidth += runSpaces * c->GetCharWidthExact(&space);
      }
      spaces += runSpaces;
      StrAssign(&texts[1], &texts[0]);
      last = &texts[1];
    }
    // A justified line was widened at its spaces by the layout: even one
    // space takes the gain, or the letters of a short line would be spread
    // apart instead.
    const bool justified = IsJustified(rec->alignment);
    if (last && justified) spaces -= std::min(spaces, TrailingSpaces(last));
    if (boxW > 0)
      Spread(&sp, boxW, measured, count, spaces, spaceWidth, justified ? 1 : kMinSpacesToSpread, joined);
    StrRelease(&texts[0]);
    StrRelease(&texts[1]);
  }

  int32_t penX = left;
  SpacingSpent spent;
  EngineString text, one;
  StrEmpty(&text);
  StrEmpty(&one);
  for (TextRun* run : rec->runs) {
    if (!run || run->chars.Count() == 0) continue;
    StyleChoice style = StyleOf(doc, run->styleIndex);
    SelectStyle(obj, style, angle);
    // Text whose glyphs other records draw keeps its boxes and marks but
    // puts no ink.
    const bool ink = !TextColourInkElsewhere(style.colour);
    if (obj->linkMode && rec->linkIndex != -1) {
      if (rec->linkIndex == obj->selectedLink)
        c->SetTextColorRgb(128, 0, 128);
      else
        c->SetTextColorRgb(0, 0, 255);
    }
    int32_t fontSize = c->GetFontSize();
    int32_t descent = c->GetTextDescent();
    int32_t ascent = c->GetTextAscent();
    int32_t rise = ascent < fontSize - descent ? ascent : fontSize - descent;
    const int32_t baseline = angle ? c->GetTextBaseline() : 0;
    DrawnText(run, &text);
    int32_t top = bottom - rise - descent;
    if (textLayout) {
      if (draw) DrawWrappedRun(obj, rec, run, &text, bottom, boxW, boxH, fontSize, style.colour, pass);
      continue;
    }
    // One box per character of the run (a no-break space gets an empty one
    // where it stands), so that hit tests index them by character.
    uint32_t chars = run->chars.Count();
    bool keepBoxes = draw && run->layout.Resize(chars * kBoxWords);
    if (draw) run->box[0] = run->box[1] = run->box[2] = run->box[3] = -1;
    if (draw && angle != 0 && HasMarks(run))
      FillTurnedMarks(TurnedRun{c, run, &text, sp, spent, penX, top, fontSize, centre, angle, ink});
    uint32_t markIndex = 0;
    uint16_t previous = 0;
    for (int32_t i = 0; i < StrLength(&text); ++i) {
      uint16_t ch = StrCharAt(&text, i);
      while (markIndex < chars && run->chars[markIndex] == kNoBreakSpace) {
        if (keepBoxes) {
          int32_t* b = &run->layout[markIndex * kBoxWords];
          b[0] = b[2] = penX;
          b[1] = top;
          b[3] = bottom + descent;
        }
        ++markIndex;
      }
      uint32_t at = markIndex++;
      uint8_t mark = at < run->marks.Count() ? run->marks[at] : 0;
      // A Thai character's known width is the canvas's unturned one.
      int32_t width = TextCharWidth(c, previous, ch, IsThai(ch) ? c->GetCharWidthExact(&ch) : 0);
      int32_t u = SpacingAfter(sp, ch, width, &spent);
      int32_t dx = 0, dy = 0;
      int32_t shift = IsThai(ch) ? ThaiMarkPosition(&text, i, &dx, &dy) : 0;
      int32_t cx = penX + shift;
      int32_t next = penX + width + u;
      if (mark == kMarkCurrent) {
        UniteBox(pass->hit, penX, top, next, top + fontSize);
        pass->hitSize = fontSize;
      }
      previous = ch;
      if (!draw) {
        penX = next;
        continue;
      }
      if (mark && angle == 0)
        FillMark(c, mark, ink, [&](uint8_t r, uint8_t g, uint8_t b) {
          c->FillDibRect(nullptr, penX, top, penX + width + u - 1, top + fontSize - 1, r, g, b);
        });
      StrTruncate(&one, 0);
      StrAppendChar(&one, ch);
      if (ink && angle == 0) {
        c->DrawTextSimple(&one, cx + dx, top + dy, u);
      } else if (ink) {
        // The glyph's baseline point turns with the line; the glyph hangs
        // from the point above it by the face's own baseline distance,
        // which runs straight down the screen whatever the angle.
        int32_t p[2] = {cx - dx, top - dy};
        RotatePoint(centre, p, angle);
        int32_t q[2] = {p[0], p[1] + baseline};
        RotatePoint(p, q, angle);
        c->SetTextAngle(angle);
        c->DrawTextSimple(&one, q[0], q[1] - baseline, u);
        c->SetTextAngle(0);
      }
      if (keepBoxes && at < chars) {
        int32_t* b = &run->layout[at * kBoxWords];
        b[0] = cx;
        b[1] = top;
        b[2] = next;
        b[3] = bottom + descent;
      }
      UniteBox(run->box, cx, top, next, bottom + descent);
      penX = next;
    }
    if (draw && obj->linkMode && rec->linkIndex != -1)
      DrawSelectionHighlight(obj, run->box, rec->linkIndex == obj->selectedLink);
  }
  StrRelease(&text);
  StrRelease(&one);
  c->SetTextColor(savedColour);
  c->SetTextAngle(0);
  // The face stays selected for the next block (switching faces reloads
  // their tables); the page's other records return to the UI font.
}

// The block as it is drawn: right-to-left text from its display-order copy,
// Vietnamese tone marks composed with their letters.
template <typename Use>
void WithDrawnBlock(EngineObject* obj, TextBlockRecord* rec, Use use) {
  if (obj->viewFlags == kViewTextLayout) {
    use(rec);
    return;
  }
  TextBlockRecord ordered;
  TextBlockVisualOrder(rec, &ordered);
  TextBlockRecord* shown = ordered.runs.Count() ? &ordered : rec;
  TextBlockComposeTones(shown);
  use(shown);
}

}  // namespace

void DrawTextBlock(EngineObject* obj, TextBlockRecord* rec, PageModelDocument* doc, int32_t x, int32_t y) {
  WithDrawnBlock(obj, rec, [&](TextBlockRecord* shown) {
    BlockPass pass;
    BlockRuns(obj, shown, doc, x, y, &pass);
    if (pass.hit[0] != -1) UniteBox(obj->hitBox, pass.hit[0], pass.hit[1], pass.hit[2], pass.hit[3]);
  });
}

int TextBlockInkElsewhere(const TextBlockRecord* rec, PageModelDocument* doc) {
  if (!rec) return 0;
  int inkless = 0;
  for (const TextRun* run : rec->runs) {
    if (!run || run->chars.Count() == 0) continue;
    if (!TextColourInkElsewhere(StyleOf(doc, run->styleIndex).colour)) return 0;
    inkless = 1;
  }
  return inkless;
}

int TextBlockCurrentHit(EngineObject* obj, TextBlockRecord* rec, PageModelDocument* doc, int32_t x, int32_t y,
                        int32_t box[4], int32_t* size) {
  int found = 0;
  WithDrawnBlock(obj, rec, [&](TextBlockRecord* shown) {
    BlockPass pass;
    pass.draw = false;
    BlockRuns(obj, shown, doc, x, y, &pass);
    FontEngineSelectFace(g_FontEngineHolder, nullptr);
    if (pass.hit[0] == -1) return;
    for (int i = 0; i < kBoxWords; ++i) box[i] = pass.hit[i];
    *size = pass.hitSize;
    found = 1;
  });
  return found;
}
