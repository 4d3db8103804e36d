#pragma once
// PDF functions: m inputs to n outputs (at most 8 each). Identity, sampled
// (FunctionType 0), exponential (2), stitching (3) and the PostScript
// calculator (4, pdf_ps_function.h). Functions live on the engine heap, are
// immutable after parsing and go through Destroy / Copy.
#include <cstdint>

#include "pdf/core/pdf_object.h"

constexpr int32_t kPdfFunctionMaxValues = 8;

enum class PdfFunctionKind : int32_t {
  Identity = 0,
  Sampled = 1,
  Exponential = 2,
  Stitching = 3,
  PostScript = 4,
};

class PdfFunction {
 public:
  virtual void Destroy(int32_t flags);
  virtual PdfFunction* Copy() const = 0;
  virtual void Transform(const double* in, double* out) const = 0;
  virtual int32_t IsOk() const = 0;
  virtual PdfFunctionKind Kind() const = 0;

  int32_t inputCount = 0;
  int32_t outputCount = 0;
  double domain[kPdfFunctionMaxValues][2] = {};
  double range[kPdfFunctionMaxValues][2] = {};
  int32_t hasRange = 0;
};

// A new function from a Stream, a Dictionary or the name "Identity"; null
// when the object describes none that could be read completely.
PdfFunction* PdfFunctionParse(const PdfObject* object);
// Reads "Domain" and "Range"; 1 on success.
int PdfFunctionInitDomainRange(PdfFunction* function, const PdfDictionary* dict);
// Frees a function (null allowed).
void PdfFunctionFree(PdfFunction* function);

// x raised to a real power, through the engine math library.
double PdfPower(double x, double exponent);

class PdfIdentityFunction : public PdfFunction {
 public:
  PdfIdentityFunction();
  PdfFunction* Copy() const override;
  void Transform(const double* in, double* out) const override;
  int32_t IsOk() const override { return 1; }
  PdfFunctionKind Kind() const override { return PdfFunctionKind::Identity; }
};

// Samples beyond this many values are not read: a "Size" in the file does
// not size memory without bound.
constexpr int64_t kPdfMaxSampleValues = 1 << 22;

class PdfSampledFunction : public PdfFunction {
 public:
  void Destroy(int32_t flags) override;
  PdfFunction* Copy() const override;
  void Transform(const double* in, double* out) const override;
  int32_t IsOk() const override { return ok; }
  PdfFunctionKind Kind() const override { return PdfFunctionKind::Sampled; }
  void Parse(const PdfObject* object, const PdfDictionary* dict);

  int32_t sizes[kPdfFunctionMaxValues] = {};
  double encode[kPdfFunctionMaxValues][2] = {};
  double decode[kPdfFunctionMaxValues][2] = {};
  double* samples = nullptr;
  int32_t sampleCount = 0;
  int32_t ok = 0;
};

class PdfExponentialFunction : public PdfFunction {
 public:
  PdfFunction* Copy() const override;
  void Transform(const double* in, double* out) const override;
  int32_t IsOk() const override { return ok; }
  PdfFunctionKind Kind() const override { return PdfFunctionKind::Exponential; }
  void Parse(const PdfDictionary* dict);

  double c0[kPdfFunctionMaxValues] = {};
  double c1[kPdfFunctionMaxValues] = {};
  double exponent = 1;
  int32_t ok = 0;
};

class PdfStitchingFunction : public PdfFunction {
 public:
  void Destroy(int32_t flags) override;
  PdfFunction* Copy() const override;
  void Transform(const double* in, double* out) const override;
  int32_t IsOk() const override { return ok; }
  PdfFunctionKind Kind() const override { return PdfFunctionKind::Stitching; }
  void Parse(const PdfDictionary* dict);

  int32_t count = 0;
  PdfFunction** functions = nullptr;
  double* bounds = nullptr;       // count + 1
  double (*encode)[2] = nullptr;  // count pairs
  int32_t ok = 0;
};
