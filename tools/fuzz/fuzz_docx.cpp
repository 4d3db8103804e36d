// Arbitrary bytes as a .docx through the converted-document cache, read
// from the open request's memory image: with a first byte below 128 the
// rest is the whole package, otherwise it is the document part of a fixed
// package (styles, fonts and numbering included). The document is converted
// step by step, laid out, and every page is drawn into the page model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "docx/handlers/docx_handlers.h"
#include "engine/convert/doc_cache.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "support/docx_builder.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;
// Pages drawn at most: conversion and layout of the rest add nothing new.
constexpr int32_t kMaxPages = 200;
constexpr const char* kPath = "/nonexistent/fuzz-input.docx";

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "docx fuzz: %s\n", what);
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

std::vector<uint8_t> FixedPackage(const uint8_t* part, size_t size) {
  DocxBuilder b;
  b.DocumentXml(std::string(reinterpret_cast<const char*>(part), size))
      .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
              "<w:rPr><w:caps/></w:rPr></w:style>")
      .Fonts("<w:font w:name=\"Arial\"/><w:font w:name=\"Serif\"/>")
      .Numbering("<w:abstractNum w:abstractNumId=\"0\"/><w:num w:numId=\"1\"/>");
  return b.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DocxInstallReader();
  if (size < 1 || size > kMaxInput) return 0;
  std::vector<uint8_t> bytes;
  if (data[0] < 128)
    bytes.assign(data + 1, data + size);
  else
    bytes = FixedPackage(data + 1, size - 1);
  g_OpenMemoryImage = {kOpenSourceMemoryImage, bytes.data(), uint32_t(bytes.size())};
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
