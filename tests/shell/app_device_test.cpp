// The program driven end to end around the handset's other programs: mail
// and beam get the opened file, and a TV-out run that ended with the output
// on has its device settings put back at the next start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "shell/app_runner.h"

namespace {

// A file that cannot be opened yields an empty string, so a missing store shows up in the tests
// below as text that was not found or does not match.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A two-page PDF: a blue square on page 1, a red one on page 2.
void WriteTwoPagePdf(const std::string& path) {
  // The entry at index i is written as object i + 1, and the references rely on that order: 1 is
  // the catalog, 2 the page tree, 3 and 4 the pages, 5 and 6 the streams added next. An entry
  // inserted in between means renumbering every "n 0 R" after it.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 5 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 6 0 R >>",
  };
  // Length counts the drawing operators alone, 28 bytes for the first stream; the line breaks
  // around them belong to the stream syntax.
  for (const char* paint : {"0 0 1 rg 50 150 200 200 re f", "1 0 0 rg 50 150 200 200 re f"})
    objects.push_back("<< /Length " + std::to_string(std::strlen(paint)) + " >>\nstream\n" + paint +
                      "\nendstream");
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so it points at the "1 0 obj" text itself: the first
    // offset is 9, the length of the header line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  // One entry more than there are objects, 7 for 6, because object 0 heads the free list.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t o : offsets) {
    char line[32];
    // A cross-reference entry must be exactly 20 bytes, which is why a space stands before the
    // line break: 10 digits, space, 5 digits, space, n, space, newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  // Binary mode keeps line breaks one byte long, so the recorded offsets stay true. The temporary
  // stream closes the file at the end of this statement, before anything opens it.
  std::ofstream(path, std::ios::binary) << pdf;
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
    // The log puts an argument in brackets and escapes only the closing bracket and the backslash,
    // so "back\slash [and] brackets.krx" is expected as "back\\slash [and\] brackets.krx".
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
  // Each line is key, tab, name, tab, value. The saved values (3001 and 1) differ from the current
  // ones (4001 and 0), so putting them back is visible in the store.
  const std::string left =
      "HKCU\\ControlPanel\\MotionSensor\tAutoOrientation\t0\n"
      "HKCU\\ControlPanel\\MotionSensor\tForcedOrientation\t1\n"
      "HKCU\\Software\\Paperlantern\\TvOutRestore\tActionMethod\t3001\n"
      "HKCU\\Software\\Paperlantern\\TvOutRestore\tAutoOrientation\t1\n"
      "HKLM\\System\\State\\Orvanta\\Mouse\tActionMethod\t4001\n";
  // A later start that hands its path over leaves the running one's changes.
  int first = box.Start("settle\nawait-handover 20000\nsettle\n", {SampleKrx()}, "first.txt");
  // The store is filled only once the first instance has logged its start, so the leftovers appear
  // while an instance is already running.
  ASSERT_TRUE(box.WaitForLine("first.txt", "start"));
  box.Write("cfg/paperlantern/settings", left);
  AppRun second = box.Run("", {box.Path("other.krx")});
  EXPECT_TRUE(second.Has("handed over to the running instance")) << second.Dump();
  EXPECT_FALSE(second.Has("unfinished tv-out run"));
  EXPECT_EQ(ReadFile(store), left);
  // The first instance has to be gone before the next run, which would otherwise hand its path
  // over instead of starting up.
  box.Wait(first, "first.txt");

  box.Write("cfg/paperlantern/settings", left);
  AppRun r = box.Run("settle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_EQ(r.exitCode, 0) << r.Dump();
  EXPECT_TRUE(r.Has("unfinished tv-out run: navigation mode 3001 put back")) << r.Dump();
  EXPECT_TRUE(r.Has("unfinished tv-out run: automatic orientation 1 put back"));
  std::string now = ReadFile(store);
  EXPECT_NE(now.find("HKLM\\System\\State\\Orvanta\\Mouse\tActionMethod\t3001\n"), std::string::npos) << now;
  // The MotionSensor prefix matters: the TvOutRestore key already holds AutoOrientation 1, so the
  // name and value alone would match even if nothing had been put back.
  EXPECT_NE(now.find("MotionSensor\tAutoOrientation\t1\n"), std::string::npos) << now;
  EXPECT_NE(now.find("MotionSensor\tForcedOrientation\t0\n"), std::string::npos) << now;
  // The saved mode is cleared to 0 after use, and the run below must then find nothing to restore.
  EXPECT_NE(now.find("TvOutRestore\tActionMethod\t0\n"), std::string::npos) << now;

  AppRun again = box.Run("settle\nkey ctrl+q\n", {SampleKrx()});
  EXPECT_FALSE(again.Has("unfinished tv-out run")) << "mended once";
}

TEST(AppDevice, TvOutRoleShowsThePickedDocumentOnTheSecondDisplayAndEndsWhenTheCableIsPulled) {
  AppSandbox box;
  const std::string docs = box.Path("docs");
  std::filesystem::create_directories(docs);
  WriteTwoPagePdf(docs + "/squares.pdf");
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "sdl");
    // Written anew for each pass, because the script ends by setting TVOnOffCheck to 0.
    box.Write("cfg/paperlantern/settings",
              "HKLM\\Drivers\\BuiltIn\\ISE2200\tTVOnOffCheck\t1\n"
              "HKLM\\System\\State\\Orvanta\\Mouse\tActionMethod\t3001\n"
              "HKCU\\ControlPanel\\MotionSensor\tAutoOrientation\t1\n");
    // The pixels checked below suit a 300 x 400 page fitted whole into 640 x 480: at scale 1.2 it
    // spans x 140 to 500 and the square y 60 to 300. So (320, 150) is in the square, (320, 400) on
    // white paper and (40, 240) beside the page.
    const std::string shot = box.Path(headless ? "tv-headless.png" : "tv-sdl.png");
    // Rows: "..", squares.pdf. Down and Enter open it on the second display;
    // the right key pages; pulling the cable ends the program.
    AppRun r = box.Run("settle\nkey down\nkey enter\nsettle\n"
                       "expect-tv-pixel 320 150 0000FF\nexpect-tv-pixel 320 400 FFFFFF\nexpect-tv-pixel 40 240 DEDFDE\n"
                       "tv-screenshot " + shot + "\n"
                       "key right\nsettle\nexpect frame 8 640x480 page 2/2\nexpect-tv-pixel 320 150 FF0000\n"
                       "setting HKLM\\Drivers\\BuiltIn\\ISE2200 TVOnOffCheck 0\nsettle\n",
                       {}, {{"PAPERLANTERN_DOCUMENTS", docs}, {"SDL_VIDEODRIVER", "offscreen"},
                            {"ASAN_OPTIONS", "detect_leaks=0"}},
                       headless);
    EXPECT_EQ(r.exitCode, 0) << r.Dump();
    // Each later search starts at the index of an earlier hit, so these checks prove the order of
    // the log lines as well as their presence.
    int dialog = r.Find("file dialog " + docs + "/ rows 2");
    int takeOver = r.Find("device create dc second display");
    ASSERT_GE(dialog, 0) << r.Dump();
    EXPECT_GT(takeOver, dialog) << "the dialog comes first";
    EXPECT_GT(r.Find("event 0 640 480", takeOver), takeOver);
    int opened = r.Find("event 2 " + docs + "/squares.pdf", takeOver);
    EXPECT_GT(opened, takeOver);
    // The engine then draws for the second display alone, and its frames
    // are what the second display shows.
    int tvState = r.Find("tv-out: the engine draws for the second display", opened);
    EXPECT_GT(tvState, opened) << r.Dump();
    EXPECT_GT(r.Find("event 44 640 480", tvState), tvState);
    EXPECT_GT(r.Find("frame 44 640x480 page 1/2", tvState), tvState);
    EXPECT_EQ(r.Has("display second window"), !headless);
    int pulled = r.Find("tv-out cable pulled: close");
    ASSERT_GT(pulled, takeOver) << r.Dump();
    EXPECT_GT(r.Find("device handset display power on", pulled), pulled);
    // Find gives -1 for no match; the search begins at the pull, so opening the device earlier in
    // the run is allowed.
    EXPECT_EQ(r.Find("device open ISE1:", pulled), -1) << "the cable is gone";
    int w = 0, h = 0;
    EXPECT_EQ(ReadPngRgb(shot, &w, &h).size(), size_t(640 * 480 * 3));
    std::string store = ReadFile(box.Path("cfg/paperlantern/settings"));
    // Both values equal those written before the run, so ending by cable pull must leave the
    // handset's own settings in force.
    EXPECT_NE(store.find("Mouse\tActionMethod\t3001\n"), std::string::npos) << store;
    EXPECT_NE(store.find("MotionSensor\tAutoOrientation\t1\n"), std::string::npos) << store;
  }
}

}  // namespace
