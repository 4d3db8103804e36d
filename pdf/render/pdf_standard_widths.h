#pragma once
// Advance widths of the 14 standard fonts, for text whose font gives no
// "Widths": measured by any other face, such text runs past its column.
#include <cstdint>

struct PdfStandardWidth {
  const char* name;
  int32_t width;  // 1/1000 em
};
struct PdfStandardFont {
  const char* name;
  const PdfStandardWidth* widths;
  int32_t count;
  // The font's own encoding where it is not StandardEncoding (Symbol and
  // ZapfDingbats): 256 glyph names, null where none; else null.
  const char* const* builtInEncoding;
};

// The standard font a base-font name stands for (a subset tag, spaces and
// the usual aliases such as Arial, TimesNewRoman and CourierNew, with
// ",Bold" or "-BoldItalic" styles, are understood); null for other names.
const PdfStandardFont* PdfStandardFontFind(const char* baseName, int32_t length);
// The glyph's width in 1/1000 em; -1 when the font has no such glyph.
int32_t PdfStandardFontWidth(const PdfStandardFont* font, const char* glyphName);
