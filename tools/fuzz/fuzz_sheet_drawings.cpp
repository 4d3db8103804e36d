// The drawing records of a one-sheet .xls workbook: the bytes after the
// first become the sheet's Office Art drawing record (continued in CONTINUE
// records past the record size), followed by an OBJ record whose object
// type the first byte chooses, a coordinate list and an IMDATA record; the
// sheet is loaded, built into its page and drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/memory/heap.h"
#include "support/fuzz_xls_workbook.h"
#include "support/xls_builder.h"

namespace {

constexpr size_t kRecordPiece = 8224;
constexpr uint16_t kRecDrawing = 0x00EC, kRecContinue = 0x003C, kRecObj = 0x005D, kRecCoordList = 0x00A9;
constexpr uint16_t kRecImData = 0x007F;

std::vector<uint8_t> Workbook(const uint8_t* data, size_t size) {
  using B = XlsBuilder;
  XlsBuilder b;
  int s = b.AddSheet("S");
  uint8_t objectType = uint8_t(data[0] % 10);
  const uint8_t* art = data + 1;
  size_t left = size - 1;
  bool first = true;
  while (left > 0 || first) {
    size_t n = left < kRecordPiece ? left : kRecordPiece;
    b.SheetRecord(s, first ? kRecDrawing : kRecContinue, Bytes(art, art + n));
    art += n;
    left -= n;
    first = false;
  }
  b.SheetRecord(s, kRecObj, B::U16(0x15) + B::U16(18) + B::U16(objectType) + Bytes(16, 0));
  b.SheetRecord(s, kRecCoordList, Bytes(data + 1, data + (size - 1 < 64 ? size : 65)));
  b.SheetRecord(s, kRecImData, B::U16(9) + B::U16(1) + B::U32(uint32_t(size)) + Bytes(data, data + size));
  return b.File();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::vector<uint8_t> image = Workbook(data, size);
  FuzzXlsWorkbook(image, 0, 0);
  return 0;
}
