#pragma once
// The PDF front end (class 8): one configuration and one document for the
// open file, kept until PdfModuleFree; one page-model device per page.
#include <cstdint>

struct ConvertRequest;

// Page n (from 1) of the PDF at path; 1 when request->page holds it.
// request->password is the document password (empty for none).
int ConvertPdfPage(const char* path, int32_t n, ConvertRequest* request);
// The status word for a document whose setup failed with the error code:
// -3 unsupported document, -4 unreadable, -2 unsupported version,
// -5 encrypted, 0 anything else.
int32_t PdfOpenErrorStatus(int32_t error);
// Closes the kept document's file and forgets the document and the
// configuration.
void PdfModuleFree();
