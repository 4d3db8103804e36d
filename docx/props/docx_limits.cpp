/*
 * Clamps evenly around zero: with bound 31680, "-40000" gives -31680.
 */
#include "docx/props/docx_limits.h"

#include "docx/props/docx_attributes.h"

int32_t DocxBoundedDecimal(const char* text, int32_t bound) {
  int32_t v = DocxDecimal(text);
  return v > bound ? bound : v < -bound ? -bound : v;
}
