/*
 * Paints a dialog's title and the rule under it, and makes the font for it, with the device
 * context's state saved before and restored after.
 */
#include "shell/dialogs/title_band.h"

#include "platform/system/metrics.h"

namespace {
constexpr int32_t kTitleLeft = 9, kTitleTop = 8;
constexpr int32_t kLineY = 26;
constexpr int32_t kFontSixths = 6;
}  // namespace

plat::FontHandle CreateDialogFont(int32_t weight, const plat::Text& face) {
  // A sixth of the vertical pixels per inch: 96 gives a height of 16. When no such font can be
  // made the system font stands in, so callers need no check.
  plat::FontHandle f = plat::CreateFont(plat::GetSystemMetric(plat::kMetricLogPixelsY) / kFontSixths, weight, face);
  return f ? f : plat::SystemFont();
}

void DrawTitleBand(plat::Dc* dc, const plat::Rect& client, const plat::Text& title, int32_t right, int32_t bottom,
                   uint32_t extraFlags) {
  // The font, colours, transparency and pen set below are all undone by RestoreDc, so the caller
  // can go on painting with its own.
  int32_t saved = plat::SaveDc(dc);
  plat::SelectFont(dc, CreateDialogFont(kTitleWeight, kDialogFace));
  plat::SetTextColour(dc, plat::GetSystemColour(plat::kColourHighlight));
  plat::SetTransparentText(dc, true);
  plat::DrawText(dc, title, plat::Rect{client.left + kTitleLeft, client.top + kTitleTop, right, bottom},
                 plat::kTextVCenter | plat::kTextSingleLine | plat::kTextNoClip | plat::kTextNoPrefix | extraFlags);
  plat::SetPen(dc, plat::kPenSolid, 1, plat::Rgb(0, 0, 0));
  plat::MoveTo(dc, client.left + 1, kLineY);
  plat::LineTo(dc, client.right - 1, kLineY);
  plat::RestoreDc(dc, saved);
}
