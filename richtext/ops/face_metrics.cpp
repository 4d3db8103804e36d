/*
 * Reads advances and line measures straight from a font file and scales them to twips.
 * FaceMetricsLoad opens the file, checks the table sizes, copies the character map and advances to
 * the heap, and then fills a table for the low codes. Later lookups work from these copies, so the
 * file is closed before loading returns. The metrics own both copies until FaceMetricsFree, which
 * also resets the struct, so lookups after it report -1.
 */
#include "richtext/ops/face_metrics.h"

#include <cstring>

#include "fonts/engine/cmap.h"
#include "fonts/engine/face_file_tables.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kHeadUnitsPerEm = 18;
constexpr int32_t kHeadLength = 54;
constexpr int32_t kHheaAscender = 4;
constexpr int32_t kHheaDescender = 6;
constexpr int32_t kHheaLineGap = 8;
constexpr int32_t kHheaMetricCount = 34;
constexpr int32_t kHheaLength = 36;
constexpr int32_t kMetricBytes = 4;
constexpr uint32_t kUnmapped = 0xFFFF;
constexpr uint16_t kSmallestEm = 16;
constexpr uint16_t kLargestEm = 16384;
// Unicode: Windows BMP, then the Unicode platform's subtables.
constexpr uint32_t kPlatformWindows = 3, kEncodingUnicodeBmp = 1, kPlatformUnicode = 0, kAnyEncoding = 0xFFFF;

// The caller owns the returned bytes and releases them with MemFree; null means an empty or
// oversized table, no memory or a failed read.
uint8_t* CopyTable(EngineFile* file, const FaceTable& t) {
  if (t.length == 0 || t.length > kFaceTableLimit) return nullptr;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(t.length));
  if (!bytes) return nullptr;
  if (!FaceFileReadAt(file, t.offset, bytes, int32_t(t.length))) {
    MemFree(bytes);
    return nullptr;
  }
  return bytes;
}

int32_t LookUpAdvance(const FaceMetrics* m, uint32_t code) {
  const uint32_t glyph = CmapLookup(ByteSpan{m->cmap, m->cmapLength}, m->subtable, code);
  if (glyph == kUnmapped || glyph == 0) return -1;
  // Glyphs past the stored advances share the last one: with 3 metrics, glyph 7 uses slot 2, at
  // byte 8. metricCount must not be 0 here, or the subtraction would wrap.
  const uint32_t slot = glyph < m->metricCount ? glyph : m->metricCount - 1u;
  return LoadU16BE(m->hmtx + slot * kMetricBytes);
}

int LoadFrom(EngineFile* file, int32_t index, FaceMetrics* m) {
  FaceTable cmap, head, hhea, hmtx;
  const FaceTableQuery queries[] = {
      {kFaceTagCmap, &cmap}, {kFaceTagHead, &head}, {kFaceTagHhea, &hhea}, {kFaceTagHmtx, &hmtx}};
  if (!FaceFileReadTables(file, index, queries, int32_t(sizeof queries / sizeof queries[0]))) return 0;
  if (!cmap.length || head.length < kHeadLength || hhea.length < kHheaLength || hmtx.length < kMetricBytes) return 0;
  uint8_t headBytes[kHeadLength], hheaBytes[kHheaLength];
  if (!FaceFileReadAt(file, head.offset, headBytes, kHeadLength) || !FaceFileReadAt(file, hhea.offset, hheaBytes, kHheaLength))
    return 0;
  const uint16_t em = LoadU16BE(headBytes + kHeadUnitsPerEm);
  const uint16_t metrics = LoadU16BE(hheaBytes + kHheaMetricCount);
  if (em < kSmallestEm || em > kLargestEm || metrics == 0) return 0;
  // LookUpAdvance does not check its offset into hmtx; this test is what keeps its highest slot
  // inside the table.
  if (uint64_t(metrics) * kMetricBytes > hmtx.length) return 0;
  m->cmap = CopyTable(file, cmap);
  if (!m->cmap) return 0;
  m->cmapLength = cmap.length;
  ByteSpan span{m->cmap, m->cmapLength};
  int32_t sub = CmapSelect(span, kPlatformWindows, kEncodingUnicodeBmp);
  if (sub < 0) sub = CmapSelect(span, kPlatformUnicode, kAnyEncoding);
  // Copies only the advance records, not the rest of hmtx, so the size limit applies to these
  // alone.
  const FaceTable metricBytes{hmtx.offset, uint32_t(metrics) * kMetricBytes};
  m->hmtx = sub >= 0 ? CopyTable(file, metricBytes) : nullptr;
  // The character map is already held at this point; FaceMetricsLoad frees it when it sees the 0.
  if (!m->hmtx) return 0;
  m->hmtxLength = metricBytes.length;
  m->subtable = uint32_t(sub);
  m->unitsPerEm = em;
  m->metricCount = metrics;
  m->ascender = int16_t(LoadU16BE(hheaBytes + kHheaAscender));
  m->descender = int16_t(LoadU16BE(hheaBytes + kHheaDescender));
  m->lineGap = int16_t(LoadU16BE(hheaBytes + kHheaLineGap));
  return 1;
}

}  // namespace

int FaceMetricsLoad(const char* path, int32_t index, FaceMetrics* metrics) {
  if (!metrics) return 0;
  *metrics = FaceMetrics{};
  if (!path || !*path) return 0;
  EngineFile* file = EngineFileOpen(path, "rb");
  if (!file) return 0;
  const int loaded = LoadFrom(file, index, metrics);
  EngineFileClose(file);
  if (!loaded) {
    FaceMetricsFree(metrics);
    return 0;
  }
  // Calls LookUpAdvance directly, and latinReady is set only after the loop, so no half-filled
  // table is ever read.
  for (uint32_t code = 0; code < kFaceLatinCodes; code++) metrics->latinAdvance[code] = LookUpAdvance(metrics, code);
  metrics->latinReady = 1;
  return 1;
}

void FaceMetricsFree(FaceMetrics* metrics) {
  if (!metrics) return;
  MemFree(metrics->cmap);
  MemFree(metrics->hmtx);
  *metrics = FaceMetrics{};
}

int32_t FaceMetricsAdvance(const FaceMetrics* m, uint32_t code) {
  if (!m || !m->cmap || !m->hmtx || m->metricCount == 0) return -1;
  if (code < kFaceLatinCodes && m->latinReady) return m->latinAdvance[code];
  return LookUpAdvance(m, code);
}

int32_t FaceMetricsAdvanceTwips(const FaceMetrics* m, uint32_t code, int32_t size) {
  const int32_t advance = FaceMetricsAdvance(m, code);
  if (advance < 0 || size <= 0) return advance < 0 ? -1 : 0;
  // Half an em is added to round to nearest: advance 278 at 240 twips and em 1000 is 66.72 and
  // gives 67. The product is 64-bit because a large size could overflow 32 bits.
  return int32_t((int64_t(advance) * size + m->unitsPerEm / 2) / m->unitsPerEm);
}

int32_t FaceMetricsLineThousandths(const FaceMetrics* m) {
  if (!m || m->unitsPerEm == 0) return 0;
  // Descenders are negative below the baseline; a face that writes them
  // positive still means a depth.
  const int32_t depth = m->descender < 0 ? -int32_t(m->descender) : m->descender;
  const int32_t gap = m->lineGap > 0 ? m->lineGap : 0;
  const int32_t line = int32_t(m->ascender) + depth + gap;
  if (line <= 0) return 0;
  const int64_t thousandths = (int64_t(line) * 1000 + m->unitsPerEm / 2) / m->unitsPerEm;
  // Ascender 1900, descender -500 and no gap at em 2048 make 2400 units, or 1172 thousandths.
  return thousandths < kFaceLineLeast || thousandths > kFaceLineMost ? 0 : int32_t(thousandths);
}
