// DrawingML gradients into the slide model: every stop resolved in place,
// with the gradient's angle or path and focus, and the one colour that
// stands for a gradient where only one colour can be shown (text, lines,
// table cells).
#include <algorithm>

#include "ooxml/dml/dml_fill.h"
#include "slides/pptx/pptx_convert.h"

namespace {

constexpr int32_t kWholeLength = 100000;  // a stop position of 100 %

int32_t ClampPosition(int32_t p) { return p < 0 ? 0 : p > kWholeLength ? kWholeLength : p; }

}  // namespace

bool PptxGradientStops(DmlGradientFill* g, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours,
                       QbGradientColours* out) {
  out->stopCount = 0;
  for (DmlGradientStop* s : g->stops.items) {
    if (out->stopCount >= kQbMostGradientStops) break;
    QbGradientStop& stop = out->stops[out->stopCount];
    stop.colour = QbRgb{0, 0, 0};
    stop.alpha = 255;
    PptxResolveFill(s->holder, ref, slide, ownColours, &stop.colour, &stop.alpha);
    stop.position = ClampPosition(s->exactPosition);
    out->stopCount++;
  }
  const bool path = g->pathKind >= kQbGradientCircle && g->pathKind <= kQbGradientShape;
  out->geometry = path ? uint8_t(g->pathKind) : uint8_t(kQbGradientLinear);
  out->scaled = g->scaled;
  out->angle = g->exactAngle < 0 ? 0 : g->exactAngle;
  for (int i = 0; i < 4; i++) out->focus[i] = g->exactFillToRect[i];
  return out->stopCount > 0;
}

bool PptxGradientMean(DmlGradientFill* g, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours, QbRgb* out,
                      uint8_t* alpha) {
  auto* ramp = new QbGradientColours;
  const bool any = PptxGradientStops(g, ref, slide, ownColours, ramp);
  if (any) {
    QbGradientStop* first = ramp->stops;
    QbGradientStop* last = ramp->stops + ramp->stopCount;
    std::stable_sort(first, last, [](const QbGradientStop& a, const QbGradientStop& b) {
      return a.position < b.position;
    });
    // The mean along the gradient: the ends hold their stops' values, each
    // span between stops averages its two ends.
    double sum[4] = {};
    auto add = [&](const QbGradientStop& a, const QbGradientStop& b, double length) {
      sum[0] += length * (a.colour.r + b.colour.r) / 2;
      sum[1] += length * (a.colour.g + b.colour.g) / 2;
      sum[2] += length * (a.colour.b + b.colour.b) / 2;
      sum[3] += length * (a.alpha + b.alpha) / 2;
    };
    add(*first, *first, first->position);
    for (const QbGradientStop* s = first; s + 1 < last; ++s) add(s[0], s[1], s[1].position - s->position);
    add(last[-1], last[-1], kWholeLength - last[-1].position);
    auto channel = [](double v) { return uint8_t(std::clamp(v / kWholeLength + 0.5, 0.0, 255.0)); };
    *out = QbRgb{channel(sum[0]), channel(sum[1]), channel(sum[2])};
    if (alpha) *alpha = channel(sum[3]);
  }
  delete ramp;
  return any;
}
