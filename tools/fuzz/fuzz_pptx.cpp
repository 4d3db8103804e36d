// The .pptx reader on arbitrary bytes, opened as an in-memory package with
// every slide drawn (up to a bound). The first byte chooses how the rest is
// read: even, as the whole package; odd, as one part of a fixed package
// around it (the second byte picks the slide's shape tree, the layout's, the
// master's or the table styles), so the fuzzer works on the XML rather than
// on the zip container.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "slides/pptx/pptx_document.h"
#include "support/pptx_builder.h"

namespace {

constexpr int32_t kMaxPages = 64;

PptxPresentationDoc* g_doc = nullptr;  // held past a raise, freed after the scope

const char* const kShape =
    "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"t\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr>"
    "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
    "<a:prstGeom prst=\"rect\"/><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></p:spPr>"
    "<p:txBody><a:bodyPr/><a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>";

std::vector<uint8_t> FixedPackage(const std::string& part, uint8_t which) {
  PptxBuilder b;
  switch (which % 4) {
    case 0: b.MasterTree(kShape).LayoutTree(kShape).Slide(part); break;
    case 1: b.MasterTree(kShape).LayoutTree(part).Slide(kShape); break;
    case 2: b.MasterTree(part).LayoutTree(kShape).Slide(kShape); break;
    default: b.MasterTree(kShape).LayoutTree(kShape).Slide(kShape).TableStyles(part); break;
  }
  return b.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1)
    image = FixedPackage(std::string(reinterpret_cast<const char*>(data + 2), size - 2), data[1]);
  else
    image.assign(data + 1, data + size);
  g_doc = new PptxPresentationDoc;
  KelTryFrame frame;
  kel_try(frame) {
    if (g_doc->OpenMemory(image.data(), uint32_t(image.size())) && g_doc->Load()) {
      for (int32_t n = 1; n <= g_doc->slideCount && n <= kMaxPages; n++) {
        PageResult result{};
        if (g_doc->RenderPage(n, &result)) delete result.slidePage;
      }
    }
  }
  KelTryFailed(&frame);
  delete g_doc->headerDocument;
  g_doc->headerDocument = nullptr;
  delete g_doc;
  g_doc = nullptr;
  g_EngineStatus = 1;
  return 0;
}
