#pragma once
// The document defaults: what every open starts from (page size and the two
// page setups, the default formats, the default font name, two flag bytes
// and the flag bits of cell paragraphs). One per converted-document cache,
// reached program-wide.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/pagenum/doc_range.h"
#include "richtext/page/page_setup.h"
#include "richtext/page/page_size.h"
#include "runtime/base/geometry.h"
#include "runtime/text/engine_string.h"

// The margins of a new table cell when nothing else sets them: 108 twips
// (0.19 cm) left and right, the margin word processors give new tables, so
// that cell text starts clear of the cell's borders; none above and below.
constexpr int32_t kDefaultCellSideInset = 108;
constexpr EngineRect kDefaultCellInsets = {kDefaultCellSideInset, 0, kDefaultCellSideInset, 0};

struct DocDefaults : EngineHeapObject {
  DocDefaults();
  virtual ~DocDefaults();
  DocDefaults(const DocDefaults&) = delete;
  DocDefaults& operator=(const DocDefaults&) = delete;

  uint8_t wideLayoutFlag = 0;  // into engine flag 0x800000
  uint8_t compatFlag = 0;      // into engine flag 0x4
  uint8_t cellParaFlags = 0;   // low four bits: the flag bits of a cell's first paragraph
  // New table cells: their text centred vertically, their margins (left,
  // top, right, bottom in twips) and an outline shape of their own.
  uint8_t cellCentred = 0;
  EngineRect cellInsets = kDefaultCellInsets;
  uint8_t cellOutlines = 0;
  EngineRect headerRect;
  PageSize pageSize;           // A4
  uint8_t alternateSetups = 0;
  uint8_t oddSetupChoice = 0;
  DocRangeTable sections;      // the section numbering: one record
  PageSetup firstPageSetup;
  PageSetup secondPageSetup;
  ParaFormat paraFormat;
  CharFormat charFormat;
  EngineString fontName;       // empty: the default font stays record 0
};

// The defaults' first page setup when which is 1, else their second.
void PageSetupFromDefaults(PageSetup* dst, const DocDefaults* defaults, int which);

// The text importer's scale (percent) when none between 10 and 400 is set.
constexpr int32_t kDefaultTextScale = 100;
inline int32_t DefaultTextScale() { return kDefaultTextScale; }
// value scaled by percent (unchanged for 0 and 100), truncated to 16 bits.
uint16_t ApplyPercent(int32_t value, int32_t percent);

// Null until the converted-document cache makes it; the engine then uses
// built-in defaults.
extern DocDefaults* g_DocDefaults;
