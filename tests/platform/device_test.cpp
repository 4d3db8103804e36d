// The handset's drivers and programs as the platform stands in for them:
// every call recorded, the second display read back, absent components.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/device/device_calls.h"
#include "platform/device/display_devices.h"
#include "platform/device/mail.h"
#include "platform/device/named_event.h"
#include "platform/device/program_start.h"
#include "platform/device/stream_device.h"

namespace {

using Calls = std::vector<std::string>;

// Calls, open displays and component switches live in the platform layer's global state, and the
// tests compare the whole call record with an exact list. One call left over from another test
// would break that comparison, so the state is reset on both sides of each test.
class Devices : public ::testing::Test {
 protected:
  void SetUp() override { plat::ResetDevices(); }
  void TearDown() override { plat::ResetDevices(); }
};

// The value goes in through the output buffer, with no input at all. The result is cast to
// unsigned, so a failure of -1 comes back as 0xFFFFFFFF and callers must cast one side before
// comparing.
uint32_t Escape(plat::Dc* dc, uint32_t escape, uint32_t value) {
  return uint32_t(plat::ExtEscape(dc, escape, 0, nullptr, sizeof value, &value));
}

TEST_F(Devices, TvOutDeviceTakesItsTwoControlCodesOnly) {
  plat::DeviceHandle d = plat::OpenStreamDevice(plat::kTvOutDevice);
  ASSERT_NE(d, plat::kNoDevice);
  // Starting at 7 shows that the call itself writes the returned count: it has to become 0.
  uint32_t zero = 0, returned = 7;
  EXPECT_TRUE(plat::DeviceIoControl(d, plat::kTvOutOff, &zero, 4, nullptr, 0, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_FALSE(plat::TvOutDriverMirroring());
  EXPECT_FALSE(plat::DeviceIoControl(d, 0x1002, &zero, 4, nullptr, 0, &returned));
  // Two bytes where the code wants four: the call fails and mirroring stays off, so a short buffer
  // has no partial effect.
  EXPECT_FALSE(plat::DeviceIoControl(d, plat::kTvOutOn, &zero, 2, nullptr, 0, &returned)) << "short input";
  EXPECT_FALSE(plat::TvOutDriverMirroring());
  EXPECT_TRUE(plat::DeviceIoControl(d, plat::kTvOutOn, &zero, 4, nullptr, 0, &returned));
  EXPECT_TRUE(plat::TvOutDriverMirroring());
  plat::CloseStreamDevice(d);
  EXPECT_FALSE(plat::DeviceIoControl(d, plat::kTvOutOff, &zero, 4, nullptr, 0, &returned)) << "closed";
  EXPECT_EQ(plat::OpenStreamDevice("COM1:"), plat::kNoDevice);
  plat::SetComponentPresent(plat::kTvOutDevice, false);
  EXPECT_EQ(plat::OpenStreamDevice(plat::kTvOutDevice), plat::kNoDevice);
  // Failed calls are recorded too, in call order, while the mirroring query and the component
  // switch leave no entry. The list also fixes the codes: off is 0x1001 and on is 0x1000. After
  // the close the device name is gone, so that entry shows only the code.
  EXPECT_EQ(plat::RecordedDeviceCalls(),
            (Calls{"open ISE1:", "control ISE1: 0x1001", "control ISE1: 0x1002 failed", "control ISE1: 0x1000 failed",
                   "control ISE1: 0x1000", "close ISE1:", "control 0x1001 on a closed device failed",
                   "open COM1: failed", "open ISE1: failed"}));
}

TEST_F(Devices, SecondDisplayIsASurfaceDrawnThroughItsContextAndPoweredByItsEscape) {
  EXPECT_FALSE(plat::SecondDisplayOpen());
  plat::DcHandle handset = plat::CreateDisplayDc("");
  plat::DcHandle tv = plat::CreateDisplayDc(plat::kSecondDisplayDriver);
  ASSERT_TRUE(handset && tv);
  EXPECT_TRUE(plat::SecondDisplayOpen());
  // The rectangle reaches past the 640 by 480 picture on both axes and has to be clipped. Pixel
  // 639,479 is the last one inside both, and column 599 lies just left of the rectangle.
  plat::FillRect(tv.get(), plat::Rect{600, 400, 700, 500}, plat::Rgb(10, 20, 30));
  plat::Surface s = plat::SecondDisplayPicture();
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 480);
  EXPECT_EQ(s.At(639, 479), plat::Rgb(10, 20, 30));
  EXPECT_EQ(s.At(599, 479), plat::Rgb(0, 0, 0)) << "black where nothing was drawn";

  // Each display answers its own escape; the value travels in the output.
  EXPECT_EQ(Escape(tv.get(), plat::kEscapeHandsetPower, plat::kPowerOff), 0u);
  // An escape sent to the wrong display returns 0 and changes nothing, which the power check after
  // it confirms.
  EXPECT_EQ(Escape(handset.get(), plat::kEscapeSecondDisplayPower, plat::kPowerOff), 0u);
  EXPECT_TRUE(plat::HandsetDisplayPowered() && plat::SecondDisplayPowered());
  EXPECT_EQ(Escape(handset.get(), plat::kEscapeHandsetPower, plat::kPowerOff), 1u);
  EXPECT_EQ(Escape(tv.get(), plat::kEscapeSecondDisplayPower, plat::kPowerOff), 1u);
  EXPECT_FALSE(plat::HandsetDisplayPowered() || plat::SecondDisplayPowered());
  // Three results are kept apart: 1 for done, 0 for an escape this display does not answer, and -1
  // for a known escape with a bad value or a short buffer.
  EXPECT_EQ(int32_t(Escape(tv.get(), plat::kEscapeSecondDisplayPower, 3)), -1) << "no such power state";
  uint16_t shortValue = 0;
  EXPECT_EQ(plat::ExtEscape(tv.get(), plat::kEscapeSecondDisplayPower, 0, nullptr, 2, &shortValue), -1);
  plat::DcHandle memory = plat::CreateMemoryDc();
  // A memory context belongs to neither display and gets -1, not the 0 of the wrong display.
  EXPECT_EQ(Escape(memory.get(), plat::kEscapeHandsetPower, plat::kPowerOn), uint32_t(-1));
  EXPECT_EQ(plat::SecondDisplayPicture().At(639, 479), plat::Rgb(10, 20, 30)) << "the picture stays while dark";
  // The second display counts as open only while its context exists, so giving the context back
  // closes it.
  plat::DeleteDisplayDc(std::move(tv));
  EXPECT_FALSE(plat::SecondDisplayOpen());

  EXPECT_FALSE(plat::CreateDisplayDc("other.dll"));
  plat::SetComponentPresent(plat::kSecondDisplayDriver, false);
  EXPECT_FALSE(plat::CreateDisplayDc(plat::kSecondDisplayDriver));
  EXPECT_TRUE(plat::CreateDisplayDc("")) << "the handset's own display is always there";
}

TEST_F(Devices, ProgramArgumentsStayAListWhateverTheyHold) {
  plat::ProgramHandles h;
  // Spaces, quotes, a bracket, a backslash, an empty string and shell syntax: each would change
  // the number of arguments if the list were ever joined and split again.
  const std::vector<plat::Text> args = {u"/My Documents/a \"b\" c.pdf", u"x]y\\z", u"", u"; rm -rf ~"};
  ASSERT_TRUE(plat::StartProgram("/Windows/Beam.exe", args, 0x10, &h));
  EXPECT_NE(h.process, h.thread);
  plat::SetComponentPresent("/Windows/Beam.exe", false);
  EXPECT_FALSE(plat::StartProgram("/Windows/Beam.exe", {}, 0, &h));
  // The record puts each argument in brackets and escapes a closing bracket or backslash inside
  // it, so the borders stay readable: x]y\z is written as [x\]y\\z] and the empty argument as [].
  // The start that fails is recorded as well.
  EXPECT_EQ(plat::RecordedDeviceCalls(),
            (Calls{"start /Windows/Beam.exe flags 0x10 args 4 [/My Documents/a \"b\" c.pdf] [x\\]y\\\\z] [] [; rm -rf ~]",
                   "start /Windows/Beam.exe flags 0x0 args 0 failed"}));
}

TEST_F(Devices, MailTakesOnlyAWellFormedRecord) {
  const char16_t path[] = u"/docs/report.pdf";
  struct Case {
    uint32_t size, count;
    const char16_t* attachment;
    int32_t result;
  } cases[] = {
      {plat::kMailRecordSize, 1, path, plat::kMailComposed},
      {plat::kMailRecordSize, 0, nullptr, plat::kMailComposed},
      {uint32_t(sizeof(plat::MailRecord)), 1, path, plat::kMailBadRecord},
      {plat::kMailRecordSize, 1, nullptr, plat::kMailBadRecord},
      {plat::kMailRecordSize, 2, path, plat::kMailBadRecord},
  };
  // The third case declares the C++ size of the record and is refused: only kMailRecordSize is
  // accepted. The count and the attachment must also agree, so one attachment with a null path
  // fails, and so does a count of two.
  for (const Case& c : cases) {
    plat::MailRecord r;
    r.size = c.size;
    r.attachmentCount = c.count;
    r.attachment = c.attachment;
    r.messageClass = u"IPM.Note";
    EXPECT_EQ(plat::MailComposeMessage(&r), c.result) << c.size << " " << c.count;
  }
  EXPECT_EQ(plat::MailComposeMessage(nullptr), plat::kMailBadRecord);
  Calls calls = plat::RecordedDeviceCalls();
  // Five cases and the null record make six entries, because refused messages are recorded too.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "mail compose class IPM.Note attachments 1 [/docs/report.pdf]");
  EXPECT_EQ(calls[1], "mail compose class IPM.Note attachments 0");
  EXPECT_EQ(calls[2], "mail compose refused");
}

TEST_F(Devices, NamedEventsKeepTheirStateByName) {
  plat::EventHandle a = plat::CreateNamedEvent("EVT_A", false, false);
  EXPECT_TRUE(plat::NamedEventExists("EVT_A"));
  EXPECT_FALSE(plat::NamedEventIsSet("EVT_A"));
  // Creating a name that exists opens the same event under a new handle; the record then says
  // "open" instead of "create".
  plat::EventHandle again = plat::CreateNamedEvent("EVT_A", false, false);
  EXPECT_NE(a, again);
  EXPECT_TRUE(plat::SetNamedEvent(again));
  EXPECT_TRUE(plat::NamedEventIsSet("EVT_A")) << "one event under both handles";
  // Closing one handle makes only that handle useless. Neither the close nor the failed set after
  // it appears in the record, unlike the failures of stream devices.
  plat::CloseNamedEvent(a);
  EXPECT_FALSE(plat::SetNamedEvent(a));
  EXPECT_FALSE(plat::NamedEventExists("EVT_B"));
  EXPECT_EQ(plat::RecordedDeviceCalls(),
            (Calls{"create event EVT_A auto reset", "open event EVT_A auto reset", "set event EVT_A"}));
}

}  // namespace
