#include "engine/view/info_file.h"

#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "runtime/io/engine_file.h"
#include "runtime/io/program_paths.h"
#include "runtime/memory/heap.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr char kInfoHeader[kInfoHeaderSize] = "Tarnwick_info_file";
constexpr int32_t kMaxFileBytes = kInfoHeaderSize + kInfoEntrySize * kInfoMaxEntries;
constexpr uint8_t kEntryEnd = 0xFF;
constexpr int32_t kPictureRefusalBit = 0x20;
constexpr int16_t kDefaultZoom = 100;
constexpr int32_t kQuarterTurn = 90;
constexpr int32_t kQuarterTurns = 4;

// Field offsets inside an entry.
enum : int32_t {
  kAtSize = 1024,
  kAtTime = 1028,
  kAtZoom = 1032,
  kAtAcross = 1034,
  kAtDown = 1036,
  kAtPage = 1038,
  kAtRotation = 1040,
  kAtEnd = 1041,
};

// The whole file in memory: the header and its whole entries.
struct InfoImage {
  uint8_t* bytes;   // kMaxFileBytes, engine heap
  int32_t entries;  // whole entries after a valid header
  bool validHeader;
  bool exists;
};

uint8_t* EntryAt(InfoImage* im, int32_t i) { return im->bytes + kInfoHeaderSize + kInfoEntrySize * i; }

void PutU16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v >> 16);
  PutU16(p + 2, v);
}
int16_t GetS16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }
uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The info file's path, never the temporary folder's (the print writes its
// pages there): copied into out, false when the port names none.
bool InfoPath(char out[kEnginePathMax]) {
  const char* path = PortInfoFilePath();
  if (!path || std::strlen(path) >= size_t(kEnginePathMax)) return false;
  std::strcpy(out, path);
  const char* temp = TempFolderPath();
  return !temp || std::strcmp(temp, out) != 0;
}

// Reads at most the header and 100 entries, whatever the file's size.
bool ReadImage(InfoImage* im) {
  im->bytes = static_cast<uint8_t*>(MemAlloc(kMaxFileBytes));
  im->entries = 0;
  im->validHeader = im->exists = false;
  if (!im->bytes) return false;
  std::memset(im->bytes, 0, kMaxFileBytes);
  char path[kEnginePathMax];
  if (!InfoPath(path)) {
    MemFree(im->bytes);
    im->bytes = nullptr;
    return false;
  }
  EngineFile* f = EngineFileOpen(path, "rb");
  if (!f) return true;
  im->exists = true;
  int32_t got = EngineFileRead(f, im->bytes, kMaxFileBytes);
  EngineFileClose(f);
  if (got < kInfoHeaderSize || std::memcmp(im->bytes, kInfoHeader, kInfoHeaderSize) != 0) return true;
  im->validHeader = true;
  im->entries = (got - kInfoHeaderSize) / kInfoEntrySize;
  return true;
}

void FreeImage(InfoImage* im) {
  if (im->bytes) MemFree(im->bytes);
  im->bytes = nullptr;
}

// Writes the header and count entries: 1 when every byte was written.
int WriteImage(InfoImage* im, int32_t count) {
  char path[kEnginePathMax];
  if (!InfoPath(path)) return 0;
  std::memcpy(im->bytes, kInfoHeader, kInfoHeaderSize);
  EngineFile* f = EngineFileOpen(path, "wb");
  if (!f) return 0;
  int32_t n = kInfoHeaderSize + kInfoEntrySize * count;
  int32_t put = EngineFileWrite(f, im->bytes, n);
  EngineFileClose(f);
  return put == n ? 1 : 0;
}

// The entry's path equals path; an entry path without its terminator
// inside the field matches nothing.
bool EntryPathIs(const uint8_t* entry, const char* path) {
  const void* end = std::memchr(entry, 0, kInfoPathSize);
  return end && std::strcmp(reinterpret_cast<const char*>(entry), path) == 0;
}

void FileStamp(const char* path, uint32_t* size, uint32_t* time) {
  char copy[kEnginePathMax];
  *size = *time = 0;
  if (std::strlen(path) >= sizeof copy) return;
  std::strcpy(copy, path);
  EngineFileSizeAndTime(copy, size, time);
}

bool StampMatches(const uint8_t* entry, const char* path) {
  uint32_t size = 0, time = 0;
  FileStamp(path, &size, &time);
  return GetU32(entry + kAtSize) == size && GetU32(entry + kAtTime) == time;
}

// Only whole, terminated paths of the open document are looked for.
const char* DocumentPath() {
  const char* path = GetDocumentPath();
  return path && path[0] && std::memchr(path, 0, kInfoPathSize) ? path : nullptr;
}

bool PictureRefused(const EngineObject* obj) {
  return obj->docClass == kDocClassPicture && (g_ViewSettings.restoreFlags & kPictureRefusalBit);
}

// The entry for the open document's view; the path field is zero past the
// path, so no byte of an earlier path stays behind.
void FillEntry(uint8_t* entry, const EngineObject* obj, const char* path) {
  std::memset(entry, 0, kInfoEntrySize);
  std::memcpy(entry, path, std::strlen(path));
  uint32_t size = 0, time = 0;
  FileStamp(path, &size, &time);
  PutU32(entry + kAtSize, size);
  PutU32(entry + kAtTime, time);
  bool grid = IsGridView(obj);
  PutU16(entry + kAtZoom, uint16_t(obj->zoom));
  PutU16(entry + kAtAcross, uint16_t(grid ? obj->gridRow : obj->scrollX));
  PutU16(entry + kAtDown, uint16_t(grid ? obj->gridCol : obj->scrollY));
  PutU16(entry + kAtPage, uint16_t(obj->currentPage));
  entry[kAtRotation] = uint8_t(obj->rotation / kQuarterTurn);
  entry[kAtEnd] = kEntryEnd;
}

bool Bit(int32_t bit) { return (g_ViewSettings.restoreFlags & (1 << bit)) != 0; }

}  // namespace

int InfoFileLookup(const char* path, int checkStamp) {
  if (!path) return 0;
  InfoImage im{};
  if (!ReadImage(&im)) return 0;
  int found = 0;
  for (int32_t i = 0; im.validHeader && i < im.entries; ++i) {
    if (!EntryPathIs(EntryAt(&im, i), path)) continue;
    found = !checkStamp || StampMatches(EntryAt(&im, i), path) ? 1 : 0;
    break;
  }
  FreeImage(&im);
  return found;
}

int InfoFileReadViewState(EngineObject* obj, InfoViewState* state) {
  std::memset(state, 0, sizeof *state);
  const char* path = DocumentPath();
  if (!obj || !path || PictureRefused(obj)) return 0;
  InfoImage im{};
  if (!ReadImage(&im)) return 0;
  if (!im.validHeader) {
    FreeImage(&im);
    return 0;
  }
  int32_t match = -1;
  for (int32_t i = 0; i < im.entries; ++i) {
    const uint8_t* e = EntryAt(&im, i);
    if (!EntryPathIs(e, path) || !StampMatches(e, path)) continue;
    match = i;
    int16_t zoom = GetS16(e + kAtZoom), across = GetS16(e + kAtAcross), down = GetS16(e + kAtDown);
    int16_t page = GetS16(e + kAtPage);
    auto turns = int8_t(e[kAtRotation]);
    state->zoom = zoom < 0 ? kDefaultZoom : zoom;
    state->across = across < 0 ? 0 : across;
    state->down = down < 0 ? 0 : down;
    state->page = page < 1 ? 1 : page;
    // A stored turn that is no quarter turn of the circle means none.
    state->rotation = int16_t(turns < 0 || turns >= kQuarterTurns ? 0 : turns * kQuarterTurn);
    state->found = 1;
  }
  int32_t count = match >= 0 ? im.entries : im.entries + 1;
  if (count > kInfoMaxEntries) count = kInfoMaxEntries;
  obj->infoEntryCount = uint8_t(count < 1 ? 1 : count);
  obj->infoEntryIndex = uint8_t(match >= 0 ? match : obj->infoEntryCount - 1);
  FreeImage(&im);
  return 1;
}

int InfoFileWriteViewState(EngineObject* obj, int flag) {
  const char* path = DocumentPath();
  // The object a print made holds the print's view, not the user's.
  if (!obj || !flag || !path || OpenSourceMode() != 0 || g_Engine.pageLimit || g_Engine.printFlag ||
      PictureRefused(obj))
    return 0;
  InfoImage im{};
  if (!ReadImage(&im)) return 0;
  int32_t count = im.validHeader ? im.entries : 0;
  int32_t slot = -1;
  for (int32_t i = 0; i < count && slot < 0; ++i)
    if (EntryPathIs(EntryAt(&im, i), path)) slot = i;
  if (slot < 0) {
    if (count == kInfoMaxEntries) {
      // Full: the oldest entry is dropped.
      std::memmove(EntryAt(&im, 0), EntryAt(&im, 1), size_t(kInfoEntrySize) * (kInfoMaxEntries - 1));
      slot = kInfoMaxEntries - 1;
    } else {
      slot = count++;
    }
  }
  FillEntry(EntryAt(&im, slot), obj, path);
  obj->infoEntryCount = uint8_t(count);
  obj->infoEntryIndex = uint8_t(slot);
  int ok = WriteImage(&im, count);
  FreeImage(&im);
  return ok;
}

int InfoFileDeleteEntry(int reset, const char* path) {
  if (reset) {
    char file[kEnginePathMax];
    if (!InfoPath(file)) return 0;
    EngineFile* f = EngineFileOpen(file, "wb");
    if (!f) return 0;
    const uint8_t zeros[kInfoHeaderSize] = {};
    int32_t put = EngineFileWrite(f, zeros, kInfoHeaderSize);
    EngineFileClose(f);
    return put == kInfoHeaderSize ? 1 : 0;
  }
  if (!path || !std::memchr(path, 0, kInfoPathSize)) return 0;
  InfoImage im{};
  if (!ReadImage(&im)) return 0;
  int32_t count = im.validHeader ? im.entries : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!EntryPathIs(EntryAt(&im, i), path)) continue;
    std::memmove(EntryAt(&im, i), EntryAt(&im, i + 1), size_t(kInfoEntrySize) * size_t(count - i - 1));
    --count;
    break;
  }
  int ok = WriteImage(&im, count);
  FreeImage(&im);
  return ok;
}

void ApplyStoredView(EngineObject* obj, const InfoViewState& state, bool zoom, bool rotation, bool position) {
  if (rotation) obj->rotation = g_TvOutMode == 1 ? 0 : state.rotation;
  if (zoom) {
    ZoomLimits(obj);
    int32_t lowest = g_ViewSettings.viewInfo.minZoom > 0 ? g_ViewSettings.viewInfo.minZoom : 1;
    int32_t z = state.zoom;
    if (z < lowest) z = lowest;
    if (z > MaxZoomOf(obj)) z = MaxZoomOf(obj);
    obj->zoom = int16_t(z);
  }
  if (!position) return;
  if (IsGridView(obj)) {
    obj->gridRow = state.across;
    obj->gridCol = state.down;
    if (obj->gridRowLimit > 0 && obj->gridRow > obj->gridRowLimit) obj->gridRow = obj->gridRowLimit;
    if (obj->gridColLimit > 0 && obj->gridCol > obj->gridColLimit) obj->gridCol = obj->gridColLimit;
    return;
  }
  obj->scrollX = state.across;
  obj->scrollY = state.down;
  PanBy(obj, 0, 0);
}

int RestoreViewFromInfoFile(EngineObject* obj, int flag) {
  const char* path = DocumentPath();
  if (!obj || !flag || !path || !InfoFileLookup(path, 0)) return 0;
  InfoViewState state{};
  if (!InfoFileReadViewState(obj, &state) || !state.found) return 0;
  uint32_t page = obj->currentPage;
  if (Bit(0) || Bit(1)) page = uint32_t(state.page);
  if (page < 1 || page > g_ViewSettings.pageCount) page = 1;
  if (!LoadPage(obj, page)) return 0;
  obj->currentPage = page;
  FitOnOpen(obj);
  ApplyStoredView(obj, state, Bit(0) || Bit(2), Bit(0) || Bit(4), Bit(0) || Bit(3));
  RedrawPageAndOverview(obj, 1);
  return 1;
}
