#pragma once
// Pictures of single pages for the page chooser, from the images the page
// cache keeps with its entries.
#include <cstdint>

struct EngineObject;

// Pixels of a picture of page n (16-bit, owned by the engine object, valid
// until the next call), or null for a page outside the document. A page
// never drawn gives a white picture of the chooser's size.
uint16_t* GetPageImage(EngineObject* obj, uint32_t page, int32_t* width, int32_t* height);
