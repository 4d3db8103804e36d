// Shapes with reads of their own: picture data of IMDATA records, WordArt,
// lines; the picture frame's drawing.
#include <gtest/gtest.h>

#include "charts/drawings/office_art_reader.h"
#include "charts/drawings/sheet_shape_classes.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "memory_reader.h"
#include "workbook/model/xls_drawing_object.h"

namespace {

// The claimed length is written as given, apart from the size of data, so a test can announce more
// bytes than the record holds.
RecordBytes ImData(uint16_t cf, const RecordBytes& data, uint32_t claimed) {
  return U16(cf) + U16(1) + U32(claimed) + data;
}

TEST(OwnReadsTest, PictureData) {
  SheetPictureFrame frame;
  // The refused format goes first, while the frame is still empty; after a successful read the
  // null check on pictureData would prove nothing.
  MemoryReader native({ImData(0x000E, {1, 2, 3}, 3)}, 0);
  EXPECT_EQ(frame.ReadPicture(&native), 0);
  EXPECT_EQ(frame.pictureData, nullptr);
  MemoryReader first({ImData(9, {1, 2, 3}, 3)}, 0);
  EXPECT_EQ(frame.ReadPicture(&first), 1);
  ASSERT_EQ(frame.pictureLength, 3u);
  // A second record replaces the first; its data runs on into the next record.
  MemoryReader second({ImData(9, {7, 8}, 4), RecordBytes{9, 10}}, 0);
  EXPECT_EQ(frame.ReadPicture(&second), 1);
  ASSERT_EQ(frame.pictureLength, 4u);
  // Bytes 0 and 3 show the join: 7 opens the first record's two bytes and 10 closes the next
  // record's two, together the 4 claimed.
  EXPECT_EQ(frame.pictureData[0], 7);
  EXPECT_EQ(frame.pictureData[3], 10);
  // A length beyond the stream keeps what is there, no more.
  MemoryReader cut({ImData(9, {5, 6}, 0x7FFFFFFF)}, 0);
  // The result is 1 although the length ends as 0, so a caller has to look at pictureLength before
  // using pictureData.
  EXPECT_EQ(frame.ReadPicture(&cut), 1);
  EXPECT_EQ(frame.pictureLength, 0u);
}

TEST(OwnReadsTest, PictureFrameWithoutDataDrawsNothing) {
  SheetPictureFrame frame;
  // The null canvas shows that both calls give up before they touch it.
  EXPECT_EQ(frame.Draw(nullptr, 0, 0, 10, 10), 0);
  EXPECT_EQ(frame.DrawInto(nullptr, 0, 0, 10, 10), 0);
}

RecordBytes OfficeArtObjBody() { return U16(1) + U16(0); }

TEST(OwnReadsTest, WordArtKeepsItsTypeAndTakesTheStateText) {
  RecordBytes text;
  for (char ch : std::string("Hi")) text = text + U16(uint8_t(ch));
  RecordBytes sp = Art(2, 150, 0xF00A, U32(1) + U32(0));
  // The property's value is the byte length of the text that follows the property table: "Hi" in
  // 16-bit units makes 4.
  RecordBytes opt = Art(3, 1, 0xF00B, Property(0x80C0, uint32_t(text.size())) + text);
  MemoryReader r({sp + opt, OfficeArtObjBody()});
  XlsDrawingObject* st = OfficeArtState(&r);
  // The state must be filled before the factory runs, because the factory takes its type from
  // st->shapeType. Read comes last, on the object made from that type.
  SheetOfficeArtRead(st);
  r.drawingPresent = 1;
  SheetShape* s = SheetShapeFactory(st->shapeType);
  ASSERT_NE(s, nullptr);
  s->Read(&r);
  EXPECT_EQ(s->ShapeType(), 150);
  EXPECT_TRUE(StrEqualsCString(&s->text, "Hi"));
  delete s;
}

TEST(OwnReadsTest, OfficeArtLineTakesArrowheadsFlipAndRotation) {
  RecordBytes sp = Art(2, 20, 0xF00A, U32(1) + U32(0x40));
  // Rotation is 16.16 fixed point, so 30 << 16 reads back as 30 degrees. Property 0x147 lands in
  // adjust[0] and raises its adjustSet flag.
  RecordBytes opt = Art(3, 3, 0xF00B, Property(0x1D1, 1) + Property(0x004, 30u << 16) + Property(0x147, 500));
  MemoryReader r({sp + opt, OfficeArtObjBody()});
  XlsDrawingObject* st = OfficeArtState(&r);
  SheetOfficeArtRead(st);
  r.drawingPresent = 1;
  SheetShape* s = SheetShapeFactory(st->shapeType);
  ASSERT_NE(s, nullptr);
  s->Read(&r);
  EXPECT_EQ(s->ShapeType(), 32);
  ASSERT_NE(s->line.lineEnds, nullptr);
  EXPECT_EQ(s->line.lineEnds->endKind, 1);
  // No property here gives a size; 4 is what the line end has without one.
  EXPECT_EQ(s->line.lineEnds->endSize, 4);
  EXPECT_EQ(s->rotation, 30);
  EXPECT_EQ(s->flipH, 1);
  EXPECT_EQ(s->adjust[0], 500);
  EXPECT_EQ(s->adjustSet[0], 1);
  // No shadow property is stored, yet the object exists with kind -1, so the pointer alone does
  // not tell that a shadow was given.
  ASSERT_NE(s->shadow, nullptr);
  EXPECT_EQ(s->shadow->kind, -1);
  delete s;
}

}  // namespace
