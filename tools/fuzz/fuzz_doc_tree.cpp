// The document tree under arbitrary operations: the bytes are replayed as
// tree operations (tests/support/doc_tree_ops.h); after every step each ring
// must be closed and consistent and every table's links must agree.
#include "tests/support/doc_tree_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  doctreeops::Input in = {data, size};
  doctreeops::Harness h;
  while (in.More()) {
    h.Step(in);
    h.CheckAll();
  }
  return 0;
}
