#include "pdf/render/pdf_substitute_choice.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "pdf/core/pdf_cmap.h"
#include "pdf/render/pdf_cid_font.h"
#include "pdf/render/pdf_simple_font.h"
#include "pdf/render/pdf_standard_widths.h"
#include "runtime/port/port.h"

namespace {

constexpr double kBoldWeight = 600;
// StemV of the bold standard faces is 130 to 170, of the regular ones 50 to
// 90: without a FontWeight, a stem this wide is bold.
constexpr double kBoldStemV = 120;
// An ItalicAngle leaning more than this (degrees, negative to the right)
// is italic whatever the flags say.
constexpr double kItalicAngle = -5;
constexpr int32_t kScriptFlag = 0x8;
constexpr double kMilli = 0.001;
// Letters needed before widths are trusted over flags.
constexpr int32_t kFewestLetters = 8;
// Spread of the letters' widths (largest less smallest, over their mean):
// at most kUniformSpread is one width; beyond kVariedSpread, many.
constexpr double kUniformSpread = 0.02;
constexpr double kVariedSpread = 0.1;
// A serif design must follow the widths this much better than the sans.
constexpr double kSerifFitMargin = 0.8;
// A sans whose letters are this much narrower than the standard sans.
constexpr double kNarrowScale = 0.88;

struct ScriptOfCollection {
  const char* collection;
  FaceScript script;
};
const ScriptOfCollection kCollections[] = {
    {"Adobe-Japan1", FaceScript::kJapanese}, {"Adobe-Japan2", FaceScript::kJapanese},
    {"Adobe-GB1", FaceScript::kChinese},     {"Adobe-CNS1", FaceScript::kChinese},
    {"Adobe-Korea1", FaceScript::kHangul},   {"Adobe-KR", FaceScript::kHangul},
};

bool IsLetterName(const char* name) {
  return name && name[0] && !name[1] && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

// What a simple font's widths of the letters a-z and A-Z say: one width or
// many, and how well each standard design's widths (scaled as a whole)
// follow them.
struct WidthEvidence {
  int32_t letters = 0;
  bool uniform = false, varied = false;
  double serifMisfit = 1, sansMisfit = 1;  // unexplained share of the widths
  double sansScale = 1;                    // the widths over the standard sans's
};

// The least-squares scale k of the standard widths s to the widths f, and
// the share of f that k s leaves unexplained.
void Fit(const PdfSimpleFont* font, const char* standardName, double* misfit, double* scale) {
  const PdfStandardFont* standard = PdfStandardFontFind(standardName, int32_t(std::strlen(standardName)));
  if (!standard) return;
  double fs = 0, ss = 0, ff = 0;
  for (int32_t c = 0; c < kPdfSimpleCodes; ++c) {
    const double f = font->widths[c];
    if (!IsLetterName(font->names[c]) || !(f > 0)) continue;
    const int32_t w = PdfStandardFontWidth(standard, font->names[c]);
    if (w <= 0) continue;
    const double s = w * kMilli;
    fs += f * s;
    ss += s * s;
    ff += f * f;
  }
  if (!(ss > 0) || !(ff > 0)) return;
  const double k = fs / ss;
  // sum (f - k s)^2 = ff - 2 k fs + k^2 ss = ff - fs^2 / ss
  *misfit = (ff - fs * k) / ff;
  *scale = k;
}

WidthEvidence WidthsOf(const PdfSimpleFont* font, bool bold) {
  WidthEvidence e;
  double least = 0, most = 0, sum = 0;
  for (int32_t c = 0; c < kPdfSimpleCodes; ++c) {
    const double w = font->widths[c];
    if (!IsLetterName(font->names[c]) || !(w > 0) || !(w < 100)) continue;
    least = e.letters ? (w < least ? w : least) : w;
    most = e.letters ? (w > most ? w : most) : w;
    sum += w;
    ++e.letters;
  }
  if (e.letters < kFewestLetters) return e;
  const double spread = (most - least) / (sum / e.letters);
  e.uniform = spread <= kUniformSpread;
  e.varied = spread > kVariedSpread;
  double serifScale = 1;
  Fit(font, bold ? "Times-Bold" : "Times-Roman", &e.serifMisfit, &serifScale);
  Fit(font, bold ? "Helvetica-Bold" : "Helvetica", &e.sansMisfit, &e.sansScale);
  return e;
}

struct OwnFaceFiles {
  PdfOwnFace face;
  const char* files[4];  // regular, bold, italic, bold italic; null where none
};
constexpr char kUrwFolder[] = "opentype/urw-base35";
const OwnFaceFiles kOwnFaces[] = {
    {PdfOwnFace::kScript, {"Z003-MediumItalic.otf", nullptr, nullptr, nullptr}},
    {PdfOwnFace::kNarrowSans,
     {"NimbusSansNarrow-Regular.otf", "NimbusSansNarrow-Bold.otf", "NimbusSansNarrow-Oblique.otf",
      "NimbusSansNarrow-BoldOblique.otf"}},
};

}  // namespace

const char* PdfFontCollection(PdfFont* font) {
  if (!font->IsCidFont()) return nullptr;
  auto* cid = static_cast<PdfCidFont*>(font);
  return cid->cMap && cid->cMap->collection ? cid->cMap->collection->buffer : nullptr;
}

PdfSubstituteChoice PdfSubstituteChoose(PdfFont* font) {
  PdfSubstituteChoice choice;
  FaceRequest& r = choice.request;
  r.outlines = FaceOutlines::kAny;
  const char* name = font->baseName ? font->baseName->buffer : nullptr;
  const PdfStandardFont* standard =
      name && !font->IsCidFont() ? PdfStandardFontFind(name, font->baseName->length) : nullptr;
  const bool named = FaceRequestFromName(standard ? standard->name : name, &r);
  if (font->weight >= kBoldWeight || (font->flags & kPdfFontForceBold) ||
      (font->weight == 0 && font->stemV >= kBoldStemV))
    r.bold = true;
  if ((font->flags & kPdfFontItalic) || font->italicAngle < kItalicAngle) r.italic = true;
  if (const char* collection = PdfFontCollection(font)) {
    for (const ScriptOfCollection& s : kCollections)
      if (std::strcmp(collection, s.collection) == 0) r.script = s.script;
  }
  if (named) return choice;

  const WidthEvidence widths =
      font->IsCidFont() ? WidthEvidence() : WidthsOf(static_cast<const PdfSimpleFont*>(font), r.bold);
  if (widths.uniform || ((font->flags & kPdfFontFixedPitch) && !widths.varied)) {
    r.faceClass = FaceClass::kFixedPitch;
  } else if (font->flags & kScriptFlag) {
    r.faceClass = FaceClass::kSerif;
    r.italic = true;
    choice.own = PdfOwnFace::kScript;
  } else if ((font->flags & kPdfFontSerif) ||
             (widths.letters >= kFewestLetters && widths.serifMisfit < widths.sansMisfit * kSerifFitMargin)) {
    r.faceClass = FaceClass::kSerif;
  } else {
    r.faceClass = FaceClass::kSans;
    if (widths.letters >= kFewestLetters && widths.sansScale < kNarrowScale) choice.own = PdfOwnFace::kNarrowSans;
  }
  return choice;
}

bool PdfOwnFacePath(PdfOwnFace face, bool bold, bool italic, char* path, int32_t capacity) {
  if (!path || capacity <= 0) return false;
  path[0] = '\0';
  for (const OwnFaceFiles& f : kOwnFaces) {
    if (f.face != face) continue;
    // The asked variant, else the nearest: weight kept before slant.
    const int32_t wanted = (bold ? 1 : 0) | (italic ? 2 : 0);
    for (int32_t v : {wanted, wanted & 1, wanted & 2, 0}) {
      if (!f.files[v]) continue;
      for (int32_t i = 0; const char* folder = PortFontFolder(i); ++i) {
        const int n = std::snprintf(path, size_t(capacity), "%s/%s/%s", folder, kUrwFolder, f.files[v]);
        if (n > 0 && n < capacity && PortPathExists(path)) return true;
      }
    }
  }
  path[0] = '\0';
  return false;
}
