/*
 * Builds the engine's event records and posts them. The public functions fill a local record and
 * finish in the Post template, which logs one line and hands the record to the engine with
 * EngineNotify as callback, so the results come back there. Nothing is kept between calls. A path
 * that does not fit, an unknown view options type or an unknown search type returns 0 before
 * anything is posted or logged as an event.
 */
#include "shell/notify/event_posting.h"

#include <cstring>

#include "engine/event/engine_event.h"
#include "platform/window/window_driver.h"
#include "shell/notify/engine_notify.h"

namespace {

// The record is passed on as a plain EngineEvent, so its code must sit where EngineEvent has it.
// It is a local of the caller and must not be used after the caller returns.
template <typename Record>
int Post(const Record& r, const std::string& logged) {
  if (r.code != kEvTick) plat::Log("event " + logged);  // ticks come every 20 ms: not worth a line
  return PostEngineEvent(reinterpret_cast<const EngineEvent*>(&r), EngineNotify);
}

std::string Join(std::initializer_list<int64_t> values) {
  std::string s;
  for (int64_t v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
  return s;
}

// The longest prefix of at most max bytes that ends on a character boundary.
size_t Utf8Cut(const std::string& s, size_t max) {
  if (s.size() <= max) return s.size();
  // s is longer than max here, so s[n] is a valid read. With max 127 and a three-byte character at
  // 126 to 128, s[127] is a continuation byte, n steps back to 126 and the whole character is left
  // out.
  size_t n = max;
  while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

// The last four arguments go in from the end: d is the bits per pixel, c rememberView, b the
// restore flags and a the paging options, cut to 16 bits.
int PostInitEvent(int32_t width, int32_t height, int32_t a, int32_t b, int32_t c, int32_t d) {
  EngineInitEvent e{};
  e.code = kEvInit;
  e.bitsPerPixel = uint32_t(d);
  e.width = width;
  e.height = height;
  e.rememberView = uint32_t(c);
  e.restoreFlags = uint32_t(b);
  e.pagingOptions = uint16_t(a);
  return Post(e, Join({kEvInit, width, height}));
}

int PostEndEvent(int32_t value) {
  EnginePlainEvent e{};
  e.code = kEvEnd;
  e.v = uint16_t(value);
  return Post(e, Join({kEvEnd, value}));
}

int PostOpenEvent(const std::string& utf8Path, uint32_t a, uint32_t b, int32_t c, int32_t d) {
  // A zero byte inside the path is refused too, since it would end the path early and name another
  // file.
  if (utf8Path.size() > kOpenPathMax || utf8Path.find('\0') != std::string::npos) {
    plat::Log("event 2 refused: path of " + std::to_string(utf8Path.size()) + " bytes");
    return 0;
  }
  EngineOpenEvent e{};
  e.code = kEvOpen;
  // No terminator is copied; the zeroed record provides it.
  std::memcpy(e.path, utf8Path.data(), utf8Path.size());
  e.startPage = a;
  e.startZoom = b;
  e.startScrollX = c;
  e.startScrollY = d;
  return Post(e, "2 " + utf8Path);
}

// The value travels in a, whereas PostEndEvent uses the 16-bit v.
int PostValueEvent(uint16_t code, int32_t value) {
  EnginePlainEvent e{};
  e.code = code;
  e.a = value;
  return Post(e, Join({code, value}));
}

int PostPlainEvent(uint16_t code, uint16_t v, int32_t a, int32_t b, int32_t c, int32_t d, uint8_t ee) {
  EnginePlainEvent e{code, v, a, b, c, d, ee};
  return Post(e, Join({code, v, a, b, c, d, ee}));
}

// The arguments move along by one field: step goes to a, a to b, b to c and ee to d.
int PostStepEvent(uint16_t code, int32_t step, int32_t a, int32_t b, uint8_t ee) {
  EnginePlainEvent e{};
  e.code = code;
  e.a = step;
  e.b = a;
  e.c = b;
  e.d = ee;
  return Post(e, Join({code, step, a, b}));
}

int PostRotateEvent(int32_t angle) {
  EnginePlainEvent e{};
  e.code = kEvRotateTo;
  e.a = angle;
  return Post(e, Join({kEvRotateTo, angle}));
}

int PostScreenSizeEvent(int32_t width, int32_t height, int32_t a, int32_t b) {
  EnginePlainEvent e{};
  e.code = kEvScreenSize;
  e.a = width;
  e.b = height;
  e.c = a;
  e.d = b;
  return Post(e, Join({kEvScreenSize, width, height}));
}

int PostViewOptionsEvent(int32_t type, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  struct Form {
    uint16_t code;
    int32_t plain, mode, flag;
  };
  // Indexed by type. A plain of -1 takes the caller's a instead: type 0 with a = 1 sends 1, while
  // type 2 sends 1 whatever a is.
  static const Form kForms[] = {{kEvThumbnailOptions, -1, 1, 1},
                                {kEvThumbnailOptions, -1, 0, 1},
                                {kEvThumbnailOptions2, 1, 2, 0},
                                {kEvThumbnailOptions2, 0, 0, 1},
                                {kEvThumbnailOptions, 0, 0, 0}};
  if (type < 0 || type > 4) return 0;
  const Form& f = kForms[type];
  EngineThumbnailEvent r{};
  r.code = f.code;
  r.redrawAndReport = uint8_t(c);
  r.placement = uint32_t(b);
  r.plainSwitch = uint32_t(f.plain < 0 ? a : f.plain);
  r.showMode = f.mode;
  r.thumbnailAuto = uint8_t(f.flag);
  r.marginX = d;
  r.marginY = e;
  return Post(r, Join({f.code, type, c, b, int64_t(r.plainSwitch), f.mode, f.flag, d, e}));
}

int PostSearchEvent(int32_t type, const std::string& utf8Text, int32_t matchCase, int32_t wholeWord) {
  if (type == 2) {
    EnginePlainEvent e{};
    e.code = kEvCancelSearch;
    e.v = 1;
    return Post(e, Join({kEvCancelSearch}));
  }
  if (type != 0 && type != 1) return 0;
  EngineSearchEvent e{};
  e.code = kEvSearch;
  std::memcpy(e.text, utf8Text.data(), Utf8Cut(utf8Text, kSearchTextMax));
  e.wholeWord = uint32_t(wholeWord);
  e.matchCase = uint32_t(matchCase);
  e.direction = uint32_t(type);
  // Logs the text from the record, so a cut text appears as it was posted.
  return Post(e, Join({kEvSearch, type}) + " " + e.text);
}

int PostTickEvent() {
  EngineEvent e{kEvTick};
  return Post(e, "46");
}

int PostCodeEvent(uint16_t code) {
  EnginePlainEvent e{};
  e.code = code;
  return Post(e, Join({code}));
}
