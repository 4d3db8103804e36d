/*
 * Each handler takes the common EngineRequest pointer, and those that need more fields cast it to
 * their own record, so a request must reach the handler of its kind.
 */
#pragma once
// The worker's handlers of the view requests (kinds 0-3, 5-8, 10, 15 and 23).
struct EngineRequest;

void HandleOpenRequest(EngineRequest* r);
void HandleOpenNamedRequest(EngineRequest* r);
void HandleResizeViewRequest(EngineRequest* r);
void HandleSetPageRequest(EngineRequest* r);
void HandleZoomRequest(EngineRequest* r);
void HandleScrollRequest(EngineRequest* r);
void HandleRotateRequest(EngineRequest* r);
void HandleScreenSizeRequest(EngineRequest* r);
void HandleAnimationRequest(EngineRequest* r);
void HandleViewLockRequest(EngineRequest* r);
void HandleRepeatZoomRequest(EngineRequest* r);
