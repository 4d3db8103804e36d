#pragma once
// The two generated CP949 pair tables (cp949_tables.cpp, made by
// tools/text_tables/gen_text_tables.cpp).
#include <cstdint>

struct Cp949Pair {
  uint16_t key;
  uint16_t value;
};

// {Unicode, CP949 code}, strictly ascending by Unicode: ASCII, the published
// double-byte mapping and the best-fit pairs.
extern const Cp949Pair kUnicodeToCp949[17751];
// {CP949 code, Unicode}: 130 single bytes (0xA0 sits between 0x20 and 0x21,
// 0xFF ends them), then the double-byte codes ascending. Only keys from 0xA1
// up are ever searched, for which the table is ordered.
extern const Cp949Pair kCp949ToUnicode[17178];
