#pragma once
// The PDF byte stream. Every byte the PDF layer reads passes through one of
// these: a stored stream at the bottom (the file, a memory block, inline
// image data) and decoding filters stacked on top, each owning its source.
//
// End-of-data contract, shared by every kind: ReadByte and PeekByte return
// 0..255, or -1 at the end of the data; a read error and a refused filter
// look the same. Once a stream has returned -1 it keeps returning -1 until
// it is reset. PeekByte never consumes.
//
// Objects live on the engine heap (PdfNew) and go through Destroy(flags);
// their C++ destructors are trivial because an error scope may unwind over
// them. Streams are shared by PDF objects through refs (1 at construction).
#include <cstdint>

#include "pdf/core/pdf_object.h"

struct PdfDecrypter;
class PdfStoredStream;
struct FileHandle;

enum class PdfStreamKind : int32_t {
  File = 0,
  AsciiHex = 1,
  Ascii85 = 2,
  Lzw = 3,
  RunLength = 4,
  CcittFax = 5,
  Dct = 6,
  Flate = 7,
  Jbig2 = 8,
  Other = 9,  // memory stream, end-of-data stream
};

class PdfStream {
 public:
  // Releases what the stream holds; frees the object when bit 0 is set.
  virtual void Destroy(int32_t flags);
  virtual PdfStreamKind Kind() = 0;
  // Rewinds to the first byte and restarts decoding.
  virtual void Reset() = 0;
  // Ends a reading pass.
  virtual void Close() {}
  virtual int32_t ReadByte() = 0;
  virtual int32_t PeekByte() = 0;
  // Up to n bytes into out, as n calls of ReadByte would give them; fewer
  // only where the data ends. Returns how many were read.
  virtual int32_t ReadBlock(uint8_t* out, int32_t n);
  // As ReadBlock, but ends after the first byte equal to stop (read and
  // counted), so that a reader looking for that byte never reads past it.
  virtual int32_t ReadBlockThrough(uint8_t* out, int32_t n, uint8_t stop);
  // The next byte of an LZW or Flate filter before its predictor, or -1.
  virtual int32_t ReadRawByte() { return -1; }
  // One line without its end (CR, LF or CR LF); null at the end of data.
  virtual char* ReadLine(char* buffer, int32_t size);
  virtual int32_t Tell() = 0;
  virtual void Seek(int32_t position, int32_t direction) = 0;
  // PostScript text that reproduces this filter chain; null when it cannot.
  virtual PdfString* PsFilterText(int32_t level, const char* indent);
  virtual bool StoredAsBinary(bool flag) = 0;
  virtual PdfStoredStream* StoredSource() = 0;
  virtual PdfDictionary* Dictionary() = 0;
  virtual bool Encodes() { return false; }

  int32_t refs = 1;
};

class PdfStoredStream : public PdfStream {
 public:
  // Takes over dict (no extra reference); a None or Null object means none.
  explicit PdfStoredStream(PdfObject* dict);
  void Destroy(int32_t flags) override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;
  bool StoredAsBinary(bool flag) override { return flag; }
  PdfStoredStream* StoredSource() override { return this; }
  PdfDictionary* Dictionary() override;

  // A new stored stream of the same kind over part of the same bytes; it
  // takes over dict. Null where the kind cannot.
  virtual PdfStoredStream* OpenRange(uint32_t start, bool limited, uint32_t length,
                                     PdfObject* dict) = 0;
  virtual uint32_t StartOffset() = 0;
  virtual void ShiftStart(int32_t delta) = 0;
  // Builds the decrypter of object (number, generation); false when the
  // stream could not take it.
  virtual bool SetDecryption(const uint8_t* fileKey, int32_t keyLength, int32_t number,
                             int32_t generation);

 protected:
  PdfDecrypter* decrypter_ = nullptr;
  PdfObject dict_;
};

// Base of the decoding filters: source is the stream below, owned.
class PdfFilterStream : public PdfStream {
 public:
  explicit PdfFilterStream(PdfStream* source) : source_(source) {}
  void Destroy(int32_t flags) override;
  void Close() override { source_->Close(); }
  int32_t Tell() override { return source_->Tell(); }
  void Seek(int32_t, int32_t) override {}
  PdfString* PsFilterText(int32_t level, const char* indent) override;
  bool StoredAsBinary(bool) override { return source_->StoredAsBinary(true); }
  PdfStoredStream* StoredSource() override { return source_->StoredSource(); }
  PdfDictionary* Dictionary() override { return source_->Dictionary(); }
  PdfStream* Source() { return source_; }

 protected:
  // The source's text followed by indent and own, or null (level < 2, or the
  // source has none). Filters that cannot be expressed pass null as own.
  PdfString* ChainText(int32_t level, const char* indent, const char* own);

  PdfStream* source_;
};

// Reads as empty: stands for filters that cannot decode.
class PdfEmptyStream : public PdfFilterStream {
 public:
  explicit PdfEmptyStream(PdfStream* source) : PdfFilterStream(source) {}
  PdfStreamKind Kind() override { return PdfStreamKind::Other; }
  void Reset() override {}
  int32_t ReadByte() override { return -1; }
  int32_t PeekByte() override { return -1; }
  PdfString* PsFilterText(int32_t, const char*) override { return nullptr; }
  bool StoredAsBinary(bool) override { return false; }
};

// Frees a stream that no object shares (refs ignored).
inline void PdfStreamDelete(PdfStream* s) {
  if (s) s->Destroy(1);
}
