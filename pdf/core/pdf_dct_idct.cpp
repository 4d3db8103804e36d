// Dequantisation, the integer inverse DCT and colour conversion of the
// DCT filter. The fixed-point arithmetic decides every sample. Units whose
// dequantised coefficients are small, as those of real pictures are, go
// through 32-bit arithmetic; any other unit through 64 bits, so that hostile
// coefficients cannot overflow. Both give the same integers wherever the
// 32-bit one is used.
#include "pdf/core/pdf_dct.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PL_DCT_AVX2
#endif

namespace {

// 12-bit fixed-point constants: sqrt(2), sqrt(1/2), and the cosines and
// sines of pi/16, 3pi/16 and 6pi/16.
constexpr int32_t kSqrt2 = 5793;
constexpr int32_t kSqrtHalf = 2896;
constexpr int32_t kCos1 = 4017, kSin1 = 799;
constexpr int32_t kCos3 = 3406, kSin3 = 2276;
constexpr int32_t kCos6 = 1567, kSin6 = 3784;

template <class T>
inline uint8_t Clip(T v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }

// The butterflies shared by both passes; step 1 differs per pass (scale
// and rounding), so it is done by the caller.
template <class T>
inline void Butterflies(T* p, T x0, T x1, T x2, T x3, T x4, T x5, T x6, T x7, T rotateRound,
                        int32_t rotateShift, int32_t stride) {
  T t = (x0 - x1 + 1) >> 1;
  x0 = (x0 + x1 + 1) >> 1;
  x1 = t;
  t = (x2 * kSin6 + x3 * kCos6 + rotateRound) >> rotateShift;
  x2 = (x2 * kCos6 - x3 * kSin6 + rotateRound) >> rotateShift;
  x3 = t;
  t = (x4 - x6 + 1) >> 1;
  x4 = (x4 + x6 + 1) >> 1;
  x6 = t;
  t = (x7 + x5 + 1) >> 1;
  x5 = (x7 - x5 + 1) >> 1;
  x7 = t;

  t = (x0 - x3 + 1) >> 1;
  x0 = (x0 + x3 + 1) >> 1;
  x3 = t;
  t = (x1 - x2 + 1) >> 1;
  x1 = (x1 + x2 + 1) >> 1;
  x2 = t;
  t = (x4 * kSin3 + x7 * kCos3 + 2048) >> 12;
  x4 = (x4 * kCos3 - x7 * kSin3 + 2048) >> 12;
  x7 = t;
  t = (x5 * kSin1 + x6 * kCos1 + 2048) >> 12;
  x5 = (x5 * kCos1 - x6 * kSin1 + 2048) >> 12;
  x6 = t;

  p[0 * stride] = x0 + x7;
  p[7 * stride] = x0 - x7;
  p[1 * stride] = x1 + x6;
  p[6 * stride] = x1 - x6;
  p[2 * stride] = x2 + x5;
  p[5 * stride] = x2 - x5;
  p[3 * stride] = x3 + x4;
  p[4 * stride] = x3 - x4;
}

template <class T>
bool OnlyDc(const T* p, int32_t stride) {
  for (int32_t k = 1; k < 8; k++)
    if (p[k * stride] != 0) return false;
  return true;
}

// Both passes over dequantised coefficients v, in place, then the samples.
template <class T>
void Transform(T* v, uint8_t* samples, int32_t stride) {
  for (int32_t row = 0; row < 8; row++) {
    T* p = v + row * 8;
    if (OnlyDc(p, 1)) {
      T dc = (kSqrt2 * p[0] + 512) >> 10;
      for (int32_t k = 0; k < 8; k++) p[k] = dc;
      continue;
    }
    Butterflies<T>(p, (kSqrt2 * p[0] + 128) >> 8, (kSqrt2 * p[4] + 128) >> 8, p[2], p[6],
                   (kSqrtHalf * (p[1] - p[7]) + 128) >> 8, p[3] * 16, p[5] * 16,
                   (kSqrtHalf * (p[1] + p[7]) + 128) >> 8, 128, 8, 1);
  }
  for (int32_t column = 0; column < 8; column++) {
    T* p = v + column;
    if (OnlyDc(p, 8)) {
      T dc = (kSqrt2 * p[0] + 8192) >> 14;
      for (int32_t k = 0; k < 8; k++) p[k * 8] = dc;
      continue;
    }
    Butterflies<T>(p, (kSqrt2 * p[0] + 2048) >> 12, (kSqrt2 * p[32] + 2048) >> 12, p[16], p[48],
                   (kSqrtHalf * (p[8] - p[56]) + 2048) >> 12, p[24], p[40],
                   (kSqrtHalf * (p[8] + p[56]) + 2048) >> 12, 2048, 12, 8);
  }
  for (int32_t r = 0; r < 8; r++)
    for (int32_t k = 0; k < 8; k++) samples[r * stride + k] = Clip<T>(((v[r * 8 + k] + 8) >> 4) + 128);
}

#if defined(__SSE2__)
// The same arithmetic four rows or columns at a time, in 32-bit lanes (the
// narrow limit holds). Each lane's shortcut is taken as the scalar code
// takes it: where its AC terms are all zero its DC result replaces the
// butterflies'.
inline __m128i Times(__m128i a, int32_t k) {
  // The low 32 bits of each lane's product (SSE2 has no 32-bit multiply).
  const __m128i kk = _mm_set1_epi32(k);
  const __m128i even = _mm_mul_epu32(a, kk);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), kk);
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
inline __m128i Add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
inline __m128i Sub(__m128i a, __m128i b) { return _mm_sub_epi32(a, b); }
inline __m128i Const(int32_t k) { return _mm_set1_epi32(k); }
template <int Shift>
inline __m128i Round(__m128i a, int32_t add) { return _mm_srai_epi32(_mm_add_epi32(a, _mm_set1_epi32(add)), Shift); }
inline __m128i Half(__m128i a, __m128i b) { return _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(a, b), Const(1)), 1); }
inline __m128i HalfDiff(__m128i a, __m128i b) { return _mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(a, b), Const(1)), 1); }

inline void Transpose(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
  const __m128i t0 = _mm_unpacklo_epi32(a, b), t1 = _mm_unpacklo_epi32(c, d);
  const __m128i t2 = _mm_unpackhi_epi32(a, b), t3 = _mm_unpackhi_epi32(c, d);
  a = _mm_unpacklo_epi64(t0, t1);
  b = _mm_unpackhi_epi64(t0, t1);
  c = _mm_unpacklo_epi64(t2, t3);
  d = _mm_unpackhi_epi64(t2, t3);
}

// One pass over four lanes: in[k] holds term k of each lane's row or column.
template <int PreShift, int RotateShift, int DcShift, bool Row>
inline void PassLanes(const __m128i* in, __m128i* out) {
  constexpr int32_t kPreRound = 1 << (PreShift - 1), kRotateRound = 1 << (RotateShift - 1),
                    kDcRound = 1 << (DcShift - 1);
  const __m128i ac = _mm_or_si128(_mm_or_si128(_mm_or_si128(in[1], in[2]), _mm_or_si128(in[3], in[4])),
                                  _mm_or_si128(_mm_or_si128(in[5], in[6]), in[7]));
  const __m128i flat = _mm_cmpeq_epi32(ac, _mm_setzero_si128());
  const __m128i dcAll = Round<DcShift>(Times(in[0], kSqrt2), kDcRound);
  if (_mm_movemask_epi8(flat) == 0xFFFF) {
    // Every lane takes its shortcut.
    for (int32_t k = 0; k < 8; k++) out[k] = dcAll;
    return;
  }
  __m128i x0 = Round<PreShift>(Times(in[0], kSqrt2), kPreRound);
  __m128i x1 = Round<PreShift>(Times(in[4], kSqrt2), kPreRound);
  __m128i x2 = in[2], x3 = in[6];
  __m128i x4 = Round<PreShift>(Times(Sub(in[1], in[7]), kSqrtHalf), kPreRound);
  __m128i x5 = Row ? _mm_slli_epi32(in[3], 4) : in[3];
  __m128i x6 = Row ? _mm_slli_epi32(in[5], 4) : in[5];
  __m128i x7 = Round<PreShift>(Times(Add(in[1], in[7]), kSqrtHalf), kPreRound);
  __m128i t = HalfDiff(x0, x1);
  x0 = Half(x0, x1);
  x1 = t;
  t = Round<RotateShift>(Add(Times(x2, kSin6), Times(x3, kCos6)), kRotateRound);
  x2 = Round<RotateShift>(Sub(Times(x2, kCos6), Times(x3, kSin6)), kRotateRound);
  x3 = t;
  t = HalfDiff(x4, x6);
  x4 = Half(x4, x6);
  x6 = t;
  t = Half(x7, x5);
  x5 = HalfDiff(x7, x5);
  x7 = t;
  t = HalfDiff(x0, x3);
  x0 = Half(x0, x3);
  x3 = t;
  t = HalfDiff(x1, x2);
  x1 = Half(x1, x2);
  x2 = t;
  t = Round<12>(Add(Times(x4, kSin3), Times(x7, kCos3)), 2048);
  x4 = Round<12>(Sub(Times(x4, kCos3), Times(x7, kSin3)), 2048);
  x7 = t;
  t = Round<12>(Add(Times(x5, kSin1), Times(x6, kCos1)), 2048);
  x5 = Round<12>(Sub(Times(x5, kCos1), Times(x6, kSin1)), 2048);
  x6 = t;
  const __m128i dc = _mm_and_si128(flat, dcAll);
  const __m128i results[8] = {Add(x0, x7), Add(x1, x6), Add(x2, x5), Add(x3, x4),
                              Sub(x3, x4), Sub(x2, x5), Sub(x1, x6), Sub(x0, x7)};
  for (int32_t k = 0; k < 8; k++) out[k] = _mm_or_si128(dc, _mm_andnot_si128(flat, results[k]));
}

// v: the dequantised unit in natural order, within the narrow limit.
void TransformLanes(const int32_t* v, uint8_t* samples, int32_t stride) {
  // m[r][h]: row r, columns 4h to 4h+3.
  __m128i m[8][2];
  for (int32_t r = 0; r < 8; r++)
    for (int32_t h = 0; h < 2; h++) m[r][h] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + r * 8 + 4 * h));
  // Rows, four at a time: lane j of in[k] is term k of row 4g + j.
  __m128i rows[2][8];
  for (int32_t g = 0; g < 2; g++) {
    // Four rows of zeros stay zeros (each takes its DC shortcut).
    __m128i any = _mm_setzero_si128();
    for (int32_t r = 4 * g; r < 4 * g + 4; r++) any = _mm_or_si128(any, _mm_or_si128(m[r][0], m[r][1]));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF) {
      for (__m128i& o : rows[g]) o = _mm_setzero_si128();
      continue;
    }
    __m128i in[8];
    for (int32_t h = 0; h < 2; h++) {
      __m128i a = m[4 * g][h], b = m[4 * g + 1][h], c = m[4 * g + 2][h], d = m[4 * g + 3][h];
      Transpose(a, b, c, d);
      in[4 * h] = a;
      in[4 * h + 1] = b;
      in[4 * h + 2] = c;
      in[4 * h + 3] = d;
    }
    PassLanes<8, 8, 10, true>(in, rows[g]);
  }
  // Back to rows (m[r][h] again), then columns four at a time.
  for (int32_t g = 0; g < 2; g++)
    for (int32_t h = 0; h < 2; h++) {
      __m128i a = rows[g][4 * h], b = rows[g][4 * h + 1], c = rows[g][4 * h + 2], d = rows[g][4 * h + 3];
      Transpose(a, b, c, d);
      m[4 * g][h] = a;
      m[4 * g + 1][h] = b;
      m[4 * g + 2][h] = c;
      m[4 * g + 3][h] = d;
    }
  __m128i columns[2][8];
  for (int32_t h = 0; h < 2; h++) {
    __m128i in[8];
    for (int32_t r = 0; r < 8; r++) in[r] = m[r][h];
    PassLanes<12, 12, 14, false>(in, columns[h]);
  }
  for (int32_t r = 0; r < 8; r++) {
    const __m128i lo = Add(_mm_srai_epi32(Add(columns[0][r], Const(8)), 4), Const(128));
    const __m128i hi = Add(_mm_srai_epi32(Add(columns[1][r], Const(8)), 4), Const(128));
    const __m128i words = _mm_packs_epi32(lo, hi);  // saturating keeps the clip's side
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + r * stride), _mm_packus_epi16(words, words));
  }
}
#endif

#if defined(PL_DCT_AVX2)
// The same lanes eight wide: all eight rows in one pass, then all eight
// columns, with the 32-bit multiply AVX2 has.
namespace wide_lanes {
#define PL_AVX2 __attribute__((target("avx2")))
PL_AVX2 inline __m256i Times(__m256i a, int32_t k) { return _mm256_mullo_epi32(a, _mm256_set1_epi32(k)); }
PL_AVX2 inline __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
PL_AVX2 inline __m256i Sub(__m256i a, __m256i b) { return _mm256_sub_epi32(a, b); }
PL_AVX2 inline __m256i Const(int32_t k) { return _mm256_set1_epi32(k); }
template <int Shift>
PL_AVX2 inline __m256i Round(__m256i a, int32_t add) { return _mm256_srai_epi32(Add(a, Const(add)), Shift); }
PL_AVX2 inline __m256i Half(__m256i a, __m256i b) { return _mm256_srai_epi32(Add(Add(a, b), Const(1)), 1); }
PL_AVX2 inline __m256i HalfDiff(__m256i a, __m256i b) { return _mm256_srai_epi32(Add(Sub(a, b), Const(1)), 1); }

// m[k] becomes column k (lane r: row r's term k).
PL_AVX2 inline void Transpose(__m256i* m) {
  const __m256i t0 = _mm256_unpacklo_epi32(m[0], m[1]), t1 = _mm256_unpackhi_epi32(m[0], m[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(m[2], m[3]), t3 = _mm256_unpackhi_epi32(m[2], m[3]);
  const __m256i t4 = _mm256_unpacklo_epi32(m[4], m[5]), t5 = _mm256_unpackhi_epi32(m[4], m[5]);
  const __m256i t6 = _mm256_unpacklo_epi32(m[6], m[7]), t7 = _mm256_unpackhi_epi32(m[6], m[7]);
  const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
  const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
  const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
  const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
  m[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
  m[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
  m[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
  m[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
  m[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
  m[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
  m[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
  m[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

// One pass over eight lanes, in place: p[k] holds term k of each lane.
template <int PreShift, int RotateShift, int DcShift, bool Row>
PL_AVX2 inline void Pass(__m256i* p) {
  constexpr int32_t kPreRound = 1 << (PreShift - 1), kRotateRound = 1 << (RotateShift - 1),
                    kDcRound = 1 << (DcShift - 1);
  const __m256i ac = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(p[1], p[2]), _mm256_or_si256(p[3], p[4])),
                                     _mm256_or_si256(_mm256_or_si256(p[5], p[6]), p[7]));
  const __m256i flat = _mm256_cmpeq_epi32(ac, _mm256_setzero_si256());
  const __m256i dcAll = Round<DcShift>(Times(p[0], kSqrt2), kDcRound);
  if (_mm256_movemask_epi8(flat) == -1) {
    for (int32_t k = 0; k < 8; k++) p[k] = dcAll;
    return;
  }
  __m256i x0 = Round<PreShift>(Times(p[0], kSqrt2), kPreRound);
  __m256i x1 = Round<PreShift>(Times(p[4], kSqrt2), kPreRound);
  __m256i x2 = p[2], x3 = p[6];
  __m256i x4 = Round<PreShift>(Times(Sub(p[1], p[7]), kSqrtHalf), kPreRound);
  __m256i x5 = Row ? _mm256_slli_epi32(p[3], 4) : p[3];
  __m256i x6 = Row ? _mm256_slli_epi32(p[5], 4) : p[5];
  __m256i x7 = Round<PreShift>(Times(Add(p[1], p[7]), kSqrtHalf), kPreRound);
  __m256i t = HalfDiff(x0, x1);
  x0 = Half(x0, x1);
  x1 = t;
  t = Round<RotateShift>(Add(Times(x2, kSin6), Times(x3, kCos6)), kRotateRound);
  x2 = Round<RotateShift>(Sub(Times(x2, kCos6), Times(x3, kSin6)), kRotateRound);
  x3 = t;
  t = HalfDiff(x4, x6);
  x4 = Half(x4, x6);
  x6 = t;
  t = Half(x7, x5);
  x5 = HalfDiff(x7, x5);
  x7 = t;
  t = HalfDiff(x0, x3);
  x0 = Half(x0, x3);
  x3 = t;
  t = HalfDiff(x1, x2);
  x1 = Half(x1, x2);
  x2 = t;
  t = Round<12>(Add(Times(x4, kSin3), Times(x7, kCos3)), 2048);
  x4 = Round<12>(Sub(Times(x4, kCos3), Times(x7, kSin3)), 2048);
  x7 = t;
  t = Round<12>(Add(Times(x5, kSin1), Times(x6, kCos1)), 2048);
  x5 = Round<12>(Sub(Times(x5, kCos1), Times(x6, kSin1)), 2048);
  x6 = t;
  const __m256i dc = _mm256_and_si256(flat, dcAll);
  const __m256i results[8] = {Add(x0, x7), Add(x1, x6), Add(x2, x5), Add(x3, x4),
                              Sub(x3, x4), Sub(x2, x5), Sub(x1, x6), Sub(x0, x7)};
  for (int32_t k = 0; k < 8; k++) p[k] = _mm256_or_si256(dc, _mm256_andnot_si256(flat, results[k]));
}

// Dequantises and transforms a unit; false, with nothing written, when a
// coefficient or its dequantised value lies beyond the narrow limit.
PL_AVX2 bool Transform(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples, int32_t stride) {
  const __m256i offset = Const(kDctNarrowLimit), span = Const(2 * kDctNarrowLimit);
  __m256i m[8];
  __m256i beyond = _mm256_setzero_si256();
  for (int32_t r = 0; r < 8; r++) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + 8 * r));
    const __m256i q = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(quant + 8 * r)));
    m[r] = _mm256_mullo_epi32(c, q);
    // Unsigned (value + limit) > 2 x limit, as the scalar test; the product
    // is kept only when the coefficients pass.
    const __m256i shiftedC = Add(c, offset), shiftedV = Add(m[r], offset);
    beyond = _mm256_or_si256(beyond, _mm256_xor_si256(_mm256_max_epu32(shiftedC, span), span));
    beyond = _mm256_or_si256(beyond, _mm256_xor_si256(_mm256_max_epu32(shiftedV, span), span));
  }
  if (!_mm256_testz_si256(beyond, beyond)) return false;
  Transpose(m);
  Pass<8, 8, 10, true>(m);
  Transpose(m);
  Pass<12, 12, 14, false>(m);
  // m[r] is sample row r. Two rows to words, four to bytes (each half of
  // the register holds four-sample quarters of four rows), then the
  // quarters put in row order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  for (int32_t r = 0; r < 8; r += 4) {
    __m256i s[4];
    for (int32_t k = 0; k < 4; k++) s[k] = Add(_mm256_srai_epi32(Add(m[r + k], Const(8)), 4), Const(128));
    const __m256i words01 = _mm256_packs_epi32(s[0], s[1]), words23 = _mm256_packs_epi32(s[2], s[3]);
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words01, words23), order);
    const __m128i low = _mm256_castsi256_si128(bytes), high = _mm256_extracti128_si256(bytes, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + r * stride), low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (r + 1) * stride), _mm_unpackhi_epi64(low, low));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (r + 2) * stride), high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + (r + 3) * stride), _mm_unpackhi_epi64(high, high));
  }
  return true;
}
#undef PL_AVX2
}  // namespace wide_lanes

#endif

bool HaveLanes(DctLanes lanes) {
  switch (lanes) {
    case DctLanes::Scalar:
      return true;
    case DctLanes::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case DctLanes::Avx2:
#if defined(PL_DCT_AVX2)
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") != 0;
#else
      return false;
#endif
  }
  return false;
}

// The widest lanes the processor has, chosen at load time.
DctLanes g_lanes = HaveLanes(DctLanes::Avx2) ? DctLanes::Avx2 : HaveLanes(DctLanes::Sse2) ? DctLanes::Sse2 : DctLanes::Scalar;

inline void Flat(int64_t dequantisedDc, uint8_t* samples, int32_t stride) {
  const int64_t row = (kSqrt2 * dequantisedDc + 512) >> 10;
  const int64_t column = (kSqrt2 * row + 8192) >> 14;
  const uint8_t flat = Clip<int64_t>(((column + 8) >> 4) + 128);
  for (int32_t r = 0; r < 8; r++)
    for (int32_t k = 0; k < 8; k++) samples[r * stride + k] = flat;
}

}  // namespace

bool PdfDctUseLanes(DctLanes lanes) {
  if (!HaveLanes(lanes)) return false;
  g_lanes = lanes;
  return true;
}

DctLanes PdfDctLanes() { return g_lanes; }

void PdfDctTransformUnitWide(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples,
                             int32_t stride) {
  int64_t v[kDctUnitSize];
  for (int32_t i = 0; i < kDctUnitSize; i++) v[i] = int64_t(coefficients[i]) * quant[i];
  Transform<int64_t>(v, samples, stride);
}

// Why kDctNarrowLimit keeps 32 bits exact: take every dequantised
// coefficient as any value in [-4096, 4096] and carry the interval of each
// intermediate through every step of both passes (products, roundings,
// shifts and sums, the DC shortcuts included; an interval bound holds for
// any correlation between the values). The row pass then ends within
// +-198,886 and the largest magnitude met anywhere, a product of the
// column pass's second rotation, is 1,364,034,332, below 2^31 - 1. The same
// propagation first passes 2^31 at a limit of 6449.
void PdfDctTransformUnit(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples) {
  // A unit of its DC alone is flat: both passes take their DC shortcut, the
  // rows of zeros give zeros.
  int32_t ac = 0;
  for (int32_t i = 1; i < kDctUnitSize; i++) ac |= coefficients[i];
  PdfDctTransformUnitSparse(coefficients, quant, samples, 8, ac == 0 ? 0 : kDctUnitSize - 1);
}

void PdfDctTransformUnitSparse(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples,
                               int32_t stride, int32_t last) {
  if (last == 0) return Flat(int64_t(coefficients[0]) * quant[0], samples, stride);
#if defined(PL_DCT_AVX2)
  if (g_lanes == DctLanes::Avx2 && wide_lanes::Transform(coefficients, quant, samples, stride)) return;
#endif
  // Coefficients within the limit keep their products within 2^31 (the
  // limit times 255), so a product is formed only then.
  uint32_t wide = 0;
  for (int32_t i = 0; i < kDctUnitSize; i++)
    wide |= uint32_t(coefficients[i] + kDctNarrowLimit) > uint32_t(2 * kDctNarrowLimit);
  if (!wide) {
    int32_t v[kDctUnitSize];
    for (int32_t i = 0; i < kDctUnitSize; i++) {
      v[i] = coefficients[i] * int32_t(quant[i]);
      wide |= uint32_t(v[i] + kDctNarrowLimit) > uint32_t(2 * kDctNarrowLimit);
    }
#if defined(__SSE2__)
    if (!wide && g_lanes != DctLanes::Scalar) return TransformLanes(v, samples, stride);
#endif
    if (!wide) return Transform<int32_t>(v, samples, stride);
  }
  PdfDctTransformUnitWide(coefficients, quant, samples, stride);
}

void PdfDctYccToRgb(int32_t y, int32_t cb, int32_t cr, int32_t* r, int32_t* g, int32_t* b) {
  int64_t luma = int64_t(y) * 65536;
  *r = Clip<int64_t>((luma + 91881 * int64_t(cr - 128) + 32768) >> 16);
  *g = Clip<int64_t>((luma - 22553 * int64_t(cb - 128) - 46802 * int64_t(cr - 128) + 32768) >> 16);
  *b = Clip<int64_t>((luma + 116130 * int64_t(cb - 128) + 32768) >> 16);
}

// Each product of the conversion splits into a multiple of 65536, which
// passes the shift whole, and a remainder small enough for 16-bit factors:
//   91881 d  = 65536 d + 26345 d
//  -46802 d  = -65536 d + 18734 d
//   116130 d = 131072 d - 14942 d
// so r = y + dr + ((26345 dr + 32768) >> 16), g = y - dr + ((18734 dr -
// 22553 db + 32768) >> 16), b = y + 2 db + ((32768 - 14942 db) >> 16), all
// within 16 bits before the clip.
void PdfDctConvertRow(uint8_t* c0, uint8_t* c1, uint8_t* c2, int32_t n, bool invert) {
  int32_t x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i two = _mm_set1_epi16(2);
  const __m128i flip = _mm_set1_epi8(invert ? char(0xFF) : 0);
  const __m128i round = _mm_set1_epi32(32768);
  const __m128i redK = _mm_set1_epi32(int32_t(uint32_t(16384) << 16 | 26345));
  const __m128i greenK = _mm_set1_epi32(int32_t(uint32_t(18734) << 16 | uint16_t(-22553)));
  const __m128i blueK = _mm_set1_epi32(int32_t(uint32_t(16384) << 16 | uint16_t(-14942)));
  auto term = [](__m128i a, __m128i b, __m128i k, __m128i add) {
    __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), k), add), 16);
    __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), k), add), 16);
    return _mm_packs_epi32(lo, hi);
  };
  for (; x + 8 <= n; x += 8) {
    const __m128i y = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c0 + x)), zero);
    const __m128i db = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c1 + x)), zero), half);
    const __m128i dr = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c2 + x)), zero), half);
    const __m128i r = _mm_add_epi16(_mm_add_epi16(y, dr), term(dr, two, redK, zero));
    const __m128i g = _mm_add_epi16(_mm_sub_epi16(y, dr), term(db, dr, greenK, round));
    const __m128i b = _mm_add_epi16(_mm_add_epi16(y, _mm_add_epi16(db, db)), term(db, two, blueK, zero));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(c0 + x), _mm_xor_si128(_mm_packus_epi16(r, r), flip));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(c1 + x), _mm_xor_si128(_mm_packus_epi16(g, g), flip));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(c2 + x), _mm_xor_si128(_mm_packus_epi16(b, b), flip));
  }
#endif
  for (; x < n; x++) {
    int32_t r, g, b;
    PdfDctYccToRgb(c0[x], c1[x], c2[x], &r, &g, &b);
    c0[x] = uint8_t(invert ? 255 - r : r);
    c1[x] = uint8_t(invert ? 255 - g : g);
    c2[x] = uint8_t(invert ? 255 - b : b);
  }
}
