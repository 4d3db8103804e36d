#pragma once
// Settings that no interface operation makes: render mode 7 (the engine's
// own scan converter) and the auto-hinter's modes 0 and 3. Tests, fuzzing
// and benchmarks reach those paths through here.
#include <cstdint>

struct GlyphEngine;

// Render mode 7 draws with the own scan converter at 1 << sampleExponent
// samples per pixel and axis (an exponent outside 0..3 asks for a sample
// factor of 0), 1-bit output when mono is set.
void GlyphEngineSetScanConverter(GlyphEngine* engine, int32_t renderMode, int32_t sampleExponent,
                                 int32_t mono);
// Sets the hinting mode (0 auto-hint by size, 1 as after an open, 3 always
// auto-hint) and forgets the auto-hinter's cached sizes.
void GlyphEngineSetHintingMode(GlyphEngine* engine, int32_t mode);
