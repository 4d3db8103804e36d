/*
 * Decodes CCITT fax data into packed one-bit rows, one row at a time as bytes are asked for. A row
 * is held in coding_ as positions that never fall: the run from element i to i + 1 is white for
 * even i and black for odd i. StartRow decodes the positions, lets FinishRow take the end-of-line
 * codes and choose the next row's coding, and has StartDelivery rewind a0_, which then tracks the
 * run being output instead of the last element stored. A new row overwrites coding_, so it starts
 * only once the current one is delivered. Reset has to run before the first read.
 */
#include "pdf/core/pdf_ccitt.h"

#include <cstdio>
#include <cstring>

#include "pdf/core/pdf_fax_codes.h"
#include "pdf/core/pdf_string.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kEolBits = 12;
constexpr int32_t kEolCode = 1;  // eleven 0 bits and a 1
constexpr int32_t kZeroLookBits = 10;
constexpr int32_t kMakeUpStart = 64;
// Extra end-of-line codes after the end-of-block pair in Group 3 data (the
// return-to-control sequence is six of them).
constexpr int32_t kReturnToControlRest = 4;

}  // namespace

PdfCcittFaxStream::PdfCcittFaxStream(PdfStream* source, const PdfCcittParams& params)
    : PdfFilterStream(source), params_(params) {
  if (params_.columns < 1 || params_.columns > kCcittMaxColumns) return;
  // StoreElement writes up to index columns + 1, and the reference copy adds one more closing
  // element after that, hence the differing sizes.
  coding_ = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(params_.columns + 2)));
  reference_ = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(params_.columns + 3)));
  if (!coding_ || !reference_) {
    MemFree(coding_);
    MemFree(reference_);
    coding_ = reference_ = nullptr;
  }
}

void PdfCcittFaxStream::Destroy(int32_t flags) {
  MemFree(coding_);
  MemFree(reference_);
  coding_ = reference_ = nullptr;
  PdfFilterStream::Destroy(flags);
}

// Looks at the next n bits without taking them. Near the end of the data the bits left are padded
// with zeros, so 101 asked for as 5 bits gives 10100; -1 comes only when none are left.
int32_t PdfCcittFaxStream::LookBits(int32_t n) {
  while (bitCount_ < n) {
    int32_t c = source_->ReadByte();
    if (c < 0) {
      if (bitCount_ == 0) return -1;
      return int32_t((bitBuffer_ << (n - bitCount_)) & ((1u << n) - 1));
    }
    bitBuffer_ = (bitBuffer_ << 8) | uint32_t(c);
    bitCount_ += 8;
  }
  return int32_t((bitBuffer_ >> (bitCount_ - n)) & ((1u << n) - 1));
}

void PdfCcittFaxStream::ConsumeBits(int32_t n) {
  bitCount_ = bitCount_ > n ? bitCount_ - n : 0;
}

void PdfCcittFaxStream::Reset() {
  source_->Reset();
  ended_ = coding_ == nullptr;
  rowCount_ = 0;
  bitBuffer_ = 0;
  bitCount_ = 0;
  pending_ = -1;
  nextTwoDimensional_ = params_.k < 0;
  if (!coding_) return;
  int32_t columns = params_.columns;
  // An all-white row already delivered: it is the reference for a first two-dimensional row, and
  // a0_ = 1 makes the first read start a row.
  coding_[0] = 0;
  coding_[1] = columns;
  reference_[2] = columns;
  a0_ = 1;
  if (params_.endOfBlock || LookBits(kZeroLookBits) == 0) {
    if (LookBits(kEolBits) == kEolCode) ConsumeBits(kEolBits);
  }
  if (params_.k > 0) {
    nextTwoDimensional_ = LookBits(1) == 0;
    ConsumeBits(1);
  }
}

int32_t PdfCcittFaxStream::ReadRun(bool black) {
  const PdfFaxCodeLookup& lookup = black ? PdfFaxCodes().black : PdfFaxCodes().white;
  int32_t columns = params_.columns;
  int32_t run = 0;
  for (;;) {
    int32_t code = -1;
    for (int32_t length = 1; length <= lookup.longest && code < 0; length++) {
      int32_t bits = LookBits(length);
      if (bits < 0) break;
      code = lookup.Find(length, uint32_t(bits));
      if (code >= 0) ConsumeBits(length);
    }
    if (code < 0) {  // absorbed one bit at a time
      // An unmatched bit counts as a run of 1, so one-dimensional rows still fill up when the data
      // is damaged or has ended.
      ConsumeBits(1);
      code = 1;
    }
    // A run never needs to be longer than the row; capping keeps the sum of
    // make-up codes in range.
    run = run + code > columns ? columns : run + code;
    // Make-up codes are multiples of 64 and a shorter code closes the run: 150 is 128 and then 22.
    if (code < kMakeUpStart) return run;
  }
}

int32_t PdfCcittFaxStream::ReadMode() {
  const PdfFaxCodeLookup& lookup = PdfFaxCodes().mode;
  for (int32_t length = 1; length <= lookup.longest; length++) {
    int32_t bits = LookBits(length);
    if (bits < 0) return kPdfFaxNoMatch;
    int32_t mode = lookup.Find(length, uint32_t(bits));
    if (mode >= 0) {
      ConsumeBits(length);
      return mode;
    }
  }
  return kPdfFaxNoMatch;
}

// Keeps the positions from falling and inside the row. The last free element is forced to columns,
// which ends the decoding loops before they pass the array.
void PdfCcittFaxStream::StoreElement(int32_t value) {
  int32_t columns = params_.columns;
  if (value < position_) value = position_;
  if (value > columns || a0_ + 1 == columns + 1) value = columns;
  coding_[++a0_] = value;
  position_ = value;
}

// Steps by two to stay on changes of the same colour. The two closing elements of reference_ catch
// a step from either parity.
void PdfCcittFaxStream::AdvanceB1(int32_t element) {
  int32_t columns = params_.columns;
  while (reference_[b1_] <= element && reference_[b1_] < columns) b1_ += 2;
}

bool PdfCcittFaxStream::DecodeTwoDimensionalRow() {
  int32_t columns = params_.columns;
  int32_t n = 0;
  while (coding_[n] < columns) {
    reference_[n] = coding_[n];
    n++;
  }
  reference_[n] = columns;
  reference_[n + 1] = columns;
  b1_ = 1;
  a0_ = 0;
  position_ = 0;
  while (coding_[a0_] < columns) {
    int32_t mode = ReadMode();
    switch (mode) {
      case kPdfFaxPass:
        if (reference_[b1_] < columns) {
          int32_t next = reference_[b1_ + 1];
          // Only the position moves: nothing is stored, so the colour stays and the run goes on
          // under the next code.
          if (next > position_) position_ = next;
          b1_ += 2;
        }
        break;
      case kPdfFaxHorizontal: {
        bool black = (a0_ & 1) != 0;
        int32_t first = ReadRun(black);
        int32_t second = ReadRun(!black);
        int32_t start = position_;
        StoreElement(start + first);
        if (coding_[a0_] < columns) StoreElement(coding_[a0_] + second);
        AdvanceB1(coding_[a0_]);
        break;
      }
      case kPdfFaxVertical0:
      case kPdfFaxVerticalRight1:
      case kPdfFaxVerticalRight2:
      case kPdfFaxVerticalRight3: {
        int32_t shift = mode - kPdfFaxVertical0;
        bool below = reference_[b1_] < columns;
        StoreElement(reference_[b1_] + shift);
        if (below) {
          b1_++;
          AdvanceB1(coding_[a0_]);
        }
        break;
      }
      case kPdfFaxVerticalLeft1:
      case kPdfFaxVerticalLeft2:
      case kPdfFaxVerticalLeft3: {
        int32_t shift = mode - kPdfFaxVerticalLeft1 + 1;
        StoreElement(reference_[b1_] - shift);
        // The colour changes, so b1_ moves by one; it moves back because a left shift may leave an
        // earlier change still ahead. With changes at 8, 9 and 10, the 10 shifted left by 2 gives
        // 8, and 9 is next.
        b1_ = b1_ > 0 ? b1_ - 1 : 1;
        AdvanceB1(coding_[a0_]);
        break;
      }
      default:
        // No partial row is delivered: coding_[0] = columns makes it look finished, and ended_
        // stops further rows.
        ended_ = true;
        a0_ = 0;
        coding_[0] = columns;
        return false;
    }
  }
  return true;
}

void PdfCcittFaxStream::DecodeOneDimensionalRow() {
  int32_t columns = params_.columns;
  coding_[0] = 0;
  a0_ = 0;
  position_ = 0;
  while (coding_[a0_] < columns) {
    StoreElement(coding_[a0_] + ReadRun(false));
    if (coding_[a0_] < columns) StoreElement(coding_[a0_] + ReadRun(true));
  }
}

void PdfCcittFaxStream::FinishRow() {
  // Bytes are loaded whole, so the remainder is what is left of the current byte: 11 bits held
  // drop to 8.
  if (params_.encodedByteAlign) bitCount_ -= bitCount_ % 8;
  bool eolConsumed = false;
  if (!params_.endOfBlock && rowCount_ == params_.rows - 1) {
    ended_ = true;
  } else {
    while (LookBits(kEolBits) == 0) ConsumeBits(1);
    int32_t next = LookBits(kEolBits);
    if (next == kEolCode) {
      ConsumeBits(kEolBits);
      eolConsumed = true;
    } else if (next < 0) {
      ended_ = true;
    }
  }
  if (!ended_ && params_.k > 0) {
    nextTwoDimensional_ = LookBits(1) == 0;
    ConsumeBits(1);
  }
  // Two end-of-line codes in a row end the data. ended_ stops the next row only; the one just
  // decoded is still delivered.
  if (params_.endOfBlock && eolConsumed && LookBits(kEolBits) == kEolCode) {
    ConsumeBits(kEolBits);
    if (params_.k > 0) ConsumeBits(1);
    if (params_.k >= 0) {
      for (int32_t i = 0; i < kReturnToControlRest; i++) {
        LookBits(kEolBits);
        ConsumeBits(kEolBits);
        if (params_.k > 0) {
          LookBits(1);
          ConsumeBits(1);
        }
      }
    }
    ended_ = true;
  }
}

void PdfCcittFaxStream::StartDelivery() {
  a0_ = 0;
  runBits_ = coding_[1] - coding_[0];
  if (runBits_ == 0) {
    a0_ = 1;
    runBits_ = coding_[2] - coding_[1];
  }
  rowCount_++;
}

bool PdfCcittFaxStream::StartRow() {
  if (ended_) return false;
  if (nextTwoDimensional_) {
    if (!DecodeTwoDimensionalRow()) return false;
  } else {
    DecodeOneDimensionalRow();
  }
  FinishRow();
  StartDelivery();
  return true;
}

void PdfCcittFaxStream::EndRun() {
  a0_++;
  if (coding_[a0_] < params_.columns) runBits_ = coding_[a0_ + 1] - coding_[a0_];
}

int32_t PdfCcittFaxStream::BuildByte() {
  int32_t columns = params_.columns;
  int32_t byte = 0;
  int32_t bits = 0;
  while (bits < 8 && coding_[a0_] < columns) {
    int32_t take = runBits_ < 8 - bits ? runBits_ : 8 - bits;
    // White bits are set and black left clear: 3 white pixels at the start of a byte, then black,
    // give 0xE0. Bits past the row's end stay clear until the blackIs1 flip.
    if ((a0_ & 1) == 0) byte |= ((1 << take) - 1) << (8 - bits - take);
    bits += take;
    runBits_ -= take;
    if (runBits_ == 0) EndRun();
  }
  if (params_.blackIs1) byte ^= 0xFF;
  return byte;
}

int32_t PdfCcittFaxStream::NextByte() {
  if (!coding_) return -1;
  if (coding_[a0_] >= params_.columns && !StartRow()) return -1;
  return BuildByte();
}

int32_t PdfCcittFaxStream::ReadBlock(uint8_t* out, int32_t n) {
  int32_t got = 0;
  // A byte held by PeekByte comes first, or it would be lost.
  if (n > 0 && pending_ >= 0) {
    out[got++] = uint8_t(pending_);
    pending_ = -1;
  }
  if (!coding_) return got;
  const uint8_t flip = params_.blackIs1 ? 0xFF : 0x00;
  while (got < n) {
    if (coding_[a0_] >= params_.columns && !StartRow()) break;
    // With 20 bits left in a run, two bytes are filled here and BuildByte joins the last 4 to the
    // next run.
    if (runBits_ >= 8) {
      // Bytes wholly inside the current run are one colour.
      int32_t whole = runBits_ / 8;
      if (whole > n - got) whole = n - got;
      std::memset(out + got, ((a0_ & 1) == 0 ? 0xFF : 0x00) ^ flip, size_t(whole));
      got += whole;
      runBits_ -= whole * 8;
      if (runBits_ == 0) EndRun();
      continue;
    }
    out[got++] = uint8_t(BuildByte());
  }
  return got;
}

int32_t PdfCcittFaxStream::PeekByte() {
  if (pending_ < 0) pending_ = NextByte();
  return pending_;
}

int32_t PdfCcittFaxStream::ReadByte() {
  int32_t c = PeekByte();
  pending_ = -1;
  return c;
}

PdfString* PdfCcittFaxStream::PsFilterText(int32_t level, const char* indent) {
  char own[256];
  char number[32];
  own[0] = 0;
  auto add = [&own](const char* text) {
    size_t used = 0;
    while (own[used]) used++;
    for (size_t i = 0; text[i] && used + 1 < sizeof(own); i++) own[used++] = text[i];
    own[used] = 0;
  };
  add("<< ");
  // Entries at their default are left out; Columns is written each time.
  if (params_.k != 0) {
    std::snprintf(number, sizeof(number), "/K %d ", params_.k);
    add(number);
  }
  if (params_.endOfLine) add("/EndOfLine true ");
  if (params_.encodedByteAlign) add("/EncodedByteAlign true ");
  std::snprintf(number, sizeof(number), "/Columns %d ", params_.columns);
  add(number);
  if (params_.rows != 0) {
    std::snprintf(number, sizeof(number), "/Rows %d ", params_.rows);
    add(number);
  }
  if (!params_.endOfBlock) add("/EndOfBlock false ");
  if (params_.blackIs1) add("/BlackIs1 true ");
  add(">> /CCITTFaxDecode filter\n");
  return ChainText(level, indent, own);
}
