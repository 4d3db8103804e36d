#pragma once
// The CFF program of a "Type1C" font: INDEX and DICT access, strings,
// charsets and the built-in encoding (pdf_cff_font_file.cpp), and its
// rendition as a Type 1 program (pdf_cff_to_type1.cpp,
// pdf_cff_charstring.cpp).
#include <cstdint>

#include "pdf/core/pdf_string.h"
#include "pdf/render/pdf_fontprog_file.h"

constexpr int32_t kCffMaxOperands = 48;
constexpr int32_t kCffSidBufferSize = 256;

// A two-byte DICT operator 12 n reads as kCffEscapeBase + n.
constexpr int32_t kCffEscapeBase = 1200;
constexpr int32_t kCffDictEnd = -1;

// Appends count bytes at *length and advances it; called first with null
// bytes and the expected size so that the sink can reserve its buffer.
using PdfFontOutputFn = void (*)(void* state, const char* bytes, int32_t count, int32_t* length);

struct PdfCffTopDict {
  int32_t version = 0, notice = 1, copyright = 0, fullName = 2, familyName = 3, weight = 4;
  int32_t isFixedPitch = 0;
  double italicAngle = 0, underlinePosition = -100, underlineThickness = 50;
  int32_t paintType = 0, charstringType = 2;
  double fontMatrix[6] = {0.001, 0, 0, 0.001, 0, 0};
  int32_t uniqueId = 0;
  double fontBBox[4] = {0, 0, 0, 0};
  double strokeWidth = 0;
  int32_t charset = 0, encoding = 0, charStrings = 0, privateSize = 0, privateOffset = 0;
  int32_t registry = 0, ordering = 0, supplement = 0, fdArray = 0, fdSelect = 0;
};

class PdfCffFontFile : public PdfFontFile {
 public:
  void Destroy(int32_t flags) override;
  const char* GetName() override { return ok ? name.buffer : nullptr; }
  char** GetEncoding() override;

  const uint8_t* data = nullptr;
  int32_t length = 0;
  PdfString name;
  char** encoding = nullptr;
  int32_t topDictIndex = 0, stringIndex = 0, gsubrIndex = 0;
  int32_t subrsIndex = -1;
  int32_t gsubrBias = 0, subrBias = 0;
  PdfFontOutputFn output = nullptr;
  void* outputState = nullptr;
  int32_t outputLength = 0;
  int32_t outputFailed = 0;
  double ops[kCffMaxOperands] = {};
  int32_t opReal[kCffMaxOperands] = {};
  int32_t opCount = 0;
  // Type 2 conversion state of the glyph being converted.
  int32_t hintCount = 0;
  int32_t firstOperator = 1;
  int32_t glyphDone = 0;
  int32_t depth = 0;
  int64_t budget = 0;  // interpreted bytes left for this pass
  PdfString charstring;
  double defaultWidth = 0, nominalWidth = 0;
  int32_t defaultWidthReal = 0, nominalWidthReal = 0;
  uint16_t eexecKey = 0;
  int32_t column = 0;
  int32_t ok = 0;
};

void PdfCffFontFileInit(PdfCffFontFile* file);
// 1 when the header and Name INDEX were read (the ok flag is then set).
int32_t PdfCffFontFileParse(PdfCffFontFile* file, const uint8_t* bytes, int32_t length);

// Entry i of the INDEX at indexPos: its position, with its length in
// *entryLength; -1 when the INDEX or the entry is damaged.
int32_t PdfCffIndexEntry(const PdfCffFontFile* file, int32_t indexPos, int32_t i, int32_t* entryLength);
// The entry count of the INDEX at indexPos (0 when it cannot be read) and
// the position just after it (-1 when damaged).
int32_t PdfCffIndexCount(const PdfCffFontFile* file, int32_t indexPos);
int32_t PdfCffIndexEnd(const PdfCffFontFile* file, int32_t indexPos);
// The string of a SID into buffer (kCffSidBufferSize bytes, zero-terminated).
void PdfCffSidString(const PdfCffFontFile* file, int32_t sid, char* buffer);
// One SID per glyph (glyph 0 is SID 0) on the engine heap; null when the
// heap refused. The caller frees it.
uint16_t* PdfCffReadCharset(const PdfCffFontFile* file, int32_t offset, int32_t glyphCount);
// One DICT operand at *pos (moved past it); *real set for real numbers.
double PdfCffReadOperand(const PdfCffFontFile* file, int32_t* pos, int32_t* real);
// The next DICT operator between *pos and end, its operands in file->ops
// (at most kCffMaxOperands kept); kCffDictEnd at the end.
int32_t PdfCffNextDictOperator(PdfCffFontFile* file, int32_t* pos, int32_t end);
// The first Top DICT; false when it cannot be read (defaults stay).
bool PdfCffReadTopDict(PdfCffFontFile* file, PdfCffTopDict* top);
// A number truncated to 32 bits, saturating.
int32_t PdfCffTruncate(double v);

// Calls each(code, glyph) for the codes of the custom encoding at offset
// (formats 0 and 1) and each(code, -1 - sid) for its supplements.
template <typename Each>
void PdfCffForEachEncodingCode(const PdfCffFontFile* file, int32_t offset, int32_t glyphCount, Each each) {
  const uint8_t* d = file->data;
  int32_t n = file->length;
  if (offset < 0 || offset >= n) return;
  int32_t pos = offset;
  int32_t format = d[pos++];
  if ((format & 0x7F) == 0) {
    if (pos >= n) return;
    int32_t count = d[pos++];
    if (count > glyphCount - 1) count = glyphCount - 1;
    for (int32_t g = 1; g <= count; ++g) {
      if (pos >= n) return;
      each(int32_t(d[pos++]), g);
    }
  } else if ((format & 0x7F) == 1) {
    if (pos >= n) return;
    int32_t ranges = d[pos++];
    int32_t glyph = 1;
    for (int32_t r = 0; r < ranges; ++r) {
      if (pos + 1 >= n) return;
      int32_t first = d[pos], left = d[pos + 1];
      pos += 2;
      for (int32_t k = 0; k <= left && glyph < glyphCount; ++k, ++glyph)
        if (first + k < kPdfEncodingSize) each(first + k, glyph);
    }
  } else {
    return;
  }
  if (!(format & 0x80)) return;
  if (pos >= n) return;
  int32_t supplements = d[pos++];
  for (int32_t s = 0; s < supplements; ++s) {
    if (pos + 2 >= n) return;
    int32_t code = d[pos], sid = d[pos + 1] << 8 | d[pos + 2];
    pos += 3;
    each(code, -1 - sid);
  }
}
