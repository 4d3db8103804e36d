// Device font names and text styles of collected text: each PDF font is
// mapped to the name of a font the viewer has, and each combination of
// name, size, colour, bold and italic is one text style of the document.
#include <cmath>
#include <cstring>

#include "graphics/text/cp949.h"
#include "pagemodel/document/document.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_font.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_text_collect.h"

namespace {

// The key is matched by plain, case-sensitive substring search, so a subset prefix does not
// matter: "ABCDEF+GulimChe" still finds "GulimChe", and finds it before the shorter "Gulim".
struct FontNameRow {
  const char* key;
  // ASCII and double-byte characters may be mixed. A literal is split where a hex escape would
  // otherwise swallow the next letter, as in "\xAD" "B".
  const char* deviceName;  // code page 949 bytes
};

// Searched in order for the first key that occurs in the base name; a key
// that contains another key comes first.
const FontNameRow kFontNames[] = {
    {"Times", "Times New Roman"},
    {"EuroBatang", "Euro Batang"},
    {"EuroDotum", "Euro Dotum"},
    {"EuroGulim", "Euro Gulim"},
    {"EuroGungso", "Euro Gungso"},
    {"Batang", "\xB9\xD9\xC5\xC1"},
    {"GulimChe", "\xB1\xBC\xB8\xB2\xC3\xBC"},
    {"NewGulim", "\xBB\xF5\xB1\xBC\xB8\xB2"},
    {"Gulim", "\xB1\xBC\xB8\xB2"},
    {"GungsuhChe", "\xB1\xC3\xBC\xAD\xC3\xBC"},
    {"Gungsuh", "\xB1\xC3\xBC\xAD"},
    {"DotumChe", "\xB5\xB8\xBF\xF2\xC3\xBC"},
    {"Dotum", "\xB5\xB8\xBF\xF2"},
    {"HYShortSamul-Light", "\xBB\xF9\xB9\xB0\xC3\xBC"},
    {"HYSooN-MyeongJo", "\xBC\xF8\xB8\xED\xC1\xB6"},
    {"HYSinGraphic-Medium", "\xBD\xC5\xB1\xD7\xB7\xA1\xC7\xC8"},
    {"HYPosT-Light", "\xBF\xB1\xBC\xAD\xC3\xBC"},
    {"HYYeatGul-Medium", "\xBF\xBE\xC3\xBC"},
    {"HYhaeseo", "\xC7\xD1\xBE\xE7\xC7\xD8\xBC\xAD"},
    {"HYGoThic-Extra", "\xB0\xDF\xB0\xED\xB5\xF1"},
    {"HYMyeongJp-Extra", "\xB0\xDF\xB8\xED\xC1\xB6"},
    {"H2hdrM", "HY\xC7\xEC\xB5\xE5\xB6\xF3\xC0\xCEM"},
    {"H2wulL", "HY\xBF\xEF\xB8\xAA\xB5\xB5L"},
    {"HYgtrE", "HY\xB0\xDF\xB0\xED\xB5\xF1"},
    {"HYmjrE", "HY\xB0\xDF\xB8\xED\xC1\xB6"},
    {"HYgsrB", "HY\xB1\xC3\xBC\xAD"},
    {"H2gsrB", "HY\xB1\xC3\xBC\xAD" "B"},
    {"HYgprM", "HY\xB1\xD7\xB7\xA1\xC7\xC8"},
    {"H2gprM", "HY\xB1\xD7\xB7\xA1\xC7\xC8M"},
    {"HYmprL", "HY\xB8\xF1\xC6\xC7L"},
    {"HYbsrB", "HY\xB9\xE9\xBC\xDB" "B"},
    {"H2bulL", "HY\xBA\xCE\xC8\xB0L"},
    {"HYsnrL", "HY\xBC\xBE\xBD\xBAL"},
    {"H2mjsM", "HY\xBD\xC5\xB8\xED\xC1\xB6"},
    {"H2sa1M", "HY\xBE\xE8\xC0\xBA\xBB\xF9\xB9\xB0M"},
    {"H2porL", "HY\xBF\xB1\xBC\xADL"},
    {"HYporM", "HY\xBF\xB1\xBC\xADM"},
    {"H2gtrM", "HY\xC1\xDF\xB0\xED\xB5\xF1"},
    {"HYcysM", "HY\xC5\xA9\xB8\xAE\xBD\xBA\xC5\xBBM"},
    {"HYHaeSo-Medium-HanjaA", "HY\xC7\xD8\xBC\xADM\xC8\xAE\xC0\xE5" "1"},
    {"HYHaeSo-Medium-HanjaB", "HY\xBF\xB1\xBC\xADM\xC8\xAE\xC0\xE5" "2"},
    {"HYHaeSo-Medium-HanjaC", "HY\xBF\xB1\xBC\xADM\xC8\xAE\xC0\xE5" "3"},
    {"HYHaeSo-Medium", "HY\xC7\xD8\xBC\xADM"},
    {"SinMyungJoChe", "\xBD\xC5\xB8\xED\xC1\xB6\xC3\xBC"},
    {"SinMyungJoakja", "\xBD\xC5\xB8\xED\xC1\xB6\xBE\xE0\xC0\xDA"},
    {"SinMyungJo", "\xBD\xC5\xB8\xED\xC1\xB6"},
    {"YDI-Gothic", "\xC0\xB1\xB5\xF0\xC0\xDA\xC0\xCE\xB0\xED\xB5\xF1"},
    {"YDI-Myungjo", "\xC0\xB1\xB5\xF0\xC0\xDA\xC0\xCE\xB8\xED\xC1\xB6"},
    {"YDI-WebG", "\xC0\xB1\xB5\xF0\xC0\xDA\xC0\xCE\xC0\xA5\xB0\xED\xB5\xF1"},
    {"YDI-WebM", "\xC0\xB1\xB5\xF0\xC0\xDA\xC0\xCE\xC0\xA5\xB8\xED\xC1\xB6"},
    {"HeadLine-Bold", "\xC7\xEC\xB5\xE5\xB6\xF3\xC0\xCE"},
    {"X9B0090BD", "\xC8\xC6\xB9\xCE\xC0\xCF\xBA\xBB\xBE\xEEsJIS"},
    {"MagicR-HM", "\xC8\xDE\xB8\xD5\xB8\xC5\xC1\xF7\xC3\xBC"},
    {"YetR-HM", "\xC8\xDE\xB8\xD5\xBF\xBE\xC3\xBC"},
    {"MDGaesung", "MD\xB0\xB3\xBC\xBA\xC3\xBC"},
    {"MDSol", "MD\xBC\xD6\xC3\xBC"},
    {"MDAlong", "MD\xBE\xC6\xB7\xD5\xC3\xBC"},
    {"MDArt", "MD\xBE\xC6\xC6\xAE\xC3\xBC"},
    {"MDEasop", "MD\xC0\xCC\xBC\xD9\xC3\xBC"},
    {"MS-Gothic", "MSGothic"},
    {"MS-Mincho", "MS-Mincho"},
    {"Helvetica", "Arial"},
    {"Arial-Black", "Arial Black"},
    {"ArialNarrow", "Arial Narrow"},
    {"Arial", "Arial"},
    {"BookAntiqua", "Book Antiqua"},
    {"BookmanOldStyle", "Bookman Old Style"},
    {"CenturyGothic", "Century Gothic"},
    {"ComicSansMS", "Comic Sans MS"},
    {"Courier", "Courier New"},
    {"Fences", "Fences"},
    {"FranklinGothic-Medium", "Franklin Gothic Medium"},
    {"LucidaConsole", "Lucida Console"},
    {"LucidaSansUnicode", "Lucida Sans Unicode"},
    {"HandySymbol", "Handy Symbol"},
    {"MicrosoftSansSerif", "Microsoft Sans Serif"},
    {"MonotypeCorsiva", "Monotype Corsiva"},
    {"MSOutlook", "MS Outlook"},
    {"MT-Extra", "MT Extra"},
    {"Symbol", "Symbol"},
    {"TrebuchetMS", "Trebuchet MS"},
    {"Wingdings2", "Wingdings 2"},
    {"Wingdings3", "Wingdings 3"},
    {"Wingdings-Regular", "Wingdings"},
    {"Wingdings", "Wingdings"},
    {"Marlett", "Marlett"},
    {"PalatinoLinotype", "Palatino Linotype"},
    {"Webdings", "Webdings"},
};

constexpr char kSerifFallback[] = "Times New Roman";
constexpr char kSansFallback[] = "Arial";
constexpr char kNoBaseName[] = "Times";
constexpr int32_t kStyleNameUnits = 32;
constexpr int32_t kBoldWeight = 700;
constexpr double kTwipsPerPoint = 20;
// In twips: 150 is 7.5 points.
constexpr int32_t kUnitSizeLimit = 150;
constexpr double kPixelToPoint = 2.0 / 3.0;
constexpr double kPixelRounding = 0.45;
// In twips as well: composite fonts above 12 points lose half a point.
constexpr int32_t kCidSizeLimit = 240;
constexpr int32_t kCidSizeReduction = 10;
constexpr double kPointSizeLimit = 100;
constexpr uint16_t kFullScale = 100;
constexpr double kByteScale = 255;

// The negated test sends NaN to 0 along with zero and negative values. The upper bound is checked
// before the cast because converting an out-of-range double to an integer is undefined.
uint16_t Saturate16(double v) {
  if (!(v > 0)) return 0;
  return v >= 65535 ? 65535 : uint16_t(v);
}

// Never returns null. A missing font or base name is searched as "Times", which hits the first
// row, so the descriptor flags decide only for a base name that matches no key.
const char* DeviceName(const PdfFont* font) {
  const char* name = font && font->baseName ? font->baseName->buffer : kNoBaseName;
  for (const FontNameRow& row : kFontNames)
    if (std::strstr(name, row.key)) return row.deviceName;
  // No known family: a descriptor that says sans-serif gets a sans-serif face.
  if (font && !(font->flags & kPdfFontSerif)) return kSansFallback;
  return kSerifFallback;
}

// The size stored in the text style. Font size 1 means the real size sits in the text matrix, so
// that case is worked out separately.
uint16_t StyleSize(const PdfTextCollector* c, const PdfGraphicsState* s) {
  double f = s->fontSize;
  if (f == 1) {
    // Vertical scale in twips: a matrix entry of 6 gives 120 and is used directly. Zero, or
    // anything above 150, falls through to the collector's own size.
    double first = std::trunc(std::fabs(kTwipsPerPoint * s->textMatrix[3]));
    if (first >= 1 && first <= kUnitSizeLimit) return Saturate16(first);
    // A collector size of 20 gives 13.33 + 0.45 = 13.78 points, or 275 twips after truncation; a
    // composite font then gets 265.
    double size = std::trunc((c->fontSize * kPixelToPoint + kPixelRounding) * kTwipsPerPoint);
    if (s->font && s->font->IsCidFont() && size > kCidSizeLimit) size -= kCidSizeReduction;
    return Saturate16(size);
  }
  // Below 100 the size counts as points, so 12 becomes 240, and -12 does too because the sign is
  // dropped. From 100 up the number is taken without the factor 20.
  if (f < kPointSizeLimit) return Saturate16(std::trunc(std::fabs(f * kTwipsPerPoint)));
  return Saturate16(std::trunc(std::fabs(f)));
}

// Packs the fill colour with red in the low byte. The colour space converts the components only
// when one is set and the fill opacity is not zero; otherwise the first three components are used
// as red, green and blue directly.
uint32_t StyleColour(const PdfGraphicsState* s) {
  double r, g, b;
  if (s->fillOpacity != 0 && s->fillColorSpace) {
    PdfRgb rgb;
    s->fillColorSpace->GetRgb(&s->fillColor, &rgb);
    r = rgb.r;
    g = rgb.g;
    b = rgb.b;
  } else {
    r = s->fillColor.c[0];
    g = s->fillColor.c[1];
    b = s->fillColor.c[2];
  }
  // Clamps to 0..255 and truncates, so 0.5 gives 127; NaN gives 0.
  auto byte = [](double v) -> uint32_t {
    double x = v * kByteScale;
    return !(x > 0) ? 0 : x >= kByteScale ? 255 : uint32_t(x);
  };
  // Red 1, green 0.5, blue 0 packs to 0x007FFF; bits 24 to 31 stay clear.
  return byte(r) | byte(g) << 8 | byte(b) << 16;
}

}  // namespace

// Sets the collector's current style from the graphics state, adding a text style to the document
// when none matches. With separate pages, the collector's own document takes the place of the one
// passed in. Without a document the collector's style stays as it was.
void PdfTextMapFontName(PdfTextCollector* c, PdfGraphicsState* s, PageModelDocument* doc) {
  if (c->separatePages && c->document) doc = c->document;
  if (!doc) return;
  const PdfFont* font = s->font;
  // Only the descriptor's weight counts here. It is 0 when not given, so such a font is not bold,
  // whatever its force-bold flag or stem width.
  uint8_t bold = font && font->weight >= kBoldWeight ? 1 : 0;
  // The value is 0 or 0x40, not 0 or 1; the mask comes before the cast, so the higher flag bits
  // cannot leak in.
  uint8_t italic = font ? uint8_t(font->flags & kPdfFontItalic) : 0;
  uint16_t name[kStyleNameUnits] = {};
  const char* device = DeviceName(font);
  // The mapped names are code page 949 bytes; styles name faces in UTF-16
  // (through the tables themselves: the names are ours, not the file's).
  const auto* bytes = reinterpret_cast<const uint8_t*>(device);
  // i counts bytes and n counts UTF-16 units: the four bytes B9 D9 C5 C1 give two units. Testing
  // bytes[i + 1] first keeps a lone last byte from being paired with the terminator.
  for (int32_t i = 0, n = 0; bytes[i] && n < kStyleNameUnits; ++n) {
    if (bytes[i + 1] && Cp949IsDoubleByte(bytes[i], bytes[i + 1])) {
      uint16_t unit = Cp949TableToUnicode(uint16_t(bytes[i] << 8 | bytes[i + 1]));
      // A pair without a mapping gets a substitute, since a 0 unit would look like the end of the
      // name.
      name[n] = unit ? unit : kCp949MissingUnicode;
      i += 2;
    } else {
      name[n] = bytes[i++];
    }
  }
  // The name is part of the match: two fonts of one size and colour keep
  // their own faces.
  bool first = DocTextStyleCount(doc) == 0;
  int32_t index = 0;
  // The ink flag travels inside the colour value, so it takes part in the style lookup.
  uint32_t colour = StyleColour(s) | (c->inkElsewhere ? kTextColourInkElsewhere : 0);
  DocFindOrAddTextStyle(doc, &index, StyleSize(c, s), bold, italic, 0, 0, 0, name, colour, 0, kFullScale);
  // Must come before the cast below: -1 would otherwise turn into style 65535.
  if (index < 0) index = 0;
  c->style = uint16_t(index);
  // Only the call that found the document without styles sets the word style. That is why the
  // count is taken before the lookup, which may add one.
  if (first) c->wordStyle = c->style;
}
