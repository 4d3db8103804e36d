#include "engine/render/text_run_wrapped.h"

#include <cstring>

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
  // The lines the canvas would draw the text in, each drawn on its own.
  ByteBuffer ends;
  ends.Init();
  const int32_t lines = TextRunLineEnds(c, flags, text, box->right - box->left, &ends);
  auto* positions = lines ? static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * size_t(n))) : nullptr;
  if (!positions) {
    ends.Destroy();
    return 0;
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
  const int32_t step = size + size / 3;
  EngineRect rect = *box;
  int32_t from = 0;
  for (int32_t k = 0; k < lines; ++k) {
    int32_t to = 0;
    std::memcpy(&to, ends.At(k * int32_t(sizeof to)), sizeof to);
    w.Line(from, to, rect);
    rect.top += step;
    rect.bottom += step;
    from = to;
  }
  ends.Destroy();
  MemFree(positions);
  return 1;
}
