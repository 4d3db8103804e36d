// The program driven end to end around the handset's other programs: mail
// and beam get the opened file, and a TV-out run that ended with the output
// on has its device settings put back at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/app_runner.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AppDevice, MailAndBeamGetTheOpenedFileAsOneArgumentWhateverItsNameHolds) {
  AppSandbox box;
  for (const std::string& name : {std::string("plain.krx"), std::string("my docs/a \"quoted\" name; rm x.krx"),
                                  std::string("back\\slash [and] brackets.krx")}) {
    SCOPED_TRACE(name);
    std::filesystem::create_directories(std::filesystem::path(box.Path(name)).parent_path());
    std::filesystem::copy_file(SampleKrx(), box.Path(name), std::filesystem::copy_options::overwrite_existing);
    AppRun r = box.Run("settle\ncommand 32779\ncommand 32795\nsettle\nkey ctrl+q\n", {box.Path(name)});
    EXPECT_EQ(r.exitCode, 0) << r.Dump();
    std::string recorded;
    for (char c : box.Path(name)) {
      if (c == ']' || c == '\\') recorded += '\\';
      recorded += c;
    }
    EXPECT_TRUE(r.Has("device start /Windows/Beam.exe flags 0x10 args 1 [" + recorded + "]")) << r.Dump();
    EXPECT_TRUE(r.Has("device mail compose class IPM.Note attachments 1 [" + recorded + "]")) << r.Dump();
  }
}

TEST(AppDevice, SettingsAnUnfinishedTvOutRunChangedAreBackAtTheNextStartButNotAtAHandOver) {
  AppSandbox box;
  const std::string store = box.Path("cfg/paperlantern/settings");
  const std::string left =
      "HKCU\\ControlPanel\\MotionSensor\tAutoOrientation\t0\n"
      "HKCU\\ControlPanel\\MotionSensor\tForcedOrientation\t1\n"
      "HKCU\\Software\\Paperlantern\\TvOutRestore\tActionMethod\t3001\n"
      "HKCU\\Software\\Paperlantern\\TvOutRestore\tAutoOrientation\t1\n"
      "HKLM\\System\\State\\Orvanta\\Mouse\tActionMethod\t4001\n";
  // A later start that hands its path over leaves the running one's changes.
  int first = box.Start("settle\nawait-handover 20000\nsettle\n", {SampleKrx()}, "first.txt");
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  box.Write("cfg/paperlantern/settings", left);
  AppRun second = box.Run("", {box.Path("other.krx")});
  EXPECT_TRUE(second.Has("handed over to the running instance")) << second.Dump();
  EXPECT_FALSE(second.Has("unfinished tv-out run"));
  EXPECT_EQ(ReadFile(store), left);
  box.Wait(first, "first.txt");

  box.Write("cfg/paperlantern/settings", left);
  AppRun r = box.Run("settle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_TRUE(r.Has("unfinished tv-out run: navigation mode 3001 put back")) << r.Dump();
  EXPECT_TRUE(r.Has("unfinished tv-out run: automatic orientation 1 put back"));
  std::string now = ReadFile(store);
  EXPECT_NE(now.find("HKLM\\System\\State\\Orvanta\\Mouse\tActionMethod\t3001\n"), std::string::npos) << now;
  EXPECT_NE(now.find("MotionSensor\tAutoOrientation\t1\n"), std::string::npos) << now;
  EXPECT_NE(now.find("MotionSensor\tForcedOrientation\t0\n"), std::string::npos) << now;
  EXPECT_NE(now.find("TvOutRestore\tActionMethod\t0\n"), std::string::npos) << now;

  AppRun again = box.Run("settle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_FALSE(again.Has("unfinished tv-out run")) << "mended once";
}

}  // namespace
