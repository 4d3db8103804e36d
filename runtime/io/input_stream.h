#pragma once
// The reading interface of the picture decoders, and its plain kinds over a
// memory block, an engine file and a compound-file stream (the inflating
// kinds are in inflate_stream.h).
//
// Seek and Tell work in the source's own offsets; SetPosition(n) goes to
// start + n; Length is end - start. ReadU16/ReadU32 honour the byte-order
// flag (1 little-endian, 0 big-endian) on the memory and file kinds; compound
// streams are always little-endian. ReadU16 returns its value sign-extended.
//
// Streams are built in two steps (construct empty, then Open) and released
// with Dispose (bit 0 also frees the object); they never close their source.
#include <cstdint>

#include "runtime/io/engine_file.h"

struct CompoundStream;

class InputStream {
 public:
  enum Kinds : int32_t {
    kFile = 1,
    kMemory = 2,
    kCompound = 3,
    kInflateCompound = 4,
    kInflateMemory = 5,
    kInflateFile = 6,
  };

  InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // 1 when the next n bytes equal bytes; the position is unchanged afterwards.
  virtual int Matches(const void* bytes, int32_t n) = 0;
  // origin: 0 start, 1 current, 2 end.
  virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
  virtual int32_t Read(void* destination, int32_t n) = 0;
  virtual int32_t ReadU16() = 0;
  virtual int32_t ReadU32() = 0;
  virtual int32_t Tell() const = 0;
  virtual int32_t Kind() const = 0;
  // The first byte of the data (memory kind only).
  virtual const uint8_t* Data() = 0;
  virtual int32_t Length() const { return end - start; }
  virtual void SetPosition(int32_t n) = 0;
  virtual void Reset() {}
  // Deleting destructor.
  virtual void Dispose(int32_t flags);

  // Frees the palette table when the stream owns it.
  void Destroy();

  // Row converter state of the picture decoders.
  int32_t reductionX = 1;
  int32_t reductionY = 1;
  int32_t sourceWidth = 0;
  int32_t sourceHeight = 0;
  int32_t paletteOwned = 0;
  void* palette = nullptr;

  int32_t start = 0;
  int32_t end = 0;
  uint8_t readLittleEndian = 1;  // 16- and 32-bit values: 1 little-endian, 0 big-endian
  uint8_t atEnd = 0;

 protected:
  // The opening every kind shares: the range is kept; without a source the
  // status word becomes missingStatus and the answer is false.
  bool OpenRange(const void* source, int32_t startOffset, int32_t endOffset, int32_t missingStatus);
};

class MemoryInputStream : public InputStream {
 public:
  // Null data: status -1, 0. Else the position is start; 1.
  int Open(const uint8_t* bytes, int32_t startOffset, int32_t endOffset);

  int Matches(const void* bytes, int32_t n) override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t Read(void* destination, int32_t n) override;
  int32_t ReadU16() override;
  int32_t ReadU32() override;
  int32_t Tell() const override { return position; }
  int32_t Kind() const override { return kMemory; }
  const uint8_t* Data() override { return data; }
  void SetPosition(int32_t n) override { position = start + n; }
  void Dispose(int32_t flags) override;

  int32_t position = 0;
  const uint8_t* data = nullptr;

 private:
  int32_t Available() const;
  uint32_t ReadValue(int32_t size);
};

class FileInputStream : public InputStream {
 public:
  // Null file: status -4, 0. Else the file goes to start (when not 0); 1.
  int Open(EngineFile* source, int32_t startOffset, int32_t endOffset);

  int Matches(const void* bytes, int32_t n) override;
  // EngineFileSeek's result (0 or -1), not the position.
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t Read(void* destination, int32_t n) override;
  int32_t ReadU16() override;
  int32_t ReadU32() override;
  int32_t Tell() const override { return EngineFileTell(file); }
  int32_t Kind() const override { return kFile; }
  const uint8_t* Data() override { return nullptr; }
  void SetPosition(int32_t n) override;
  void Dispose(int32_t flags) override;

  EngineFile* file = nullptr;

 private:
  uint32_t ReadValue(int32_t size);
};

class CompoundInputStream : public InputStream {
 public:
  // Null stream: status -4, 0. Else the stream goes to start (when not 0); 1.
  int Open(CompoundStream* source, int32_t startOffset, int32_t endOffset);

  int Matches(const void* bytes, int32_t n) override;
  // Returns the stream position after the move.
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t Read(void* destination, int32_t n) override;
  int32_t ReadU16() override;
  int32_t ReadU32() override;
  int32_t Tell() const override;
  int32_t Kind() const override { return kCompound; }
  const uint8_t* Data() override { return nullptr; }
  void SetPosition(int32_t n) override;
  void Dispose(int32_t flags) override;

  CompoundStream* stream = nullptr;
};
