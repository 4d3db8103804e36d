// Builders of the cube, arc, plaque, can and donut (types 16-23): text
// rectangles only.
#include "autoshapes/auto_shape.h"
#include "autoshapes/builders/builder_support.h"
#include "autoshapes/builders/builders.h"
#include "autoshapes/ellipse_ring.h"
#include "runtime/port/port.h"

namespace {

void Cube(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  // At the default 250, bounds 200 wide and 100 high give dx 125 and dy 250, so the text spans (0,
  // 250) to (875, 1000).
  const Depth d = AspectDepth(s->Adjust(1, 250), l, t, r, b);
  s->SetTextRect(0, d.dy, 1000 - d.dx, 1000);
}

void Arc(AutoShape* s, int32_t, int32_t, int32_t, int32_t) { s->SetTextRect(0, 0, 1000, 1000); }

void Plaque(AutoShape* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  DebugTrace("  Piaque Shape b01 = %x || I01 = %x \n", unsigned(s->adjustSet[0]), unsigned(s->adjust[0]));
  const Depth d = AspectDepth(s->Adjust(1, 500.0 / 3), l, t, r, b);
  s->SetTextRect(d.dx, d.dy, 1000 - d.dx, 1000 - d.dy);
}

// The can's depth is held in 12700ths scaled to 337 hundredths of the box.
void Can(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  constexpr double kInverse12700 = 1.0 / 12700, kCanScale = 100.0 / 337;
  // The raw value is read here, not Adjust's: a stored 12700 gives about 296.7.
  const double a1 = s->adjustSet[0] ? double(s->adjust[0]) * kInverse12700 * kCanScale * 1000.0 : 125.0;
  // The top inset is twice the bottom one; the default 125 leaves 250 to 875.
  s->SetTextRect(0, 2 * a1, 1000, 1000 - a1);
}

void Donut(AutoShape* s, int32_t, int32_t, int32_t, int32_t) {
  EnginePoint p1, p2;
  // No adjust value is read, so the text rectangle is the same for every donut.
  EllipsePoints(0, 0, 1000, 1000, 135, &p1, 315, &p2);
  s->SetTextRect(p1.x, p1.y, p2.x, p2.y);
}

}  // namespace

PathBuilder SolidBuilderOf(int32_t type) {
  switch (type) {
    case 16: return Cube;
    case 19: return Arc;
    case 21: return Plaque;
    case 22: return Can;
    case 23: return Donut;
    // Types 17, 18 and 20 also land here; null sends AutoShapeBuilderOf on to the next family.
    default: return nullptr;
  }
}
