// Run-length encoded BMP pixels (8 and 4 bits). Every run, delta and absolute
// run is cut to the row and the picture: data never writes past a buffer.
#include <cstring>

#include "graphics/codecs/bmp_stages.h"
#include "graphics/codecs/row_convert.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kReadBufferSize = 10000;

// The encoded bytes, read from the stream in large blocks.
class RleReader {
 public:
  explicit RleReader(InputStream* s) : stream_(s) {
    buffer_ = static_cast<uint8_t*>(MemAlloc(kReadBufferSize));
  }
  ~RleReader() { MemFree(buffer_); }
  // The next byte, or -1 when the data has run out.
  int Next() {
    if (pos_ == len_) {
      if (ended_) return -1;
      len_ = stream_->Read(buffer_, kReadBufferSize);
      pos_ = 0;
      if (len_ <= 0) {
        len_ = 0;
        ended_ = true;
        return -1;
      }
    }
    return buffer_[pos_++];
  }

 private:
  InputStream* stream_;
  uint8_t* buffer_;
  int32_t pos_ = 0;
  int32_t len_ = 0;
  bool ended_ = false;
};

// The rows being collected (ry of them when reduced, else one) and the
// bitmap rows they go to, from the bottom up.
class RleRows {
 public:
  RleRows(InputStream* s, const BmpLayout& layout, DibImage* dib, int32_t bits)
      : stream_(s), layout_(layout), dib_(dib), bits_(bits) {
    rx_ = s->reductionX;
    ry_ = s->reductionY;
    reduced_ = RowConverterReduces(s);
    rowBytes_ = BmpRowBytes(layout, bits);
    const int64_t total = rowBytes_ * (reduced_ ? ry_ : 1);
    if (total <= INT32_MAX) buffer_ = static_cast<uint8_t*>(MemAlloc(size_t(total)));
    if (buffer_) std::memset(buffer_, 0, size_t(total));
  }
  ~RleRows() { MemFree(buffer_); }

  bool ok() const { return buffer_ != nullptr; }
  bool finished() const { return done_ >= dib_->biHeight; }
  int32_t width() const { return layout_.width; }
  uint8_t* row() { return buffer_ + (reduced_ ? int64_t(r_) * rowBytes_ : 0); }
  int32_t r() const { return r_; }

  // Unreduced: the first n bytes of the buffer row go to the current bitmap
  // row, which then moves up (or only moves when copy is false).
  void EmitRow(int32_t n, bool copy = true) {
    if (finished()) return;
    if (copy && n > 0) std::memcpy(Destination(), buffer_, size_t(n));
    done_++;
  }
  // Reduced: one more buffer row; a full block becomes one bitmap row.
  void NextBufferRow() {
    if (++r_ < ry_) return;
    r_ = 0;
    if (finished()) return;
    PaletteConverterFor(bits_)(stream_, reinterpret_cast<uint16_t*>(Destination()), buffer_,
                               int32_t(rowBytes_), dib_->biWidth, rx_, ry_);
    done_++;
  }
  // End of a source row: the next buffer row when reduced, else the first n
  // bytes go out.
  void EndLine(int32_t n) {
    if (reduced_)
      NextBufferRow();
    else
      EmitRow(n);
  }
  void Skip(int32_t rows) {
    done_ = rows > dib_->biHeight - done_ ? dib_->biHeight : done_ + rows;
  }
  bool reduced() const { return reduced_; }
  int32_t bitmapRowBytes() const { return DibRowStride(dib_); }

 private:
  uint8_t* Destination() {
    const int32_t h = dib_->biHeight;
    return DibBits(dib_) + int64_t(layout_.topDown ? done_ : h - 1 - done_) * DibRowStride(dib_);
  }

  InputStream* stream_;
  const BmpLayout& layout_;
  DibImage* dib_;
  int32_t bits_;
  int32_t rx_, ry_;
  bool reduced_;
  int64_t rowBytes_;
  uint8_t* buffer_ = nullptr;
  int32_t r_ = 0;
  int32_t done_ = 0;
};

int32_t Advance(int32_t x, int32_t n, int32_t width) { return n >= width - x ? width : x + n; }

// The bytes of an absolute run, then its padding to a 16-bit boundary;
// false when the data ends inside.
template <class Put>
bool ReadAbsolute(RleReader& in, int bytes, Put put) {
  for (int i = 0; i < bytes; i++) {
    const int b = in.Next();
    if (b < 0) return false;
    put(i, uint8_t(b));
  }
  return !(bytes & 1) || in.Next() >= 0;
}

void PutNibble(uint8_t* row, int32_t column, int value) {
  uint8_t& b = row[column >> 1];
  if (column & 1)
    b = uint8_t(b | (value & 0x0F));
  else
    b = uint8_t((value & 0x0F) << 4);
}

}  // namespace

int BmpDecodeRle8(InputStream* stream, const BmpLayout& layout, DibImage* dib) {
  RleRows rows(stream, layout, dib, 8);
  if (!rows.ok()) return 0;
  RleReader in(stream);
  const int32_t w = rows.width();
  int32_t x = 0;
  while (!rows.finished()) {
    const int count = in.Next();
    const int value = in.Next();
    if (value < 0) break;
    if (count > 0) {
      const int32_t stop = Advance(x, count, w);
      std::memset(rows.row() + x, value, size_t(stop - x));
      x = stop;
    } else if (value == 0) {  // end of line
      if (x == 0) continue;
      rows.EndLine(x);
      x = 0;
    } else if (value == 1) {  // end of bitmap
      if (!rows.reduced() && x > 0) rows.EmitRow(x);
      break;
    } else if (value == 2) {  // delta
      const int dx = in.Next();
      const int dy = in.Next();
      if (dy < 0) break;
      x = Advance(x, dx, w);
      for (int i = 0; i < dy && !rows.finished(); i++) rows.EndLine(w);
    } else if (!ReadAbsolute(in, value, [&](int, uint8_t b) {  // absolute run
                 if (x < w) rows.row()[x++] = b;
               })) {
      break;
    }
  }
  return 1;
}

int BmpDecodeRle4(InputStream* stream, const BmpLayout& layout, DibImage* dib) {
  RleRows rows(stream, layout, dib, 4);
  if (!rows.ok()) return 0;
  RleReader in(stream);
  const int32_t w = rows.width();
  const int32_t rowBytes = rows.bitmapRowBytes();
  int32_t x = 0;
  while (!rows.finished()) {
    const int count = in.Next();
    const int value = in.Next();
    if (value < 0) break;
    if (count > 0) {
      for (int i = 0; i < count && x < w; i++, x++)
        PutNibble(rows.row(), x, (i & 1) ? value & 0x0F : value >> 4);
    } else if (value == 0) {  // end of line
      rows.EndLine(rowBytes);
      x = 0;
    } else if (value == 1) {  // end of bitmap
      if (!rows.reduced()) rows.EmitRow(rowBytes);
      break;
    } else if (value == 2) {  // delta
      const int dx = in.Next();
      const int dy = in.Next();
      if (dy < 0) break;
      x = Advance(x, dx, w);
      if (dy == 0) continue;
      if (rows.reduced()) {
        for (int i = 0; i < dy && !rows.finished(); i++) rows.NextBufferRow();
      } else {
        rows.EmitRow(rowBytes);
        rows.Skip(dy - 1);
      }
    } else if (!ReadAbsolute(in, (value + 1) / 2, [&](int i, uint8_t b) {  // value pixels
                 for (int half = 0; half < 2 && 2 * i + half < value && x < w; half++, x++)
                   PutNibble(rows.row(), x, half ? b & 0x0F : b >> 4);
               })) {
      break;
    }
  }
  return 1;
}
