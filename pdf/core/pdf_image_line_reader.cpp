/*
 * Reads image rows from a stream and widens each sample to one byte. Init sizes the line buffer,
 * after which a caller takes whole rows with ReadLine, single pixels with GetPixel, which refills
 * the buffer through ReadLine, or rows still packed with ReadPacked. They all advance the same
 * source stream, so rows come in stream order whichever way they are taken.
 */
#include "pdf/core/pdf_image_line_reader.h"

#include <cstring>

#include "pdf/core/pdf_stream.h"
#include "runtime/memory/heap.h"

namespace {
constexpr int32_t kBitsPerByte = 8;
// Widths whose line would not fit 32 bits are refused (the line stays null).
constexpr int64_t kMaxLineValues = 0x7FFFFFF0;
}  // namespace

void PdfImageLineReaderInit(PdfImageLineReader* r, PdfStream* source, int32_t width,
                            int32_t components, int32_t bits) {
  r->source = source;
  r->width = width;
  r->components = components;
  r->bits = bits;
  int64_t values = int64_t(width) * components;
  if (values < 0 || values > kMaxLineValues) values = 0;
  r->valuesPerLine = int32_t(values);
  // At 1 bit ReadLine writes samples in groups of eight, so 10 samples need 16 bytes.
  int64_t size = bits == 1 ? (values + 7) / 8 * 8 : values;
  r->line = static_cast<uint8_t*>(MemNew(size_t(size > 0 ? size : 1)));
  // An index at the end makes the first GetPixel load a line.
  r->index = r->valuesPerLine;
  r->bitBuffer = 0;
  r->bitCount = 0;
}

void PdfImageLineReaderReset(PdfImageLineReader* r) {
  r->source->Reset();
  r->index = r->valuesPerLine;
  r->bitBuffer = 0;
  r->bitCount = 0;
}

uint8_t* PdfImageLineReaderReadLine(PdfImageLineReader* r) {
  if (!r->line) return nullptr;
  int32_t n = r->valuesPerLine;
  if (r->bits == 1) {
    for (int32_t i = 0; i < n; i += kBitsPerByte) {
      uint32_t byte = uint32_t(r->source->ReadByte()) & 0xFF;  // -1 gives all ones
      for (int32_t k = 0; k < kBitsPerByte; k++) r->line[i + k] = (byte >> (7 - k)) & 1;
    }
  } else if (r->bits == 8) {
    // Past the end of the data a sample reads as -1, all ones.
    int32_t got = r->source->ReadBlock(r->line, n);
    if (got < n) std::memset(r->line + got, 0xFF, size_t(n - got));
  } else if (r->bits == 16) {
    // Keep the high byte of each sample.
    for (int32_t i = 0; i < n; i++) {
      r->line[i] = uint8_t(r->source->ReadByte());
      r->source->ReadByte();
    }
  } else {
    // Rows start on a byte boundary.
    r->bitBuffer = 0;
    r->bitCount = 0;
    int32_t bits = r->bits > 0 && r->bits < kBitsPerByte ? r->bits : kBitsPerByte;
    uint32_t mask = (1u << bits) - 1;
    // Bits leave from the top of each byte: at 4 bits, 0xA7 gives 10 and then 7. Older bits shift
    // upward and the mask drops them.
    for (int32_t i = 0; i < n; i++) {
      if (r->bitCount < bits) {
        r->bitBuffer = (r->bitBuffer << kBitsPerByte) | (uint32_t(r->source->ReadByte()) & 0xFF);
        r->bitCount += kBitsPerByte;
      }
      r->bitCount -= bits;
      r->line[i] = uint8_t((r->bitBuffer >> r->bitCount) & mask);
    }
  }
  return r->line;
}

int64_t PdfImageLineReaderPackedBytes(const PdfImageLineReader* r) {
  // Widened to 64 bits before multiplying; three 4-bit samples take (12 + 7) / 8 = 2 bytes.
  return (int64_t(r->valuesPerLine) * r->bits + kBitsPerByte - 1) / kBitsPerByte;
}

void PdfImageLineReaderReadPacked(PdfImageLineReader* r, uint8_t* out) {
  // line and index stay as they are, so samples buffered for GetPixel remain pending while the
  // stream moves one row on.
  const int32_t n = int32_t(PdfImageLineReaderPackedBytes(r));
  const int32_t got = r->source->ReadBlock(out, n);
  if (got < n) std::memset(out + got, 0xFF, size_t(n - got));
}

bool PdfImageLineReaderGetPixel(PdfImageLineReader* r, uint8_t* out) {
  if (!r->line) {
    // Without a line buffer every pixel reads as zeros and the stream does not move.
    std::memset(out, 0, size_t(r->components > 0 ? r->components : 0));
    return true;
  }
  if (r->index >= r->valuesPerLine) {
    PdfImageLineReaderReadLine(r);
    r->index = 0;
  }
  for (int32_t c = 0; c < r->components && r->index < r->valuesPerLine; c++)
    out[c] = r->line[r->index++];
  return true;
}

void PdfImageLineReaderFree(PdfImageLineReader* r) {
  MemFree(r->line);
  r->line = nullptr;
}
