#pragma once
// The preset families' classes, each made through one function that the
// factory asks in turn: a family gives the object of a type it draws and
// none for any other.
#include <cstdint>

class PageShape;

// Lines (20) and the straight, bent and curved connectors (32-40).
PageShape* NewConnectorShape(int32_t type);
// Rounded boxes, ellipse, triangles, polygons, plaque, folded corner,
// lightning bolt and heart.
PageShape* NewBasicShape(int32_t type);
// Straight block arrows, chevron, home plate and the regular pentagon.
PageShape* NewBlockArrowShape(int32_t type);
// The flowchart symbols and the diamond.
PageShape* NewFlowchartShape(int32_t type);
// Stars and seals.
PageShape* NewStarShape(int32_t type);
// Arc, block arc, no-symbol, smiley face, sun and moon.
PageShape* NewArcFaceShape(int32_t type);
// Line callouts, the 90-degree callouts, balloon, wedge and cloud callouts.
PageShape* NewCalloutShape(int32_t type);
// The arrow callouts (77-83).
PageShape* NewArrowCalloutShape(int32_t type);
// Bent, U-turn, circular and curved arrows (89-91, 99, 101-105).
PageShape* NewBentArrowShape(int32_t type);
// Ribbons, ellipse ribbons, scrolls and waves (53, 54, 64, 97, 98, 107, 108,
// 188).
PageShape* NewRibbonShape(int32_t type);
// Single and paired brackets and braces (85-88, 185, 186).
PageShape* NewBracketShape(int32_t type);
// The bevel and the action buttons (84, 189-200).
PageShape* NewBevelShape(int32_t type);
// The presets only the XML formats name (300-323).
PageShape* NewXmlPresetShape(int32_t type);
