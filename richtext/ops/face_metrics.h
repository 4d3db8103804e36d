#pragma once
// The horizontal metrics of one installed TrueType face, read from its file:
// the em size, the character map and the advance of every glyph. Lines are
// measured with these linear advances, never with the hinted pixel widths of
// one screen size, so that line breaks are the same at every zoom.
#include <cstdint>

#include "fonts/engine/big_endian.h"

// The tables are copied from the file only up to this many bytes each; a
// face whose character map or metrics are larger is not used.
constexpr uint32_t kFaceTableLimit = 256 * 1024;

// Codes below this have their advances looked up once, when the face is
// read: they are most of what Latin text measures.
constexpr uint32_t kFaceLatinCodes = 256;

struct FaceMetrics {
  uint16_t unitsPerEm = 0;
  uint16_t metricCount = 0;  // advances stored in hmtx; later glyphs repeat the last one
  uint8_t* cmap = nullptr;   // engine heap
  uint32_t cmapLength = 0;
  uint32_t subtable = 0;     // offset of the chosen Unicode subtable in cmap
  uint8_t* hmtx = nullptr;   // engine heap
  uint32_t hmtxLength = 0;
  int16_t ascender = 0;   // hhea, font units above the baseline
  int16_t descender = 0;  // hhea, font units, negative below the baseline
  int16_t lineGap = 0;    // hhea, font units between one line's descent and the next's ascent
  int32_t latinAdvance[kFaceLatinCodes] = {};  // font units, -1 unmapped; valid once loaded
  uint8_t latinReady = 0;
};

// A single line's height in thousandths of the em is held to this range;
// a face outside it (a broken hhea) tells nothing.
constexpr int32_t kFaceLineLeast = 500;
constexpr int32_t kFaceLineMost = 3000;

// Reads the face (the member `index` of a collection file) at path: 1 and
// the metrics filled, or 0 with nothing held (no file, not TrueType, no
// Unicode map, tables out of the file or above kFaceTableLimit).
int FaceMetricsLoad(const char* path, int32_t index, FaceMetrics* metrics);
// Releases the tables.
void FaceMetricsFree(FaceMetrics* metrics);
// The advance of code in font units, or -1 when the face does not map it.
int32_t FaceMetricsAdvance(const FaceMetrics* metrics, uint32_t code);
// The advance of code in twips at size twips (one em), rounded to the
// nearest twip, or -1 when the face does not map it.
int32_t FaceMetricsAdvanceTwips(const FaceMetrics* metrics, uint32_t code, int32_t size);
// The face's own single line, ascender plus descender plus line gap (as
// the office suites space a single line), in thousandths of
// the em (rounded); 0 when the face gives none within kFaceLineLeast to
// kFaceLineMost.
int32_t FaceMetricsLineThousandths(const FaceMetrics* metrics);
