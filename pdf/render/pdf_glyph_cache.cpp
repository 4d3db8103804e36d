/*
 * Draws glyphs as 1-bit image records on a page while rendering and storing as little as possible.
 * A draw first searches the engine's reuse table, where a hit only adds a record that points at an
 * image already on the page. Otherwise the instance's cache supplies the bitmap, from a slot or
 * through the render callback; it becomes an inverted 1-bit image, and an equal image from another
 * phase is shared before a new one is added. Table entries hold image indexes of a single page, so
 * a table is emptied when the page changes. Slot pixels stay the property of the cache, while
 * temporary bitmaps are freed by whoever asked for them.
 */
#include "pdf/render/pdf_glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/bitmap/dib_image.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_page_model_device.h"
#include "runtime/memory/heap.h"

PdfGlyphReuseTable g_PdfType1GlyphReuse;
PdfGlyphReuseTable g_PdfFreeTypeGlyphReuse;

namespace {

// Upper slot sizes in bytes for 8, 4 and 2 sets. With 8 ways the slots of each of these classes
// take at most 16 KB, for example 8 sets * 8 ways * 256 bytes.
constexpr int32_t kSmallSlot = 256, kMediumSlot = 512, kLargeSlot = 1024;
// A slot beyond this is not kept: such glyphs are rendered each time.
constexpr int64_t kMaxSlotBytes = 1 << 18;
// Two palette entries of four bytes: the ink first, then the transparent one.
constexpr int32_t kPaletteBytes = 8;
constexpr ColourKey kGlyphTransparent = ColourKey(0x80000001u);
// The image record stores its index as int16_t, so a larger index would turn negative there.
constexpr int32_t kMaxImageIndex = 0x7FFF;
constexpr uint8_t kGreyThreshold = 128;
constexpr int64_t kTwipsPerPixel = 15;  // PixelsToTwips

// Light ink by the usual luma weights (0.299, 0.587, 0.114 in 1/1000).
bool InkIsLight(int32_t red, int32_t green, int32_t blue) { return 299 * red + 587 * green + 114 * blue > 128000; }

// Makes every way younger than the given age one step older and leaves way hit alone; the caller
// then sets that way to age 0. The ages in a set thus stay a permutation of 0 to ways - 1, which
// the search for the oldest way relies on. With ages 0, 1, 2, 3 and a hit on the third way, below
// is 2 and the result is 1, 2, 0, 3.
void Age(PdfGlyphCache* c, PdfGlyphTag* set, int32_t hit, uint16_t below) {
  for (int32_t w = 0; w < c->ways; ++w) {
    if (w == hit) continue;
    uint16_t age = set[w].validAge & kPdfGlyphTagAge;
    if (age < below) set[w].validAge = uint16_t((set[w].validAge & kPdfGlyphTagValid) | (age + 1));
  }
}

// Packs the rows to rowBytes each, dropping the padding of the source pitch. A bitmap without
// pixels gives zeroed rows, so a reused slot does not show its former glyph.
void CopyRows(uint8_t* dst, int32_t rowBytes, const PdfGlyphBitmap& b) {
  for (int32_t row = 0; row < b.height; ++row) {
    uint8_t* to = dst + int64_t(row) * rowBytes;
    if (b.pixels)
      std::memcpy(to, b.pixels + int64_t(row) * b.pitch, size_t(rowBytes));
    else
      std::memset(to, 0, size_t(rowBytes));
  }
}

void ResetTable(PdfGlyphReuseTable* t, const PageModelPage* page) {
  t->count = 0;
  t->next = 0;
  t->page = page;
}

// Fills the table as a ring: once all 256 places are taken, the oldest entry is overwritten. An
// overwritten entry costs at most another image later, since records refer to the page's image and
// not to the table.
void Remember(PdfGlyphReuseTable* table, const PdfGlyphReuseEntry& entry) {
  table->entries[table->next] = entry;
  table->next = (table->next + 1) % kPdfGlyphReuseEntries;
  if (table->count < kPdfGlyphReuseEntries) ++table->count;
}

// The glyph's rows as the page's 1-bit image holds them: inverted (ink
// takes palette entry 0), bits in order, the bits past the width transparent.
void ImageRows(const PdfGlyphDraw* g, const PdfCachedGlyph& glyph, int32_t width, int32_t height, int32_t rowBytes,
               uint8_t* bits) {
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* in = glyph.pixels + int64_t(row) * glyph.rowBytes;
    uint8_t* out = bits + int64_t(row) * rowBytes;
    if (g->cache->antiAlias) {
      // Grey glyphs reach the page as 1-bit images: half ink or more is ink.
      std::memset(out, 0, size_t(rowBytes));
      for (int32_t col = 0; col < width; ++col)
        if (in[col] >= kGreyThreshold) out[col >> 3] = uint8_t(out[col >> 3] | (0x80 >> (col & 7)));
      for (int32_t i = 0; i < rowBytes; ++i) out[i] = uint8_t(~out[i]);
      continue;
    }
    for (int32_t i = 0; i < rowBytes; ++i) out[i] = uint8_t(~(g->reverseBits ? PdfGlyphReverseBits(in[i]) : in[i]));
  }
  // Sets the unused low bits of each row's last byte. A width of 10 takes 2 bytes and leaves 6
  // spare bits, so the mask is 0x3F.
  if (int32_t spare = rowBytes * 8 - width)
    for (int32_t row = 0; row < height; ++row) bits[int64_t(row) * rowBytes + rowBytes - 1] |= uint8_t((1 << spare) - 1);
}

// Rows up to this size are first built aside, so that a phase whose pixels
// come out as another phase's shares that phase's image.
constexpr size_t kShareableBytes = 2048;

}  // namespace

// Swaps the nibbles, then the bit pairs in each nibble, then the neighbouring bits: 0x13 becomes
// 0x31, 0xC4 and finally 0xC8.
uint8_t PdfGlyphReverseBits(uint8_t b) {
  b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Rounds to the nearest step first and splits afterwards, so the step stays within 0 to steps - 1
// and a round-up carries into the pixel. With 4 steps, 2.9 becomes step 12, which is pixel 3 and
// step 0; -0.3 becomes step -1, which is pixel -1 and step 3.
void PdfGlyphPlace(double v, int32_t steps, int32_t* pixel, int32_t* step) {
  // Far positions saturate (their glyphs are clipped away); NaN is 0.
  const double limit = 1e9 * steps;
  double q = std::floor(v * steps + 0.5);
  // The negated comparison also catches NaN, for which every ordered comparison is false.
  if (!(q > -limit)) q = q != q ? 0 : -limit;
  if (q > limit) q = limit;
  double whole = std::floor(q / steps);
  *pixel = int32_t(whole);
  *step = int32_t(q - whole * steps);
}

void PdfGlyphSplit(double v, int32_t* pixel, double* fraction) {
  constexpr double kFar = 1e9;
  // Written as a negation so that NaN takes this branch too; converting it or a far value to
  // int32_t would be undefined.
  if (!(v > -kFar && v < kFar)) {
    *pixel = v > 0 ? int32_t(kFar) : v != v ? 0 : -int32_t(kFar);
    *fraction = 0;
    return;
  }
  const double whole = std::floor(v);
  *pixel = int32_t(whole);
  *fraction = v - whole;
}

int32_t PdfGlyphRowBytes(int32_t width, int32_t antiAlias) { return antiAlias ? width : (width + 7) / 8; }

// Overwrites the whole struct without freeing anything, so a cache that already holds memory must
// go through PdfGlyphCacheDestroy first.
bool PdfGlyphCacheInit(PdfGlyphCache* c, int32_t slotWidth, int32_t slotHeight, int32_t antiAlias) {
  *c = PdfGlyphCache();
  c->antiAlias = antiAlias;
  c->slotWidth = slotWidth > 0 ? slotWidth : 0;
  c->slotHeight = slotHeight > 0 ? slotHeight : 0;
  int64_t size = int64_t(c->slotHeight) * PdfGlyphRowBytes(c->slotWidth, antiAlias);
  // This counts as success: with no sets, every lookup renders into a temporary block.
  if (size > kMaxSlotBytes) {
    c->slotWidth = c->slotHeight = 0;
    return true;
  }
  c->slotSize = int32_t(size);
  // The number of sets is a power of two, because the lookup picks a set by masking with sets - 1.
  c->sets = c->slotSize <= kSmallSlot ? 8 : c->slotSize <= kMediumSlot ? 4 : c->slotSize <= kLargeSlot ? 2 : 1;
  int32_t slots = c->sets * c->ways;
  c->tags = static_cast<PdfGlyphTag*>(MemAlloc(sizeof(PdfGlyphTag) * size_t(slots)));
  // The extra byte keeps the request above zero when the box is empty and slotSize is 0.
  c->data = static_cast<uint8_t*>(MemAlloc(size_t(c->slotSize) * size_t(slots) + 1));
  if (!c->tags || !c->data) {
    PdfGlyphCacheDestroy(c);
    return false;
  }
  // No tag is valid yet, but the ages already run from 0 to 7 in each set. The first miss
  // therefore finds way 7 as the oldest, the next one way 6, and all ways fill before a valid
  // glyph is evicted.
  for (int32_t i = 0; i < slots; ++i) c->tags[i] = {0, uint16_t(i % c->ways), 0, 0, 0, 0, 0};
  return true;
}

void PdfGlyphCacheDestroy(PdfGlyphCache* c) {
  MemFree(c->data);
  MemFree(c->tags);
  c->data = nullptr;
  c->tags = nullptr;
  c->sets = 0;
}

PdfGlyphCacheCounts g_PdfGlyphCacheCounts;

// Returns the glyph for a code and phase, rendering it on a miss. Pixels with temporary 0 lie in a
// slot, which a later miss in the same set may overwrite, so use them before looking up again.
// Pixels with temporary 1 belong to the caller.
bool PdfGlyphCacheLookup(PdfGlyphCache* c, uint32_t code, uint32_t unicode, PdfGlyphPhase phase,
                         PdfGlyphRenderFn render, void* instance, PdfCachedGlyph* out) {
  ++g_PdfGlyphCacheCounts.lookups;
  // The phases of one code spread over the sets.
  const int32_t set = c->sets > 0 ? int32_t((code + phase) & uint32_t(c->sets - 1)) : 0;
  if (c->sets > 0) {
    PdfGlyphTag* tags = c->tags + set * c->ways;
    for (int32_t w = 0; w < c->ways; ++w) {
      PdfGlyphTag& t = tags[w];
      if (!(t.validAge & kPdfGlyphTagValid) || t.code != code || t.phase != phase) continue;
      Age(c, tags, w, t.validAge & kPdfGlyphTagAge);
      t.validAge = kPdfGlyphTagValid;
      ++g_PdfGlyphCacheCounts.hits;
      *out = {c->data + int64_t(set * c->ways + w) * c->slotSize, PdfGlyphRowBytes(t.width, c->antiAlias),
              t.xOffset, t.yOffset, t.width, t.height, 0};
      return true;
    }
  }
  PdfGlyphBitmap b;
  // The render comes before any tag changes, so a failed or empty glyph leaves the set as it was.
  // It is not remembered either, and the next lookup calls render again.
  if (!render(instance, code, unicode, phase, &b) || b.width <= 0 || b.height <= 0) return false;
  int32_t rowBytes = PdfGlyphRowBytes(b.width, c->antiAlias);
  if (c->sets > 0 && b.width <= c->slotWidth && b.height <= c->slotHeight) {
    PdfGlyphTag* tags = c->tags + set * c->ways;
    int32_t oldest = 0;
    for (int32_t w = 0; w < c->ways; ++w)
      if ((tags[w].validAge & kPdfGlyphTagAge) == c->ways - 1) oldest = w;
    // The limit lies above every real age, so all other ways grow older and the evicted way can
    // restart at 0.
    Age(c, tags, oldest, kPdfGlyphTagAge);
    tags[oldest] = {code, kPdfGlyphTagValid, phase, b.xOffset, b.yOffset, b.width, b.height};
    uint8_t* slot = c->data + int64_t(set * c->ways + oldest) * c->slotSize;
    CopyRows(slot, rowBytes, b);
    *out = {slot, rowBytes, b.xOffset, b.yOffset, b.width, b.height, 0};
    return true;
  }
  auto* block = static_cast<uint8_t*>(MemAlloc(size_t(rowBytes) * size_t(b.height)));
  if (!block) return false;
  CopyRows(block, rowBytes, b);
  *out = {block, rowBytes, b.xOffset, b.yOffset, b.width, b.height, 1};
  return true;
}

// The check in PdfGlyphDrawChar compares page addresses only, so a new page placed at a former
// page's address is told apart only by this reset.
void PdfGlyphReuseTablesReset() {
  ResetTable(&g_PdfType1GlyphReuse, nullptr);
  ResetTable(&g_PdfFreeTypeGlyphReuse, nullptr);
}

int32_t PdfGlyphDrawChar(const PdfGlyphDraw* g, PdfPageModelDevice* device, PdfGraphicsState* state,
                         int32_t clipWidth, int32_t clipHeight, int32_t x, int32_t y, int32_t red, int32_t green,
                         int32_t blue, uint32_t code, uint32_t unicode, int32_t halfSize, PdfGlyphPhase phase,
                         double fractionX, double fractionY) {
  PageModelPage* page = device->GetCurrentPage();
  if (!page) return 0;
  PdfRgb rgb = {0, 0, 0};
  // The reuse key takes its colour from the state, while the palette below takes the byte
  // arguments; both have to describe the same colour for an entry to fit.
  if (state->fillColorSpace) state->fillColorSpace->GetRgb(&state->fillColor, &rgb);
  PdfGlyphReuseTable* table = g->reuse;
  // Image indexes belong to one page: another page starts the table afresh.
  if (table->page != page) ResetTable(table, page);

  const PdfGlyphReuseEntry* hit = nullptr;
  for (int32_t i = 0; i < table->count; ++i) {
    const PdfGlyphReuseEntry& e = table->entries[i];
    if (e.code == code && e.phase == phase && e.fontKey == g->fontKey && e.pixelSize == g->pixelSize && e.red == rgb.r &&
        e.green == rgb.g && e.blue == rgb.b) {
      hit = &e;
      break;
    }
  }
  ++g_PdfGlyphCacheCounts.reuseLookups;
  if (hit) ++g_PdfGlyphCacheCounts.reuseHits;
  PdfCachedGlyph glyph = {nullptr, 0, 0, 0, 0, 0, 0};
  int32_t xOffset, yOffset, width, height;
  if (hit) {
    xOffset = hit->xOffset;
    yOffset = hit->yOffset;
    width = hit->width;
    height = hit->height;
  } else {
    // The new image's index will equal the present count, so a count of 32767 still fits and 32768
    // is refused.
    if (PageImageCount(page) > uint32_t(kMaxImageIndex)) return 0;
    if (!PdfGlyphCacheLookup(g->cache, code, unicode, phase, g->render, g->instance, &glyph)) return 0;
    if (!glyph.pixels || glyph.width == 0 || glyph.height == 0) {
      if (glyph.temporary) MemFree(glyph.pixels);
      return 0;
    }
    xOffset = glyph.xOffset;
    yOffset = glyph.yOffset;
    width = glyph.width;
    height = glyph.height;
  }
  int32_t bitmapWidth = width, bitmapHeight = height;
  // The box in the bitmap's pixels, clipped to the page in the same pixels.
  const int64_t scale = halfSize ? int64_t(kPdfHalfSizeScale) : 1;
  // The offsets run from the bitmap's top left corner to the glyph origin. With x 3, xOffset 5 and
  // width 10, left is -2, and the cut below leaves a box of 8 starting at 0.
  int64_t left = int64_t(x) - xOffset, top = int64_t(y) - yOffset;
  int64_t w = width, h = height;
  // A box cut at the page's edge starts at the edge.
  const bool cutLeft = left < 0, cutTop = top < 0;
  if (left < 0) {
    w += left;
    left = 0;
  }
  if (top < 0) {
    h += top;
    top = 0;
  }
  if (left + w > clipWidth * scale) w = clipWidth * scale - left;
  if (top + h > clipHeight * scale) h = clipHeight * scale - top;
  // Every return after a successful lookup goes through here, or a temporary bitmap would leak.
  auto done = [&](int32_t result) {
    if (glyph.temporary) MemFree(glyph.pixels);
    return result;
  };
  // A glyph outside the page counts as handled and adds neither image nor record.
  if (w < 0 || h < 0) return done(1);

  // Edges in twips, each rounded once from where the bitmap really falls: a
  // half-size box keeps its half pixels and the origin's fraction.
  const double fx = std::clamp(fractionX, 0.0, 1.0), fy = std::clamp(fractionY, 0.0, 1.0);
  // At scale 2 a bitmap pixel is 7.5 twips, so position 11 without a fraction gives 82.5, rounded
  // to 83.
  auto twips = [&](int64_t v, double fraction) {
    return int32_t(std::floor((double(v) + fraction) * kTwipsPerPixel / double(scale) + 0.5));
  };
  auto place = [&](int32_t imageIndex) {
    auto* rec = static_cast<ImageRecord*>(PageAddRecord(page, kTagImage));
    if (!rec) return;
    rec->imageIndex = int16_t(imageIndex);
    rec->x = twips(left, cutLeft ? 0 : fx);
    rec->y = twips(top, cutTop ? 0 : fy);
    // The size is the difference of two rounded edges, so the right edge does not drift. At scale
    // 2, left 11 and w 5 give edges 83 and 120, hence 37; rounding the width of 37.5 by itself
    // would end the box at 121.
    rec->width = uint16_t(twips(left + w, fx) - rec->x);
    rec->height = uint16_t(twips(top + h, fy) - rec->y);
  };
  if (hit) {
    place(hit->imageIndex);
    return 1;
  }

  // This is the row size of the 1-bit image, not of the cached glyph: an anti-aliased glyph 10
  // pixels wide has 10 bytes a row in the cache and 2 here.
  int32_t rowBytes = (bitmapWidth + 7) / 8;
  const size_t bitsSize = size_t(rowBytes) * size_t(bitmapHeight);
  uint8_t aside[kShareableBytes];
  const bool shareable = bitsSize <= sizeof aside;
  if (shareable) {
    ImageRows(g, glyph, bitmapWidth, bitmapHeight, rowBytes, aside);
    for (int32_t i = 0; i < table->count; ++i) {
      const PdfGlyphReuseEntry& e = table->entries[i];
      if (e.code != code || e.fontKey != g->fontKey || e.pixelSize != g->pixelSize || e.red != rgb.r ||
          e.green != rgb.g || e.blue != rgb.b || e.xOffset != xOffset || e.yOffset != yOffset ||
          e.width != bitmapWidth || e.height != bitmapHeight)
        continue;
      const ImageData* same = PageImageAt(page, uint32_t(e.imageIndex));
      // The length is compared first, so that memcmp stays inside the other image's block.
      if (!same || !same->data || same->length != sizeof(DibImage) + kPaletteBytes + bitsSize ||
          std::memcmp(same->data + sizeof(DibImage) + kPaletteBytes, aside, bitsSize) != 0)
        continue;
      // A copy with the new phase is added beside the old entry, so both phases hit directly next
      // time. It also has to be a copy because e refers into the ring that Remember writes to.
      PdfGlyphReuseEntry shared = e;
      shared.phase = phase;
      place(e.imageIndex);
      Remember(table, shared);
      return done(1);
    }
  }
  uint32_t size = uint32_t(sizeof(DibImage) + kPaletteBytes) + uint32_t(bitsSize);
  auto* block = static_cast<uint8_t*>(MemAlloc(size));
  // The image entry is requested only once the block exists, so a failed allocation leaves no
  // empty image on the page.
  ImageData* data = block ? PageAddImageData(page) : nullptr;
  if (!data) {
    MemFree(block);
    return done(0);
  }
  std::memset(block, 0, sizeof(DibImage) + kPaletteBytes);
  auto* dib = reinterpret_cast<DibImage*>(block);
  dib->biSize = sizeof(DibImage);
  dib->biWidth = bitmapWidth;
  dib->biHeight = bitmapHeight;
  dib->biPlanes = 1;
  dib->biBitCount = 1;
  uint8_t* palette = block + sizeof(DibImage);
  // Palette entries are stored blue, green, red, with the fourth byte left at zero.
  palette[0] = uint8_t(blue);
  palette[1] = uint8_t(green);
  palette[2] = uint8_t(red);
  // A shrunk glyph mixes its ink with the transparent entry's colour, and a
  // mix that equals the key vanishes: the entry contrasts with the ink (white
  // under dark ink, black under light) so thin strokes fade instead.
  const uint8_t away = InkIsLight(red, green, blue) ? 0x00 : 0xFF;
  palette[4] = palette[5] = palette[6] = away;
  uint8_t* bits = palette + kPaletteBytes;
  // Bits past the width are transparent whatever the engine left there.
  if (shareable)
    std::memcpy(bits, aside, bitsSize);
  else
    ImageRows(g, glyph, bitmapWidth, bitmapHeight, rowBytes, bits);
  // The block now belongs to the image entry and must not be freed here.
  data->data = block;
  data->length = size;
  data->owns = 1;
  data->transparent = kGlyphTransparent;
  int32_t imageIndex = int32_t(PageImageCount(page)) - 1;
  place(imageIndex);
  Remember(table, {code, phase, g->fontKey, g->pixelSize, imageIndex, xOffset, yOffset, bitmapWidth, bitmapHeight,
                   rgb.r, rgb.g, rgb.b, size});
  return done(1);
}
