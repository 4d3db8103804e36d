// Every page record kind: made by tag, written with its header, sized, and
// read back through memory and file streams in both byte orders.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// A unique_ptr does not call its deleter for null, so a null from the factory can be wrapped and
// then tested. Deletion goes through the base class, which therefore needs a virtual destructor.
struct RecordDeleter {
  void operator()(PageRecord* r) const { delete r; }
};
using RecordPtr = std::unique_ptr<PageRecord, RecordDeleter>;

// Payload sizes of the fixtures' records as the layouts give them.
uint32_t ExpectedPayload(uint8_t tag) {
  // The numbers leave out the 4-byte header. They follow the fixtures' text lengths and counts at
  // salt 0, so a change to a fixture has to be matched here.
  switch (tag) {
    // 33 fixed bytes, three runs of 4 bytes plus 2 per unit (11, 8 and 0 units), and two ranges of
    // 6 bytes: 33 + 26 + 20 + 4 + 12 = 95.
    case kTagTextBlock: return 33 + (4 + 2 * 11) + (4 + 2 * 8) + 4 + 6 * 2;
    case kTagImage: return 18;
    case kTagSharedPicture: return 16;
    case kTagPagePicture: return 20;
    case kTagBox: return 27;
    // Two polygon counts of 2 bytes and 3 + 4 = 7 points of two 32-bit numbers each: 19 + 4 + 56 =
    // 79.
    case kTagGraphics: return 19 + 2 * 2 + 8 * 7;
    case kTagTextNote: return 10 + 2 * 6;
    case kTagLinkArea: return 14;
    // Each character costs 12 bytes: 2 for the unit, 2 for the glyph, 4 for the offset and 4 for
    // the pair. With 3 and 2 characters the payload is 17 + 42 + 30 = 89.
    case kTagTextLine: return 17 + (6 + 12 * 3) + (6 + 12 * 2);
    case kTagPageValue: return 4;
    default: return 0;  // nested records: checked against AddSize
  }
}

Bytes WriteToFile(PageRecord* r, uint8_t order) {
  std::string path = TempPath("record.bin");
  EngineString p;
  PmStrFromUtf8Path(&p, path.c_str());
  FileStream fs(&p);
  EXPECT_EQ(fs.Open("wb+"), 1);
  fs.writeLittleEndian = order;
  uint32_t n = r->Write(&fs);
  // Write has to leave the file position at the end of the record, even though the length in the
  // header is known only after the payload.
  EXPECT_EQ(fs.Tell(), n);
  // Closing comes before reading the file back by path, so that no bytes are still waiting in a
  // buffer.
  fs.Close();
  PmStrDrop(&p);
  Bytes b = ReadFile(path);
  std::remove(path.c_str());
  return b;
}

}  // namespace

TEST(PageRecords, FactoryMakesEveryTagWithDefaultsAndNothingElse) {
  for (uint8_t tag : kAllPageTags) {
    RecordPtr r(PageRecordFactory(tag));
    ASSERT_TRUE(r) << char(tag);
    EXPECT_EQ(r->Tag(), tag);
    EXPECT_EQ(r->x, 0);
    // The OR is zero only if all three state values are zero.
    EXPECT_EQ(r->state[0] | r->state[1] | r->state[2], 0);
  }
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int tag = 0; tag < 256; tag++) {
    bool known = false;
    for (uint8_t t : kAllPageTags) known |= t == tag;
    if (!known) {
      EXPECT_EQ(PageRecordFactory(uint8_t(tag)), nullptr) << tag;
    }
  }
  RecordPtr img(PageRecordFactory(kTagImage));
  auto* i = static_cast<ImageRecord*>(img.get());
  EXPECT_EQ(i->imageIndex, -1);
  EXPECT_EQ(i->linkIndex, -1);
  EXPECT_EQ(i->firstFrame, -1);
  RecordPtr box(PageRecordFactory(kTagBox));
  EXPECT_EQ(static_cast<BoxRecord*>(box.get())->fillAlpha, 255);
  RecordPtr tb(PageRecordFactory(kTagTextBlock));
  EXPECT_EQ(static_cast<TextBlockRecord*>(tb.get())->scale, 1000);
  RecordPtr sh(PageRecordFactory(kTagShape));
  EXPECT_EQ(static_cast<ShapeRecord*>(sh.get())->shapeType, -1);
  RecordPtr g(PageRecordFactory(kTagGrid));
  EXPECT_EQ(static_cast<GridRecord*>(g.get())->defaultColumnWidth, 255);
}

// The little-endian bytes are the yardstick: a record read back by any route is written again in
// that order and must give them exactly. No field-by-field comparison is needed, so a new kind is
// covered once it is in the tag list.
TEST(PageRecords, EveryTagRoundTripsThroughMemoryAndFileInBothByteOrders) {
  for (uint8_t tag : kAllPageTags) {
    SCOPED_TRACE(std::string("tag ") + char(tag));
    RecordPtr r(MakeFilled(tag));
    Bytes le = WriteRecord(r.get());
    ASSERT_GE(le.size(), 4u);
    EXPECT_EQ(le[3], tag);
    // The header is one 32-bit number with the payload length in the low three bytes and the tag
    // in the top byte. For the text block the length is 95, so the bytes are 5F 00 00 and then the
    // tag.
    uint32_t payload = le[0] | le[1] << 8 | le[2] << 16;
    EXPECT_EQ(payload + 4, le.size());
    if (ExpectedPayload(tag)) {
      EXPECT_EQ(payload, ExpectedPayload(tag));
    }
    // Starting from 1000 shows that AddSize adds to the total and does not overwrite it. The
    // amount added includes the header.
    uint32_t total = 1000;
    r->AddSize(&total);
    EXPECT_EQ(total - 1000, le.size());

    // Memory, little-endian.
    uint32_t len = 0;
    RecordPtr back(ReadRecord(le, &len));
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteRecord(back.get()), le);

    // File, little-endian: the same bytes.
    EXPECT_EQ(WriteToFile(r.get(), 1), le);

    // Byte order 0: every number swapped; units swapped by file streams only.
    Bytes be = WriteRecord(r.get(), 0);
    EXPECT_EQ(be.size(), le.size());
    EXPECT_NE(be, le);
    EXPECT_EQ(be[0], tag);  // the header word went out high byte first
    // Numbers are turned back but units are not, because a memory stream wrote them unswapped; the
    // file version below needs both.
    RecordPtr fromBe(ReadRecord(be, nullptr, true, false));
    ASSERT_TRUE(fromBe);
    EXPECT_EQ(WriteRecord(fromBe.get()), le);
    Bytes fileBe = WriteToFile(r.get(), 0);
    RecordPtr fromFileBe(ReadRecord(fileBe, nullptr, true, true));
    ASSERT_TRUE(fromFileBe);
    EXPECT_EQ(WriteRecord(fromFileBe.get()), le);
  }
}

TEST(PageRecords, FieldsSurviveTheRoundTrip) {
  // The inner RecordPtr is a temporary that lives to the end of the statement, so the source
  // record is still there while it is written and is freed afterwards.
  RecordPtr tb(ReadRecord(WriteRecord(RecordPtr(MakeTextBlock()).get())));
  auto* b = static_cast<TextBlockRecord*>(tb.get());
  ASSERT_EQ(b->runs.Count(), 3u);
  // The fixture sets neither length nor marks; after reading, both match the run's 8 units.
  EXPECT_EQ(b->runs[1]->length, 8);
  EXPECT_EQ(b->runs[1]->marks.Count(), 8u);
  EXPECT_EQ(b->runs[2]->chars.Count(), 0u);
  EXPECT_EQ(b->spans[0].langId, 0x0401);
  EXPECT_EQ(b->centreY, -200);
  EXPECT_EQ(b->category, 2);

  RecordPtr gr(ReadRecord(WriteRecord(RecordPtr(MakeGraphics()).get())));
  auto* g = static_cast<GraphicsRecord*>(gr.get());
  EXPECT_EQ(g->pointCounts.Count(), 2u);
  ASSERT_EQ(g->points.Count(), 7u);
  EXPECT_EQ(g->points[6].x, 6 * 37 - 100);
  EXPECT_EQ(g->fillAlpha, 77);

  RecordPtr tl(ReadRecord(WriteRecord(RecordPtr(MakeTextLine()).get())));
  auto* t = static_cast<TextLineRecord*>(tl.get());
  ASSERT_EQ(t->items.Count(), 2u);
  EXPECT_EQ(t->items[0]->glyphCount, 3);
  EXPECT_EQ(t->items[0]->marks.Count(), 3u);
  EXPECT_EQ(t->items[1]->positions[1].y, -1);
  EXPECT_EQ(TextLineCharCount(t), 5u);

  RecordPtr grp(ReadRecord(WriteRecord(RecordPtr(MakeShapeGroup()).get())));
  auto* f = static_cast<ShapeGroupRecord*>(grp.get());
  EXPECT_EQ(ShapeGroupMemberCount(f), 2u);
  // The fixture leaves the group's x and y alone, while its members lie at -500 and 600, so member
  // positions must not leak into the group.
  EXPECT_EQ(f->x, 0);
  EXPECT_EQ(f->y, 0);
  EXPECT_EQ(f->members[1]->shapeType, 20);
  EXPECT_EQ(f->members[0]->properties.Count(), uint32_t(kPropTypeCount));
  const auto* stops = static_cast<const PropertyGradientStops*>(f->members[0]->properties[kPropGradientStops]);
  // Indexing by type works because the fixture added the properties in type order. The assertion
  // stops the test before gradient fields are read from a record of another class.
  ASSERT_EQ(stops->type, uint32_t(kPropGradientStops));
  EXPECT_EQ(stops->geometry, kGradientCircle);
  EXPECT_EQ(stops->scaled, 1);
  EXPECT_EQ(stops->angle, 2700000);
  EXPECT_EQ(stops->focus[3], 49997);
  ASSERT_EQ(stops->stops.Count(), 3u);
  EXPECT_EQ(stops->stops[1].position, 40000);
  EXPECT_EQ(stops->stops[2].colour, 0xFF0000u);
}

// The list takes 4 + 22 + 7 + 4 + 31 = 68 bytes. The box is read correctly only if the parser
// steps over exactly the three junk bytes and the header without payload that follows them.
TEST(PageRecords, ParserReadsAListInFileOrderAndStepsOverUnknownAndEmptyRecords) {
  RecordPtr image(MakeImage()), box(MakeBox());
  MemStream ms(nullptr, 0);
  WriteRecordHeader(&ms, kTagImage, 0);  // empty: stands for itself
  image->Write(&ms);
  WriteRecordHeader(&ms, 'Z', 3);        // unknown tag with a payload
  uint8_t junk[3] = {1, 2, 3};
  ms.WriteBytes(junk, 3);
  WriteRecordHeader(&ms, 0, 0);
  box->Write(&ms);
  uint32_t n = ms.Tell();
  // The parser reads from the current position, so the stream is rewound after its length has been
  // taken.
  ms.SetPosition(0);
  PageModelPage page;
  EXPECT_EQ(PageRecordParser(&page, &ms, n), n);
  ASSERT_EQ(page.records.Count(), 2u);
  EXPECT_EQ(page.records[0]->Tag(), kTagImage);
  EXPECT_EQ(page.records[1]->Tag(), kTagBox);
  EXPECT_EQ(ms.Tell(), n);
}

TEST(PageRecords, ListOfOnlyEmptyHeadersGivesAnEmptyPage) {
  MemStream ms(nullptr, 0);
  for (uint8_t tag : std::initializer_list<uint8_t>{kTagTextBlock, kTagImage, uint8_t(0x78), kTagShape}) WriteRecordHeader(&ms, tag, 0);
  ms.SetPosition(0);
  PageModelPage page;
  PageAddRecord(&page, kTagBox);  // emptied by the parser
  // Four headers of 4 bytes each make the 16. The return value is the number of bytes consumed,
  // even when no record results.
  EXPECT_EQ(PageRecordParser(&page, &ms, 16), 16u);
  EXPECT_EQ(page.records.Count(), 0u);
}

TEST(PageRecords, AddRecordAppendsByTagAndRefusesTheUnknown) {
  PageModelPage page;
  EXPECT_EQ(PageAddRecord(nullptr, kTagBox), nullptr);
  EXPECT_EQ(PageAddRecord(&page, 'Z'), nullptr);
  EXPECT_EQ(page.records.Count(), 0u);
  // The returned pointers are the list's own entries, so a caller fills in the record where it
  // lies.
  PageRecord* a = PageAddRecord(&page, kTagTextBlock);
  PageRecord* b = PageAddRecord(&page, kTagShape);
  ASSERT_EQ(page.records.Count(), 2u);
  EXPECT_EQ(page.records[0], a);
  EXPECT_EQ(page.records[1], b);
}

// Unlike the round trip above, this goes through the page parser, which has to keep these kinds in
// the page's list and not drop them.
TEST(PageRecords, NotesLinksAndValuesAreCarriedByteForByte) {
  for (uint8_t tag : {kTagTextNote, kTagLinkArea, kTagPageValue}) {
    RecordPtr r(MakeFilled(tag));
    Bytes b = WriteRecord(r.get());
    MemStream ms(b.data(), uint32_t(b.size()));
    PageModelPage page;
    PageRecordParser(&page, &ms, uint32_t(b.size()));
    ASSERT_EQ(page.records.Count(), 1u);
    EXPECT_EQ(WriteRecord(page.records[0]), b);
  }
}

TEST(PageRecords, ImageFramesAdvanceAndWrap) {
  ImageRecord r;
  EXPECT_EQ(ImageRecordNextFrame(&r), -1);
  r.imageIndex = 7;
  r.firstFrame = 3;
  EXPECT_EQ(ImageRecordNextFrame(&r), -1);  // no last frame: not animated
  EXPECT_EQ(r.imageIndex, 7);
  r.lastFrame = 5;
  r.imageIndex = 4;
  EXPECT_EQ(ImageRecordNextFrame(&r), 5);
  // The test does not set imageIndex between these calls, so the first one must have stored 5.
  // From the last frame the next step goes back to the first, 3.
  EXPECT_EQ(ImageRecordNextFrame(&r), 3);
}

TEST(PageRecords, PixelsToTwips) {
  // A twip is 1/1440 inch, so at 96 pixels to the inch one pixel is 15 twips.
  EXPECT_EQ(PixelsToTwips(1), 15);
  EXPECT_EQ(PixelsToTwips(7), 105);
  EXPECT_EQ(PixelsToTwips(-3), -45);
  EXPECT_EQ(PixelsToTwips(200000), 3000000);  // no 32-bit overflow in the product
  EXPECT_FLOAT_EQ(PixelsToTwipsF(2.5f), 37.5f);
}

TEST(PageRecords, ClipPushAndPopCarryNoPolygons) {
  for (uint8_t kind : {kPathPushClip, kPathPopClip}) {
    GraphicsRecord r;
    r.kind = kind;
    Bytes b = WriteRecord(&r);
    // The 4-byte header and the 19 fixed bytes, with no counts or points after them.
    EXPECT_EQ(b.size(), 4u + 19u);
    RecordPtr back(ReadRecord(b));
    auto* g = static_cast<GraphicsRecord*>(back.get());
    EXPECT_EQ(g->kind, kind);
    EXPECT_EQ(g->pointCounts.Count(), 0u);
    EXPECT_EQ(g->points.Count(), 0u);
    EXPECT_EQ(g->fillAlpha, 255);
  }
}

TEST(ShapeProperties, SizesPerTypeAndDefaults) {
  // Indexed by type and counted with the 4-byte header, for properties as the factory makes them:
  // 5 means a one-byte value, 6 a two-byte one. A new type needs an entry here.
  const uint32_t sizes[kPropTypeCount] = {6, 6, 6, 8, 8, 62, 6, 65, 9, 6, 5, 5, 5, 8, 8, 6, 6, 6, 11, 83, 6, 6, 11, 28};
  for (uint32_t t = 0; t < kPropTypeCount; t++) {
    PropertyRecord* p = PropertyRecordFactory(t);
    ASSERT_TRUE(p) << t;
    EXPECT_EQ(p->type, t);
    uint32_t total = 0;
    p->AddSize(&total);
    EXPECT_EQ(total, sizes[t]) << t;
    Bytes b = WriteWith([&](EngineStream* s) { p->Write(s); });
    EXPECT_EQ(b.size(), sizes[t]) << t;
    EXPECT_EQ(b[3], t) << "the header's tag is the type";
    delete p;
  }
  // The type count is one past the last valid type, so it must be refused.
  EXPECT_EQ(PropertyRecordFactory(kPropTypeCount), nullptr);
  auto* fill = static_cast<PropertyValue*>(PropertyRecordFactory(kPropFillColour));
  auto* width = static_cast<PropertyValue*>(PropertyRecordFactory(kPropLineWidth));
  auto* alpha = static_cast<PropertyValue*>(PropertyRecordFactory(kPropByte10));
  auto* block = static_cast<PropertyStyleBlock*>(PropertyRecordFactory(kPropStyleBlock));
  EXPECT_EQ(fill->value, -1);
  EXPECT_EQ(width->value, 1);
  EXPECT_EQ(alpha->value, 255);
  EXPECT_EQ(block->index, -1);
  EXPECT_EQ(block->target, 1);
  delete fill;
  delete width;
  delete alpha;
  delete block;
}

TEST(ShapeProperties, ArrowheadsKeepTheirTypeAndTextSizesFollowItsLength) {
  // Both ends are the same class, so the type has to be carried by the object and not fixed by the
  // class.
  for (uint32_t t : {kPropArrowStart, kPropArrowEnd}) {
    PropertyRecord* p = PropertyRecordFactory(t);
    Bytes b = WriteWith([&](EngineStream* s) { p->Write(s); });
    EXPECT_EQ(b[3], t);
    delete p;
  }
  // Without text the payload is 79 bytes; five units add 10, which gives 89, or 93 with the
  // header.
  PropertyText text;
  SetUnits(&text.text, u"abcde");
  Bytes b = WriteWith([&](EngineStream* s) { text.Write(s); });
  EXPECT_EQ(b.size() - 4, 89u);
  uint32_t total = 0;
  text.AddSize(&total);
  EXPECT_EQ(total, 93u);
}

TEST(ShapeRecords, EmptyShapeIs24BytesAndUnknownPropertiesAreSkipped) {
  ShapeRecord empty;
  Bytes e = WriteRecord(&empty);
  EXPECT_EQ(e.size(), 24u);
  RecordPtr back(ReadRecord(e));
  EXPECT_EQ(static_cast<ShapeRecord*>(back.get())->properties.Count(), 0u);

  // Rotation, an unknown type 30, then line width.
  EXPECT_EQ(ShapeAddProperty(&empty, 30), nullptr);
  MemStream ms(nullptr, 0);
  // BeginRecord marks where the header belongs, and EndRecord needs that position to complete it
  // once the payload has been written.
  uint32_t start = BeginRecord(&ms);
  // Skips the 4 header bytes of the empty shape and reuses its remaining 20 as the head of the new
  // one.
  ms.WriteBytes(e.data() + 4, 20);  // the shape head
  PropertyValue rot(kPropRotation);
  rot.value = 90;
  rot.Write(&ms);
  WriteRecordHeader(&ms, 30, 4);
  StreamWriteU32(&ms, 0xAABBCCDD);
  PropertyValue lw(kPropLineWidth);
  lw.value = 40;
  lw.Write(&ms);
  EndRecord(&ms, start, kTagShape);
  Bytes b = Contents(ms);
  RecordPtr r(ReadRecord(b));
  auto* shape = static_cast<ShapeRecord*>(r.get());
  // Only the two known properties remain, and the line width is still 40, so the skip covered
  // exactly the unknown property's 4 payload bytes.
  ASSERT_EQ(shape->properties.Count(), 2u);
  EXPECT_EQ(shape->properties[0]->type, kPropRotation);
  EXPECT_EQ(static_cast<PropertyValue*>(shape->properties[1])->value, 40);
}

namespace {
struct CountingShape : PageShapeObject {
  void SetProperty(const PropertyRecord*) override { applied++; }
  void Bounds(EngineRect*) override {}
  int32_t HasShadow() override { return 0; }
  void ShadowOffset(int32_t* dx, int32_t* dy) const override { *dx = *dy = 0; }
  void Draw(PageView*, PageModelPage*, const EngineRect*, int32_t, int32_t, int32_t) override {}
  int applied = 0;
};
// Counts the objects made by the hook, so a test can tell a reused object from a new one.
int g_made = 0;
PageShapeObject* MakeCountingShape(ShapeRecord* r) {
  if (r->shapeType != 1) return nullptr;
  g_made++;
  auto* s = new CountingShape;
  s->type = r->shapeType;
  s->complete = r->x == 0;  // a record at x = 1 stands for one left half-built
  return s;
}
}  // namespace

TEST(ShapeRecords, FactoryHookMakesTheObjectOnceAndKeepsIt) {
  // The hook is shared by the whole program, so the old one is kept and put back at the end for
  // the tests that follow.
  ShapeFactoryHook old = ShapeFactoryGetHook();
  ShapeRecord rect;
  rect.shapeType = 1;
  ShapeRecord other;
  other.shapeType = 999;
  ShapeFactorySetHook(nullptr);
  EXPECT_EQ(ShapeFactory(&rect), nullptr);  // no shape classes: nothing to draw
  ShapeFactorySetHook(MakeCountingShape);
  g_made = 0;
  PageShapeObject* s = ShapeFactory(&rect);
  ASSERT_NE(s, nullptr);
  // The second call returns the object kept in the record without asking the hook again, so the
  // count stays at 1.
  EXPECT_EQ(ShapeFactory(&rect), s);
  EXPECT_EQ(g_made, 1);
  EXPECT_EQ(ShapeFactory(&other), nullptr);
  // An object that was never completed stays in its record but is not drawn.
  ShapeRecord halfBuilt;
  halfBuilt.shapeType = 1;
  halfBuilt.x = 1;
  EXPECT_EQ(ShapeFactory(&halfBuilt), nullptr);
  EXPECT_NE(halfBuilt.shape, nullptr);
  EXPECT_EQ(ShapeFactory(&halfBuilt), nullptr);
  // One object for rect and one for halfBuilt: the second request for the half-built shape gives
  // null without another attempt to make it.
  EXPECT_EQ(g_made, 2);
  // Properties read after the object exists are handed to it.
  ShapeRecord src;
  ShapeAddProperty(&src, kPropRotation);
  ShapeAddProperty(&src, kPropFlips);
  Bytes b = WriteRecord(&src);
  MemStream ms(b.data(), uint32_t(b.size()));
  uint8_t tag;
  uint32_t len;
  // Read expects the stream to stand at the payload, so the header is consumed first and its
  // length passed on.
  ReadRecordHeader(&ms, &tag, &len);
  rect.Read(&ms, len);
  // The object made earlier survives the read, although src has a different shape type, and
  // receives both properties.
  EXPECT_EQ(static_cast<CountingShape*>(s)->applied, 2);
  ShapeFactorySetHook(old);
}
