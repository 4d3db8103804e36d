/*
 * Collects little-endian metafile bytes in a vector, one record after another. Each constructor
 * writes the file header, the record methods append and return the builder so that calls can be
 * chained, and Finish adds the closing record and returns a copy of the bytes. WMF sizes are
 * counted in 16-bit words, EMF sizes in bytes.
 */
#pragma once
// Builds small WMF and EMF pictures record by record for the player's tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

class WmfBuilder {
 public:
  // With a placeable header of the given box and units per inch (upi 0: none).
  explicit WmfBuilder(int16_t left = 0, int16_t top = 0, int16_t right = 0, int16_t bottom = 0,
                      uint16_t upi = 0) {
    // A nonzero right edge is enough to bring in this 22-byte header, even with upi 0.
    if (upi != 0 || right != 0) {
      U32(0x9AC6CDD7);
      U16(0);
      for (int16_t v : {left, top, right, bottom}) U16(uint16_t(v));
      U16(upi);
      U32(0);
      U16(0);
    }
    headerAt_ = bytes_.size();
    // The second word is the header's own length: 9 words, or 18 bytes.
    for (uint16_t v : {uint16_t(1), uint16_t(9), uint16_t(0x0300)}) U16(v);
    U32(0);
    U16(0);
    U32(0);
    U16(0);
  }
  WmfBuilder& Record(uint16_t function, std::initializer_list<int32_t> words) {
    // The size includes its own two words and the function word, so two parameters give 5.
    // Parameters are written in the order given, cut to 16 bits.
    U32(uint32_t(3 + words.size()));
    U16(function);
    for (int32_t w : words) U16(uint16_t(w));
    return *this;
  }
  // A record whose parameters are raw bytes (padded to whole words).
  WmfBuilder& RecordBytes(uint16_t function, const std::vector<uint8_t>& params) {
    // Five bytes round up to three words: size 6, with one zero byte of padding.
    U32(uint32_t(3 + (params.size() + 1) / 2));
    U16(function);
    bytes_.insert(bytes_.end(), params.begin(), params.end());
    if (params.size() % 2) bytes_.push_back(0);
    return *this;
  }
  // Call once, last: every call appends another end record.
  std::vector<uint8_t> Finish() {
    Record(0, {});
    return bytes_;
  }

 private:
  void U16(uint16_t v) {
    bytes_.push_back(uint8_t(v));
    bytes_.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  std::vector<uint8_t> bytes_;
  size_t headerAt_ = 0;
};

class EmfBuilder {
 public:
  // Bounds in pixels and frame in 0.01 mm.
  EmfBuilder(std::initializer_list<int32_t> bounds, std::initializer_list<int32_t> frame,
             uint16_t handles = 8) {
    std::vector<int32_t> fields(bounds);
    fields.insert(fields.end(), frame);
    // Raw writes the first 8 of the 108 bytes, so offsets into a body are 8 lower than in the
    // record: the signature at 32 lands at 40.
    std::vector<uint8_t> header(108 - 8, 0);
    for (size_t i = 0; i < fields.size(); ++i) Put32(header, i * 4, uint32_t(fields[i]));
    Put32(header, 32, 0x464D4520);
    header[48] = uint8_t(handles);
    header[49] = uint8_t(handles >> 8);
    Raw(1, header);
  }
  // A record of 32-bit fields after type and size.
  EmfBuilder& Record(uint32_t type, std::initializer_list<int32_t> fields) {
    std::vector<uint8_t> body;
    for (int32_t f : fields) {
      size_t at = body.size();
      body.resize(at + 4);
      Put32(body, at, uint32_t(f));
    }
    return Raw(type, body);
  }
  // Stores each float's bit pattern, 1.0 as 0x3F800000, followed by tail as an integer.
  EmfBuilder& Floats(uint32_t type, std::initializer_list<float> values, int32_t tail) {
    std::vector<uint8_t> body;
    for (float f : values) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      size_t at = body.size();
      body.resize(at + 4);
      Put32(body, at, bits);
    }
    size_t at = body.size();
    body.resize(at + 4);
    Put32(body, at, uint32_t(tail));
    return Raw(type, body);
  }
  EmfBuilder& Raw(uint32_t type, const std::vector<uint8_t>& body) {
    size_t at = bytes_.size();
    bytes_.resize(at + 8);
    Put32(bytes_, at, type);
    // The size covers type and size too: a 12-byte body gives 20.
    Put32(bytes_, at + 4, uint32_t(8 + body.size()));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
  }
  // A font record (82) at index: its LOGFONTW with the height, weight 400
  // and the face.
  EmfBuilder& Font(int32_t index, int32_t height, const char16_t* face = u"") {
    std::vector<uint8_t> body(4 + 92, 0);
    Put32(body, 0, uint32_t(index));
    Put32(body, 4, uint32_t(height));
    Put32(body, 20, 400);
    // The face field holds 32 units; stopping at 31 keeps a terminating zero.
    for (size_t i = 0; face[i] && i < 31; ++i) {
      body[4 + 28 + 2 * i] = uint8_t(face[i]);
      body[4 + 28 + 2 * i + 1] = uint8_t(face[i] >> 8);
    }
    return Raw(82, body);
  }
  // An extended UTF-16 text record (84) of the units at (x, y).
  EmfBuilder& TextW(int32_t x, int32_t y, const std::u16string& units) {
    std::vector<uint8_t> body(76 - 8 + 2 * units.size() + 2, 0);
    Put32(body, 36 - 8, uint32_t(x));
    Put32(body, 40 - 8, uint32_t(y));
    Put32(body, 44 - 8, uint32_t(units.size()));
    // The text offset counts from the start of the record, so it is 76 without the 8 taken off.
    Put32(body, 48 - 8, 76);
    for (size_t i = 0; i < units.size(); ++i) {
      body[76 - 8 + 2 * i] = uint8_t(units[i]);
      body[76 - 8 + 2 * i + 1] = uint8_t(units[i] >> 8);
    }
    return Raw(84, body);
  }
  std::vector<uint8_t> Finish() {
    // The last field repeats the record's size, 8 + 12 = 20.
    Record(14, {0, 0, 20});
    return bytes_;
  }
  // Does not grow the vector: b must already reach at + 4.
  static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  }

 private:
  std::vector<uint8_t> bytes_;
};
