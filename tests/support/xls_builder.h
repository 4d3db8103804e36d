#pragma once
// Builds small .xls workbooks in memory for tests: BIFF records into a
// "Workbook" (BIFF8) or "Book" (BIFF5) stream of a compound file.
//
//   XlsBuilder b;
//   b.Global(0x0031, font);                  // globals, after the BOF
//   int s = b.AddSheet("Sheet1");
//   b.SheetRecord(s, 0x0203, XlsBuilder::Cell(0, 0, 15) + XlsBuilder::F64(1.5));
//   std::vector<uint8_t> file = b.File();
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/cfb_builder.h"

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class XlsBuilder {
 public:
  explicit XlsBuilder(bool biff8 = true) : biff8_(biff8) {}

  static Bytes U8(uint32_t v) { return {uint8_t(v)}; }
  static Bytes U16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
  static Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
  static Bytes F64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Bytes b(8);
    for (int i = 0; i < 8; i++) b[i] = uint8_t(bits >> (8 * i));
    return b;
  }
  static Bytes Cell(uint32_t row, uint32_t column, uint32_t xf) { return U16(row) + U16(column) + U16(xf); }
  // A BIFF8 string: 16-bit count, option byte 0, 8-bit characters.
  static Bytes Str16(const std::string& s) { return U16(uint32_t(s.size())) + U8(0) + Bytes(s.begin(), s.end()); }
  // The characters of a short name (8-bit count), per version.
  Bytes ShortName(const std::string& s) const {
    Bytes b = U8(uint32_t(s.size()));
    if (biff8_) b.push_back(0);
    return b + Bytes(s.begin(), s.end());
  }
  static Bytes Record(uint16_t type, const Bytes& body) { return U16(type) + U16(uint32_t(body.size())) + body; }
  Bytes Bof(uint16_t kind) const {
    return biff8_ ? Record(0x0809, U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6))
                  : Record(0x0809, U16(0x0500) + U16(kind) + U16(0x0DBB) + U16(0x07CC));
  }
  static Bytes Eof() { return Record(0x000A, {}); }

  void Global(uint16_t type, const Bytes& body) { globals_ = globals_ + Record(type, body); }
  void GlobalRaw(const Bytes& bytes) { globals_ = globals_ + bytes; }
  int AddSheet(const std::string& name, uint16_t options = 0, uint16_t kind = 0x10) {
    sheets_.push_back({name, options, kind, {}});
    return int(sheets_.size()) - 1;
  }
  void SheetRecord(int sheet, uint16_t type, const Bytes& body) {
    sheets_[sheet].body = sheets_[sheet].body + Record(type, body);
  }
  void SheetRaw(int sheet, const Bytes& bytes) { sheets_[sheet].body = sheets_[sheet].body + bytes; }

  // The workbook stream: globals BOF, the records given, BOUNDSHEETs, EOF,
  // then each sheet's BOF, records and EOF.
  Bytes Stream() const {
    Bytes head = Bof(0x0005) + globals_;
    size_t boundSize = 0;
    for (const auto& s : sheets_) boundSize += 4 + 6 + ShortName(s.name).size();
    size_t at = head.size() + boundSize + 4;
    Bytes bound;
    for (const auto& s : sheets_) {
      bound = bound + Record(0x0085, U32(uint32_t(at)) + U16(s.options) + ShortName(s.name));
      at += SheetStream(s).size();
    }
    Bytes out = head + bound + Eof();
    for (const auto& s : sheets_) out = out + SheetStream(s);
    return out;
  }
  Bytes File() const {
    CfbBuilder cfb;
    cfb.AddStream(biff8_ ? "Workbook" : "Book", Stream());
    return cfb.Build();
  }

 private:
  struct Sheet {
    std::string name;
    uint16_t options;
    uint16_t kind;
    Bytes body;
  };
  Bytes SheetStream(const Sheet& s) const { return Bof(s.kind) + s.body + Eof(); }

  bool biff8_;
  Bytes globals_;
  std::vector<Sheet> sheets_;
};
