/*
 * Turns a run of JBIG2 segments into one page bitmap and lists of stored segments. ReadGlobals and
 * ReadPage both go through ReadSegments, which reads a header, looks up the segments it refers to,
 * limits the input to the data and lets Dispatch choose the reader. Results pass through Store
 * into the list current_ points at, or through DeliverRegion onto the page. Lookups see only what
 * is already stored, so globals have to be read before a page that refers to them. A header that
 * cannot be read ends the loop quietly, and the page composed so far stays.
 */
#include "pdf/core/jbig2/jbig2_decoder.h"

#include "pdf/core/jbig2/jbig2_generic.h"
#include "pdf/core/jbig2/jbig2_halftone.h"
#include "pdf/core/jbig2/jbig2_huffman.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/jbig2/jbig2_symbols.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kPartialPageStatus = 16;

// A page the size limit allows but the heap refused: the stream reads
// empty and the page is marked as shown in part.
void MarkPageRefused() {
  g_EngineStatus = kPartialPageStatus;
  g_EngineResultStatus = kPartialPageStatus;
}

}  // namespace

void Jbig2SegmentList::Add(PdfJbig2Segment* segment) {
  if (count_ == capacity_) {
    uint32_t grown = capacity_ ? capacity_ * 2 : 16;
    auto* moved = static_cast<PdfJbig2Segment**>(MemRealloc(items_, size_t(grown) * sizeof(PdfJbig2Segment*)));
    // items_ and capacity_ change only after success, so a refusal leaves the list as it was. The
    // new segment is destroyed because the list already owns it, and later lookups of its number
    // find nothing.
    if (!moved) {
      delete segment;
      return;
    }
    items_ = moved;
    capacity_ = grown;
  }
  items_[count_++] = segment;
}

// The first match in order of arrival wins: when two segments carry the same number, the later one
// stays hidden behind the earlier.
PdfJbig2Segment* Jbig2SegmentList::Find(uint32_t number) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (items_[i]->segmentNumber == number) return items_[i];
  return nullptr;
}

// Compares addresses, not numbers, so a segment of another list is left alone even when its number
// matches. The entries behind it move down one place, which keeps the order that Find depends on.
bool Jbig2SegmentList::Discard(PdfJbig2Segment* segment) {
  for (uint32_t i = 0; i < count_; ++i) {
    if (items_[i] != segment) continue;
    delete segment;
    for (uint32_t k = i + 1; k < count_; ++k) items_[k - 1] = items_[k];
    --count_;
    return true;
  }
  return false;
}

// Leaves an empty list that can be filled again; ReadPage relies on this between pages.
void Jbig2SegmentList::Clear() {
  for (uint32_t i = 0; i < count_; ++i) delete items_[i];
  MemFree(items_);
  items_ = nullptr;
  count_ = capacity_ = 0;
}

// The two lists destroy their own segments; the page is in neither of them.
PdfJbig2Decoder::~PdfJbig2Decoder() { delete page_; }

// The global list is not cleared first, so a second call adds to what is there. The pixel budget
// starts afresh for each stream.
void PdfJbig2Decoder::ReadGlobals(Jbig2Input* input) {
  coders_.pixelBudget = kJbig2PixelBudget;
  ReadSegments(input, &globals_);
}

void PdfJbig2Decoder::ReadPage(Jbig2Input* input) {
  delete page_;
  page_ = nullptr;
  pageWidth_ = pageHeight_ = 0;
  defaultPixel_ = defaultOperator_ = 0;
  pageSegments_.Clear();
  coders_.pixelBudget = kJbig2PixelBudget;
  ReadSegments(input, &pageSegments_);
}

// Globals come first: a page segment numbered 3 cannot be reached while a global segment 3 exists.
PdfJbig2Segment* PdfJbig2Decoder::FindSegment(uint32_t number) const {
  if (PdfJbig2Segment* s = globals_.Find(number)) return s;
  return pageSegments_.Find(number);
}

void PdfJbig2Decoder::ReadSegments(Jbig2Input* input, Jbig2SegmentList* into) {
  current_ = into;
  coders_.SetInput(input);
  for (;;) {
    // The limit of the previous segment has to go before the next header can be read.
    input->Unlimit();
    Jbig2SegmentHeader header;
    if (!Jbig2ReadSegmentHeader(input, &header)) break;
    // The referred-to segments that exist, in order.
    uint32_t kept = header.referredCount < kJbig2MaxReferred ? header.referredCount : kJbig2MaxReferred;
    PdfJbig2Segment* found[kJbig2MaxReferred];
    Jbig2Referred referred{found, 0};
    for (uint32_t k = 0; k < kept; ++k)
      if (PdfJbig2Segment* s = FindSegment(header.referred[k])) found[referred.count++] = s;
    const bool unknownLength = header.dataLength == kJbig2UnknownLength;
    if (unknownLength) {
      // Only an immediate generic region may leave its length open; any other
      // segment is decoded as far as it goes, and since its end cannot be
      // found, reading stops there.
      bool found = false;
      if (header.type == kJbig2ImmediateGeneric || header.type == kJbig2ImmediateLosslessGeneric) {
        found = ReadUnknownLengthGeneric(header);
      } else {
        Dispatch(header, referred);
      }
      MemFree(header.referred);
      if (!found) break;
      continue;
    }
    // The reader sees no byte past its own segment, so bad data in one segment cannot eat into the
    // next. SkipRest then moves to the end of the data, however much of it the reader used.
    input->Limit(header.dataLength);
    Dispatch(header, referred);
    MemFree(header.referred);
    if (!input->SkipRest()) break;
  }
  input->Unlimit();
  // The input belongs to the caller, so the coders must not keep pointing at it after the loop.
  coders_.SetInput(nullptr);
}

void PdfJbig2Decoder::Dispatch(const Jbig2SegmentHeader& header, const Jbig2Referred& referred) {
  const uint32_t number = header.number;
  Jbig2RegionInfo info;
  switch (header.type) {
    case kJbig2SymbolDictionary:
      Store(Jbig2ReadSymbolDictionary(&coders_, number, referred), number);
      break;
    case kJbig2IntermediateText:
    case kJbig2ImmediateText:
    case kJbig2ImmediateLosslessText:
      // DeliverRegion takes info by reference, so it sees the fields this reader fills in whatever
      // the order in which the arguments are evaluated. The halftone and generic cases depend on
      // the same thing.
      DeliverRegion(Jbig2ReadTextRegion(&coders_, referred, &info), info, number,
                    header.type != kJbig2IntermediateText);
      break;
    case kJbig2PatternDictionary:
      Store(Jbig2ReadPatternDictionary(&coders_, number, header.dataLength), number);
      break;
    case kJbig2IntermediateHalftone:
    case kJbig2ImmediateHalftone:
    case kJbig2ImmediateLosslessHalftone:
      DeliverRegion(Jbig2ReadHalftoneRegion(&coders_, referred, &info), info, number,
                    header.type != kJbig2IntermediateHalftone);
      break;
    case kJbig2IntermediateGeneric:
    case kJbig2ImmediateGeneric:
    case kJbig2ImmediateLosslessGeneric:
      DeliverRegion(Jbig2ReadGenericRegion(&coders_, header.dataLength, &info), info, number,
                    header.type != kJbig2IntermediateGeneric);
      break;
    case kJbig2IntermediateRefinement:
    case kJbig2ImmediateRefinement:
    case kJbig2ImmediateLosslessRefinement:
      ReadRefinementRegion(header, referred, header.type != kJbig2IntermediateRefinement);
      break;
    case kJbig2PageInformation:
      ReadPageInformation();
      break;
    case kJbig2CodeTable:
      Store(Jbig2ReadTableSegment(number, coders_.input, &coders_.huffman), number);
      break;
    default:
      // End of stripe, end of page, end of file, profiles, extensions and
      // unknown types: the data is skipped.
      break;
  }
}

// Takes ownership. A null segment, from a reader that failed, is dropped here so that the callers
// need no check.
void PdfJbig2Decoder::Store(PdfJbig2Segment* segment, uint32_t number) {
  if (!segment) return;
  segment->segmentNumber = number;
  current_->Add(segment);
}

void PdfJbig2Decoder::ReadPageInformation() {
  Jbig2Input* in = coders_.input;
  uint32_t width, height, xResolution, yResolution, flags, striping;
  if (!in->ReadU32(&width) || !in->ReadU32(&height) || !in->ReadU32(&xResolution) || !in->ReadU32(&yResolution) ||
      !in->ReadU8(&flags) || !in->ReadU16(&striping))
    return;
  // One page per stream: a second page information segment changes nothing.
  if (page_) return;
  constexpr uint32_t kUnknownHeight = 0xFFFFFFFF;
  // A page of unknown height starts with the low 15 bits of the striping field as its rows and
  // grows later: striping 0x8040 gives 64 rows.
  const int64_t current = height == kUnknownHeight ? int64_t(striping & 0x7FFF) : int64_t(height);
  PdfJbig2Bitmap* page = Jbig2BitmapCreate(width, current);
  if (!page) {
    // Only a refusal by the heap marks the page as partial; a size outside the limits just leaves
    // no page. page_ is still null then, so a later page information segment can try again.
    if (Jbig2SizeAcceptable(width, current)) MarkPageRefused();
    return;
  }
  pageWidth_ = width;
  pageHeight_ = height;
  // Bit 2 is the default pixel and bits 3 and 4 the operator: flags 0x0C give pixel 1 and operator
  // 1.
  defaultPixel_ = int32_t(flags >> 2) & 1;
  defaultOperator_ = int32_t(flags >> 3) & 3;
  Jbig2BitmapFill(page, defaultPixel_);
  page_ = page;
}

void PdfJbig2Decoder::GrowPageFor(int64_t bottom) {
  constexpr uint32_t kUnknownHeight = 0xFFFFFFFF;
  // A page of known height never grows; what a region has below the last row is cut off when it is
  // combined.
  if (!page_ || pageHeight_ != kUnknownHeight || bottom <= page_->height) return;
  if (!page_->data) {
    // A page of 0 rows so far: make its first rows now.
    PdfJbig2Bitmap* grown = Jbig2BitmapCreate(page_->width, bottom);
    if (!grown) return;
    Jbig2BitmapFill(grown, defaultPixel_);
    delete page_;
    page_ = grown;
    return;
  }
  Jbig2BitmapGrow(page_, bottom, defaultPixel_);
}

void PdfJbig2Decoder::DeliverRegion(PdfJbig2Bitmap* region, const Jbig2RegionInfo& info, uint32_t number,
                                    bool immediate) {
  // Owns the region from here on: it is either stored or destroyed. Without a page an immediate
  // region is decoded and then dropped.
  if (!region) return;
  if (!immediate) {
    Store(region, number);
    return;
  }
  if (page_) {
    // Growing comes before combining, which touches only the overlap and would lose the rows below
    // the present end. The sum is taken in 64 bits so that a large y cannot overflow.
    GrowPageFor(int64_t(info.y) + region->height);
    Jbig2BitmapCombine(page_, *region, info.x, info.y, info.op);
  }
  delete region;
}

void PdfJbig2Decoder::ReadRefinementRegion(const Jbig2SegmentHeader& header, const Jbig2Referred& referred,
                                           bool immediate) {
  Jbig2RegionInfo info;
  Jbig2RefinementParams params;
  if (!Jbig2ReadRefinementFields(coders_.input, &info, &params)) return;
  // The page grows before it is copied below, so that the copy already has the new rows with the
  // default pixel.
  if (header.referredCount == 0 || immediate) GrowPageFor(int64_t(info.y) + info.height);
  PdfJbig2Bitmap* stored = nullptr;
  PdfJbig2Bitmap* pageCopy = nullptr;
  if (header.referredCount > 1) return;
  if (header.referredCount == 1) {
    // A count other than 1 means that the segment referred to was not found. The kind has to be
    // checked before the cast, since the number may belong to a dictionary or a table.
    if (referred.count != 1 || referred.segments[0]->Kind() != Jbig2SegmentKind::kBitmap) return;
    stored = static_cast<PdfJbig2Bitmap*>(referred.segments[0]);
    params.reference = stored;
  } else {
    if (!page_ || !Jbig2SizeAcceptable(info.width, info.height)) return;
    // The copy puts the region's corner at (0, 0), the coordinates in which the decoder reads its
    // reference. The size check above keeps both casts within range.
    pageCopy = Jbig2BitmapCopyRect(*page_, info.x, info.y, int32_t(info.width), int32_t(info.height));
    if (!pageCopy) return;
    params.reference = pageCopy;
  }
  PdfJbig2Bitmap* region = nullptr;
  if (coders_.ResetRefinementStats(params.templ)) {
    coders_.arith.Start();
    region = Jbig2DecodeRefinement(&coders_, params);
  }
  delete pageCopy;
  // The refined bitmap replaces the one it refined. A bitmap of the globals
  // stays: the globals serve every reset of the stream alike.
  if (stored) pageSegments_.Discard(stored);
  if (!region) return;
  if (immediate) {
    if (page_) Jbig2BitmapCombine(page_, *region, info.x, info.y, info.op);
    delete region;
  } else {
    Store(region, header.number);
  }
}

namespace {

// A growable byte block on the engine heap.
struct ByteBlock {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t capacity = 0;
  ~ByteBlock() { MemFree(data); }
  bool Push(uint8_t b) {
    if (size == capacity) {
      // Capacity doubles from 4096 bytes. With the limit below it ends at 2^26 at most, so the
      // doubling cannot overflow 32 bits.
      uint32_t grown = capacity ? capacity * 2 : 4096;
      auto* moved = static_cast<uint8_t*>(MemRealloc(data, grown));
      if (!moved) return false;
      data = moved;
      capacity = grown;
    }
    data[size++] = b;
    return true;
  }
};

// Coded data of one region is never larger than the largest bitmap by much.
constexpr uint32_t kMaxUnknownLengthData = uint32_t(kJbig2MaxPixels / 8) + (1u << 16);

}  // namespace

bool PdfJbig2Decoder::ReadUnknownLengthGeneric(const Jbig2SegmentHeader& header) {
  Jbig2Input* in = coders_.input;
  ByteBlock block;
  // Region information and flags, then the adaptive pixels of arithmetic
  // coding.
  constexpr uint32_t kFieldBytes = 18;
  for (uint32_t k = 0; k < kFieldBytes; ++k) {
    int b = in->ReadByte();
    if (b < 0 || !block.Push(uint8_t(b))) return false;
  }
  // The last of the 18 bytes holds the flags: bit 0 selects MMR, bits 1 and 2 the template.
  // Template 0 has four adaptive pixels of two bytes each, the others one.
  const bool mmr = block.data[kFieldBytes - 1] & 1;
  const int32_t templ = (block.data[kFieldBytes - 1] >> 1) & 3;
  const uint32_t adaptiveBytes = mmr ? 0 : templ == 0 ? 8 : 2;
  for (uint32_t k = 0; k < adaptiveBytes; ++k) {
    int b = in->ReadByte();
    if (b < 0 || !block.Push(uint8_t(b))) return false;
  }
  // The data ends with 0x0000 (MMR) or 0xFFAC (arithmetic), then the row
  // count (4 bytes).
  const uint8_t first = mmr ? 0x00 : 0xFF;
  const uint8_t second = mmr ? 0x00 : 0xAC;
  const uint32_t dataStart = block.size;
  for (;;) {
    int b = in->ReadByte();
    if (b < 0 || block.size >= kMaxUnknownLengthData || !block.Push(uint8_t(b))) return false;
    // Both bytes must lie behind the fields: an adaptive byte 0xFF followed by a first data byte
    // 0xAC is not an end.
    if (block.size >= dataStart + 2 && block.data[block.size - 2] == first && block.data[block.size - 1] == second)
      break;
  }
  uint32_t rows;
  if (!in->ReadU32(&rows)) return false;
  // The row count stands for the region's height.
  const uint32_t height = (uint32_t(block.data[4]) << 24) | (uint32_t(block.data[5]) << 16) |
                          (uint32_t(block.data[6]) << 8) | block.data[7];
  // Bytes 4 to 7 hold the height, high byte first. A smaller row count replaces it: height 1000
  // with 600 rows becomes 00 00 02 58. A larger count is ignored.
  if (rows < height) {
    for (int k = 0; k < 4; ++k) block.data[4 + k] = uint8_t(rows >> (8 * (3 - k)));
  }
  Jbig2MemoryInput data(block.data, block.size);
  coders_.SetInput(&data);
  Jbig2RegionInfo info;
  PdfJbig2Bitmap* region = Jbig2ReadGenericRegion(&coders_, block.size, &info);
  // data and block die with this call, so the coders go back to the real input, which now stands
  // just behind the row count.
  coders_.SetInput(in);
  DeliverRegion(region, info, header.number, true);
  return true;
}
