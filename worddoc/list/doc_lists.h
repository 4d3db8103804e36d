#pragma once
// List definitions (LSTF), their levels (LVL) and list overrides (LFO).
#include <cstdint>

struct DocListDef {
  int32_t listId;
  int32_t simple;
  int32_t templateCode;
  uint16_t styles[9];
  uint16_t restart;
};

struct DocLvlEntry {
  int32_t start;
  uint8_t format;
  uint8_t alignment;
  uint8_t legal, noRestart, indentSaved, converted, tentative;
  uint8_t levelPositions[9];
  uint8_t follow;
  int32_t savedIndent;
  int32_t space;
  uint8_t chpxLength;
  uint8_t papxLength;
  uint8_t* papx;  // the level's paragraph operations (owned)
  uint8_t* chpx;  // the level's character operations (owned)
  uint16_t* numberText;  // numberLength units (owned)
  int32_t numberLength;
  // Kept by the converter: paragraphs labelled with the level since its
  // list was made, and the engine list's 1-based number.
  int32_t useCount;
  int32_t listNumber;
};

struct DocLfoEntry {
  int32_t listId;
  uint8_t overrideCount;
};

struct DocFile;
// Frees the levels' own lists and empties the three lists.
void DocListsClear(DocFile* file);
