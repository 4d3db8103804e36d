/*
 * Turns the command line into a RenderOptions in one left-to-right pass, stopping at the first
 * argument it refuses. Small helpers each parse one kind of value and return only true or false;
 * ParseRenderOptions adds the flag, the value and the reason to the error text. Numbers go through
 * one strict digit parser, so signs, spaces and trailing characters are refused everywhere. Checks
 * on FILE wait until the pass is over, since it may stand before or after the flags. After a
 * refusal the options keep whatever earlier arguments had set.
 */
#include "render_options.h"

#include "engine/event/engine_event.h"

namespace {

constexpr int32_t kSmallestSide = 16;
constexpr int32_t kLargestSide = 8192;
constexpr uint32_t kLargestPercent = 32767;  // the zoom request keeps a signed 16-bit percent
constexpr uint32_t kLargestPage = 0xFFFFFFFFu;
// The search event holds the text, its zero byte and one spare byte.
constexpr size_t kLongestFindText = size_t(kEventSearchTextSize) - 3;

// A whole decimal number from 0 to max, nothing before or after it.
bool ParseWhole(const std::string& text, uint32_t max, uint32_t* value) {
  // Without this check an empty text would pass as 0, and "3-" or "x640" would get past the digit
  // loop.
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
    // Checked after each digit, so v is at most max before the next multiplication and the 64-bit
    // sum can't wrap, however long the text is.
    if (v > max) return false;
  }
  *value = uint32_t(v);
  return true;
}

bool ParsePages(const std::string& text, PageRange* range) {
  if (text == "all") {
    *range = PageRange{};
    return true;
  }
  const size_t dash = text.find('-');
  uint32_t a = 0, b = 0;
  // With no dash, substr(0, npos) is the whole text, so "7" gives a = 7 and then the range 7 to 7.
  // "2-5-9" fails because the second part, "5-9", holds a non-digit.
  if (!ParseWhole(text.substr(0, dash), kLargestPage, &a)) return false;
  if (dash == std::string::npos)
    b = a;
  else if (!ParseWhole(text.substr(dash + 1), kLargestPage, &b))
    return false;
  if (a < 1 || b < a) return false;
  range->first = a;
  range->last = b;
  return true;
}

bool ParseSize(const std::string& text, int32_t* width, int32_t* height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  uint32_t w = 0, h = 0;
  if (!ParseWhole(text.substr(0, x), uint32_t(kLargestSide), &w) ||
      !ParseWhole(text.substr(x + 1), uint32_t(kLargestSide), &h))
    return false;
  // ParseWhole has already capped both sides at kLargestSide, so the casts can't turn negative and
  // only the lower bound is left to test.
  if (int32_t(w) < kSmallestSide || int32_t(h) < kSmallestSide) return false;
  *width = int32_t(w);
  *height = int32_t(h);
  return true;
}

bool ParseZoom(const std::string& text, RenderOptions* o) {
  if (text == "width") {
    o->zoom = ZoomChoice::kFitWidth;
    return true;
  }
  if (text == "page") {
    o->zoom = ZoomChoice::kFitPage;
    return true;
  }
  if (!ParseWhole(text, kLargestPercent, &o->zoomPercent) || o->zoomPercent == 0) return false;
  o->zoom = ZoomChoice::kPercent;
  return true;
}

bool ParseRotation(const std::string& text, int32_t* rotate) {
  uint32_t r = 0;
  // With 270 as the cap, the remainder test leaves just 0, 90, 180 and 270.
  if (!ParseWhole(text, 270, &r) || r % 90 != 0) return false;
  *rotate = int32_t(r);
  return true;
}

}  // namespace

const char* RenderUsage() {
  return "usage: paperlantern-render [--pages all|N|A-B] [--size WxH] [--zoom PERCENT|width|page]\n"
         "                           [--rotate 0|90|180|270] [--find TEXT] [--text] [--out DIR|none] FILE\n";
}

bool ParseRenderOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool takesValue = flag == "--pages" || flag == "--size" || flag == "--zoom" || flag == "--rotate" ||
                            flag == "--find" || flag == "--out";
    if (takesValue && i + 1 >= argc) {
      *error = flag + " needs a value";
      return false;
    }
    // The next argument is taken as the value even if it starts with a dash: "--find --text"
    // searches for "--text".
    const std::string v = takesValue ? argv[++i] : std::string();
    auto refuse = [&](const char* what) {
      *error = flag + " " + v + ": " + what;
      return false;
    };
    if (flag == "--pages") {
      if (!ParsePages(v, &o->pages)) return refuse("not all, a page N or pages A-B (whole numbers from 1, A <= B)");
      o->pagesText = v;
    } else if (flag == "--size") {
      if (!ParseSize(v, &o->width, &o->height)) return refuse("not WxH with whole sides from 16 to 8192");
    } else if (flag == "--zoom") {
      if (!ParseZoom(v, o)) return refuse("not width, page or a whole percent from 1 to 32767");
    } else if (flag == "--rotate") {
      if (!ParseRotation(v, &o->rotate)) return refuse("not 0, 90, 180 or 270");
    } else if (flag == "--find") {
      if (v.empty() || v.size() > kLongestFindText)
        return refuse(("the text must be 1 to " + std::to_string(kLongestFindText) + " bytes").c_str());
      o->find = v;
    } else if (flag == "--out") {
      if (v.empty()) return refuse("not a folder or none");
      o->out = v;
    } else if (flag == "--text") {
      o->text = true;
    } else if (!flag.empty() && flag[0] == '-') {
      *error = flag + ": no such option";
      return false;
    } else if (o->file.empty()) {
      o->file = flag;
    } else {
      *error = flag + ": one FILE only (" + o->file + " was given before)";
      return false;
    }
  }
  // An empty argument also lands in the FILE branch and leaves the name empty, so it is caught
  // here.
  if (o->file.empty()) {
    *error = "no FILE given";
    return false;
  }
  if (o->file.size() >= size_t(kEventPathSize)) {
    *error = "FILE: a path of at most " + std::to_string(kEventPathSize - 1) + " bytes";
    return false;
  }
  return true;
}
