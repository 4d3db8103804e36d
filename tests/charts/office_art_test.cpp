// The Office Art reader of sheet drawings: shape and property records, the
// line and fill mappings, complex property data and the blip store.
#include <gtest/gtest.h>

#include "charts/drawings/office_art_reader.h"
#include "memory_reader.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/mem_pool.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_drawing_object.h"
#include "workbook/model/xls_pen.h"

namespace {

constexpr uint16_t kSp = 0xF00A, kOpt = 0xF00B, kSpContainer = 0xF004, kBse = 0xF007;

RecordBytes Sp(uint16_t type, uint32_t flags) { return Art(2, type, kSp, U32(1025) + U32(flags)); }
RecordBytes Opt(const std::vector<RecordBytes>& properties, const RecordBytes& complex = {}) {
  RecordBytes body;
  for (const RecordBytes& p : properties) body = body + p;
  return Art(3, uint16_t(properties.size()), kOpt, body + complex);
}

// Reads one drawing record and keeps the reader for the state's owner.
struct Read {
  explicit Read(const RecordBytes& record) : reader({record}) {
    state = OfficeArtState(&reader);
    SheetOfficeArtRead(state);
  }
  MemoryReader reader;
  XlsDrawingObject* state;
};

int16_t LineStyle(const RecordBytes& record) {
  Read r(record);
  XlsPen pen;
  OfficeArtApplyLine(r.state, &pen);
  return pen.style;
}

TEST(OfficeArtTest, LineProperties) {
  const std::pair<RecordBytes, int16_t> cases[] = {
      // lineColor after lineDashing resets the dashing to solid.
      {Sp(1, 0) + Opt({Property(0x1CE, 1), Property(0x1C0, 0x0000FF)}), 1},
      {Sp(1, 0) + Opt({Property(0x1C0, 0x0000FF), Property(0x1CE, 1)}), 4},
      // Line booleans: use-line (bit 19) set, line (bit 3) clear: no line.
      {Sp(1, 0) + Opt({Property(0x1FF, 1u << 19)}), 255},
      {Sp(1, 0) + Opt({Property(0x1FF, (1u << 19) | 8)}), 1},
      // A picture frame without line properties has no line.
      {Sp(75, 0), 255},
      {Sp(1, 0) + Opt({Property(0x1CE, 10)}), 8},
  };
  for (const auto& [record, style] : cases) EXPECT_EQ(LineStyle(record), style);
}

TEST(OfficeArtTest, ShapeTypeZeroAndFlags) {
  const std::tuple<uint32_t, int32_t, uint8_t, uint8_t> cases[] = {
      {0x00, 206, 0, 0}, {0x01, 209, 0, 0}, {0x40, 206, 1, 0}, {0xC0, 206, 1, 1}};
  for (auto [flags, type, flipH, flipV] : cases) {
    Read r(Sp(0, flags));
    EXPECT_EQ(r.state->shapeType, type);
    EXPECT_EQ(r.state->shapeFlags[6], flipH);
    EXPECT_EQ(r.state->shapeFlags[7], flipV);
  }
}

TEST(OfficeArtTest, SystemColours) {
  // Default palette: index 10 is red (0xFF0000), 8 black.
  Read r(Sp(1, 0) + Opt({Property(0x181, 0x0000FF)}));
  EXPECT_EQ(OfficeArtColorToIndex(r.state, 0x0000FF, 0), 10);
  // 0xF1 without lineColor takes the fill colour.
  EXPECT_EQ(OfficeArtColorToIndex(r.state, 0x100000F1, 0), 10);
  // With lineColor it takes the line colour (green).
  Read g(Sp(1, 0) + Opt({Property(0x181, 0x0000FF), Property(0x1C0, 0x00FF00)}));
  EXPECT_EQ(OfficeArtColorToIndex(g.state, 0x100000F1, 0), 11);
  // A fill colour that names the fill colour resolves without recursion.
  Read self(Sp(1, 0) + Opt({Property(0x181, 0x100000F0)}));
  EXPECT_EQ(OfficeArtColorToIndex(self.state, 0x100000F0, 0), 8);
  // Scheme indexes outside 8-63 give the default; palette flags give 0.
  EXPECT_EQ(OfficeArtColorToIndex(r.state, 0x08000005, 3), 3);
  EXPECT_EQ(OfficeArtColorToIndex(r.state, 0x08000020, 3), 0x20);
  EXPECT_EQ(OfficeArtColorToIndex(r.state, 0x01000020, 3), 0);
}

struct FillCase {
  std::vector<RecordBytes> properties;
  int32_t kind, style, variant;
};

TEST(OfficeArtTest, FillKinds) {
  const FillCase cases[] = {
      {{Property(0x180, 5), Property(0x18D, 0x8000), Property(0x18F, 0x8000)}, 72, 5, 2},
      {{Property(0x180, 5)}, 70, 5, 1},
      {{Property(0x180, 7), Property(0x18C, 50), Property(0x18B, uint32_t(-0x5A0000))}, 67, 2, 4},
      {{Property(0x180, 6), Property(0x18C, 100)}, 74, 6, 1},
      {{Property(0x1BF, 1u << 20)}, 0, 0, 0},
      {{}, 1, 0, 0},
  };
  for (const FillCase& c : cases) {
    Read r(Sp(1, 0) + Opt(c.properties));
    XlsBrush brush;
    OfficeArtApplyFill(r.state, &brush, 0);
    EXPECT_EQ(brush.kind, c.kind);
    EXPECT_EQ(brush.gradientStyle, c.style);
    EXPECT_EQ(brush.gradientVariant, c.variant);
  }
  // fillColor on a picture frame makes its fill solid.
  Read picture(Sp(75, 0) + Opt({Property(0x181, 0x0000FF)}));
  XlsBrush brush;
  OfficeArtApplyFill(picture.state, &brush, 0);
  EXPECT_EQ(brush.kind, 1);
}

// A vertex or segment array: count, allocated count, element size.
RecordBytes ArrayHeader(uint16_t count, uint16_t elementBytes) { return U16(count) + U16(count) + U16(elementBytes); }

TEST(OfficeArtTest, SegmentInfoIsReadByItsElementSize) {
  // Two-byte entries: a move, a line, a curve (one segment each) and the end.
  RecordBytes vertices = ArrayHeader(5, 0xFFF0);
  for (uint16_t c : {0, 0, 100, 0, 100, 50, 50, 100, 0, 100}) vertices = vertices + U16(c);
  RecordBytes segments = ArrayHeader(4, 2) + U16(0x4000) + U16(0x0001) + U16(0x2001) + U16(0x8000);
  Read r(Sp(206, 0) + Opt({Property(0x8145, uint32_t(vertices.size())), Property(0x8146, uint32_t(segments.size()))},
                          vertices + segments));
  ASSERT_EQ(r.state->segmentCount, 2);
  EXPECT_EQ(r.state->segments[0], 1);  // straight
  EXPECT_EQ(r.state->segments[1], 0);  // a cubic over the next three vertices
  EXPECT_EQ(r.state->hasSegments, 1);
  EXPECT_EQ(r.state->vertexCount, 5);
  // Segments of four-byte elements hold their entry in the low half.
  RecordBytes wide = ArrayHeader(3, 4) + U16(0x4000) + U16(0) + U16(0x0002) + U16(0) + U16(0x8000) + U16(0);
  Read w(Sp(206, 0) + Opt({Property(0x8145, uint32_t(vertices.size())), Property(0x8146, uint32_t(wide.size()))},
                          vertices + wide));
  EXPECT_EQ(w.state->segmentCount, 2);
  // Segments that ask for more vertices than there are stop where the
  // vertices end: a small record cannot repeat itself into millions of entries.
  RecordBytes many = ArrayHeader(2001, 2) + U16(0x4000);
  for (int i = 0; i < 2000; i++) many = many + U16(0x1FFF);
  Read m(Sp(206, 0) + Opt({Property(0x8145, uint32_t(vertices.size())), Property(0x8146, uint32_t(many.size()))},
                          vertices + many));
  EXPECT_EQ(m.state->segmentCount, 4);
  EXPECT_EQ(m.state->vertexCount, 5);
}

TEST(OfficeArtTest, VerticesAreCutToTheirBytesAndScaled) {
  // Two 16-bit points claimed as 1000; without segments they join as a
  // closed polyline (a line and the line back).
  RecordBytes data = U16(1000) + U16(1000) + U16(4) + U16(10800) + U16(0) + U16(21600) + U16(10800);
  Read r(Sp(206, 0) + Opt({Property(0x8145, uint32_t(data.size()))}, data));
  ASSERT_EQ(r.state->vertexCount, 3);
  EXPECT_EQ(r.state->segmentCount, 2);
  int32_t count = 0;
  int32_t* points = OfficeArtFreeformPoints(r.state, &count);
  // The three, then the frame of the geometry box.
  ASSERT_EQ(count, 5);
  EXPECT_EQ(points[0], 8192);
  EXPECT_EQ(points[2], 16384);
  EXPECT_EQ(points[3], 8192);
  EXPECT_EQ(points[6], 0);
  EXPECT_EQ(points[9], 16384);
  MemFree(points);
  // A geometry box shifted off the origin: its left edge is x 0.
  Read shifted(Sp(206, 0) + Opt({Property(0x140, 10800), Property(0x142, 32400), Property(0x8145, uint32_t(data.size()))},
                                data));
  points = OfficeArtFreeformPoints(shifted.state, &count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(points[0], 0);
  EXPECT_EQ(points[2], 8192);
  MemFree(points);
  // A geometry box without width keeps the points unscaled.
  Read z(Sp(206, 0) + Opt({Property(0x142, 0), Property(0x8145, uint32_t(data.size()))}, data));
  points = OfficeArtFreeformPoints(z.state, &count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(points[0], 10800);
  MemFree(points);
  // An element size that is neither 4 nor 8: no vertices.
  RecordBytes odd = U16(2) + U16(2) + U16(6) + RecordBytes(12, 0);
  Read f(Sp(206, 0) + Opt({Property(0x8145, uint32_t(odd.size()))}, odd));
  EXPECT_EQ(f.state->vertexCount, 0);
}

TEST(OfficeArtTest, WordArtText) {
  RecordBytes text;
  for (char c : std::string("  Big   text ")) text = text + U16(uint8_t(c));
  text = text + U16(0);
  Read r(Sp(150, 0) + Opt({Property(0x80C0, uint32_t(text.size())), Property(0x0C3, 20u << 16)}, text));
  EXPECT_TRUE(StrEqualsCString(&r.state->effectText, "Big text"));
  EXPECT_EQ(r.state->effectSize, 20);
}

// Engine-heap blocks in use, over every pool.
int32_t BlocksInUse() {
  int32_t used = 0;
  for (int i = -1; i <= 7; i++)
    if (const MemPool* pool = MemPoolGet(i)) used += PoolWalk(pool).usedCount;
  return used;
}

TEST(OfficeArtTest, TextsOfEveryShapeAreFreed) {
  RecordBytes name;
  for (char c : std::string("picture")) name = name + U16(uint8_t(c));
  const RecordBytes shape = Sp(75, 0) + Opt({Property(0x8105, uint32_t(name.size())),
                                             Property(0x80C0, uint32_t(name.size()))},
                                            name + name);
  const int32_t before = BlocksInUse();
  {
    // Two shapes in one record, then the next record read by the same state:
    // each text read replaces the one before, and the reset drops the last.
    Read r(shape + shape);
    EXPECT_TRUE(StrEqualsCString(&r.state->pictureName, "picture"));
    SheetOfficeArtRead(r.state);
    EXPECT_EQ(StrLength(&r.state->pictureName), 0);
  }
  EXPECT_EQ(BlocksInUse(), before);
}

RecordBytes Bse(uint16_t blipType, uint16_t instance, const RecordBytes& picture) {
  RecordBytes fixed = RecordBytes{6, 6} + RecordBytes(16, 0) + U16(0) + U32(0) + U32(1) + U32(0) + RecordBytes{0, 0} +
                      RecordBytes{0, 0};
  RecordBytes blip = picture.empty() ? RecordBytes{} : Art(0, instance, blipType, picture);
  return Art(2, 0, kBse, fixed + blip);
}

TEST(OfficeArtTest, BlipStore) {
  RecordBytes jpegHeader(17, 0xAA), metaHeader(50, 0xBB);
  RecordBytes jpeg = jpegHeader + RecordBytes{0xFF, 0xD8, 0xFF};
  RecordBytes wmf = metaHeader + RecordBytes{1, 2, 3, 4};
  RecordBytes store = Art(15, 0, 0xF001, Bse(0xF01D, 0x46A, jpeg) + Bse(0xF018, 0, {}) + Bse(0xF01B, 0x216, wmf) +
                                             Bse(0xF01D, 0x123, jpeg));
  RecordBytes dgg = Art(15, 0, 0xF000, store);
  MemoryReader reader({dgg});
  SheetOfficeArtRead(OfficeArtState(&reader));
  XlsDocument* doc = reader.Doc();
  ASSERT_EQ(doc->pictures.Count(), 4);
  auto* first = static_cast<XlsBlip*>(doc->pictures.At(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->instance, 0x46A);
  ASSERT_EQ(first->length, 3u);
  EXPECT_EQ(first->data[0], 0xFF);
  EXPECT_EQ(doc->pictures.At(1), nullptr);  // a BSE of 36 bytes
  auto* meta = static_cast<XlsBlip*>(doc->pictures.At(2));
  ASSERT_NE(meta, nullptr);
  ASSERT_EQ(meta->length, 4u);
  EXPECT_EQ(meta->data[0], 1);
  EXPECT_EQ(doc->pictures.At(3), nullptr);  // not a picture instance
}

TEST(OfficeArtTest, LengthsBeyondTheRecordStopTheRead) {
  // A BSE whose blip claims far more than the record holds.
  RecordBytes bse = Bse(0xF01D, 0x46A, RecordBytes(20, 1));
  bse[bse.size() - 20 - 4] = 0xFF;
  bse[bse.size() - 20 - 3] = 0xFF;
  bse[bse.size() - 20 - 2] = 0xFF;
  MemoryReader reader({Art(15, 0, 0xF000, Art(15, 0, 0xF001, bse))});
  SheetOfficeArtRead(OfficeArtState(&reader));
  EXPECT_LE(reader.Doc()->pictures.Count(), 1);
  // An unknown record longer than what is left.
  Read r(Sp(1, 0) + U16(0) + U16(0xF011) + U32(1000) + RecordBytes(4, 0));
  EXPECT_EQ(r.state->shapeType, 1);
}

TEST(OfficeArtTest, GroupsAndAnchors) {
  RecordBytes anchor = U16(0) + U16(1) + U16(100) + U16(2) + U16(50) + U16(3) + U16(200) + U16(4) + U16(60);
  RecordBytes shape = Art(15, 0, kSpContainer, Sp(1, 0x02) + Art(0, 0, 0xF010, anchor));
  Read r(Art(15, 0, 0xF003, Art(15, 0, kSpContainer, Sp(0, 0x01)) + shape));
  EXPECT_EQ(r.reader.anchorFirstColumn, 1);
  EXPECT_EQ(r.reader.anchorFirstColumnOffset, 100);
  EXPECT_EQ(r.reader.anchorLastRow, 4);
  EXPECT_EQ(r.reader.anchorLastRowOffset, 60);
  EXPECT_EQ(r.state->child, 1);
  EXPECT_EQ(r.state->groupBytesLeft, 0);
}

TEST(OfficeArtTest, ShadowProperties) {
  Read none(Sp(1, 0) + Opt({Property(0x200, 7)}));
  EXPECT_EQ(none.state->shadow->kind, -1);
  Read offset(Sp(1, 0) + Opt({Property(0x23F, 2), Property(0x205, 914400)}));
  EXPECT_EQ(offset.state->shadow->kind, 0);
  EXPECT_EQ(offset.state->shadow->offsetX, 1440);
}

}  // namespace
