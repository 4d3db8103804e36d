#pragma once
// BIFF8 chart records for tests and the chart fuzz harness, and a one-sheet
// workbook with fixed cells that holds an embedded chart (an OBJ record of
// object type 5 followed by the chart substream). Use:
//   Bytes chart = ChartRecords::Series(1, 5) + ...;
//   std::vector<uint8_t> file = ChartWorkbook(chart);
#include <string>
#include <vector>

#include "support/xls_builder.h"

namespace ChartRecords {

using B = XlsBuilder;

inline Bytes Rec(uint16_t type, const Bytes& body = {}) { return B::Record(type, body); }
inline Bytes Begin() { return Rec(0x1033); }
inline Bytes End() { return Rec(0x1034); }
inline Bytes Chart(int32_t widthPoints, int32_t heightPoints) {
  return Rec(0x1002, B::U32(0) + B::U32(0) + B::U32(uint32_t(widthPoints) << 16) + B::U32(uint32_t(heightPoints) << 16));
}
inline Bytes Series(uint16_t categories, uint16_t values) {
  return Rec(0x1003, B::U16(1) + B::U16(1) + B::U16(categories) + B::U16(values) + B::U16(1) + B::U16(0));
}
// 3-D area and cell reference tokens; ixti 0 is the first sheet.
inline Bytes Area3d(uint16_t ixti, uint16_t row1, uint16_t row2, uint16_t column1, uint16_t column2) {
  return B::U8(0x3B) + B::U16(ixti) + B::U16(row1) + B::U16(row2) + B::U16(column1) + B::U16(column2);
}
inline Bytes Ref3d(uint16_t ixti, uint16_t row, uint16_t column) {
  return B::U8(0x3A) + B::U16(ixti) + B::U16(row) + B::U16(column);
}
inline Bytes Brai(uint8_t id, const Bytes& formula, uint16_t flags = 0, uint16_t format = 0) {
  return Rec(0x1051, B::U8(id) + B::U8(formula.empty() ? 1 : 2) + B::U16(flags) + B::U16(format) +
                         B::U16(uint32_t(formula.size())) + formula);
}
inline Bytes SeriesText(const std::string& s) {
  return Rec(0x100D, B::U16(0) + B::U8(uint32_t(s.size())) + B::U8(0) + Bytes(s.begin(), s.end()));
}
inline Bytes DataFormat(uint16_t xi, uint16_t yi, uint16_t iss) {
  return Rec(0x1006, B::U16(xi) + B::U16(yi) + B::U16(iss) + B::U16(0));
}
inline Bytes SerToCrt(uint16_t group) { return Rec(0x1045, B::U16(group)); }
inline Bytes LineFormat(uint16_t lns, uint16_t we, uint16_t flags, uint16_t icv) {
  return Rec(0x1007, B::U32(0) + B::U16(lns) + B::U16(we) + B::U16(flags) + B::U16(icv));
}
inline Bytes AreaFormat(uint16_t pattern, uint16_t flags, uint16_t icvFore, uint16_t icvBack) {
  return Rec(0x100A, B::U32(0) + B::U32(0) + B::U16(pattern) + B::U16(flags) + B::U16(icvFore) + B::U16(icvBack));
}
inline Bytes MarkerFormat(uint16_t type, uint16_t flags, uint16_t icvFore, uint16_t icvBack, uint32_t size) {
  return Rec(0x1009, B::U32(0) + B::U32(0) + B::U16(type) + B::U16(flags) + B::U16(icvFore) + B::U16(icvBack) +
                         B::U32(size));
}
inline Bytes ChartFormat(uint16_t group, uint16_t flags = 0) {
  return Rec(0x1014, Bytes(16, 0) + B::U16(flags) + B::U16(group));
}
inline Bytes Bar(uint16_t flags, int16_t overlap = 0, int16_t gap = 150) {
  return Rec(0x1017, B::U16(uint16_t(overlap)) + B::U16(uint16_t(gap)) + B::U16(flags));
}
inline Bytes Line(uint16_t flags = 0) { return Rec(0x1018, B::U16(flags)); }
inline Bytes Area(uint16_t flags = 0) { return Rec(0x101A, B::U16(flags)); }
inline Bytes Pie(uint16_t start, uint16_t donut) { return Rec(0x1019, B::U16(start) + B::U16(donut) + B::U16(0)); }
inline Bytes Scatter(uint16_t flags = 0) { return Rec(0x101B, B::U16(100) + B::U16(1) + B::U16(flags)); }
inline Bytes Legend(uint8_t type) {
  return Rec(0x1015, B::U32(3000) + B::U32(1500) + B::U32(500) + B::U32(400) + B::U8(type) + B::U8(1) + B::U16(0x1F));
}
inline Bytes AxisParent(uint16_t iax) { return Rec(0x1041, B::U16(iax) + Bytes(16, 0)); }
inline Bytes Axis(uint16_t type) { return Rec(0x101D, B::U16(type) + Bytes(16, 0)); }
inline Bytes ValueRange(double low, double high, double major, double minor, double cross, uint16_t flags) {
  return Rec(0x101F, B::F64(low) + B::F64(high) + B::F64(major) + B::F64(minor) + B::F64(cross) + B::U16(flags));
}
inline Bytes CatSerRange(uint16_t cross, uint16_t labels, uint16_t marks, uint16_t flags) {
  return Rec(0x1020, B::U16(cross) + B::U16(labels) + B::U16(marks) + B::U16(flags));
}
inline Bytes Text(uint16_t flags, uint16_t dlp = 0, uint8_t at = 2, uint8_t vat = 2) {
  return Rec(0x1025, B::U8(at) + B::U8(vat) + B::U16(1) + B::U32(0) + Bytes(16, 0) + B::U16(flags) + B::U16(8) +
                         B::U16(dlp) + B::U16(0));
}
inline Bytes ObjectLink(uint16_t what, uint16_t series = 0, uint16_t point = 0) {
  return Rec(0x1027, B::U16(what) + B::U16(series) + B::U16(point));
}
inline Bytes Pos(uint16_t bottomRight, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return Rec(0x104F, B::U16(2) + B::U16(bottomRight) + B::U32(uint32_t(x1)) + B::U32(uint32_t(y1)) +
                         B::U32(uint32_t(x2)) + B::U32(uint32_t(y2)));
}
inline Bytes ShtProps(uint16_t flags = 0x000A) { return Rec(0x1044, B::U16(flags) + B::U8(0) + B::U8(0)); }
inline Bytes AxesUsed(uint16_t n) { return Rec(0x1046, B::U16(n)); }
inline Bytes AttachedLabel(uint16_t flags) { return Rec(0x100C, B::U16(flags)); }

// One series over column B rows 2..6 of the first sheet, named by a text.
inline Bytes ColumnSeries(uint16_t index, uint16_t column, const std::string& name) {
  return Series(1, 1) + Begin() + Brai(0, {}) + SeriesText(name) +
         Brai(1, Area3d(0, 1, 5, column, column)) + Brai(2, Area3d(0, 1, 5, 0, 0)) + Brai(3, {}) +
         DataFormat(0xFFFF, index, index) + Begin() + End() + SerToCrt(0) + End();
}
// A chart group inside its axis parent.
inline Bytes Group(uint16_t index, const Bytes& type) {
  return ChartFormat(index) + Begin() + type + End();
}

}  // namespace ChartRecords

// A workbook whose first sheet holds the texts A2:A6 ("a" .. "e"), the
// numbers B2:B6 (10 .. 50) and C2:C6 (1 .. 5), the text "x" in D2 above the
// numbers D3:D6 (30 .. 60), and an embedded chart with
// the records given (between the chart's BOF and EOF); a second sheet holds
// the number 7 in A1. The external-sheet table names sheet 0 (ixti 0) and
// sheet 1 (ixti 1). Without substream the records follow the chart's OBJ
// record as they are, with no BOF and EOF around them. With hiddenSheet a
// hidden sheet holding 9 in A1 comes between them: ixti 1 names it and
// ixti 2 the sheet of the 7.
inline std::vector<uint8_t> ChartWorkbook(const Bytes& chart, bool chartSheet = false, bool substream = true,
                                          bool hiddenSheet = false) {
  using B = XlsBuilder;
  XlsBuilder b;
  b.Global(0x01AE, B::U16(2) + B::U16(0x0401));
  uint32_t sheets = hiddenSheet ? 3 : 2;
  Bytes externs = B::U16(sheets);
  for (uint32_t i = 0; i < sheets; i++) externs = externs + B::U16(0) + B::U16(i) + B::U16(i);
  b.Global(0x0017, externs);
  int s = b.AddSheet("Data");
  for (uint32_t r = 1; r <= 5; r++) {
    std::string letter(1, char('a' + r - 1));
    b.SheetRecord(s, 0x0204, B::Cell(r, 0, 15) + B::U16(1) + B::U8(0) + Bytes(letter.begin(), letter.end()));
    b.SheetRecord(s, 0x0203, B::Cell(r, 1, 15) + B::F64(10.0 * r));
    b.SheetRecord(s, 0x0203, B::Cell(r, 2, 15) + B::F64(double(r)));
    if (r == 1)
      b.SheetRecord(s, 0x0204, B::Cell(r, 3, 15) + B::U16(1) + B::U8(0) + B::U8('x'));
    else
      b.SheetRecord(s, 0x0203, B::Cell(r, 3, 15) + B::F64(10.0 * (r + 1)));
  }
  if (hiddenSheet) {
    int hidden = b.AddSheet("Hidden", 1);
    b.SheetRecord(hidden, 0x0203, B::Cell(0, 0, 15) + B::F64(9));
  }
  int other = b.AddSheet("Other");
  b.SheetRecord(other, 0x0203, B::Cell(0, 0, 15) + B::F64(7));
  if (chartSheet) {
    int c = b.AddSheet("Chart", 0, 0x20);
    b.SheetRaw(c, chart);
  } else {
    // The chart's drawing: a shape anchored over columns 4-9, rows 1-15.
    auto art = [](uint16_t version, uint16_t instance, uint16_t type, const Bytes& body) {
      return B::U16(uint32_t(version | instance << 4)) + B::U16(type) + B::U32(uint32_t(body.size())) + body;
    };
    Bytes anchor = B::U16(0) + B::U16(4) + B::U16(0) + B::U16(1) + B::U16(0) + B::U16(9) + B::U16(0) + B::U16(15) +
                   B::U16(0);
    Bytes shape = art(15, 0, 0xF004, art(2, 201, 0xF00A, B::U32(1025) + B::U32(0xA00)) + art(0, 0, 0xF010, anchor) +
                                         art(0, 0, 0xF011, {}));
    b.SheetRecord(s, 0x00EC, art(15, 0, 0xF002, art(0, 0, 0xF008, B::U32(1) + B::U32(1025)) + shape));
    b.SheetRecord(s, 0x005D, B::U16(0x15) + B::U16(18) + B::U16(5) + B::U16(1) + Bytes(14, 0) + B::U32(0));
    b.SheetRaw(s, substream ? b.Bof(0x20) + chart + B::Eof() : chart);
  }
  return b.File();
}
