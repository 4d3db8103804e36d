// Page display on arbitrary content: the input becomes the content stream
// of a one-page PDF whose resources name a tiling and a shading pattern,
// an ExtGState, colour spaces (Indexed, Separation with a calculator tint,
// DeviceN, Lab, ICC-based), an axial and a mesh shading and fonts (simple,
// composite vertical, Type 3 with a glyph showing its own font),
// and the page is displayed through the page-model device at 100 dpi.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/kel_try.h"

namespace {

const char* const kObjects[] = {
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
    "/ExtGState << /G << /ca 0.5 /CA 0 >> >> /Shading << /S 6 0 R /M 11 0 R >> "
    "/ColorSpace << /I [/Indexed /DeviceRGB 1 <FF000000FF00>] /Sep [/Separation /A /DeviceCMYK 7 0 R] "
    "/N [/DeviceN [/A /B] /DeviceRGB 7 0 R] /L [/Lab << /WhitePoint [0.95 1 1.09] >>] /C 8 0 R "
    "/Pt [/Pattern /DeviceRGB] >> /Font << /F1 << /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 "
    "/LastChar 40 /Widths [250 300 400] /Encoding << /Differences [33 /fi /g31] >> >> "
    "/F2 << /Subtype /Type0 /BaseFont /W /Encoding /Identity-V /DescendantFonts [<< /Subtype /CIDFontType0 "
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) >> /W [1 [500 600] 10 12 700] /DW2 [880 -1000] >>] >> "
    "/F3 << /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /A 9 0 R >> /Widths [500] "
    "/FirstChar 65 /Encoding << /Differences [65 /A] >> >> "
    ">> /Pattern << /P 5 0 R /Q 10 0 R >> >> >>",
    nullptr,  // the content
    "<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8 /Length 0 >>\nstream\n\nendstream",
    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function << /FunctionType 2 /Domain [0 1] "
    "/C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>",
    "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Length 30 >>\nstream\n"
    "{ 2 copy mul 3 1 roll add 0 }\nendstream",
    "[/ICCBased << /N 3 /Length 0 >>]",
    // A Type 3 glyph that shows its own font and paints a mesh.
    "<< /Length 66 >>\nstream\n500 0 0 0 500 500 d1 0 0 500 500 re f BT /F3 1 Tf (AA) Tj ET /M sh\nendstream",
    "<< /PatternType 2 /Shading 11 0 R /Matrix [1 0 0 1 10 10] >>",
    "<< /ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
    "/Decode [0 255 0 255 0 1] /Length 16 >>\nstream\n\x01\x01\x01\x80\x01\x64\x01\x80\x01\x01\x64\xff\x01\x64\x64\x40\nendstream",
};

std::string BuildPdf(const uint8_t* data, size_t size) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  int n = 0;
  for (const char* text : kObjects) {
    ++n;
    offsets.push_back(pdf.size());
    pdf += std::to_string(n) + " 0 obj\n";
    if (text) {
      pdf += text;
    } else {
      pdf += "<< /Length " + std::to_string(size) + " >>\nstream\n";
      pdf.append(reinterpret_cast<const char*>(data), size);
      pdf += "\nendstream";
    }
    pdf += "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(n + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(n + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return pdf;
}

PdfDocument g_doc;  // global: a raise leaves no destructor to skip
std::string g_bytes;
PdfPageModelDevice* g_device = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  g_bytes = BuildPdf(data, size);
  KelTryFrame frame;
  PdfDocumentInitMemory(&g_doc, reinterpret_cast<const uint8_t*>(g_bytes.data()), uint32_t(g_bytes.size()));
  PageModelDocument* target = nullptr;
  PageModelPage* page = nullptr;
  g_device = nullptr;
  kel_try(frame) {
    PdfString* password = PdfStringNew("", 0);
    if (PdfDocumentOpen(&g_doc, password, password)) {
      g_PdfFirstPage = 1;
      g_PdfLastPage = PdfDocumentPageCount(&g_doc);
      g_device = PdfNew<PdfPageModelDevice>();
      PdfConversionResult result = {nullptr, 0, nullptr};
      g_device->StartDocument("fuzz.pdf", 0, 1, &result);
      g_device->AttachXref(g_doc.xref);
      target = g_device->GetTargetDocument();
      if (PdfDocumentDisplayPage(&g_doc, g_device, 1, 100.0, 0, 0, 0, 0)) page = g_device->GetCurrentPage();
    }
    PdfStringFree(password);
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only
  if (g_device) g_device->Destroy(1);
  delete page;
  delete target;
  PdfDocumentCloseFile(&g_doc);
  return 0;
}
