/*
 * Builds JBIG2 segment data with the test encoders and runs PdfJbig2Decoder over it, so that tests
 * can compare pictures. PageSegment returns a whole segment; the region and dictionary builders
 * return only the data, which the caller wraps in Segment() with a number, a type and the segments
 * referred to. The symbol dictionary, text and halftone builders write plain header fields first,
 * then keep one encoder and its contexts for the whole body, because the decoder's statistics
 * adapt in the same order.
 */
#pragma once
// Segment data written from T.88's syntax for the page and bad-input tests:
// generic regions, symbol dictionaries and text regions (arithmetic), pattern
// dictionaries and halftone regions (arithmetic), Huffman codes by table.
#include <gtest/gtest.h>

#include "jbig2_test_support.h"
#include <memory>

#include "pdf/core/jbig2/jbig2_decoder.h"
#include "pdf/core/jbig2/jbig2_huffman.h"
#include "pdf/core/jbig2/jbig2_input.h"

namespace jbig2_test {

// A page decoded with its globals.
struct Decoded {
  std::unique_ptr<PdfJbig2Decoder> decoder = std::make_unique<PdfJbig2Decoder>();
  const PdfJbig2Bitmap* page() const { return decoder->Page(); }
  // Without a page this is an empty Picture, so a comparison fails instead of reading through
  // null.
  Picture picture() const { return page() ? BitmapPicture(*page()) : Picture{}; }
};

inline Decoded DecodeStream(const Bytes& data, const Bytes& globals = {}) {
  Decoded d;
  // Globals are read first because page segments may refer to them.
  if (!globals.empty()) {
    Jbig2MemoryInput g(globals.data(), uint32_t(globals.size()));
    d.decoder->ReadGlobals(&g);
  }
  Jbig2MemoryInput input(data.data(), uint32_t(data.size()));
  d.decoder->ReadPage(&input);
  return d;
}

// Data of an immediate generic region (template 0, nominal adaptive pixels).
inline Bytes GenericRegionData(const Picture& p, uint32_t x, uint32_t y, int op = 0, bool tpgdon = false) {
  Bytes data = RegionInfo(uint32_t(p[0].size()), uint32_t(p.size()), x, y, op);
  data.push_back(tpgdon ? 8 : 0);
  // Four x, y pairs. They must equal the positions GenericOptions starts with: the encoder works
  // from o, not from these bytes, and a mismatch would give the decoder other contexts.
  const int8_t at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
  for (int8_t a : at) data.push_back(uint8_t(a));
  GenericOptions o;
  o.tpgdon = tpgdon;
  Append(&data, EncodeGenericRegion(p, o));
  return data;
}

inline Bytes PageSegment(uint32_t w, uint32_t h, int flags = 0, uint32_t striping = 0) {
  return Segment(0, 48, {}, PageInfo(w, h, flags, striping));
}

// Symbol dictionary with arithmetic coding: height classes of symbols,
// generic template 0, all symbols exported.
inline Bytes SymbolDictionaryArith(const std::vector<std::vector<Picture>>& classes, uint32_t inputCount = 0,
                            bool retain = false) {
  uint32_t count = 0;
  for (auto& c : classes) count += uint32_t(c.size());
  Bytes data;
  // Bit 9 asks for the generic statistics to be kept for a later dictionary.
  PutU16(&data, retain ? 0x200 : 0);
  const int8_t at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
  for (int8_t a : at) data.push_back(uint8_t(a));
  // Exported symbols, then new ones. inputCount must match the symbols of the dictionaries
  // referred to: 1 input and 2 new symbols give 3 and 2 here.
  PutU32(&data, inputCount + count);
  PutU32(&data, count);
  MqEncoder enc;
  EncoderContexts generic(16);
  IntegerContexts ic;
  int height = 0;
  for (auto& c : classes) {
    int h = int(c[0].size());
    // Heights are coded as differences between classes, so 3 then 5 goes out as 3 and 2; widths
    // start again from 0 in each class. A class needs at least one symbol, and its symbols share
    // the first one's height.
    enc.EncodeInt(&ic.ints[IADH], h - height);
    height = h;
    int width = 0;
    for (const Picture& p : c) {
      int w = int(p[0].size());
      enc.EncodeInt(&ic.ints[IADW], w - width);
      width = w;
      GenericOptions o;
      EncodeGeneric(&enc, &generic, p, o);
    }
    enc.EncodeInt(&ic.ints[IADW], 0, true);
  }
  // Export everything: a run of 0 not exported, then all exported.
  enc.EncodeInt(&ic.ints[IAEX], 0);
  enc.EncodeInt(&ic.ints[IAEX], inputCount + count);
  Append(&data, enc.Finish());
  return data;
}

struct Instance {
  uint32_t id;
  int t;      // absolute T of the instance
  int s;      // absolute S
};

// Text region with arithmetic coding: one strip per distinct T, instances
// given in order within each strip.
inline Bytes TextRegionArith(uint32_t w, uint32_t h, uint32_t symbolCount, const std::vector<std::vector<Instance>>& strips,
                      const std::vector<int>& widths, int corner = 1, bool transposed = false, int defaultPixel = 0) {
  Bytes data = RegionInfo(w, h, 0, 0);
  // The strip size bits stay 0, for strips one pixel high. No T is then coded per instance, so
  // strip[0].t holds for the whole strip.
  uint32_t flags = uint32_t(corner << 4) | (transposed ? 0x40 : 0) | uint32_t(defaultPixel << 9);
  PutU16(&data, flags);
  uint32_t count = 0;
  for (auto& s : strips) count += uint32_t(s.size());
  PutU32(&data, count);
  // The fewest bits that tell the ids apart: 0 for one symbol, 2 for three. symbolCount must be
  // the total over the dictionaries referred to, from which the decoder derives the same length.
  int codeLength = 0;
  while ((1u << codeLength) < symbolCount) ++codeLength;
  MqEncoder enc;
  IntegerContexts ic(codeLength);
  enc.EncodeInt(&ic.ints[IADT], 0);  // STRIPT starts at 0
  int stripT = 0, firstS = 0;
  for (auto& strip : strips) {
    enc.EncodeInt(&ic.ints[IADT], strip[0].t - stripT);
    stripT = strip[0].t;
    // Relative to the previous strip's first S, not to where that strip ended.
    enc.EncodeInt(&ic.ints[IAFS], strip[0].s - firstS);
    firstS = strip[0].s;
    int curS = firstS;
    for (size_t k = 0; k < strip.size(); ++k) {
      if (k > 0) {
        enc.EncodeInt(&ic.ints[IADS], strip[k].s - curS);
        curS = strip[k].s;
      }
      enc.EncodeIaid(&ic.iaid, codeLength, strip[k].id);
      // Untransposed, a symbol 3 wide at S 0 leaves curS at 2, so a next instance at S 4 is coded
      // as 2.
      curS += (transposed ? 0 : widths[strip[k].id]) - 1;
      (void)transposed;
    }
    enc.EncodeInt(&ic.ints[IADS], 0, true);
  }
  Append(&data, enc.Finish());
  return data;
}

inline void PutCode(BitWriter* w, int table, int64_t value, bool oob = false) {
  PdfJbig2HuffmanTable t = Jbig2StandardTable(table);
  for (const PdfJbig2HuffmanLine* l = t.lines; l->rangeLength != kJbig2RangeEnd; ++l) {
    if (oob != (l->rangeLength == kJbig2RangeOutOfBand)) continue;
    if (oob) {
      w->Put(l->prefix, l->prefixLength);
      return;
    }
    // Open-ended ranges are passed over, so only values in bounded lines can be written.
    if (l->rangeLength == kJbig2RangeLower || l->rangeLength == 32) continue;
    // A line with value 16 and rangeLength 8 takes 16 to 271; 20 becomes its prefix, then 4 in 8
    // bits.
    if (value >= l->value && value < l->value + (int64_t(1) << l->rangeLength)) {
      w->Put(l->prefix, l->prefixLength);
      w->Put(uint32_t(value - l->value), l->rangeLength);
      return;
    }
  }
  ADD_FAILURE() << "no code for " << value << " in B." << table;
}

// Pattern dictionary (arithmetic, template 0) of patterns w x h.
inline Bytes PatternDictionaryArith(const std::vector<Picture>& patterns) {
  int w = int(patterns[0][0].size()), h = int(patterns[0].size());
  Bytes data = {0, uint8_t(w), uint8_t(h)};
  // The largest pattern index, not the count.
  PutU32(&data, uint32_t(patterns.size() - 1));
  Picture collective;
  collective.resize(size_t(h));
  for (const Picture& p : patterns)
    for (int y = 0; y < h; ++y) collective[size_t(y)] += p[size_t(y)];
  GenericOptions o;
  // These positions are not in the data; the decoder derives them from the pattern width. The
  // first looks at the same column of the pattern to the left.
  const int ax[4] = {-w, -3, 2, -2}, ay[4] = {0, -1, -2, -2};
  for (int k = 0; k < 4; ++k) {
    o.atX[k] = ax[k];
    o.atY[k] = ay[k];
  }
  Append(&data, EncodeGenericRegion(collective, o));
  return data;
}

// Halftone region (arithmetic, template 0) of the given gray values.
inline Bytes HalftoneArith(uint32_t w, uint32_t h, const std::vector<std::vector<uint32_t>>& gray, int bits, int32_t gridX,
                    int32_t gridY, uint32_t stepX, uint32_t stepY, bool skipping, int patternW, int patternH) {
  Bytes data = RegionInfo(w, h, 0, 0);
  data.push_back(skipping ? 8 : 0);
  uint32_t gw = uint32_t(gray[0].size()), gh = uint32_t(gray.size());
  PutU32(&data, gw);
  PutU32(&data, gh);
  PutU32(&data, uint32_t(gridX));
  PutU32(&data, uint32_t(gridY));
  PutU16(&data, stepX);
  PutU16(&data, stepY);
  Picture skip(gh, std::string(gw, '.'));
  for (uint32_t m = 0; m < gh; ++m)
    for (uint32_t n = 0; n < gw; ++n) {
      // Grid positions and steps are in 1/256 pixel: a stepX of 1024 moves 4 pixels per column.
      int64_t x = (int64_t(gridX) + m * stepY + n * stepX) >> 8;
      int64_t y = (int64_t(gridY) + m * stepX - int64_t(n) * stepY) >> 8;
      // Skips only patterns wholly outside the region: at width 4, x = -4 is skipped and x = -3 is
      // not.
      if (skipping && (x + patternW <= 0 || x >= w || y + patternH <= 0 || y >= h)) skip[m][n] = '#';
    }
  MqEncoder enc;
  EncoderContexts cx(16);
  GenericOptions o;
  const int ax[4] = {3, -3, 2, -2}, ay[4] = {-1, -1, -2, -2};
  for (int k = 0; k < 4; ++k) {
    o.atX[k] = ax[k];
    o.atY[k] = ay[k];
  }
  if (skipping) o.skip = &skip;
  for (int plane = bits - 1; plane >= 0; --plane) {
    Picture p(gh, std::string(gw, '.'));
    for (uint32_t m = 0; m < gh; ++m)
      for (uint32_t n = 0; n < gw; ++n) {
        // Gray coding, highest plane first: 2 becomes 3 and 3 becomes 2. Skipped cells stay white,
        // as the decoder sees them in its contexts.
        uint32_t v = gray[m][n], g = v ^ (v >> 1);
        if (((g >> plane) & 1) && skip[m][n] != '#') p[m][n] = '#';
      }
    EncodeGeneric(&enc, &cx, p, o);
  }
  Append(&data, enc.Finish());
  return data;
}


}  // namespace jbig2_test
