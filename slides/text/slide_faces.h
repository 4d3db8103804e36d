#pragma once
// The faces slide text is measured and drawn in. Slides draw in the UI
// font, which has no bold of its own: bold text takes the face finder's
// bold face of the UI font's family (NanumGothicBold beside NanumGothic),
// so a bold title is drawn, and measured, in a bold design instead of a
// regular one thickened by a pixel. Other text stays in the UI font; italic
// is slanted by the glyph engine as before. Characters a face lacks take
// the face finder's fallback faces, in measuring and drawing alike.
#include <cstdint>

#include "slides/model/text_frame.h"

// The face file slide text of this weight and slant is measured in; null
// for the UI font (regular text, or no bold face installed).
const char* QbFaceFilePath(bool bold, bool italic);
// The text style face field (pagemodel/document/doc_records.h) that has
// the renderer draw such text in the same file; 0 for the UI font.
uint8_t QbTextFace(bool bold, bool italic);

// The horizontal scale (per 1000) slide text of a format is measured and
// drawn at. No narrow face the glyph engine draws is installed, so text of
// a narrow typeface ("Arial Narrow", "... Condensed") is the UI font
// condensed to the narrow design's proportion: Arial Narrow's advances are
// 82 % of Arial's. Other text keeps its full width.
constexpr uint16_t kQbFullWidthScale = 1000;
constexpr uint16_t kQbNarrowWidthScale = 820;
uint16_t QbTextWidthScale(const QbTextStyle* format);
