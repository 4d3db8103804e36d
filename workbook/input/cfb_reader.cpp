/*
 * Opens a compound file and reads its named streams, each a chain of sectors scattered over the
 * input. Init reads the header and sets up the directory, the MiniFAT and the root stream as
 * CfbStreams of their own. OpenStream looks a name up in the directory and returns a stream that
 * asks this reader for its sectors. Large streams follow the FAT, whose sectors DifatGet locates;
 * small ones follow the MiniFAT and take their bytes from the root stream. Streams keep a pointer
 * to the reader, so they must not be read after it is gone.
 */
#include "workbook/input/cfb_reader.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "workbook/input/xls_input.h"

namespace {

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
const uint8_t kOldSignature[8] = {0x0E, 0x11, 0xFC, 0x0D, 0xD0, 0xCF, 0x11, 0xE0};
// Closes a sector chain. LoadSector also stores it in loadedSector when the buffer no longer holds
// a usable sector.
constexpr int32_t kEndOfChain = -2;

}  // namespace

// With fewer than 8 bytes only that much of the signature is compared; with none the answer is 0.
int CfbCheckSignature(const uint8_t* bytes, int32_t n) {
  if (n > 8) n = 8;
  if (n <= 0) return 0;
  return std::memcmp(bytes, kSignature, size_t(n)) == 0 || std::memcmp(bytes, kOldSignature, size_t(n)) == 0;
}

CfbStream::~CfbStream() {
  MemFree(buffer);
  delete entry;
}

// n counts sectors along the chain and is not a sector number. Links lead only forward, so going
// back starts again from the first sector. The result is 1 even when the chain ends before n;
// validBytes is then 0, which is how Read and Seek notice it.
int CfbStream::LoadSector(int32_t n) {
  if (n != chainIndex) validBytes = 0;
  offsetInSector = 0;
  if (n < chainIndex) {
    chainIndex = 0;
    sectorStart = 0;
    currentSector = firstSector;
  }
  while (currentSector != kEndOfChain) {
    if (chainIndex == n) {
      validBytes = sectorSize;
      // A stream of 1000 bytes in 512-byte sectors has 488 valid bytes in its second one. A
      // negative size means unknown, and the whole sector counts.
      if (size >= 0 && size - sectorStart < sectorSize) validBytes = size - sectorStart;
      if (validBytes < 0) validBytes = 0;
      if (currentSector == loadedSector) break;
      int ok = inMini ? container->ReadMiniSector(currentSector, buffer) : container->ReadSector(currentSector, buffer);
      if (!ok) {
        // The failed read may have changed the buffer, so it must not be taken for the sector
        // loaded before.
        loadedSector = kEndOfChain;
        validBytes = 0;
        return 0;
      }
      loadedSector = currentSector;
      break;
    }
    int32_t next;
    if (!(inMini ? container->MiniFatNext(currentSector, &next) : container->FatNext(currentSector, &next))) return 0;
    currentSector = next;
    ++chainIndex;
    sectorStart += sectorSize;
    // A known size ends the walk even if the chain goes on, so links that form a cycle cannot hold
    // it here.
    if (size >= 0 && sectorStart >= size) break;
    if (sectorStart < 0) return 0;  // a chain longer than 2 GB
  }
  return 1;
}

int CfbStream::Seek(int32_t position) {
  if (position < 0 || (size >= 0 && position > size)) return 0;
  // A new seek gives a broken stream another chance; only a failing load marks it broken again.
  broken = 0;
  if (!LoadSector(position >> shift)) {
    broken = 1;
    return 0;
  }
  int32_t want = position - sectorStart;
  // When the chain ends early the offset is held at the valid bytes, and the comparison below
  // reports that the position was not reached.
  offsetInSector = want < validBytes ? want : validBytes;
  return Position() == position;
}

int CfbStream::Skip(int32_t n) {
  if (n < 1) return 1;
  // Added in 64 bits, since the sum may pass the largest 32-bit position.
  int64_t target = int64_t(Position()) + n;
  if (target > 0x7FFFFFFF) return 0;
  return Seek(int32_t(target));
}

// Returns 0 only when a sector cannot be loaded. Reaching the end returns 1 with the bytes copied
// so far, or a count of -1 if there were none, so callers must look at the count as well.
int CfbStream::Read(uint8_t* target, int32_t n, int32_t* count) {
  int32_t copied = 0;
  if (broken) {
    *count = n > 0 ? -1 : 0;
    return 0;
  }
  while (copied < n) {
    if (offsetInSector >= validBytes) {
      // No valid bytes means that the current sector was not loaded, so the same index is tried;
      // otherwise the next one is due.
      int32_t next = validBytes == 0 ? chainIndex : chainIndex + 1;
      if (validBytes != 0 && size >= 0 && sectorStart + sectorSize >= size) break;
      if (!LoadSector(next)) {
        broken = 1;
        *count = copied ? copied : -1;
        return 0;
      }
      if (validBytes == 0 || chainIndex != next) break;
    }
    int32_t k = validBytes - offsetInSector;
    if (k > n - copied) k = n - copied;
    std::memcpy(target + copied, buffer + offsetInSector, size_t(k));
    copied += k;
    offsetInSector += k;
  }
  *count = n > 0 && copied == 0 ? -1 : copied;
  return 1;
}

CfbReader::~CfbReader() {
  // The comparisons keep the three internal streams, deleted just below, from being deleted twice.
  if (lastOpened != dirStream && lastOpened != miniFatStream && lastOpened != rootStream) delete lastOpened;
  delete dirStream;
  delete miniFatStream;
  if (rootStream) rootStream->entry = nullptr;  // the root entry is embedded
  delete rootStream;
  MemFree(fatCache);
  MemFree(difatCache);
}

void CfbReader::Init(XlsInput* in) {
  input = in;
  open = Open() ? 1 : 0;
}

int32_t CfbReader::MaxEntries() const {
  // The directory cannot hold more entries than the input has room for.
  return input->size / 128 + 1;
}

// The stream takes over the entry, and its destructor deletes it. On failure the entry is detached
// first, so it still belongs to the caller.
CfbStream* CfbReader::MakeStream(CfbDirEntry* e, int32_t start, int32_t size, bool mini) {
  auto* s = new CfbStream;
  s->container = this;
  s->entry = e;
  s->inMini = mini;
  s->size = size;
  s->sectorSize = mini ? miniSize : sectorSize;
  s->shift = mini ? miniShift : sectorShift;
  s->firstSector = start;
  s->currentSector = start;
  s->buffer = static_cast<uint8_t*>(MemAlloc(size_t(s->sectorSize)));
  if (!s->buffer) {
    s->entry = nullptr;
    delete s;
    return nullptr;
  }
  return s;
}

bool CfbReader::Open() {
  int32_t got = 0;
  std::memset(header, 0, sizeof header);
  if (!input->Seek(0) || !input->Read(header, 512, &got) || got < 8) return false;
  if (!CfbCheckSignature(header, 8)) return false;
  // The byte order mark FE FF stands for little-endian, the order in which all fields are read
  // here.
  if (header[28] != 0xFE || header[29] != 0xFF) return false;
  // Sector sizes from 128 bytes to 64 KB, mini sectors from 8 bytes up to
  // the sector size: smaller ones break the FAT and DIFAT arithmetic.
  sectorShift = header[30];
  miniShift = header[32];
  if (sectorShift < 7 || sectorShift > 16 || miniShift < 3 || miniShift > sectorShift) return false;
  sectorSize = 1 << sectorShift;
  miniSize = 1 << miniShift;
  fatSectors = int32_t(CfbGetU32(header, 44));
  firstDirSector = int32_t(CfbGetU32(header, 48));
  miniCutoff = CfbGetU32(header, 56);
  firstMiniFatSector = int32_t(CfbGetU32(header, 60));
  miniFatSectors = int32_t(CfbGetU32(header, 64));
  firstDifatSector = int32_t(CfbGetU32(header, 68));
  difatSectors = int32_t(CfbGetU32(header, 72));
  fatCache = static_cast<uint8_t*>(MemAlloc(size_t(sectorSize)));
  difatCache = static_cast<uint8_t*>(MemAlloc(size_t(sectorSize)));
  if (!fatCache || !difatCache) return false;
  // Size -1 means that the length is unknown: the directory goes on until its chain ends.
  dirStream = MakeStream(nullptr, firstDirSector, -1, false);
  // The MiniFAT cannot be longer than the input (its size in the header
  // may overflow 32 bits).
  int64_t miniFatBytes = int64_t(uint32_t(miniFatSectors)) * sectorSize;
  if (miniFatBytes > input->size) miniFatBytes = input->size;
  miniFatStream = MakeStream(nullptr, firstMiniFatSector, int32_t(miniFatBytes), false);
  if (!dirStream || !miniFatStream || firstDirSector == kEndOfChain) return false;
  // Without a readable root entry the file still opens, but child -1 makes every name lookup find
  // nothing.
  if (!ReadEntry(0, &root)) {
    root.child = -1;
    root.start = 0;
    root.size = 0;
  }
  int32_t rootSize = root.size;
  if (rootSize < 0 || rootSize > input->size) rootSize = input->size;
  rootStream = MakeStream(&root, root.start, rootSize, false);
  return rootStream != nullptr;
}

// Entry i takes the 128 bytes from i * 128; the bound on the index also keeps that product within
// 32 bits.
int CfbReader::ReadEntry(int32_t index, CfbDirEntry* e) {
  if (index < 0 || index >= MaxEntries()) return 0;
  int32_t got = 0;
  if (!dirStream->Seek(index * 128) || !dirStream->Read(e->raw, 128, &got) || got < 128) return 0;
  int32_t units = CfbGetU16(e->raw, 64) / 2;
  if (units > 32) units = 32;
  int32_t n = 0;
  for (int32_t i = 0; i < units; i++) {
    uint16_t u = CfbGetU16(e->raw, 2 * i);
    if (u == 0) break;
    // A unit above U+00FF is stored as 0 but still counted, so nameLength and not the first zero
    // byte tells where the name ends.
    e->name[n++] = u <= 0xFF ? char(u) : 0;
  }
  e->name[n] = 0;
  e->nameLength = n;
  e->type = e->raw[66];
  e->colour = e->raw[67];
  e->left = int32_t(CfbGetU32(e->raw, 68));
  e->right = int32_t(CfbGetU32(e->raw, 72));
  e->child = int32_t(CfbGetU32(e->raw, 76));
  e->start = int32_t(CfbGetU32(e->raw, 116));
  e->size = int32_t(CfbGetU32(e->raw, 120));
  e->index = index;
  return 1;
}

// Walks the sibling tree from the root's child. The caller owns the entry returned.
CfbDirEntry* CfbReader::FindEntry(const char* name) {
  if (!open) return nullptr;
  int32_t wanted = int32_t(std::strlen(name));
  int32_t index = root.child;
  // Sibling links may form a cycle: the walk visits at most as many
  // entries as the directory can hold.
  int32_t steps = MaxEntries();
  auto* e = new CfbDirEntry;
  while (index > 0 && steps-- > 0) {
    if (!ReadEntry(index, e)) break;
    // Names are ordered by length first and by bytes second: looking for a 4-letter name at an
    // 8-letter entry gives 4, so the walk goes left.
    int32_t order = e->nameLength - wanted;
    // Entry names may hold zero bytes (units above U+00FF): compare every stored byte.
    if (order == 0) order = std::memcmp(e->name, name, size_t(wanted));
    if (order == 0) return e;
    index = order < 0 ? e->right : e->left;
  }
  delete e;
  return nullptr;
}

CfbStream* CfbReader::OpenStream(const char* name) {
  CfbDirEntry* e = FindEntry(name);
  if (!e) return nullptr;
  // Streams below the cutoff live in mini sectors: with a cutoff of 4096, 4095 bytes are mini and
  // 4096 are not. A negative size is huge as unsigned and so counts as large.
  bool mini = e->index >= 1 && uint32_t(e->size) < miniCutoff;
  int32_t size = e->size;
  // A stream cannot be longer than what holds it.
  int32_t room = mini ? (rootStream ? rootStream->size : 0) : input->size;
  if (size < 0 || size > room) size = room;
  CfbStream* s = MakeStream(e, e->start, size, mini);
  if (!s) {
    delete e;
    return nullptr;
  }
  // The stream is returned even if its first sector cannot be read; marked broken, it fails on
  // Read instead.
  if (!s->LoadSector(0)) s->broken = 1;
  lastOpened = s;
  return s;
}

int CfbReader::ReadSector(int32_t n, uint8_t* buffer) {
  // The header takes the place of one sector, so with 512-byte sectors sector 0 is at 512 and
  // sector 3 at 2048.
  int64_t at = (int64_t(uint32_t(n)) + 1) * sectorSize;
  if (n < 0 || at >= input->size) return 0;
  int32_t got = 0;
  if (!input->Seek(int32_t(at)) || !input->Read(buffer, sectorSize, &got)) return 0;
  // The last sector may be cut short by the end of the input; the missing part reads as zeros.
  if (got < sectorSize) std::memset(buffer + (got > 0 ? got : 0), 0, size_t(sectorSize - (got > 0 ? got : 0)));
  return 1;
}

// Mini sector n is the piece of the root stream at n * miniSize. The root stream is made of
// ordinary sectors, so this does not call itself again.
int CfbReader::ReadMiniSector(int32_t n, uint8_t* buffer) {
  if (n < 0 || !rootStream) return 0;
  int64_t at = int64_t(n) * miniSize;
  if (at > 0x7FFFFFFF || !rootStream->Seek(int32_t(at))) return 0;
  int32_t got = 0;
  if (!rootStream->Read(buffer, miniSize, &got) || got < 0) return 0;
  if (got < miniSize) std::memset(buffer + got, 0, size_t(miniSize - got));
  return 1;
}

// Gives the sector that holds part k of the FAT. The first 109 are listed in the header, the
// others in a chain of DIFAT sectors whose last 4 bytes link to the next. With 512-byte sectors
// each lists 127, so k = 300 is item 64 of the second one.
int CfbReader::DifatGet(int32_t k, int32_t* location) {
  if (k < 0) return 0;
  if (k < 109) {
    *location = int32_t(CfbGetU32(header, 76 + 4 * k));
    return 1;
  }
  int32_t per = sectorSize / 4 - 1;
  int32_t j = (k - 109) / per;
  if (j >= difatSectors) return 0;
  // The chain can only be followed forward, so an earlier sector means starting again from the
  // first.
  if (j < difatCacheIndex) difatCacheIndex = -1;
  while (difatCacheIndex < j) {
    // The link is taken from the cache before ReadSector overwrites it with the next sector.
    int32_t sector = difatCacheIndex < 0 ? firstDifatSector : int32_t(CfbGetU32(difatCache, sectorSize - 4));
    if (difatCacheIndex + 1 >= difatSectors || !ReadSector(sector, difatCache)) {
      difatCacheIndex = -1;
      return 0;
    }
    ++difatCacheIndex;
  }
  *location = int32_t(CfbGetU32(difatCache, ((k - 109) % per) * 4));
  return 1;
}

int CfbReader::FatNext(int32_t n, int32_t* next) {
  if (n < 0 || int64_t(n) > int64_t(input->size >> sectorShift)) return 0;
  // Each link takes 4 bytes: with 512-byte sectors, link 1000 is at byte 416 of FAT sector 7.
  int32_t k = int32_t((int64_t(n) * 4) >> sectorShift);
  if (k != fatCacheIndex) {
    int32_t location;
    if (!DifatGet(k, &location) || !ReadSector(location, fatCache)) {
      // The cache may be half overwritten, so it is marked empty and the next call loads it again.
      fatCacheIndex = -1;
      return 0;
    }
    fatCacheIndex = k;
  }
  *next = int32_t(CfbGetU32(fatCache, int32_t((int64_t(n) * 4) % sectorSize)));
  return 1;
}

// The MiniFAT is read as an ordinary stream, with link n at byte n * 4; the bound keeps that
// offset within 32 bits.
int CfbReader::MiniFatNext(int32_t n, int32_t* next) {
  if (n < 0 || int64_t(n) * 4 > 0x7FFFFFFF - 4) return 0;
  int32_t got = 0;
  uint8_t b[4];
  if (!miniFatStream->Seek(n * 4) || !miniFatStream->Read(b, 4, &got) || got < 4) return 0;
  *next = int32_t(CfbGetU32(b, 0));
  return 1;
}
