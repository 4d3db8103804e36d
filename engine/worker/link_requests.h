#pragma once
// The worker's handler of the link command (kind 20).
struct EngineRequest;

void HandleLinkRequest(EngineRequest* r);
