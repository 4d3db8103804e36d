/*
 * Turns pictures drawn as text into coded JBIG2 bytes. A region encoder walks the pixels, forms a
 * context number for each from its neighbours and passes both to an MqEncoder; Finish then yields
 * the coded data, and Segment puts a header in front of it. The statistics live in
 * EncoderContexts, apart from the encoder, so several procedures can share one coded run and still
 * adapt separately. A decoder must meet the same contexts in the same order, so any change to a
 * template, a context size or the coding order has to match it.
 */
#pragma once
// Writers for hand-made JBIG2 data: the MQ encoder of T.88 E.2 with the
// integer and IAID procedures, a bit writer for Huffman and MMR codes, a
// generic-region encoder that forms its contexts pixel by pixel, and segment
// headers.
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/core/jbig2/jbig2_bitmap.h"

namespace jbig2_test {

using Bytes = std::vector<uint8_t>;

// A picture as rows of '#' (black) and '.' (white).
using Picture = std::vector<std::string>;

// Pixels outside the picture read as white, so the context templates can reach over any edge
// without checks of their own. The width is taken per row.
inline int PicturePixel(const Picture& p, int x, int y) {
  if (y < 0 || y >= int(p.size()) || x < 0 || x >= int(p[y].size())) return 0;
  return p[y][x] == '#';
}

inline Picture BitmapPicture(const PdfJbig2Bitmap& b) {
  Picture p;
  for (int y = 0; y < b.height; ++y) {
    std::string row;
    for (int x = 0; x < b.width; ++x) row += b.GetPixel(x, y) ? '#' : '.';
    p.push_back(row);
  }
  return p;
}

// T.88 Table E.1.
struct Qe {
  uint32_t qe;
  // The next table index after a more and a less probable symbol; sw says that the latter also
  // flips which symbol counts as more probable.
  int nmps, nlps, sw;
};
inline const Qe* QeTable() {
  static const Qe table[47] = {
      {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
      {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
      {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
      {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
      {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
      {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
      {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
      {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
      {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
      {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
  };
  return table;
}

// Context statistics of the encoder: index and MPS per context.
struct EncoderContexts {
  // bits is the base-2 logarithm of the number of contexts. They all start at table index 0 with 0
  // as the more probable symbol, the state a decoder starts from as well.
  explicit EncoderContexts(int bits = 16) : index(size_t(1) << bits), mps(size_t(1) << bits) {}
  std::vector<int> index;
  std::vector<int> mps;
};

// T.88 E.2 (INITENC, ENCODE, RENORME, BYTEOUT, FLUSH).
class MqEncoder {
 public:
  void Encode(EncoderContexts* cx, uint32_t context, int d) {
    // References, so the adapted state is written back into cx.
    int& i = cx->index[context];
    int& m = cx->mps[context];
    const Qe& q = QeTable()[i];
    if (d == m) {  // CODEMPS
      a_ -= q.qe;
      // The statistics move only when the interval drops below 0x8000 and is renormalised. A fresh
      // coder given a 0 goes from 0x8000 to 0x29FF; that is less than qe 0x5601, so the two parts
      // swap roles, a_ becomes 0x5601 and one shift makes it 0xAC02.
      if ((a_ & 0x8000) == 0) {
        if (a_ < q.qe) a_ = q.qe;
        else c_ += q.qe;
        i = q.nmps;
        Renorm();
      } else {
        c_ += q.qe;
      }
    } else {  // CODELPS
      a_ -= q.qe;
      // The same swap from the other side: a first symbol of 1 keeps a_ at 0x29FF, adds 0x5601 to
      // c_ and needs two shifts, to 0xA7FC.
      if (a_ < q.qe) c_ += q.qe;
      else a_ = q.qe;
      if (q.sw) m = 1 - m;
      i = q.nlps;
      Renorm();
    }
  }
  // FLUSH, then the 0xFF 0xAC marker when asked.
  Bytes Finish(bool marker = true) {
    // Picks a value inside the final interval that ends in as many one bits as possible. With
    // nothing coded the upper end is 0x8000, so 0xFFFF is too large and becomes 0x7FFF. This
    // alters c_, so an encoder can be finished only once.
    uint32_t tempc = c_ + a_;
    c_ |= 0xFFFF;
    if (c_ >= tempc) c_ -= 0x8000;
    c_ <<= ct_;
    ByteOut();
    c_ <<= ct_;
    ByteOut();
    Bytes out = out_;
    // A closing 0xFF is dropped, since the marker brings its own.
    if (!out.empty() && out.back() == 0xFF) out.pop_back();
    if (marker) {
      out.push_back(0xFF);
      out.push_back(0xAC);
    }
    return out;
  }

  // T.88 A.2, encoding side: value or out-of-band.
  void EncodeInt(EncoderContexts* cx, int64_t v, bool oob = false) {
    // The leading 1 makes the context tell how many bits came before as well as their values. From
    // 256 on, only the last eight bits are kept under a fixed top bit, so contexts stay below 512.
    uint32_t prev = 1;
    auto bit = [&](int d) {
      Encode(cx, prev, d);
      prev = prev < 256 ? (prev << 1 | uint32_t(d)) : (((prev << 1 | uint32_t(d)) & 511) | 256);
    };
    // Out-of-band is written as a negative zero: sign 1, then magnitude 0 in the shortest range.
    if (oob) {
      bit(1);
      bit(0);
      bit(0);
      bit(0);
      return;
    }
    int s = v < 0;
    uint64_t m = uint64_t(s ? -v : v);
    static const struct {
      int prefix, prefixBits, bits;
      uint64_t offset;
    } ranges[] = {{0, 1, 2, 0}, {2, 2, 4, 4}, {6, 3, 6, 20}, {14, 4, 8, 84}, {30, 5, 12, 340}, {31, 5, 32, 4436}};
    // Finds the last range whose offset does not exceed the magnitude. For -25 that is offset 20:
    // sign 1, prefix 110, then the rest, 5, in six bits as 000101. The last range holds 32 bits,
    // so a magnitude from 4436 + 2^32 up would lose its top bits.
    int r = 0;
    while (r < 5 && m >= ranges[r + 1].offset) ++r;
    bit(s);
    for (int k = ranges[r].prefixBits - 1; k >= 0; --k) bit((ranges[r].prefix >> k) & 1);
    uint64_t rest = m - ranges[r].offset;
    for (int k = ranges[r].bits - 1; k >= 0; --k) bit(int((rest >> k) & 1));
  }
  // T.88 A.3.
  void EncodeIaid(EncoderContexts* cx, int codeLength, uint32_t id) {
    // Unlike the integer procedure, this keeps all earlier bits in the context. Id 5 in three bits
    // uses contexts 1, 3 and 6. A code length of 0 writes nothing.
    uint32_t prev = 1;
    for (int k = codeLength - 1; k >= 0; --k) {
      int d = (id >> k) & 1;
      Encode(cx, prev, d);
      prev = prev << 1 | uint32_t(d);
    }
  }

 private:
  // Both callers arrive with a_ below 0x8000, so at least one shift is due. ct_ counts the shifts
  // left until a byte is complete.
  void Renorm() {
    do {
      a_ <<= 1;
      c_ <<= 1;
      if (--ct_ == 0) ByteOut();
    } while ((a_ & 0x8000) == 0);
  }
  // Before the first byte is out, dummy_ takes the place of the previous byte, so ByteOut needs no
  // special case.
  uint8_t& B() { return out_.empty() ? dummy_ : out_.back(); }
  void ByteOut() {
    // After 0xFF only seven new bits are written and the top bit of the next byte is left for a
    // carry, so a carry never has to run through an 0xFF.
    if (B() == 0xFF) {
      Rb();
    } else if (c_ < 0x8000000) {
      Ra();
    } else {
      // Bit 27 of c_ is a carry into the byte already written. If that byte now becomes 0xFF, the
      // carry must be cleared, or Rb would write it a second time as its top bit; Ra loses it in
      // the cast to eight bits.
      ++B();
      if (B() == 0xFF) {
        c_ &= 0x7FFFFFF;
        Rb();
      } else {
        Ra();
      }
    }
  }
  void Rb() {
    out_.push_back(uint8_t(c_ >> 20));
    c_ &= 0xFFFFF;
    ct_ = 7;
  }
  void Ra() {
    out_.push_back(uint8_t(c_ >> 19));
    c_ &= 0x7FFFF;
    ct_ = 8;
  }

  uint32_t a_ = 0x8000;
  uint32_t c_ = 0;
  int ct_ = 12;
  uint8_t dummy_ = 0;
  Bytes out_;
};

// The integer statistics of the thirteen procedures, in decoder order.
enum { IADH, IADW, IAEX, IAAI, IADT, IAIT, IAFS, IADS, IARDX, IARDY, IARDW, IARDH, IARI };
struct IntegerContexts {
  explicit IntegerContexts(int codeLength = 0) : iaid(codeLength + 1) {
    // One set for each name in the enum, which indexes ints; a new name needs a higher count here.
    // Nine bits cover the contexts below 512 that EncodeInt uses.
    for (int i = 0; i < 13; ++i) ints.emplace_back(9);
  }
  std::vector<EncoderContexts> ints;
  EncoderContexts iaid;
};

// Bits most significant first.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int k = bits - 1; k >= 0; --k) Bit((value >> k) & 1);
  }
  // Any character other than '1' writes a 0, so a space in the string would count as a bit.
  void Put(const char* bits) {
    for (const char* p = bits; *p; ++p) Bit(*p == '1');
  }
  void Bit(int b) {
    // A fresh byte starts at zero, so the bits that Align passes over read as 0.
    if (n_ % 8 == 0) out_.push_back(0);
    if (b) out_.back() |= uint8_t(0x80 >> (n_ % 8));
    ++n_;
  }
  // Moves the position only: 9 becomes 16, 16 stays, and the next bit starts a new byte.
  void Align() { n_ = (n_ + 7) / 8 * 8; }
  const Bytes& bytes() const { return out_; }

 private:
  Bytes out_;
  int n_ = 0;
};

// Generic-region context formed pixel by pixel from T.88 6.2.5.3 (the pixels
// from the most significant context bit down; 'A' entries are the adaptive
// pixels in order A1..A4, placed where the standard puts them).
struct TemplatePixel {
  int x, y;
  int adaptive;  // 0 fixed, k for Ak
};
// The number of entries is the context width: 16, 13, 10 and 10 bits for templates 0 to 3. An
// adaptive entry's own x and y are not used; its offset comes from the options.
inline const std::vector<TemplatePixel>& GenericTemplate(int t) {
  static const std::vector<TemplatePixel> templates[4] = {
      {{0, 0, 4}, {-1, -2, 0}, {0, -2, 0}, {1, -2, 0}, {0, 0, 3}, {0, 0, 2}, {-2, -1, 0}, {-1, -1, 0},
       {0, -1, 0}, {1, -1, 0}, {2, -1, 0}, {0, 0, 1}, {-4, 0, 0}, {-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}},
      {{-1, -2, 0}, {0, -2, 0}, {1, -2, 0}, {2, -2, 0}, {-2, -1, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0},
       {2, -1, 0}, {0, 0, 1}, {-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}},
      {{-1, -2, 0}, {0, -2, 0}, {1, -2, 0}, {-2, -1, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {0, 0, 1},
       {-2, 0, 0}, {-1, 0, 0}},
      {{-3, -1, 0}, {-2, -1, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {0, 0, 1}, {-4, 0, 0}, {-3, 0, 0},
       {-2, 0, 0}, {-1, 0, 0}},
  };
  return templates[t];
}

struct GenericOptions {
  int templ = 0;
  bool tpgdon = false;
  // Only template 0 uses all four; the others read just the first. The region data must state the
  // same offsets, or the decoder looks at other pixels.
  int atX[4] = {3, -3, 2, -2};
  int atY[4] = {-1, -1, -2, -2};
  const Picture* skip = nullptr;
};

inline uint32_t GenericContext(const Picture& p, int x, int y, const GenericOptions& o) {
  uint32_t c = 0;
  for (const TemplatePixel& t : GenericTemplate(o.templ)) {
    int px = t.adaptive ? x + o.atX[t.adaptive - 1] : x + t.x;
    int py = t.adaptive ? y + o.atY[t.adaptive - 1] : y + t.y;
    // The first template entry ends up as the highest bit.
    c = c << 1 | uint32_t(PicturePixel(p, px, py));
  }
  return c;
}

// Arithmetic-coded generic region into enc with the given contexts.
inline void EncodeGeneric(MqEncoder* enc, EncoderContexts* cx, const Picture& p, const GenericOptions& o) {
  static const uint32_t sltp[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};
  int ltp = 0;
  for (int y = 0; y < int(p.size()); ++y) {
    if (o.tpgdon) {
      // The row above the first one counts as white.
      bool same = y > 0 ? p[y] == p[y - 1] : p[y].find('#') == std::string::npos;
      int want = same ? 1 : 0;
      // The flag codes a change, not the state itself: for a black row, two repeats and then a
      // different row, it is 0, 1, 0, 1.
      enc->Encode(cx, sltp[o.templ], want != ltp);
      ltp = want;
      if (ltp) continue;
    }
    for (int x = 0; x < int(p[y].size()); ++x) {
      // Skipped pixels are not coded but still feed later contexts, so they should be white in p,
      // as a decoder takes them to be.
      if (o.skip && PicturePixel(*o.skip, x, y)) continue;
      enc->Encode(cx, GenericContext(p, x, y, o), PicturePixel(p, x, y));
    }
  }
}

inline Bytes EncodeGenericRegion(const Picture& p, const GenericOptions& o) {
  MqEncoder enc;
  EncoderContexts cx(16);
  EncodeGeneric(&enc, &cx, p, o);
  return enc.Finish();
}

// Refinement context pixel by pixel (T.88 6.3.5.3): decoded-bitmap pixels
// from bit 0 up, then reference pixels around (x - dx, y - dy).
struct RefinementOptions {
  int templ = 0;
  bool tpgron = false;
  int dx = 0, dy = 0;
  // The first offset is relative to the pixel being coded, the second to the matching reference
  // pixel; only template 0 uses them.
  int atX[2] = {-1, -1};
  int atY[2] = {-1, -1};
};
inline uint32_t RefinementContext(const Picture& p, const Picture& ref, int x, int y, const RefinementOptions& o) {
  int rx = x - o.dx, ry = y - o.dy;
  struct P {
    int x, y;
    bool ref;
  };
  std::vector<P> pixels;
  if (o.templ == 0) {
    pixels = {{x - 1, y, false},          {x + 1, y - 1, false},     {x, y - 1, false},
              {x + o.atX[0], y + o.atY[0], false}, {rx + 1, ry + 1, true}, {rx, ry + 1, true},
              {rx - 1, ry + 1, true},     {rx + 1, ry, true},        {rx, ry, true},
              {rx - 1, ry, true},         {rx + 1, ry - 1, true},    {rx, ry - 1, true},
              {rx + o.atX[1], ry + o.atY[1], true}};
  } else {
    pixels = {{x - 1, y, false},      {x + 1, y - 1, false}, {x, y - 1, false},  {x - 1, y - 1, false},
              {rx + 1, ry + 1, true}, {rx, ry + 1, true},    {rx + 1, ry, true}, {rx, ry, true},
              {rx - 1, ry, true},     {rx, ry - 1, true}};
  }
  uint32_t c = 0;
  // Here the first pixel is bit 0, the reverse of GenericContext. Template 0 gives 13 bits and
  // template 1 gives 10, and the caller's contexts must be at least that large.
  for (size_t k = 0; k < pixels.size(); ++k)
    c |= uint32_t(PicturePixel(pixels[k].ref ? ref : p, pixels[k].x, pixels[k].y)) << k;
  return c;
}

inline void EncodeRefinement(MqEncoder* enc, EncoderContexts* cx, const Picture& p, const Picture& ref,
                             const RefinementOptions& o) {
  for (int y = 0; y < int(p.size()); ++y)
    for (int x = 0; x < int(p[y].size()); ++x)
      enc->Encode(cx, RefinementContext(p, ref, x, y, o), PicturePixel(p, x, y));
}

// Segment header (T.88 7.2) with 4-byte page association when asked.
inline Bytes SegmentHeader(uint32_t number, int type, const std::vector<uint32_t>& refs, uint32_t page,
                           uint32_t dataLength) {
  Bytes h;
  auto u32 = [&](uint32_t v) {
    for (int k = 3; k >= 0; --k) h.push_back(uint8_t(v >> (8 * k)));
  };
  u32(number);
  bool longPage = page > 255;
  h.push_back(uint8_t(type | (longPage ? 0x40 : 0)));
  // Up to four references fit in the top three bits of one byte. Beyond that, a four-byte count is
  // followed by one retention bit per reference plus one for the segment itself, rounded up: 5
  // references need one byte, 8 need two.
  if (refs.size() <= 4) {
    h.push_back(uint8_t(refs.size() << 5));
  } else {
    u32(uint32_t(0xE0000000u | refs.size()));
    for (size_t k = 0; k < (refs.size() + 8) / 8; ++k) h.push_back(0);
  }
  for (uint32_t r : refs) {
    // The width of a reference depends on this segment's own number, not on the number referred
    // to.
    if (number <= 256) h.push_back(uint8_t(r));
    else if (number <= 65536) {
      h.push_back(uint8_t(r >> 8));
      h.push_back(uint8_t(r));
    } else {
      u32(r);
    }
  }
  if (longPage) u32(page);
  else h.push_back(uint8_t(page));
  u32(dataLength);
  return h;
}

inline void Append(Bytes* out, const Bytes& more) { out->insert(out->end(), more.begin(), more.end()); }
inline void PutU32(Bytes* out, uint32_t v) {
  for (int k = 3; k >= 0; --k) out->push_back(uint8_t(v >> (8 * k)));
}
inline void PutU16(Bytes* out, uint32_t v) {
  out->push_back(uint8_t(v >> 8));
  out->push_back(uint8_t(v));
}

// A whole segment: header and data.
inline Bytes Segment(uint32_t number, int type, const std::vector<uint32_t>& refs, const Bytes& data,
                     uint32_t page = 1) {
  Bytes s = SegmentHeader(number, type, refs, page, uint32_t(data.size()));
  Append(&s, data);
  return s;
}

// Region segment information: width, height, x, y, combination operator.
inline Bytes RegionInfo(uint32_t w, uint32_t h, uint32_t x, uint32_t y, int op = 0) {
  Bytes b;
  PutU32(&b, w);
  PutU32(&b, h);
  PutU32(&b, x);
  PutU32(&b, y);
  b.push_back(uint8_t(op));
  return b;
}

// Page information segment data.
inline Bytes PageInfo(uint32_t w, uint32_t h, int flags = 0, uint32_t striping = 0) {
  Bytes b;
  PutU32(&b, w);
  PutU32(&b, h);
  // The two zeros leave the horizontal and vertical resolution unknown.
  PutU32(&b, 0);
  PutU32(&b, 0);
  b.push_back(uint8_t(flags));
  PutU16(&b, striping);
  return b;
}

}  // namespace jbig2_test
