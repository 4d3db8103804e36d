/*
 * Turns the XML of DrawingML tables and table styles into a tree of objects, then works out how
 * each cell looks and how tall its row must be. While reading, each StartElement first makes its
 * own object the current handler, then usually hands over to a child, moves stateB to mark a
 * container element, or sets the skip flag. The cell lookups turn a row and column into a numbered
 * style part and search the table's own style before the shared list. They reach listed styles
 * only when the table's styles pointer is set. Row fitting works on the finished tree and changes
 * row heights in place.
 */
#include "ooxml/dml/dml_table.h"

#include <cstdlib>

#include "graphics/canvas/canvas.h"

namespace {

bool IsFillName(const char* n) {
  return DmlIs(n, "blipFill") || DmlIs(n, "gradFill") || DmlIs(n, "noFill") || DmlIs(n, "pattFill") ||
         DmlIs(n, "solidFill") || DmlIs(n, "grpFill");
}

uint8_t Flag(XmlHandlerContext* c, const char* name) { return uint8_t(DmlAttrBool(c, name)); }

// A missing attribute gives 0, which row fitting later reads as a margin not given. At 635 EMU to
// the twip, 91440 becomes 144.
int32_t EmuAttrTwips(XmlHandlerContext* c, const char* name) {
  const char* v = DmlAttr(c, name);
  return v ? DmlEmuToTwips(int32_t(std::strtol(v, nullptr, 10))) : 0;
}

// The kind is 0 for a fill, 1 for an effect, 2 for a line and 3 for a font reference, and it also
// decides how idx is read. The caller must store the result, since nothing else holds it yet.
DmlStyleRef* NewRef(XmlHandlerContext* c, int32_t kind, void* owner) {
  auto* r = new DmlStyleRef(kind, owner);
  // A font's idx is a word, so it stays text. A fillRef without idx keeps the value its
  // constructor gave it, while a line or effect reference without one gets -1.
  if (kind == 3) {
    if (const char* v = DmlAttr(c, "idx")) r->idxText = v;
  } else if (kind != 0 || DmlAttr(c, "idx")) {
    r->idx = DmlAttrInt(c, "idx", -1);
  }
  // Child elements go to the holder from here on, so a caller that cannot store the reference must
  // set the handler back to itself.
  c->handler = r->holder;
  c->stateB = 0;
  return r;
}

}  // namespace

// The code is the position in the array plus one: firstRow is 6, neCell 9, wholeTbl 13. The
// lookups below use these numbers as literals, so reordering the names would change which part
// they find.
int32_t DmlTableStylePartCode(const char* n) {
  static const char* const kParts[13] = {"band1H", "band1V", "band2H", "band2V", "firstCol", "firstRow", "lastCol",
                                         "lastRow", "neCell", "nwCell", "seCell", "swCell", "wholeTbl"};
  for (int32_t i = 0; i < 13; i++)
    if (DmlIs(n, kParts[i])) return i + 1;
  return 0;
}

// The line and the reference belong to the border; either stays null when its element is absent.
DmlTableBorder::~DmlTableBorder() {
  delete line;
  delete ref;
}

int DmlTableBorder::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "ln")) {
    DmlLine* l = DmlParseLine(this, c);
    DmlReplace(line, l);
  } else if (DmlIs(n, "lnRef")) {
    DmlReplace(ref, NewRef(c, 2, this));
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlTableCellStyle::~DmlTableCellStyle() {
  delete fill;
  delete fillRef;
}

int DmlTableCellStyle::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // State 34 means the reader is inside fill, so this element is the concrete fill itself, such as
  // solidFill.
  if (c->stateB == 34) {
    DmlFill* f = DmlParseFill(this, c);
    if (f) DmlReplace(fill, f);
    else c->flags |= XmlFlagSkip;
    return 1;
  }
  // State 35 means the reader is inside tcBdr, where each child is named after a side.
  if (c->stateB == 35) {
    static const char* const kSides[8] = {"left", "top", "right", "bottom", "insideH", "insideV", "tl2br", "tr2bl"};
    for (int32_t i = 0; i < 8; i++)
      if (DmlIs(n, kSides[i])) {
        // The array follows the side numbering, so the index plus one is the side: "bottom" at
        // index 3 becomes side 4.
        auto* b = new DmlTableBorder(this, uint8_t(i + 1));
        // When the list refuses the border, no later name can match, so the loop runs out and the
        // element is skipped.
        if (borders.Add(b)) {
          c->handler = b;
          c->stateB = 0;
          return 1;
        }
      }
    c->flags |= XmlFlagSkip;
    return 1;
  }
  // The elements fill and tcBdr are only wrappers without a handler of their own; the state
  // remembers which one is open so that their children are read by the branches above.
  if (DmlIs(n, "fill")) c->stateB = 34;
  else if (DmlIs(n, "fillRef")) DmlReplace(fillRef, NewRef(c, 0, this));
  else if (DmlIs(n, "tcBdr")) c->stateB = 35;
  else c->flags |= XmlFlagSkip;
  return 1;
}

DmlTableCellTextStyle::~DmlTableCellTextStyle() {
  delete fonts;
  delete fontRef;
  delete colour;
}

// Colour elements stand directly in the text style without a wrapper, so any name other than font
// and fontRef is tried as a colour.
int DmlTableCellTextStyle::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "font")) {
    auto* f = new DmlFontCollection(this);
    DmlReplace(fonts, f);
    c->handler = f;
  } else if (DmlIs(n, "fontRef")) {
    DmlReplace(fontRef, NewRef(c, 3, this));
  } else {
    DmlColour* col = DmlParseColour(c);
    if (col) DmlReplace(colour, col);
  }
  return 1;
}

DmlTableStylePart::~DmlTableStylePart() {
  delete cellStyle;
  delete textStyle;
}

int DmlTableStylePart::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "tcStyle")) {
    auto* s = new DmlTableCellStyle(this);
    DmlReplace(cellStyle, s);
    c->handler = s;
    c->stateB = 0;
  } else if (DmlIs(n, "tcTxStyle")) {
    auto* s = new DmlTableCellTextStyle(this);
    // Written "on", "off" or "def"; only the first two decide.
    if (const char* v = DmlAttr(c, "b")) s->bold = DmlIs(v, "on") ? 1 : DmlIs(v, "off") ? 0 : 255;
    if (const char* v = DmlAttr(c, "i")) s->italic = DmlIs(v, "on") ? 1 : DmlIs(v, "off") ? 0 : 255;
    DmlReplace(textStyle, s);
    c->handler = s;
    c->stateB = 0;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlTableStyle::~DmlTableStyle() {
  delete backgroundEffect;
  delete backgroundFill;
}

// Null means the style does not define the part, which lets DmlTableFindPart go on to the listed
// styles.
const DmlTableStylePart* DmlTableStyle::FindPart(int32_t code) const {
  for (const DmlTableStylePart* p : parts.items)
    if (p->code == code) return p;
  return nullptr;
}

int DmlTableStyle::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // State 33 is the fill wrapper inside tblBg; it is reached only through state 32, which stands
  // for tblBg itself.
  if (c->stateB == 33) {
    DmlFill* f = DmlParseFill(this, c);
    if (f) DmlReplace(backgroundFill, f);
    else c->flags |= XmlFlagSkip;
    return 1;
  }
  if (c->stateB == 32) {
    if (DmlIs(n, "fill")) {
      c->stateB = 33;
    } else if (DmlIs(n, "fillRef") || DmlIs(n, "effectRef")) {
      // The first letter is enough to tell the two apart here: fillRef gives kind 0, effectRef
      // kind 1. DmlTableGetBackground relies on kind 0 to find the fill.
      DmlStyleRef* r = NewRef(c, n[0] == 'f' ? 0 : 1, this);
      // NewRef has already pointed the handler at the reference's holder, so a refused reference
      // must take it back before skipping.
      if (!backgroundRefs.Add(r)) c->handler = this, c->flags |= XmlFlagSkip;
    } else if (DmlIs(n, "effect")) {
      // A repeated effect element reads into the same container instead of replacing it.
      if (!backgroundEffect) backgroundEffect = new DmlEffectContainer(this);
      c->handler = backgroundEffect;
      c->stateB = 0;
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  // Any part name gives a nonzero code, so 0 leaves only tblBg and names to skip.
  int32_t code = DmlTableStylePartCode(n);
  if (code) {
    auto* p = new DmlTableStylePart(this, uint8_t(code));
    if (parts.Add(p)) c->handler = p;
    else c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "tblBg")) {
    c->stateB = 32;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlTableProps::~DmlTableProps() {
  delete fill;
  delete effects;
  delete style;
}

// The first fill, effect list and inline style are kept and repeats are skipped, because each
// branch tests that its field is still null. For tableStyleId the last text wins instead.
int DmlTableProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (IsFillName(n) && !fill) {
    fill = DmlParseFill(this, c);
    if (!fill) c->flags |= XmlFlagSkip;
  } else if ((DmlIs(n, "effectLst") || DmlIs(n, "effectDag")) && !effects) {
    effects = new DmlEffectContainer(this);
    c->handler = effects;
    // Index 6 is the first letter that differs between effectLst and effectDag, and the state
    // tells the container which of the two it is reading.
    c->stateB = n[6] == 'L' ? 10 : 11;
  } else if (DmlIs(n, "tableStyle") && !style) {
    style = new DmlTableStyle(this);
    if (const char* v = DmlAttr(c, "styleId")) style->styleId = v;
    if (const char* v = DmlAttr(c, "styleName")) style->styleName = v;
    c->handler = style;
    c->stateB = 0;
  } else if (DmlIs(n, "tableStyleId")) {
    // The id is the element's text, known only at its end, so the end event has to be requested
    // for EndElement to store it.
    c->flags |= XmlFlagWantEnd;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlTableProps::EndElement(XmlHandlerContext* c) {
  if (DmlIs(DmlName(c), "tableStyleId") && c->element.text) styleId = c->element.text;
  return 1;
}

DmlTableCellProps::~DmlTableCellProps() {
  delete fill;
  for (DmlLine*& l : lines) delete l;
}

int DmlTableCellProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // This order is that of the lines array and differs from the border sides of table styles: the
  // left line is at index 2 here, while left is side 1 there.
  static const char* const kLines[6] = {"lnB", "lnT", "lnL", "lnR", "lnBlToTr", "lnTlToBr"};
  for (int32_t i = 0; i < 6; i++)
    if (DmlIs(n, kLines[i])) {
      // A line that is already set is kept, and a second element of the same name is skipped.
      if (!lines[i]) lines[i] = DmlParseLine(this, c);
      else c->flags |= XmlFlagSkip;
      return 1;
    }
  if (IsFillName(n) && !fill) {
    fill = DmlParseFill(this, c);
    if (!fill) c->flags |= XmlFlagSkip;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlTableCell::~DmlTableCell() {
  delete props;
  delete textBody;
}

// The first tcPr is kept, while a later txBody replaces an earlier one.
int DmlTableCell::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "tcPr") && !props) {
    auto* p = new DmlTableCellProps(owner);
    if (const char* v = DmlAttr(c, "anchor")) {
      static const char* const kA[5] = {"b", "ctr", "dist", "just", "t"};
      // The stored code is the position plus one, so "ctr" gives 2 and an unknown word leaves 0.
      // The vert attribute below is coded the same way.
      for (int32_t i = 0; i < 5; i++)
        if (DmlIs(v, kA[i])) p->anchor = i + 1;
    }
    p->anchorCtr = Flag(c, "anchorCtr");
    if (const char* v = DmlAttr(c, "horzOverflow")) p->horzOverflow = DmlIs(v, "clip") ? 1 : DmlIs(v, "overflow") ? 2 : 0;
    if (const char* v = DmlAttr(c, "vert")) {
      static const char* const kV[7] = {"eaVert", "horz", "mongolianVert", "vert", "vert270", "wordArtVert", "wordArtVertRtl"};
      for (int32_t i = 0; i < 7; i++)
        if (DmlIs(v, kV[i])) p->vert = i + 1;
    }
    p->marL = EmuAttrTwips(c, "marL"), p->marR = EmuAttrTwips(c, "marR");
    p->marT = EmuAttrTwips(c, "marT"), p->marB = EmuAttrTwips(c, "marB");
    props = p;
    c->handler = p;
    c->stateB = 0;
  } else if (DmlIs(n, "txBody")) {
    auto* t = new DmlTextBody(owner);
    DmlReplace(textBody, t);
    c->handler = t;
    c->stateB = 0;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlTableRow::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (!DmlIs(DmlName(c), "tc")) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  auto* cell = new DmlTableCell(owner);
  cell->gridSpan = DmlAttrInt(c, "gridSpan");
  cell->rowSpan = DmlAttrInt(c, "rowSpan");
  cell->hMerge = Flag(c, "hMerge");
  cell->vMerge = Flag(c, "vMerge");
  if (cells.Add(cell)) c->handler = cell;
  else c->flags |= XmlFlagSkip;
  return 1;
}

int DmlTable::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // State 36 means the reader is inside tblGrid. Each gridCol adds one column width in twips, and
  // columns past the list cap are dropped.
  if (c->stateB == 36) {
    const char** a = c->element.attributes;
    // Only the first attribute is looked at, and it must be w whatever its namespace prefix; its
    // value follows it in the array.
    if (DmlIs(n, "gridCol") && a && a[0] && DmlIs(XmlLocalName(a[0]), "w") && gridColumns.size() < size_t(kDmlListCap))
      gridColumns.push_back(DmlEmuToTwips(ParseDecimalInt(a[1])));
    // Set for gridCol too, since its width has been taken from the attribute and nothing inside it
    // is needed.
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (DmlIs(n, "tblPr")) {
    auto* p = new DmlTableProps(owner);
    p->bandCol = Flag(c, "bandCol"), p->bandRow = Flag(c, "bandRow");
    p->firstCol = Flag(c, "firstCol"), p->lastCol = Flag(c, "lastCol");
    p->firstRow = Flag(c, "firstRow"), p->lastRow = Flag(c, "lastRow"), p->rtl = Flag(c, "rtl");
    DmlReplace(props, p);
    c->handler = p;
    c->stateB = 0;
  } else if (DmlIs(n, "tblGrid")) {
    c->stateB = 36;
  } else if (DmlIs(n, "tr")) {
    auto* r = new DmlTableRow(owner);
    r->height = DmlEmuToTwips(DmlAttrInt(c, "h"));
    if (rows.Add(r)) c->handler = r;
    else c->flags |= XmlFlagSkip;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// Returns a reference into the table, to the shared default id or to a static empty string, so the
// caller must not keep it longer than the table and its style list.
const std::string& DmlTableUsedStyleId(const DmlTable* t) {
  static const std::string kNone;
  if (!t->props) return kNone;
  const std::string& own = t->props->styleId;
  // A table naming no style has none.
  if (own.empty() || !t->styles || !t->defaultStyleId) return own;
  for (const DmlTableStyle* s : t->styles->items)
    if (s->styleId == own) return own;
  return *t->defaultStyleId;
}

// The inline style is asked first, and a part it lacks is looked up in the listed style. There the
// first style with the used id decides, even when it has no such part.
const DmlTableStylePart* DmlTableFindPart(const DmlTable* t, int32_t code) {
  if (t->props && t->props->style)
    if (const DmlTableStylePart* p = t->props->style->FindPart(code)) return p;
  if (t->styles && t->props) {
    const std::string& id = DmlTableUsedStyleId(t);
    for (const DmlTableStyle* s : t->styles->items)
      if (s->styleId == id) return s->FindPart(code);
  }
  return nullptr;
}

// In the first and last rows the row flag beats the column flags, so with firstRow and firstCol
// both set, cell (0,0) gives 6, not 5. Corner codes 9 to 12 are not returned, as only the border
// lookup uses them. Second bands are not returned either; 0 means that no special part applies.
int32_t DmlTableCellPart(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols) {
  static const DmlTableProps kNone(nullptr);
  const DmlTableProps& p = t->props ? *t->props : kNone;
  int32_t lastRow = rows - 1, lastCol = cols - 1;
  if (row == 0) {
    if (p.firstRow) return 6;
    if (p.firstCol && col == 0) return 5;
    if (p.lastCol && col == lastCol) return 7;
  } else if (row == lastRow) {
    if (p.lastRow) return 8;
    if (p.firstCol && col == 0) return 5;
    if (p.lastCol && col == lastCol) return 7;
  } else {
    if (col == 0 && p.firstCol) return 5;
    if (col == lastCol && col != 0 && p.lastCol) return 7;
  }
  // Banding starts after the header: with firstRow set, rows 1, 3 and 5 are band 1, and without it
  // rows 0, 2 and 4 are. Row bands win over column bands.
  if (p.bandRow && row % 2 == (p.firstRow ? 1 : 0)) return 1;
  if (p.bandCol && col % 2 == (p.firstCol ? 1 : 0)) return 2;
  return 0;
}

DmlFill* DmlTableGetCellFill(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols) {
  int32_t code = DmlTableCellPart(t, row, col, rows, cols);
  if (code == 0) code = 13;
  // A part found in the inline style ends the search even when it has no fill; the listed styles
  // are asked only when the part is absent.
  if (t->props && t->props->style)
    if (const DmlTableStylePart* p = t->props->style->FindPart(code))
      return p->cellStyle ? p->cellStyle->fill : nullptr;
  if (!t->styles || !t->props) return nullptr;
  const std::string& id = DmlTableUsedStyleId(t);
  for (const DmlTableStyle* s : t->styles->items) {
    if (s->styleId != id) continue;
    const DmlTableStylePart* p = s->FindPart(code);
    if (!p) continue;
    if (p->cellStyle && p->cellStyle->fill) return p->cellStyle->fill;
    // The part exists but gives no fill, so the band beneath it is tried. A firstCol part without
    // a fill at row 1, with firstRow and bandRow set, takes the fill of band1H; outside any band
    // it takes that of wholeTbl.
    int32_t band = 13;
    if (t->props->bandRow && row % 2 == (t->props->firstRow ? 1 : 0)) band = 1;
    else if (t->props->bandCol && col % 2 == (t->props->firstCol ? 1 : 0)) band = 2;
    const DmlTableStylePart* b = s->FindPart(band);
    return b && b->cellStyle ? b->cellStyle->fill : nullptr;
  }
  return nullptr;
}

// The result is either a real fill or the holder of a fill reference, so the caller has to tell
// the two apart.
XlsxHandlerBase* DmlTableGetBackground(const DmlTable* t) {
  auto of = [](const DmlTableStyle* s) -> XlsxHandlerBase* {
    if (s->backgroundFill) return s->backgroundFill;
    // Effect references share this list, so only kind 0 counts as a background.
    for (DmlStyleRef* r : s->backgroundRefs.items)
      if (r->kind == 0) return r->holder;
    return nullptr;
  };
  if (t->props && t->props->style)
    if (XlsxHandlerBase* b = of(t->props->style)) return b;
  if (t->styles && t->props) {
    const std::string& id = DmlTableUsedStyleId(t);
    for (const DmlTableStyle* s : t->styles->items)
      if (s->styleId == id)
        if (XlsxHandlerBase* b = of(s)) return b;
  }
  return nullptr;
}

DmlTableCellText DmlTableGetCellText(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols) {
  DmlTableCellText out;
  const int32_t code = DmlTableCellPart(t, row, col, rows, cols);
  // The specific part comes first and the whole table second; code 0 leaves the first slot null.
  const DmlTableStylePart* parts[2] = {code ? DmlTableFindPart(t, code) : nullptr, DmlTableFindPart(t, 13)};
  for (const DmlTableStylePart* p : parts) {
    const DmlTableCellTextStyle* s = p ? p->textStyle : nullptr;
    if (!s) continue;
    if (!out.colour) out.colour = s->colour;
    // Each property falls back by itself, and "off" counts as an answer: bold 0 in firstRow stays
    // 0 although wholeTbl says 1, while 255 lets wholeTbl decide.
    if (out.bold == 255) out.bold = s->bold;
    if (out.italic == 255) out.italic = s->italic;
  }
  return out;
}

int DmlTableStyleList::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "tblStyleLst")) {
    if (const char* v = DmlAttr(c, "def")) defaultId = v;
    // The list element is not skipped, so its tblStyle children come back to this same handler.
    return 1;
  }
  if (DmlIs(n, "tblStyle")) {
    auto* s = new DmlTableStyle(this);
    if (const char* v = DmlAttr(c, "styleId")) s->styleId = v;
    if (const char* v = DmlAttr(c, "styleName")) s->styleName = v;
    if (styles.Add(s)) {
      c->handler = s;
      c->stateB = 0;
      return 1;
    }
  }
  c->flags |= XmlFlagSkip;
  return 1;
}

DmlTextStylesHandler::~DmlTextStylesHandler() {
  delete body;
  delete title;
  delete other;
}

int DmlTextStylesHandler::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // The slot points at the member to fill, so all three styles share the code below, and a
  // repeated element replaces the earlier style.
  DmlListStyle** slot = DmlIs(n, "bodyStyle") ? &body : DmlIs(n, "titleStyle") ? &title : DmlIs(n, "otherStyle") ? &other : nullptr;
  if (!slot) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  auto* l = new DmlListStyle(this);
  DmlReplace(*slot, l);
  c->handler = l;
  c->stateB = 0;
  return 1;
}

const DmlTableBorder* DmlTableStyleHasSide(const DmlTableStylePart* part, int32_t side) {
  if (!part || !part->cellStyle) return nullptr;
  for (const DmlTableBorder* b : part->cellStyle->borders.items)
    if (b->side == side) return b;
  return nullptr;
}

// Outer sides come from the first or last row or column part, or else from wholeTbl. Corner parts
// are asked only for the sides that face into the table, and inner sides end at the band parts.
const DmlTableStylePart* DmlTableBorderPart(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                            int32_t side) {
  static const DmlTableProps kNone(nullptr);
  const DmlTableProps& p = t->props ? *t->props : kNone;
  const int32_t lastRow = rows - 1, lastCol = cols - 1;
  // Needs only a cell style, not a border on the wanted side; DmlTableGetCellBorder copes with a
  // part that lacks the side.
  auto part = [&](int32_t code) -> const DmlTableStylePart* {
    const DmlTableStylePart* s = DmlTableFindPart(t, code);
    return s && s->cellStyle ? s : nullptr;
  };
  // A corner part must really have the side, otherwise the row or column part gets its turn.
  auto withSide = [&](int32_t code, int32_t s) -> const DmlTableStylePart* {
    const DmlTableStylePart* x = DmlTableFindPart(t, code);
    return DmlTableStyleHasSide(x, s) ? x : nullptr;
  };
  // Uses the same parity as DmlTableCellPart: with firstCol set, columns 1 and 3 take band1V,
  // without it columns 0 and 2. The other columns get null here.
  auto bandCols = [&]() -> const DmlTableStylePart* {
    return p.bandCol && (col % 2) + (p.firstCol ? 0 : 1) == 1 ? part(2) : nullptr;
  };
  auto bandRows = [&]() -> const DmlTableStylePart* {
    return p.bandRow && (row % 2) + (p.firstRow ? 0 : 1) == 1 ? part(1) : nullptr;
  };
  const DmlTableStylePart* r = nullptr;
  switch (side) {
    case 1:
      if (col == 0) return p.firstCol && part(5) ? part(5) : DmlTableFindPart(t, 13);
      if (col == lastCol) {
        // The left side of the top right cell: neCell (9) wins if it has a left border, and
        // otherwise lastCol (7) is tried.
        if (p.lastCol && p.firstRow && row == 0 && (r = withSide(9, 1))) return r;
        if (p.lastCol && p.lastRow && row == lastRow && (r = withSide(11, 1))) return r;
        if (p.lastCol && (r = part(7))) return r;
      }
      return bandCols();
    case 2:
      if (row == 0) return p.firstRow && part(6) ? part(6) : DmlTableFindPart(t, 13);
      if (row == lastRow) {
        if (p.firstCol && p.lastRow && col == 0 && (r = withSide(12, 2))) return r;
        if (p.lastCol && p.lastRow && col == lastCol && (r = withSide(11, 2))) return r;
        if (p.lastRow && (r = part(8))) return r;
      }
      return bandRows();
    case 3:
      if (col == 0) {
        if (p.firstCol && p.firstRow && row == 0 && (r = withSide(10, 3))) return r;
        if (p.firstCol && p.lastRow && row == lastRow && (r = withSide(12, 3))) return r;
        if (p.firstCol && (r = part(5))) return r;
      }
      // A column in the middle has only its band to ask; the last column's right side is the
      // table's outer edge.
      if (col != lastCol) return bandCols();
      return p.lastCol && part(7) ? part(7) : DmlTableFindPart(t, 13);
    case 4:
      if (row == 0) {
        if (p.firstCol && p.firstRow && col == 0 && (r = withSide(10, 4))) return r;
        if (p.lastCol && p.firstRow && col == lastCol && (r = withSide(9, 4))) return r;
        if (p.firstRow && (r = part(6))) return r;
      }
      if (row != lastRow) return bandRows();
      return p.lastRow && part(8) ? part(8) : DmlTableFindPart(t, 13);
    default:
      return nullptr;
  }
}

const DmlTableBorder* DmlTableGetCellBorder(const DmlTable* t, int32_t row, int32_t col, int32_t rows, int32_t cols,
                                            int32_t side) {
  if (side < 1 || side > 4) return nullptr;
  if (const DmlTableBorder* b = DmlTableStyleHasSide(DmlTableBorderPart(t, row, col, rows, cols, side), side)) return b;
  // Sides that touch another cell use wholeTbl's inside borders. In a 3 by 3 table, cell (1,0)
  // keeps 1 for its left side but maps top and bottom to 5 and right to 6.
  int32_t mapped = side;
  if (side == 1 && col != 0) mapped = 6;
  if (side == 2 && row != 0) mapped = 5;
  if (side == 3 && col != cols - 1) mapped = 6;
  if (side == 4 && row != rows - 1) mapped = 5;
  return DmlTableStyleHasSide(DmlTableFindPart(t, 13), mapped);
}

// Row fitting: text is measured on a canvas without a target bitmap; its
// font size and advances are points, so x 20 gives twips.
namespace {

constexpr int32_t kFitMaxPoints = 3000;
constexpr int64_t kFitMaxTwips = INT32_MAX;

// A paragraph with no known size arrives as 0 and is measured at 1 point.
int32_t FitClampPoints(int32_t points) {
  if (points < 1) return 1;
  return points > kFitMaxPoints ? kFitMaxPoints : points;
}

int64_t FitClampTwips(int64_t v) {
  if (v < 0) return 0;
  return v > kFitMaxTwips ? kFitMaxTwips : v;
}

// Space before/after adds nothing when not given; line spacing then
// stands for the line itself.
int64_t FitSpacing(int64_t line, const DmlSpacing& s, bool unsetIsZero) {
  if (s.kind == 255) return unsetIsZero ? 0 : line;
  return DmlSpacingApply(int32_t(FitClampTwips(line)), s);
}

// The size in defPPr comes first. The level, held to 0 to 8, is asked only when that gives nothing
// and level 0 has run properties. A result of 0 or less means not given.
int32_t FitStyleSize(const DmlListStyle* s, int32_t level) {
  if (!s) return 0;
  int32_t size = 0;
  if (s->defPPr && s->defPPr->defRunProps) size = s->defPPr->defRunProps->size;
  if (size <= 0 && s->levels[0] && s->levels[0]->defRunProps) {
    int32_t l = level < 0 ? 0 : level > 8 ? 8 : level;
    if (s->levels[l] && s->levels[l]->defRunProps) size = s->levels[l]->defRunProps->size;
  }
  return size;
}

// The spacing chosen by which is 0 for lines, 1 for before and 2 for after. The first source to
// answer wins, and the resets keep a failed lookup from leaving partial values in out.
void FitSpacingFrom(const DmlParagraphProps* own, int32_t level, int32_t which, const DmlListStyle* master,
                    const DmlListStyle* defaults, DmlSpacing* out) {
  *out = DmlSpacing();
  if (own && own->GetSpacing(which, out)) return;
  if (master && master->GetSpacing(level, which, out)) return;
  *out = DmlSpacing();
  if (defaults && defaults->GetSpacing(level, which, out)) return;
  *out = DmlSpacing();
}

}  // namespace

// The paragraph may be null, in which case level 0 of the two styles decides. A font size of 0
// means that no source gave one.
void DmlTableParaMetrics(const DmlTable*, DmlTableParaMetricsOut* out, const DmlParagraph* p,
                         const DmlListStyle* master, const DmlListStyle* defaults) {
  *out = DmlTableParaMetricsOut();
  const DmlParagraphProps* own = p ? p->props : nullptr;
  int32_t level = own ? own->level : 0;
  int32_t size = own && own->defRunProps ? own->defRunProps->size : 0;
  if (size <= 0) size = FitStyleSize(master, level);
  if (size <= 0) size = FitStyleSize(defaults, level);
  out->fontSize = size > 0 ? size : 0;
  FitSpacingFrom(own, level, 0, master, defaults, &out->lineSpacing);
  FitSpacingFrom(own, level, 1, master, defaults, &out->spaceBefore);
  FitSpacingFrom(own, level, 2, master, defaults, &out->spaceAfter);
}

// Breaks lines between characters, not words. With a width of 1000, 10 point text and characters 5
// points wide, 25 characters fill three lines of 200 twips, 600 in all; against a height of 480
// the target row grows by 120.
void DmlTableCellTextHeight(const DmlTable* t, Canvas* canvas, const DmlTextBody* body, int32_t x0, int32_t width,
                            int32_t height, DmlTableRow* target, const DmlListStyle* master,
                            const DmlListStyle* defaults) {
  if (!canvas || !body || !target) return;
  int64_t total = 0;
  const int32_t paragraphs = body->paragraphs.Count();
  for (int32_t pi = 0; pi < paragraphs && total < kFitMaxTwips; pi++) {
    const DmlParagraph* p = body->paragraphs[pi];
    DmlTableParaMetricsOut m;
    DmlTableParaMetrics(t, &m, p, master, defaults);
    int64_t x = x0, line = 0;
    bool wrapped = false;
    const int32_t runs = p->runs.Count();
    for (int32_t ri = 0; ri < runs; ri++) {
      const DmlRun* r = p->runs[ri];
      if (!r->props) continue;
      int32_t points = FitClampPoints(r->props->size == -1 ? m.fontSize : r->props->size);
      canvas->SelectFont(points, r->props->bold == 1, 0, 0, 0, 0);
      int64_t fontTwips = int64_t(canvas->GetFontSize()) * 20;
      // The largest font on a line sets its height.
      if (fontTwips > line) line = fontTwips;
      const size_t n = r->text.size();
      for (size_t i = 0; i < n; i++) {
        uint16_t unit = r->text[i];
        int64_t advance = int64_t(canvas->GetCharWidthExact(&unit)) * 20;
        x += advance;
        // The very last character of the last run stays on its line even when it passes the width.
        if (x <= width || (ri == runs - 1 && i == n - 1)) continue;
        // Space before belongs to the paragraph, so it is added only at the first wrap; a
        // paragraph that never wraps gets it after the loop.
        if (!wrapped) total += FitSpacing(line, m.spaceBefore, true);
        total += FitSpacing(line, m.lineSpacing, false);
        // The character that did not fit opens the next line, whose height starts again from the
        // current run's font.
        x = advance;
        line = fontTwips;
        wrapped = true;
        // A huge text cannot push the row past what a height can hold.
        if (total >= kFitMaxTwips) break;
      }
      if (total >= kFitMaxTwips) break;
    }
    // No run set a height, as in an empty paragraph, so the end mark's size counts, or else the
    // paragraph's: 18 points give 360 twips.
    if (line == 0) {
      int32_t end = p->endProps ? p->endProps->size : 0;
      line = 20 * int64_t(end > 0 ? end : m.fontSize);
    }
    // The last line is counted at its plain height; line spacing is added only where a line wraps.
    total += line;
    if (!wrapped) total += FitSpacing(line, m.spaceBefore, true);
    if (pi != paragraphs - 1) total += FitSpacing(line, m.spaceAfter, true);
  }
  total = FitClampTwips(total);
  if (total > height) target->height = int32_t(FitClampTwips(int64_t(target->height) + (total - height)));
}

// Rows are visited from the top, and each cell sees the heights already grown by earlier cells, so
// it adds only what is still lacking.
void DmlTableFitRowHeights(DmlTable* t, const DmlListStyle* master, const DmlListStyle* defaults) {
  if (!t) return;
  Canvas canvas;
  const int32_t rows = t->rows.Count();
  const int32_t gridCount = int32_t(t->gridColumns.size());
  for (int32_t ri = 0; ri < rows; ri++) {
    DmlTableRow* row = t->rows[ri];
    const int32_t cells = row->cells.Count();
    for (int32_t j = 0; j < cells; j++) {
      const DmlTableCell* cell = row->cells[j];
      // Cells covered by a merge are not measured, but they still take a place in the row, which
      // keeps j usable as the grid column.
      if (cell->hMerge || cell->vMerge) continue;
      int64_t width = j < gridCount ? t->gridColumns[j] : 0;
      // Read anew for each cell, because the previous one may have grown this row.
      int64_t height = row->height;
      DmlTableRow* target = row;
      if (cell->gridSpan != 0 || cell->rowSpan != 0) {
        int32_t extraRows = (cell->rowSpan > 1 ? cell->rowSpan : 1) - 1;
        for (int32_t k = 1; k <= extraRows && ri + k < rows; k++) height += t->rows[ri + k]->height;
        int32_t extraCols = (cell->gridSpan > 1 ? cell->gridSpan : 1) - 1;
        for (int32_t k = 1; k <= extraCols && j + k < gridCount; k++) width += t->gridColumns[j + k];
        // Text of a cell spanning rows is measured against their summed height, and any growth
        // goes to the last of them.
        if (cell->rowSpan != 0) {
          // With 3 rows, a span of 3 starting at row 1 gives 3, which is held to row 2. The 64-bit
          // sum keeps a huge span from overflowing.
          int64_t last = int64_t(ri) + cell->rowSpan - 1;
          if (last >= rows) last = rows - 1;
          if (last < ri) last = ri;
          target = t->rows[int32_t(last)];
        }
      }
      const DmlTextBody* body = cell->textBody;
      if (!body) continue;
      // In twips, left, top, right, bottom: a tenth of an inch at the sides and half of that above
      // and below.
      static const int32_t kDefaultInsets[4] = {144, 72, 144, 72};
      const int32_t* insets = body->bodyProps ? body->bodyProps->insets : kDefaultInsets;
      int32_t left = insets[0], top = insets[1], right = insets[2], bottom = insets[3];
      if (const DmlTableCellProps* cp = cell->props) {
        // A nonzero cell margin overrides the text body's inset; 0 leaves the inset in place.
        if (cp->marL != 0) left = cp->marL;
        if (cp->marT != 0) top = cp->marT;
        if (cp->marR != 0) right = cp->marR;
        if (cp->marB != 0) bottom = cp->marB;
      }
      // Margins wider than the cell would make these negative, so both are held at 0 or more
      // before they are narrowed to 32 bits.
      int64_t w = FitClampTwips(width - left - right), h = FitClampTwips(height - top - bottom);
      DmlTableCellTextHeight(t, &canvas, body, 0, int32_t(w), int32_t(h), target, master, defaults);
    }
  }
}
