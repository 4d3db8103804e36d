#include "richtext/ops/face_metrics.h"

#include <cstring>

#include "fonts/engine/cmap.h"
#include "runtime/io/engine_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kTagCollection = 0x74746366;  // "ttcf"
constexpr uint32_t kTagCmap = 0x636D6170;
constexpr uint32_t kTagHead = 0x68656164;
constexpr uint32_t kTagHhea = 0x68686561;
constexpr uint32_t kTagHmtx = 0x686D7478;
constexpr uint32_t kVersionTrueType = 0x00010000;
constexpr uint32_t kVersionApple = 0x74727565;  // "true"
constexpr int32_t kDirectoryHeader = 12;
constexpr int32_t kDirectoryEntry = 16;
constexpr int32_t kMaxTables = 64;
constexpr int32_t kHeadUnitsPerEm = 18;
constexpr int32_t kHeadLength = 54;
constexpr int32_t kHheaMetricCount = 34;
constexpr int32_t kHheaLength = 36;
constexpr int32_t kMetricBytes = 4;
constexpr uint32_t kUnmapped = 0xFFFF;
constexpr uint16_t kSmallestEm = 16;
constexpr uint16_t kLargestEm = 16384;
// Unicode: Windows BMP, then the Unicode platform's subtables.
constexpr uint32_t kPlatformWindows = 3, kEncodingUnicodeBmp = 1, kPlatformUnicode = 0, kAnyEncoding = 0xFFFF;

struct TableEntry {
  uint32_t offset = 0;
  uint32_t length = 0;
};

bool ReadAt(EngineFile* file, uint32_t offset, void* out, int32_t n) {
  if (offset > 0x7FFFFFFFu) return false;
  return EngineFileSeek(file, int32_t(offset), kSeekSet) == 0 && EngineFileRead(file, out, n) == n;
}

// The directory of the face that starts at `start`: the entries of the four
// tables read here, or false.
bool ReadDirectory(EngineFile* file, uint32_t start, TableEntry* cmap, TableEntry* head, TableEntry* hhea,
                   TableEntry* hmtx) {
  uint8_t header[kDirectoryHeader];
  if (!ReadAt(file, start, header, kDirectoryHeader)) return false;
  const uint32_t version = LoadU32BE(header);
  if (version != kVersionTrueType && version != kVersionApple) return false;
  const int32_t count = LoadU16BE(header + 4);
  if (count <= 0 || count > kMaxTables) return false;
  uint8_t entries[kMaxTables * kDirectoryEntry];
  if (!ReadAt(file, start + kDirectoryHeader, entries, count * kDirectoryEntry)) return false;
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* e = entries + i * kDirectoryEntry;
    TableEntry t{LoadU32BE(e + 8), LoadU32BE(e + 12)};
    switch (LoadU32BE(e)) {
      case kTagCmap: *cmap = t; break;
      case kTagHead: *head = t; break;
      case kTagHhea: *hhea = t; break;
      case kTagHmtx: *hmtx = t; break;
      default: break;
    }
  }
  return cmap->length && head->length >= kHeadLength && hhea->length >= kHheaLength && hmtx->length >= kMetricBytes;
}

uint8_t* CopyTable(EngineFile* file, const TableEntry& t) {
  if (t.length == 0 || t.length > kFaceTableLimit) return nullptr;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(t.length));
  if (!bytes) return nullptr;
  if (!ReadAt(file, t.offset, bytes, int32_t(t.length))) {
    MemFree(bytes);
    return nullptr;
  }
  return bytes;
}

int32_t LookUpAdvance(const FaceMetrics* m, uint32_t code) {
  const uint32_t glyph = CmapLookup(ByteSpan{m->cmap, m->cmapLength}, m->subtable, code);
  if (glyph == kUnmapped || glyph == 0) return -1;
  const uint32_t slot = glyph < m->metricCount ? glyph : m->metricCount - 1u;
  return LoadU16BE(m->hmtx + slot * kMetricBytes);
}

int LoadFrom(EngineFile* file, int32_t index, FaceMetrics* m) {
  uint8_t first[kDirectoryHeader + 4];
  if (!ReadAt(file, 0, first, sizeof first)) return 0;
  uint32_t start = 0;
  if (LoadU32BE(first) == kTagCollection) {
    const uint32_t faces = LoadU32BE(first + 8);
    if (index < 0 || uint32_t(index) >= faces) return 0;
    uint8_t at[4];
    if (!ReadAt(file, kDirectoryHeader + 4 * uint32_t(index), at, 4)) return 0;
    start = LoadU32BE(at);
  } else if (index != 0) {
    return 0;
  }
  TableEntry cmap, head, hhea, hmtx;
  if (!ReadDirectory(file, start, &cmap, &head, &hhea, &hmtx)) return 0;
  uint8_t headBytes[kHeadLength], hheaBytes[kHheaLength];
  if (!ReadAt(file, head.offset, headBytes, kHeadLength) || !ReadAt(file, hhea.offset, hheaBytes, kHheaLength))
    return 0;
  const uint16_t em = LoadU16BE(headBytes + kHeadUnitsPerEm);
  const uint16_t metrics = LoadU16BE(hheaBytes + kHheaMetricCount);
  if (em < kSmallestEm || em > kLargestEm || metrics == 0) return 0;
  if (uint64_t(metrics) * kMetricBytes > hmtx.length) return 0;
  m->cmap = CopyTable(file, cmap);
  if (!m->cmap) return 0;
  m->cmapLength = cmap.length;
  ByteSpan span{m->cmap, m->cmapLength};
  int32_t sub = CmapSelect(span, kPlatformWindows, kEncodingUnicodeBmp);
  if (sub < 0) sub = CmapSelect(span, kPlatformUnicode, kAnyEncoding);
  const TableEntry metricBytes{hmtx.offset, uint32_t(metrics) * kMetricBytes};
  m->hmtx = sub >= 0 ? CopyTable(file, metricBytes) : nullptr;
  if (!m->hmtx) return 0;
  m->hmtxLength = metricBytes.length;
  m->subtable = uint32_t(sub);
  m->unitsPerEm = em;
  m->metricCount = metrics;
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
  return int32_t((int64_t(advance) * size + m->unitsPerEm / 2) / m->unitsPerEm);
}
