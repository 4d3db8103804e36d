#pragma once
// Owning pointer arrays, the base of most model classes of the readers.
//
// Subclasses decide how an item is duplicated when it is stored
// (DuplicateItem) and deleted when it is removed (DeleteItem). Slots grow to
// the requested size plus 50, so arrays filled one item at a time reallocate
// once per 50 items. Invariants: slots from size up to capacity are null;
// nonNull counts the non-null slots below size.
//
// Construction only sets the virtual table; Init makes the array usable and
// Destroy empties it. The C++ destructor stays trivial (error scopes unwind
// over arrays), so Dispose is the deleting destructor.
#include <cstdint>
#include <type_traits>

class PtrArrayBase {
 public:
  virtual int32_t Count() const = 0;
  virtual void Clear() = 0;
  // Deleting destructor: the destructor body, then MemFree(this) when bit 0 is set.
  virtual void Dispose(int32_t flags);
  virtual void* DuplicateItem(void* item) { return item; }
  virtual void DeleteItem(void* item);

 protected:
  PtrArrayBase() = default;
};

class PtrArray : public PtrArrayBase {
 public:
  PtrArray() = default;
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;

  // The number of slots that hold an item (not the size).
  int32_t Count() const override { return nonNull; }
  // Deletes every item and frees the slots.
  void Clear() override;
  void Dispose(int32_t flags) override;
  // Default: MemFree of the item when the array owns its items.
  void DeleteItem(void* item) override;
  virtual int ItemsDiffer(void* a, void* b) { return a != b; }

  void Init();
  // Deletes the slot's item, then stores DuplicateItem(item) (or null).
  // 1, or 0 when the duplicate came back null or the index is outside the size.
  int Set(int32_t index, void* item);
  int RemoveAt(int32_t index);
  // 1, or 0 when the slots could not be allocated (a refused growth raises).
  int Resize(int32_t n);
  // Empties the array deleting items the default way (MemFree when owning):
  // like a base destructor it does not reach a subclass's DeleteItem, so
  // subclasses whose items need their own deletion Clear() first.
  void Destroy();

  void* Get(int32_t index) const { return items[index]; }
  int32_t Size() const { return size; }

  int32_t owns = 0;
  void** items = nullptr;
  int32_t size = 0;
  int32_t nonNull = 0;
  int32_t capacity = 0;

 private:
  void ClearWith(bool defaultDelete);
  void Delete(void* item, bool defaultDelete);
};

// An array of plain heap blocks; adds nothing but its own table.
class PlainPtrArray : public PtrArray {
 public:
  void Dispose(int32_t flags) override;
};

void PlainPtrArrayDestroy(PlainPtrArray* a);

static_assert(std::is_trivially_destructible_v<PtrArray>);
