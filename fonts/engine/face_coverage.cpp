#include "fonts/engine/face_coverage.h"

#include <cstring>

#include "fonts/engine/big_endian.h"
#include "fonts/engine/cmap.h"
#include "fonts/engine/face_file_tables.h"
#include "runtime/io/engine_file.h"
#include "runtime/port/port.h"

namespace {

// Faces whose coverage is kept: the fallback order's files, the faces runs
// ask for and the UI font fit many times over.
constexpr int32_t kCoveredFaces = 48;
constexpr int32_t kCoveragePathBytes = 512;
constexpr int32_t kCodes = 0x10000;
constexpr int32_t kBlockShift = 8;  // 256 codes a block
constexpr int32_t kBlocks = kCodes >> kBlockShift;
constexpr int32_t kWordBits = 32;
// Character maps larger than this are not read (the installed faces' are
// under 64 KB).
constexpr uint32_t kCmapLimit = 1 << 20;
constexpr uint32_t kNotMapped = 0xFFFF;

enum class MapState : uint8_t { kUnread, kRead, kUnreadable };

}  // namespace

struct FaceCoverage {
  char path[kCoveragePathBytes];
  int32_t index;
  MapState state;
  uint8_t* cmap;  // system memory, kept for the program's life
  uint32_t cmapLength;
  uint32_t subtable;
  int8_t drawable;  // -1 not yet tried, 0 the glyph engine cannot draw it, 1 it can
  uint32_t blockFilled[kBlocks / kWordBits];
  uint32_t mapped[kCodes / kWordBits];
};

namespace {

FaceCoverage g_Faces[kCoveredFaces];
int32_t g_FaceCount = 0;

bool Bit(const uint32_t* words, uint32_t i) { return (words[i / kWordBits] >> (i % kWordBits)) & 1u; }
void SetBit(uint32_t* words, uint32_t i) { words[i / kWordBits] |= 1u << (i % kWordBits); }

// The character map of the face, with the subtable the glyph engine chooses
// (Windows Unicode, then Windows Wansung, then any).
void ReadMap(FaceCoverage* f) {
  f->state = MapState::kUnreadable;
  EngineFile file{};
  if (!EngineFileOpenInto(&file, f->path, "rb")) return;
  FaceTable cmap;
  const FaceTableQuery query[] = {{kFaceTagCmap, &cmap}};
  uint8_t* bytes = nullptr;
  if (FaceFileReadTables(&file, f->index, query, 1) && cmap.length > 0 && cmap.length <= kCmapLimit) {
    bytes = static_cast<uint8_t*>(PortMalloc(cmap.length));
    if (bytes && !FaceFileReadAt(&file, cmap.offset, bytes, int32_t(cmap.length))) {
      PortFree(bytes);
      bytes = nullptr;
    }
  }
  EngineFileCloseInto(&file);
  if (!bytes) return;
  const ByteSpan span{bytes, cmap.length};
  int32_t sub = CmapSelect(span, 3, 1);
  if (sub < 0) sub = CmapSelect(span, 3, 5);
  if (sub < 0) sub = CmapSelect(span, 0xFFFF, 0xFFFF);
  if (sub < 0) {
    PortFree(bytes);
    return;
  }
  f->cmap = bytes;
  f->cmapLength = cmap.length;
  f->subtable = uint32_t(sub);
  f->state = MapState::kRead;
}

void FillBlock(FaceCoverage* f, uint32_t block) {
  SetBit(f->blockFilled, block);
  if (f->state != MapState::kRead) return;
  const ByteSpan span{f->cmap, f->cmapLength};
  const uint32_t first = block << kBlockShift;
  for (uint32_t code = first; code < first + (1u << kBlockShift); code++) {
    const uint32_t glyph = CmapLookup(span, f->subtable, code);
    if (glyph != kNotMapped && glyph != 0) SetBit(f->mapped, code);
  }
}

}  // namespace

FaceCoverage* FaceCoverageOf(const char* path, int32_t index) {
  if (!path || !path[0] || std::strlen(path) >= size_t(kCoveragePathBytes)) return nullptr;
  for (int32_t i = 0; i < g_FaceCount; i++)
    if (g_Faces[i].index == index && std::strcmp(g_Faces[i].path, path) == 0) return &g_Faces[i];
  if (g_FaceCount == kCoveredFaces) return nullptr;
  FaceCoverage* f = &g_Faces[g_FaceCount++];
  std::memset(f, 0, sizeof *f);
  std::strcpy(f->path, path);
  f->index = index;
  f->state = MapState::kUnread;
  f->drawable = -1;
  return f;
}

bool FaceCoverageMaps(FaceCoverage* f, uint16_t code) {
  if (!f) return false;
  const uint32_t block = uint32_t(code) >> kBlockShift;
  if (!Bit(f->blockFilled, block)) {
    if (f->state == MapState::kUnread) ReadMap(f);
    FillBlock(f, block);
  }
  return Bit(f->mapped, code);
}

const char* FaceCoveragePath(const FaceCoverage* f) { return f ? f->path : ""; }

int32_t FaceCoverageIndex(const FaceCoverage* f) { return f ? f->index : 0; }

int8_t FaceCoverageDrawable(const FaceCoverage* f) { return f ? f->drawable : 0; }

void FaceCoverageSetDrawable(FaceCoverage* f, bool drawable) {
  if (f) f->drawable = drawable ? 1 : 0;
}
