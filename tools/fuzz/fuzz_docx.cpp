// Arbitrary bytes as a .docx through the converted-document cache, read
// from the open request's memory image: with a first byte below 128 the
// rest is the whole package, otherwise it is the document part of a fixed
// package (styles, fonts and numbering included). The document is converted
// step by step, laid out, and every page is drawn into the page model.
#include <cstdint>
#include <string>
#include <vector>

#include "docx/handlers/docx_handlers.h"
#include "support/docx_builder.h"
#include "support/fuzz_converted_document.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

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
  fuzz_converted_document::DrawAllPages("/nonexistent/fuzz-input.docx", "docx fuzz", bytes.data(), bytes.size());
  return 0;
}
