#pragma once
// The page setup of a section: margins and up to six horizontal bands of up
// to fourteen columns each, with the reading order of the columns. A plain
// record, copied whole; every page holds its section's copy.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocFrame;

constexpr int32_t kPageBands = 6;
constexpr int32_t kBandColumns = 14;
constexpr int32_t kPageColumnSlots = kPageBands * kBandColumns;

// columnDirection
enum : uint8_t {
  kColumnsLeftToRight = 0,
  kColumnsByFlag = 2,  // left to right when directionFlag is set
};

struct PageSetup {
  int32_t topMargin;
  int32_t bottomMargin;
  int32_t leftMargin;
  int32_t rightMargin;
  uint8_t bandColumns[kPageBands];  // bands in use: those before the first 0
  uint8_t vertical;
  uint8_t spareByte;
  int32_t bandHeight[kPageBands];
  int32_t bandGap[kPageBands];
  int32_t columnWidth[kPageBands][kBandColumns];
  int32_t columnGap[kPageBands][kBandColumns];
  uint8_t columnOrder[kPageBands][kBandColumns];  // reading order from 1
  uint8_t carriedBytes[2];
  uint8_t columnDirection;
  uint8_t spareByte2;
  int32_t carriedWords[2];
  int32_t carriedWords2[2];
  uint8_t directionFlag;

  int32_t BandCount() const;
  // Columns of a band in use, at most the fourteen a band has room for.
  int32_t ColumnCount(int32_t band) const;
  // Rectangles of all columns, band b column c at out[b * 14 + c]; slots of
  // columns that do not exist are left as they were.
  void ColumnRects(EngineRect out[kPageColumnSlots]) const;
  void ComputeColumnOrder();
  void CollapseBands();
  // The line below band; 0 (points cleared) when the band is not in use.
  int BandSeparator(int32_t band, int32_t pageWidth, EnginePoint* from, EnginePoint* to) const;
  // The line after column of band; 0 (points cleared) when it does not exist.
  int ColumnSeparator(int32_t band, int32_t column, EnginePoint* from, EnginePoint* to) const;
  // 1 when the centre of frame's rectangle lies in a column (edges included).
  int CentreInColumn(const DocFrame* frame) const;
};

// A4 with margins of 20, 15, 30 and 30 mm and one column across the text area.
void PageSetupInit(PageSetup* setup);
void PageSetupCopy(PageSetup* dst, const PageSetup* src);
