#include "pdf/core/pdf_cmap_tokenizer.h"

namespace {

bool IsWhite(int32_t c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool IsDelimiter(int32_t c) {
  switch (c) {
    case '%': case '(': case ')': case '/': case '<': case '>': case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

int32_t Get(PdfMemTokenizer* t) {
  if (t->lookAhead >= 0) {
    int32_t c = t->lookAhead;
    t->lookAhead = -1;
    return c;
  }
  if (t->pos >= t->end) return -1;
  return t->data[t->pos++];
}

int32_t Peek(PdfMemTokenizer* t) {
  if (t->lookAhead < 0 && t->pos < t->end) t->lookAhead = t->data[t->pos++];
  return t->lookAhead;
}

// Stores c when room remains; bytes beyond are consumed and dropped.
void Put(char* buffer, int32_t size, int32_t* n, int32_t c) {
  if (*n < size - 1) buffer[(*n)++] = char(c);
}

}  // namespace

void PdfMemTokenizerInit(PdfMemTokenizer* t, const uint8_t* data, uint32_t length) {
  t->pos = 0;
  t->end = data ? length : 0;
  t->data = data;
  t->lookAhead = -1;
}

int PdfMemTokenizerNext(PdfMemTokenizer* t, char* buffer, int32_t size, int32_t* length) {
  int32_t n = 0;
  int32_t c;
  for (;;) {
    c = Get(t);
    if (c < 0) break;
    if (c == '%') {
      while ((c = Get(t)) >= 0 && c != '\n' && c != '\r') {
      }
      if (c < 0) break;
      continue;
    }
    if (!IsWhite(c)) break;
  }
  if (c < 0) {
    if (size > 0) buffer[0] = 0;
    if (length) *length = 0;
    return 0;
  }
  Put(buffer, size, &n, c);
  if (c == '(') {
    int32_t previous = c;
    while ((c = Get(t)) >= 0) {
      Put(buffer, size, &n, c);
      if (c == ')' && previous != '\\') break;
      previous = c;
    }
  } else if (c == '<') {
    while ((c = Get(t)) >= 0) {
      Put(buffer, size, &n, c);
      if (c == '>') break;
    }
  } else if (c != '[' && c != ']') {
    while ((c = Peek(t)) >= 0 && !IsWhite(c) && !IsDelimiter(c)) Put(buffer, size, &n, Get(t));
  }
  if (size > 0) buffer[n] = 0;
  if (length) *length = n;
  return 1;
}
