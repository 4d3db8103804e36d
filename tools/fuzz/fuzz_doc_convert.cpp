// Arbitrary bytes as an in-memory .doc through the converted-document
// cache: the file is opened from the open request's memory image, converted
// step by step, laid out, and every page is drawn into the page model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "worddoc/loader/doc_loader.h"
#include "engine/convert/doc_cache.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
// Pages drawn at most: conversion and layout of the rest add nothing new.
constexpr int32_t kMaxPages = 200;
constexpr const char* kPath = "/nonexistent/fuzz-input.doc";

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "doc convert fuzz: %s\n", what);
  std::abort();
}

// Page n drawn; 0 when it was not.
int Draw(int32_t n, PageModelDocument** document) {
  ConvertRequest request{};
  request.document = *document;
  request.status = 1;
  if (!ConvertTextDocumentPage(kPath, n, &request)) return 0;
  Check(request.page != nullptr && request.document != nullptr, "a drawn page without its document");
  *document = request.document;
  delete request.page;
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = (DocInstallLoader(), true);
  (void)installed;
  if (size > kMaxInput) return 0;
  g_OpenMemoryImage = {kOpenSourceMemoryImage, data, uint32_t(size)};
  PageModelDocument* document = nullptr;
  KelTryFrame frame;
  kel_try(frame) {
    if (Draw(1, &document)) {
      for (int32_t n = 2; n <= kMaxPages && g_DocCache && n <= g_DocCache->engine->pages->PageCount(); n++)
        Check(Draw(n, &document), "a laid-out page was not drawn");
    }
  }
  KelTryFailed(&frame);
  DocCacheRelease();
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
  g_PartialDocument = 0;
  delete document;
  return 0;
}
