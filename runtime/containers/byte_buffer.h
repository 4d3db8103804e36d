#pragma once
// Growable byte arrays over shared, reference-counted blocks.
//
// A ByteBuffer is a handle on a ByteBufferBlock. Copies share one block; a
// writer that must not disturb the other sharers calls MakeUnique first.
// Growth allocates 100 bytes beyond the request so that appending element by
// element reallocates rarely; shrinking never reallocates.
//
// Objects are built in two steps, as everywhere in the engine: construction
// (embedded in a parent, on the stack, or placement-new on MemAlloc'd memory)
// only sets the virtual table and a null block; Init/InitSized/InitCopy make
// the buffer usable; Destroy (or Dispose) releases its reference. The C++
// destructor is trivial on purpose: an error scope may unwind over a buffer.
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct ByteBufferBlock {
  int32_t refs;      // handles sharing this block; 0 means it is gone
  uint8_t* data;     // engine heap, null until something was allocated
  int32_t used;      // bytes in use
  int32_t capacity;  // bytes that data holds
};

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // Deleting destructor: Destroy, then MemFree(this) when bit 0 of flags is set.
  virtual void Dispose(int32_t flags);
  // Gives the buffer a block of its own when the block is shared.
  virtual void MakeUnique();
  // A fresh block {1, null, 0, 0}.
  virtual ByteBufferBlock* NewBlock();
  // Releases a block record (not its data).
  virtual void FreeBlock(ByteBufferBlock* b);

  void Init();
  // n > 0: n + 100 zeroed bytes, n of them in use. Out of memory raises.
  void InitSized(int32_t n);
  void InitCopy(const ByteBuffer& other);
  void Destroy();

  void Assign(const ByteBuffer& other);
  // Deep copy into a block of its own; with *this as source, unshares.
  void CopyFrom(const ByteBuffer& source);
  // Takes n bytes of heap memory as the contents (the buffer owns it).
  void Attach(void* memory, int32_t n);

  uint8_t* At(int32_t offset) const { return block->data + offset; }
  // 1, or 0 when the allocation was refused (out of memory was raised) or n < 0.
  int Resize(int32_t n);
  // c < 0 fills the current used size with used / s elements without resizing.
  int Fill(const void* element, int32_t c, int32_t s);
  int Equals(const ByteBuffer& other) const;

  int32_t Size() const { return block ? block->used : 0; }
  int32_t Capacity() const { return block ? block->capacity : 0; }
  uint8_t* Data() const { return block ? block->data : nullptr; }
  int32_t Refs() const { return block ? block->refs : 0; }

  ByteBufferBlock* block = nullptr;

 private:
  void DropBlock();  // one reference less; frees data and block at 0
};

// The same array used for typed elements; elements are addressed by byte
// offset and counted by the caller (used bytes / element size).
class DynArray : public ByteBuffer {
 public:
  void Dispose(int32_t flags) override;

  template <class T>
  T& Item(int32_t index) const { return reinterpret_cast<T*>(block->data)[index]; }
  template <class T>
  int32_t Count() const { return Size() / int32_t(sizeof(T)); }
};

// A DynArray that also keeps an element count.
class CountedArray : public DynArray {
 public:
  void Dispose(int32_t flags) override;
  void Init() { DynArray::Init(); count = 0; }

  int32_t count = 0;
};

static_assert(std::is_trivially_destructible_v<ByteBuffer>);
static_assert(std::is_trivially_destructible_v<CountedArray>);
