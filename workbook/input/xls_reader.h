#pragma once
// XlsReader: the BIFF record stream of an open workbook with the workbook
// state of the record loops (drawing state, formula context, shared
// strings) and the typed field and string readers every record handler
// uses.
#include <cstdint>

#include "runtime/base/geometry.h"
#include "workbook/input/biff_stream.h"
#include "runtime/containers/typed_ptr_list.h"

class Formula;
class WideTextBuilder;

// Rich-text runs: 4-byte entries {int16 font index, int16 character position}.
struct XlsRunBuffer : EngineHeapObject {
  uint8_t* data = nullptr;
  int32_t count = 0;
  ~XlsRunBuffer() { MemFree(data); }
};
XlsRunBuffer* XlsRunBufferCopy(const XlsRunBuffer* runs);

struct XlsSstBucket {
  int32_t piece;
  int32_t position;
};

// The drawing-record state of the reader; the drawing layer fills it.
struct XlsDrawingObject;
class XlsPen;
class XlsBrush;
struct LineEnds;

constexpr int32_t kXlsSstEagerLimit = 1000;
constexpr int32_t kXlsSstBucketLimit = 50000;

class XlsReader : public BiffStream {
 public:
  ~XlsReader() override;
  void Init(XlsDocument* doc, CfbStream* s, uint8_t isBiff8);

  uint8_t drawingPresent = 0;
  XlsDrawingObject* drawing = nullptr;
  int32_t anchorFirstColumn = 0, anchorLastColumn = 0, anchorFirstRow = 0, anchorLastRow = 0;
  int16_t anchorFirstColumnOffset = 0, anchorLastColumnOffset = 0, anchorFirstRowOffset = 0,
          anchorLastRowOffset = 0;
  Formula* formula = nullptr;
  EngineRect childAnchor{0, 0, -0x7fff, -0x7fff};
  void* currentGroup = nullptr;
  // Shared strings: held (eager) or found again by position (lazy).
  TypedPtrList<EngineString> strings;
  XlsSstBucket* buckets = nullptr;
  int32_t bucketCount = 0;
  uint8_t lazy = 0;
  int32_t stringsPerBucket = 0;
  int32_t bucketLimit = kXlsSstBucketLimit;
  int32_t eagerLimit = kXlsSstEagerLimit;  // tables up to this many strings are held
  int32_t stringCount = 0;  // strings indexed or held
  TypedPtrList<XlsRunBuffer> runLists;
  XlsRunBuffer* runs = nullptr;
  uint8_t keepRuns = 0;


  // Frees the shared strings, their runs and the lazy table's buckets: the
  // reader holds one table at a time.
  void ReleaseSharedStrings();
  // Drops the current run buffer.
  void DropRuns();
  // The current run buffer, handed over (the reader's is cleared).
  XlsRunBuffer* TakeRuns();
};

inline uint8_t XlsReadUInt8(XlsReader* r) { return r->ReadUInt8(); }
inline uint16_t XlsReadUInt16(XlsReader* r) { return r->ReadUInt16(); }
inline int16_t XlsReadInt16(XlsReader* r) { return r->ReadInt16(); }
inline uint32_t XlsReadUInt32(XlsReader* r) { return r->ReadUInt32(); }
inline uint32_t XlsReadUInt32Direct(XlsReader* r) { return r->ReadUInt32Direct(); }

// A counted string's characters (option byte, runs and extension of BIFF8;
// code page 949 bytes in BIFF5) into the builder.
void XlsReadStringChars(XlsReader* r, WideTextBuilder* text, int32_t n);
// The same string form straight from the stream, for lazy shared strings.
void XlsReadStringDirect(XlsReader* r, EngineString* out);
void XlsSkipString(XlsReader* r);
void XlsReadRecordString(XlsReader* r, EngineString* out, int32_t n);
void XlsReadCountedString(XlsReader* r, EngineString* out);
// A FORMAT record's code into the reader's format reader.
void XlsReadFormatString(XlsReader* r);
int32_t XlsBytePosToCharPos(const WideTextBuilder* text, int32_t byteOffset);
