// paperlantern: the handset viewer on the desktop.
//   paperlantern [--size WxH] [--headless] [--script FILE] [--log FILE] [DOCUMENT]
// Without a display (or with --headless) it runs without a window; with
// --script the input comes from the script and timers run on its clock.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display/display.h"
#include "runtime/port/port.h"
#include "platform/gdi/font.h"
#include "platform/hook/script.h"
#include "platform/system/metrics.h"
#include "platform/window/window_driver.h"
#include "shell/app/viewer_app.h"
#include "shell/ui_font_file.h"

namespace {

constexpr int kExitUsage = 2;
// Replaces the viewer's own exit code when a script expectation failed.
constexpr int kExitScriptFailed = 1;

int Usage() {
  std::fprintf(stderr, "usage: paperlantern [--size WxH] [--headless] [--script FILE] [--log FILE] [DOCUMENT]\n");
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  int width = plat::kDefaultScreenWidth, height = plat::kDefaultScreenHeight;
  bool headless = false;
  std::string script, logPath, document;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that needs a value but stands last fails its own test, falls through to the dash
    // test and ends in the usage text.
    bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 8192 ||
          height > 8192)
        return Usage();
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--script" && hasValue) {
      script = argv[++i];
    } else if (a == "--log" && hasValue) {
      logPath = argv[++i];
    } else if (a == "--" && hasValue) {
      // Lets a document name begin with a dash: the argument after -- is taken as it is.
      document = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (document.empty()) {
      document = a;
    } else {
      return Usage();
    }
  }
  // A log file given by name wins. Without one, a script run logs to stdout and a plain run has no
  // log.
  FILE* log = logPath.empty() ? (script.empty() ? nullptr : stdout) : PortFileOpen(logPath.c_str(), "w");
  if (!logPath.empty() && !log) return Usage();
  if (log)
    plat::SetLogSink([log](const std::string& line) {
      std::fprintf(log, "%s\n", line.c_str());
      // Flushed line by line, so the log is complete up to the last line even if the program stops
      // abruptly.
      std::fflush(log);
    });
  plat::SetScreenSize(width, height);
  // The log sink is already in place here, so lines logged from the script's start onwards are
  // kept.
  if (!script.empty() && !plat::StartScript(script, log)) {
    std::fprintf(stderr, "paperlantern: cannot read script %s\n", script.c_str());
    return Usage();
  }
  plat::OpenDisplay(headless, script.empty());
  plat::Log("display " + plat::DisplayDescription());
  InstallUiFontFinder();
  SetUiFontWarning([](const char* caption, const char* text) { plat::Log(std::string("box ") + caption + ": " + text); });
  plat::SetUiFontFile(FindUiFontFile());
  int code = ViewerMain(plat::TextFromUtf8(document), true);
  plat::CloseDisplay();
  g_App.Destroy();
  // Checked after the viewer has ended, when the count of failures is final.
  if (!script.empty() && plat::ScriptFailures() > 0) {
    plat::Log("script: " + std::to_string(plat::ScriptFailures()) + " expectations failed");
    code = kExitScriptFailed;
  }
  // Closed after the last line main logs, because the sink writes to this file. stdout was not
  // opened here and stays open.
  if (log && log != stdout) PortFileClose(log);
  return code;
}
