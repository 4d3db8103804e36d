// Image drawing on arbitrary bytes: the input becomes the content of a
// one-page PDF after "q 200 0 0 150 20 30 cm BI", so that inline image
// dictionaries (every filter abbreviation, colour spaces, Decode arrays,
// masks), their data and the content after "EI" reach the interpreter and
// the page-model device, which writes picture records; odd first bytes run
// a second time behind an undecodable filter.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pagemodel/document/document.h"
#include "pdf/core/pdf_document.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "pdf/core/pdf_alloc.h"
#include "runtime/memory/kel_try.h"

namespace {

std::string OnePage(const std::string& content) {
  std::string out = "%PDF-1.4\n";
  std::string objects[4] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  size_t offsets[4];
  for (int i = 0; i < 4; i++) {
    offsets[i] = out.size();
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = out.size();
  out += "xref\n0 5\n0000000000 65535 f \n";
  char line[32];
  for (size_t o : offsets) {
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    out += line;
  }
  out += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

void DisplayContent(const std::string& content);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DisplayContent("q 200 0 0 150 20 30 cm BI " + bytes);
  // Behind a filter chain that ends in one no decoder here reads.
  if (!bytes.empty() && (bytes[0] & 1))
    DisplayContent("q 200 0 0 150 20 30 cm BI /F [/Fl /JPXDecode] " + bytes.substr(1));
  return 0;
}

namespace {

void DisplayContent(const std::string& content) {
  std::string pdf = OnePage(content);
  PdfDocument doc;
  PdfDocumentInitMemory(&doc, reinterpret_cast<const uint8_t*>(pdf.data()), uint32_t(pdf.size()));
  KelTryFrame frame;
  kel_try(frame) {
    PdfString* password = PdfStringNew("", 0);
    if (PdfDocumentOpen(&doc, password, password)) {
      g_PdfFirstPage = 1;
      g_PdfLastPage = 1;
      PdfPageModelDevice* device = PdfNew<PdfPageModelDevice>();
      PdfConversionResult result = {nullptr, 0, nullptr};
      if (device->StartDocument("fuzz.pdf", 0, 1, &result)) {
        device->AttachXref(doc.xref);
        PageModelDocument* target = device->GetTargetDocument();
        PageModelPage* page = nullptr;
        if (PdfDocumentDisplayPage(&doc, device, 1, 72, 0, 0, 0, 0)) page = device->GetCurrentPage();
        device->Destroy(1);
        delete page;
        delete target;
      } else {
        device->Destroy(1);
      }
    }
    PdfStringFree(password);
  }
  KelTryFailed(&frame);
  PdfDocumentCloseFile(&doc);
}

}  // namespace
