// The drawing group (Office Art) of the table stream.
#include "doc/file/doc_file.h"

int DocFile::LoadDrawingGroup() {
  int32_t fc = FibLong(kFibDrawingGroup);
  int32_t lcb = FibLong(kFibDrawingGroup + 4);
  if (lcb <= 0) return 1;
  return TableRange(fc, lcb) ? 1 : 0;
}
