#pragma once
// The display text of a chart value: a cell formatted with a number format
// of the workbook, or with its own cell format.
#include "runtime/text/engine_string.h"

class Cell;
class NumFormat;

// format null: the cell's own format.
void ChartFormatCellText(Cell* cell, NumFormat* format, EngineString* out);
