#pragma once
// Record operations of the text-layout reflow: runs folded into one, short
// neighbours joined into one paragraph, grid cells turned into text blocks.
#include <cstdint>

#include "pagemodel/core/pm_array.h"

class GridRecord;
class PageModelDocument;
class PageRecord;
class TextBlockRecord;
class TextLineRecord;

// The characters of the later runs (items) go, without U+0000, to the end of
// the first one with their marks; the record keeps one run (item).
void TextBlockFlattenRuns(TextBlockRecord* block);
void TextLineFlattenItems(TextLineRecord* line);
// Appends a space and the record's characters (without U+0000) to the first
// run (item) of into, and destroys the record.
void TextBlockJoin(TextBlockRecord* into, TextBlockRecord* block);
void TextLineJoin(TextLineRecord* into, TextLineRecord* line);
// 1 when the block's last character is a no-break space.
int32_t TextBlockEndsWithNbsp(const TextBlockRecord* block);
// Vietnamese base letters and their combining tone marks become the
// composed letters, in every run that holds a mark (in place).
void TextBlockComposeTones(TextBlockRecord* block);
// Cells of the grid with text that hold at least one character.
uint32_t GridNonEmptyCellCount(const GridRecord* grid);
// A new text block for every non-empty cell, in row and cell order, into
// out from index at; returns the new index. The document's current hit cell
// is marked whole.
uint32_t GridCellsToTextBlocks(const PageModelDocument* doc, const GridRecord* grid, PmArray<PageRecord*>* out,
                               uint32_t at);
