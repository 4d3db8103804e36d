#pragma once
// BitmapHolder: one cell that owns a DibImage (null when empty). The page
// renderer and the view controller keep their bitmaps in holders.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"

struct BitmapHolder {
  DibImage* dib;
};

void BitmapHolderInit(BitmapHolder* holder);
// Frees the held image, if any, and empties the holder.
void BitmapFree(BitmapHolder* holder);
// Stores a new 16-bit width x height image (the previous content is not
// freed); 1 when it could be made, else 0 with the holder empty.
int BitmapCreate(BitmapHolder* holder, int32_t width, int32_t height);
// BitmapCreate at the engine's current screen size.
int BitmapCreateScreen(BitmapHolder* holder);
// biWidth and biHeight of the held image; 0 and 0 when empty.
void BitmapGetSize(const BitmapHolder* holder, int32_t* width, int32_t* height);
// Pixel address of the held image (null when empty).
uint8_t* BitmapGetBits(const BitmapHolder* holder);

// Copies the whole 16-bit source onto the 16-bit destination with its
// top-left corner at (x, y), clipped to the destination, skipping source
// pixels equal to key. Nothing unless both hold 16-bit images with pixels.
void DibBlitKeyed(BitmapHolder* dst, const BitmapHolder* src, int32_t x, int32_t y, uint16_t key);
