#pragma once
// The workbook's own reader of OLE2 compound files: the 512-byte header,
// sector chains through the FAT (header DIFAT entries and DIFAT sectors)
// and the MiniFAT, directory entries, and streams of the root storage found
// by name, with absolute seek, relative skip and buffered reads. It reads
// only. Every failure is a 0 result or a null stream.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/text/engine_string.h"

class XlsInput;
class CfbReader;

// 1 when the first n bytes (n <= 8) match either compound-file signature.
int CfbCheckSignature(const uint8_t* bytes, int32_t n);
inline uint16_t CfbGetU16(const uint8_t* p, int32_t offset) { return uint16_t(p[offset] | p[offset + 1] << 8); }
inline uint32_t CfbGetU32(const uint8_t* p, int32_t offset) {
  return uint32_t(p[offset]) | uint32_t(p[offset + 1]) << 8 | uint32_t(p[offset + 2]) << 16 |
         uint32_t(p[offset + 3]) << 24;
}

struct CfbDirEntry : EngineHeapObject {
  char name[33] = {0};
  int32_t nameLength = 0;  // units stored
  uint8_t type = 0;
  uint8_t colour = 0;
  int32_t left = -1, right = -1, child = -1;
  int32_t start = 0;
  int32_t size = 0;
  int32_t index = 0;
  uint8_t raw[128] = {0};
};

class CfbStream : public EngineHeapObject {
 public:
  CfbStream() = default;
  CfbStream(const CfbStream&) = delete;
  CfbStream& operator=(const CfbStream&) = delete;
  ~CfbStream();

  int Seek(int32_t position);
  int Skip(int32_t n);
  // Copies up to n bytes; *count = bytes copied, or -1 when n > 0 and
  // nothing could be copied. 0 only when a sector could not be read.
  int Read(uint8_t* target, int32_t n, int32_t* count);
  int32_t Position() const { return sectorStart + offsetInSector; }
  int32_t Size() const { return size; }

  CfbReader* container = nullptr;
  CfbDirEntry* entry = nullptr;
  uint8_t inMini = 0;
  int32_t size = -1;
  int32_t sectorSize = 0;
  int32_t shift = 0;
  int32_t firstSector = -2;
  int32_t currentSector = -2;
  int32_t chainIndex = 0;
  int32_t sectorStart = 0;
  int32_t offsetInSector = 0;
  int32_t validBytes = 0;
  int32_t loadedSector = -2;
  uint8_t* buffer = nullptr;
  // Set when a sector of the chain could not be read: reads give nothing
  // until a seek reaches a readable place (a failed load must not send the
  // stream back to its first sector).
  uint8_t broken = 0;

  int LoadSector(int32_t n);
};

class CfbReader : public EngineHeapObject {
 public:
  CfbReader() = default;
  CfbReader(const CfbReader&) = delete;
  CfbReader& operator=(const CfbReader&) = delete;
  ~CfbReader();

  void Init(XlsInput* in);
  // The stream of the root's child with that name, or null.
  CfbStream* OpenStream(const char* name);
  CfbDirEntry* FindEntry(const char* name);

  int ReadSector(int32_t n, uint8_t* buffer);
  int ReadMiniSector(int32_t n, uint8_t* buffer);
  int FatNext(int32_t n, int32_t* next);
  int MiniFatNext(int32_t n, int32_t* next);
  int DifatGet(int32_t k, int32_t* location);
  int ReadEntry(int32_t index, CfbDirEntry* e);

  XlsInput* input = nullptr;
  uint8_t open = 0;
  uint8_t header[512] = {0};
  int32_t sectorShift = 0, sectorSize = 0;
  int32_t miniShift = 0, miniSize = 0;
  int32_t fatSectors = 0;
  int32_t firstDirSector = -2;
  uint32_t miniCutoff = 0;
  int32_t firstMiniFatSector = -2;
  int32_t miniFatSectors = 0;
  int32_t firstDifatSector = -2;
  int32_t difatSectors = 0;
  uint8_t* fatCache = nullptr;
  int32_t fatCacheIndex = -1;
  uint8_t* difatCache = nullptr;
  int32_t difatCacheIndex = -1;
  int32_t difatCacheSector = -1;
  CfbDirEntry root;
  CfbStream* dirStream = nullptr;
  CfbStream* miniFatStream = nullptr;
  CfbStream* rootStream = nullptr;
  CfbStream* lastOpened = nullptr;

 private:
  bool Open();
  CfbStream* MakeStream(CfbDirEntry* e, int32_t start, int32_t size, bool mini);
  int32_t MaxEntries() const;
};
