/*
 * Scans the clear text at the start of a Type 1 program line by line, with one read position
 * shared by the header loop and the array loop. The font name is picked up on the way, and the
 * scan ends at the first encoding it recognises, so a name after that is not seen. Names are heap
 * copies owned by the file object until Destroy, so the input bytes need not outlive the init
 * call.
 */
#include "pdf/render/pdf_fontprog_type1.h"

#include <cstring>

#include "pdf/render/pdf_cff_tables.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kHeaderLines = 100;
constexpr int32_t kEncodingLines = 300;
constexpr int32_t kLineLimit = 255;

struct Line {
  const char* text;
  int32_t length;
};

// The line at *pos (ended by CR, LF or CR LF); *pos moves past its end.
bool NextLine(const uint8_t* bytes, int32_t length, int32_t* pos, Line* line) {
  if (*pos >= length) return false;
  int32_t start = *pos, i = start;
  while (i < length && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  line->text = reinterpret_cast<const char*>(bytes + start);
  line->length = i - start;
  // CR LF is consumed as one line end. A last line without any line end is still returned.
  if (i < length && bytes[i] == '\r') ++i;
  if (i < length && bytes[i] == '\n') ++i;
  *pos = i;
  return true;
}

bool StartsWith(const Line& line, const char* keyword) {
  int32_t n = int32_t(std::strlen(keyword));
  return line.length >= n && std::memcmp(line.text, keyword, size_t(n)) == 0;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char* CopyToken(const char* text, int32_t n) {
  auto* out = static_cast<char*>(MemAlloc(size_t(n) + 1));
  if (!out) return nullptr;
  std::memcpy(out, text, size_t(n));
  out[n] = 0;
  return out;
}

// The search starts behind the keyword, so "/FontName /Abc def" yields "Abc". A repeated entry
// replaces the earlier name.
void ReadFontName(PdfType1FontFile* file, const Line& line) {
  int32_t end = line.length < kLineLimit ? line.length : kLineLimit;
  int32_t i = int32_t(std::strlen("/FontName"));
  while (i < end && line.text[i] != '/') ++i;
  if (i >= end) return;
  int32_t start = ++i;
  while (i < end && !IsSeparator(line.text[i])) ++i;
  MemFree(file->name);
  file->name = CopyToken(line.text + start, i - start);
}

// "dup <code> /<name>": the first entry of the line only.
void ReadDupLine(PdfType1FontFile* file, const char* text, int32_t n) {
  int32_t i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  if (n - i < 3 || std::memcmp(text + i, "dup", 3) != 0) return;
  i += 3;
  if (i >= n || !IsBlank(text[i])) return;
  while (i < n && IsBlank(text[i])) ++i;
  int32_t code = 0, digits = 0;
  // Stopping once code reaches 256 keeps the product from overflowing: the largest possible value
  // is 2559. "dup 65 /A put" sets names[65] to "A", while code 300 is rejected below.
  while (i < n && text[i] >= '0' && text[i] <= '9' && code < kPdfEncodingSize) {
    code = code * 10 + (text[i++] - '0');
    ++digits;
  }
  if (digits == 0 || code >= kPdfEncodingSize) return;
  while (i < n && IsBlank(text[i])) ++i;
  if (i >= n || text[i] != '/') return;
  int32_t start = ++i;
  while (i < n && !IsBlank(text[i])) ++i;
  // When a code occurs twice, the later line wins.
  MemFree(file->names[code]);
  file->names[code] = CopyToken(text + start, i - start);
}

// Recognises the end of the array, such as "readonly def". In "dup 65 /A put" the second word is
// "65", so reading goes on.
bool SecondWordIsDef(const char* text, int32_t n) {
  int32_t i = 0;
  while (i < n && IsSeparator(text[i])) ++i;
  while (i < n && !IsSeparator(text[i])) ++i;
  while (i < n && IsSeparator(text[i])) ++i;
  int32_t start = i;
  while (i < n && !IsSeparator(text[i])) ++i;
  return i - start == 3 && std::memcmp(text + start, "def", 3) == 0;
}

}  // namespace

// Pointers are cleared after freeing, so a second call frees nothing twice.
void PdfType1FontFile::Destroy(int32_t flags) {
  MemFree(name);
  name = nullptr;
  for (char*& n : names) {
    MemFree(n);
    n = nullptr;
  }
  if (flags & 1) MemFree(this);
}

void PdfType1FontFileInit(PdfType1FontFile* file, const uint8_t* bytes, int32_t length) {
  // Old pointers are dropped without being freed, so the object must be fresh or already
  // destroyed.
  file->name = nullptr;
  for (char*& n : file->names) n = nullptr;
  if (!bytes || length <= 0) return;
  int32_t pos = 0;
  Line line;
  for (int32_t count = 0; count < kHeaderLines && NextLine(bytes, length, &pos, &line); ++count) {
    if (StartsWith(line, "/FontName")) {
      ReadFontName(file, line);
    } else if (StartsWith(line, "/Encoding StandardEncoding def")) {
      for (int32_t code = 0; code < kPdfEncodingSize; ++code)
        if (const char* n = PdfCffStandardEncodingName(code)) file->names[code] = MemStrDup(n);
      return;
    } else if (StartsWith(line, "/Encoding 256 array")) {
      for (int32_t k = 0; k < kEncodingLines && NextLine(bytes, length, &pos, &line); ++k) {
        int32_t n = line.length < kLineLimit ? line.length : kLineLimit;
        ReadDupLine(file, line.text, n);
        if (SecondWordIsDef(line.text, n)) break;
      }
      return;
    }
  }
}
