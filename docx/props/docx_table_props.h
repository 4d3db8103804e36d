#pragma once
// The table records: what a w:tbl gives, collected while it is parsed (one
// row record per w:tr, one cell record per w:tc, whose paragraphs are built
// at once into a node list the cell owns), and turned into the table frame
// of the document tree when the w:tbl ends.
#include <cstdint>

#include "docx/drawing/docx_values.h"
#include "docx/props/docx_record.h"
#include "ooxml/core/oox_text.h"

class DocNodeList;
class DocxBodyHandler;
class DocxTable;
class DocxTableRow;

// Bounds on what a file can make one table hold.
constexpr int32_t kDocxMaxGridColumns = 256;
constexpr int32_t kDocxMaxRows = 4096;
constexpr int32_t kDocxMaxCellsPerRow = 128;
constexpr int32_t kDocxMaxGridSpan = kDocxMaxGridColumns;

struct DocxCellMargin {
  int32_t width;
  char unit[30];
};

// The sides of a w:tblCellMar or w:tcMar that the file gives (twips).
struct DocxCellMarginSet {
  enum Side : int { kLeft, kTop, kRight, kBottom, kSides };
  int32_t width[kSides] = {};
  uint8_t given = 0;  // bit (1 << side)
  // Reads a side element (w:left or w:start, w:top, w:right or w:end,
  // w:bottom); other elements give nothing.
  void Read(const XmlHandlerContext* c);
  // Each given side replaces the one in margins (left, top, right, bottom).
  void Apply(int32_t margins[kSides]) const;
};

// A border element read with the defaults "single", "auto", size 0.
void DocxBorderSpecInit(BorderSpec* border);
void DocxBorderSpecRead(BorderSpec* border, const XmlHandlerContext* c);

class DocxTableCell : public DocxRecord {
 public:
  DocxTableCell(DocxTable* table, DocxBodyHandler* body);
  ~DocxTableCell() override;
  int StartElement(XmlHandlerContext* c) override;
  // Closes a paragraph of the cell.
  int EndElement(XmlHandlerContext* c) override;

  enum Side : int { kTop, kLeft, kBottom, kRight, kDiagDown, kDiagUp, kSides };
  DocxBodyHandler* bodyHandler;
  int32_t width = 0;
  char widthUnit[30] = {};
  uint8_t vertAlign = 0;  // 0 top, 1 centre, 2 bottom
  uint8_t mergeRestart = 0;
  uint8_t vertMerge = 0;
  BorderSpec* borders[kSides] = {};  // owned, null when absent
  ShadingSpec* shading = nullptr;   // owned
  int32_t gridSpan = 1;
  DocxCellMarginSet ownMargins;  // w:tcMar
  // The first node of the cell's last paragraph when that paragraph's space
  // after is automatic, else -1.
  int32_t autoSpaceAfterFrom = -1;
  DocNodeList* content;  // owned until the table builder takes it
  DocxTable* table;
  int32_t nestedDepth = 0;  // tables open inside the cell
  // A cell of a nested table has begun and its first paragraph is still to
  // come: the nested table's paragraphs join this cell, but its cells keep
  // their edges for automatic spaces.
  uint8_t nestedCellStart = 0;
  int32_t estimatedHeight = 0;  // of its paragraphs, for the page estimate
};

class DocxTableRow : public XmlElementHandler {
 public:
  DocxTableRow(DocxTable* table, DocxBodyHandler* body) : bodyHandler(body), table(table) {}
  ~DocxTableRow() override;
  int StartElement(XmlHandlerContext* c) override;

  DocxBodyHandler* bodyHandler;
  uint8_t cantSplit = 0;
  uint8_t heightGiven = 0;
  uint8_t exactHeight = 0;  // w:hRule "exact"
  int32_t height = 360;
  DocxTableCell** cells = nullptr;  // owned
  int32_t cellCount = 0;
  int32_t cellCapacity = 0;
  DocxTable* table;
  DocxTableCell* CellAt(int32_t i) const { return i >= 0 && i < cellCount ? cells[i] : nullptr; }
};

class DocxTable : public DocxRecord {
 public:
  explicit DocxTable(DocxBodyHandler* body);
  ~DocxTable() override;
  int StartElement(XmlHandlerContext* c) override;

  enum Side : int { kTop, kLeft, kBottom, kRight, kInsideH, kInsideV, kSides };
  DocxBodyHandler* bodyHandler;
  uint8_t inlineTable = 1;  // 0 once a w:tblpPr was met
  int32_t width = 0;
  int32_t look = 0;
  int32_t indent = 0;
  int32_t leftFromText = 0;
  int32_t rightFromText = 0;
  int32_t horzPosition = -1;  // 0 left, 1 right, 2 centre, 5 inside, 6 outside
  int32_t horzOffset = 0;     // w:tblpX
  int32_t vertOffset = 0;
  int32_t justification = 0;  // 1 right, 2 centre, 3 both, 6 distribute
  char widthUnit[10] = {};
  char vertAnchor[10] = {};
  char horzAnchor[10] = {};
  char overlap[10] = {};
  OoxText styleId;
  int32_t* gridColumns = nullptr;  // owned
  int32_t gridCount = 0;
  BorderSpec* borders[kSides] = {};  // owned
  DocxCellMargin leftMargin = {99, {}};
  DocxCellMargin rightMargin = {99, {}};
  DocxCellMargin topMargin = {0, {}};
  DocxCellMargin bottomMargin = {0, {}};
  DocxCellMarginSet ownMargins;  // the sides the table's w:tblCellMar gives
  DocxTableRow** rows = nullptr;  // owned
  int32_t rowCount = 0;
  int32_t rowCapacity = 0;
  DocxTableRow* RowAt(int32_t i) const { return i >= 0 && i < rowCount ? rows[i] : nullptr; }

 private:
  DocxCellMargin* currentMargin = nullptr;
};
