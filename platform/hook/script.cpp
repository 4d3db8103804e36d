#include "platform/hook/script.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/device/device_calls.h"
#include "platform/device/display_devices.h"
#include "platform/gdi/surface.h"
#include "platform/instance/single_instance.h"
#include "platform/registry/settings_store.h"
#include "platform/window/modal.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"

namespace plat {

namespace {

constexpr uint64_t kSettleCapMs = 600000;  // ten virtual minutes
constexpr int32_t kDragSteps = 4;
constexpr int kHandOverPollMs = 10;

struct Script {
  std::vector<std::string> lines;
  size_t next = 0;
  FILE* log = nullptr;
  std::vector<std::string> seen;  // since the last mark
  int failures = 0;
  uint64_t advanceTarget = 0;
  bool advancing = false;
  bool settling = false;
  uint64_t settleEnd = 0;
  bool holdNext = false;
  // Later starts heard from: each ends by asking to come forward, after its
  // path (when it had one).
  size_t handOvers = 0;
  size_t handOversAwaited = 0;  // later starts an await-handover has taken
};

Script g_s;

void Record(const std::string& line) {
  g_s.seen.push_back(line);
  if (line.rfind("instance: to the front", 0) == 0) ++g_s.handOvers;
  if (g_s.log) {
    std::fprintf(g_s.log, "%s\n", line.c_str());
    std::fflush(g_s.log);
  }
}

void Fail(const std::string& what) {
  ++g_s.failures;
  Record("FAIL line " + std::to_string(g_s.next) + ": " + what);
}

bool BeginsWith(const std::string& line, const std::string& text) {
  return line.compare(0, text.size(), text) == 0 && (line.size() == text.size() || line[text.size()] == ' ' ||
                                                     text.back() == ' ' || text.back() == ':');
}

WindowId DescendantNamed(WindowId parent, const Text& name) {
  for (WindowId c : GetChildren(parent)) {
    if (GetWindowText(c) == name) return c;
    if (WindowId inner = DescendantNamed(c, name)) return inner;
  }
  return kNoWindow;
}

int32_t KeyNamed(std::string name, bool* control) {
  *control = false;
  if (name.rfind("ctrl+", 0) == 0) {
    *control = true;
    name = name.substr(5);
  }
  if (name == "left") return kKeyLeft;
  if (name == "right") return kKeyRight;
  if (name == "up") return kKeyUp;
  if (name == "down") return kKeyDown;
  if (name == "enter") return kKeyReturn;
  if (name == "back") return kKeyBack;
  if (name == "escape") return kKeyEscape;
  if (name == "f1") return kKeyF1;
  if (name == "f2") return kKeyF2;
  if (name == "end") return kKeyF4;
  if (name.size() == 1 && std::isalpha(uint8_t(name[0]))) return std::toupper(uint8_t(name[0]));
  return 0;
}

bool Hold(WindowId, int32_t, int32_t) {
  bool h = g_s.holdNext;
  g_s.holdNext = false;
  return h;
}

int32_t AnswerCode(const std::string& kind, const std::string& word) {
  if (word == "yes") return kAnswerYes;
  if (word == "no") return kAnswerNo;
  if (word == "ok") return kAnswerOk;
  if (word == "cancel") return kind == "menu" ? 0 : kAnswerCancel;
  return std::atoi(word.c_str());
}

void Run(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  std::string rest;
  std::getline(in, rest);
  rest.erase(0, rest.find_first_not_of(' '));
  std::istringstream args(rest);
  int32_t x = 0, y = 0, x2 = 0, y2 = 0;
  if (cmd == "tap" || cmd == "hold") {
    args >> x >> y;
    g_s.holdNext = cmd == "hold";
    InjectPointer(kMsgLButtonDown, x, y);
    InjectPointer(kMsgLButtonUp, x, y);
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    args >> x >> y;
    InjectPointer(cmd == "press" ? kMsgLButtonDown : cmd == "move" ? kMsgMouseMove : kMsgLButtonUp, x, y);
  } else if (cmd == "drag") {
    args >> x >> y >> x2 >> y2;
    InjectPointer(kMsgLButtonDown, x, y);
    for (int32_t i = 1; i <= kDragSteps; ++i)
      InjectPointer(kMsgMouseMove, x + (x2 - x) * i / kDragSteps, y + (y2 - y) * i / kDragSteps);
    InjectPointer(kMsgLButtonUp, x2, y2);
  } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
    bool control;
    int32_t key = KeyNamed(rest, &control);
    if (!key) return Fail("unknown key " + rest);
    if (cmd != "keyup") InjectKey(true, key, control);
    if (cmd != "keydown") InjectKey(false, key, control);
  } else if (cmd == "type") {
    for (char16_t c : TextFromUtf8(rest)) InjectChar(c);
  } else if (cmd == "turn") {
    TurnScreen();
  } else if (cmd == "advance") {
    uint64_t ms = 0;
    args >> ms;
    g_s.advanceTarget = NowMs() + ms;
    g_s.advancing = true;
  } else if (cmd == "settle") {
    uint64_t ms = kSettleCapMs;
    args >> ms;
    g_s.settling = true;
    g_s.settleEnd = NowMs() + ms;
  } else if (cmd == "answer") {
    std::string kind, word;
    args >> kind >> word;
    AnswerKind k = kind == "box" ? AnswerKind::kBox : kind == "menu" ? AnswerKind::kMenu : AnswerKind::kDialog;
    QueueAnswer(k, AnswerCode(kind, word));
  } else if (cmd == "setting") {
    std::string key, name;
    uint32_t value = 0;
    args >> key >> name >> value;
    WriteSetting(key, name, value);
  } else if (cmd == "screenshot" || cmd == "tv-screenshot") {
    std::string file;
    args >> file;
    Surface s;
    if (cmd == "screenshot") ComposeScreen(&s);
    else s = SecondDisplayPicture();
    int32_t w = s.width, h = s.height;
    x = y = 0;
    args >> x >> y >> w >> h;
    if (!WriteSurfacePng(s, MakeRect(x, y, w, h), file.c_str())) Fail("cannot write " + file);
    else Record("screenshot " + file);
  } else if (cmd == "expect" || cmd == "expect-not") {
    bool found = std::any_of(g_s.seen.begin(), g_s.seen.end(), [&](const std::string& l) { return BeginsWith(l, rest); });
    if (found != (cmd == "expect")) Fail(cmd + " " + rest);
  } else if (cmd == "expect-pixel" || cmd == "expect-tv-pixel") {
    std::string hex;
    args >> x >> y >> hex;
    Surface composed;
    if (cmd == "expect-pixel") ComposeScreen(&composed);
    else composed = SecondDisplayPicture();
    uint32_t want = uint32_t(std::strtoul(hex.c_str(), nullptr, 16));
    if (!composed.Bounds().Contains(x, y)) return Fail("pixel outside the screen");
    Colour c = composed.At(x, y);
    uint32_t got = (Red(c) << 16) | (Green(c) << 8) | Blue(c);
    if (got != want) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "pixel %d %d is %06X, not %06X", x, y, got, want);
      Fail(buf);
    }
  } else if (cmd == "component") {
    std::string state, name;
    args >> state >> name;
    if (state != "absent" && state != "present") return Fail("component absent|present NAME");
    SetComponentPresent(name, state == "present");
  } else if (cmd == "mark") {
    g_s.seen.clear();
  } else if (cmd == "await-handover") {
    uint64_t ms = 0;
    args >> ms;
    auto start = std::chrono::steady_clock::now();
    while (g_s.handOvers == g_s.handOversAwaited &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
      PollInstanceChannel();
      std::this_thread::sleep_for(std::chrono::milliseconds(kHandOverPollMs));
    }
    if (g_s.handOvers == g_s.handOversAwaited) Fail("no later start came");
    else ++g_s.handOversAwaited;
  } else if (cmd == "command") {
    int32_t id = 0;
    std::string name;
    args >> id >> name;
    WindowId w = GetForegroundWindow();
    // Commands that no menu carries go to the child window that handles them.
    if (w && !name.empty()) w = DescendantNamed(w, TextFromUtf8(name));
    if (!w) return Fail("no window for the command");
    PostMessage(w, kMsgCommand, uintptr_t(id), 0);
  } else if (cmd == "close") {
    RequestClose();
  } else if (cmd == "echo") {
    Record(rest);
  } else {
    Fail("unknown command " + cmd);
  }
}

// Hand-overs from later starts arrive only where the script awaits them, so
// that a run goes the same way every time.
bool Wait(uint64_t nextDue) {
  if (g_s.advancing) {
    uint64_t now = NowMs();
    if (now >= g_s.advanceTarget) {
      g_s.advancing = false;
    } else {
      uint64_t to = std::min(nextDue, g_s.advanceTarget);
      if (to > now) AdvanceClock(to - now);
      return true;
    }
  }
  if (g_s.settling) {
    uint64_t due = NextTimerDue(true), now = NowMs();
    if (due == UINT64_MAX || now >= g_s.settleEnd) {
      g_s.settling = false;
    } else {
      if (due > now) AdvanceClock(std::min(due, g_s.settleEnd) - now);
      return true;
    }
  }
  while (g_s.next < g_s.lines.size()) {
    std::string line = g_s.lines[g_s.next++];
    line.erase(0, line.find_first_not_of(" \t"));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Run(line);
    return true;
  }
  return false;
}

}  // namespace

bool StartScript(const std::string& path, FILE* log) {
  std::ifstream in(path);
  if (!in) return false;
  g_s = Script{};
  g_s.log = log;
  for (std::string line; std::getline(in, line);) g_s.lines.push_back(line);
  UseVirtualClock(true);
  SetLogSink(Record);
  SetHoldRecognizer(Hold);
  SetWaitSource(Wait);
  return true;
}

int ScriptFailures() { return g_s.failures; }

}  // namespace plat
