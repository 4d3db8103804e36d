// The .xls reader on arbitrary bytes, opened as an in-memory workbook with
// every listed sheet loaded, built into its page and drawn. The first byte chooses how the rest is read:
// even, as the whole file; odd, as the "Workbook" stream of a compound file
// made around it (so the fuzzer works on the records rather than on the
// container).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/memory/heap.h"
#include "support/cfb_builder.h"
#include "support/fuzz_xls_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1) {
    CfbBuilder b;
    b.AddStream("Workbook", std::vector<uint8_t>(data + 1, data + size));
    image = b.Build();
  } else {
    image.assign(data + 1, data + size);
  }
  FuzzXlsWorkbook(image, 0, -1);
  return 0;
}
