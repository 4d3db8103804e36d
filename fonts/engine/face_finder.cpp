// Chooses installed faces by class, weight, slant and script.
#include "fonts/engine/face_finder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "fonts/engine/face_coverage.h"
#include "runtime/io/program_paths.h"
#include "runtime/port/port.h"

namespace {

constexpr int32_t kVariants = 4;  // regular, bold, italic, bold italic
constexpr int32_t kBoldBit = 1;
constexpr int32_t kItalicBit = 2;

// One family of one package: its files by variant (null where the family
// has none), below a font folder.
struct FaceFamily {
  FaceScript script;
  FaceClass faceClass;
  FaceOutlines outlines;  // kTrueType, or kAny for CFF faces
  const char* folder;
  const char* files[kVariants];
  int32_t faceIndex;
};

constexpr const char kUrw[] = "opentype/urw-base35";
constexpr const char kLiberation[] = "truetype/liberation2";
constexpr const char kDejaVu[] = "truetype/dejavu";
constexpr const char kNanum[] = "truetype/nanum";
constexpr const char kWqy[] = "truetype/wqy";
constexpr const char kZenHei[] = "wqy-zenhei.ttc";
constexpr int32_t kZenHeiProportional = 0;
constexpr int32_t kZenHeiMono = 1;

using S = FaceScript;
using C = FaceClass;
using O = FaceOutlines;

// Searched in order; docs/fonts.md holds the same table.
const FaceFamily kFamilies[] = {
    {S::kLatin, C::kSerif, O::kAny, kUrw,
     {"NimbusRoman-Regular.otf", "NimbusRoman-Bold.otf", "NimbusRoman-Italic.otf", "NimbusRoman-BoldItalic.otf"}, 0},
    {S::kLatin, C::kSerif, O::kTrueType, kLiberation,
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"},
     0},
    {S::kLatin, C::kSerif, O::kTrueType, kDejaVu,
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}, 0},
    {S::kLatin, C::kSans, O::kAny, kUrw,
     {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf", "NimbusSans-Italic.otf", "NimbusSans-BoldItalic.otf"}, 0},
    {S::kLatin, C::kSans, O::kTrueType, kLiberation,
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"},
     0},
    {S::kLatin, C::kSans, O::kTrueType, kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}, 0},
    {S::kLatin, C::kWideSans, O::kTrueType, kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}, 0},
    {S::kLatin, C::kFixedPitch, O::kAny, kUrw,
     {"NimbusMonoPS-Regular.otf", "NimbusMonoPS-Bold.otf", "NimbusMonoPS-Italic.otf", "NimbusMonoPS-BoldItalic.otf"},
     0},
    {S::kLatin, C::kFixedPitch, O::kTrueType, kLiberation,
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"},
     0},
    {S::kLatin, C::kFixedPitch, O::kTrueType, kDejaVu,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"},
     0},
    {S::kLatin, C::kSymbol, O::kAny, kUrw, {"StandardSymbolsPS.otf", nullptr, nullptr, nullptr}, 0},
    {S::kLatin, C::kSymbol, O::kTrueType, kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}, 0},
    {S::kLatin, C::kDingbats, O::kAny, kUrw, {"D050000L.otf", nullptr, nullptr, nullptr}, 0},
    {S::kLatin, C::kDingbats, O::kTrueType, kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}, 0},
    {S::kHangul, C::kSerif, O::kTrueType, kNanum, {"NanumMyeongjo.ttf", "NanumMyeongjoBold.ttf", nullptr, nullptr}, 0},
    {S::kHangul, C::kSans, O::kTrueType, kNanum, {"NanumGothic.ttf", "NanumGothicBold.ttf", nullptr, nullptr}, 0},
    {S::kHangul, C::kFixedPitch, O::kTrueType, kNanum,
     {"NanumGothicCoding.ttf", "NanumGothicCodingBold.ttf", nullptr, nullptr}, 0},
    {S::kHangul, C::kSerif, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiProportional},
    {S::kHangul, C::kSans, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiProportional},
    {S::kHangul, C::kFixedPitch, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiMono},
    {S::kChinese, C::kSerif, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiProportional},
    {S::kChinese, C::kSans, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiProportional},
    {S::kChinese, C::kFixedPitch, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiMono},
    {S::kJapanese, C::kSerif, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiProportional},
    {S::kJapanese, C::kSans, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiProportional},
    {S::kJapanese, C::kFixedPitch, O::kTrueType, kWqy, {kZenHei, nullptr, nullptr, nullptr}, kZenHeiMono},
};

// Joins up to three path parts with '/' (null parts left out); false, with
// an empty path, when the result would not fit.
bool CopyPath(char* out, const char* a, const char* b, const char* c) {
  int n = c ? std::snprintf(out, kFacePathBytes, "%s/%s/%s", a, b, c)
          : b ? std::snprintf(out, kFacePathBytes, "%s/%s", a, b)
              : std::snprintf(out, kFacePathBytes, "%s", a);
  if (n < 0 || n >= kFacePathBytes) {
    out[0] = '\0';
    return false;
  }
  return true;
}

// The file's path when it is installed: beside the program first (a copy
// shipped with it), then in each system font folder.
bool Locate(const FaceFamily& family, const char* file, const char* programFolder, char* out) {
  if (programFolder[0] && CopyPath(out, programFolder, file, nullptr) && PortPathExists(out)) return true;
  for (int32_t i = 0; const char* folder = PortFontFolder(i); ++i)
    if (CopyPath(out, folder, family.folder, file) && PortPathExists(out)) return true;
  out[0] = '\0';
  return false;
}

bool Usable(const FaceFamily& f, S script, C faceClass, O outlines) {
  return f.script == script && f.faceClass == faceClass && (outlines == O::kAny || f.outlines == O::kTrueType);
}

// The first installed family of the class wins (its design and coverage
// matter more than an exact weight), with the asked variant or the nearest
// one it has: weight is kept before slant.
bool FindInClass(S script, C faceClass, const FaceRequest& r, const char* programFolder, FoundFace* found) {
  const int32_t wanted = (r.bold ? kBoldBit : 0) | (r.italic ? kItalicBit : 0);
  const int32_t nearer[] = {wanted, wanted & kBoldBit, wanted & kItalicBit, 0};
  for (const FaceFamily& f : kFamilies) {
    if (!Usable(f, script, faceClass, r.outlines)) continue;
    for (int32_t v : nearer) {
      if (!f.files[v] || !Locate(f, f.files[v], programFolder, found->path)) continue;
      found->faceIndex = f.faceIndex;
      found->boldMissing = r.bold && !(v & kBoldBit);
      found->italicMissing = r.italic && !(v & kItalicBit);
      return true;
    }
  }
  return false;
}

// Case-blind search for a key in a name.
bool Has(const char* name, const char* key) {
  size_t k = std::strlen(key);
  for (const char* p = name; *p; ++p) {
    size_t i = 0;
    while (i < k && p[i] &&
           std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(key[i])))
      ++i;
    if (i == k) return true;
  }
  return false;
}

bool HasAny(const char* name, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (Has(name, key)) return true;
  return false;
}

// Where a character the chosen face lacks is looked for, in this order,
// after the chosen face and before the UI font; docs/fonts.md holds the same
// table. A step of the text's own class takes the families of that class,
// the others the sans families.
struct FallbackStep {
  FaceScript script;
  bool ownClass;
};
constexpr FallbackStep kFallbackOrder[] = {
    {S::kLatin, true},     // Latin Extended, Greek, Cyrillic, Hebrew, Armenian, Georgian, symbols
    {S::kLatin, false},    // Arabic and Persian (DejaVu Sans), the widest symbol coverage
    {S::kHangul, true},    // Hangul, kana, the ideographs of KS X 1001
    {S::kHangul, false},
    {S::kChinese, true},   // every ideograph, kana, iteration marks, half-width forms
    {S::kChinese, false},
};

constexpr int32_t kClasses = 6;
constexpr int32_t kFallbackFaces = 32;

// The faces of the order for one class, weight and slant, found once (each
// costs a look in the font folders).
struct FallbackList {
  bool made = false;
  int32_t count = 0;
  FaceCoverage* faces[kFallbackFaces] = {};
};

FallbackList g_FallbackLists[kClasses][kVariants];
bool g_FallbackOn = true;
FaceDrawsProbe g_DrawsProbe = nullptr;

// A face of the order is only taken when the glyph engine draws it, so that
// text is never measured in a face it is not drawn in; the probe (installed
// by the program's font holder) tries each face once.
bool Drawable(FaceCoverage* face, uint16_t code) {
  if (!g_DrawsProbe) return true;
  int8_t known = FaceCoverageDrawable(face);
  if (known < 0) {
    const int probed = g_DrawsProbe(FaceCoveragePath(face), FaceCoverageIndex(face), code);
    if (probed < 0) return true;  // nothing to try it with yet
    FaceCoverageSetDrawable(face, probed != 0);
    known = int8_t(probed != 0);
  }
  return known == 1;
}

void AddFace(FallbackList* list, FaceCoverage* face) {
  if (!face || list->count == kFallbackFaces) return;
  for (int32_t i = 0; i < list->count; i++)
    if (list->faces[i] == face) return;
  list->faces[list->count++] = face;
}

void MakeFallbackList(FallbackList* list, C faceClass, int32_t wanted) {
  list->made = true;
  char programFolder[kFacePathBytes];
  CopyPath(programFolder, PortProgramFolder(), nullptr, nullptr);
  const int32_t nearer[] = {wanted, wanted & kBoldBit, wanted & kItalicBit, 0};
  char path[kFacePathBytes];
  for (const FallbackStep& step : kFallbackOrder) {
    const C stepClass = step.ownClass ? faceClass : C::kSans;
    if (!step.ownClass && faceClass == C::kSans) continue;  // the step before took them
    for (const FaceFamily& f : kFamilies) {
      // The glyph engine draws TrueType faces, of a collection the first.
      if (!Usable(f, step.script, stepClass, O::kTrueType) || f.faceIndex != 0) continue;
      for (int32_t v : nearer)
        if (f.files[v] && Locate(f, f.files[v], programFolder, path)) AddFace(list, FaceCoverageOf(path, f.faceIndex));
    }
  }
  if (const char* ui = UiFontFilePath()) AddFace(list, FaceCoverageOf(ui, 0));
}

}  // namespace

FaceCoverage* FindFallbackFace(FaceCoverage* chosen, FaceClass faceClass, bool bold, bool italic, uint16_t code) {
  if (chosen && (!g_FallbackOn || FaceCoverageMaps(chosen, code))) return chosen;
  const auto cls = int32_t(faceClass);
  const int32_t variant = (bold ? kBoldBit : 0) | (italic ? kItalicBit : 0);
  FallbackList* list = &g_FallbackLists[cls >= 0 && cls < kClasses ? cls : 0][variant];
  if (!list->made) MakeFallbackList(list, faceClass, variant);
  for (int32_t i = 0; i < list->count; i++)
    if (list->faces[i] != chosen && FaceCoverageMaps(list->faces[i], code) && Drawable(list->faces[i], code))
      return list->faces[i];
  return chosen;
}

FaceClass FaceClassOfFile(const char* path) {
  const char* slash = path ? std::strrchr(path, '/') : nullptr;
  const char* name = slash ? slash + 1 : path;
  if (!name) return C::kSans;
  // The first family listing the file: DejaVu Sans is a sans face before it
  // stands in for symbols.
  for (const FaceFamily& f : kFamilies)
    for (const char* file : f.files)
      if (file && std::strcmp(file, name) == 0) return f.faceClass;
  return C::kSans;
}

void FaceFallbackSwitch(bool on) { g_FallbackOn = on; }

void FaceFallbackSetProbe(FaceDrawsProbe probe) { g_DrawsProbe = probe; }

bool FindFace(const FaceRequest& request, FoundFace* found) {
  *found = FoundFace{};
  char programFolder[kFacePathBytes];
  CopyPath(programFolder, PortProgramFolder(), nullptr, nullptr);
  if (FindInClass(request.script, request.faceClass, request, programFolder, found)) return true;
  if (request.script != S::kLatin && FindInClass(S::kLatin, request.faceClass, request, programFolder, found))
    return true;
  if (request.faceClass != C::kSans && FindInClass(S::kLatin, C::kSans, request, programFolder, found)) return true;
  *found = FoundFace{};
  found->isUiFont = true;
  found->boldMissing = request.bold;
  found->italicMissing = request.italic;
  const char* ui = UiFontFilePath();
  return ui && CopyPath(found->path, ui, nullptr, nullptr);
}

bool FindUiBoldFace(bool italic, FoundFace* found) {
  FaceRequest r;
  r.faceClass = C::kSans;
  r.script = S::kHangul;
  r.bold = true;
  r.italic = italic;
  r.outlines = O::kTrueType;
  // A regular face put in its place would draw as the UI font does, in
  // another design.
  return FindFace(r, found) && found->path[0] && !found->isUiFont && found->faceIndex == 0 && !found->boldMissing;
}

uint16_t FaceScriptSample(FaceScript script) {
  switch (script) {
    case S::kHangul: return 0xAC00;    // GA
    case S::kChinese: return 0x4E2D;   // middle
    case S::kJapanese: return 0x3042;  // hiragana A
    case S::kLatin: break;
  }
  return 'A';
}

void FaceNameToUtf8(const uint16_t* name, int32_t count, char* out, int32_t capacity) {
  if (!out || capacity <= 0) return;
  int32_t n = 0;
  for (int32_t i = 0; name && (count < 0 || i < count) && name[i] && n + 4 < capacity; i++) {
    const uint16_t c = name[i];
    if (c < 0x80) {
      out[n++] = char(c);
    } else if (c < 0x800) {
      out[n++] = char(0xC0 | (c >> 6));
      out[n++] = char(0x80 | (c & 0x3F));
    } else {
      out[n++] = char(0xE0 | (c >> 12));
      out[n++] = char(0x80 | ((c >> 6) & 0x3F));
      out[n++] = char(0x80 | (c & 0x3F));
    }
  }
  out[n] = 0;
}

bool FaceRequestFromName(const char* name, FaceRequest* request) {
  if (!name || !*name) return false;
  if (HasAny(name, {"Bold", "Black", "Heavy", "Demi", "Semibold", "Extrabold", "Ultrabold", "Fett"}))
    request->bold = true;
  if (HasAny(name, {"Italic", "Oblique", "Slanted", "Kursiv", "Inclined"})) request->italic = true;

  if (HasAny(name, {"Batang", "Gulim", "Dotum", "Gungsuh", "Malgun", "Nanum", "Myeongjo", "Myungjo", "HYGoThic",
                    "HYMyeongJo", "HYSinMyeongJo", "HYGothic", "Headline"}))
    request->script = S::kHangul;
  else if (HasAny(name, {"Mincho", "Ryumin", "GothicBBB", "Heisei", "Kozuka", "Kozmin", "Kozgo", "Meiryo",
                         "Hiragino", "MS-Gothic", "MS Gothic", "MS-PGothic", "MSGothic", "MS PGothic", "Osaka",
                         "IPAex", "IPAMincho", "IPAGothic", "Yu Gothic", "YuGothic", "YuMincho"}))
    request->script = S::kJapanese;
  else if (HasAny(name, {"SimSun", "SimHei", "NSimSun", "STSong", "STHeiti", "STKaiti", "STFangsong", "MingLiU",
                         "PMingLiU", "MSung", "MHei", "AdobeSong", "AdobeHeiti", "AdobeMing", "KaiTi", "FangSong",
                         "Microsoft YaHei", "MicrosoftYaHei", "WenQuanYi", "DFKai"}))
    request->script = S::kChinese;

  C c;
  if (HasAny(name, {"Dingbat"})) c = C::kDingbats;
  else if (HasAny(name, {"HeiseiMin", "Mincho", "Myeongjo", "Myungjo", "Batang", "Song", "Ming"}) &&
           !HasAny(name, {"BatangChe", "MS-Mincho", "MS Mincho", "NSimSun"}))
    c = C::kSerif;
  else if (HasAny(name, {"Symbol", "Wingding", "Webding", "Marlett", "MT-Extra", "MTExtra", "CMSY", "CMEX", "MSAM",
                         "MSBM", "Math"}))
    c = C::kSymbol;
  else if (HasAny(name, {"Courier", "Consol", "Typewriter", "Fixed", "Coding", "CMTT", "Menlo", "Inconsolata",
                         "Cousine", "Lucida Console", "LucidaConsole", "GulimChe", "DotumChe", "BatangChe",
                         "GungsuhChe", "MS-Gothic", "MS Gothic", "MSGothic", "MS-Mincho", "MS Mincho", "NSimSun"}) ||
           (Has(name, "Mono") && !Has(name, "Monotype")))
    c = C::kFixedPitch;
  else if (HasAny(name, {"Verdana", "Tahoma", "DejaVu Sans", "DejaVuSans", "Bitstream Vera"}))
    c = C::kWideSans;
  else if (HasAny(name, {"Sans", "Helvetica", "Arial", "Calibri", "Gothic", "Dotum", "Gulim",
                         "Malgun", "Segoe", "Trebuchet", "Frutiger", "Univers", "Futura", "Gill", "Franklin", "Hei",
                         "Candara", "Corbel", "Myriad", "Roboto", "Carlito", "Arimo", "Geneva", "Lucida Grande",
                         "Avenir", "Optima", "Noto Sans", "YaHei", "Meiryo", "CMSS", "Liberation Sans"}))
    c = C::kSans;
  else if (HasAny(name, {"Times", "Roman", "Serif", "Georgia", "Garamond", "Book", "Batang", "Myeongjo", "Myungjo",
                         "Gungsuh", "Mincho", "Ryumin", "Song", "Ming", "Palatino", "Century", "Cambria",
                         "Minion", "Baskerville", "Constantia", "Goudy", "Tinos", "Charter", "Utopia", "CMR", "CMMI",
                         "CMBX", "CMTI", "SFRM", "LMRoman", "Caslon", "Bodoni", "Didot", "Kai", "Fang"}))
    c = C::kSerif;
  else
    return false;
  request->faceClass = c;
  return true;
}
