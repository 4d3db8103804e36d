// Pictures kept once by bytes and type, ids from the first free number.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "richtext/picture/doc_picture_store.h"
#include "runtime/memory/heap.h"
#include "support/doc_tree_builder.h"

namespace {

// The bytes are stored without the text's terminator. The local buffer is destroyed once the
// reference holds the object, so the caller has only the reference to hand over or delete.
BufferTriple* Bytes(const char* text) {
  BufferTriple* ref = BufferTripleNew();
  ByteBuffer buffer;
  buffer.InitSized(int32_t(std::strlen(text)));
  std::memcpy(buffer.Data(), text, std::strlen(text));
  ref->SetObject(&buffer);
  buffer.Destroy();
  return ref;
}

// Sets no picture, as the id tests read only pictureId.
PictureStoreEntry* EntryWithId(int32_t id) {
  PictureStoreEntry* e = new PictureStoreEntry;
  e->pictureId = id;
  return e;
}

TEST(PictureStore, SameBytesAndTypeAreKeptOnce) {
  DocTreeBuilder b;
  PictureStore& store = b.engine->pictures;
  EXPECT_EQ(PictureStoreAdd(&store, Bytes("logo"), kPicturePng, 1), 1);
  // A separate buffer with equal bytes, so the match is by content and not by pointer. The last
  // argument adds to useCount only: refCount goes to 2 while useCount stays 1 + 0 = 1.
  EXPECT_EQ(PictureStoreAdd(&store, Bytes("logo"), kPicturePng, 0), 1);
  ASSERT_EQ(store.Size(), 1);
  EXPECT_EQ(store.At(0)->refCount, 2);
  EXPECT_EQ(store.At(0)->useCount, 1);
  EXPECT_EQ(PictureStoreAdd(&store, Bytes("logo"), kPictureJpeg, 0), 2);
  // "log" is a prefix of "logo", so the lengths must count in the comparison too.
  EXPECT_EQ(PictureStoreAdd(&store, Bytes("log"), kPicturePng, 0), 3);
  EXPECT_EQ(store.FindEqual(store.At(2)->picture, kPicturePng), 3);

  BufferTriple* refused = Bytes("x");
  // A refused add returns 0, which is no valid id, and leaves the reference with the caller; that
  // is why it is deleted here.
  EXPECT_EQ(PictureStoreAdd(&store, refused, 0, 0), 0);
  EXPECT_EQ(PictureStoreAdd(&store, nullptr, kPicturePng, 0), 0);
  BufferTripleDelete(refused);
  EXPECT_EQ(store.Size(), 3);
}

TEST(PictureStore, NextIdIsTheFirstFreeNumber) {
  DocTreeBuilder b;
  PictureStore& store = b.engine->pictures;
  EXPECT_EQ(store.NextFreeId(), 1);
  store.Append(EntryWithId(2));
  store.Append(EntryWithId(3));
  EXPECT_EQ(store.NextFreeId(), 1);
  store.ClearStore();
  for (int32_t id : {1, 2, 4}) store.Append(EntryWithId(id));
  EXPECT_EQ(store.NextFreeId(), 3);
  store.ClearStore();
  // Ids out of order: the search may not stop at the first entry that differs from its position,
  // or 3 in front would give 1.
  for (int32_t id : {3, 1, 2}) store.Append(EntryWithId(id));
  EXPECT_EQ(store.NextFreeId(), 4);
  // An entry that comes with id 0 is given the next free one, here 4 after 1, 2 and 3.
  EXPECT_EQ(store.AddEntry(EntryWithId(0)), 4);
  EXPECT_EQ(store.AddEntry(nullptr), 0);
  EXPECT_NE(store.FindById(4), nullptr);
}

TEST(PictureStore, BitmapOnlyReferencesAreEqualOnlyWhenShared) {
  DocTreeBuilder b;
  BufferTriple one = {}, two = {}, empty = {};
  // Made-up addresses that may only be compared, never read through or released.
  one.bitmap = reinterpret_cast<void*>(0x1000);
  two.bitmap = reinterpret_cast<void*>(0x2000);
  BufferTriple same = one;
  EXPECT_TRUE(BufferTripleEqual(&one, &same));
  EXPECT_FALSE(BufferTripleEqual(&one, &two));
  EXPECT_FALSE(BufferTripleEqual(&empty, &empty));

  BufferTriple* bytes = Bytes("abc");
  BufferTriple* clone = BufferTripleClone(bytes);
  EXPECT_TRUE(BufferTripleEqual(bytes, clone));
  PictureStoreEntry entry;
  // The entry takes clone over, so the test itself deletes only bytes and the copy.
  entry.Set(5, clone, kPictureGif);
  PictureStoreEntry* copy = entry.Clone();
  EXPECT_EQ(copy->pictureId, 5);
  EXPECT_EQ(copy->refCount, 1);
  EXPECT_TRUE(BufferTripleEqual(copy->picture, bytes));
  delete copy;
  BufferTripleDelete(bytes);
}

}  // namespace
