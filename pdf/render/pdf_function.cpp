/*
 * Parses PDF function objects and evaluates them, turning input numbers into output numbers.
 * PdfFunctionParse picks a class by FunctionType and lets its Parse fill the object; Parse sets ok
 * as its last step, so an object that stopped halfway is destroyed and null returned. Stitching
 * functions parse, copy and own further functions, which makes parsing and destruction recursive.
 * Transform relies on the counts and array sizes that Parse checked, so it must run on
 * successfully parsed functions, with arrays large enough for their inputs and outputs.
 */
#include "pdf/render/pdf_function.h"

#include <cstring>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_stream.h"
#include "pdf/render/pdf_object_read.h"
#include "pdf/render/pdf_ps_function.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

// Functions refer to functions (stitching); a chain that refers back to
// itself through references would otherwise parse without end.
constexpr int32_t kMaxFunctionNesting = 16;
// Depth of the parse now running, shared by all calls: raised around each typed parse and lowered
// again after it.
int32_t g_FunctionNesting = 0;

// One more than eight pairs need, so an array with a stray 17th element is still accepted.
constexpr int32_t kMaxDomainElements = 2 * kPdfFunctionMaxValues + 1;

// A NaN fails both comparisons and comes back unchanged.
double Clip(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Reads pairs of numbers from an array of at most 17 elements; the count
// of pairs through pairs. False on a non-number or a longer array.
bool ReadPairs(const PdfArray* a, double (*out)[2], int32_t* pairs) {
  int32_t n = PdfArrayLength(a);
  if (n > kMaxDomainElements) return false;
  *pairs = n / 2;
  // Stops at the last full pair; the odd element of a 17 element array is never read.
  for (int32_t i = 0; i < *pairs * 2; ++i)
    if (!PdfArrayNumberAt(a, i, &out[i / 2][i % 2])) return false;
  return true;
}

}  // namespace

double PdfPower(double x, double exponent) {
  double whole = MathFloor(exponent);
  // Small whole exponents are multiplied out, which is exact for cases like 2 to the 8th = 256 and
  // also works for negative x, where a logarithm would not: -2 cubed gives -8.
  if (whole == exponent && whole > -64 && whole < 64) {
    double r = 1;
    double n = whole < 0 ? -whole : whole;
    for (int32_t i = 0; i < int32_t(n); ++i) r *= x;
    // Zero to a negative power answers 0 instead of dividing by zero; any x to the power 0 gives
    // 1.
    return whole < 0 ? (r == 0 ? 0 : 1 / r) : r;
  }
  // The logarithm needs a positive x, so with a fractional or large exponent everything else gives
  // 0.
  if (x <= 0) return 0;
  return MathExp(exponent * MathLog(x));
}

void PdfFunction::Destroy(int32_t flags) {
  if (flags & 1) MemFree(this);
}

void PdfFunctionFree(PdfFunction* function) {
  if (function) function->Destroy(1);
}

// Common start of the Parse methods here; 0 means the function is unusable. Domain is required,
// while a missing Range leaves outputCount 0 for the caller to fill from other entries.
int PdfFunctionInitDomainRange(PdfFunction* f, const PdfDictionary* dict) {
  PdfHeldObject e;
  if (!PdfObjectIs(e.Lookup(dict, "Domain"), PdfObjectKind::Array)) return 0;
  if (!ReadPairs(e.obj.array, f->domain, &f->inputCount)) return 0;
  f->outputCount = 0;
  f->hasRange = 0;
  if (PdfObjectIs(e.Lookup(dict, "Range"), PdfObjectKind::Array)) {
    f->hasRange = 1;
    if (!ReadPairs(e.obj.array, f->range, &f->outputCount)) return 0;
  }
  return 1;
}

PdfFunction* PdfFunctionParse(const PdfObject* object) {
  const PdfDictionary* dict = nullptr;
  if (PdfObjectIs(object, PdfObjectKind::Stream)) {
    dict = PdfObjectStreamDict(object);
  } else if (PdfObjectIs(object, PdfObjectKind::Dictionary)) {
    dict = object->dict;
  } else if (PdfObjectIsName(object, "Identity")) {
    // Returned before the nesting check, since identity has no dictionary and cannot refer to
    // another function.
    return PdfNew<PdfIdentityFunction>();
  }
  // At 16 levels the innermost parse answers null, which makes each stitching function above it
  // fail in turn.
  if (!dict || g_FunctionNesting >= kMaxFunctionNesting) return nullptr;
  int32_t type;
  if (!PdfDictInteger(dict, "FunctionType", &type)) return nullptr;
  // Sampled and PostScript functions take their content from stream data, so a plain dictionary of
  // those types is rejected.
  bool isStream = PdfObjectIs(object, PdfObjectKind::Stream);
  PdfFunction* f = nullptr;
  ++g_FunctionNesting;
  if (type == 0 && isStream) {
    auto* s = PdfNew<PdfSampledFunction>();
    if (s) s->Parse(object, dict);
    f = s;
  } else if (type == 2) {
    auto* e = PdfNew<PdfExponentialFunction>();
    if (e) e->Parse(dict);
    f = e;
  } else if (type == 3) {
    auto* st = PdfNew<PdfStitchingFunction>();
    if (st) st->Parse(dict);
    f = st;
  } else if (type == 4 && isStream) {
    auto* p = PdfNew<PdfPostScriptFunction>();
    if (p) p->Parse(object, dict);
    f = p;
  }
  // No branch above returns early, so the counter always comes back to its earlier value.
  --g_FunctionNesting;
  // The one place that checks a parse's outcome. Destroy(1) also releases whatever the failed
  // Parse had already allocated.
  if (f && !f->IsOk()) {
    f->Destroy(1);
    f = nullptr;
  }
  return f;
}

// ---- identity

PdfIdentityFunction::PdfIdentityFunction() {
  // Claims the full eight inputs and outputs, so it does not pass as a part of a stitching
  // function, which demands one input.
  inputCount = outputCount = kPdfFunctionMaxValues;
  for (auto& d : domain) {
    d[0] = 0;
    d[1] = 1;
  }
}

PdfFunction* PdfIdentityFunction::Copy() const { return PdfNew<PdfIdentityFunction>(); }

void PdfIdentityFunction::Transform(const double* in, double* out) const {
  // Copies all eight values regardless of how many the caller uses, so both arrays need room for
  // eight.
  for (int32_t i = 0; i < kPdfFunctionMaxValues; ++i) out[i] = in[i];
}

// ---- sampled

void PdfSampledFunction::Destroy(int32_t flags) {
  MemFree(samples);
  samples = nullptr;
  PdfFunction::Destroy(flags);
}

PdfFunction* PdfSampledFunction::Copy() const {
  auto* c = PdfNew<PdfSampledFunction>();
  if (!c) return nullptr;
  double* keep = nullptr;
  if (samples) {
    keep = static_cast<double*>(MemAlloc(size_t(sampleCount) * sizeof(double)));
    if (!keep) {
      // The source's fields are not copied yet, so destroying c here cannot free the source's
      // samples.
      c->Destroy(1);
      return nullptr;
    }
    std::memcpy(keep, samples, size_t(sampleCount) * sizeof(double));
  }
  std::memcpy(static_cast<void*>(c), static_cast<const void*>(this), sizeof(*this));
  // The byte copy above brought over the source's pointer; it must be replaced, or both objects
  // would free the same block.
  c->samples = keep;
  return c;
}

void PdfSampledFunction::Parse(const PdfObject* object, const PdfDictionary* dict) {
  // Range is required here because it is the source of the output count.
  if (!PdfFunctionInitDomainRange(this, dict) || !hasRange) return;
  PdfHeldObject e;
  if (!PdfObjectIs(e.Lookup(dict, "Size"), PdfObjectKind::Array) || PdfArrayLength(e.obj.array) != inputCount)
    return;
  // Counts stored values, not grid points: 3 outputs on a 4 by 4 grid make 48. The limit is tested
  // after each factor, before the product can grow far.
  int64_t total = outputCount;
  for (int32_t i = 0; i < inputCount; ++i) {
    PdfHeldObject s;
    if (!PdfObjectIs(s.Get(e.obj.array, i), PdfObjectKind::Integer)) return;
    sizes[i] = s.obj.integer;
    // A size below 1 leaves no sample to interpolate between.
    if (sizes[i] < 1) return;
    total *= sizes[i];
    if (total > kPdfMaxSampleValues) return;
  }
  int32_t bits;
  if (!PdfDictInteger(dict, "BitsPerSample", &bits) || bits < 1 || bits > 32) return;
  // Maps the largest raw value to 1; for 8 bits the factor is 1/255.
  double scale = 1.0 / (PdfPower(2.0, bits) - 1.0);
  for (int32_t i = 0; i < inputCount; ++i) {
    encode[i][0] = 0;
    // By default the domain spans the whole grid, from the first sample to the last.
    encode[i][1] = sizes[i] - 1;
  }
  // An Encode array of the wrong length is ignored and the default kept, but one of the right
  // length holding a non-number fails the parse. Decode follows the same rule, with Range as its
  // default.
  if (PdfObjectIs(e.Lookup(dict, "Encode"), PdfObjectKind::Array) && PdfArrayLength(e.obj.array) == 2 * inputCount) {
    for (int32_t i = 0; i < 2 * inputCount; ++i)
      if (!PdfArrayNumberAt(e.obj.array, i, &encode[i / 2][i % 2])) return;
  }
  for (int32_t j = 0; j < outputCount; ++j) {
    decode[j][0] = range[j][0];
    decode[j][1] = range[j][1];
  }
  if (PdfObjectIs(e.Lookup(dict, "Decode"), PdfObjectKind::Array) && PdfArrayLength(e.obj.array) == 2 * outputCount) {
    for (int32_t j = 0; j < 2 * outputCount; ++j)
      if (!PdfArrayNumberAt(e.obj.array, j, &decode[j / 2][j % 2])) return;
  }
  if (total < 1) return;
  sampleCount = int32_t(total);
  samples = static_cast<double*>(MemAlloc(size_t(sampleCount) * sizeof(double)));
  if (!samples) return;
  PdfStream* str = object->stream;
  str->Reset();
  // Data that ends early leaves the rest of the samples at 0.
  uint32_t accumulator = 0;
  int32_t held = 0;
  bool ended = false;
  for (int32_t i = 0; i < sampleCount; ++i) {
    uint64_t value = 0;
    if (ended) {
      samples[i] = 0;
      continue;
    }
    if (bits == 8 || bits == 16 || bits == 32) {
      for (int32_t b = 0; b < bits / 8; ++b) {
        int32_t c = str->ReadByte();
        // The sample in which the data runs out is completed with zero bytes.
        if (c < 0) ended = true;
        value = (value << 8) | uint32_t(c < 0 ? 0 : c);
      }
    } else {
      // Samples are packed without padding. At 12 bits the first sample reads two bytes and leaves
      // 4 bits held; the second needs just one more byte.
      while (held < bits) {
        int32_t c = str->ReadByte();
        if (c < 0) {
          ended = true;
          c = 0;
        }
        accumulator = (accumulator << 8) | uint32_t(c);
        held += 8;
      }
      // Takes the oldest bits held; newer ones stay low in the accumulator for the next sample.
      value = (accumulator >> (held - bits)) & ((uint64_t(1) << bits) - 1);
      held -= bits;
    }
    samples[i] = double(value) * scale;
  }
  str->Close();
  ok = 1;
}

// Interpolates linearly between the grid samples around the input. Each input picks a low and a
// high neighbour, and the 2 to the n corner values are folded together one input at a time.
void PdfSampledFunction::Transform(const double* in, double* out) const {
  constexpr int32_t kCorners = 1 << kPdfFunctionMaxValues;
  int32_t lo[kPdfFunctionMaxValues], hi[kPdfFunctionMaxValues];
  double frac[kPdfFunctionMaxValues];
  for (int32_t i = 0; i < inputCount; ++i) {
    double width = domain[i][1] - domain[i][0];
    // With domain 0 to 1 and encode 0 to 3, an input of 0.5 gives 1.5: neighbours 1 and 2,
    // fraction 0.5. Inputs outside the domain are held to the grid by the limits below.
    double e = (in[i] - domain[i][0]) / width * (encode[i][1] - encode[i][0]) + encode[i][0];
    // NaN (a zero-width domain) is taken as the first sample.
    if (!(e >= 0)) e = 0;
    if (e > sizes[i] - 1) e = sizes[i] - 1;
    lo[i] = int32_t(MathFloor(e));
    hi[i] = int32_t(MathCeil(e));
    if (lo[i] < 0) lo[i] = 0;
    if (hi[i] > sizes[i] - 1) hi[i] = sizes[i] - 1;
    frac[i] = e - lo[i];
  }
  // Room for every corner of up to 8 inputs: no input count overruns it.
  double values[kCorners];
  for (int32_t j = 0; j < outputCount; ++j) {
    int32_t corners = 1 << inputCount;
    for (int32_t c = 0; c < corners; ++c) {
      int64_t index = 0;
      // Bit i of c selects the neighbour of input i. The first input varies fastest: on a 4 by 3
      // grid, position (2, 1) is point 1 * 4 + 2 = 6, and with 3 outputs its values start at 18.
      for (int32_t i = inputCount - 1; i >= 0; --i) index = index * sizes[i] + ((c >> i) & 1 ? hi[i] : lo[i]);
      index = index * outputCount + j;
      values[c] = index < sampleCount && samples ? samples[index] : 0;
    }
    for (int32_t t = 0; t < inputCount; ++t) {
      // Neighbouring entries differ just in input t, so each pass blends pairs and halves the
      // count: 4, 2, 1. Writing in place works because entry s is stored after 2s and 2s + 1 were
      // read.
      corners >>= 1;
      for (int32_t s = 0; s < corners; ++s)
        values[s] = (1 - frac[t]) * values[2 * s] + frac[t] * values[2 * s + 1];
    }
    out[j] = Clip(values[0] * (decode[j][1] - decode[j][0]) + decode[j][0], range[j][0], range[j][1]);
  }
}

// ---- exponential

PdfFunction* PdfExponentialFunction::Copy() const {
  auto* c = PdfNew<PdfExponentialFunction>();
  // The class owns no separate memory, so a byte copy is a complete one.
  if (c) std::memcpy(static_cast<void*>(c), static_cast<const void*>(this), sizeof(*this));
  return c;
}

void PdfExponentialFunction::Parse(const PdfDictionary* dict) {
  if (!PdfFunctionInitDomainRange(this, dict) || inputCount != 1) return;
  PdfHeldObject e;
  if (PdfObjectIs(e.Lookup(dict, "C0"), PdfObjectKind::Array)) {
    int32_t n = PdfArrayLength(e.obj.array);
    if ((hasRange && n != outputCount) || n > kPdfFunctionMaxValues) return;
    // Without a Range, the length of C0 sets the number of outputs, and C1 must then match it.
    outputCount = n;
    for (int32_t i = 0; i < n; ++i)
      if (!PdfArrayNumberAt(e.obj.array, i, &c0[i])) return;
  } else {
    if (hasRange && outputCount != 1) return;
    outputCount = 1;
    c0[0] = 0;
  }
  if (PdfObjectIs(e.Lookup(dict, "C1"), PdfObjectKind::Array)) {
    if (PdfArrayLength(e.obj.array) != outputCount) return;
    for (int32_t i = 0; i < outputCount; ++i)
      if (!PdfArrayNumberAt(e.obj.array, i, &c1[i])) return;
  } else {
    // The default C1 is a single 1, so it fits just the one-output case.
    if (outputCount != 1) return;
    c1[0] = 1;
  }
  if (!PdfDictNumber(dict, "N", &exponent)) return;
  ok = 1;
}

void PdfExponentialFunction::Transform(const double* in, double* out) const {
  double x = Clip(in[0], domain[0][0], domain[0][1]);
  double p = PdfPower(x, exponent);
  for (int32_t i = 0; i < outputCount; ++i) {
    // With C0 = 0.2, C1 = 1, exponent 2 and x = 0.5, this gives 0.2 + 0.25 * 0.8 = 0.4.
    out[i] = c0[i] + p * (c1[i] - c0[i]);
    if (hasRange) out[i] = Clip(out[i], range[i][0], range[i][1]);
  }
}

// ---- stitching

void PdfStitchingFunction::Destroy(int32_t flags) {
  if (functions) {
    // count covers the slots filled so far, not the size of the array, so a half-parsed or
    // half-copied object frees nothing uninitialized.
    for (int32_t i = 0; i < count; ++i) PdfFunctionFree(functions[i]);
    MemFree(functions);
  }
  MemFree(bounds);
  MemFree(encode);
  functions = nullptr;
  bounds = nullptr;
  encode = nullptr;
  PdfFunction::Destroy(flags);
}

PdfFunction* PdfStitchingFunction::Copy() const {
  auto* c = PdfNew<PdfStitchingFunction>();
  if (!c) return nullptr;
  std::memcpy(static_cast<void*>(c), static_cast<const void*>(this), sizeof(*this));
  // The copied pointers still belong to the source, so they are cleared before anything can fail
  // and call Destroy on c.
  c->functions = nullptr;
  c->bounds = nullptr;
  c->encode = nullptr;
  c->count = 0;
  c->functions = static_cast<PdfFunction**>(MemAlloc(size_t(count) * sizeof(PdfFunction*) + 1));
  c->bounds = static_cast<double*>(MemAlloc(size_t(count + 1) * sizeof(double)));
  c->encode = static_cast<double(*)[2]>(MemAlloc(size_t(count) * 2 * sizeof(double) + 1));
  if (!c->functions || !c->bounds || !c->encode) {
    c->Destroy(1);
    return nullptr;
  }
  std::memcpy(c->bounds, bounds, size_t(count + 1) * sizeof(double));
  std::memcpy(c->encode, encode, size_t(count) * 2 * sizeof(double));
  for (int32_t i = 0; i < count; ++i) {
    c->functions[i] = functions[i]->Copy();
    // Raised before the null check: the failed slot is then included in the cleanup, where
    // PdfFunctionFree skips null.
    c->count = i + 1;
    if (!c->functions[i]) {
      c->Destroy(1);
      return nullptr;
    }
  }
  return c;
}

void PdfStitchingFunction::Parse(const PdfDictionary* dict) {
  if (!PdfFunctionInitDomainRange(this, dict) || inputCount != 1) return;
  PdfHeldObject list;
  if (!PdfObjectIs(list.Lookup(dict, "Functions"), PdfObjectKind::Array)) return;
  int32_t k = PdfArrayLength(list.obj.array);
  if (k < 1) return;
  functions = static_cast<PdfFunction**>(MemAlloc(size_t(k) * sizeof(PdfFunction*)));
  // k parts have k + 1 edges: the domain's two ends and the k - 1 inner bounds.
  bounds = static_cast<double*>(MemAlloc(size_t(k + 1) * sizeof(double)));
  encode = static_cast<double(*)[2]>(MemAlloc(size_t(k) * 2 * sizeof(double)));
  if (!functions || !bounds || !encode) return;
  for (int32_t i = 0; i < k; ++i) {
    PdfHeldObject e;
    PdfFunction* sub = PdfFunctionParse(e.Get(list.obj.array, i));
    if (!sub) return;
    // Stored and counted before it is checked, so a part that does not fit is still freed with the
    // rest.
    functions[count++] = sub;
    if (sub->inputCount != 1 || (i > 0 && sub->outputCount != functions[0]->outputCount)) return;
  }
  // Without a Range the outputs are the parts' (left at 0, every colour
  // painted with them came out black).
  if (!hasRange) outputCount = functions[0]->outputCount;
  PdfHeldObject e;
  if (!PdfObjectIs(e.Lookup(dict, "Bounds"), PdfObjectKind::Array) || PdfArrayLength(e.obj.array) != k - 1) return;
  // Domain 0 to 1 with Bounds [0.4] gives the edges 0, 0.4, 1.
  bounds[0] = domain[0][0];
  bounds[k] = domain[0][1];
  for (int32_t i = 0; i < k - 1; ++i)
    if (!PdfArrayNumberAt(e.obj.array, i, &bounds[i + 1])) return;
  if (!PdfObjectIs(e.Lookup(dict, "Encode"), PdfObjectKind::Array) || PdfArrayLength(e.obj.array) != 2 * k) return;
  for (int32_t i = 0; i < 2 * k; ++i)
    if (!PdfArrayNumberAt(e.obj.array, i, &encode[i / 2][i % 2])) return;
  ok = 1;
}

void PdfStitchingFunction::Transform(const double* in, double* out) const {
  double x = Clip(in[0], domain[0][0], domain[0][1]);
  // Finds the first part whose upper edge lies above x. An x equal to an inner bound belongs to
  // the part after it, and the domain's end stays in the last part because the search stops there.
  int32_t i = 0;
  while (i < count - 1 && !(x < bounds[i + 1])) ++i;
  // For edges 0.4 and 1, x = 0.85 lies 0.75 of the way along. Encode 0 to 1 passes on 0.75, while
  // encode 1 to 0 runs the part backwards and passes 0.25.
  double t = (x - bounds[i]) / (bounds[i + 1] - bounds[i]) * (encode[i][1] - encode[i][0]) + encode[i][0];
  double input[kPdfFunctionMaxValues] = {t};
  functions[i]->Transform(input, out);
}
