#pragma once
// DrawingML tables (grid, properties, rows, cells) and table styles with
// the choice of a cell's style part and fill; the master's text styles.
#include <cstdint>
#include <string>
#include <vector>

#include "ooxml/dml/dml_shape_tree.h"

class DmlTableStyle;

class DmlTableBorder : public XmlElementHandler {
 public:
  DmlTableBorder(void* owner, uint8_t side) : XmlElementHandler(owner), side(side) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableBorder() override;
  uint8_t side;  // 1 left, 2 top, 3 right, 4 bottom, 5 insideH, 6 insideV, 7 tl2br, 8 tr2bl
  DmlLine* line = nullptr;
  DmlStyleRef* ref = nullptr;
};

class DmlTableCellStyle : public XmlElementHandler {
 public:
  explicit DmlTableCellStyle(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableCellStyle() override;
  DmlFill* fill = nullptr;
  DmlStyleRef* fillRef = nullptr;
  DmlList<DmlTableBorder> borders;
};

class DmlTableCellTextStyle : public XmlElementHandler {
 public:
  explicit DmlTableCellTextStyle(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableCellTextStyle() override;
  DmlFontCollection* fonts = nullptr;
  DmlStyleRef* fontRef = nullptr;
  DmlColour* colour = nullptr;
  uint8_t bold = 255, italic = 255;  // b and i: 1 on, 0 off, 255 not given
};

class DmlTableStylePart : public XmlElementHandler {
 public:
  DmlTableStylePart(void* owner, uint8_t code) : XmlElementHandler(owner), code(code) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableStylePart() override;
  uint8_t code;  // 1 band1H ... 13 wholeTbl
  DmlTableCellStyle* cellStyle = nullptr;
  DmlTableCellTextStyle* textStyle = nullptr;
};

class DmlTableStyle : public XmlElementHandler {
 public:
  explicit DmlTableStyle(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableStyle() override;
  const DmlTableStylePart* FindPart(int32_t code) const;
  DmlList<DmlTableStylePart> parts;
  DmlEffectContainer* backgroundEffect = nullptr;
  DmlFill* backgroundFill = nullptr;
  DmlList<DmlStyleRef> backgroundRefs;
  std::string styleId, styleName;
};
int32_t DmlTableStylePartCode(const char* name);  // 0 for other names

class DmlTableProps : public XmlElementHandler {
 public:
  explicit DmlTableProps(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  ~DmlTableProps() override;
  uint8_t bandCol = 0, bandRow = 0, firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0, rtl = 0;
  DmlFill* fill = nullptr;
  DmlEffectContainer* effects = nullptr;
  DmlTableStyle* style = nullptr;
  std::string styleId;
};

class DmlTableCellProps : public XmlElementHandler {
 public:
  explicit DmlTableCellProps(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableCellProps() override;
  int32_t anchor = 0, horzOverflow = 0, vert = 0;
  uint8_t anchorCtr = 0;
  int32_t marT = 0, marL = 0, marR = 0, marB = 0;
  DmlFill* fill = nullptr;
  DmlLine* lines[6] = {};  // lnB, lnT, lnL, lnR, lnBlToTr, lnTlToBr
};

class DmlTableCell : public XmlElementHandler {
 public:
  explicit DmlTableCell(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTableCell() override;
  int32_t gridSpan = 0, rowSpan = 0;
  uint8_t hMerge = 0, vMerge = 0;
  DmlTableCellProps* props = nullptr;
  DmlTextBody* textBody = nullptr;
};

class DmlTableRow : public XmlElementHandler {
 public:
  explicit DmlTableRow(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  int32_t height = 0;
  DmlList<DmlTableCell> cells;
};

class DmlTable : public XmlElementHandler {
 public:
  explicit DmlTable(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTable() override { delete props; }
  std::vector<int32_t> gridColumns;
  DmlTableProps* props = nullptr;
  DmlList<DmlTableRow> rows;
  const DmlList<DmlTableStyle>* styles = nullptr;  // the reader's, not owned
  const std::string* defaultStyleId = nullptr;      // the list's def, not owned
};

// The id of the listed style the table takes: its own when the list holds
// it or it names none, else the list's default (the suite's built-in
// styles are not stored, so a table naming one would otherwise draw
// unstyled).
const std::string& DmlTableUsedStyleId(const DmlTable* t);

const DmlTableStylePart* DmlTableFindPart(const DmlTable* t, int32_t code);
int32_t DmlTableCellPart(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols);
DmlFill* DmlTableGetCellFill(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols);
XlsxHandlerBase* DmlTableGetBackground(const DmlTable* t);
// What a cell's text takes from the table style: the colour and the bold
// and italic flags of the part that gives the cell's fill, each falling
// back to the whole table's.
struct DmlTableCellText {
  DmlColour* colour = nullptr;
  uint8_t bold = 255, italic = 255;
};
DmlTableCellText DmlTableGetCellText(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols);
// The part's first border of the side, or null.
const DmlTableBorder* DmlTableStyleHasSide(const DmlTableStylePart* part, int32_t side);
// The style part that gives a cell's border on side 1 left, 2 top, 3 right,
// 4 bottom; null when none does.
const DmlTableStylePart* DmlTableBorderPart(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                            int32_t side);
// The border of that side: from the border part, else the whole-table
// part's inside border (outer sides keep their own).
const DmlTableBorder* DmlTableGetCellBorder(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                            int32_t side);

class Canvas;
class DmlParagraph;
class DmlTextBody;

struct DmlTableParaMetricsOut {
  int32_t fontSize = 0;  // points
  DmlSpacing lineSpacing, spaceBefore, spaceAfter;
};
// A paragraph's font size and spacings: its own, else the master's level,
// else the default style's (either style may be null).
void DmlTableParaMetrics(const DmlTable* t, DmlTableParaMetricsOut* out, const DmlParagraph* p,
                         const DmlListStyle* master, const DmlListStyle* defaults);
// Measures the body's text wrapped to width (twips) on the canvas and grows
// the target row by what does not fit in height.
void DmlTableCellTextHeight(const DmlTable* t, Canvas* canvas, const DmlTextBody* body, int32_t x0, int32_t width,
                            int32_t height, DmlTableRow* target, const DmlListStyle* master,
                            const DmlListStyle* defaults);
// Grows row heights until every cell's text fits; run once per table,
// before the cells are placed.
void DmlTableFitRowHeights(DmlTable* t, const DmlListStyle* master, const DmlListStyle* defaults);

// A table-style part (tblStyleLst): each tblStyle becomes a style.
class DmlTableStyleList : public XmlElementHandler {
 public:
  explicit DmlTableStyleList(void* owner = nullptr) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlList<DmlTableStyle> styles;
  std::string defaultId;  // def of tblStyleLst
};

// Adds the suite's built-in styles that tables name without the file
// storing them (the default medium style, the plain grid, no style), each
// unless the list holds its id, and makes the default medium style the
// list's default when the file names none.
void DmlTableAddBuiltInStyles(DmlTableStyleList* list);

class DmlTextStylesHandler : public XmlElementHandler {
 public:
  explicit DmlTextStylesHandler(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTextStylesHandler() override;
  DmlListStyle* body = nullptr;
  DmlListStyle* title = nullptr;
  DmlListStyle* other = nullptr;
};
