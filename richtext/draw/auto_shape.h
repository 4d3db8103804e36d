#pragma once
// Document autoshapes as frames use them: the outline drawn around a frame
// and the shapes of drawn objects.
// Stand-in: the preset autoshape classes are not part of this build. An
// autoshape is a drawing element with the shape type, adjust values and
// flips and no geometry of its own; the classes take its place behind the
// same calls.
#include <cstdint>

#include "richtext/draw/draw_element.h"

constexpr int32_t kAutoShapeAdjusts = 10;
constexpr int32_t kShapeRectangle = 1;
constexpr int32_t kShapeGeneric = -1;


class AutoShape : public DrawElement {
 public:
  // First flip slot: vertical; second: horizontal.
  void FlipVertical(int32_t height) override;
  void FlipHorizontal(int32_t width) override;
  DrawElement* Clone() const override;

  // A copy for new bounds.
  AutoShape* CloneFor(const EngineRect* rect) const;
  // The text insets within the given bounds (none for the interim shapes).
  void MapTextRect(EngineRect* insets, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  // Rebuilds the paths for new bounds when an adjust value is set.
  void RebuildIfAdjusted(int32_t left, int32_t top, int32_t right, int32_t bottom);

  int32_t shapeType = kShapeGeneric;
  int32_t adjust[kAutoShapeAdjusts] = {};
  uint8_t adjustSet[kAutoShapeAdjusts] = {};
  uint8_t flipVertical = 0;
  uint8_t flipHorizontal = 0;
  EngineRect bounds;
  // What the line record of the element does not hold; the preset shapes
  // read them once they draw.
  int32_t lineKind = 0;      // 0 none, 1 solid, higher the reader's kinds
  int32_t lineDash = 0;
  int32_t lineCompound = 0;  // 1 single, 2-5 double and triple lines
  int32_t rotation = 0;      // degrees
};

// A shape of a preset type (1 the plain rectangle); unknown types and alias
// codes give the generic shape (-1). Set flip flags flip it.
AutoShape* AutoShapeFactory(int32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int flipVertical, int flipHorizontal);
