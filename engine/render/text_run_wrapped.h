#pragma once
// A run of the text layout whose block holds right-to-left text: wrapped in
// its box line by line, each line drawn in display order.
#include <cstdint>

struct EngineObject;
struct EngineRect;
struct EngineString;
struct TextRunBoxes;
class ByteBuffer;
class TextBlockRecord;
class TextRun;

// Draws text, the run's characters without no-break spaces, into box in
// the canvas's font, in the lines the canvas breaks it into
// (TextRunLineEnds): each line stands in display order and the next one
// size + size / 3 pixels lower. hits and currents are the highlight ranges
// over text; boxes, when given, receives one box per character of text
// where it was drawn. 1 when drawn; 0 when the text is empty or its lines
// have no memory.
int DrawTextRunWrapped(EngineObject* obj, TextBlockRecord* block, const EngineRect* box, uint32_t flags,
                       const EngineString* text, int16_t size, uint32_t colour, const ByteBuffer* hits,
                       const ByteBuffer* currents, const TextRun* run, TextRunBoxes* boxes);
