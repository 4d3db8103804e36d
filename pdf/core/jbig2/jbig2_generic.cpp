/*
 * Decodes generic and refinement regions into new bitmaps, from arithmetic or, for generic ones,
 * MMR coded data. The decode functions use the statistics and the coder as they find them, so the
 * caller resets and starts both first, as Jbig2ReadGenericRegion does. Bitmaps come from
 * Jbig2BitmapCreatePaid, which charges the stream's pixel budget. New pixels are 0, so the loops
 * only ever set black ones, and when the input starves the rows not yet reached stay white. Pixels
 * already decoded serve as context for the later ones.
 */
#include "pdf/core/jbig2/jbig2_generic.h"

#include <cstring>
#include <initializer_list>

#include "runtime/memory/heap.h"

namespace {

// Typical-prediction contexts (T.88 6.2.5.7 and 6.3.5.6).
constexpr uint32_t kGenericTypicalContext[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};
constexpr uint32_t kRefinementTypicalContext[2] = {0x0010, 0x0008};

// A null row stands for one above or below the bitmap and reads as 0, like the columns beyond
// either side. Column 10 is bit 5 of byte 1, counted from the low end.
inline uint32_t RowPixel(const uint8_t* row, int64_t x, int32_t width) {
  if (!row || x < 0 || x >= width) return 0;
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// ---- MMR (T.6 two-dimensional coding without one-dimensional rows) ----

// Pixels from coding[0] to coding[1], coding[2] to coding[3], ... are black.
void FillRuns(uint8_t* row, const int32_t* coding, int32_t count, int32_t width) {
  // Even entries start black runs and odd ones end them: {3, 7, 20} in a row of 20 blackens
  // columns 3 to 6. An entry without a partner is ignored. Clamping is needed because vertical
  // modes can place a change left of 0 or beyond the width.
  for (int32_t i = 0; i + 1 < count; i += 2) {
    int32_t from = coding[i] < 0 ? 0 : coding[i];
    int32_t to = coding[i + 1] > width ? width : coding[i + 1];
    for (int32_t x = from; x < to; ++x) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
  }
}

// Moves b1 past the reference changes at or left of a0.
inline void AdvanceReference(const int32_t* reference, int32_t* b1, int32_t a0, int32_t width) {
  while (reference[*b1] <= a0 && reference[*b1] < width) *b1 += 2;
}

// Each row is coded as its colour changes relative to those of the row above. a0 is the position
// reached, b1 the index of the next reference change of the opposite kind, and i the number of
// changes found, whose parity gives the current colour.
void DecodeMmr(PdfJbig2Coders* coders, PdfJbig2Bitmap* bitmap, int64_t dataLength) {
  PdfJbig2MmrDecoder& mmr = coders->mmr;
  mmr.Reset();
  const int32_t width = bitmap->width;
  // Changing elements of the coding and the reference line: at most width + 2
  // entries, with room for the closing ones. The lines start small and grow
  // with the changes the data really has, not with the width it claims.
  const int32_t entries = width + 4;
  constexpr int32_t kFirstEntries = 256;
  int32_t capacity = entries < kFirstEntries ? entries : kFirstEntries;
  auto* coding = static_cast<int32_t*>(MemAlloc(size_t(capacity) * sizeof(int32_t)));
  auto* reference = static_cast<int32_t*>(MemAlloc(size_t(capacity) * sizeof(int32_t)));
  if (coding && reference) {
    // The first row refers to an imaginary white row, which has no change before the width.
    coding[0] = width;
    coding[1] = width;
    int32_t codingCount = 2;
    bool ended = false;
    for (int32_t y = 0; y < bitmap->height && !ended; ++y) {
      int32_t r = 0;
      // Copies up to the first change at or beyond the width, since a right shift from the edge
      // can give width + 3. Two closing entries follow because pass mode reads b1 + 1 and
      // AdvanceReference moves in steps of two; with only one, either could run past the end.
      while (r < codingCount && coding[r] < width) {
        reference[r] = coding[r];
        ++r;
      }
      reference[r] = width;
      reference[r + 1] = width;
      // b1 is not advanced at the start of a row, so a reference change at column 0 still counts,
      // although a0 is 0 as well.
      int32_t b1 = 0;
      int32_t a0 = 0;
      int32_t i = 0;
      while (a0 < width) {
        // One pass adds up to two changes and the closing width adds a third, so index i + 2 must
        // exist. For a width of 1000 the capacity goes 256, 512, 1004.
        if (i + 2 >= capacity) {
          // A row holds at most width + 1 changes; more means bad data.
          int32_t grown = capacity * 2 < entries ? capacity * 2 : entries;
          const size_t bytes = size_t(grown) * sizeof(int32_t);
          // Each pointer is taken over as soon as its block has moved, so the frees at the end are
          // right even when the second block is refused.
          auto* c = grown > capacity ? static_cast<int32_t*>(MemRealloc(coding, bytes)) : nullptr;
          if (c) coding = c;
          auto* r2 = c ? static_cast<int32_t*>(MemRealloc(reference, bytes)) : nullptr;
          if (r2) reference = r2;
          if (!c || !r2) {
            ended = true;
            break;
          }
          capacity = grown;
        }
        // Needed for the loop to end: a pass code with no reference change left moves neither a0
        // nor i.
        if (coders->Starved()) {
          ended = true;
          break;
        }
        int32_t mode = mmr.DecodeMode();
        if (mode == kJbig2MmrNoMatch) {
          ended = true;
          break;
        }
        if (mode == kJbig2MmrPass) {
          if (reference[b1] < width) {
            a0 = reference[b1 + 1];
            b1 += 2;
          }
        } else if (mode == kJbig2MmrHorizontal) {
          // An even i means the current colour is white, so the white run comes first; with an odd
          // i the order is reversed. The sums are 64 bits wide and clamped to the width before
          // they are stored.
          bool blackFirst = i & 1;
          int64_t run1 = blackFirst ? mmr.DecodeBlackRun() : mmr.DecodeWhiteRun();
          int64_t run2 = blackFirst ? mmr.DecodeWhiteRun() : mmr.DecodeBlackRun();
          int64_t first = a0 + run1;
          int64_t second = first + run2;
          coding[i] = int32_t(first > width ? width : first);
          coding[i + 1] = int32_t(second > width ? width : second);
          a0 = coding[i + 1];
          i += 2;
          AdvanceReference(reference, &b1, a0, width);
        } else if (mode == kJbig2MmrVertical0) {
          // The change lies exactly under b1. The next one has the other colour, so b1 moves by
          // one, but never off the closing entries.
          coding[i++] = a0 = reference[b1];
          if (reference[b1] < width) ++b1;
        } else if (mode <= kJbig2MmrVerticalRight3) {
          int32_t shift = mode - kJbig2MmrVertical0;
          bool below = reference[b1] < width;
          coding[i++] = a0 = reference[b1] + shift;
          if (below) {
            ++b1;
            AdvanceReference(reference, &b1, a0, width);
          }
        } else {
          // A left shift may uncover a reference change already passed, so b1 steps back instead
          // of forward. With changes at 4, 7 and 9 and b1 at 9, a shift of 3 gives a0 = 6, and the
          // next change to use is the 7.
          int32_t shift = mode - kJbig2MmrVerticalRight3;
          coding[i++] = a0 = reference[b1] - shift;
          b1 = b1 > 0 ? b1 - 1 : b1 + 1;
          AdvanceReference(reference, &b1, a0, width);
        }
      }
      // The closing width ends a black run still open at the edge and stops the copy into the next
      // reference line.
      coding[i++] = width;
      codingCount = i;
      FillRuns(bitmap->Row(y), coding, codingCount, width);
    }
  }
  MemFree(coding);
  MemFree(reference);
  mmr.Finish(dataLength);
}

// ---- Arithmetic coding ----

// Context of the generic templates (T.88 6.2.5.3): the fixed pixels come from
// three row windows shifted along with x, the adaptive pixels are read where
// they are.
template <int Template>
void DecodeArithRows(PdfJbig2Coders* coders, PdfJbig2Bitmap* bitmap, const Jbig2GenericParams& params) {
  PdfJbig2ArithDecoder& arith = coders->arith;
  uint8_t* states = coders->generic.states;
  const int32_t width = bitmap->width;
  const int32_t height = bitmap->height;
  const int32_t* atX = params.atX;
  const int32_t* atY = params.atY;
  const int32_t adaptive = Template == 0 ? 4 : 1;
  // ltp carries over from row to row and each decoded bit toggles it: bits 1, 0, 1 copy two rows
  // and decode the third.
  int ltp = 0;
  for (int32_t y = 0; y < height; ++y) {
    if (coders->Starved()) return;
    uint8_t* row = bitmap->Row(y);
    if (params.typicalPrediction) {
      ltp ^= arith.DecodeBit(&states[kGenericTypicalContext[Template]]);
      if (ltp) {
        // Row 0 has nothing above it to copy and stays white.
        if (y > 0) std::memcpy(row, bitmap->Row(y - 1), size_t(bitmap->lineBytes));
        continue;
      }
    }
    const uint8_t* up1 = y >= 1 ? bitmap->Row(y - 1) : nullptr;
    const uint8_t* up2 = y >= 2 ? bitmap->Row(y - 2) : nullptr;
    const uint8_t* atRows[4];
    for (int32_t k = 0; k < adaptive; ++k) {
      int32_t ay = y + atY[k];
      // Adaptive rows outside the bitmap read as 0. A row or column not decoded yet is read from
      // the bitmap and is still 0 there.
      atRows[k] = (ay >= 0 && ay < height) ? bitmap->Row(ay) : nullptr;
    }
    // Windows: w2 row y-2, w1 row y-1, w0 row y, each ending at the pixel of
    // the template furthest right in that row.
    uint32_t w2 = 0, w1 = 0, w0 = 0;
    if (Template == 0) {
      w2 = RowPixel(up2, -1, width) << 2 | RowPixel(up2, 0, width) << 1 | RowPixel(up2, 1, width);
      w1 = RowPixel(up1, -2, width) << 4 | RowPixel(up1, -1, width) << 3 | RowPixel(up1, 0, width) << 2 |
           RowPixel(up1, 1, width) << 1 | RowPixel(up1, 2, width);
    } else if (Template == 1) {
      w2 = RowPixel(up2, 0, width) << 2 | RowPixel(up2, 1, width) << 1 | RowPixel(up2, 2, width);
      w1 = RowPixel(up1, 0, width) << 2 | RowPixel(up1, 1, width) << 1 | RowPixel(up1, 2, width);
    } else if (Template == 2) {
      w2 = RowPixel(up2, 0, width) << 1 | RowPixel(up2, 1, width);
      w1 = RowPixel(up1, 0, width) << 1 | RowPixel(up1, 1, width);
    } else {
      w1 = RowPixel(up1, 0, width) << 1 | RowPixel(up1, 1, width);
    }
    for (int32_t x = 0; x < width; ++x) {
      // Wide rows check for the end of the data as they go.
      constexpr int32_t kCheckEvery = 8192;
      // The first check falls on column 8191, so narrower rows rely on the check at the start of
      // each row.
      if ((x & (kCheckEvery - 1)) == kCheckEvery - 1 && coders->Starved()) return;
      uint32_t context;
      // The fields fill the context without gaps: template 0 uses bits 0 to 15, template 1 bits 0
      // to 12, templates 2 and 3 bits 0 to 9. These widths match kJbig2GenericContextBits, which
      // keeps the index inside states.
      if (Template == 0) {
        // w2: x-1..x+1, w1: x-2..x+2, w0: x-4..x-1
        context = RowPixel(atRows[3], x + atX[3], width) << 15 | w2 << 12 |
                  RowPixel(atRows[2], x + atX[2], width) << 11 | RowPixel(atRows[1], x + atX[1], width) << 10 |
                  w1 << 5 | RowPixel(atRows[0], x + atX[0], width) << 4 | w0;
      } else if (Template == 1) {
        // w2: x-1..x+2, w1: x-2..x+2, w0: x-3..x-1
        context = w2 << 9 | w1 << 4 | RowPixel(atRows[0], x + atX[0], width) << 3 | w0;
      } else if (Template == 2) {
        // w2: x-1..x+1, w1: x-2..x+1, w0: x-2..x-1
        context = w2 << 7 | w1 << 3 | RowPixel(atRows[0], x + atX[0], width) << 2 | w0;
      } else {
        // w1: x-3..x+1, w0: x-4..x-1
        context = w1 << 5 | RowPixel(atRows[0], x + atX[0], width) << 4 | w0;
      }
      uint32_t pixel = 0;
      // A skipped pixel takes no bit from the coder and enters the window as 0.
      if (!params.skip || !params.skip->GetPixel(x, y)) {
        pixel = uint32_t(arith.DecodeBit(&states[context]));
        if (pixel) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
      }
      // Moves the windows on to x + 1: each takes in the pixel that becomes its rightmost, and the
      // mask drops the one that falls out on the left.
      if (Template == 0) {
        w2 = (w2 << 1 | RowPixel(up2, x + 2, width)) & 0x07;
        w1 = (w1 << 1 | RowPixel(up1, x + 3, width)) & 0x1F;
        w0 = (w0 << 1 | pixel) & 0x0F;
      } else if (Template == 1) {
        w2 = (w2 << 1 | RowPixel(up2, x + 3, width)) & 0x0F;
        w1 = (w1 << 1 | RowPixel(up1, x + 3, width)) & 0x1F;
        w0 = (w0 << 1 | pixel) & 0x07;
      } else if (Template == 2) {
        w2 = (w2 << 1 | RowPixel(up2, x + 2, width)) & 0x07;
        w1 = (w1 << 1 | RowPixel(up1, x + 2, width)) & 0x0F;
        w0 = (w0 << 1 | pixel) & 0x03;
      } else {
        w1 = (w1 << 1 | RowPixel(up1, x + 2, width)) & 0x1F;
        w0 = (w0 << 1 | pixel) & 0x0F;
      }
    }
  }
}

}  // namespace

PdfJbig2Bitmap* Jbig2BitmapCreatePaid(PdfJbig2Coders* coders, int64_t w, int64_t h) {
  // The size check runs first, so the product is at most 2^28 and a refused size costs no budget.
  // An empty bitmap costs nothing either.
  if (w > 0 && h > 0 && (!Jbig2SizeAcceptable(w, h) || !coders->Spend(uint64_t(w) * uint64_t(h)))) return nullptr;
  return Jbig2BitmapCreate(w, h);
}

PdfJbig2Bitmap* Jbig2DecodeGeneric(PdfJbig2Coders* coders, const Jbig2GenericParams& params) {
  PdfJbig2Bitmap* bitmap = Jbig2BitmapCreatePaid(coders, params.width, params.height);
  if (!bitmap || !bitmap->data) return bitmap;
  if (params.mmr) {
    DecodeMmr(coders, bitmap, params.mmrDataLength);
    return bitmap;
  }
  // The statistics must be of the size this template indexes; otherwise the bitmap comes back
  // blank instead of reading past the block.
  if (!coders->generic.states || coders->generic.bits != kJbig2GenericContextBits[params.templ & 3]) return bitmap;
  switch (params.templ & 3) {
    case 0: DecodeArithRows<0>(coders, bitmap, params); break;
    case 1: DecodeArithRows<1>(coders, bitmap, params); break;
    case 2: DecodeArithRows<2>(coders, bitmap, params); break;
    default: DecodeArithRows<3>(coders, bitmap, params); break;
  }
  return bitmap;
}

// ---- Refinement (T.88 6.3.5.3) ----

PdfJbig2Bitmap* Jbig2DecodeRefinement(PdfJbig2Coders* coders, const Jbig2RefinementParams& params) {
  PdfJbig2Bitmap* bitmap = Jbig2BitmapCreatePaid(coders, params.width, params.height);
  if (!bitmap || !bitmap->data || !params.reference) return bitmap;
  const int32_t templ = params.templ & 1;
  if (!coders->refinement.states || coders->refinement.bits != kJbig2RefinementContextBits[templ]) return bitmap;
  PdfJbig2ArithDecoder& arith = coders->arith;
  uint8_t* states = coders->refinement.states;
  const PdfJbig2Bitmap& ref = *params.reference;
  // Another view of the bitmap being written, so context reads see the pixels set a moment before.
  const PdfJbig2Bitmap& out = *bitmap;
  const int32_t outWidth = bitmap->width, refWidth = ref.width;
  auto rowOf = [](const PdfJbig2Bitmap& b, int64_t y) -> const uint8_t* {
    return (y >= 0 && y < b.height) ? b.Row(int32_t(y)) : nullptr;
  };
  int ltp = 0;
  for (int32_t y = 0; y < bitmap->height; ++y) {
    if (coders->Starved()) break;
    if (params.typicalPrediction) ltp ^= arith.DecodeBit(&states[kRefinementTypicalContext[templ]]);
    // The reference lies at an offset of (dx, dy): output pixel (x, y) corresponds to reference
    // pixel (x - dx, y - dy).
    const int64_t ry = y - params.dy;
    // The rows the template reads, null outside the bitmaps.
    const uint8_t* out0 = rowOf(out, y);
    const uint8_t* out1 = rowOf(out, int64_t(y) - 1);
    const uint8_t* outAt = rowOf(out, int64_t(y) + params.atY[0]);
    const uint8_t* ref0 = rowOf(ref, ry);
    const uint8_t* refUp = rowOf(ref, ry - 1);
    const uint8_t* refDown = rowOf(ref, ry + 1);
    const uint8_t* refAt = rowOf(ref, ry + params.atY[1]);
    for (int32_t x = 0; x < outWidth; ++x) {
      if (coders->Starved()) break;
      const int64_t rx = x - params.dx;
      // While ltp is set, a pixel whose nine reference neighbours all agree takes their value
      // without using a bit. The others are decoded as usual, so the coder stays in step.
      if (ltp) {
        uint32_t first = RowPixel(refUp, rx - 1, refWidth);
        bool same = true;
        for (const uint8_t* row : {refUp, ref0, refDown})
          for (int32_t i = -1; i <= 1 && same; ++i) same = RowPixel(row, rx + i, refWidth) == first;
        if (same) {
          if (first) bitmap->SetPixel(x, y);
          continue;
        }
      }
      uint32_t context;
      // Template 0 fills bits 0 to 12 and template 1 bits 0 to 9, in line with the size checked
      // above. Only template 0 uses the adaptive pixels.
      if (templ == 0) {
        context = RowPixel(out0, x - 1, outWidth) | RowPixel(out1, x + 1, outWidth) << 1 |
                  RowPixel(out1, x, outWidth) << 2 | RowPixel(outAt, x + params.atX[0], outWidth) << 3 |
                  RowPixel(refDown, rx + 1, refWidth) << 4 | RowPixel(refDown, rx, refWidth) << 5 |
                  RowPixel(refDown, rx - 1, refWidth) << 6 | RowPixel(ref0, rx + 1, refWidth) << 7 |
                  RowPixel(ref0, rx, refWidth) << 8 | RowPixel(ref0, rx - 1, refWidth) << 9 |
                  RowPixel(refUp, rx + 1, refWidth) << 10 | RowPixel(refUp, rx, refWidth) << 11 |
                  RowPixel(refAt, rx + params.atX[1], refWidth) << 12;
      } else {
        context = RowPixel(out0, x - 1, outWidth) | RowPixel(out1, x + 1, outWidth) << 1 |
                  RowPixel(out1, x, outWidth) << 2 | RowPixel(out1, x - 1, outWidth) << 3 |
                  RowPixel(refDown, rx + 1, refWidth) << 4 | RowPixel(refDown, rx, refWidth) << 5 |
                  RowPixel(ref0, rx + 1, refWidth) << 6 | RowPixel(ref0, rx, refWidth) << 7 |
                  RowPixel(ref0, rx - 1, refWidth) << 8 | RowPixel(refUp, rx, refWidth) << 9;
      }
      if (arith.DecodeBit(&states[context])) bitmap->SetPixel(x, y);
    }
  }
  return bitmap;
}

// ---- Segments ----

PdfJbig2Bitmap* Jbig2ReadGenericRegion(PdfJbig2Coders* coders, uint32_t dataLength, Jbig2RegionInfo* info) {
  Jbig2Input* in = coders->input;
  uint32_t flags;
  if (!Jbig2ReadRegionInfo(in, info) || !in->ReadU8(&flags)) return nullptr;
  Jbig2GenericParams g;
  g.mmr = flags & 1;
  g.templ = int32_t(flags >> 1) & 3;
  g.typicalPrediction = flags & 8;
  g.width = info->width;
  g.height = info->height;
  if (!g.mmr) {
    // The adaptive offsets must be read before Start, since the coded data begins right behind
    // them.
    for (int32_t k = 0; k < (g.templ == 0 ? 4 : 1); ++k)
      if (!in->ReadS8(&g.atX[k]) || !in->ReadS8(&g.atY[k])) return nullptr;
    if (!coders->ResetGenericStats(g.templ)) return nullptr;
    coders->arith.Start();
  } else {
    constexpr uint32_t kFieldBytes = 18;  // region information and flags
    g.mmrDataLength = dataLength == kJbig2UnknownLength ? -1 : dataLength >= kFieldBytes ? dataLength - kFieldBytes : 0;
  }
  return Jbig2DecodeGeneric(coders, g);
}

// Reads the fields only. The reference, the statistics and the start of the coder are left to the
// caller, which first has to find out what is being refined.
bool Jbig2ReadRefinementFields(Jbig2Input* input, Jbig2RegionInfo* info, Jbig2RefinementParams* params) {
  uint32_t flags;
  if (!Jbig2ReadRegionInfo(input, info) || !input->ReadU8(&flags)) return false;
  params->templ = int32_t(flags & 1);
  params->typicalPrediction = flags & 2;
  params->width = info->width;
  params->height = info->height;
  if (params->templ == 0) {
    for (int k = 0; k < 2; ++k)
      if (!input->ReadS8(&params->atX[k]) || !input->ReadS8(&params->atY[k])) return false;
  }
  return true;
}
