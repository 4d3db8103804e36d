#pragma once
// The dispatcher's handlers, one per event code, and what they share.
#include <cstdint>

#include "engine/event/engine_event.h"
#include "engine/queue/engine_request.h"

struct EngineObject;

struct EventContext {
  const EngineEvent* event;
  EngineCallback callback;
  bool wantWorker;  // a request was queued: the worker start rule applies
};

using EventHandler = int (*)(EventContext* c);

// Queues a request for the worker: 1 (and the worker is asked for), or -261.
int QueueForWorker(EventContext* c, const EngineRequest* request);
// The page-event rule for codes 5-11; also reached by scrolling past a page end.
int QueuePageEvent(EventContext* c, uint16_t code, uint32_t pageArg);
// Document ready and the page chooser not in mode 2.
int ViewAccepts();

int EngineInit(EventContext* c);
void EngineEnd();
int CloseCurrentDocument();

int HandleEnd(EventContext* c);
int HandleClose(EventContext* c);
int QueueOpenRequest(EventContext* c);
int QueueOpenVariantRequest(EventContext* c);
int QueuePageRequest(EventContext* c);
int QueueZoomRequest(EventContext* c);
int QueueScrollRequest(EventContext* c);
int QueuePanRequest(EventContext* c);
int QueueRotateRequest(EventContext* c);
int QueueResizeViewRequest(EventContext* c);
int QueueInfoRequest(EventContext* c);
int RefuseTextView(EventContext* c);
int QueuePlayCommandRequest(EventContext* c);
int QueuePrintRequest(EventContext* c);
int QueueViewLockRequest(EventContext* c);
int QueueThumbnailOptionsRequest(EventContext* c);
int QueueScreenSizeRequest(EventContext* c);
int QueueSearchRequest(EventContext* c);
int HandleTick(EventContext* c);
int HandlePause(EventContext* c);
int HandleResume(EventContext* c);
int HandleAbort(EventContext* c);
int QueueRedrawRequest(EventContext* c);
int HandleCancelSearch(EventContext* c);
int QueueTextSelectRequest(EventContext* c);
int QueueLinkCommandRequest(EventContext* c);
int SetPageChooserMode(EventContext* c);
int HandleNoOperation(EventContext* c);
