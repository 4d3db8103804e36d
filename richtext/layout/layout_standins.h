#pragma once
// What the layout asks of tables and of notes whose reference left a line.
// Each answers as if the document held none of them until the table layer
// replaces it (layout_standins.cpp).
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

int DocFrameGrowToPage(DocEngine* engine, DocFrame* frame);
void DocFrameFitHeight(DocEngine* engine, DocFrame* frame);
void DocEngineRelayoutCellRow(DocEngine* engine, DocFrame* frame, DocNode* start, DocNode* stop, int mode);

// Footnotes: taking one note's content off the page when its line no
// longer refers to it.
void DocEngineRemoveNoteContent(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t note);
