// How far a picture must shrink for the engine heap, and fitting into a box.
#include "graphics/codecs/image_front_end.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kClassMask = 0xFFF;
constexpr int32_t kMegabyte = 1048576;
constexpr int32_t kSmallestSide = 176;

struct LimitStep {
  int32_t megabytes;
  int32_t side;
};

// Highest step first; the first whose size the heap reaches decides.
constexpr LimitStep kPdfSteps[] = {{20, 1400}, {12, 800}, {8, 480}, {5, 320}, {2, 240}};
constexpr LimitStep kOfficeSteps[] = {{12, 800}, {8, 480}, {5, 320}, {2, 240}};
constexpr LimitStep kPictureSteps[] = {{11, 1280}, {7, 800}, {4, 640}, {2, 360}};
constexpr LimitStep kOtherSteps[] = {{10, 640}, {5, 320}, {2, 240}};

// Steps must run from the largest heap down, since the first match wins: with kPdfSteps a 13 MB
// heap fails 20 and stops at 12, giving side 800. A heap below the last step gets 176.
template <size_t N>
int32_t SideFor(const LimitStep (&steps)[N], int32_t megabytes) {
  for (const LimitStep& s : steps)
    if (megabytes >= s.megabytes) return s.side;
  return kSmallestSide;
}

}  // namespace

double ImageDecodeScaleLimit(int32_t width, int32_t height, int32_t documentClass, int32_t type) {
  if (width < 1 || height < 1 || type == kImageAnimatedGif) return 1.0;
  // Integer division drops the part megabyte, so a heap just under 8 MB counts as 7 and takes the
  // lower step.
  const int32_t megabytes = MemTotalSize() / kMegabyte;
  int32_t side;
  switch (documentClass & kClassMask) {
    case 8: side = SideFor(kPdfSteps, megabytes); break;
    case 1:
    case 2:
    case 4:
    case 64: side = SideFor(kOfficeSteps, megabytes); break;
    case 16: side = SideFor(kPictureSteps, megabytes); break;
    default: side = SideFor(kOtherSteps, megabytes); break;
  }
  // The side that exceeds the limit most decides: 1600 x 2400 with side 480 gives 0.3 and 0.2, so
  // 0.2 is returned.
  double s = 1.0;
  if (width >= side) s = double(side) / width;
  if (height >= side) s = s < double(side) / height ? s : double(side) / height;
  return s < 1.0 ? s : 1.0;
}

void ImageFitScale(ImageSize* out, int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight) {
  if (!out) return;
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) {
    *out = {boxWidth, boxHeight};
    return;
  }
  // The relatively wider picture fills the box width: 400 x 300 into 200 x 200 gives 200 x 150.
  // The products are 64-bit so that they cannot overflow before the truncating division.
  if (float(width) / float(height) > float(boxWidth) / float(boxHeight))
    *out = {boxWidth, int32_t(int64_t(height) * boxWidth / width)};
  else
    *out = {int32_t(int64_t(width) * boxHeight / height), boxHeight};
}
