// Builders of the arrow callouts (types 77-83) and the bevel (84): text
// rectangles only. The callouts' defaults are held in 127ths of the box;
// only adj1 (the body's edge) reaches the text, adj2 to adj4 shape the
// arrows of the outline.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builders.h"

namespace {

constexpr double k127 = 127.0;

enum class Body { kRightOf, kLeftOf, kBelow, kAbove, kBetweenX, kBetweenY, kInside };

template <Body B, int Default127>
void ArrowCallout(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, Default127 / k127);
  switch (B) {
    case Body::kRightOf: s->SetTextRect(a1, 0, 1000, 1000); break;
    case Body::kLeftOf: s->SetTextRect(0, 0, a1, 1000); break;
    case Body::kBelow: s->SetTextRect(0, a1, 1000, 1000); break;
    case Body::kAbove: s->SetTextRect(0, 0, 1000, a1); break;
    case Body::kBetweenX: s->SetTextRect(a1, 0, 1000 - a1, 1000); break;
    case Body::kBetweenY: s->SetTextRect(0, a1, 1000, 1000 - a1); break;
    case Body::kInside: s->SetTextRect(a1, a1, 1000 - a1, 1000 - a1); break;
  }
}

void Bevel(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  const double a1 = s->Adjust(1, 125);
  s->SetTextRect(a1, a1, 1000 - a1, 1000 - a1);
}

}  // namespace

PathBuilder ArrowCalloutBuilderOf(int32_t type) {
  switch (type) {
    case 77: return ArrowCallout<Body::kRightOf, 40000>;
    case 78: return ArrowCallout<Body::kLeftOf, 85000>;
    case 79: return ArrowCallout<Body::kBelow, 40000>;
    case 80: return ArrowCallout<Body::kAbove, 85000>;
    case 81: return ArrowCallout<Body::kBetweenX, 42500>;
    case 82: return ArrowCallout<Body::kBetweenY, 32000>;
    case 83: return ArrowCallout<Body::kInside, 32000>;
    case 84: return Bevel;
    default: return nullptr;
  }
}
