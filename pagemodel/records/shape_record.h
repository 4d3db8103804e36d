#pragma once
// Drawing shape records ('e') with their property lists, and shape groups
// ('f') of them.
#include "pagemodel/core/pm_array.h"
#include "pagemodel/records/page_record.h"
#include "pagemodel/records/page_shape_object.h"
#include "pagemodel/records/property_record.h"

class ShapeRecord : public PageRecord {
 public:
  ~ShapeRecord() override;
  uint8_t Tag() const override { return kTagShape; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override;

  int16_t shapeType = -1;    // Office drawing shape type
  int32_t fullWidth = 0;     // 32-bit extent; the base width is its low 16 bits
  int32_t fullHeight = 0;
  uint8_t category = 0;      // placeholder category 0-3
  PmArray<PropertyRecord*> properties;
  PageShapeObject* shape = nullptr;  // made on first draw, owned
  uint8_t fromXml = 0;       // adjust values in 1/100000 rather than 1/21600
};

class ShapeGroupRecord : public PageRecord {
 public:
  ~ShapeGroupRecord() override;
  uint8_t Tag() const override { return kTagShapeGroup; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override;

  int32_t fullWidth = 0;
  int32_t fullHeight = 0;
  uint16_t kept1 = 0;  // two words that page files carry and nothing reads
  uint16_t kept2 = 0;
  PmArray<ShapeRecord*> members;
};

ShapeRecord* ShapeRecordInit();
ShapeGroupRecord* ShapeGroupRecordInit();
uint32_t ShapeGroupMemberCount(const ShapeGroupRecord* group);
// Appends a new property of the type; null for a type above 23.
PropertyRecord* ShapeAddProperty(ShapeRecord* shape, uint32_t type);
// Sets the 32-bit extent and its 16-bit copy in the record head.
void ShapeRecordSetSize(ShapeRecord* shape, int32_t width, int32_t height);
