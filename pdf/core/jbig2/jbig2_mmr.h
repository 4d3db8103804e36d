#pragma once
// The MMR code reader (ITU-T T.6 mode codes, T.4 run codes) of JBIG2 generic
// regions. It reads the input bit by bit, fetching a byte only when a code
// needs its bits, so that the count of bytes read is exact.
#include <cstdint>

#include "pdf/core/pdf_fax_codes.h"

class Jbig2Input;

enum Jbig2MmrMode : int32_t {
  kJbig2MmrNoMatch = kPdfFaxNoMatch,
  kJbig2MmrPass = kPdfFaxPass,
  kJbig2MmrHorizontal = kPdfFaxHorizontal,
  kJbig2MmrVertical0 = kPdfFaxVertical0,
  kJbig2MmrVerticalRight1 = kPdfFaxVerticalRight1,
  kJbig2MmrVerticalRight2 = kPdfFaxVerticalRight2,
  kJbig2MmrVerticalRight3 = kPdfFaxVerticalRight3,
  kJbig2MmrVerticalLeft1 = kPdfFaxVerticalLeft1,
  kJbig2MmrVerticalLeft2 = kPdfFaxVerticalLeft2,
  kJbig2MmrVerticalLeft3 = kPdfFaxVerticalLeft3,
};

class PdfJbig2MmrDecoder {
 public:
  void SetInput(Jbig2Input* input) { input_ = input; }
  // Starts a new bitmap: empty buffer, byte count 0.
  void Reset();
  // One mode code, or kJbig2MmrNoMatch (nothing consumed then).
  int32_t DecodeMode();
  // One run code: a terminating length (0-63) or a make-up length (64 and
  // more); a code that matches nothing consumes one bit and gives 1.
  int32_t DecodeWhiteCode() { return DecodeRun(false); }
  int32_t DecodeBlackCode() { return DecodeRun(true); }
  // A whole run: make-up codes up to and including a terminating one.
  int32_t DecodeWhiteRun() { return DecodeWholeRun(false); }
  int32_t DecodeBlackRun() { return DecodeWholeRun(true); }
  // Ends a bitmap: with a data length (0 or more), reads and drops bytes
  // until that many were read since Reset; without one (-1), consumes an
  // end-of-block code (two EOL codes) when one follows. Whole bytes fetched
  // and not used go back to the input, the rest of a partial byte is dropped.
  void Finish(int64_t dataLength);
  // Bytes taken from the input since Reset.
  uint32_t BytesRead() const { return bytesRead_; }

 private:
  uint32_t Peek(int32_t n);
  void Consume(int32_t n) { bits_ -= n; }
  int32_t DecodeRun(bool black);
  int32_t DecodeWholeRun(bool black);

  Jbig2Input* input_ = nullptr;
  uint64_t buffer_ = 0;
  int32_t bits_ = 0;
  // Bytes of the buffer that stand for the end of the data (zero bits), the
  // newest ones.
  int32_t fillBytes_ = 0;
  uint32_t bytesRead_ = 0;
};
