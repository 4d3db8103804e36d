#pragma once
// Where a picture's bytes come from, and the input streams the decoders read
// it through: plain, or inflating when the picture is zlib-packed.
//
// Every decoder and information reader exists in a file, a memory and a
// compound-stream variant; they differ only in the stream built here.
#include <cstdint>

#include "runtime/io/inflate_stream.h"
#include "runtime/io/input_stream.h"
#include "runtime/io/engine_file.h"
#include "runtime/state/engine_state.h"

struct CompoundStream;

struct PictureSource {
  enum Kind : uint8_t { kMemory, kFile, kCompound };
  Kind kind;
  const uint8_t* data;       // memory
  EngineFile* file;          // file
  CompoundStream* compound;  // compound stream
  int32_t start;             // first byte of the picture
  int32_t end;               // one past its last byte
};

inline PictureSource MemorySource(const uint8_t* data, int32_t size, int32_t offset = 0) {
  return {PictureSource::kMemory, data, nullptr, nullptr, offset, size};
}
inline PictureSource FileSource(EngineFile* file, int32_t offset, int32_t size) {
  return {PictureSource::kFile, nullptr, file, nullptr, offset, size};
}
inline PictureSource CompoundSource(CompoundStream* stream, int32_t start, int32_t size) {
  return {PictureSource::kCompound, nullptr, nullptr, stream, start, start + size};
}

// How much an inflating stream reads and keeps.
enum class InflateSpan {
  kWhole,       // all the compressed data, normal output buffer
  kSmallOutput, // memory: 256-byte output buffer (enough for headers)
  kHead,        // compound: only the first 256 compressed bytes
};

namespace picture_source_detail {

// Runs read over a stream that opened (1) or not, then disposes of it.
template <class R, class Stream, class Read>
R RunOn(Stream& s, int opened, Read& read) {
  R r = opened ? read(static_cast<InputStream*>(&s)) : R{};
  s.Dispose(0);
  return r;
}

// The same for an inflating stream; inflated tells whether it produced
// anything.
template <class R, class Stream, class Read>
R RunOnInflating(Stream& s, int opened, Read& read, bool* inflated) {
  R r = opened ? read(static_cast<InputStream*>(&s)) : R{};
  if (inflated) *inflated = opened && s.state.z && s.state.z->total_out > 0;
  s.Dispose(0);
  return r;
}

}  // namespace picture_source_detail

// Runs read(stream) over a plain stream of the source; R{} when the stream
// cannot be opened.
template <class R, class Read>
R ReadPlain(const PictureSource& src, Read&& read) {
  using picture_source_detail::RunOn;
  switch (src.kind) {
    case PictureSource::kMemory: {
      MemoryInputStream s;
      return RunOn<R>(s, s.Open(src.data, src.start, src.end), read);
    }
    case PictureSource::kFile: {
      EngineFileSeek(src.file, src.start, kSeekSet);
      FileInputStream s;
      return RunOn<R>(s, s.Open(src.file, src.start, src.end), read);
    }
    case PictureSource::kCompound: {
      CompoundInputStream s;
      return RunOn<R>(s, s.Open(src.compound, src.start, src.end), read);
    }
  }
  return R{};
}

// The same over an inflating stream of the source; inflated (optional)
// tells whether the data inflated to anything.
template <class R, class Read>
R ReadInflated(const PictureSource& src, InflateSpan span, Read&& read, bool* inflated = nullptr) {
  using picture_source_detail::RunOnInflating;
  if (inflated) *inflated = false;
  switch (src.kind) {
    case PictureSource::kMemory: {
      if (!src.data || src.end - src.start < 1) return R{};
      InflateMemoryStream s;
      const int opened = s.Open(src.data + src.start, 0, src.end - src.start, span == InflateSpan::kSmallOutput);
      return RunOnInflating<R>(s, opened, read, inflated);
    }
    case PictureSource::kFile: {
      EngineFileSeek(src.file, src.start, kSeekSet);
      InflateFileStream s;
      return RunOnInflating<R>(s, s.OpenWith(src.file, src.start, src.end, 1), read, inflated);
    }
    case PictureSource::kCompound: {
      InflateCompoundStream s;
      const int opened = s.OpenWith(src.compound, src.start, src.end, span != InflateSpan::kHead);
      return RunOnInflating<R>(s, opened, read, inflated);
    }
  }
  return R{};
}

// The plain attempt, then the inflating one when the first gives nothing.
// Data that inflates to nothing keeps the status of the plain attempt.
template <class R, class Read>
R ReadPlainOrInflated(const PictureSource& src, InflateSpan span, Read&& read) {
  R r = ReadPlain<R>(src, read);
  if (r) return r;
  const int32_t plainStatus = g_EngineStatus;
  bool inflated = false;
  r = ReadInflated<R>(src, span, read, &inflated);
  if (!inflated) g_EngineStatus = plainStatus;
  return r;
}

// Opens a picture file by path ("rb") and keeps it in the current image file
// slot; null with status -4 when it cannot be opened. size gets its length.
EngineFile* PictureFileOpen(const char* path, int32_t* size);
// Closes the file and clears the slot.
void PictureFileClose(EngineFile* file);

// Opens path, runs decode(file, size) and closes the file again; R{} when
// the file cannot be opened (status -4).
template <class R, class Decode>
R WithPictureFile(const char* path, Decode&& decode) {
  int32_t size = 0;
  EngineFile* file = PictureFileOpen(path, &size);
  if (!file) return R{};
  R r = decode(file, size);
  PictureFileClose(file);
  return r;
}
