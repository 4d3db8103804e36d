#pragma once
// Bitmaps and the stored segments of the JBIG2 decoder.
//
// A bitmap holds rows of whole bytes, most significant bit first, 1 black.
// Every size that comes from the data is checked against kJbig2MaxPixels
// before anything is allocated, so that a header asking for 0xFFFFFFFF rows
// costs nothing; the data block itself may still be refused by the heap.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

// Largest bitmap the decoder makes: 2^28 pixels (32 MB), a 1200 dpi A3 scan
// with room to spare.
constexpr uint64_t kJbig2MaxPixels = uint64_t(1) << 28;

enum class Jbig2SegmentKind : int32_t {
  kBitmap = 0,
  kSymbolDictionary = 1,
  kPatternDictionary = 2,
  kTable = 3,
};

// What the decoder keeps of a segment for later segments to refer to.
struct PdfJbig2Segment : EngineHeapObject {
  explicit PdfJbig2Segment(uint32_t number) : segmentNumber(number) {}
  virtual ~PdfJbig2Segment() = default;
  virtual Jbig2SegmentKind Kind() const = 0;
  PdfJbig2Segment(const PdfJbig2Segment&) = delete;
  PdfJbig2Segment& operator=(const PdfJbig2Segment&) = delete;

  uint32_t segmentNumber;
};

enum Jbig2CombinationOperator : int32_t {
  kJbig2CombineOr = 0,
  kJbig2CombineAnd = 1,
  kJbig2CombineXor = 2,
  kJbig2CombineXnor = 3,
  kJbig2CombineReplace = 4,
};

struct PdfJbig2Bitmap : PdfJbig2Segment {
  // Use Jbig2BitmapCreate: construction alone allocates no pixels.
  PdfJbig2Bitmap(uint32_t number, int32_t w, int32_t h);
  ~PdfJbig2Bitmap() override;
  Jbig2SegmentKind Kind() const override { return Jbig2SegmentKind::kBitmap; }

  // 0 outside the bitmap.
  int GetPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return (data[size_t(y) * lineBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
  }
  void SetPixel(int32_t x, int32_t y) { data[size_t(y) * lineBytes + (x >> 3)] |= uint8_t(0x80 >> (x & 7)); }
  uint8_t* Row(int32_t y) { return data + size_t(y) * lineBytes; }
  const uint8_t* Row(int32_t y) const { return data + size_t(y) * lineBytes; }

  int32_t width;
  int32_t height;
  int32_t lineBytes;
  uint8_t* data = nullptr;
};

// True when a w x h bitmap is within the decoder's limits (both sides
// positive).
bool Jbig2SizeAcceptable(int64_t w, int64_t h);
// A new w x h bitmap with every pixel 0, or null when the size is out of
// limits or the heap refuses the pixels. A size of 0 in either direction gives
// an empty bitmap with no pixels.
PdfJbig2Bitmap* Jbig2BitmapCreate(int64_t w, int64_t h, uint32_t number = 0);
// A copy of the w x h rectangle of source at (x, y) (pixels beyond source 0),
// or null.
PdfJbig2Bitmap* Jbig2BitmapCopyRect(const PdfJbig2Bitmap& source, int32_t x, int32_t y, int32_t w, int32_t h);
// Every byte set to 0xFF (value 1) or 0.
void Jbig2BitmapFill(PdfJbig2Bitmap* bitmap, int value);
// Grows to newHeight rows (larger only), the new rows filled with value;
// false when the size is out of limits or the heap refuses.
bool Jbig2BitmapGrow(PdfJbig2Bitmap* bitmap, int64_t newHeight, int value);
// Combines source into destination at (x, y) with op; only the overlap is
// touched. Returns the number of destination bytes touched.
uint64_t Jbig2BitmapCombine(PdfJbig2Bitmap* destination, const PdfJbig2Bitmap& source, int64_t x, int64_t y,
                            int32_t op);
