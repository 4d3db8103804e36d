/*
 * Runs the program as a child process in a private folder and turns its log into lines that the
 * tests search. Run picks a log name, Start writes the script beside that log and spawns the
 * program, and Wait collects the exit code before it reads the log. A test that needs two programs
 * at once calls Start and Wait itself, with WaitForLine in between. The free functions at the end
 * make page files and pictures for the tests and read screenshots back.
 */
#include "shell/app_runner.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/file/page_file.h"
#include "engine/event/headless_driver.h"

extern char** environ;

std::vector<std::string> AppRun::Lines(const std::string& prefix) const {
  std::vector<std::string> out;
  // Only the start of the line is compared, so "event 1" also matches "event 11 5". End the prefix
  // with a space where that matters.
  for (const std::string& l : log)
    if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
  return out;
}

int AppRun::Find(const std::string& prefix, int from) const {
  // A from of -1, the result of a failed search, becomes the largest size_t, so the loop does not
  // run and the answer is -1 again. Chained searches therefore fail together.
  for (size_t i = size_t(from); i < log.size(); ++i)
    if (log[i].compare(0, prefix.size(), prefix) == 0) return int(i);
  return -1;
}

std::string AppRun::Dump() const {
  std::string s = "\n--- log ---\n";
  for (const std::string& l : log)
    if (l.rfind("notice 9 46", 0) != 0 && l.rfind("notice 10 46", 0) != 0) s += l + "\n";
  return s;
}

AppSandbox::AppSandbox() {
  // Short and fresh: the instance socket lives in it and no two tests share one.
  char tmpl[] = "/tmp/plshell-XXXXXX";
  // mkdtemp writes the final name over the X's, so the template has to be a writable array.
  dir_ = mkdtemp(tmpl);
  std::filesystem::create_directories(dir_ + "/cfg");
}

AppSandbox::~AppSandbox() {
  std::error_code ec;
  // The error code form does not throw on a failed removal. An exception leaving a destructor
  // would end the whole test program.
  std::filesystem::remove_all(dir_, ec);
}

void AppSandbox::Write(const std::string& name, const std::string& text) const {
  std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
  std::ofstream(Path(name)) << text;
}

int AppSandbox::Start(const std::string& script, const std::vector<std::string>& args, const std::string& logName,
                      const std::map<std::string, std::string>& env, bool headless) const {
  std::string scriptPath = Path(logName + ".script");
  Write(logName + ".script", script);
  std::vector<std::string> argv = {PL_PAPERLANTERN};
  if (headless) argv.push_back("--headless");
  // With kNoScript the script file is still written, but the program is not told about it.
  if (script != kNoScript) {
    argv.push_back("--script");
    argv.push_back(scriptPath);
  }
  argv.push_back("--log");
  argv.push_back(Path(logName));
  for (const std::string& a : args) argv.push_back(a);
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  // The display variables go, so that a run does not depend on the desktop the tests are started
  // from. The caller's env is applied last and can set them again or replace the folders below.
  vars.erase("DISPLAY");
  vars.erase("WAYLAND_DISPLAY");
  vars.erase("SDL_VIDEODRIVER");
  vars["TMPDIR"] = dir_;
  vars["XDG_CONFIG_HOME"] = dir_ + "/cfg";
  vars["PAPERLANTERN_DOCUMENTS"] = dir_;
  for (auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> envStrings;
  for (auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
  // These arrays point into the strings of argv and envStrings, so both must be complete by now
  // and stay unchanged until the spawn. The null at the end marks where each array stops.
  std::vector<char*> cargv, cenv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (std::string& e : envStrings) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, cargv[0], nullptr, nullptr, cargv.data(), cenv.data()) != 0) return -1;
  return pid;
}

std::vector<std::string> AppSandbox::ReadLog(const std::string& logName) const {
  std::vector<std::string> lines;
  std::ifstream in(Path(logName));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool AppSandbox::WaitForLine(const std::string& logName, const std::string& line) const {
  for (int i = 0; i < 2000; ++i) {
    std::vector<std::string> log = ReadLog(logName);
    // The whole line must be equal here, not just its start, so a line that is only half written
    // is simply looked for again in the next round.
    if (std::find(log.begin(), log.end(), line) != log.end()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

AppRun AppSandbox::Wait(int pid, const std::string& logName) const {
  AppRun r;
  int status = 0;
  // The exit code stays -1 when the program did not start or was ended by a signal. The check on
  // pid matters because waitpid with -1 would wait for any child.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.log = ReadLog(logName);
  return r;
}

AppRun AppSandbox::Run(const std::string& script, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env, bool headless) const {
  // The counter gives each Run its own log, so a second run in the same sandbox does not overwrite
  // the first one's script and log.
  static int n = 0;
  std::string logName = "log" + std::to_string(++n) + ".txt";
  return Wait(Start(script, args, logName, env, headless), logName);
}

void WriteBlankPages(const std::string& path, int pages) {
  // The page model lives on the engine's heap: the engine runs while the file is made.
  EngineCallback none = [](EngineNotice*) {};
  PostInitEvent(none, 480, 640);
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  for (int p = 0; p < pages; ++p) {
    PageModelPage* page = DocAppendNewPage(doc);
    page->header.width = 2000;
    page->header.height = 3000;
  }
  doc->info.pageCount = uint32_t(pages);
  DocSaveToFile(doc, path.c_str());
  // The document has to go before the end event, while the engine's heap that holds it still
  // exists.
  delete doc;
  PostPlainEvent(none, kEvEnd, 1);
}

void WriteBandsPng(const std::string& path, int width, int height, uint32_t top, uint32_t bottom) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a write error by jumping back to this point, so the cleanup for all the calls
  // below is here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    // With an odd height the lower band gets the extra row: 5 rows split into 2 and 3.
    uint32_t c = y < height / 2 ? top : bottom;
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = uint8_t(c >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(c >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

std::vector<uint8_t> ReadPngRgb(const std::string& path, int* width, int* height) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  // The format must be set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: three
  // bytes a pixel, so 480 x 640 needs 921600. On failure width and height are left as the caller
  // set them.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
  *width = int(img.width);
  *height = int(img.height);
  return px;
}

std::string SampleKrx() { return std::string(PL_TEST_DATA_DIR) + "/sample.krx"; }
