#pragma once
// Image data that already is a bitmap: the page-model devices hand the page
// finished bitmaps (16-bit pictures, 1-bit glyphs and masks), which are
// drawn from their bytes without decoding.
struct DibImage;
class ImageData;

// The data as a bitmap of its own: a whole 40-byte-header DIB of 1, 4, 8 or
// 16 bits whose palette, masks and rows lie inside the data; null otherwise.
const DibImage* ImageDataBitmap(const ImageData* data);
