#pragma once
// Notices to the shell. Each sender builds the notice on its own stack from
// the request's code field and calls the request's callback once; the notice
// and its data record are valid only during the call.
#include <cstdint>

#include "engine/queue/engine_request.h"

struct EngineObject;

// Notification kinds.
enum : uint32_t {
  kNoticeInit = 0,
  kNoticeEnd = 1,
  kNoticeOpened = 4,
  kNoticeOpenFailed = 5,
  kNoticeClosed = 6,
  kNoticePageCounter = 7,
  kNoticeFrame = 8,
  kNoticeStartTick = 9,
  kNoticeStopTick = 10,
  kNoticeScreenSize = 11,
  kNoticeViewResize = 12,
  kNoticeSearch = 13,
  kNoticeTextView = 14,
  kNoticeViewLock = 15,
  kNoticePrint = 16,
  kNoticeInfo = 17,
  kNoticeAborted = 18,
  kNoticeOutOfMemory = 19,
  kNoticeTextSelect = 20,
  kNoticeLinkSelect = 21,
  kNoticePlayState = 22,
  kNoticePageThumbnail = 23,
};

// Data records of the kinds that carry more than one word.
struct NoticeOpenData {  // kinds 4 and 5
  int32_t status;         // 0 for kind 4
  int32_t rotation;       // -1 without a document
  int32_t picture;        // 1 for a picture document
};
struct NoticeValues {  // kind 7
  int32_t v[3];
};
struct NoticeScreenSizeData {  // kind 11
  int32_t result, width, height, rotation, zero[2];
  uint16_t tvOut;
};
struct NoticeViewResizeData {  // kind 12
  int32_t width, height, result, zero[2];
};
struct NoticeSearchData {  // kind 13
  int32_t type;
  int32_t a, b;
  intptr_t c;  // type 32: the address of the search text
};
struct NoticePrintData {  // kind 16
  int32_t result;
  char* path;
};
struct NoticePageImageData {  // kind 23
  uint16_t* pixels;
  int32_t width, height;
  int32_t page;
};
struct NoticeSelectionData {  // kinds 20 and 21
  int32_t result;  // kind 20: the selection mode
  char* text;
  int32_t length;
};

// Sends {code, kind, value, data} to a callback (nothing without one).
void SendNotice(EngineCallback cb, uint32_t code, uint32_t kind, uint32_t value, void* data);
// Kind with one s32 as data.
void SendNoticeInt(EngineCallback cb, uint32_t code, uint32_t kind, int32_t value);

int NotifyRequestDone(const EngineRequest* request, EngineObject* obj);
void NotifyValues(const EngineRequest* request, int32_t a, int32_t b, int32_t c);
void NotifyKind(const EngineRequest* request, uint32_t kind);
void NotifyResizeResult(const EngineRequest* request, int32_t result);
void NotifySearch(const EngineRequest* request, int32_t type);
void NotifyTextView(const EngineRequest* request, uint16_t command, char* text);
void NotifyPrintResult(const EngineRequest* request, int32_t result);
void NotifyInfoResult(const EngineRequest* request, int32_t result);
int NotifyPreviewFrame(const EngineRequest* request, int32_t percent);

// The status to report: the status word at most once per operation.
int32_t ReportStatus(int forOpen);
// Starts a new operation's report.
void ResetStatusReport();
