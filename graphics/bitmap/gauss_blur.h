#pragma once
// Gaussian kernel, separable blur and unsharp mask over 16-bit pictures.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

struct GaussKernel {
  int32_t maxSize;   // 51 after GaussKernelInit
  int32_t* weights;  // size integer weights (engine heap), or null
  int32_t sum;
  int32_t size;  // odd, or 0 when not built
};

constexpr int32_t kGaussMaxSize = 51;

void GaussKernelInit(GaussKernel* kernel);
void GaussKernelFree(GaussKernel* kernel);
// Builds floor(sigma * 5 + 1.5) | 1 weights, the outermost 1; 1, or 0 when
// that is more than the maximum size (or sigma is not a number). Sigma
// below 0.1 gives the single weight 1.
int GaussKernelBuild(GaussKernel* kernel, float sigma);

// One one-dimensional convolution of a 16-bit source into a 16-bit
// destination of the same size (they may be the same bitmap: later
// positions then read the values already written). key: a ready pixel or a
// packed colour; pixels that were the key keep it (negative: none). 1, or 0
// for a missing or mismatched bitmap or a kernel of one weight or none.
int BlurPass(const GaussKernel* kernel, DibImage* dst, const DibImage* src, ColourKey key,
             bool horizontal);
// Builds the kernel, blurs horizontally from the picture into the result and
// vertically within the result. The result is a new bitmap when newBitmap
// is set, else the picture itself. Null when the kernel cannot be built or a
// pass fails (a new result is freed then).
DibImage* GaussianBlur(GaussKernel* kernel, DibImage* picture, float sigma, bool newBitmap,
                       ColourKey key);
// A new sharpened bitmap: per channel (a * picture - f * blurred) / 10000
// with f = amount * 10000 and a = f + 10000, clamped; key pixels keep the
// blurred value. Null when the blur fails.
DibImage* UnsharpMask(GaussKernel* kernel, DibImage* picture, float sigma, float amount,
                      ColourKey key);
