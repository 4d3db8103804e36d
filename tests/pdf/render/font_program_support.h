#pragma once
// Font programs for tests: files of Debian's font packages, tables taken
// out of OpenType files, and small CFF and TrueType programs built here.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const char* const kUrwType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
inline const char* const kUrwOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
inline const char* const kUrwOpenTypeSerif = "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf";
inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline uint32_t Be32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline uint32_t Be16(const Bytes& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
inline void Put16(Bytes* b, uint32_t v) {
  b->push_back(uint8_t(v >> 8));
  b->push_back(uint8_t(v));
}
inline void Put32(Bytes* b, uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xFFFF);
}

// The bytes of one table of an sfnt file, empty when absent.
inline Bytes SfntTable(const Bytes& font, const char* tag) {
  if (font.size() < 12) return {};
  uint32_t n = Be16(font, 4);
  for (uint32_t i = 0; i < n && 12 + 16 * (i + 1) <= font.size(); ++i) {
    size_t e = 12 + 16 * i;
    if (std::string(reinterpret_cast<const char*>(&font[e]), 4) != tag) continue;
    uint32_t off = Be32(font, e + 8), len = Be32(font, e + 12);
    if (uint64_t(off) + len > font.size()) return {};
    return Bytes(font.begin() + off, font.begin() + off + len);
  }
  return {};
}

// An INDEX with 4-byte offsets.
inline Bytes CffIndex(const std::vector<Bytes>& items) {
  Bytes out;
  Put16(&out, uint32_t(items.size()));
  if (items.empty()) return out;
  out.push_back(4);
  uint32_t at = 1;
  Put32(&out, at);
  for (const Bytes& it : items) {
    at += uint32_t(it.size());
    Put32(&out, at);
  }
  for (const Bytes& it : items) out.insert(out.end(), it.begin(), it.end());
  return out;
}

// A DICT integer of fixed size (operator 29).
inline Bytes CffInt(int32_t v) {
  return {29, uint8_t(uint32_t(v) >> 24), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 8), uint8_t(v)};
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A small CFF program: glyph charstrings (glyph 0 is .notdef), their SIDs,
// the Private DICT's own operators (Subrs added when subrs are given), local
// subroutines and extra Top DICT bytes.
struct CffSpec {
  std::string name = "TestFont";
  std::vector<Bytes> charstrings;
  std::vector<uint16_t> sids;  // for glyphs 1..n-1
  Bytes privateDict;
  std::vector<Bytes> subrs;
  std::vector<Bytes> gsubrs;
  std::vector<Bytes> strings;
  Bytes topExtra;
};

inline Bytes BuildCff(const CffSpec& s) {
  Bytes header = {1, 0, 4, 4};
  Bytes names = CffIndex({Bytes(s.name.begin(), s.name.end())});
  Bytes strings = CffIndex(s.strings);
  Bytes gsubrs = CffIndex(s.gsubrs);
  Bytes charset = {0};
  for (uint16_t sid : s.sids) Put16(&charset, sid);
  Bytes charstrings = CffIndex(s.charstrings);
  Bytes subrs = CffIndex(s.subrs);
  // Top DICT of fixed size: charset, CharStrings, Private.
  auto top = [&](int32_t charsetAt, int32_t charstringsAt, int32_t privateSize, int32_t privateAt) {
    return Cat({s.topExtra, CffInt(charsetAt), {15}, CffInt(charstringsAt), {17}, CffInt(privateSize),
                CffInt(privateAt), {18}});
  };
  size_t topSize = CffIndex({top(0, 0, 0, 0)}).size();
  size_t charsetAt = header.size() + names.size() + topSize + strings.size() + gsubrs.size();
  size_t charstringsAt = charsetAt + charset.size();
  size_t privateAt = charstringsAt + charstrings.size();
  Bytes priv = s.privateDict;
  if (!s.subrs.empty()) {
    size_t privSize = priv.size() + 6;
    priv = Cat({priv, CffInt(int32_t(privSize)), {19}});
  }
  Bytes topIndex = CffIndex({top(int32_t(charsetAt), int32_t(charstringsAt), int32_t(priv.size()), int32_t(privateAt))});
  return Cat({header, names, topIndex, strings, gsubrs, charset, charstrings, priv, s.subrs.empty() ? Bytes{} : subrs});
}

// A TrueType program from tables (tag -> bytes), directory in the map's
// (sorted) order.
inline Bytes BuildSfnt(const std::map<std::string, Bytes>& tables) {
  Bytes out;
  Put32(&out, 0x00010000);
  Put16(&out, uint32_t(tables.size()));
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, 0);
  uint32_t at = uint32_t(12 + 16 * tables.size());
  for (const auto& [tag, data] : tables) {
    out.insert(out.end(), tag.begin(), tag.end());
    Put32(&out, 0);
    Put32(&out, at);
    Put32(&out, uint32_t(data.size()));
    at += (uint32_t(data.size()) + 3) & ~3u;
  }
  for (const auto& [tag, data] : tables) {
    out.insert(out.end(), data.begin(), data.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

// The minimal tables a TrueType program needs around a "glyf" and "loca".
inline std::map<std::string, Bytes> MinimalTrueType(uint16_t glyphCount, const Bytes& loca, const Bytes& glyf,
                                                    int16_t locFormat) {
  Bytes head(54, 0);
  head[1] = 1;  // version 1.0
  head[18] = 0x04;  // unitsPerEm 1024
  head[50] = uint8_t(uint16_t(locFormat) >> 8);
  head[51] = uint8_t(locFormat);
  Bytes hhea(36, 0);
  hhea[1] = 1;
  Bytes maxp(6, 0);
  maxp[1] = 0x50;
  maxp[2] = 0;
  maxp[4] = uint8_t(glyphCount >> 8);
  maxp[5] = uint8_t(glyphCount);
  Bytes hmtx(4 * glyphCount, 0);
  return {{"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
}
