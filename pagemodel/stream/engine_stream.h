#pragma once
// Record streams of the page model: one small interface with a memory and a
// named-file implementation. Readers always assemble numbers little-endian;
// writers store them little-endian while the byte-order flag is 1 and swap
// every 16- and 32-bit number while it is 0.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/pm_text.h"

struct EngineFile;

class EngineStream : public EngineHeapObject {
 public:
  EngineStream();
  virtual ~EngineStream();

  virtual int32_t Open(const char* mode) = 0;  // 1 when usable
  virtual void Close() = 0;
  virtual int32_t Finish() = 0;
  virtual void SetName(const EngineString* path) = 0;
  virtual uint32_t Length() = 0;
  // A new string the caller releases.
  virtual EngineString Name();
  virtual uint8_t* BlockPointer() = 0;
  virtual uint32_t ReadUnits(uint16_t* target, uint32_t n) = 0;
  virtual uint32_t ReadBytes(void* target, uint32_t n) = 0;
  virtual uint32_t WriteUnits(const uint16_t* source, uint32_t n) = 0;
  virtual uint32_t WriteBytes(const void* source, uint32_t n) = 0;
  virtual uint32_t SetPosition(uint32_t p) = 0;
  virtual uint32_t Skip(int32_t n);
  virtual uint32_t Tell() const = 0;

  uint8_t writeLittleEndian = 1;  // 1: numbers written little-endian as they are; 0: swapped
  uint8_t scratch[8] = {};     // the bytes of one UTF-16 unit while text is read

 protected:
  // Writes n units through WriteBytes in blocks, low byte first or swapped;
  // the units written before the first short write (n when all went out).
  uint32_t WriteUnitBlocks(const uint16_t* source, uint32_t n, bool littleEndian);
};

class MemStream : public EngineStream {
 public:
  // Over the caller's block (not owned), or over a new owned zeroed block of
  // that length when block is null.
  MemStream(uint8_t* block, uint32_t length);
  ~MemStream() override;

  int32_t Open(const char*) override { return 1; }
  void Close() override {}
  int32_t Finish() override { return 1; }
  void SetName(const EngineString*) override {}
  uint32_t Length() override { return length; }
  uint8_t* BlockPointer() override { return block; }
  uint32_t ReadUnits(uint16_t* target, uint32_t n) override;
  uint32_t ReadBytes(void* target, uint32_t n) override;
  uint32_t WriteUnits(const uint16_t* source, uint32_t n) override;
  uint32_t WriteBytes(const void* source, uint32_t n) override;
  uint32_t SetPosition(uint32_t p) override { position = p; return p; }
  uint32_t Tell() const override { return position; }

  // Bytes between the position and the end of the block.
  uint32_t Remaining() const { return position < length ? length - position : 0; }

  uint8_t* block = nullptr;
  uint32_t position = 0;
  uint32_t length = 0;
  uint32_t owns = 0;       // 1: the stream allocated the block and frees it
  uint32_t highWater = 0;  // largest position + bytes ever written
};

class FileStream : public EngineStream {
 public:
  explicit FileStream(const EngineString* path);
  ~FileStream() override;

  int32_t Open(const char* mode) override;
  void Close() override;
  int32_t Finish() override;
  void SetName(const EngineString* path) override;
  uint32_t Length() override;
  EngineString Name() override;
  uint8_t* BlockPointer() override { return nullptr; }
  uint32_t ReadUnits(uint16_t* target, uint32_t n) override;
  uint32_t ReadBytes(void* target, uint32_t n) override;
  uint32_t WriteUnits(const uint16_t* source, uint32_t n) override;
  uint32_t WriteBytes(const void* source, uint32_t n) override;
  uint32_t SetPosition(uint32_t p) override;
  uint32_t Tell() const override;

  EngineString path;
  EngineFile* file = nullptr;
};

// Construction in the engine's naming; both give heap objects.
MemStream* MemStreamInit(uint8_t* block, uint32_t length);
FileStream* FileStreamInit(const EngineString* path);
// Frees the block when the stream owns it; always forgets it.
void MemStreamRelease(MemStream* stream);
