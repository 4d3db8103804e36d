#pragma once
// Text frames broken into line objects and measured through a canvas
// without a target bitmap. Positions are twips; fonts are measured at their
// size in points and pixel widths become twips x 20.
#include <cstdint>

#include "graphics/canvas/canvas.h"
#include "slides/model/slide_model.h"
#include "slides/model/text_frame.h"

// Largest font size in points measured and written (its twips fit the
// text style's 16-bit size).
constexpr int32_t kQbMaxFontPoints = 3000;
int32_t QbClampPoints(int32_t points);
// The size in points a format's characters are measured and drawn in: a
// raised or lowered format (superscript, subscript) at kQbShiftedSizePercent
// of its size, as the reference draws them; its line keeps the full size.
constexpr int32_t kQbShiftedSizePercent = 58;
int32_t QbDrawnPoints(const QbTextStyle* format);
// How far above the line's baseline the format's baseline lies, in twips
// (negative below it): its percentage of the full size.
int32_t QbBaselineRiseTwips(const QbTextStyle* format);

// One measuring canvas; the font is selected again only when the format
// index changes.
class QbMeasure {
 public:
  QbMeasure() = default;
  ~QbMeasure();
  QbMeasure(const QbMeasure&) = delete;
  QbMeasure& operator=(const QbMeasure&) = delete;

  void Select(int32_t formatIndex);
  // Absolute width of c in the format's font x 20; "W" when c measures 0.
  int32_t CharWidthTwips(int32_t formatIndex, uint16_t c);
  // Font size in pixels x 20.
  int32_t FontHeightTwips(int32_t formatIndex);
  // Width of c in the form it is drawn in, joined with its neighbours in
  // the line (marks and the lam of a lam-alef measure 0).
  int32_t ShapedWidthTwips(const QbParagraph* line, int32_t index);

  Canvas canvas;
  int32_t selected = INT32_MIN;
  bool faceSelected = false;  // a face other than the UI font was selected
};

bool QbIsArabicOrHebrew(uint16_t c);
bool QbIsArabicMark(uint16_t c);

int32_t BulletIndent(const QbShape* shape, const QbParagraph* p, bool horizontal);
int32_t NextTabStop(const QbShape* shape, const QbParagraph* p, int32_t origin, int32_t x);
int32_t LineStartX(const QbShape* shape, const QbParagraph* line, int32_t x, bool horizontal);
int32_t LineWidth(QbMeasure* m, const QbShape* shape, const QbParagraph* line, int32_t x);
int32_t LineHeight(QbMeasure* m, const QbShape* shape, const QbParagraph* line, int32_t y);
int32_t AlignOffset(const QbShape* shape, const QbParagraph* line, int32_t extent, bool horizontal);
// The bullet factor of the indent table; 1.0 for a character not in it.
double QbBulletIndentFactor(uint16_t c);
bool QbBulletIndentListed(uint16_t c);

// Break every paragraph into line objects appended to the shape's lines
// (to draw) and allLines (to free), then convert every line's spacing.
void QbTextLayoutHorizontal(QbMeasure* m, QbShape* shape, bool shadow);
void QbTextLayoutVertical(QbMeasure* m, QbShape* shape, bool shadow);
// Deletes the layout's line objects and empties both lists.
void QbTextFreeLines(QbShape* shape);
