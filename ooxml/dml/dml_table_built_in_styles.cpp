// The suite's built-in table styles that tables name by id without the
// file storing them, in the form the suite itself writes them into
// tableStyles.xml, read by the same handlers as a stored list.
#include <cstring>

#include "ooxml/dml/dml_table.h"
#include "runtime/memory/heap.h"

namespace {

// Each id is spelled twice, here and as the styleId inside its XML text. The two spellings must
// agree character for character: Holds looks for this constant among the parsed styles, so with a
// mismatch a second call would not recognise the style and would parse it in again.
constexpr char kMediumStyle2Accent1[] = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
constexpr char kTableGrid[] = "{5940675A-B579-460E-94D1-54222C63F5DA}";
constexpr char kNoStyleNoGrid[] = "{2D5ABB26-0587-4C30-8999-92F81FD0307C}";

// A macro and not a constant, because the compiler joins only adjacent string literals. Each style
// text becomes a complete document with its own root and namespace declaration, which it needs
// since each one is parsed separately.
#define DML_BUILT_IN_LIST_START "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"

// Header row and last row in the accent with bold light text, banded rows
// in two tints of it, light borders.
constexpr char kMediumStyle2Accent1Xml[] =
    DML_BUILT_IN_LIST_START
    "<a:tblStyle styleId=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\" styleName=\"Medium Style 2 - Accent 1\">"
    "<a:wholeTbl><a:tcTxStyle><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef>"
    "<a:schemeClr val=\"dk1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:left><a:ln w=\"12700\" cmpd=\"sng\">"
    "<a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln></a:left><a:right>"
    "<a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln></a:right>"
    "<a:top><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln></a:top>"
    "<a:bottom><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln>"
    "</a:bottom><a:insideH><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill>"
    "</a:ln></a:insideH><a:insideV><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"lt1\"/>"
    "</a:solidFill></a:ln></a:insideV></a:tcBdr><a:fill><a:solidFill><a:schemeClr val=\"accent1\">"
    "<a:tint val=\"20000\"/></a:schemeClr></a:solidFill></a:fill></a:tcStyle></a:wholeTbl><a:band1H>"
    "<a:tcStyle><a:tcBdr/><a:fill><a:solidFill><a:schemeClr val=\"accent1\"><a:tint val=\"40000\"/>"
    "</a:schemeClr></a:solidFill></a:fill></a:tcStyle></a:band1H><a:band2H><a:tcStyle><a:tcBdr/>"
    "</a:tcStyle></a:band2H><a:band1V><a:tcStyle><a:tcBdr/><a:fill><a:solidFill>"
    "<a:schemeClr val=\"accent1\"><a:tint val=\"40000\"/></a:schemeClr></a:solidFill></a:fill></a:tcStyle>"
    "</a:band1V><a:band2V><a:tcStyle><a:tcBdr/></a:tcStyle></a:band2V><a:lastCol><a:tcTxStyle b=\"on\">"
    "<a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef><a:schemeClr val=\"lt1\"/></a:tcTxStyle>"
    "<a:tcStyle><a:tcBdr/><a:fill><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:fill>"
    "</a:tcStyle></a:lastCol><a:firstCol><a:tcTxStyle b=\"on\"><a:fontRef idx=\"minor\">"
    "<a:prstClr val=\"black\"/></a:fontRef><a:schemeClr val=\"lt1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr/>"
    "<a:fill><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:fill></a:tcStyle></a:firstCol>"
    "<a:lastRow><a:tcTxStyle b=\"on\"><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef>"
    "<a:schemeClr val=\"lt1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:top><a:ln w=\"38100\" cmpd=\"sng\">"
    "<a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln></a:top></a:tcBdr><a:fill><a:solidFill>"
    "<a:schemeClr val=\"accent1\"/></a:solidFill></a:fill></a:tcStyle></a:lastRow><a:firstRow>"
    "<a:tcTxStyle b=\"on\"><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef>"
    "<a:schemeClr val=\"lt1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:bottom><a:ln w=\"38100\" cmpd=\"sng\">"
    "<a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln></a:bottom></a:tcBdr><a:fill><a:solidFill>"
    "<a:schemeClr val=\"accent1\"/></a:solidFill></a:fill></a:tcStyle></a:firstRow></a:tblStyle>"
    "</a:tblStyleLst>";

// No fill, dark text and a dark grid.
constexpr char kTableGridXml[] =
    DML_BUILT_IN_LIST_START
    "<a:tblStyle styleId=\"{5940675A-B579-460E-94D1-54222C63F5DA}\" styleName=\"No Style, Table Grid\">"
    "<a:wholeTbl><a:tcTxStyle><a:fontRef idx=\"minor\"><a:scrgbClr r=\"0\" g=\"0\" b=\"0\"/></a:fontRef>"
    "<a:schemeClr val=\"tx1\"/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:left><a:ln w=\"12700\" cmpd=\"sng\">"
    "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></a:left><a:right>"
    "<a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></a:right>"
    "<a:top><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></a:top>"
    "<a:bottom><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln>"
    "</a:bottom><a:insideH><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
    "</a:ln></a:insideH><a:insideV><a:ln w=\"12700\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
    "</a:solidFill></a:ln></a:insideV></a:tcBdr><a:fill><a:noFill/></a:fill></a:tcStyle></a:wholeTbl>"
    "</a:tblStyle>"
    "</a:tblStyleLst>";

// Nothing: a table naming it is drawn from its own cell properties only.
constexpr char kNoStyleNoGridXml[] =
    DML_BUILT_IN_LIST_START "<a:tblStyle styleId=\"{2D5ABB26-0587-4C30-8999-92F81FD0307C}\" "
    "styleName=\"No Style, No Grid\"/></a:tblStyleLst>";

// One row per built-in style. Both pointers refer to constants with static storage, so nothing
// here is ever freed.
struct BuiltInStyle {
  const char* id;
  const char* xml;
  // Bytes of xml without the terminating NUL.
  size_t length;
};

// The lengths are taken with sizeof from the arrays themselves. Taken through the xml member,
// sizeof would give the size of a pointer. The array size counts the NUL, hence the minus one: a
// text "abc" has sizeof 4 and length 3. A new style needs its id, its text and a row here.
constexpr BuiltInStyle kBuiltIn[] = {
    {kMediumStyle2Accent1, kMediumStyle2Accent1Xml, sizeof kMediumStyle2Accent1Xml - 1},
    {kTableGrid, kTableGridXml, sizeof kTableGridXml - 1},
    {kNoStyleNoGrid, kNoStyleNoGridXml, sizeof kNoStyleNoGridXml - 1},
};

// Linear search by exact text, braces and letter case included, so an id written with lower-case
// hex digits counts as a different style. The list must not be null.
bool Holds(const DmlTableStyleList* list, const char* id) {
  for (const DmlTableStyle* s : list->styles.items)
    if (s->styleId == id) return true;
  return false;
}

}  // namespace

// Completes a list with the built-in styles it lacks. Call it after a stored list has been read
// into the same object: a style or default id that the file gives is then found here and left as
// it is. A second call finds the ids already present and adds nothing.
void DmlTableAddBuiltInStyles(DmlTableStyleList* list) {
  for (const BuiltInStyle& b : kBuiltIn) {
    // A definition stored in the file wins over the built-in one with the same id, and no id is
    // entered twice.
    if (Holds(list, b.id)) continue;
    // The parse owns its bytes and frees them when it ends.
    auto* data = static_cast<uint8_t*>(MemAlloc(b.length + 1));
    // Out of memory ends the whole call. Styles parsed in earlier rounds stay in the list, and the
    // default id below is not filled in.
    if (!data) return;
    // The constant cannot be handed over directly: the parse frees the block it gets, so that
    // block has to come from the heap.
    std::memcpy(data, b.xml, b.length);
    // The list itself is the root handler, starting with both states at 0, so the elements arrive
    // at it as they would from a stored part.
    XmlParseBlock(data, uint32_t(b.length), "tableStyles.xml", XmlParseRoot{list, 0, 0}, 0);
  }
  // Only an empty default is filled. A default id from the file is kept, even if no style in the
  // list carries it.
  if (list->defaultId.empty()) list->defaultId = kMediumStyle2Accent1;
}
