#pragma once
// Small facts of a line that line building, finishing and the drivers share.
#include <cstdint>

class DocNode;

// Engine flag bits that line building reads.
enum : uint32_t {
  kEngineWordPulling = 0x4,       // a line takes whole words from the next node
  kEngineCellNoSpacing = 0x2000,  // no line spacing in the fit test of cell, note, header and footer frames
};

// The node's last cell is a paragraph end (a line feed of text).
int LineEndsParagraph(const DocNode* node);
