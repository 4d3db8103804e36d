#include "ooxml/zip/zip_items.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstring>

#include "ooxml/zip/zip_source.h"
#include "runtime/io/engine_file.h"
#include "runtime/io/zlib_heap.h"
#include "runtime/memory/heap.h"

uint32_t ZipLastResult = 0;

// The smallest central-directory entry: an archive cannot describe more
// items than its bytes hold entries of this size.
constexpr uint64_t kDirectoryEntryBytes = 46;

struct ZipArchive {
  unzFile core;
  int32_t openItem;  // -1 when none
  int32_t cacheIndex;  // -1 when the cache is empty
  ZipItemInfo cache;
  char* password;    // owned, or null
  int32_t count;
  int32_t corePos;   // the core's current item; -1 when unknown
  uint32_t lastExtracted;
  EngineFile* ownFile;  // kind 2: opened here, closed on close
  EngineFile* file;     // kinds 1 and 2: the file read, shared with siblings
  ZipMemorySource memory;
  zlib_filefunc64_def functions;
  struct RawItem* raw;  // the open item is inflated (and decrypted) here, or null
};

// Deflated and encrypted items are read raw through the distribution's
// core and inflated (and decrypted) here. Its own inflation computes a CRC
// of every inflated byte that it only compares at a close no reader can
// act on (a 20 MB document part spent as long on the CRC as on inflating),
// and it decrypts through a CRC table of the wrong width on 64-bit hosts.
struct RawItem {
  uint32_t keys[3];
  uint8_t encrypted;
  uint32_t method;        // 0 stored, 8 deflated
  uint64_t outLeft;       // uncompressed bytes still to come
  int streamEnded;
  int broken;             // the data could not be inflated on
  uint32_t crc;           // of the bytes given so far (encrypted items)
  uint32_t expectedCrc;   // the item's own
  z_stream z;
  uint8_t in[16384];
};

namespace {

uint32_t Result(uint32_t r) {
  ZipLastResult = r;
  return r;
}

char* CopyText(const char* password) {
  if (!password) return nullptr;
  size_t n = std::strlen(password);
  char* copy = static_cast<char*>(MemAlloc(n + 1));
  if (copy) std::memcpy(copy, password, n + 1);
  return copy;
}

void EndRawItem(ZipArchive* a);

void CloseItem(ZipArchive* a) {
  if (a->openItem != -1) unzCloseCurrentFile(a->core);
  a->openItem = -1;
  EndRawItem(a);
}

// Steps the core onto item index, from the first item when it lies behind.
bool Position(ZipArchive* a, int32_t index) {
  if (a->corePos < 0 || index < a->corePos) {
    a->corePos = -1;
    if (unzGoToFirstFile(a->core) != UNZ_OK) return false;
    a->corePos = 0;
  }
  while (a->corePos < index) {
    if (unzGoToNextFile(a->core) != UNZ_OK) {
      a->corePos = -1;
      return false;
    }
    a->corePos++;
  }
  return true;
}

// Drive prefixes, leading separators and everything up to a "..'"
// component between separators go, repeatedly; then '\' separators become
// '/', so that names are the lookup keys the package uses.
void CleanName(char* name) {
  char* p = name;
  for (;;) {
    if (p[0] && p[1] == ':') {
      p += 2;
    } else if (p[0] == '\\' || p[0] == '/') {
      p += 1;
    } else if (char* q = std::strstr(p, "\\..\\")) {
      p = q + 4;
    } else if (char* q2 = std::strstr(p, "\\../")) {
      p = q2 + 4;
    } else if (char* q3 = std::strstr(p, "/../")) {
      p = q3 + 4;
    } else if (char* q4 = std::strstr(p, "/..\\")) {
      p = q4 + 4;
    } else {
      break;
    }
  }
  std::memmove(name, p, std::strlen(p) + 1);
  for (char* c = name; *c; c++)
    if (*c == '\\') *c = '/';
}

struct Keys {
  uint32_t k[3];
  const z_crc_t* table;
  uint32_t Crc(uint32_t key, uint32_t c) const { return uint32_t(table[(key ^ c) & 0xFF]) ^ (key >> 8); }
  void Update(uint32_t c) {
    k[0] = Crc(k[0], c);
    k[1] += k[0] & 0xFF;
    k[1] = k[1] * 134775813u + 1;
    k[2] = Crc(k[2], k[1] >> 24);
  }
  uint8_t Decrypt(uint8_t b) {
    uint32_t t = (k[2] & 0xFFFF) | 2;
    uint8_t plain = uint8_t(b ^ (((t * (t ^ 1)) >> 8) & 0xFF));
    Update(plain);
    return plain;
  }
  void Init(const char* password) {
    table = get_crc_table();
    k[0] = 305419896u;
    k[1] = 591751049u;
    k[2] = 878082192u;
    for (const char* p = password; *p; p++) Update(uint8_t(*p));
  }
};

void EndRawItem(ZipArchive* a) {
  if (!a->raw) return;
  if (a->raw->method == Z_DEFLATED) inflateEnd(&a->raw->z);
  MemFree(a->raw);
  a->raw = nullptr;
}

// Opens the item raw and sets up its inflation (and, with a password, its
// decryption). The traditional scheme's check comes first: the last of the
// 12 header bytes, once decrypted, repeats the high byte of the CRC (or of
// the time when the sizes follow the data), so that a wrong password is
// told apart from damaged data before anything is inflated.
bool OpenRaw(ZipArchive* a, const unz_file_info64& info, const char* password) {
  int method = 0;
  if (unzOpenCurrentFile2(a->core, &method, nullptr, 1) != UNZ_OK) return false;
  Keys keys{};
  bool checked = true;
  if (password) {
    uint8_t head[12];
    int n = unzReadCurrentFile(a->core, head, sizeof head);
    keys.Init(password);
    uint8_t plain = 0;
    for (uint8_t b : head) plain = keys.Decrypt(b);
    uint32_t check = (info.flag & 8) ? (uint32_t(info.dosDate) >> 8) & 0xFF : uint32_t(info.crc >> 24) & 0xFF;
    checked = n == int(sizeof head) && plain == check;
  }
  auto* d = checked && (method == 0 || method == Z_DEFLATED) ? static_cast<RawItem*>(MemAlloc(sizeof(RawItem)))
                                                             : nullptr;
  if (d) {
    std::memset(d, 0, sizeof *d);
    std::memcpy(d->keys, keys.k, sizeof d->keys);
    d->encrypted = password ? 1 : 0;
    d->expectedCrc = uint32_t(info.crc);
    d->method = uint32_t(method);
    d->outLeft = info.uncompressed_size;
    d->z.zalloc = ZlibHeapAlloc;
    d->z.zfree = ZlibHeapFree;
    if (method == Z_DEFLATED && inflateInit2(&d->z, -MAX_WBITS) != Z_OK) {
      MemFree(d);
      d = nullptr;
    }
  }
  if (!d) {
    unzCloseCurrentFile(a->core);
    return false;
  }
  a->raw = d;
  return true;
}

// Reads up to length bytes of the open raw item: the count (what came
// before a break too, with broken set), or -1 when nothing could be read.
int ReadRaw(ZipArchive* a, uint8_t* out, uint32_t length) {
  RawItem* d = a->raw;
  Keys keys;
  keys.table = get_crc_table();
  std::memcpy(keys.k, d->keys, sizeof keys.k);
  if (d->outLeft < length) length = uint32_t(d->outLeft);
  uint32_t done = 0;
  if (d->method == 0) {
    int n = length ? unzReadCurrentFile(a->core, out, length) : 0;
    if (n < 0) d->broken = 1;
    if (d->encrypted)
      for (int i = 0; i < n; i++) out[i] = keys.Decrypt(out[i]);
    done = n > 0 ? uint32_t(n) : 0;
  } else {
    d->z.next_out = out;
    d->z.avail_out = length;
    while (d->z.avail_out > 0 && !d->streamEnded) {
      if (d->z.avail_in == 0) {
        // The data ending before the deflate stream does is a cut item,
        // not its end.
        int n = unzReadCurrentFile(a->core, d->in, sizeof d->in);
        if (n <= 0) {
          d->broken = 1;
          break;
        }
        if (d->encrypted)
          for (int i = 0; i < n; i++) d->in[i] = keys.Decrypt(d->in[i]);
        d->z.next_in = d->in;
        d->z.avail_in = uInt(n);
      }
      int r = inflate(&d->z, Z_NO_FLUSH);
      if (r == Z_STREAM_END) {
        d->streamEnded = 1;
      } else if (r != Z_OK) {
        d->broken = 1;
        break;
      }
    }
    done = length - d->z.avail_out;
  }
  std::memcpy(d->keys, keys.k, sizeof d->keys);
  d->outLeft -= done;
  // The check byte lets one wrong password in 256 through: what it decrypts
  // then fails to inflate, or, at the end, the CRC tells it apart. Only
  // encrypted items pay for the CRC.
  if (d->encrypted) {
    d->crc = uint32_t(crc32(d->crc, out, done));
    bool ended = d->method == 0 ? d->outLeft == 0 || done < length : d->streamEnded != 0;
    if (ended && d->crc != d->expectedCrc) d->broken = 1;
  }
  if (d->broken && done == 0) return -1;
  return int(done);
}

uint32_t ArchiveOpen(ZipArchive* a, const void* source, uint32_t length, int32_t kind) {
  if (a->core || a->openItem != -1) return kZipAlreadyOpen;
  uint64_t sourceLength = 0;
  if (kind == kZipSourceEngineFile || kind == kZipSourcePath) {
    EngineFile* file = nullptr;
    if (kind == kZipSourceEngineFile) {
      file = static_cast<EngineFile*>(const_cast<void*>(source));
      if (!file) return kZipBadArguments;
      if (EngineFileTell(file) < 0) return kZipCannotTell;
    } else {
      file = source ? EngineFileOpen(static_cast<const char*>(source), "rb") : nullptr;
      if (!file) return kZipCannotOpen;
      a->ownFile = file;
    }
    int32_t at = EngineFileTell(file);
    if (EngineFileSeek(file, 0, kSeekEnd) == 0) {
      int32_t end = EngineFileTell(file);
      sourceLength = end > 0 ? uint64_t(end) : 0;
    }
    EngineFileSeek(file, at < 0 ? 0 : at, kSeekSet);
    a->file = file;
    ZipFillEngineFileFunctions(&a->functions, file);
  } else if (kind == kZipSourceMemory) {
    if (!source) return kZipBadArguments;
    a->memory = ZipMemorySource{static_cast<const uint8_t*>(source), length, 0};
    sourceLength = length;
    ZipFillMemoryFunctions(&a->functions, &a->memory);
  } else {
    return kZipBadArguments;
  }
  a->core = unzOpen2_64("", &a->functions);
  if (!a->core) return kZipCannotOpen;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(a->core, &global) != UNZ_OK || global.number_entry > uint64_t(kZipItemCountCap) ||
      global.number_entry * kDirectoryEntryBytes > sourceLength) {
    unzClose(a->core);
    a->core = nullptr;
    return kZipCannotOpen;
  }
  a->count = int32_t(global.number_entry);
  a->corePos = 0;
  return kZipOk;
}

void ArchiveFree(ZipArchive* a) {
  if (!a) return;
  CloseItem(a);
  if (a->core) unzClose(a->core);
  if (a->ownFile) EngineFileClose(a->ownFile);
  MemFree(a->password);
  MemFree(a);
}

// Handle check shared by every operation: 0 when usable.
uint32_t Check(ZipHandle* h) {
  if (!h || !h->archive) return kZipBadArguments;
  if (h->mode != 1) return kZipNotReading;
  return kZipOk;
}

uint32_t ReadInfo(ZipArchive* a, int32_t index, ZipItemInfo* out) {
  if (index < -1 || index >= a->count) return kZipBadArguments;
  CloseItem(a);
  if (index != -1 && index == a->cacheIndex) {
    *out = a->cache;
    return kZipOk;
  }
  if (index == -1) {
    out->index = a->count;
    out->name[0] = '\0';
    out->attributes = 0;
    out->compressedSize = 0;
    out->uncompressedSize = 0;
    return kZipOk;
  }
  if (!Position(a, index)) return kZipItemFailed;
  unz_file_info64 info;
  char name[kZipNameSize];
  if (unzGetCurrentFileInfo64(a->core, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
    return kZipItemFailed;
  name[kZipNameSize - 1] = '\0';
  if (info.size_filename < uLong(kZipNameSize)) name[info.size_filename] = '\0';
  // Opening the item raw makes the core compare its local header with the
  // directory entry; the local extra field must then be readable whole.
  if (unzOpenCurrentFile2(a->core, nullptr, nullptr, 1) != UNZ_OK) return kZipHeaderMismatch;
  int extra = unzGetLocalExtrafield(a->core, nullptr, 0);
  uint32_t r = kZipOk;
  if (extra < 0) {
    r = kZipExtraFieldFailed;
  } else if (extra > 0) {
    void* block = MemAlloc(size_t(extra));
    if (!block || unzGetLocalExtrafield(a->core, block, unsigned(extra)) != extra) r = kZipExtraFieldFailed;
    MemFree(block);
  }
  unzCloseCurrentFile(a->core);
  if (r != kZipOk) return r;
  CleanName(name);
  out->index = a->corePos;
  std::memcpy(out->name, name, sizeof name);
  out->attributes = 0;
  out->compressedSize = info.compressed_size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(info.compressed_size);
  out->uncompressedSize = info.uncompressed_size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(info.uncompressed_size);
  a->cache = *out;
  a->cacheIndex = index;
  return kZipOk;
}

// Opens item index for reading from its start. A failed open of a plain
// item is not told here: it shows up in the first read.
uint32_t OpenForReading(ZipArchive* a, int32_t index, int* opened) {
  CloseItem(a);
  if (!Position(a, index)) return kZipItemFailed;
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(a->core, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return kZipItemFailed;
  // The core decrypts whatever it is given a password for, so only an
  // item flagged as encrypted gets one.
  if (info.flag & 1) {
    const char* password = a->password ? a->password : "";
    if (!OpenRaw(a, info, password)) return kZipBadPassword;
    *opened = 1;
  } else if (info.compression_method == Z_DEFLATED) {
    *opened = OpenRaw(a, info, nullptr);
  } else {
    *opened = unzOpenCurrentFile(a->core) == UNZ_OK;
  }
  a->openItem = index;
  return kZipOk;
}

uint32_t Extract(ZipArchive* a, int32_t index, void* buffer, uint32_t length) {
  a->lastExtracted = 0;
  if (index < 0 || index >= a->count) return kZipBadArguments;
  if (index != a->openItem) {
    int opened = 0;
    if (uint32_t r = OpenForReading(a, index, &opened)) return r;
  }
  if (length > 0x7FFFFFFFu) length = 0x7FFFFFFFu;
  const ZPOS64_T before = a->raw ? 0 : unztell64(a->core);
  int n = a->raw ? ReadRaw(a, static_cast<uint8_t*>(buffer), length) : unzReadCurrentFile(a->core, buffer, length);
  if (n > 0) a->lastExtracted = uint32_t(n);
  // Broken data ends the item with the bytes inflated before the break;
  // the core reports it without them, but its count of bytes out has them.
  if (a->raw && a->raw->broken) {
    CloseItem(a);
    return kZipItemFailed;
  }
  if (n < 0 && !a->raw) {
    const ZPOS64_T after = unztell64(a->core);
    if (after > before && after - before <= length) a->lastExtracted = uint32_t(after - before);
  }
  bool atEnd = n >= 0 && (uint32_t(n) < length || (a->raw ? a->raw->outLeft == 0 || a->raw->streamEnded
                                                          : unzeof(a->core) == 1));
  if (n <= 0) CloseItem(a);
  if (atEnd) return kZipOk;
  if (n > 0) return kZipMoreData;
  return kZipItemFailed;
}

ZipHandle* NewHandle(ZipArchive* a) {
  auto* h = static_cast<ZipHandle*>(MemAlloc(sizeof(ZipHandle)));
  if (!h) {
    ArchiveFree(a);
    Result(kZipBadArguments);
    return nullptr;
  }
  h->mode = 1;
  h->archive = a;
  return h;
}

ZipArchive* NewArchive(const char* password) {
  auto* a = static_cast<ZipArchive*>(MemAlloc(sizeof(ZipArchive)));
  if (!a) return nullptr;
  std::memset(a, 0, sizeof *a);
  a->openItem = -1;
  a->cacheIndex = -1;
  a->corePos = -1;
  a->password = CopyText(password);
  return a;
}

}  // namespace

ZipHandle* ZipOpen(const void* source, uint32_t length, int32_t kind, const char* password) {
  ZipArchive* a = NewArchive(password);
  if (!a) {
    Result(kZipBadArguments);
    return nullptr;
  }
  uint32_t r = ArchiveOpen(a, source, length, kind);
  Result(r);
  if (r != kZipOk) {
    ArchiveFree(a);
    return nullptr;
  }
  return NewHandle(a);
}

ZipHandle* ZipOpenSiblingAt(ZipHandle* h, int32_t index) {
  if (uint32_t r = Check(h)) {
    Result(r);
    return nullptr;
  }
  ZipArchive* a = h->archive;
  if (index < 0 || index >= a->count) {
    Result(kZipBadArguments);
    return nullptr;
  }
  // The sibling goes straight to the item's directory entry rather than
  // stepping through the entries before it.
  CloseItem(a);
  unz64_file_pos at;
  if (!Position(a, index) || unzGetFilePos64(a->core, &at) != UNZ_OK) {
    Result(kZipItemFailed);
    return nullptr;
  }
  ZipArchive* s = NewArchive(a->password);
  if (!s) {
    Result(kZipBadArguments);
    return nullptr;
  }
  // A file is shared, not opened again by its path (which may name another
  // file by now): the core positions the file before every read, so two
  // cores can take turns on it.
  uint32_t r = a->file ? ArchiveOpen(s, a->file, 0, kZipSourceEngineFile)
                       : ArchiveOpen(s, a->memory.data, uint32_t(a->memory.length), kZipSourceMemory);
  if (r == kZipOk && unzGoToFilePos64(s->core, &at) != UNZ_OK) r = kZipItemFailed;
  Result(r);
  if (r != kZipOk) {
    ArchiveFree(s);
    return nullptr;
  }
  s->corePos = index;
  return NewHandle(s);
}

uint32_t ZipOpenItem(ZipHandle* h, int32_t index) {
  if (uint32_t r = Check(h)) return Result(r);
  ZipArchive* a = h->archive;
  if (index < 0 || index >= a->count) return Result(kZipBadArguments);
  int opened = 0;
  uint32_t r = OpenForReading(a, index, &opened);
  if (r == kZipOk && !opened) {
    CloseItem(a);
    r = kZipItemFailed;
  }
  return Result(r);
}

ZipHandle* ZipOpenFile(const char* path, const char* password) {
  return ZipOpen(path, 0, kZipSourcePath, password);
}

ZipHandle* ZipOpenPackageFile(const char* path) { return ZipOpen(path, 0, kZipSourcePath, nullptr); }

uint32_t ZipReadItemInfo(ZipHandle* h, int32_t index, ZipItemInfo* out) {
  if (!out) return Result(kZipBadArguments);
  out->index = 0;
  out->name[0] = '\0';
  out->uncompressedSize = 0;
  if (uint32_t r = Check(h)) return Result(r);
  return Result(ReadInfo(h->archive, index, out));
}

uint32_t ZipSetPassword(ZipHandle* h, const char* password) {
  if (uint32_t r = Check(h)) return Result(r);
  char* copy = CopyText(password);
  if (password && !copy) return Result(kZipBadArguments);
  MemFree(h->archive->password);
  h->archive->password = copy;
  return kZipOk;
}

uint32_t ZipExtractToMemory(ZipHandle* h, int32_t index, void* buffer, uint32_t length) {
  if (uint32_t r = Check(h)) return Result(r);
  if (!buffer && length) return Result(kZipBadArguments);
  return Result(Extract(h->archive, index, buffer, length));
}

uint32_t ZipLastExtracted(ZipHandle* h) { return Check(h) ? 0 : h->archive->lastExtracted; }

uint32_t ZipCloseHandle(ZipHandle* h) {
  if (uint32_t r = Check(h)) return Result(r);
  ArchiveFree(h->archive);
  h->archive = nullptr;
  h->mode = 0;
  MemFree(h);
  return Result(kZipOk);
}

uint32_t ZipHandleRelease(ZipHandle* h) { return ZipCloseHandle(h); }

int32_t ZipItemCount(ZipHandle* h) {
  if (!h) return 0;
  ZipItemInfo info;
  if (ZipReadItemInfo(h, -1, &info) != kZipOk) return 0;
  return info.index;
}

uint32_t ZipItemSize(ZipHandle* h, int32_t n) {
  if (n < 0 || n >= ZipItemCount(h)) return 0;
  ZipItemInfo info;
  if (ZipReadItemInfo(h, n, &info) != kZipOk) return 0;
  return info.uncompressedSize;
}

int ZipItemWithinCaps(const ZipItemInfo& info) {
  if (info.uncompressedSize > kZipItemSizeCap) return 0;
  return uint64_t(info.uncompressedSize) <= uint64_t(info.compressedSize) * kZipInflateRatioCap ||
         info.uncompressedSize == 0;
}

int ZipLoadItem(const char* password, ZipHandle* h, int32_t n, void* buffer, uint32_t* got) {
  if (got) *got = 0;
  if (!buffer || n < 0 || n >= ZipItemCount(h)) return 0;
  if (password) ZipSetPassword(h, password);
  ZipItemInfo info;
  if (ZipReadItemInfo(h, n, &info) != kZipOk) return 0;
  uint32_t r = ZipExtractToMemory(h, n, buffer, info.uncompressedSize);
  if (got) *got = ZipLastExtracted(h);
  return r == kZipOk;
}
