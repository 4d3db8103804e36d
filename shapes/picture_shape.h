#pragma once
// Picture frames (type 75) and rectangles with a picture fill (type 1) whose
// picture is a bitmap of the page's image list: the page-model devices place
// every picture and image mask this way. The bitmap is drawn stretched into
// the shape's box with the shape's flips; a two-colour mask shows only its
// marked pixels.
#include <cstdint>

#include "pagemodel/records/page_shape.h"

struct PictureFill {
  int16_t imageIndex = -1;  // into the page's image list
  int16_t pictureKind = 0;  // 12: a bitmap of that list
  uint8_t fillStyle = 0;    // the picture block is the fill, not the line
  int32_t fillKind = 0;     // rectangles: 4 for a picture fill
  int32_t flips = 0;        // bit 0 horizontal, bit 1 vertical

  void Take(const PropertyRecord* prop);
  // Whether a shape of the type with these properties shows a picture.
  bool Shows(int32_t shapeType) const;
};

class PictureShape : public PageShape {
 public:
  void SetProperty(const PropertyRecord* prop) override { fill.Take(prop); }
  void Bounds(EngineRect* out) override;
  // A picture casts no shadow.
  int32_t HasShadow() override { return 0; }
  void Render(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t originX, int32_t originY,
              int32_t shadowPass) override;

  int32_t width = 0;  // twips
  int32_t height = 0;
  PictureFill fill;
};

// The shape of a record that shows a picture, its properties applied; null
// for any other record.
PageShape* PictureShapeCreate(ShapeRecord* record);
