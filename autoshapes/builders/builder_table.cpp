#include "autoshapes/builders/builders.h"

namespace {

// Stand-in: the builders of types 53-99, 101-108 and 176-188 (all but the
// line callouts 178-181) are not part of this build; their shapes keep the
// whole box for text and the path box 0, 0, 1000, 1000.
void WholeBoxStandIn(AutoShape*, int32_t, int32_t, int32_t, int32_t) {}

bool LaterBuilderType(int32_t type) {
  return (type >= 53 && type <= 74) || (type >= 76 && type <= 99) || (type >= 101 && type <= 108) ||
         (type >= 176 && type <= 188 && !(type >= 178 && type <= 181));
}

}  // namespace

PathBuilder AutoShapeBuilderOf(int32_t type) {
  if (PathBuilder b = BasicBuilderOf(type)) return b;
  if (PathBuilder b = SolidBuilderOf(type)) return b;
  if (PathBuilder b = CalloutBuilderOf(type)) return b;
  if (LaterBuilderType(type)) return WholeBoxStandIn;
  return nullptr;
}
