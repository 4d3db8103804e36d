// The colour transforms of a DrawingML colour, run in document order on the
// running channel bytes. The channel, shade, tint and inversion transforms
// and sat and hue work in whole bytes (sat and hue through HSV); the
// luminance, saturation and hue factors and offsets work in HSL, which a run
// of them keeps in double precision between its steps, so "lumMod 75000,
// lumOff 25000" rounds once. Every result is held to its range: a factor or
// offset past 100 % (or below 0) saturates the channel, the luminance or the
// saturation, and a hue wraps round the circle.
#include <algorithm>
#include <cmath>

#include "ooxml/dml/dml_colour.h"

namespace {

constexpr double kWhole = 100000.0;        // a DrawingML percentage of 100 %
constexpr double kUnitsPerDegree = 60000;  // DrawingML angles
constexpr double kDegrees = 360.0;
// Rec. 601 weights of the grey transform.
constexpr double kGreyRed = 0.299, kGreyGreen = 0.587, kGreyBlue = 0.114;
// The sRGB transfer curve of gamma and invGamma.
constexpr double kLinearLimit = 0.0031308, kEncodedLimit = 0.04045, kLinearSlope = 12.92;
constexpr double kCurveScale = 1.055, kCurveOffset = 0.055, kCurveExponent = 2.4;

const char* const kNames[kDmlTransformCount] = {
#define DML_TRANSFORM_NAME(name) #name,
    DML_COLOUR_TRANSFORMS(DML_TRANSFORM_NAME)
#undef DML_TRANSFORM_NAME
};

uint8_t Clamp255(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
uint8_t Clamp255(double v) { return uint8_t(!(v > 0) ? 0 : v >= 255 ? 255 : int32_t(v)); }
double Clamp01(double v) { return !(v > 0) ? 0 : v > 1 ? 1 : v; }
// HSL results become bytes truncated, as the suites' own palettes show them
// ("Tan, darker 10 %" of EEECE1 is DDD9C3, accent 4F81BD lighter 80 % is
// DBE5F1); the small bias keeps a channel that comes back unchanged from
// losing a unit to the rounding of the conversions.
constexpr double kByteBias = 1e-7;
uint8_t ToByte(double unit) { return Clamp255(unit * 255 + kByteBias); }

double WrapDegrees(double h) {
  if (!std::isfinite(h)) return 0;
  h = std::fmod(h, kDegrees);
  return h < 0 ? h + kDegrees : h;
}

// A colour in hue (degrees), saturation and luminance (0-1).
struct Hsl {
  double h, s, l;
};

Hsl ToHsl(uint8_t r8, uint8_t g8, uint8_t b8) {
  const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
  const double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
  Hsl out{0, 0, (mx + mn) / 2};
  const double d = mx - mn;
  if (d <= 0) return out;
  out.s = d / (1 - std::fabs(2 * out.l - 1));
  if (mx == r) out.h = 60 * std::fmod((g - b) / d + 6, 6);
  else if (mx == g) out.h = 60 * ((b - r) / d + 2);
  else out.h = 60 * ((r - g) / d + 4);
  out.h = WrapDegrees(out.h);
  out.s = Clamp01(out.s);
  return out;
}

void FromHsl(const Hsl& c, uint8_t* r, uint8_t* g, uint8_t* b) {
  const double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
  const double h = c.h / 60;
  const double x = chroma * (1 - std::fabs(std::fmod(h, 2) - 1));
  const double m = c.l - chroma / 2;
  double rr = 0, gg = 0, bb = 0;
  switch (int32_t(h) % 6) {
    case 0: rr = chroma, gg = x; break;
    case 1: rr = x, gg = chroma; break;
    case 2: gg = chroma, bb = x; break;
    case 3: gg = x, bb = chroma; break;
    case 4: rr = x, bb = chroma; break;
    default: rr = chroma, bb = x; break;
  }
  *r = ToByte(rr + m), *g = ToByte(gg + m), *b = ToByte(bb + m);
}

bool IsHslTransform(int32_t code) {
  switch (code) {
    case kDmlTransform_lum: case kDmlTransform_lumMod: case kDmlTransform_lumOff:
    case kDmlTransform_satMod: case kDmlTransform_satOff:
    case kDmlTransform_hueMod: case kDmlTransform_hueOff: return true;
    default: return false;
  }
}

void ApplyHsl(Hsl* c, int32_t code, double v) {
  switch (code) {
    case kDmlTransform_lum: c->l = Clamp01(v / kWhole); break;
    case kDmlTransform_lumMod: c->l = Clamp01(c->l * v / kWhole); break;
    case kDmlTransform_lumOff: c->l = Clamp01(c->l + v / kWhole); break;
    case kDmlTransform_satMod: c->s = Clamp01(c->s * v / kWhole); break;
    case kDmlTransform_satOff: c->s = Clamp01(c->s + v / kWhole); break;
    case kDmlTransform_hueMod: c->h = WrapDegrees(c->h * v / kWhole); break;
    case kDmlTransform_hueOff: c->h = WrapDegrees(c->h + v / kUnitsPerDegree); break;
    default: break;
  }
}

uint8_t Gamma(uint8_t c, bool encode) {
  const double v = c / 255.0;
  if (encode) return ToByte(v <= kLinearLimit ? v * kLinearSlope : kCurveScale * std::pow(v, 1 / kCurveExponent) - kCurveOffset);
  return ToByte(v <= kEncodedLimit ? v / kLinearSlope : std::pow((v + kCurveOffset) / kCurveScale, kCurveExponent));
}

// The Part's HSV forms of sat and hue, on the bytes.
void ApplyHsv(int32_t code, int64_t v, uint8_t* r, uint8_t* g, uint8_t* b) {
  int32_t h, s, val;
  RgbToHsv(*r, *g, *b, &h, &s, &val);
  if (code == kDmlTransform_sat) {
    s = Clamp255(s + v * 255 / 100000);
  } else {
    const int32_t deg = int32_t((v / 60000) % 360);
    h = deg < 0 ? deg + 360 : deg;
  }
  HsvToRgb(h, s, val, r, g, b);
}

}  // namespace

const char* DmlTransformName(int32_t code) { return code >= 0 && code < kDmlTransformCount ? kNames[code] : nullptr; }

void DmlColour::ApplyTransforms(uint8_t* r, uint8_t* g, uint8_t* b) {
  Hsl hsl{};
  bool hslCurrent = false;  // hsl holds the bytes' colour unrounded
  for (const DmlColourTransform& t : transforms) {
    const int64_t v = t.val;
    if (IsHslTransform(t.code)) {
      if (!hslCurrent) hsl = ToHsl(*r, *g, *b);
      ApplyHsl(&hsl, t.code, double(v));
      FromHsl(hsl, r, g, b);
      hslCurrent = true;
      continue;
    }
    hslCurrent = false;
    switch (t.code) {
      case kDmlTransform_alpha: alpha = Clamp255(double(t.val) * 0.00255); break;
      case kDmlTransform_alphaMod: alpha = Clamp255(int64_t(alpha) * v / 100000); break;
      case kDmlTransform_alphaOff: alpha = Clamp255(int64_t(alpha) + v * 255 / 100000); break;
      case kDmlTransform_blue: case kDmlTransform_blueOff: *b = Clamp255(v * 255 / 100000); break;
      case kDmlTransform_green: case kDmlTransform_greenOff: *g = Clamp255(v * 255 / 100000); break;
      case kDmlTransform_red: case kDmlTransform_redOff: *r = Clamp255(v * 255 / 100000); break;
      case kDmlTransform_blueMod: *b = Clamp255(*b * v / 100000); break;
      case kDmlTransform_greenMod: *g = Clamp255(*g * v / 100000); break;
      case kDmlTransform_redMod: *r = Clamp255(*r * v / 100000); break;
      case kDmlTransform_inv: *r = uint8_t(255 - *r), *g = uint8_t(255 - *g), *b = uint8_t(255 - *b); break;
      case kDmlTransform_comp: {
        // The hue turned half way round at the same saturation and
        // luminance: each channel mirrored between the largest and smallest.
        const int32_t sum = std::max(*r, std::max(*g, *b)) + std::min(*r, std::min(*g, *b));
        *r = uint8_t(sum - *r), *g = uint8_t(sum - *g), *b = uint8_t(sum - *b);
        break;
      }
      case kDmlTransform_gray: {
        const uint8_t y = Clamp255(kGreyRed * *r + kGreyGreen * *g + kGreyBlue * *b + 0.5);
        *r = *g = *b = y;
        break;
      }
      case kDmlTransform_gamma: case kDmlTransform_invGamma: {
        const bool encode = t.code == kDmlTransform_gamma;
        *r = Gamma(*r, encode), *g = Gamma(*g, encode), *b = Gamma(*b, encode);
        break;
      }
      case kDmlTransform_hue: case kDmlTransform_sat: ApplyHsv(t.code, v, r, g, b); break;
      case kDmlTransform_shade:
        *r = Clamp255(*r * v / 100000), *g = Clamp255(*g * v / 100000), *b = Clamp255(*b * v / 100000);
        break;
      case kDmlTransform_tint:
        *r = Clamp255((*r * v + (100000 - v) * 255) / 100000);
        *g = Clamp255((*g * v + (100000 - v) * 255) / 100000);
        *b = Clamp255((*b * v + (100000 - v) * 255) / 100000);
        break;
      default: break;
    }
  }
}
