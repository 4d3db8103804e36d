#include "engine/render/text_run_wrapped.h"

#include "engine/render/hit_ranges.h"
#include "engine/render/text_visual_order.h"
#include "engine/view/engine_object.h"
#include "graphics/canvas/canvas.h"
#include "graphics/text/text_runs.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/geometry.h"
#include "runtime/memory/heap.h"
#include "runtime/state/range_pairs.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint16_t kNoBreakSpace = 0x00A0;

bool IsBreakSpace(uint16_t c) { return c == 0x20 || (c >= 0x09 && c <= 0x0C); }

// Each character of text (the run without its no-break spaces) at its
// position in the block, where the language ranges count: the run's
// characters follow those of the runs before it.
void BlockPositions(const TextBlockRecord* block, const TextRun* run, int32_t n, uint32_t* out) {
  uint32_t offset = 0;
  for (const TextRun* r : block->runs) {
    if (r == run) break;
    if (r) offset += r->chars.Count();
  }
  int32_t k = 0;
  for (uint32_t i = 0; run && i < run->chars.Count() && k < n; ++i)
    if (run->chars[i] != kNoBreakSpace) out[k++] = offset + i;
  for (; k < n; ++k) out[k] = offset + uint32_t(k);
}

void Unite(TextRunBox* all, const TextRunBox& b) {
  if (all->left == -1) {
    *all = b;
    return;
  }
  if (b.left < all->left) all->left = b.left;
  if (b.top < all->top) all->top = b.top;
  if (b.right > all->right) all->right = b.right;
  if (b.bottom > all->bottom) all->bottom = b.bottom;
}

struct Wrapped {
  Canvas* canvas;
  TextBlockRecord* block;
  const EngineString* text;
  const uint32_t* positions;
  uint32_t flags;
  int16_t size;
  uint32_t colour;
  const ByteBuffer* hits;
  const ByteBuffer* currents;
  TextRunBoxes* boxes;

  // Characters from..to - 1 of text as one line in display order.
  void Line(int32_t from, int32_t to, const EngineRect& rect) const {
    EngineString line;
    StrEmpty(&line);
    PmArray<uint32_t> source;
    TextVisualOrderRange(block->spans, text, &line, from, to - 1, positions, &source);
    if (StrLength(&line) == 0 || source.Count() != uint32_t(StrLength(&line))) {
      // No memory for the order: the line as it stands.
      StrTruncate(&line, 0);
      source.Resize(0);
      for (int32_t k = from; k < to; ++k) {
        StrAppendChar(&line, StrCharAt(text, uint32_t(k)));
        source.Append(uint32_t(k));
      }
    }
    HitRanges lineHits;
    for (uint32_t k = 0; k < source.Count(); ++k)
      lineHits.Append(uint8_t(FindInRangePairs(int32_t(source[k]), hits, currents)));
    TextRunBoxes drawn;
    drawn.boxes.Init();
    // The line fits: the canvas wraps it no further.
    canvas->DrawTextRun(&rect, flags & ~uint32_t(kTextRunMultiLine), &line, size, colour, lineHits.Of(kMarkHit),
                        lineHits.Of(kMarkCurrent), boxes ? &drawn : nullptr);
    if (boxes) {
      const int32_t count = drawn.boxes.Size() / int32_t(sizeof(TextRunBox));
      const auto* b = count ? reinterpret_cast<const TextRunBox*>(drawn.boxes.At(0)) : nullptr;
      auto* out = reinterpret_cast<TextRunBox*>(boxes->boxes.At(0));
      for (int32_t k = 0; k < count && uint32_t(k) < source.Count(); ++k) {
        out[source[uint32_t(k)]] = b[k];
        Unite(&boxes->all, b[k]);
      }
    }
    drawn.boxes.Destroy();
    StrRelease(&line);
  }
};

}  // namespace

int DrawTextRunWrapped(EngineObject* obj, TextBlockRecord* block, const EngineRect* box, uint32_t flags,
                       const EngineString* text, int16_t size, uint32_t colour, const ByteBuffer* hits,
                       const ByteBuffer* currents, const TextRun* run, TextRunBoxes* boxes) {
  const int32_t n = text && text->header ? StrLength(text) : 0;
  if (n <= 0 || !box || !block || !obj->canvas) return 0;
  Canvas* c = obj->canvas;
  auto* widths = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(n)));
  auto* positions = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(n)));
  if (!widths || !positions) {
    if (widths) MemFree(widths);
    if (positions) MemFree(positions);
    return 0;
  }
  int64_t total = 0;
  uint16_t previous = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t ch = StrCharAt(text, uint32_t(i));
    widths[i] = TextCharWidth(c, previous, ch, 0);
    total += widths[i];
    previous = ch;
  }
  BlockPositions(block, run, n, positions);
  if (boxes) {
    if (boxes->boxes.Resize(n * int32_t(sizeof(TextRunBox))) != 1) {
      boxes = nullptr;
    } else {
      // A character that no line draws (a lam inside its ligature) keeps
      // an empty box at the line's start.
      auto* out = reinterpret_cast<TextRunBox*>(boxes->boxes.At(0));
      for (int32_t i = 0; i < n; ++i) out[i] = TextRunBox{box->left, box->top, box->left, box->top + size};
      boxes->all = TextRunBox{-1, -1, -1, -1};
    }
  }
  const Wrapped w{c, block, text, positions, flags, size, colour, hits, currents, boxes};
  const int32_t width = box->right - box->left;
  const int32_t step = size + size / 3;
  EngineRect rect = *box;
  int32_t start = 0;
  if (total > width) {
    int64_t running = 0;
    for (int32_t i = 0; i < n; ++i) {
      running += widths[i];
      if (running <= width) continue;
      int32_t cut = i;
      if ((flags & kTextRunWordWrap) && !IsBreakSpace(StrCharAt(text, uint32_t(i))))
        for (int32_t j = i - 1; j >= start; --j)
          if (IsBreakSpace(StrCharAt(text, uint32_t(j)))) {
            cut = j + 1;
            break;
          }
      if (cut <= start) cut = start + 1;  // a character wider than the line takes a line of its own
      w.Line(start, cut, rect);
      rect.top += step;
      rect.bottom += step;
      start = cut;
      running = 0;
      i = cut - 1;
    }
  }
  if (start < n) w.Line(start, n, rect);
  MemFree(widths);
  MemFree(positions);
  return 1;
}
