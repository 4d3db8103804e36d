#pragma once
// OLE2 compound files (the container of binary Word, PowerPoint and Excel
// documents), opened from a path or a memory image.
//
// Opening reads the header, the FAT (with its DIFAT), the MiniFAT and the
// directory at once and builds a CompoundStream for the root entry and every
// entry directly below it; a stream is a list of runs of container offsets.
// Sectors are 512 bytes, mini sectors 64; streams under 4,096 bytes (other
// than the root's) live in the mini stream. All streams of one container share
// the container's single read position, so a reader that alternates between
// streams seeks the one it is about to read.
//
// Every size, count and sector number in the file is untrusted: counts are
// checked against the file's size, chains are bounded, and a structure that
// does not hold together gives error 5 with no streams.
#include <cstdint>

#include "runtime/containers/byte_buffer.h"
#include "runtime/text/engine_string.h"

struct FileHandle;
struct CompoundFile;

// Error codes of the container (0 = none).
enum : int32_t {
  kCfbErrOpen = 1,       // the file could not be opened
  kCfbErrSignature = 2,  // not a compound file
  kCfbErrNoStream = 3,   // no stream of that name (or no root stream)
  kCfbErrPosition = 4,   // a stream read lost its position
  kCfbErrCorrupt = 5,    // corrupt structure
};

struct CompoundDirEntry {
  char name[32];  // 8-bit, 0-terminated
  uint8_t type;   // 5 = root entry
  int32_t size;
  int32_t right;
  int32_t child;
  uint16_t depth;
  int32_t left;
  int32_t start;
  uint8_t walked;  // set once the directory walk has visited the entry
};

struct CompoundRun {
  int32_t offset;  // in the container
  int32_t length;
};

struct CompoundStream {
  CompoundFile* container;
  char name[32];
  int32_t type;
  int32_t size;
  int32_t currentRun;
  DynArray scratch;  // 8 bytes
  DynArray runs;     // CompoundRun records
  int32_t runCount;

  void Init(const char* streamName, CompoundFile* owner, int32_t entryType, int32_t streamSize);
  void AddRun(int32_t offset, int32_t length);
  // 1, or 0 when the file seek failed.
  int Seek(uint32_t offset);
  int32_t Tell() const;
  int Skip(int32_t n);
  // Bytes read; fewer at the end of the stream.
  int32_t Read(void* buffer, int32_t n);
  int32_t ReadU8(uint8_t* out);
  int32_t ReadU16(uint16_t* out);
  int32_t ReadU32(uint32_t* out);
  uint16_t ReadChar16(uint16_t* out);
  int AtEnd();
  int32_t MapOffset(uint32_t offset) const;
  int32_t TakeError();
  void Destroy();

  CompoundRun& Run(int32_t i) const { return runs.Item<CompoundRun>(i); }
  int32_t TotalLength() const;
};

struct CompoundFile {
  DynArray streams;  // CompoundStream*
  DynArray entries;  // CompoundDirEntry*, null for empty entries
  int32_t walkDepth;
  int32_t* linkSlot;
  int32_t error;
  EngineString name;
  uint8_t ownsImage;
  uint8_t fileNotOwned;
  uint8_t byteSwap;
  FileHandle* file;
  uint8_t* image;
  int32_t position;
  int32_t size;
  int32_t entryCount;
  DynArray fat;
  DynArray miniFat;
  int32_t streamCount;  // streams in use; the list grows geometrically
  int32_t loadPos;      // while loading: where the last sector read ended (-1 unknown)

  void Init();
  // Consumes the reference to path. The result is in the error code.
  void OpenFile(EngineString path);
  // The image stays the caller's.
  void OpenMemory(const uint8_t* memory, int32_t imageSize);
  // The stream (owned by the container) at 0, or null with error 3. Of two
  // streams of one name the first strictly larger later one is taken.
  CompoundStream* OpenStream(const char* streamName);
  CompoundStream* RootStream();
  int32_t TakeError();
  void SetError(int32_t code) { error = code; }
  void Destroy();

  int32_t Tell() const;
  int SeekTo(int32_t pos);
  int32_t ReadBytes(void* buffer, int32_t n);
  static uint32_t ReadLe32(const uint8_t* bytes, int32_t offset);

  int32_t StreamCount() const { return streamCount; }
  CompoundStream* Stream(int32_t i) const { return streams.Item<CompoundStream*>(i); }

 private:
  void Load();
  int LoadFat(const uint8_t* header, int32_t f, int32_t d);
  int ReadSector(int32_t sector, uint8_t* out);
  int32_t FatEntry(const DynArray& table, int32_t limitBytes, int32_t s) const;
  void Walk(CompoundDirEntry* e, int32_t depth);
  CompoundDirEntry* EntryAt(int32_t index) const;
  int BuildRuns(CompoundStream* s, CompoundDirEntry* e, CompoundStream* root, int64_t* budget,
                int64_t* miniBudget);
  int AddStream(CompoundStream* s);
  void DropStreams();
};
