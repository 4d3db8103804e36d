#pragma once
// The shell's posting operations: each builds a zeroed event record and
// posts it with EngineNotify. The immediate result is returned but the shell
// acts on it nowhere. Each event also goes to the test hook's log as
// "event CODE VALUES...".
#include <cstdint>
#include <string>

int PostInitEvent(int32_t width, int32_t height, int32_t a, int32_t b, int32_t c, int32_t d);
int PostEndEvent(int32_t value);
// The path in UTF-8 must fit the record's 1023 bytes: a longer path is
// refused (returns 0, nothing posted), never cut, since a cut path names
// another file.
int PostOpenEvent(const std::string& utf8Path, uint32_t a, uint32_t b, int32_t c, int32_t d);
int PostValueEvent(uint16_t code, int32_t value);
int PostPlainEvent(uint16_t code, uint16_t v, int32_t a, int32_t b, int32_t c, int32_t d, uint8_t e);
int PostStepEvent(uint16_t code, int32_t step, int32_t a, int32_t b, uint8_t e);
int PostRotateEvent(int32_t angle);
int PostScreenSizeEvent(int32_t width, int32_t height, int32_t a, int32_t b);
int PostViewOptionsEvent(int32_t type, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
// Types 0 (down) and 1 (up): event 45; type 2: event 51. A text too long for
// the record's 127 bytes is cut at a character boundary.
int PostSearchEvent(int32_t type, const std::string& utf8Text, int32_t matchCase, int32_t wholeWord);
int PostTickEvent();
int PostCodeEvent(uint16_t code);

// The longest UTF-8 path the open record carries.
constexpr size_t kOpenPathMax = 1023;
