#pragma once
// The decoders and context statistics that the JBIG2 procedures share, all
// reading one input.
#include <cstdint>

#include "pdf/core/jbig2/jbig2_arith.h"
#include "pdf/core/jbig2/jbig2_huffman.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/jbig2/jbig2_mmr.h"

// The thirteen integer procedures of T.88 Annex A.
enum Jbig2IntegerProcedure : int32_t {
  kJbig2Iadh,
  kJbig2Iadw,
  kJbig2Iaex,
  kJbig2Iaai,
  kJbig2Iadt,
  kJbig2Iait,
  kJbig2Iafs,
  kJbig2Iads,
  kJbig2Iardx,
  kJbig2Iardy,
  kJbig2Iardw,
  kJbig2Iardh,
  kJbig2Iari,
  kJbig2IntegerProcedures,
};

// Context bits of the generic templates 0-3 and the refinement templates 0-1.
constexpr int32_t kJbig2GenericContextBits[4] = {16, 13, 10, 10};
constexpr int32_t kJbig2RefinementContextBits[2] = {13, 10};

// Pixels one stream may decode in all (eight 2^27-pixel pages).
constexpr uint64_t kJbig2PixelBudget = uint64_t(1) << 30;

struct PdfJbig2Coders {
  void SetInput(Jbig2Input* in) {
    input = in;
    arith.SetInput(in);
    huffman.SetInput(in);
    mmr.SetInput(in);
  }
  bool Starved() const { return input->Starved(); }
  // The thirteen integer statistics and IAID for symbol numbers of
  // codeLength bits; false when the heap refused a block.
  bool ResetIntegerStats(int32_t codeLength);
  bool ResetGenericStats(int32_t templ) { return generic.Reset(kJbig2GenericContextBits[templ & 3]); }
  bool ResetRefinementStats(int32_t templ) { return refinement.Reset(kJbig2RefinementContextBits[templ & 1]); }
  // Takes pixels from the decoding budget; false (nothing taken) when the
  // budget cannot pay for them.
  bool Spend(uint64_t pixels) {
    if (pixels > pixelBudget) return false;
    pixelBudget -= pixels;
    return true;
  }

  Jbig2Input* input = nullptr;
  // Pixels that the region, symbol and pattern procedures may still decode
  // for this stream: bounds the work and the memory of stored segments.
  uint64_t pixelBudget = kJbig2PixelBudget;
  PdfJbig2ArithDecoder arith;
  PdfJbig2HuffmanDecoder huffman;
  PdfJbig2MmrDecoder mmr;
  PdfJbig2ContextStates generic;
  PdfJbig2ContextStates refinement;
  PdfJbig2ContextStates integers[kJbig2IntegerProcedures];
  PdfJbig2ContextStates iaid;
};
