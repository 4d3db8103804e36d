#pragma once
// The state of one line while the layout builds it from one node: the
// node's cells measured (advance, extra, height, position), the room the
// line has (indent, width, top, limit), its heights and the free spans it
// stands in, and what the node was before so that the layout can tell when
// it has converged. One record per call of the per-node step, on its stack.
//
// The steps run in order: Begin, Measure, FitVertically, Prepare,
// PlaceRuns, Finish, NextStep (line_build.cpp, line_finish.cpp,
// convergence.cpp); breaking, tabs and alignment live in line_break*,
// tabs_align*, objects and tables on the line in line_objects*.
#include <cstdint>

#include "richtext/format/format_table.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/byte_buffer.h"

class DocCellArray;
class DocCursor;
class DocEngine;
class DocFrame;
class DocNode;
class DocNodeList;
struct DocTable;
struct DocCell;
struct DocPage;
struct LayoutMetrics;
struct NoteMarkList;

// Answers of the steps and of the per-node step.
enum : int32_t {
  kLineFailed = 0,
  kLineDone = 1,
  kLineUnchangedAfter = 3,  // what follows only needs a vertical shift
  kLineGoOn = 4,            // the next node must be laid out as well
  kLineNoRoom = 5,          // the line does not fit in this frame
  kLineRestart = 6,         // start the node again
  kLineClean = 7,           // unchanged, not laid out again (the drivers' own)
  kLineStop = 8,
};

// wrapState
enum : uint8_t {
  kWrapNone = 0,
  kWrapObjectBeside = 0x1,  // a wrapping object of an earlier line reaches this line
  kWrapFewerFloating = 2,   // the page has wrap areas, more than floating frames
  kWrapAreasOnly = 4,       // the page has wrap areas of its floating frames only
};

constexpr int32_t kLineStepDown = 100;      // twips a line moves down to find a free span
constexpr int32_t kMinSpanWidth = 380;      // narrower free spans are dropped

class LineLayout {
 public:
  // Arrays made empty, then Reset. Destroy frees them.
  void Init();
  void Reset();
  void Destroy();

  // The steps (1 go on unless stated).
  int Begin(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* node);
  int Measure();
  // 1 go on, 5 no room in this frame, 8 stop, 0 failed.
  int FitVertically();
  int Prepare();
  // 1 placed, 6 restart without pulling, 8 stop, 0 failed.
  int PlaceRuns(int allowPull);
  // 1 finished, 0 failed.
  int Finish();
  int CollectLineFlags();
  // 0, 3, 4, 6 or 8.
  int NextStep();
  // 3, 4 or 8.
  int CheckConverged();

  // Measuring and vertical room.
  int MeasureCells(int32_t start);
  int RecomputeHeights();
  int32_t BottomLimit() const;
  // The top of the frame's first line before its space (insets, a header
  // over the column).
  int32_t FirstLineTop() const;
  int32_t StartY() const;
  void CheckWrapObjects();
  int TableTallerThanFrame() const;

  // Breaking, tabs, pulling and alignment.
  int32_t FindBreak(int32_t n);
  int32_t CountCellsToPull(DocNode* next, int32_t room, int mode);
  int32_t RemainingWidth(int32_t remainder) const;
  int32_t MeasureTabRun(int32_t tabIndex, uint8_t kind, int32_t distance, int32_t* width);
  int32_t MeasureGroup(int32_t start, int32_t* count);
  void AlignSpan(int32_t first, int32_t end, int32_t spanStart, int32_t spanWidth);
  void Align();

  // Objects, in-line tables and hard breaks.
  void PlaceObjects();
  void MeasureTableRows(DocFrame* table, NoteMarkList* marks, int32_t* notesFromY, int32_t* first, int32_t* last);
  void CollectRowBreaks(NoteMarkList* marks, int32_t* first, int32_t* last);
  int CompareAnchor(DocNode* other);
  int SplitInlineTable(int32_t room, int mode);
  int FitTrailingTable(int32_t room, int32_t spacing);
  void HandleBreakCell(DocCell* breakCell);

  // The per-cell arrays by cell index (valid up to the cell count + 1 after
  // MeasureCells sized them).
  int32_t* Advances() const { return reinterpret_cast<int32_t*>(cellAdvances.Data()); }
  int32_t* Extras() const { return reinterpret_cast<int32_t*>(cellExtras.Data()); }
  int32_t* Heights() const { return reinterpret_cast<int32_t*>(cellHeights.Data()); }
  int32_t* Positions() const { return reinterpret_cast<int32_t*>(cellPositions.Data()); }
  int32_t ObjectCellCount() const { return objectCells.Size() / 2; }
  uint16_t ObjectCellAt(int32_t i) const { return reinterpret_cast<uint16_t*>(objectCells.Data())[i]; }
  int32_t SpaceCellCount() const { return spaceCells.Size() / 2; }
  uint16_t SpaceCellAt(int32_t i) const { return reinterpret_cast<uint16_t*>(spaceCells.Data())[i]; }
  void AddObjectCell(int32_t index);
  void AddSpaceCell(int32_t index);
  // Both lists emptied, their memory kept.
  void ClearCellLists();

  EngineRect frameRect = {0, 0, 0, 0};
  DynArray cellAdvances;
  DynArray cellExtras;
  DynArray cellHeights;
  DynArray cellPositions;
  DocEngine* engine = nullptr;
  DocCursor* selection = nullptr;
  DocPage* page = nullptr;
  DocFrame* frame = nullptr;
  DocNode* node = nullptr;
  DocNode* nextNode = nullptr;
  DocNodeList* nodeList = nullptr;
  DocCellArray* cells = nullptr;
  const CharFormatTable* charFormats = nullptr;
  const ParaFormat* paraFormat = nullptr;
  DynArray objectCells;  // u16 cell indices
  DynArray spaceCells;   // u16 cell indices
  int32_t indent = 0;
  int32_t width = 0;
  int32_t y = 0;
  int32_t limit = 0;
  int32_t textHeight = 0;
  int32_t extraDepth = 0;
  uint8_t vertical = 0;
  uint8_t wrapState = 0;
  int32_t minHeight = 0;
  int32_t maxHeight = 0;
  int32_t maxObjectHeight = 0;
  int32_t spanCount = 0;
  int32_t spanIndex = 0;
  int32_t oldBaseY = 0;
  int32_t oldHeight = 0;
  int32_t oldCellCount = 0;
  int32_t nextCellCount = 0;
  int32_t firstNoteId = 0, lastNoteId = 0;
  int32_t oldFirstNoteId = 0, oldLastNoteId = 0;
  int32_t noteAnchorBottom = 0;
  uint8_t hasTable = 0;
  uint8_t tableSplitAllowed = 1;
  uint8_t nextHandled = 0;
  // The node's place and height as Begin first found them in this frame
  // (the vertical fit writes the node's heights before Prepare runs).
  DocFrame* firstFrame = nullptr;
  int32_t firstBaseY = 0;
  int32_t firstHeight = 0;
  // The layout metrics whose scratch arrays this line holds, or null.
  LayoutMetrics* lender = nullptr;
};

// A code in the Hebrew or Arabic blocks.
int IsRightToLeftChar(uint16_t code);
