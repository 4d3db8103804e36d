#pragma once
// BiffStream: the workbook stream of an .xls file as a sequence of BIFF
// records (16-bit type, 16-bit length, body). A field read that runs past
// the body goes on into the next record (CONTINUE); inside a BIFF8 string
// such a record starts with a fresh option byte that sets the width of the
// characters that follow.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/byte_buffer.h"
#include "workbook/numfmt/numfmt_reader.h"
#include "workbook/model/wide_text_builder.h"

class XlsDocument;
class CfbStream;

// Code pages of 8-bit (BIFF5/7) text, as the CODEPAGE record names them.
constexpr uint16_t kCodePageKorean = 949;
constexpr uint16_t kCodePageUsAscii = 367;
constexpr uint16_t kCodePageWesternEurope = 1252;

constexpr int32_t kBiff8RecordBuffer = 8228;
constexpr int32_t kBiff5RecordBuffer = 2084;

struct BiffPiece {
  int32_t position;  // absolute stream position of the piece's data
  int32_t length;
};

class BiffStream : public EngineHeapObject {
 public:
  BiffStream() = default;
  BiffStream(const BiffStream&) = delete;
  BiffStream& operator=(const BiffStream&) = delete;
  virtual ~BiffStream();

  void Init(XlsDocument* doc, CfbStream* stream, uint8_t isBiff8);
  // Copies the next n bytes of the body, going on into following records.
  virtual void ReadBytes(uint8_t* buffer, int32_t n);
  // n bytes straight from the stream (piece mode: across piece headers).
  int ReadContinued(uint8_t* buffer, int32_t n, int32_t* count);
  int ReadRecordChecked();
  // The same without the type mapping (chart substreams).
  int ReadRecord();
  void Skip(int64_t n);
  double ReadDouble();
  double ReadRk();
  int32_t Position() const;
  const uint8_t* RecordData() const { return record; }
  int32_t BytesLeft() const { return recordLength - readOffset; }
  // The body bytes of the CONTINUE records that directly follow the current
  // record (looked at without reading them; 0 in piece mode).
  int64_t ContinuedBytesAfter();
  // The type that a header type reads as (-1 unknown).
  int16_t MapType(uint16_t raw) const;

  uint8_t ReadUInt8();
  uint16_t ReadUInt16();
  int16_t ReadInt16() { return int16_t(ReadUInt16()); }
  uint32_t ReadUInt32();
  uint32_t ReadUInt32Direct();

  // One character of a string being read (option byte after a record end).
  uint16_t ReadStringChar();

  XlsDocument* document = nullptr;
  CfbStream* stream = nullptr;
  uint8_t typeTable[256];
  int32_t readOffset = 0;
  int16_t recordType = 0;
  int32_t recordLength = 0;
  uint8_t* record = nullptr;
  uint8_t valueScratch[8] = {0};
  uint8_t biff8 = 1;
  // The code page of 8-bit text (BIFF5/7); Korean until CODEPAGE says otherwise.
  uint16_t codePage = kCodePageKorean;
  uint8_t inString = 0;
  uint8_t eightBit = 1;
  uint8_t option = 0;
  NumFormatReader formatReader;
  uint8_t fieldScratch[8] = {0};
  WideTextBuilder text;
  int32_t capacity = 0;
  uint8_t pieceRecording = 0;
  uint8_t pieceMode = 0;
  int32_t pieceCount = -1;
  BiffPiece* pieces = nullptr;
  int32_t pieceSlots = 0;
  int32_t pieceStart = 0, pieceLength = 0, pieceIndex = 0;
  int64_t trackedPosition = 0;
  // Set once a read found no more records: loops driven by counts in the
  // file stop instead of reading stale bytes.
  uint8_t readFailed = 0;

  void AppendPiece(int32_t position, int32_t length);

 private:
  int ReadHeaderAndBody(bool mapType);
};

// The 8 bytes at the offset as a little-endian 64-bit value.
uint64_t ReadLE64(const uint8_t* buffer, int32_t offset);
// A string from 8-bit code page 949 bytes (n < 0: up to the zero).
void StrFromCp949(EngineString* out, const uint8_t* bytes, int32_t n);
// A string from 8-bit bytes of a code page: Western European (1252) and
// US-ASCII one character per byte, any other as code page 949 unless the
// bytes are no code page 949 text (then as 1252).
void StrFromCodePage(EngineString* out, const uint8_t* bytes, int32_t n, uint16_t codePage);
