/*
 * Collects the characters shown on a page into words, listed in the order the content showed them.
 * The font update sets the size, style and gap thresholds; beginning a word opens it at a
 * position, adding a character extends it or breaks it, and ending it moves it to the list. At
 * most one word is open at a time, in c->word. A begin that arrives while a word is open only
 * raises openStrings, and an end lowers that count before it may close the word, so begins and
 * ends must pair up. Starting a page drops the words and lines but keeps the font facts.
 */
#include "pdf/render/pdf_text_collect.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "pdf/core/pdf_config.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_simple_font.h"
#include "runtime/memory/heap.h"

namespace {

// Serves both as the smallest usable matrix entry and as the tolerance for reusing a font's cached
// facts.
constexpr double kStretchEpsilon = 0.01;
constexpr double kDefaultSpaceFactor = 0.2;
constexpr double kDefaultColumnFactor = 1.5;
constexpr double kMeanSpaceFactor = 0.3;
constexpr double kMeanColumnFactor = 2.0;
constexpr int32_t kBoldWeight = 700;
constexpr int32_t kMediumWeight = 500;
constexpr double kTinyAdvance = 3;
constexpr int32_t kTinyAllowance = 20000;
constexpr double kType3LetterM = 5.0 / 3.0;
constexpr double kType3Letter = 2.0;
// The factors above were measured on widths scaled by 0.79 (as Type 3
// widths once were); the sizes they give stay those.
constexpr double kType3MeasuredWidthScale = 0.79;
constexpr int32_t kFirstWordCapacity = 16;
constexpr uint32_t kSpace = 32;
constexpr double kDefaultAscent = 0.95;
constexpr double kDefaultDescent = -0.35;

void Transform(const PdfGraphicsState* s, double x, double y, double* ox, double* oy) {
  PdfGraphicsStateTransform(s, x, y, ox, oy);
}

void TransformDelta(const PdfGraphicsState* s, double x, double y, double* ox, double* oy) {
  const double* m = s->ctm;
  *ox = m[0] * x + m[2] * y;
  *oy = m[1] * x + m[3] * y;
}

// Horizontal scale of the text relative to its vertical scale: a matrix with 12 and 10 on the
// diagonal at scaling 1 gives 1.2. When either entry is near zero, as in text turned by 90
// degrees, the ratio means nothing or would divide by zero, so the plain scaling is returned.
double HorizontalStretch(const PdfGraphicsState* s) {
  double a = std::fabs(s->textMatrix[0]), d = std::fabs(s->textMatrix[3]);
  if (a > kStretchEpsilon && d > kStretchEpsilon) return s->horizontalScaling * a / d;
  return s->horizontalScaling;
}

// A null font is accepted and keeps the default factors. The collector owns the result once
// AddInfo has stored it.
PdfTextFontInfo* NewInfo(PdfFont* font, double stretch) {
  auto* info = static_cast<PdfTextFontInfo*>(MemAlloc(sizeof(PdfTextFontInfo)));
  info->font = font;
  info->stretch = stretch;
  info->spaceFactor = kDefaultSpaceFactor * stretch;
  info->columnFactor = kDefaultColumnFactor * stretch;
  if (font && !font->IsCidFont() && font->type != kPdfFontType3) {
    const auto* simple = static_cast<const PdfSimpleFont*>(font);
    double sum = 0;
    int32_t n = 0;
    // Codes without a width are left out, since their zeros would pull the mean down. A mean of
    // 0.5 at stretch 1 gives a space factor of 0.15 and a column factor of 1.0.
    for (double w : simple->widths)
      if (w > 0) {
        sum += w;
        n++;
      }
    if (n > 0) {
      double mean = sum / n;
      info->spaceFactor = kMeanSpaceFactor * stretch * mean;
      info->columnFactor = kMeanColumnFactor * stretch * mean;
    }
  }
  return info;
}

// "bold" anywhere in the name, ASCII letters in any case.
bool ContainsBold(const char* name) {
  static const char kBold[] = "bold";
  for (const char* p = name; *p; p++) {
    // The test of p[i] stops the match at the end of the name, and the cast to uint8_t keeps bytes
    // above 127 from reaching tolower as negative values.
    size_t i = 0;
    while (kBold[i] && p[i] && std::tolower(uint8_t(p[i])) == kBold[i]) i++;
    if (!kBold[i]) return true;
  }
  return false;
}

// Leaves a font at 500 unless something marks it as bold: weight 400 becomes 500 first, then 700
// if the name contains "bold". Running it again on the same font changes nothing.
void AdjustWeight(PdfFont* font) {
  if (font->flags & kPdfFontForceBold) {
    font->weight = kBoldWeight;
    return;
  }
  if (font->weight < kBoldWeight) font->weight = kMediumWeight;
  if (font->baseName && ContainsBold(font->baseName->buffer)) font->weight = kBoldWeight;
}

// A Type 3 font's size from its glyph widths: the "m", else a one-letter
// name, else the first positive width.
double Type3Size(const PdfSimpleFont* f, double size) {
  int32_t pick = -1;
  double factor = kType3Letter;
  for (int32_t i = 0; i < kPdfSimpleCodes && pick < 0; i++)
    if (f->names[i] && std::strcmp(f->names[i], "m") == 0) {
      pick = i;
      factor = kType3LetterM;
    }
  for (int32_t i = 0; i < kPdfSimpleCodes && pick < 0; i++) {
    const char* n = f->names[i];
    if (n && n[0] && !n[1] && std::isalpha(uint8_t(n[0]))) pick = i;
  }
  for (int32_t i = 0; i < kPdfSimpleCodes && pick < 0; i++)
    if (f->widths[i] > 0) pick = i;
  // An "m" 0.8 wide at size 10 gives 10 * 0.8 * 0.79 * 5/3, about 10.53.
  if (pick >= 0 && f->widths[pick] > 0) size *= f->widths[pick] * kType3MeasuredWidthScale * factor;
  // Corrects for glyph units that differ in height and width; a zero first entry is skipped to
  // avoid dividing by it.
  if (f->fontMatrix[0] != 0) size *= std::fabs(f->fontMatrix[3] / f->fontMatrix[0]);
  return size;
}

// Takes ownership of info. Only the pointer array moves when it grows, so the info pointers held
// by words and by the collector stay valid.
void AddInfo(PdfTextCollector* c, PdfTextFontInfo* info) {
  if (c->infoCount == c->infoCapacity) {
    c->infoCapacity = c->infoCapacity ? c->infoCapacity * 2 : kFirstWordCapacity;
    c->infos = static_cast<PdfTextFontInfo**>(MemRealloc(c->infos, sizeof(PdfTextFontInfo*) * size_t(c->infoCapacity)));
  }
  c->infos[c->infoCount++] = info;
}

// chars and edges run in parallel and share one capacity, so both must grow together, to 16 first
// and then by doubling.
void AppendChar(PdfTextWord* w, uint32_t u, double right) {
  if (w->count == w->capacity) {
    int32_t cap = w->capacity ? w->capacity * 2 : kFirstWordCapacity;
    w->chars = static_cast<uint32_t*>(MemRealloc(w->chars, sizeof(uint32_t) * size_t(cap)));
    w->edges = static_cast<double*>(MemRealloc(w->edges, sizeof(double) * size_t(cap)));
    w->capacity = cap;
  }
  w->chars[w->count] = u;
  w->edges[w->count] = right;
  w->count++;
}

void FreeLines(PdfTextCollector* c) {
  for (PdfTextLine* l = c->lines; l;) {
    PdfTextLine* next = l->next;
    for (PdfTextWord* w = l->first; w;) {
      PdfTextWord* nw = w->next;
      // The next links run on from one line's last word into the following line's first, so the
      // walk has to stop at l->last or it would free the next line's words twice.
      bool last = w == l->last;
      PdfTextWordFree(w);
      if (last) break;
      w = nw;
    }
    MemFree(l->chars);
    MemFree(l->edges);
    MemFree(l);
    l = next;
  }
  c->lines = nullptr;
}

}  // namespace

void PdfTextWordFree(PdfTextWord* w) {
  if (!w) return;
  MemFree(w->chars);
  MemFree(w->edges);
  MemFree(w);
}

PdfTextCollector* PdfTextCollectorCreate(int32_t rawOrder, PageModelDocument* doc, int32_t separate) {
  auto* c = static_cast<PdfTextCollector*>(MemAlloc(sizeof(PdfTextCollector)));
  std::memset(static_cast<void*>(c), 0, sizeof *c);
  c->rawOrder = rawOrder;
  c->document = doc;
  c->separatePages = separate;
  return c;
}

// The font facts live as long as the collector, because clearing a page does not release them.
void PdfTextCollectorDestroy(PdfTextCollector* c) {
  if (!c) return;
  PdfTextCollectorClear(c);
  for (int32_t i = 0; i < c->infoCount; i++) MemFree(c->infos[i]);
  MemFree(c->infos);
  MemFree(c);
}

void PdfTextCollectorStartPage(PdfTextCollector* c, const PdfGraphicsState* s) {
  PdfTextCollectorClear(c);
  c->pageWidth = s ? s->pageWidth : 0;
  c->pageHeight = s ? s->pageHeight : 0;
}

// A word is reachable either from firstWord or from a line, not both, since coalescing empties the
// word list; that is why both can be freed here.
void PdfTextCollectorClear(PdfTextCollector* c) {
  PdfTextWordFree(c->word);
  c->word = nullptr;
  for (PdfTextWord* w = c->firstWord; w;) {
    PdfTextWord* next = w->next;
    PdfTextWordFree(w);
    w = next;
  }
  c->firstWord = c->lastWord = nullptr;
  FreeLines(c);
  c->charPos = 0;
  c->openStrings = 0;
  c->tinyCount = 0;
}

void PdfTextCollectorSetInkElsewhere(PdfTextCollector* c, PdfGraphicsState* s, PageModelDocument* doc, bool on) {
  if ((c->inkElsewhere != 0) == on) return;
  c->inkElsewhere = on ? 1 : 0;
  // The flag is set before the style is looked up, because the style depends on it.
  PdfTextMapFontName(c, s, doc);
  if (!c->word) return;
  // An empty word can simply take the new style; one with characters must close to keep its old
  // style. While strings are open, EndWord would merely lower their count, so it is not called.
  if (c->word->count == 0) {
    c->word->style = c->style;
  } else if (c->openStrings == 0) {
    PdfTextCollectorEndWord(c);
  }
}

bool PdfTextCollectorHasWords(const PdfTextCollector* c) { return c->firstWord != nullptr || c->lines != nullptr; }

void PdfTextCollectorUpdateFont(PdfTextCollector* c, PdfGraphicsState* s, PageModelDocument* doc) {
  double stretch = HorizontalStretch(s);
  c->info = nullptr;
  for (int32_t i = 0; i < c->infoCount; i++) {
    PdfTextFontInfo* info = c->infos[i];
    // Stretch is computed from floating-point matrices, so nearly equal values share one entry;
    // Glue later compares these entries by pointer.
    if (info->font == s->font && std::fabs(info->stretch - stretch) < kStretchEpsilon) {
      c->info = info;
      break;
    }
  }
  if (!c->info) {
    c->info = NewInfo(s->font, stretch);
    AddInfo(c, c->info);
    // Done before PdfTextMapFontName below, so the style lookup meets the adjusted weight.
    if (s->font) AdjustWeight(s->font);
  }
  c->fontSize = PdfGraphicsStateTransformedFontSize(s);
  if (s->font && s->font->type == kPdfFontType3 && !s->font->IsCidFont())
    c->fontSize = Type3Size(static_cast<const PdfSimpleFont*>(s->font), c->fontSize);
  PdfTextMapFontName(c, s, doc);
}

// Opens a word at a point given in user space, with the size, style and facts current at that
// moment.
void PdfTextCollectorBeginWord(PdfTextCollector* c, const PdfGraphicsState* s, double x, double y) {
  if (c->word) {
    c->openStrings++;
    return;
  }
  auto* w = static_cast<PdfTextWord*>(MemAlloc(sizeof(PdfTextWord)));
  std::memset(static_cast<void*>(w), 0, sizeof *w);
  double bx, by;
  Transform(s, x, y, &bx, &by);
  double size = c->fontSize;
  double ascent = s->font ? s->font->ascent : kDefaultAscent;
  double descent = s->font ? s->font->descent : kDefaultDescent;
  w->base = by;
  w->left = w->right = bx;
  // Device y grows downward, so the ascent is subtracted and the negative descent adds. At base
  // 100 and size 10 the default font gives top 90.5 and bottom 103.5.
  w->top = by - size * ascent;
  w->bottom = by - size * descent;
  // A word without height gets one pixel.
  if (w->top == w->bottom) {
    w->top = by;
    w->bottom = by + 1;
  }
  if (!c->info) {
    // Characters before any font: facts of their own, with the defaults.
    c->info = NewInfo(nullptr, HorizontalStretch(s));
    AddInfo(c, c->info);
  }
  // Together with contentLength this lets Glue tell whether two words follow each other directly
  // in the content.
  w->contentPos = c->charPos;
  w->info = c->info;
  w->size = size;
  w->style = c->style;
  c->word = w;
}

void PdfTextCollectorEndWord(PdfTextCollector* c) {
  if (c->openStrings > 0) {
    c->openStrings--;
    return;
  }
  PdfTextWord* w = c->word;
  if (!w) return;
  c->word = nullptr;
  // A word that received no characters is dropped, so each word in the list has at least one.
  if (w->count == 0) {
    PdfTextWordFree(w);
    return;
  }
  if (c->lastWord) c->lastWord->next = w;
  else c->firstWord = w;
  c->lastWord = w;
}

// Takes one decoded code with its n Unicode values. Position and advance are in user space unless
// deviceCoords is set; everything stored in the word is in device pixels.
void PdfTextCollectorAddChar(PdfTextCollector* c, const PdfGraphicsState* s, double x, double y, double dx, double dy,
                             double, double, uint32_t code, const uint32_t* u, int32_t n, int32_t deviceCoords) {
  if (!c->word) PdfTextCollectorBeginWord(c, s, x, y);
  double x1 = x, y1 = y;
  if (!deviceCoords) Transform(s, x, y, &x1, &y1);
  // Characters starting outside the page are dropped before charPos moves, so they leave no hole
  // in the content positions.
  if (x1 < 0 || x1 > c->pageWidth || y1 < 0 || y1 > c->pageHeight) return;
  // The advance includes character and word spacing. Both are taken out so that the right edge is
  // that of the glyph and the spacing counts as part of the gap to the next one.
  double w = s->charSpacing;
  if (code == kSpace) w += s->wordSpacing;
  double sx, sy;
  PdfGraphicsStateTextTransformDelta(s, s->horizontalScaling * w, 0, &sx, &sy);
  double dx1 = dx - sx, dy1 = dy - sy;
  if (!deviceCoords) TransformDelta(s, dx - sx, dy - sy, &dx1, &dy1);
  // Characters advancing less than 3 pixels in both directions are accepted up to 20000 per page
  // and ignored after that, unless the configuration keeps them.
  if (!(g_PdfConfig && PdfConfigGetTextKeepTinyChars(g_PdfConfig)) && std::fabs(dx1) < kTinyAdvance &&
      std::fabs(dy1) < kTinyAdvance) {
    if (++c->tinyCount > kTinyAllowance) return;
  }
  // A space closes the word and is not stored, but it still counts in the content length, so the
  // next word's position follows on.
  if (n == 1 && u[0] == kSpace) {
    c->word->contentLength++;
    c->charPos++;
    PdfTextCollectorEndWord(c);
    return;
  }
  PdfTextWord* word = c->word;
  // With a space factor of 0.2 and size 10, a gap of more than 2 pixels splits the word.
  if (word && word->count > 0 && x1 - word->edges[word->count - 1] > word->info->spaceFactor * word->size) {
    PdfTextCollectorEndWord(c);
    PdfTextCollectorBeginWord(c, s, x, y);
  }
  // A character advancing leftward gets a word of its own and is turned round: a start at 100 with
  // advance -6 becomes a start at 94 with advance 6, so edges still grow to the right.
  if (dx1 < 0) {
    PdfTextCollectorEndWord(c);
    PdfTextCollectorBeginWord(c, s, x, y);
    x1 += dx1;
    y1 += dy1;
    dx1 = -dx1;
    dy1 = -dy1;
  }
  word = c->word;
  if (word && word->contentLength > 0 && c->style != word->style) {
    PdfTextCollectorEndWord(c);
    PdfTextCollectorBeginWord(c, s, x, y);
  }
  word = c->word;
  if (!word) return;  // a string still open kept the ended word: nothing to add to
  word->style = c->style;
  // A code that stands for several characters shares its width equally: two characters over 12
  // pixels from 100 get right edges 106 and 112.
  for (int32_t i = 0; i < n; i++) {
    double cx = x1 + i * dx1 / n;
    double right = cx + dx1 / n;
    if (word->count == 0) word->left = cx;
    AppendChar(word, u[i], right);
    word->right = right;
  }
  // Counts codes, not Unicode values, in step with charPos.
  word->contentLength++;
  c->charPos++;
}
