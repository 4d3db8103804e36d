// The line player of the text view: entering and leaving the mode, the lines
// it collects (text blocks, grid cells row by row), play, pause, skips, a
// start at a tap, font size and speed, the bar and the red source mark,
// through the play-mode event on written ".krx" documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/view/line_player.h"
#include "engine/view/view_controller.h"
#include "graphics/bitmap/dib_png.h"
#include "graphics/bitmap/pixel.h"
#include "pagemodel/records/grid_record.h"
#include "runtime/base/numbers.h"
#include "road_harness.h"
#include "support/krx_writer.h"

namespace {

const uint16_t kRed = PixelFromBytes(255, 0, 0);

std::string LineText(const PlayerLine& l) {
  std::string s;
  for (int32_t i = 0; i < StrLength(&l.text); ++i) s += char(StrData(&l.text)[i]);
  return s;
}

class LinePlayer : public EngineRoad {
 protected:
  EngineObject* OpenLines(const std::vector<std::string>& lines, int pages = 2) {
    std::vector<KrxPageContent> content(static_cast<size_t>(pages));
    for (KrxPageContent& p : content) p.lines = lines;
    std::string doc = Scratch("lines.krx");
    EXPECT_TRUE(WriteKrx(doc, content));
    Open(doc);
    EXPECT_EQ(OpenOutcome(), 0);
    return GetEngineObject();
  }
  // Posts a play command and ticks until it was handled (the ticks after
  // it would play on).
  void Command(int32_t sub, int32_t a = 0, int32_t b = 0, int32_t c = 0) {
    EnginePlainEvent e = PlainEvent(kEvPlayCommand, 0, sub, a, b, c);
    int before = g_RoadLog.playStates;
    // -257 while the worker of the previous command still ends: queued all the same.
    int r = PostEngineEvent(reinterpret_cast<const EngineEvent*>(&e), RoadCallback);
    ASSERT_TRUE(r == kEventAccepted || r == kEventNotNow) << r;
    PumpTicks(RoadCallback, 20000, [&] { return g_RoadLog.playStates > before; });
    reported_ = g_RoadLog.lastPlayState;
  }
  // The play state the last command reported.
  int32_t Reported() const { return reported_; }
  int32_t reported_ = -99;
  void Dump(const char* name) {
    const char* dir = std::getenv("PL_DUMP_DIR");
    EngineObject* obj = GetEngineObject();
    if (dir && obj && obj->screenBitmap) DibWritePng(obj->screenBitmap, (std::string(dir) + "/" + name).c_str());
  }
};

const std::vector<std::string> kThree = {"  First line of the page  ", "Second line", "", "Third line"};

TEST_F(LinePlayer, LeavingRestoresTheViewSetBeforeEnteringEvenAfterPageChanges) {
  EngineObject* obj = OpenLines(kThree);
  Plain(kEvZoomPercent, 150);
  Plain(kEvRotateTo, 0, 90);
  ASSERT_EQ(obj->zoom, 150);
  Command(0);
  ASSERT_TRUE(InPlayMode(obj));
  EXPECT_EQ(obj->viewFlags, kViewPageLayout | kViewPlayMode);
  EXPECT_EQ(obj->rotation, 0);
  int32_t whole = std::min(480 * 100 / obj->pageWidth100, 640 * 100 / obj->pageHeight100);
  EXPECT_EQ(obj->zoom, whole);
  EXPECT_EQ(Reported(), 0);
  EXPECT_NE(Plain(kEvZoomIn), kEventAccepted);  // zoom is refused in the mode
  Plain(kEvNextPage);
  EXPECT_EQ(obj->currentPage, 2u);
  EXPECT_EQ(obj->zoom, whole);
  Command(2);
  EXPECT_FALSE(InPlayMode(obj));
  EXPECT_EQ(obj->textView, nullptr);
  EXPECT_EQ(obj->zoom, 150);
  EXPECT_EQ(obj->rotation, 90);
}

TEST_F(LinePlayer, PlayingRunsTheTrimmedLinesThroughTheBarWithItsSourceMarked) {
  EngineObject* obj = OpenLines(kThree);
  Command(0, 1);  // enter and play
  EXPECT_EQ(Reported(), 1);
  TextViewBlock* b = obj->textView;
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->lines.Count(), 3u);
  EXPECT_EQ(LineText(b->lines[0]), "First line of the page");
  EXPECT_EQ(LineText(b->lines[2]), "Third line");
  // The ticks play: the frame shows the bar along the bottom and the red dot.
  g_RoadLog.frames.clear();
  for (int i = 0; i < 5; ++i) PostPlainEvent(RoadCallback, kEvTick);
  ASSERT_FALSE(g_RoadLog.frames.empty());
  const SeenFrame& f = g_RoadLog.frames.back();
  int32_t barTop = 640 - b->ticker->bitmap->biHeight;
  EXPECT_EQ(b->ticker->bitmap->biHeight, 2 * obj->tickerFontSize + 1);
  EXPECT_EQ(f.At(400, barTop + 1), PixelFromPacked(0xFFFFFF));   // the white line
  EXPECT_EQ(f.At(400, barTop + 10), PixelFromPacked(0x000000));  // black bar
  int yellow = 0, red = 0;
  for (int32_t y = barTop; y < 640; ++y)
    for (int32_t x = 0; x < 480; ++x) yellow += f.At(x, y) == PixelFromBytes(255, 255, 0);
  for (int32_t y = 0; y < barTop; ++y)
    for (int32_t x = 0; x < 480; ++x) red += f.At(x, y) == kRed;
  EXPECT_GT(yellow, 20);
  EXPECT_GE(red, 9);
  Dump("line_player.png");
  // Pause and play again.
  Command(1);
  EXPECT_EQ(Reported(), 2);
  Command(1);
  EXPECT_EQ(Reported(), 1);
}

TEST_F(LinePlayer, TheLevelSetsThePixelsPerTick) {
  EngineObject* obj = OpenLines({"WWWWWWWWWWWWWWWWWWWW"});
  Command(0, 1);
  TextViewBlock* b = obj->textView;
  ASSERT_GT(b->ticker->charWidth, 5);
  for (int16_t level : {1, 5}) {
    obj->tickerLevel = level;
    b->ticker->charsLeft = 10;
    b->ticker->pixelOffset = 0;
    ASSERT_EQ(TickerTick(obj), 1);
    int16_t x0 = b->tickerX;
    ASSERT_EQ(TickerTick(obj), 1);
    EXPECT_EQ(x0 - b->tickerX, 6 - level) << level;
  }
  // Levels and font sizes stay in their ranges; the bar follows the size.
  for (int i = 0; i < 6; ++i) Command(5);
  EXPECT_EQ(obj->tickerLevel, 1);
  for (int i = 0; i < 6; ++i) Command(6);
  EXPECT_EQ(obj->tickerLevel, 5);
  for (int i = 0; i < 6; ++i) Command(3);
  EXPECT_EQ(obj->tickerFontSize, 30);
  EXPECT_EQ(b->barHeight, 60);
  for (int i = 0; i < 6; ++i) Command(4);
  EXPECT_EQ(obj->tickerFontSize, 20);
  EXPECT_EQ(b->barHeight, 40);
}

TEST_F(LinePlayer, SkipsAndTheEndOfThePage) {
  EngineObject* obj = OpenLines(kThree);
  EXPECT_EQ(TextViewSkipLines(obj, 1), 0);  // not in the mode
  Command(0);
  EXPECT_EQ(TextViewSkipLines(obj, 1), 0);  // idle: no lines yet
  Command(1);
  TextViewBlock* b = obj->textView;
  EXPECT_EQ(TextViewSkipLines(obj, -1), 0);  // back from line 0
  EXPECT_EQ(TextViewSkipLines(obj, 1), 1);
  EXPECT_EQ(b->currentLine, 1);
  EXPECT_EQ(b->playState, kPlayPlaying);
  EXPECT_EQ(TextViewSkipLines(obj, 0), 2);
  EXPECT_EQ(TextViewSkipLines(obj, 5), 1);  // held to the last line
  EXPECT_EQ(b->currentLine, 2);
  EXPECT_EQ(TextViewSkipLines(obj, 1), 0);
  // Playing the last line to its end finishes the page.
  int ticks = 0;
  while (TickerTick(obj) > 0 && ticks < 100000) ++ticks;
  EXPECT_EQ(b->playState, kPlayFinished);
  EXPECT_EQ(b->currentLine, 0);
  Command(1);
  EXPECT_EQ(Reported(), 1);  // finished plays the current line again
}

// The tap goes through the sheet view's hit test: a text block is hit in
// its first run's line above its baseline.
TEST_F(LinePlayer, ATapStartsPausedAtTheTappedLine) {
  EngineObject* obj = OpenLines(kThree);
  Command(0);
  TextViewBlock* b = obj->textView;
  // The third block's bottom on the screen: its y in pixels, the page centred.
  int32_t pageTop = (640 - obj->pageBitmap.dib->biHeight) / 2;
  int32_t third = TwipsToScreen(kKrxLineTop + 3 * kKrxLineStep, 96, obj->zoom) + pageTop;
  // Between two lines, above the third one's text: no line is hit and
  // nothing starts.
  int32_t size = TwipsToScreen(kKrxFontSize, 96, obj->zoom);
  ASSERT_GT(TwipsToScreen(kKrxLineStep, 96, obj->zoom), size + 4);
  Command(9, 0, 100, third - size - 2);
  EXPECT_EQ(b->playState, kPlayIdle);
  Command(9, 0, 100, third - 2);
  EXPECT_EQ(b->playState, kPlayPaused);
  EXPECT_EQ(b->currentLine, 2);  // the empty block is no line
  EXPECT_EQ(Reported(), 2);
}

TEST_F(LinePlayer, GridCellsPlayRowByRowAndLongLinesAreCut) {
  EngineObject* obj = OpenLines({std::string(5000, 'x')});
  Command(0);
  TextViewBlock* b = obj->textView;
  // A grid of two rows on the page: its non-empty cells, row by row.
  auto* grid = static_cast<GridRecord*>(PageAddRecord(obj->page, kTagGrid));
  const char* cells[2][3] = {{"a1", "", "c1"}, {"", "b2", " c2 "}};
  for (auto& rowCells : cells) {
    auto* row = new GridRow;
    for (const char* text : rowCells) {
      auto* cell = new CellRecord;
      StrFromCString(&cell->text, text);
      row->cells.Append(cell);
    }
    grid->rows.Append(row);
  }
  Command(1);
  ASSERT_EQ(b->lines.Count(), 5u);
  EXPECT_EQ(StrLength(&b->lines[0].text), int32_t(kMaxPlayerLineChars));
  EXPECT_LE(b->ticker->bitmap->biWidth, kMaxBarTextWidth + 480 + 32);
  const char* want[] = {"a1", "c1", "b2", "c2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LineText(b->lines[uint32_t(i + 1)]), want[i]);
  // Each cell's source stands at its column and row.
  EXPECT_EQ(b->lines[2].source->x, 2 * 255);
  EXPECT_EQ(b->lines[3].source->y, 255);
}

TEST_F(LinePlayer, APageWithoutTextPlaysNothing) {
  EngineObject* obj = OpenLines({});
  Command(0, 1);
  EXPECT_EQ(obj->textView->playState, kPlayPlaying);
  EXPECT_EQ(TickerTick(obj), -1);
  EXPECT_EQ(obj->textView->tickerX, -1);
}

}  // namespace
