// Coalescing the collected words into lines, in content order: words
// printed twice over themselves (fake bold) are dropped, words the content
// split without a gap are glued, and words on one base line (or raised or
// lowered as super- and subscripts) are chained into lines with a space
// where the gap is wide enough.
#include <cmath>
#include <cstring>

#include "pdf/render/pdf_text_collect.h"
#include "runtime/memory/heap.h"

namespace {

// Most of these are multiples of the word or line size. kSameSize and kSameBase are absolute
// differences, kSizeRatio compares two sizes, and kSpaceGap is a share of the font's own space
// threshold.
constexpr double kDuplicateLeft = 0.1;
constexpr double kDuplicateEdge = 0.2;
constexpr double kDuplicateRight = 0.1;
constexpr double kSameSize = 0.05;
constexpr double kSameBase = 0.05;
constexpr double kSpaceGap = 0.5;
constexpr double kLeftOverlap = -0.5;
constexpr double kBaseTolerance = 0.1;
constexpr double kSizeRatio = 1.4;
constexpr double kScriptMinSize = 0.4;
constexpr double kScriptMaxSize = 1.01;
constexpr double kScriptShift = 0.3;
constexpr double kScriptGap = 0.2;
constexpr uint32_t kSpace = 32;

bool SameChars(const PdfTextWord* a, const PdfTextWord* b) {
  return a->count == b->count && std::memcmp(a->chars, b->chars, sizeof(uint32_t) * size_t(a->count)) == 0;
}

// Compares each word with those after it and drops later copies lying almost on top of it. At size
// 10, tops and bottoms must agree within 2 pixels and right edges within 1.
void RemoveDuplicates(PdfTextCollector* c) {
  for (PdfTextWord* q = c->firstWord; q; q = q->next) {
    double s = q->size;
    PdfTextWord* prev = q;
    // y grows downward, so the scan for q ends at the first word that lies wholly above it.
    for (PdfTextWord* r = q->next; r && !(q->top > r->bottom);) {
      if (r->left < q->left + kDuplicateLeft * s && SameChars(q, r) && std::fabs(r->top - q->top) < kDuplicateEdge * s &&
          std::fabs(r->bottom - q->bottom) < kDuplicateEdge * s && std::fabs(r->right - q->right) < kDuplicateRight * s) {
        prev->next = r->next;
        // Keeps lastWord from pointing at the freed word.
        if (c->lastWord == r) c->lastWord = prev;
        PdfTextWordFree(r);
        // The scan for q starts again after a deletion.
        prev = q;
        r = q->next;
        continue;
      }
      prev = r;
      r = r->next;
    }
  }
}

// Merges a word with its direct successor when the content merely split it. After a merge the loop
// looks at the new successor, so a run of fragments folds into its first word.
void Glue(PdfTextCollector* c) {
  for (PdfTextWord* p = c->firstWord; p; p = p->next) {
    for (PdfTextWord* s = p->next; s; s = p->next) {
      // Same info means same font and stretch. The content positions must touch, so nothing else
      // was shown in between, and s must lie to the right of p. With factor 0.2, size 10 and p
      // ending at 50, s must start before 52.
      bool joins = s->left < p->right + p->info->spaceFactor * p->size && s->info == p->info &&
                   std::fabs(s->size - p->size) < kSameSize && std::fabs(s->base - p->base) < kSameBase &&
                   p->contentPos + p->contentLength == s->contentPos && s->top == p->top && s->left > p->left &&
                   s->right > p->right && s->style == p->style;
      if (!joins) break;
      for (int32_t i = 0; i < s->count; i++) {
        if (p->count == p->capacity) {
          // Adding s->count makes room for all the remaining characters in one step.
          int32_t cap = p->capacity * 2 + s->count;
          p->chars = static_cast<uint32_t*>(MemRealloc(p->chars, sizeof(uint32_t) * size_t(cap)));
          p->edges = static_cast<double*>(MemRealloc(p->edges, sizeof(double) * size_t(cap)));
          p->capacity = cap;
        }
        p->chars[p->count] = s->chars[i];
        // Edges are absolute device positions, so they are copied without a shift.
        p->edges[p->count] = s->edges[i];
        p->count++;
      }
      p->right = s->right;
      if (s->top < p->top) p->top = s->top;
      if (s->bottom > p->bottom) p->bottom = s->bottom;
      p->contentLength += s->contentLength;
      p->next = s->next;
      if (c->lastWord == s) c->lastWord = p;
      PdfTextWordFree(s);
    }
  }
}

// The line takes its base, size, info and style from this first word and keeps them; later words
// only widen its box, so a superscript does not move the base line.
PdfTextLine* NewLine(PdfTextWord* w) {
  auto* l = static_cast<PdfTextLine*>(MemAlloc(sizeof(PdfTextLine)));
  std::memset(static_cast<void*>(l), 0, sizeof *l);
  l->left = w->left;
  l->right = w->right;
  l->top = w->top;
  l->bottom = w->bottom;
  l->base = w->base;
  l->info = w->info;
  l->size = w->size;
  l->style = w->style;
  l->first = l->last = w;
  l->charCount = w->count;
  return l;
}

// Flattens the words into one text with an edge per character. charCount must already include the
// spaces, as it sets the size of both arrays.
void BuildText(PdfTextLine* l) {
  l->chars = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(l->charCount > 0 ? l->charCount : 1)));
  l->edges = static_cast<double*>(MemAlloc(sizeof(double) * size_t(l->charCount > 0 ? l->charCount : 1)));
  int32_t n = 0;
  for (PdfTextWord* w = l->first; w; w = w->next) {
    for (int32_t i = 0; i < w->count && n < l->charCount; i++) {
      l->chars[n] = w->chars[i];
      l->edges[n] = w->edges[i];
      n++;
    }
    if (w == l->last) break;
    if (w->spaceAfter && n < l->charCount) {
      l->chars[n] = kSpace;
      // A space reaches up to the left edge of the word that follows.
      l->edges[n] = w->next->left;
      n++;
    }
  }
  l->charCount = n;
}

}  // namespace

double PdfTextLineFit(const PdfTextLine* line, const PdfTextWord* word, double* gapOut) {
  const PdfTextWord* last = line->last;
  double S = line->size;
  double gap = word->left - last->right;
  *gapOut = gap;
  // For a line of size 10 the word may overlap the last one by up to 5 pixels or follow it by up
  // to 10.
  if (gap < kLeftOverlap * S || gap > S) return -1;
  double baseDistance = std::fabs(word->base - line->base);
  // Ordinary neighbours: bases less than a tenth of the size apart, and neither size 1.4 times the
  // other or more.
  if (baseDistance < kBaseTolerance * S && S < kSizeRatio * word->size && word->size < kSizeRatio * S)
    return baseDistance;
  bool scriptSize = word->size > kScriptMinSize * S && word->size < kScriptMaxSize * S;
  // A raised word: it ends or sits higher than the last word, yet reaches more than 0.3 of the
  // size below that word's top, and follows closely.
  if (scriptSize && (word->bottom < last->bottom || word->base < last->base) &&
      word->bottom - last->top > kScriptShift * S && gap < kScriptGap * S)
    return baseDistance;
  // The lowered case mirrors this, but measures the overlap against the bottom of the whole line.
  if (scriptSize && (word->top > last->top || word->base > last->base) &&
      line->bottom - word->top > kScriptShift * S && gap < kScriptGap * S)
    return baseDistance;
  return -1;
}

void PdfTextCollectorCoalesce(PdfTextCollector* c, int32_t) {
  RemoveDuplicates(c);
  Glue(c);
  PdfTextLine* lastLine = nullptr;
  PdfTextWord* previous = nullptr;
  for (PdfTextWord* w = c->firstWord; w;) {
    PdfTextWord* next = w->next;
    double gap = 0;
    // gap is filled in only by PdfTextLineFit, which has always run when the word joins the line.
    bool fresh = !lastLine || (previous && w->style != previous->style) || PdfTextLineFit(lastLine, w, &gap) < 0;
    if (fresh) {
      PdfTextLine* l = NewLine(w);
      if (lastLine) lastLine->next = l;
      else c->lines = l;
      lastLine = l;
    } else {
      if (w->right > lastLine->right) lastLine->right = w->right;
      if (w->top < lastLine->top) lastLine->top = w->top;
      if (w->bottom > lastLine->bottom) lastLine->bottom = w->bottom;
      lastLine->charCount += w->count;
      // Half the word-gap threshold is enough here: factor 0.2 and size 10 give a space beyond 1
      // pixel. It is noted on the line's last word, so this must come before last moves on to w.
      if (gap > kSpaceGap * lastLine->info->spaceFactor * lastLine->size) {
        lastLine->last->spaceAfter = 1;
        lastLine->charCount++;
      }
      lastLine->last = w;
    }
    previous = w;
    w = next;
  }
  // Words now belong to the lines; each line's words stay chained through
  // their next links up to its last word.
  c->firstWord = c->lastWord = nullptr;
  // Texts are built only now because charCount is final once all words are placed.
  for (PdfTextLine* l = c->lines; l; l = l->next) BuildText(l);
}
