#include "pdf/core/pdf_parser.h"

#include <cstring>

#include "pdf/core/pdf_decrypter.h"
#include "pdf/core/pdf_filters.h"
#include "pdf/core/pdf_names.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/core/pdf_xref.h"
#include "runtime/memory/heap.h"

namespace {

bool IsCommand(const PdfObject* obj, const char* text) { return PdfObjectIsCommand(obj, text); }

// Length of a stream whose "Length" is unusable: the data runs up to the
// next "endstream" keyword (or the end of the input).
uint32_t ScanForEndStream(PdfStream* s) {
  static const char kKeyword[] = "endstream";
  const int32_t keywordLength = int32_t(sizeof kKeyword - 1);
  uint32_t n = 0;
  int32_t matched = 0;
  for (int32_t c; (c = s->ReadByte()) >= 0;) {
    n++;
    if (c == kKeyword[matched]) {
      if (++matched == keywordLength) return n - uint32_t(keywordLength);
    } else {
      matched = c == kKeyword[0] ? 1 : 0;
    }
  }
  return n;
}

// The parser stands after ">>" "stream" and the lexer just after the
// keyword. Returns the new stream, or null when none can be made.
PdfStream* MakeStream(PdfParser* p, PdfObject* dict) {
  PdfLexerSkipToNextLine(p->lexer);
  PdfStream* current = PdfLexerCurrentStream(p->lexer);
  if (!current) return nullptr;
  PdfStoredStream* base = current->StoredSource();
  if (!base) return nullptr;
  uint32_t dataStart = uint32_t(current->Tell());

  PdfObject lengthObj;
  PdfDictLookup(dict->dict, PdfName::Length, &lengthObj);
  bool haveLength = lengthObj.kind == PdfObjectKind::Integer && lengthObj.integer >= 0;
  uint32_t length = haveLength ? uint32_t(lengthObj.integer) : 0;
  PdfObjectFree(&lengthObj);

  uint32_t end;
  if (p->table && PdfXrefGetStreamEnd(p->table, dataStart, &end)) {
    length = end - dataStart;
  } else if (!haveLength) {
    length = ScanForEndStream(current);
  }

  PdfStoredStream* sub = base->OpenRange(dataStart, true, length, dict);
  if (!sub) return nullptr;
  PdfStream* top = PdfStreamAddFilters(sub, sub->Dictionary());

  uint64_t after = uint64_t(dataStart) + length;
  current->Seek(after > INT32_MAX ? INT32_MAX : int32_t(after), 0);
  PdfParserShift(p);
  PdfParserShift(p);
  if (IsCommand(&p->first, PdfKeyword::EndStream)) PdfParserShift(p);
  return top;
}

void DecryptString(PdfString* s, const uint8_t* fileKey, int32_t keyLength, int32_t number,
                   int32_t generation) {
  PdfDecrypter* d = static_cast<PdfDecrypter*>(MemNew(sizeof(PdfDecrypter)));
  PdfSecurityObjectKey(d, fileKey, keyLength, number, generation);
  for (int32_t i = 0; i < s->length; i++)
    s->buffer[i] = char(PdfSecurityDecryptByte(d, uint8_t(s->buffer[i])));
  MemFree(d);
}

}  // namespace

void PdfParserInit(PdfParser* parser, PdfXrefTable* table, PdfLexer* lexer) {
  parser->table = table;
  parser->lexer = lexer;
  parser->inlineImage = 0;
  parser->depth = 0;
  PdfLexerGetObject(lexer, &parser->first);
  PdfLexerGetObject(lexer, &parser->second);
}

void PdfParserDestroy(PdfParser* parser) {
  PdfObjectFree(&parser->first);
  PdfObjectFree(&parser->second);
  if (parser->lexer) {
    PdfLexerDestroy(parser->lexer);
    MemFree(parser->lexer);
    parser->lexer = nullptr;
  }
}

PdfParser* PdfParserNewOver(PdfXrefTable* table, PdfStream* stream) {
  PdfLexer* lexer = static_cast<PdfLexer*>(MemNew(sizeof(PdfLexer)));
  PdfLexerInitStream(lexer, table, stream);
  PdfParser* parser = static_cast<PdfParser*>(MemNew(sizeof(PdfParser)));
  PdfParserInit(parser, table, lexer);
  return parser;
}

void PdfParserDelete(PdfParser* parser) {
  if (!parser) return;
  PdfParserDestroy(parser);
  MemFree(parser);
}

void PdfParserShift(PdfParser* p) {
  if (p->inlineImage > 0) {
    p->inlineImage = p->inlineImage == 1 ? 2 : 0;
  } else if (IsCommand(&p->second, PdfKeyword::InlineData)) {
    PdfLexerGetChar(p->lexer);  // the one whitespace byte after "ID"
    p->inlineImage = 1;
  }
  PdfObjectFree(&p->first);
  p->first = p->second;
  if (p->inlineImage > 0)
    PdfObjectInitNull(&p->second);
  else
    PdfLexerGetObject(p->lexer, &p->second);
}

PdfObject* PdfParserGetObject(PdfParser* p, PdfObject* out, const uint8_t* fileKey,
                              int32_t keyLength, int32_t number, int32_t generation) {
  if (p->inlineImage == 2) {
    PdfObjectFree(&p->first);
    PdfObjectFree(&p->second);
    PdfLexerGetObject(p->lexer, &p->first);
    PdfLexerGetObject(p->lexer, &p->second);
    p->inlineImage = 0;
  }

  bool opensArray = IsCommand(&p->first, PdfKeyword::ArrayOpen);
  bool opensDict = IsCommand(&p->first, PdfKeyword::DictOpen);
  if ((opensArray || opensDict) && p->depth >= kPdfMaxNesting) {
    PdfParserShift(p);
    PdfObjectInitError(out);
    return out;
  }

  if (opensArray) {
    PdfParserShift(p);
    PdfObjectInitArray(out, p->table);
    p->depth++;
    while (!IsCommand(&p->first, PdfKeyword::ArrayClose) &&
           p->first.kind != PdfObjectKind::EndOfInput) {
      PdfObject element;
      PdfParserGetObject(p, &element, fileKey, keyLength, number, generation);
      PdfArrayAdd(out->array, &element);
    }
    p->depth--;
    PdfParserShift(p);
    return out;
  }

  if (opensDict) {
    PdfParserShift(p);
    PdfObjectInitDict(out, p->table);
    p->depth++;
    while (!IsCommand(&p->first, PdfKeyword::DictClose) &&
           p->first.kind != PdfObjectKind::EndOfInput) {
      if (p->first.kind != PdfObjectKind::Name) {
        PdfParserShift(p);
        continue;
      }
      char* key = MemStrDup(p->first.name);
      PdfParserShift(p);
      if (p->first.kind == PdfObjectKind::EndOfInput || p->first.kind == PdfObjectKind::Error) {
        MemDelete(key);
        break;
      }
      PdfObject value;
      PdfParserGetObject(p, &value, fileKey, keyLength, number, generation);
      PdfDictAdd(out->dict, key, &value);
    }
    p->depth--;
    if (IsCommand(&p->second, PdfKeyword::Stream)) {
      PdfStream* stream = MakeStream(p, out);
      if (!stream) {
        PdfObjectFree(out);
        PdfObjectInitError(out);
        return out;
      }
      PdfObjectInitStream(out, stream);
      if (fileKey) stream->StoredSource()->SetDecryption(fileKey, keyLength, number, generation);
      return out;
    }
    PdfParserShift(p);
    return out;
  }

  if (p->first.kind == PdfObjectKind::Integer) {
    int32_t n = p->first.integer;
    PdfParserShift(p);
    if (p->first.kind == PdfObjectKind::Integer && IsCommand(&p->second, PdfKeyword::Ref)) {
      PdfObjectInitRef(out, n, p->first.integer);
      PdfParserShift(p);
      PdfParserShift(p);
    } else {
      PdfObjectInitInt(out, n);
    }
    return out;
  }

  if (p->first.kind == PdfObjectKind::String && fileKey) {
    PdfObjectCopy(&p->first, out);
    if (out->kind == PdfObjectKind::String)
      DecryptString(out->string, fileKey, keyLength, number, generation);
    PdfParserShift(p);
    return out;
  }

  PdfObjectCopy(&p->first, out);
  PdfParserShift(p);
  return out;
}
