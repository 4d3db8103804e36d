// The style sheet (STSH).
#include "doc/file/doc_file.h"

int DocFile::LoadStyles() {
  int32_t fc = FibLong(kFibStyleSheet);
  int32_t lcb = FibLong(kFibStyleSheet + 4);
  return lcb > 0 && TableRange(fc, lcb) ? 1 : 0;
}
