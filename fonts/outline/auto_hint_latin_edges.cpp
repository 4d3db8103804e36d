// Latin edge fitting in the normal (anti-aliased) mode: blue edges snap to
// their zones, stems keep a lightly quantised width and are centred so that
// their edges land where they read best, and the remaining edges (serifs and
// lone edges) follow their stems or are interpolated between fitted edges.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "fonts/outline/auto_hint_glyph.h"

namespace {

constexpr int32_t kPixel = 64;
constexpr int32_t kWideStem = 3 * kPixel;   // quantised to whole pixels from here
constexpr int32_t kRoundStemMinimum = 80;   // round stems below this become one pixel
constexpr int32_t kStraightStemMinimum = 56;
constexpr int32_t kStandardWidthSnap = 40;
constexpr int32_t kStandardWidthMinimum = 48;
constexpr int32_t kSmallFractionKept = 10;  // fractions below this stay
constexpr int32_t kLowFraction = 10;        // fractions below half a pixel become this
constexpr int32_t kHighFraction = 54;       // ... and those below kHighFraction this
constexpr int32_t kCentredStem = 96;        // stems narrower than this are centred
constexpr int32_t kThinStem = 64;
constexpr int32_t kThinOffset = 32;         // centre offsets of stems up to a pixel
constexpr int32_t kUpOffset = 38;           // ... and of stems up to a pixel and a half
constexpr int32_t kDownOffset = 26;
constexpr int32_t kSerifReach = kPixel + 16;  // serifs closer than this follow their stem
constexpr int32_t kFarAway = 1000;
constexpr int32_t kSymmetrySpan = 8;        // stems of an 'm' spaced alike within this

// Positions of hostile outlines may lie anywhere in 32 bits: the sums are
// taken in 64 bits and wrap back, like the rest of the outline arithmetic.
int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int64_t Abs(int64_t v) { return v < 0 ? -v : v; }
int32_t Round64(int64_t v) { return Wrap((v + 32) & ~int64_t(63)); }

AutoHintEdge* Link(AutoHintEdge* edges, const AutoHintEdge& e) { return e.link == kNone ? nullptr : &edges[e.link]; }

void AlignLinked(const AutoHintHints* h, int dim, const AutoHintEdge& base, AutoHintEdge& stem) {
  const AutoHintAxis* axis = &h->metrics->axis[dim];
  stem.pos = Wrap(int64_t(base.pos) +
                  AutoHintLatinStemWidth(axis, dim, Wrap(int64_t(stem.opos) - base.opos), base.flags, stem.flags));
}

// The centre of a narrow stem goes just off the nearest pixel boundary, so
// that a one-pixel stem covers one whole pixel.
int64_t CentreOfNarrowStem(int64_t centre, int32_t length) {
  int32_t up = length <= kThinStem ? kThinOffset : kUpOffset;
  int32_t down = length <= kThinStem ? kThinOffset : kDownOffset;
  int64_t rounded = (centre + 32) & ~int64_t(63);
  return Abs(centre - (rounded - up)) < Abs(centre - (rounded + down)) ? rounded - up : rounded + down;
}

// Blue edges (y axis): an edge near a zone, or the partner of an edge whose
// link is near one, takes the zone's fitted position; its partner follows at
// the stem width.
AutoHintEdge* FitBlueEdges(AutoHintHints* h, int dim) {
  AutoHintAxisHints& ax = h->axis[dim];
  AutoHintEdge* edges = ax.edges;
  AutoHintEdge* anchor = nullptr;
  for (int32_t i = 0; i < ax.edgeCount; ++i) {
    AutoHintEdge& e = edges[i];
    if (e.flags & kEdgeDone) continue;
    const AutoHintWidth* blue = e.blue;
    AutoHintEdge* fitted = nullptr;
    AutoHintEdge* partner = Link(edges, e);
    if (blue) {
      fitted = &e;
    } else if (partner && partner->blue) {
      blue = partner->blue;
      fitted = partner;
      partner = &e;
    }
    if (!fitted) continue;
    fitted->pos = blue->fit;
    fitted->flags |= kEdgeDone;
    if (partner && !partner->blue) {
      AlignLinked(h, dim, *fitted, *partner);
      partner->flags |= kEdgeDone;
    }
    if (!anchor) anchor = &e;
  }
  return anchor;
}

// Stems in edge order, relative to the first fitted edge (the anchor), so
// that their order and spacing survive. Returns whether lone edges remain.
bool FitStems(AutoHintHints* h, int dim, AutoHintEdge*& anchor) {
  AutoHintAxisHints& ax = h->axis[dim];
  const AutoHintAxis* axis = &h->metrics->axis[dim];
  AutoHintEdge* edges = ax.edges;
  bool lone = false;
  for (int32_t i = 0; i < ax.edgeCount; ++i) {
    AutoHintEdge& e = edges[i];
    if (e.flags & kEdgeDone) continue;
    AutoHintEdge* e2 = Link(edges, e);
    if (!e2) {
      lone = true;
      continue;
    }
    if (e2->blue) {
      AlignLinked(h, dim, *e2, e);
      e.flags |= kEdgeDone;
      continue;
    }
    int32_t originalLength = Wrap(int64_t(e2->opos) - e.opos);
    int32_t length = AutoHintLatinStemWidth(axis, dim, originalLength, e.flags, e2->flags);
    if (!anchor) {
      // The first stem: centred on its own unhinted middle.
      if (length < kCentredStem) {
        int64_t centre = CentreOfNarrowStem(int64_t(e.opos) + (originalLength >> 1), length);
        e.pos = Wrap(centre - length / 2);
      } else {
        e.pos = Round64(e.opos);
      }
      anchor = &e;
      e.flags |= kEdgeDone;
      AlignLinked(h, dim, e, *e2);
      e2->flags |= kEdgeDone;
      continue;
    }
    // Later stems: where they would lie if they moved with the anchor.
    int64_t originalPos = int64_t(anchor->pos) + (int64_t(e.opos) - anchor->opos);
    int64_t originalCentre = originalPos + (originalLength >> 1);
    if (e2->flags & kEdgeDone) {
      e.pos = Wrap(int64_t(e2->pos) - length);
    } else if (length < kCentredStem) {
      int64_t centre = CentreOfNarrowStem(originalCentre, length);
      e.pos = Wrap(centre - length / 2);
      e2->pos = Wrap(centre + length / 2);
    } else {
      // Either edge on the grid, whichever keeps the centre closer.
      int64_t lower = (originalPos + 32) & ~int64_t(63);
      int64_t lowerError = Abs(lower + (length >> 1) - originalCentre);
      int64_t upper = ((originalPos + originalLength + 32) & ~int64_t(63)) - length;
      int64_t upperError = Abs(upper + (length >> 1) - originalCentre);
      e.pos = Wrap(lowerError < upperError ? lower : upper);
      e2->pos = Wrap(int64_t(e.pos) + length);
    }
    e.flags |= kEdgeDone;
    e2->flags |= kEdgeDone;
    if (i > 0 && e.pos < edges[i - 1].pos) e.pos = edges[i - 1].pos;
  }
  return lone;
}

// The three stems of an 'm' (six edges, or twelve with serifs) keep equal
// spacing when their unhinted spacing was equal.
void KeepThreeStemsEven(AutoHintAxisHints& ax) {
  AutoHintEdge* edges = ax.edges;
  int32_t n = ax.edgeCount;
  if (n != 6 && n != 12) return;
  AutoHintEdge *e1, *e2, *e3;
  if (n == 6) {
    e1 = &edges[0], e2 = &edges[2], e3 = &edges[4];
  } else {
    e1 = &edges[1], e2 = &edges[5], e3 = &edges[9];
  }
  int64_t d1 = int64_t(e2->opos) - e1->opos, d2 = int64_t(e3->opos) - e2->opos;
  if (Abs(d1 - d2) >= kSymmetrySpan) return;
  int64_t delta = int64_t(e3->pos) - (2 * int64_t(e2->pos) - e1->pos);
  e3->pos = Wrap(e3->pos - delta);
  AutoHintEdge* l3 = Link(edges, *e3);
  if (l3) l3->pos = Wrap(l3->pos - delta);
  if (n == 12) {
    edges[8].pos = Wrap(edges[8].pos - delta);
    edges[11].pos = Wrap(edges[11].pos - delta);
  }
  e3->flags |= kEdgeDone;
  if (l3) l3->flags |= kEdgeDone;
}

// Serifs keep their distance to their stem; other edges are interpolated
// between the fitted edges around them, or follow the anchor in half pixels.
void FitRemainingEdges(AutoHintHints* h, int dim, AutoHintEdge* anchor) {
  AutoHintAxisHints& ax = h->axis[dim];
  AutoHintEdge* edges = ax.edges;
  int32_t n = ax.edgeCount;
  for (int32_t i = 0; i < n; ++i) {
    AutoHintEdge& e = edges[i];
    if (e.flags & kEdgeDone) continue;
    int64_t distance = kFarAway;
    AutoHintEdge* serif = e.serif == kNone ? nullptr : &edges[e.serif];
    if (serif) distance = Abs(int64_t(serif->opos) - e.opos);
    if (serif && distance < kSerifReach) {
      e.pos = Wrap(int64_t(serif->pos) + (int64_t(e.opos) - serif->opos));
    } else if (!anchor) {
      e.pos = Round64(e.opos);
      anchor = &e;
    } else {
      int32_t before = i - 1, after = i + 1;
      while (before >= 0 && !(edges[before].flags & kEdgeDone)) --before;
      while (after < n && !(edges[after].flags & kEdgeDone)) ++after;
      if (before >= 0 && after < n) {
        const AutoHintEdge &b = edges[before], &a = edges[after];
        if (a.opos == b.opos) e.pos = b.pos;
        else
          e.pos = Wrap(int64_t(b.pos) + FT_MulDiv(FT_Long(e.opos) - b.opos, FT_Long(a.pos) - b.pos,
                                                  FT_Long(a.opos) - b.opos));
      } else {
        e.pos = Wrap(int64_t(anchor->pos) + ((int64_t(e.opos) - anchor->opos + 16) & ~int64_t(31)));
      }
    }
    e.flags |= kEdgeDone;
    if (i > 0 && e.pos < edges[i - 1].pos) e.pos = edges[i - 1].pos;
    if (i + 1 < n && (edges[i + 1].flags & kEdgeDone) && e.pos > edges[i + 1].pos) e.pos = edges[i + 1].pos;
  }
}

}  // namespace

int32_t AutoHintLatinStemWidth(const AutoHintAxis* axis, int dim, int32_t width, uint8_t baseFlags,
                               uint8_t stemFlags) {
  int64_t dist = Abs(width);
  bool negative = width < 0;
  if ((stemFlags & kEdgeSerif) && dim == 1 && dist < kWideStem) return width;
  if (baseFlags & kEdgeRound) {
    if (dist < kRoundStemMinimum) dist = kPixel;
  } else if (dist < kStraightStemMinimum) {
    dist = kStraightStemMinimum;
  }
  if (axis && axis->widthCount > 0) {
    int64_t standard = axis->widths[0].cur;
    if (Abs(dist - standard) < kStandardWidthSnap) {
      dist = standard < kStandardWidthMinimum ? kStandardWidthMinimum : standard;
    } else if (dist < kWideStem) {
      int64_t fraction = dist & 63;
      dist &= ~63;
      if (fraction < kSmallFractionKept) dist += fraction;
      else if (fraction < 32) dist += kLowFraction;
      else if (fraction < kHighFraction) dist += kHighFraction;
      else dist += fraction;
    } else {
      dist = (dist + 32) & ~int64_t(63);
    }
  }
  return Wrap(negative ? -dist : dist);
}

void AutoHintLatinHintEdges(AutoHintHints* h, int dim) {
  AutoHintEdge* anchor = dim == 1 ? FitBlueEdges(h, dim) : nullptr;
  bool lone = FitStems(h, dim, anchor);
  if (dim == 0) KeepThreeStemsEven(h->axis[dim]);
  if (lone || !anchor) FitRemainingEdges(h, dim, anchor);
}
