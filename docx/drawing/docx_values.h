#pragma once
// The texts the reader meets again and again in attributes, turned into the
// numbers of the document tree: list label kinds, colours, dark colours and
// shadings, VML dashes, compound lines and arrow heads, border lines, the
// grey or pattern of a cell shading, and picture types by file extension.
// Free functions without state, so every handler maps a text the same way.
#include <cstdint>

// Colours are 0x00BBGGRR; this value stands for "auto".
constexpr uint32_t kDocxColorAuto = 0xFF000000u;

// w:shd of a table cell; zero-terminated texts, empty when absent.
struct ShadingSpec {
  char pattern[31];
  char color[11];
  char fill[11];
};

// A border element's attributes; size in eighths of a point.
struct BorderSpec {
  char style[31];
  char color[11];
  int32_t size;
  int32_t space;
};

// A table cell's border line in the document tree.
struct BorderLine {
  uint32_t color;
  uint8_t dash;
  uint8_t compound;
  int32_t width;  // twips; -1 no line
};

// The grey or pattern that paints a shaded cell.
struct ShadingFill {
  uint32_t color;        // 0x00BBGGRR
  uint32_t secondColor;  // 0x00BBGGRR
  uint8_t kind;          // 1 solid, 2 pattern
  uint8_t pattern;       // pattern number with kind 2
  uint8_t alpha;         // 255 opaque
};

// Copies text into a fixed field of capacity bytes (terminator included),
// cut on a whole UTF-8 character; null gives the empty text.
void DocxCopyBounded(char* out, uint32_t capacity, const char* text);

int32_t DocxListFormatKind(const char* numFmt);
uint32_t DocxColorFromName(const char* text);
// value is 0xRRGGBB as read from hexadecimal text.
int DocxIsDarkColor(uint32_t value);
int DocxIsDarkShading(const ShadingSpec* shading);
uint8_t DocxDashStyle(const char* name);
uint8_t DocxCompoundStyle(const char* name);
uint8_t DocxArrowHead(const char* name);
// 1, or 0 when either is missing.
int DocxBorderLine(const BorderSpec* border, BorderLine* line);
// The fill of a shaded cell (the rectangle shape's fill of the drawing layer).
void DocxShadingFill(const ShadingSpec* shading, ShadingFill* out);
// By the text after the first '.' of a picture's target.
int32_t DocxPictureType(const char* target);

class AutoShape;

// Adjust value index (0-9) of the shape; 0 and other indexes are ignored.
void DocxSetAdjustValue(int32_t value, int32_t index, AutoShape* shape);
// A new rectangle shape (owned by the caller) that paints a shaded cell:
// no line, the fill of DocxShadingFill. Null without memory.
AutoShape* DocxShadingToAutoShape(const ShadingSpec* shading);
