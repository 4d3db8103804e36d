// Direction classes, the run list, Arabic joining, Thai placement and
// Vietnamese tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/text/shaping.h"
#include "support/ui_font_scope.h"

namespace {

// ---- direction ----

TEST(BidiCharClass, NumbersSeparatorsAndLetters) {
  struct Case {
    uint16_t c, previous, next;
    int32_t expected;
  };
  const Case cases[] = {
      {'7', 0, 0, kBidiNumber},        {0x0663, 0, 0, kBidiNumber},
      {'-', ' ', '5', kBidiNumber},    {'-', ' ', 'a', kBidiRightToLeft},
      {',', '1', '2', kBidiNumber},    {',', 'a', 'b', kBidiRightToLeft},
      {'.', 0x0661, 0x0662, kBidiNumber}, {':', 0x0661, 'x', kBidiRightToLeft},
      {0x060C, 'x', '3', kBidiNumber}, {0x060C, 0x0628, 0x0628, kBidiRightToLeft},
      {'q', 0, 0, kBidiLatin},         {'Z', 0, 0, kBidiLatin},
      {' ', 0, 0, kBidiRightToLeft},   {0x05D0, 0, 0, kBidiRightToLeft},
      {0x0628, 0, 0, kBidiRightToLeft}, {0x2013, 0, 0, kBidiRightToLeft},
      {0x266D, 0, 0, kBidiRightToLeft}, {0x266E, 0, 0, kBidiLeftToRight},
      {0xAC00, 0, 0, kBidiLeftToRight}, {0x00E9, 0, 0, kBidiRightToLeft},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BidiCharClass(c.c, c.previous, c.next), c.expected) << std::hex << c.c;
}

TEST(BidiMirrorChar, BracketsAndQuotes) {
  const uint16_t from[] = {'(', ')', '[', ']', '{', '}', '<', 0x2039, '>', 0x203A, 'a'};
  const uint16_t to[] = {')', '(', ']', '[', '}', '{', '>', '>', '<', '<', 'a'};
  for (size_t i = 0; i < std::size(from); ++i) {
    uint16_t c = from[i];
    BidiMirrorChar(&c);
    EXPECT_EQ(c, to[i]) << i;
  }
}

class RunList : public ::testing::Test {
 protected:
  BidiRun records_[8] = {};
  BidiRunPool pool_{records_, 8};
  int source_ = 0;

  std::vector<BidiRun*> Order() {
    BidiRun* head = &records_[0];
    while (head->previous) head = head->previous;
    std::vector<BidiRun*> out;
    for (BidiRun* r = head; r; r = r->next) out.push_back(r);
    return out;
  }
  BidiRun* Add(int32_t cls) {
    BidiRun* r = BidiAppendRun(&pool_, &source_);
    r->directionClass = cls;
    return r;
  }
};

TEST_F(RunList, AppendTakesFreeRecordsInOrder) {
  BidiRun* a = Add(0);
  BidiRun* b = Add(0);
  BidiRun* c = Add(0);
  EXPECT_EQ(a, &records_[0]);
  EXPECT_EQ(b, &records_[1]);
  EXPECT_EQ(c, &records_[2]);
  EXPECT_EQ(Order(), (std::vector<BidiRun*>{a, b, c}));
}

TEST_F(RunList, AppendRefusesWhenThePoolIsFull) {
  for (int i = 0; i < 8; ++i) ASSERT_NE(BidiAppendRun(&pool_, &source_), nullptr);
  EXPECT_EQ(BidiAppendRun(&pool_, &source_), nullptr);
}

TEST_F(RunList, ReorderReversesConsecutiveRightToLeftRuns) {
  BidiRun* latin = Add(0);
  BidiRun* r1 = Add(1);
  BidiRun* r2 = BidiReorderRun(Add(2));
  BidiRun* r3 = BidiReorderRun(Add(1));
  EXPECT_EQ(Order(), (std::vector<BidiRun*>{latin, r3, r2, r1}));
  BidiRun* tail = Add(0);
  BidiMoveRun(latin, tail);
  EXPECT_EQ(Order(), (std::vector<BidiRun*>{latin, tail, r3, r2, r1}));
}

TEST_F(RunList, NodesAppendInOrder) {
  BidiRun* r = Add(1);
  BidiNode n[3] = {{'a', nullptr, nullptr, 0}, {'b', nullptr, nullptr, 0}, {'c', nullptr, nullptr, 0}};
  for (BidiNode& node : n) BidiRunAddChar(r, &node);
  EXPECT_EQ(r->firstNode, &n[0]);
  EXPECT_EQ(n[0].next, &n[1]);
  EXPECT_EQ(n[2].previous, &n[1]);
  EXPECT_EQ(n[2].next, nullptr);
}

// ---- Arabic ----

// Shapes one right-to-left run of text given in logical order and returns the
// shaped characters in logical order.
std::vector<uint16_t> Shape(const std::vector<uint16_t>& logical) {
  BidiRun records[2] = {};
  BidiRunPool pool{records, 2};
  int source = 0;
  BidiRun* run = BidiAppendRun(&pool, &source);
  run->directionClass = 1;
  std::vector<BidiNode> nodes(logical.size());
  // Visual order: the last logical character is leftmost.
  for (size_t i = logical.size(); i-- > 0;) {
    nodes[i] = {logical[i], nullptr, nullptr, 0xFFFF};
    BidiRunAddChar(run, &nodes[i]);
  }
  ArabicShapeRuns(run);
  std::vector<uint16_t> out;
  for (const BidiNode& n : nodes) out.push_back(n.shaped);
  return out;
}

TEST(ArabicShapeRuns, JoiningForms) {
  struct Case {
    std::vector<uint16_t> text, shaped;
  };
  const Case cases[] = {
      {{0x0628}, {0xFE8F}},
      {{0x0628, 0x0628}, {0xFE91, 0xFE90}},
      {{0x0628, 0x0628, 0x0628}, {0xFE91, 0xFE92, 0xFE90}},
      // Alef maksura never starts a join.
      {{0x0649, 0x0628}, {0xFEEF, 0xFE8F}},
      {{0x0628, 0x0649}, {0xFE91, 0xFEF0}},
      // Lam-alef at the start of a word, and after a beh.
      {{0x0644, 0x0627}, {0, 0xFEFB}},
      {{0x0628, 0x0644, 0x0627}, {0xFE91, 0, 0xFEFC}},
      {{0x0644, 0x0623}, {0, 0xFEF7}},
      // Harakat keep the joining: one, a shadda and its vowel, up to three;
      // a fourth breaks it.
      {{0x0628, 0x064E, 0x0628}, {0xFE91, 0x064E, 0xFE90}},
      {{0x0628, 0x0651, 0x064E, 0x0628}, {0xFE91, 0x0651, 0x064E, 0xFE90}},
      {{0x0628, 0x0651, 0x064E, 0x0654, 0x0628}, {0xFE91, 0x0651, 0x064E, 0x0654, 0xFE90}},
      {{0x0628, 0x0651, 0x064E, 0x0654, 0x0650, 0x0628}, {0xFE8F, 0x0651, 0x064E, 0x0654, 0x0650, 0xFE8F}},
      // A lam-alef over a shadda and its vowel.
      {{0x0628, 0x0644, 0x0651, 0x064E, 0x0627}, {0xFE91, 0, 0x0651, 0x064E, 0xFEFC}},
      // Letters without a row stay as they are.
      {{'a', 0x0628}, {'a', 0xFE8F}},
      {{0x06C2, 0x0628}, {0x06C2, 0xFE8F}},
      // The tatweel draws as itself, and the letters on both sides join it:
      // before it, after it, between two of them, over a haraka on it.
      {{0x0628, 0x0640, 0x062A}, {0xFE91, 0x0640, 0xFE96}},
      {{0x0628, 0x0640, 0x0640, 0x062A}, {0xFE91, 0x0640, 0x0640, 0xFE96}},
      {{0x0640, 0x0628}, {0x0640, 0xFE90}},
      {{0x0628, 0x0640}, {0xFE91, 0x0640}},
      {{0x0639, 0x0640, 0x064E, 0x0644, 0x064A}, {0xFECB, 0x0640, 0x064E, 0xFEE0, 0xFEF2}},
      {{0x0640}, {0x0640}},
      // An alef joins no letter after it, a tatweel neither; a lam, tatweel,
      // alef is no ligature: the tatweel stands between them.
      {{0x0627, 0x0640, 0x0628}, {0xFE8D, 0x0640, 0xFE90}},
      {{0x0644, 0x0640, 0x0627}, {0xFEDF, 0x0640, 0xFE8E}},
      {{0x0633, 0x0640, 0x0644, 0x0627, 0x0645}, {0xFEB3, 0x0640, 0, 0xFEFC, 0xFEE1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shape(c.text), c.shaped) << c.text.size();
}

// Shapes text given in logical order with a run boundary before each index
// of cuts, as a colour or weight change cuts a word into runs, and returns
// the shaped characters in logical order.
std::vector<uint16_t> ShapeInRuns(const std::vector<uint16_t>& logical, const std::vector<size_t>& cuts) {
  std::vector<BidiRun> records(cuts.size() + 1);
  BidiRunPool pool{records.data(), int32_t(records.size())};
  int source = 0;
  // The list runs in visual order: the run of the last logical piece first.
  std::vector<BidiRun*> runs(records.size());
  for (size_t r = records.size(); r-- > 0;) {
    runs[r] = BidiAppendRun(&pool, &source);
    runs[r]->directionClass = 1;
  }
  std::vector<BidiNode> nodes(logical.size());
  size_t piece = cuts.size();
  for (size_t i = logical.size(); i-- > 0;) {
    nodes[i] = {logical[i], nullptr, nullptr, 0xFFFF};
    BidiRunAddChar(runs[piece], &nodes[i]);
    if (piece > 0 && i == cuts[piece - 1]) piece--;
  }
  ArabicShapeRuns(runs.back());
  std::vector<uint16_t> out;
  for (const BidiNode& n : nodes) out.push_back(n.shaped);
  return out;
}

// What is drawn (the run list shaped) is what is measured (each letter by
// ArabicDrawnForm over the logical text), wherever runs cut the word: a
// letter takes its form from its neighbour in the next run, and a lam
// ending one run and an alef starting the next are one ligature, in the
// alef's run.
TEST(ArabicShapeRuns, RunBoundariesChangeNoForm) {
  const std::vector<uint16_t> words[] = {
      {0x0643, 0x062A, 0x0627, 0x0628},                  // kaf teh alef beh
      {0x0633, 0x0644, 0x0627, 0x0645},                  // seen lam alef meem
      {0x0644, 0x0627},                                  // lam alef
      {0x0628, 0x0644, 0x064E, 0x0627},                  // lam, fatha, alef after a beh
      {0x0628, 0x0640, 0x0640, 0x062A},                  // beh, two tatweels, teh
      {0x0639, 0x0640, 0x064E, 0x0644, 0x064A},          // ain, tatweel with a fatha, lam, yeh
      {0x0628, 0x0651, 0x064E, 0x064A, 0x062A},          // a shadda and its vowel
      {0x0627, 0x0644, 0x0633, 0x0644, 0x0627, 0x0645},  // alef lam seen lam alef meem
  };
  for (const std::vector<uint16_t>& word : words) {
    std::vector<uint16_t> measured;
    for (size_t i = 0; i < word.size(); i++)
      measured.push_back(ArabicDrawnForm(word.data(), int32_t(word.size()), int32_t(i)));
    EXPECT_EQ(Shape(word), measured);
    std::vector<size_t> everyLetter;
    for (size_t cut = 1; cut < word.size(); cut++) {
      EXPECT_EQ(ShapeInRuns(word, {cut}), measured) << "cut before " << cut << " of " << word.size();
      everyLetter.push_back(cut);
    }
    EXPECT_EQ(ShapeInRuns(word, everyLetter), measured) << word.size();
  }
  // The lam-alef cut between its letters: the ligature (final after the
  // seen) in the alef's place, nothing for the lam.
  EXPECT_EQ(ShapeInRuns({0x0633, 0x0644, 0x0627, 0x0645}, {2}),
            (std::vector<uint16_t>{0xFEB3, 0, 0xFEFC, 0xFEE1}));
  EXPECT_EQ(ShapeInRuns({0x0644, 0x0627}, {1}), (std::vector<uint16_t>{0, 0xFEFB}));
  // A beh cut from its teh by a run of tatweels.
  EXPECT_EQ(ShapeInRuns({0x0628, 0x0640, 0x0640, 0x062A}, {1, 3}),
            (std::vector<uint16_t>{0xFE91, 0x0640, 0x0640, 0xFE96}));
}

TEST(ArabicShapeRuns, JoiningCrossesRuns) {
  // Two runs, each with one beh: the tail run holds the first logical letter.
  BidiRun records[2] = {};
  BidiRunPool pool{records, 2};
  int source = 0;
  BidiRun* a = BidiAppendRun(&pool, &source);
  BidiRun* b = BidiAppendRun(&pool, &source);
  BidiNode second{0x0628, nullptr, nullptr, 0};
  BidiNode first{0x0628, nullptr, nullptr, 0};
  BidiRunAddChar(a, &second);
  BidiRunAddChar(b, &first);
  ArabicShapeRuns(a);
  EXPECT_EQ(first.shaped, 0xFE91);
  EXPECT_EQ(second.shaped, 0xFE90);
}

TEST(ArabicContextualForm, ByNeighbours) {
  EXPECT_EQ(ArabicContextualForm(0x0628, 0, 0), 0xFE8F);
  EXPECT_EQ(ArabicContextualForm(0x0628, 0, 0x0628), 0xFE91);
  EXPECT_EQ(ArabicContextualForm(0x0628, 0x0628, 0x0628), 0xFE92);
  EXPECT_EQ(ArabicContextualForm(0x0628, 0x0628, 0), 0xFE90);
  EXPECT_EQ(ArabicContextualForm(0x0628, 0x0627, 0x0628), 0xFE91);  // alef does not join forward
  EXPECT_EQ(ArabicContextualForm(0x0627, 0x0628, 0), 0xFE8E);
  EXPECT_EQ(ArabicContextualForm(0x0627, 0, 0x0628), 0xFE8D);
  EXPECT_EQ(ArabicContextualForm(0x0649, 0, 0x0628), 0xFEEF);
  EXPECT_EQ(ArabicContextualForm('x', 0x0628, 0x0628), 'x');
  EXPECT_EQ(ArabicContextualForm(0x0628, 0x0640, 0x0640), 0xFE92);  // tatweels join on both sides
  EXPECT_EQ(ArabicContextualForm(0x0627, 0x0640, 0), 0xFE8E);
  EXPECT_EQ(ArabicContextualForm(0x0640, 0x0628, 0x0628), 0x0640);  // and draw as themselves
  EXPECT_EQ(ArabicLetterIndex(0x0621), 0);
  EXPECT_EQ(ArabicLetterIndex(0x064A), 35);
  EXPECT_EQ(ArabicLetterIndex(0x06D3), 52);
  EXPECT_EQ(ArabicLetterIndex(0x063B), -1);
  EXPECT_EQ(ArabicIsDualJoining(0x0628), 1);
  EXPECT_EQ(ArabicIsDualJoining(0x0649), 0);
}

TEST(ShapingReset, ForgetsTheWorkBlock) {
  int block = 0;
  g_ShapingWork = {&block, 4096};
  ShapingReset();
  EXPECT_EQ(g_ShapingWork.data, nullptr);
  EXPECT_EQ(g_ShapingWork.size, 0);
}

// ---- Thai ----

// Thai placement measures with the UI text engine at 16 pixels.
class Thai : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!font_.ok()) GTEST_SKIP() << "no UI font beside the tests";
    FontEngineSetSize(g_FontEngineHolder, 16, 1000);
    size_ = FontEngineGetSize(g_FontEngineHolder);
    ASSERT_GT(size_, 0);
  }
  EngineString Text(std::vector<uint16_t> units) {
    EngineString s{};
    StrFromUnits(&s, units.data(), uint32_t(units.size()));
    strings_.push_back(s);
    return s;
  }
  static int32_t Width(uint16_t c) { return CharWidth(g_FontEngineHolder, &c); }
  ~Thai() override {
    for (EngineString& s : strings_) StrRelease(&s);
  }
  UiFontScope font_;
  int32_t size_ = 0;
  std::vector<EngineString> strings_;
};

TEST_F(Thai, ClassesAndCombination) {
  EXPECT_EQ(ThaiCharClass(0x0E48), kThaiUpperMark);
  EXPECT_EQ(ThaiCharClass(0x0E31), kThaiUpperVowel);
  EXPECT_EQ(ThaiCharClass(0x0E38), kThaiLowerVowel);
  EXPECT_EQ(ThaiCharClass(0x0E01), kThaiSpacing);
  EXPECT_EQ(ThaiCharClass(0x20AC), kThaiControl);
  EXPECT_EQ(ThaiCanCombine(0x0E01, 0x0E48), 1);
  EXPECT_EQ(ThaiCanCombine(0x0E2F, 0x0E48), 0);
  EXPECT_EQ(ThaiCanCombine(0x0E34, 0x0E4D), 1);
  EXPECT_EQ(ThaiCanCombine(0x0E31, 0x0E4C), 0);
  EXPECT_EQ(ThaiCanCombine(0x0E35, 0x0E47), 1);
  EXPECT_EQ(ThaiCanCombine('a', 0x0E48), 0);
}

TEST_F(Thai, Advances) {
  const int32_t am = Width(0x0E33), tone = Width(0x0E48), ko = Width(0x0E01);
  ASSERT_GT(am, 0);
  EXPECT_EQ(ThaiCharAdvance(0x0E01, 0x0E48, 0), 0);  // stacks
  EXPECT_EQ(ThaiCharAdvance(0x0E2F, 0x0E48, 0), std::max(size_ / 4, tone));
  EXPECT_EQ(ThaiCharAdvance(0x0E2F, 0x0E48, 1), std::max(size_ / 4, 1));
  EXPECT_EQ(ThaiCharAdvance(0x0E01, 0x0E33, 0), am - am / 3);  // two thirds
  EXPECT_EQ(ThaiCharAdvance(0x0E48, 0x0E33, 9), 6);
  EXPECT_EQ(ThaiCharAdvance(0, 0x0E33, 0), am);
  EXPECT_EQ(ThaiCharAdvance(0x0E01, 0, 5), 0);
  EngineString s = Text({0x0E01, 0x0E48, 0x0E33, 0x0E01});
  EXPECT_EQ(ThaiTextWidth(&s, 4), ko + 0 + (am - am / 3) + ko);
  EXPECT_EQ(ThaiTextWidth(&s, 0), 0);
  EXPECT_EQ(ThaiTextWidth(nullptr, 3), 0);
}

TEST_F(Thai, MarkPositions) {
  int32_t dx = 7, dy = 7;
  EngineString s = Text({0x0E01, 0x0E48, 0x0E33});
  // The tone mark stacks: back over the base, raised for the following SARA AM.
  EXPECT_EQ(ThaiMarkPosition(&s, 1, &dx, &dy), -Width(0x0E48));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -(size_ / 4));
  // SARA AM after a tone mark is pulled left by a third.
  EXPECT_EQ(ThaiMarkPosition(&s, 2, &dx, &dy), -(Width(0x0E33) / 3));
  EXPECT_EQ(ThaiMarkPosition(&s, 0, &dx, &dy), 0);
  EXPECT_EQ(ThaiMarkPosition(&s, 3, &dx, &dy), 0);  // past the end
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);

  EngineString tall = Text({0x0E1B, 0x0E34, 0x0E48});
  EXPECT_EQ(ThaiMarkPosition(&tall, 1, &dx, &dy), -Width(0x0E34));
  EXPECT_EQ(dx, -(size_ / 6));  // upper vowel on a tall consonant
  // A tone mark over an upper vowel sits a further quarter higher.
  EXPECT_EQ(ThaiMarkPosition(&tall, 2, &dx, &dy), -Width(0x0E48));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -(size_ / 4));

  EngineString lone = Text({0x0E2F, 0x0E48});
  EXPECT_EQ(ThaiMarkPosition(&lone, 1, &dx, &dy), 0);  // does not stack
  EXPECT_EQ(dx, 0);
}

TEST(Vietnamese, ToneComposition) {
  EXPECT_EQ(VietnameseComposeTone(0x01A1, 0, 0x0309), 0x1EDF);
  EXPECT_EQ(VietnameseComposeTone('a', 0, 0x0301), 0x00E1);
  EXPECT_EQ(VietnameseComposeTone(0x00C2, 0, 0x0323), 0x1EAC);
  EXPECT_EQ(VietnameseComposeTone('Y', 0, 0x0303), 0x1EF8);
  EXPECT_EQ(VietnameseComposeTone('B', 0, 0x0301), 0);
  EXPECT_EQ(VietnameseComposeTone('a', 0, 0x0302), 0);
}

}  // namespace
