#pragma once
// The worker's handlers of the search (kind 13) and word-selection (kind 18)
// requests.
struct EngineRequest;

void HandleSearchRequest(EngineRequest* r);
void HandleTextSelectRequest(EngineRequest* r);
