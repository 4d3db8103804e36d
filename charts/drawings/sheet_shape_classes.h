#pragma once
// The classes the sheet shape factory makes: preset shapes with their text
// rectangle rule, callouts, connectors and brackets with their arrowhead
// anchors, and the shapes that read (and, for pictures, draw) data of their
// own: lines, freeforms, WordArt and picture frames.
#include "charts/drawings/sheet_shape.h"

class SheetPresetShape : public SheetShape {
 public:
  explicit SheetPresetShape(int32_t shapeType) { type = shapeType; }
  void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
};

class SheetCalloutShape : public SheetPresetShape {
 public:
  SheetCalloutShape(int32_t shapeType, const LineEndAnchors& a) : SheetPresetShape(shapeType), anchors_(a) {}
  const LineEndAnchors* GetLineEndAnchors() const override { return &anchors_; }

 private:
  LineEndAnchors anchors_;
};

// Types 20 and 32: the flip, adjust values, arrowheads and rotation.
class SheetLineShape : public SheetShape {
 public:
  SheetLineShape() { type = 32; }
  int32_t Read(XlsReader* reader) override;
  const LineEndAnchors* GetLineEndAnchors() const override { return &anchors_; }
  uint16_t flip = 0;  // 0 none, 1 horizontal, 2 both, 3 vertical

 private:
  LineEndAnchors anchors_;
};

// Type 206: a BIFF5 polygon sizes its point list here.
class SheetFreeformShape : public SheetShape {
 public:
  SheetFreeformShape() { type = 206; }
  int32_t Read(XlsReader* reader) override;
  uint8_t closed = 0;
};

// Types 136-175: the WordArt text, size and attributes.
class SheetTextEffectShape : public SheetShape {
 public:
  explicit SheetTextEffectShape(int32_t shapeType) { type = shapeType; }
  int32_t Read(XlsReader* reader) override;
};

// Type 75: a blip of the workbook's store, or the picture data of an IMDATA
// record, which it draws itself into a bitmap.
class SheetPictureFrame : public SheetShape {
 public:
  SheetPictureFrame();
  int32_t Read(XlsReader* reader) override;
  int32_t ReadPicture(XlsReader* reader) override;
  int32_t Draw(Canvas* canvas, int32_t left, int32_t top, int32_t width, int32_t height) override;
  // The draw on a drawing context of the workbook.
  int32_t DrawInto(ChartDrawContext* context, int32_t left, int32_t top, int32_t width, int32_t height);
};

// IMDATA picture formats.
constexpr uint16_t kImDataBitmap = 9;
