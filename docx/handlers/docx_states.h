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
  kDocxStateNum = 12,           // w:num
  kDocxStateBody = 14,          // w:document in the first pass, w:body in the formatting pass
  kDocxStateSection = 15,       // w:sectPr (section properties)
  kDocxStateParagraph = 16,     // a body or note paragraph
  kDocxStateText = 17,          // w:t
  kDocxStateVml = 18,           // w:pict, w:object
  kDocxStateTable = 30,         // w:tbl
  kDocxStateCellProps = 33,     // w:tcPr
  kDocxStateRun = 41,           // w:r
  kDocxStateHeader = 42,        // w:hdr
  kDocxStateFooter = 43,        // w:ftr
  kDocxStateHeaderParagraph = 44,
  kDocxStateFooterParagraph = 45,
  kDocxStateDrawing = 46,       // w:drawing
  kDocxStateNotes = 48,         // w:footnotes, w:endnotes
};
