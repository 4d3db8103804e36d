#pragma once
// The presentation front ends (.ppt class 4, .pptx class 4100): page n is
// slide n, drawn into one page-model page with its master page. The parsed
// presentation is kept for the later pages until PackageFrontEndFree.
#include <cstdint>

struct ConvertRequest;

// 1 when request->page holds page n (from 1), request->masterPage its master.
int ConvertPptPage(const char* path, int32_t n, ConvertRequest* request);
int ConvertPptxPage(const char* path, int32_t n, ConvertRequest* request);
// Deletes the kept presentation.
void PackageFrontEndFree();
