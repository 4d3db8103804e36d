#pragma once
// What the layout asks of tables, anchored frames and footnote areas. Each
// answers as if the document held none of them until the tables-and-notes
// layer replaces it (layout_standins.cpp).
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

// Where an anchored frame stands for the line of node.
void DocEngineObjectRect(DocEngine* engine, DocNode* node, DocFrame* frame, EngineRect* out);
// The previous node's last cell and node's first cell are pieces of one table.
int DocEngineContinuedTable(DocEngine* engine, DocNode* previous, DocNode* node);
// A table object of the node has more than one row.
int DocEngineHasMultiRowTable(DocEngine* engine, DocNode* node);
int DocFrameGrowToPage(DocEngine* engine, DocFrame* frame);
void DocFrameFitHeight(DocEngine* engine, DocFrame* frame);
void DocFrameAlignContent(DocEngine* engine, DocFrame* frame);
void DocEngineRelayoutCellRow(DocEngine* engine, DocFrame* frame, DocNode* start, DocNode* stop, int mode);
void DocEngineRelayoutAroundFrame(DocEngine* engine, DocFrame* frame);
void DocFrameFitHeaderFooter(DocEngine* engine, DocFrame* frame);
// The frames anchored in frame's content moved with it by dx, dy.
void DocEngineShiftFrameContent(DocEngine* engine, DocFrame* frame, int32_t dx, int32_t dy);

// Footnotes: the first note referenced from node on in the frame, whether
// its area may follow the text, placing a line's notes (1 on success) and
// taking one note's content off the page.
int32_t DocEngineFirstNoteRef(DocEngine* engine, DocFrame* frame, DocNode* node);
int DocEngineMoveNoteWithText(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node);
int DocEnginePlaceNotes(DocEngine* engine, DocFrame* frame, DocNode* node, int32_t lastNote, int32_t fromY);
void DocEngineRemoveNoteContent(DocEngine* engine, DocPage* page, DocFrame* frame, int32_t note);
