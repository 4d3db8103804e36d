#pragma once
// The .xls reader: opening a workbook (compound file, workbook stream, BOF
// check, globals) and loading one sheet at a time under the row budget.
#include <cstdint>

#include "workbook/model/xls_document.h"

class XlsReader;
class XlsSheet;
class SheetDrawingObject;

// Status values of the reader.
enum : int32_t {
  kXlsStatusOk = 1,
  kXlsStatusBudget = 16,
  kXlsStatusNoInput = -3,
  kXlsStatusUnreadable = -4,
  kXlsStatusEncrypted = -5,
};

// Opens the workbook at path (or the open request's memory block): 0 with
// *status -3 when there is no input, else XlsDocumentOpenWorkbook.
int32_t XlsDocumentOpen(XlsDocument* doc, const char* path, int32_t* status);
// Opens a workbook held in memory (the bytes stay the caller's).
int32_t XlsDocumentOpenMemory(XlsDocument* doc, const uint8_t* data, int32_t size, int32_t* status);
// Finds the workbook stream, checks its BOF and reads the globals; 1 on success.
int32_t XlsDocumentOpenWorkbook(XlsDocument* doc, int32_t* status);
// Loads sheet n once (1 at once when it is loaded).
int32_t XlsDocLoadSheet(XlsDocument* doc, int32_t n, int32_t* status);

// The globals substream, from the record after its BOF to its EOF.
int32_t XlsReadWorkbookGlobals(XlsReader* reader, int32_t* status);
// Shared string n (held, or read again by position); the reader's run
// buffer gets a copy of its runs. 0 when the table has no string n.
int32_t XlsSharedString(XlsReader* reader, EngineString* out, int32_t n);
// The worksheet substream of sheet n.
int32_t XlsReadWorksheet(XlsReader* reader, int32_t n, int32_t* status);

// An OBJ record: the drawing object it makes of the current Office Art shape
// (or of its own object type), joined to the sheet and its group; null when
// none is kept.
SheetDrawingObject* XlsReadObject(XlsReader* reader, XlsSheet* sheet);
// A TXO record and its text and run records for the object: 0 when a record
// could not be read, 1 with the record that follows in *pendingType, 2 when
// nothing is left pending.
int32_t XlsReadTxo(XlsReader* reader, SheetDrawingObject* last, int16_t* pendingType);

// One pass of a record loop: the progress counters advance every step-th
// count (the step doubling up to maxStep) and the turn passes on.
void XlsLoopStep(int32_t count, int32_t* step, int32_t maxStep);
