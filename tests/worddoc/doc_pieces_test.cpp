// The piece table: CLX walk, CP lookup and text across pieces.
#include <gtest/gtest.h>

#include <functional>

#include "worddoc/doc_fixture.h"
#include "worddoc/text/piece_table.h"
#include "support/doc_writer.h"

namespace {

TEST(DocPieces, EightBitAndWidePiecesReadInOrder) {
  DocWriter w;
  w.AddText("Plain ");
  w.AddText("wide \xEA", true);
  w.AddText("end\r");
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  ASSERT_EQ(f->pieceCount, 3);
  auto* first = static_cast<DocPiece*>(f->pieces.Get(0));
  // 8-bit text at 0x800 is stored as fc 0x40001000.
  EXPECT_EQ(first->fc, int32_t(0x40001000));
  EXPECT_EQ(ReadCps(f, 0, 16), u"Plain wide \u00EAend\r");
  EXPECT_EQ(ReadCps(f, 4, 5), u"n wid");  // across a boundary
  // Reading past the last piece stops there.
  EXPECT_EQ(ReadCps(f, 13, 100), u"nd\r");
}

TEST(DocPieces, CursorAtFc0x40000800AndOnABoundary) {
  DocWriter w;
  w.AddText("abcd");
  w.AddText("efgh", true);
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  // Put the first piece's text at fc 0x40000800: offset 0x400.
  auto* p0 = static_cast<DocPiece*>(f->pieces.Get(0));
  p0->fc = 0x40000800;
  DocTextCursor c{};
  DocTextCursorInit(f, &c, 4, 1, nullptr, 1);
  EXPECT_EQ(c.position, 0x401);
  EXPECT_EQ(c.wide, 0);
  EXPECT_EQ(c.pieceLeft, 3);
  // A range that starts on the boundary lands at the end of the earlier piece.
  DocTextCursorInit(f, &c, 4, 4, nullptr, 1);
  EXPECT_EQ(c.pieceIndex, 0);
  EXPECT_EQ(c.pieceLeft, 0);
  EXPECT_EQ(c.position, 0x404);
  EXPECT_EQ(f->pieceIndex, 0);
  // Inside the wide piece: two bytes a character.
  DocTextCursorInit(f, &c, 2, 6, nullptr, 1);
  EXPECT_EQ(c.pieceIndex, 1);
  EXPECT_EQ(c.wide, 1);
  EXPECT_EQ(c.position, int32_t(DocWriter::kTextStart) + 4 + 4);
  EXPECT_EQ(c.pieceLeft, 2);
  // A start far past the text: the wide piece's byte position stays at the
  // far end instead of wrapping round to a negative one.
  DocTextCursorInit(f, &c, 2, INT32_MAX, nullptr, 1);
  EXPECT_EQ(c.pieceIndex, 1);
  EXPECT_EQ(c.position, INT32_MAX);
}

TEST(DocPieces, PrcEntriesKeptInFileOrder) {
  DocWriter w;
  w.prcs = {{0x35, 0x08, 0x01}, {0x36, 0x08, 0x01, 0x00}};
  w.AddText("x\r", false, 0x0003);  // the grpprl at index 1
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  ASSERT_EQ(f->grpprls.Size(), 2);
  EXPECT_EQ(static_cast<DocGrpprl*>(f->grpprls.Get(0))->length, 3);
  EXPECT_EQ(static_cast<DocGrpprl*>(f->grpprls.Get(1))->length, 4);
  auto* piece = static_cast<DocPiece*>(f->pieces.Get(0));
  EXPECT_EQ(piece->complex, 1);
  EXPECT_EQ(piece->prm >> 1, 1);
}

TEST(DocPieces, DamagedClxFailsTheOpen) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>& clx)> damage;
  };
  const Case cases[] = {
      {"prc size past the end", [](std::vector<uint8_t>& c) { c[1] = 0xFF, c[2] = 0x7F; }},
      {"piece table longer than the clx", [](std::vector<uint8_t>& c) { DocWriter::Put32(c, 5 + 1, 0x7FFFFFF0); }},
      {"negative piece table length", [](std::vector<uint8_t>& c) { DocWriter::Put32(c, 5 + 1, 0x80000000); }},
      // Pieces that start before the text (the first, one between, the end).
      {"negative first cp", [](std::vector<uint8_t>& c) { DocWriter::Put32(c, 5 + 5, 0xFFFFFF00); }},
      {"negative last cp", [](std::vector<uint8_t>& c) { DocWriter::Put32(c, 5 + 5 + 4, 0xFFFFFFFF); }},
  };
  for (const Case& k : cases) {
    DocWriter w;
    w.prcs = {{0x35, 0x08}};
    w.AddText("Text\r");
    w.BuildStreams();
    int32_t fc = w.FibLong(0x1A2);
    int32_t lcb = w.FibLong(0x1A6);
    std::vector<uint8_t> clx(w.table.begin() + fc, w.table.begin() + fc + lcb);
    k.damage(clx);
    std::copy(clx.begin(), clx.end(), w.table.begin() + fc);
    OpenedDoc doc(w.Pack());
    EXPECT_FALSE(doc.ok()) << k.name;
    EXPECT_STREQ(doc.file()->failedLoader, "pieces") << k.name;
  }
}

TEST(DocPieces, HugePieceLengthsReadNothingUnbounded) {
  DocWriter w;
  w.AddText("abc\r");
  w.BuildStreams();
  int32_t fc = w.FibLong(0x1A2);
  // The last CP of the only piece claims two billion characters.
  DocWriter::Put32(w.table, size_t(fc) + 1 + 4 + 4, 0x7FFFFFF0);
  OpenedDoc doc(w.Pack());
  ASSERT_TRUE(doc.ok());
  int32_t got = -1;
  uint16_t* text = DocReadCpRange(doc.file(), 0, 0x7FFFFFF0, &got);
  // No more characters than the main stream has bytes.
  EXPECT_GT(got, 0);
  EXPECT_LE(got, int32_t(w.main.size()));
  EXPECT_EQ(text[0], u'a');
  MemFree(text);
}

}  // namespace
