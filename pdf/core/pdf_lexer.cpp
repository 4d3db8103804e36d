/*
 * Reads one token at a time from a stream or a run of streams and returns it as a PdfObject.
 * PdfLexerGetObject skips blanks and comments, then picks a reader by the first byte.
 * PdfLexerGetChar consumes a byte and moves on to the next stream when one ends, while
 * PdfLexerLookChar stays in the current one; names, numbers and words therefore stop at a stream's
 * end, but strings run across it. The readers of strings, names and words share lexer->token as
 * scratch space, so its contents do not outlast a token.
 */
#include "pdf/core/pdf_lexer.h"

#include <cstring>

#include "pdf/core/pdf_stream.h"
#include "runtime/memory/heap.h"

namespace {

enum CharClass : uint8_t { kRegular = 0, kWhitespace = 1, kDelimiter = 2 };

struct CharClassTable {
  uint8_t cls[256];
};
constexpr CharClassTable MakeClasses() {
  CharClassTable t{};
  // Zero is itself whitespace, so this array is walked by size, while the delimiters stop at their
  // terminator.
  const char whitespace[] = {0, 9, 10, 12, 13, 32};
  const char delimiters[] = "%()/<>[]{}";
  for (char c : whitespace) t.cls[uint8_t(c)] = kWhitespace;
  for (int i = 0; delimiters[i]; i++) t.cls[uint8_t(delimiters[i])] = kDelimiter;
  return t;
}
constexpr CharClassTable kClasses = MakeClasses();

constexpr int32_t kMaxTokenBytes = kPdfTokenBufferSize - 1;
constexpr int32_t kLineFeed = 10;
constexpr int32_t kCarriageReturn = 13;

bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool IsOctal(int32_t c) { return c >= '0' && c <= '7'; }
int32_t HexValue(int32_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Opens element lexer->index as the current stream; false past the end.
bool OpenElement(PdfLexer* lexer) {
  // index stays on the element that was opened, so PdfLexerGetChar has to raise it before calling
  // here again.
  while (lexer->index < PdfArrayLength(lexer->streams)) {
    PdfArrayGet(lexer->streams, lexer->index, &lexer->current);
    if (lexer->current.kind == PdfObjectKind::Stream) {
      lexer->current.stream->Reset();
      return true;
    }
    // Not a stream: callers check content arrays; skip rather than misread.
    PdfObjectFree(&lexer->current);
    lexer->index++;
  }
  PdfObjectInitNone(&lexer->current);
  return false;
}

void CloseCurrent(PdfLexer* lexer) {
  if (lexer->current.kind == PdfObjectKind::None) return;
  if (lexer->current.kind == PdfObjectKind::Stream) lexer->current.stream->Close();
  PdfObjectFree(&lexer->current);
}

PdfString* NewEmptyString() { return PdfStringNew("", 0); }

void Flush(PdfString* s, const char* buffer, int32_t* n) {
  PdfStringAppendBytes(s, buffer, *n);
  *n = 0;
}

void ReadLiteralString(PdfLexer* lexer, PdfObject* out) {
  PdfString* s = NewEmptyString();
  char* buf = lexer->token;
  int32_t n = 0;
  // Balanced parentheses belong to the text: (a(b)c) yields a(b)c, and only the one that brings
  // depth to 0 ends it. An escaped parenthesis is stored without touching depth.
  int32_t depth = 1;
  for (;;) {
    int32_t c = PdfLexerGetChar(lexer);
    if (c < 0) break;
    if (c == '(') {
      depth++;
    } else if (c == ')') {
      if (--depth == 0) break;
    } else if (c == '\\') {
      c = PdfLexerGetChar(lexer);
      switch (c) {
        // -2 stands for an escape that stores nothing. Input that ends after a backslash is mapped
        // to it too, or the -1 would be stored as a byte; the next read then ends the loop.
        case -1: c = -2; break;
        case 'n': c = 10; break;
        case 'r': c = 13; break;
        case 't': c = 9; break;
        case 'b': c = 8; break;
        case 'f': c = 12; break;
        case kLineFeed: c = -2; break;
        case kCarriageReturn:
          if (PdfLexerLookChar(lexer) == kLineFeed) PdfLexerGetChar(lexer);
          c = -2;
          break;
        default:
          if (IsOctal(c)) {
            int32_t value = c - '0';
            // Up to three digits are taken: \053 goes 0, 5, 43, which is '+'. The mask below keeps
            // the low byte, so \400 becomes 0.
            for (int k = 0; k < 2 && IsOctal(PdfLexerLookChar(lexer)); k++)
              value = value * 8 + (PdfLexerGetChar(lexer) - '0');
            c = value & 0xFF;
          }
          break;
      }
      if (c == -2) continue;  // nothing to store
    }
    // Flushing only when the next byte needs room lets all 128 bytes be used; no terminator is
    // kept here, unlike in ReadName.
    if (n == kPdfTokenBufferSize) Flush(s, buf, &n);
    buf[n++] = char(c);
  }
  Flush(s, buf, &n);
  PdfObjectInitString(out, s);
}

void ReadHexString(PdfLexer* lexer, PdfObject* out) {
  PdfString* s = NewEmptyString();
  char* buf = lexer->token;
  int32_t n = 0;
  int32_t high = -1;
  for (;;) {
    int32_t c = PdfLexerGetChar(lexer);
    if (c < 0 || c == '>') break;
    if (PdfIsWhitespace(c)) continue;
    int32_t v = HexValue(c);
    // A byte that is not a hex digit counts as the digit 0.
    if (v < 0) v = 0;
    if (high < 0) {
      high = v;
      continue;
    }
    if (n == kPdfTokenBufferSize) Flush(s, buf, &n);
    buf[n++] = char(high * 16 + v);
    high = -1;
  }
  // An odd last digit is taken as the high half: <486> gives 0x48 and 0x60.
  if (high >= 0) {
    if (n == kPdfTokenBufferSize) Flush(s, buf, &n);
    buf[n++] = char(high * 16);
  }
  Flush(s, buf, &n);
  PdfObjectInitString(out, s);
}

void ReadName(PdfLexer* lexer, PdfObject* out) {
  char* buf = lexer->token;
  int32_t n = 0;
  while (PdfIsRegular(PdfLexerLookChar(lexer))) {
    int32_t c = PdfLexerGetChar(lexer);
    if (n == kMaxTokenBytes) break;  // the cut byte is consumed and dropped
    // #41 becomes A; a # with no hex digit after it is kept as it stands.
    if (c == '#') {
      int32_t first = HexValue(PdfLexerLookChar(lexer));
      if (first >= 0) {
        PdfLexerGetChar(lexer);
        int32_t second = PdfLexerLookChar(lexer) < 0 ? -1 : PdfLexerGetChar(lexer);
        int32_t low = HexValue(second);
        c = first * 16 + (low < 0 ? 0 : low);
      }
    }
    buf[n++] = char(c);
  }
  buf[n] = 0;
  PdfObjectInitName(out, MemStrDup(buf));
}

void ReadNumber(PdfLexer* lexer, int32_t c, PdfObject* out) {
  bool negative = false;
  // Unsigned, so a long run of digits wraps modulo 2^32 instead of overflowing a signed integer.
  uint32_t whole = 0;
  if (c == '-') {
    negative = true;
  } else if (c != '.') {
    whole = uint32_t(c - '0');
  }
  if (c != '.') {
    while (IsDigit(PdfLexerLookChar(lexer))) whole = whole * 10 + uint32_t(PdfLexerGetChar(lexer) - '0');
    if (PdfLexerLookChar(lexer) != '.') {
      int32_t value = int32_t(whole);
      // Negated as unsigned for the same reason: -2147483648 comes out intact, where negating the
      // int would overflow.
      PdfObjectInitInt(out, negative ? int32_t(0u - uint32_t(value)) : value);
      return;
    }
    PdfLexerGetChar(lexer);
  }
  double value = double(int32_t(whole));
  // Fraction digits are added with a shrinking weight: 4.25 is 4 + 2 x 0.1 + 5 x 0.01. A leading
  // point skips the whole part, so .5 starts from 0.
  double scale = 0.1;
  while (IsDigit(PdfLexerLookChar(lexer))) {
    value += (PdfLexerGetChar(lexer) - '0') * scale;
    scale *= 0.1;
  }
  PdfObjectInitReal(out, negative ? -value : value);
}

void ReadWord(PdfLexer* lexer, int32_t c, PdfObject* out) {
  char* buf = lexer->token;
  int32_t n = 0;
  // The first byte is regular here, as PdfLexerGetObject has already dealt with whitespace and
  // delimiters.
  buf[n++] = char(c);
  while (PdfIsRegular(PdfLexerLookChar(lexer))) {
    int32_t next = PdfLexerGetChar(lexer);
    if (n == kMaxTokenBytes) break;
    buf[n++] = char(next);
  }
  buf[n] = 0;
  if (std::strcmp(buf, "true") == 0) {
    PdfObjectInitBool(out, 1);
  } else if (std::strcmp(buf, "false") == 0) {
    PdfObjectInitBool(out, 0);
  } else if (std::strcmp(buf, "null") == 0) {
    PdfObjectInitNull(out);
  } else {
    PdfObjectInitCommand(out, MemStrDup(buf));
  }
}

}  // namespace

bool PdfIsWhitespace(int32_t c) { return c >= 0 && c < 256 && kClasses.cls[c] == kWhitespace; }
bool PdfIsDelimiter(int32_t c) { return c >= 0 && c < 256 && kClasses.cls[c] == kDelimiter; }
bool PdfIsRegular(int32_t c) { return c >= 0 && c < 256 && kClasses.cls[c] == kRegular; }

void PdfLexerInitStream(PdfLexer* lexer, PdfXrefTable* table, PdfStream* stream) {
  PdfObject array, copy;
  PdfObjectInitArray(&array, table);
  lexer->streams = array.array;
  lexer->ownsStreams = 1;
  lexer->index = 0;
  PdfObjectInitStream(&lexer->current, stream);
  // The array gets its own reference beside the one in current, since CloseCurrent and
  // PdfLexerDestroy each release one.
  PdfObjectCopy(&lexer->current, &copy);
  PdfArrayAdd(lexer->streams, &copy);
  stream->Reset();
}

void PdfLexerInit(PdfLexer* lexer, PdfXrefTable* table, const PdfObject* object) {
  lexer->index = 0;
  if (object->kind == PdfObjectKind::Stream) {
    PdfObject array, copy;
    PdfObjectInitArray(&array, table);
    lexer->streams = array.array;
    lexer->ownsStreams = 1;
    PdfObjectCopy(object, &copy);
    PdfArrayAdd(lexer->streams, &copy);
  } else {
    // The caller's array is borrowed, so PdfLexerDestroy must not free it.
    lexer->streams = object->array;
    lexer->ownsStreams = 0;
  }
  OpenElement(lexer);
}

void PdfLexerDestroy(PdfLexer* lexer) {
  CloseCurrent(lexer);
  if (lexer->ownsStreams) {
    // The bare array pointer is wrapped in an object again so that PdfObjectFree can release it.
    PdfObject array;
    array.kind = PdfObjectKind::Array;
    array.array = lexer->streams;
    PdfObjectFree(&array);
  }
  lexer->streams = nullptr;
}

PdfStream* PdfLexerCurrentStream(PdfLexer* lexer) {
  return lexer->current.kind == PdfObjectKind::Stream ? lexer->current.stream : nullptr;
}

int32_t PdfLexerGetChar(PdfLexer* lexer) {
  // Loops because the next stream may be empty as well.
  while (lexer->current.kind == PdfObjectKind::Stream) {
    int32_t c = lexer->current.stream->ReadByte();
    if (c >= 0) return c;
    CloseCurrent(lexer);
    lexer->index++;
    OpenElement(lexer);
  }
  return -1;
}

int32_t PdfLexerLookChar(PdfLexer* lexer) {
  if (lexer->current.kind != PdfObjectKind::Stream) return -1;
  // -1 here means only that this stream is at its end; PdfLexerGetChar may still find bytes in the
  // next. With 12 ending one stream and 34 starting another, two numbers come out.
  return lexer->current.stream->PeekByte();
}

void PdfLexerSkipToNextLine(PdfLexer* lexer) {
  for (;;) {
    int32_t c = PdfLexerGetChar(lexer);
    if (c < 0 || c == kLineFeed) return;
    if (c == kCarriageReturn) {
      // CR LF counts as one line end.
      if (PdfLexerLookChar(lexer) == kLineFeed) PdfLexerGetChar(lexer);
      return;
    }
  }
}

PdfObject* PdfLexerGetObject(PdfLexer* lexer, PdfObject* out) {
  int32_t c;
  for (;;) {
    c = PdfLexerGetChar(lexer);
    if (c < 0) {
      PdfObjectInitEndOfInput(out);
      return out;
    }
    if (c == '%') {
      do c = PdfLexerGetChar(lexer);
      while (c >= 0 && c != kLineFeed && c != kCarriageReturn);
      continue;
    }
    if (!PdfIsWhitespace(c)) break;
  }
  switch (c) {
    case '(':
      ReadLiteralString(lexer, out);
      break;
    case '<':
      if (PdfLexerLookChar(lexer) == '<') {
        PdfLexerGetChar(lexer);
        PdfObjectInitCommand(out, MemStrDup("<<"));
      } else {
        ReadHexString(lexer, out);
      }
      break;
    case '>':
      if (PdfLexerLookChar(lexer) == '>') {
        PdfLexerGetChar(lexer);
        PdfObjectInitCommand(out, MemStrDup(">>"));
      } else {
        PdfObjectInitError(out);
      }
      break;
    case ')':
    case '{':
    case '}':
      // The stray byte is already consumed, so the next call moves past it.
      PdfObjectInitError(out);
      break;
    case '[':
      PdfObjectInitCommand(out, MemStrDup("["));
      break;
    case ']':
      PdfObjectInitCommand(out, MemStrDup("]"));
      break;
    case '/':
      ReadName(lexer, out);
      break;
    default:
      if (IsDigit(c) || c == '-' || c == '.')
        ReadNumber(lexer, c, out);
      else
        ReadWord(lexer, c, out);
      break;
  }
  return out;
}
