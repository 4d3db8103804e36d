// Builders of the line callouts (types 41-52 and 178-181): a box, a leader
// and, for the accent members, a bar beside the box. Their path box comes
// from these outlines; the text keeps the whole box.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builders.h"

namespace {

// Defaults in the box: fractions of 1000/127.
constexpr double k127 = 127.0;
constexpr double kBarLeft = -10000 / k127;
constexpr double kBarRight = 137000 / k127;

struct CalloutKind {
  uint8_t boxByte;     // 11, or 1 for the border members
  int32_t points;      // leader points
  int32_t barTest;     // adjust value whose sign places the bar; 0: no bar
  const double* defaults;
};

constexpr double kOne[4] = {-37500 / k127, 142000 / k127, -10000 / k127, 15000 / k127};
constexpr double kTwo[6] = {-60000 / k127, 142000 / k127, -20000 / k127, 15000 / k127, -10000 / k127, 15000 / k127};
constexpr double kThree[8] = {137000 / k127, 142000 / k127, 147000 / k127, 1000,
                              147000 / k127, 15000 / k127,  137000 / k127, 15000 / k127};
constexpr double kAccentBorderOne[4] = {-47500 / k127, 142000 / k127, -10000 / k127, 15000 / k127};

void AddBox(AutoShape* s, uint8_t byte1) {
  if (AutoShapePath* box = s->AddPath(4, byte1, 0)) {
    box->Set(0, 0, 0, kSegClosedStart);
    box->Set(1, 1000, 0, kSegLineTo);
    box->Set(2, 1000, 1000, kSegLineTo);
    box->Set(3, 0, 1000, kSegLineTo);
  }
}

void BuildCallout(AutoShape* s, const CalloutKind& kind) {
  AddBox(s, kind.boxByte);
  double a[8];
  for (int32_t k = 0; k < 2 * kind.points; ++k) a[k] = s->Adjust(k + 1, kind.defaults[k]);
  if (AutoShapePath* leader = s->AddPath(kind.points, 1, 2))
    for (int32_t i = 0; i < kind.points; ++i) leader->Set(i, a[2 * i], a[2 * i + 1], i ? kSegOpenLineTo : kSegOpenStart);
  if (!kind.barTest) return;
  const double x = a[kind.barTest - 1] < 0.0 ? kBarLeft : kBarRight;
  if (AutoShapePath* bar = s->AddPath(2, 1, 2)) {
    bar->Set(0, x, 0, kSegOpenStart);
    bar->Set(1, x, 1000, kSegOpenLineTo);
  }
}

template <uint8_t Box, int32_t Points, int32_t Bar, const double* Defaults>
void Callout(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  BuildCallout(s, {Box, Points, Bar, Defaults});
}

// The unnamed callouts: a leader from the third and fourth values to the
// first and second once both y values are given, else a fixed line left of
// the box.
template <uint8_t Box>
void PlainCallout(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  AddBox(s, Box);
  AutoShapePath* leader = s->AddPath(2, 1, 2);
  if (!leader) return;
  if (s->adjustSet[1] && s->adjustSet[3]) {
    const double a1 = s->Adjust(1, -250.0 / 3), a2 = s->Adjust(2, 0);
    const double a3 = s->Adjust(3, -250.0 / 3), a4 = s->Adjust(4, 0);
    leader->Set(0, a3, a4, kSegOpenStart);
    leader->Set(1, a1, a2, kSegOpenLineTo);
  } else {
    leader->Set(0, kBarLeft, 142000 / k127, kSegOpenStart);
    leader->Set(1, kBarLeft, 15000 / k127, kSegOpenLineTo);
  }
}

}  // namespace

PathBuilder CalloutBuilderOf(int32_t type) {
  switch (type) {
    case 41: return Callout<11, 2, 0, kOne>;
    case 42: return Callout<11, 3, 0, kTwo>;
    case 43: return Callout<11, 4, 0, kThree>;
    case 44: return Callout<11, 2, 1, kOne>;
    case 45: return Callout<11, 3, 1, kTwo>;
    case 46: return Callout<11, 4, 3, kThree>;
    case 47: return Callout<1, 2, 0, kOne>;
    case 48: return Callout<1, 3, 0, kTwo>;
    case 49: return Callout<1, 4, 0, kThree>;
    case 50: return Callout<1, 2, 1, kAccentBorderOne>;
    case 51: return Callout<1, 3, 1, kTwo>;
    case 52: return Callout<1, 4, 3, kThree>;
    case 178: case 179: return PlainCallout<11>;
    case 180: case 181: return PlainCallout<1>;
    default: return nullptr;
  }
}
