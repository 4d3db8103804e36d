// The BIFF parts of OBJ records: fill and line bytes, polygon sizes and the
// points of a coordinate list, text alignment words.
#include <gtest/gtest.h>

#include "charts/drawings/sheet_object_parts.h"
#include "charts/drawings/sheet_shape_classes.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "memory_reader.h"
#include "workbook/model/xls_pen.h"

namespace {

// Bytes 9 and 200 have no entry and fall back to style 1, but 255 is an entry of its own and gives
// 255, as byte 5 does.
TEST(BiffPartsTest, LineStyleBytes) {
  const std::pair<uint8_t, int16_t> cases[] = {{0, 1}, {1, 4}, {2, 3}, {3, 5}, {4, 9}, {5, 255},
                                               {6, 6}, {7, 7}, {8, 8}, {9, 1}, {200, 1}, {255, 255}};
  for (auto [byte, style] : cases) EXPECT_EQ(SheetLineStyleFromByte(byte), style) << int(byte);
}

// The first four fields are the record's bytes in the order the reader meets them; the want fields
// are the pen after the read.
struct LineCase {
  uint8_t colour, style, weight, option;
  int32_t wantColour;
  int16_t wantStyle;
  int32_t wantWidth;
  uint8_t wantAutomatic;
};

TEST(BiffPartsTest, LineParts) {
  const LineCase cases[] = {
      {10, 5, 3, 0, 10, 255, 60, 0},  // style 5 draws no line; weight 3 is 60 twips
      {10, 9, 1, 0, 10, 1, 20, 0},    // an unknown style draws solid
      {70, 0, 9, 0, 0, 1, 15, 0},     // a colour outside 8-63 is black; weight 9 keeps the width
      {12, 5, 3, 1, 0, 1, 15, 1},     // the automatic line whatever was read
  };
  for (const LineCase& c : cases) {
    MemoryReader r({RecordBytes{c.colour, c.style, c.weight, c.option}}, 0);
    // Each case needs a new pen: the third expects the width a fresh pen starts with, 15, because
    // weight 9 does not set one.
    XlsPen pen;
    SheetReadLine(&r, &pen);
    EXPECT_EQ(pen.colour, c.wantColour);
    EXPECT_EQ(pen.style, c.wantStyle);
    EXPECT_EQ(pen.width, c.wantWidth);
    EXPECT_EQ(pen.automatic, c.wantAutomatic);
  }
}

TEST(BiffPartsTest, PatternKindsSwapForeAndBack) {
  for (uint8_t kind : {0, 1, 2, 30, 60, 61}) {
    MemoryReader r({RecordBytes{9, 10, kind, 0}}, 0);
    XlsBrush brush;
    SheetReadFill(&r, &brush);
    // Kinds 2 and 60 are the two ends of the swapped range, so 1 and 61 test the first values
    // outside it. With bytes 9 and 10, kind 30 gives fore 9 and back 10, kind 61 the reverse.
    bool swapped = kind >= 2 && kind <= 60;
    EXPECT_EQ(brush.kind, kind);
    EXPECT_EQ(brush.foreColour, swapped ? 9 : 10) << int(kind);
    EXPECT_EQ(brush.backColour, swapped ? 10 : 9) << int(kind);
  }
  // The last byte, 1, overrides the three before it: kind 30 and colours 9 and 10 are read but not
  // kept.
  MemoryReader automatic({RecordBytes{9, 10, 30, 1}}, 0);
  XlsBrush brush;
  SheetReadFill(&automatic, &brush);
  EXPECT_EQ(brush.kind, 1);
  EXPECT_EQ(brush.foreColour, 1);
  EXPECT_EQ(brush.backColour, 0);
}

TEST(BiffPartsTest, TextAlignmentWords) {
  // Each options word joins a low field (0x02 to 0x08) and a high one (0x10 to 0x40). The fourth
  // step of both falls back to the word of the first, 0x101.
  const std::pair<uint16_t, uint16_t> cases[] = {
      {0x02 | 0x10, 0x101}, {0x04 | 0x20, 0x112}, {0x06 | 0x30, 0x123}, {0x08 | 0x40, 0x101}};
  for (auto [options, want] : cases) EXPECT_EQ(SheetTextAlignFromOptions(options), want) << options;
}

RecordBytes PolygonObj(uint16_t options, uint16_t count) {
  RecordBytes common = U16(0) + U16(0);
  // Each of the eight anchor words holds its own index, so an anchor field read from the wrong
  // place shows up as a wrong number: the first column is word 0 and the last row is word 6.
  for (int i = 0; i < 8; i++) common = common + U16(uint32_t(i));
  common = common + U16(0) + RecordBytes(6, 0);
  return common + RecordBytes{9, 10, 1, 0} + RecordBytes{8, 0, 1, 0} + U16(0) + U16(options) + RecordBytes(10, 0) +
         U16(count);
}

TEST(BiffPartsTest, PolygonRoom) {
  // Bit 0x0100 adds one slot to the count for the closing point, so 4 becomes 5 and even 0 becomes
  // 1. Bit 0x0001 adds nothing.
  const std::tuple<uint16_t, uint16_t, int32_t> cases[] = {{0x0100, 4, 5}, {0x0001, 4, 4}, {0x0100, 0, 1}, {0, 0, 0}};
  for (auto [options, count, room] : cases) {
    MemoryReader r({PolygonObj(options, count)}, 0);
    SheetFreeformShape shape;
    shape.Read(&r);
    EXPECT_EQ(shape.points.Count(), room) << options << " " << count;
    EXPECT_EQ(shape.anchor.firstColumn, 0);
    EXPECT_EQ(shape.anchor.lastRow, 6);
  }
}

TEST(BiffPartsTest, CoordinateListFillsAllButTheClosingPoint) {
  // Size 1: only the closing copy of the unset first point; nothing is read.
  MemoryReader one({U16(5) + U16(6)}, 0);
  SheetFreeformShape a;
  auto* xy = static_cast<int32_t*>(MemAlloc(2 * sizeof(int32_t)));
  xy[0] = xy[1] = 0;
  a.points.Append(xy);
  // One slot means 1 - 1 = 0 points to read, so the offset stays 0 and the 5 and 6 in the record
  // are left alone.
  a.ReadCoordinates(&one, 0);
  EXPECT_EQ(a.points.At(0)[0], 0);
  EXPECT_EQ(a.points.At(0)[1], 0);
  EXPECT_EQ(one.readOffset, 0);
  // Size 0 reads nothing.
  MemoryReader none({U16(5) + U16(6)}, 0);
  SheetFreeformShape b;
  b.ReadCoordinates(&none, 0);
  EXPECT_EQ(none.readOffset, 0);
  // Size 3: two points read, the third closes.
  MemoryReader three({U16(5) + U16(6) + U16(7) + U16(8)}, 0);
  SheetFreeformShape c;
  // ReadCoordinates fills points that are already there, so all three slots get their pair of x
  // and y before the call.
  for (int i = 0; i < 3; i++) {
    auto* p = static_cast<int32_t*>(MemAlloc(2 * sizeof(int32_t)));
    p[0] = p[1] = 0;
    c.points.Append(p);
  }
  c.ReadCoordinates(&three, 0);
  // The words 5, 6, 7, 8 become the points (5, 6) and (7, 8); the third slot then repeats (5, 6).
  EXPECT_EQ(c.points.At(1)[0], 7);
  EXPECT_EQ(c.points.At(2)[0], 5);
  EXPECT_EQ(c.points.At(2)[1], 6);
}

}  // namespace

namespace {

// The three letters are in the record whatever count is passed, so a count of 0 tests that the
// count decides and not the bytes that follow.
RecordBytes TextBoxObj(uint16_t characters) {
  RecordBytes common = U16(0) + U16(0) + RecordBytes(16, 0) + U16(0) + RecordBytes(6, 0);
  return common + RecordBytes{9, 10, 1, 0} + RecordBytes{8, 0, 1, 0} + U16(0) + U16(characters) + U16(0) + U16(0) +
         U16(0) + U16(0) + U16(0x24) + U16(0) + RecordBytes(12, 0) + RecordBytes{'a', 'b', 'c'};
}

TEST(BiffPartsTest, TextBoxWithoutCharactersLosesItsText) {
  MemoryReader r({TextBoxObj(0)}, 0);
  SheetShape* box = static_cast<SheetShape*>(SheetObjectCreate(6, nullptr));
  // The flag is set by hand so that its fall to 0 can only come from Read.
  box->hasText = 1;
  box->Read(&r);
  EXPECT_EQ(box->hasText, 0);
  EXPECT_TRUE(StrIsEmpty(&box->text));
  delete box;
}

TEST(BiffPartsTest, TextBoxTextAndAlignment) {
  MemoryReader r({TextBoxObj(3)}, 0);
  SheetShape* box = static_cast<SheetShape*>(SheetObjectCreate(6, nullptr));
  box->hasText = 1;
  box->Read(&r);
  EXPECT_EQ(box->hasText, 1);
  EXPECT_EQ(StrLength(&box->text), 3);
  // The record's alignment word is 0x24, that is 0x04 | 0x20, which TextAlignmentWords maps to
  // 0x112.
  EXPECT_EQ(box->textAlign, 0x112);
  delete box;
}

}  // namespace
