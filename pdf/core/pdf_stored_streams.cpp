/*
 * Serves raw bytes to the layers above from two places, a shared file handle and a block of
 * memory, and opens further streams over part of the same bytes through OpenRange. The file stream
 * holds one window of the file in its buffer: Refill loads and decrypts it, and the read methods
 * move read_ towards end_ before asking for more. The memory stream walks a pointer through its
 * block and decrypts everything up front in SetDecryption. File streams may share one handle, so
 * Reset saves the handle's position and Close or Destroy puts it back.
 */
#include "pdf/core/pdf_stored_streams.h"

#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_decrypter.h"
#include "runtime/io/file_handle.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int32_t kSeekFromStart = 0;
}  // namespace

// --- file stream --------------------------------------------------------

PdfFileStream::PdfFileStream(FileHandle* file, uint32_t start, bool limited, uint32_t length,
                             PdfObject* dict)
    : PdfStoredStream(dict), file_(file), start_(start), limited_(limited), length_(length) {
  buffer_ = static_cast<uint8_t*>(MemNew(kPdfFileStreamBufferSize));
  EmptyBuffer(start);
}

void PdfFileStream::Destroy(int32_t flags) {
  // A stream destroyed between Reset and Close still gives the shared handle its old position
  // back.
  if (saved_) {
    file_->Seek(kSeekFromStart, savedPos_);
    saved_ = false;
  }
  MemFree(buffer_);
  buffer_ = nullptr;
  PdfStoredStream::Destroy(flags);
}

void PdfFileStream::EmptyBuffer(uint32_t position) {
  // Equal pointers make the next read call Refill, and clearing ended_ lets a stream that had run
  // out read again. The file handle itself is not moved here.
  read_ = end_ = buffer_;
  bufferPos_ = position;
  ended_ = false;
}

void PdfFileStream::Reset() {
  savedPos_ = file_->Tell();
  saved_ = true;
  file_->Seek(kSeekFromStart, int32_t(start_));
  EmptyBuffer(start_);
  if (decrypter_) PdfSecurityDecrypterReset(decrypter_);
}

void PdfFileStream::Close() {
  if (!saved_) return;
  file_->Seek(kSeekFromStart, savedPos_);
  saved_ = false;
}

bool PdfFileStream::Refill() {
  if (ended_) return false;
  // The window moves past the bytes loaded last. With start_ 100 and length_ 1500, full reads
  // begin at 100 and 1124 and ask for 1024 and then 476 bytes; the third refill finds position
  // 1600 at the limit and ends the stream.
  bufferPos_ += uint32_t(end_ - buffer_);
  read_ = end_ = buffer_;
  int32_t want = kPdfFileStreamBufferSize;
  if (limited_) {
    // Summed in 64 bits, because start_ plus a large length_ could wrap in 32 bits and end the
    // stream too early.
    uint64_t limit = uint64_t(start_) + length_;
    if (bufferPos_ >= limit) {
      ended_ = true;
      return false;
    }
    if (limit - bufferPos_ < uint64_t(want)) want = int32_t(limit - bufferPos_);
  }
  // A stream reset and not closed while this one was read would leave the
  // file elsewhere; reading from the buffer's own offset keeps this stream
  // whole either way.
  if (uint32_t(file_->Tell()) != bufferPos_) file_->Seek(kSeekFromStart, int32_t(bufferPos_));
  int32_t got = file_->Read(buffer_, want);
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  // Bytes are decrypted once, as they enter the buffer, so a peek followed by a read does not
  // advance the decrypter twice.
  if (decrypter_)
    for (int32_t i = 0; i < got; i++) buffer_[i] = PdfSecurityDecryptByte(decrypter_, buffer_[i]);
  end_ = buffer_ + got;
  return true;
}

int32_t PdfFileStream::ReadByte() {
  if (read_ >= end_ && !Refill()) return -1;
  return *read_++;
}

int32_t PdfFileStream::PeekByte() {
  if (read_ >= end_ && !Refill()) return -1;
  return *read_;
}

namespace {
// Copies bytes from [from, end) up to n, through the first stop; the count.
int32_t CopyThrough(uint8_t* out, const uint8_t* from, const uint8_t* end, int32_t n, uint8_t stop) {
  const int32_t take = int32_t(end - from) < n ? int32_t(end - from) : n;
  int32_t i = 0;
  while (i < take) {
    const uint8_t b = from[i];
    out[i++] = b;
    if (b == stop) break;
  }
  return i;
}
}  // namespace

int32_t PdfFileStream::ReadBlockThrough(uint8_t* out, int32_t n, uint8_t stop) {
  int32_t got = 0;
  while (got < n && (read_ < end_ || Refill())) {
    const int32_t step = CopyThrough(out + got, read_, end_, n - got, stop);
    read_ += step;
    got += step;
    // The loop condition guarantees that step is at least 1, so got - 1 is a valid index.
    if (out[got - 1] == stop) break;
  }
  return got;
}

int32_t PdfFileStream::Tell() { return int32_t(bufferPos_ + uint32_t(read_ - buffer_)); }

void PdfFileStream::Seek(int32_t position, int32_t direction) {
  if (direction >= 0) {
    file_->Seek(kSeekFromStart, position);
  } else {
    // Counts back from the end of the file, not of the stream's range: in a file of 5000 bytes,
    // position 1024 leads to offset 3976, and a position above 5000 leads to offset 0.
    int32_t size = file_->Size();
    int32_t back = position < 0 ? 0 : position;
    file_->Seek(kSeekFromStart, size - (back < size ? back : size));
  }
  EmptyBuffer(uint32_t(file_->Tell()));
}

PdfStoredStream* PdfFileStream::OpenRange(uint32_t start, bool limited, uint32_t length,
                                          PdfObject* dict) {
  return PdfNew<PdfFileStream>(file_, start, limited, length, dict);
}

void PdfFileStream::ShiftStart(int32_t delta) {
  // length_ stays the same, so the end of a limited stream moves along with its start. Refill
  // notices when the handle stands elsewhere and seeks.
  start_ += uint32_t(delta);
  EmptyBuffer(start_);
}

// --- memory stream ------------------------------------------------------

PdfMemoryStream::PdfMemoryStream(const uint8_t* block, const uint8_t* data, uint32_t length,
                                 uint32_t origin, PdfObject* dict)
    : PdfStoredStream(dict),
      block_(block),
      data_(data),
      end_(data + length),
      read_(data),
      origin_(origin) {}

void PdfMemoryStream::Destroy(int32_t flags) {
  MemFree(owned_);
  owned_ = nullptr;
  PdfStoredStream::Destroy(flags);
}

void PdfMemoryStream::Reset() {
  read_ = data_;
  if (decrypter_) PdfSecurityDecrypterReset(decrypter_);
}

int32_t PdfMemoryStream::ReadBlock(uint8_t* out, int32_t n) {
  const int64_t left = end_ - read_;
  // A negative n counts as 0, so read_ cannot move backwards.
  const int32_t got = n < left ? (n > 0 ? n : 0) : int32_t(left);
  if (got > 0) std::memcpy(out, read_, size_t(got));
  read_ += got;
  return got;
}

int32_t PdfMemoryStream::ReadBlockThrough(uint8_t* out, int32_t n, uint8_t stop) {
  const int32_t got = CopyThrough(out, read_, end_, n, stop);
  read_ += got;
  return got;
}

void PdfMemoryStream::Seek(int32_t position, int32_t direction) {
  int64_t length = Length();
  if (direction >= 0) {
    // Turns a document position into an offset from data_. With origin_ 200 and 50 bytes, position
    // 230 gives offset 30, position 100 clamps to the first byte and position 400 to the end.
    int64_t local = int64_t(position) - origin_;
    read_ = local > length ? end_ : data_ + (local < 0 ? 0 : local);
  } else {
    int64_t back = position < 0 ? 0 : position;
    read_ = back > length ? data_ : end_ - back;
  }
}

PdfStoredStream* PdfMemoryStream::OpenRange(uint32_t start, bool limited, uint32_t length,
                                            PdfObject* dict) {
  uint32_t total = Length();
  uint32_t local = start > origin_ ? start - origin_ : 0;
  if (local > total) local = total;
  // A length that would pass the end is cut to what is left: with 50 bytes and local 30, a length
  // of 30 becomes 20. The new stream borrows these bytes, so they must outlive it.
  uint32_t n = limited && uint64_t(local) + length <= total ? length : total - local;
  return PdfNew<PdfMemoryStream>(block_, data_ + local, n, origin_ + local, dict);
}

void PdfMemoryStream::ShiftStart(int32_t delta) {
  // Clamps the shift to the block and moves origin_ by the distance really travelled, which keeps
  // Tell right. With data_ 10 bytes into the block, a delta of -15 moves both back by 10. Unlike
  // in the file stream, end_ stays, so Length changes.
  int64_t offset = (data_ - block_) + int64_t(delta);
  int64_t limit = end_ - block_;
  if (offset < 0) offset = 0;
  if (offset > limit) offset = limit;
  origin_ = uint32_t(int64_t(origin_) + (offset - (data_ - block_)));
  data_ = block_ + offset;
  read_ = data_;
}

bool PdfMemoryStream::SetDecryption(const uint8_t* fileKey, int32_t keyLength, int32_t number,
                                    int32_t generation) {
  if (!PdfStoredStream::SetDecryption(fileKey, keyLength, number, generation)) return false;
  uint32_t n = Length();
  uint8_t* copy = static_cast<uint8_t*>(MemNew(n ? n : 1));
  if (!copy) return false;
  for (uint32_t i = 0; i < n; i++) copy[i] = PdfSecurityDecryptByte(decrypter_, data_[i]);
  PdfSecurityDecrypterReset(decrypter_);
  // Taken before owned_ is freed, because after an earlier decryption data_ and read_ point into
  // that very block.
  int64_t readOffset = read_ - data_;
  MemFree(owned_);
  owned_ = copy;
  // The copy starts at data_, so from here on ShiftStart can no longer reach bytes that lay before
  // it in the old block.
  block_ = data_ = copy;
  end_ = copy + n;
  read_ = copy + readOffset;
  return true;
}
