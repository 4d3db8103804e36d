#pragma once
// Item-level zip reading over minizip: open an archive (engine file, path or
// memory block), list its items with cleaned names, and decompress one item
// at a time into a caller buffer. Every call leaves its result code in
// ZipLastResult as well as returning it.
#include <cstdint>

struct EngineFile;

constexpr int32_t kZipNameSize = 260;  // 259 bytes of name and the terminator

struct ZipItemInfo {
  int32_t index;  // directory position; for index -1 the item count
  char name[kZipNameSize];
  uint32_t attributes;  // always 0
  uint32_t compressedSize;
  uint32_t uncompressedSize;
};

// Result codes.
enum : uint32_t {
  kZipOk = 0,
  kZipCannotOpen = 0x200,
  kZipMoreData = 0x600,
  kZipHeaderMismatch = 0x700,
  kZipExtraFieldFailed = 0x800,
  kZipBadPassword = 0x1000,
  kZipBadArguments = 0x10000,
  kZipNotReading = 0x80000,
  kZipAlreadyOpen = 0x1000000,
  kZipCannotTell = 0x2000000,
  kZipItemFailed = 0x5000000,
};

// Source kinds of ZipOpen.
enum : int32_t { kZipSourceEngineFile = 1, kZipSourcePath = 2, kZipSourceMemory = 3 };

// Caps on what a file's declared sizes may make us allocate. An item larger
// than kZipItemSizeCap, or claiming more than kZipInflateRatioCap bytes per
// compressed byte (deflate cannot exceed about 1,032), is refused before any
// buffer is made; so is an archive claiming more than kZipItemCountCap items
// or more items than its bytes could describe.
constexpr uint32_t kZipItemSizeCap = 0x4000000;  // 64 MB
constexpr uint32_t kZipInflateRatioCap = 1100;
constexpr int32_t kZipItemCountCap = 16384;

struct ZipArchive;
struct ZipHandle {
  uint32_t mode;  // 1: reading
  ZipArchive* archive;
};

extern uint32_t ZipLastResult;

// kind 1: source is an open EngineFile* (left open on close); kind 2: a
// UTF-8 path; kind 3: a memory block of length bytes (not copied: it must
// outlive the handle). password may be null.
ZipHandle* ZipOpen(const void* source, uint32_t length, int32_t kind, const char* password);
ZipHandle* ZipOpenFile(const char* path, const char* password);
ZipHandle* ZipOpenPackageFile(const char* path);

uint32_t ZipReadItemInfo(ZipHandle* handle, int32_t index, ZipItemInfo* out);
uint32_t ZipSetPassword(ZipHandle* handle, const char* password);
// Up to length bytes of item index. 0 at the item's end, 0x600 when the
// buffer filled first: the next call with the same index continues.
uint32_t ZipExtractToMemory(ZipHandle* handle, int32_t index, void* buffer, uint32_t length);
// Bytes the last ZipExtractToMemory call delivered, also when the data broke
// after them (the call then fails).
uint32_t ZipLastExtracted(ZipHandle* handle);
// A second handle over handle's source (the same open file or memory
// block), standing on item index: an item read by pieces through it stays
// open whatever the first handle reads meanwhile. It must not outlive the
// first handle. Null when it cannot be made (ZipLastResult says why); the
// caller closes it.
ZipHandle* ZipOpenSiblingAt(ZipHandle* handle, int32_t index);
// Opens item index for reading from its start, so that a failure to open
// it is told before any byte is asked for; ZipExtractToMemory then reads
// on from there.
uint32_t ZipOpenItem(ZipHandle* handle, int32_t index);
uint32_t ZipCloseHandle(ZipHandle* handle);
uint32_t ZipHandleRelease(ZipHandle* handle);

int32_t ZipItemCount(ZipHandle* handle);
uint32_t ZipItemSize(ZipHandle* handle, int32_t n);
// 1 when the item's declared sizes stay within the caps above.
int ZipItemWithinCaps(const ZipItemInfo& info);
// Extracts item n whole into buffer (ZipItemSize bytes). 1 on success; got
// (may be null) receives the bytes delivered, fewer when the stream ended
// before the declared size.
int ZipLoadItem(const char* password, ZipHandle* handle, int32_t n, void* buffer, uint32_t* got = nullptr);
