// Metafile detection and the record loop over memory and buffered streams.
#include <cstring>

#include "runtime/base/little_endian.h"
#include "graphics/codecs/metafile_state.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int32_t kPlaceableBytes = 22;
constexpr int32_t kWmfHeaderBytes = 18;
constexpr uint16_t kWmfHeaderWords = 9;
constexpr uint16_t kWmfVersion = 0x0300;
constexpr int32_t kEmfProbeBytes = 108;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEmfSignatureOffset = 40;

constexpr uint32_t kWmfHeadBytes = 6;
constexpr uint32_t kEmfHeadBytes = 8;
// The in-place walk stops with fewer bytes than this left.
constexpr uint32_t kWmfWalkMinimum = 8;
constexpr uint32_t kEmfWalkMinimum = 12;
// A record never claims more than this many bytes (a damaged size would
// otherwise ask for gigabytes before the read fails).
constexpr uint64_t kMaxRecordBytes = 256u << 20;

void RecordStep() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

// The product is formed in 64 bits, so a damaged WMF size of 0xFFFFFFFF becomes 0x1FFFFFFFE and
// fails the callers' limits instead of wrapping to a small number. A WMF size of 5 gives 10 bytes.
uint64_t RecordBytes(const uint8_t* head, int emf) {
  return emf ? uint64_t(LoadLe32(head + 4)) : uint64_t(LoadLe32(head)) * 2;
}

// Hands out pointers straight into the stream's memory, without a copy; the stream's own position
// stays where the walk began.
void WalkInPlace(InputStream* stream, int emf, MetafileRecordHandler handle, void* context) {
  const uint8_t* data = stream->Data();
  int32_t position = stream->Tell();
  if (!data || position < 0 || position > stream->end) return;
  const uint8_t* p = data + position;
  uint64_t remaining = uint64_t(stream->end - position);
  const uint32_t minimum = emf ? kEmfWalkMinimum : kWmfWalkMinimum;
  const uint32_t head = emf ? kEmfHeadBytes : kWmfHeadBytes;
  while (remaining >= minimum) {
    uint64_t size = RecordBytes(p, emf);
    // A size of 0 would keep p on the same record for ever, and one beyond the remaining bytes
    // would let the handler read past the data.
    if (size < head || size > remaining) return;
    RecordStep();
    if (!handle(context, p, uint32_t(size))) return;
    p += size;
    remaining -= size;
  }
}

// Each record overwrites the one before in the player's buffer, or replaces that buffer, so a
// handler must not keep the pointer after it returns.
void WalkBuffered(MetafilePlayer* player, InputStream* stream, int emf,
                  MetafileRecordHandler handle, void* context) {
  const uint32_t head = emf ? kEmfHeadBytes : kWmfHeadBytes;
  uint64_t limit = kMaxRecordBytes;
  if (stream->Length() > 0 && uint64_t(stream->Length()) < limit) limit = uint64_t(stream->Length());
  for (;;) {
    uint8_t first[kEmfHeadBytes];
    // A WMF record is sized from its first 4 bytes alone; the smallest, 6 bytes, still has 2 to
    // read. An EMF record of 8 bytes is complete here, which leaves a rest of 0.
    uint32_t lead = emf ? kEmfHeadBytes : 4;
    if (stream->Read(first, int32_t(lead)) != int32_t(lead)) break;
    uint64_t size = RecordBytes(first, emf);
    if (size < head || size > limit) break;
    uint8_t* record = player->Buffer(uint32_t(size));
    if (!record) break;
    std::memcpy(record, first, lead);
    int32_t rest = int32_t(size - lead);
    if (rest > 0 && stream->Read(record + lead, rest) != rest) break;
    RecordStep();
    // A stop by the handler leaves the buffer with the player, which frees it in ReleaseBuffer at
    // the latest when it is destroyed.
    if (!handle(context, record, uint32_t(size))) return;
  }
  player->ReleaseBuffer();  // a record that could not be read ends the loop
}

}  // namespace

// A field only partly inside the record also reads as 0: with a size of 10, U32(8) gives 0
// although two of its bytes exist.
uint32_t RecordReader::U32(uint32_t o) const { return Has(o, 4) ? LoadLe32(p + o) : 0; }
uint16_t RecordReader::U16(uint32_t o) const { return Has(o, 2) ? LoadLe16(p + o) : 0; }
float RecordReader::F32(uint32_t o) const {
  uint32_t bits = U32(o);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Bit 0 is only for a player that lives in a MemAlloc block. The destructor releases the buffer a
// second time, which does nothing because the pointer is already null.
void MetafilePlayer::Dispose(int32_t flags) {
  ReleaseBuffer();
  if (flags & 1) {
    this->MetafilePlayer::~MetafilePlayer();
    MemFree(this);
  }
}

void MetafilePlayer::ReleaseBuffer() {
  if (buffer) MemFree(buffer);
  buffer = nullptr;
  bufferCapacity = 0;
}

// Growing frees the old block first, so earlier contents and pointers are lost: after 100 bytes, a
// request for 60 reuses the block and one for 200 replaces it.
uint8_t* MetafilePlayer::Buffer(uint32_t n) {
  if (n <= bufferCapacity && buffer) return buffer;
  ReleaseBuffer();
  buffer = static_cast<uint8_t*>(MemAlloc(n));
  if (buffer) bufferCapacity = n;
  return buffer;
}

void MetafileWalkRecords(MetafilePlayer* player, InputStream* stream, int emf,
                         MetafileRecordHandler handle, void* context) {
  if (stream->Kind() == InputStream::kMemory) WalkInPlace(stream, emf, handle, context);
  else WalkBuffered(player, stream, emf, handle, context);
}

// Success leaves the stream at the first record: from position 0 that is 18, or 40 after a
// placeable header. Failure puts it back at the start, which callers rely on to probe for EMF
// next.
int32_t MetafileReadWmfHeader(InputStream* stream) {
  int32_t start = stream->Tell();
  uint8_t placeable[kPlaceableBytes];
  if (stream->Read(placeable, kPlaceableBytes) != kPlaceableBytes ||
      LoadLe32(placeable) != kPlaceableKey)
    stream->Seek(start, 0);
  uint8_t header[kWmfHeaderBytes];
  if (stream->Read(header, kWmfHeaderBytes) != kWmfHeaderBytes) {
    stream->Seek(start, 0);
    return -1;
  }
  uint16_t type = LoadLe16(header);
  if ((type != 1 && type != 2) || LoadLe16(header + 2) != kWmfHeaderWords ||
      LoadLe16(header + 4) != kWmfVersion) {
    stream->Seek(start, 0);
    return -1;
  }
  return stream->Tell();
}

// The position is restored on success too, since the EMF header is itself read again by the
// callers.
int MetafileIsEmf(InputStream* stream) {
  int32_t start = stream->Tell();
  uint8_t probe[kEmfProbeBytes];
  int32_t got = stream->Read(probe, kEmfProbeBytes);
  stream->Seek(start, 0);
  return got == kEmfProbeBytes && LoadLe32(probe + kEmfSignatureOffset) == kEmfSignature;
}
