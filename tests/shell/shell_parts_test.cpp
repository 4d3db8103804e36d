// The shell's parts on their own: back buffer, hand-over paths, the open
// event's path limit, toolbar and notice layout.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/frame/main_frame.h"
#include "shell/notify/event_posting.h"
#include "shell/toolbar/main_toolbar.h"
#include "shell/view/back_buffer.h"
#include "shell/view/main_lcd.h"

namespace {

// Width 240 fills its rows exactly, 241 leaves half a 32-bit unit over, and 1 is the smallest
// width the buffer takes.
TEST(BackBuffer, IsHeaderMasksAndStridedRowsFilledWithTheClearPixel) {
  for (int32_t w : {240, 241, 1}) {
    SCOPED_TRACE(w);
    BackBuffer b;
    ASSERT_TRUE(b.Allocate(w, 7));
    // Rows are padded to 32 bits: 240 pixels take 480 bytes, 241 take 484 rather than 482, and 1
    // takes 4 rather than 2.
    size_t stride = size_t((w * 16 + 31) / 32) * 4;
    // The 52 bytes are the 40-byte header and three 4-byte masks, which come before the pixels.
    EXPECT_EQ(b.Bytes(), 52 + 7 * stride);
    const plat::Dib16Info* info = b.Info();
    EXPECT_EQ(info->header.size, 40u);
    EXPECT_EQ(info->header.width, w);
    EXPECT_EQ(info->header.height, 7);
    EXPECT_EQ(info->header.bitCount, 16);
    // 3 is BI_BITFIELDS, the form in which the masks after the header say which bits hold each
    // colour.
    EXPECT_EQ(info->header.compression, 3u);
    EXPECT_EQ(info->masks[0], 0x001Fu);
    EXPECT_EQ(info->masks[1], 0x07E0u);
    EXPECT_EQ(info->masks[2], 0xF800u);
    b.Fill(kClearPixel);
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint16_t p;
        std::memcpy(&p, b.Pixels() + size_t(y) * stride + size_t(x) * 2, 2);
        ASSERT_EQ(p, kClearPixel);
      }
  }
}

TEST(BackBuffer, OddWidthFramesGoInRowByRowUnsheared) {
  const int32_t w = 3, h = 4;
  BackBuffer b;
  ASSERT_TRUE(b.Allocate(w, h));
  // Packed rows of three pixels are 6 bytes, while the buffer's rows are 8. One block copy would
  // shift each later row by one more pixel; copied row by row, the rows start with 1, 4, 7 and 10.
  uint16_t frame[w * h];
  for (int i = 0; i < w * h; ++i) frame[i] = uint16_t(i + 1);
  b.CopyFrame(frame);
  for (int32_t y = 0; y < h; ++y) {
    uint16_t first;
    std::memcpy(&first, b.Pixels() + size_t(y) * b.Stride(), 2);
    EXPECT_EQ(first, uint16_t(y * w + 1)) << "row " << y << " starts with the frame's row";
  }
}

TEST(BackBuffer, RefusesSizesItCannotHold) {
  BackBuffer b;
  EXPECT_FALSE(b.Allocate(0, 10));
  EXPECT_FALSE(b.Allocate(10, -1));
  EXPECT_FALSE(b.Allocate(8192, 8192));  // over the byte limit
  EXPECT_FALSE(b.Exists());
}

// The result points into units, so the string must outlive it. The length is passed apart from the
// string, in bytes and not units, so that a test can leave the terminator outside it.
plat::CopyData Hand(const std::u16string& units, size_t bytes) {
  return plat::CopyData{kHandOverTag, uint32_t(bytes), units.data()};
}

TEST(HandOver, PathCountsOnlyWithItsTerminatorInsideTheLengthAndFitting260Units) {
  std::u16string ok = u"\"C:\\docs\\a.krx\"";
  // Pushed as a real unit so that size() counts it; the hidden terminator of a u16string would not
  // be counted.
  ok.push_back(0);
  plat::CopyData cd = Hand(ok, ok.size() * 2);
  // The quotes are stripped and the backslashes turned into slashes.
  EXPECT_EQ(HandedOverPath(&cd), u"C:/docs/a.krx");
  // The same units without the terminator inside the handed-over length.
  cd = Hand(ok, (ok.size() - 1) * 2);
  EXPECT_EQ(HandedOverPath(&cd), u"");
  std::u16string fits(259, u'a'), over(260, u'a');
  fits.push_back(0);
  over.push_back(0);
  cd = Hand(fits, fits.size() * 2);
  EXPECT_EQ(HandedOverPath(&cd).size(), 259u);
  cd = Hand(over, over.size() * 2);
  EXPECT_EQ(HandedOverPath(&cd), u"") << "260 units and the terminator do not fit";
  cd = Hand(ok, ok.size() * 2);
  // Length and text are those accepted above, so the refusal can come from the tag alone.
  cd.tag = 0xFE;
  EXPECT_EQ(HandedOverPath(&cd), u"");
}

TEST(OpenEvent, PathTooLongForTheRecordIsRefusedNotCut) {
  std::string path(kOpenPathMax + 1, 'a');
  EXPECT_EQ(PostOpenEvent(path, 0, 0, 0, 0), 0);
  // A reader that stops at the NUL would see just "a.krx", a different path from the one given.
  std::string withNul = std::string("a.krx") + '\0' + "b";
  EXPECT_EQ(PostOpenEvent(withNul, 0, 0, 0, 0), 0);
}

TEST(Toolbar, OnA240PixelScreenStandsWhereTheHandsetPutsIt) {
  ToolbarLayout l = LayoutToolbar(240);
  EXPECT_EQ(l.fileName, (plat::Rect{9, 6, 94, 19}));
  EXPECT_EQ(l.counter, (plat::Rect{99, 6, 133, 19}));
  // The buttons stand 26 pixels apart, the first one 5 pixels after the counter ends at 133.
  EXPECT_EQ(l.buttonX[0], 138);
  EXPECT_EQ(l.buttonX[1], 164);
  EXPECT_EQ(l.buttonX[2], 190);
  EXPECT_EQ(l.buttonX[3], 216);
}

TEST(Notice, BoxIsAtLeast80HighAndLinesShareItsHeight) {
  NoticeLayout one = LayoutNotice(240, 240, 1, 14);
  EXPECT_EQ(one.box.Height(), 80) << "25 % of 240 would be 60";
  // Centred on the screen: (240 - 80) / 2 = 80.
  EXPECT_EQ(one.box.top, 80);
  EXPECT_EQ(one.firstLineTop, 80 + 80 / 2 - 7) << "one line: centred";
  NoticeLayout two = LayoutNotice(240, 240, 2, 14);
  // 80 / 3 is 26 in whole numbers, so the line starts at 99; the 7 is half of the line height of
  // 14.
  EXPECT_EQ(two.firstLineTop, 80 + 80 / 3 - 7) << "two lines: the first a third down";
  NoticeLayout wide = LayoutNotice(480, 640, 1, 14);
  // Here 25 % of 640 is 160, above the minimum of 80, and (640 - 160) / 2 puts the top at 240.
  EXPECT_EQ(wide.box, (plat::Rect{13, 240, 467, 400}));
}

}  // namespace

#include "platform/dialog/dialog.h"
#include "platform/window/modal.h"
#include "platform/window/window_driver.h"
#include "shell/framework/shell_window.h"

namespace {

class OkDialog : public ShellDialog {
 public:
  using ShellDialog::ShellDialog;
  intptr_t OnInitDialog() override {
    // Read before the base class runs, so the dialog must already have its place by then. The copy
    // lets the test compare it after DoModal has returned.
    placed = plat::GetWindowRect(hwnd);
    return ShellDialog::OnInitDialog();
  }
  plat::Rect placed;
};

TEST(Dialogs, FullScreenDialogCoversItsParentAndEndsWithTheButtonsValue) {
  plat::ResetWindowSystem();
  plat::ClearAnswers();
  plat::RegisterWindowClass({u"parent", plat::DefaultWindowProc, plat::Rgb(255, 255, 255), 0});
  plat::WindowId parent =
      plat::CreateWindowOf(u"parent", u"p", plat::kStyleVisible, 0, 52, 480, 536, plat::kNoWindow, 0, nullptr);
  plat::RegisterDialogResource(905, plat::DialogTemplate{u"Go to page", 10, 10, 160, 110, {}});
  plat::SetWaitSource([](uint64_t) { return true; });
  for (int32_t answer : {plat::kAnswerOk, plat::kAnswerCancel}) {
    // Queued before DoModal, which does not return until the dialog has ended.
    plat::QueueAnswer(plat::AnswerKind::kDialog, answer);
    OkDialog d(parent, 905, true);
    EXPECT_EQ(d.DoModal(), answer);
    // The template asks for 160 by 110 at (10, 10), so matching the parent shows that the
    // full-screen argument overrides it.
    EXPECT_EQ(d.placed, plat::GetWindowRect(parent));
  }
  // No template is registered under 999, so DoModal fails with -1 instead of showing anything.
  OkDialog missing(parent, 999, false);
  EXPECT_EQ(missing.DoModal(), -1);
  plat::ResetWindowSystem();
}

}  // namespace
