#pragma once
// Pages while text flows: a new page made from its template page, odd and
// even setups kept in step after an insertion, trailing empty pages dropped
// with what their headers, footers and note areas anchor, the last laid-out
// node, and one page laid out again.
#include <cstdint>

class DocEngine;
class DocFrame;
class DocFrameList;
class DocNode;
class DocPageList;
class DynArray;
struct DocPage;

// which
enum : int32_t { kCopyHeader = 1, kCopyFooter = 2 };

// A new laid-out page after page n (before it with before); its first
// column, or null without a template page.
DocFrame* DocEngineInsertPage(DocEngine* engine, int32_t n, int before);
void DocEngineCopyHeaderFooter(DocEngine* engine, int32_t n, DocPage* model, int32_t which);
// Pages from n on whose margins are the mirror of their odd or even setup
// take it back, their frames moved sideways.
void DocEngineFixMirroredMargins(DocEngine* engine, int32_t n);
// The empty pages at the end, down to page n, removed; 1 when one was.
int DocEngineDropPagesFrom(DocEngine* engine, int32_t n);
DocFrame* DocEngineCreatePageColumns(DocEngine* engine, DocPage* page);
DocNode* DocEngineLastNode(DocEngine* engine);
// Where the layout stopped (null at the end of the flow or when nothing ran).
DocNode* DocEngineRelayoutPage(DocEngine* engine, DocPage* page);
void DocFrameListOffset(DocFrameList* list, int32_t dx, int32_t dy);
// The ids of the frames anchored in list's frames, followed into their own
// content, appended to out (int32_t each, none twice).
void DocEngineCollectAnchors(DocEngine* engine, const DocFrameList* list, DynArray* out);
// The anchored frames with those ids taken out of the engine and deleted.
void DocEngineReleaseAnchoredFrames(DocEngine* engine, const DynArray* ids);
// The laid-out page list (the template list under kEngineFramesLocal).
DocPageList* DocEngineLayoutPages(DocEngine* engine);
