/*
 * Resets the thirteen integer statistics and IAID, trying each block even after a refusal.
 */
#include "pdf/core/jbig2/jbig2_coders.h"

bool PdfJbig2Coders::ResetIntegerStats(int32_t codeLength) {
  bool ok = true;
  for (PdfJbig2ContextStates& stats : integers) ok = stats.Reset(kJbig2IntegerContextBits) && ok;
  return iaid.Reset(codeLength + 1) && ok;
}
