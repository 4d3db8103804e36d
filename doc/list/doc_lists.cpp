// List definitions, levels and overrides.
#include "doc/file/doc_file.h"

int DocFile::LoadLists() {
  int32_t fc = FibLong(kFibLists);
  int32_t lcb = FibLong(kFibLists + 4);
  if (lcb <= 0) return 1;
  return TableRange(fc, lcb) ? 1 : 0;
}
