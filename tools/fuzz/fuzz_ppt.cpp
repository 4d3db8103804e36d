// The .ppt reader on arbitrary bytes, opened as an in-memory presentation
// in one-page mode as the engine's front end drives it, with every slide
// (up to a bound) built and drawn into a page. The first byte chooses how
// the rest is read: even, as the whole file; odd, as the "PowerPoint
// Document" stream of a compound file made around it, with a "Current
// User" stream pointing at the stream's last user edit (so the fuzzer works
// on the records rather than on the container).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "runtime/memory/kel_try.h"
#include "runtime/state/engine_state.h"
#include "slides/ppt/presentation_doc.h"
#include "tests/support/cfb_builder.h"

namespace {

constexpr int32_t kMaxSlides = 24;
constexpr uint16_t kUserEditAtom = 4085;

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The offset of the last top-level user edit atom of the stream.
uint32_t LastUserEdit(const std::vector<uint8_t>& s) {
  uint32_t found = 0;
  for (size_t at = 0; at + 8 <= s.size();) {
    const uint16_t type = uint16_t(s[at + 2] | s[at + 3] << 8);
    const uint32_t length = Le32(&s[at + 4]);
    if (type == kUserEditAtom) found = uint32_t(at);
    if (uint64_t(at) + 8 + length > s.size()) break;
    at += 8 + length;
  }
  return found;
}

std::vector<uint8_t> WrapStream(const uint8_t* data, size_t size) {
  std::vector<uint8_t> stream(data, data + size);
  std::vector<uint8_t> cu = {0, 0, 0xF6, 0x0F, 0, 0, 0, 0, 20, 0, 0, 0, 0x5F, 0xC0, 0x91, 0xE3};
  const uint32_t edit = LastUserEdit(stream);
  for (int i = 0; i < 4; i++) cu.push_back(uint8_t(edit >> (8 * i)));
  cu.insert(cu.end(), {0, 0, 0xF4, 0x03, 3, 0, 0, 0});
  const uint32_t body = uint32_t(cu.size() - 8);
  for (int i = 0; i < 4; i++) cu[4 + i] = uint8_t(body >> (8 * i));
  CfbBuilder b;
  b.AddStream("PowerPoint Document", stream);
  b.AddStream("Current User", cu);
  return b.Build();
}

PresentationDoc* g_doc = nullptr;  // globals: a raise leaves no destructor to skip
QbSlide* g_slide = nullptr;

void Release() {
  delete g_slide;
  g_slide = nullptr;
  if (g_doc) {
    g_doc->currentSlide = nullptr;
    delete g_doc->headerDocument;
    delete g_doc;
    g_doc = nullptr;
  }
}

void Page(int32_t n, bool first) {
  delete g_slide;
  g_slide = new QbSlide();
  g_doc->currentSlide = g_slide;
  g_doc->requestedPage = n;
  PageResult r{};
  bool ok;
  if (first) {
    ok = g_doc->Open("fuzz.ppt", 0, n) && g_doc->PrepareSlides() && g_doc->SetupPage(n) && g_doc->BuildCurrentPage(&r);
  } else {
    ok = g_doc->ReadSlideList() && g_doc->RenderPage(n, &r);
  }
  if (ok) {
    if (!r.slidePage || !r.headerDocument) __builtin_trap();
    delete r.slidePage;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image = (data[0] & 1) ? WrapStream(data + 1, size - 1)
                                             : std::vector<uint8_t>(data + 1, data + size);
  g_OpenMemoryImage = {kOpenSourceMemoryImage, image.data(), uint32_t(image.size())};
  KelTryFrame frame;
  kel_try(frame) {
    g_doc = new PresentationDoc();
    g_doc->onePageMode = 1;
    Page(1, true);
    const int32_t count = g_doc->slideCount < kMaxSlides ? g_doc->slideCount : kMaxSlides;
    for (int32_t n = 2; n <= count; n++) Page(n, false);
  }
  KelTryFailed(&frame);
  Release();
  g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
  return 0;
}
