#pragma once
// What the picture, shape and table parts of the converter share: where a
// section's text starts, the Office Art shape types and property numbers
// they test, and EMU to twips.
#include <cstdint>

#include "worddoc/props/current_props.h"

// The section's left text edge (gutter and left margin) and top margin.
inline int32_t DocSectionLeft() { return g_DocCur.sep ? g_DocCur.sep->gutter + g_DocCur.sep->leftMargin : 0; }
inline int32_t DocSectionTop() { return g_DocCur.sep ? g_DocCur.sep->topMargin : 0; }

// Shape types
enum : int32_t {
  kShapeTypeFreeform = 0,
  kShapeTypeRectangle = 1,
  kShapeTypeLine = 20,
  kShapeTypeFirstTextBox = 24,  // 24-31 are text shapes shown as text boxes
  kShapeTypeLastTextBox = 31,
  kShapeTypePictureFrame = 75,
  kShapeTypeVerticalCentred = 110,
  kShapeTypeFirstWordArt = 136,
  kShapeTypeLastWordArt = 175,
  kShapeTypeTextBox = 202,
};

inline bool DocIsTextBoxType(int32_t type) { return type >= kShapeTypeFirstTextBox && type <= kShapeTypeLastTextBox; }
inline bool DocIsWordArtType(int32_t type) { return type >= kShapeTypeFirstWordArt && type <= kShapeTypeLastWordArt; }

constexpr int64_t kEmuPerInch = 914400;
constexpr int64_t kTwipsPerInch = 1440;
inline int32_t DocEmuToTwips(uint32_t v) { return int32_t(int64_t(int32_t(v)) * kTwipsPerInch / kEmuPerInch); }
