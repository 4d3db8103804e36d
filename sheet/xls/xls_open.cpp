/*
 * Opens an .xls workbook from a path or a memory block and loads its sheets on request. Both ways
 * of opening store an XlsInput in the document and go on to one routine, which checks the compound
 * file signature, opens the workbook stream, checks its BOF and reads the globals. The reader made
 * there stays in the document, and a sheet can be loaded only once it exists.
 */
#include <cstring>

#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/input/xls_input.h"
#include "workbook/input/xls_reader.h"
#include "sheet/sheet_chart_loader.h"
#include "sheet/xls/xls_workbook.h"

void XlsLoopStep(int32_t count, int32_t* step, int32_t maxStep) {
  // With a step of 3 and a maximum of 50, progress is shown at counts 3, 6, 12, 24, 48, 50 and
  // 100.
  if (*step > 0 && count % *step == 0) {
    LoadProgressStep();
    *step = *step * 2 > maxStep ? maxStep : *step * 2;
  }
  SchedulerYield(&g_Scheduler);
}

namespace {

void SetUnreadable(int32_t* status) {
  // Only the OK status is replaced, so a more exact one set earlier survives.
  if (*status == kXlsStatusOk) *status = kXlsStatusUnreadable;
}

}  // namespace

int32_t XlsDocumentOpen(XlsDocument* doc, const char* path, int32_t* status) {
  auto* input = new XlsInput;
  input->Init(path);
  doc->input = input;
  if (!input->HasData()) {
    *status = kXlsStatusNoInput;
    return 0;
  }
  return XlsDocumentOpenWorkbook(doc, status);
}

int32_t XlsDocumentOpenMemory(XlsDocument* doc, const uint8_t* data, int32_t size, int32_t* status) {
  auto* input = new XlsInput;
  input->InitMemory(data, size);
  doc->input = input;
  if (!data) {
    *status = kXlsStatusNoInput;
    return 0;
  }
  return XlsDocumentOpenWorkbook(doc, status);
}

int32_t XlsDocumentOpenWorkbook(XlsDocument* doc, int32_t* status) {
  SheetInstallChartLoader();
  XlsInput* input = doc->input;
  uint8_t head[24];
  int32_t got = 0;
  if (!input->Seek(0) || !input->Read(head, 5, &got) || got < 5) {
    *status = kXlsStatusUnreadable;
    return 0;
  }
  // Only a compound file has a workbook stream; a bare BIFF stream (the
  // older versions) is refused like any other unreadable input.
  if (!CfbCheckSignature(head, 5)) {
    SetUnreadable(status);
    return 0;
  }
  // A stream that is the compound file's last opened one is left to it; any other is deleted here,
  // before the compound file goes.
  if (doc->compound && doc->compound->lastOpened != doc->stream) delete doc->stream;
  delete doc->compound;
  doc->stream = nullptr;
  doc->compound = new CfbReader;
  doc->compound->Init(input);
  doc->biff8 = 0;
  doc->stream = doc->compound->OpenStream("Workbook");
  if (doc->stream) {
    doc->biff8 = 1;
  } else {
    doc->stream = doc->compound->OpenStream("Book");
  }
  if (!doc->stream) {
    SetUnreadable(status);
    return 0;
  }
  if (!doc->stream->Read(head, 5, &got) || got < 5) {
    SetUnreadable(status);
    return 0;
  }
  if (head[0] != 0x09 || head[1] != 0x08 || (head[2] != 0x10 && head[2] != 0x08) || head[3] != 0 || head[4] != 0) {
    SetUnreadable(status);
    return 0;
  }
  // Completes the BOF record: 5 + 15 bytes are the 4-byte header and 16 bytes of body, 5 + 7 the
  // header and 8 bytes. The version and substream type tested below lie in that body.
  int32_t rest = doc->biff8 ? 15 : 7;
  if (!doc->stream->Read(head + 5, rest, &got) || got < rest) {
    SetUnreadable(status);
    return 0;
  }
  if (head[5] != (doc->biff8 ? 6 : 5) || head[6] != 0x05 || head[7] != 0x00) {
    SetUnreadable(status);
    return 0;
  }
  delete doc->reader;
  doc->reader = new XlsReader;
  doc->reader->Init(doc, doc->stream, doc->biff8);
  if (!XlsReadWorkbookGlobals(doc->reader, status)) {
    SetUnreadable(status);
    return 0;
  }
  XlsDocFillDefaults(doc);
  return 1;
}

int32_t XlsDocLoadSheet(XlsDocument* doc, int32_t n, int32_t* status) {
  if (!doc->reader || n < 0 || n >= doc->entries.Count() + doc->hiddenEntries.Count()) {
    SetUnreadable(status);
    return 0;
  }
  if (doc->sheets.At(n)) return 1;
  return XlsReadWorksheet(doc->reader, n, status);
}
