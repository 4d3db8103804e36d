/*
 * Collects a paragraph's properties while w:pPr is parsed. A new record starts from the document
 * defaults and then the default paragraph style; after that each element that is read overwrites
 * the fields it names, and w:pStyle lays a whole style over them. The parser state in stateB tells
 * StartElement whether a child belongs to w:pPr itself, to the tab list, to w:numPr or to the
 * borders, while w:sectPr and w:rPr pass their children to another handler. The record owns its
 * section, numbering, mark and frame records, so copies are deep.
 */
#include "docx/props/docx_para_props.h"

#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_attributes.h"
#include "docx/props/docx_limits.h"
#include "docx/props/docx_style_record.h"
#include "docx/props/docx_table_props.h"

namespace {

// A character of the character-count indents is 200 twips; the value is in
// hundredths of a character, and the indent stays within a page.
int32_t CharsToTwips(int32_t hundredths) {
  // For example, 150 hundredths is one and a half characters: 150 * 0.01 * 200 gives 300 twips.
  int32_t twips = int32_t(double(hundredths) * 0.01 * 200.0);
  return twips > kDocxMaxPageTwips ? kDocxMaxPageTwips : twips < -kDocxMaxPageTwips ? -kDocxMaxPageTwips : twips;
}

// A left indent given in characters that comes out above this is dropped to zero, not cut to the
// limit. It equals 75 characters, and an indent given by w:left is not tested against it.
constexpr int32_t kMaxLeftIndent = 15000;

// A record built without an owner gets null here, so it takes neither the document defaults nor
// the default style, and a w:pStyle read into it copies nothing.
DocxPartHandler* PartsOf(DocxBodyHandler* owner) { return owner ? owner->partHandler : nullptr; }

}  // namespace

// A missing border set is equal to nothing, not even to another missing one, so a caller that
// wants two absent sets to match must test for that first.
bool DocxParaBordersEqual(const DocxParaBorders* a, const DocxParaBorders* b) {
  if (!a || !b) return false;
  for (int i = 0; i < DocxParaBorders::kSides; i++) {
    if (a->present[i] != b->present[i]) return false;
    // A side absent from both sets is skipped, so whatever its spec still holds cannot make the
    // sets differ.
    if (!a->present[i]) continue;
    const BorderSpec& x = a->sides[i];
    const BorderSpec& y = b->sides[i];
    if (!XmlIs(x.style, y.style) || !XmlIs(x.color, y.color) || x.size != y.size || x.space != y.space) return false;
  }
  return true;
}

// The order matters: the default style is copied after the document defaults and so wins wherever
// both have a value.
DocxParaProps::DocxParaProps(DocxBodyHandler* o) : owner(o) {
  DocxPartHandler* parts = PartsOf(o);
  if (parts && parts->docDefaults && parts->docDefaults->paraProps) CopyFrom(parts->docDefaults->paraProps);
  // A paragraph takes the default paragraph style until it names its own.
  DocxStyleRecord* normal = parts ? DocxFindStyleById(parts, parts->defaultParaStyle) : nullptr;
  if (normal && normal->paraProps) {
    CopyFrom(normal->paraProps);
    // CopyFrom also brought the style's own styleId; clearing it leaves the record without a named
    // style until w:pStyle gives one.
    styleId.Assign("");
  }
}

DocxParaProps::~DocxParaProps() { FreeOwned(); }

// The pointers are nulled after the deletes because SetDefaults goes on using the record: a later
// CopyFrom tests them to decide whether to allocate, and the destructor deletes them again.
void DocxParaProps::FreeOwned() {
  delete section;
  delete numbering;
  delete markRunProps;
  delete frameProps;
  section = nullptr;
  numbering = nullptr;
  markRunProps = nullptr;
  frameProps = nullptr;
}

void DocxParaProps::SetDefaults() {
  DocxBodyHandler* keep = owner;
  FreeOwned();
  alignment = 0;
  styleId.Assign("");
  leftIndent = rightIndent = firstLineIndent = hangingIndent = 0;
  firstLineSet = firstLineCharsSet = leftSet = leftCharsSet = 0;
  rightSet = rightCharsSet = hangingSet = hangingCharsSet = 0;
  snapToGrid = 1;
  beforeAutospacing = afterAutospacing = 0;
  contextualSpacing = 0;
  spaceBefore = spaceAfter = 0;
  // With rule 0 (auto) the number counts 240ths of a line, so 240 is single spacing.
  lineSpacing = 240;
  lineRule = 0;
  kinsoku = 1;
  wordWrap = 0;
  overflowPunct = 1;
  widowControl = keepNext = keepLines = pageBreakBefore = suppressLineNumbers = 0;
  autoHyphenation = 1;
  mirrorIndents = 0;
  adjustRightIndent = 1;
  bidi = 0;
  DocxCopyBounded(textAlignment, sizeof textAlignment, "auto");
  tabCount = 0;
  borders = DocxParaBorders();
  owner = keep;
}

// Plain fields are overwritten without asking whether the source ever set them. Tabs, owned
// records and border sides are taken just where the source has some, so a copy can add or replace
// these but cannot remove them. The owner stays as it was.
void DocxParaProps::CopyFrom(const DocxParaProps* s) {
  if (!s || s == this) return;
  alignment = s->alignment;
  styleId = s->styleId;
  leftIndent = s->leftIndent;
  rightIndent = s->rightIndent;
  firstLineIndent = s->firstLineIndent;
  hangingIndent = s->hangingIndent;
  // The flags travel with the indents: if a style gave w:left, a later w:leftChars in the
  // paragraph still yields to that value.
  firstLineSet = s->firstLineSet;
  firstLineCharsSet = s->firstLineCharsSet;
  leftSet = s->leftSet;
  leftCharsSet = s->leftCharsSet;
  rightSet = s->rightSet;
  rightCharsSet = s->rightCharsSet;
  hangingSet = s->hangingSet;
  hangingCharsSet = s->hangingCharsSet;
  snapToGrid = s->snapToGrid;
  beforeAutospacing = s->beforeAutospacing;
  afterAutospacing = s->afterAutospacing;
  contextualSpacing = s->contextualSpacing;
  spaceBefore = s->spaceBefore;
  spaceAfter = s->spaceAfter;
  lineSpacing = s->lineSpacing;
  lineRule = s->lineRule;
  kinsoku = s->kinsoku;
  wordWrap = s->wordWrap;
  overflowPunct = s->overflowPunct;
  widowControl = s->widowControl;
  keepNext = s->keepNext;
  keepLines = s->keepLines;
  pageBreakBefore = s->pageBreakBefore;
  suppressLineNumbers = s->suppressLineNumbers;
  autoHyphenation = s->autoHyphenation;
  mirrorIndents = s->mirrorIndents;
  adjustRightIndent = s->adjustRightIndent;
  bidi = s->bidi;
  std::memcpy(textAlignment, s->textAlignment, sizeof textAlignment);
  // The source's tab list replaces the one here from the first stop on; the two lists are not
  // merged.
  if (s->tabCount) {
    tabCount = s->tabCount;
    for (int32_t i = 0; i < tabCount; i++) tabStops[i] = s->tabStops[i];
  }
  if (s->section) {
    if (!section) section = new DocxSectionProps;
    section->CopyFrom(s->section);
  }
  if (s->numbering) {
    if (!numbering) numbering = new DocxNumPr;
    *numbering = *s->numbering;
  }
  if (s->markRunProps) {
    if (!markRunProps) markRunProps = new DocxRunProps(s->markRunProps->owner);
    markRunProps->CopyFrom(s->markRunProps);
  }
  if (s->frameProps) {
    if (!frameProps) frameProps = new DocxFrameProps;
    *frameProps = *s->frameProps;
  }
  // A style's border sides reach the paragraph side by side.
  for (int i = 0; i < DocxParaBorders::kSides; i++)
    if (s->borders.present[i]) {
      borders.sides[i] = s->borders.sides[i];
      borders.present[i] = 1;
    }
}

// The flags settle which of two competing indents wins, whichever attribute comes first. With
// w:firstLine 200 and w:hanging 420, either order ends with a hanging indent of 420 and a
// first-line indent of 0: w:hanging zeroes an earlier first-line value and blocks a later one.
void DocxParaProps::Indents(const XmlHandlerContext* c) {
  const char** a = c->element.attributes;
  for (; a && a[0] && a[1]; a += 2) {
    const char* n = a[0];
    int32_t v = DocxTwips(a[1]);
    if (XmlIs(n, "w:firstLine")) {
      if (!hangingSet && !hangingCharsSet) firstLineIndent = v;
      firstLineSet = 1;
    } else if (XmlIs(n, "w:left") || XmlIs(n, "w:start")) {
      leftIndent = v;
      leftSet = 1;
    } else if (XmlIs(n, "w:right") || XmlIs(n, "w:end")) {
      rightIndent = v;
      rightSet = 1;
    } else if (XmlIs(n, "w:hanging")) {
      hangingIndent = v;
      firstLineIndent = 0;
      hangingSet = 1;
    } else if (XmlIs(n, "w:firstLineChars")) {
      if (!hangingSet && !hangingCharsSet && !firstLineSet) firstLineIndent = CharsToTwips(v);
      firstLineCharsSet = 1;
    } else if (XmlIs(n, "w:leftChars") || XmlIs(n, "w:startChars")) {
      if (!leftSet) {
        leftIndent = CharsToTwips(v);
        if (leftIndent > kMaxLeftIndent) leftIndent = 0;
      }
      leftCharsSet = 1;
    } else if (XmlIs(n, "w:rightChars") || XmlIs(n, "w:endChars")) {
      if (!rightSet) rightIndent = CharsToTwips(v);
      rightCharsSet = 1;
    } else if (XmlIs(n, "w:hangingChars")) {
      if (!hangingSet) {
        hangingIndent = CharsToTwips(v);
        firstLineIndent = 0;
      }
      hangingCharsSet = 1;
    }
  }
}

void DocxParaProps::BorderSides(const XmlHandlerContext* c) {
  const char* name = c->element.name;
  int side = -1;
  if (XmlIs(name, "w:top")) side = DocxParaBorders::kTop;
  else if (XmlIs(name, "w:left") || XmlIs(name, "w:start")) side = DocxParaBorders::kLeft;
  else if (XmlIs(name, "w:bottom")) side = DocxParaBorders::kBottom;
  else if (XmlIs(name, "w:right") || XmlIs(name, "w:end")) side = DocxParaBorders::kRight;
  if (side < 0) return;  // w:between and w:bar draw nothing here
  DocxBorderSpecInit(&borders.sides[side]);
  DocxBorderSpecRead(&borders.sides[side], c);
  // The side counts as given whatever its attributes say, so this record's spec for it is what
  // later copies and comparisons use.
  borders.present[side] = 1;
}

int DocxParaProps::StartElement(XmlHandlerContext* c) {
  // Set first as the usual case; the w:sectPr and w:rPr branches below replace it so that their
  // children reach the nested record.
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (c->stateB == kDocxStateTabs) {
    // Stops are appended after those a style has already supplied. Once the array is full, further
    // ones are ignored and parsing goes on.
    if (XmlIs(name, "w:tab") && tabCount < kDocxMaxTabStops) {
      DocxTabStop& t = tabStops[tabCount++];
      t = {};
      DocxCopyBounded(t.kind, sizeof t.kind, v);
      DocxCopyBounded(t.leader, sizeof t.leader, DocxAttribute(c, "w:leader"));
      t.position = DocxTwips(DocxAttribute(c, "w:pos"));
    }
    return 1;
  }
  if (c->stateB == kDocxStateNumPr) {
    if (numbering && XmlIs(name, "w:ilvl")) numbering->level = DocxDecimal(v);
    else if (numbering && XmlIs(name, "w:numId")) numbering->numId = DocxDecimal(v);
    return 1;
  }
  if (c->stateB == kDocxStateParaBorders) {
    BorderSides(c);
    return 1;
  }
  if (c->stateB != kDocxStateParaProps) return 1;
  if (XmlIs(name, "w:sectPr")) {
    delete section;
    section = new DocxSectionProps;
    if (const char* rsid = DocxAttribute(c, "w:rsidR")) section->revisionId.Assign(rsid);
    // Its children are read with or without attributes on the element: a
    // bare w:sectPr still gives its page size and margins.
    c->handler = section;
    c->stateB = kDocxStateSection;
  } else if (XmlIs(name, "w:snapToGrid")) {
    if (v) snapToGrid = 0;
  } else if (XmlIs(name, "w:pStyle")) {
    OoxText id(v ? v : "");
    DocxPartHandler* parts = PartsOf(owner);
    if (DocxStyleRecord* s = parts ? DocxFindStyleById(parts, id) : nullptr)
      if (s->paraProps) CopyFrom(s->paraProps);
    // Set after the copy, which would otherwise leave the style record's own styleId here. The id
    // is kept even when no such style is found. Because the copy overwrites plain fields, w:pStyle
    // has to come before its siblings, as the schema orders it.
    styleId = id;
  } else if (XmlIs(name, "w:ind")) {
    Indents(c);
  } else if (XmlIs(name, "w:bidi")) {
    bidi = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:jc")) {
    // "left" and "start" undo a justification the style gave.
    if (XmlIs(v, "left") || XmlIs(v, "start")) alignment = 0;
    else if (XmlIs(v, "right") || XmlIs(v, "end")) alignment = 1;
    else if (XmlIs(v, "center")) alignment = 2;
    else if (XmlIs(v, "both")) alignment = 3;
    else if (XmlIs(v, "distribute")) alignment = 6;
  } else if (XmlIs(name, "w:spacing")) {
    if (const char* s = DocxAttribute(c, "w:before")) spaceBefore = DocxTwips(s);
    if (DocxAttribute(c, "w:beforeAutospacing")) beforeAutospacing = DocxBoolean(DocxAttribute(c, "w:beforeAutospacing"), 1) ? 1 : 0;
    if (const char* s = DocxAttribute(c, "w:after")) spaceAfter = DocxTwips(s);
    if (DocxAttribute(c, "w:afterAutospacing")) afterAutospacing = DocxBoolean(DocxAttribute(c, "w:afterAutospacing"), 1) ? 1 : 0;
    if (const char* s = DocxAttribute(c, "w:line")) lineSpacing = DocxTwips(s);
    // Without w:lineRule the rule from the style or the defaults stays, and a new w:line value is
    // read under it.
    const char* rule = DocxAttribute(c, "w:lineRule");
    if (XmlIs(rule, "auto")) lineRule = 0;
    else if (XmlIs(rule, "atLeast")) lineRule = 1;
    else if (XmlIs(rule, "exact")) lineRule = 2;
  } else if (XmlIs(name, "w:kinsoku")) {
    kinsoku = uint8_t(DocxBoolean(v, 1));
  } else if (XmlIs(name, "w:overflowPunct")) {
    overflowPunct = uint8_t(DocxBoolean(v, 1));
  } else if (XmlIs(name, "w:wordWrap")) {
    wordWrap = uint8_t(DocxBoolean(v, 1));
  } else if (XmlIs(name, "w:textAlignment")) {
    DocxCopyBounded(textAlignment, sizeof textAlignment, v);
  } else if (XmlIs(name, "w:tabs")) {
    c->stateB = kDocxStateTabs;
  } else if (XmlIs(name, "w:widowControl")) {
    widowControl = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:contextualSpacing")) {
    contextualSpacing = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:keepNext")) {
    keepNext = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:keepLines")) {
    keepLines = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:pageBreakBefore")) {
    pageBreakBefore = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:suppressLineNumbers")) {
    suppressLineNumbers = 1;
  } else if (XmlIs(name, "w:suppressAutoHyphens")) {
    autoHyphenation = 0;
  } else if (XmlIs(name, "w:mirrorIndents")) {
    mirrorIndents = 1;
  } else if (XmlIs(name, "w:adjustRightInd")) {
    adjustRightIndent = 0;
  } else if (XmlIs(name, "w:numPr")) {
    delete numbering;
    // A fresh record starts at level 0 and numId -1, so a paragraph that gives just w:numId does
    // not keep the level its style had.
    numbering = new DocxNumPr;
    c->stateB = kDocxStateNumPr;
  } else if (XmlIs(name, "w:rPr")) {
    delete markRunProps;
    // The paragraph mark's run record begins from the document defaults through the owner, not
    // from mark properties that a style supplied; those were deleted just above.
    markRunProps = new DocxRunProps(owner);
    c->handler = markRunProps;
    c->stateB = kDocxStateRunProps;
  } else if (XmlIs(name, "w:framePr")) {
    if (!frameProps) {
      frameProps = new DocxFrameProps;
      frameProps->ReadAttributes(c);
    }
  } else if (XmlIs(name, "w:pBdr")) {
    c->stateB = kDocxStateParaBorders;
  } else {
    // Shading, outline levels and the like are not read.
    c->flags |= XmlFlagSkip;
  }
  return 1;
}
