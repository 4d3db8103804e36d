#pragma once
// A hash table from glyph names to codes, with its own copies of the names.
#include <cstdint>

struct PdfNameToCharCodeSlot {
  char* name;  // null: empty
  uint32_t code;
};

struct PdfNameToCharCode {
  PdfNameToCharCodeSlot* slots;
  int32_t size;
  int32_t count;
};

void PdfNameToCharCodeInit(PdfNameToCharCode* table);
void PdfNameToCharCodeDestroy(PdfNameToCharCode* table);
void PdfNameToCharCodeAdd(PdfNameToCharCode* table, const char* name, uint32_t code);
// The code of the name, or 0.
uint32_t PdfNameToCharCodeLookup(const PdfNameToCharCode* table, const char* name);
