/*
 * Holds the run-wide view settings and resets them to their start values; the reset leaves the
 * persistent options alone.
 */
#include "engine/view/view_settings.h"

#include <cstring>

ViewSettings g_ViewSettings;
PersistentViewOptions g_PersistentViewOptions;

void ViewSettingsInit() {
  // Fields not assigned below, the cached viewInfo included, start at zero.
  std::memset(&g_ViewSettings, 0, sizeof g_ViewSettings);
  ViewSettings& s = g_ViewSettings;
  s.restoreFlags = 1;
  s.scrollStep = 40;
  s.shadowWidth = 4;
  s.pageFrameLines = 1;
  s.backgroundColour = 0xFFFFFF;
  s.textColour = 0x000000;
  s.screenColour = 0xDCDCDC;
  s.shadowColour = 0x787878;
  s.frameColour = 0xBEBEBE;
  s.thumbnailFrameColour = 0x473321;
  s.markerColour = 0x00A8FF;
  s.thumbnailPercent = 25;
  s.markAllHits = 1;
}
