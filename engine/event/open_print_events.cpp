// Open (2, 3) and print (40): each first drops what the queue held and closes
// or cancels what runs, then hands the new job to the worker.
#include <cstring>

#include "engine/event/engine_globals.h"
#include "engine/event/event_handlers.h"
#include "engine/event/event_text.h"
#include "engine/queue/request_queue.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"

int QueueOpenRequest(EventContext* c) {
  const auto* e = reinterpret_cast<const EngineOpenEvent*>(c->event);
  // Checked before anything is dropped, so a malformed record leaves the queue and the open
  // document as they were.
  if (FieldTextLength(e->path, sizeof e->path) < 0) return kEventNoSuchEvent;
  ClearQueue();
  CloseCurrentDocument();
  OpenRequest r{};
  RequestHeaderInit(&r, kReqOpen, e->code, c->callback);
  CopyPathWithSlashes(r.path, e->path, sizeof r.path);
  r.openSourceMode = e->openSourceMode;
  r.memoryCopy = e->memoryCopy;
  r.memoryLength = e->memoryLength;
  r.startPage = e->startPage;
  r.startZoom = e->startZoom;
  r.startRotation = e->startRotation;
  r.startScrollX = e->startScrollX;
  r.startScrollY = e->startScrollY;
  // The colours travel in the view settings and not in the request, so they are set before the
  // worker is asked for.
  if (e->openSourceMode == 2) {
    g_ViewSettings.backgroundColour = e->backgroundColour;
    g_ViewSettings.textColour = e->textColour;
  }
  return QueueForWorker(c, &r.head);
}

int QueueOpenVariantRequest(EventContext* c) {
  const auto* e = reinterpret_cast<const EngineNamedOpenEvent*>(c->event);
  if (FieldTextLength(e->path, sizeof e->path) < 0 ||
      FieldTextLength(e->displayName, sizeof e->displayName) < 0)
    return kEventNoSuchEvent;
  ClearQueue();
  // Unlike the plain open, this ends the worker's job as superseded before the close cancels the
  // jobs and releases the document.
  if (EngineOnMainThread()) EndWorkerJob(kEndSupersede);
  CloseCurrentDocument();
  OpenNamedRequest r{};
  RequestHeaderInit(&r, kReqOpenNamed, e->code, c->callback);
  CopyPathWithSlashes(r.path, e->path, sizeof r.path);
  // Backslashes stay as they are in the display name; only the path has them turned.
  std::memcpy(r.displayName, e->displayName, sizeof r.displayName);
  return QueueForWorker(c, &r.head);
}

int QueuePrintRequest(EventContext* c) {
  const auto* e = reinterpret_cast<const EnginePrintEvent*>(c->event);
  int n = FieldTextLength(e->path, sizeof e->path);
  if (n < 0) return kEventNoSuchEvent;
  // An empty path prints the open document, so that must be ready. With a path, n is above 0 and
  // no open document is needed, but chooser mode 2 refuses both.
  if ((!DocumentReady() && n == 0) || g_Engine.chooserMode == 2) return kEventNotNow;
  RemoveRequests(kReqOpen, kReqRedraw);
  // The open document stays, unlike in the two opens: only queued requests and the engine's jobs
  // are dropped.
  CancelEngineJobs();
  PrintRequest r{};
  RequestHeaderInit(&r, kReqPrint, e->code, c->callback);
  r.quality = e->quality;
  r.firstPage = e->firstPage;
  r.lastPage = e->lastPage;
  std::memcpy(r.path, e->path, sizeof r.path);
  return QueueForWorker(c, &r.head);
}
