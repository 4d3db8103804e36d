/*
 * Converts colours of the device, calibrated, Lab and ICC-based spaces to gray, RGB, CMYK and byte
 * RGB. The calibrated spaces inherit the device formulas, Lab goes through XYZ to RGB and derives
 * its other outputs from that, and an ICC-based space passes each conversion to its alternate. The
 * Parse functions build a space from a PDF array and return null when a required part is missing
 * or memory runs out. What they return belongs to the caller, who gives it back through
 * PdfColorSpaceFree.
 */
#include "pdf/render/pdf_color_space.h"

#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_object_read.h"
#include "runtime/base/engine_math.h"
#include "runtime/memory/heap.h"

namespace {

// The weights add up to 1, so equal red, green and blue give that same value as gray.
constexpr double kGrayRed = 0.299, kGrayGreen = 0.587, kGrayBlue = 0.114;

// CIE XYZ to linear RGB.
constexpr double kXyzToRgb[3][3] = {
    {3.240449, -1.537136, -0.498531},
    {-0.969265, 1.876011, 0.041556},
    {0.055643, -0.204026, 1.057229},
};

// Undoes the Lab companding: a cube above the threshold and a straight line below it. Both pieces
// give 216/24389 at 6/29, so there is no step where they meet.
double LabInverse(double t) {
  constexpr double kThreshold = 6.0 / 29.0;
  return t >= kThreshold ? t * t * t : (t - 4.0 / 29.0) * (108.0 / 841.0);
}

// The parameter dictionary of a [/Family << ... >>] array, or null.
class ParameterDict {
 public:
  explicit ParameterDict(const PdfArray* array) {
    if (PdfObjectIs(held_.Get(array, 1), PdfObjectKind::Dictionary)) dict = held_.obj.dict;
  }
  const PdfDictionary* dict = nullptr;

 private:
  PdfHeldObject held_;
};

}  // namespace

double PdfClip01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
int32_t PdfColorToByte(double x) { return int32_t(PdfClip01(x) * 255); }

void PdfRgbToCmyk(const PdfRgb* rgb, PdfCmyk* cmyk) {
  double c = PdfClip01(1 - rgb->r), m = PdfClip01(1 - rgb->g), y = PdfClip01(1 - rgb->b);
  // The ink shared by all three becomes black. RGB (0.5, 0.25, 0) inverts to (0.5, 0.75, 1), so k
  // is 0.5 and the result is (0, 0.25, 0.5, 0.5).
  double k = c < m ? c : m;
  if (y < k) k = y;
  *cmyk = {c - k, m - k, y - k, k};
}

void PdfColorSpace::Destroy(int32_t flags) {
  // Bit 0 asks for the memory itself to be freed. The object is gone afterwards, so an override
  // must release its own members before it calls this.
  if (flags & 1) MemFree(this);
}

// Writes a minimum and a width for each component, not a minimum and a maximum.
void PdfColorSpace::GetDefaultRanges(double* minimums, double* ranges, int32_t) const {
  int32_t n = ComponentCount();
  for (int32_t i = 0; i < n && i < kPdfMaxColorComponents; ++i) {
    minimums[i] = 0;
    ranges[i] = 1;
  }
}

void PdfColorSpaceFree(PdfColorSpace* space) {
  // The call is virtual, so a space that owns others releases them too.
  if (space) space->Destroy(1);
}

// ---- gray

PdfColorSpace* PdfDeviceGrayColorSpace::Copy() const { return PdfNew<PdfDeviceGrayColorSpace>(); }
void PdfDeviceGrayColorSpace::GetGray(const PdfColor* c, double* gray) const { *gray = PdfClip01(c->c[0]); }
void PdfDeviceGrayColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  double g = PdfClip01(c->c[0]);
  *rgb = {g, g, g};
}
void PdfDeviceGrayColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  *cmyk = {0, 0, 0, PdfClip01(1 - c->c[0])};
}
void PdfDeviceGrayColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  // Truncates after scaling: 0.5 gives 127 in all three channels.
  int32_t g = PdfColorToByte(c->c[0]);
  *rgb = {g, g, g};
}

PdfColorSpace* PdfCalGrayColorSpace::Copy() const {
  auto* s = PdfNew<PdfCalGrayColorSpace>();
  // A plain assignment is a full copy here, since the class holds numbers and owns nothing.
  if (s) *s = *this;
  return s;
}

// Gamma and the two points are stored, but conversions are the inherited device gray ones and do
// not read them.
PdfColorSpace* PdfCalGrayColorSpace::Parse(const PdfArray* array) {
  ParameterDict p(array);
  if (!p.dict) return nullptr;
  auto* s = PdfNew<PdfCalGrayColorSpace>();
  if (!s) return nullptr;
  PdfDictNumbersExactly(p.dict, "WhitePoint", 3, s->whitePoint);
  PdfDictNumbersExactly(p.dict, "BlackPoint", 3, s->blackPoint);
  PdfDictNumber(p.dict, "Gamma", &s->gamma);
  return s;
}

// ---- RGB

PdfColorSpace* PdfDeviceRgbColorSpace::Copy() const { return PdfNew<PdfDeviceRgbColorSpace>(); }
void PdfDeviceRgbColorSpace::GetGray(const PdfColor* c, double* gray) const {
  *gray = PdfClip01(kGrayRed * c->c[0] + kGrayGreen * c->c[1] + kGrayBlue * c->c[2]);
}
void PdfDeviceRgbColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  *rgb = {PdfClip01(c->c[0]), PdfClip01(c->c[1]), PdfClip01(c->c[2])};
}
void PdfDeviceRgbColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  // The RGB is clipped first, and the split into inks then works on values from 0 to 1.
  PdfRgb rgb;
  GetRgb(c, &rgb);
  PdfRgbToCmyk(&rgb, cmyk);
}
void PdfDeviceRgbColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  *rgb = {PdfColorToByte(c->c[0]), PdfColorToByte(c->c[1]), PdfColorToByte(c->c[2])};
}

PdfColorSpace* PdfCalRgbColorSpace::Copy() const {
  auto* s = PdfNew<PdfCalRgbColorSpace>();
  if (s) *s = *this;
  return s;
}

PdfColorSpace* PdfCalRgbColorSpace::Parse(const PdfArray* array) {
  ParameterDict p(array);
  if (!p.dict) return nullptr;
  auto* s = PdfNew<PdfCalRgbColorSpace>();
  if (!s) return nullptr;
  PdfDictNumbersExactly(p.dict, "WhitePoint", 3, s->whitePoint);
  PdfDictNumbersExactly(p.dict, "BlackPoint", 3, s->blackPoint);
  PdfDictNumbersExactly(p.dict, "Gamma", 3, s->gamma);
  PdfDictNumbersExactly(p.dict, "Matrix", 9, s->matrix);
  return s;
}

// ---- CMYK

PdfColorSpace* PdfDeviceCmykColorSpace::Copy() const { return PdfNew<PdfDeviceCmykColorSpace>(); }
// Black counts in full and the other inks by their gray weights: pure cyan gives 1 - 0.299 =
// 0.701.
void PdfDeviceCmykColorSpace::GetGray(const PdfColor* c, double* gray) const {
  *gray = PdfClip01(1 - c->c[3] - kGrayRed * c->c[0] - kGrayGreen * c->c[1] - kGrayBlue * c->c[2]);
}
// Black is added to each ink before inverting. Cyan 0.75 with black 0.5 passes 1, and the clip
// turns red into 0.
void PdfDeviceCmykColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  *rgb = {PdfClip01(1 - (c->c[0] + c->c[3])), PdfClip01(1 - (c->c[1] + c->c[3])),
          PdfClip01(1 - (c->c[2] + c->c[3]))};
}
void PdfDeviceCmykColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  *cmyk = {PdfClip01(c->c[0]), PdfClip01(c->c[1]), PdfClip01(c->c[2]), PdfClip01(c->c[3])};
}
void PdfDeviceCmykColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  PdfRgb v;
  GetRgb(c, &v);
  *rgb = {PdfColorToByte(v.r), PdfColorToByte(v.g), PdfColorToByte(v.b)};
}

// ---- Lab

PdfColorSpace* PdfLabColorSpace::Copy() const {
  auto* s = PdfNew<PdfLabColorSpace>();
  if (s) *s = *this;
  return s;
}

// Makes the white point come out as RGB (1, 1, 1): each factor is one over what the matrix row
// gives for white. It has to run again whenever whitePoint changes.
void PdfLabColorSpace::ComputeNormalisation() {
  for (int32_t i = 0; i < 3; ++i)
    normalise[i] =
        1 / (kXyzToRgb[i][0] * whitePoint[0] + kXyzToRgb[i][1] * whitePoint[1] + kXyzToRgb[i][2] * whitePoint[2]);
}

PdfColorSpace* PdfLabColorSpace::Parse(const PdfArray* array) {
  ParameterDict p(array);
  if (!p.dict) return nullptr;
  auto* s = PdfNew<PdfLabColorSpace>();
  if (!s) return nullptr;
  PdfDictNumbersExactly(p.dict, "WhitePoint", 3, s->whitePoint);
  PdfDictNumbersExactly(p.dict, "BlackPoint", 3, s->blackPoint);
  // Starts from the built-in limits, and the four values are stored together or not at all.
  double range[4] = {s->aMin, s->aMax, s->bMin, s->bMax};
  if (PdfDictNumbersExactly(p.dict, "Range", 4, range)) {
    s->aMin = range[0];
    s->aMax = range[1];
    s->bMin = range[2];
    s->bMax = range[3];
  }
  // Must follow the reading of WhitePoint, because the factors are computed from it.
  s->ComputeNormalisation();
  return s;
}

void PdfLabColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const {
  // L 100 with a and b 0 gives 1 for all three, which is the white point itself. L 0 gives 4/29,
  // where LabInverse returns 0, so the result is black.
  double fy = (c->c[0] + 16) / 116;
  double fx = fy + c->c[1] / 500;
  double fz = fy - c->c[2] / 200;
  double xyz[3] = {whitePoint[0] * LabInverse(fx), whitePoint[1] * LabInverse(fy), whitePoint[2] * LabInverse(fz)};
  double out[3];
  for (int32_t i = 0; i < 3; ++i) {
    double v = kXyzToRgb[i][0] * xyz[0] + kXyzToRgb[i][1] * xyz[1] + kXyzToRgb[i][2] * xyz[2];
    // The clip comes before the root, so a colour outside the RGB gamut cannot put a negative
    // number into it. The root serves as the gamma step from linear light.
    out[i] = MathSqrt(PdfClip01(v * normalise[i]));
  }
  *rgb = {out[0], out[1], out[2]};
}
void PdfLabColorSpace::GetGray(const PdfColor* c, double* gray) const {
  PdfRgb rgb;
  GetRgb(c, &rgb);
  *gray = PdfClip01(kGrayRed * rgb.r + kGrayGreen * rgb.g + kGrayBlue * rgb.b);
}
void PdfLabColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const {
  PdfRgb rgb;
  GetRgb(c, &rgb);
  PdfRgbToCmyk(&rgb, cmyk);
}
void PdfLabColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* out) const {
  PdfRgb rgb;
  // No further clip is needed, as GetRgb delivers values from 0 to 1.
  GetRgb(c, &rgb);
  *out = {int32_t(rgb.r * 255), int32_t(rgb.g * 255), int32_t(rgb.b * 255)};
}
void PdfLabColorSpace::GetDefaultRanges(double* minimums, double* ranges, int32_t) const {
  minimums[0] = 0;
  // L runs from 0 to 100. With the default limits, a and b start at -100 and have a width of 200.
  ranges[0] = 100;
  minimums[1] = aMin;
  ranges[1] = aMax - aMin;
  minimums[2] = bMin;
  ranges[2] = bMax - bMin;
}

// ---- ICC-based

void PdfIccBasedColorSpace::Destroy(int32_t flags) {
  // The alternate goes first, because the base call may free this object.
  PdfColorSpaceFree(alternate);
  alternate = nullptr;
  PdfColorSpace::Destroy(flags);
}

PdfColorSpace* PdfIccBasedColorSpace::Copy() const {
  // Copied before the new space is made, so a failure at either point leaves nothing half built.
  PdfColorSpace* alt = alternate->Copy();
  if (!alt) return nullptr;
  auto* s = PdfNew<PdfIccBasedColorSpace>();
  if (!s) {
    PdfColorSpaceFree(alt);
    return nullptr;
  }
  *s = *this;
  // The assignment above also copied the alternate pointer. Without this line both spaces would
  // own, and later free, the same alternate.
  s->alternate = alt;
  return s;
}

void PdfIccBasedColorSpace::GetGray(const PdfColor* c, double* gray) const { alternate->GetGray(c, gray); }
void PdfIccBasedColorSpace::GetRgb(const PdfColor* c, PdfRgb* rgb) const { alternate->GetRgb(c, rgb); }
void PdfIccBasedColorSpace::GetCmyk(const PdfColor* c, PdfCmyk* cmyk) const { alternate->GetCmyk(c, cmyk); }
void PdfIccBasedColorSpace::GetRgbBytes(const PdfColor* c, PdfRgbBytes* rgb) const {
  alternate->GetRgbBytes(c, rgb);
}

void PdfIccBasedColorSpace::GetDefaultRanges(double* minimums, double* ranges, int32_t) const {
  // Components past the stored pairs take 0..1.
  for (int32_t i = 0; i < componentCount && i < kPdfMaxColorComponents; ++i) {
    minimums[i] = i < kPdfIccStoredRanges ? rangeMin[i] : 0;
    ranges[i] = i < kPdfIccStoredRanges ? rangeMax[i] - rangeMin[i] : 1;
  }
}

PdfColorSpace* PdfIccBasedColorSpace::Parse(const PdfArray* array) {
  PdfObjectRef profile = {0, 0};
  {
    PdfObject raw;
    // Reads the entry without following it, to keep the profile's object number; the fetch below
    // resolves it to the stream. A profile that is not a reference stays {0, 0}.
    PdfArrayGetNF(array, 1, &raw);
    if (PdfObjectIs(&raw, PdfObjectKind::Reference)) profile = raw.ref;
    PdfObjectFree(&raw);
  }
  PdfHeldObject streamObj;
  if (!PdfObjectIs(streamObj.Get(array, 1), PdfObjectKind::Stream)) return nullptr;
  const PdfDictionary* dict = PdfObjectStreamDict(&streamObj.obj);
  int32_t n;
  if (!dict || !PdfDictInteger(dict, "N", &n)) return nullptr;
  // A colour holds at most 8 components.
  if (n < 1 || n > kPdfMaxColorComponents) return nullptr;
  PdfColorSpace* alt = nullptr;
  PdfHeldObject e;
  // A missing alternate and one that cannot be parsed are treated alike: the device space for N is
  // used. With N 2, or 5 to 8, there is none and the parse fails.
  if (!PdfObjectIs(e.Lookup(dict, "Alternate"), PdfObjectKind::Null)) alt = PdfColorSpaceParse(&e.obj);
  if (!alt) {
    if (n == 1)
      alt = PdfNew<PdfDeviceGrayColorSpace>();
    else if (n == 3)
      alt = PdfNew<PdfDeviceRgbColorSpace>();
    else if (n == 4)
      alt = PdfNew<PdfDeviceCmykColorSpace>();
    if (!alt) return nullptr;
  }
  auto* s = PdfNew<PdfIccBasedColorSpace>();
  if (!s) {
    // alt belongs to this function until it is stored in the space, so it must be freed here.
    PdfColorSpaceFree(alt);
    return nullptr;
  }
  s->componentCount = n;
  s->alternate = alt;
  s->profile = profile;
  // Range counts only with exactly one pair per component, so N 3 needs 6 numbers. Pairs after the
  // fourth are not stored.
  if (PdfObjectIs(e.Lookup(dict, "Range"), PdfObjectKind::Array) && PdfArrayLength(e.obj.array) == 2 * n) {
    for (int32_t i = 0; i < n && i < kPdfIccStoredRanges; ++i) {
      PdfArrayNumberAt(e.obj.array, 2 * i, &s->rangeMin[i]);
      PdfArrayNumberAt(e.obj.array, 2 * i + 1, &s->rangeMax[i]);
    }
  }
  return s;
}
