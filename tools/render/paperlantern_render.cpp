// paperlantern-render: drives the engine through its event interface as the
// shell does and writes each page's frame, exactly as the engine hands it
// over, as a PNG file.
//   paperlantern-render [--pages all|N|A-B] [--size WxH] [--zoom PERCENT|width|page]
//                       [--rotate 0|90|180|270] [--find TEXT] [--text] [--out DIR|none] FILE
// "--out none" draws every page but writes no file (for timing). Files are
// written beside the drawing of the next page and are whole when the
// program ends; a page that is not drawn gets no file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/event/engine_event.h"
#include "engine/event/headless_driver.h"
#include "engine/queue/notify.h"
#include "engine/view/engine_object.h"
#include "engine/view/search_cycle.h"
#include "frame_writer.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "render_options.h"
#include "runtime/text/engine_string.h"
#include "shell/ui_font_file.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotShown = 1;
constexpr int kExitUsage = 2;
constexpr int kPumpLimit = 30000;  // ticks of up to a second each
constexpr int32_t kStatusOutOfMemory = -1;
constexpr int32_t kStatusUnreadable = -4;
// Every hit is listed, but a text found on every row of a long sheet would
// otherwise write tens of thousands of frames.
constexpr int kMostHitFrames = 100;

// What the notices told us.
struct Seen {
  bool opened = false;
  bool openFailed = false;
  bool outOfMemory = false;  // the engine closed the document: "Out of memory, Document ended."
  int32_t openStatus = 1;
  int32_t frameStatus = 1;
  int frames = 0;
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
  int32_t searchResult = -1;  // the last search's result notice
  int32_t searchPage = 0;     // the page the search walks (its progress notices)
};
Seen g_Seen;
bool g_WriteNothing = false;  // --out none: frames are counted, not kept

void OnNotice(EngineNotice* n) {
  HeadlessNoteTicks(n);
  switch (n->kind) {
    case kNoticeOpened: g_Seen.opened = true; break;
    case kNoticeOpenFailed:
      g_Seen.openFailed = true;
      g_Seen.openStatus = static_cast<NoticeOpenData*>(n->data)->status;
      break;
    case kNoticeOutOfMemory:
      g_Seen.outOfMemory = true;
      break;
    case kNoticeFrame: {
      auto* f = static_cast<EngineFrame*>(n->data);
      if (!f->pixels || n->code == kEvTick) break;  // progress screens
      g_Seen.width = f->width;
      g_Seen.height = f->height;
      g_Seen.frameStatus = f->status;
      if (!g_WriteNothing) g_Seen.pixels.assign(f->pixels, f->pixels + size_t(f->width) * size_t(f->height));
      ++g_Seen.frames;
      break;
    }
    case kNoticeSearch: {
      const auto* d = static_cast<NoticeSearchData*>(n->data);
      if (d->type == kSearchNoticeProgress) g_Seen.searchPage = d->a;
      if (d->type != kSearchNoticeStarted && d->type != kSearchNoticeProgress) g_Seen.searchResult = d->type;
      break;
    }
    default: break;
  }
}

int PostPlain(uint16_t code, uint16_t v = 0, int32_t a = 0) { return PostPlainEvent(OnNotice, code, v, a); }

// Ticks until the engine stops asking for them or a new frame came (an
// animation keeps the ticks going).
void Pump(int framesBefore) {
  PumpTicks(OnNotice, kPumpLimit,
            [&] { return g_Seen.frames > framesBefore || g_Seen.openFailed || g_Seen.outOfMemory; });
}

// Runs one event through to its frame: true when a new frame came.
bool Step(uint16_t code, uint16_t v = 0, int32_t a = 0) {
  int before = g_Seen.frames;
  int r = PostPlain(code, v, a);
  if (r != kEventAccepted && r != kEventNotNow) return false;
  Pump(before);
  return g_Seen.frames > before;
}

ViewInfo CurrentView() {
  ViewInfo info{};
  EngineGetViewInfo(&info);
  return info;
}

uint32_t PageCount() {
  const int32_t count = CurrentView().pageCount;
  return count > 0 ? uint32_t(count) : 0;
}

// A document laid out while its pages are shown counts the pages laid out
// so far; the engine's ticks lay out more until the count reaches page or
// the whole document is laid out.
uint32_t PageCountReaching(uint32_t page) {
  PumpTicks(OnNotice, kPumpLimit, [&] { return PageCount() >= page || g_Seen.outOfMemory; });
  return PageCount();
}

const char* StatusMessage(int32_t status) {
  switch (status) {
    case 1: return "ok";
    case 16: return "shown, cut short";
    case 32: return "shown, cut at the page limit";
    case -5: return "Document encrypted";
    case -3: return "Unsupported file type";
    case -2: return "Unsupported file version";
    case -1: return "Out of memory, Document ended.";
    default: return "Unable to show document";
  }
}

// Why the file cannot be read, or null when nothing stands in the way that
// can be seen before the engine tries.
const char* PathProblem(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status st = std::filesystem::status(path, error);
  if (st.type() == std::filesystem::file_type::not_found) return "no such file";
  if (st.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (error) return "cannot be read";
  if (st.type() != std::filesystem::file_type::regular) return nullptr;
  std::ifstream in(path, std::ios::binary);
  return in ? nullptr : "cannot be read";
}

// UTF-16 units as UTF-8; an unpaired surrogate becomes U+FFFD.
template <typename Units>
void AppendUtf8(std::string* out, const Units& units) {
  std::vector<uint16_t> u(units.begin(), units.end());
  for (size_t i = 0; i < u.size(); ++i) {
    uint32_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      *out += char(c);
    } else if (c < 0x800) {
      *out += char(0xC0 | (c >> 6));
      *out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out += char(0xE0 | (c >> 12));
      *out += char(0x80 | ((c >> 6) & 0x3F));
      *out += char(0x80 | (c & 0x3F));
    } else {
      *out += char(0xF0 | (c >> 18));
      *out += char(0x80 | ((c >> 12) & 0x3F));
      *out += char(0x80 | ((c >> 6) & 0x3F));
      *out += char(0x80 | (c & 0x3F));
    }
  }
}

void PrintPageText(uint32_t page) {
  std::printf("=== page %u ===\n", page);
  EngineObject* obj = GetEngineObject();
  if (!obj || !obj->page) return;
  bool printed = false;  // a text line is open
  int32_t lastEnd = -1, lastY = 0, lastHeight = 0;
  for (PageRecord* rec : obj->page->records) {
    if (rec && rec->Tag() == kTagGrid) {
      if (printed) std::printf("\n");
      printed = false;
      lastEnd = -1;
      // A sheet: each row's cell texts, left to right, a tab between them.
      for (GridRow* row : static_cast<GridRecord*>(rec)->rows) {
        if (!row) continue;
        std::string line;
        bool any = false;
        for (CellRecord* cell : row->cells) {
          if (!cell || StrLength(&cell->text) == 0) continue;
          if (any) line += '\t';
          const uint16_t* units = StrData(&cell->text);
          AppendUtf8(&line, std::vector<uint16_t>(units, units + StrLength(&cell->text)));
          any = true;
        }
        if (any) std::printf("%s\n", line.c_str());
      }
      continue;
    }
    if (!rec || rec->Tag() != kTagTextBlock) continue;
    const auto* block = static_cast<TextBlockRecord*>(rec);
    std::string line;
    for (const TextRun* run : block->runs)
      if (run) AppendUtf8(&line, run->chars);
    if (line.empty()) continue;
    // A block that starts where the last one ended on its line (a raised
    // note mark after its word, the word after the mark) continues it.
    const bool touches = lastEnd >= 0 && block->x == lastEnd &&
                         std::abs(block->y - lastY) <= lastHeight;
    if (printed && !touches) std::printf("\n");
    std::printf("%s", line.c_str());
    printed = true;
    lastEnd = block->width > 0 ? block->x + block->width : -1;
    lastY = block->y;
    lastHeight = block->height;
  }
  if (printed) std::printf("\n");
}

// The frames go to the writer's thread; a file that cannot be written is
// reported when it fails and in the exit code.
FrameWriter* g_Writer = nullptr;

void WriteFrame(const std::string& path) {
  if (!g_WriteNothing) g_Writer->Put(path, g_Seen.width, g_Seen.height, g_Seen.pixels);
}

// A zoom the view holds to its limits is said, with the zoom it shows.
void ApplyZoom(const RenderOptions& o) {
  switch (o.zoom) {
    case ZoomChoice::kNone: return;
    case ZoomChoice::kFitWidth: Step(kEvFitWidth); return;
    case ZoomChoice::kFitPage: Step(kEvFitPage); return;
    case ZoomChoice::kPercent: break;
  }
  if (!Step(kEvZoomPercent, uint16_t(o.zoomPercent))) return;
  const ViewInfo info = CurrentView();
  if (info.zoom != int32_t(o.zoomPercent))
    std::fprintf(stderr, "paperlantern-render: --zoom %u: outside the view's %d to %d %% for this page; shown at %d %%\n",
                 o.zoomPercent, info.minZoom, info.maxZoom, info.zoom);
}

// Posts the search event from the first page of the range on until the
// cycle ends (no hit, or the document passed), printing where each hit is
// shown and writing the frames of the first hits. A range short of the
// document ends the search as the search bar's cancel does, once the walk
// leaves the range's pages.
void FindAll(const RenderOptions& o) {
  const uint32_t first = o.pages.first;
  const auto outside = [&](int32_t page) { return page < int32_t(first) || uint32_t(page) > o.pages.last; };
  if (uint32_t(CurrentView().pageShown) != first && !Step(kEvGoToPage, 0, int32_t(first))) return;
  int hits = 0;
  for (;;) {
    g_Seen.searchResult = -1;
    g_Seen.searchPage = 0;
    int before = g_Seen.frames;
    int r = PostSearchEvent(OnNotice, o.find.c_str());
    if (r != kEventAccepted && r != kEventNotNow) break;
    const auto walkedOut = [&] { return g_Seen.searchPage != 0 && outside(g_Seen.searchPage); };
    PumpTicks(OnNotice, kPumpLimit, [&] {
      return g_Seen.frames > before || g_Seen.outOfMemory || (g_Seen.searchResult < 0 && walkedOut());
    });
    if (g_Seen.searchResult < 0 && walkedOut()) {
      PostPlain(kEvCancelSearch, 0, 1);
      PumpTicks(OnNotice, kPumpLimit);
      break;
    }
    PumpTicks(OnNotice, kPumpLimit);
    if (g_Seen.searchResult != kFindShown || g_Seen.outOfMemory) break;
    const ViewInfo info = CurrentView();
    if (outside(info.pageShown)) break;
    int32_t hit[4];
    if (!SearchHitInFrame(GetEngineObject(), hit)) continue;
    std::printf("hit: page %d %d,%d,%d,%d\n", info.pageShown, hit[0], hit[1], hit[2], hit[3]);
    if (++hits > kMostHitFrames) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/hit-%03d.png", hits);
    WriteFrame(o.out + name);
  }
  if (hits > kMostHitFrames && !g_WriteNothing)
    std::printf("hit frames: the first %d of %d hits written, %d left out\n", kMostHitFrames, hits,
                hits - kMostHitFrames);
}

// Shows the range's pages as far as the document goes, printing and
// writing each drawn page: false when one was not drawn.
bool ShowPages(const RenderOptions& o, uint32_t count, int32_t* status) {
  bool allShown = true;
  const auto lastOf = [&](uint32_t n) { return std::min(n, o.pages.last); };
  uint32_t last = lastOf(count);
  for (uint32_t page = o.pages.first; page <= last; ++page) {
    // A document laid out as its pages are shown grows its count while
    // they are: the range follows it.
    const uint32_t now = PageCount();
    if (now > count) {
      count = now;
      last = lastOf(count);
    }
    bool drawn = uint32_t(CurrentView().pageShown) == page || Step(kEvGoToPage, 0, int32_t(page));
    // A frame may come for a page change that failed (it shows the page
    // before), and out of memory ends the document.
    drawn = drawn && !g_Seen.outOfMemory && uint32_t(CurrentView().pageShown) == page;
    if (!drawn) {
      std::printf("page %u/%u: not shown\n", page, count);
      allShown = false;
      continue;
    }
    if (g_Seen.frameStatus != 1) *status = g_Seen.frameStatus;
    int32_t rect[8];
    EngineGetPageRect(rect);
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03u.png", page);
    std::string path = g_WriteNothing ? std::string("none") : o.out + name;
    WriteFrame(path);
    std::printf("page %u/%u: frame %dx%d page %d,%d,%d,%d -> %s\n", page, count, g_Seen.width, g_Seen.height,
                rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1], path.c_str());
    if (o.text) PrintPageText(page);
  }
  return allShown;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "paperlantern-render: %s\n%s", error.c_str(), RenderUsage());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  RenderOptions o;
  std::string error;
  if (!ParseRenderOptions(argc, argv, &o, &error)) return Usage(error);
  g_WriteNothing = o.out == "none";
  if (const char* problem = PathProblem(o.file))
    std::fprintf(stderr, "paperlantern-render: %s: %s\n", o.file.c_str(), problem);
  FrameWriter writer;
  g_Writer = &writer;
  InstallUiFontFinder();
  if (PostInitEvent(OnNotice, o.width, o.height) != kEventAccepted) {
    std::printf("status: -1 (%s)\n", StatusMessage(-1));
    return kExitNotShown;
  }
  PostOpenEvent(OnNotice, o.file.c_str());
  Pump(0);
  int exitCode = kExitOk;
  int32_t status = 1;
  if (!g_Seen.opened || g_Seen.frames == 0) {
    // An open the engine answered neither way (its ticks stopped, or the
    // pump ran out) could not be shown.
    status = g_Seen.outOfMemory ? kStatusOutOfMemory
             : g_Seen.openFailed ? g_Seen.openStatus
             : g_Seen.frameStatus != 1 ? g_Seen.frameStatus
                                      : kStatusUnreadable;
    exitCode = kExitNotShown;
  } else {
    status = g_Seen.frameStatus;
    ApplyZoom(o);
    if (o.rotate) Step(kEvRotateTo, 0, o.rotate);
    const uint32_t first = o.pages.first;
    uint32_t count = PageCount();
    if (first > count) count = PageCountReaching(first);
    if (first > count && !g_Seen.outOfMemory) {
      std::fprintf(stderr, "paperlantern-render: --pages %s: the document has %u page%s\n", o.pagesText.c_str(),
                   count, count == 1 ? "" : "s");
      PostPlain(kEvEnd, 1);
      writer.Finish();
      return kExitUsage;
    }
    if (!g_WriteNothing) {
      std::error_code ignored;  // a folder that cannot be made fails its files
      std::filesystem::create_directory(o.out, ignored);
    }
    if (!o.find.empty())
      FindAll(o);
    else if (!ShowPages(o, count, &status))
      exitCode = kExitNotShown;
  }
  // Out of memory while the pages were shown ended the document.
  if (g_Seen.outOfMemory) {
    status = kStatusOutOfMemory;
    exitCode = kExitNotShown;
  }
  PostPlain(kEvEnd, 1);
  if (!writer.Finish()) exitCode = kExitNotShown;
  std::printf("status: %d (%s)\n", status, StatusMessage(status));
  return exitCode;
}
