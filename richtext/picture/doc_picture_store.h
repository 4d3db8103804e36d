#pragma once
// Pictures of a document, kept once each by id: an identical picture added
// again (same bytes, same type) is counted, not stored twice.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/containers/owning_ptr_array.h"

// Picture types
enum : uint16_t {
  kPictureJpeg = 1,
  kPictureGif = 2,
  kPicturePng = 3,
  kPictureDocBitmap = 4,
  kPictureWmf = 10,
  kPictureEmf = 11,
};

// Three owned pointers: a decoded bitmap block, the encoded bytes, a further block.
struct BufferTriple {
  void* bitmap;
  DynArray* object;
  void* extra;

  // Frees bitmap and extra, deletes object (the record itself stays).
  void Free();
  // Deletes the old object and shares buffer's bytes.
  void SetObject(const ByteBuffer* buffer);
};

void BufferTripleClear(BufferTriple* ref);
BufferTriple* BufferTripleNew();
// Free, then the record.
void BufferTripleDelete(BufferTriple* ref);
int BufferTripleEqual(const BufferTriple* a, const BufferTriple* b);
BufferTriple* BufferTripleClone(const BufferTriple* src);

struct PictureStoreEntry : EngineHeapObject {
  virtual ~PictureStoreEntry();
  void Set(int32_t id, BufferTriple* ref, uint16_t type);
  PictureStoreEntry* Clone() const;

  BufferTriple* picture = nullptr;
  uint16_t pictureType = 0;
  uint16_t refCount = 0;
  uint16_t useCount = 0;
  int32_t pictureId = 0;
};

class PictureStore : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;

  void InitStore();
  void DestroyStore();
  // Deletes every entry.
  void ClearStore();
  PictureStoreEntry* At(int32_t index) const;
  // The id of the picture; a null ref or type 0 gives 0 and the caller keeps
  // ref. Otherwise the store owns ref (an equal picture's ref is freed).
  int32_t AddPicture(BufferTriple* ref, uint16_t pictureType, int countUse);
  // Gives an entry the next free id and appends it; 0 for null.
  int32_t AddEntry(PictureStoreEntry* entry);
  PictureStoreEntry* FindById(int32_t id) const;
  int32_t FindEqual(const BufferTriple* ref, uint16_t pictureType) const;
  int32_t NextFreeId() const;
};

inline int32_t PictureStoreAdd(PictureStore* store, BufferTriple* ref, uint16_t pictureType, int countUse) {
  return store->AddPicture(ref, pictureType, countUse);
}
