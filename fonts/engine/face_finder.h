#pragma once
// The one place that chooses an installed face for text whose own font the
// viewer lacks: a class (serif, sans, fixed-pitch, symbol, dingbats), a
// weight and slant and a script go in, the path of a face file comes out.
// The table of faces is in docs/fonts.md.
#include <cstdint>

enum class FaceClass : uint8_t { kSerif, kSans, kFixedPitch, kSymbol, kDingbats };

enum class FaceScript : uint8_t { kLatin, kHangul, kChinese, kJapanese };

// The outlines the caller can draw: the engine's own glyph engine reads
// TrueType only; a FreeType caller also reads CFF (OpenType) faces, which
// lets the standard PDF fonts take the faces their widths were measured on.
enum class FaceOutlines : uint8_t { kTrueType, kAny };

struct FaceRequest {
  FaceClass faceClass = FaceClass::kSans;
  bool bold = false;
  bool italic = false;
  FaceScript script = FaceScript::kLatin;
  FaceOutlines outlines = FaceOutlines::kTrueType;
};

constexpr int32_t kFacePathBytes = 1024;

struct FoundFace {
  char path[kFacePathBytes];
  int32_t faceIndex;      // the member of a collection file (.ttc), else 0
  bool boldMissing;       // bold was asked for and the face is not bold
  bool italicMissing;     // italic was asked for and the face is upright
  bool isUiFont;          // nothing of the class is installed
};

// Fills `found` with the first installed face for the request: the faces of
// its script and class, then its class in Latin faces (a script's own faces
// come first, Latin ones still draw its Latin text), else the UI font.
// False, with an empty path, when not even the UI font is known.
bool FindFace(const FaceRequest& request, FoundFace* found);

// A character every face of the script draws (a Latin capital, a Hangul
// syllable, an ideograph, a kana), to try a face with.
uint16_t FaceScriptSample(FaceScript script);

// The class, weight, slant and script that a font name implies ("Times-
// BoldItalic", "Arial,Bold", "Courier New", "NanumMyeongjo", "MS-Mincho").
// Weight, slant and script are set from what the name says and left alone
// otherwise; the class is set and true returned only when the name shows it.
bool FaceRequestFromName(const char* name, FaceRequest* request);

// A UTF-16 font name (count units, or up to its NUL when count < 0) as the
// UTF-8 the finder reads, always terminated; units that do not fit are
// dropped.
void FaceNameToUtf8(const uint16_t* name, int32_t count, char* out, int32_t capacity);
