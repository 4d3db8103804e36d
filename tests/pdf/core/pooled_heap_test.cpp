// Decoder blocks the engine heap refuses. These run in a program of their
// own on the pooled heap (the other PDF programs take every block from the
// system allocator, which never refuses one): the heap is filled first, so
// that the decoder's own block is what cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder_test_support.h"
#include "jbig2_segment_builders.h"
#include "jpeg_oracle.h"
#include "pdf/core/jbig2/jbig2_stream.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_ccitt.h"
#include "pdf/core/pdf_dct.h"
#include "pdf/core/pdf_lzw.h"
#include "pdf/core/pdf_stored_streams.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "support/engine_heap_scope.h"

namespace {

// Takes blocks of the given size from the engine heap until it refuses one;
// gives them back when it goes.
class HeapFiller {
 public:
  explicit HeapFiller(size_t blockSize) {
    while (void* p = MemAlloc(blockSize)) blocks_.push_back(p);
  }
  ~HeapFiller() {
    for (void* p : blocks_) MemFree(p);
  }
  HeapFiller(const HeapFiller&) = delete;
  HeapFiller& operator=(const HeapFiller&) = delete;
  size_t Count() const { return blocks_.size(); }

 private:
  std::vector<void*> blocks_;
};

// Large requests (10 KB and more) come from a pool of their own and may be
// refused; small ones never are. Large blocks first, then the smallest large
// ones: what is left of the large pool is below every decoder table here,
// while filter objects and small buffers still come from the small pools.
constexpr size_t kLargeFill = 64 * 1024;
constexpr size_t kMiddleFill = kSmallRequestLimit;

// A one-byte LZW string: clear, 'A', end (9-bit codes).
const std::string kLzwA = Bits("100000000 001000001 100000001");

struct StatusScope {
  StatusScope() : saved(g_EngineStatus) { g_EngineStatus = 0; }
  ~StatusScope() { g_EngineStatus = saved; }
  int32_t saved;
};

TEST(PdfPooledHeap, LzwAndFaxTablesRefusedLeaveTheStreamEmpty) {
  EngineHeapScope heap;
  PdfCcittParams wide;
  wide.columns = 8192;  // changing elements of 32 KB each
  wide.rows = 1;
  const std::string faxData = Bits("10011");  // white 8, then the row runs out
  // With the heap free both decode: the control.
  EXPECT_EQ(DecodeAll(PdfNew<PdfLzwStream>(StreamOver(kLzwA), 1, 0, 0, 0, 1)), "A");
  EXPECT_EQ(DecodeAll(PdfNew<PdfCcittFaxStream>(StreamOver(faxData), wide)).size(), size_t(8192 / 8));
  PdfStream* lzwSource = StreamOver(kLzwA);
  PdfStream* faxSource = StreamOver(faxData);
  PdfStream* lzw = nullptr;
  PdfStream* fax = nullptr;
  {
    HeapFiller large(kLargeFill), middle(kMiddleFill);
    ASSERT_GT(large.Count(), 0u);
    lzw = PdfNew<PdfLzwStream>(lzwSource, 1, 0, 0, 0, 1);
    fax = PdfNew<PdfCcittFaxStream>(faxSource, wide);
  }
  ASSERT_NE(lzw, nullptr) << "no room left even for the filter object";
  ASSERT_NE(fax, nullptr);
  // Read after the heap is free again: the refusal at construction stays.
  EXPECT_EQ(DecodeAll(lzw), "");
  EXPECT_EQ(DecodeAll(fax), "");
}

TEST(PdfPooledHeap, DctFrameRefusedSkipsThePictureWithThePartialStatus) {
  EngineHeapScope heap;
  StatusScope status;
  // A progressive frame keeps every coefficient: 2000 x 2000 x 3 components
  // of 32 bits is 48 MB, within the frame limit but beyond the heap.
  JpegEncodeOptions prog;
  prog.progressive = true;
  std::vector<uint8_t> grey(16 * 16 * 3, 128);
  std::string jpeg = JpegEncode(grey, 16, 16, prog);
  size_t sof = FindMarker(jpeg, 0xC2);
  ASSERT_NE(sof, std::string::npos);
  EXPECT_GT(DecodeAll(PdfNew<PdfDctStream>(StreamOver(jpeg))).size(), 0u);
  EXPECT_EQ(g_EngineStatus, 0);
  constexpr int kSide = 2000;
  std::string big = jpeg;
  big[sof + 5] = big[sof + 7] = char(kSide >> 8);
  big[sof + 6] = big[sof + 8] = char(kSide & 0xFF);
  EXPECT_EQ(DecodeAll(PdfNew<PdfDctStream>(StreamOver(big))), "");
  EXPECT_EQ(g_EngineStatus, 16);
}

TEST(PdfPooledHeap, Jbig2PageRefusedBelowThePixelLimitReadsEmpty) {
  using namespace jbig2_test;
  EngineHeapScope heap;
  StatusScope status;
  // 16384 x 16000 pixels: within the 2^28-pixel limit, 32 MB of page.
  Bytes data = PageSegment(1 << 14, 16000);
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfStream* s = PdfJbig2StreamCreate(PdfNew<PdfMemoryStream>(data.data(), uint32_t(data.size()), &none), &none);
  EXPECT_EQ(DecodeAll(s), "");
  EXPECT_EQ(g_EngineStatus, 16);
}

}  // namespace
