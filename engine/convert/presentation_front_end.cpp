#include "engine/convert/presentation_front_end.h"

#include "engine/convert/front_end_common.h"
#include "engine/convert/reader_services.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kStatusNoMemory = -1;
// How far the done counter has come after each stage of the first open
// (counted back from the total).
constexpr int32_t kAfterOpen = 80;
constexpr int32_t kAfterPrepare = 60;
constexpr int32_t kAfterSetup = 40;
constexpr int32_t kAfterBuild = 20;

// One kept presentation for both formats.
SlideDeckReader* g_KeptDeck = nullptr;
SlidePackageReader* g_KeptPackage = nullptr;
// The kept .ppt document opened and read its slides; one whose open failed
// stays kept so that later pages fail at once instead of using it.
bool g_DeckOpened = false;
int32_t g_DeckOpenStatus = 0;

void Forget() {
  delete g_KeptDeck;
  delete g_KeptPackage;
  g_KeptDeck = nullptr;
  g_KeptPackage = nullptr;
  g_DeckOpened = false;
  g_DeckOpenStatus = 0;
}

bool Stage(int32_t ok, int32_t remaining) {
  FrontEndYield();
  if (ok) FrontEndProgressReach(remaining);
  return ok != 0;
}

// The first page of a .ppt: open, prepare the slides, set up and build page n.
bool FirstDeckPage(SlideDeckReader* doc, const char* path, int32_t n, ConvertRequest* request) {
  doc->NewWorkSlide();
  doc->SetFirstPageMode(n);
  FrontEndProgressStart();
  FrontEndProgressStep();
  FrontEndYield();
  if (!Stage(doc->Open(path, n), kAfterOpen) || !Stage(doc->PrepareSlides(), kAfterPrepare)) {
    g_DeckOpenStatus = doc->Status();
    return false;
  }
  g_DeckOpened = true;
  return Stage(doc->SetupPage(n), kAfterSetup) && Stage(doc->BuildCurrentPage(request), kAfterBuild);
}

// A later page of the kept .ppt: its file reopened, the slide list read again.
bool LaterDeckPage(SlideDeckReader* doc, const char* path, int32_t n, ConvertRequest* request) {
  if (!doc->OpenFileHandle(path)) return false;
  doc->NewWorkSlide();
  doc->SetFirstPageMode(n);
  return doc->ReadSlideList() && doc->RenderPage(n, request);
}

}  // namespace

int ConvertPptPage(const char* path, int32_t n, ConvertRequest* request) {
  if (!request || n <= 0 || !path) {
    g_EngineStatus = 0;
    return 0;
  }
  if (g_KeptPackage) Forget();
  bool ok;
  if (!g_KeptDeck) {
    g_KeptDeck = GetReaderFactories().makePpt();
    if (!g_KeptDeck) {
      g_EngineStatus = kStatusNoMemory;
      return 0;
    }
    ok = FirstDeckPage(g_KeptDeck, path, n, request);
  } else if (!g_DeckOpened) {
    g_EngineStatus = g_DeckOpenStatus;
    FrontEndFailed();
    return 0;
  } else {
    ok = LaterDeckPage(g_KeptDeck, path, n, request);
  }
  g_KeptDeck->CloseFileHandle();
  g_KeptDeck->DeleteWorkSlide();
  if (!ok || !request->page) {
    g_EngineStatus = g_KeptDeck->Status();
    FrontEndFailed();
    return 0;
  }
  FrontEndSucceeded();
  return 1;
}

int ConvertPptxPage(const char* path, int32_t n, ConvertRequest* request) {
  if (!request || n <= 0 || !path) {
    g_EngineStatus = 0;
    return 0;
  }
  if (g_KeptDeck) Forget();
  if (!g_KeptPackage) {
    SlidePackageReader* doc = GetReaderFactories().makePptx();
    if (!doc) {
      g_EngineStatus = kStatusNoMemory;
      return 0;
    }
    g_KeptPackage = doc;
    FrontEndProgressStart();
    FrontEndProgressStep();
    FrontEndYield();
    if (!Stage(doc->Open(path), kAfterOpen) || !Stage(doc->ReadSlides(), kAfterPrepare)) {
      g_EngineStatus = doc->Status();
      FrontEndFailed();
      Forget();
      return 0;
    }
  }
  if (!g_KeptPackage->Page(n, request) || !request->page) {
    g_EngineStatus = g_KeptPackage->Status();
    FrontEndFailed();
    return 0;
  }
  FrontEndSucceeded();
  return 1;
}

void PackageFrontEndFree() { Forget(); }
