#pragma once
// Shape property records: the fill, line, shadow, rotation, flips, adjust
// values, arrowheads, points and text of an 'e' record. Each is framed by a
// record header whose tag is its type (0-23).
#include "pagemodel/core/pm_array.h"
#include "pagemodel/records/basic_records.h"

enum : uint32_t {
  kPropRotation = 0,
  kPropFlips = 1,
  kPropFillKind = 2,
  kPropFillColour = 3,
  kPropBackColour = 4,
  kPropStyleBlock = 5,
  kPropGradient = 6,
  kPropShadow = 7,
  kPropAdjust = 8,
  kPropPattern = 9,
  kPropByte10 = 10,
  kPropByte11 = 11,
  kPropByte12 = 12,
  kPropValue13 = 13,
  kPropValue14 = 14,
  kPropLineWidth = 15,
  kPropArrowStart = 16,
  kPropArrowEnd = 17,
  kPropPoints = 18,
  kPropText = 19,
  kPropValueList = 20,
  kPropValue21 = 21,
  kPropBullet = 22,
  kPropGradientStops = 23,
  kPropTypeCount = 24,
};

class PropertyRecord : public EngineHeapObject {
 public:
  explicit PropertyRecord(uint32_t t) : type(t) {}
  PropertyRecord(const PropertyRecord&) = delete;
  PropertyRecord& operator=(const PropertyRecord&) = delete;
  virtual ~PropertyRecord();
  virtual uint32_t Read(EngineStream* s, uint32_t length) = 0;
  virtual uint32_t Write(EngineStream* s) = 0;
  virtual void AddSize(uint32_t* total) const = 0;

  uint32_t type;
};

// Types 0-4, 9-15 and 21: one number of 1, 2 or 4 bytes (16-bit values are
// kept sign-extended).
class PropertyValue : public PropertyRecord {
 public:
  explicit PropertyValue(uint32_t t);
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 4 + Width(); }
  uint32_t Width() const;

  int32_t value;
};

// Type 5: line style or fill style block.
class PropertyStyleBlock : public PropertyRecord {
 public:
  PropertyStyleBlock() : PropertyRecord(kPropStyleBlock) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 62; }

  uint32_t colour = 0;
  int16_t index = -1;      // picture fill: index into the page's image data
  int16_t kind = 0;        // 12 for a picture fill
  uint32_t size = 0;       // picture fill: the data's length
  int32_t transparentColour = -1;  // -1 none
  int32_t crop[4] = {0, 0, 0, 0};
  uint16_t effects[4] = {0, 0, 0, 0};    // brightness, contrast and filter terms
  int32_t pictureParameter = 0;
  uint8_t pictureModes[4] = {0, 0, 0, 0};  // colour mode, a byte, placement, second colour mode
  uint8_t target = 1;      // 1 line style, 0 fill style
  uint8_t pictureFlag = 0;
};

// Type 6.
class PropertyGradient : public PropertyRecord {
 public:
  PropertyGradient() : PropertyRecord(kPropGradient) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 6; }

  uint8_t kind = 0;
  uint8_t variant = 0;
};

// Type 7.
class PropertyShadow : public PropertyRecord {
 public:
  PropertyShadow() : PropertyRecord(kPropShadow) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 65; }

  uint8_t kind = 0;
  uint8_t shadowType = 0;  // the shadow type as the source document gave it
  int32_t values[14] = {};  // colour, highlight colour, offsets, scales, perspectives, origins
  uint16_t weight = 0;
  uint8_t opacity = 255;    // of the shadow pass, 0-255
};

// Type 8.
class PropertyAdjust : public PropertyRecord {
 public:
  PropertyAdjust() : PropertyRecord(kPropAdjust) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 9; }

  uint8_t index = 0;  // 0-9
  int32_t value = 0;
};

// Types 16 and 17: one class; 'start' chooses the type written.
class PropertyArrow : public PropertyRecord {
 public:
  explicit PropertyArrow(uint32_t t) : PropertyRecord(t), start(t == kPropArrowStart ? 1 : 0) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 6; }

  uint8_t kind = 0;
  uint8_t size = 0;
  uint8_t start;
};

// Type 18: freeform points relative to the shape's x, y.
class PropertyPoints : public PropertyRecord {
 public:
  PropertyPoints() : PropertyRecord(kPropPoints) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 11 + 8 * Count(); }
  uint32_t Count() const { return points.Count() < 0xFFFF ? points.Count() : 0xFFFF; }

  uint8_t flag = 0;
  PmArray<PathPoint> points;
  uint32_t value = 0;
};

// Type 19: text and font data.
class PropertyText : public PropertyRecord {
 public:
  PropertyText() : PropertyRecord(kPropText) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 83 + 2 * Units(); }
  uint32_t Units() const { return text.Count() < 0xFFFF ? text.Count() : 0xFFFF; }

  uint16_t align = 0;              // alignment code 0-3
  uint16_t fontName[32] = {};
  uint16_t fontSize = 0;
  uint8_t style[4] = {0, 0, 0, 0};  // italic, bold, underline, strike-out
  uint32_t colour = 0;
  PmArray<uint16_t> text;
  uint8_t attribute = 0;
};

// Type 20: a list of 32-bit values.
class PropertyValueList : public PropertyRecord {
 public:
  PropertyValueList() : PropertyRecord(kPropValueList) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 6 + 4 * Count(); }
  uint32_t Count() const { return values.Count() < 0xFFFF ? values.Count() : 0xFFFF; }

  PmArray<uint32_t> values;
};

// Type 22: list-bullet mark.
class PropertyBullet : public PropertyRecord {
 public:
  PropertyBullet() : PropertyRecord(kPropBullet) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 11; }

  uint8_t style = 1;  // 2-12; 12 draws the character
  uint32_t colour = 0;
  uint16_t character = 0;
};

// Type 23: the stops and geometry of a gradient of any number of colours,
// beside the two end colours (3, 4) and the style and variant (6) that a
// reader without this record draws from. Positions are thousandths of a
// percent along the gradient (0-100000), colours 0x00BBGGRR.
struct GradientStopEntry {
  int32_t position;
  uint32_t colour;
};

enum : uint8_t {
  kGradientLinear = 0,  // bands across the angle
  kGradientCircle = 1,  // rings round the focus's centre
  kGradientRect = 2,    // rectangles from the focus out to the box
  kGradientShape = 3,   // the shape's own outline, drawn as kGradientRect
};

class PropertyGradientStops : public PropertyRecord {
 public:
  PropertyGradientStops() : PropertyRecord(kPropGradientStops) {}
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 28 + 8 * Count(); }
  uint32_t Count() const { return stops.Count() < 0xFFFF ? stops.Count() : 0xFFFF; }

  uint8_t geometry = kGradientLinear;
  uint8_t scaled = 0;      // the angle is taken in the box's own proportions
  int32_t angle = 0;       // 60000ths of a degree, clockwise from the right
  int32_t focus[4] = {};   // left, top, right, bottom insets of the focus, thousandths of a percent
  PmArray<GradientStopEntry> stops;
};

// A new property record of the type with its defaults; null above 23.
PropertyRecord* PropertyRecordFactory(uint32_t type);
