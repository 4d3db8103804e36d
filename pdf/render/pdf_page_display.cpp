/*
 * Runs one PDF page through the content interpreter into a page-model page. Control passes down
 * three levels: the first finds the page and sees that the device has fonts, the second creates
 * the output page and removes it again on failure, and the third works out box and rotation and
 * runs the interpreter. The output page must be the device's current page before the interpreter
 * starts, because the device writes its records there.
 */
#include "pdf/render/pdf_page_display.h"

#include "pagemodel/document/document.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_links.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kFullTurn = 360;

// Takes a page that failed out of the target document before it is freed.
void ForgetPage(PageModelDocument* doc, PageModelPage* page) {
  if (!doc) return;
  // Searched from the end, since a page that failed was appended last. The index is unsigned, so
  // the loop counts one above it and stops at zero.
  for (uint32_t i = doc->pages.Count(); i > 0; --i) {
    if (doc->pages[i - 1] == page) {
      doc->pages.RemoveRange(i - 1, 1);
      return;
    }
  }
}

}  // namespace

int PdfDocumentDisplayPage(PdfDocument* doc, PdfPageModelDevice* device, int32_t n, double dpi, int32_t rotation,
                           int32_t withLinks, int32_t word1, int32_t word2) {
  PdfPage* page = PdfDocumentGetPage(doc, n);
  if (!page) return 0;
  if (withLinks) PdfDocumentBuildLinks(doc, page);
  // A device that handed its fonts to the document for this page takes
  // them again; after the page they go back to the document.
  if (!device->rasterFonts) device->AttachXref(doc->xref);
  int result = PdfPageDisplayIntoPageModel(page, device, dpi, rotation, withLinks ? doc->links : nullptr,
                                           doc->catalog, word1, word2);
  // Fonts are handed over when the device is attached to this document's table; a device that came
  // with fonts for another table keeps them.
  if (device->xref == doc->xref) device->KeepFontsForNextPage();
  return result;
}

int PdfPageDisplayIntoPageModel(PdfPage* page, PdfPageModelDevice* device, double dpi, int32_t rotation, PdfLinks*,
                                PdfCatalog*, int32_t word1, int32_t word2) {
  PageModelPage* out = nullptr;
  PageModelDocument* target = device->GetTargetDocument();
  if (device->separatePages)
    out = PageObjectInit();
  else
    out = DocAppendNewPage(target);
  if (!out) return 0;
  device->SetCurrentPage(out);
  // A starting size; the device's Flush replaces it with the real page size.
  out->header.width = kPdfPageModelWidth;
  out->header.height = kPdfPageModelHeight;
  int result = PdfPageDisplay(page, device, dpi, rotation, word1, word2);
  if (!result) {
    // The document's list must lose the page before the delete below, or it would hold a dangling
    // pointer. A separate page was not in any list.
    if (!device->separatePages) ForgetPage(target, out);
    device->SetCurrentPage(nullptr);
    delete out;
  }
  return result;
}

int PdfPageDisplay(PdfPage* page, PdfPageModelDevice* device, double dpi, int32_t rotation, int32_t word1,
                   int32_t word2) {
  const PdfPageAttributes* attr = page->attributes;
  int32_t rotate = attr->rotation + rotation;
  // One correction each way suffices for sums from -360 to 719: 270 + 180 becomes 90, and 0 - 90
  // becomes 270.
  if (rotate >= kFullTurn) rotate -= kFullTurn;
  if (rotate < 0) rotate += kFullTurn;
  const PdfPageBox& box = attr->cropBoxUsed ? attr->cropBox : attr->mediaBox;
  const double displayBox[4] = {box.x1, box.y1, box.x2, box.y2};
  const double cropBox[4] = {attr->cropBox.x1, attr->cropBox.y1, attr->cropBox.x2, attr->cropBox.y2};
  const PdfDictionary* resources =
      PdfObjectIs(&attr->resources, PdfObjectKind::Dictionary) ? attr->resources.dict : nullptr;
  auto* in = static_cast<PdfContentInterpreter*>(MemAlloc(sizeof(PdfContentInterpreter)));
  // The interpreter is a large request, which the heap may refuse.
  if (!in) return 0;
  // The block is raw memory with no constructor run, so it is cleared first; the failure path
  // below destroys it even when Init stopped early.
  PdfContentInterpreterClear(in);
  if (!PdfContentInterpreterInit(in, page->table, device, page->number, resources, dpi, displayBox, 0, cropBox,
                                 rotate, word1, word2)) {
    PdfContentInterpreterDestroy(in);
    MemFree(in);
    return 0;
  }
  PdfObject contents;
  PdfObjectFetch(&page->contents, page->table, &contents);
  int result = 0;
  // A page without contents gives 0, like a failure, and the caller then discards its output page.
  if (!PdfObjectIs(&contents, PdfObjectKind::Null) && !PdfObjectIs(&contents, PdfObjectKind::None))
    result = PdfContentInterpreterDisplay(in, &contents, 1);
  PdfObjectFree(&contents);
  PdfContentInterpreterDestroy(in);
  MemFree(in);
  return result;
}
