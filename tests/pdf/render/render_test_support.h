#pragma once
// Fixture PDFs of one page with given content, displayed through the
// page-model device as the page conversion does.
#include <string>
#include <vector>

#include "../core/pdf_test_support.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/text_block.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_page_display.h"
#include "pdf/render/pdf_page_model_device.h"
#include "support/pdf_writer.h"

// A one-page PDF; resources and page entries are dictionary texts.
inline std::string OnePagePdf(const std::string& content, const std::string& resources = "",
                              const std::string& pageExtra = "", const std::vector<std::string>& objects = {}) {
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R " +
               (resources.empty() ? "" : "/Resources " + resources + " ") + pageExtra + " >>");
  f.AddStream(4, content);
  for (size_t i = 0; i < objects.size(); ++i) f.Add(int(10 + i), objects[i]);
  f.Finish();
  return f.Bytes();
}

// A page budget small enough for fixture pages to reach, for one scope.
class PageBudgetScope {
 public:
  explicit PageBudgetScope(int32_t budget) : saved_(g_PdfPageBudget) { g_PdfPageBudget = budget; }
  ~PageBudgetScope() { g_PdfPageBudget = saved_; }
  PageBudgetScope(const PageBudgetScope&) = delete;
  PageBudgetScope& operator=(const PageBudgetScope&) = delete;

 private:
  int32_t saved_;
};

// One displayed page: the document, its device and the converted page.
class DisplayedPage {
 public:
  // made: a device of the test's own (a subclass), taken over; a plain
  // page-model device when null.
  explicit DisplayedPage(std::string bytes, double dpi = 72, PdfPageModelDevice* made = nullptr)
      : pdf(std::move(bytes)) {
    g_PdfFirstPage = 1;
    g_PdfLastPage = PdfDocumentPageCount(&pdf.doc);
    device = made ? made : PdfNew<PdfPageModelDevice>();
    PdfConversionResult result = {nullptr, 0, nullptr};
    ready = device->StartDocument("fixture.pdf", 0, 1, &result);
    device->AttachXref(pdf.doc.xref);
    document = device->GetTargetDocument();
    if (ready) ok = PdfDocumentDisplayPage(&pdf.doc, device, 1, dpi, 0, 0, 0, 0);
    page = ok ? device->GetCurrentPage() : nullptr;
    device->Destroy(1);
  }
  ~DisplayedPage() {
    delete page;
    delete document;
  }
  DisplayedPage(const DisplayedPage&) = delete;
  DisplayedPage& operator=(const DisplayedPage&) = delete;

  uint32_t Count() const { return page ? page->records.Count() : 0; }
  PageRecord* At(uint32_t i) const { return page->records[i]; }
  // The records' tags in order, graphics records as F (fill), C (clip),
  // S (save), R (restore).
  std::string Tags() const {
    std::string out;
    for (uint32_t i = 0; i < Count(); ++i) {
      PageRecord* r = At(i);
      if (r->Tag() == kTagGraphics)
        out += "FCSR"[static_cast<GraphicsRecord*>(r)->kind & 3];
      else
        out += char(r->Tag());
    }
    return out;
  }
  // Tags() without the picture records ('8'), which glyphs are too.
  std::string TagsWithoutPictures() const {
    std::string out = Tags();
    std::erase(out, char(kTagImage));
    return out;
  }
  // The first text block, or null.
  TextBlockRecord* FirstTextBlock() const {
    for (uint32_t i = 0; i < Count(); ++i)
      if (At(i)->Tag() == kTagTextBlock) return static_cast<TextBlockRecord*>(At(i));
    return nullptr;
  }

  OpenedPdf pdf;
  PdfPageModelDevice* device = nullptr;
  PageModelDocument* document = nullptr;
  PageModelPage* page = nullptr;
  int ready = 0;
  int ok = 0;
};
