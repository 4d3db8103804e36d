#pragma once
// The list bullet mark (type 210): the small figure in front of a list item
// that the text and slide page drawers place, one record per bullet, with
// its style, colour and character in one property-22 record. It paints
// straight onto the view's canvas: no fill, outline or opacity handling.
#include "shapes/core/page_shape.h"

// Figures of the bullet styles; 0 draws nothing, and any value not named
// here draws the filled circle.
enum : uint8_t {
  kBulletNone = 0,
  kBulletDisc = 1,
  kBulletCircle = 2,
  kBulletDiamond = 3,
  kBulletFourDiamonds = 4,
  kBulletSquare = 5,
  kBulletSquareOutline = 6,
  kBulletArrowhead = 7,
  kBulletCheck = 8,
  kBulletDash = 9,
  kBulletDiscAlt = 10,
  kBulletPicture = 11,
  kBulletCharacter = 12,
};

class PageBulletMark : public PageShape {
 public:
  PageBulletMark();
  // The box's corners in page units: no geometry space, no turn, no flips.
  void BuildOutline() override;
  void SetProperty(const PropertyRecord* prop) override;
  void Draw(PageView* view, PageModelPage* page, const EngineRect* bounds, int32_t x, int32_t y,
            int32_t shadow) override;

  uint8_t bulletStyle = kBulletNone;
  int32_t bulletColor = 0;  // 0x00BBGGRR; set with the style, read only when the style is set
  uint16_t bulletChar = 0;  // drawn by the character style; 0 draws nothing
};
