#pragma once
// The title band some dialogs paint: the title in the highlight colour and
// a black line under it.
#include <cstdint>

#include "platform/gdi/device_context.h"

// The dialog font: "굴림" at a sixth of an inch, of the weight.
plat::FontHandle CreateDialogFont(int32_t weight, const plat::Text& face);
// Draws the title from (client left + 9, client top + 8) to (right, bottom)
// and the line at y = 26; extraFlags are added to the text flags.
void DrawTitleBand(plat::Dc* dc, const plat::Rect& client, const plat::Text& title, int32_t right, int32_t bottom,
                   uint32_t extraFlags);

inline const plat::Text kDialogFace = u"\uAD74\uB9BC";  // 굴림
constexpr int32_t kTitleWeight = 600;
constexpr int32_t kNormalWeight = 400;
