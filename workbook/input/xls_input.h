#pragma once
// The bytes of a workbook: the open request's memory block, the whole file
// in one engine-heap block (under 256 KB), or the file itself.
#include <cstdint>

#include "pagemodel/core/heap_object.h"

struct EngineFile;

constexpr int32_t kXlsInputMemoryLimit = 0x40000;

class XlsInput : public EngineHeapObject {
 public:
  XlsInput() = default;
  XlsInput(const XlsInput&) = delete;
  XlsInput& operator=(const XlsInput&) = delete;
  virtual ~XlsInput();
  // The open request's memory block when there is one, else the file.
  void Init(const char* path);
  // Reads from bytes the caller keeps.
  void InitMemory(const uint8_t* data, int32_t size);
  virtual int Seek(int32_t position);
  // Reads n bytes at the read position; *count gets what came.
  int Read(uint8_t* buffer, int32_t n, int32_t* count);
  bool HasData() const { return file || block; }

  EngineFile* file = nullptr;
  const uint8_t* block = nullptr;
  uint8_t fileMode = 0;
  int32_t position = 0;
  int32_t size = 0;
  uint8_t ownsBlock = 0;
};
