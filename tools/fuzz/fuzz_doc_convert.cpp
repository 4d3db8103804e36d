// Arbitrary bytes as an in-memory .doc through the converted-document
// cache: the file is opened from the open request's memory image, converted
// step by step, laid out, and every page is drawn into the page model.
#include <cstddef>
#include <cstdint>

#include "support/fuzz_converted_document.h"
#include "worddoc/loader/doc_loader.h"

namespace {
constexpr size_t kMaxInput = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = (DocInstallLoader(), true);
  (void)installed;
  if (size > kMaxInput) return 0;
  fuzz_converted_document::DrawAllPages("/nonexistent/fuzz-input.doc", "doc convert fuzz", data, size);
  return 0;
}
