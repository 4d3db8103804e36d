/*
 * Finds where a face file's tables lie by reading its directory, with each read going through
 * FaceFileReadAt. FaceFileReadTables first settles where the directory starts, at 0 for a single
 * face or at the offset a collection lists for the member, then checks the version and table count
 * and matches the entries against the queries.
 */
#include "fonts/engine/face_file_tables.h"

#include "fonts/engine/big_endian.h"

namespace {

constexpr uint32_t kTagCollection = 0x74746366;  // "ttcf"
constexpr uint32_t kVersionTrueType = 0x00010000;
constexpr uint32_t kVersionApple = 0x74727565;  // "true"
constexpr int32_t kDirectoryHeader = 12;
constexpr int32_t kDirectoryEntry = 16;
constexpr int32_t kMaxTables = 64;
constexpr int32_t kCollectionFaces = 8;  // the member count's offset in a collection header

}  // namespace

bool FaceFileReadAt(EngineFile* file, uint32_t offset, void* out, int32_t n) {
  // The seek takes a signed offset, and a larger value would turn negative.
  if (offset > 0x7FFFFFFFu) return false;
  return EngineFileSeek(file, int32_t(offset), kSeekSet) == 0 && EngineFileRead(file, out, n) == n;
}

bool FaceFileReadTables(EngineFile* file, int32_t index, const FaceTableQuery* queries, int32_t count) {
  uint8_t first[kDirectoryHeader + 4];
  if (!file || !FaceFileReadAt(file, 0, first, sizeof first)) return false;
  uint32_t start = 0;
  if (LoadU32BE(first) == kTagCollection) {
    const uint32_t faces = LoadU32BE(first + kCollectionFaces);
    if (index < 0 || uint32_t(index) >= faces) return false;
    uint8_t at[4];
    if (!FaceFileReadAt(file, kDirectoryHeader + 4 * uint32_t(index), at, 4)) return false;
    start = LoadU32BE(at);
  } else if (index != 0) {
    return false;
  }
  uint8_t header[kDirectoryHeader];
  if (!FaceFileReadAt(file, start, header, kDirectoryHeader)) return false;
  const uint32_t version = LoadU32BE(header);
  if (version != kVersionTrueType && version != kVersionApple) return false;
  const int32_t tables = LoadU16BE(header + 4);
  // Keeps the read below within the entries array, 64 * 16 = 1024 bytes.
  if (tables <= 0 || tables > kMaxTables) return false;
  uint8_t entries[kMaxTables * kDirectoryEntry];
  if (!FaceFileReadAt(file, start + kDirectoryHeader, entries, tables * kDirectoryEntry)) return false;
  // Reached only once the directory is read, so an earlier failure leaves the caller's tables as
  // they were.
  for (int32_t q = 0; q < count; q++) *queries[q].table = FaceTable{};
  for (int32_t i = 0; i < tables; i++) {
    const uint8_t* e = entries + i * kDirectoryEntry;
    // Offsets are stored as the entry gives them, without adding start for a collection's member.
    for (int32_t q = 0; q < count; q++)
      if (LoadU32BE(e) == queries[q].tag) *queries[q].table = FaceTable{LoadU32BE(e + 8), LoadU32BE(e + 12)};
  }
  return true;
}
