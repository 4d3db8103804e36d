// The shell beside the bare work it wraps, in the same run: a frame from the
// engine's notice to the composed screen beside a bare copy of the frame into
// a screen-sized surface; a page turn from the key press to the new screen
// beside the engine's own page change through the event interface; the
// full-screen controls painted over a page (translucent bars, keyed buttons)
// beside a bare copy of the same page; the file-open dialog listing a folder
// of 10,000 entries into its list beside a plain read of the same folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "platform/controls/list_view.h"
#include "platform/gdi/font.h"
#include "platform/system/find_files.h"
#include "platform/gdi/surface.h"
#include "platform/system/metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"
#include "shell/app/viewer_app.h"
#include "shell/dialogs/file_dialog.h"
#include "shell/frame/main_frame.h"
#include "shell/notify/engine_notify.h"
#include "shell/ui_font_file.h"

namespace {

constexpr int32_t kScreenW = 480, kScreenH = 640, kViewH = 510;
const std::string kSample = std::string(PL_BENCH_SOURCE_DIR) + "/tests/data/sample.krx";

// Frames the view took, counted from the hook's log.
int g_ShownFrames = 0;

// Runs queued work and fast timers (the engine's ticks) until none is left,
// or until done() holds with nothing queued.
template <typename Done>
void Settle(Done done) {
  for (int i = 0; i < 1000000; ++i) {
    plat::PumpPending();
    if (done()) return;
    uint64_t due = plat::NextTimerDue(true), now = plat::NowMs();
    if (due == UINT64_MAX) return;
    if (due > now) plat::AdvanceClock(due - now);
  }
}
void Settle() {
  Settle([] { return false; });
}

bool StartShell() {
  static bool started = false;
  if (started) return true;
  plat::SetScreenSize(kScreenW, kScreenH);
  plat::UseVirtualClock(true);
  plat::SetLogSink([](const std::string& line) {
    if (line.rfind("frame ", 0) == 0) ++g_ShownFrames;
  });
  InstallUiFontFinder();
  plat::SetUiFontFile(FindUiFontFile());
  g_App.commandLine = plat::TextFromUtf8(kSample);
  if (!g_App.Init(true)) return false;
  Settle();
  started = true;
  return true;
}

std::vector<uint16_t> Pattern(int32_t w, int32_t h) {
  std::vector<uint16_t> px(size_t(w) * size_t(h));
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint16_t(i * 2654435761u >> 16);
  return px;
}

void BM_ShellFrameNoticeToScreen(benchmark::State& state) {
  if (!StartShell()) return state.SkipWithError("the shell did not start");
  std::vector<uint16_t> px = Pattern(kScreenW, kViewH);
  EngineFrame frame{px.data(), kScreenW, kViewH, 1, 0, 0};
  plat::Surface screen;
  for (auto _ : state) {
    EngineNotice n{kEvRedraw, kNoticeFrame, 0, &frame};
    EngineNotify(&n);
    plat::PumpPending();
    plat::ComposeScreen(&screen);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(BM_ShellFrameNoticeToScreen);

void BM_BareFrameCopyToScreen(benchmark::State& state) {
  std::vector<uint16_t> px = Pattern(kScreenW, kViewH);
  plat::Bitmap screen = plat::CreateBitmap(kScreenW, kScreenH);
  for (auto _ : state) {
    for (int32_t y = 0; y < kViewH; ++y) {
      const uint16_t* row = px.data() + size_t(y) * kScreenW;
      plat::Colour* out = &screen->At(0, y);
      for (int32_t x = 0; x < kScreenW; ++x) out[x] = plat::ColourFrom565(row[x]);
    }
    benchmark::DoNotOptimize(screen->pixels.data());
  }
}
BENCHMARK(BM_BareFrameCopyToScreen);

void BM_ShellPageTurnKeyToScreen(benchmark::State& state) {
  if (!StartShell()) return state.SkipWithError("the shell did not start");
  bool forward = true;
  for (auto _ : state) {
    int32_t key = forward ? plat::kKeyRight : plat::kKeyLeft;
    int before = g_ShownFrames;
    plat::InjectKey(true, key, false);
    plat::InjectKey(false, key, false);
    // Until the new page is on the screen (painting runs before done() is asked).
    Settle([&] { return g_ShownFrames > before; });
    forward = !forward;
  }
}
BENCHMARK(BM_ShellPageTurnKeyToScreen);

int g_Frames = 0;
void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeFrame && n->code != kEvTick) ++g_Frames;
}

void BM_EnginePageTurnThroughEvents(benchmark::State& state) {
  if (!StartShell()) return state.SkipWithError("the shell did not start");
  bool forward = true;
  for (auto _ : state) {
    int before = g_Frames;
    PostPlainEvent(OnNotice, forward ? kEvNextPage : kEvPreviousPage);
    PumpTicks(OnNotice, 100000, [&] { return g_Frames > before; });
    forward = !forward;
  }
}
BENCHMARK(BM_EnginePageTurnThroughEvents);

// A page as the view composes it, and the screen-sized target it goes to.
struct PageAndTarget {
  plat::DcHandle page = plat::CreateMemoryDc(), target = plat::CreateMemoryDc();
  PageAndTarget() {
    std::vector<uint16_t> px = Pattern(kScreenW, kScreenH);
    plat::Bitmap b = plat::CreateBitmap(kScreenW, kScreenH);
    for (size_t i = 0; i < px.size(); ++i) b->pixels[i] = plat::ColourFrom565(px[i]);
    plat::SelectBitmap(page.get(), b);
    plat::SelectBitmap(target.get(), plat::CreateBitmap(kScreenW, kScreenH));
  }
  void Blit() { plat::BitBlt(target.get(), 0, 0, kScreenW, kScreenH, page.get(), 0, 0); }
};

// Full screen, the controls showing.
bool ShowFullScreenControls() {
  if (!StartShell() || !g_MainFrame) return false;
  if (g_MainFrame->m_nViewMode != 1) {
    plat::InjectKey(true, plat::kKeyF1, false);
    plat::InjectKey(false, plat::kKeyF1, false);
    Settle();
  }
  g_MainFrame->view.controls.ShowControls(1);
  return g_MainFrame->m_nViewMode == 1 && g_MainFrame->view.documentShown;
}

void BM_FullScreenControlsOverPage(benchmark::State& state) {
  if (!ShowFullScreenControls()) return state.SkipWithError("full screen did not start");
  PageAndTarget p;
  const plat::Rect all{0, 0, kScreenW, kScreenH};
  for (auto _ : state) {
    p.Blit();
    g_MainFrame->view.controls.Paint(p.target.get(), all);
    benchmark::DoNotOptimize(p.target->target->pixels.data());
  }
}
BENCHMARK(BM_FullScreenControlsOverPage);

void BM_BarePageBlit(benchmark::State& state) {
  PageAndTarget p;
  for (auto _ : state) {
    p.Blit();
    benchmark::DoNotOptimize(p.target->target->pixels.data());
  }
}
BENCHMARK(BM_BarePageBlit);


// A folder of 10,000 entries: 1,000 folders, 9,000 files of which two in
// three have a listed extension.
const std::string& BigFolder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  char tmpl[] = "/tmp/plbench-folder-XXXXXX";
  if (!mkdtemp(tmpl)) return folder;
  std::string f = std::string(tmpl) + "/";
  const char* kExt[] = {".pdf", ".DOC", ".txt"};
  for (int i = 0; i < 10000; ++i) {
    std::string name = f + "entry" + std::to_string((i * 7919) % 10000);
    if (i < 1000) {
      mkdir(name.c_str(), 0700);
    } else {
      FILE* out = std::fopen((name + kExt[i % 3]).c_str(), "w");
      if (out) std::fclose(out);
    }
  }
  folder = f;
  std::atexit([] { std::system(("rm -rf '" + folder + "'").c_str()); });
  return folder;
}

void BM_FileDialogListsFolder(benchmark::State& state) {
  if (!StartShell()) return state.SkipWithError("shell did not start");
  const std::string& folder = BigFolder();
  plat::RegisterListViewClass();
  FileDialog d(plat::kNoWindow);
  d.m_hList = plat::CreateWindowOf(plat::kListViewClass, u"", plat::kStyleVisible, 0, 0, kScreenW, kViewH,
                                   plat::kNoWindow, 1004, nullptr);
  plat::ListViewInsertColumn(d.m_hList, u"Name", kScreenW);
  for (auto _ : state) {
    d.FillList(folder, true);
    benchmark::DoNotOptimize(plat::ListViewItemCount(d.m_hList));
  }
  state.counters["rows"] = double(plat::ListViewItemCount(d.m_hList));
  plat::DestroyWindow(d.m_hList);
}
BENCHMARK(BM_FileDialogListsFolder)->Unit(benchmark::kMillisecond);

void BM_PlainFolderRead(benchmark::State& state) {
  const std::string& folder = BigFolder();
  std::vector<std::string> names;
  for (auto _ : state) {
    plat::ListFolder(folder, &names);
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["entries"] = double(names.size());
}
BENCHMARK(BM_PlainFolderRead)->Unit(benchmark::kMillisecond);

}  // namespace
