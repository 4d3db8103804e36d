/*
 * Turns a font name from a document into one of the kStandardFonts entries, then looks up glyph
 * widths in the entry found. The name is stripped of its subset tag, split into family and style,
 * matched against the aliases and rebuilt as a standard name. Nothing is allocated for the caller:
 * the pointer returned refers to the static table.
 */
#include "pdf/render/pdf_standard_widths.h"

#include <cstring>
#include <string>

namespace {

#include "pdf/render/pdf_standard_widths.inc"

constexpr int32_t kMaxName = 128;
constexpr int32_t kSubsetTagLength = 6;

struct Alias {
  const char* family;    // lower case, no spaces
  const char* standard;  // family of the standard font
};
const Alias kAliases[] = {
    {"helvetica", "Helvetica"}, {"arial", "Helvetica"},     {"arialmt", "Helvetica"},
    {"times", "Times"},         {"timesroman", "Times"},    {"timesnewroman", "Times"},
    {"timesnewromanps", "Times"}, {"timesnewromanpsmt", "Times"}, {"courier", "Courier"},
    {"couriernew", "Courier"},  {"couriernewps", "Courier"}, {"couriernewpsmt", "Courier"},
    {"symbol", "Symbol"},       {"symbolmt", "Symbol"},      {"zapfdingbats", "ZapfDingbats"},
};

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

const PdfStandardFont* PdfStandardFontFind(const char* baseName, int32_t length) {
  if (!baseName || length <= 0 || length > kMaxName) return nullptr;
  std::string name(baseName, size_t(length));
  // "ABCDEF+Name": a subset's tag says nothing of the face.
  if (name.size() > size_t(kSubsetTagLength) && name[size_t(kSubsetTagLength)] == '+') {
    // Six capitals are required, so "ABCDEF+Arial" loses seven characters while "Abcdef+Arial"
    // stays whole and matches no alias.
    bool tag = true;
    for (int32_t i = 0; i < kSubsetTagLength; ++i) tag = tag && name[size_t(i)] >= 'A' && name[size_t(i)] <= 'Z';
    if (tag) name.erase(0, size_t(kSubsetTagLength) + 1);
  }
  std::string family, style;
  // The first comma or hyphen ends the family: "TimesNewRoman,BoldItalic" gives key
  // "timesnewroman" and style "BoldItalic", hence "Times-BoldItalic". Without a separator the
  // style stays empty.
  size_t cut = name.find_first_of(",-");
  family = name.substr(0, cut);
  if (cut != std::string::npos) style = name.substr(cut + 1);
  std::string key;
  for (char c : family)
    if (c != ' ') key += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const char* standard = nullptr;
  for (const Alias& a : kAliases)
    if (key == a.family) standard = a.standard;
  if (!standard) return nullptr;
  std::string lower;
  for (char c : style) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  bool bold = Has(lower, "bold") || Has(lower, "black") || Has(lower, "heavy");
  bool italic = Has(lower, "italic") || Has(lower, "oblique");
  std::string full = standard;
  // These two take no style suffix, so any bold or italic asked for is dropped.
  if (full == "Symbol" || full == "ZapfDingbats") {
  } else if (full == "Times") {
    full += bold && italic ? "-BoldItalic" : bold ? "-Bold" : italic ? "-Italic" : "-Roman";
  } else {
    // The slanted Helvetica and Courier faces are named Oblique, and their regular faces have no
    // suffix.
    full += bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
  }
  for (const PdfStandardFont& f : kStandardFonts)
    if (full == f.name) return &f;
  return nullptr;
}

int32_t PdfStandardFontWidth(const PdfStandardFont* font, const char* glyphName) {
  if (!font || !glyphName) return -1;
  // The binary search relies on the widths being in ascending strcmp order; an empty table gives
  // hi = -1 and skips the loop.
  int32_t lo = 0, hi = font->count - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = std::strcmp(font->widths[mid].name, glyphName);
    if (c == 0) return font->widths[mid].width;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}
