#pragma once
// An image's soft mask ("SMask", a grey image of its own size or another)
// applied to the image's 16-bit bitmap. The page model's pictures carry no
// alpha, and a transparent colour fringes wherever the view scales the
// picture, so the picture is laid on the paper: each sample is mixed with
// white by the mask's coverage (a shadow stays a shadow, the clear
// surround becomes paper instead of the black of the samples under it).
#include <cstdint>

struct DibImage;
class PdfStream;

// dib: the image as drawn, before any turn; its rows run from the image's
// last line when flipped, its columns from the last sample when
// rightToLeft. False when the image has no usable mask (nothing changed):
// none, not a stream, a side below 1 or above 65,536, a depth other than
// 1, 2, 4 or 8.
bool PdfApplySoftMask(DibImage* dib, PdfStream* image, bool rightToLeft, bool flipped);
