/*
 * Manages growable bytes in a reference-counted block that several ByteBuffer objects can share.
 * InitCopy and Assign only raise the count, CopyFrom and Attach make sure the object has a block
 * of its own, and DropBlock frees the bytes with the last holder. Resizing to a non-zero size
 * works on the block as it stands, so MakeUnique has to come first where other holders must not
 * see the change.
 */
#include "runtime/containers/byte_buffer.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"

namespace {

// Zeroed heap bytes; a refusal raises out of memory and gives null.
uint8_t* AllocZeroed(int64_t n) {
  // Callers pass the size in 64 bits, so a length near INT32_MAX plus its spare bytes is refused
  // here instead of wrapping to a negative number.
  if (n <= 0 || n > INT32_MAX) {
    TnTerminate();
    return nullptr;
  }
  uint8_t* p = static_cast<uint8_t*>(MemAlloc(size_t(n)));
  if (!p) {
    TnTerminate();
    return nullptr;
  }
  std::memset(p, 0, size_t(n));
  return p;
}

}  // namespace

void ByteBuffer::Dispose(int32_t flags) {
  Destroy();
  // Bit 0 also frees the object itself, so it must then have come from MemAlloc and can't be
  // touched afterwards.
  if (flags & 1) MemFree(this);
}

void DynArray::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

void CountedArray::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

ByteBufferBlock* ByteBuffer::NewBlock() {
  auto* b = static_cast<ByteBufferBlock*>(MemAlloc(sizeof(ByteBufferBlock)));
  b->refs = 1;
  b->data = nullptr;
  b->used = 0;
  b->capacity = 0;
  return b;
}

// Releases only the block header; the bytes it points to must be freed beforehand, as DropBlock
// does.
void ByteBuffer::FreeBlock(ByteBufferBlock* b) { MemFree(b); }

// Copying from itself takes the same-block branch of CopyFrom, which splits off a private copy
// only when the block is shared.
void ByteBuffer::MakeUnique() { CopyFrom(*this); }

void ByteBuffer::Init() { block = NewBlock(); }

void ByteBuffer::InitSized(int32_t n) {
  block = NewBlock();
  if (n <= 0) return;
  // The spare 100 bytes let small growth stay in place: a size of 20 gets a capacity of 120.
  uint8_t* p = AllocZeroed(int64_t(n) + 100);
  if (!p) return;
  block->data = p;
  block->used = n;
  block->capacity = n + 100;
}

void ByteBuffer::InitCopy(const ByteBuffer& other) {
  block = other.block;
  if (block) block->refs++;
}

void ByteBuffer::DropBlock() {
  if (!block) return;
  if (--block->refs == 0) {
    MemFree(block->data);
    FreeBlock(block);
  }
  block = nullptr;
}

void ByteBuffer::Destroy() { DropBlock(); }

void ByteBuffer::Assign(const ByteBuffer& other) {
  ByteBufferBlock* b = other.block;
  if (b) b->refs++;  // first, so that self-assignment keeps the block alive
  DropBlock();
  block = b;
}

void ByteBuffer::CopyFrom(const ByteBuffer& source) {
  ByteBufferBlock* src = source.block;
  if (src == block) {
    if (!block || block->refs <= 1) return;
    int32_t n = block->used;
    uint8_t* from = block->data;
    block->refs--;
    block = NewBlock();
    if (n > 0 && from) {
      uint8_t* p = AllocZeroed(n);
      if (!p) return;
      std::memcpy(p, from, size_t(n));
      block->data = p;
      block->used = n;
      block->capacity = n;  // exact size: the next growth reallocates
    }
    // The old bytes stay valid during this copy although the count was lowered, because at least
    // one other holder remains.
    return;
  }
  uint8_t* old = nullptr;
  if (!block || block->refs > 1) {
    if (block) block->refs--;
    block = NewBlock();
  } else {
    // A sole holder keeps its block, and the old bytes are freed only once the new ones are in
    // place. If the allocation fails, they are still attached.
    old = block->data;
  }
  int32_t n = src ? src->used : 0;
  uint8_t* p = nullptr;
  if (n > 0 && src->data) {
    p = AllocZeroed(n);
    if (!p) return;
    std::memcpy(p, src->data, size_t(n));
  } else {
    n = 0;
  }
  block->data = p;
  block->used = n;
  block->capacity = n;
  MemFree(old);
}

// Takes ownership of memory without copying it. The bytes are later released with MemFree, so they
// must come from the same heap.
void ByteBuffer::Attach(void* memory, int32_t n) {
  if (!block) {
    block = NewBlock();
  } else if (block->refs > 1) {
    block->refs--;
    block = NewBlock();
  } else {
    MemFree(block->data);
  }
  block->data = static_cast<uint8_t*>(memory);
  block->used = n;
  block->capacity = n;
}

int ByteBuffer::Resize(int32_t n) {
  if (n < 0) return 0;
  if (!block) block = NewBlock();
  if (n == block->used) return 1;
  if (n == 0) {
    // Other holders keep their bytes; this object just leaves the shared block for an empty one.
    if (block->refs > 1) {
      block->refs--;
      block = NewBlock();
    } else {
      MemFree(block->data);
      block->data = nullptr;
      block->used = 0;
      block->capacity = 0;
    }
    return 1;
  }
  if (!block->data) {
    uint8_t* p = AllocZeroed(int64_t(n) + 100);
    if (!p) return 0;
    block->data = p;
    block->capacity = n + 100;
  } else if (n > block->capacity) {
    // Shrinking never reallocates, so growing again within the capacity brings back the old bytes,
    // not zeros. After growing to 50, sizes up to 150 fit without a move.
    uint8_t* p = AllocZeroed(int64_t(n) + 100);
    if (!p) return 0;
    int32_t keep = block->used < n ? block->used : n;
    if (keep > 0) std::memcpy(p, block->data, size_t(keep));
    MemFree(block->data);
    block->data = p;
    block->capacity = n + 100;
  }
  block->used = n;
  return 1;
}

int ByteBuffer::Fill(const void* element, int32_t c, int32_t s) {
  if (s <= 0 || !block) return 0;
  if (c < 0) {
    // A negative count fills the present size with whole elements: 10 bytes and s = 4 give 2
    // elements, and the last 2 bytes stay as they were.
    c = int32_t(uint32_t(block->used) / uint32_t(s));
  } else {
    int64_t bytes = int64_t(c) * s;
    if (bytes > INT32_MAX) return 0;
    // This can free the old bytes before element is read, so element must not point into this
    // buffer.
    if (!Resize(int32_t(bytes))) return 0;
  }
  uint8_t* d = block->data;
  if (!d || c == 0) return 1;
  if (s == 1) {
    std::memset(d, *static_cast<const uint8_t*>(element), size_t(c));
  } else if (s == 2) {
    uint16_t v;
    std::memcpy(&v, element, 2);
    for (int32_t i = 0; i < c; i++) std::memcpy(d + 2 * i, &v, 2);
  } else if (s == 4) {
    uint32_t v;
    std::memcpy(&v, element, 4);
    for (int32_t i = 0; i < c; i++) std::memcpy(d + 4 * size_t(i), &v, 4);
  } else {
    for (int32_t i = 0; i < c; i++) std::memcpy(d + size_t(i) * size_t(s), element, size_t(s));
  }
  return 1;
}

int ByteBuffer::Equals(const ByteBuffer& other) const {
  int32_t n = Size();
  if (n != other.Size()) return 0;
  // Buffers that share the same bytes are equal without a comparison.
  if (n == 0 || Data() == other.Data()) return 1;
  return std::memcmp(Data(), other.Data(), size_t(n)) == 0;
}
