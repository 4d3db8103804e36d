#pragma once
// Corpus .xls workbooks for the sheet benchmarks, read once per process:
// each file's bytes and its "Workbook" stream as the reader's compound file
// gives it, so that a bare record pass can run over the same records.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "workbook/input/cfb_reader.h"
#include "workbook/model/xls_document.h"
#include "sheet/xls/xls_workbook.h"
#include "tests/support/engine_heap_scope.h"

struct XlsSample {
  std::vector<uint8_t> file, stream;
};

// The workbook stream of an .xls file (empty when it does not open).
inline std::vector<uint8_t> XlsWorkbookStream(std::vector<uint8_t>& file) {
  std::vector<uint8_t> stream;
  XlsDocument doc;
  XlsDocumentInit(&doc, 0);
  int32_t status = 1;
  if (XlsDocumentOpenMemory(&doc, file.data(), int32_t(file.size()), &status) && doc.stream) {
    stream.resize(size_t(doc.stream->Size()));
    int32_t got = 0;
    doc.stream->Seek(0);
    doc.stream->Read(stream.data(), int32_t(stream.size()), &got);
    stream.resize(size_t(got > 0 ? got : 0));
  }
  XlsDocumentDestroy(&doc);
  return stream;
}

// The named files of the corpus's xls folder that are present.
template <size_t N>
std::vector<XlsSample> XlsSamples(const char* const (&names)[N]) {
  std::vector<XlsSample> list;
  EngineHeapScope heap;
  for (const char* name : names) {
    std::ifstream in(std::string(PL_CORPUS_DIR) + "/xls/" + name, std::ios::binary);
    if (!in) continue;
    XlsSample s;
    s.file.assign(std::istreambuf_iterator<char>(in), {});
    s.stream = XlsWorkbookStream(s.file);
    list.push_back(std::move(s));
  }
  return list;
}
