/*
 * Describes the content operators once, in a single macro list, and derives the rest from it. Each
 * row carries an identifier, the operator's text, its operand count and kinds, and two flags.
 * Expanding the list gives the PdfOp numbering and the shared length of three tables: the entries,
 * the budget flags and the flags for a page cut short. An operator's text is turned into an index
 * by PdfOperatorFind, and its operands are tested one at a time by PdfOperatorCheckArg. Row order
 * therefore matters twice, for the search and for the numbering.
 */
#pragma once
// The content operators: name, operand count (negative: at most), operand
// kinds, whether the handler is counted against the page's budget, and
// whether it still runs once the page has been cut short. Sorted by the
// bytes of the names: the lookup is a binary search.
#include <cstdint>

#include "pdf/core/pdf_object.h"

// What a row may demand of an operand. These are classes of acceptable values rather than object
// kinds, which is why PdfOperatorCheckArg has to translate between the two.
enum class PdfOperandKind : int32_t {
  Boolean = 0,
  Integer = 1,
  Number = 2,
  String = 3,
  Name = 4,
  Array = 5,
  // The second operand of "BDC" and "DP". The PDF standard lets it be an inline dictionary or the
  // name of a resource, so neither kind alone would fit.
  Properties = 6,
  // Used by "SCN" and "scn", where the PDF standard allows a pattern name after or instead of the
  // numbers; Number would reject such a pattern.
  ColorComponent = 7,
  // Fills the kinds column of rows without operands. Its value is not zero: kinds left out of an
  // initializer become Boolean, so a reader must stop at the operand count and not look for None.
  None = 8,
};

// The longest rows, such as "cm" and "Tm", take six operands, which leaves two slots spare. A row
// with more than eight kinds would not fit the array below.
constexpr int32_t kPdfMaxOperands = 8;

struct PdfOperatorEntry {
  // Room for three characters and the terminating zero, as in "BDC" or "scn". A four-character
  // name would not compile as an initializer.
  char name[4];
  // Zero or more asks for that many operands. A negative value is an upper limit: -4 for "sc"
  // accepts up to four numbers, since the colour space decides how many are needed.
  int32_t operandCount;
  // One kind per operand, in the order the operands are written: "Tf" has Name, then Number. For a
  // negative count, the slots up to its magnitude are filled.
  PdfOperandKind kinds[kPdfMaxOperands];
  int32_t handler;
};

// X(id, text, count, kinds..., counted, runsWhenSkipped). "counted" is 2 for
// "Q", whose count is the device's answer. After a cut, text keeps its
// place and colour: saves, restores, matrices and fill colours still run.
#define PDF_N PdfOperandKind::Number
// The short forms keep a row on one line. They stay defined after this header, so including files
// must not use the same names.
#define PDF_I PdfOperandKind::Integer
#define PDF_S PdfOperandKind::String
#define PDF_NM PdfOperandKind::Name
#define PDF_A PdfOperandKind::Array
#define PDF_P PdfOperandKind::Properties
#define PDF_C PdfOperandKind::ColorComponent
#define PDF_NONE PdfOperandKind::None
// The kinds stand in parentheses so that their commas do not split the macro argument; an
// expansion that fills the array has to strip them. A new row goes where its bytes belong, not
// where the alphabet would put it: capitals precede small letters, so "DP" comes before "Do" (0x50
// against 0x6F), and a name precedes its own extensions, as "B" does "B*". A misplaced row can
// make the search miss it or its neighbours.
#define PDF_OPERATOR_LIST(X)                                                   \
  X(MoveShowText, "\"", 3, (PDF_N, PDF_N, PDF_S), 1, 1)                        \
  X(MoveShowTextQuote, "'", 1, (PDF_S), 1, 1)                                  \
  X(FillStroke, "B", 0, (PDF_NONE), 1, 0)                                      \
  X(EoFillStroke, "B*", 0, (PDF_NONE), 1, 0)                                   \
  X(BeginMarkedProps, "BDC", 2, (PDF_NM, PDF_P), 0, 1)                         \
  X(BeginImage, "BI", 0, (PDF_NONE), 0, 1)                                     \
  X(BeginMarked, "BMC", 1, (PDF_NM), 0, 1)                                     \
  X(BeginText, "BT", 0, (PDF_NONE), 0, 1)                                      \
  X(BeginCompat, "BX", 0, (PDF_NONE), 0, 1)                                    \
  X(StrokeColorSpace, "CS", 1, (PDF_NM), 0, 0)                                 \
  X(MarkPointProps, "DP", 2, (PDF_NM, PDF_P), 0, 1)                            \
  X(XObject, "Do", 1, (PDF_NM), 1, 0)                                          \
  X(EndImage, "EI", 0, (PDF_NONE), 0, 1)                                       \
  X(EndMarked, "EMC", 0, (PDF_NONE), 0, 1)                                     \
  X(EndText, "ET", 0, (PDF_NONE), 0, 1)                                        \
  X(EndCompat, "EX", 0, (PDF_NONE), 0, 1)                                      \
  X(FillOld, "F", 0, (PDF_NONE), 1, 0)                                         \
  X(StrokeGray, "G", 1, (PDF_N), 0, 0)                                         \
  X(ImageData, "ID", 0, (PDF_NONE), 0, 1)                                      \
  X(LineCap, "J", 1, (PDF_I), 0, 0)                                            \
  X(StrokeCmyk, "K", 4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)                    \
  X(MiterLimit, "M", 1, (PDF_N), 0, 0)                                         \
  X(MarkPoint, "MP", 1, (PDF_NM), 0, 1)                                        \
  X(Restore, "Q", 0, (PDF_NONE), 2, 1)                                         \
  X(StrokeRgb, "RG", 3, (PDF_N, PDF_N, PDF_N), 0, 0)                           \
  X(Stroke, "S", 0, (PDF_NONE), 1, 0)                                          \
  X(StrokeColor, "SC", -4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)                 \
  X(StrokeColorN, "SCN", -5, (PDF_C, PDF_C, PDF_C, PDF_C, PDF_C), 0, 0)        \
  X(TextNextLine, "T*", 0, (PDF_NONE), 0, 1)                                   \
  X(TextMoveSet, "TD", 2, (PDF_N, PDF_N), 0, 1)                                \
  X(ShowSpaceText, "TJ", 1, (PDF_A), 0, 1)                                     \
  X(TextLeading, "TL", 1, (PDF_N), 0, 1)                                       \
  X(CharSpacing, "Tc", 1, (PDF_N), 0, 1)                                       \
  X(TextMove, "Td", 2, (PDF_N, PDF_N), 0, 1)                                   \
  X(Font, "Tf", 2, (PDF_NM, PDF_N), 0, 1)                                      \
  X(ShowText, "Tj", 1, (PDF_S), 1, 1)                                          \
  X(TextMatrix, "Tm", 6, (PDF_N, PDF_N, PDF_N, PDF_N, PDF_N, PDF_N), 0, 1)     \
  X(TextRender, "Tr", 1, (PDF_I), 0, 1)                                        \
  X(TextRise, "Ts", 1, (PDF_N), 0, 1)                                          \
  X(WordSpacing, "Tw", 1, (PDF_N), 0, 1)                                       \
  X(HorizScaling, "Tz", 1, (PDF_N), 0, 1)                                      \
  X(ClipNonZero, "W", 0, (PDF_NONE), 0, 0)                                     \
  X(ClipEvenOdd, "W*", 0, (PDF_NONE), 0, 0)                                    \
  X(CloseFillStroke, "b", 0, (PDF_NONE), 1, 0)                                 \
  X(CloseEoFillStroke, "b*", 0, (PDF_NONE), 1, 0)                              \
  X(CurveTo, "c", 6, (PDF_N, PDF_N, PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)         \
  X(ConcatMatrix, "cm", 6, (PDF_N, PDF_N, PDF_N, PDF_N, PDF_N, PDF_N), 0, 1)   \
  X(FillColorSpace, "cs", 1, (PDF_NM), 0, 1)                                   \
  X(Dash, "d", 2, (PDF_A, PDF_N), 0, 0)                                        \
  X(CharWidth, "d0", 2, (PDF_N, PDF_N), 0, 1)                                  \
  X(CharWidthBox, "d1", 6, (PDF_N, PDF_N, PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)   \
  X(Fill, "f", 0, (PDF_NONE), 1, 0)                                            \
  X(EoFill, "f*", 0, (PDF_NONE), 1, 0)                                         \
  X(FillGray, "g", 1, (PDF_N), 0, 1)                                           \
  X(ExtGState, "gs", 1, (PDF_NM), 0, 0)                                        \
  X(ClosePath, "h", 0, (PDF_NONE), 0, 0)                                       \
  X(Flatness, "i", 1, (PDF_N), 0, 0)                                           \
  X(LineJoin, "j", 1, (PDF_I), 0, 0)                                           \
  X(FillCmyk, "k", 4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 1)                      \
  X(LineTo, "l", 2, (PDF_N, PDF_N), 1, 0)                                      \
  X(MoveTo, "m", 2, (PDF_N, PDF_N), 0, 0)                                      \
  X(EndPath, "n", 0, (PDF_NONE), 1, 0)                                         \
  X(Save, "q", 0, (PDF_NONE), 1, 1)                                            \
  X(Rectangle, "re", 4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)                    \
  X(FillRgb, "rg", 3, (PDF_N, PDF_N, PDF_N), 0, 1)                             \
  X(RenderingIntent, "ri", 1, (PDF_NM), 0, 1)                                  \
  X(CloseStroke, "s", 0, (PDF_NONE), 1, 0)                                     \
  X(FillColor, "sc", -4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 1)                   \
  X(FillColorN, "scn", -5, (PDF_C, PDF_C, PDF_C, PDF_C, PDF_C), 0, 1)          \
  X(ShadingFill, "sh", 1, (PDF_NM), 1, 0)                                      \
  X(CurveToFirst, "v", 4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)                  \
  X(LineWidth, "w", 1, (PDF_N), 0, 0)                                          \
  X(CurveToLast, "y", 4, (PDF_N, PDF_N, PDF_N, PDF_N), 0, 0)

// The values follow the rows: MoveShowText is 0, MoveShowTextQuote 1, and so on. Inserting an
// operator renumbers those after it, so the numbers must not be stored or written out by hand.
enum class PdfOp : int32_t {
// Keeps the identifier of each row and drops the other five columns. The trailing comma lets Count
// follow the last row.
#define PDF_OP_ENUM(id, text, count, kinds, counted, runs) id,
  PDF_OPERATOR_LIST(PDF_OP_ENUM)
#undef PDF_OP_ENUM
  Count
};

// 73 with the present list. It grows with the list, so the arrays below cannot fall out of step
// with the enumeration in length.
constexpr int32_t kPdfOperatorCount = int32_t(PdfOp::Count);

extern const PdfOperatorEntry kPdfOperatorTable[kPdfOperatorCount];
// Whether the handler counts, 2 for the device's answer.
extern const int8_t kPdfOperatorCounted[kPdfOperatorCount];
// Whether it runs after the page has been cut short.
extern const int8_t kPdfOperatorRunsWhenSkipped[kPdfOperatorCount];

// 0 when found (index set), else the last comparison's nonzero result.
int PdfOperatorFind(const char* name, int32_t* index);
// 1 when the operand's kind is accepted.
int PdfOperatorCheckArg(const PdfObject* operand, PdfOperandKind kind);
