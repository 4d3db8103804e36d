// The JBIG2Decode filter over PDF streams: inverted page bytes, globals,
// empty output without a page, repeated resets.
#include <gtest/gtest.h>

#include <vector>

#include "jbig2_segment_builders.h"
#include "pdf/core/jbig2/jbig2_stream.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_filters.h"
#include "pdf/core/pdf_stored_streams.h"

using namespace jbig2_test;

namespace {

// The stream gets only a pointer and a length. Each test below keeps its vector alive until after
// the stream is deleted, and new tests should too.
PdfStream* Memory(const Bytes& bytes) {
  PdfObject none;
  PdfObjectInitNone(&none);
  return PdfNew<PdfMemoryStream>(bytes.data(), uint32_t(bytes.size()), &none);
}

// Rewinds first, so the result does not depend on earlier reads; the negative end value is not
// stored.
std::vector<int> ReadAll(PdfStream* s) {
  std::vector<int> out;
  s->Reset();
  for (int c; (c = s->ReadByte()) >= 0;) out.push_back(c);
  return out;
}

const Picture kMark = {"##..#", ".##.#", "..###"};

}  // namespace

TEST(Jbig2Stream, HandsOutThePageInvertedInWholeBytes) {
  Bytes data = PageSegment(10, 3);
  // The mark sits at x 4, so it crosses from the first byte of a row into the second. The six
  // padding bits of a 10-pixel row come out as ones: row 1 is 0000 0110 10, bytes 0x06 0x80,
  // inverted 0xF9 0x7F.
  Append(&data, Segment(1, 38, {}, GenericRegionData(kMark, 4, 0)));
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfStream* s = PdfMakeFilter("JBIG2Decode", Memory(data), &none);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kind(), PdfStreamKind::Jbig2);
  // Row 0: ....##..#. -> 0000 1100 10 -> bytes 0x0C 0x80, inverted.
  const std::vector<int> expected = {0xF3, 0x7F, 0xF9, 0x7F, 0xFC, 0x7F};
  EXPECT_EQ(ReadAll(s), expected);
  // Again from the start, and peeking does not move.
  s->Reset();
  EXPECT_EQ(s->PeekByte(), 0xF3);
  EXPECT_EQ(s->PeekByte(), 0xF3);
  EXPECT_EQ(ReadAll(s), expected);
  PdfStreamDelete(s);
}

TEST(Jbig2Stream, BlocksReadAsBytesDo) {
  Bytes data = PageSegment(10, 3);
  Append(&data, Segment(1, 38, {}, GenericRegionData(kMark, 4, 0)));
  PdfObject none;
  PdfObjectInitNone(&none);
  PdfStream* s = PdfMakeFilter("JBIG2Decode", Memory(data), &none);
  ASSERT_NE(s, nullptr);
  const std::vector<int> bytes = ReadAll(s);
  // The page is six bytes: 1 and 2 divide it evenly, 4 and 5 cross row ends and leave a short last
  // block, and 100 asks for more than there is.
  for (int32_t size : {1, 2, 4, 5, 100}) {
    s->Reset();
    std::vector<int> blocks;
    uint8_t block[100];
    for (int32_t got; (got = s->ReadBlock(block, size)) > 0;) blocks.insert(blocks.end(), block, block + got);
    EXPECT_EQ(blocks, bytes) << "blocks of " << size;
    EXPECT_EQ(s->ReadBlock(block, size), 0);
  }
  PdfStreamDelete(s);
}

TEST(Jbig2Stream, DefaultPixelOneReadsAsZeroBytes) {
  PdfObject none;
  PdfObjectInitNone(&none);
  // Bit 2 of the page flags makes the empty page black: two rows of 16 pixels are four 0xFF bytes,
  // inverted to 0x00.
  const Bytes data = PageSegment(16, 2, 1 << 2);
  PdfStream* s = PdfJbig2StreamCreate(Memory(data), &none);
  EXPECT_EQ(ReadAll(s), std::vector<int>(4, 0x00));
  PdfStreamDelete(s);
}

TEST(Jbig2Stream, WithoutPageInformationTheStreamIsEmpty) {
  PdfObject none;
  PdfObjectInitNone(&none);
  const Bytes data = Segment(1, 38, {}, GenericRegionData(kMark, 0, 0));
  PdfStream* s = PdfJbig2StreamCreate(Memory(data), &none);
  EXPECT_TRUE(ReadAll(s).empty());
  EXPECT_EQ(s->PeekByte(), -1);
  PdfStreamDelete(s);
}

TEST(Jbig2Stream, GlobalsAreReadOnceAndServeEveryReset) {
  static const Bytes globals = Segment(1, 0, {}, SymbolDictionaryArith({{{"###", "#.#"}}}), 0);
  static Bytes page = [] {
    Bytes p = PageSegment(8, 2);
    Append(&p, Segment(2, 6, {1}, TextRegionArith(8, 2, 1, {{{0, 0, 2}}}, {3})));
    return p;
  }();
  PdfObject g;
  PdfObjectInitStream(&g, Memory(globals));
  PdfStream* s = PdfJbig2StreamCreate(Memory(page), &g);
  // The symbol lands at x 2: row 0 is 0011 1000, 0x38, inverted 0xC7; row 1 is 0010 1000, 0x28,
  // inverted 0xD7.
  const std::vector<int> expected = {0xC7, 0xD7};
  EXPECT_EQ(ReadAll(s), expected);
  EXPECT_EQ(ReadAll(s), expected);
  PdfStreamDelete(s);
}

TEST(Jbig2Stream, RefiningAGlobalBitmapLeavesItForTheNextReset) {
  // The globals hold an intermediate region; the page refines it onto the
  // page. A second reset must show the same page.
  static const Bytes globals = Segment(1, 36, {}, GenericRegionData(kMark, 0, 0), 0);
  static Bytes page = [] {
    Bytes p = PageSegment(8, 3);
    Bytes data = RegionInfo(5, 3, 1, 0);
    data.push_back(1);  // template 1
    MqEncoder enc;
    // Refinement template 1 has ten context pixels, hence 10 bits.
    EncoderContexts cx(10);
    RefinementOptions o;
    o.templ = 1;
    EncodeRefinement(&enc, &cx, Picture{"#####", ".##.#", "..###"}, kMark, o);
    Append(&data, enc.Finish());
    Append(&p, Segment(2, 42, {1}, data));
    return p;
  }();
  PdfObject g;
  PdfObjectInitStream(&g, Memory(globals));
  PdfStream* s = PdfJbig2StreamCreate(Memory(page), &g);
  // The refined picture lies at x 1: row 0 is 0111 1100, 0x7C, inverted 0x83.
  const std::vector<int> expected = {0x83, 0xCB, 0xE3};
  EXPECT_EQ(ReadAll(s), expected);
  // Had the first pass refined the stored bitmap in place, this pass would form its contexts from
  // a changed reference and could decode other pixels.
  EXPECT_EQ(ReadAll(s), expected);
  PdfStreamDelete(s);
}
