#pragma once
// Builds complete objects (arrays, dictionaries, streams, references) from
// the lexer's tokens, decrypting strings and installing stream decryption
// when it is given a file key.
#include <cstdint>

#include "pdf/core/pdf_lexer.h"

// Containers nested deeper than this read as Error, so that hostile nesting
// cannot exhaust the stack.
constexpr int32_t kPdfMaxNesting = 256;

struct PdfParser {
  PdfXrefTable* table;  // containers are bound to it (null while a trailer is read)
  PdfLexer* lexer;      // owned
  PdfObject first;
  PdfObject second;
  int32_t inlineImage;  // 1 right after "ID", 2 one step later
  int32_t depth;
};

// lexer: a MemNew'd, initialised lexer; the parser takes it over.
void PdfParserInit(PdfParser* parser, PdfXrefTable* table, PdfLexer* lexer);
void PdfParserDestroy(PdfParser* parser);
void PdfParserShift(PdfParser* parser);
// fileKey null: nothing is decrypted.
PdfObject* PdfParserGetObject(PdfParser* parser, PdfObject* out, const uint8_t* fileKey = nullptr,
                              int32_t keyLength = 0, int32_t number = 0, int32_t generation = 0);

// A parser over its own lexer over stream (the caller's reference passes).
PdfParser* PdfParserNewOver(PdfXrefTable* table, PdfStream* stream);
void PdfParserDelete(PdfParser* parser);
