#pragma once
// Freeform outlines (frame kind 8): points kept relative to their own
// bounding box (left and top 0 after every edit), drawn scaled into the frame.
#include <cstdint>

#include "richtext/draw/frame_elements.h"

class FreeformElement : public DrawElement {
 public:
  ~FreeformElement() override;

  void FlipVertical(int32_t height) override;
  void FlipHorizontal(int32_t width) override;
  // Moves point index to (x, y) in page twips and re-bases the outline; the
  // frame's rectangle follows the new box.
  int MovePoint(const EngineRect& frameRect, int32_t x, int32_t y, int32_t index, EngineRect* newRect) override;
  EnginePoint* GetPoints(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* countOut) override;
  DrawElement* Clone() const override;

  // Takes a copy of n points.
  void SetPoints(const EnginePoint* source, int32_t n);
  // pointCount + 1 points scaled into the box (the last one closes the
  // outline when closed); MemFree the result. A box without width (height)
  // puts every point on the box's left (top) edge.
  EnginePoint* MapPoints(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

  EnginePoint* points = nullptr;
  int32_t pointCount = 0;
  uint8_t closed = 0;
  uint8_t spare = 0;
};
