// Text and number forms of SpreadsheetML values: UTF-8 texts, cell
// references and hexadecimal colours.
#include <cctype>
#include <cstring>

#include "ooxml/core/oox_text.h"

#include "runtime/text/string_utf8.h"
#include "sheet/xlsx/xlsx_workbook.h"

void XlsxStrAppendEscapedUtf8(EngineString* out, const char* text) {
  if (!text || !std::strstr(text, "_x")) {
    StrAppendUtf8(out, text);
    return;
  }
  // Characters XML cannot hold are written "_xHHHH_" (four hex digits);
  // "_x005F_" escapes the underscore itself.
  const char* run = text;
  for (const char* p = text; *p;) {
    if (p[0] == '_' && p[1] == 'x' && std::strlen(p) >= 7 && p[6] == '_') {
      char digits[5] = {p[2], p[3], p[4], p[5], 0};
      bool hex = true;
      for (int i = 0; i < 4; i++) hex = hex && std::isxdigit(static_cast<unsigned char>(digits[i]));
      if (hex) {
        if (p > run) {
          OoxText piece(run, uint32_t(p - run));
          StrAppendUtf8(out, piece.Data());
        }
        StrAppendChar(out, uint16_t(HexToInt(digits)));
        p += 7;
        run = p;
        continue;
      }
    }
    ++p;
  }
  StrAppendUtf8(out, run);
}

int32_t XlsxColumnFromRef(const char* ref) {
  if (!ref) return 0;
  int64_t column = 0;
  for (; *ref >= 'A' && *ref <= 'Z'; ++ref) {
    column = column * 26 + (*ref - 'A' + 1);
    // Past every sheet's columns: the reference names no real cell.
    if (column > 0x7FFFFFF) return 0x7FFFFFF;
  }
  return column > 0 ? int32_t(column - 1) : 0;
}

uint32_t HexToInt(const char* text) {
  if (!text) return 0;
  uint32_t value = 0;
  for (; *text; ++text) {
    char ch = *text;
    uint32_t digit;
    if (ch >= '0' && ch <= '9')
      digit = uint32_t(ch - '0');
    else if (ch >= 'A' && ch <= 'F')
      digit = uint32_t(ch - 'A' + 10);
    else if (ch >= 'a' && ch <= 'f')
      digit = uint32_t(ch - 'a' + 10);
    else
      return 0;
    value = value << 4 | digit;
  }
  return value;
}
