#pragma once
// The engine's file record over the port's buffered-file hooks, and the
// folder wrappers. Engine paths are UTF-8 text.
#include <cstdint>
#include <cstdio>

// Origins of EngineFileSeek, numbered as in fseek.
enum : int { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

// Longest path accepted, the terminator included.
constexpr int32_t kEnginePathMax = 1024;

struct EngineFile {
  FILE* fp;
};

// An open file record from the engine heap, or null (nothing left allocated).
EngineFile* EngineFileOpen(const char* path, const char* mode);
// 1 and the record filled, or 0 (null record, path of 1,024 bytes or more,
// failed open).
int EngineFileOpenInto(EngineFile* file, const char* path, const char* mode);
int32_t EngineFileRead(EngineFile* file, void* buffer, int32_t n);
// n, or 0 when nothing was written.
int32_t EngineFileWrite(EngineFile* file, const void* data, int32_t n);
// 0 or -1.
int EngineFileSeek(EngineFile* file, int32_t offset, int whence);
// The position, or -1 when it cannot be read or does not fit 32 bits.
int32_t EngineFileTell(EngineFile* file);
// Closes the file and releases the record; fclose's result.
int EngineFileClose(EngineFile* file);
// Closes the file of a record that EngineFileOpenInto filled and leaves the
// record to its owner; fclose's result, or -1 for a null record.
int EngineFileCloseInto(EngineFile* file);

// The port hook after turning the path's backslashes into '/' in place.
void EngineFileSizeAndTime(char* path, uint32_t* size, uint32_t* time);
// The port's folder hooks after turning backslashes into '/' in place; 0 for
// a null path. Making or removing the temporary folder records the outcome in
// the temporary-folder flag.
int EngineMakeDir(char* path);
int EngineRemoveDir(char* path);
