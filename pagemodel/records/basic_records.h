#pragma once
// Pictures ('8', 'b', 0x60), boxes and lines ('9'), paths and clips ('@'),
// link areas ('O') and the two carried-only records ('N', 'i').
#include "pagemodel/core/pm_array.h"
#include "pagemodel/records/page_record.h"

class ImageRecord : public PageRecord {
 public:
  uint8_t Tag() const override { return kTagImage; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 22; }

  int16_t imageIndex = -1;  // into the page's image data list
  int16_t linkIndex = -1;   // into the document's string records
  uint8_t mirrorX = 0;
  uint8_t mirrorY = 0;
  // Animation state of picture documents, never stored.
  int16_t firstFrame = -1;
  int16_t lastFrame = -1;
  uint32_t timeAccumulator = 0;
  int32_t background = -1;
  int32_t animValue1 = 0;
  int32_t animValue2 = -1;
  uint16_t animFlags = 0;
};

// Picture from the document's shared picture list; imageIndex is the picture
// index and linkIndex the second 16-bit value (not a link for 'b').
class SharedPictureRecord : public ImageRecord {
 public:
  uint8_t Tag() const override { return kTagSharedPicture; }
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 20; }
};

// Picture from the page's picture list; imageIndex is the picture index and
// linkIndex the trailing 16-bit value.
class PagePictureRecord : public ImageRecord {
 public:
  uint8_t Tag() const override { return kTagPagePicture; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 24; }

  uint16_t extra1 = 0;
  uint16_t extra2 = 0;
};

// Advances an animated picture to its next frame; -1 when not animated.
int32_t ImageRecordNextFrame(ImageRecord* rec);

enum : uint8_t { kBoxRectangle = 1, kBoxLine = 20 };

class BoxRecord : public PageRecord {
 public:
  uint8_t Tag() const override { return kTagBox; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 31; }

  uint16_t lineStyleIndex = 0;
  uint8_t kind = 0;          // 20 line, 1 rectangle, else ellipse
  int16_t linkIndex = -1;
  int32_t extentX = 0;       // kind 20: end x; else 32-bit width
  int32_t extentY = 0;
  uint8_t fillAlpha = 255;
  uint8_t category = 0;      // placeholder category 0-3
};

struct PathPoint {
  int32_t x;
  int32_t y;
};

enum : uint8_t { kPathFill = 0, kPathClip = 1, kPathPushClip = 2, kPathPopClip = 3 };

class GraphicsRecord : public PageRecord {
 public:
  uint8_t Tag() const override { return kTagGraphics; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override;

  // Points in all polygons: the sum of the point counts.
  uint32_t PointTotal() const;

  uint16_t lineStyleIndex = 0;
  uint8_t kind = kPathFill;
  uint8_t evenOdd = 0;
  PmArray<uint16_t> pointCounts;  // one per polygon
  PmArray<PathPoint> points;      // the polygons one after the other
  uint8_t fillAlpha = 255;
};

class TextNoteRecord : public PageRecord {
 public:
  uint8_t Tag() const override { return kTagTextNote; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 14 + 2 * Units(); }
  // Units written: the 16-bit length field caps them.
  uint32_t Units() const { return text.Count() < 0xFFFF ? text.Count() : 0xFFFF; }

  PmArray<uint16_t> text;
};

class LinkAreaRecord : public PageRecord {
 public:
  uint8_t Tag() const override { return kTagLinkArea; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 18; }

  int16_t linkIndex = -1;
};

class PageValueRecord : public PageRecord {
 public:
  uint8_t Tag() const override { return kTagPageValue; }
  uint32_t Read(EngineStream* s, uint32_t length) override;
  uint32_t Write(EngineStream* s) override;
  void AddSize(uint32_t* total) const override { *total += 8; }

  uint32_t value = 0;
};

// Constructors in the engine's naming.
ImageRecord* ImageRecordInit();
BoxRecord* BoxRecordInit();
