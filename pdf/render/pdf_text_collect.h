#pragma once
// The text collector: characters that the page-model device does not draw
// as glyph bitmaps become words while the page runs; before every path,
// picture or clip record and at the end of the page the words are joined
// into lines (pdf_text_lines.cpp) and written as '7' text blocks
// (pdf_text_block.cpp) in the order the page showed them.
#include <cstdint>

class PdfFont;
struct PdfGraphicsState;
class PageModelDocument;
class PageModelPage;

// Per font and horizontal stretch on a page.
struct PdfTextFontInfo {
  PdfFont* font;
  double stretch;
  double spaceFactor;   // word-gap threshold, a multiple of the font size
  double columnFactor;
};

struct PdfTextWord {
  double left, right, top, bottom, base;  // device pixels, y downward
  uint32_t* chars;
  double* edges;  // right edge of each character
  int32_t count;
  int32_t capacity;
  int32_t contentPos;     // the collector's character position at the start
  int32_t contentLength;  // characters of the content covered, spaces included
  uint16_t style;
  PdfTextFontInfo* info;
  double size;
  int32_t spaceAfter;
  PdfTextWord* next;
};

struct PdfTextLine {
  double left, right, top, bottom, base;
  PdfTextFontInfo* info;
  double size;
  uint16_t style;
  PdfTextWord* first;
  PdfTextWord* last;
  int32_t charCount;
  uint32_t* chars;
  double* edges;
  PdfTextLine* next;
};

struct PdfTextCollector {
  int32_t rawOrder;
  double pageWidth, pageHeight;
  PdfTextWord* word;  // open word, or null
  int32_t charPos;
  PdfTextFontInfo* info;
  double fontSize;
  int32_t openStrings;
  int32_t tinyCount;
  PdfTextWord* firstWord;
  PdfTextWord* lastWord;
  PdfTextLine* lines;
  PdfTextFontInfo** infos;
  int32_t infoCount;
  int32_t infoCapacity;
  PageModelDocument* document;
  int32_t separatePages;
  uint16_t style;      // text style of the current font
  uint16_t wordStyle;  // the document's first style
  int32_t inkElsewhere;  // 1: the device draws the current text as glyphs
};

PdfTextCollector* PdfTextCollectorCreate(int32_t rawOrder, PageModelDocument* document, int32_t separatePages);
void PdfTextCollectorDestroy(PdfTextCollector* c);
void PdfTextCollectorStartPage(PdfTextCollector* c, const PdfGraphicsState* state);
void PdfTextCollectorClear(PdfTextCollector* c);
void PdfTextCollectorUpdateFont(PdfTextCollector* c, PdfGraphicsState* state, PageModelDocument* document);
void PdfTextCollectorBeginWord(PdfTextCollector* c, const PdfGraphicsState* state, double x, double y);
void PdfTextCollectorEndWord(PdfTextCollector* c);
void PdfTextCollectorAddChar(PdfTextCollector* c, const PdfGraphicsState* state, double x, double y, double dx,
                             double dy, double originX, double originY, uint32_t code, const uint32_t* unicode,
                             int32_t unicodeCount, int32_t deviceCoordinates);
// Marks the characters that follow as drawn by the device's glyphs (their
// text style then says so) or not; a change starts a new word.
void PdfTextCollectorSetInkElsewhere(PdfTextCollector* c, PdfGraphicsState* state, PageModelDocument* document,
                                     bool on);
// Whether any word was collected.
bool PdfTextCollectorHasWords(const PdfTextCollector* c);

// Joins the words into the line list (pdf_text_lines.cpp).
void PdfTextCollectorCoalesce(PdfTextCollector* c, int32_t flag);
// Fits a word onto a line: the base-line distance (the gap in *gap), or
// -1 when it does not belong there.
double PdfTextLineFit(const PdfTextLine* line, const PdfTextWord* word, double* gap);
// Writes the lines as '7' records and sets the page's size
// (pdf_text_block.cpp); 1.
int32_t PdfTextCollectorWriteRecords(PdfTextCollector* c, PageModelDocument* document, PageModelPage* page,
                                     int32_t flag);
// Finds or adds the text style of the state's font (pdf_font_name_map.cpp).
void PdfTextMapFontName(PdfTextCollector* c, PdfGraphicsState* state, PageModelDocument* document);

void PdfTextWordFree(PdfTextWord* w);
