// Many models of mixed chart types, values, label kinds, legend places,
// axis settings and view sizes, drawn from a fixed seed: none may fault,
// loop or draw outside a generous box round the view.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "chart_view_support.h"

namespace {

class Sequence {
 public:
  explicit Sequence(uint32_t seed) : state_(seed) {}
  // The state wraps modulo 2^32, which is defined for unsigned types. The low bits of such a
  // generator repeat after short periods, so the lowest eight are dropped.
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Gives 0 to n - 1; n must be above zero, as it is the divisor.
  int32_t Below(int32_t n) { return int32_t(Next() % uint32_t(n)); }
  // About one value in eight is an extreme or missing one; the others run from -70.0 to 129.9 in
  // steps of 0.1.
  double Value() {
    static const double special[] = {0, -1, 1e308, -1e308, 1e-300, std::numeric_limits<double>::infinity(), kMissing};
    if (Below(8) == 0) return special[Below(7)];
    return (Below(2000) - 700) / 10.0;
  }

 private:
  uint32_t state_;
};

TEST(ChartViewSweepTest, MixedModelsDrawWithinBounds) {
  constexpr int32_t kModels = 600;
  constexpr int32_t kSlack = 40000;
  // One sequence feeds all models, so adding or removing a draw changes the models that follow.
  Sequence r(59);
  for (int32_t m = 0; m < kModels; m++) {
    BuiltChart c(int16_t(r.Below(10)));
    // Between one and five series share a point count of 0 to 11, so series without points occur
    // too.
    int32_t series = 1 + r.Below(5), points = r.Below(12);
    c.source.values.assign(size_t(series), {});
    for (auto& s : c.source.values)
      for (int32_t p = 0; p < points; p++) s.push_back(r.Value());
    for (int32_t p = 0; p < points; p++) c.source.xValues.push_back(r.Value());
    for (int32_t p = 0; p < points; p++) c.source.sizes.push_back(r.Value());
    ChartPlotArea* plot = c.model.plotArea;
    plot->stacked = uint8_t(r.Below(2));
    plot->percent = uint8_t(r.Below(3) == 0);
    plot->varyColors = uint8_t(r.Below(2));
    // The gap runs from -300 to 899, the overlap from -300 to 299, the hole size from -50 to 149
    // and the first angle from -300 to 699.
    plot->gap = int16_t(r.Below(1200) - 300);
    plot->overlap = int16_t(r.Below(600) - 300);
    plot->holeSize = int16_t(r.Below(200) - 50);
    plot->firstSliceAngle = int16_t(r.Below(1000) - 300);
    plot->bubbleSizeRatio = int16_t(r.Below(500));
    if (r.Below(3) == 0) plot->SetValueAxisCount(1 + r.Below(3));
    if (r.Below(2)) plot->dropLines.SetVisible(true);
    if (r.Below(2)) plot->highLowLines.SetVisible(true);
    if (r.Below(2)) plot->leaderLines.SetVisible(true);
    plot->upDownBars = uint8_t(r.Below(2));
    if (ValueScale* s = plot->ValueAxisAt(0)->Values()) {
      s->SetLogarithmic(r.Below(3) == 0);
      s->SetReversed(r.Below(4) == 0);
      s->SetCrossesAtMax(r.Below(4) == 0);
      if (r.Below(3) == 0) {
        s->SetAutomatic(false);
        // The limits are drawn independently: the minimum may exceed the maximum, and either may
        // be infinite or NaN. The division count runs from -5 to 34.
        s->SetMinimum(r.Value());
        s->SetMaximum(r.Value());
        s->SetDivisionCount(r.Below(40) - 5);
      }
    }
    c.model.legend->SetShown(r.Below(3) != 0);
    c.model.legend->SetPosition(r.Below(8));
    if (r.Below(3) == 0) {
      c.model.SetPartsAutomatic(false);
      c.model.legend->part.position.SetRect(r.Below(9000) - 2000, r.Below(9000) - 2000, r.Below(5000), r.Below(5000));
      plot->position.SetRect(r.Below(4000), r.Below(4000), r.Below(8000) - 2000, r.Below(8000) - 2000);
    }
    // SeriesAt validates the model, so it comes after the source has been filled.
    if (ChartSeries* s = c.SeriesAt(0)) {
      s->label.kind = int16_t(r.Below(6));
      s->label.position = int16_t(r.Below(10));
      s->explosion = int16_t(r.Below(81));
    }
    // About a third of the widths, and of the heights, are below 30 pixels, zero included.
    int32_t w = r.Below(3) == 0 ? r.Below(30) : 100 + r.Below(700);
    int32_t h = r.Below(3) == 0 ? r.Below(30) : 80 + r.Below(500);
    c.Draw(w, h);
    for (const DrawOp& o : c.dc.ops) {
      EXPECT_GT(o.x, -kSlack) << m;
      EXPECT_LT(o.x, w + kSlack) << m;
      // A polygon is recorded with x 0, so only its points tell where it landed.
      for (const EnginePoint& p : o.points) {
        EXPECT_GT(p.x, -kSlack) << m;
        EXPECT_LT(p.y, h + kSlack) << m;
      }
    }
  }
}

}  // namespace
