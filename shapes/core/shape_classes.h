#pragma once
// The page shape classes: one per preset or group of presets that share an
// outline builder. Each object carries the type id it was made for (types
// 211 and 401 are made as 75 and 1).
#include "shapes/core/page_shape.h"

// Rectangles, process boxes, WordArt frames, text boxes and slide
// backgrounds (types 1, 109, 136-175, 202; 401 made as 1).
class RectangleShape : public PageShape {
 public:
  explicit RectangleShape(int32_t id);
  ~RectangleShape() override;
  void BuildOutline() override;

  PointList outline;
};

// Picture frames (75; 211 made as 75): a rectangle with a picture of its own.
class PictureFrameShape : public RectangleShape {
 public:
  explicit PictureFrameShape(int32_t id) : RectangleShape(id) { type = id; }
  ShapePicture* FramePicture() override { return &framePicture; }

  ShapePicture framePicture;
};

class CubeShape : public PageShape {
 public:
  CubeShape();
  ~CubeShape() override;
  void BuildOutline() override;

  PointList outline, topFace, sideFace;
};

class CanShape : public PageShape {
 public:
  CanShape();
  ~CanShape() override;
  void BuildOutline() override;

  PointList outline, topEllipse;
};

class DonutShape : public PageShape {
 public:
  DonutShape();
  ~DonutShape() override;
  void BuildOutline() override;

  PointList outline, hole;
};

// The vertex list kept the same way by the polygon (206) and the vertex-list
// shape (100): property 18 sets the curve flag and the vertices, property
// 20 the segment kinds.
class VertexListBase : public PageShape {
 public:
  VertexListBase();
  ~VertexListBase() override;
  void SetProperty(const PropertyRecord* prop) override;

  int8_t curveFlag = 0;
  PointList vertexList;
  DynArray segmentKinds;  // int32: 1 straight, anything else a cubic segment
  PointList outlineList;
};

// The extent of a vertex list: largest minus smallest x (or y); 0 for fewer
// than two points, saturating at the int32 range.
int32_t VertexRangeX(const VertexListBase* shape);
int32_t VertexRangeY(const VertexListBase* shape);

class FreeformShape : public VertexListBase {
 public:
  FreeformShape() { type = kShapeFreeform; }
  void BuildOutline() override;
};

class VertexListShape : public VertexListBase {
 public:
  VertexListShape() { type = kShapeVertexList; }
  void BuildOutline() override;
};

// Types 14, 18, 24-31, 129 and 201: box and properties, no outline.
class EmptyPageShape : public PageShape {
 public:
  explicit EmptyPageShape(int32_t id) { type = id; }
  void BuildOutline() override {}
};
