/*
 * Copies the arrowheads of a shape's state into a new LineEnds, which the caller owns.
 */
#include "charts/drawings/line_ends_office_art.h"

#include "workbook/model/xls_drawing_object.h"

namespace {

int32_t SizeClass(int32_t width, int32_t length) {
  return width >= 0 && width <= 2 && length >= 0 && length <= 2 ? 3 * width + length : 0;
}

}  // namespace

LineEnds* LineEndsFromOfficeArt(const XlsDrawingObject* st) {
  if (!st || (st->arrows.startKind == 0 && st->arrows.endKind == 0)) return nullptr;
  auto* ends = new LineEnds;
  if (!ends) return nullptr;
  LineEndsInitBase(ends);
  ends->startKind = st->arrows.startKind;
  ends->endKind = st->arrows.endKind;
  // Index 0 is the start of the line and 1 its end; width 1 and length 2 give 3 * 1 + 2 = 5.
  ends->startSize = SizeClass(st->arrowWidth[0], st->arrowLength[0]);
  ends->endSize = SizeClass(st->arrowWidth[1], st->arrowLength[1]);
  return ends;
}
