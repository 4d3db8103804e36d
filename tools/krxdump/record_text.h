#pragma once
// Readable one-line forms of the page model's records and tables.
#include <cstdio>
#include <string>

#include "pagemodel/document/document.h"

// UTF-16 units as UTF-8, quoted, control characters escaped, long texts cut.
std::string QuoteUnits(const uint16_t* units, uint32_t n, uint32_t limit = 80);
std::string QuoteString(const EngineString* s, uint32_t limit = 80);

void PrintDocumentTables(FILE* out, PageModelDocument* doc);
void PrintPage(FILE* out, PageModelPage* page, const char* indent);
void PrintRecord(FILE* out, PageRecord* rec, const char* indent);
