#pragma once
// The spreadsheet front ends (.xls class 2, .xlsx class 4098): page n is
// sheet n - 1 of the workbook, which is opened on the first call and kept
// for the later pages until WorkbookFrontEndFree.
#include <cstdint>

struct ConvertRequest;

// 1 when request->page (and request->document) hold page n (from 1).
int ConvertXlsPage(const char* path, int32_t n, ConvertRequest* request);
int ConvertXlsxPage(const char* path, int32_t n, ConvertRequest* request);
// Deletes the kept workbook.
void WorkbookFrontEndFree();
