#pragma once
// Builds fonts of the engine's own format byte by byte (big-endian): a
// 28-byte header, option records and a chain of character blocks.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}
inline void Set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
inline void Set32(Bytes& b, size_t at, uint32_t v) {
  Set16(b, at, v >> 16);
  Set16(b, at + 2, v & 0xFFFF);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

struct OwnHeader {
  int32_t fontId = 7;
  uint16_t pixelSize = 0;
  uint8_t weight = 0;
  uint8_t italic = 0;
  uint8_t levels = 4;
  uint16_t maxContours = 8;
  uint16_t maxPoints = 64;
  uint16_t widthKey = 0;
};

// A character block: the 40-byte head, then tables, then glyph data.
struct BlockSpec {
  uint16_t first = 0, last = 0;
  uint8_t handler = 0, glyphReader = 0, advanceReader = 0, kind = 1;
  uint8_t placementReader = 0, referenceReader = 0, gridLevels = 0;
  uint32_t glyphParam = 0;   // record size in the first two bytes (reader 0) or table offset
  uint32_t advanceParam = 0;
  uint8_t placement[4] = {0, 0, 0, 0};  // or units per em (2 bytes) and the auto-hint range
  uint32_t referenceParam = 0;
  Bytes tables;   // from block offset 40
  Bytes data;     // glyph data, placed after the tables
};

inline Bytes BuildBlock(const BlockSpec& s, bool last) {
  Bytes b(40, 0);
  Set16(b, 0, s.first);
  Set16(b, 2, s.last);
  b[16] = s.handler;
  b[17] = s.glyphReader;
  b[18] = s.advanceReader;
  b[19] = s.kind;
  b[20] = s.placementReader;
  b[21] = s.referenceReader;
  b[22] = s.gridLevels;
  Set32(b, 24, s.glyphParam);
  Set32(b, 28, s.advanceParam);
  for (int i = 0; i < 4; ++i) b[32 + i] = s.placement[i];
  Set32(b, 36, s.referenceParam);
  Append(b, s.tables);
  while (b.size() % 4) b.push_back(0);
  Set32(b, 12, uint32_t(b.size()));  // glyph data offset from the block
  Append(b, s.data);
  while (b.size() % 4) b.push_back(0);
  if (!last) Set32(b, 4, uint32_t(b.size()));
  return b;
}

// One font: header, blocks (ended by a 0xFFFF block), then options.
inline Bytes BuildOwnFont(const OwnHeader& h, const std::vector<BlockSpec>& blocks, const Bytes& options = {}) {
  Bytes f;
  f.push_back('U');
  f.push_back('T');
  f.push_back('F');
  f.push_back(0);
  Put32(f, 0);  // length, set below
  Put32(f, uint32_t(h.fontId));
  Put16(f, h.pixelSize);
  f.push_back(h.weight);
  f.push_back(h.italic);
  f.push_back(0);
  f.push_back(h.levels);
  Put16(f, h.maxContours);
  Put16(f, h.maxPoints);
  Put16(f, h.widthKey);
  Put32(f, 0);  // option offset
  for (size_t i = 0; i < blocks.size(); ++i) Append(f, BuildBlock(blocks[i], false));
  Bytes end(40, 0);
  Set16(end, 0, 0xFFFF);
  Append(f, end);
  if (!options.empty()) {
    Set32(f, 24, uint32_t(f.size()));
    Append(f, options);
  }
  while (f.size() % 4) f.push_back(0);
  Set32(f, 4, uint32_t(f.size()));
  return f;
}

inline Bytes EndWord() { return {0xFF, 0xFF, 0xFF, 0xFF}; }
