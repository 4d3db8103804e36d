/*
 * Reads record headers from a stream and keeps one level of them in a chain of fixed-size blocks,
 * so that later lookups by type walk memory instead of the stream. The cursor is shared state in
 * two parts: cursorBlock names the block, and that block's own cursor field names the entry. Find,
 * First and Next move it, Current only reads it. Init has to run first, because Build starts by
 * freeing or walking the chain from head. The PptFindChild pair leaves the index alone and scans
 * sibling headers in the stream itself.
 */
#include "slides/ppt/record_index.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

bool PptReadRecordHeader(PptStream* s, PptRecordHeader* out) {
  out->offset = s->Tell();
  // One word packs two fields, the version in the low 4 bits and the instance in the upper 12:
  // 0x002F gives version 15, a container, and instance 2.
  const uint16_t word = s->U16();
  out->verInst = word;
  out->version = uint8_t(word & 0xF);
  out->instance = uint16_t(word >> 4);
  out->type = s->U16();
  out->length = s->U32();
  return !s->error;
}

void PptRecordIndexInit(PptRecordIndex* index) {
  std::memset(&index->head, 0, sizeof(index->head));
  index->cursorBlock = &index->head;
}

// Entry pointers handed out earlier must not be used after this: those into chained blocks dangle,
// and those into head are overwritten by the next build.
void PptRecordIndexFreeBlocks(PptRecordIndex* index) {
  PptRecordIndexBlock* b = index->head.next;
  while (b) {
    PptRecordIndexBlock* next = b->next;
    MemFree(b);
    b = next;
  }
  index->head.next = nullptr;
  index->head.count = 0;
  index->head.cursor = 0;
  index->cursorBlock = &index->head;
}

void PptRecordIndexBuild(PptRecordIndex* index, PptStream* s, bool append, uint32_t end) {
  if (!append) PptRecordIndexFreeBlocks(index);
  const uint32_t start = s->Tell();
  if (end == 0) {
    PptRecordHeader h;
    if (!PptReadRecordHeader(s, &h)) return;
    if (!h.IsContainer() || uint64_t(h.offset) + h.length + 8 == 0) return;
    end = h.End();
    if (end > s->size) end = s->size;
  }
  // New entries go behind the last block. The cursor moves there too, so after a build that spans
  // several blocks a search from the beginning needs First or kFindFromFirst.
  PptRecordIndexBlock* last = &index->head;
  while (last->next) last = last->next;
  index->cursorBlock = last;
  while (!s->error && uint64_t(s->Tell()) + kRecordHeaderSize <= end) {
    SchedulerYield(&g_Scheduler);
    if (last->count == kRecordIndexBlockEntries) {
      auto* nb = static_cast<PptRecordIndexBlock*>(MemAlloc(sizeof(PptRecordIndexBlock)));
      if (!nb) break;
      std::memset(nb, 0, sizeof(*nb));
      nb->prev = last;
      last->next = nb;
      last = nb;
      index->cursorBlock = last;
    }
    PptRecordHeader* e = &last->entries[last->count];
    if (!PptReadRecordHeader(s, e)) break;
    // Counted only after a complete read, so a header cut off by a stream error never becomes
    // visible as an entry.
    last->count++;
    // A length that runs past the stream ends the walk at the stream's end.
    const uint32_t next = e->End();
    if (next <= e->offset) break;
    s->Seek(next > s->size ? s->size : next);
    s->error = false;
    if (next >= s->size) break;
  }
  s->error = false;
  s->Seek(start);
}

namespace {

PptRecordHeader* Entry(PptRecordIndexBlock* b, int32_t i) { return &b->entries[i]; }

}  // namespace

// A search after the cursor starts one entry past it. When wrapping, the second scan includes the
// cursor's own entry: with 5 entries in one block and the cursor at 2, the order is 3, 4, 0, 1, 2.
PptRecordHeader* PptRecordIndexFind(PptRecordIndex* index, uint16_t type, int32_t mode) {
  PptRecordIndexBlock* startBlock = index->cursorBlock;
  const int32_t startCursor = startBlock->cursor;
  auto scan = [&](PptRecordIndexBlock* b, int32_t i, PptRecordIndexBlock* stopBlock, int32_t stopAt,
                  bool inclusive) -> PptRecordHeader* {
    while (b) {
      for (; i < b->count; i++) {
        if (b == stopBlock && (inclusive ? i > stopAt : i >= stopAt)) return nullptr;
        if (b->entries[i].type == type) {
          b->cursor = i;
          index->cursorBlock = b;
          return Entry(b, i);
        }
      }
      if (b == stopBlock) return nullptr;
      b = b->next;
      i = 0;
    }
    return nullptr;
  };
  PptRecordHeader* found = nullptr;
  if (mode == kFindFromFirst) {
    found = scan(&index->head, 0, nullptr, 0, false);
  } else {
    found = scan(startBlock, startCursor + 1, nullptr, 0, false);
    if (!found && mode == kFindWrapping) found = scan(&index->head, 0, startBlock, startCursor, true);
  }
  if (!found) {
    index->cursorBlock = startBlock;
    startBlock->cursor = startCursor;
  }
  return found;
}

bool PptRecordIndexSeekTo(PptRecordIndex* index, PptStream* s, uint16_t type, int32_t mode) {
  PptRecordHeader* h = PptRecordIndexFind(index, type, mode);
  if (!h) return false;
  return s->Seek(h->Body());
}

PptRecordHeader* PptRecordIndexCurrent(PptRecordIndex* index) {
  PptRecordIndexBlock* b = index->cursorBlock;
  if (!b || b->cursor >= b->count) return nullptr;
  return Entry(b, b->cursor);
}

PptRecordHeader* PptRecordIndexFirst(PptRecordIndex* index) {
  index->cursorBlock = &index->head;
  index->head.cursor = 0;
  return index->head.count ? Entry(&index->head, 0) : nullptr;
}

PptRecordHeader* PptRecordIndexNext(PptRecordIndex* index) {
  PptRecordIndexBlock* b = index->cursorBlock;
  if (b->cursor + 1 < b->count) {
    b->cursor++;
    return Entry(b, b->cursor);
  }
  // Build links a new block before it reads the header meant for it, so the last block can be
  // empty. At the end the cursor stays on the last entry.
  if (b->next && b->next->count) {
    index->cursorBlock = b->next;
    b->next->cursor = 0;
    return Entry(b->next, 0);
  }
  return nullptr;
}

int32_t PptRecordIndexCount(const PptRecordIndex* index) {
  int32_t n = 0;
  for (const PptRecordIndexBlock* b = &index->head; b; b = b->next) n += b->count;
  return n;
}

// skip counts matches of either type together: with skip 1 and the siblings A, B the result is B.
bool PptFindChildOfTwo(PptStream* s, uint16_t typeA, uint16_t typeB, uint32_t end, PptRecordHeader* out,
                       int32_t skip) {
  const uint32_t start = s->Tell();
  if (end > s->size) end = s->size;
  PptRecordHeader h;
  while (!s->error && uint64_t(s->Tell()) + kRecordHeaderSize <= end) {
    if (!PptReadRecordHeader(s, &h)) break;
    if (h.type == typeA || h.type == typeB) {
      if (skip == 0) {
        if (out) *out = h;
        else s->Seek(h.offset);
        return true;
      }
      skip--;
    }
    const uint32_t next = h.End();
    if (next <= h.offset || next >= end) break;
    s->Seek(next);
  }
  s->error = false;
  s->Seek(start);
  return false;
}

bool PptFindChild(PptStream* s, uint16_t type, uint32_t end, PptRecordHeader* out, int32_t skip) {
  return PptFindChildOfTwo(s, type, type, end, out, skip);
}
