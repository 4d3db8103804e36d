#pragma once
// Footnote areas: each page column may be paired with one footnote area
// (kind 18) among its page's margin frames; the areas of consecutive
// columns and pages form a flow of their own, so that note text that does
// not fit continues in the next area. The line builder places the notes of
// a finished line here, and a line that found no room moves its notes on
// with its text.
#include <cstdint>

#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

// FindNoteNode kinds
enum : int32_t {
  kNoteKindFootnote = 1,
  kNoteKindEndnote = 4,
};

// The footnote switch follows the count of footnote references a reader or
// an edit marked: note placement runs while it is above 0.
void DocEngineSetFootnoteCount(DocEngine* engine, int32_t count);

// Places the notes up to lastNote referenced by node's line below y (0: the
// node's bottom) in column's area, moving what does not fit on. 1 done, 0
// failed (no area, no next page or no node to show).
int DocEnginePlaceNotes(DocEngine* engine, DocFrame* column, DocNode* node, int32_t lastNote, int32_t y);
int DocEngineNoteAreaRect(DocEngine* engine, DocFrame* column, EngineRect* out);
// A new, empty area paired with column on its page, in column order among
// the page's areas.
DocFrame* DocEngineNewFootnoteArea(DocEngine* engine, DocFrame* column, const EngineRect* rect);
// The area paired with column, or null.
DocFrame* DocFrameFootnoteArea(const DocFrame* column);
// The area of the nearest earlier column of column's page, or null.
DocFrame* DocFramePrevFootnoteArea(const DocFrame* column);
// The number of the first footnote reference in node or a later node of
// column; 0 when none or while footnotes are off.
int32_t DocEngineFirstNoteRef(DocEngine* engine, DocFrame* column, DocNode* node);
int32_t DocEngineFirstNoteRefInColumns(DocEngine* engine, DocPage* page, DocFrame* column, DocNode* node);
// The first node of note number: kind 1 footnotes, 4 endnotes.
DocNode* DocEngineFindNoteNode(DocEngine* engine, int32_t kind, int32_t number);
// The last laid-out node of the notes up to number in frame, or null.
DocNode* DocFrameNoteNodeUpTo(const DocFrame* frame, int32_t number);
// 1 when note number's text moved on with a line that found no room.
int DocEngineMoveNoteWithText(DocEngine* engine, DocPage* page, DocFrame* column, int32_t number);
int DocEngineMoveNotesToNextPage(DocEngine* engine, DocPage* page, int32_t number);
int DocEngineMoveNotesToNextColumn(DocEngine* engine, DocPage* page, DocFrame* column, int32_t number);
// Note number, laid out on page, lost its reference from line, a line of
// column: it and the later notes of its area wait, unplaced, in the next
// area of the flow (made empty for the next column when missing), and the
// column's lines after line that refer to them are marked to be laid out
// again, which places them where their references now stand; the walk
// that laid line out must go on through them. 1 when notes moved.
int DocEngineRemoveNoteContent(DocEngine* engine, DocPage* page, DocFrame* column, const DocNode* line,
                               int32_t number);
// Destroys the empty areas along the area flow from area.
void DocFrameDropEmptyNoteAreas(DocFrame* area);
// The page whose notes must be placed again, taken after a layout walk: it
// becomes the page the layout is redone from (1), at most a few rounds per
// document; past them, or with no page marked, 0.
int DocEngineTakeNotesRedo(DocEngine* engine);
// The page's areas keep their heights and end at y (or at their column's
// bottom when that lies above), for a page of one column band.
void DocPagePlaceNoteAreasAbove(DocPage* page, int32_t y);
