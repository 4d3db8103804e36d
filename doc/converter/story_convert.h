#pragma once
// Converting text that leaves the main flow (positioned paragraphs, text
// boxes, headers and footers) on a saved and reset converter state, and
// putting the state back afterwards, also when a table runs out of memory.
#include <cstdint>

class DocConverter;
class DocFrame;
class DocNodeList;
struct DocTableRecord;

// The paragraph and line state a nested conversion starts afresh.
struct DocRunState {
  uint8_t paragraphStart;
  uint8_t latinFont;
  uint8_t inPositionedParagraph;
  int32_t nodeCount;
  int32_t largestFontSize;
  int32_t lineWidth;
  int32_t estimatedY;
  int32_t lastListLevel, lastIlfo;
  uint8_t largestSpaceSize;
  int32_t lastTextSize;
  int32_t paraFormat;
  int32_t frameWidth;
  int32_t widestLine;
  DocFrame* tableCellFrame;
  DocTableRecord* pendingTable;  // set aside: the nested text collects its own
};

void DocSaveRunState(DocConverter* c, DocRunState* out);
// Paragraph start, no nodes, sizes and widths 0, no list level, no pending
// table; latinFont as given.
void DocResetRunState(DocConverter* c, uint8_t latinFont);
// Puts the saved state back; a table record the nested text left pending
// is deleted.
void DocRestoreRunState(DocConverter* c, const DocRunState& saved);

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
