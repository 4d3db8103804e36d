#include "pdf/render/pdf_cff_charstring.h"

#include <initializer_list>

#include "pdf/render/pdf_cff_font_file.h"

namespace {

// Type 2 subroutines nest at most 10 deep.
constexpr int32_t kMaxSubrDepth = 10;
constexpr uint8_t kLenIvBytes[4] = {73, 58, 147, 134};
constexpr double kFixedOne = 65536.0;
constexpr double kRealScale = 256.0;
// One Type 1 charstring never grows beyond this; a longer one is cut.
constexpr int32_t kMaxType1Charstring = 65536;

enum Type1Op : int32_t {
  kHstem = 1, kVstem = 3, kVmoveto = 4, kRlineto = 5, kHlineto = 6, kVlineto = 7, kRrcurveto = 8,
  kEndchar = 14, kHsbw = 13, kRmoveto = 21, kHmoveto = 22, kVhcurveto = 30, kHvcurveto = 31,
};
enum Type2Op : int32_t {
  kT2Callsubr = 10, kT2Return = 11, kT2Escape = 12, kT2Hstemhm = 18, kT2Hintmask = 19, kT2Cntrmask = 20,
  kT2Rcurveline = 24, kT2Rlinecurve = 25, kT2Vvcurveto = 26, kT2Hhcurveto = 27, kT2Shortint = 28,
  kT2Callgsubr = 29, kT2Vstemhm = 23,
};
enum EscapeOp : int32_t { kSeac = 6, kDiv = 12, kHflex = 34, kFlex = 35, kHflex1 = 36, kFlex1 = 37 };

struct Num {
  double v;
  int32_t real;
};

void Byte(PdfCffFontFile* f, int32_t b) { PdfStringAppendChar(&f->charstring, b & 0xFF); }

void Int32(PdfCffFontFile* f, int32_t v) {
  Byte(f, 255);
  uint32_t u = uint32_t(v);
  Byte(f, int32_t(u >> 24));
  Byte(f, int32_t(u >> 16));
  Byte(f, int32_t(u >> 8));
  Byte(f, int32_t(u));
}

void WriteInt(PdfCffFontFile* f, int32_t v) {
  if (v >= -107 && v <= 107) {
    Byte(f, v + 139);
  } else if (v >= 108 && v <= 1131) {
    Byte(f, (v - 108) / 256 + 247);
    Byte(f, (v - 108) % 256);
  } else if (v <= -108 && v >= -1131) {
    Byte(f, (-v - 108) / 256 + 251);
    Byte(f, (-v - 108) % 256);
  } else {
    Int32(f, v);
  }
}

void WriteNum(PdfCffFontFile* f, Num n) {
  if (!n.real) {
    WriteInt(f, PdfCffTruncate(n.v));
    return;
  }
  if (!(n.v >= -32768.0 && n.v < 32768.0)) return;  // not representable: dropped
  Int32(f, int32_t(n.v * kRealScale));
  WriteInt(f, int32_t(kRealScale));
  Byte(f, kT2Escape);
  Byte(f, kDiv);
}

Num Op(const PdfCffFontFile* f, int32_t i) { return {f->ops[i], f->opReal[i]}; }
Num Sum(Num a, Num b) { return {a.v + b.v, a.real | b.real}; }
Num Neg(Num a) { return {-a.v, a.real}; }
constexpr Num kZero = {0, 0};

void Emit(PdfCffFontFile* f, std::initializer_list<Num> nums, int32_t op) {
  for (Num n : nums) WriteNum(f, n);
  Byte(f, op);
}

void Curve(PdfCffFontFile* f, Num a, Num b, Num c, Num d, Num e, Num g) { Emit(f, {a, b, c, d, e, g}, kRrcurveto); }

// Writes hsbw before the first stack-clearing operator; extra says whether
// the operator carries the width as its first operand.
void Width(PdfCffFontFile* f, bool extra) {
  if (!f->firstOperator) return;
  f->firstOperator = 0;
  Num w = {f->defaultWidth, f->defaultWidthReal};
  if (extra && f->opCount > 0) {
    w = Sum({f->nominalWidth, f->nominalWidthReal}, Op(f, 0));
    for (int32_t i = 1; i < f->opCount; ++i) {
      f->ops[i - 1] = f->ops[i];
      f->opReal[i - 1] = f->opReal[i];
    }
    --f->opCount;
  }
  Emit(f, {kZero, w}, kHsbw);
}

void Stems(PdfCffFontFile* f, int32_t op) {
  Num e = kZero;
  for (int32_t i = 0; i + 1 < f->opCount; i += 2) {
    Num a = Op(f, i), b = Op(f, i + 1);
    if (b.v < 0)
      Emit(f, {Sum(Sum(e, a), b), Neg(b)}, op);
    else
      Emit(f, {Sum(e, a), b}, op);
    e = Sum(Sum(e, a), b);
    ++f->hintCount;
  }
}

void AlternatingLines(PdfCffFontFile* f, int32_t op) {
  for (int32_t i = 0; i < f->opCount; ++i) {
    Emit(f, {Op(f, i)}, op);
    op = op == kHlineto ? kVlineto : kHlineto;
  }
}

void FlatCurves(PdfCffFontFile* f, bool vertical) {
  int32_t i = 0;
  Num first = kZero;
  if (f->opCount & 1) first = Op(f, i++);
  for (; i + 3 < f->opCount; i += 4) {
    if (vertical)
      Curve(f, first, Op(f, i), Op(f, i + 1), Op(f, i + 2), kZero, Op(f, i + 3));
    else
      Curve(f, Op(f, i), first, Op(f, i + 1), Op(f, i + 2), Op(f, i + 3), kZero);
    first = kZero;
  }
}

void AlternatingCurves(PdfCffFontFile* f, bool vertical) {
  int32_t i = 0;
  while (i + 3 < f->opCount) {
    if (f->opCount - i == 5) {
      if (vertical)
        Curve(f, kZero, Op(f, i), Op(f, i + 1), Op(f, i + 2), Op(f, i + 3), Op(f, i + 4));
      else
        Curve(f, Op(f, i), kZero, Op(f, i + 1), Op(f, i + 2), Op(f, i + 4), Op(f, i + 3));
      return;
    }
    Emit(f, {Op(f, i), Op(f, i + 1), Op(f, i + 2), Op(f, i + 3)}, vertical ? kVhcurveto : kHvcurveto);
    vertical = !vertical;
    i += 4;
  }
}

void Flex(PdfCffFontFile* f, int32_t op) {
  auto o = [f](int32_t i) { return Op(f, i); };
  switch (op) {
    case kHflex:
      if (f->opCount < 7) return;
      Curve(f, o(0), kZero, o(1), o(2), o(3), kZero);
      Curve(f, o(4), kZero, o(5), Neg(o(2)), o(6), kZero);
      break;
    case kFlex:
      if (f->opCount < 12) return;
      Curve(f, o(0), o(1), o(2), o(3), o(4), o(5));
      Curve(f, o(6), o(7), o(8), o(9), o(10), o(11));
      break;
    case kHflex1:
      if (f->opCount < 9) return;
      Curve(f, o(0), o(1), o(2), o(3), o(4), kZero);
      Curve(f, o(5), kZero, o(6), o(7), o(8), Neg(Sum(Sum(o(1), o(3)), o(7))));
      break;
    case kFlex1: {
      if (f->opCount < 11) return;
      Num dx = kZero, dy = kZero;
      for (int32_t i = 0; i < 10; i += 2) {
        dx = Sum(dx, o(i));
        dy = Sum(dy, o(i + 1));
      }
      Num x6 = o(10), y6 = o(10);
      double ax = dx.v < 0 ? -dx.v : dx.v, ay = dy.v < 0 ? -dy.v : dy.v;
      if (ax > ay)
        y6 = Neg(dy);
      else
        x6 = Neg(dx);
      Curve(f, o(0), o(1), o(2), o(3), o(4), o(5));
      Curve(f, o(6), o(7), o(8), o(9), x6, y6);
      break;
    }
    default:
      break;
  }
}

void Push(PdfCffFontFile* f, double v, int32_t real) {
  if (f->opCount >= kCffMaxOperands) return;
  f->ops[f->opCount] = v;
  f->opReal[f->opCount] = real;
  ++f->opCount;
}

bool Convert(PdfCffFontFile* f, int32_t pos, int32_t len);

void CallSubr(PdfCffFontFile* f, bool global) {
  if (f->opCount < 1) return;
  int32_t number = PdfCffTruncate(f->ops[--f->opCount]);
  int32_t index = global ? f->gsubrIndex : f->subrsIndex;
  if (index < 0 || f->depth >= kMaxSubrDepth) return;
  int32_t n = 0;
  int32_t at = PdfCffIndexEntry(f, index, number + (global ? f->gsubrBias : f->subrBias), &n);
  if (at < 0) return;
  ++f->depth;
  Convert(f, at, n);
  --f->depth;
}

// One operator; false when the glyph ends.
bool Operator(PdfCffFontFile* f, int32_t op) {
  switch (op) {
    case kHstem:
    case kVstem:
      Width(f, f->opCount & 1);
      Stems(f, op);
      break;
    case kT2Hstemhm:
    case kT2Vstemhm:
      Width(f, f->opCount & 1);
      f->hintCount += f->opCount / 2;
      break;
    case kT2Hintmask:
    case kT2Cntrmask:
      // Skipping the mask bytes happens in the caller.
      Width(f, f->opCount == 1);
      f->hintCount += f->opCount / 2;
      break;
    case kRmoveto:
      Width(f, f->opCount == 3);
      if (f->opCount >= 2) Emit(f, {Op(f, 0), Op(f, 1)}, kRmoveto);
      break;
    case kHmoveto:
    case kVmoveto:
      Width(f, f->opCount == 2);
      if (f->opCount >= 1) Emit(f, {Op(f, 0)}, op);
      break;
    case kRlineto:
      Width(f, false);
      for (int32_t i = 0; i + 1 < f->opCount; i += 2) Emit(f, {Op(f, i), Op(f, i + 1)}, kRlineto);
      break;
    case kHlineto:
    case kVlineto:
      Width(f, false);
      AlternatingLines(f, op);
      break;
    case kRrcurveto:
      Width(f, false);
      for (int32_t i = 0; i + 5 < f->opCount; i += 6)
        Curve(f, Op(f, i), Op(f, i + 1), Op(f, i + 2), Op(f, i + 3), Op(f, i + 4), Op(f, i + 5));
      break;
    case kT2Rcurveline: {
      Width(f, false);
      int32_t i = 0;
      for (; f->opCount - i > 2 && i + 5 < f->opCount; i += 6)
        Curve(f, Op(f, i), Op(f, i + 1), Op(f, i + 2), Op(f, i + 3), Op(f, i + 4), Op(f, i + 5));
      if (i + 1 < f->opCount) Emit(f, {Op(f, i), Op(f, i + 1)}, kRlineto);
      break;
    }
    case kT2Rlinecurve: {
      Width(f, false);
      int32_t i = 0;
      for (; f->opCount - i > 6; i += 2) Emit(f, {Op(f, i), Op(f, i + 1)}, kRlineto);
      if (i + 5 < f->opCount) Curve(f, Op(f, i), Op(f, i + 1), Op(f, i + 2), Op(f, i + 3), Op(f, i + 4), Op(f, i + 5));
      break;
    }
    case kT2Vvcurveto:
    case kT2Hhcurveto:
      Width(f, false);
      FlatCurves(f, op == kT2Vvcurveto);
      break;
    case kVhcurveto:
    case kHvcurveto:
      Width(f, false);
      AlternatingCurves(f, op == kVhcurveto);
      break;
    case kEndchar:
      Width(f, f->opCount == 1 || f->opCount == 5);
      if (f->opCount == 4) {
        Emit(f, {kZero, Op(f, 0), Op(f, 1), Op(f, 2), Op(f, 3)}, kT2Escape);
        Byte(f, kSeac);
      } else if (f->opCount == 0) {
        Byte(f, kEndchar);
      }
      f->opCount = 0;
      return false;
    default:
      if (op >= kCffEscapeBase) {
        Width(f, false);
        Flex(f, op - kCffEscapeBase);
      } else {
        Width(f, false);
      }
      break;
  }
  f->opCount = 0;
  return true;
}

bool Convert(PdfCffFontFile* f, int32_t pos, int32_t len) {
  const uint8_t* d = f->data;
  int32_t end = pos + len;
  while (pos < end && !f->glyphDone) {
    if (--f->budget < 0) return false;
    if (f->charstring.length > kMaxType1Charstring) return true;
    int32_t b0 = d[pos];
    if (b0 >= 32 || b0 == kT2Shortint) {
      if (b0 == kT2Shortint) {
        if (pos + 3 > end) return true;
        Push(f, int16_t(d[pos + 1] << 8 | d[pos + 2]), 0);
        pos += 3;
      } else if (b0 <= 246) {
        Push(f, b0 - 139, 0);
        pos += 1;
      } else if (b0 <= 254) {
        if (pos + 2 > end) return true;
        int32_t v = b0 <= 250 ? (b0 - 247) * 256 + d[pos + 1] + 108 : -(b0 - 251) * 256 - d[pos + 1] - 108;
        Push(f, v, 0);
        pos += 2;
      } else {
        if (pos + 5 > end) return true;
        int32_t fixed = int32_t(uint32_t(d[pos + 1]) << 24 | uint32_t(d[pos + 2]) << 16 | uint32_t(d[pos + 3]) << 8 |
                                d[pos + 4]);
        Push(f, fixed / kFixedOne, 1);
        pos += 5;
      }
      continue;
    }
    ++pos;
    if (b0 == kT2Callsubr || b0 == kT2Callgsubr) {
      CallSubr(f, b0 == kT2Callgsubr);
      if (f->budget < 0) return false;
      continue;
    }
    if (b0 == kT2Return) return true;
    int32_t op = b0;
    if (b0 == kT2Escape) {
      if (pos >= end) return true;
      op = kCffEscapeBase + d[pos++];
    }
    bool mask = op == kT2Hintmask || op == kT2Cntrmask;
    if (!Operator(f, op)) {
      f->glyphDone = 1;
      return true;
    }
    if (mask) {
      int32_t bytes = (f->hintCount + 7) / 8;
      if (bytes > end - pos) return true;
      pos += bytes;
    }
  }
  return true;
}

}  // namespace

int32_t PdfCffSubrBias(int32_t count) {
  if (count < 1240) return 107;
  if (count < 33900) return 1131;
  return 32768;
}

bool PdfCffConvertCharstring(PdfCffFontFile* f, int32_t pos, int32_t len) {
  PdfStringDestroy(&f->charstring);
  PdfStringInitEmpty(&f->charstring);
  f->hintCount = 0;
  f->opCount = 0;
  f->firstOperator = 1;
  f->glyphDone = 0;
  f->depth = 0;
  PdfStringAppendBytes(&f->charstring, kLenIvBytes, 4);
  if (!Convert(f, pos, len)) return false;
  uint16_t r = kType1CharstringKey;
  auto* bytes = reinterpret_cast<uint8_t*>(f->charstring.buffer);
  for (int32_t i = 0; i < f->charstring.length; ++i) {
    uint8_t c = uint8_t(bytes[i] ^ (r >> 8));
    r = uint16_t((uint32_t(c) + r) * kType1CryptMultiplier + kType1CryptAdder);
    bytes[i] = c;
  }
  return true;
}
