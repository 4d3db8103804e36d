#pragma once
// Turns bytes into PdfObject tokens. The input is one stream, or a page's
// content array whose streams together form one token sequence.
#include <cstdint>

#include "pdf/core/pdf_object.h"

constexpr int32_t kPdfTokenBufferSize = 128;

struct PdfLexer {
  PdfArray* streams;  // Stream objects (or references to them)
  int32_t index;      // element being read
  PdfObject current;  // the stream being read; None when the input is exhausted
  int32_t ownsStreams;
  char token[kPdfTokenBufferSize];
};

// The caller's reference to stream passes to the lexer.
void PdfLexerInitStream(PdfLexer* lexer, PdfXrefTable* table, PdfStream* stream);
// object: a Stream, or an Array of streams that the caller keeps alive.
void PdfLexerInit(PdfLexer* lexer, PdfXrefTable* table, const PdfObject* object);
void PdfLexerDestroy(PdfLexer* lexer);
int32_t PdfLexerGetChar(PdfLexer* lexer);
// Peeks into the current stream only.
int32_t PdfLexerLookChar(PdfLexer* lexer);
PdfObject* PdfLexerGetObject(PdfLexer* lexer, PdfObject* out);
void PdfLexerSkipToNextLine(PdfLexer* lexer);
// The stream being read, or null.
PdfStream* PdfLexerCurrentStream(PdfLexer* lexer);

// Byte classes of the file syntax.
bool PdfIsWhitespace(int32_t c);
bool PdfIsDelimiter(int32_t c);
bool PdfIsRegular(int32_t c);  // false for -1
