#pragma once
// A tiny GIF animation written in memory for the tests.
#include <cstdint>
#include <string>
#include <vector>

// A GIF animation of 8 x 8 pixels, one frame per colour index, each frame
// painted wholly in its colour (LZW codes written 3 bits wide with a clear
// code every two pixels, so the code width never grows).
inline std::string TinyAnimatedGif(int frames) {
  std::string g = "GIF89a";
  auto u16 = [&](int v) {
    g += char(v & 0xFF);
    g += char(v >> 8);
  };
  u16(8);
  u16(8);
  g += char(0x81);  // global table of 4 entries
  g += char(0);
  g += char(0);
  const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (auto& c : colours) g.append(reinterpret_cast<const char*>(c), 3);
  g += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
  u16(0);
  g += char(0);
  for (int f = 0; f < frames; ++f) {
    g += "\x21\xF9\x04";
    g += char(0);
    u16(10);  // a tenth of a second
    g += char(0);
    g += char(0);
    g += ',';
    u16(0);
    u16(0);
    u16(8);
    u16(8);
    g += char(0);
    g += char(2);  // minimum code size
    std::vector<int> codes;
    for (int p = 0; p < 64; ++p) {
      if (p % 2 == 0) codes.push_back(4);
      codes.push_back(f % 4);
    }
    codes.push_back(5);
    std::string bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
      acc |= uint32_t(c) << bits;
      bits += 3;
      while (bits >= 8) {
        bytes += char(acc & 0xFF);
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits) bytes += char(acc & 0xFF);
    for (size_t i = 0; i < bytes.size(); i += 255) {
      std::string chunk = bytes.substr(i, 255);
      g += char(chunk.size());
      g += chunk;
    }
    g += char(0);
  }
  g += ';';
  return g;
}
