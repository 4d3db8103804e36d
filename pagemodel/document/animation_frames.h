#pragma once
// The frames of a GIF animation as image data of a page: each frame composed
// onto the animation's logical screen in order (restore-to-background
// disposal honoured), stored as a 16-bit bitmap of the stored size with its
// delay and place. Picture documents and pictures on word-processing pages
// both show animations this way.
#include <cstdint>

class PageModelPage;
struct GifAnimation;

struct AnimationStore {
  int32_t width, height;      // stored size in pixels
  uint32_t background;        // 0xRRGGBB the logical screen starts as
  int32_t dpiX, dpiY;         // for the frames' places in document units
  void (*eachFrame)();        // called before each frame (progress, yield), may be null
};

// The logical screen's size, or the first frame's when the screen has none;
// false when neither has a size.
bool AnimationScreenSize(const GifAnimation* anim, int32_t* width, int32_t* height);

// Appends the composed frames to page's image data: the number stored (0
// when the first could not be; memory running out later keeps those made).
// The first appended frame's index is the page's image count before.
int32_t PageAddAnimationFrames(PageModelPage* page, const GifAnimation* anim, const AnimationStore& store);
