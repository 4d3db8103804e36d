#pragma once
// A document given as a memory image, opened through the converted-document
// cache, converted step by step and laid out, with every laid-out page drawn
// into the page model (up to a bound: later pages add nothing new). Aborts
// when a laid-out page is not drawn or a drawn page comes without its
// document; everything is released afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/convert/doc_cache.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"

namespace fuzz_converted_document {

constexpr int32_t kMaxPages = 200;

inline void Check(bool ok, const char* harness, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s: %s\n", harness, what);
  std::abort();
}

// Page n drawn; 0 when it was not.
inline int Draw(const char* path, const char* harness, int32_t n, PageModelDocument** document) {
  ConvertRequest request{};
  request.document = *document;
  request.status = 1;
  if (!ConvertTextDocumentPage(path, n, &request)) return 0;
  Check(request.page != nullptr && request.document != nullptr, harness, "a drawn page without its document");
  *document = request.document;
  delete request.page;
  return 1;
}

// `path` names the document (its extension picks the reader); the bytes are
// what the open request reads.
inline void DrawAllPages(const char* path, const char* harness, const uint8_t* bytes, size_t size) {
  g_OpenMemoryImage = {kOpenSourceMemoryImage, bytes, uint32_t(size)};
  // Outside the frame's registers: the scope's jump may come back to it.
  static PageModelDocument* document;
  document = nullptr;
  KelTryFrame frame;
  kel_try(frame) {
    if (Draw(path, harness, 1, &document)) {
      for (int32_t n = 2; n <= kMaxPages && g_DocCache && n <= g_DocCache->engine->pages->PageCount(); n++)
        Check(Draw(path, harness, n, &document), harness, "a laid-out page was not drawn");
    }
  }
  KelTryFailed(&frame);
  DocCacheRelease();
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
  g_PartialDocument = 0;
  delete document;
}

}  // namespace fuzz_converted_document
