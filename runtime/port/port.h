#pragma once
// Port hooks: the only place where the engine reaches the operating system.
// Paths are 8-bit text (UTF-8 on Linux, '/' separators); UTF-16 text is held
// in uint16_t units.
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Memory.
int32_t EngineHeapSize();  // the engine heap's byte budget
void* PortMalloc(size_t n);
void PortFree(void* p);
void* PortMemMove(void* dst, const void* src, size_t n);

// Buffered files (stdio).
// Writes count items of size bytes; returns the bytes actually written.
size_t PortFileWrite(const void* data, size_t count, size_t size, FILE* file);
size_t PortFileRead(void* buffer, size_t size, size_t count, FILE* file);
int PortFileSeek(FILE* file, long offset, int whence);  // 0 or -1
long PortFileTell(FILE* file);
FILE* PortFileOpen(const char* path, const char* mode);
FILE* PortFileOpenUtf8(const char* path, const char* mode);
int PortFileClose(FILE* file);

// Time: a wrapping 32-bit millisecond tick, and the UTC calendar time.
uint32_t PortTickCount();
uint32_t PortTicksSince(uint32_t tick);
void PortSystemTime(int* year, int* month, int* day, int* dayOfWeek, int* hour,
                    int* minute, int* second);

// Folders and files: 0 on success, else the system's error code (errno).
int32_t PortMakeDir(const char* path);
int32_t PortRemoveDir(const char* path);
// Size and the high 32 bits of the last-write time (100 ns units since
// 1601-01-01) of an existing regular file; outputs untouched on failure.
void PortFileSizeAndTime(const char* path, uint32_t* size, uint32_t* time);
// The folder of the running executable, without a trailing separator (empty
// when it cannot be read); a static buffer.
const char* PortProgramFolder();
// The user's locale name for messages (LC_ALL, LC_MESSAGES, then LANG; the
// first that is set and not empty), or null.
const char* PortUiLocale();
// 1 when something exists at the path, else 0 (also for a null path).
int PortPathExists(const char* path);
// The system's font folders, searched in order from index 0 (packages lay
// their files out below them by kind and package); null past the last.
const char* PortFontFolder(int32_t index);
// The program folder followed by "/krxcode.dat"; a static buffer.
const char* PortCodeDataPath();
// The engine's temporary folder: a per-user folder (mode 0700) below $TMPDIR
// or /tmp, created on first use; a static buffer, or null when no safe folder
// can be had.
const char* PortTempFolder();

// The document info file: "paperlantern/infofile" under $XDG_CONFIG_HOME
// (default $HOME/.config), beside the settings store, so that it outlives
// the run and the temporary folder. The folder is created (mode 0700) on
// first use. A static buffer, or null when no such folder can be had.
const char* PortInfoFilePath();

// The trace call: silent; returns its format.
const char* DebugTrace(const char* format, ...);

// Engine-level entries over the hooks.
void* MemMove(void* dst, const void* src, size_t n);
uint32_t EngineTickCount();
uint32_t EngineTicksSince(uint32_t tick);
void EngineSystemTime(int* year, int* month, int* day, int* dayOfWeek, int* hour,
                      int* minute, int* second);

// The extension of the document inside a rights-managed container. Turns the
// path's backslashes into '/' in place; this port knows no container, so the
// result is null.
const char* DrmInnerExtension(char* path);
