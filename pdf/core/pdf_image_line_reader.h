#pragma once
// Unpacks image samples (1, 2, 4 or 8 bits per component) from a stream into
// one byte per sample.
#include <cstdint>

class PdfStream;

struct PdfImageLineReader {
  PdfStream* source;  // not owned
  int32_t width;
  int32_t components;
  int32_t bits;
  int32_t valuesPerLine;
  uint8_t* line;  // owned; null when the line could not be allocated
  int32_t index;  // next sample in line; starts at valuesPerLine
  uint32_t bitBuffer;
  int32_t bitCount;
};

void PdfImageLineReaderInit(PdfImageLineReader* r, PdfStream* source, int32_t width,
                            int32_t components, int32_t bits);
void PdfImageLineReaderReset(PdfImageLineReader* r);
// Copies the next pixel's samples into out; never reports the end of data.
bool PdfImageLineReaderGetPixel(PdfImageLineReader* r, uint8_t* out);
uint8_t* PdfImageLineReaderReadLine(PdfImageLineReader* r);
// Bytes of one line as stored: (valuesPerLine x bits + 7) / 8.
int64_t PdfImageLineReaderPackedBytes(const PdfImageLineReader* r);
// The next line as stored, PackedBytes of it into out; bytes past the end of
// the data read as 0xFF, so the samples are those ReadLine gives.
void PdfImageLineReaderReadPacked(PdfImageLineReader* r, uint8_t* out);
void PdfImageLineReaderFree(PdfImageLineReader* r);
