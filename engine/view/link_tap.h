#pragma once
// Link objects of flowing-text pages shown as one grid page: the link under
// a tap is selected and its target handed to the shell.
#include <cstdint>

struct EngineObject;

// Selects the link under a point of the page bitmap: 1 when one was
// selected, or when a selected link was cleared by a tap that missed; 0.
int HitTestLink(EngineObject* obj, int32_t x, int32_t y);
// Link objects shown (mode) and how the selected one is marked.
int SetLinkMode(EngineObject* obj, uint8_t mode, uint8_t highlightStyle);
