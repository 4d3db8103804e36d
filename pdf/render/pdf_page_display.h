#pragma once
// One PDF page into the output device: the page-model page it writes,
// the display box and rotation, and the content interpreter's run.
#include <cstdint>

struct PdfDocument;
struct PdfPage;
struct PdfCatalog;
struct PdfLinks;
class PdfPageModelDevice;

// The page-model page size every converted page starts with (A4, twips).
constexpr uint32_t kPdfPageModelWidth = 11906;
constexpr uint32_t kPdfPageModelHeight = 16838;

// Page n (from 1) at dpi, with an extra rotation in degrees. 1 when the
// page's contents ran; the page is then the device's current page.
int PdfDocumentDisplayPage(PdfDocument* doc, PdfPageModelDevice* device, int32_t n, double dpi, int32_t rotation,
                           int32_t withLinks, int32_t word1, int32_t word2);
int PdfPageDisplayIntoPageModel(PdfPage* page, PdfPageModelDevice* device, double dpi, int32_t rotation,
                                PdfLinks* links, PdfCatalog* catalog, int32_t word1, int32_t word2);
int PdfPageDisplay(PdfPage* page, PdfPageModelDevice* device, double dpi, int32_t rotation, int32_t word1,
                   int32_t word2);
