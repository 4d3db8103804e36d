// Tables, collected: the in-table paragraphs of a table are walked run by
// run into row records (cell texts, nested tables, the row's properties);
// the finished record becomes a table frame anchored in the text by a
// one-cell node.
#include <cstring>

#include "worddoc/converter/doc_frame_placement.h"
#include "worddoc/converter/converter_table_records.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/converter/story_convert.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/para_format.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_table.h"
#include "runtime/memory/contained_oom.h"
#include "runtime/memory/heap.h"

namespace {

// The cell text runs are collected into: the open one, or a new one the row
// takes. false (nothing left open) when none can be had.
bool OpenCellText(DocTableRowRecord* row, DocCellText** current) {
  if (*current) return true;
  DocCellText* text = DocCellTextNew();
  if (!text || !row->cells.Append(text)) {
    delete text;
    return false;
  }
  *current = text;
  return true;
}

constexpr int32_t kNoSplitWidth = 0x7FFFFFFF;
constexpr uint16_t kCellEndChar = 7;
constexpr uint16_t kParagraphMark = 13;
constexpr uint16_t kLineEnd = 10;
constexpr uint8_t kTableJoin = 1;

// What BuildTable saves of the converter and puts back.
struct SavedParagraph {
  uint8_t paragraphStart, latinFont, inTable, largestSpaceSize;
  int32_t nodeCount, largestFontSize, lineWidth, lastTextSize, estimatedY, frameWidth, lastListLevel, lastIlfo;
  DocFrame* tableCellFrame;
};

SavedParagraph SaveParagraph(const DocConverter* c) {
  return {c->paragraphStart, c->latinFont,     c->inTable,    c->largestSpaceSize, c->nodeCount,
          c->largestFontSize, c->lineWidth,    c->lastTextSize, c->estimatedY,     c->frameWidth,
          c->lastListLevel,  c->lastIlfo,      c->tableCellFrame};
}

void RestoreParagraph(DocConverter* c, const SavedParagraph& s) {
  c->paragraphStart = s.paragraphStart;
  c->latinFont = s.latinFont;
  c->inTable = s.inTable;
  c->largestSpaceSize = s.largestSpaceSize;
  c->nodeCount = s.nodeCount;
  c->largestFontSize = s.largestFontSize;
  c->lineWidth = s.lineWidth;
  c->lastTextSize = s.lastTextSize;
  c->estimatedY = s.estimatedY;
  c->frameWidth = s.frameWidth;
  c->lastListLevel = s.lastListLevel;
  c->lastIlfo = s.lastIlfo;
  c->tableCellFrame = s.tableCellFrame;
}

// Where a row is placed: a row placed elsewhere than the one before starts
// a table of its own.
struct RowPlacement {
  int32_t x, y;
  uint8_t code;
};

RowPlacement PlacementOf(const TapProps* t) { return {t->positionX, t->positionY, t->positionCode}; }

bool SamePlacement(const TapProps* a, const RowPlacement& b) {
  return a->positionCode == b.code && a->positionX == b.x && a->positionY == b.y;
}

void DropRecordFrames(DocEngine* engine, DocTableRecord* record);

void DropRowFrames(DocEngine* engine, DocTableRowRecord* row) {
  if (!row) return;
  for (int32_t i = 0; i < row->cells.Size(); i++)
    if (auto* text = static_cast<DocCellText*>(row->cells.Get(i))) DocDropAnchoredFrames(engine, &text->nodes);
  for (int32_t i = 0; i < row->extra.Size(); i++) DropRecordFrames(engine, static_cast<DocTableRecord*>(row->extra.Get(i)));
}

void DropRecordFrames(DocEngine* engine, DocTableRecord* record) {
  if (!record) return;
  for (int32_t i = 0; i < record->rows.Size(); i++) DropRowFrames(engine, static_cast<DocTableRowRecord*>(record->rows.Get(i)));
  DropRowFrames(engine, record->openRow);
}

struct Collection {
  DocConverter* converter;
  int32_t cp, depth, result;
};

void Collect(void* context) {
  auto* c = static_cast<Collection*>(context);
  c->result = c->converter->CollectTable(c->cp, c->depth, nullptr);
}

// The walk's place in the text: enough to return to a row's start.
struct WalkPlace {
  int32_t cp, position, left, piece;
  uint8_t wide;
};

WalkPlace Here(const DocFile* f, int32_t cp) { return {cp, f->piecePosition, f->pieceLeft, f->pieceIndex, f->pieceWide}; }

void GoBack(DocFile* f, const WalkPlace& p) {
  f->piecePosition = p.position;
  f->pieceLeft = p.left;
  f->pieceIndex = p.piece;
  f->pieceWide = p.wide;
}

// Loads piece i as the walk does: 0 past the last piece.
int LoadPiece(DocFile* f, int32_t i) {
  if (i < 0 || i >= f->pieceCount) return 0;
  auto* piece = static_cast<DocPiece*>(f->pieces.Get(i));
  if (!piece) return 0;
  f->pieceIndex = i;
  f->pieceLeft = f->pieceStarts[i + 1] - f->pieceStarts[i];
  f->piecePosition = DocPieceStreamPosition(piece->fc, &f->pieceWide);
  return 1;
}

}  // namespace

DocTableRecord* DocTableRecordNew(int32_t depth) {
  auto* r = new DocTableRecord;
  if (r) r->flags[kTableRecordDepth] = uint8_t(depth);
  return r;
}

DocCellText* DocCellTextNew() { return new DocCellText; }

int32_t DocConverter::BuildTable(int32_t cp, int32_t paragraphEnd, int32_t depth, DocTableRecord* record) {
  (void)paragraphEnd;  // the walk below finds each paragraph's end itself
  if (depth < 1) depth = 1;  // an outermost table's paragraphs have depth 1
  if (!file || !engine || !g_DocCur.pap || !g_DocCur.tap) return -1;
  if (record) return CollectTable(cp, depth, record);
  // An outermost table: the collection may run the heap out anywhere, in a
  // request that returns nothing or one that raises.
  const SavedParagraph saved = SaveParagraph(this);
  const PapProps savedPap = *g_DocCur.pap;
  const int32_t savedDepth = tableDepth;
  DocNode* const savedFirstNode = paraFirstNode;
  const uint8_t savedFloating = rowHasFloating;
  // A table met inside a run of another table's cell (in a text box) leaves
  // that run's text to the collection around it.
  uint16_t* const outerText = tableRunText;
  Collection collection{this, cp, depth, -1};
  if (RunContainingOutOfMemory(Collect, &collection) && collection.result >= 0) {
    tableRunText = outerText;
    return collection.result;
  }
  // Nothing of the table stays: its frames and records go, which gives the
  // heap back for the pages converted so far, and the walk's state is as it
  // was before the table.
  if (tableRunText != outerText) MemFree(tableRunText);
  tableRunText = outerText;
  if (pendingTable) {
    DropRecordFrames(engine, pendingTable);
    delete pendingTable;
    pendingTable = nullptr;
  }
  RestoreParagraph(this, saved);
  *g_DocCur.pap = savedPap;
  tableDepth = savedDepth;
  paraFirstNode = savedFirstNode;
  rowHasFloating = savedFloating;
  paragraphStart = 1;
  return -1;
}

int32_t DocConverter::CollectTable(int32_t cp, int32_t depth, DocTableRecord* record) {
  const SavedParagraph saved = SaveParagraph(this);
  const PapProps savedPap = *g_DocCur.pap;
  RowPlacement previous = {0, 0, 0};  // as rows without properties have it
  paragraphStart = 1;
  nodeCount = 0;
  largestFontSize = 0;
  lineWidth = 0;
  latinFont = 0;
  largestSpaceSize = 0;
  lastTextSize = 0;
  estimatedY = 0;
  lastListLevel = -1;
  lastIlfo = -1;
  inTable = 1;
  if (!record) {
    delete pendingTable;
    pendingTable = DocTableRecordNew(0);
    record = pendingTable;
  } else {
    record->flags[kTableRecordDepth] = g_DocCur.pap->tableDepth;
  }
  bool failed = !record;
  if (record && !record->openRow) record->openRow = new DocTableRowRecord;
  // The row being collected: the record owns it.
  DocTableRowRecord* row = record ? record->openRow : nullptr;
  failed = failed || !row;
  DocCellText* current = nullptr;
  WalkPlace rowStart = Here(file, cp);
  tableDepth++;
  while (!failed) {
    // Empty pieces (and pieces whose end lies before their start) hold no
    // run: the next piece with text, or the end.
    bool piecesLeft = true;
    while (piecesLeft && file->pieceLeft <= 0) piecesLeft = LoadPiece(file, file->pieceIndex + 1) != 0;
    if (!piecesLeft) break;
    int32_t end = DocFindParagraphRun(file, file->piecePosition, file->pieceIndex);
    if (paragraphStart) DocApplyPapx(file);
    const PapProps* pap = g_DocCur.pap;
    int32_t paraDepth = pap->tableDepth < 1 ? 1 : pap->tableDepth;
    if (!pap->inTable || paraDepth < depth) break;
    bool rowEnd = paraDepth == depth && (pap->tableRowEnd || pap->innerTableRowEnd);
    if (rowEnd && record->rows.Size() > 0 && !SamePlacement(g_DocCur.tap, previous)) {
      // A row placed elsewhere starts a table of its own.
      GoBack(file, rowStart);
      cp = rowStart.cp;
      break;
    }
    // Deeper nesting than the tree follows is taken as text of the cell it
    // stands in: the file's depth is no reason to recurse without end.
    if (paraDepth > depth && tableDepth < kMaxTableNesting) {
      DocTableRecord* nested = DocTableRecordNew(paraDepth);
      if (!nested || !row->extra.Append(nested)) {
        delete nested;
        failed = true;
        break;
      }
      int32_t after = CollectTable(cp, depth + 1, nested);
      if (after < 0) {
        failed = true;
        break;
      }
      cp = after;
      if (!OpenCellText(row, &current)) {
        failed = true;
        break;
      }
      if (pendingTable) FinishTable(&current->nodes, nullptr, nested);
      paragraphStart = 1;
      continue;
    }
    int32_t unit = file->pieceWide ? 2 : 1;
    int32_t length = end > file->piecePosition ? (end - file->piecePosition) / unit : file->pieceLeft;
    if (length > file->pieceLeft || length <= 0) length = file->pieceLeft;
    // Where the run ends, whatever the run converter does with the position.
    int32_t next = file->piecePosition + length * unit;
    if (rowEnd) {
      // The row mark itself is not text.
      row->tap = *g_DocCur.tap;
      row->pap = *g_DocCur.pap;
      row->value = rowHasFloating;
      rowHasFloating = 0;
      previous = PlacementOf(g_DocCur.tap);
      if (!record->rows.Append(row)) {
        failed = true;
        break;
      }
      record->openRow = nullptr;
      row = record->openRow = new DocTableRowRecord;
      if (!row) {
        failed = true;
        break;
      }
      current = nullptr;
    } else {
      if (!OpenCellText(row, &current)) {
        failed = true;
        break;
      }
      uint16_t* chars = DocReadText(file->piecePosition, length, file->pieceWide);
      if (!chars) {
        failed = true;
        break;
      }
      tableRunText = chars;  // the converter's until the run is converted
      frameWidth = kNoSplitWidth;
      int ok = ConvertRun(cp, length, &current->nodes, chars);
      uint16_t last = chars[length - 1];
      MemFree(chars);
      tableRunText = nullptr;
      if (!ok) {
        failed = true;
        break;
      }
      if (last == kCellEndChar || (last == kParagraphMark && pap->innerTableCell)) current = nullptr;
    }
    cp += length;
    file->piecePosition = next;
    file->pieceLeft -= length;
    // A run that reaches its paragraph's end leaves the next run a new paragraph.
    if (file->piecePosition >= end) paragraphStart = 1;
    if (rowEnd) rowStart = Here(file, cp);
  }
  tableDepth--;
  // A row without its row mark is no row.
  if (record) {
    delete record->openRow;
    record->openRow = nullptr;
  }
  *g_DocCur.pap = savedPap;
  RestoreParagraph(this, saved);
  // After the table the walk reads the next paragraph's properties afresh.
  paragraphStart = 1;
  return failed ? -1 : cp;
}

DocNode* DocConverter::AnchorNode(DocFrame* f, bool withLineEnd) {
  if (!f || !engine) return nullptr;
  DocNode* node = new DocNode;
  if (!node) return nullptr;
  DocCellArray* cells = node->EnsureCells();
  if (!cells) {
    delete node;
    return nullptr;
  }
  DocCell anchor;
  DocCellMake(&anchor, 0, 0, kCellText, 0);
  DocCellSetKind(&anchor, kCellAnchor, 0);
  anchor.code = uint16_t(f->id);
  DocCellArrayAppend(cells, &anchor);
  if (withLineEnd) {
    DocCell end;
    DocCellMake(&end, kLineEnd, 0, kCellText, 0);
    DocCellArrayAppend(cells, &end);
  }
  f->anchorNode = node;
  f->anchorIndex = 0;
  return node;
}

DocFrame* DocConverter::FinishTable(DocNodeList* nodes, DocNode* before, DocTableRecord* record) {
  if (!record || !nodes) return nullptr;
  DocFrame* table = BuildTableFrame(&record->rows);
  if (!table) return nullptr;
  auto* first = static_cast<DocTableRowRecord*>(record->rows.Get(0));
  const TapProps* tap = first ? &first->tap : nullptr;
  int32_t depth = record->flags[kTableRecordDepth];
  DocNode* node;
  if (tap && tap->positionCode) {
    node = AnchorNode(table, false);
    if (!node) return table;
    node->paraWord = kTableJoin;
    DocPlaceTableFrame(this, tap, g_DocCur.sep, table, true, nodes->ownerFrame);
  } else {
    bool nested = depth >= 2;
    node = AnchorNode(table, !nested);
    if (!node) return table;
    ParaFormat pf;
    ParaFormatCopy(&pf, &engine->paraFormats.defaults);
    if (nested) {
      pf.firstIndent = 0;
      pf.leftIndent = 0;
      pf.textAlign = 0;
    }
    uint8_t align = 0;
    switch (tap ? tap->alignment : 0) {
      case 1: align = 2; break;
      case 2: align = 1; break;
      case 3: align = 3; break;
      case 4:
      case 5: align = 6; break;
      default: break;
    }
    pf.flags = uint8_t((pf.flags & ~kParaAlignMask) | align);
    if (tap && tap->boundaries[0] != 0) pf.leftIndent = tap->boundaries[0];
    node->paraFormat = engine->paraFormats.Intern(&pf);
    node->paraWord = kTableJoin;
    nodeCount++;
  }
  if (depth == 0) node->baseLine = (table->rect.bottom - table->rect.top) + estimatedY;
  if (before && before->owner == nodes) nodes->InsertBefore(before, node);
  else nodes->Append(node);
  return table;
}
