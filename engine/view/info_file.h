#pragma once
// The document info file: for up to 100 recently viewed documents, where the
// user left each one (page, zoom, rotation and position), keyed by the
// document's path and checked against the file's size and last-write time.
// Every operation opens the file anew and closes it before returning.
#include <cstdint>

struct EngineObject;

// A view as an entry stores it (owned by the caller).
struct InfoViewState {
  uint8_t found;
  int16_t zoom;
  int16_t across;  // scrollX, or gridRow in the grid view
  int16_t down;    // scrollY, or gridCol in the grid view
  int16_t page;
  int16_t rotation;  // degrees
};

constexpr int32_t kInfoHeaderSize = 19;
constexpr int32_t kInfoEntrySize = 1042;
constexpr int32_t kInfoMaxEntries = 100;
constexpr int32_t kInfoPathSize = 1024;

// 1 when the file holds an entry for the path (with checkStamp, one made
// for the file's present size and time).
int InfoFileLookup(const char* path, int checkStamp);
// 1 when the file was read (found or not); the entry for the open document,
// if any, fills state.
int InfoFileReadViewState(EngineObject* obj, InfoViewState* state);
// 1 when the open document's view was written.
int InfoFileWriteViewState(EngineObject* obj, int flag);
// reset: the file becomes 19 zero bytes; else the path's entry is removed.
// 1 when the file was written.
int InfoFileDeleteEntry(int reset, const char* path);
// Puts a stored view on the engine object: the zoom (held to the view's
// limits), the rotation, the position (held to the page); each part only
// when asked for.
void ApplyStoredView(EngineObject* obj, const InfoViewState& state, bool zoom, bool rotation, bool position);
// The view stored for the open document, loaded and drawn: 1, else 0.
int RestoreViewFromInfoFile(EngineObject* obj, int flag);
