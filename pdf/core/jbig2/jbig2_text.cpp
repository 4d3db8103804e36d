/*
 * Decodes a text region by stamping symbol bitmaps onto a blank region, strip by strip. Run reads
 * each instance's position and symbol number, through Huffman codes or the arithmetic decoder, and
 * calls Refine when an instance carries its own changes to the symbol. Both readers keep their
 * state in the shared coders object, so values must be read in exactly this order; one skipped
 * read shifts what follows. When a position or symbol cannot be read, the region comes back with
 * what was drawn until then.
 */
#include "pdf/core/jbig2/jbig2_text.h"

#include <memory>

#include "pdf/core/jbig2/jbig2_generic.h"

// The 64-bit shift lets any 32-bit count end the loop, at n = 32 at the latest; a count of 5 gives
// 3.
int32_t Jbig2CodeLength(uint64_t count) {
  int32_t n = 0;
  while ((uint64_t(1) << n) < count) ++n;
  return n;
}

namespace {

// The work of placing symbols is bounded by the bytes they touch: far more
// than any page needs, far less than a hang.
constexpr uint64_t kDrawBudgetBytes = uint64_t(1) << 28;

class TextDecoder {
 public:
  TextDecoder(PdfJbig2Coders* coders, const Jbig2TextParams& params) : c_(coders), p_(params) {}

  // false for out-of-band or data that cannot be decoded.
  bool Int(const PdfJbig2HuffmanTable* table, Jbig2IntegerProcedure procedure, int32_t* value) {
    if (p_.huffman) return table && c_->huffman.Decode(*table, value);
    return c_->arith.DecodeInt(&c_->integers[procedure], value);
  }

  PdfJbig2Bitmap* Run() {
    PdfJbig2Bitmap* region = Jbig2BitmapCreatePaid(c_, p_.width, p_.height);
    if (!region || !region->data) return region;
    Jbig2BitmapFill(region, p_.defaultPixel);
    const int64_t strips = int64_t(1) << p_.logStrips;
    int32_t dt;
    if (!Int(p_.dt, kJbig2Iadt, &dt)) return region;
    // The first value is negated: 2 with strips of 4 rows starts at -8, and a following step of 3
    // moves to row 4.
    int64_t stripT = -int64_t(dt) * strips;
    int64_t firstS = 0;
    uint32_t instances = 0;
    uint32_t count = p_.instances < kJbig2MaxInstances ? p_.instances : kJbig2MaxInstances;
    uint64_t drawn = 0;
    while (instances < count) {
      if (!Int(p_.dt, kJbig2Iadt, &dt)) return region;
      stripT += int64_t(dt) * strips;
      int32_t dfs;
      if (!Int(p_.fs, kJbig2Iafs, &dfs)) return region;
      firstS += dfs;
      int64_t curS = firstS;
      for (;;) {
        if (c_->Starved() || drawn > kDrawBudgetBytes) return region;
        int64_t curT = 0;
        if (strips > 1) {
          if (p_.huffman) {
            curT = c_->huffman.ReadBits(p_.logStrips);
          } else {
            int32_t v;
            if (!c_->arith.DecodeInt(&c_->integers[kJbig2Iait], &v)) return region;
            curT = v;
          }
        }
        int64_t t = stripT + curT;
        uint32_t id;
        if (p_.huffman) {
          if (p_.symbolCodes) {
            int32_t v;
            if (!c_->huffman.Decode(*p_.symbolCodes, &v)) return region;
            id = uint32_t(v);
          } else {
            id = c_->huffman.ReadBits(p_.codeLength);
          }
        } else {
          id = c_->arith.DecodeIaid(&c_->iaid, p_.codeLength);
        }
        if (id >= p_.symbolCount || !p_.symbols[id]) return region;
        const PdfJbig2Bitmap* symbol = p_.symbols[id];
        std::unique_ptr<PdfJbig2Bitmap> refined;
        int32_t ri = 0;
        if (p_.refine) {
          if (p_.huffman) {
            ri = int32_t(c_->huffman.ReadBit());
          } else if (!c_->arith.DecodeInt(&c_->integers[kJbig2Iari], &ri)) {
            return region;
          }
        }
        if (ri) {
          refined.reset(Refine(*symbol));
          if (!refined) return region;
          symbol = refined.get();
        }
        const int64_t w = symbol->width, h = symbol->height;
        int64_t x, y;
        if (p_.transposed) {
          x = (p_.corner == 0 || p_.corner == 1) ? t : t - (w - 1);
          y = curS;
          curS += h - 1;
        } else {
          x = curS;
          // t is where the named corner lies, so a bottom corner at 20 with h = 8 puts the top row
          // at 13.
          y = (p_.corner == 0 || p_.corner == 2) ? t - (h - 1) : t;
          curS += w - 1;
        }
        drawn += Jbig2BitmapCombine(region, *symbol, x, y, p_.op) + 1;
        ++instances;
        int32_t ids;
        // The gap is read even after the last instance, so the code that ends a strip is consumed;
        // out-of-band here closes the strip, not the region.
        if (!Int(p_.ds, kJbig2Iads, &ids) || instances >= count) break;
        // curS stands on the symbol's last column: a start of 10 with w = 5 became 14, and a gap
        // of 2 without sOffset starts the next symbol at 16.
        curS += int64_t(ids) + p_.sOffset;
      }
    }
    return region;
  }

 private:
  PdfJbig2Bitmap* Refine(const PdfJbig2Bitmap& symbol) {
    int32_t rdw, rdh, rdx, rdy;
    if (!Int(p_.rdw, kJbig2Iardw, &rdw) || !Int(p_.rdh, kJbig2Iardh, &rdh) || !Int(p_.rdx, kJbig2Iardx, &rdx) ||
        !Int(p_.rdy, kJbig2Iardy, &rdy))
      return nullptr;
    // With Huffman coding the refinement is an arithmetic-coded block of
    // RSIZE bytes; Huffman decoding goes on after it.
    int32_t size = -1;
    uint64_t start = 0;
    if (p_.huffman) {
      if (!p_.rsize || !c_->huffman.Decode(*p_.rsize, &size)) return nullptr;
      // start must be taken after the reset and before the arithmetic decoder begins, as it marks
      // the block's first byte.
      c_->huffman.Reset();
      start = c_->input->Position();
      c_->arith.Start();
    }
    Jbig2RefinementParams r;
    r.width = int64_t(symbol.width) + rdw;
    r.height = int64_t(symbol.height) + rdh;
    r.templ = p_.refTemplate;
    r.reference = &symbol;
    r.dx = int64_t(rdw >> 1) + rdx;
    r.dy = int64_t(rdh >> 1) + rdy;
    for (int k = 0; k < 2; ++k) {
      r.atX[k] = p_.refAtX[k];
      r.atY[k] = p_.refAtY[k];
    }
    PdfJbig2Bitmap* refined = Jbig2DecodeRefinement(c_, r);
    // The arithmetic decoder need not stop exactly at the block's end, so the input is set there
    // by the coded size.
    if (p_.huffman && size >= 0) c_->input->MoveTo(start + uint64_t(size));
    return refined;
  }

  PdfJbig2Coders* c_;
  const Jbig2TextParams& p_;
};

}  // namespace

PdfJbig2Bitmap* Jbig2DecodeText(PdfJbig2Coders* coders, const Jbig2TextParams& params) {
  TextDecoder decoder(coders, params);
  return decoder.Run();
}
