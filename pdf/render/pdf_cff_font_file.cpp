/*
 * Reads a CFF font program in place, with INDEXes, DICTs, strings, charsets and the encoding all
 * found by position in the bytes given to PdfCffFontFileParse. PdfCffFontFileInit has to run
 * before that parse, which locates the Name, Top DICT, String and global subroutine INDEXes in
 * turn, since each begins where the one before it ends. PdfCffReadTopDict collects its values
 * through PdfCffNextDictOperator, which leaves operands in the file object until its next call.
 * GetEncoding joins Top DICT, charset and strings into a table of names that the object owns.
 * Damaged input shows up as -1, zero, an empty string or default values.
 */
#include "pdf/render/pdf_cff_font_file.h"

#include <cstdlib>
#include <cstring>

#include "pdf/render/pdf_cff_tables.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kCffMajorVersion = 1;
constexpr int32_t kMinProgram = 4;
constexpr int32_t kRealChars = 63;
constexpr int32_t kEscapeOperator = 12;
constexpr int32_t kPredefinedIsoAdobe = 0;
constexpr int32_t kPredefinedExpert = 1;
constexpr int32_t kPredefinedExpertSubset = 2;

// Big-endian, with -1 for a read outside the program; two bytes give 0 to 65535, so no real value
// can be mistaken for it.
int32_t U16(const PdfCffFontFile* f, int64_t pos) {
  if (pos < 0 || pos + 2 > f->length) return -1;
  return f->data[pos] << 8 | f->data[pos + 1];
}

// The offSize-byte offset at pos, or -1 past the end.
int64_t Offset(const PdfCffFontFile* f, int64_t pos, int32_t size) {
  if (pos < 0 || pos + size > f->length) return -1;
  // Four offset bytes can reach 4294967295, so 64 bits are needed to keep a large offset from
  // turning negative and looking like a failed read.
  int64_t v = 0;
  for (int32_t i = 0; i < size; ++i) v = v << 8 | f->data[pos + i];
  return v;
}

struct IndexHead {
  int32_t count;
  int32_t offSize;
  int64_t base;  // one before the first data byte (offsets are 1-based)
};

// Meant for an INDEX that has entries, because an empty one stores no offset size to check.
bool ReadHead(const PdfCffFontFile* f, int32_t p, IndexHead* h) {
  h->count = U16(f, p);
  if (h->count < 0 || p + 3 > f->length) return false;
  h->offSize = f->data[p + 2];
  if (h->offSize < 1 || h->offSize > 4) return false;
  // The count + 1 offsets start at p + 3 and the data follows them, so base is one less than the
  // first data position. With p 4, count 1 and offSize 1, base is 8 and offset 1 means position 9.
  h->base = int64_t(p) + 2 + int64_t(h->offSize) * (h->count + 1);
  return h->base < f->length;
}

const char* SidName(const PdfCffFontFile* f, int32_t sid, char* buffer) {
  PdfCffSidString(f, sid, buffer);
  return buffer;
}

}  // namespace

int32_t PdfCffTruncate(double v) {
  // Casting NaN or a value outside the 32-bit range is undefined, so both are settled before the
  // cast. NaN fails the comparison, enters this branch and becomes 0.
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return int32_t(v);
}

// Needed before the first parse, because PdfCffFontFileParse destroys the old name string before
// it sets a new one.
void PdfCffFontFileInit(PdfCffFontFile* file) {
  PdfStringInitEmpty(&file->name);
  PdfStringInitEmpty(&file->charstring);
}

// The program bytes behind data are not freed here. Bit 0 of flags also releases the object
// itself, which has to stay the last step because nothing may touch the members afterwards.
void PdfCffFontFile::Destroy(int32_t flags) {
  PdfStringDestroy(&name);
  PdfStringDestroy(&charstring);
  PdfFontEncodingFree(encoding);
  encoding = nullptr;
  if (flags & 1) MemFree(this);
}

int32_t PdfCffIndexEntry(const PdfCffFontFile* f, int32_t p, int32_t i, int32_t* entryLength) {
  IndexHead h;
  if (!ReadHead(f, p, &h) || i < 0 || i >= h.count) return -1;
  int64_t at = int64_t(p) + 3 + int64_t(i) * h.offSize;
  // An entry stores no length: it ends where the next offset points. The extra offset after the
  // last entry gives that entry an end too.
  int64_t start = Offset(f, at, h.offSize), end = Offset(f, at + h.offSize, h.offSize);
  if (start < 1 || end < start) return -1;
  start += h.base;
  end += h.base;
  // A start equal to the file length passes, so an empty entry at the very end of the program is
  // still valid.
  if (start > f->length || end > f->length) return -1;
  *entryLength = int32_t(end - start);
  return int32_t(start);
}

int32_t PdfCffIndexCount(const PdfCffFontFile* f, int32_t p) {
  IndexHead h;
  return ReadHead(f, p, &h) ? h.count : 0;
}

int32_t PdfCffIndexEnd(const PdfCffFontFile* f, int32_t p) {
  int32_t count = U16(f, p);
  if (count < 0) return -1;
  // An empty INDEX is only its two count bytes. ReadHead would take the byte after it for an
  // offset size, so this case has to come first.
  if (count == 0) return p + 2;
  IndexHead h;
  if (!ReadHead(f, p, &h)) return -1;
  // Offset number count is the one past the last entry, so it marks the end of the data and thus
  // of the whole INDEX.
  int64_t last = Offset(f, int64_t(p) + 3 + int64_t(h.count) * h.offSize, h.offSize);
  if (last < 1 || last + h.base > f->length) return -1;
  return int32_t(last + h.base);
}

// May be called again on the same object: the old name and encoding are released first. The bytes
// are not copied, so they must stay valid for as long as the object is used.
int32_t PdfCffFontFileParse(PdfCffFontFile* file, const uint8_t* bytes, int32_t length) {
  PdfStringDestroy(&file->name);
  PdfStringInitEmpty(&file->name);
  PdfFontEncodingFree(file->encoding);
  file->encoding = nullptr;
  // Stays 0 on the early returns below, which makes GetName return null and PdfCffReadTopDict
  // fail.
  file->ok = 0;
  file->subrsIndex = -1;
  file->gsubrBias = file->subrBias = 0;
  file->opCount = 0;
  if (!bytes || length <= 0) return 0;
  // Some embedded programs carry a stray byte before the header.
  if (bytes[0] != kCffMajorVersion) {
    ++bytes;
    --length;
  }
  file->data = bytes;
  file->length = length;
  if (length < kMinProgram) return 0;
  // The third header byte is the header size, and the Name INDEX starts right after the header.
  int32_t nameIndex = bytes[2];
  int32_t n = 0;
  int32_t at = PdfCffIndexEntry(file, nameIndex, 0, &n);
  if (at < 0) return 0;
  PdfStringFromBytes(&file->name, bytes + at, n);
  // A damaged INDEX makes its end -1, and that -1 carries over to the positions that depend on it.
  // The parse still succeeds with the name alone, so users of these positions have to test for a
  // negative value.
  file->topDictIndex = PdfCffIndexEnd(file, nameIndex);
  file->stringIndex = file->topDictIndex < 0 ? -1 : PdfCffIndexEnd(file, file->topDictIndex);
  file->gsubrIndex = file->stringIndex < 0 ? -1 : PdfCffIndexEnd(file, file->stringIndex);
  file->ok = 1;
  return 1;
}

// SIDs below 391 name the standard strings and higher ones count from the String INDEX, so SID 400
// is its entry 9. A missing string, or one too long for the buffer with its terminator, gives an
// empty string.
void PdfCffSidString(const PdfCffFontFile* f, int32_t sid, char* buffer) {
  buffer[0] = 0;
  if (sid < 0) return;
  if (sid < kCffStandardStringCount) {
    std::strcpy(buffer, kCffStandardStrings[sid]);
    return;
  }
  if (f->stringIndex < 0) return;
  int32_t n = 0;
  int32_t at = PdfCffIndexEntry(f, f->stringIndex, sid - kCffStandardStringCount, &n);
  if (at < 0 || n >= kCffSidBufferSize) return;
  std::memcpy(buffer, f->data + at, size_t(n));
  buffer[n] = 0;
}

uint16_t* PdfCffReadCharset(const PdfCffFontFile* f, int32_t offset, int32_t glyphCount) {
  // At least one slot is allocated, so glyph 0 can be looked up even in a font whose glyph count
  // is 0.
  if (glyphCount < 1) glyphCount = 1;
  auto* sids = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(glyphCount)));
  if (!sids) return nullptr;
  std::memset(sids, 0, sizeof(uint16_t) * size_t(glyphCount));
  auto copyPredefined = [&](const uint16_t* table, int32_t count) {
    // A null table means that glyph number and SID are equal. Glyphs beyond the predefined charset
    // keep SID 0 from the memset.
    for (int32_t g = 0; g < glyphCount && g < count; ++g) sids[g] = table ? table[g] : uint16_t(g);
  };
  if (offset == kPredefinedIsoAdobe) {
    copyPredefined(nullptr, kCffIsoAdobeCharsetCount);
    return sids;
  }
  if (offset == kPredefinedExpert) {
    copyPredefined(kCffExpertCharset, kCffExpertCharsetCount);
    return sids;
  }
  if (offset == kPredefinedExpertSubset) {
    copyPredefined(kCffExpertSubsetCharset, kCffExpertSubsetCharsetCount);
    return sids;
  }
  // A bad offset leaves SID 0 for each glyph instead of failing, so a null result means only that
  // memory ran out.
  if (offset < 0 || offset >= f->length) return sids;
  const uint8_t* d = f->data;
  int64_t pos = offset + 1;
  switch (d[offset]) {
    case 0:
      // Glyph 0 is not stored in the data, hence glyphCount - 1 SIDs. They are read only if they
      // all fit.
      if (pos + 2 * int64_t(glyphCount - 1) > f->length) break;
      for (int32_t g = 1; g < glyphCount; ++g, pos += 2) sids[g] = uint16_t(d[pos] << 8 | d[pos + 1]);
      break;
    case 1:
    case 2: {
      int32_t wide = d[offset] == 2;
      int32_t g = 1;
      while (g < glyphCount) {
        if (pos + 3 + wide > f->length) break;
        int32_t sid = d[pos] << 8 | d[pos + 1];
        int32_t left = wide ? (d[pos + 2] << 8 | d[pos + 3]) : d[pos + 2];
        pos += 3 + wide;
        // A range covers its first SID and the left ones after it: bytes 0 34 2 in format 1 give
        // three glyphs the SIDs 34, 35 and 36. The test on g stops a range that claims more glyphs
        // than the font has.
        for (int32_t k = 0; k <= left && g < glyphCount; ++k, ++g) sids[g] = uint16_t(sid + k);
      }
      break;
    }
    default:
      break;
  }
  return sids;
}

double PdfCffReadOperand(const PdfCffFontFile* f, int32_t* pos, int32_t* real) {
  const uint8_t* d = f->data;
  int32_t n = f->length, p = *pos;
  *real = 0;
  if (p >= n) return 0;
  int32_t b0 = d[p];
  // For the fixed-size forms the position moves on even when bytes are missing, so a cut operand
  // yields 0 and a loop over the DICT still comes to its end.
  if (b0 == 28) {
    *pos = p + 3;
    if (p + 3 > n) return 0;
    return double(int16_t(d[p + 1] << 8 | d[p + 2]));
  }
  if (b0 == 29) {
    *pos = p + 5;
    if (p + 5 > n) return 0;
    return double(int32_t(uint32_t(d[p + 1]) << 24 | uint32_t(d[p + 2]) << 16 | uint32_t(d[p + 3]) << 8 | d[p + 4]));
  }
  if (b0 == 30) {
    // Indexed by nibble: 10 is the decimal point, 11 an exponent, 12 an exponent with a minus
    // sign, 14 a minus sign, and 15 ends the number. Bytes 0x1C 0x3F become the text 1e-3, which
    // reads as 0.001.
    static const char kNibbles[] = "0123456789.ee -";
    char text[kRealChars + 2];
    int32_t len = 0;
    *real = 1;
    ++p;
    bool done = false;
    while (!done) {
      if (p >= n) {
        *pos = p;
        return 0;
      }
      int32_t byte = d[p++];
      for (int32_t half = 0; half < 2 && !done; ++half) {
        int32_t nib = half == 0 ? byte >> 4 : byte & 15;
        if (nib == 0xF) {
          // Digits past the buffer are dropped, but the nibbles are still consumed so that the
          // position ends up behind the number.
          done = true;
        } else if (len < kRealChars) {
          text[len++] = kNibbles[nib];
          if (nib == 0xC && len < kRealChars) text[len++] = '-';
        }
      }
    }
    text[len] = 0;
    *pos = p;
    return std::strtod(text, nullptr);
  }
  if (b0 >= 32 && b0 <= 246) {
    *pos = p + 1;
    // One byte covers -107 to 107.
    return b0 - 139;
  }
  *pos = p + 2;
  if (p + 2 > n) return 0;
  // Two bytes extend the range on both sides: 247 0 is 108 and 250 255 is 1131, while 251 0 is
  // -108 and 254 255 is -1131.
  if (b0 >= 247 && b0 <= 250) return (b0 - 247) * 256 + d[p + 1] + 108;
  return -(b0 - 251) * 256 - d[p + 1] - 108;
}

int32_t PdfCffNextDictOperator(PdfCffFontFile* f, int32_t* pos, int32_t end) {
  if (end > f->length) end = f->length;
  // Operands come before their operator, so the list starts empty on each call and holds only what
  // belongs to the operator returned. Callers must use or copy it before asking for the next one.
  f->opCount = 0;
  while (*pos < end) {
    int32_t b0 = f->data[*pos];
    if (b0 <= 27 || b0 == 31 || b0 == 255) {
      if (b0 == 28 || b0 == 29) {
        // Integers; fall through to the operand reader below.
      } else {
        ++*pos;
        if (b0 != kEscapeOperator) return b0;
        if (*pos >= end) return kCffDictEnd;
        // The two bytes 12 7 come back as 1207, which keeps them apart from the one-byte operator
        // 7.
        return kCffEscapeBase + f->data[(*pos)++];
      }
    }
    int32_t real = 0;
    double v = PdfCffReadOperand(f, pos, &real);
    // Operands beyond the limit are read but not stored, so the position stays in step with the
    // data.
    if (f->opCount < kCffMaxOperands) {
      f->ops[f->opCount] = v;
      f->opReal[f->opCount] = real;
      ++f->opCount;
    }
  }
  return kCffDictEnd;
}

bool PdfCffReadTopDict(PdfCffFontFile* f, PdfCffTopDict* top) {
  *top = PdfCffTopDict();
  if (!f->ok || f->topDictIndex < 0) return false;
  int32_t n = 0;
  int32_t pos = PdfCffIndexEntry(f, f->topDictIndex, 0, &n);
  if (pos < 0) return false;
  int32_t end = pos + n;
  for (int32_t op; (op = PdfCffNextDictOperator(f, &pos, end)) != kCffDictEnd;) {
    // An operator without operands has no value to give, and ops[0] would be left over from an
    // earlier operator.
    if (f->opCount == 0) continue;
    double v = f->ops[0];
    int32_t i = PdfCffTruncate(v);
    switch (op) {
      case 0: top->version = i; break;
      case 1: top->notice = i; break;
      case kCffEscapeBase + 0: top->copyright = i; break;
      case 2: top->fullName = i; break;
      case 3: top->familyName = i; break;
      case 4: top->weight = i; break;
      case kCffEscapeBase + 1: top->isFixedPitch = i; break;
      case kCffEscapeBase + 2: top->italicAngle = v; break;
      case kCffEscapeBase + 3: top->underlinePosition = v; break;
      case kCffEscapeBase + 4: top->underlineThickness = v; break;
      case kCffEscapeBase + 5: top->paintType = i; break;
      case kCffEscapeBase + 6: top->charstringType = i; break;
      case kCffEscapeBase + 7:
        for (int32_t k = 0; k < 6 && k < f->opCount; ++k) top->fontMatrix[k] = f->ops[k];
        break;
      case 13: top->uniqueId = i; break;
      case 5:
        for (int32_t k = 0; k < 4 && k < f->opCount; ++k) top->fontBBox[k] = f->ops[k];
        break;
      case kCffEscapeBase + 8: top->strokeWidth = v; break;
      case 15: top->charset = i; break;
      case 16: top->encoding = i; break;
      case 17: top->charStrings = i; break;
      case 18:
        // Size comes first and offset second. With only one operand both stay 0, and the font
        // counts as having no Private DICT.
        if (f->opCount >= 2) {
          top->privateSize = i;
          top->privateOffset = PdfCffTruncate(f->ops[1]);
        }
        break;
      case kCffEscapeBase + 30:
        if (f->opCount >= 3) {
          top->registry = i;
          top->ordering = PdfCffTruncate(f->ops[1]);
          top->supplement = PdfCffTruncate(f->ops[2]);
        }
        break;
      case kCffEscapeBase + 36: top->fdArray = i; break;
      case kCffEscapeBase + 37: top->fdSelect = i; break;
      default: break;
    }
  }
  return true;
}

// Built on the first call and kept until the next parse or Destroy, so the caller must not free
// it.
char** PdfCffFontFile::GetEncoding() {
  if (encoding) return encoding;
  encoding = PdfFontEncodingNew();
  if (!encoding) return nullptr;
  PdfCffTopDict top;
  // The result can be ignored: an unreadable Top DICT leaves encoding 0, which selects the
  // Standard encoding.
  PdfCffReadTopDict(this, &top);
  if (top.encoding == 0 || top.encoding == 1) {
    for (int32_t code = 0; code < kPdfEncodingSize; ++code) {
      const char* n = top.encoding == 0 ? PdfCffStandardEncodingName(code) : PdfCffExpertEncodingName(code);
      if (n) encoding[code] = MemStrDup(n);
    }
    return encoding;
  }
  int32_t glyphCount = top.charStrings > 0 ? PdfCffIndexCount(this, top.charStrings) : 0;
  uint16_t* charset = PdfCffReadCharset(this, top.charset, glyphCount);
  // Without a charset the table is returned with no names filled in, and later calls return that
  // same table.
  if (!charset) return encoding;
  char buffer[kCffSidBufferSize];
  PdfCffForEachEncodingCode(this, top.encoding, glyphCount, [&](int32_t code, int32_t glyph) {
    // Supplements carry their SID as -1 - sid, so SID 5 arrives as -6 and is turned back into 5
    // here.
    int32_t sid = glyph >= 0 ? charset[glyph] : -1 - glyph;
    // A supplement or a repeated code can name a slot that is already filled, so the earlier name
    // is freed and the last one wins.
    MemFree(encoding[code]);
    encoding[code] = MemStrDup(SidName(this, sid, buffer));
  });
  MemFree(charset);
  return encoding;
}
