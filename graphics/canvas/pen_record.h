#pragma once
// The pen: colour, line style and width. Styles 2-9 dash in multiples of the
// width (DashPatternBuild); -1 draws nothing; every other style draws solid.
// Dash kind and unit are kept for callers that draw their own dashes.
#include <cstdint>

enum : int32_t {
  kPenNone = -1,
  kPenSolid = 1,
};

// Most entries a dash pattern has (style 8 and 9).
constexpr int kMaxDashEntries = 6;

struct PenRecord {
  // Black, solid, dash kind 1, width 1, dash unit 1.
  PenRecord() { PenRecordRgb(kPenSolid, 1, 0, 0, 0); dashUnit = 1; }
  PenRecord(int32_t style, int32_t width, uint8_t r, uint8_t g, uint8_t b) {
    PenRecordRgb(style, width, r, g, b);
  }

  // Width raised to 1; dash kind 1; dash unit = width.
  void PenRecordRgb(int32_t style, int32_t width, uint8_t r, uint8_t g, uint8_t b);
  // Width raised to 1; dash kind and unit are left as they are.
  void Set(int32_t style, int32_t width, uint32_t packed);
  void SetRgb(int32_t style, int32_t width, uint8_t r, uint8_t g, uint8_t b);
  // Stores the kind; the unit follows the kinds 1-5, other kinds leave it.
  void SetDash(uint8_t kind);
  // Both return the previous colour packed 0x00BBGGRR.
  uint32_t SetColor(uint8_t r, uint8_t g, uint8_t b);
  uint32_t SetColorPacked(uint32_t packed);

  uint32_t Packed() const { return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16; }
  // Style whose low byte is 255: the pen draws nothing.
  bool DrawsNothing() const { return (style & 0xFF) == 0xFF; }

  uint8_t red;
  uint8_t green;
  uint8_t blue;
  int32_t style;
  uint8_t dashKind;
  int32_t width;
  int32_t dashUnit;
};

// Fills out[] with the dash lengths of a style for pen width w (dash first,
// then gap, alternating) and returns the number of entries; 0 means solid.
// Lengths saturate at INT32_MAX so that absurd widths cannot overflow.
int DashPatternBuild(int32_t out[kMaxDashEntries], int32_t width, int32_t style);
