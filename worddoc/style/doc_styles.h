#pragma once
// The style sheet of a .doc: each style's paragraph, character and (table
// styles) table properties resolved from its base chain and its own lists.
#include <cstdint>

#include "worddoc/props/prop_records.h"

struct DocFile;

constexpr uint16_t kNoBaseStyle = 4095;

enum DocStyleKind : uint8_t {
  kStyleParagraph = 1,
  kStyleCharacter = 2,
  kStyleTable = 3,
};

struct DocStyleEntry {
  uint16_t istd;
  uint16_t builtInId;
  uint8_t scratch, invalidHeight, hasUpe, massCopy;
  uint8_t kind;
  uint16_t istdBase;
  uint8_t upxCount;
  uint16_t istdNext;
  uint16_t upeOffset;
  uint8_t autoRedefine, hidden;
  uint16_t* name;  // nameLength UTF-16 units, 0-terminated; null when empty
  int32_t nameLength;
  PapProps pap;
  ChpProps chp;
  TapProps* tap;  // table styles only
};

// The style whose istd is given, or null (empty slots are not listed).
DocStyleEntry* DocStyleByIstd(DocFile* file, int32_t istd);
// The style of that name (UTF-16, n units), or null.
DocStyleEntry* DocFindStyleByName(DocFile* file, const uint16_t* name, int32_t n);
// Parses one STD of length bytes into entry (its istd set), resolving the
// base chain from the styles listed so far.
void DocStyleParse(DocFile* file, DocStyleEntry* entry, const uint8_t* std, int32_t length);
// Frees every style and empties the list.
void DocStylesClear(DocFile* file);

// The footnote reference style's name.
extern const uint16_t kFootnoteRefStyleName[5];
