/*
 * Turns compressed bytes into a readable stream for three sources: a memory block, a compound-file
 * stream and a file. Opening first runs the plain stream's Open, then allocates the buffers and
 * starts the inflater with the whole of its input, so no later call fetches more. Read then
 * alternates between copying waiting bytes and inflating the next bufferful; filled and readPos
 * mark what is waiting, and Seek only moves readPos. Release is the one way down, shared by failed
 * opens, Reset and Dispose.
 */
#include "runtime/io/inflate_stream.h"

#include <cstring>

#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/io/zlib_heap.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kMaxOutput = 65536;
constexpr int32_t kHeadInput = 256;

// The product is taken in 64 bits so that a large input cannot overflow. 256 gives 2560, 6554
// gives 65540 and is cut to 65536, and 0 gives 1, because MemAlloc answers a request for 0 bytes
// with null.
int32_t OutputFor(int64_t input) {
  int64_t n = 10 * input;
  if (n >= kMaxOutput) n = kMaxOutput;
  return n < 1 ? 1 : int32_t(n);
}

// Points the inflater at its buffers and starts it. 0 when zlib refuses.
int StartInflater(InflateState& st, const uint8_t* in, int32_t inBytes) {
  z_stream* z = st.z;
  // zlib takes the allocator from these fields during inflateInit_, so they must be set before it.
  z->zalloc = ZlibHeapAlloc;
  z->zfree = ZlibHeapFree;
  z->opaque = Z_NULL;
  z->next_in = const_cast<Bytef*>(in);
  z->avail_in = inBytes > 0 ? uInt(inBytes) : 0;
  z->next_out = st.output;
  z->avail_out = uInt(st.outputSize);
  if (inflateInit_(z, ZLIB_VERSION, int(sizeof(z_stream))) != Z_OK) return 0;
  // Read and the inflateEnd in Release both depend on this flag, so it is set only after zlib has
  // accepted the stream.
  st.ready = 1;
  st.filled = 0;
  st.readPos = 0;
  return 1;
}

// Allocates the output buffer, halving its size up to twice when refused.
uint8_t* AllocOutput(int32_t* size, int halvings) {
  // With two halvings a request for 65536 tries 65536, 32768 and 16384 before giving up. *size
  // ends as the size last tried, which the caller must use as the buffer's length.
  for (int i = 0;; i++) {
    auto* p = static_cast<uint8_t*>(MemAlloc(size_t(*size)));
    if (p || i == halvings || *size < 2) return p;
    *size /= 2;
  }
}

// Opens the inflater of a compound or file kind over compressed bytes that
// read() copies out of the source. available is what the source still holds
// (the input buffer is never larger than that).
template <class Reader>
int OpenSourced(InflateState& st, int32_t end, int whole, int32_t headOutputCap, int64_t available,
                int32_t origin, Reader read) {
  st.inputOrigin = origin;
  int64_t nominal = whole ? end : kHeadInput;
  if (nominal < 0) nominal = 0;
  int64_t inSize = nominal < available ? nominal : available;
  if (inSize < 0) inSize = 0;
  st.wholeInput = uint8_t(whole ? 1 : 0);
  // Sized from the nominal input, not from what the source still holds. In head mode that is 256,
  // hence 2560, which the compound kind's cap cuts to 256 and the file kind's cap of 2560 leaves
  // alone.
  st.outputSize = OutputFor(nominal);
  if (!whole && st.outputSize > headOutputCap) st.outputSize = headOutputCap;
  st.z = static_cast<z_stream*>(MemAlloc(sizeof(z_stream)));
  if (st.z) std::memset(st.z, 0, sizeof(z_stream));
  st.input = inSize > 0 ? static_cast<uint8_t*>(MemAlloc(size_t(inSize))) : nullptr;
  st.output = AllocOutput(&st.outputSize, 2);
  // Release copes with any mix of made and missing blocks, since MemFree ignores null and ready is
  // still 0.
  if (!st.z || (inSize > 0 && !st.input) || !st.output) {
    st.Release(true);
    g_EngineStatus = -1;
    return 0;
  }
  // Only the bytes that arrived go to the inflater.
  int32_t got = inSize > 0 ? read(st.input, int32_t(inSize)) : 0;
  // A failed or empty read still opens the stream; the first Read then inflates nothing and
  // reports the end.
  st.inputSize = got > 0 ? got : 0;
  if (!StartInflater(st, st.input, st.inputSize)) {
    st.Release(true);
    g_EngineStatus = -4;
    return 0;
  }
  return 1;
}

}  // namespace

void InflateState::Release(bool ownsInflater) {
  // Must come before the frees: inflateEnd gives back zlib's own blocks through z. Clearing ready
  // afterwards makes a second Release harmless.
  if (ready && z) inflateEnd(z);
  ready = 0;
  // The memory kind passes false because its z points at a member of the stream object, not at a
  // heap block.
  if (ownsInflater) MemFree(z);
  if (ownsInflater) z = nullptr;
  MemFree(input);
  MemFree(output);
  input = nullptr;
  output = nullptr;
  inputSize = 0;
  outputSize = 0;
  filled = 0;
  readPos = 0;
}

// Each round either copies waiting bytes or refills the empty buffer. For n = 10 with 4 waiting,
// it copies 4, inflates, then copies the other 6. The result is less than n when the data ends or
// zlib reports an error.
int32_t InflateState::Read(void* destination, int32_t n, uint8_t* atEnd) {
  auto* out = static_cast<uint8_t*>(destination);
  int32_t total = 0;
  if (!ready) return 0;
  while (n > 0 && !*atEnd) {
    // Seek with origin 0 and SetPosition store any value unchecked. A position outside the filled
    // bytes drops them, and the next round inflates the bytes that follow.
    if (readPos < 0 || readPos > filled) filled = readPos = 0;
    int32_t waiting = filled - readPos;
    if (waiting >= n) {
      std::memcpy(out + total, output + readPos, size_t(n));
      readPos += n;
      if (waiting == n) filled = readPos = 0;
      total += n;
      break;
    }
    if (waiting == 0) {
      z->next_out = output;
      z->avail_out = uInt(outputSize);
      int r = inflate(z, Z_NO_FLUSH);
      // avail_out is the room left over: a buffer of 2560 with 560 left holds 2000 bytes.
      filled = outputSize - int32_t(z->avail_out);
      readPos = 0;
      // No output means that the stream has ended or that the input is used up.
      if (filled == 0) *atEnd = 1;
      if (r != Z_OK && r != Z_STREAM_END) break;
    } else {
      std::memcpy(out + total, output + readPos, size_t(waiting));
      filled = readPos = 0;
      n -= waiting;
      total += waiting;
    }
  }
  return total;
}

int32_t InflateState::Seek(int32_t offset, int32_t origin, bool forwardAllowed) {
  if (origin == 0) {
    readPos = offset;
    return readPos;
  }
  if (origin == 2) readPos = filled;
  if (origin == 1 || origin == 2) {
    // Added in 64 bits so the sum cannot overflow. Without forwardAllowed the limit is readPos
    // itself: from 40, an offset of -10 gives 30, while +10 is refused and the position stays 40.
    int64_t target = int64_t(readPos) + offset;
    int64_t limit = forwardAllowed ? outputSize : readPos;
    if (target >= 0 && target < limit) readPos = int32_t(target);
  }
  return readPos;
}

uint32_t InflateState::ReadValue(int32_t size, uint8_t* atEnd) {
  // Size must not exceed 4. Bytes that the stream cannot supply stay 0, so a lone last byte 0x12
  // read as a 16-bit value gives 0x0012.
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, size, atEnd);
  return LoadNumber(b, size, true);
}

// ---- memory ----

int InflateMemoryStream::Open(const uint8_t* bytes, int32_t startOffset, int32_t endOffset, int small) {
  if (!MemoryInputStream::Open(bytes, startOffset, endOffset)) return 0;
  state.z = &inflater;
  state.outputSize = OutputFor(endOffset < 0 ? 0 : endOffset);
  if (small && state.outputSize > 256) state.outputSize = 256;
  state.output = static_cast<uint8_t*>(MemAlloc(size_t(state.outputSize)));
  if (!state.output) {
    state.Release(false);
    g_EngineStatus = -1;
    return 0;
  }
  state.inputSize = endOffset < 0 ? 0 : endOffset;
  // The caller's bytes are inflated in place, so they must stay valid while the stream is read.
  // state.input stays null, which keeps Release from freeing them.
  if (!StartInflater(state, bytes, state.inputSize)) {
    state.Release(false);
    g_EngineStatus = -4;
    return 0;
  }
  return 1;
}

void InflateMemoryStream::Dispose(int32_t flags) {
  // The buffers go first, because state lies inside the object that the last line may free.
  state.Release(false);
  MemoryInputStream::Destroy();
  if (flags & 1) MemFree(this);
}

// ---- compound-file stream ----

int InflateCompoundStream::OpenWith(CompoundStream* source, int32_t startOffset, int32_t endOffset,
                                    int whole) {
  if (!CompoundInputStream::Open(source, startOffset, endOffset)) return 0;
  // Taken after the base Open, which may have moved the source, so it is where the compressed
  // input really begins.
  int32_t origin = source->Tell();
  int64_t available = int64_t(source->TotalLength()) - origin;
  return OpenSourced(state, endOffset, whole, kHeadInput, available, origin,
                     [source](uint8_t* b, int32_t n) { return source->Read(b, n); });
}

// The source goes back to where the input was read, also for start 0 (where
// opening reads from the source's current position and does not seek).
void InflateCompoundStream::Reset() {
  CompoundStream* source = stream;
  int32_t s = start, e = end;
  int whole = state.wholeInput;
  int32_t origin = state.inputOrigin;
  state.Release(true);
  if (!source) return;
  // The origin is still -1 if no opening got as far as reading input; the source is then left
  // where it is.
  if (origin >= 0) source->Seek(uint32_t(origin));
  OpenWith(source, s, e, whole);
}

void InflateCompoundStream::Dispose(int32_t flags) {
  state.Release(true);
  CompoundInputStream::Destroy();
  if (flags & 1) MemFree(this);
}

// ---- file ----

int InflateFileStream::OpenWith(EngineFile* source, int32_t startOffset, int32_t endOffset, int whole) {
  if (!FileInputStream::Open(source, startOffset, endOffset)) return 0;
  int64_t available = 0;
  int32_t here = EngineFileTell(source);
  // The file's length is found by going to its end and back. If the position or the end cannot be
  // had, available stays 0 and the inflater starts without input.
  if (here >= 0 && EngineFileSeek(source, 0, kSeekEnd) == 0) {
    int32_t fileEnd = EngineFileTell(source);
    if (fileEnd >= here) available = fileEnd - here;
    // The read below starts at the current position, so the file must be back here first.
    EngineFileSeek(source, here, kSeekSet);
  }
  return OpenSourced(state, endOffset, whole, 10 * kHeadInput, available, here,
                     [source](uint8_t* b, int32_t n) { return EngineFileRead(source, b, n); });
}

void InflateFileStream::Reset() {
  EngineFile* source = file;
  int32_t s = start, e = end;
  int whole = state.wholeInput;
  int32_t origin = state.inputOrigin;
  // Frees the old buffers before OpenWith allocates new ones. If that opening fails, ready stays 0
  // and Read delivers nothing.
  state.Release(true);
  if (!source) return;
  if (origin >= 0) EngineFileSeek(source, origin, kSeekSet);
  OpenWith(source, s, e, whole);
}

void InflateFileStream::Dispose(int32_t flags) {
  state.Release(true);
  FileInputStream::Destroy();
  if (flags & 1) MemFree(this);
}
