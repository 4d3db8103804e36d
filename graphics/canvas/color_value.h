#pragma once
// The colour record that serves as the canvas brush and, for many callers, as
// a plain colour. Kind 0 paints nothing; kinds 1 (solid) and 2 (pattern) both
// paint solid in the record's colour on the canvas.
#include <cstdint>

enum : int16_t {
  kColorNone = 0,
  kColorSolid = 1,
  kColorPattern = 2,
};

class ColorValueBase {
 public:
  ColorValueBase() : red(255), green(255), blue(255), kind(kColorSolid) {}
  explicit ColorValueBase(uint32_t packed)
      : red(uint8_t(packed)), green(uint8_t(packed >> 8)), blue(uint8_t(packed >> 16)),
        kind(kColorSolid) {}
  ColorValueBase(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b), kind(kColorSolid) {}

  virtual void SetPacked(uint32_t packed) = 0;
  virtual void SetRgb(uint8_t r, uint8_t g, uint8_t b) = 0;
  virtual int IsValid() const = 0;
  virtual int IsUsable() const = 0;
  virtual void Refresh() = 0;

  uint32_t Packed() const { return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16; }

  uint8_t red;
  uint8_t green;
  uint8_t blue;
  int16_t kind;
  uint8_t shade[3] = {0, 0, 0};  // read by the pattern fills of the drawing code
  int32_t patternStyle = 0;
};

class ColorValue : public ColorValueBase {
 public:
  ColorValue() = default;
  explicit ColorValue(uint32_t packed) : ColorValueBase(packed) {}
  ColorValue(uint8_t r, uint8_t g, uint8_t b) : ColorValueBase(r, g, b) {}

  // Splits 0x00BBGGRR into bytes and stores them through SetRgb.
  void SetPacked(uint32_t packed) override;
  // Stores the colour and makes the record solid.
  void SetRgb(uint8_t r, uint8_t g, uint8_t b) override;
  int IsValid() const override { return 1; }
  int IsUsable() const override { return 1; }
  void Refresh() override {}

  // A pattern colour: the shade byte three times and the style word; returns 1.
  int SetPattern(uint32_t packed, uint8_t shadeByte, int32_t style);
};
