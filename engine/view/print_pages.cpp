/*
 * Drawing a print range runs the normal view path: the print source takes over the document path,
 * the document is built, and the pages of the range are loaded, drawn and saved in turn. The loop
 * and the progress calculation share g_PrintCurrentPage and the range held in g_Engine, so a range
 * shortened during the loop also changes the percentage. While printing, that percentage is scaled
 * by both the load counters and the pages.
 */
#include "engine/view/print_pages.h"

#include <cstdio>
#include <cstring>

#include "engine/convert/doc_cache.h"
#include "engine/event/engine_globals.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "graphics/codecs/jpeg_writer.h"
#include "pagemodel/document/document.h"
#include "runtime/io/engine_file.h"
#include "runtime/io/program_paths.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int16_t kProgressSaving = 1;
constexpr int16_t kProgressPrinting = 2;
constexpr int64_t kFullPercent = 100;

// The next page to print.
uint32_t g_PrintCurrentPage = 0;

// Source kinds whose page count grows while their conversion runs.
bool CountStillGrowing(uint8_t sourceKind) {
  // For these kinds a page count below the requested last page is final only once the document is
  // fully loaded.
  switch (sourceKind) {
    case 2:
    case 3:
    case 5:
    case 15: return !DocIsFullyLoaded();
    default: return false;
  }
}

int32_t Clamp(int64_t v) { return v < 0 ? 0 : v > kFullPercent ? int32_t(kFullPercent) : int32_t(v); }

}  // namespace

int PrintToImages(EngineObject* obj) {
  char folder[kEnginePathMax];
  const char* temp = TempFolderPath();
  if (!obj || !temp || std::strlen(temp) >= sizeof folder) return 0;
  std::strcpy(folder, temp);
  EngineMakeDir(folder);
  // The print's source becomes the document being read; the print path
  // buffer then names the images written.
  std::memcpy(GetDocumentPath(), g_Engine.printPath, kDocumentPathSize);
  // The copy takes the whole fixed-size buffer, so the last byte is forced to zero to end the
  // path.
  GetDocumentPath()[kDocumentPathSize - 1] = 0;
  if (!CreatePageModelDocument(obj)) return 0;
  obj->currentPage = 1;
  if (obj->document) {
    obj->currentPage = uint32_t(obj->document->info.value) + 1;
    EnsureDefaultTextStyle(obj);
  }
  BuildPageTable(obj);
  uint32_t first = g_Engine.printFirstPage, last = g_Engine.printLastPage;
  if (first < 1 || last < first) return 0;
  int64_t written = 0;
  char name[kPrintNameSize];
  for (uint32_t p = g_PrintCurrentPage = first; p <= last; p = g_PrintCurrentPage) {
    // Advanced before the work on page p, so the continue statements below move on to the next
    // page instead of repeating this one.
    g_PrintCurrentPage = p + 1;
    if (!LoadPage(obj, p) || !obj->document || !obj->page) break;
    obj->currentPage = p;
    // The range is cut to the real count: with pages 1 to 10 asked for and 4 present, last becomes
    // 4 and four images count as complete.
    if (last > g_ViewSettings.pageCount && !CountStillGrowing(g_ViewSettings.sourceKind))
      last = g_Engine.printLastPage = g_ViewSettings.pageCount;
    DrawCurrentPage(obj, 1);
    if (!obj->pageBitmap.dib) continue;
    int n = std::snprintf(name, sizeof name, "%s/printimg_%03u.jpg", folder, p);
    // A name that does not fit would write another file than asked for.
    if (n < 0 || n >= int(sizeof name)) return 0;
    if (!DibSaveJpeg(name, obj->pageBitmap.dib)) continue;
    std::memcpy(g_Engine.printPath, name, size_t(n) + 1);
    ++written;
  }
  // A page skipped for want of a bitmap or by a failed save leaves written short, so the result is
  // 0 although earlier images stay on disk.
  return written == int64_t(last) - int64_t(first) + 1 ? 1 : 0;
}

void ProgressPercent(int32_t* percent, int32_t* page) {
  // The counters: .done holds the total, .shown the done count.
  int64_t total = g_LoadProgress.done, done = g_LoadProgress.shown;
  *percent = 0;
  if (g_ViewSettings.progressMode == kProgressSaving) return;
  if (g_ViewSettings.progressMode == kProgressPrinting) {
    *page = int32_t(g_PrintCurrentPage);
    int64_t pages = int64_t(g_Engine.printLastPage) - int64_t(g_Engine.printFirstPage) + 1;
    int64_t donePages = int64_t(g_PrintCurrentPage) - int64_t(g_Engine.printFirstPage) + 1;
    int64_t divisor = total * pages;
    if (divisor > 0) *percent = Clamp(donePages * done * kFullPercent / divisor);
    return;
  }
  // With 30 of 120 done this gives 25; a total of 0 leaves the 0 set above and avoids the
  // division.
  if (total > 0) *percent = Clamp(done * kFullPercent / total);
}
