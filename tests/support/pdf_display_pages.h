#pragma once
// PDF pages displayed into page records as the engine's conversion does,
// for the benchmarks: one document opened, one page-model device a page.
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_document.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/text/engine_string.h"

// The given pages of the file (all of them when the list is empty); calls
// fn(page number, document, page) for each page shown.
template <class Fn>
void DisplayPdfPages(const std::string& path, const std::vector<int32_t>& which, Fn fn) {
  PdfDocument doc;
  EngineString name;
  StrFromCString(&name, path.c_str());
  PdfDocumentInit(&doc, name);
  PdfString* pw = PdfStringNewCString("");
  bool open = PdfDocumentOpen(&doc, pw, pw);
  PdfStringFree(pw);
  if (open) {
    g_PdfFirstPage = 1;
    g_PdfLastPage = PdfDocumentPageCount(&doc);
    std::vector<int32_t> pages = which;
    if (pages.empty())
      for (int32_t p = 1; p <= g_PdfLastPage; ++p) pages.push_back(p);
    PageModelDocument* target = nullptr;
    for (int32_t p : pages) {
      auto* device = PdfNew<PdfPageModelDevice>();
      PdfConversionResult result = {target, 0, nullptr};
      device->StartDocument(path.c_str(), 0, 1, &result);
      device->AttachXref(doc.xref);
      target = device->GetTargetDocument();
      PageModelPage* page = nullptr;
      if (PdfDocumentDisplayPage(&doc, device, p, 100.0, 0, 0, 0, 0)) page = device->GetCurrentPage();
      device->Destroy(1);
      if (page) fn(p, target, page);
      delete page;
    }
    delete target;
  }
  PdfDocumentCloseFile(&doc);
}
