/*
 * Computes where a label box goes against a point, a bar or a wedge, and where its leader line
 * starts. The three functions follow one pattern: they set a default place, record it as the
 * anchor, then let the code move the box, so the anchor is the same whichever code is given. The
 * label's size is passed through unchanged, and nothing here keeps it inside the chart.
 */
#include "charts/view/label_placement.h"

namespace {

constexpr int32_t kLeaderInset = 3;
constexpr int32_t kInsideEndPercent = 75;

void Anchor(LabelPlace* p) {
  p->anchorX = p->box.x;
  p->anchorY = p->box.y;
}

}  // namespace

LabelPlace PlacePointLabel(int32_t x, int32_t y, int32_t r, int32_t code, int32_t w, int32_t h, int32_t gx, int32_t gy) {
  LabelPlace p;
  p.box = ChartBox{x + gx + r, y - h / 2, w, h};
  Anchor(&p);
  // Codes without a case, such as kLabelRight, keep the place to the right: x 100, gx 4 and r 5
  // give a left edge of 109.
  switch (code) {
    case kLabelCentre: p.box.x = x - w / 2, p.box.y = y - h / 2; break;
    case kLabelAbove: p.box.x = x - w / 2, p.box.y = y - gy - h - r; break;
    case kLabelBelow: p.box.x = x - w / 2, p.box.y = y + gy + r; break;
    case kLabelLeft: p.box.x = x - gx - w - r, p.box.y = y - h / 2; break;
    default: break;
  }
  p.leaderX = x;
  p.leaderY = r < 1 ? y - kLeaderInset : y;
  return p;
}

LabelPlace PlaceBarLabel(const ChartBox& bar, bool negative, bool columns, int32_t code, int32_t w, int32_t h,
                         int32_t gx, int32_t gy) {
  LabelPlace p;
  int32_t left = bar.x, top = bar.y, right = bar.Right(), bottom = bar.Bottom();
  int32_t cx = bar.CentreX(), cy = bar.CentreY();
  if (columns) {
    p.box = ChartBox{cx - w / 2, negative ? bottom + gy : top - gy - h, w, h};
  } else {
    p.box = ChartBox{negative ? left - gx - w : right + gx, cy - h / 2, w, h};
  }
  Anchor(&p);
  // For a positive column from y 40 to 100, with h 10 and gy 2, the label's top is 28 by default,
  // 42 at the inside end and 88 at the inside base. Negative bars swap the ends.
  if (code == kLabelInsideEnd) {
    if (columns) p.box.y = negative ? bottom - gy - h : top + gy;
    else p.box.x = negative ? left + gx : right - gx - w;
  } else if (code == kLabelCentre) {
    if (columns) p.box.y = cy - h / 2;
    else p.box.x = cx - w / 2;
  } else if (code == kLabelInsideBase) {
    if (columns) p.box.y = negative ? top + gy : bottom - gy - h;
    else p.box.x = negative ? right - gx - w : left + gx;
  }
  if (columns) {
    p.leaderX = cx;
    p.leaderY = negative ? bottom + kLeaderInset : top - kLeaderInset;
  } else {
    p.leaderX = negative ? left - kLeaderInset : right + kLeaderInset;
    p.leaderY = cy;
  }
  return p;
}

LabelPlace PlaceWedgeLabel(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t code, int32_t w, int32_t h) {
  LabelPlace p;
  p.box = ChartBox{bx - w / 2, by - h / 2, w, h};
  Anchor(&p);
  int32_t cx = bx, cy = by;
  if (code == kLabelInsideEnd) {
    // Multiplying first keeps the fraction: from ax 100 to bx 200 this gives 175.
    cx = ax + (bx - ax) * kInsideEndPercent / 100;
    cy = ay + (by - ay) * kInsideEndPercent / 100;
  } else if (code == kLabelCentre) {
    cx = ax + (bx - ax) / 2;
    cy = ay + (by - ay) / 2;
  }
  p.box.x = cx - w / 2;
  p.box.y = cy - h / 2;
  p.leaderX = bx;
  p.leaderY = by;
  return p;
}
