// VML shape elements: the records, their attributes, CSS style, paths and
// children, and the text box whose paragraphs the body handler reads.
#include "docx/drawing/docx_vml.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "docx/drawing/docx_drawing_record.h"
#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_attributes.h"
#include "docx/props/docx_table_props.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"

namespace {

// Stands in body->targetPage while VmlStyle::EndElement finishes a table of a text box.
constexpr int32_t kNoTarget = 0x7FFFFFFF;
// 2^30 fits in int32_t, so the casts in ClampTwips cannot overflow.
constexpr double kLengthLimit = 1 << 30;
constexpr double kTwipsPerPoint = 20;
// A pixel is 1/96 inch: 1440 / 96 = 15 twips.
constexpr double kTwipsPerPixel = 15;
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerCm = 1440 / 2.54;
constexpr double kTwipsPerMm = 144 / 2.54;
constexpr double kTwipsPerPica = 240;
constexpr double kFixedDegree = 65536;
// An inch has 914400 EMU and 1440 twips, so a twip is 635 EMU.
constexpr double kEmuPerTwip = 635;

// States of the text box's children.
constexpr uint32_t kStateShapeChild = 26;
// stateB is 28 while v:textbox is open, 24 inside its w:txbxContent and 23 for any other child,
// which is skipped. VmlStyle tells the levels apart by these values alone.
constexpr uint32_t kStateTextBox = 28;
constexpr uint32_t kStateTextBoxContent = 24;
constexpr uint32_t kStateTextBoxOther = 23;

// Rounded to whole twips, within a bound far beyond any page.
int32_t ClampTwips(double v) {
  // Only NaN differs from itself; it must go before lround, whose result for NaN is unspecified.
  // Infinities are caught by the two limits below.
  if (!(v == v)) return 0;
  if (v > kLengthLimit) return int32_t(kLengthLimit);
  if (v < -kLengthLimit) return -int32_t(kLengthLimit);
  return int32_t(std::lround(v));
}

std::string Trimmed(const char* begin, const char* end) {
  while (begin < end && std::isspace(uint8_t(*begin))) begin++;
  while (end > begin && std::isspace(uint8_t(end[-1]))) end--;
  // The range is half open, so a text of spaces only ends with begin == end and gives an empty
  // string.
  return std::string(begin, size_t(end - begin));
}

// Two numbers separated by ','; a missing second one stays 0.
void Pair(const char* text, int32_t* a, int32_t* b, bool lengths) {
  *a = *b = 0;
  // Both outputs are already 0 here, so a missing text never leaves old values behind.
  if (!text) return;
  const char* comma = std::strchr(text, ',');
  std::string first = comma ? std::string(text, size_t(comma - text)) : std::string(text);
  *a = lengths ? VmlLength(first.c_str()) : ClampTwips(std::strtod(first.c_str(), nullptr));
  // With lengths, "1in,36pt" gives 1440 and 720; without, the numbers are taken as they stand, so
  // "21600,21600" gives 21600 twice.
  if (comma) *b = lengths ? VmlLength(comma + 1) : ClampTwips(std::strtod(comma + 1, nullptr));
}

void Copy(char* field, uint32_t size, const char* text) { DocxCopyBounded(field, size, text); }

// names and values run in parallel and must both have n entries. An unknown keyword returns keep,
// so callers pass the field's present value to leave it unchanged.
int32_t Keyword(const char* v, const char* const* names, const int32_t* values, int32_t n, int32_t keep) {
  for (int32_t i = 0; i < n; i++)
    if (XmlIs(v, names[i])) return values[i];
  return keep;
}

// Applies one declaration to s; a later one of the same name overwrites an earlier one, and names
// not listed are ignored. Names are compared exactly, in lower case. Anchor and wrap distances go
// into the separate text box record, which is made when first needed.
void StyleDeclaration(VmlStyle* s, const std::string& name, const std::string& value) {
  const char* v = value.c_str();
  if (name == "position") {
    static const char* const n[] = {"static", "absolute", "relative"};
    static const int32_t k[] = {0, 1, 2};
    s->position = uint8_t(Keyword(v, n, k, 3, s->position));
  } else if (name == "margin-left") {
    s->marginLeft = VmlLength(v);
  } else if (name == "margin-top") {
    s->marginTop = VmlLength(v);
  } else if (name == "left") {
    s->left = VmlLength(v);
  } else if (name == "top") {
    s->top = VmlLength(v);
  } else if (name == "width") {
    s->width = VmlLength(v);
  } else if (name == "height") {
    s->height = VmlLength(v);
  } else if (name == "z-index") {
    s->zIndex = std::atoi(v);
  } else if (name == "mso-position-horizontal") {
    static const char* const n[] = {"absolute", "left", "center", "right", "inside", "outside"};
    // Horizontal and vertical alignments are numbered differently: "left" is 1 but "top" is 2. The
    // two tables cannot be shared.
    static const int32_t k[] = {0, 1, 5, 3, 6, 7};
    s->horzAlign = Keyword(v, n, k, 6, s->horzAlign);
  } else if (name == "mso-position-horizontal-relative") {
    static const char* const n[] = {"margin", "page", "text", "char", "left-margin-area", "inner-margin-area",
                                    "right-margin-area", "outer-margin-area"};
    // Inner and outer margin areas share the numbers of the left and right ones.
    static const int32_t k[] = {0, 1, 2, 3, 5, 5, 6, 6};
    s->horzRelative = Keyword(v, n, k, 8, s->horzRelative);
  } else if (name == "mso-position-vertical") {
    static const char* const n[] = {"absolute", "top", "center", "bottom", "inside", "outside"};
    static const int32_t k[] = {0, 2, 5, 4, 6, 7};
    s->vertAlign = Keyword(v, n, k, 6, s->vertAlign);
  } else if (name == "mso-position-vertical-relative") {
    static const char* const n[] = {"margin", "page", "text", "line", "top-margin-area", "inner-margin-area",
                                    "bottom-margin-area", "outer-margin-area"};
    static const int32_t k[] = {0, 1, 2, 4, 7, 7, 8, 8};
    s->vertRelative = Keyword(v, n, k, 8, s->vertRelative);
  } else if (name == "v-text-anchor") {
    if (VmlTextBoxInfo* t = s->TextBoxInfo()) {
      // Only the start is compared, so "middle-center" counts as "middle". Other values keep the
      // anchor as it was.
      if (value.compare(0, 6, "middle") == 0) t->anchor = 1;
      else if (value.compare(0, 6, "bottom") == 0) t->anchor = 2;
      else if (value.compare(0, 3, "top") == 0) t->anchor = 0;
    }
  } else if (name.compare(0, 18, "mso-wrap-distance-") == 0) {
    VmlTextBoxInfo* t = s->TextBoxInfo();
    // The prefix is 18 characters long, so what follows is the side.
    std::string side = name.substr(18);
    int32_t d = VmlLength(v);
    if (t && side == "left") t->wrapLeft = d;
    else if (t && side == "top") t->wrapTop = d;
    else if (t && side == "right") t->wrapRight = d;
    else if (t && side == "bottom") t->wrapBottom = d;
  } else if (name == "flip") {
    // Any order or spacing works ("x", "y", "x y", "yx"). The flags are only set here, never
    // cleared.
    for (const char* p = v; *p; p++) {
      if (*p == 'y') s->flipV = 1;
      if (*p == 'x') s->flipH = 1;
    }
  } else if (name == "rotation") {
    // "fd" marks 1/65536 of a degree: "5898240fd" is 90. Without it the text is whole degrees and
    // a fraction is dropped.
    if (value.find("fd") != std::string::npos)
      s->rotation = int32_t(std::lround(std::strtod(v, nullptr) / kFixedDegree));
    else
      s->rotation = int32_t(std::strtol(v, nullptr, 10));
    // The remainder keeps the sign, so -450 becomes -90 and the result lies between -359 and 359.
    s->rotation %= 360;
  }
}

// The numbers of a comma- or space-separated list (lengths or plain).
void Numbers(const char* text, std::vector<int32_t>* out, bool lengths, int32_t most) {
  if (!text) return;
  const char* p = text;
  // most bounds the whole vector, including what it held on entry, so a long attribute cannot make
  // it grow without limit.
  while (*p && int32_t(out->size()) < most) {
    const char* start = p;
    while (*p && *p != ',' && !std::isspace(uint8_t(*p))) p++;
    std::string item(start, size_t(p - start));
    // An empty item counts as 0 only when a comma ends it, which keeps later numbers at their
    // index: "5,,7" gives 5, 0, 7, while the space in "5, 7" adds nothing.
    if (!item.empty() || *p == ',') out->push_back(lengths ? VmlLength(item.c_str()) : std::atoi(item.c_str()));
    if (*p) p++;
  }
}

// Null for other names, which tells StartRecord to leave the element alone. v:rect and v:roundrect
// get the same record and element number, so afterwards only their attributes differ.
DocxVmlRecord* NewRecord(DocxBodyHandler* b, const char* name) {
  if (XmlIs(name, "v:shape")) return new VmlShape(b);
  if (XmlIs(name, "v:line")) return new VmlLine(b);
  if (XmlIs(name, "v:rect") || XmlIs(name, "v:roundrect")) return new VmlRect(b, kVmlRectElement);
  if (XmlIs(name, "v:oval")) return new VmlRect(b, kVmlOvalElement);
  if (XmlIs(name, "v:polyline")) return new VmlPolyline(b);
  if (XmlIs(name, "v:group")) return new VmlGroup(b);
  return nullptr;
}

// Puts r at the head of the chain, which owns it from now until Close takes it out again.
void Open(DocxBodyHandler* b, DocxVmlRecord* r) {
  DocxDrawing* d = DocxDrawingOf(b);
  if (!d) return;
  r->nextOpen = d->openVml;
  d->openVml = r;
}

// Takes r out of the open chain: true when it was there.
bool Close(DocxBodyHandler* b, XmlElementHandler* r) {
  // r may be any handler, and only its address is compared. Callers cast it to DocxVmlRecord only
  // after true is returned, because being in the chain proves that it is one.
  DocxDrawing* d = b ? b->drawing : nullptr;
  if (!d) return false;
  // p points at the link itself, so the head and a later record are taken out in the same way.
  for (DocxVmlRecord** p = &d->openVml; *p; p = &(*p)->nextOpen)
    if (*p == r) {
      *p = (*p)->nextOpen;
      return true;
    }
  return false;
}

// A record for a shape element whose children it handles; the record or null.
DocxVmlRecord* StartRecord(DocxBodyHandler* b, XmlHandlerContext* c, int32_t depth, VmlGroup* group) {
  // An unknown name returns before c is changed, so the caller may still decide what to do with
  // the element.
  DocxVmlRecord* r = NewRecord(b, c->element.name);
  if (!r) return nullptr;
  r->depth = depth;
  r->group = group;
  r->inGroup = depth > 0;
  // Virtual: each record type reads its own attributes after the common ones. It must run before
  // the group frame is made below, which is built from the record.
  r->ReadAttributes(c);
  Open(b, r);
  // A group gets its frame at its start, because its children are inserted into it as they end.
  // Other records wait for their end, when fill, stroke and text are known.
  if (auto* g = r->element == kVmlGroupElement ? static_cast<VmlGroup*>(r) : nullptr)
    g->frame = DocxNewVmlGroupFrame(b, g);
  else
    c->stateB = kStateShapeChild;
  c->handler = r;
  // The end element must be reported, since that is where the record is closed, turned into a
  // frame and freed.
  c->flags |= XmlFlagWantEnd;
  return r;
}

}  // namespace

int32_t VmlPtToTwips(double points) { return ClampTwips(points * kTwipsPerPoint); }
int32_t VmlMmToTwips(double mm) { return ClampTwips(mm * kTwipsPerMm); }

// Reads a number and the unit after it: "1.5in" gives 2160, "12pt" gives 240. Without a known unit
// the number itself is rounded, and a text without a number gives 0. Only the first two letters of
// the unit are compared, so whatever follows them is ignored.
int32_t VmlLength(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text) return 0;
  while (*end && std::isspace(uint8_t(*end))) end++;
  if (std::strncmp(end, "pt", 2) == 0) return ClampTwips(v * kTwipsPerPoint);
  if (std::strncmp(end, "px", 2) == 0) return ClampTwips(v * kTwipsPerPixel);
  if (std::strncmp(end, "in", 2) == 0) return ClampTwips(v * kTwipsPerInch);
  if (std::strncmp(end, "cm", 2) == 0) return ClampTwips(v * kTwipsPerCm);
  if (std::strncmp(end, "mm", 2) == 0) return ClampTwips(v * kTwipsPerMm);
  if (std::strncmp(end, "pc", 2) == 0) return ClampTwips(v * kTwipsPerPica);
  return ClampTwips(v);
}

// Returns -1 for a text that is no weight, so callers can keep the weight they have. Stricter than
// VmlLength: an unknown unit or trailing text, as in "2pts", is refused instead of read.
int32_t VmlStrokeWeight(const char* text, VmlUnitless unitless) {
  if (!text) return -1;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // Written as !(v >= 0) so that NaN is refused together with negative weights.
  if (end == text || !(v >= 0)) return -1;
  while (*end && std::isspace(uint8_t(*end))) end++;
  // A unit and nothing after it but spaces.
  auto unit = [&](const char* name) {
    size_t n = std::strlen(name);
    if (std::strncmp(end, name, n) != 0) return false;
    for (const char* p = end + n; *p; p++)
      if (!std::isspace(uint8_t(*p))) return false;
    return true;
  };
  double twips;
  // The meaning of a bare number depends on the caller: "1" in points is 20 twips, and "12700" in
  // EMU is 12700 / 635 = 20 twips as well.
  if (!*end) twips = unitless == VmlUnitless::kPoints ? v * kTwipsPerPoint : v / kEmuPerTwip;
  else if (unit("emu")) twips = v / kEmuPerTwip;
  else if (unit("pt")) twips = v * kTwipsPerPoint;
  else if (unit("px")) twips = v * kTwipsPerPixel;
  else if (unit("in")) twips = v * kTwipsPerInch;
  else if (unit("cm")) twips = v * kTwipsPerCm;
  else if (unit("mm")) twips = v * kTwipsPerMm;
  else if (unit("pc")) twips = v * kTwipsPerPica;
  else return -1;
  // The cap keeps a line no wider than the largest frame side.
  return std::min(ClampTwips(twips), kDocxMostFrameSide);
}

// Anything but the five listed words is true, unknown words too. Callers ask only when the
// attribute is present, so an absent one keeps the field's default.
int VmlBool(const char* v) {
  return !(XmlIs(v, "f") || XmlIs(v, "false") || XmlIs(v, "0") || XmlIs(v, "off") || XmlIs(v, "no"));
}

// Splits the text at ';' and each part at its first ':', so a value may itself contain colons.
// Declarations are applied in order, and fields not named keep their values.
void VmlParseStyle(VmlStyle* s, const char* text) {
  if (!s || !text) return;
  const char* p = text;
  while (*p) {
    const char* end = std::strchr(p, ';');
    if (!end) end = p + std::strlen(p);
    // The search ends at this declaration's end; otherwise a part without a colon would take the
    // colon of the next one.
    const char* colon = static_cast<const char*>(std::memchr(p, ':', size_t(end - p)));
    if (colon) {
      std::string name = Trimmed(p, colon), value = Trimmed(colon + 1, end);
      // An empty value is dropped, so "width:;" does not reset the width to 0.
      if (!name.empty() && !value.empty()) StyleDeclaration(s, name, value);
    }
    p = *end ? end + 1 : end;
  }
}

// Collects numbers until the next letter, then stores them as points of the command before it.
// "m0,0l100,0,100,50xe" gives one 'm' segment at (0,0) and two segments of kind 0 at (100,0) and
// (100,50); 'x' and 'e' add none. Segments are appended to out, up to kVmlMostPathSegments in
// total.
void VmlParsePath(const char* text, std::vector<VmlPathSegment>* out) {
  if (!text) return;
  uint8_t command = 0;
  bool first = true;
  std::vector<int32_t> numbers;
  auto flush = [&]() {
    // The pairs of the command just read; the first pair of a lineto
    // continues the figure (command 0).
    for (size_t i = 0; i < numbers.size(); i += 2) {
      if (int32_t(out->size()) >= kVmlMostPathSegments) break;
      // An odd number at the end is an x whose y was left out, read as 0.
      int32_t x = numbers[i], y = i + 1 < numbers.size() ? numbers[i + 1] : 0;
      uint8_t kind = command == 'l' ? 0 : command;
      out->push_back(VmlPathSegment{kind, x, y});
    }
    numbers.clear();
    first = false;
  };
  const char* p = text;
  bool separator = true;  // an empty number between separators reads 0
  while (*p && int32_t(out->size()) < kVmlMostPathSegments) {
    char ch = *p;
    if (std::isalpha(uint8_t(ch))) {
      // Must come before command changes, because the numbers collected so far belong to the
      // previous letter.
      flush();
      // Two-letter commands (qx, qy, ar, at, wa, wr, nf, ns) keep their
      // first letter; their numbers are drawn as points of the figure.
      char next = p[1];
      command = uint8_t(ch);
      if (ch == 'x' || ch == 'e') command = 0;
      // Steps over the second letter, which would otherwise be taken for a command of its own.
      if ((ch == 'q' || ch == 'a' || ch == 'w' || ch == 'n') && std::isalpha(uint8_t(next))) p++;
      if (ch == 'n') command = 0;
      p++;
      separator = true;
      continue;
    }
    if (ch == ',') {
      // A comma right after a letter or another comma means an omitted number: "m,5" gives the
      // point (0,5).
      if (separator) numbers.push_back(0);
      separator = true;
      p++;
      continue;
    }
    if (std::isspace(uint8_t(ch))) {
      p++;
      continue;
    }
    if (ch == '@') {
      // A formula reference counts as 0.
      p++;
      while (std::isdigit(uint8_t(*p))) p++;
      numbers.push_back(0);
      separator = false;
      continue;
    }
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // A character that starts no number is stepped over, so the loop advances on any input.
    if (end == p) {
      p++;
      continue;
    }
    // long may be wider than 32 bits, so the value is limited before the cast. The bounds are just
    // under 2^30 either way.
    numbers.push_back(int32_t(v < -0x3FFFFFFF ? -0x3FFFFFFF : v > 0x3FFFFFFF ? 0x3FFFFFFF : v));
    separator = false;
    p = end;
  }
  // No letter follows the last command, so its points are stored here.
  flush();
  (void)first;
}

// "#_x0000_t75" gives 75. Null, or a reference of another form, gives 0.
int32_t VmlTypeNumber(const char* type) {
  static const char kPrefix[] = "#_x0000_t";
  if (!type || std::strncmp(type, kPrefix, sizeof kPrefix - 1) != 0) return 0;
  return std::atoi(type + sizeof kPrefix - 1);
}

void DocxVmlReadTextBox(VmlStyle* style, XmlHandlerContext* c) {
  // Only the first text box of a shape is read; a second one, or one without a style to hold it,
  // is skipped with its content.
  if (!style || style->textBox) {
    c->flags |= XmlFlagSkip;
    return;
  }
  // The list belongs to the style, whose destructor frees it if it is still there.
  style->textBox = new DocNodeList;
  // The style takes over as handler, so the children of v:textbox go to VmlStyle::StartElement and
  // not to the record.
  c->handler = style;
  c->stateB = kStateTextBox;
  c->flags |= XmlFlagWantEnd;
}

// VmlStyle

VmlStyle::~VmlStyle() {
  delete textBoxInfo;
  delete textBox;
  // While reading is set, the saved paragraph properties have not gone back to the body. A parse
  // cut short inside the text box would lose them without this.
  if (reading) delete saved.paraProps;
}

VmlTextBoxInfo* VmlStyle::TextBoxInfo() {
  if (!textBoxInfo) textBoxInfo = new VmlTextBoxInfo;
  return textBoxInfo;
}

// Sends the text box's content to the body handler, with its paragraphs and tables collected in
// textBox. stateB tells the level: directly in v:textbox only w:txbxContent is accepted, and only
// once at a time; inside it the children go to the body. Everything else is skipped.
int VmlStyle::StartElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (c->stateB == kStateTextBox) {
    if (XmlIs(name, "w:txbxContent") && body && textBox && !reading) {
      // The anchor paragraph waits while the text box's paragraphs are read.
      body->SaveParagraphState(&saved);
      reading = 1;
      // These fields must change only after SaveParagraphState: from here on they describe the
      // text box's paragraphs, not the paragraph that holds the shape. The table, hyperlink and
      // frame flags are cleared so that the anchor paragraph's surroundings do not carry over into
      // the text.
      body->nestedList = textBox;
      body->nodesBefore = textBox->Count();
      body->inTableCell = 0;
      body->hasCellShading = 0;
      body->hyperlinkPending = 0;
      body->framedParagraph = 0;
      body->paraFormat = -1;
      body->ResetParagraph();
      c->handler = this;
      c->stateB = kStateTextBoxContent;
      c->flags |= XmlFlagWantEnd;
    } else {
      c->handler = this;
      c->stateB = kStateTextBoxOther;
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  if ((c->stateB == kStateTextBoxContent || c->stateB == kDocxStateBody) && reading && body) {
    // The text box's own level: paragraphs and tables as in the body.
    body->nestedList = textBox;
    // The child starts as if it stood directly in the body. handler is set before the call because
    // body->StartElement may put a handler of its own there.
    c->stateB = kDocxStateBody;
    c->handler = this;
    body->StartElement(c);
    return 1;
  }
  c->flags |= XmlFlagSkip;
  return 1;
}

// Counterpart of StartElement: the end of w:txbxContent gives the body its paragraph back, a
// table's end is finished into the text box, and other ends go to the body. The body's page height
// count must come out unchanged, since text in a box takes no room in the page's flow.
int VmlStyle::EndElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (!body) return 1;
  if (XmlIs(name, "w:txbxContent") && c->stateB == kStateTextBoxContent) {
    if (reading) {
      body->nestedList = textBox;
      // Restore first, then clear reading: afterwards the saved properties are the body's again
      // and the destructor leaves them alone.
      body->RestoreParagraphState(&saved);
      reading = 0;
    }
    return 1;
  }
  if (!reading) return 1;
  if (XmlIs(name, "w:tbl") && c->stateB == kDocxStateTable) {
    // A table of the text box is anchored in the text box, and its height
    // is no part of the page's.
    auto* t = static_cast<DocxTable*>(c->handler);
    // Released from the body before the table is finished, since this method deletes it at the
    // end, once EndTable is done with it.
    body->Release(t);
    int32_t target = body->targetPage, pageHeight = body->pageHeight, height = body->heightSinceBreak;
    // Page target, page height and nested list get neutral values for the length of EndTable only,
    // which receives textBox directly as its destination. All three, and the height count, are put
    // back afterwards so that the page continues where it was.
    body->targetPage = kNoTarget;
    body->pageHeight = 0;
    body->nestedList = nullptr;
    body->EndTable(t, textBox);
    body->targetPage = target;
    body->pageHeight = pageHeight;
    body->heightSinceBreak = height;
    body->nestedList = textBox;
    delete t;
    return 1;
  }
  // body->EndElement may add the paragraph's height to the page; the count from before the call is
  // put back.
  int32_t height = body->heightSinceBreak;
  body->EndElement(c);
  body->heightSinceBreak = height;
  body->nestedList = textBox;
  return 1;
}

// Records

DocxVmlRecord::DocxVmlRecord(DocxBodyHandler* b, uint8_t e) : XmlElementHandler(b), body(b), element(e) {}

DocxVmlRecord::~DocxVmlRecord() {
  // Also frees a text box list the style still holds.
  delete style;
  delete stroke;
  delete fill;
  delete ofill;
}

VmlStroke* DocxVmlRecord::Stroke() {
  if (!stroke) stroke = new VmlStroke;
  return stroke;
}

// Reads the attributes the elements share, with exceptions: a group has no fill colour, a line or
// polyline ignores "filled" and "stroked", and a polyline takes no stroke attributes at all.
// Absent attributes keep their defaults. The derived versions call this first.
void DocxVmlRecord::ReadAttributes(XmlHandlerContext* c) {
  const bool line = element == kVmlLineElement, polyline = element == kVmlPolylineElement;
  const bool group = element == kVmlGroupElement;
  if (const char* v = DocxAttribute(c, "id")) Copy(id, sizeof id, v);
  if (const char* v = DocxAttribute(c, "style")) {
    delete style;
    // A line or polyline has no text box, so its style gets no body; VmlStyle's handlers test for
    // that null.
    style = new VmlStyle(line || polyline ? nullptr : body);
    VmlParseStyle(style, v);
  }
  if (!group)
    if (const char* v = DocxAttribute(c, "fillcolor")) Copy(fillColor, sizeof fillColor, v);
  if (!line && !polyline) {
    if (const char* v = DocxAttribute(c, "filled")) filled = uint8_t(VmlBool(v));
    if (const char* v = DocxAttribute(c, "stroked")) stroked = uint8_t(VmlBool(v));
  }
  if (!polyline) {
    // Stroke() makes the record if needed. The stroke inside sizeof is not evaluated, so it may
    // still be null there.
    if (const char* v = DocxAttribute(c, "strokecolor")) Copy(Stroke()->color, sizeof stroke->color, v);
    if (const char* v = DocxAttribute(c, "strokeweight")) {
      int32_t w = VmlStrokeWeight(v, VmlUnitless::kPoints);
      if (w >= 0) Stroke()->weight = w;
    }
  }
}

// Handles the children of shapes, rectangles, ovals and lines. Each branch tests which elements
// may have that child, and a child outside these goes to the last branch and is skipped. Handler
// and state are set first for all of them; only the text box replaces both.
int DocxVmlRecord::StartElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  c->handler = this;
  c->stateB = kStateShapeChild;
  const bool shape = element == kVmlShapeElement;
  const bool rectLike = element == kVmlRectElement || element == kVmlOvalElement;
  const bool line = element == kVmlLineElement;
  if (XmlIs(name, "v:fill") && (shape || rectLike)) {
    auto* f = new DocxVmlFill();
    Copy(f->type, sizeof f->type, DocxAttribute(c, "type"));
    Copy(f->color2, sizeof f->color2, DocxAttribute(c, "color2"));
    if (const char* v = DocxAttribute(c, "r:id")) f->relId.Assign(v);
    const char* method = DocxAttribute(c, "method");
    const char* focus = DocxAttribute(c, "focus");
    const char* size = DocxAttribute(c, "focussize");
    const char* angle = DocxAttribute(c, "angle");
    const char* position = DocxAttribute(c, "focusposition");
    // Any one of the five attributes marks the fill as having a focus. method and focussize count
    // only by being present; their values are not kept.
    if (method || focus || size || angle || position) {
      f->hasFocus = 1;
      f->focus = focus ? std::atoi(focus) : 0;
      f->angle = angle ? std::atoi(angle) : 0;
      int32_t x = 0, y = 0;
      Pair(position, &x, &y, false);
      f->focusX = x, f->focusY = y;
    }
    // A repeated v:fill replaces the earlier one as a whole.
    delete fill;
    fill = f;
  } else if (XmlIs(name, "o:fill") && (shape || rectLike)) {
    auto* f = new DocxVmlOFill();
    Copy(f->type, sizeof f->type, DocxAttribute(c, "type"));
    delete ofill;
    ofill = f;
  } else if (XmlIs(name, "v:stroke") && (shape || rectLike || line)) {
    // Adds to the stroke that strokecolor and strokeweight may have begun. An attribute given here
    // replaces the value from the shape element, and others keep it.
    VmlStroke* s = Stroke();
    if (const char* v = DocxAttribute(c, "dashstyle")) Copy(s->dashStyle, sizeof s->dashStyle, v);
    if (const char* v = DocxAttribute(c, "linestyle")) Copy(s->lineStyle, sizeof s->lineStyle, v);
    if (const char* v = DocxAttribute(c, "color")) Copy(s->color, sizeof s->color, v);
    if (const char* v = DocxAttribute(c, "weight")) {
      // A bare number is in EMU here but in points in the strokeweight attribute, hence the
      // different argument.
      int32_t w = VmlStrokeWeight(v, VmlUnitless::kEmu);
      if (w >= 0) s->weight = w;
    }
    const char* start = DocxAttribute(c, "startarrow");
    const char* end = DocxAttribute(c, "endarrow");
    if (start || end) {
      if (!s->arrows) s->arrows = new VmlArrows;
      if (start) Copy(s->arrows->start, sizeof s->arrows->start, start);
      if (end) Copy(s->arrows->end, sizeof s->arrows->end, end);
    }
    // Overrides the "stroked" attribute, which was read earlier with the start element.
    if (const char* v = DocxAttribute(c, "on")) stroked = uint8_t(VmlBool(v));
  } else if (XmlIs(name, "w10:wrap") && (shape || rectLike)) {
    const char* t = DocxAttribute(c, "type");
    // 0, 1 and 2 are the kDocxWrapClass values. Any type besides "topAndBottom" and "none", such
    // as "square" or "tight", means text around the shape; without a type the wrap is unchanged.
    if (t) wrap = XmlIs(t, "topAndBottom") ? 2 : XmlIs(t, "none") ? 0 : 1;
  } else if (XmlIs(name, "w10:anchorlock")) {
    anchorLock = 1;
  } else if (XmlIs(name, "v:imagedata") && shape) {
    // The cast holds because shape was tested above and only VmlShape records carry that element
    // number.
    auto* s = static_cast<VmlShape*>(this);
    s->hasImage = 1;
    if (const char* v = DocxAttribute(c, "r:id")) s->imageId.Assign(v);
    if (const char* v = DocxAttribute(c, "o:title")) s->imageTitle.Assign(v);
  } else if (XmlIs(name, "v:textbox") && (shape || rectLike) && style && body && !style->textBox) {
    // The insets of the text box (points by default).
    if (const char* inset = DocxAttribute(c, "inset")) {
      std::vector<int32_t> v;
      Numbers(inset, &v, true, 4);
      VmlTextBoxInfo* t = style->TextBoxInfo();
      int32_t* sides[4] = {&t->insetLeft, &t->insetTop, &t->insetRight, &t->insetBottom};
      // The order is left, top, right, bottom: "5pt,2pt" sets left to 100 and top to 40 and leaves
      // the other two as they were. Negative insets become 0.
      for (size_t i = 0; i < v.size() && i < 4; i++) *sides[i] = v[i] < 0 ? 0 : v[i];
    }
    // Comes last because it hands c over to the style, replacing the handler and state set at the
    // top.
    DocxVmlReadTextBox(style, c);
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DocxVmlRecord::EndElement(XmlHandlerContext* c) {
  (void)c;
  // Nothing to do: a record's own end is handled by whoever holds it, DocxVmlEnd for an outermost
  // shape and VmlGroup::EndElement for a shape in a group.
  return 1;
}

void VmlShape::ReadAttributes(XmlHandlerContext* c) {
  DocxVmlRecord::ReadAttributes(c);
  if (const char* v = DocxAttribute(c, "type")) Copy(type, sizeof type, v);
  // Coordinate sizes are plain numbers in the shape's own units, so they are not converted as
  // lengths.
  if (const char* v = DocxAttribute(c, "coordsize")) Pair(v, &coordWidth, &coordHeight, false);
  // Omitted values count as 0 and keep the index of those after them: ",5400" gives 0 and 5400.
  if (const char* v = DocxAttribute(c, "adj")) Numbers(v, &adjust, false, kVmlMostAdjusts);
  if (const char* v = DocxAttribute(c, "path")) VmlParsePath(v, &path);
}

void VmlRect::ReadAttributes(XmlHandlerContext* c) {
  DocxVmlRecord::ReadAttributes(c);
  // Only the whole number at the start is read, so "10923f" gives 10923.
  if (const char* v = DocxAttribute(c, "arcsize")) arcSize = std::atoi(v);
  if (const char* v = DocxAttribute(c, "o:hr")) rule = uint8_t(VmlBool(v));
}

void VmlLine::ReadAttributes(XmlHandlerContext* c) {
  DocxVmlRecord::ReadAttributes(c);
  // End points are lengths with units: "72pt,0" gives 1440 and 0.
  if (const char* v = DocxAttribute(c, "from")) Pair(v, &fromX, &fromY, true);
  if (const char* v = DocxAttribute(c, "to")) Pair(v, &toX, &toY, true);
}

void VmlPolyline::ReadAttributes(XmlHandlerContext* c) {
  DocxVmlRecord::ReadAttributes(c);
  // x and y alternate in one list, hence twice the number of points.
  if (const char* v = DocxAttribute(c, "points")) Numbers(v, &points, true, kVmlMostPoints * 2);
  if (const char* v = DocxAttribute(c, "coordsize")) Pair(v, &coordWidth, &coordHeight, false);
}

int VmlPolyline::StartElement(XmlHandlerContext* c) {
  // A polyline keeps only its own attributes; its children change nothing
  // but the anchor lock.
  if (XmlIs(c->element.name, "w10:anchorlock")) anchorLock = 1;
  c->handler = this;
  c->flags |= XmlFlagSkip;
  return 1;
}

// A group cut short before its end still owns the frame made at its start.
VmlGroup::~VmlGroup() { delete frame; }

void VmlGroup::ReadAttributes(XmlHandlerContext* c) {
  DocxVmlRecord::ReadAttributes(c);
  if (const char* v = DocxAttribute(c, "type")) Copy(type, sizeof type, v);
  if (const char* v = DocxAttribute(c, "coordsize")) Pair(v, &coordWidth, &coordHeight, false);
  if (const char* v = DocxAttribute(c, "coordorigin")) Pair(v, &coordX, &coordY, false);
}

// Takes wrap and anchor lock for the group itself and starts a record for each child shape one
// level deeper. Elements that are no shapes are skipped.
int VmlGroup::StartElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  c->handler = this;
  if (XmlIs(name, "w10:wrap")) {
    const char* t = DocxAttribute(c, "type");
    if (t && frame) {
      wrap = XmlIs(t, "topAndBottom") ? 2 : XmlIs(t, "none") ? 0 : 1;
      // The frame already exists, so its wrap bits are cleared and written again: "topAndBottom"
      // is 2, shifted by 4 to 0x20.
      frame->flags = (frame->flags & ~kFrameWrapMask) | (uint32_t(wrap) << kDocxFrameWrapShift);
    }
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (XmlIs(name, "w10:anchorlock")) {
    anchorLock = 1;
    c->flags |= XmlFlagSkip;
    return 1;
  }
  // Groups nested without end stop at a depth; deeper shapes are passed over.
  if (depth + 1 >= kVmlMostGroupDepth || !StartRecord(body, c, depth + 1, this)) c->flags |= XmlFlagSkip;
  return 1;
}

// Turns a child that has just ended into a frame and puts it into the group's frame. When the
// handler is the group itself, its own end is left to its parent or to DocxVmlEnd. Close must
// succeed before the cast, since the handler may be something other than a record.
int VmlGroup::EndElement(XmlHandlerContext* c) {
  if (!c->handler || c->handler == this || !Close(body, c->handler)) return 1;
  auto* child = static_cast<DocxVmlRecord*>(c->handler);
  // A child takes the group's margins as its own.
  if (child->style && style) {
    // Must precede DocxVmlRecordFrame, so that the child's frame is built with the group's
    // margins.
    child->style->marginLeft = style->marginLeft;
    child->style->marginTop = style->marginTop;
  }
  DocFrame* f = DocxVmlRecordFrame(body, child, c->partName);
  delete child;
  if (!f) return 1;
  DocFrameList* list = frame ? frame->ChildList() : nullptr;
  // A container frame, or one the group's list cannot take, is anchored on its own instead, so
  // that a built frame is not lost.
  if (f->kind == kFrameContainer || !list || !list->InsertSorted(f, kNoOrderKey)) DocxAnchorFrame(body, f);
  return 1;
}

int DocxVmlElement(DocxBodyHandler* b, XmlHandlerContext* c) {
  const char* name = c->element.name;
  // A shape type is a definition, not a drawn shape, so neither it nor its children are read.
  if (XmlIs(name, "v:shapetype")) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
  // The result needs no test: for a name that is no shape, c is left unchanged.
  StartRecord(b, c, 0, nullptr);
  return 1;
}

// Finishes an outermost shape. The record leaves the chain before its frame is built, so it is
// freed exactly once, here. A handler that is no open record is ignored, and a record without a
// frame adds nothing.
void DocxVmlEnd(DocxBodyHandler* b, XmlHandlerContext* c) {
  if (!c->handler || !Close(b, c->handler)) return;
  auto* r = static_cast<DocxVmlRecord*>(c->handler);
  DocFrame* f = DocxVmlRecordFrame(b, r, c->partName);
  delete r;
  if (f) DocxAnchorFrame(b, f);
}

// For a parse cut short: frees each record still between its start and end. Groups do not delete
// their children, so nested records are reached only through this chain. The link is read before
// its record is deleted.
void DocxVmlFreeOpen(DocxDrawing* d) {
  while (d && d->openVml) {
    DocxVmlRecord* r = d->openVml;
    d->openVml = r->nextOpen;
    delete r;
  }
}
