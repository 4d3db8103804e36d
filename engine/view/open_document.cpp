// Opening a document: the extension picks the format and the document
// class, the state words start afresh, the engine object is made and the
// first page is loaded, fitted and drawn.
#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/view/info_file.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "engine/view/view_settings.h"
#include "pagemodel/document/document.h"
#include "runtime/memory/heap_control.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"

namespace {

constexpr int32_t kStatusUnsupported = -3;
constexpr int32_t kStatusNoPath = -4;
constexpr int32_t kStatusUnreadable = -4;
constexpr int32_t kStatusNoMemory = -1;
constexpr uint32_t kMaxStartPage = 2000;
constexpr int32_t kStatusPageLimit = 32;

struct FormatRow {
  const char* ext;
  uint8_t formatId;
  uint16_t docClass;
};

constexpr FormatRow kOpenFormats[] = {
    {".krx", 0, kDocClassPageModel}, {".ppt", 1, kDocClassSlides},
    {".doc", 2, kDocClassWord},      {".xls", 5, kDocClassSheet},
    {".pdf", 6, kDocClassPdf},       {".docx", 18, kDocClassWord},
    {".pptx", 19, kDocClassOpenXml | kDocClassSlides},
    {".xlsx", 20, kDocClassOpenXml | kDocClassSheet},
    {".jpg", 21, kDocClassPicture},  {".jpeg", 22, kDocClassPicture},
    {".bmp", 23, kDocClassPicture},  {".gif", 24, kDocClassPicture},
    {".png", 25, kDocClassPicture},  {".wmf", 28, kDocClassPicture},
    {".emf", 29, kDocClassPicture},  {".wbmp", 30, kDocClassPicture},
};

constexpr uint16_t kDocClassTextLike = 32;

struct ClassRow {
  const char* ext;
  uint16_t docClass;
};

constexpr ClassRow kPrintClasses[] = {
    {".ppt", kDocClassSlides},  {".sms", kDocClassWord},   {".htm", kDocClassWord},
    {".html", kDocClassWord},   {".mht", kDocClassWord},   {".mhtml", kDocClassWord},
    {".doc", kDocClassWord},    {".xls", kDocClassSheet},  {".pdf", kDocClassPdf},
    {".docx", kDocClassWord},  // as the open names it: one converter
    {".xlsx", kDocClassOpenXml | kDocClassSheet},
    {".pptx", kDocClassOpenXml | kDocClassSlides},
    {".jpg", kDocClassPicture}, {".jpeg", kDocClassPicture}, {".bmp", kDocClassPicture},
    {".gif", kDocClassPicture}, {".png", kDocClassPicture},  {".tif", kDocClassPicture},
    {".tiff", kDocClassPicture}, {".wmf", kDocClassPicture}, {".emf", kDocClassPicture},
    {".wbmp", kDocClassPicture}, {".txt", kDocClassTextLike}, {".vcf", kDocClassTextLike},
    {".vcd", kDocClassTextLike}, {".vcs", kDocClassTextLike}, {".vmg", kDocClassTextLike},
    {".vnt", kDocClassTextLike},
};

// The values the open request carries for the first view.
struct OpenValues {
  uint32_t startPage;
  uint32_t zoom;
  uint32_t rotation;
  int32_t scrollX;
  int32_t scrollY;
  int16_t mode;
};
OpenValues g_OpenValues{};
// The info file's entry for the document being opened.
InfoViewState g_InfoView{};
bool g_PageFromInfo = false;

bool RestoreBit(int32_t bit) { return (g_ViewSettings.restoreFlags & (1 << bit)) != 0; }

// A failed open always says why. The readers name their reasons; one that
// failed without naming any (the status still 0, or a success word) could
// not be shown from what the file holds: unreadable. A page without a
// bitmap to show it in is out of memory.
void NameOpenFailure(const EngineObject* obj) {
  if (g_EngineStatus != 0 && g_EngineStatus != 1 && g_EngineStatus != kStatusPageLimit) return;
  g_EngineStatus = obj->document && !obj->pageBitmap.dib ? kStatusNoMemory : kStatusUnreadable;
}

void EndOpen() {
  g_OpenResult = g_EngineStatus;
  g_OpenPhase = kOpEnded;
}

// Before the first page: the start page of the open.
void ApplyInitialViewFirst(EngineObject* obj) {
  g_InfoView = InfoViewState{};
  g_PageFromInfo = false;
  if (g_OpenValues.mode != 0) return;
  if (g_OpenValues.startPage) {
    obj->currentPage = g_OpenValues.startPage;
  } else if (g_ViewSettings.rememberView && InfoFileReadViewState(obj, &g_InfoView) && g_InfoView.found &&
             (RestoreBit(0) || RestoreBit(1))) {
    // A stored page the document no longer has opens page 1.
    uint32_t page = uint32_t(g_InfoView.page);
    bool known = obj->docClass != kDocClassPageModel || page <= g_ViewSettings.pageCount;
    if (known) obj->currentPage = page;
    g_PageFromInfo = known && page != 1;
  }
}

// After the first page and the fit: the open's zoom, rotation and scroll.
void ApplyInitialViewSecond(EngineObject* obj) {
  if (g_OpenValues.mode != 0) return;
  if (!g_OpenValues.startPage) {
    if (g_InfoView.found)
      ApplyStoredView(obj, g_InfoView, RestoreBit(0) || RestoreBit(2), RestoreBit(0) || RestoreBit(4),
                      RestoreBit(0) || RestoreBit(3));
    g_InfoView = InfoViewState{};
    return;
  }
  int32_t fit = FitZoom(obj, 0);
  auto zoom = static_cast<int32_t>(g_OpenValues.zoom);
  if (zoom <= 0 || zoom < fit) zoom = fit;
  if (zoom > MaxZoomOf(obj)) zoom = MaxZoomOf(obj);
  obj->zoom = static_cast<int16_t>(zoom);
  auto rotation = static_cast<int32_t>(g_OpenValues.rotation);
  obj->rotation = (rotation < 0 || rotation % 90 != 0 || rotation >= 360) ? 0 : rotation;
  obj->scrollX = g_OpenValues.scrollX > 0 ? g_OpenValues.scrollX : 0;
  obj->scrollY = g_OpenValues.scrollY > 0 ? g_OpenValues.scrollY : 0;
  PanBy(obj, 0, 0);
}

int OpenFirstPage(EngineObject* obj) {
  if (!CreatePageModelDocument(obj)) return 0;
  obj->currentPage = 1;
  if (obj->document) {
    uint32_t start = uint32_t(obj->document->info.value) + 1;
    if (start <= g_ViewSettings.pageCount) obj->currentPage = start;
    EnsureDefaultTextStyle(obj);
  }
  BuildPageTable(obj);
  ApplyInitialViewFirst(obj);
  if (!LoadPage(obj, obj->currentPage)) {
    // A remembered page that no longer loads gives way to the first page.
    if (!g_PageFromInfo) return 0;
    g_InfoView = InfoViewState{};
    obj->currentPage = 1;
    if (!LoadPage(obj, 1)) return 0;
  }
  // A document cut at the page limit opens with status 32, reported once.
  if (g_Engine.pageLimit) g_EngineStatus = g_OpenResult = kStatusPageLimit;
  FitOnOpen(obj);
  ApplyInitialViewSecond(obj);
  if (g_OpenValues.mode == 2)
    DrawCurrentPage(obj, 0);
  else
    RedrawPageAndOverview(obj, 1);
  obj->savedViewFlags = obj->viewFlags;
  obj->savedZoom = obj->zoom;
  obj->savedScrollX = obj->scrollX;
  obj->savedScrollY = obj->scrollY;
  return 1;
}

void ResetStateWords() {
  g_Engine.searchState = kSearchIdle;
  g_Engine.printState = kPrintIdle;
  g_Engine.pageLimit = 0;
  g_Engine.pendingTargetPage = 0;
  g_EngineState = kFourthState;
  g_OpenPhase = kOpBegun;
  g_OpenResult = g_EngineStatus = 1;
  g_ViewSettings.animationPending = 0;
  g_Engine.printFlag = 0;
  g_LoadProgress.done = g_LoadProgress.shown = 0;
}

// The steps shared by both opens once the values are stored.
int OpenWithValues(const char* displayName) {
  MemSetModeForFormat(g_ViewSettings.formatId);
  EngineObject* obj = MakeEngineObject(g_ViewSettings.docClass);
  if (!obj) {
    g_EngineStatus = kStatusNoMemory;
    EndOpen();
    return 0;
  }
  SetEngineObject(obj);
  g_OpenPhase = kOpUnderWay;
  if (displayName && *displayName) {
    std::strncpy(obj->displayName, displayName, sizeof obj->displayName - 1);
    obj->displayName[sizeof obj->displayName - 1] = 0;
  }
  int ok = OpenFirstPage(obj) && obj->document && obj->pageBitmap.dib;
  if (!ok) NameOpenFailure(obj);
  EndOpen();
  return ok ? 1 : 0;
}

}  // namespace

int CreatePageModelDocument(EngineObject* obj) {
  obj->viewFlags = g_OpenValues.mode == 2 ? (kViewTextLayout | kViewNoPictures)
                                          : (kViewPageLayout | kViewPageLayout2);
  if (obj->docClass != kDocClassPageModel) return 1;
  obj->document = DocumentObjectInit(nullptr);
  if (!obj->document) {
    g_EngineStatus = g_OpenResult = kStatusNoMemory;
    return 0;
  }
  if (ReadPageFileDocument(obj)) return 1;
  delete obj->document;
  obj->document = nullptr;
  // ReadPageFileDocument named the reason (-4 unreadable or damaged).
  g_OpenResult = g_EngineStatus;
  return 0;
}

int16_t OpenSourceMode() { return g_OpenValues.mode; }

int OpenFormatFromExt(const char* path) {
  if (!path || !*path) {
    g_EngineStatus = kStatusNoPath;
    return 0;
  }
  char ext[8];
  if (!FileExtLower(path, ext)) {
    g_EngineStatus = kStatusUnsupported;
    return 0;
  }
  for (const FormatRow& row : kOpenFormats) {
    if (std::strcmp(row.ext, ext) != 0) continue;
    std::strncpy(GetDocumentPath(), path, kDocumentPathSize - 1);
    GetDocumentPath()[kDocumentPathSize - 1] = 0;
    g_ViewSettings.formatId = row.formatId;
    g_ViewSettings.docClass = row.docClass;
    SetOpenFormatId(row.formatId);
    return 1;
  }
  // Rights-managed containers name no inner document in this build.
  g_EngineStatus = g_OpenResult = kStatusUnsupported;
  return 0;
}

uint16_t DocClassFromExt(const char* path) {
  if (!path || !*path) return DocumentReady() ? g_ViewSettings.sourceKind : 0;
  char ext[8];
  if (!FileExtLower(path, ext)) return 0;
  for (const ClassRow& row : kPrintClasses)
    if (std::strcmp(row.ext, ext) == 0) return row.docClass;
  return 0;
}

int OpenDocument(const char* path, int16_t openSourceMode, const void* memoryCopy,
                 uint32_t memoryLength, uint32_t startPage, uint32_t startZoom,
                 uint32_t startRotation, int32_t startScrollX, int32_t startScrollY) {
  if (!OpenFormatFromExt(path)) {
    g_OpenResult = g_EngineStatus;
    g_OpenPhase = kOpEnded;
    return 0;
  }
  ResetStateWords();
  g_OpenValues = OpenValues{startPage <= kMaxStartPage ? startPage : 1, startZoom, startRotation,
                            startScrollX, startScrollY, openSourceMode};
  g_OpenMemoryImage.kind = openSourceMode == kOpenSourceMemoryImage && memoryCopy
                               ? kOpenSourceMemoryImage
                               : kOpenSourceFile;
  g_OpenMemoryImage.data = static_cast<const uint8_t*>(memoryCopy);
  g_OpenMemoryImage.size = memoryLength;
  return OpenWithValues(nullptr);
}

int OpenDocumentVariant(const char* path, const char* displayName) {
  if (!OpenFormatFromExt(path)) {
    g_OpenResult = g_EngineStatus;
    g_OpenPhase = kOpEnded;
    return 0;
  }
  ResetStateWords();
  g_OpenValues = OpenValues{};
  g_OpenMemoryImage.kind = kOpenSourceFile;
  g_OpenMemoryImage.data = nullptr;
  g_OpenMemoryImage.size = 0;
  return OpenWithValues(displayName);
}
