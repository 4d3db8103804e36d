#pragma once
// The one list of engine events. Each row gives an event its code, its name,
// the dispatcher's handler and its gates; the event-code names, the handler
// table and the gate tables are all expanded from it, so they cannot drift
// apart. Codes 25 and 26 are no events.
//
// X(name, code, handler, tvOut, paused)
//   tvOut:  1 when the event is refused while the view is on TV-out
//   paused: 1 when the event is still taken while the engine is paused
#define PL_ENGINE_EVENTS(X)                                   \
  X(Init, 0, EngineInit, 0, 0)                                \
  X(End, 1, HandleEnd, 0, 1)                                  \
  X(Open, 2, QueueOpenRequest, 0, 0)                          \
  X(OpenNamed, 3, QueueOpenVariantRequest, 0, 0)              \
  X(Close, 4, HandleClose, 0, 1)                              \
  X(FirstPage, 5, QueuePageRequest, 0, 0)                     \
  X(PreviousPage, 6, QueuePageRequest, 0, 0)                  \
  X(PreviousPageFromEnd, 7, QueuePageRequest, 0, 0)           \
  X(NextPage, 8, QueuePageRequest, 0, 0)                      \
  X(NextPageFromStart, 9, QueuePageRequest, 0, 0)             \
  X(LastPage, 10, QueuePageRequest, 0, 0)                     \
  X(GoToPage, 11, QueuePageRequest, 0, 0)                     \
  X(ZoomIn, 12, QueueZoomRequest, 0, 0)                       \
  X(ZoomOut, 13, QueueZoomRequest, 0, 0)                      \
  X(ZoomPercent, 14, QueueZoomRequest, 0, 0)                  \
  X(ZoomRect, 15, QueueZoomRequest, 0, 0)                     \
  X(FitWidth, 16, QueueZoomRequest, 0, 0)                     \
  X(FitHeight, 17, QueueZoomRequest, 0, 0)                    \
  X(ActualSize, 18, QueueZoomRequest, 0, 0)                   \
  X(FitPage, 19, QueueZoomRequest, 0, 0)                      \
  X(TextLayout, 20, QueueZoomRequest, 0, 0)                   \
  X(ScrollUp, 21, QueueScrollRequest, 0, 0)                   \
  X(ScrollDown, 22, QueueScrollRequest, 0, 0)                 \
  X(ScrollLeft, 23, QueueScrollRequest, 0, 0)                 \
  X(ScrollRight, 24, QueueScrollRequest, 0, 0)                \
  X(Drag, 27, QueueScrollRequest, 0, 0)                       \
  X(Pan, 28, QueuePanRequest, 0, 0)                           \
  X(TextLayoutNoPictures, 29, QueueZoomRequest, 1, 0)         \
  X(RotateTo, 30, QueueRotateRequest, 1, 0)                   \
  X(Rotate90, 31, QueueRotateRequest, 1, 0)                   \
  X(Rotate270, 32, QueueRotateRequest, 1, 0)                  \
  X(ResizeView, 33, QueueResizeViewRequest, 0, 0)             \
  X(InfoFileSwitch, 34, QueueInfoRequest, 0, 0)               \
  X(InfoSave, 35, QueueInfoRequest, 0, 0)                     \
  X(InfoRestore, 36, QueueInfoRequest, 0, 0)                  \
  X(InfoEntry, 37, QueueInfoRequest, 0, 0)                    \
  X(TextView, 38, RefuseTextView, 1, 0)                       \
  X(PlayCommand, 39, QueuePlayCommandRequest, 1, 0)           \
  X(Print, 40, QueuePrintRequest, 1, 0)                       \
  X(ViewLock, 41, QueueViewLockRequest, 1, 0)                 \
  X(ThumbnailOptions, 42, QueueThumbnailOptionsRequest, 1, 0) \
  X(ThumbnailOptions2, 43, QueueThumbnailOptionsRequest, 1, 0) \
  X(ScreenSize, 44, QueueScreenSizeRequest, 0, 0)             \
  X(Search, 45, QueueSearchRequest, 0, 0)                     \
  X(Tick, 46, HandleTick, 0, 0)                               \
  X(Pause, 47, HandlePause, 0, 0)                             \
  X(Resume, 48, HandleResume, 0, 1)                           \
  X(Abort, 49, HandleAbort, 0, 0)                             \
  X(Redraw, 50, QueueRedrawRequest, 0, 0)                     \
  X(CancelSearch, 51, HandleCancelSearch, 0, 0)               \
  X(TextSelect, 52, QueueTextSelectRequest, 0, 0)             \
  X(LinkCommand, 53, QueueLinkCommandRequest, 0, 0)           \
  X(PageChooser, 54, SetPageChooserMode, 0, 0)                \
  X(NoOperation, 55, HandleNoOperation, 0, 0)
