// PDF text into text blocks: every page of a generated 40-page PDF of
// running text in a font without a program (so that every character
// reaches the text collector) displayed into page records, beside the
// decoding alone of the same strings by the same font, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/records/text_block.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_config.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_xref.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/heap.h"
#include "../tests/support/engine_heap_scope.h"
#include "../tests/support/pdf_writer.h"

namespace {

// Both benchmarks work on one generated PDF and its single font. A process-wide setup writes the
// file and installs the global configuration before the first timed loop; each iteration then
// opens the file afresh and closes it when its scope ends. One benchmark runs whole pages through
// a device and counts what lands in text block records, while the other fetches the font object
// and steps through the strings that the content streams were built from.
constexpr int kPages = 40, kLines = 60, kWordsPerLine = 12;
const std::string kPdfPath = "/tmp/paperlantern_bench_text.pdf";
const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consetetur", "sadipscing", "elitr",
                              "sed", "diam", "nonumy", "eirmod", "tempor", "invidunt"};

// The strings of one page, as "Tj" shows them: one per line.
std::vector<std::string> PageLines(int page) {
  std::vector<std::string> lines;
  for (int l = 0; l < kLines; ++l) {
    std::string s;
    for (int w = 0; w < kWordsPerLine; ++w) {
      if (w) s += ' ';
      s += kWords[(page * 7 + l * 3 + w) % 14];
    }
    lines.push_back(s);
  }
  return lines;
}

std::string PageContent(int page) {
  // Lines step down by the 12 unit leading from y = 760, so the last of 60 sits at 760 - 59 * 12 =
  // 52, still on the page. The words hold no parentheses or backslashes, so they need no escaping.
  std::string c = "BT /F1 10 Tf 12 TL 40 760 Td\n";
  for (const std::string& line : PageLines(page)) c += "(" + line + ") Tj T*\n";
  return c + "ET\n";
}

std::string FontDict() {
  std::string widths;
  // One width for each code from FirstChar to LastChar, between 400 and 699; code 32 gets 400 +
  // 1184 % 300 = 684.
  for (int i = 32; i <= 126; ++i) widths += " " + std::to_string(400 + (i * 37) % 300);
  return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 /Widths [" + widths +
         "] >>";
}

void WritePdf() {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Objects 1 to 3 are the catalog, page tree and font, so page p takes object 4 + 2p and its
  // content 5 + 2p.
  for (int p = 0; p < kPages; ++p) kids += std::to_string(4 + 2 * p) + " 0 R ";
  // The font resource sits on the page tree node and the pages inherit it.
  f.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) +
               " /Resources << /Font << /F1 3 0 R >> >> >>");
  f.Add(3, FontDict());
  for (int p = 0; p < kPages; ++p) {
    f.Add(4 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + std::to_string(5 + 2 * p) +
                         " 0 R >>");
    f.AddStream(5 + 2 * p, PageContent(p), "", true);
  }
  f.Finish();
  std::string bytes = f.Bytes();
  FILE* out = std::fopen(kPdfPath.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

struct Setup {
  Setup() {
    WritePdf();
    PdfGlobalParamsInit(&params);
    g_PdfConfig = &params;
  }
  // Declared ahead of params, and as a member built before the constructor body runs, so the heap
  // scope is in place for everything done there.
  EngineHeapScope heap;
  PdfGlobalParams params;
};
// The static keeps params alive after the call, since g_PdfConfig points into it.
void TheSetup() { static Setup setup; }

// Opens the generated file for the scope.
struct OpenFile {
  OpenFile() {
    EngineString name;
    StrFromCString(&name, kPdfPath.c_str());
    PdfDocumentInit(&doc, name);
    PdfString* pw = PdfStringNewCString("");
    PdfDocumentOpen(&doc, pw, pw);
    PdfStringFree(pw);
  }
  ~OpenFile() { PdfDocumentCloseFile(&doc); }
  PdfDocument doc;
};

void BM_TextPagesIntoTextBlocks(benchmark::State& state) {
  TheSetup();
  size_t chars = 0, blocks = 0;
  for (auto _ : state) {
    OpenFile file;
    g_PdfFirstPage = 1;
    g_PdfLastPage = PdfDocumentPageCount(&file.doc);
    PageModelDocument* target = nullptr;
    // Reset per iteration, so the counters report one pass over the file, not a sum.
    chars = blocks = 0;
    for (int p = 1; p <= g_PdfLastPage; ++p) {
      auto* device = PdfNew<PdfPageModelDevice>();
      // Passes the document obtained from the previous page's device to the next one; it is null
      // for the first page.
      PdfConversionResult result = {target, 0, nullptr};
      device->StartDocument(kPdfPath.c_str(), 0, 1, &result);
      device->AttachXref(file.doc.xref);
      target = device->GetTargetDocument();
      PageModelPage* page = nullptr;
      // The page is taken before the device is destroyed, then counted and deleted here; the
      // target document is deleted after the last page.
      if (PdfDocumentDisplayPage(&file.doc, device, p, 100.0, 0, 0, 0, 0)) page = device->GetCurrentPage();
      device->Destroy(1);
      if (!page) continue;
      for (PageRecord* r : page->records)
        if (r && r->Tag() == kTagTextBlock) {
          ++blocks;
          chars += TextBlockCharCount(static_cast<TextBlockRecord*>(r));
        }
      delete page;
    }
    delete target;
  }
  state.counters["blocks"] = double(blocks);
  state.counters["chars"] = double(chars);
}
BENCHMARK(BM_TextPagesIntoTextBlocks)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the same strings decoded character by character by the
// same font object, nothing else.
void BM_SameStringsDecodedOnly(benchmark::State& state) {
  TheSetup();
  // Built outside the timed loop, which still includes opening the file and making the font.
  std::vector<std::string> all;
  for (int p = 0; p < kPages; ++p)
    for (const std::string& line : PageLines(p)) all.push_back(line);
  size_t chars = 0;
  for (auto _ : state) {
    OpenFile file;
    PdfObject dict;
    // Object 3 is the font dictionary added by WritePdf.
    PdfXrefFetch(file.doc.xref, 3, 0, &dict);
    PdfFont* font = PdfFontMake(file.doc.xref, "F1", 3, 0, dict.dict);
    PdfObjectFree(&dict);
    chars = 0;
    double sum = 0;
    for (const std::string& s : all) {
      const auto* p = reinterpret_cast<const uint8_t*>(s.data());
      for (int32_t left = int32_t(s.size()); left > 0;) {
        uint32_t code, u[kPdfCharUnicodeSlots];
        int32_t n;
        double dx, dy, ox, oy;
        int32_t k = font->GetNextChar(p, left, &code, u, kPdfCharUnicodeSlots, &n, &dx, &dy, &ox, &oy);
        sum += dx;
        chars++;
        // The return value is the number of bytes consumed, so the loop ends only if each call
        // advances.
        p += k;
        left -= k;
      }
    }
    // Keeps the summed advances observable, so the decoding can't be discarded as unused.
    benchmark::DoNotOptimize(sum);
    font->Destroy(1);
  }
  state.counters["chars"] = double(chars);
}
BENCHMARK(BM_SameStringsDecodedOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
