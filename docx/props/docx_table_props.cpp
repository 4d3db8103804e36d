/*
 * Builds the table tree from XML: a table owns its rows, a row its cells, and a cell the node list
 * of its content. Each StartElement acts on c->stateB, which tells what container is open, and
 * passes control down by setting c->handler to the new row or cell. Paragraphs are left to the
 * body handler, which the table hands to its rows and they to their cells. Borders and cell
 * margins are read by helpers shared between tables and cells.
 */
#include "docx/props/docx_table_props.h"

#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_limits.h"
#include "richtext/tree/doc_node.h"
#include "runtime/memory/heap.h"

namespace {

// Appends item to a growable array of pointers, at most limit entries; 0
// when it was not kept (the caller deletes it).
template <class T>
int AppendBounded(T*** items, int32_t* count, int32_t* capacity, T* item, int32_t limit) {
  // Checked before growing, so a full array allocates nothing.
  if (*count >= limit) return 0;
  if (*count == *capacity) {
    // Capacity runs 8, 16, 32 and so on.
    int32_t grown = *capacity ? *capacity * 2 : 8;
    void* block = MemRealloc(*items, size_t(grown) * sizeof(T*));
    // The pointer and capacity are stored only after success, so a failed growth leaves the array
    // as it was.
    if (!block) return 0;
    *items = static_cast<T**>(block);
    *capacity = grown;
  }
  (*items)[(*count)++] = item;
  return 1;
}

// The new border is complete before the old one is freed, so a failed allocation keeps the earlier
// border, and a side given twice takes the last one.
BorderSpec* NewBorder(BorderSpec** slot, const XmlHandlerContext* c) {
  auto* b = static_cast<BorderSpec*>(MemAlloc(sizeof(BorderSpec)));
  if (!b) return nullptr;
  DocxBorderSpecInit(b);
  DocxBorderSpecRead(b, c);
  MemFree(*slot);
  *slot = b;
  return b;
}

}  // namespace

// The memory comes raw from MemAlloc, so every field has to be set here. Size and space become 0.
void DocxBorderSpecInit(BorderSpec* b) {
  std::memset(b, 0, sizeof *b);
  DocxCopyBounded(b->style, sizeof b->style, "single");
  DocxCopyBounded(b->color, sizeof b->color, "auto");
}

// Only attributes that are present overwrite, so a border with just w:sz keeps the style and
// colour it had. Size and space are bounded by page limits in their own units.
void DocxBorderSpecRead(BorderSpec* b, const XmlHandlerContext* c) {
  if (const char* v = DocxAttribute(c, "w:val")) DocxCopyBounded(b->style, sizeof b->style, v);
  if (const char* v = DocxAttribute(c, "w:sz")) b->size = DocxBoundedDecimal(v, kDocxMaxPageEighths);
  if (const char* v = DocxAttribute(c, "w:space")) b->space = DocxBoundedDecimal(v, kDocxMaxPagePoints);
  if (const char* v = DocxAttribute(c, "w:color")) DocxCopyBounded(b->color, sizeof b->color, v);
}

// ------------------------------------------------------------------ table

void DocxCellMarginSet::Read(const XmlHandlerContext* c) {
  // w:start and w:end are taken as left and right whatever the text direction.
  const char* name = c->element.name;
  int side = -1;
  if (XmlIs(name, "w:left") || XmlIs(name, "w:start")) side = kLeft;
  else if (XmlIs(name, "w:top")) side = kTop;
  else if (XmlIs(name, "w:right") || XmlIs(name, "w:end")) side = kRight;
  else if (XmlIs(name, "w:bottom")) side = kBottom;
  // Without w:w the side stays not given, even when its type is "nil".
  const char* w = side >= 0 ? DocxAttribute(c, "w:w") : nullptr;
  if (!w) return;
  // "nil" is no margin; a negative one keeps the text on the cell's edge.
  const int32_t twips = XmlIs(DocxAttribute(c, "w:type"), "nil") ? 0 : DocxTwips(w);
  width[side] = twips < 0 ? 0 : twips;
  // The bit tells a margin given as 0 from one that was never given, which Apply depends on.
  given = uint8_t(given | (1u << side));
}

// Overwrites only the given sides: with left given as 0 and top not given, margins of 108 and 50
// become 0 and 50.
void DocxCellMarginSet::Apply(int32_t margins[kSides]) const {
  for (int side = 0; side < kSides; side++)
    if (given & (1u << side)) margins[side] = width[side];
}

DocxTable::DocxTable(DocxBodyHandler* body) : bodyHandler(body) {}

// Rows are objects made with new and take delete; the arrays and borders are MemAlloc or
// MemRealloc blocks and take MemFree.
DocxTable::~DocxTable() {
  for (int32_t i = 0; i < rowCount; i++) delete rows[i];
  MemFree(rows);
  MemFree(gridColumns);
  for (BorderSpec* b : borders) MemFree(b);
}

// A container element moves stateB on, and the case for that state reads its children. An element
// that no case knows changes nothing.
int DocxTable::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  switch (c->stateB) {
    case kDocxStateTable:
      if (XmlIs(name, "w:tblPr")) {
        c->stateB = kDocxStateTableProps;
      } else if (XmlIs(name, "w:tblGrid")) {
        c->stateB = kDocxStateTableGrid;
      } else if (XmlIs(name, "w:tr")) {
        auto* row = new DocxTableRow(this, bodyHandler);
        // The row is kept before it becomes the handler. One that is refused is deleted and its
        // element skipped, so that no content is read for it.
        if (!AppendBounded(&rows, &rowCount, &rowCapacity, row, kDocxMaxRows)) {
          delete row;
          c->flags |= XmlFlagSkip;
          return 1;
        }
        c->handler = row;
        c->stateB = kDocxStateRow;
      }
      break;
    case kDocxStateTableProps:
      if (XmlIs(name, "w:tblpPr")) {
        // The presence of w:tblpPr alone makes the table not inline, whatever attributes it has.
        inlineTable = 0;
        leftFromText = DocxTwips(DocxAttribute(c, "w:leftFromText"));
        rightFromText = DocxTwips(DocxAttribute(c, "w:rightFromText"));
        DocxCopyBounded(vertAnchor, sizeof vertAnchor, DocxAttribute(c, "w:vertAnchor"));
        DocxCopyBounded(horzAnchor, sizeof horzAnchor, DocxAttribute(c, "w:horzAnchor"));
        const char* x = DocxAttribute(c, "w:tblpXSpec");
        // An unknown or absent value leaves horzPosition alone; the offsets below are stored
        // either way.
        if (XmlIs(x, "left")) horzPosition = 0;
        else if (XmlIs(x, "right")) horzPosition = 1;
        else if (XmlIs(x, "center")) horzPosition = 2;
        else if (XmlIs(x, "inside")) horzPosition = 5;
        else if (XmlIs(x, "outside")) horzPosition = 6;
        horzOffset = DocxTwips(DocxAttribute(c, "w:tblpX"));
        vertOffset = DocxTwips(DocxAttribute(c, "w:tblpY"));
      } else if (XmlIs(name, "w:tblOverlap")) {
        DocxCopyBounded(overlap, sizeof overlap, v);
      } else if (XmlIs(name, "w:tblW")) {
        width = DocxTwips(DocxAttribute(c, "w:w"));
        DocxCopyBounded(widthUnit, sizeof widthUnit, DocxAttribute(c, "w:type"));
      } else if (XmlIs(name, "w:tblStyle")) {
        // The style is taken only when w:val is the element's first attribute.
        if (XmlIs(DocxFirstAttributeName(c), "w:val")) styleId.Assign(v ? v : "");
      } else if (XmlIs(name, "w:tblBorders")) {
        c->stateB = kDocxStateTableBorders;
      } else if (XmlIs(name, "w:tblCellMar")) {
        c->stateB = kDocxStateCellMargins;
      } else if (XmlIs(name, "w:tblLook")) {
        look = DocxDecimal(v);
      } else if (XmlIs(name, "w:jc")) {
        // Values not listed, such as "left" or "start", leave justification as it was.
        if (XmlIs(v, "right") || XmlIs(v, "end")) justification = 1;
        else if (XmlIs(v, "center")) justification = 2;
        else if (XmlIs(v, "both")) justification = 3;
        else if (XmlIs(v, "distribute")) justification = 6;
      } else if (XmlIs(name, "w:tblInd")) {
        indent = DocxTwips(DocxAttribute(c, "w:w"));
      }
      break;
    case kDocxStateTableBorders: {
      // The order must follow the side constants, because the index found here is also the slot in
      // borders.
      static const char* const kNames[kSides] = {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"};
      for (int32_t i = 0; i < kSides; i++)
        if (XmlIs(name, kNames[i]) || (i == kLeft && XmlIs(name, "w:start")) || (i == kRight && XmlIs(name, "w:end")))
          NewBorder(&borders[i], c);
      break;
    }
    case kDocxStateCellMargins:
      // Cleared first, so that an unknown element cannot write to the side read before it.
      currentMargin = nullptr;
      if (XmlIs(name, "w:left") || XmlIs(name, "w:start")) currentMargin = &leftMargin;
      else if (XmlIs(name, "w:right") || XmlIs(name, "w:end")) currentMargin = &rightMargin;
      else if (XmlIs(name, "w:top")) currentMargin = &topMargin;
      else if (XmlIs(name, "w:bottom")) currentMargin = &bottomMargin;
      if (currentMargin) {
        if (const char* w = DocxAttribute(c, "w:w")) currentMargin->width = DocxTwips(w);
        DocxCopyBounded(currentMargin->unit, sizeof currentMargin->unit, DocxAttribute(c, "w:type"));
      }
      // Margins are kept twice: the per-side field holds the width as read with its unit, while
      // ownMargins turns a negative width or "nil" into 0 and remembers which sides were given.
      ownMargins.Read(c);
      break;
    case kDocxStateTableGrid:
      if (XmlIs(name, "w:gridCol") && gridCount < kDocxMaxGridColumns) {
        // Allocated once at full size with the first column, so the bound on gridCount is all that
        // keeps the write inside. If allocation fails, the column is not counted.
        if (!gridColumns) gridColumns = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * kDocxMaxGridColumns));
        if (gridColumns) gridColumns[gridCount++] = DocxTwips(DocxAttribute(c, "w:w"));
      }
      break;
    default:
      break;
  }
  return 1;
}

// -------------------------------------------------------------------- rows

DocxTableRow::~DocxTableRow() {
  for (int32_t i = 0; i < cellCount; i++) delete cells[i];
  MemFree(cells);
}

// Cells are direct children of the row, and row properties are read only inside w:trPr, where
// stateB has changed.
int DocxTableRow::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  if (c->stateB == kDocxStateRow) {
    if (XmlIs(name, "w:trPr")) {
      if (const char* v = DocxAttribute(c, "w:val")) height = DocxTwips(v);
      c->stateB = kDocxStateRowProps;
    } else if (XmlIs(name, "w:tc")) {
      auto* cell = new DocxTableCell(table, bodyHandler);
      // Same ownership rule as for rows: a cell belongs to the row once appended, and is deleted
      // here if refused.
      if (!AppendBounded(&cells, &cellCount, &cellCapacity, cell, kDocxMaxCellsPerRow)) {
        delete cell;
        c->flags |= XmlFlagSkip;
        return 1;
      }
      c->handler = cell;
      c->stateB = kDocxStateCell;
    }
  } else if (c->stateB == kDocxStateRowProps) {
    if (XmlIs(name, "w:cantSplit")) {
      cantSplit = 1;
    } else if (XmlIs(name, "w:trHeight")) {
      heightGiven = 1;
      height = DocxTwips(DocxAttribute(c, "w:val"));
      // Any other rule, or none, means the height is not exact.
      exactHeight = XmlIs(DocxAttribute(c, "w:hRule"), "exact") ? 1 : 0;
    }
  }
  return 1;
}

// ------------------------------------------------------------------- cells

DocxTableCell::DocxTableCell(DocxTable* t, DocxBodyHandler* body) : bodyHandler(body), content(new DocNodeList), table(t) {}

// Borders and shading are plain blocks, while content was made with new in the constructor.
DocxTableCell::~DocxTableCell() {
  for (BorderSpec* b : borders) MemFree(b);
  MemFree(shading);
  delete content;
}

int DocxTableCell::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  switch (c->stateB) {
    case kDocxStateCell:
    // Both states share this case, so paragraphs of a nested table go to the same cell as the
    // cell's own.
    case kDocxStateNestedTable:
      if (XmlIs(name, "w:p")) {
        // Without a body handler the paragraph is passed over.
        if (bodyHandler) bodyHandler->StartCellParagraph(this, c);
      } else if (XmlIs(name, "w:tcPr") && c->stateB == kDocxStateCell) {
        // Only the cell's own w:tcPr gets here; one from a nested table is skipped below.
        c->stateB = kDocxStateCellProps;
      } else if (XmlIs(name, "w:tc") && nestedDepth > 0) {
        // A cell of a nested table gets no record, only this mark. Its end is asked for so that
        // EndElement can tell the body handler.
        nestedCellStart = 1;
        c->flags |= XmlFlagWantEnd;
      } else if (XmlIs(name, "w:tbl")) {
        // A nested table is not built: its paragraphs join this cell, and
        // its own properties are not this cell's.
        nestedDepth++;
        c->stateB = kDocxStateNestedTable;
        // The end is needed to bring nestedDepth down again. Two tables nested in each other raise
        // it to 2, and each end takes off one.
        c->flags |= XmlFlagWantEnd;
      } else if (c->stateB == kDocxStateNestedTable &&
                 (XmlIs(name, "w:tblPr") || XmlIs(name, "w:tblGrid") || XmlIs(name, "w:trPr") || XmlIs(name, "w:tcPr"))) {
        c->flags |= XmlFlagSkip;
      }
      break;
    case kDocxStateCellProps:
      if (XmlIs(name, "w:tcW")) {
        width = DocxTwips(DocxAttribute(c, "w:w"));
        DocxCopyBounded(widthUnit, sizeof widthUnit, DocxAttribute(c, "w:type"));
      } else if (XmlIs(name, "w:tcBorders")) {
        c->stateB = kDocxStateCellBorders;
      } else if (XmlIs(name, "w:tcMar")) {
        c->stateB = kDocxStateOwnCellMargins;
      } else if (XmlIs(name, "w:vAlign")) {
        // Another value keeps the current alignment.
        if (XmlIs(v, "top")) vertAlign = 0;
        else if (XmlIs(v, "center")) vertAlign = 1;
        else if (XmlIs(v, "bottom")) vertAlign = 2;
      } else if (XmlIs(name, "w:vMerge")) {
        // Every w:vMerge puts the cell in a vertical merge; only "restart" marks it as the first
        // cell of one.
        vertMerge = 1;
        if (XmlIs(v, "restart")) mergeRestart = 1;
      } else if (XmlIs(name, "w:shd")) {
        auto* s = static_cast<ShadingSpec*>(MemAlloc(sizeof(ShadingSpec)));
        if (s) {
          std::memset(s, 0, sizeof *s);
          DocxCopyBounded(s->pattern, sizeof s->pattern, v);
          DocxCopyBounded(s->color, sizeof s->color, DocxAttribute(c, "w:color"));
          DocxCopyBounded(s->fill, sizeof s->fill, DocxAttribute(c, "w:fill"));
          // The earlier shading is freed only once its replacement is filled, so a failed
          // allocation keeps it.
          MemFree(shading);
          shading = s;
        }
      } else if (XmlIs(name, "w:gridSpan")) {
        if (XmlIs(DocxFirstAttributeName(c), "w:val")) {
          gridSpan = DocxDecimal(v);
          // Keeps the span between 1 and kDocxMaxGridSpan: a w:val of 0 becomes 1.
          if (gridSpan < 1) gridSpan = 1;
          if (gridSpan > kDocxMaxGridSpan) gridSpan = kDocxMaxGridSpan;
        }
      }
      break;
    case kDocxStateOwnCellMargins:
      ownMargins.Read(c);
      break;
    case kDocxStateCellBorders: {
      // The first four names match a table's, but the last two are the diagonals instead of the
      // inside lines. The order must again follow the side constants.
      static const char* const kNames[kSides] = {"w:top", "w:left", "w:bottom", "w:right", "w:tl2br", "w:tr2bl"};
      for (int32_t i = 0; i < kSides; i++)
        if (XmlIs(name, kNames[i]) || (i == kLeft && XmlIs(name, "w:start")) || (i == kRight && XmlIs(name, "w:end")))
          NewBorder(&borders[i], c);
      break;
    }
    default:
      break;
  }
  return 1;
}

int DocxTableCell::EndElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (XmlIs(name, "w:p")) {
    if (bodyHandler) bodyHandler->EndCellParagraph(this);
  } else if (XmlIs(name, "w:tc") && nestedDepth > 0) {
    // With nestedDepth at 0 the end would be that of this cell itself, which is not reported as a
    // nested one.
    if (bodyHandler) bodyHandler->EndNestedCell(this);
  } else if (XmlIs(name, "w:tbl") && nestedDepth > 0) {
    // The test above keeps the depth from going below 0.
    nestedDepth--;
  }
  return 1;
}
