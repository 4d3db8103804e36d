// Right-to-left reordering driven by the block's language ranges: inside a
// right-to-left range, class changes start segments placed before the
// earlier ones and right-to-left characters are stored reversed; text
// outside keeps its order; a right-to-left paragraph puts each range before
// those already placed.
#include "engine/render/text_visual_order.h"

#include <cstring>

#include "graphics/text/shaping.h"
#include "pagemodel/records/text_block.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"

namespace {

// Turns text with right-to-left ranges from reading order into left-to-right display order. A walk
// over the characters cuts them into segments of one direction class and links each segment into a
// list at its display place, with right-to-left characters added at the front of theirs. Shaping
// runs once that list is complete, because letter forms depend on display neighbours, and the list
// is then read from head to tail into the output. The block entry writes runs into a copy, the
// range entry characters into a string.
constexpr int kMaxBreaks = 64;
constexpr uint16_t kNoNeighbour = 0xFFFF;

// Links are indices into the node pool. The pool fills in reading order, while following next
// gives display order.
struct Node {
  uint16_t ch;
  uint8_t mark;
  int32_t next;  // -1 none
  int32_t previous;
  uint32_t from;  // the character's index in its source
};

struct Segment {
  int32_t previous, next;
  int32_t first, last;  // nodes
  const void* run;  // the source run (or text) the segment's characters come from
  int32_t cls;
};

// Segments form a doubly linked list by index, with -1 for no neighbour. The pools must be sized
// for the whole walk beforehand, as Append and AddNode simply take the next slot.
struct Walk {
  Segment* segs;
  Node* nodes;
  int32_t segCount = 0, nodeCount = 0;
  int32_t head = -1, tail = -1;

  void Unlink(int32_t s) {
    Segment& g = segs[s];
    if (g.previous >= 0) segs[g.previous].next = g.next; else head = g.next;
    if (g.next >= 0) segs[g.next].previous = g.previous; else tail = g.previous;
    g.previous = g.next = -1;
  }
  // s must be out of the list already, or its old neighbours would keep pointing at it.
  void InsertBefore(int32_t s, int32_t at) {
    Segment& g = segs[s];
    g.next = at;
    g.previous = segs[at].previous;
    if (g.previous >= 0) segs[g.previous].next = s; else head = s;
    segs[at].previous = s;
  }
  void InsertAfter(int32_t s, int32_t at) {
    Segment& g = segs[s];
    g.previous = at;
    g.next = segs[at].next;
    if (g.next >= 0) segs[g.next].previous = s; else tail = s;
    segs[at].next = s;
  }
  int32_t Append(const void* run, int32_t cls) {
    int32_t s = segCount++;
    segs[s] = Segment{-1, -1, -1, -1, run, cls};
    if (tail < 0) {
      head = tail = s;
    } else {
      InsertAfter(s, tail);
    }
    return s;
  }
  // With front set, a character goes ahead of the earlier ones: A, B, C end up linked as C, B, A.
  void AddNode(int32_t s, uint16_t ch, uint8_t mark, bool front, uint32_t from = 0) {
    int32_t n = nodeCount++;
    nodes[n] = Node{ch, mark, -1, -1, from};
    Segment& g = segs[s];
    if (g.first < 0) {
      g.first = g.last = n;
    } else if (front) {
      nodes[n].next = g.first;
      nodes[g.first].previous = n;
      g.first = n;
    } else {
      nodes[n].previous = g.last;
      nodes[g.last].next = n;
      g.last = n;
    }
  }
};

// Both ends of a span are inclusive and the first span holding p decides; a position in no span
// gives 0.
int RtlAt(const PmArray<CharSpan>& spans, uint32_t p) {
  for (const CharSpan& s : spans)
    if (p >= s.first && p <= s.last) return IsRtlSpanLanguage(s.langId);
  return 0;
}

// Relies on ascending positions, so the search can stop at the first larger one: with 0, 5, 9 a
// query for 6 ends at 9.
bool IsBreak(const uint32_t* breaks, int count, uint32_t p) {
  for (int i = 0; i < count; ++i) {
    if (breaks[i] == p) return true;
    if (breaks[i] > p || (i > 0 && breaks[i] == 0)) break;
  }
  return false;
}

// Arabic letters take their contextual forms from their neighbours in
// display order, lam followed by alef becoming one ligature: the segments
// are handed to the shaper as its run list, and every node takes the shaped
// character (0 for a lam the ligature absorbed). Without memory for the
// list the characters stay as they are.
void ShapeInDisplayOrder(Walk* w) {
  if (w->segCount == 0 || w->nodeCount == 0) return;
  // Both arrays use the indices of the segment and node pools, so the shaped characters can be
  // copied back without following links.
  auto* runs = static_cast<BidiRun*>(MemAlloc(sizeof(BidiRun) * size_t(w->segCount)));
  auto* shaped = static_cast<BidiNode*>(MemAlloc(sizeof(BidiNode) * size_t(w->nodeCount)));
  if (runs && shaped) {
    // The zeroes end the lists: the last run and the last node of a run get no next pointer below.
    std::memset(runs, 0, sizeof(BidiRun) * size_t(w->segCount));
    std::memset(shaped, 0, sizeof(BidiNode) * size_t(w->nodeCount));
    BidiRun* previousRun = nullptr;
    for (int32_t s = w->head; s >= 0; s = w->segs[s].next) {
      BidiRun* r = &runs[s];
      r->previous = previousRun;
      if (previousRun) previousRun->next = r;
      r->source = w->segs[s].run;
      r->directionClass = w->segs[s].cls;
      BidiNode* previousNode = nullptr;
      for (int32_t k = w->segs[s].first; k >= 0; k = w->nodes[k].next) {
        BidiNode* n = &shaped[k];
        n->character = w->nodes[k].ch;
        n->previous = previousNode;
        if (previousNode) previousNode->next = n;
        else r->firstNode = n;
        previousNode = n;
      }
      previousRun = r;
    }
    ArabicShapeRuns(&runs[w->head]);
    for (int32_t k = 0; k < w->nodeCount; ++k) w->nodes[k].ch = shaped[k].shaped;
  }
  if (runs) MemFree(runs);
  if (shaped) MemFree(shaped);
}

// The segment and node pools of one walk over n characters: at most one
// segment starts per character.
struct Pools {
  Segment* segs = nullptr;
  Node* nodes = nullptr;
  explicit Pools(uint32_t n) {
    size_t capacity = size_t(n) + 25;
    segs = static_cast<Segment*>(MemAlloc(sizeof(Segment) * capacity));
    nodes = static_cast<Node*>(MemAlloc(sizeof(Node) * capacity));
  }
  ~Pools() {
    if (segs) MemFree(segs);
    if (nodes) MemFree(nodes);
  }
  Pools(const Pools&) = delete;
  Pools& operator=(const Pools&) = delete;
  bool Ready() const { return segs && nodes; }
};

}  // namespace

void TextBlockVisualOrder(TextBlockRecord* source, TextBlockRecord* copy) {
  if (!TextBlockIsRightToLeft(source) || source->runs.Count() == 0) return;
  uint32_t n = TextBlockCharCount(source);
  if (n == 0) return;
  Pools pools(n);
  if (!pools.Ready()) return;
  Segment* segs = pools.segs;
  Node* nodes = pools.nodes;
  uint32_t breaks[kMaxBreaks];
  int breakCount = 0;
  // Each range adds its first position and the one after its last, unless that repeats the latest
  // entry: ranges 3..6 and 7..9 give 0, 3, 7, 10.
  breaks[breakCount++] = 0;
  for (const CharSpan& s : source->spans) {
    if (breakCount < kMaxBreaks && breaks[breakCount - 1] != s.first) breaks[breakCount++] = s.first;
    if (breakCount < kMaxBreaks && breaks[breakCount - 1] != uint32_t(s.last) + 1) breaks[breakCount++] = uint32_t(s.last) + 1;
  }
  bool paragraphRtl = source->rightToLeft != 0;
  Walk w;
  w.segs = segs;
  w.nodes = nodes;
  // current receives the next characters; anchor is the leftmost segment of the stretch since the
  // last break, before which its later parts go.
  int32_t current = -1, anchor = -1;
  uint32_t p = 0;
  for (const TextRun* run : source->runs) {
    if (!run) continue;
    uint32_t count = run->chars.Count();
    for (uint32_t i = 0; i < count; ++i, ++p) {
      uint16_t ch = run->chars[i];
      // Neighbours are looked up within the run only; at its edges kNoNeighbour stands in for
      // them.
      uint16_t prev = i > 0 ? run->chars[i - 1] : kNoNeighbour;
      uint16_t next = i + 1 < count ? run->chars[i + 1] : kNoNeighbour;
      bool rtl = RtlAt(source->spans, p) != 0;
      int32_t cls = rtl ? BidiCharClass(ch, prev, next) : (paragraphRtl ? kBidiLeftToRight : kBidiOutside);
      uint16_t shown = ch;
      if (rtl) BidiMirrorChar(&shown);
      uint8_t mark = i < run->marks.Count() ? run->marks[i] : 0;
      if (current < 0 || IsBreak(breaks, breakCount, p)) {
        int32_t s = w.Append(run, cls);
        // Stretches 1, 2, 3 of a right-to-left paragraph therefore end up as 3, 2, 1; in any other
        // paragraph they stay at the tail in reading order.
        if (paragraphRtl && s != w.head) {
          w.Unlink(s);
          w.InsertBefore(s, w.head);
        }
        current = anchor = s;
        w.AddNode(s, shown, mark, false);
        continue;
      }
      // A segment holds one class and one source run, since its output run takes that run's style.
      // Where only the run changes, right-to-left text still goes before the anchor, but other
      // text must continue after the current segment. With letters of right-to-left class and
      // digits of another, AB12CD becomes DC12BA.
      if (cls != segs[current].cls || run != segs[current].run) {
        int32_t s = w.Append(run, cls);
        w.Unlink(s);
        if (cls != segs[current].cls || segs[current].cls == kBidiRightToLeft)
          w.InsertBefore(s, anchor);
        else
          w.InsertAfter(s, current);
        current = s;
        // A segment placed before the anchor becomes the new anchor. One placed after the current
        // segment leaves it alone, so the next class change lands before the whole left-to-right
        // part.
        if (segs[current].next == anchor) anchor = current;
      }
      w.AddNode(current, shown, mark, cls == kBidiRightToLeft);
    }
  }
  ShapeInDisplayOrder(&w);
  for (int32_t s = w.head; s >= 0; s = segs[s].next) {
    TextRun* run = TextBlockAddRun(copy);
    if (!run) break;
    run->styleIndex = static_cast<const TextRun*>(segs[s].run)->styleIndex;
    for (int32_t k = segs[s].first; k >= 0; k = nodes[k].next) {
      // Its mark is skipped too, which keeps chars and marks parallel.
      if (nodes[k].ch == 0) continue;  // a lam taken into its lam-alef ligature
      run->chars.Append(nodes[k].ch);
      run->marks.Append(nodes[k].mark);
    }
    run->length = uint16_t(run->chars.Count());
  }
  copy->x = source->x;
  copy->y = source->y;
  copy->width = source->width;
  copy->height = source->height;
  std::memcpy(copy->state, source->state, sizeof copy->state);
  copy->alignment = source->alignment;
  copy->linkIndex = source->linkIndex;
  copy->scale = source->scale;
  copy->rotation = source->rotation;
  copy->centreX = source->centreX;
  copy->centreY = source->centreY;
}

// Unlike the block walk, this one has no paragraph direction and no break list: only the class
// separates stretches, so adjoining right-to-left ranges are ordered as one.
void TextVisualOrderRange(const PmArray<CharSpan>& ranges, const EngineString* text, EngineString* out,
                          int32_t first, int32_t last, const uint32_t* positions, PmArray<uint32_t>* from) {
  if (ranges.Empty() || !text || !text->header || !out) return;
  const int32_t n = StrLength(text);
  if (first < 0 || last >= n || first > last) return;
  auto append = [&](uint16_t ch, uint32_t index) {
    StrAppendChar(out, ch);
    if (from) from->Append(index);
  };
  // A single character is appended as it stands, neither mirrored nor shaped.
  if (first == last) {
    append(StrCharAt(text, uint32_t(first)), uint32_t(first));
    return;
  }
  Pools pools(uint32_t(last - first + 1));
  if (!pools.Ready()) return;
  Walk w;
  w.segs = pools.segs;
  w.nodes = pools.nodes;
  int32_t current = -1;
  for (int32_t k = first; k <= last; ++k) {
    const uint16_t ch = StrCharAt(text, uint32_t(k));
    // Neighbours come from the whole text, even beyond first and last, so a character at a line's
    // edge is classed as it would be in the unbroken text.
    const uint16_t prev = k > 0 ? StrCharAt(text, uint32_t(k - 1)) : kNoNeighbour;
    const uint16_t next = k + 1 < n ? StrCharAt(text, uint32_t(k + 1)) : kNoNeighbour;
    const uint32_t p = positions ? positions[k] : uint32_t(k);
    const int32_t cls = RtlAt(ranges, p) ? BidiCharClass(ch, prev, next) : kBidiOutside;
    if (current < 0 || cls != w.segs[current].cls) {
      const int32_t previousClass = current < 0 ? kBidiOutside : w.segs[current].cls;
      const int32_t s = w.Append(text, cls);
      // The new segment is at the tail, so walking back from its predecessor while the class is
      // not kBidiOutside finds the leftmost part of the stretch.
      if (cls != kBidiOutside && previousClass != kBidiOutside) {
        // Before the parts of this stretch of right-to-left text placed so far.
        int32_t at = w.segs[s].previous;
        while (w.segs[at].previous >= 0 && w.segs[w.segs[at].previous].cls != kBidiOutside) at = w.segs[at].previous;
        w.Unlink(s);
        w.InsertBefore(s, at);
      }
      current = s;
    }
    uint16_t shown = ch;
    if (cls != kBidiOutside) BidiMirrorChar(&shown);
    w.AddNode(current, shown, 0, cls == kBidiRightToLeft, uint32_t(k));
  }
  ShapeInDisplayOrder(&w);
  for (int32_t s = w.head; s >= 0; s = w.segs[s].next)
    for (int32_t k = w.segs[s].first; k >= 0; k = w.nodes[k].next)
      if (w.nodes[k].ch != 0) append(w.nodes[k].ch, w.nodes[k].from);  // 0: a lam taken into its ligature
}
