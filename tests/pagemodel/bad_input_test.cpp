// Untrusted page files: counts and lengths that do not fit what is left of
// their payload or entry are refused before anything is allocated or read.
#include <gtest/gtest.h>

#include <memory>

#include "pm_fixtures.h"
#include "support/byte_mutations.h"

using namespace pmtest;

namespace {

struct RecordDeleter {
  void operator()(PageRecord* r) const { delete r; }
};
using RecordPtr = std::unique_ptr<PageRecord, RecordDeleter>;

// A record of the tag with the payload the callback writes.
template <class F>
Bytes Record(uint8_t tag, F payload) {
  return WriteWith([&](EngineStream* s) {
    uint32_t p = BeginRecord(s);
    payload(s);
    EndRecord(s, p, tag);
  });
}

void Head(EngineStream* s) {
  for (int i = 0; i < 3; i++) StreamWriteU32(s, 0x01010101);
}

// The records of a list made of the given records, read through the parser.
std::vector<Bytes> ParseList(std::initializer_list<Bytes> parts, PageModelPage* page) {
  Bytes list;
  for (const Bytes& p : parts) list.insert(list.end(), p.begin(), p.end());
  MemStream ms(list.data(), uint32_t(list.size()));
  PageRecordParser(page, &ms, uint32_t(list.size()));
  return RecordBytes(page);
}

struct Loaded {
  PageModelDocument doc;
  int32_t ok = 0;
};

// Reads a whole page file from memory.
std::unique_ptr<Loaded> LoadFromMemory(Bytes data) {
  auto out = std::make_unique<Loaded>();
  auto* ms = new MemStream(nullptr, uint32_t(data.size()));
  if (!data.empty()) std::memcpy(ms->block, data.data(), data.size());
  PageFile* pf = PageFileOpenStream(ms);
  out->ok = PageFileLoadDocument(pf, &out->doc);
  delete pf;
  return out;
}

Bytes SampleFile() {
  PageModelDocument doc;
  FillTables(&doc);
  for (int i = 0; i < 3; i++) FillPage(DocAppendNewPage(&doc), i, i == 1);
  auto* r = new PageModelPage;
  FillPage(r, 9);
  doc.residentPages.Append(r);
  return WriteWith([&](EngineStream* s) { SaveDocument(&doc, s); });
}

}  // namespace

TEST(BadInput, PathPointCountsBeyondThePayloadLeaveThePathEmpty) {
  RecordPtr next(MakeImage());
  Bytes good = WriteRecord(next.get());
  // Polygon counts that claim 65535 x 65535 points (the byte total wraps 32
  // bits) in a payload of a few bytes.
  Bytes huge = Record(kTagGraphics, [](EngineStream* s) {
    Head(s);
    StreamWriteU16(s, 3);
    StreamWriteU8(s, 0);
    StreamWriteU8(s, 1);
    StreamWriteU16(s, 0xFFFF);
    for (int i = 0; i < 4; i++) StreamWriteU16(s, 0xFFFF);
  });
  // Counts that fit, points that do not.
  Bytes shortPoints = Record(kTagGraphics, [](EngineStream* s) {
    Head(s);
    StreamWriteU32(s, 0);
    StreamWriteU16(s, 2);
    StreamWriteU16(s, 3);
    StreamWriteU16(s, 3);
    for (int i = 0; i < 5; i++) StreamWriteU32(s, 7);  // 5 points' worth of bytes, 6 announced
  });
  PageModelPage page;
  ParseList({huge, shortPoints, good}, &page);
  ASSERT_EQ(page.records.Count(), 3u);
  for (int i = 0; i < 2; i++) {
    auto* g = static_cast<GraphicsRecord*>(page.records[uint32_t(i)]);
    EXPECT_EQ(g->pointCounts.Count(), 0u);
    EXPECT_EQ(g->points.Count(), 0u);
    EXPECT_EQ(g->fillAlpha, 255);
  }
  EXPECT_EQ(WriteRecord(page.records[2]), good);
}

TEST(BadInput, TextCountsBeyondThePayloadGiveNoText) {
  Bytes block = Record(kTagTextBlock, [](EngineStream* s) {
    Head(s);
    StreamWriteU8(s, 0);
    StreamWriteU8(s, 2);
    StreamWriteU16(s, 0);
    StreamWriteU16(s, 2);  // 2 units
    StreamWriteU32(s, 0x00420041);
    StreamWriteU16(s, 0);
    StreamWriteU16(s, 0xFFFF);  // 65535 units in what is left
  });
  Bytes spans = Record(kTagTextBlock, [](EngineStream* s) {
    Head(s);
    StreamWriteU16(s, 0);  // alignment, no runs
    StreamWriteU16(s, 0xFFFF);
    StreamWriteU16(s, 0x4000);  // 16384 spans
    StreamWriteU32(s, 0);
  });
  Bytes line = Record(kTagTextLine, [](EngineStream* s) {
    Head(s);
    StreamWriteU8(s, 1);
    StreamWriteU16(s, 0x7FFF);  // glyphs
    StreamWriteU32(s, 0);
    StreamWriteU32(s, 0);
  });
  Bytes note = Record(kTagTextNote, [](EngineStream* s) {
    StreamWriteU32(s, 0);
    StreamWriteU32(s, 0);
    StreamWriteU16(s, 0xFFFF);
  });
  PageModelPage page;
  ParseList({block, spans, line, note}, &page);
  ASSERT_EQ(page.records.Count(), 4u);
  EXPECT_EQ(static_cast<TextBlockRecord*>(page.records[0])->runs.Count(), 0u);
  EXPECT_EQ(static_cast<TextBlockRecord*>(page.records[1])->spans.Count(), 0u);
  EXPECT_EQ(static_cast<TextLineRecord*>(page.records[2])->items.Count(), 0u);
  EXPECT_EQ(static_cast<TextNoteRecord*>(page.records[3])->text.Count(), 0u);
}

TEST(BadInput, GridCountsAreCutToWhatThePayloadHolds) {
  Bytes grid = Record(kTagGrid, [](EngineStream* s) {
    uint32_t p = BeginRecord(s);
    for (int i = 0; i < 13; i++) StreamWriteU8(s, 0);
    StreamWriteU32(s, 0xFFFFFFFF);  // row count
    StreamWriteU16(s, 0);
    EndRecord(s, p, kTagGridInfo);
    p = BeginRecord(s);
    StreamWriteU16(s, 0xFFFF);  // cells in this row
    uint32_t c = BeginRecord(s);
    StreamWriteU16(s, 1);
    StreamWriteU16(s, 0xFFFF);  // text units
    StreamWriteU8(s, 0);
    EndRecord(s, c, kTagGridCell);
    c = BeginRecord(s);
    StreamWriteU16(s, 2);
    StreamWriteU16(s, 0);
    StreamWriteU8(s, 0);
    StreamWriteU32(s, 0x40000000);  // run pairs
    EndRecord(s, c, kTagGridCell);
    EndRecord(s, p, kTagGridRow);
  });
  PageModelPage page;
  ParseList({grid}, &page);
  ASSERT_EQ(page.records.Count(), 1u);
  auto* g = static_cast<GridRecord*>(page.records[0]);
  EXPECT_GE(g->rowCount, 1u);
  EXPECT_LE(g->rowCount, 7u) << "no more row slots than 4-byte headers fit in what follows";
  EXPECT_EQ(g->rows.Count(), g->rowCount);
  ASSERT_NE(g->rows[0], nullptr);
  ASSERT_EQ(g->rows[0]->cells.Count(), 2u);
  EXPECT_EQ(PmStrLength(&g->rows[0]->cells[0]->text), 0u);
  EXPECT_EQ(g->rows[0]->cells[1]->runPairs, nullptr);
}

TEST(BadInput, ShapePropertyCountsBeyondTheirPayload) {
  Bytes shape = Record(kTagShape, [](EngineStream* s) {
    for (int i = 0; i < 20; i++) StreamWriteU8(s, 0);
    uint32_t p = BeginRecord(s);
    StreamWriteU8(s, 1);
    StreamWriteU16(s, 0xFFFF);  // points
    EndRecord(s, p, kPropPoints);
    p = BeginRecord(s);
    StreamWriteU16(s, 0xFFFF);  // values
    EndRecord(s, p, kPropValueList);
    p = BeginRecord(s);
    for (int i = 0; i < 76; i++) StreamWriteU8(s, 0);
    StreamWriteU16(s, 0xFFFF);  // text units
    EndRecord(s, p, kPropText);
    p = BeginRecord(s);
    for (int i = 0; i < 22; i++) StreamWriteU8(s, 0);
    StreamWriteU16(s, 0xFFFF);  // gradient stops
    StreamWriteU32(s, 0);
    EndRecord(s, p, kPropGradientStops);
    WriteRecordHeader(s, kPropRotation, 0xFFFFFF);  // longer than the shape
  });
  PageModelPage page;
  ParseList({shape}, &page);
  ASSERT_EQ(page.records.Count(), 1u);
  auto* sh = static_cast<ShapeRecord*>(page.records[0]);
  ASSERT_EQ(sh->properties.Count(), 4u);
  EXPECT_EQ(static_cast<PropertyPoints*>(sh->properties[0])->points.Count(), 0u);
  EXPECT_EQ(static_cast<PropertyValueList*>(sh->properties[1])->values.Count(), 0u);
  EXPECT_EQ(static_cast<PropertyText*>(sh->properties[2])->text.Count(), 0u);
  EXPECT_EQ(static_cast<PropertyGradientStops*>(sh->properties[3])->stops.Count(), 0u);
}

TEST(BadInput, DocumentRecordAndBlobLengthsBeyondTheirPayload) {
  Bytes entry = WriteWith([](EngineStream* s) {
    uint32_t p = BeginRecord(s);
    StreamWriteU8(s, 12);
    for (int i = 0; i < 3; i++) StreamWriteU16(s, 1);
    StreamWriteU16(s, 0xFFFF);  // encoding name units
    EndRecord(s, p, kTagDocInfo);
    p = BeginRecord(s);
    StreamWriteU8(s, 8);
    StreamWriteU16(s, 0x8000);  // string units
    EndRecord(s, p, kTagString);
    p = BeginRecord(s);
    StreamWriteU16(s, 8);
    StreamWriteU16(s, 8);
    StreamWriteU16(s, 0xFFFF);  // bitmap bytes
    EndRecord(s, p, kTagGlyphBitmap);
    p = BeginRecord(s);
    StreamWriteU16(s, 3);  // three pictures announced, one there
    uint32_t q = BeginRecord(s);
    StreamWriteU32(s, 0xFFFFFFF0);  // blob bytes
    EndRecord(s, q, kTagBlob);
    EndRecord(s, p, kTagSharedPictures);
    WriteRecordHeader(s, kTagLineStyle, 0x00FFFFFF);  // cut off by the entry's end
  });
  PageModelDocument doc;
  MemStream ms(entry.data(), uint32_t(entry.size()));
  ReadDocumentHeader(&doc, &ms, uint32_t(entry.size()));
  EXPECT_EQ(doc.info.sourceKind, 12);
  EXPECT_EQ(PmStrLength(&doc.info.encoding), 0u);
  ASSERT_EQ(doc.strings.Count(), 1u);
  EXPECT_EQ(PmStrLength(&doc.strings[0]->text), 0u);
  ASSERT_EQ(doc.glyphs.Count(), 1u);
  EXPECT_EQ(doc.glyphs[0]->bits.Count(), 0u);
  ASSERT_EQ(doc.sharedPictures.Count(), 1u);
  EXPECT_EQ(doc.sharedPictures[0]->data, nullptr);
  EXPECT_EQ(doc.lineStyles.Count(), 0u);
}

TEST(BadInput, EntrySizesBeyondTheFileGiveNoEntry) {
  Bytes file = SampleFile();
  // The first entry (the document entry) claims more stored bytes than the
  // file has, then a size that wraps a 32-bit offset.
  for (uint32_t stored : {uint32_t(file.size()), 0xFFFFFFF0u}) {
    Bytes bad = file;
    bad[34 + 6] = uint8_t(stored);
    bad[34 + 7] = uint8_t(stored >> 8);
    bad[34 + 8] = uint8_t(stored >> 16);
    bad[34 + 9] = uint8_t(stored >> 24);
    auto loaded = LoadFromMemory(bad);
    EXPECT_EQ(loaded->ok, 0);
    EXPECT_EQ(loaded->doc.pages.Count(), 0u);
  }
  // An inflated length that no deflate stream of the stored size gives: the
  // stored bytes are handed over as they are (and parse as nothing).
  Bytes bad = file;
  bad[34 + 10] = bad[34 + 11] = bad[34 + 12] = 0xFF;
  bad[34 + 13] = 0x7F;
  auto loaded = LoadFromMemory(bad);
  EXPECT_EQ(loaded->ok, 1);
  EXPECT_EQ(loaded->doc.pages.Count(), 3u);
  // A header length beyond the file: no entries at all.
  bad = file;
  bad[0] = bad[1] = 0xFF;
  EXPECT_EQ(LoadFromMemory(bad)->ok, 0);
}

TEST(BadInput, PageSubEntrySizesBeyondTheBody) {
  PageModelPage src;
  FillPage(&src, 1, true);  // records compressed
  Bytes body = PageBytes(&src);
  MemStream probe(body.data(), uint32_t(body.size()));
  probe.SetPosition(21);
  EntryHeader h;
  ReadEntryHeader(&probe, &h);
  ASSERT_LT(h.storedSize, h.length);
  // Stated length beyond any inflation of the stored bytes: dropped.
  Bytes bad = body;
  bad[21 + 10] = bad[21 + 11] = bad[21 + 12] = 0xFF;
  bad[21 + 13] = 0x3F;
  PageModelPage a;
  MemStream ms(bad.data(), uint32_t(bad.size()));
  PageRead(&a, &ms, uint32_t(bad.size()));
  EXPECT_EQ(a.records.Count(), 0u);
  EXPECT_EQ(a.images.Count(), 2u) << "the sub-entries after it are read";
  // Stored size beyond the body: reading stops there.
  bad = body;
  bad[21 + 9] = 0x10;
  PageModelPage b;
  MemStream ms2(bad.data(), uint32_t(bad.size()));
  PageRead(&b, &ms2, uint32_t(bad.size()));
  EXPECT_EQ(b.records.Count(), 0u);
  EXPECT_EQ(b.images.Count(), 0u);
  // A page header whose payload runs past the body.
  bad = body;
  bad[2] = 0x7F;
  PageModelPage c;
  MemStream ms3(bad.data(), uint32_t(bad.size()));
  EXPECT_EQ(PageRead(&c, &ms3, uint32_t(bad.size())), bad.size());
  EXPECT_EQ(c.records.Count(), 0u);
}

TEST(BadInput, EveryTruncationOfAFileReadsCleanly) {
  Bytes file = SampleFile();
  auto read = [](const Bytes& cut) { EXPECT_LE(LoadFromMemory(cut)->doc.pages.Count(), 3u); };
  ReplayDamaged(file, {.cutEvery = 1, .cutTo = 600}, read);
  ReplayDamaged(file, {.cutEvery = 13, .cutFrom = 600}, read);
  EXPECT_EQ(LoadFromMemory(file)->doc.pages.Count(), 3u);
}

TEST(BadInput, DamagedBytesReadCleanly) {
  Bytes file = SampleFile();
  ReplayDamaged(file, {.flippedCopies = 150, .bitsFlipped = 4, .changedCopies = 150, .bytesChanged = 8, .seed = 1234},
                [](const Bytes& bad) {
                  auto loaded = LoadFromMemory(bad);
                  // Whatever was read writes out and reads back to the same bytes.
                  Bytes once = WriteWith([&](EngineStream* s) { SaveDocument(&loaded->doc, s); });
                  auto again = LoadFromMemory(once);
                  Bytes twice = WriteWith([&](EngineStream* s) { SaveDocument(&again->doc, s); });
                  ASSERT_EQ(once, twice);
                });
}
