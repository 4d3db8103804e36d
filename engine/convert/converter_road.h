#pragma once
// The one road from a document class to its converter front end, shared by
// page loading, the prefetch and the print.
#include <cstdint>

struct ConvertRequest;
struct EngineObject;

// Clears the request and fills what the caller hands in: the open
// document, the presentation master switch, the password (the display
// name's text) and status 1.
void PrepareConvertRequest(EngineObject* obj, ConvertRequest* request);
// Page n of the open document through the front end of its class; 1 when
// request->page holds it. Classes without a converter give -3.
int ConvertPageOfDocument(EngineObject* obj, uint32_t n, ConvertRequest* request);
// Releases every document a front end keeps.
void ReleaseConverters();
