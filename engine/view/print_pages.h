#pragma once
// Print to page images: each page of the print range is drawn at its
// fit-page zoom and written as a JPEG file "printimg_NNN.jpg" into the
// engine's temporary folder.
#include <cstdint>

struct EngineObject;

// Longest image name, its terminator included.
constexpr int32_t kPrintNameSize = 256;

// 1 when every page of the range was written; the print path then names
// the last image.
int PrintToImages(EngineObject* obj);
// The percentage the progress screen shows (loading, saving or printing)
// and, while printing, the page being printed.
void ProgressPercent(int32_t* percent, int32_t* page);
