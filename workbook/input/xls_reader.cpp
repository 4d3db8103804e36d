/*
 * Reads the string forms of workbook records and manages the shared strings and rich-text runs
 * that the reader owns. A string is a count, an optional header, its characters, then runs and
 * extension data; each reader must consume the tail so that the next field starts in the right
 * place. Most go through the scratch builder r->text, which the next string overwrites. Runs kept
 * from a string stay in the reader until TakeRuns hands them over or another string replaces them.
 */
#include "workbook/input/xls_reader.h"

#include <cstring>

#include "workbook/input/formula.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/model/wide_text_builder.h"

// Makes a deep copy. Null comes back only for null; when the data cannot be allocated the copy is
// empty, with count 0.
XlsRunBuffer* XlsRunBufferCopy(const XlsRunBuffer* runs) {
  if (!runs) return nullptr;
  auto* copy = new XlsRunBuffer;
  copy->count = runs->count;
  if (runs->count > 0) {
    copy->data = static_cast<uint8_t*>(MemAlloc(size_t(runs->count) * 4));
    if (!copy->data) {
      copy->count = 0;
      return copy;
    }
    std::memcpy(copy->data, runs->data, size_t(runs->count) * 4);
  }
  return copy;
}

void XlsReader::Init(XlsDocument* doc, CfbStream* s, uint8_t isBiff8) {
  BiffStream::Init(doc, s, isBiff8);
  strings.Init();
  runLists.Init();
  bucketLimit = kXlsSstBucketLimit;
}

XlsReader::~XlsReader() {
  if (drawing) drawing->Destroy();
  delete drawing;
  delete formula;
  ReleaseSharedStrings();
  delete runs;
}

// Each string is a heap block around its own text, so the text is released before the block. The
// lists are initialised again, ready for another table.
void XlsReader::ReleaseSharedStrings() {
  for (int32_t i = 0; i < runLists.Count(); i++) delete runLists.At(i);
  runLists.Free();
  runLists.Init();
  for (int32_t i = 0; i < strings.Count(); i++) {
    EngineString* s = strings.At(i);
    if (s) {
      StrRelease(s);
      MemFree(s);
    }
  }
  strings.Free();
  strings.Init();
  MemFree(buckets);
  buckets = nullptr;
  bucketCount = 0;
  stringCount = 0;
  lazy = 0;
}

void XlsReader::DropRuns() {
  delete runs;
  runs = nullptr;
}

// The caller becomes the owner; clearing the field keeps DropRuns and the destructor from deleting
// the buffer too.
XlsRunBuffer* XlsReader::TakeRuns() {
  XlsRunBuffer* r = runs;
  runs = nullptr;
  return r;
}

namespace {

struct StringHeader {
  int32_t runs = 0;
  uint32_t extension = 0;
};

// The order is fixed: option byte, run count if bit 8 is set, extension size if bit 4 is set. Bit
// 1 clear means one byte per character. BIFF5 has no option byte, so both sizes stay 0.
StringHeader ReadHeader(XlsReader* r) {
  StringHeader h;
  if (r->biff8) {
    r->option = r->ReadUInt8();
    r->eightBit = (r->option & 1) == 0;
  } else {
    r->option = 0;
  }
  if (r->option & 8) h.runs = r->ReadUInt16();
  if (r->option & 4) h.extension = r->ReadUInt32();
  return h;
}

// BIFF5 characters are bytes of the workbook's code page: convert what was
// collected.
void ConvertEightBit(WideTextBuilder* text, uint16_t codePage) {
  int32_t n = text->length;
  auto* bytes = static_cast<uint8_t*>(MemAlloc(size_t(n) + 1));
  if (!bytes) return;
  int32_t k = 0;
  for (int32_t i = 0; i < n; i++) {
    uint16_t u = text->Units()[i];
    // Conversion ends at the first zero or unit above 0xFF, and the rest of the text is dropped.
    if (u > 0xFF || u == 0) break;
    bytes[k++] = uint8_t(u);
  }
  EngineString s;
  StrFromCodePage(&s, bytes, k, codePage);
  text->AssignStringRef(&s);
  StrRelease(&s);
  MemFree(bytes);
}

}  // namespace

// Replaces or drops the reader's current runs on every call, so a caller that wants them must call
// TakeRuns before the next string is read.
void XlsReadStringChars(XlsReader* r, WideTextBuilder* text, int32_t n) {
  StringHeader h = ReadHeader(r);
  text->Clear();
  text->Reserve(n);
  r->inString = 1;
  for (int32_t i = 0; i < n && !r->readFailed; i++) text->AppendChar(r->ReadStringChar());
  r->inString = 0;
  if (!r->biff8) ConvertEightBit(text, r->codePage);
  if (r->keepRuns && h.runs > 0) {
    r->DropRuns();
    auto* runs = new XlsRunBuffer;
    runs->data = static_cast<uint8_t*>(MemAlloc(size_t(h.runs) * 4));
    if (runs->data) {
      runs->count = h.runs;
      for (int32_t i = 0; i < h.runs; i++) {
        // The record has position before font, the buffer font before position: a run read as 5, 2
        // is stored as 2, 5.
        uint16_t position = r->ReadUInt16();
        uint16_t font = r->ReadUInt16();
        std::memcpy(runs->data + 4 * i, &font, 2);
        std::memcpy(runs->data + 4 * i + 2, &position, 2);
      }
    } else {
      // Without a buffer the runs are still passed over, or the extension skip would start too
      // early.
      r->Skip(int64_t(h.runs) * 4);
    }
    r->runs = runs;
    r->Skip(h.extension);
  } else {
    r->DropRuns();
    // Summed in 64 bits, because the extension size alone can fill 32.
    r->Skip(int64_t(h.runs) * 4 + h.extension);
  }
}

void XlsSkipString(XlsReader* r) {
  if (!r->biff8) {
    // BIFF5 has a one-byte count and no header or tail, so the offset just moves on, held at the
    // record's end.
    int32_t n = r->ReadUInt8();
    r->readOffset += n;
    if (r->readOffset > r->recordLength) r->readOffset = r->recordLength;
    return;
  }
  int32_t n = r->ReadUInt16();
  StringHeader h = ReadHeader(r);
  r->inString = 1;
  for (int32_t i = 0; i < n && !r->readFailed; i++) r->ReadStringChar();
  r->inString = 0;
  r->Skip(int64_t(h.runs) * 4 + h.extension);
}

// The output is emptied first, so a failed count or option byte leaves an empty string; if the
// characters run short, those already read are kept.
void XlsReadStringDirect(XlsReader* r, EngineString* out) {
  uint8_t b[8];
  int32_t got = 0;
  int32_t n;
  StrEmpty(out);
  if (r->biff8) {
    if (!r->ReadContinued(b, 2, &got) || got < 2) return;
    n = b[0] | b[1] << 8;
  } else {
    if (!r->ReadContinued(b, 1, &got) || got < 1) return;
    n = b[0];
  }
  int32_t runs = 0;
  uint32_t extension = 0;
  if (r->biff8) {
    if (!r->ReadContinued(b, 1, &got) || got < 1) return;
    r->option = b[0];
    r->eightBit = (b[0] & 1) == 0;
    if (r->option & 8) {
      if (!r->ReadContinued(b, 2, &got) || got < 2) return;
      runs = b[0] | b[1] << 8;
    }
    if (r->option & 4) extension = r->ReadUInt32Direct();
  } else {
    r->eightBit = 1;
  }
  WideTextBuilder& text = r->text;
  text.Clear();
  text.Reserve(n);
  r->inString = 1;
  for (int32_t i = 0; i < n; i++) {
    int32_t width = r->eightBit ? 1 : 2;
    b[0] = b[1] = 0;
    if (!r->ReadContinued(b, width, &got) || got < width) break;
    // A piece boundary may have switched the width: the character read has the new one.
    text.AppendChar(r->eightBit ? b[0] : uint16_t(b[0] | b[1] << 8));
  }
  r->inString = 0;
  int64_t rest = int64_t(runs) * 4 + extension;
  uint8_t scratch[256];
  // Reads the tail away in pieces of up to 256 bytes: 100 runs and 20 extension bytes make 420,
  // taken as 256 and 164.
  while (rest > 0) {
    int32_t k = rest < int64_t(sizeof scratch) ? int32_t(rest) : int32_t(sizeof scratch);
    if (!r->ReadContinued(scratch, k, &got) || got < k) break;
    rest -= k;
  }
  if (!r->biff8) ConvertEightBit(&text, r->codePage);
  text.ToString(out);
}

void XlsReadRecordString(XlsReader* r, EngineString* out, int32_t n) {
  if (r->biff8) {
    XlsReadStringChars(r, &r->text, n);
    r->text.ToString(out);
    return;
  }
  // BIFF5 text is converted straight from the record, cut to the bytes left in it.
  int32_t left = r->recordLength - r->readOffset;
  int32_t k = n < left ? n : left;
  if (k < 0) k = 0;
  StrFromCodePage(out, r->record + r->readOffset, k, r->codePage);
  r->readOffset += k;
}

void XlsReadCountedString(XlsReader* r, EngineString* out) {
  // The count is 16 bits in BIFF8 and 8 bits in BIFF5.
  int32_t n = r->biff8 ? r->ReadUInt16() : r->ReadUInt8();
  XlsReadRecordString(r, out, n);
}

void XlsReadFormatString(XlsReader* r) {
  int32_t n = r->biff8 ? r->ReadUInt16() : r->ReadUInt8();
  XlsReadStringChars(r, &r->text, n);
  r->formatReader.SetText(r->text);
}

// Units above 255 count as two bytes. For units of 1, 2 and 1 bytes, offset 3 gives index 2;
// offset 2, inside the second character, also gives 2. Offsets past the end give the length.
int32_t XlsBytePosToCharPos(const WideTextBuilder* text, int32_t byteOffset) {
  int32_t i = 0, bytes = 0;
  while (i < text->length && bytes < byteOffset) {
    bytes += text->Units()[i] > 255 ? 2 : 1;
    ++i;
  }
  return i;
}
