/*
 * Reads MMR mode and run codes through a bit buffer filled a byte at a time from the input. Peek
 * looks ahead and pads with counted zero bytes past the end, and the decoders consume bits once a
 * code matches. Finish must follow the last code, to hand unused whole bytes back to the input.
 */
#include "pdf/core/jbig2/jbig2_mmr.h"

#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/pdf_fax_codes.h"

namespace {

// A run longer than this is as long as any row can be; capping keeps the
// sums of make-up codes from overflowing.
constexpr int32_t kLongestRun = 1 << 28;

}  // namespace

void PdfJbig2MmrDecoder::Reset() {
  buffer_ = 0;
  bits_ = 0;
  fillBytes_ = 0;
  bytesRead_ = 0;
}

void PdfJbig2MmrDecoder::Finish(int64_t dataLength) {
  constexpr uint32_t kEndOfBlock = 0x001001;  // 000000000001 000000000001
  if (dataLength < 0 && Peek(24) == kEndOfBlock) Consume(24);
  // Padding sits lowest in the buffer and was never input. With 19 bits and one padding byte, one
  // real byte goes back and the 3 leftover bits are dropped.
  int32_t whole = bits_ / 8 - fillBytes_;
  for (int32_t k = 0; k < whole; ++k) {
    input_->Unread(uint8_t(buffer_ >> (8 * (fillBytes_ + k))));
    --bytesRead_;
  }
  buffer_ = 0;
  bits_ = 0;
  fillBytes_ = 0;
  while (dataLength >= 0 && bytesRead_ < uint64_t(dataLength)) {
    if (input_->ReadByte() < 0) return;
    ++bytesRead_;
  }
}

uint32_t PdfJbig2MmrDecoder::Peek(int32_t n) {
  while (bits_ < n) {
    int b = input_->ReadByte();
    if (b >= 0) {
      ++bytesRead_;
    } else {
      ++fillBytes_;
    }
    buffer_ = buffer_ << 8 | uint32_t(b < 0 ? 0 : b);
    bits_ += 8;
  }
  return uint32_t(buffer_ >> (bits_ - n)) & ((1u << n) - 1);
}

int32_t PdfJbig2MmrDecoder::DecodeMode() {
  const PdfFaxCodeLookup& lookup = PdfFaxCodes().mode;
  for (int32_t length = 1; length <= lookup.longest; ++length) {
    int16_t v = lookup.Find(length, Peek(length));
    if (v >= 0) {
      Consume(length);
      return v;
    }
  }
  return kJbig2MmrNoMatch;
}

int32_t PdfJbig2MmrDecoder::DecodeRun(bool black) {
  const PdfFaxCodeLookup& lookup = black ? PdfFaxCodes().black : PdfFaxCodes().white;
  for (int32_t length = 1; length <= lookup.longest; ++length) {
    int16_t v = lookup.Find(length, Peek(length));
    if (v >= 0) {
      Consume(length);
      return v;
    }
  }
  // No code matched: dropping one bit and reporting a run of 1 keeps the decoder advancing.
  Consume(1);
  return 1;
}

int32_t PdfJbig2MmrDecoder::DecodeWholeRun(bool black) {
  int32_t run = 0;
  int32_t code;
  do {
    code = DecodeRun(black);
    run += code;
    // Codes of 64 and up are followed by another: 192 then 8 makes 200.
    if (run > kLongestRun) run = kLongestRun;
  } while (code >= 64 && !input_->Starved());
  return run;
}
