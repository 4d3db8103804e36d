#pragma once
// The page-chooser request (kind 22): the pictures of the neighbouring pages,
// or the chooser screen.
struct EngineRequest;

void HandlePageChooserRequest(EngineRequest* r);
