#pragma once
// File output through a window onto an EngineFile: positions are relative to
// a base offset. The JPEG writer writes pictures through it.
#include <cstdint>

#include "runtime/io/engine_file.h"

class OutputSink {
 public:
  virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
  virtual int32_t Write(const void* bytes, int32_t n) = 0;
  virtual int32_t Tell() = 0;
  virtual int32_t Flush() = 0;
  virtual void Dispose(int32_t flags);

 protected:
  OutputSink() = default;
};

class FileWindow : public OutputSink {
 public:
  // Null file: 0. A base of 0 takes the file's current position as the base;
  // another base is stored and the file positioned there. 1. The window never
  // closes its file.
  int Open(EngineFile* target, int32_t baseOffset);

  // Origin 0 is relative to the base; returns the new position minus base.
  int32_t Seek(int32_t offset, int32_t origin) override;
  // The count written; anything other than n is a write error.
  int32_t Write(const void* bytes, int32_t n) override;
  // The position minus base; 0 when it cannot be read.
  int32_t Tell() override;
  int32_t Flush() override { return 1; }
  void Dispose(int32_t flags) override;

  int32_t base = 0;
  EngineFile* file = nullptr;
};
