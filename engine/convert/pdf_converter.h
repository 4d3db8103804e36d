#pragma once
// The engine's PDF page conversion: one configuration and one document
// for the open file, one page-model device per converted page.
#include <cstdint>

class PageModelDocument;
class PageModelPage;
struct PdfPage;
struct EngineObject;

struct ConverterRequest {
  PageModelDocument* document;  // in: the target document or null; out: the target
  int32_t status;
  PageModelPage* page;          // out: the converted page, the caller's
  const char* password;         // in: zero-terminated, null for none
  PdfPage* sourcePage;          // out: the PDF page object of page n
};

// Page n (from 1) of the PDF at path; 1 when request->page holds it.
int ConvertPdfPage(const char* path, int32_t n, ConverterRequest* request);
// Closes the kept document and forgets the configuration.
void PdfModuleFree();

// The page loader's road for documents of class 8: page n of the open
// document, the engine object's document made or reused as the target.
PageModelPage* LoadConvertedPdfPage(EngineObject* obj, uint32_t n);
