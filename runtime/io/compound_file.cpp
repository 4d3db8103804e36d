#include "runtime/io/compound_file.h"

#include <cstring>
#include <new>

#include "runtime/base/little_endian.h"
#include "runtime/io/file_handle.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kSector = 512;
constexpr int32_t kMiniSector = 64;
constexpr int32_t kMiniCutoff = 4096;
constexpr int32_t kEndOfChain = -2;
constexpr int32_t kFreeSect = -1;
constexpr int32_t kFatSect = -3;
constexpr int32_t kMaxMiniFatSectors = 29;
constexpr int32_t kMaxWalkNesting = 50;

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

int32_t Le32(const uint8_t* p) { return int32_t(LoadLe32(p)); }
uint16_t Le16(const uint8_t* p) { return LoadLe16(p); }

// Container offset of sector s, or -1 when it lies before the file's start.
int64_t SectorPos(int32_t s) { return (int64_t(s) + 1) * kSector; }

}  // namespace

uint32_t CompoundFile::ReadLe32(const uint8_t* bytes, int32_t offset) {
  return LoadLe32(bytes + offset);
}

void CompoundFile::Init() {
  streams.Init();
  entries.Init();
  walkDepth = 0;
  linkSlot = nullptr;
  error = 0;
  StrEmpty(&name);
  ownsImage = 1;
  fileNotOwned = 0;
  byteSwap = 0;
  file = nullptr;
  image = nullptr;
  position = 0;
  size = 0;
  entryCount = 0;
  fat.Init();
  miniFat.Init();
  streamCount = 0;
  loadPos = -1;
}

void CompoundFile::OpenFile(EngineString path) {
  StrAssign(&name, &path);
  StrRelease(&path);
  file = static_cast<FileHandle*>(MemAlloc(sizeof(FileHandle)));
  file->Init();
  Load();
}

void CompoundFile::OpenMemory(const uint8_t* memory, int32_t imageSize) {
  size = imageSize;
  ownsImage = 0;
  image = const_cast<uint8_t*>(memory);
  Load();
}

int32_t CompoundFile::TakeError() {
  int32_t e = error;
  error = 0;
  return e;
}

int32_t CompoundFile::Tell() const {
  if (image) return position;
  if (file) return file->Tell();
  return -1;
}

int CompoundFile::SeekTo(int32_t pos) {
  if (image) {
    position = pos;
    return 1;
  }
  if (!file) return 0;
  return file->Seek(0, pos) ? 1 : 0;
}

int32_t CompoundFile::ReadBytes(void* buffer, int32_t n) {
  if (n <= 0) return 0;
  int32_t got = 0;
  if (image) {
    if (position < 0 || position >= size) return 0;
    got = size - position < n ? size - position : n;
    std::memcpy(buffer, image + position, size_t(got));
    position += got;
  } else if (file && file->file) {
    got = file->Read(buffer, n);
    if (got < 0) got = 0;
  }
  if (byteSwap) {
    auto* b = static_cast<uint8_t*>(buffer);
    for (int32_t i = 0; i + 1 < got; i += 2) {
      uint8_t t = b[i];
      b[i] = b[i + 1];
      b[i + 1] = t;
    }
  }
  return got;
}

// Reads sector s into out (512 bytes), zero-filling what the file lacks.
int CompoundFile::ReadSector(int32_t s, uint8_t* out) {
  std::memset(out, 0, kSector);
  int64_t pos = SectorPos(s);
  if (pos < 0 || pos >= size) return 0;
  // Sectors read in file order need no seek (a seek drops the file's buffer).
  if (pos != loadPos && !SeekTo(int32_t(pos))) {
    loadPos = -1;
    return 0;
  }
  int32_t got = ReadBytes(out, kSector);
  loadPos = got == kSector ? int32_t(pos) + kSector : -1;
  return 1;
}

// The chain value for s from the first limitBytes of table, or INT32_MIN when
// the table has no entry for s.
int32_t CompoundFile::FatEntry(const DynArray& table, int32_t limitBytes, int32_t s) const {
  if (s < 0 || int64_t(s) * 4 + 4 > limitBytes || int64_t(s) * 4 + 4 > table.Size()) return INT32_MIN;
  return Le32(table.At(s * 4));
}

CompoundDirEntry* CompoundFile::EntryAt(int32_t index) const {
  if (index < 0 || index >= entryCount) return nullptr;
  return entries.Item<CompoundDirEntry*>(index);
}

int CompoundFile::LoadFat(const uint8_t* header, int32_t f, int32_t d) {
  int64_t bytes = (int64_t(f) + d) * kSector;
  if (bytes > INT32_MAX || !fat.Resize(int32_t(bytes))) return 0;
  bool negative = false;
  int32_t k = 0;
  for (; k < f && k < 109; k++) {
    int32_t v = Le32(header + 76 + 4 * k);
    int64_t pos = SectorPos(v);
    if (pos < 0 || pos >= size) {
      negative = pos < 0;
      break;
    }
    ReadSector(v, fat.At(k * kSector));
  }
  if (k == 109 && k < f) {
    // The rest of the FAT sector numbers come from the DIFAT chain.
    int32_t slot = 109;
    int32_t sector = Le32(header + 68);
    uint8_t difat[kSector];
    for (int32_t i = 0; i < d && !negative; i++) {
      if (sector == kEndOfChain || sector == kFreeSect || sector == kFatSect) break;
      int64_t pos = SectorPos(sector);
      if (pos < 0) {
        negative = true;
        break;
      }
      if (pos >= size) break;
      ReadSector(sector, difat);
      for (int32_t j = 0; j < 127 && slot < f + d; j++) {
        int32_t v = Le32(difat + 4 * j);
        if (v == kEndOfChain || v == kFreeSect || v == kFatSect) break;
        if (SectorPos(v) < 0) {
          negative = true;
          break;
        }
        ReadSector(v, fat.At(slot * kSector));
        slot++;
      }
      sector = Le32(difat + 508);
    }
  }
  return negative ? 0 : 1;
}

void CompoundFile::Walk(CompoundDirEntry* e, int32_t depth) {
  if (++walkDepth >= kMaxWalkNesting) {
    walkDepth = kMaxWalkNesting - 1;
    return;
  }
  // Each entry is visited once: a directory whose links form cycles would
  // otherwise be walked an exponential number of times.
  if (e->walked) {
    walkDepth--;
    return;
  }
  e->walked = 1;
  e->depth = uint16_t(depth);
  if (e->child != -1) {
    if (CompoundDirEntry* c = EntryAt(e->child)) Walk(c, depth + 1);
  }
  if (e->right != -1) {
    if (CompoundDirEntry* r = EntryAt(e->right)) Walk(r, depth);
  } else {
    linkSlot = &e->right;
  }
  if (e->left != -1) {
    int32_t l = e->left;
    // The left sibling becomes the right sibling of the chain just walked.
    if (linkSlot) *linkSlot = l;
    e->left = -1;
    if (CompoundDirEntry* le = EntryAt(l)) Walk(le, depth);
  }
  walkDepth--;
}

// Builds the runs of a stream. Returns 0 when the streams together need more
// sectors than the file can hold (cross-linked or looping chains).
int CompoundFile::BuildRuns(CompoundStream* s, CompoundDirEntry* e, CompoundStream* root,
                            int64_t* budget, int64_t* miniBudget) {
  uint32_t z = uint32_t(e->size);
  bool ordinary = z >= uint32_t(kMiniCutoff) || e->type == 5;
  int32_t sectorSize = ordinary ? kSector : kMiniSector;
  const DynArray& table = ordinary ? fat : miniFat;
  int64_t rootLength = root ? root->TotalLength() : INT64_MAX;
  // A stream cannot hold more bytes than the file (or the mini stream) has.
  int64_t remaining = z;
  if (ordinary && remaining > size) remaining = size;
  int32_t sct = e->start;
  if (sct == kEndOfChain) return 1;
  for (;;) {
    int64_t* left = ordinary ? budget : miniBudget;
    if (--*left < 0) return 0;
    int64_t off;
    if (ordinary) {
      off = SectorPos(sct);
      if (off < 0 || off >= size) break;  // the chain leaves the file
    } else {
      if (sct < 0 || int64_t(sct) * kMiniSector >= rootLength) break;
      off = root ? root->MapOffset(uint32_t(sct) * kMiniSector) : int64_t(sct) * kMiniSector;
      if (off >= size) break;
    }
    int32_t k = int32_t(remaining < sectorSize ? remaining : sectorSize);
    if (s->runCount > 0) {
      CompoundRun& last = s->Run(s->runCount - 1);
      if (int64_t(last.offset) + last.length == off) {
        last.length += k;
      } else {
        s->AddRun(int32_t(off), k);
      }
    } else {
      s->AddRun(int32_t(off), k);
    }
    remaining -= k;
    if (remaining <= 0) break;
    int32_t next = FatEntry(table, table.Size(), sct);
    if (next == INT32_MIN) break;
    if (next == kEndOfChain) {
      // A chain that ends early goes on with the next sector of the file.
      if (sct + 1 == kEndOfChain) break;
      next = sct + 1;
    }
    sct = next;
  }
  return 1;
}

void CompoundFile::DropStreams() {
  int32_t n = StreamCount();
  for (int32_t i = 0; i < n; i++) {
    CompoundStream* s = Stream(i);
    s->Destroy();
    MemFree(s);
  }
  streams.Resize(0);
  streamCount = 0;
}

// Appends to the stream list, doubling its room so that directories with many
// entries stay linear.
int CompoundFile::AddStream(CompoundStream* s) {
  int64_t need = (int64_t(streamCount) + 1) * int64_t(sizeof(CompoundStream*));
  if (need > streams.Size()) {
    int64_t room = streams.Size() * 2 > need ? streams.Size() * 2 : need * 4;
    if (room > INT32_MAX || !streams.Resize(int32_t(room))) return 0;
  }
  streams.Item<CompoundStream*>(streamCount++) = s;
  return 1;
}

void CompoundFile::Load() {
  uint8_t header[kSector];
  std::memset(header, 0, sizeof header);
  position = 0;
  loadPos = -1;
  if (image) {
    if (size < 0) size = 0;
    std::memcpy(header, image, size_t(size < kSector ? size : kSector));
    position = kSector;
  } else {
    if (!file) {
      error = kCfbErrOpen;
      return;
    }
    EngineString path;
    StrAddRef(&path, &name);
    if (!file->Open(path, "rb")) {
      error = kCfbErrOpen;
      return;
    }
    size = file->Size();
    if (size < 0) {
      error = kCfbErrOpen;
      return;
    }
    file->Rewind();
    file->Read(header, kSector);
    file->Rewind();
  }
  if (std::memcmp(header, kSignature, 8) != 0) {
    error = kCfbErrSignature;
    return;
  }
  // Sectors that the file holds, a partial last one included.
  int32_t fileSectors = size > kSector ? (size - kSector + kSector - 1) / kSector : 0;
  // FAT and DIFAT sectors are sectors of the file: counts beyond that are
  // corrupt (and would size the FAT buffer from the header alone). The DIFAT
  // count matters only when the header's 109 slots do not suffice.
  uint32_t f = uint32_t(Le32(header + 44));
  uint32_t d = f > 109 ? uint32_t(Le32(header + 72)) : 0;
  if (uint64_t(f) + d > uint64_t(fileSectors)) {
    error = kCfbErrCorrupt;
    return;
  }
  if (!LoadFat(header, int32_t(f), int32_t(d))) {
    error = kCfbErrCorrupt;
    return;
  }
  int32_t fatEntries = fat.Size() / 4;

  // MiniFAT: at most 29 sectors.
  int32_t chain[kMaxMiniFatSectors];
  int32_t c = Le32(header + 60);
  if (c != kEndOfChain) {
    int32_t j = 0;
    chain[0] = c;
    for (j = 1;; j++) {
      if (j == kMaxMiniFatSectors + 1) {
        error = kCfbErrCorrupt;
        return;
      }
      int32_t next = FatEntry(fat, int32_t(f) * kSector, chain[j - 1]);
      if (next == INT32_MIN) {
        error = kCfbErrCorrupt;
        return;
      }
      if (next == kEndOfChain) break;
      if (j < kMaxMiniFatSectors) chain[j] = next;
    }
    if (!miniFat.Resize(j * kSector)) {
      error = kCfbErrCorrupt;
      return;
    }
    for (int32_t i = 0; i < j; i++) ReadSector(chain[i], miniFat.At(i * kSector));
  }

  // Directory chain: a chain longer than the file's sector count loops.
  int32_t limit = fatEntries < fileSectors ? fatEntries : fileSectors;
  int32_t n = 0;
  int32_t dirStart = Le32(header + 48);
  for (c = dirStart; c != kEndOfChain; n++) {
    int32_t next = FatEntry(fat, fat.Size(), c);
    if (next == INT32_MIN || n >= limit) {
      error = kCfbErrCorrupt;
      return;
    }
    c = next;
  }
  DynArray dir;
  dir.Init();
  if (!dir.Resize(n * kSector)) {
    dir.Destroy();
    error = kCfbErrCorrupt;
    return;
  }
  c = dirStart;
  for (int32_t i = 0; i < n; i++) {
    ReadSector(c, dir.At(i * kSector));
    c = FatEntry(fat, fat.Size(), c);
  }

  if (!entries.Resize(4 * n * int32_t(sizeof(CompoundDirEntry*)))) {
    dir.Destroy();
    error = kCfbErrCorrupt;
    return;
  }
  entryCount = 4 * n;
  for (int32_t i = 0; i < entryCount; i++) {
    const uint8_t* raw = dir.At(i * 128);
    uint16_t nameBytes = Le16(raw + 64);
    entries.Item<CompoundDirEntry*>(i) = nullptr;
    if (nameBytes == 0) continue;
    if (nameBytes > 64) {
      dir.Destroy();
      error = kCfbErrCorrupt;
      return;
    }
    auto* e = static_cast<CompoundDirEntry*>(MemAlloc(sizeof(CompoundDirEntry)));
    std::memset(e, 0, sizeof *e);
    int32_t units = nameBytes / 2;
    for (int32_t u = 0; u < units && u < 32; u++) {
      uint16_t unit = Le16(raw + 2 * u);
      e->name[u] = char(unit & 0xFF ? unit & 0xFF : unit >> 8);
    }
    e->name[31] = 0;
    uint8_t first = uint8_t(e->name[0]);
    if (first >= 1 && first <= 127 && (first < 0x20 || first == 0x7F)) e->name[0] = char(first + 97);
    e->type = raw[66];
    e->left = Le32(raw + 68);
    e->right = Le32(raw + 72);
    e->child = Le32(raw + 76);
    e->start = Le32(raw + 116);
    e->size = Le32(raw + 120);
    e->depth = 0;
    entries.Item<CompoundDirEntry*>(i) = e;
  }
  dir.Destroy();

  int32_t rootIndex = 0;
  for (int32_t i = 0; i < entryCount; i++)
    if (CompoundDirEntry* e = EntryAt(i); e && e->type == 5) rootIndex = i;
  walkDepth = 0;
  linkSlot = nullptr;
  if (CompoundDirEntry* root = EntryAt(rootIndex)) Walk(root, 0);

  // Budgets of chain steps for all streams together: a sound file uses each
  // sector for one stream only.
  int64_t budget = 4 * int64_t(fileSectors) + 64;
  CompoundStream* rootStream = nullptr;
  int64_t miniBudget = 64;
  if (CompoundDirEntry* root = EntryAt(rootIndex)) {
    int64_t rootSize = uint32_t(root->size) < uint32_t(size) ? uint32_t(root->size) : size;
    miniBudget += 4 * (rootSize / kMiniSector);
  }
  for (int32_t i = 0; i < entryCount; i++) {
    CompoundDirEntry* e = EntryAt(i);
    if (!e || e->name[0] == 0 || e->depth > 1) continue;
    auto* s = new (MemAlloc(sizeof(CompoundStream))) CompoundStream;
    s->Init(e->name, this, e->type, e->size);
    if (!AddStream(s)) {
      s->Destroy();
      MemFree(s);
      DropStreams();
      error = kCfbErrCorrupt;
      return;
    }
    if (!BuildRuns(s, e, rootStream, &budget, &miniBudget)) {
      DropStreams();
      error = kCfbErrCorrupt;
      return;
    }
    if (i == rootIndex) {
      rootStream = s;
      SeekTo(0);
    }
  }
}

CompoundStream* CompoundFile::OpenStream(const char* streamName) {
  int32_t n = StreamCount();
  int32_t found = -1;
  for (int32_t i = 0; i < n; i++) {
    if (std::strcmp(Stream(i)->name, streamName) == 0) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    error = kCfbErrNoStream;
    return nullptr;
  }
  CompoundStream* s = Stream(found);
  for (int32_t i = found + 1; i < n; i++) {
    CompoundStream* t = Stream(i);
    if (std::strcmp(t->name, streamName) == 0 && t->size > s->size) {
      s = t;
      break;
    }
  }
  s->Seek(0);
  return s;
}

CompoundStream* CompoundFile::RootStream() {
  int32_t n = StreamCount();
  for (int32_t i = 0; i < n; i++) {
    if (Stream(i)->type == 5) {
      Stream(i)->Seek(0);
      return Stream(i);
    }
  }
  error = kCfbErrNoStream;
  return nullptr;
}

void CompoundFile::Destroy() {
  if (file) {
    file->Close();
    if (!fileNotOwned) {
      file->Destroy();
      MemFree(file);
    }
    file = nullptr;
  }
  if (ownsImage && image) MemFree(const_cast<uint8_t*>(image));
  image = nullptr;
  for (int32_t i = 0; i < entryCount; i++) MemFree(entries.Item<CompoundDirEntry*>(i));
  entryCount = 0;
  entries.Destroy();
  if (streams.block) DropStreams();
  streams.Destroy();
  fat.Destroy();
  miniFat.Destroy();
  StrRelease(&name);
}

// ---- streams ----

void CompoundStream::Init(const char* streamName, CompoundFile* owner, int32_t entryType,
                          int32_t streamSize) {
  container = owner;
  std::memset(name, 0, sizeof name);
  std::memcpy(name, streamName, strnlen(streamName, sizeof name - 1));
  type = entryType;
  size = streamSize;
  currentRun = 0;
  scratch.InitSized(8);
  runs.Init();
  runCount = 0;
}

void CompoundStream::AddRun(int32_t offset, int32_t length) {
  // The run list's room doubles; runCount says how much of it is in use.
  int64_t need = (int64_t(runCount) + 1) * int64_t(sizeof(CompoundRun));
  if (need > runs.Size()) {
    int64_t room = runs.Size() * 2 > need ? runs.Size() * 2 : need * 2;
    if (room > INT32_MAX || !runs.Resize(int32_t(room))) return;
  }
  Run(runCount) = CompoundRun{offset, length};
  runCount++;
}

int32_t CompoundStream::TotalLength() const {
  int64_t total = 0;
  for (int32_t i = 0; i < runCount; i++) total += Run(i).length;
  return int32_t(total);
}

int CompoundStream::Seek(uint32_t offset) {
  if (runCount == 0) return container->SeekTo(0);
  int64_t before = 0;
  for (int32_t i = 0; i < runCount; i++) {
    const CompoundRun& r = Run(i);
    if (before + r.length > offset) {
      currentRun = i;
      return container->SeekTo(int32_t(r.offset + (int64_t(offset) - before)));
    }
    before += r.length;
  }
  currentRun = runCount - 1;
  const CompoundRun& last = Run(currentRun);
  return container->SeekTo(last.offset + last.length);
}

int32_t CompoundStream::MapOffset(uint32_t offset) const {
  if (runCount == 0) return 0;
  int64_t before = 0;
  for (int32_t i = 0; i < runCount; i++) {
    const CompoundRun& r = Run(i);
    if (before + r.length > offset) return int32_t(r.offset + (int64_t(offset) - before));
    before += r.length;
  }
  const CompoundRun& last = Run(runCount - 1);
  return last.offset + last.length;
}

int32_t CompoundStream::Tell() const {
  int64_t p = container->Tell();
  int64_t total = 0;
  for (int32_t i = 0; i < runCount; i++) {
    const CompoundRun& r = Run(i);
    if (r.offset <= p && p < int64_t(r.offset) + r.length) return int32_t(total + (p - r.offset));
    total += r.length;
  }
  return int32_t(total);
}

int CompoundStream::Skip(int32_t n) { return Seek(uint32_t(int64_t(Tell()) + n)); }

int32_t CompoundStream::Read(void* buffer, int32_t n) {
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t total = 0;
  if (runCount == 0) return 0;
  // The container's position is asked once; within the call it moves only by
  // what is read here and by the seeks to the next run.
  int64_t p = container->Tell();
  while (total < n) {
    if (p == -1 || currentRun < 0 || currentRun >= runCount) {
      container->error = kCfbErrPosition;
      break;
    }
    const CompoundRun& r = Run(currentRun);
    int64_t end = int64_t(r.offset) + r.length;
    int64_t want = n - total;
    int64_t k = p + want < end ? want : end - p;
    if (k < 0) break;
    int32_t got = container->ReadBytes(out + total, int32_t(k));
    total += got;
    if (got == 0) break;
    p += got;
    if (p < end) continue;
    if (currentRun + 1 < runCount) {
      currentRun++;
      p = Run(currentRun).offset;
      if (!container->SeekTo(int32_t(p))) p = container->Tell();
    } else {
      break;
    }
  }
  return total;
}

int32_t CompoundStream::ReadU8(uint8_t* out) {
  *out = 0;
  return Read(out, 1);
}

int32_t CompoundStream::ReadU16(uint16_t* out) {
  uint8_t b[2] = {0, 0};
  int32_t got = Read(b, 2);
  *out = LoadLe16(b);
  return got;
}

int32_t CompoundStream::ReadU32(uint32_t* out) {
  uint8_t b[4] = {0, 0, 0, 0};
  int32_t got = Read(b, 4);
  *out = LoadLe32(b);
  return got;
}

uint16_t CompoundStream::ReadChar16(uint16_t* out) {
  uint8_t* b = scratch.At(0);
  b[0] = b[1] = 0;
  Read(b, 2);
  *out = LoadLe16(b);
  return *out;
}

int CompoundStream::AtEnd() {
  if (runCount == 0) return 1;
  const CompoundRun& last = Run(runCount - 1);
  return container->Tell() == last.offset + last.length;
}

int32_t CompoundStream::TakeError() { return container->TakeError(); }

void CompoundStream::Destroy() {
  runs.Destroy();
  scratch.Destroy();
  runCount = 0;
}
