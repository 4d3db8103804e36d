/*
 * Writes a parsed CFF font as a Type 1 program: a cleartext header, an eexec section in
 * hexadecimal and a trailer of zeros. PdfCffFontFileConvertToType1 goes over the glyphs twice,
 * first to estimate the size for the sink, then to write them. Both passes need the widths,
 * subroutine position and biases from the Private DICT before a charstring is converted. The
 * encryption key, hex column and output length live in the file object and run on from one write
 * to the next, so the order of writes is part of the format. PdfFontProgramBufferWrite is a sink
 * that collects the result in a growing buffer.
 */
#include "pdf/render/pdf_cff_to_type1.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "pdf/render/pdf_cff_charstring.h"
#include "pdf/render/pdf_cff_tables.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kReserveSlack = 10240;
constexpr int32_t kBufferStep = 1024;
constexpr int32_t kHexLine = 64;
constexpr int32_t kTrailerLines = 8;
constexpr int32_t kLineBuffer = 1024;
// Interpreted charstring bytes allowed per pass: far beyond what real
// fonts need, short of what self-feeding subroutines would take.
constexpr int64_t kBudgetPerProgramByte = 64;
constexpr int64_t kBudgetBase = 1 << 20;
// The converted program may grow this much over the CFF program.
constexpr int64_t kOutputPerProgramByte = 32;
constexpr int64_t kOutputBase = 1 << 20;
// Type 1 readers throw away the first four decrypted bytes of an eexec section, so these carry no
// content.
constexpr uint8_t kEexecLead[4] = {0x83, 0xCA, 0x73, 0xD5};
constexpr char kHexDigits[] = "0123456789ABCDEF";

void Raw(PdfCffFontFile* f, const char* bytes, int32_t n) {
  // A sink takes null bytes as a request to reserve room, so empty writes are kept away from it.
  if (n > 0) f->output(f->outputState, bytes, n, &f->outputLength);
}

void Text(PdfCffFontFile* f, const char* text) { Raw(f, text, int32_t(std::strlen(text))); }

// printf into line (cut at its size); the length written.
__attribute__((format(printf, 2, 0))) int32_t FormatInto(char (&line)[kLineBuffer], const char* format, va_list args) {
  int n = std::vsnprintf(line, sizeof line, format, args);
  if (n < 0) return 0;
  // vsnprintf reports the length the full text would have had; using it for a cut line would read
  // past the buffer, so it is limited to 1023.
  return n < int(sizeof line) ? n : int(sizeof line) - 1;
}

__attribute__((format(printf, 2, 3))) void Format(PdfCffFontFile* f, const char* format, ...) {
  char line[kLineBuffer];
  va_list args;
  va_start(args, format);
  int32_t n = FormatInto(line, format, args);
  va_end(args);
  Raw(f, line, n);
}

// The key depends on each cipher byte before it, so the section must pass through here once and in
// order. With the starting key 55665 (0xD971), the first lead byte 0x83 becomes 0x5A and is
// written as 5A.
void Encrypted(PdfCffFontFile* f, const uint8_t* bytes, int32_t n) {
  char out[2 * kLineBuffer + kLineBuffer / 32 + 2];
  int32_t used = 0;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t c = uint8_t(bytes[i] ^ (f->eexecKey >> 8));
    f->eexecKey = uint16_t((uint32_t(c) + f->eexecKey) * kType1CryptMultiplier + kType1CryptAdder);
    out[used++] = kHexDigits[c >> 4];
    out[used++] = kHexDigits[c & 15];
    f->column += 2;
    // The column carries over between calls, so lines break after 64 digits, or 32 bytes, however
    // the text is split up.
    if (f->column >= kHexLine) {
      out[used++] = '\n';
      f->column = 0;
    }
    // One byte adds up to three characters, two digits and a newline, so the buffer is flushed
    // while there is still room for them.
    if (used > int32_t(sizeof out) - 4) {
      Raw(f, out, used);
      used = 0;
    }
  }
  Raw(f, out, used);
}

void EncryptedText(PdfCffFontFile* f, const char* text) {
  Encrypted(f, reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
}

__attribute__((format(printf, 2, 3))) void EncryptedFormat(PdfCffFontFile* f, const char* format, ...) {
  char line[kLineBuffer];
  va_list args;
  va_start(args, format);
  int32_t n = FormatInto(line, format, args);
  va_end(args);
  Encrypted(f, reinterpret_cast<const uint8_t*>(line), n);
}

// A PostScript string body: kept as it is unless a backslash or unbalanced
// parenthesis would end or bend the string; then those are escaped.
void StringBody(const char* in, char* out, int32_t size) {
  int32_t depth = 0;
  bool plain = true;
  for (const char* p = in; *p; ++p) {
    if (*p == '\\') plain = false;
    if (*p == '(') ++depth;
    if (*p == ')' && --depth < 0) plain = false;
  }
  if (depth != 0) plain = false;
  int32_t n = 0;
  // Stopping two short leaves space for an escaped character and the terminator. The text "a)b(c"
  // has equal counts but closes too early, so it becomes "a\)b\(c", while "(c) X" stays as it is.
  for (const char* p = in; *p && n < size - 2; ++p) {
    if (!plain && (*p == '\\' || *p == '(' || *p == ')')) out[n++] = '\\';
    out[n++] = *p;
  }
  out[n] = 0;
}

void InfoString(PdfCffFontFile* f, const char* key, int32_t sid) {
  if (sid == 0) return;
  // Escaping can double the text at most, so a body twice the size of the value holds it in full.
  char value[kCffSidBufferSize], body[2 * kCffSidBufferSize];
  PdfCffSidString(f, sid, value);
  StringBody(value, body, int32_t(sizeof body));
  Format(f, "/%s (%s) readonly def\n", key, body);
}

void Progress() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

void WriteEncoding(PdfCffFontFile* f, const PdfCffTopDict& top, const uint16_t* charset, int32_t glyphCount) {
  Text(f, "/Encoding ");
  if (top.encoding == 0) {
    Text(f, "StandardEncoding def\n");
    return;
  }
  Text(f, "256 array\n");
  // Each slot starts as .notdef, so only codes that have a glyph need a line of their own below.
  Text(f, "0 1 255 {1 index exch /.notdef put} for\n");
  char name[kCffSidBufferSize];
  if (top.encoding == 1) {
    for (int32_t code = 0; code < kPdfEncodingSize; ++code)
      if (const char* n = PdfCffExpertEncodingName(code)) {
        Progress();
        Format(f, "dup %d /%s put\n", code, n);
      }
  } else {
    PdfCffForEachEncodingCode(f, top.encoding, glyphCount, [&](int32_t code, int32_t glyph) {
      // The callback gets glyph numbers below glyphCount, which keeps the charset lookup in range;
      // a negative value is a supplement's SID stored as -1 - sid.
      PdfCffSidString(f, glyph >= 0 ? charset[glyph] : -1 - glyph, name);
      Progress();
      Format(f, "dup %d /%s put\n", code, name);
    });
  }
  Text(f, "readonly def\n");
}

// The Private DICT as Type 1 lines (encrypted), and the subroutine and width
// settings the charstrings need.
void WritePrivate(PdfCffFontFile* f, const PdfCffTopDict& top) {
  // Cleared before the range check, so a font without a usable Private DICT is converted with zero
  // widths and no local subroutines instead of values from an earlier conversion.
  f->subrsIndex = -1;
  f->defaultWidth = f->nominalWidth = 0;
  f->defaultWidthReal = f->nominalWidthReal = 0;
  int32_t pos = top.privateOffset, end = top.privateOffset + top.privateSize;
  if (top.privateSize <= 0 || pos < 0 || pos >= f->length || end > f->length || end < pos) return;
  char line[kLineBuffer];
  auto put = [&](const char* text) { EncryptedText(f, text); };
  // Private lines are formatted into line and encrypted.
  auto sums = [&](const char* key, bool integers) {
    int32_t n = std::snprintf(line, sizeof line, "/%s [", key);
    double sum = 0;
    // The 40 characters held back leave room for one more number and the closing bracket, so a
    // long array is shortened but still ends properly.
    for (int32_t i = 0; i < f->opCount && n < int32_t(sizeof line) - 40; ++i) {
      // These arrays are stored as differences, while Type 1 wants absolute values: -15 15 700 10
      // becomes -15 0 700 710. The running sum is truncated only for printing, so fractions are
      // not lost along the way.
      sum += f->ops[i];
      if (integers)
        n += std::snprintf(line + n, sizeof line - size_t(n), "%s%d", i == 0 ? "" : " ", PdfCffTruncate(sum));
      else
        n += std::snprintf(line + n, sizeof line - size_t(n), "%s%g", i == 0 ? "" : " ", sum);
    }
    std::snprintf(line + n, sizeof line - size_t(n), "] def\n");
    put(line);
  };
  for (int32_t op; (op = PdfCffNextDictOperator(f, &pos, end)) != kCffDictEnd;) {
    if (f->opCount == 0) continue;
    double v = f->ops[0];
    switch (op) {
      case 6: sums("BlueValues", true); break;
      case 7: sums("OtherBlues", true); break;
      case 8: sums("FamilyBlues", true); break;
      case 9: sums("FamilyOtherBlues", true); break;
      case 10: EncryptedFormat(f, "/StdHW [%g] def\n", v); break;
      case 11: EncryptedFormat(f, "/StdVW [%g] def\n", v); break;
      case kCffEscapeBase + 9: EncryptedFormat(f, "/BlueScale %g def\n", v); break;
      case kCffEscapeBase + 10: EncryptedFormat(f, "/BlueShift %d def\n", PdfCffTruncate(v)); break;
      case kCffEscapeBase + 11: EncryptedFormat(f, "/BlueFuzz %d def\n", PdfCffTruncate(v)); break;
      case kCffEscapeBase + 12: sums("StemSnapH", false); break;
      case kCffEscapeBase + 13: sums("StemSnapV", false); break;
      case kCffEscapeBase + 14: EncryptedFormat(f, "/ForceBold %s def\n", v != 0 ? "true" : "false"); break;
      case kCffEscapeBase + 15: EncryptedFormat(f, "/ForceBoldThreshold %g def\n", v); break;
      case kCffEscapeBase + 17: EncryptedFormat(f, "/LanguageGroup %d def\n", PdfCffTruncate(v)); break;
      case kCffEscapeBase + 18: EncryptedFormat(f, "/ExpansionFactor %g def\n", v); break;
      case 19: {
        // The Subrs offset counts from the start of the Private DICT, not of the file: with the
        // DICT at 1000, an operand of 50 means position 1050.
        int64_t at = int64_t(top.privateOffset) + PdfCffTruncate(v);
        f->subrsIndex = at >= 0 && at < f->length ? int32_t(at) : -1;
        break;
      }
      case 20:
        f->defaultWidth = v;
        // Remembers whether the width was written as a real number, which the value alone no
        // longer shows.
        f->defaultWidthReal = f->opReal[0];
        break;
      case 21:
        f->nominalWidth = v;
        f->nominalWidthReal = f->opReal[0];
        break;
      default: break;
    }
  }
}

// The Private DICT read again for its widths and Subrs only (estimate pass).
void ReadPrivateSettings(PdfCffFontFile* f, const PdfCffTopDict& top) {
  PdfFontOutputFn saved = f->output;
  void* savedState = f->outputState;
  int32_t savedLength = f->outputLength;
  uint16_t key = f->eexecKey;
  int32_t column = f->column;
  // WritePrivate does the parsing, and its output goes to a sink that drops it. The encryption
  // still advances key and column, so these are put back afterwards; otherwise the real section
  // would start with the wrong key.
  f->output = [](void*, const char*, int32_t, int32_t*) {};
  WritePrivate(f, top);
  f->output = saved;
  f->outputState = savedState;
  f->outputLength = savedLength;
  f->eexecKey = key;
  f->column = column;
}

// Depends on subrsIndex, so it has to follow each run of WritePrivate. A missing INDEX gets the
// bias of an empty one.
void SetBiases(PdfCffFontFile* f) {
  f->gsubrBias = f->gsubrIndex >= 0 && f->gsubrIndex < f->length ? PdfCffSubrBias(PdfCffIndexCount(f, f->gsubrIndex))
                                                                  : PdfCffSubrBias(0);
  f->subrBias = f->subrsIndex >= 0 ? PdfCffSubrBias(PdfCffIndexCount(f, f->subrsIndex)) : PdfCffSubrBias(0);
}

}  // namespace

void PdfFontProgramBufferWrite(void* state, const char* bytes, int32_t count, int32_t* length) {
  auto* b = static_cast<PdfFontProgramBuffer*>(state);
  // Failure is sticky: after the first one nothing more is written and the length stops growing,
  // so the owner needs to check failed only once at the end.
  if (b->failed || count <= 0) return;
  if (!bytes) {
    // The reservation only creates the first block. A buffer that already has one keeps it and
    // grows through the path below when needed.
    if (!b->data) {
      b->data = static_cast<char*>(MemAlloc(size_t(count)));
      if (!b->data) {
        b->failed = 1;
        return;
      }
      b->capacity = count;
    }
    return;
  }
  int64_t need = int64_t(*length) + count;
  // The length is a 32-bit value, so the sum is formed in 64 bits and refused before it could
  // wrap.
  if (need > INT32_MAX) {
    b->failed = 1;
    return;
  }
  if (need > b->capacity) {
    // Growth is rounded up to whole steps of 1024: with capacity 1000 and a need of 1001, the new
    // capacity is 2024. This avoids a reallocation for each small write.
    int64_t grown = b->data ? b->capacity + (need - b->capacity + kBufferStep - 1) / kBufferStep * kBufferStep : need;
    if (grown > INT32_MAX) grown = need;
    char* block = static_cast<char*>(MemRealloc(b->data, size_t(grown)));
    // The old block stays in b->data when reallocation fails, so it is not lost and can still be
    // freed.
    if (!block) {
      b->failed = 1;
      return;
    }
    b->data = block;
    b->capacity = int32_t(grown);
  }
  std::memcpy(b->data + *length, bytes, size_t(count));
  *length += count;
}

// Returns outputState on success and null when the font cannot be read, memory for the charset
// runs out or a limit is hit. A sink's own failure does not show in the result and has to be
// looked up in its state.
void* PdfCffFontFileConvertToType1(PdfCffFontFile* f, PdfFontOutputFn output, void* outputState,
                                   int32_t* outLength) {
  *outLength = 0;
  if (!f->ok) return nullptr;
  PdfCffTopDict top;
  if (!PdfCffReadTopDict(f, &top)) return nullptr;
  int32_t glyphCount = top.charStrings > 0 ? PdfCffIndexCount(f, top.charStrings) : 0;
  uint16_t* charset = PdfCffReadCharset(f, top.charset, glyphCount);
  if (!charset) return nullptr;
  f->output = output;
  f->outputState = outputState;
  f->outputLength = 0;
  f->eexecKey = kType1EexecKey;
  f->column = 0;
  // The size estimate converts real charstrings, so it needs the Private DICT settings before that
  // DICT is written out.
  ReadPrivateSettings(f, top);
  SetBiases(f);

  // Estimate: the hexadecimal size of the charstring section.
  const int64_t budget = kBudgetPerProgramByte * f->length + kBudgetBase;
  // Both limits grow with the program: for 10000 bytes the budget is 1688576 interpreted bytes and
  // the output cap is 1368576 characters.
  const int64_t outputCap = kOutputPerProgramByte * f->length + kOutputBase;
  char name[kCffSidBufferSize];
  char head[kCffSidBufferSize + 32];
  int64_t plain = 0;
  // One budget is shared by all glyphs of a pass, so many costly glyphs together can exhaust it.
  f->budget = budget;
  bool ok = true;
  for (int32_t g = 0; g < glyphCount && ok; ++g) {
    int32_t n = 0;
    int32_t at = PdfCffIndexEntry(f, top.charStrings, g, &n);
    // The writing pass skips damaged entries in the same way, which keeps the estimate in line
    // with what is written.
    if (at < 0) continue;
    if (!PdfCffConvertCharstring(f, at, n)) ok = false;
    PdfCffSidString(f, charset[g], name);
    // The 4 stands for the " ND\n" that follows each charstring in the writing pass.
    plain += std::snprintf(head, sizeof head, "/%s %d RD ", name, f->charstring.length) + f->charstring.length + 4;
    // Each byte becomes two hex digits, hence the doubling. Checking inside the loop stops a
    // runaway font before anything has been sent to the sink.
    if (2 * plain > outputCap) ok = false;
  }
  if (!ok) {
    MemFree(charset);
    return nullptr;
  }
  // The second term counts the newlines, one per 64 digits. The slack added below makes room for
  // the header, Private DICT and trailer.
  int64_t estimate = 2 * plain + 2 * plain / kHexLine;
  int32_t reserve = int32_t(estimate + kReserveSlack);
  output(outputState, nullptr, reserve, &f->outputLength);
  Progress();

  if (top.version != 0) {
    PdfCffSidString(f, top.version, name);
    Format(f, "%%!FontType1-1.0: %s%s", f->name.buffer, name);
  } else {
    Format(f, "%%!FontType1-1.0: %s", f->name.buffer);
  }
  // The newline ends the comment line written just above; without it the dictionary code would be
  // part of that comment.
  Text(f, "\n11 dict begin\n/FontInfo 10 dict dup begin\n");
  InfoString(f, "version", top.version);
  InfoString(f, "Notice", top.notice);
  InfoString(f, "Copyright", top.copyright);
  InfoString(f, "FullName", top.fullName);
  InfoString(f, "FamilyName", top.familyName);
  InfoString(f, "Weight", top.weight);
  Text(f, top.isFixedPitch ? "/isFixedPitch true def\n" : "/isFixedPitch false def\n");
  Format(f, "/ItalicAngle %g def\n/UnderlinePosition %g def\n/UnderlineThickness %g def\n", top.italicAngle,
         top.underlinePosition, top.underlineThickness);
  Format(f, "end readonly def\n/FontName /%s def\n", f->name.buffer);
  Format(f, "/PaintType %d def\n/FontType 1 def\n/FontMatrix [%g %g %g %g %g %g] readonly def\n", top.paintType,
         top.fontMatrix[0], top.fontMatrix[1], top.fontMatrix[2], top.fontMatrix[3], top.fontMatrix[4],
         top.fontMatrix[5]);
  Format(f, "/FontBBox [%g %g %g %g] readonly def\n/StrokeWidth %g def\n", top.fontBBox[0], top.fontBBox[1],
         top.fontBBox[2], top.fontBBox[3], top.strokeWidth);
  if (top.uniqueId != 0) Format(f, "/UniqueID %d def\n", top.uniqueId);
  WriteEncoding(f, top, charset, glyphCount);
  // Leaves the font dictionary on the PostScript stack, where the encrypted part picks it up to
  // add Private and CharStrings.
  Text(f, "currentdict end\n");
  Text(f, "currentfile eexec\n");

  // The first bytes encrypted with the fresh key; from here to closefile everything has to go
  // through Encrypted.
  Encrypted(f, kEexecLead, 4);
  EncryptedText(f, "dup /Private 32 dict dup begin\n");
  // RD reads exactly the number of bytes given before it, starting after the single space that
  // follows its name.
  EncryptedText(f, "/RD {string currentfile exch readstring pop} executeonly def\n");
  EncryptedText(f, "/ND {noaccess def} executeonly def\n");
  EncryptedText(f, "/NP {noaccess put} executeonly def\n");
  EncryptedText(f, "/MinFeature {16 16} ND\n");
  WritePrivate(f, top);
  SetBiases(f);

  // At this point the stack holds the font, the name /Private and its dictionary, so 2 index
  // fetches the font that CharStrings is to be put into.
  EncryptedFormat(f, "2 index /CharStrings %d dict dup begin\n", glyphCount);
  // The first pass used up part of the budget, so it is refilled to give this pass the same
  // allowance.
  f->budget = budget;
  for (int32_t g = 0; g < glyphCount && ok; ++g) {
    int32_t n = 0;
    int32_t at = PdfCffIndexEntry(f, top.charStrings, g, &n);
    if (at < 0) continue;
    if (!PdfCffConvertCharstring(f, at, n)) ok = false;
    PdfCffSidString(f, charset[g], name);
    // The length must match the bytes that follow exactly, or RD would stop in the wrong place and
    // the rest of the program would be misread.
    EncryptedFormat(f, "/%s %d RD ", name, f->charstring.length);
    Encrypted(f, reinterpret_cast<const uint8_t*>(f->charstring.buffer), f->charstring.length);
    EncryptedText(f, " ND\n");
  }
  MemFree(charset);
  // The scratch string is replaced with an empty one, so a later conversion or Destroy finds it in
  // a valid state.
  PdfStringDestroy(&f->charstring);
  PdfStringInitEmpty(&f->charstring);
  EncryptedText(f, "end\n");
  EncryptedText(f, "end\n");
  // The two puts undo the nesting: the first stores CharStrings in the font, the second stores
  // Private. Only the font is then left for definefont.
  EncryptedText(f, "readonly put\n");
  EncryptedText(f, "noaccess put\n");
  EncryptedText(f, "dup /FontName get exch definefont pop\n");
  EncryptedText(f, "mark currentfile closefile\n");

  // The column is 0 when a newline has just been written, so this adds one only if the last hex
  // line is incomplete.
  if (f->column != 0) Text(f, "\n");
  // Eight lines of 64 give the 512 zeros that end a Type 1 program. The cleartomark after them
  // matches the mark pushed at the end of the encrypted part.
  for (int32_t i = 0; i < kTrailerLines; ++i) {
    char zeros[kHexLine + 1];
    std::memset(zeros, '0', kHexLine);
    zeros[kHexLine] = '\n';
    Raw(f, zeros, kHexLine + 1);
  }
  Text(f, "cleartomark\n");
  *outLength = f->outputLength;
  // Checked only here, so a failure in the second pass still produces a complete trailer and a
  // length, but the caller gets null.
  if (!ok) return nullptr;
  return outputState;
}
