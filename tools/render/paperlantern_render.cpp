// paperlantern-render: drives the engine through its event interface as the
// shell does and writes each page's frame, exactly as the engine hands it
// over, as a PNG file.
//   paperlantern-render [--pages all|N|A-B] [--size WxH] [--zoom PERCENT|width|page]
//                       [--rotate 0|90|180|270] [--find TEXT] [--text] [--out DIR|none] FILE
// "--out none" draws every page but writes no file (for timing). Files are
// written beside the drawing of the next page and are whole when the
// program ends.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
#include "runtime/text/engine_string.h"
#include "shell/ui_font_file.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotShown = 1;
constexpr int kExitUsage = 2;
constexpr int kPumpLimit = 30000;  // ticks of 20 ms: ten minutes
constexpr int32_t kStatusOutOfMemory = -1;
constexpr int32_t kStatusUnreadable = -4;

struct Options {
  std::string pages = "all";
  int width = 480, height = 640;
  std::string zoom;
  int rotate = 0;
  bool text = false;
  std::string find;
  std::string out = "out";
  std::string file;
};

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
      int32_t type = static_cast<NoticeSearchData*>(n->data)->type;
      if (type != kSearchNoticeStarted && type != kSearchNoticeProgress) g_Seen.searchResult = type;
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

const char* StatusMessage(int32_t status) {
  switch (status) {
    case 1: case 16: case 32: return "ok";
    case -5: return "Document encrypted";
    case -3: return "Unsupported file type";
    case -2: return "Unsupported file version";
    case -1: return "Out of memory, Document ended.";
    default: return "Unable to show document";
  }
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

// Posts the search event until the cycle ends (no hit, or the document
// passed), printing where each hit is shown and writing its frame.
void FindAll(const Options& o) {
  for (int hits = 1;; ++hits) {
    g_Seen.searchResult = -1;
    int before = g_Seen.frames;
    int r = PostSearchEvent(OnNotice, o.find.c_str());
    if (r != kEventAccepted && r != kEventNotNow) break;
    Pump(before);
    PumpTicks(OnNotice, kPumpLimit);
    if (g_Seen.searchResult != kFindShown) break;
    ViewInfo info{};
    EngineGetViewInfo(&info);
    int32_t hit[4];
    if (!SearchHitInFrame(GetEngineObject(), hit)) continue;
    std::printf("hit: page %d %d,%d,%d,%d\n", info.pageShown, hit[0], hit[1], hit[2], hit[3]);
    char name[32];
    std::snprintf(name, sizeof name, "/hit-%03d.png", hits);
    WriteFrame(o.out + name);
  }
}

bool ParsePages(const std::string& pages, uint32_t count, uint32_t* first, uint32_t* last) {
  if (pages == "all") {
    *first = 1;
    *last = count;
    return true;
  }
  char* end = nullptr;
  unsigned long a = std::strtoul(pages.c_str(), &end, 10);
  unsigned long b = a;
  if (*end == '-') b = std::strtoul(end + 1, &end, 10);
  if (*end || a < 1 || b < a) return false;
  *first = uint32_t(a);
  *last = uint32_t(b < count ? b : count);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: paperlantern-render [--pages all|N|A-B] [--size WxH] [--zoom PERCENT|width|page]\n"
               "                           [--rotate 0|90|180|270] [--find TEXT] [--text] [--out DIR|none] FILE\n");
  return kExitUsage;
}

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--pages") {
      if (!value(&o->pages)) return false;
    } else if (a == "--size") {
      if (!value(&v) || std::sscanf(v.c_str(), "%dx%d", &o->width, &o->height) != 2 || o->width < 16 ||
          o->height < 16 || o->width > 8192 || o->height > 8192)
        return false;
    } else if (a == "--zoom") {
      if (!value(&o->zoom)) return false;
      if (o->zoom != "width" && o->zoom != "page" && std::atoi(o->zoom.c_str()) <= 0) return false;
    } else if (a == "--rotate") {
      if (!value(&v)) return false;
      o->rotate = std::atoi(v.c_str());
      if (o->rotate != 0 && o->rotate != 90 && o->rotate != 180 && o->rotate != 270) return false;
    } else if (a == "--find") {
      if (!value(&o->find) || o->find.empty() || o->find.size() >= size_t(kEventSearchTextSize - 2)) return false;
    } else if (a == "--text") {
      o->text = true;
    } else if (a == "--out") {
      if (!value(&o->out)) return false;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else if (o->file.empty()) {
      o->file = a;
    } else {
      return false;
    }
  }
  return !o->file.empty() && o->file.size() < size_t(kEventPathSize);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) return Usage();
  g_WriteNothing = o.out == "none";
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
    if (o.zoom == "width")
      Step(kEvFitWidth);
    else if (o.zoom == "page")
      Step(kEvFitPage);
    else if (!o.zoom.empty())
      Step(kEvZoomPercent, uint16_t(std::atoi(o.zoom.c_str())));
    if (o.rotate) Step(kEvRotateTo, 0, o.rotate);
    ViewInfo info{};
    EngineGetViewInfo(&info);
    uint32_t count = uint32_t(info.pageCount);
    uint32_t first = 1, last = count;
    if (!ParsePages(o.pages, count, &first, &last)) {
      PostPlain(kEvEnd, 1);
      return Usage();
    }
    if (!g_WriteNothing) mkdir(o.out.c_str(), 0777);
    if (!o.find.empty()) {
      FindAll(o);
      first = last + 1;
    }
    const bool allPages = o.pages == "all";
    for (uint32_t page = first; page <= last; ++page) {
      EngineGetViewInfo(&info);
      // A document that loads as its pages are shown grows its count while
      // they are: "all" follows it to the end.
      if (allPages && uint32_t(info.pageCount) > last) last = count = uint32_t(info.pageCount);
      if (uint32_t(info.pageShown) != page && !Step(kEvGoToPage, 0, int32_t(page))) {
        std::printf("page %u/%u: not shown\n", page, count);
        exitCode = kExitNotShown;
        continue;
      }
      if (g_Seen.frameStatus != 1) status = g_Seen.frameStatus;
      int32_t rect[8];
      EngineGetPageRect(rect);
      char name[32];
      std::snprintf(name, sizeof name, "/page-%03u.png", page);
      std::string path = g_WriteNothing ? std::string("none") : o.out + name;
      WriteFrame(path);
      std::printf("page %u/%u: frame %dx%d page %d,%d,%d,%d -> %s\n", page, count, g_Seen.width,
                  g_Seen.height, rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1], path.c_str());
      if (o.text) PrintPageText(page);
    }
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
