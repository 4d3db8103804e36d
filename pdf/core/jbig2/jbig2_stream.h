#pragma once
// The JBIG2Decode filter: at Reset it decodes the whole page (with the
// segments of the "JBIG2Globals" stream read once at construction) and then
// hands the page bitmap out byte by byte, inverted: 1 is white, rows of
// whole bytes. A stream without a page information segment reads empty.
#include <cstdint>

#include "pdf/core/pdf_stream.h"

class PdfJbig2Decoder;

class PdfJbig2Stream : public PdfFilterStream {
 public:
  // Takes over globals (a Stream object, or None).
  PdfJbig2Stream(PdfStream* source, PdfObject* globals);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::Jbig2; }
  void Reset() override;
  int32_t ReadByte() override { return out_ < end_ ? (*out_++ ^ 0xFF) : -1; }
  int32_t PeekByte() override { return out_ < end_ ? (*out_ ^ 0xFF) : -1; }
  int32_t ReadBlock(uint8_t* out, int32_t n) override;
  PdfString* PsFilterText(int32_t, const char*) override { return nullptr; }

  // The decoder behind the stream (its page and stored segments).
  const PdfJbig2Decoder* Decoder() const { return decoder_; }

 private:
  PdfJbig2Decoder* decoder_ = nullptr;
  const uint8_t* out_ = nullptr;
  const uint8_t* end_ = nullptr;
};

// The filter construction's entry point: a new stream decoding source (owned
// by the result), with the stream of the "JBIG2Globals" parameter or a None
// object (the callee takes over globals). Null when the heap refuses.
PdfStream* PdfJbig2StreamCreate(PdfStream* source, PdfObject* globals);
