#pragma once
// Converting text that leaves the main flow (positioned paragraphs, text
// boxes, headers and footers) on a saved and reset converter state, and
// putting the state back afterwards, also when a table runs out of memory.
#include <cstdint>

#include "runtime/containers/owning_ptr_array.h"

class DocCellArray;
class DocConverter;
class DocEngine;
class DocFrame;
class DocNode;
class DocNodeList;
struct DocTableRecord;

// The paragraph, line and field state a nested conversion starts afresh,
// and the walk's CP.
struct DocRunState {
  uint8_t paragraphStart, latinFont, inPositionedParagraph, inFrame, inTable, inField, resumeNewNode;
  uint8_t pageBreakPending, suppressText, inSeparator, inTableOfContents, asciiText, largestSpaceSize;
  uint8_t hasAnnotationMarks;
  int32_t headerTabs, nodeCount, largestFontSize, lineWidth, estimatedY, lastListLevel, lastIlfo;
  int32_t lastTextSize, paraFormat, frameWidth, widestLine, positionedWidth, largestPictureHeight, savedCp;
  DocNode* paraFirstNode;
  DocFrame* tableCellFrame;
  // Set aside: the nested text collects its own tables and fields.
  DocTableRecord* pendingTable;
  DocCellArray* pendingCells;
  OwningPtrArray* fieldStack;
};

void DocSaveRunState(DocConverter* c, DocRunState* out);
// Paragraph start, no nodes, sizes, widths and the estimated position 0, no
// list level, table, field or pending table; latinFont as given. The node
// width, the table-cell frame and the positioned-paragraph state are the
// caller's.
void DocResetRunState(DocConverter* c, uint8_t latinFont);
// Deletes the pending table and cells and the open fields.
void DocDropOpenWork(DocConverter* c);
// Puts the saved state back; tables, cells and fields the nested text left
// open are deleted.
void DocRestoreRunState(DocConverter* c, const DocRunState& saved);

// Deletes the frames of the engine's anchored objects (nested tables,
// pictures) whose anchors stand in nodes, and the frames anchored in those
// tables' cells: they go with nodes that are dropped.
void DocDropAnchoredFrames(DocEngine* engine, DocNodeList* nodes);

// The file's place at cp: 1, or 0 when cp lies outside the pieces.
int DocPlaceAtCp(DocConverter* c, int32_t cp);

// The pending table, when there is one, built into a table frame anchored
// at the end of nodes (the record is deleted; a node the table builder left
// pending follows the table). Null when no frame was built.
DocFrame* DocTakePendingTable(DocConverter* c, DocNodeList* nodes);

// The positioned paragraphs from cp (the file's place stands there) up to
// endCp at most, converted into a floating frame anchored at the end of
// nodes. The CP after them, or -1 when a table ran out of memory (nothing
// is anchored then). The converter state is restored in both cases.
int32_t DocConvertPositioned(DocConverter* c, int32_t cp, DocNodeList* nodes, int32_t endCp);

// length characters from cp (the file's place stands there) converted into
// nodes: tables through the table builder, positioned paragraphs (a wrap
// and no tabs) into floating frames, the rest run by run. 1, or 0 when a
// table ran out of memory and the conversion ended there.
int DocConvertStoryRange(DocConverter* c, int32_t cp, int32_t length, DocNodeList* nodes);

// The end of the story that holds cp (the end of the last story for a cp
// beyond them).
int32_t DocStoryEndAt(const DocConverter* c, int32_t cp);
