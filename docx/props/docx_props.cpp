/*
 * Turns the property elements of a document into records: sections, runs, frames, paragraphs,
 * fonts, styles and settings. The parser calls a record's StartElement for an element; the record
 * reads the attributes through the small helpers at the top, then keeps itself as handler or
 * passes the children to a nested record, with stateB naming the group being read. Values are
 * layered by copying: document defaults first, then styles, then what the element itself says, so
 * the order of the copies decides which value wins. Style, paragraph and section records own their
 * nested records and delete them.
 */
#include "docx/props/docx_props.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_table_props.h"
#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"

namespace {

// The attribute array may be missing altogether or start with its null terminator; both count as
// no attributes.
bool HasAttributes(const XmlHandlerContext* c) { return c->element.attributes && c->element.attributes[0]; }

// A character of the character-count indents is 200 twips; the value is in
// hundredths of a character.
int32_t CharsToTwips(int32_t hundredths) { return int32_t(double(hundredths) * 0.01 * 200.0); }

// The bound applies to left indents given in characters: 7500 hundredths gives exactly 15000 twips
// and stays, 8000 gives 16000 and becomes 0.
constexpr int32_t kMaxLeftIndent = 15000;

// The Korean name of the Batang face, the default of both font slots.
constexpr uint16_t kDefaultFace[] = {0xBC14, 0xD0D5, 0};

// The destination must hold kDocxFontNameUnits + 1 units. The second loop zeroes the whole tail,
// which terminates the name even at full length and leaves nothing of a longer earlier name
// behind.
void CopyName(uint16_t* dst, const uint16_t* src) {
  int32_t i = 0;
  for (; i < kDocxFontNameUnits && src[i]; i++) dst[i] = src[i];
  for (; i <= kDocxFontNameUnits; i++) dst[i] = 0;
}

DocxPartHandler* PartsOf(DocxBodyHandler* owner) { return owner ? owner->partHandler : nullptr; }

}  // namespace

// Attributes are a flat array of name and value pointers in turn, ended by a null name. The match
// is on the full name with its prefix, and null means the attribute is absent, which callers use
// to keep the value they already have.
const char* DocxAttribute(const XmlHandlerContext* c, const char* name) {
  const char** a = c ? c->element.attributes : nullptr;
  for (; a && a[0] && a[1]; a += 2)
    if (std::strcmp(a[0], name) == 0) return a[1];
  return nullptr;
}

const char* DocxFirstAttributeName(const XmlHandlerContext* c) {
  return c && c->element.attributes ? c->element.attributes[0] : nullptr;
}

int DocxOnOff(const XmlHandlerContext* c) {
  const char* v = DocxAttribute(c, "w:val");
  return !(XmlIs(v, "off") || XmlIs(v, "0") || XmlIs(v, "false"));
}

// The value counts just when w:val is the element's first attribute. With no attributes, or with
// another one in front, the switch is on, so a bare w:b means bold.
int DocxOnOffFirst(const XmlHandlerContext* c) {
  if (!XmlIs(DocxFirstAttributeName(c), "w:val")) return 1;
  const char* v = c->element.attributes[1];
  return !(XmlIs(v, "off") || XmlIs(v, "0") || XmlIs(v, "false"));
}

// The fallback is for a missing text alone. Other words go through DocxDecimal, so "1" gives 1,
// while "0" and an unknown word such as "yes" both give 0.
int DocxBoolean(const char* text, int fallback) {
  if (!text) return fallback;
  if (XmlIs(text, "true") || XmlIs(text, "on")) return 1;
  if (XmlIs(text, "false") || XmlIs(text, "off")) return 0;
  return DocxDecimal(text) != 0;
}

// Parsing stops at the first character that is not part of the number: "12.5" gives 12, and text
// without leading digits gives 0, the same as a missing attribute.
int32_t DocxDecimal(const char* text) {
  if (!text) return 0;
  // Read as a 64-bit value and clamped, so that a huge number stays a number.
  long long v = std::strtoll(text, nullptr, 10);
  // For example, "99999999999" becomes 2147483647. The lower bound is one above the smallest
  // 32-bit value, so a result can be negated without overflow.
  if (v > 0x7FFFFFFFLL) return 0x7FFFFFFF;
  if (v < -0x7FFFFFFFLL) return -0x7FFFFFFF;
  return int32_t(v);
}

int32_t DocxHexadecimal(const char* text) {
  // Like "%x" into a value preset to -1: leading blanks, an optional 0x, then
  // hex digits; anything else leaves -1. Wider values keep their low 32 bits.
  if (!text) return -1;
  while (*text == ' ' || *text == '\t') text++;
  // The prefix is skipped just when a hex digit follows it; a bare "0x" is read as the digit 0 and
  // gives 0.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(uint8_t(text[2]))) text += 2;
  if (!std::isxdigit(uint8_t(*text))) return -1;
  uint32_t v = 0;
  for (; std::isxdigit(uint8_t(*text)); text++) {
    char ch = *text;
    // Setting bit 0x20 folds capitals to small letters, so 'F' and 'f' both give 15. "1F" builds
    // up as 1, then 1 * 16 + 15 = 31.
    v = (v << 4) | uint32_t(ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10);
  }
  // Eight digits with the top bit set come out negative, and "FFFFFFFF" gives -1, the same as text
  // that holds no number.
  return int32_t(v);
}

// Decodes in two passes: the first call, without a buffer, counts the UTF-16 units, and the second
// fills a heap buffer of that size. Only then is the name cut to the fixed length of a font slot.
void DocxFontName(const char* utf8, uint16_t out[kDocxFontNameUnits + 1]) {
  // Clearing the slot first means that an early return, for a null or undecodable name or a failed
  // allocation, leaves an empty name, and that a shorter name is already terminated.
  for (int32_t i = 0; i <= kDocxFontNameUnits; i++) out[i] = 0;
  if (!utf8) return;
  int32_t bytes = int32_t(std::strlen(utf8));
  int32_t units = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, nullptr, 0);
  if (units <= 0) return;
  auto* all = static_cast<uint16_t*>(MemAlloc(size_t(units + 1) * 2));
  if (!all) return;
  int32_t n = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, all, units + 1);
  if (n > kDocxFontNameUnits) n = kDocxFontNameUnits;
  for (int32_t i = 0; i < n; i++) out[i] = all[i];
  MemFree(all);
}

// Units after the terminator are ignored. Two names that fill the slot without a difference are
// equal when the loop runs out.
int DocxFontNameEqual(const uint16_t* a, const uint16_t* b) {
  for (int32_t i = 0; i <= kDocxFontNameUnits; i++) {
    if (a[i] != b[i]) return 0;
    if (!a[i]) return 1;
  }
  return 1;
}

// ---------------------------------------------------------------- sections

DocxSectionProps::DocxSectionProps() = default;

DocxSectionProps::~DocxSectionProps() {
  delete footnoteNumbering;
  delete endnoteNumbering;
}

namespace {

// An element without attributes is ignored, and so is one that arrives when the array is full. A
// missing r:id leaves the id empty, but the entry still takes a slot.
void AddReference(DocxHeaderFooterRef* refs, int32_t* count, const XmlHandlerContext* c) {
  if (!HasAttributes(c) || *count >= kDocxMaxReferences) return;
  DocxHeaderFooterRef& r = refs[(*count)++];
  DocxCopyBounded(r.type, sizeof r.type, DocxAttribute(c, "w:type"));
  r.id.Assign(DocxAttribute(c, "r:id") ? DocxAttribute(c, "r:id") : "");
}

// Copies the source's reference of each type over the current one of that
// type (its last), or appends it.
void MergeReferences(DocxHeaderFooterRef* dst, int32_t* dstCount, const DocxHeaderFooterRef* src, int32_t srcCount) {
  if (srcCount == 0) return;
  // With nothing to merge into, the source list is taken whole and in its own order, repeated
  // types included.
  if (*dstCount == 0) {
    for (int32_t i = 0; i < srcCount; i++) dst[i] = src[i];
    *dstCount = srcCount;
    return;
  }
  // For example, if the current list has default A and first B and the source has default C, the
  // result is default C and first B. A type that the source lacks keeps its current reference.
  for (const char* type : {"default", "first", "even"}) {
    const DocxHeaderFooterRef* from = nullptr;
    for (int32_t i = 0; i < srcCount; i++)
      if (XmlIs(src[i].type, type)) from = &src[i];
    if (!from) continue;
    DocxHeaderFooterRef* to = nullptr;
    for (int32_t i = 0; i < *dstCount; i++)
      if (XmlIs(dst[i].type, type)) to = &dst[i];
    if (to)
      *to = *from;
    else if (*dstCount < kDocxMaxReferences)
      dst[(*dstCount)++] = *from;
  }
}

// The destination record is created on demand. A null source changes nothing, and an empty format
// or restart text in the source leaves the text already here, while kind and numStart are
// overwritten in any case.
void CopyNumbering(DocxNoteNumbering** dst, const DocxNoteNumbering* src) {
  if (!src) return;
  if (!*dst) {
    *dst = new DocxNoteNumbering;
    (*dst)->kind = src->kind;
  }
  (*dst)->kind = src->kind;
  if (!src->numFmt.Empty()) (*dst)->numFmt = src->numFmt;
  if (!src->numRestart.Empty()) (*dst)->numRestart = src->numRestart;
  (*dst)->numStart = src->numStart;
}

// Kind 0 is for footnotes and 1 for endnotes. The format is filled in at once, so a note element
// without a w:numFmt child still numbers in decimal or lower-case roman.
DocxNoteNumbering* NewNumbering(int16_t kind) {
  auto* n = new DocxNoteNumbering;
  n->kind = kind;
  n->numFmt.Assign(kind == 0 ? "decimal" : "lowerRoman");
  return n;
}

}  // namespace

int DocxSectionProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  // While a note element is open its children arrive at this same handler, so this test has to
  // come before the section's own names.
  if (inNotePr) {
    // Children of w:footnotePr or w:endnotePr.
    DocxNoteNumbering* n = inNotePr == 1 ? footnoteNumbering : endnoteNumbering;
    const char* v = DocxAttribute(c, "w:val");
    if (n && XmlIs(name, "w:numFmt")) n->numFmt.Assign(v ? v : "");
    else if (n && XmlIs(name, "w:numRestart")) n->numRestart.Assign(v ? v : "");
    else if (n && XmlIs(name, "w:numStart")) n->numStart = DocxDecimal(v);
    return 1;
  }
  // Here and in the branches below, an attribute that is absent leaves its field alone, so a
  // partial element does not reset the rest of the page setup.
  if (XmlIs(name, "w:pgSz")) {
    if (const char* v = DocxAttribute(c, "w:w")) pageWidth = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:h")) pageHeight = DocxDecimal(v);
  } else if (XmlIs(name, "w:pgMar")) {
    if (const char* v = DocxAttribute(c, "w:top")) topMargin = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:bottom")) bottomMargin = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:left")) leftMargin = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:right")) rightMargin = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:header")) headerDistance = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:footer")) footerDistance = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:gutter")) gutter = DocxDecimal(v);
  } else if (XmlIs(name, "w:cols")) {
    if (const char* v = DocxAttribute(c, "w:num")) columnCount = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:space")) columnSpace = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:equalWidth")) equalWidth = DocxBoolean(v, 1);
  } else if (XmlIs(name, "w:col")) {
    // Widths and spaces are parallel arrays indexed by the order of the w:col elements. A missing
    // w:w or w:space is stored as 0, because DocxDecimal gives 0 for null, and columns beyond the
    // limit are dropped.
    if (HasAttributes(c) && columnsGiven < kDocxMaxColumns) {
      columnWidths[columnsGiven] = DocxDecimal(DocxAttribute(c, "w:w"));
      columnSpaces[columnsGiven] = DocxDecimal(DocxAttribute(c, "w:space"));
      columnsGiven++;
    }
  } else if (XmlIs(name, "w:docGrid")) {
    const char* type = DocxAttribute(c, "w:type");
    if (XmlIs(type, "lines")) gridType = 1;
    else if (XmlIs(type, "linesAndChars")) gridType = 2;
    else if (XmlIs(type, "snapToChars")) gridType = 3;
    if (const char* v = DocxAttribute(c, "w:linePitch")) linePitch = DocxDecimal(v);
    if (const char* v = DocxAttribute(c, "w:charSpace")) charSpace = DocxDecimal(v);
  } else if (XmlIs(name, "w:headerReference")) {
    AddReference(headerRefs, &headerCount, c);
  } else if (XmlIs(name, "w:footerReference")) {
    AddReference(footerRefs, &footerCount, c);
  } else if (XmlIs(name, "w:footnotePr") || XmlIs(name, "w:endnotePr")) {
    bool foot = XmlIs(name, "w:footnotePr");
    DocxNoteNumbering*& slot = foot ? footnoteNumbering : endnoteNumbering;
    // A repeated element starts again from the default format instead of adding to the record read
    // before.
    delete slot;
    slot = NewNumbering(foot ? 0 : 1);
    inNotePr = foot ? 1 : 2;
    // Asks the parser to report the element's end, where EndElement clears inNotePr. Without that
    // call the section children that follow would be taken for note settings and lost.
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "w:titlePg")) {
    titlePage = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:type")) {
    // Any other break type sets this back to 0, so the last w:type read decides.
    continuous = XmlIs(DocxAttribute(c, "w:val"), "continuous") ? 1 : 0;
  }
  return 1;
}

int DocxSectionProps::EndElement(XmlHandlerContext* c) {
  if (XmlIs(c->element.name, "w:footnotePr") || XmlIs(c->element.name, "w:endnotePr")) inNotePr = 0;
  return 1;
}

// Lays another section's values over this one. Page fields and columns are overwritten, but header
// and footer references are merged by type, so a section that names just a new default header
// keeps the first-page and even-page headers already here.
void DocxSectionProps::Merge(const DocxSectionProps* s) {
  if (!s || s == this) return;
  revisionId = s->revisionId;
  pageWidth = s->pageWidth;
  pageHeight = s->pageHeight;
  headerDistance = s->headerDistance;
  footerDistance = s->footerDistance;
  gutter = s->gutter;
  gridType = s->gridType;
  linePitch = s->linePitch;
  columnCount = s->columnCount;
  columnSpace = s->columnSpace;
  leftMargin = s->leftMargin;
  topMargin = s->topMargin;
  rightMargin = s->rightMargin;
  bottomMargin = s->bottomMargin;
  titlePage = s->titlePage;
  continuous = s->continuous;
  // Each section's columns are its own: a section with another number of
  // columns must not keep the widths of the one before.
  equalWidth = s->equalWidth;
  columnsGiven = s->columnsGiven;
  for (int32_t i = 0; i < kDocxMaxColumns; i++) {
    columnWidths[i] = s->columnWidths[i];
    columnSpaces[i] = s->columnSpaces[i];
  }
  MergeReferences(headerRefs, &headerCount, s->headerRefs, s->headerCount);
  MergeReferences(footerRefs, &footerCount, s->footerRefs, s->footerCount);
}

// Unlike Merge, this replaces a reference list as a whole when the source has one and keeps the
// current list when it has none. Note numbering is copied into records of this object's own, so
// either section can be deleted without touching the other.
void DocxSectionProps::CopyFrom(const DocxSectionProps* s) {
  if (!s || s == this) return;
  revisionId = s->revisionId;
  pageWidth = s->pageWidth;
  pageHeight = s->pageHeight;
  headerDistance = s->headerDistance;
  footerDistance = s->footerDistance;
  gutter = s->gutter;
  gridType = s->gridType;
  linePitch = s->linePitch;
  charSpace = s->charSpace;
  columnCount = s->columnCount;
  columnSpace = s->columnSpace;
  leftMargin = s->leftMargin;
  topMargin = s->topMargin;
  rightMargin = s->rightMargin;
  bottomMargin = s->bottomMargin;
  if (s->headerCount) {
    headerCount = s->headerCount;
    for (int32_t i = 0; i < headerCount; i++) headerRefs[i] = s->headerRefs[i];
  }
  if (s->footerCount) {
    footerCount = s->footerCount;
    for (int32_t i = 0; i < footerCount; i++) footerRefs[i] = s->footerRefs[i];
  }
  columnsGiven = s->columnsGiven;
  for (int32_t i = 0; i < kDocxMaxColumns; i++) {
    columnWidths[i] = s->columnWidths[i];
    columnSpaces[i] = s->columnSpaces[i];
  }
  CopyNumbering(&footnoteNumbering, s->footnoteNumbering);
  CopyNumbering(&endnoteNumbering, s->endnoteNumbering);
  equalWidth = s->equalWidth;
  titlePage = s->titlePage;
  continuous = s->continuous;
}

// The first entry of the type is returned. When a default is asked for and none is marked so, the
// first entry of any type stands in; a missing "first" or "even" gives null, and the caller must
// handle that. The result points into refs and is good just as long as that array is.
const DocxHeaderFooterRef* DocxFindReference(const DocxHeaderFooterRef* refs, int32_t count, const char* type) {
  for (int32_t i = 0; i < count; i++)
    if (XmlIs(refs[i].type, type)) return &refs[i];
  if (XmlIs(type, "default") && count > 0) return &refs[0];
  return nullptr;
}

// ------------------------------------------------------------- run records

DocxRunProps::DocxRunProps(DocxBodyHandler* o) : owner(o) {
  // One of the two branches fills the fields: the document defaults when the owner leads to them,
  // else the built-in values. A record without an owner takes the built-in ones.
  DocxPartHandler* parts = PartsOf(o);
  if (parts && parts->docDefaults && parts->docDefaults->runProps)
    CopyFrom(parts->docDefaults->runProps);
  else
    SetDefaults();
}

void DocxRunProps::SetDefaults() {
  CopyName(asciiFont, kDefaultFace);
  CopyName(eastAsiaFont, kDefaultFace);
  fontHint.Assign("eastAsia");
  color.Assign("auto");
  // Font sizes are in half-points, so 20 is 10 points; widthScale is a percentage.
  size = 20;
  widthScale = 100;
  vertAlign = 0;
  std::memset(effects, 0, sizeof effects);
  underline.Assign("none");
  styleId.Assign("");
}

namespace {

// The body handler's running font sizes follow every size a run names.
void SizeSideEffect(DocxBodyHandler* owner, int32_t size) {
  if (!owner) return;
  owner->runFontSize = size;
  // runFontSize takes the latest size, while the maximum can only rise here.
  if (owner->maxFontSize < size) owner->maxFontSize = size;
}

// Several elements can share an effect: w:strike and w:dstrike set the same entry, so the one read
// last decides. A result of -1 tells StartElement to try the other element names.
int EffectOf(const char* name) {
  struct Named {
    const char* name;
    int effect;
  };
  static const Named kEffects[] = {
      {"w:b", DocxRunProps::kBold},          {"w:i", DocxRunProps::kItalic},
      {"w:strike", DocxRunProps::kStrike},   {"w:dstrike", DocxRunProps::kStrike},
      {"w:shadow", DocxRunProps::kShadow},   {"w:outline", DocxRunProps::kOutline},
      {"w:emboss", DocxRunProps::kEmboss},   {"w:imprint", DocxRunProps::kImprint},
      {"w:smallCaps", DocxRunProps::kSmallCaps}, {"w:caps", DocxRunProps::kCaps},
      {"w:vanish", DocxRunProps::kVanish},
  };
  for (const Named& e : kEffects)
    if (XmlIs(name, e.name)) return e.effect;
  return -1;
}

}  // namespace

int DocxRunProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  // Outside w:rPr nothing is read, and the 0 returned sets this case apart from the 1 that a
  // handled element gives.
  if (c->stateB != kDocxStateRunProps) return 0;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  bool valFirst = XmlIs(DocxFirstAttributeName(c), "w:val");
  int effect = EffectOf(name);
  if (effect >= 0) {
    effects[effect] = uint8_t(DocxOnOffFirst(c));
  } else if (XmlIs(name, "w:rStyle")) {
    DocxPartHandler* parts = PartsOf(owner);
    OoxText id(v ? v : "");
    if (DocxStyleRecord* s = parts ? DocxFindStyleById(parts, id) : nullptr) {
      if (s->runProps) CopyFrom(s->runProps);
      // The style may have changed the size without any w:sz in the run, so the body's running
      // sizes are brought up to date here too.
      SizeSideEffect(owner, size);
    }
    // Assigned after the copy, because CopyFrom puts the style record's own styleId here. The copy
    // also replaces effects, fonts and colour, so w:rStyle must come ahead of the run's direct
    // formatting, as the schema orders it.
    styleId = id;
  } else if (XmlIs(name, "w:rFonts")) {
    // Each slot is tested before the call because DocxFontName clears its output for a null name,
    // which would erase the font taken from the style or the defaults.
    if (const char* a = DocxAttribute(c, "w:ascii")) DocxFontName(a, asciiFont);
    if (const char* e = DocxAttribute(c, "w:eastAsia")) DocxFontName(e, eastAsiaFont);
    if (const char* h = DocxAttribute(c, "w:hint")) fontHint.Assign(h);
  } else if (XmlIs(name, "w:color")) {
    if (v) color.Assign(v);
  } else if (XmlIs(name, "w:sz")) {
    if (valFirst) {
      // A half-point is 10 twips, so 3276 gives 32760, which fits a signed 16-bit field, and 3277
      // gives 32770, which does not. A size out of range leaves the earlier one, and that is then
      // reported to the body handler.
      int32_t n = DocxDecimal(v);
      // Sizes beyond what a 16-bit twips field holds are not kept.
      if (n >= 0 && n < 3277) size = n;
      SizeSideEffect(owner, size);
    }
  } else if (XmlIs(name, "w:u")) {
    // The element alone switches underlining on; "none" as its value switches it off again. The
    // value is also kept as text, so the effect flag and the underline style must be changed
    // together.
    effects[kUnderlined] = 1;
    if (valFirst) {
      if (XmlIs(v, "none")) effects[kUnderlined] = 0;
      underline.Assign(v ? v : "");
    }
  } else if (XmlIs(name, "w:vertAlign")) {
    if (XmlIs(v, "superscript")) vertAlign = 1;
    else if (XmlIs(v, "subscript")) vertAlign = 2;
  } else if (XmlIs(name, "w:w")) {
    if (v) widthScale = DocxDecimal(v);
  }
  return 1;
}

// Copies the formatting but not the owner, so a record filled from a style still reports its sizes
// to its own body handler.
void DocxRunProps::CopyFrom(const DocxRunProps* o) {
  if (!o || o == this) return;
  size = o->size;
  widthScale = o->widthScale;
  vertAlign = o->vertAlign;
  std::memcpy(effects, o->effects, sizeof effects);
  CopyName(asciiFont, o->asciiFont);
  CopyName(eastAsiaFont, o->eastAsiaFont);
  fontHint = o->fontHint;
  styleId = o->styleId;
  color = o->color;
  underline = o->underline;
}

int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b) {
  // Two missing records are equal and a missing one differs from a present one. The owner takes no
  // part in the comparison.
  if (!a || !b) return a == b;
  return a->size == b->size && a->widthScale == b->widthScale && a->vertAlign == b->vertAlign &&
         std::memcmp(a->effects, b->effects, sizeof a->effects) == 0 && a->color.Equals(b->color) &&
         a->underline.Equals(b->underline) && DocxFontNameEqual(a->asciiFont, b->asciiFont) &&
         DocxFontNameEqual(a->eastAsiaFont, b->eastAsiaFont) && a->fontHint.Equals(b->fontHint) &&
         a->styleId.Equals(b->styleId);
}

// ------------------------------------------------------- paragraph records

void DocxFrameProps::ReadAttributes(const XmlHandlerContext* c) {
  // Attributes that are absent leave their fields as they are, so the result is the record's
  // initial values with the given ones on top.
  const char** a = c ? c->element.attributes : nullptr;
  for (; a && a[0] && a[1]; a += 2) {
    const char* n = a[0];
    const char* v = a[1];
    // Turns an anchor word into its number: margin 0, page 1, text 2. Any other word leaves the
    // field unchanged.
    auto anchor = [v](int32_t* field) {
      if (XmlIs(v, "margin")) *field = 0;
      else if (XmlIs(v, "page")) *field = 1;
      else if (XmlIs(v, "text")) *field = 2;
    };
    if (XmlIs(n, "w:anchorLock")) anchorLock = DocxBoolean(v, 0) ? 1 : 0;
    else if (XmlIs(n, "w:lines")) lines = DocxDecimal(v);
    else if (XmlIs(n, "w:w")) width = DocxDecimal(v);
    else if (XmlIs(n, "w:h")) height = DocxDecimal(v);
    else if (XmlIs(n, "w:vSpace")) vertSpace = DocxDecimal(v);
    else if (XmlIs(n, "w:hSpace")) horzSpace = DocxDecimal(v);
    else if (XmlIs(n, "w:x")) x = DocxDecimal(v);
    else if (XmlIs(n, "w:y")) y = DocxDecimal(v);
    else if (XmlIs(n, "w:hAnchor")) anchor(&horzAnchor);
    else if (XmlIs(n, "w:vAnchor")) anchor(&vertAnchor);
    else if (XmlIs(n, "w:dropCap")) DocxCopyBounded(dropCap, sizeof dropCap, v);
    else if (XmlIs(n, "w:wrap")) DocxCopyBounded(wrap, sizeof wrap, v);
    else if (XmlIs(n, "w:xAlign")) DocxCopyBounded(xAlign, sizeof xAlign, v);
    else if (XmlIs(n, "w:yAlign")) DocxCopyBounded(yAlign, sizeof yAlign, v);
    else if (XmlIs(n, "w:hRule")) DocxCopyBounded(heightRule, sizeof heightRule, v);
  }
}

bool DocxFramePropsEqual(const DocxFrameProps* a, const DocxFrameProps* b) {
  // Here two missing records are not equal, unlike in DocxRunPropsEqual: a match requires two real
  // frames.
  if (!a || !b) return false;
  return a->anchorLock == b->anchorLock && a->lines == b->lines && a->width == b->width && a->height == b->height &&
         a->vertSpace == b->vertSpace && a->horzSpace == b->horzSpace && a->x == b->x && a->y == b->y &&
         a->horzAnchor == b->horzAnchor && a->vertAnchor == b->vertAnchor && XmlIs(a->dropCap, b->dropCap) &&
         XmlIs(a->wrap, b->wrap) && XmlIs(a->xAlign, b->xAlign) && XmlIs(a->yAlign, b->yAlign) &&
         XmlIs(a->heightRule, b->heightRule);
}

bool DocxParaBordersEqual(const DocxParaBorders* a, const DocxParaBorders* b) {
  // Without two border sets there is no match, so paragraphs that lack one are not treated as
  // sharing a border.
  if (!a || !b) return false;
  for (int i = 0; i < DocxParaBorders::kSides; i++) {
    if (a->present[i] != b->present[i]) return false;
    // Once both sides are known to be absent their specs are not looked at, since they may hold
    // leftover values.
    if (!a->present[i]) continue;
    const BorderSpec& x = a->sides[i];
    const BorderSpec& y = b->sides[i];
    if (!XmlIs(x.style, y.style) || !XmlIs(x.color, y.color) || x.size != y.size || x.space != y.space) return false;
  }
  return true;
}

DocxParaProps::DocxParaProps(DocxBodyHandler* o) : owner(o) {
  DocxPartHandler* parts = PartsOf(o);
  if (parts && parts->docDefaults && parts->docDefaults->paraProps) CopyFrom(parts->docDefaults->paraProps);
  // A paragraph takes the default paragraph style until it names its own.
  DocxStyleRecord* normal = parts ? DocxFindStyleById(parts, parts->defaultParaStyle) : nullptr;
  if (normal && normal->paraProps) {
    // Copied over the document defaults, so the style's plain values win; tabs, borders and owned
    // records from the defaults stay where the style has none.
    CopyFrom(normal->paraProps);
    styleId.Assign("");
  }
}

DocxParaProps::~DocxParaProps() { FreeOwned(); }

void DocxParaProps::FreeOwned() {
  delete section;
  delete numbering;
  delete markRunProps;
  delete frameProps;
  // Null pointers let the record be used after this call: CopyFrom allocates a new record where it
  // finds null, and a second FreeOwned deletes nothing.
  section = nullptr;
  numbering = nullptr;
  markRunProps = nullptr;
  frameProps = nullptr;
}

void DocxParaProps::SetDefaults() {
  DocxBodyHandler* keep = owner;
  FreeOwned();
  alignment = 3;
  styleId.Assign("");
  leftIndent = rightIndent = firstLineIndent = hangingIndent = 0;
  firstLineSet = firstLineCharsSet = leftSet = leftCharsSet = 0;
  rightSet = rightCharsSet = hangingSet = hangingCharsSet = 0;
  snapToGrid = 1;
  beforeAutospacing = afterAutospacing = 0;
  spaceBefore = spaceAfter = 0;
  lineSpacing = 240;
  lineRule = 0;
  kinsoku = 1;
  wordWrap = 0;
  overflowPunct = 1;
  widowControl = keepNext = keepLines = pageBreakBefore = suppressLineNumbers = 0;
  autoHyphenation = 1;
  mirrorIndents = 0;
  adjustRightIndent = 1;
  DocxCopyBounded(textAlignment, sizeof textAlignment, "auto");
  tabCount = 0;
  borders = DocxParaBorders();
  owner = keep;
}

// Lays the source over this record. Plain fields are overwritten in any case, so the caller must
// copy the more general source first. Optional parts change just where the source has them, and
// owned records are copied by content, which leaves each record with its own to delete.
void DocxParaProps::CopyFrom(const DocxParaProps* s) {
  if (!s || s == this) return;
  alignment = s->alignment;
  styleId = s->styleId;
  leftIndent = s->leftIndent;
  rightIndent = s->rightIndent;
  firstLineIndent = s->firstLineIndent;
  hangingIndent = s->hangingIndent;
  // These flags are inherited with the values, so a measure that a style gave in twips still
  // outranks a character count read later.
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
  std::memcpy(textAlignment, s->textAlignment, sizeof textAlignment);
  if (s->tabCount) {
    // StartElement stops adding at kDocxMaxTabStops and a copy takes the count over unchanged, so
    // this loop stays inside the array.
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
    // Built with the source's owner; the CopyFrom that follows then replaces the formatting the
    // constructor put in.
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

void DocxParaProps::Indents(const XmlHandlerContext* c) {
  const char** a = c->element.attributes;
  for (; a && a[0] && a[1]; a += 2) {
    const char* n = a[0];
    // The number is parsed before the name is known: it is twips for the plain attributes and
    // hundredths of a character for the ones ending in Chars, which then go through CharsToTwips.
    int32_t v = DocxDecimal(a[1]);
    if (XmlIs(n, "w:firstLine")) {
      // A hanging indent excludes a first-line indent, so the value is ignored once any hanging
      // form has been seen, even one from a style. The flag below is still set.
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
      // Used when neither a hanging indent nor an exact w:firstLine is known: 200 hundredths gives
      // 400 twips. If w:firstLine comes later, it overwrites this.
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
        // The same exclusion from the other side: taking a hanging indent zeroes the first-line
        // indent, whichever was read first.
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
  // Returning before the spec is touched matters, as side is still -1 and would index in front of
  // the array.
  if (side < 0) return;  // w:between and w:bar draw nothing here
  DocxBorderSpecInit(&borders.sides[side]);
  DocxBorderSpecRead(&borders.sides[side], c);
  borders.present[side] = 1;
}

// Children of nested elements arrive here as well, so the state is tested before the name: w:tab,
// w:ilvl or w:top mean something just inside their own parent. The state checks return early, and
// names are matched against w:pPr's children only in the paragraph state.
int DocxParaProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (c->stateB == kDocxStateTabs) {
    if (XmlIs(name, "w:tab") && tabCount < kDocxMaxTabStops) {
      DocxTabStop& t = tabStops[tabCount++];
      // The slot is cleared because it may hold a stop from an earlier use of the record;
      // SetDefaults resets the count, not the entries.
      t = {};
      DocxCopyBounded(t.kind, sizeof t.kind, v);
      DocxCopyBounded(t.leader, sizeof t.leader, DocxAttribute(c, "w:leader"));
      t.position = DocxDecimal(DocxAttribute(c, "w:pos"));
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
    // The old section is deleted, not reused, so nothing from an earlier w:sectPr or a copied
    // style shows through.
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
    // Stored last, since the copied style record brings its own styleId. An unknown style still
    // leaves its id here while the formatting stays that of the defaults.
    styleId = id;
  } else if (XmlIs(name, "w:ind")) {
    Indents(c);
  } else if (XmlIs(name, "w:jc")) {
    if (XmlIs(v, "right") || XmlIs(v, "end")) alignment = 1;
    else if (XmlIs(v, "center")) alignment = 2;
    else if (XmlIs(v, "both")) alignment = 3;
    else if (XmlIs(v, "distribute")) alignment = 6;
  } else if (XmlIs(name, "w:spacing")) {
    if (const char* s = DocxAttribute(c, "w:before")) spaceBefore = DocxDecimal(s);
    // The attribute is tested first so that its absence keeps the inherited setting and is not
    // read as off or on.
    if (DocxAttribute(c, "w:beforeAutospacing")) beforeAutospacing = DocxBoolean(DocxAttribute(c, "w:beforeAutospacing"), 1) ? 1 : 0;
    if (const char* s = DocxAttribute(c, "w:after")) spaceAfter = DocxDecimal(s);
    if (DocxAttribute(c, "w:afterAutospacing")) afterAutospacing = DocxBoolean(DocxAttribute(c, "w:afterAutospacing"), 1) ? 1 : 0;
    if (const char* s = DocxAttribute(c, "w:line")) lineSpacing = DocxDecimal(s);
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
    // Created before the state changes, so that w:ilvl and w:numId find a record to fill. Until
    // w:numId is read, numId is -1.
    numbering = new DocxNumPr;
    c->stateB = kDocxStateNumPr;
  } else if (XmlIs(name, "w:rPr")) {
    delete markRunProps;
    markRunProps = new DocxRunProps(owner);
    // From here the children of w:rPr go to the mark's own record, whose StartElement accepts them
    // just in the run state set on the next line.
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

// ------------------------------------------------------------ font records

int DocxFontRecord::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (XmlIs(name, "w:charset")) {
    int32_t n = DocxHexadecimal(v);
    // The value is hexadecimal, so "81" is stored as 129. A missing or unreadable one gives -1
    // from DocxHexadecimal and is stored as 255; a wider number keeps its low byte.
    charset = n < 0 ? 255 : uint8_t(n & 0xFF);
  } else if (XmlIs(name, "w:panose1")) {
    panose.Assign(v ? v : "");
  } else if (XmlIs(name, "w:family")) {
    if (XmlIs(v, "roman")) family = 0x10;
    else if (XmlIs(v, "swiss")) family = 0x20;
    else if (XmlIs(v, "modern")) family = 0x30;
    else if (XmlIs(v, "script")) family = 0x40;
  } else if (XmlIs(name, "w:pitch")) {
    if (XmlIs(v, "fixed")) pitch = 1;
    else if (XmlIs(v, "variable")) pitch = 2;
  }
  return 1;
}

// ----------------------------------------------------------- style records

DocxStyleRecord::~DocxStyleRecord() {
  delete runProps;
  delete paraProps;
}

// Copies the base over this style, so it has to happen before the style's own properties are read.
// The base had its own base copied in when it was read, which is why one step is enough for a
// chain of styles. The new records have no owner, and so no defaults are mixed in.
void DocxStyleRecord::InheritFrom(const DocxStyleRecord* base) {
  if (!base || base == this) return;
  if (base->paraProps) {
    if (!paraProps) paraProps = new DocxParaProps;
    paraProps->CopyFrom(base->paraProps);
  }
  if (base->runProps) {
    if (!runProps) runProps = new DocxRunProps;
    runProps->CopyFrom(base->runProps);
  }
}

int DocxStyleRecord::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (XmlIs(name, "w:name")) {
    this->name.Assign(v ? v : "");
  } else if (XmlIs(name, "w:basedOn")) {
    basedOn.Assign(v ? v : "");
    // Marks the base as still to be found; the search at the end of this same call normally takes
    // it before w:pPr and w:rPr arrive.
    basePending = 1;
  } else if (XmlIs(name, "w:semiHidden")) {
    semiHidden = 1;
  } else if (XmlIs(name, "w:rsid")) {
    rsid = DocxHexadecimal(v);
  } else if (XmlIs(name, "w:rPr")) {
    // A style's properties start from the document defaults, so that what
    // it leaves unsaid keeps the document's value.
    if (!runProps) {
      // Reached when no base style has supplied a record; copying the defaults over an inherited
      // one would undo the inheritance. The defaults are kept in a style record too, hence the
      // test that this is not that very record.
      runProps = new DocxRunProps;
      if (partHandler && partHandler->docDefaults && partHandler->docDefaults != this &&
          partHandler->docDefaults->runProps)
        runProps->CopyFrom(partHandler->docDefaults->runProps);
    }
    c->handler = runProps;
    c->stateB = kDocxStateRunProps;
  } else if (XmlIs(name, "w:pPr")) {
    if (!paraProps) {
      paraProps = new DocxParaProps;
      if (partHandler && partHandler->docDefaults && partHandler->docDefaults != this &&
          partHandler->docDefaults->paraProps)
        paraProps->CopyFrom(partHandler->docDefaults->paraProps);
    }
    // The paragraph record now receives the children of w:pPr and overwrites what the defaults or
    // the base put there.
    c->handler = paraProps;
    c->stateB = kDocxStateParaProps;
  } else if (XmlIs(name, "w:tblStylePr") || XmlIs(name, "w:tblPr") || XmlIs(name, "w:trPr") || XmlIs(name, "w:tcPr")) {
    // A table style's conditional formats would overwrite its own paragraph
    // and run properties: they are not read.
    c->flags |= XmlFlagSkip;
  }
  // A based-on style is taken once it has been read: only earlier ones.
  if (basePending && partHandler) {
    DocxStyleRecord* base = DocxFindStyleById(partHandler, basedOn);
    // A style that names itself as its base inherits nothing. While the base is not found,
    // basePending stays set and the search is repeated at the style's next child.
    if (base && base != this) {
      InheritFrom(base);
      basePending = 0;
    }
  }
  return 1;
}

// -------------------------------------------------------------- settings

namespace {

// The result is the position in the table, so "dark1" gives 1 and "accent1" gives 4. An unknown
// value gives 0, the same as "light1".
int32_t SettingsSlot(const char* value) {
  static const char* const kNames[12] = {"light1",  "dark1",   "light2",  "dark2",   "accent1",   "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hyperlink", "followedHyperlink"};
  for (int32_t i = 0; i < 12; i++)
    if (XmlIs(value, kNames[i])) return i;
  return 0;
}

}  // namespace

int DocxSettings::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = XmlLocalName(c->element.name);
  if (XmlIs(name, "clrSchemeMapping")) {
    const char** a = c->element.attributes;
    // Entries are filled in the order the attributes are written, not by their names, and at most
    // 12 are taken. A reader has to look an entry up by its name.
    for (int32_t i = 0; i < 12 && a && a[0] && a[1]; i++, a += 2) {
      const char* local = XmlLocalName(a[0]);
      // The short text names are stored in their longer form, so w:t1="dark1" becomes the entry
      // "tx1" with slot 1.
      if (XmlIs(local, "t1")) local = "tx1";
      else if (XmlIs(local, "t2")) local = "tx2";
      ThemeColourMapEntry& e = colourMap.entries[i];
      DocxCopyBounded(e.name, sizeof e.name, local);
      e.slot = SettingsSlot(a[1]);
    }
  } else if (XmlIs(name, "evenAndOddHeaders")) {
    evenAndOddHeaders = 1;
  }
  // Nothing below a direct child of w:settings is read.
  c->flags |= XmlFlagSkip;
  return 1;
}
