#pragma once
// The headless front end's command line: every value read whole and checked,
// a refused one named with its flag.
#include <cstdint>
#include <string>

// Pages first to last of the document; "all" runs to the largest number.
struct PageRange {
  uint32_t first = 1, last = 0xFFFFFFFFu;
};

enum class ZoomChoice { kNone, kPercent, kFitWidth, kFitPage };

struct RenderOptions {
  PageRange pages;
  int32_t width = 480, height = 640;
  ZoomChoice zoom = ZoomChoice::kNone;
  uint32_t zoomPercent = 0;
  int32_t rotate = 0;
  bool text = false;
  std::string find;
  std::string out = "out";
  std::string file;
  std::string pagesText = "all";  // as given, for messages
};

// Reads the arguments into options; false with the reason in error (a line
// naming the flag or the value at fault).
bool ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// The usage lines.
const char* RenderUsage();
