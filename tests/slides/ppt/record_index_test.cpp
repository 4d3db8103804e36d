/*
 * Checks the index built over a container's children and the direct search for a child, both
 * working on a record stream inside a compound file. Building walks the children once and stores
 * their headers in chained blocks; finding then moves a cursor over the stored headers. The direct
 * search uses no index and reads from the stream's current position, so the tests also check where
 * each call leaves the stream.
 */
#include "slides/ppt/record_index.h"

#include <gtest/gtest.h>

#include "runtime/io/compound_file.h"
#include "support/cfb_builder.h"
#include "support/ppt_builder.h"

namespace {

using namespace ppt_builder;

// A compound file holding one stream, opened as a PptStream.
class StreamFixture : public ::testing::Test {
 protected:
  void Load(const Bytes& stream) {
    CfbBuilder b;
    b.AddStream("PowerPoint Document", stream);
    file_ = b.Build();
    cf_.Init();
    cf_.OpenMemory(file_.data(), int32_t(file_.size()));
    s_.Attach(cf_.OpenStream("PowerPoint Document"));
    ASSERT_TRUE(s_.Valid());
    PptRecordIndexInit(&index_);
  }
  void TearDown() override {
    PptRecordIndexFreeBlocks(&index_);
    cf_.Destroy();
  }
  Bytes file_;
  CompoundFile cf_{};
  PptStream s_;
  PptRecordIndex index_;
};

Bytes Children(int n) {
  Bytes kids;
  // Each child takes 12 bytes, an 8-byte header and a 4-byte value, and the types run from 100
  // upwards without repeats.
  for (int i = 0; i < n; i++) kids = Cat({kids, Record(uint16_t(100 + i), U32s({uint32_t(i)}))});
  return kids;
}

TEST_F(StreamFixture, TwoHundredChildrenFillFourBlocksAndFindTheHundredFiftieth) {
  Load(Container(1000, Children(200)));
  PptRecordIndexBuild(&index_, &s_, false, 0);
  EXPECT_EQ(PptRecordIndexCount(&index_), 200);
  EXPECT_EQ(index_.head.count, 64);
  ASSERT_NE(index_.head.next, nullptr);
  ASSERT_NE(index_.head.next->next, nullptr);
  ASSERT_NE(index_.head.next->next->next, nullptr);
  // A block holds 64 headers: 200 is three full blocks and 8 more.
  EXPECT_EQ(index_.head.next->next->next->count, 8);
  PptRecordHeader* h = PptRecordIndexFind(&index_, 249, kFindFromFirst);
  ASSERT_NE(h, nullptr);
  // Type 249 is the 150th child, so 149 children and the container's own header lie before it: 8 +
  // 149 * 12 = 1796.
  EXPECT_EQ(h->offset, 8u + 149u * 12u);
  EXPECT_EQ(s_.Tell(), 0u);  // the stream is back where the build started
}

TEST_F(StreamFixture, FindWrappingWithTheCursorOnTheOnlyMatchReturnsIt) {
  Load(Container(1000, Children(5)));
  PptRecordIndexBuild(&index_, &s_, false, 0);
  PptRecordHeader* h = PptRecordIndexFind(&index_, 102, kFindFromFirst);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(PptRecordIndexFind(&index_, 102, kFindAfterCursor), nullptr);
  EXPECT_EQ(PptRecordIndexCurrent(&index_), h);  // cursor kept
  EXPECT_EQ(PptRecordIndexFind(&index_, 102, kFindWrapping), h);
  EXPECT_EQ(PptRecordIndexFind(&index_, 999, kFindWrapping), nullptr);
}

TEST_F(StreamFixture, BuildingAtAnAtomAddsNothingAndLeavesTheStreamAfterItsHeader) {
  Load(Cat({Record(7, U32s({1, 2})), Record(8, U32s({3}))}));
  PptRecordIndexBuild(&index_, &s_, false, 0);
  EXPECT_EQ(PptRecordIndexCount(&index_), 0);
  EXPECT_EQ(s_.Tell(), 8u);
}

TEST_F(StreamFixture, FindChildWithSkipOneGivesTheSecondOfItsType) {
  Load(Cat({Record(5, U32s({1})), Record(6, U32s({2})), Record(5, U32s({3})), Record(5, U32s({4}))}));
  PptRecordHeader h;
  ASSERT_TRUE(PptFindChild(&s_, 5, s_.size, &h, 1));
  // The stream is left at the found record's value, past its header. A failed search puts it back
  // where it began.
  EXPECT_EQ(s_.U32(), 3u);
  s_.Seek(0);
  EXPECT_FALSE(PptFindChild(&s_, 9, s_.size, &h, 0));
  EXPECT_EQ(s_.Tell(), 0u);
}

TEST_F(StreamFixture, LengthsPastTheParentOrWrappingEndTheWalk) {
  // A child claims 0xFFFFFFF0 bytes: the walk ends at it, without looping.
  Bytes bad = Record(9, {});
  // Bytes 4 to 7 are the little-endian length. This record's body starts at 40, and 40 +
  // 0xFFFFFFF0 wraps in 32 bits to 24, which lies before the record.
  bad[4] = 0xF0;
  bad[5] = bad[6] = bad[7] = 0xFF;
  Load(Container(1000, Cat({Children(2), bad, Children(2)})));
  PptRecordIndexBuild(&index_, &s_, false, 0);
  // The two good children and the bad record itself are counted; the two behind it are not
  // reached.
  EXPECT_EQ(PptRecordIndexCount(&index_), 3);
  s_.Seek(8);
  PptRecordHeader h;
  EXPECT_FALSE(PptFindChild(&s_, 101, s_.size, &h, 1));
}

}  // namespace
