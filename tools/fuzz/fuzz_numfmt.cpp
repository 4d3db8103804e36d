// The number-format compiler and formatter on arbitrary bytes: the bytes
// (two per unit, or one per unit when the first byte is odd) are compiled as
// a format code and every value of a fixed table is written through it, as
// a number and as a string cell.
#include <cstddef>
#include <cstdint>

#include "runtime/memory/kel_try.h"
#include "workbook/model/cell.h"
#include "workbook/model/cell_format.h"
#include "workbook/numfmt/numfmt.h"
#include "workbook/numfmt/numfmt_format.h"
#include "workbook/numfmt/numfmt_locale.h"
#include "workbook/model/xls_document.h"

namespace {

XlsDocument g_doc;

const double kValues[] = {0,       1,        -1,     0.5,     -0.004,  1234.5,   -1234.5,  12345,
                          1e-10,   1e-9,     1e11,   1.0 / 3, 2.5,     0.999,    60,       61,
                          2958465, 2958466,  -0.1,   1e300,   -1e300,  1e-300,   1.0 / 0.0, -1.0 / 0.0,
                          0.0 / 0.0, 4294967296.5, 0.99999999, 1.5, 1.0 / 86400, 36526.75};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  XlsDocumentInit(&g_doc, 0);
  XlsDocFillDefaults(&g_doc);
  g_CurrentXlsDocument = &g_doc;
  KelTryFrame frame;
  kel_try(frame) {
    WideTextBuilder code;
    code.Init();
    if (data[0] & 1) {
      for (size_t i = 1; i < size; i++) code.AppendChar(data[i]);
    } else {
      for (size_t i = 1; i + 1 < size; i += 2) code.AppendChar(uint16_t(data[i] | data[i + 1] << 8));
    }
    NumFormatReader reader;
    reader.Init();
    reader.SetText(code);
    auto* format = new NumFormat;
    format->Init(0, 0);
    format->CompileOrKeep(&reader, data[0] & 2 ? 0 : 0x300);
    XlsRichString rich;
    rich.Init();
    Cell cell;
    for (double v : kValues) {
      cell.type = kCellNumber;
      cell.value = v;
      NumFormatApply(format, &reader, &cell, &rich);
    }
    XlsCellMakeString(&cell, 0);
    cell.string->Append(code);
    NumFormatApply(format, &reader, &cell, &rich);
    rich.Destroy();
    NumFormatDelete(format);
    reader.Destroy();
    code.Destroy();
  }
  KelTryFailed(&frame);
  g_CurrentXlsDocument = nullptr;
  XlsDocumentDestroy(&g_doc);
  return 0;
}
