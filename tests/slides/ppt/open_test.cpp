// Opening a presentation: the compound file, the current user, the persist
// directory, the document atom, the slide lists and the environment.
#include <gtest/gtest.h>

#include <fstream>

#include "slides/ppt/deck_fixture.h"

namespace {

using namespace ppt_builder;

class OpenTest : public DeckFixture {};

// The baseline that each test alters in one respect before Build. Its persist ids are 1 to 3, with
// the master at 2 and the slide at 3; the tests below rely on these numbers.
PptDeck OneSlide() {
  PptDeck d;
  d.AddMaster();
  d.AddSlide(std::vector<Bytes>{PptShape::Rect(1025, 0, 0, 100, 100).Build()});
  return d;
}

TEST_F(OpenTest, AWellFormedDeckOpens) {
  PptDeck d = OneSlide();
  ASSERT_TRUE(Open(d.Build()));
  // 1 is the value after a successful open; the failures below are negative.
  EXPECT_EQ(Error(), 1);
  EXPECT_EQ(Doc()->context->slides.count, 1);
  EXPECT_EQ(Doc()->context->masters.count, 1);
  EXPECT_EQ(Doc()->context->fontCount, 1);
}

TEST_F(OpenTest, NoRecordStreamIsUnreadable) {
  PptDeck d = OneSlide();
  d.withPowerPointStream = false;
  EXPECT_FALSE(Open(d.Build()));
  EXPECT_EQ(Error(), -4);
  // Not even a compound file, yet reported with the same code. The failed document stays in the
  // fixture until the next Open, so Error() can still be read.
  EXPECT_FALSE(Open(std::vector<uint8_t>(600, 0x41)));
  EXPECT_EQ(Error(), -4);
}

TEST_F(OpenTest, AnEncryptedSummaryStreamIsRefusedAsEncrypted) {
  PptDeck d = OneSlide();
  d.encryptedSummary = true;
  EXPECT_FALSE(Open(d.Build()));
  EXPECT_EQ(Error(), -5);
}

TEST_F(OpenTest, TheEncryptedCurrentUserTokenIsRefusedEvenWithAWrongSize) {
  PptDeck d = OneSlide();
  d.currentUserToken = 0xF3D1C4DF;
  // Size 24 alone gives -2, as the next test shows, so -5 here proves that the token is judged
  // before the size.
  d.currentUserSize = 24;
  EXPECT_FALSE(Open(d.Build()));
  EXPECT_EQ(Error(), -5);
}

TEST_F(OpenTest, ACurrentUserOfSize24IsAnUnsupportedVersion) {
  PptDeck d = OneSlide();
  d.currentUserSize = 24;
  EXPECT_FALSE(Open(d.Build()));
  EXPECT_EQ(Error(), -2);
}

// The earlier formats keep a length and a user name in the stream, too
// short for the atom; a current user atom cut short is damage.
TEST_F(OpenTest, ACurrentUserStreamOfAnotherFormatIsUnsupportedAndACutOneUnreadable) {
  const Bytes atom = OneSlide().CurrentUserStream();
  const struct {
    Bytes stream;
    int32_t error;
  } cases[] = {
      {Cat({U32s({11}), Bytes{'D', 'a', 'n', 'i', 'e', 'l', ' ', 'N', 'o', 'l', 'l'}}), -2},
      {Bytes(atom.begin(), atom.begin() + 14), -4},
      {Bytes(atom.begin(), atom.begin() + 5), -4},
  };
  // Length alone cannot tell the cases apart: the first stream has 4 + 11 = 15 bytes, just one
  // more than the longer cut of the atom.
  for (const auto& c : cases) {
    PptDeck d = OneSlide();
    d.currentUserOverride = c.stream;
    EXPECT_FALSE(Open(d.Build())) << c.stream.size();
    EXPECT_EQ(Error(), c.error) << c.stream.size();
  }
}

// Damage of a 97-2003 deck is reported as unreadable, not as a version the
// reader refuses: the deck cut at every tenth of its length.
TEST_F(OpenTest, ADeckCutShortIsUnreadable) {
  PptDeck d = OneSlide();
  const Bytes file = d.Build();
  for (size_t tenth = 1; tenth < 10; tenth++) {
    const Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(file.size() * tenth / 10));
    // A cut that still opens is accepted; only the failing ones are held to the error code.
    if (Open(cut)) continue;
    EXPECT_EQ(Error(), -4) << tenth << "/10 of " << file.size();
  }
}

TEST_F(OpenTest, ALaterPersistDirectoryWins) {
  PptDeck plain = OneSlide();
  ASSERT_TRUE(Open(plain.Build()));
  // Copied out now, because the next Open replaces the document and its context.
  const uint32_t masterOffset = Doc()->context->persist[2];
  // A later directory points id 3 (the slide) at the master's container.
  PptDeck d = OneSlide();
  // An entry packs the first id into the low 20 bits and the number of offsets above them: here id
  // 3, one offset.
  d.extraPersistDirs.push_back(U32s({3 | 1u << 20, masterOffset}));
  ASSERT_TRUE(Open(d.Build()));
  EXPECT_EQ(Doc()->context->persist[3], masterOffset);
}

// The table reaches the largest id the directories list, whatever seed the
// edit states (decks are written with a seed below their ids).
TEST_F(OpenTest, ThePersistTableReachesTheLargestListedIdWhateverTheSeed) {
  // The seeds lie below, at and far above the largest id, 3. The count stays 4 throughout: ids 1
  // to 3 and the unused slot 0.
  for (int64_t seed : {int64_t(0), int64_t(1), int64_t(3), int64_t(0x10000000), int64_t(0xFFFFFFFF)}) {
    PptDeck d = OneSlide();
    d.persistSeedOverride = seed;
    ASSERT_TRUE(Open(d.Build())) << seed;
    EXPECT_EQ(Doc()->context->persistCount, 4u) << seed;
    EXPECT_NE(Doc()->context->PersistOffset(3), 0u) << seed;
  }
  PptDeck later = OneSlide();
  // Two offsets from id 5 on list ids 5 and 6, so the table spans 0 to 6, seven slots, with a gap
  // at id 4.
  later.extraPersistDirs.push_back(U32s({5 | 2u << 20, 0, 0}));
  ASSERT_TRUE(Open(later.Build()));
  EXPECT_EQ(Doc()->context->persistCount, 7u);
}

TEST_F(OpenTest, APersistIdTheStreamCannotBackIsUnreadable) {
  PptDeck d = OneSlide();
  // The largest id that 20 bits can hold: its table would need 1,048,576 slots, far more than this
  // small deck could fill.
  d.extraPersistDirs.push_back(U32s({0xFFFFF | 1u << 20, 0}));
  EXPECT_FALSE(Open(d.Build()));
  EXPECT_EQ(Error(), -4);
  // A failed open can leave no context, so other tests look into it only after asserting success.
  EXPECT_EQ(Doc()->context, nullptr);
}

TEST_F(OpenTest, ADocumentReferencePastTheTableIsUnreadable) {
  PptDeck d = OneSlide();
  // The table has slots 0 to 3, so 4 is the first reference beyond it.
  d.docRefOverride = 4;
  EXPECT_FALSE(Open(d.Build()));
  EXPECT_EQ(Error(), -4);
}

TEST_F(OpenTest, ALastSlideWithPersistReferenceZeroFailsTheOpen) {
  PptDeck d;
  d.AddMaster();
  d.AddSlide(std::vector<Bytes>{});
  d.AddSlide(std::vector<Bytes>{});
  // The first slide keeps its valid reference 3 and only the second gets 0, so the result depends
  // on whether the second is listed.
  d.slideRefOverride = {3, 0};
  EXPECT_FALSE(Open(d.Build(), 1, false));
  EXPECT_EQ(Error(), -4);
  // In one-page mode only the requested slide is listed.
  EXPECT_FALSE(Open(d.Build(), 2));
  EXPECT_TRUE(Open(d.Build(), 1));
}

TEST_F(OpenTest, OnePageModeKeepsTheRequestedSlideAndCountsThemAll) {
  PptDeck d;
  d.AddMaster();
  for (int i = 0; i < 5; i++) d.AddSlide(std::vector<Bytes>{});
  ASSERT_TRUE(Open(d.Build(), 3));
  EXPECT_EQ(Doc()->context->slides.count, 1);
  EXPECT_EQ(Doc()->context->slidePersistCount, 5);
  // The kept slide sits at index 0, not at its place in the deck. Slide ids count up from 256, so
  // the third slide has 258.
  EXPECT_EQ(Doc()->context->slides.items[0]->slideId, 258u);
}

TEST_F(OpenTest, ANotesAtomOnlyContainerKeepsMasterIdZero) {
  PptDeck d;
  d.AddMaster();
  PptSlideSpec s;
  s.notesAtomOnly = true;
  d.AddSlide(s);
  ASSERT_TRUE(Open(d.Build()));
  EXPECT_EQ(Doc()->context->slides.items[0]->masterId, 0u);
}

TEST_F(OpenTest, DuplicateDrawingIdsKeepTheFirstOffset) {
  PptDeck d;
  d.AddMaster();
  PptSlideSpec a, b;
  a.drawingId = b.drawingId = 7;
  d.AddSlide(a);
  d.AddSlide(b);
  // Every slide must be listed here: one-page mode would keep only the first, and the two drawings
  // would never compete for id 7.
  ASSERT_TRUE(Open(d.Build(), 1, false));
  ASSERT_EQ(Doc()->context->slides.count, 2);
  PptReaderContext* ctx = Doc()->context;
  const uint32_t offset = SortedPairMapGet(&ctx->drawings, 7);
  // The first slide's drawing lies before the second slide's container.
  const uint32_t second = ctx->PersistOffset(ctx->slides.items[1]->persistRef);
  EXPECT_GT(offset, ctx->PersistOffset(ctx->slides.items[0]->persistRef));
  // Had the second drawing replaced the first, its offset would lie past the second slide's
  // container.
  EXPECT_LT(offset, second);
}

TEST_F(OpenTest, NoEnvironmentFontCollectionOrFontEntityIsUnreadable) {
  PptDeck a = OneSlide();
  a.withEnvironment = false;
  EXPECT_FALSE(Open(a.Build()));
  EXPECT_EQ(Error(), -4);
  PptDeck b = OneSlide();
  b.withFontEntity = false;
  EXPECT_FALSE(Open(b.Build()));
  EXPECT_EQ(Error(), -4);
}

TEST_F(OpenTest, AFontNameKeepsAllItsUnits) {
  PptDeck d = OneSlide();
  d.fonts = {u"Arial", u"Wingdings"};
  ASSERT_TRUE(Open(d.Build()));
  ASSERT_EQ(Doc()->context->fontCount, 2);
  const EngineString* name = &Doc()->context->fonts[0].name;
  // The name field is 32 units wide and is kept whole: "Arial" fills units 0 to 4, and the zero at
  // unit 5 does not end the string.
  EXPECT_EQ(StrLength(name), 32);
  EXPECT_EQ(StrCharAt(name, 0), u'A');
  EXPECT_EQ(StrCharAt(name, 5), 0);
}

TEST_F(OpenTest, FilesUnder256KBAreReadWholeAndLargerOnesThroughTheFile) {
  for (size_t pad : {size_t(200) << 10, size_t(300) << 10}) {
    PptDeck d = OneSlide();
    d.pictures = Bytes(pad, 0);
    const Bytes file = d.Build();
    const std::string path = ::testing::TempDir() + "/sized.ppt";
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before OpenPath reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    ASSERT_TRUE(OpenPath(path)) << pad;
    // Compared with the real file size, since the other streams add to the padding. The limit of
    // 262,144 bytes lies between the two paddings of 204,800 and 307,200.
    EXPECT_EQ(Doc()->context->wholeFile != nullptr, file.size() < 0x40000) << file.size();
    PageResult r{};
    EXPECT_NE(FirstPage(1, &r), nullptr);
  }
}

TEST_F(OpenTest, ADrawingGroupWithClusterField2HasNoClusterTable) {
  for (uint32_t field : {2u, 3u}) {
    PptDeck d = OneSlide();
    Bytes block = U32s({3072, field, 3, 1});
    // The field is one more than the number of clusters that follow: 2 brings one pair, 3 brings
    // two.
    for (uint32_t i = 0; i + 1 < field; i++) block = Cat({block, U32s({i + 1, 1025 + i})});
    d.extraDocChildren = Container(1035, Container(0xF000, Record(0xF006, block)));
    ASSERT_TRUE(Open(d.Build()));
    EXPECT_EQ(Doc()->context->clusters != nullptr, field == 3) << field;
    EXPECT_EQ(Doc()->context->maxShapeId, 3072u);
  }
}

// Master text styles: a title of one level keeps the defaults on levels
// 1..4; body level 2 starts as a copy of level 1.
TEST_F(OpenTest, MasterStylesStartFromTheDefaultsAndCopyThePreviousLevel) {
  PptDeck d = OneSlide();
  // One level is a paragraph mask with its values, then a character mask with its values. A mask
  // of 0 has no values after it; 0x20000 announces a two-byte size.
  auto level = [](uint32_t paraMask, const Bytes& para, uint32_t charMask, const Bytes& chars) {
    return Cat({U32s({paraMask}), para, U32s({charMask}), chars});
  };
  Bytes size40;
  Put16(&size40, 40);
  // The leading two bytes are the little-endian level count, 1 here and 3 for the body.
  Bytes title = Cat({Bytes{1, 0}, level(0, {}, 0x20000, size40)});
  Bytes size20;
  Put16(&size20, 20);
  Bytes body = Cat({Bytes{3, 0}, level(0, {}, 0, {}), level(0, {}, 0x20000, size20), level(0, {}, 0, {})});
  // The last argument selects the text type: 0 fills types[0], the title, and 1 fills types[1],
  // the body.
  d.masterStyleAtoms = Cat({Record(4003, title, 0), Record(4003, body, 1)});
  ASSERT_TRUE(Open(d.Build()));
  const PptMasterStyles* st = Doc()->context->styles;
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->types[0].chars[0].size, 40);
  // Copying the previous level applies only to levels the atom lists; otherwise these would show
  // 40.
  for (int i = 1; i < 5; i++) {
    EXPECT_EQ(st->types[0].chars[i].size, 44) << i;
    EXPECT_EQ(st->types[0].chars[i].colour, 0x08000003u) << i;
  }
  EXPECT_EQ(st->types[1].chars[1].size, 20);
  EXPECT_EQ(st->types[1].chars[2].size, 20);  // a copy of level 1
  // The atom lists levels 0 to 2, so level 3 keeps the default 32 and does not inherit the 20.
  EXPECT_EQ(st->types[1].chars[3].size, 32);
  EXPECT_EQ(st->types[5].chars[0].size, 32);  // centred body from the body defaults
  // Still 44 although the deck's own title is 40: this type starts from the title defaults, not
  // from the title atom.
  EXPECT_EQ(st->types[6].chars[0].size, 44);
}

}  // namespace
