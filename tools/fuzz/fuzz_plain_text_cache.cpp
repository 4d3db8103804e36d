// Arbitrary bytes as a plain-text file through the converted-document
// cache: the file is read whole as CP949, laid out, and every page is drawn
// into the page model; each page is written as page records, read back into
// a fresh document and written again, and both writes must be the same
// bytes. Pages 0, past the end and the last-page number are asked for too.
// A text in another encoding is refused with -3, and only such a text or an
// empty one (no bytes, or carriage returns only) may fail to open.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/convert/doc_cache.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/engine_stream.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/plain_text_check.h"
#include "richtext/pagedraw/doc_page_drawer.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

// About 170 pages of one-character lines at most.
constexpr size_t kMaxInput = 8192;
constexpr uint32_t kWriteSlack = 1024;
constexpr int32_t kStatusOtherEncoding = -3;  // shown as "Unsupported file type"

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "plain text cache fuzz: %s\n", what);
  std::abort();
}

const std::string& TextPath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_plain_text_" + std::to_string(getpid()) + ".txt";
  }();
  return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(TextPath().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// The page's records; the caller frees the stream.
MemStream* Written(PageModelPage* page) {
  uint32_t size = 0;
  page->AddSize(&size);
  auto* ms = new MemStream(nullptr, size + kWriteSlack);
  PageWrite(page, ms);
  return ms;
}

void RoundTrip(PageModelPage* page) {
  MemStream* once = Written(page);
  Check(once->highWater > 0, "a drawn page wrote nothing");
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  MemStream in(once->block, once->highWater);
  DocReadPage(doc, &in, once->highWater);
  PageModelPage* back = DocFirstPage(doc);
  Check(back != nullptr, "a written page did not read back");
  MemStream* twice = Written(back);
  Check(twice->highWater == once->highWater && std::memcmp(twice->block, once->block, once->highWater) == 0,
        "a page read back writes other bytes");
  delete twice;
  delete once;
  delete doc;
}

// Page n drawn; 0 when it was not. The page goes through the round trip.
int Draw(int32_t n, PageModelDocument** document) {
  ConvertRequest request{};
  request.document = *document;
  request.status = 1;
  if (!ConvertTextDocumentPage(TextPath().c_str(), n, &request)) return 0;
  Check(request.page != nullptr && request.document != nullptr, "a drawn page without its document");
  *document = request.document;
  RoundTrip(request.page);
  delete request.page;
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (Cp949RegisterAcpCodec(), true);
  (void)registered;
  if (size > kMaxInput || !WriteInput(data, size)) return 0;
  PageModelDocument* document = nullptr;
  KelTryFrame frame;
  kel_try(frame) {
    if (Draw(1, &document)) {
      DocEngine* engine = g_DocCache->engine;
      Check(DocIsFullyLoaded(), "a plain text is not whole after its first page");
      int32_t pages = engine->pages->PageCount();
      Check(pages >= 1, "no pages");
      for (int32_t n = 2; n <= pages; n++) Check(Draw(n, &document), "a laid-out page was not drawn");
      Check(Draw(pages + 1, &document) && g_DocCache->drawer->pageNumber == pages, "past the end");
      Check(Draw(kDocCacheLastPage, &document) && g_DocCache->drawer->pageNumber == pages, "the last page");
      Check(!Draw(0, &document) && !Draw(-1, &document), "a page below 1 was drawn");
      Check(engine->pages->PageCount() == pages, "drawing changed the page count");
    } else {
      // The open refuses a text in another encoding (UTF-8, ISO-2022-KR) as
      // an unsupported type, by the same check the reader makes.
      const bool refused = g_DocCache && g_DocCache->engine && g_DocCache->engine->statusCode == kStatusOtherEncoding &&
                           PlainTextMostlyUndecoded(PlainTextCheckCp949(data, int32_t(size)));
      // Carriage returns are dropped as the text goes in: a text of nothing
      // else is as empty as a file of no bytes.
      const bool empty = std::all_of(data, data + size, [](uint8_t b) { return b == '\r'; });
      Check(empty || refused, "a text that is not empty failed to open");
    }
  }
  KelTryFailed(&frame);
  DocCacheRelease();
  delete document;
  return 0;
}
