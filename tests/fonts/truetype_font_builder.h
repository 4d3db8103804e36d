#pragma once
// Builds small TrueType fonts byte by byte: the glyf entries the test gives
// (glyph 0 first), a format-4 cmap mapping 'A', 'B', ... to glyphs 1, 2, ...,
// and the head, hhea, hmtx, loca, maxp and name tables around them.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "fonts/own_font_builder.h"

constexpr uint32_t kTestUnitsPerEm = 1000;

// A square glyph, 100..600 by 0..700 units.
inline Bytes TrueTypeSquare() {
  Bytes g;
  for (int v : {1, 100, 0, 600, 700}) Put16(g, uint32_t(v));
  Put16(g, 3);  // end of contour 0
  Put16(g, 0);  // no instructions
  for (int i = 0; i < 4; ++i) g.push_back(1);  // on-curve, 2-byte deltas
  for (int v : {100, 500, 0, -500}) Put16(g, uint32_t(v));
  for (int v : {0, 0, 700, 0}) Put16(g, uint32_t(v));
  return g;
}

// A glyph with no contours and no points, but with glyph data.
inline Bytes TrueTypeNoPoints() {
  Bytes g;
  for (int i = 0; i < 5; ++i) Put16(g, 0);
  Put16(g, 0);  // instruction length
  return g;
}

// A composite of the given glyphs, each at (dx, 0) units.
inline Bytes TrueTypeComposite(const std::vector<uint16_t>& parts, int16_t dx = 0) {
  Bytes g;
  Put16(g, 0xFFFF);  // numberOfContours -1
  for (int v : {0, 0, 600, 700}) Put16(g, uint32_t(v));
  for (size_t i = 0; i < parts.size(); ++i) {
    uint16_t flags = 0x0001 | 0x0002;  // word arguments, x/y offsets
    if (i + 1 < parts.size()) flags |= 0x0020;
    Put16(g, flags);
    Put16(g, parts[i]);
    Put16(g, uint16_t(dx));
    Put16(g, 0);
  }
  return g;
}

inline Bytes BuildTrueTypeFont(const std::vector<Bytes>& glyphs, const std::map<std::string, Bytes>& extra = {}) {
  const uint32_t n = uint32_t(glyphs.size());
  Bytes glyf, loca;
  for (const Bytes& g : glyphs) {
    Put32(loca, uint32_t(glyf.size()));
    Append(glyf, g);
    while (glyf.size() % 4) glyf.push_back(0);
  }
  Put32(loca, uint32_t(glyf.size()));
  Bytes hmtx;
  for (uint32_t i = 0; i < n; ++i) {
    Put16(hmtx, 700);
    Put16(hmtx, 100);
  }
  // cmap format 4: 'A' .. 'A' + n - 2 to glyphs 1 .. n - 1.
  Bytes sub;
  Put16(sub, 4); Put16(sub, 0); Put16(sub, 0);
  Put16(sub, 4); Put16(sub, 2); Put16(sub, 0); Put16(sub, 0);
  Put16(sub, 'A' + n - 2); Put16(sub, 0xFFFF);
  Put16(sub, 0);
  Put16(sub, 'A'); Put16(sub, 0xFFFF);
  Put16(sub, uint32_t(-0x40)); Put16(sub, 1);
  Put16(sub, 0); Put16(sub, 0);
  Set16(sub, 2, uint32_t(sub.size()));
  Bytes cmap;
  Put16(cmap, 0); Put16(cmap, 1); Put16(cmap, 3); Put16(cmap, 1); Put32(cmap, 12);
  Append(cmap, sub);
  Bytes head;
  Put32(head, 0x10000); Put32(head, 0); Put32(head, 0); Put32(head, 0x5F0F3CF5);
  Put16(head, 0); Put16(head, kTestUnitsPerEm);
  head.resize(head.size() + 16, 0);
  for (int v : {0, 0, 1100, 700}) Put16(head, uint32_t(v));
  Put16(head, 0); Put16(head, 8); Put16(head, 2); Put16(head, 1); Put16(head, 0);
  Bytes hhea;
  Put32(hhea, 0x10000);
  Put16(hhea, 800); Put16(hhea, uint32_t(-200)); Put16(hhea, 0);
  Put16(hhea, 1200);
  hhea.resize(hhea.size() + 22, 0);
  Put16(hhea, n);
  Bytes maxp;
  Put32(maxp, 0x10000);
  Put16(maxp, n);
  for (int v : {64, 8, 64, 8, 2, 0, 0, 0, 0, 0, 0, 16, 16}) Put16(maxp, uint32_t(v));
  Bytes name;
  std::u16string family = u"Test";
  Put16(name, 0); Put16(name, 1); Put16(name, 18);
  Put16(name, 3); Put16(name, 1); Put16(name, 1033); Put16(name, 1);
  Put16(name, uint32_t(2 * family.size())); Put16(name, 0);
  for (char16_t c : family) Put16(name, c);
  std::map<std::string, Bytes> tables = {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                                         {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", name}};
  for (const auto& [tag, data] : extra) tables[tag] = data;
  Bytes out;
  Put32(out, 0x10000);
  Put16(out, uint32_t(tables.size()));
  Put16(out, 0); Put16(out, 0); Put16(out, 0);
  uint32_t offset = uint32_t(12 + 16 * tables.size());
  Bytes body;
  for (const auto& [tag, data] : tables) {
    for (char c : tag) out.push_back(uint8_t(c));
    Put32(out, 0);
    Put32(out, offset + uint32_t(body.size()));
    Put32(out, uint32_t(data.size()));
    Append(body, data);
    while (body.size() % 4) body.push_back(0);
  }
  Append(out, body);
  return out;
}
