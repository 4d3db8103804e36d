// Opening a .doc: streams, FIB, the optional and required tables, and the
// corpus end to end.
#include <gtest/gtest.h>

#include <map>

#include "worddoc/doc_fixture.h"
#include "worddoc/text/piece_table.h"
#include "support/corpus_file.h"
#include "support/doc_writer.h"

namespace {

// Flags set on the writer before this call go into the built file, which is how a test asks for an
// encrypted one.
std::vector<uint8_t> SimpleDoc(DocWriter& w) {
  w.AddText("Hello world\r");
  return w.Build();
}

TEST(DocOpen, StatusOfMissingStreamsAndEncryption) {
  {
    // This is a valid compound file, but it has no WordDocument stream.
    CfbBuilder b;
    b.AddStream("Other", std::vector<uint8_t>(100, 1));
    OpenedDoc doc(b.Build());
    EXPECT_FALSE(doc.ok());
    EXPECT_EQ(doc.status(), kDocStatusNoMainStream);
  }
  {
    // A container that cannot be opened ends in the same status as one without the main stream,
    // because OpenedDoc goes on to DocFile::Open either way.
    OpenedDoc doc(std::vector<uint8_t>(2048, 0x41));  // not a compound file
    EXPECT_EQ(doc.status(), kDocStatusNoMainStream);
  }
  {
    DocWriter w;
    // The bit is added to the writer's default flags, so the rest of the file stays ordinary and
    // encryption alone stops the open.
    w.flags |= kFibFlagEncrypted;
    OpenedDoc doc(SimpleDoc(w));
    EXPECT_FALSE(doc.ok());
    EXPECT_EQ(doc.status(), kDocStatusEncrypted);
  }
  {
    // Bit 9 names "1Table"; a file holding only "0Table" has no table stream.
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    // The streams are packed by hand here, since the table stream has to carry a name that does
    // not match the flag.
    CfbBuilder b;
    b.AddStream("WordDocument", w.main);
    b.AddStream("0Table", w.table);
    OpenedDoc doc(b.Build());
    EXPECT_EQ(doc.status(), kDocStatusNoTableStream);
  }
}

TEST(DocOpen, BitNineChoosesTheTableStream) {
  for (bool one : {false, true}) {
    DocWriter w;
    // Assigning the flags, not adding to them, makes bit 9 the only one that can be set, so each
    // round tests just that bit.
    w.flags = one ? kFibFlagTable1 : 0;
    w.AddText("Pick me\r");
    w.BuildStreams();
    CfbBuilder b;
    b.AddStream("WordDocument", w.main);
    // The other table stream holds garbage that would fail the open.
    b.AddStream(one ? "1Table" : "0Table", w.table);
    b.AddStream(one ? "0Table" : "1Table", std::vector<uint8_t>(16, 0xFF));
    OpenedDoc doc(b.Build());
    ASSERT_TRUE(doc.ok()) << one;
    // The garbage stream is 16 bytes long, so the length shows which stream was taken, and reading
    // the text shows that its piece table works.
    EXPECT_EQ(doc.file()->tableLength, int32_t(w.table.size()));
    EXPECT_EQ(ReadCps(doc.file(), 0, 7), u"Pick me");
  }
}

// FIB fields and extra tables are patched between BuildStreams and Pack: the first lays out the
// streams and the second wraps them up as they then stand.
TEST(DocOpen, ReadsFibFieldsAndOptionalTables) {
  DocWriter w;
  w.AddText("Body\rNote\r");
  w.BuildStreams();
  // Footnote references: two CPs and one entry word.
  std::vector<uint8_t> refs;
  DocWriter::Add32(refs, 0);
  DocWriter::Add32(refs, 4);
  DocWriter::Add32(refs, 1);
  w.PlaceTable(kFibFootnoteRefs, refs);
  // Seven annotations: 8 positions and 7 records of 30 bytes.
  std::vector<uint8_t> ann(8 * 4 + 7 * 30, 0);
  w.PlaceTable(kFibAnnotationRefs, ann);
  // Only the footnote length is changed. The main story keeps all 10 characters of the text, which
  // puts the start of the footnote story at CP 10.
  DocWriter::Put32(w.fib, kFibStoryLengths + 4, 5);
  OpenedDoc doc(w.Pack());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  EXPECT_EQ(f->version, 0x00C1);
  EXPECT_EQ(f->storyLength[kStoryMain], 10);
  EXPECT_EQ(f->storyLength[kStoryFootnotes], 5);
  // This count is in 32-bit words, two positions and one entry, not in notes.
  EXPECT_EQ(f->footnoteRefs.count, 3);
  EXPECT_EQ(f->footnoteRefs.words[1], 4);
  // No endnote table was placed. An optional table that is absent gives a count of 0 and does not
  // fail the open.
  EXPECT_EQ(f->endnoteRefs.count, 0);
  EXPECT_EQ(f->annotationRefs.count, 7);
  EXPECT_EQ(DocStoryStart(f, kStoryFootnotes), 10);
}

// Each case moves one table's offset or length out of the table stream and expects the open to
// stop as damaged, with failedLoader naming the step that met it.
TEST(DocOpen, TablesOutsideTheTableStreamFailTheOpen) {
  struct Case {
    int32_t fibOffset;
    int32_t fcDelta;   // added to the table length for the fc
    int32_t lcb;
    const char* loader;
  };
  // With a delta of -4 and a length of 64 the table starts inside the stream but ends 60 bytes
  // past it. A delta of 0 starts exactly at the end, where no byte is left.
  const Case cases[] = {
      {kFibFootnoteRefs, 4, 8, "notes"},          // fc past the stream
      {kFibFootnoteRefs, -4, 64, "notes"},        // lcb runs past the end
      {kFibAnnotationTexts, 100, 4, "annotations"},
      {kFibMainTextBoxes, -10, 1000, "text boxes"},
      {kFibClx, 1, 20, "pieces"},
      {kFibChpxBins, 0, 12, "chpx bins"},
      {kFibFonts, 8, 0, "fonts"},
      {kFibDop, -2, 500, "dop"},
  };
  for (const Case& c : cases) {
    DocWriter w;
    w.AddText("Text\r");
    w.BuildStreams();
    int32_t length = int32_t(w.table.size());
    // A FIB entry is a pair: the offset of the table, then its length 4 bytes later.
    DocWriter::Put32(w.fib, c.fibOffset, uint32_t(length + c.fcDelta));
    // The font case keeps the length the writer gave and moves only the offset, so the 0 in its
    // row is never written.
    if (c.fibOffset != kFibFonts) DocWriter::Put32(w.fib, c.fibOffset + 4, uint32_t(c.lcb));
    OpenedDoc doc(w.Pack());
    EXPECT_FALSE(doc.ok()) << c.loader;
    EXPECT_EQ(doc.status(), kDocStatusDamaged) << c.loader;
    // EXPECT_STREQ would accept a null pointer as a plain mismatch, but the ASSERT ends the test
    // at the first case that names no loader.
    ASSERT_NE(doc.file()->failedLoader, nullptr);
    EXPECT_STREQ(doc.file()->failedLoader, c.loader);
  }
}

TEST(DocOpen, RequiredTablesAndDopFlags) {
  {
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    // A length of 0 means the table is absent. For the PAPX bins that fails the open, unlike the
    // optional note tables.
    DocWriter::Put32(w.fib, kFibPapxBins + 4, 0);  // no PAPX bin table
    OpenedDoc doc(w.Pack());
    EXPECT_FALSE(doc.ok());
    EXPECT_STREQ(doc.file()->failedLoader, "papx bins");
  }
  {
    // A font table whose count is 0.
    DocWriter w;
    w.fontNames.clear();
    w.AddText("x\r");
    OpenedDoc doc(w.Build());
    EXPECT_STREQ(doc.file()->failedLoader, "fonts");
  }
  {
    DocWriter w;
    // 500 bytes end before offset 0x1FD (509), so neither late flag byte can be read and both
    // flags below keep their default of 1.
    w.dopSize = 500;
    w.AddText("x\r");
    OpenedDoc doc(w.Build());
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.file()->noTableLineHeightAdjust, 1);
    EXPECT_EQ(doc.file()->noHtmlParaAutoSpacing, 1);
  }
  {
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    // DOP at the end of the table: its bytes 0x1FD and 0x200.
    int32_t fcDop = w.FibLong(kFibDop);
    // The DOP is edited in place: FibLong gives its offset in the table stream, and the offsets
    // added to it count from the start of the DOP.
    w.table[size_t(fcDop) + 0x1FD] = 0x80;
    w.table[size_t(fcDop) + 0x200] = 0x08;
    w.table[size_t(fcDop) + 0x5A] = 0x06;
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.file()->noSbcsDbcsBalance, 1);
    // Here the DOP reaches byte 0x200, so the value comes from the file and replaces the default 1
    // seen with the short DOP.
    EXPECT_EQ(doc.file()->noHtmlParaAutoSpacing, 0);
    EXPECT_EQ(doc.file()->noTableLineHeightAdjust, 1);
    // The stored byte is 0x06, and shifting out its lowest bit gives 3.
    EXPECT_EQ(doc.file()->charSpacingControl, 3);
  }
  {
    // A long DOP that ends before its spacing byte: only the bytes it holds
    // are read.
    DocWriter w;
    // 512 bytes cover offsets 0 to 511: byte 0x1FD (509) is read, while 0x200 (512) is the first
    // one outside, so the HTML spacing flag stays 1.
    w.dopSize = 512;
    w.AddText("x\r");
    w.BuildStreams();
    w.table[size_t(w.FibLong(kFibDop)) + 0x1FD] = 0x80;
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.file()->noSbcsDbcsBalance, 1);
    EXPECT_EQ(doc.file()->noHtmlParaAutoSpacing, 1);
  }
}

// The first document has no data stream and the second has one. g_DocDataStream is global, so it
// has to follow the document now open, and the second open must work after the first was
// destroyed.
TEST(DocOpen, OpensWithoutDataStreamAndAfterAnotherDocument) {
  for (int round = 0; round < 2; round++) {
    DocWriter w;
    w.withData = round == 1;
    w.data.assign(64, 0);
    w.AddText(round ? "Second\r" : "First\r");
    OpenedDoc doc(w.Build());
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(g_DocDataStream != nullptr, round == 1);
    EXPECT_EQ(ReadCps(doc.file(), 0, round ? 6 : 5), round ? u"Second" : u"First");
  }
}

// What each corpus file gives: 1 opened, or the status and the loader.
TEST(DocOpen, CorpusEndToEnd) {
  // result is 1 for an opened file, else its status. A null loader on a failed row is checked too:
  // the open must then have stopped before any table loader was named.
  struct Expect {
    int32_t result;
    const char* loader;
  };
  const std::map<std::string, Expect> expected = {
      {"formatcorpus__IBM_DisplayWrite__testIBMDisplayWrite40.doc", {-4, nullptr}},
      {"formatcorpus__Old_Word_file__NEWSSLID.DOC", {-4, nullptr}},
      {"formatcorpus__pdfCabinetOfHorrors__text_only.doc", {1, nullptr}},
      {"poi__document__57603-seven_columns.doc", {1, nullptr}},
      {"poi__document__Bug50955.doc", {-2, nullptr}},
      {"poi__document__DiffFirstPageHeadFoot.doc", {1, nullptr}},
      {"poi__document__Fuzzed.doc", {1, nullptr}},  // its levels overrun the override table: no lists
      {"poi__document__HeaderFooterUnicode.doc", {1, nullptr}},
      {"poi__document__SimpleMacro.doc", {1, nullptr}},
      {"poi__document__WithArtShapes.doc", {1, nullptr}},
      {"poi__document__Word95.doc", {-2, nullptr}},
      {"poi__document__clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc", {1, nullptr}},
      {"poi__document__equation.doc", {1, nullptr}},
      {"poi__document__footnote.doc", {1, nullptr}},
      {"poi__document__password_password_cryptoapi.doc", {-5, nullptr}},
      {"poi__document__password_tika_binaryrc4.doc", {-5, nullptr}},
      {"poi__document__simple-table.doc", {1, nullptr}},
      {"poi__document__table-merges.doc", {1, nullptr}},
      {"poi__document__testPictures.doc", {1, nullptr}},
      {"poi__document__vector_image.doc", {1, nullptr}},
      {"poi__document__word_with_embeded.doc", {1, nullptr}},
      {"tika__test-documents__testMSEquation-govdocs-863534.doc", {1, nullptr}},
      {"tika__test-documents__testWORD_various.doc", {1, nullptr}},
  };
  // One file stands for the whole corpus: without it the test is skipped. Any other file that is
  // absent is still checked, with no bytes to open.
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__simple-table.doc");
  for (const auto& [name, want] : expected) {
    OpenedDoc doc(ReadCorpusFile(name));
    int32_t result = doc.ok() ? 1 : doc.status();
    EXPECT_EQ(result, want.result) << name;
    if (!doc.ok()) {
      if (want.loader)
        EXPECT_STREQ(doc.file()->failedLoader, want.loader) << name;
      else
        EXPECT_EQ(doc.file()->failedLoader, nullptr) << name;
      continue;
    }
    // Every opened file reads its whole main story.
    DocFile* f = doc.file();
    // ReadCps cuts the string to what was read, so a gap in the piece table would show as a size
    // below the story length.
    std::u16string main = ReadCps(f, 0, f->storyLength[kStoryMain]);
    EXPECT_EQ(int32_t(main.size()), f->storyLength[kStoryMain]) << name;
  }
}

TEST(DocOpen, CorpusMainStoryWords) {
  struct Words {
    const char* file;
    std::vector<std::u16string> words;
  };
  // The words are listed in story order, table cells row by row, because the search below only
  // moves forward.
  const Words cases[] = {
      {"poi__document__simple-table.doc",
       {u"Cell 1,1", u"Cell 1,2", u"Cell 1,3", u"Cell 2,1", u"Cell 2,2", u"Cell 2,3", u"This text is below the table."}},
      {"poi__document__footnote.doc", {u"Test text"}},
  };
  PL_CORPUS_FILE_OR_SKIP(document, "doc/poi__document__simple-table.doc");
  for (const Words& c : cases) {
    OpenedDoc doc(ReadCorpusFile(c.file));
    ASSERT_TRUE(doc.ok()) << c.file;
    std::u16string main = ReadCps(doc.file(), 0, doc.file()->storyLength[kStoryMain]);
    size_t at = 0;
    for (const std::u16string& word : c.words) {
      size_t found = main.find(word, at);
      ASSERT_NE(found, std::u16string::npos) << c.file;
      // The next search starts after this match, so the words must follow one another and cannot
      // overlap.
      at = found + word.size();
    }
  }
  // The footnote story of the footnote sample follows the main story.
  OpenedDoc doc(ReadCorpusFile("poi__document__footnote.doc"));
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  // DocStoryStart turns the story into a CP of the whole document, as ReadCps does not count from
  // the start of a story.
  std::u16string notes = ReadCps(f, DocStoryStart(f, kStoryFootnotes), f->storyLength[kStoryFootnotes]);
  EXPECT_NE(notes.find(u"TestFootnote"), std::u16string::npos);
}

}  // namespace
