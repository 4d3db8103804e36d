#pragma once
// The reader's state numbers: one numbering shared by the part handler, the
// body handler and the property records. A state names whose children an
// element's children are, and so which handler receives them.
#include <cstdint>

enum DocxState : uint32_t {
  kDocxStateRoot = 0,           // a part's root element
  kDocxStateFonts = 1,          // w:fonts
  kDocxStateFont = 2,           // w:font (font record)
  kDocxStateStyles = 3,         // w:styles
  kDocxStateStyle = 4,          // w:style, w:docDefaults (style record)
  kDocxStateNumbering = 5,      // w:numbering
  kDocxStateAbstractNum = 6,    // w:abstractNum
  kDocxStateParaProps = 7,      // w:pPr (paragraph properties)
  kDocxStateRunProps = 8,       // w:rPr (run properties)
  kDocxStateNumLevel = 9,       // w:lvl of a numbering definition
  kDocxStateTabs = 10,          // w:tabs of paragraph properties
  kDocxStateNumPr = 11,         // w:numPr of paragraph properties
  kDocxStateNum = 12,           // w:num
  kDocxStateFirstPassParaProps = 13,  // a paragraph's w:pPr in the first pass
  kDocxStateBody = 14,          // w:document in the first pass, w:body in the formatting pass
  kDocxStateSection = 15,       // w:sectPr (section properties)
  kDocxStateParagraph = 16,     // a body or note paragraph
  kDocxStateText = 17,          // w:t
  kDocxStateVml = 18,           // w:pict, w:object
  kDocxStateTable = 30,         // w:tbl (table record)
  kDocxStateRow = 31,           // w:tr (row record)
  kDocxStateCell = 32,          // w:tc (cell record)
  kDocxStateCellProps = 33,     // w:tcPr
  kDocxStateCellBorders = 34,   // w:tcBorders
  kDocxStateNestedTable = 35,   // a w:tbl inside a cell: its paragraphs join the cell
  kDocxStateRowProps = 36,      // w:trPr
  kDocxStateTableProps = 37,    // w:tblPr
  kDocxStateTableGrid = 38,     // w:tblGrid
  kDocxStateTableBorders = 39,  // w:tblBorders
  kDocxStateCellMargins = 40,   // w:tblCellMar
  kDocxStateRun = 41,           // w:r
  kDocxStateHeader = 42,        // w:hdr
  kDocxStateFooter = 43,        // w:ftr
  kDocxStateHeaderParagraph = 44,
  kDocxStateFooterParagraph = 45,
  kDocxStateDrawing = 46,       // w:drawing
  kDocxStateParaBorders = 47,  // w:pBdr of paragraph properties
  kDocxStateNotes = 48,         // w:footnotes, w:endnotes
  kDocxStateFieldCode = 60,     // w:instrText
  kDocxStateFirstPassTable = 61,  // a w:tbl in the first pass: only its note references are read
  kDocxStateOwnCellMargins = 63,  // w:tcMar of a cell's properties
};
