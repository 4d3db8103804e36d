// Short and long payloads: fields a payload does not hold whole keep their
// values at construction; longer payloads are read as far as known and the
// record after them is untouched.
#include <gtest/gtest.h>

#include <memory>

#include "pm_fixtures.h"

using namespace pmtest;

namespace {

// The deleter takes the base pointer, so one deleter type serves owners of PageRecord and of the
// derived records that ReadAs returns.
struct RecordDeleter {
  void operator()(PageRecord* r) const { delete r; }
};
using RecordPtr = std::unique_ptr<PageRecord, RecordDeleter>;

// The record cut (or padded with 0xEE) to n payload bytes, header fixed.
Bytes WithPayload(Bytes full, uint32_t n) {
  // The first four bytes are the record header: a 24-bit little-endian payload length, then the
  // tag in b[3]. The tag is kept and the length rewritten to n, so a reader sees a well-formed
  // record that is merely shorter or longer. With n = 300 the length bytes become 2C 01 00.
  Bytes b(full.begin(), full.begin() + 4);
  for (uint32_t i = 0; i < n; i++) b.push_back(4 + i < full.size() ? full[4 + i] : 0xEE);
  b[0] = uint8_t(n);
  b[1] = uint8_t(n >> 8);
  b[2] = uint8_t(n >> 16);
  return b;
}

// The cast is unchecked: T has to match the tag in b. The returned pointer owns the record.
template <class T>
std::unique_ptr<T, RecordDeleter> ReadAs(const Bytes& b) {
  return std::unique_ptr<T, RecordDeleter>(static_cast<T*>(ReadRecord(b)));
}

}  // namespace

// The link index takes payload bytes 14 and 15, mirrorX byte 16 and mirrorY byte 17. At n = 15
// only half of the link is there, so it stays -1 instead of taking one byte; at 16 it reads 1. At
// 25 the fields read as they do at 18.
TEST(ShortPayloads, ImageRecordTakesOnlyWholeFields) {
  Bytes full = WriteRecord(RecordPtr(MakeImage()).get());
  struct Case {
    uint32_t n;
    int16_t link;
    uint8_t mx, my;
  } cases[] = {{14, -1, 0, 0}, {15, -1, 0, 0}, {16, 1, 0, 0}, {17, 1, 1, 0}, {18, 1, 1, 1}, {25, 1, 1, 1}};
  for (const Case& c : cases) {
    auto r = ReadAs<ImageRecord>(WithPayload(full, c.n));
    EXPECT_EQ(r->imageIndex, 3) << c.n;
    EXPECT_EQ(r->linkIndex, c.link) << c.n;
    EXPECT_EQ(r->mirrorX, c.mx) << c.n;
    EXPECT_EQ(r->mirrorY, c.my) << c.n;
  }
  // At 19 bytes the picture's image index is whole but its link index is not, so the link keeps
  // -1.
  auto pic = ReadAs<PagePictureRecord>(WithPayload(WriteRecord(RecordPtr(MakePagePicture()).get()), 19));
  EXPECT_EQ(pic->imageIndex, 2);
  EXPECT_EQ(pic->linkIndex, -1);
}

// A box too short to hold its extents takes them from its own width and height, here 300 and 400,
// while the other absent fields keep their constructed values: 255 for the alpha, 0 for the
// category and -1 for the link.
TEST(ShortPayloads, BoxExtentsFallBackToTheBoxSize) {
  Bytes full = WriteRecord(RecordPtr(MakeBox(1)).get());
  auto b15 = ReadAs<BoxRecord>(WithPayload(full, 15));
  EXPECT_EQ(b15->extentX, 300);
  EXPECT_EQ(b15->extentY, 400);
  EXPECT_EQ(b15->fillAlpha, 255);
  EXPECT_EQ(b15->category, 0);
  EXPECT_EQ(b15->linkIndex, -1);
  // Only the link fits: the extents are not read from what follows.
  auto b20 = ReadAs<BoxRecord>(WithPayload(full, 20));
  EXPECT_EQ(b20->linkIndex, 3);
  EXPECT_EQ(b20->extentX, 300);
  EXPECT_EQ(b20->extentY, 400);
  EXPECT_EQ(b20->fillAlpha, 255);
  // With 26 bytes both extents and the alpha are whole. The height extent of 70000 would not fit
  // in 16 bits, so it also shows that the extents are read wider than that.
  auto b26 = ReadAs<BoxRecord>(WithPayload(full, 26));
  EXPECT_EQ(b26->extentY, 70000);
  EXPECT_EQ(b26->fillAlpha, 128);
  EXPECT_EQ(b26->category, 0);

  // The fallback is not limited to cut payloads: a box written in full with its extents never set
  // also comes back with its width and height as extents.
  BoxRecord zero;
  zero.width = 12;
  zero.height = 34;
  auto bz = ReadAs<BoxRecord>(WriteRecord(&zero));
  EXPECT_EQ(bz->extentX, 12);
  EXPECT_EQ(bz->extentY, 34);
}

TEST(ShortPayloads, TextBlockWithoutTrailingFieldsKeepsDefaults) {
  RecordPtr src(MakeTextBlock());
  Bytes full = WriteRecord(src.get());
  // The size of the three runs: each has four bytes of its own, and the first two carry 22 and 16
  // bytes more, the last none, so s = 26 + 20 + 4 = 50. The runs start at payload byte 14, so a
  // payload of 14 + s ends right behind them. If MakeTextBlock changes its runs, this sum has to
  // follow.
  uint32_t s = (4 + 22) + (4 + 16) + 4;
  auto t = ReadAs<TextBlockRecord>(WithPayload(full, 14 + s));
  EXPECT_EQ(t->runs.Count(), 3u);
  EXPECT_EQ(t->linkIndex, -1);
  EXPECT_EQ(t->scale, 1000);
  EXPECT_EQ(t->spans.Count(), 0u);
  EXPECT_EQ(t->rotation, 0);
  EXPECT_EQ(t->centreX, 0);
  // Up to the scale: the rest stays at construction.
  uint32_t upToScale = 14 + s + 2 + 2 + 12 + 1 + 2;
  // The 19 bytes added to 14 + s include 12 for the two spans, six each, and end with the two
  // bytes of the scale; the category behind them is cut off.
  auto u = ReadAs<TextBlockRecord>(WithPayload(full, upToScale));
  EXPECT_EQ(u->spans.Count(), 2u);
  EXPECT_EQ(u->rightToLeft, 1);
  EXPECT_EQ(u->scale, 900);
  EXPECT_EQ(u->category, 0);
  // The rotation centre comes as a pair or not at all.
  auto v = ReadAs<TextBlockRecord>(WithPayload(full, uint32_t(full.size() - 4 - 1)));
  EXPECT_EQ(v->spare, 7);
  EXPECT_EQ(v->centreX, 0);
  EXPECT_EQ(v->centreY, 0);
}

// The run count is one byte at payload offset 13 of a text block, the item count one byte at
// offset 12 of a text line. With the top bit set the reader makes an empty list; it does not try
// to read 128 or 255 entries from the bytes that follow.
TEST(ShortPayloads, RunAndItemCountsOf128AndAboveGiveNothing) {
  RecordPtr src(MakeTextBlock());
  Bytes b = WriteRecord(src.get());
  b[4 + 13] = 0x80;
  auto t = ReadAs<TextBlockRecord>(b);
  EXPECT_EQ(t->runs.Count(), 0u);
  RecordPtr line(MakeTextLine());
  Bytes l = WriteRecord(line.get());
  l[4 + 12] = 0xFF;
  auto tl = ReadAs<TextLineRecord>(l);
  EXPECT_EQ(tl->items.Count(), 0u);
}

TEST(ShortPayloads, LongerPayloadsAreReadAsFarAsKnownAndTheNextRecordIsIntact) {
  RecordPtr a(MakeLinkArea()), b(MakeImage());
  // A link area's known payload is 14 bytes, so the padding makes up the other 26. The header
  // claims all 40, which is how the parser finds the start of the image record.
  Bytes first = WithPayload(WriteRecord(a.get()), 40);  // 26 unknown bytes
  Bytes second = WriteRecord(b.get());
  Bytes list = first;
  list.insert(list.end(), second.begin(), second.end());
  MemStream ms(list.data(), uint32_t(list.size()));
  PageModelPage page;
  // The returned count covers headers and the padding too, so it equals the whole list. Writing
  // the second record again and comparing bytes shows that no padding leaked into it.
  EXPECT_EQ(PageRecordParser(&page, &ms, uint32_t(list.size())), list.size());
  ASSERT_EQ(page.records.Count(), 2u);
  EXPECT_EQ(static_cast<LinkAreaRecord*>(page.records[0])->linkIndex, 6);
  EXPECT_EQ(WriteRecord(page.records[1]), second);
}

TEST(ShortPayloads, GridPartsTakeOnlyWholeFields) {
  // ':' of an information record cut to n bytes and a '<' cut to m bytes,
  // followed by a whole '<'.
  auto grid = [](uint32_t n, uint32_t m) {
    // The two row records are equal and hold different values in their two size fields, 99 in the
    // 16-bit one and 0x01020304 in the 32-bit one, so the size that is read back tells which field
    // it came from.
    GridRecord src;
    src.defaultColumnWidth = 800;
    src.fixedPage = 1;
    src.zeroDefault = 1;
    RowColInfo r{kRowColRow, 1, 2, 99, 7, 1, 0x01020304};
    src.rowCols.Append(r);
    src.rowCols.Append(r);
    Bytes full = WriteRecord(&src);
    // full: ':' hdr, ';' hdr + 19, '<' hdr + 18, '<' hdr + 18, rows none, '?' empty
    Bytes info(full.begin() + 4, full.begin() + 4 + 23);
    Bytes rc(full.begin() + 27, full.begin() + 27 + 22);
    Bytes out = {0, 0, 0, kTagGrid};
    // WithPayload sets the lengths of the nested records; the outer length is unknown until they
    // are joined and is filled in below. Its third byte can stay 0 because the parts come to at
    // most 23 + 22 + 22 = 67 bytes.
    Bytes i2 = WithPayload(info, n), r2 = WithPayload(rc, m);
    out.insert(out.end(), i2.begin(), i2.end());
    out.insert(out.end(), r2.begin(), r2.end());
    out.insert(out.end(), rc.begin(), rc.end());
    uint32_t len = uint32_t(out.size() - 4);
    out[0] = uint8_t(len);
    out[1] = uint8_t(len >> 8);
    return std::unique_ptr<GridRecord, RecordDeleter>(static_cast<GridRecord*>(ReadRecord(out)));
  };
  // fixedPage is payload byte 17 of the information and zeroDefault byte 18, so 17 bytes hold
  // neither, 18 the first and 19 both. The second row record is whole each time: reading its
  // 32-bit size shows that the cut one before it did not shift the walk.
  auto g = grid(17, 14);
  EXPECT_EQ(g->defaultColumnWidth, 800);
  EXPECT_EQ(g->fixedPage, 0);
  EXPECT_EQ(g->zeroDefault, 0);
  ASSERT_EQ(g->rowCols.Count(), 2u);
  EXPECT_EQ(g->rowCols[0].size, 99u);
  EXPECT_EQ(g->rowCols[1].size, 0x01020304u);
  g = grid(18, 15);
  EXPECT_EQ(g->fixedPage, 1);
  EXPECT_EQ(g->zeroDefault, 0);
  EXPECT_EQ(g->rowCols[0].size, 99u) << "a 15-byte '<' holds no 32-bit size";
  g = grid(19, 17);
  EXPECT_EQ(g->zeroDefault, 1);
  EXPECT_EQ(g->rowCols[0].size, 99u);
  // Only at its full 18 bytes does a row record hold the 32-bit size, which then replaces the
  // 16-bit one.
  g = grid(19, 18);
  EXPECT_EQ(g->rowCols[0].size, 0x01020304u);
}

// The optional part of a cell format comes in three groups, each taken whole or not at all: the
// background ends at byte 37, the diagonal fields at 43 and the last values at 46. At n = 45 two
// of the last group's three bytes are present, yet value16 stays 0.
TEST(ShortPayloads, CellFormatsReadTheirGroupsWhole) {
  CellFormatRecord f;
  CellFormatInitDefault(&f);
  f.fillBackground = 0x445566;
  f.diagonalStyle = 4;
  f.diagonalFlags = 3;
  f.diagonalColour = 0x778899;
  f.value16 = 90;
  f.value8 = 1;
  Bytes full = WriteWith([&](EngineStream* s) { CellFormatWrite(&f, s); });
  struct Case {
    uint32_t n;
    bool bg, diag, tail;
  } cases[] = {{33, false, false, false}, {36, false, false, false}, {37, true, false, false},
               {38, true, false, false},  {42, true, false, false},  {43, true, true, false},
               {45, true, true, false},   {46, true, true, true}};
  for (const Case& c : cases) {
    Bytes b = WithPayload(full, c.n);
    MemStream ms(b.data(), uint32_t(b.size()));
    PageModelDocument doc;
    // The record is read as a document header that consists of this one record; its tag, which
    // WithPayload keeps, is what brings it into cellFormats.
    ReadDocumentHeader(&doc, &ms, uint32_t(b.size()));
    ASSERT_EQ(doc.cellFormats.Count(), 1u);
    const CellFormatRecord& r = doc.cellFormats[0];
    EXPECT_EQ(r.fillBackground, c.bg ? 0x445566u : 0u) << c.n;
    EXPECT_EQ(r.diagonalColour, c.diag ? 0x778899u : 0u) << c.n;
    EXPECT_EQ(r.diagonalStyle, c.diag ? 4 : 0) << c.n;
    EXPECT_EQ(r.value16, c.tail ? 90 : 0) << c.n;
  }
}

// The payload is 17 bytes: width and height in the first 8, the mask in byte 8, the background in
// bytes 9 to 12 and the master id in 13 to 16. The expected 7, 0xFFFFFFFF and -1 are the values at
// construction, which stay wherever a field is cut.
TEST(ShortPayloads, PageHeaderFields) {
  PageHeaderRecord h;
  h.width = 100;
  h.height = 200;
  h.masterMask = 1;
  h.background = 0x123456;
  h.masterId = 9;
  Bytes full = WriteWith([&](EngineStream* s) { h.Write(s); });
  EXPECT_EQ(full.size(), 21u);
  struct Case {
    uint32_t n;
    uint8_t mask;
    uint32_t bg;
    int32_t id;
  } cases[] = {{8, 7, 0xFFFFFFFF, -1}, {9, 1, 0xFFFFFFFF, -1}, {12, 1, 0xFFFFFFFF, -1},
               {13, 1, 0x123456, -1},  {16, 1, 0x123456, -1},  {17, 1, 0x123456, 9}};
  for (const Case& c : cases) {
    Bytes b = WithPayload(full, c.n);
    MemStream ms(b.data(), uint32_t(b.size()));
    PageHeaderRecord r;
    // Read returns the header plus the whole declared payload even when the last field is
    // incomplete: for n = 12 that is 16, although three bytes of the background go unused.
    EXPECT_EQ(r.Read(&ms), 4 + c.n);
    EXPECT_EQ(r.height, 200u);
    EXPECT_EQ(r.masterMask, c.mask) << c.n;
    EXPECT_EQ(r.background, c.bg) << c.n;
    EXPECT_EQ(r.masterId, c.id) << c.n;
  }
}

// The opacity is the last of 61 bytes; with 60 it stays at 255.
TEST(ShortPayloads, ShadowOpacityOnlyFromAFullPayload) {
  PropertyShadow sh;
  sh.opacity = 3;
  Bytes full = WriteWith([&](EngineStream* s) { sh.Write(s); });
  for (uint32_t n : {60u, 61u}) {
    Bytes b = WithPayload(full, n);
    MemStream ms(b.data(), uint32_t(b.size()));
    // Read is given the payload length and starts behind the header, so the test steps over the
    // four header bytes itself. Afterwards the stream has to stand at the end of the payload for
    // either length.
    ms.SetPosition(4);
    PropertyShadow r;
    r.Read(&ms, n);
    EXPECT_EQ(r.opacity, n == 61 ? 3 : 255);
    EXPECT_EQ(ms.Tell(), 4 + n);
  }
}
