#pragma once
// The bitmap holding the current page of the view, lent to the canvas and the
// picture code as scratch memory. The engine decides when it is lent (see
// graphics/graphics_hooks.h); graphics only sees either a bitmap or null.
struct BitmapHolder;

// The engine object's page bitmap while a view exists, is not on TV-out and
// the engine state is 0x4000 or 0x4004; otherwise null.
BitmapHolder* CurrentPageBitmap();
