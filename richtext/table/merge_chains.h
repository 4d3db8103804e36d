#pragma once
// Vertical merge chains as the readers left them, mended so that every
// chain starts, continues and ends in order, each link agreed by the walks
// both ways: a start or continuation with nothing after it ends there, a
// continuation or end with nothing before it starts there (or stands alone).
#include <cstdint>

struct DocTable;

// The number of cells whose merge state changed.
int32_t DocTableMendMergeChains(DocTable* table);
