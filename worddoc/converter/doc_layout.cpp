/*
 * Computes line spacing, note numbers and shape measures for the converter, mostly from its
 * arguments alone and without keeping state. DocLineSpacing is the entry for paragraphs: it turns
 * font size and spacing into a percentage or a height, and asks DocGridLineHeight when the section
 * and paragraph both use the grid. The remaining functions stand alone: they find the note at a
 * text offset, convert shape distances to twips, and fit a group's children to its box.
 */
#include "worddoc/converter/doc_layout.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "runtime/formats/office_art_names.h"
#include "worddoc/file/doc_file.h"

namespace {

constexpr double kGridLimitPercent = 155.6;
constexpr int32_t kLatinLeading = 115;
constexpr int32_t kOtherLeading = 130;
constexpr int32_t kSingleLine = 240;
constexpr int64_t kEmuPerInch = 914400;
constexpr int64_t kTwipsPerInch = 1440;

// The property is stored unsigned but holds a signed number. Halves round away from zero, at 635
// EMU to a twip: 317 gives 0, 318 gives 1 and -318 gives -1. The negative case is negated first
// because integer division truncates towards zero.
int32_t EmuToTwips(uint32_t v) {
  int64_t emu = int32_t(v);
  int64_t t = emu * kTwipsPerInch;
  return int32_t(t >= 0 ? (t + kEmuPerInch / 2) / kEmuPerInch : -((-t + kEmuPerInch / 2) / kEmuPerInch));
}

// A single line of Latin text is 1.15 times its font size, of other text
// 1.3 times, wherever in its paragraph the spacing is asked for.
int32_t Leading(const DocSpacingState* s) { return s->latinFont ? kLatinLeading : kOtherLeading; }

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int32_t Round(double v) { return int32_t(std::floor(v + 0.5)); }

}  // namespace

int32_t DocGridLineHeight(const DocSpacingState* s, const SepProps* sep, int32_t f, double k, bool* moreThanOne) {
  if (moreThanOne) *moreThanOne = false;
  if (s->inTable && s->noTableLineHeightAdjust) return f * Leading(s) / 100;
  int32_t p = sep->linePitch;
  // Without a pitch there is no grid: the line keeps the font's height.
  if (p <= 0) return f;
  // Whole grid lines that fit between the margins; the remainder is dropped, so usable can be less
  // than the text height.
  int32_t n = (sep->pageHeight - sep->bottomMargin - sep->topMargin) / p;
  double usable = double(p) * n;
  double h = f * (1 + k);
  // With f 240, k 1 and a pitch of 312, h is 480, or 153.8% of the pitch, and one grid line is
  // enough.
  if (h / p * 100 <= kGridLimitPercent || n <= 0) return p;
  // Tries two, three and more grid lines per text line until h fits. With f 280, pitch 312 and n
  // 41, usable is 12792; i = 2 leaves 20 lines of 639, and 560 fits. If nothing fits, the line
  // takes the whole usable height.
  for (int32_t i = 2; i <= n; i++) {
    int32_t lines = n / i;
    if (lines <= 0) break;
    int32_t r = int32_t(usable / lines);
    if (r > 0 && h / r * 100 <= kGridLimitPercent) {
      if (moreThanOne) *moreThanOne = true;
      return r;
    }
  }
  if (moreThanOne) *moreThanOne = true;
  return int32_t(usable);
}

int32_t DocLineSpacing(const DocSpacingState* s, const SepProps* sep, const PapProps* pap, int32_t fontSize,
                       int32_t* kind) {
  *kind = kSpacingPercent;
  // A half-point is 10 twips. The floor of 1 keeps the divisions by f below from dividing by zero.
  int32_t f = fontSize * 10;
  if (f <= 0) f = 1;
  double m = double(pap->lineSpacing) / kSingleLine;
  bool grid = sep->gridMode && pap->usePageGrid;
  if (pap->multipleLineSpacing) {
    if (grid && !s->inFrame) {
      bool more = false;
      int32_t g = DocGridLineHeight(s, sep, f, 1.0, &more);
      // Other multiples may enlarge the grid height but not shrink it: g 312 and f 240 give 163%
      // at 1.25, and stay at 130% at 0.8.
      if (m != 1.0 && m != 1.5 && m != 2.0) {
        if (g * m >= g) g = int32_t(g * m);
        return Round(double(g) * 100 / f);
      }
      // A line that already spans several grid lines ignores the multiple. Otherwise g 312 at 1.5
      // is 468, or 195% of f 240.
      return more ? Round(double(g) * 100 / f) : Round(double(int32_t(g * m)) * 100 / f);
    }
    if (pap->lineSpacing % kSingleLine == 0) return int32_t(m * Leading(s));
    int32_t e = f * Leading(s) / 100;
    // For Latin text with f 240, e is 276. At 1.5 the result is an exact 414 twips when a space is
    // larger than the last character, and otherwise 172%, truncated from 172.5.
    if (s->lastCharSize < s->largestSpaceSize) {
      *kind = kSpacingExact;
      return int32_t(e * m);
    }
    return int32_t(e * m) * 100 / f;
  }
  // The sign selects the kind: a negative value is an exact height of that size, and a
  // non-negative one is a minimum. On the grid the minimum is folded into a percentage instead.
  int32_t value = std::abs(int32_t(pap->lineSpacing));
  if (pap->lineSpacing >= 0 && grid) {
    if (value == 0) return 100;
    int32_t g = DocGridLineHeight(s, sep, f, 1.0, nullptr);
    if (g < value) g = value;
    return Round(double(g) * 100 / f);
  }
  *kind = pap->lineSpacing < 0 ? kSpacingExact : kSpacingAtLeast;
  return value;
}

int32_t DocNoteNumberAtCp(const DocFile* file, int32_t cp) {
  int32_t main = file->storyLength[kStoryMain];
  if (cp < main) return 0;
  // The note whose text holds the offset: the last text start at or before
  // it (the table's last entry ends the last note's text).
  auto first = [](const DocWordArray& texts, int32_t at) {
    // Relies on ascending starts. With 0, 50, 90 and 100, offset 60 passes the first two and gives
    // note 2.
    int32_t found = 0;
    for (int32_t i = 0; i + 1 < texts.count && texts.words[i] <= at; i++) found = i + 1;
    return found;
  };
  int32_t footnotes = file->storyLength[kStoryFootnotes];
  if (footnotes > 0 && cp < main + footnotes) return first(file->footnoteTexts, cp - main);
  int32_t endStart = 0;
  // The endnote text begins after the stories numbered before it, so their lengths are summed to
  // find its start.
  for (int32_t s = 0; s < kStoryEndnotes; s++) endStart += file->storyLength[s];
  int32_t endnotes = file->storyLength[kStoryEndnotes];
  if (endnotes > 0 && cp >= endStart && cp < endStart + endnotes) return first(file->endnoteTexts, cp - endStart);
  return 0;
}

int DocShapeInsetProp(const DocShapeProp* prop, DocChildAnchor* rect) {
  // The slots must follow the order of the four consecutive property ids, since the id's distance
  // from the first one is the index.
  int32_t* slots[] = {&rect->left, &rect->top, &rect->right, &rect->bottom};
  if (prop->id < OfficeArt::kTextLeft || prop->id > OfficeArt::kTextBottom) return 0;
  *slots[prop->id - OfficeArt::kTextLeft] = EmuToTwips(prop->value);
  return 1;
}

int DocShapeWrapDistanceProp(const DocShapeProp* prop, DocChildAnchor* wrap) {
  int32_t* slots[] = {&wrap->left, &wrap->top, &wrap->right, &wrap->bottom};
  if (prop->id < OfficeArt::kWrapDistanceLeft || prop->id > OfficeArt::kWrapDistanceBottom) return 0;
  *slots[prop->id - OfficeArt::kWrapDistanceLeft] = EmuToTwips(prop->value);
  return 1;
}

int32_t DocMmHundredthsToTwips(int32_t v) { return Round(double(v) * 144 / 254); }

void DocScaleGroupChildren(int32_t left, int32_t top, int32_t right, int32_t bottom, DocChildAnchor* c, int32_t n) {
  if (n <= 0) return;
  int32_t e = c[0].left, f = c[0].top, g = c[0].right, h = c[0].bottom;
  for (int32_t i = 1; i < n; i++) {
    e = std::min(e, c[i].left);
    f = std::min(f, c[i].top);
    g = std::max(g, c[i].right);
    h = std::max(h, c[i].bottom);
  }
  // A box or an extent of zero gives no scale: the children are only moved.
  double sx = right != left && g != e ? double(g - e) / (right - left) : 1.0;
  double sy = bottom != top && h != f ? double(h - f) / (bottom - top) : 1.0;
  for (int32_t i = 0; i < n; i++) {
    DocChildAnchor& a = c[i];
    if (sx != 1.0) {
      // The width is taken before the left edge moves; afterwards the difference would mix old and
      // new coordinates.
      int32_t w = int32_t((a.right - a.left) / sx);
      if (a.left != e) a.left = e + int32_t((a.left - e) / sx);
      a.right = a.left + w;
    }
    if (sy != 1.0) {
      int32_t hh = int32_t((a.bottom - a.top) / sy);
      if (a.top != f) a.top = f + int32_t((a.top - f) / sy);
      a.bottom = a.top + hh;
    }
    a.left += left - e;
    a.right += left - e;
    a.top += top - f;
    a.bottom += top - f;
  }
}
