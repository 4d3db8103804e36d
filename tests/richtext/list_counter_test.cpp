// The list counter and label writer that the .doc and .docx readers share.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "richtext/list/list_counter.h"
#include "richtext/list/list_label.h"
#include "richtext/list/list_label_writer.h"

namespace {

TEST(ListCounter, ARestartedLevelShowsItsValueOnceThenCounts) {
  ListCounter c = {};
  // A level never started counts from 0, as the .doc reader's levels past a
  // simple list do.
  EXPECT_EQ(c.Value(3), 0);
  EXPECT_EQ(c.Count(3), 1);
  c.Restart(0, 5);
  EXPECT_EQ(c.Value(0), 5);
  EXPECT_EQ(c.Count(0), 5);
  EXPECT_EQ(c.Count(0), 6);
  EXPECT_EQ(c.Value(0), 6);
  // A restart in the middle (the deeper levels after a shallower item).
  c.Restart(0, 1);
  EXPECT_EQ(c.Value(0), 1);
  EXPECT_EQ(c.Count(0), 1);
  EXPECT_EQ(c.Count(0), 2);
  // Levels keep their own numbers.
  EXPECT_EQ(c.Value(3), 1);
}

TEST(ListCounter, NumbersStopAtTheLargestValueAndOtherLevelsAreNone) {
  ListCounter c = {};
  const int32_t largest = std::numeric_limits<int32_t>::max();
  c.Restart(8, largest);
  EXPECT_EQ(c.Count(8), largest);
  EXPECT_EQ(c.Count(8), largest);
  c.Restart(1, -7);
  EXPECT_EQ(c.Count(1), -7);
  EXPECT_EQ(c.Count(1), -6);
  for (int32_t level : {-1, 9, std::numeric_limits<int32_t>::min()}) {
    c.Restart(level, 4);
    EXPECT_EQ(c.Count(level), 0) << level;
    EXPECT_EQ(c.Value(level), 0) << level;
  }
}

std::u16string Written(const uint16_t* out, int32_t n) { return std::u16string(out, out + n); }

TEST(ListLabelWriter, LevelNumbersInTheirKindsAndWhatFits) {
  ListCounter c = {};
  c.Restart(0, 1994);
  c.Restart(1, 2);
  uint16_t out[32];
  ListLabelWriter w(out, 32);
  w.PutLevelNumber(c, 0, kLabelUpperRoman);
  w.Put('.');
  w.PutLevelNumber(c, 1, kLabelLowerLetter);
  w.PutNumber(7, kLabelBullet);  // bullets have no number
  EXPECT_EQ(Written(out, w.Length()), u"MCMXCIV.b");
  EXPECT_FALSE(w.Full());

  uint16_t small[5] = {};
  ListLabelWriter cut(small, 4);
  cut.Put('(');
  cut.PutNumber(1994, kLabelDecimal);
  cut.Put(')');
  EXPECT_TRUE(cut.Full());
  EXPECT_EQ(Written(small, cut.Length()), u"(199");
  EXPECT_EQ(small[4], 0);  // nothing past the capacity
}

TEST(ListLabelWriter, SymbolFontCharactersAreTheirLowByte) {
  struct Case {
    uint16_t unit;
    bool symbol;
    uint16_t written;
  } cases[] = {{0xF0B7, true, 0xB7}, {0xF000, true, 0x00}, {0xF0FF, true, 0xFF},
               {0xEFFF, false, 0xEFFF}, {0xF100, false, 0xF100}, {'1', false, '1'}};
  for (const Case& k : cases) {
    EXPECT_EQ(IsSymbolFontCharacter(k.unit), k.symbol) << k.unit;
    EXPECT_EQ(SymbolFontCharacter(k.unit), k.written) << k.unit;
  }
}

}  // namespace
