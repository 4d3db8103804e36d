/*
 * Checks the growable string and the ownership rules of PdfObject as it goes through its init,
 * copy and free calls. A copied dictionary or stream shares one payload counted in refs, while a
 * copied name or string gets a payload of its own; either way the original and the copy each need
 * their own PdfObjectFree. Payloads passed to an init or add call, such as MemStrDup results, are
 * not freed separately by the tests. Strings carry an explicit length, so they can hold zero
 * bytes, yet a zero still follows the last byte.
 */
#include "pdf/core/pdf_object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pdf/core/pdf_stored_streams.h"
#include "pdf/core/pdf_alloc.h"
#include "runtime/memory/heap.h"

namespace {

// The capacities fit the length plus one byte for the terminator, rounded up to a multiple of 8 as
// far as 256 and to a multiple of 256 beyond. Length 255 needs 256 bytes and fits exactly; length
// 256 needs 257 and jumps to 512.
TEST(PdfStringTest, CapacityFollowsTheLengthClasses) {
  EXPECT_EQ(PdfStringCapacity(0), 8);
  EXPECT_EQ(PdfStringCapacity(7), 8);
  EXPECT_EQ(PdfStringCapacity(8), 16);
  EXPECT_EQ(PdfStringCapacity(247), 248);
  EXPECT_EQ(PdfStringCapacity(248), 256);
  EXPECT_EQ(PdfStringCapacity(255), 256);
  EXPECT_EQ(PdfStringCapacity(256), 512);
  EXPECT_EQ(PdfStringCapacity(511), 512);
  EXPECT_EQ(PdfStringCapacity(512), 768);
}

TEST(PdfStringTest, GrowingByteByByteReallocatesOnlyAtClassChanges) {
  PdfString s;
  PdfStringInitEmpty(&s);
  int reallocations = 0;
  for (int n = 0; n < 300; n++) {
    // The old address is only compared, never read through, because the append may have released
    // that buffer.
    char* before = s.buffer;
    ASSERT_EQ(PdfStringAppendChar(&s, 'a' + n % 26), 1);
    bool moved = s.buffer != before;
    int32_t newLength = n + 1;
    // Going from length 7 to 8 needs 9 bytes with the terminator, so the capacity changes from 8
    // to 16 and the buffer has to move.
    bool expected = PdfStringCapacity(newLength) != PdfStringCapacity(n);
    EXPECT_EQ(moved, expected) << "at length " << newLength;
    // The empty string already has capacity 8, so reaching 256 takes 31 moves and reaching 512 one
    // more.
    reallocations += moved;
    EXPECT_EQ(s.buffer[newLength], 0);
  }
  // 8, 16 ... 256 (32 steps) and 512.
  EXPECT_EQ(reallocations, 32);
  EXPECT_EQ(s.length, 300);
  PdfStringDestroy(&s);
}

TEST(PdfStringTest, EraseClampsToTheEndAndIgnoresEmptyCounts) {
  PdfString s;
  PdfStringFromBytes(&s, "abc\0def", 7);
  EXPECT_EQ(s.length, 7);
  PdfStringErase(&s, 2, 0);
  PdfStringErase(&s, 2, -3);
  EXPECT_EQ(s.length, 7);
  PdfStringErase(&s, 1, 2);
  // Five bytes are left after "bc" goes; comparing six covers the terminator as well.
  EXPECT_EQ(std::memcmp(s.buffer, "a\0def", 6), 0);
  // Only two bytes remain from index 3 on, so the count of 100 is cut to 2.
  PdfStringErase(&s, 3, 100);
  EXPECT_EQ(s.length, 3);
  EXPECT_EQ(std::memcmp(s.buffer, "a\0d", 4), 0);
  PdfStringDestroy(&s);
}

TEST(PdfStringTest, EraseShrinksTheBufferAcrossAClass) {
  PdfString s;
  PdfStringInitEmpty(&s);
  for (int i = 0; i < 300; i++) PdfStringAppendChar(&s, 'x');
  PdfStringErase(&s, 0, 290);
  EXPECT_EQ(s.length, 10);
  // The buffer now has the capacity of length 10; appending within it stays put.
  char* before = s.buffer;
  // Five more characters make length 15, which with its terminator exactly fills the 16-byte
  // class.
  for (int i = 0; i < 5; i++) PdfStringAppendChar(&s, 'y');
  EXPECT_EQ(s.buffer, before);
  EXPECT_STREQ(s.buffer, "xxxxxxxxxxyyyyy");
  PdfStringDestroy(&s);
}

TEST(PdfObjectTest, CopiedDictionarySurvivesTheFirstFree) {
  PdfObject a, b, v, out;
  PdfObjectInitDict(&a, nullptr);
  PdfObjectInitInt(&v, 42);
  PdfDictAdd(a.dict, MemStrDup("K"), &v);
  PdfObjectCopy(&a, &b);
  EXPECT_EQ(a.dict, b.dict);
  EXPECT_EQ(b.dict->refs, 2);
  PdfObjectFree(&a);
  EXPECT_EQ(a.kind, PdfObjectKind::None);
  EXPECT_EQ(b.dict->refs, 1);
  PdfDictLookup(b.dict, "K", &out);
  EXPECT_EQ(out.kind, PdfObjectKind::Integer);
  EXPECT_EQ(out.integer, 42);
  PdfObjectFree(&b);  // the sanitizer checks that it is destroyed once
}

TEST(PdfObjectTest, CopiesDuplicateOwnedPayloads) {
  PdfObject name, copy, str, strCopy;
  PdfObjectInitName(&name, MemStrDup("Font"));
  PdfObjectCopy(&name, &copy);
  EXPECT_NE(name.name, copy.name);
  EXPECT_STREQ(copy.name, "Font");
  PdfObjectInitString(&str, PdfStringNew("a\0b", 3));
  PdfObjectCopy(&str, &strCopy);
  EXPECT_NE(str.string, strCopy.string);
  EXPECT_EQ(strCopy.string->length, 3);
  PdfObjectFree(&name);
  PdfObjectFree(&copy);
  PdfObjectFree(&str);
  PdfObjectFree(&strCopy);
}

TEST(PdfObjectTest, ArrayOutOfRangeIsNull) {
  PdfObject a, e, out;
  PdfObjectInitArray(&a, nullptr);
  for (int i = 0; i < 1000; i++) {
    PdfObjectInitInt(&e, i);
    PdfArrayAdd(a.array, &e);
  }
  EXPECT_EQ(PdfArrayLength(a.array), 1000);
  EXPECT_EQ(PdfArrayGet(a.array, -1, &out)->kind, PdfObjectKind::Null);
  EXPECT_EQ(PdfArrayGet(a.array, 1000, &out)->kind, PdfObjectKind::Null);
  EXPECT_EQ(PdfArrayGetNF(a.array, 1000, &out)->kind, PdfObjectKind::Null);
  PdfArrayGet(a.array, 999, &out);
  EXPECT_EQ(out.integer, 999);
  PdfObjectFree(&a);
}

TEST(PdfObjectTest, DictionaryLookupTakesTheFirstAndTypeMustBeADirectName) {
  PdfObject d, v, out;
  PdfObjectInitDict(&d, nullptr);
  PdfObjectInitName(&v, MemStrDup("Page"));
  PdfDictAdd(d.dict, MemStrDup("Type"), &v);
  // The name "Page" now belongs to the dictionary, so v is overwritten without being freed.
  PdfObjectInitInt(&v, 1);
  PdfDictAdd(d.dict, MemStrDup("A"), &v);
  PdfObjectInitInt(&v, 2);
  PdfDictAdd(d.dict, MemStrDup("A"), &v);
  EXPECT_EQ(PdfDictLength(d.dict), 3);
  EXPECT_EQ(PdfDictLookup(d.dict, "A", &out)->integer, 1);
  EXPECT_EQ(PdfDictLookupNF(d.dict, "B", &out)->kind, PdfObjectKind::Null);
  // Both entries for "A" are kept in the order they were added; index 2 is the second one, which
  // the lookup above never reaches.
  EXPECT_STREQ(PdfDictGetKey(d.dict, 2), "A");
  EXPECT_EQ(PdfDictIsType(d.dict, "Page"), 1);
  EXPECT_EQ(PdfDictIsType(d.dict, "Pages"), 0);

  PdfObject indirect;
  PdfObjectInitDict(&indirect, nullptr);
  PdfObjectInitRef(&v, 3, 0);
  PdfDictAdd(indirect.dict, MemStrDup("Type"), &v);
  // Type holds the reference 3 0 here instead of a name, so it matches no type.
  EXPECT_EQ(PdfDictIsType(indirect.dict, "Page"), 0);
  PdfObjectFree(&d);
  PdfObjectFree(&indirect);
}

TEST(PdfObjectTest, FreeingPlainKindsOnlyClearsTheKind) {
  PdfObject o;
  PdfObjectInitNone(&o);
  PdfObjectFree(&o);
  EXPECT_EQ(o.kind, PdfObjectKind::None);
  PdfObjectInitNull(&o);
  PdfObjectFree(&o);
  EXPECT_EQ(o.kind, PdfObjectKind::None);
  PdfObjectInitInt(&o, 7);
  PdfObjectFree(&o);
  EXPECT_EQ(o.kind, PdfObjectKind::None);
  PdfObjectInitRef(&o, 1, 0);
  PdfObjectFree(&o);
  EXPECT_EQ(o.kind, PdfObjectKind::None);
}

TEST(PdfObjectTest, StreamObjectsShareTheStream) {
  static const uint8_t kData[] = {1, 2, 3};
  PdfObject none, a, b;
  PdfObjectInitNone(&none);
  PdfObjectInitStream(&a, PdfNew<PdfMemoryStream>(kData, 3u, &none));
  PdfObjectCopy(&a, &b);
  EXPECT_EQ(a.stream->refs, 2);
  PdfObjectFree(&a);
  // Freeing a gave up one of the two references, so the stream must still be readable through b.
  b.stream->Reset();
  EXPECT_EQ(b.stream->ReadByte(), 1);
  PdfObjectFree(&b);
}

}  // namespace
