// The drawing canvas of a document and the DrawingML properties of its
// shapes and pictures.
#include "docx/drawing/docx_dml_shapes.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "autoshapes/auto_shape.h"
#include "docx/drawing/docx_custom_geometry.h"
#include "docx/drawing/docx_drawing.h"
#include "docx/drawing/docx_drawing_record.h"
#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/dml/dml_fill.h"
#include "ooxml/dml/dml_line.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml/dml_text.h"
#include "ooxml/dml/dml_theme.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/char_format.h"
#include "richtext/format/format_table.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"
#include "runtime/text/string_format.h"

// Gathers the shapes of a drawing canvas while its XML is read: each child element becomes a node
// with a handler of its own, and the canvas's group properties are kept apart from them. Nothing
// is drawn here; DocxBuildCanvas turns the nodes into frames afterwards, in the order they were
// added.
class DocxCanvasHandler : public XmlElementHandler {
 public:
  explicit DocxCanvasHandler(DocxBodyHandler* body) : XmlElementHandler(body), body(body) {}
  ~DocxCanvasHandler() override { delete props; }
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  DocxBodyHandler* body;
  DmlList<DmlShapeNode> nodes;
  DmlShapeProps* props = nullptr;  // the canvas's own grpSpPr
};

namespace {

constexpr int32_t kStyleFill = 0;
constexpr int32_t kStyleLine = 2;
constexpr int32_t kStyleIndexNone = 0;
constexpr int32_t kStyleIndexBase = 1000;
constexpr int32_t kGuideValue = 17;
constexpr int32_t kTextBoxType = 202;
constexpr int32_t kFirstConnector = 32;
constexpr int32_t kLastConnector = 40;
constexpr int32_t kArcType = 19;
constexpr int32_t kBracketType = 176;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint16_t kCodeParagraphEnd = 10;
constexpr uint16_t kCodeCarriageReturn = 13;
// Tested between runs only, so one long run can still make a node of more cells than this.
constexpr int32_t kNodeCellLimit = 128;
constexpr int32_t kDefaultRunPoints = 18;
constexpr int32_t kDefaultHalfPoints = 20;
constexpr int32_t kTwipsPerPoint = 20;
constexpr int32_t kShapeInsetX = 141;  // 2.5 mm
constexpr int32_t kShapeInsetY = 73;   // 1.3 mm

// DrawingML fill kinds.
constexpr int32_t kDmlSolid = 1;
constexpr int32_t kDmlGradient = 3;
constexpr int32_t kDmlPattern = 5;

// Red goes into the low byte: 0x12, 0x34, 0x56 gives 0x563412.
uint32_t Bgr(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

const ThemeColourScheme* SchemeOf(DocxBodyHandler* b) {
  DmlTheme* t = b && b->partHandler ? b->partHandler->theme : nullptr;
  return t ? t->scheme : nullptr;
}

bool IsConnectorType(int32_t t) { return t >= kFirstConnector && t <= kLastConnector; }

// The style list entry of a reference index (positions from 1, indexes
// above 999 in the same list), or null for 0, 1000 and beyond the list.
template <class T>
T* StyleEntry(const DmlList<T>* list, int32_t idx) {
  // Index 1000 is turned away before the remainder is taken, which would make it position 0. Index
  // 1002 becomes 2 and gives the entry at list position 1.
  if (!list || idx <= kStyleIndexNone || idx == kStyleIndexBase) return nullptr;
  if (idx > kStyleIndexBase - 1) idx %= kStyleIndexBase;
  return (*list)[idx - 1];
}

// Leaves out untouched when there is no fill or its colour can't be resolved, so a caller's preset
// colour stands.
bool ResolveOf(XlsxHandlerBase* fill, uint32_t* out, const ThemeColourScheme* scheme, bool back = false) {
  uint8_t r = 0, g = 0, b = 0;
  if (!fill) return false;
  int ok = back ? fill->ResolveBackColour(&r, &g, &b, scheme, nullptr) : fill->ResolveColour(&r, &g, &b, scheme, nullptr);
  if (!ok) return false;
  *out = Bgr(r, g, b);
  return true;
}

// Runs through the whole list without stopping at a match, so the last of several references of
// one kind wins.
DmlStyleRef* LastRef(DmlShapeNode* n, int32_t kind) {
  DmlShapeStyle* s = n->GetStyle();
  DmlStyleRef* found = nullptr;
  for (int32_t i = 0; s && i < s->refs.Count(); i++)
    if (s->refs[i]->kind == kind) found = s->refs[i];
  return found;
}

uint8_t DashOfPreset(int32_t preset) {
  switch (preset) {
    case 1: case 8: return 4;    // dash, sysDash
    case 2: case 9: return 5;    // dashDot, sysDashDot
    case 3: return 3;            // dot
    case 4: return 6;            // lgDash
    case 5: return 7;            // lgDashDot
    case 6: return 8;            // lgDashDotDot
    case 10: return 9;           // sysDashDotDot
    case 11: return 2;           // sysDot
    default: return 1;           // solid or none given
  }
}

// 0 stands for no arrow, and ApplyLine then leaves that end of the line as it is.
int32_t ArrowOfEnd(const DmlLineEnd* e) {
  if (!e) return 0;
  switch (e->type) {
    case 1: return 2;  // arrow: open
    case 2: return 4;  // diamond
    case 3: return 5;  // oval
    case 4: return 3;  // stealth: classic
    case 5: return 1;  // triangle: block
    default: return 0;
  }
}

// The shape's own fill comes first, unless it holds a placeholder colour; otherwise the reference
// picks a line from the theme. A reference index of 0 or 1000 leaves the line as the shape was
// created with it.
void ApplyLine(DocxBodyHandler* b, DmlLine* own, DmlStyleRef* ref, AutoShape* a, bool open) {
  const ThemeColourScheme* scheme = SchemeOf(b);
  XlsxHandlerBase* fill = nullptr;
  if (own && own->fill && !own->fill->HasPlaceholderColour()) {
    fill = own->fill;
  } else if (ref) {
    if (ref->idx == kStyleIndexNone || ref->idx == kStyleIndexBase) return;
    DmlTheme* t = b->partHandler ? b->partHandler->theme : nullptr;
    DmlLine* style = StyleEntry(t && t->lineStyles ? &t->lineStyles->lines : nullptr, ref->idx);
    fill = style ? style->fill : nullptr;
    // A placeholder in the theme's line stands for the colour given with the reference, so the
    // reference's holder takes the place of the theme's fill.
    if (fill && fill->HasPlaceholderColour()) fill = ref->holder;
  }
  if (!fill || (own && own->noFill)) {
    a->lineCompound = 0;
    a->line.color = kNoLine;
    return;
  }
  // White stays when a solid fill's colour can't be resolved.
  uint32_t colour = kWhite;
  if (fill->kind == kDmlSolid) ResolveOf(fill, &colour, scheme);
  a->line.color = int32_t(colour);
  if (!own) return;
  // A negative width means none was given and keeps the shape's present one. 12700 EMU, one point,
  // makes 20 twips.
  if (own->width >= 0) a->line.width = DocxEmuToTwips(own->width);
  // A closed shape without a preset dash is set to solid, while an open one keeps the dash it has.
  if (!open || own->presetDash) a->lineDash = DashOfPreset(own->presetDash);
  if (open) {
    if (int32_t k = ArrowOfEnd(own->headEnd)) LineEndsSetStart(&a->line, k);
    if (int32_t k = ArrowOfEnd(own->tailEnd)) LineEndsSetEnd(&a->line, k);
  }
}

// Picks the fill in the same order as ApplyLine, but a shape for which none is found keeps its
// present fill instead of losing it.
void ApplyFill(DocxBodyHandler* b, XlsxHandlerBase* own, DmlStyleRef* ref, AutoShape* a) {
  const ThemeColourScheme* scheme = SchemeOf(b);
  XlsxHandlerBase* fill = own && !own->HasPlaceholderColour() ? own : nullptr;
  if (!fill && ref) {
    if (ref->idx == kStyleIndexNone || ref->idx == kStyleIndexBase) return;
    DmlTheme* t = b->partHandler ? b->partHandler->theme : nullptr;
    fill = StyleEntry(t && t->fillStyles ? &t->fillStyles->fills : nullptr, ref->idx);
    if (fill && fill->HasPlaceholderColour()) fill = ref->holder;
  }
  if (!fill) return;
  uint32_t colour = 0, second = 0;
  if (fill->kind == kDmlSolid) {
    if (ResolveOf(fill, &colour, scheme)) a->attr.SetColor(int32_t(colour));
  } else if (fill->kind == kDmlGradient) {
    auto* g = static_cast<DmlGradientFill*>(fill);
    // Only the first two stops are used: the first as the fill colour, the second as the back
    // colour. A stop that can't be resolved leaves its colour alone.
    if (g->stops[0] && ResolveOf(g->stops[0]->holder, &colour, scheme)) a->attr.SetColor(int32_t(colour));
    if (g->stops[1] && ResolveOf(g->stops[1]->holder, &second, scheme)) a->attr.fillBackColor = int32_t(second);
  } else if (fill->kind == kDmlPattern) {
    if (ResolveOf(fill, &colour, scheme)) a->attr.SetColor(int32_t(colour));
    if (ResolveOf(fill, &second, scheme, true)) a->attr.fillBackColor = int32_t(second);
  }
}

int32_t Sized(int32_t v, double q, bool larger) {
  double r = larger ? v / q : v * q;
  // The range is tested before the cast, which is undefined for a double outside int32_t. The test
  // is negated so that a NaN gives 0 as well.
  if (!(r > -2147483648.0 && r < 2147483647.0)) return 0;
  return int32_t(r);
}

struct ExtentRatio {
  double qx, qy;
  bool largerX, largerY;  // the canvas is larger than the extent
};

// Ratio of the canvas g to the extent e on each axis. An empty extent, or a ratio that is zero,
// negative or not finite, falls back to 1, which callers read as no scaling. The sides are
// subtracted as doubles, so far-apart edges can't overflow.
ExtentRatio RatioOf(const EngineRect& e, const EngineRect& g) {
  double ew = double(e.right) - e.left, eh = double(e.bottom) - e.top;
  double gw = double(g.right) - g.left, gh = double(g.bottom) - g.top;
  ExtentRatio r;
  r.qx = ew != 0 ? gw / ew : 1;
  r.qy = eh != 0 ? gh / eh : 1;
  if (r.qx <= 0 || !std::isfinite(r.qx)) r.qx = 1;
  if (r.qy <= 0 || !std::isfinite(r.qy)) r.qy = 1;
  r.largerX = gw > ew;
  r.largerY = gh > eh;
  return r;
}

// The text body of an sp node into the frame's node list.
void TextToFrame(DocxBodyHandler* b, DmlSpNode* node, DocFrame* frame, const ExtentRatio& q) {
  DmlTextBody* body = node->GetTextBody();
  DocNodeList* list = frame->NodeList();
  // A shape without paragraphs keeps the node list and insets its frame was created with.
  if (!body || body->paragraphs.Count() == 0 || !list || !b->engine) return;
  for (int32_t pi = 0; pi < body->paragraphs.Count(); pi++) {
    DmlParagraph* para = body->paragraphs[pi];
    if (pi == 0) {
      // The first paragraph empties the list, so the text replaces the nodes the frame came with.
      // Each node is unlinked before it is deleted, so that First() moves on.
      while (DocNode* n = list->First()) {
        list->Unlink(n);
        delete n;
      }
    } else if (DocNode* last = list->Last()) {
      // A paragraph gets its end mark only when the next one begins; the last one gets its mark
      // after the loop.
      DocCell end = {0, kCodeParagraphEnd};
      if (last->CellCount() == 0) end.format = DocxCharFormatWithSize(b, 0, kDefaultHalfPoints);
      DocCellArrayAppend(last->EnsureCells(), &end);
    }
    DocNode* node0 = b->NewParagraph(list);
    if (!node0) return;
    int16_t pf = DocxParaFormatIndex(b, nullptr);
    node0->paraFormat = pf;
    DocNode* current = node0;
    for (int32_t ri = 0; para && ri < para->runs.Count(); ri++) {
      DmlRun* run = para->runs[ri];
      if (!run || run->text.empty()) continue;
      // Scaling works on this copy, so the sizes in the parsed run stay as the file gave them.
      DmlRunProps scaled(nullptr);
      const DmlRunProps* props = run->props;
      if (props) {
        scaled.size = props->size, scaled.bold = props->bold, scaled.italic = props->italic;
        scaled.strike = props->strike, scaled.underline = props->underline, scaled.caps = props->caps;
        scaled.baseline = props->baseline, scaled.spacing = props->spacing;
        scaled.fill = props->fill;  // borrowed for the colour, given back below
      }
      if (q.qx != 1) {
        if (scaled.spacing == -1) scaled.spacing = 1;
        scaled.spacing = Sized(scaled.spacing, q.qx, q.largerX);
      }
      if (q.qy != 1) {
        // A missing size counts as 18 points before scaling, so default text follows the canvas
        // too: in a canvas twice as high as its extent it becomes 9 points.
        if (scaled.size == -1) scaled.size = kDefaultRunPoints;
        scaled.size = Sized(scaled.size, q.qy, q.largerY);
      }
      // A long paragraph is continued in a further node, begun before a run when the present node
      // holds more than 128 cells or ends with a carriage return.
      if (current->CellCount() > kNodeCellLimit ||
          (current->LastCell() && current->LastCell()->code == kCodeCarriageReturn)) {
        auto* n = new DocNode;
        DocNodeCopyAttributes(n, current);
        // Cleared after the attributes are copied, so that EnsureCells gives the new node an array
        // of its own.
        n->cells = nullptr;
        n->EnsureCells();
        if (!list->Append(n)) {
          // When the list doesn't take the new node, the text goes on in the present one, so no
          // characters are lost.
          delete n;
        } else {
          current = n;
        }
      }
      CharFormat cf;
      DocxCharFormatFromDmlRun(b, &cf, &scaled);
      // The fill still belongs to the run, so it is taken out of the copy before the copy is
      // destroyed.
      scaled.fill = nullptr;
      uint16_t index = uint16_t(DocxInternCharFormat(b, &cf));
      if (const CharFormat* interned = FormatTableAt(&b->engine->charFormats, index)) {
        uint16_t flags = interned->fontFlags;
        // These flags gather over all runs: the first three can only be switched on here, and
        // latinFontsLatin only switched off.
        if (!b->latinFontIsMalgun && (flags & kDocxFontLatinMalgun)) b->latinFontIsMalgun = 1;
        if (!b->eastFontIsMalgun && (flags & kDocxFontEastMalgun)) b->eastFontIsMalgun = 1;
        if (!b->eastFontIsLatin && (flags & kDocxFontEastLatin)) b->eastFontIsLatin = 1;
        if (b->latinFontsLatin && !(flags & kDocxFontLatinLatin)) b->latinFontsLatin = 0;
      }
      const bool upper = DmlCapsDrawnAsCapitals(scaled.caps);
      // One cell per UTF-16 unit, so a character beyond the basic plane takes two. Codes are
      // tested after the change to capitals; a Hangul syllable such as U+AC00 is above 4095 and
      // clears basicTextOnly.
      for (char16_t u : run->text) {
        uint16_t code = uint16_t(u);
        if (upper) code = StrCharToUpper(code);
        if (code > 4095) b->basicTextOnly = 0;
        DocCell cell = {index, code};
        DocCellArrayAppend(current->EnsureCells(), &cell);
      }
    }
  }
  // The body's last paragraph ends too, so that it is laid out as one.
  if (DocNode* last = list->Last()) {
    DocCell* cell = last->LastCell();
    // The mark takes the format of the cell before it; an empty paragraph has none and gets the
    // default size.
    if (!cell || cell->code != kCodeParagraphEnd) {
      DocCell end = {cell ? cell->format : DocxCharFormatWithSize(b, 0, kDefaultHalfPoints), kCodeParagraphEnd};
      DocCellArrayAppend(last->EnsureCells(), &end);
    }
  }
  frame->flags &= ~kDocxFrameTextAnchorMask;
  frame->insets = EngineRect{kShapeInsetX, kShapeInsetY, kShapeInsetX, kShapeInsetY};
}

// Rotation and flips of the shape's properties as the frame draws them.
void SettleRotation(DmlShapeNode* node, AutoShape* a) {
  DmlShapeProps* p = node->GetShapeProps();
  if (!p) return;
  int32_t flipH = p->x.flipH == 1 ? 1 : 0, flipV = p->x.flipV == 1 ? 1 : 0;
  int32_t rotation = p->x.rotation;
  // A single flip mirrors the shape and so reverses the sense of its turn, while two flips cancel
  // out. With flipH alone, 30 becomes -30 and then 330; with both flips it stays 30.
  if (flipH != flipV) rotation = -rotation;
  rotation %= 360;
  // The remainder keeps the sign of a negative angle, so a full turn is added to bring it into 0
  // to 359.
  if (rotation < 0) rotation += 360;
  a->rotation = rotation;
  a->flippedH = uint8_t(flipH);
  a->flippedV = uint8_t(flipV);
}

// Without a current page the engine's last page is taken. The result can be null, and callers then
// use page number 0.
DocPage* PageOf(DocxBodyHandler* b) {
  if (b->currentPage) return b->currentPage;
  return b->engine ? b->engine->pages->PageAt(b->engine->pages->PageCount()) : nullptr;
}

DocFrame* ShapeFrame(DocxBodyHandler* b, DmlShapeNode* node, const EngineRect& box, int32_t type, int inlineFlag = 0) {
  DocPage* page = PageOf(b);
  DocFrame* f = DocxCreateFrame(b, kFrameTextBox, box, inlineFlag, page ? page->pageNumber : 0, 1);
  if (!f) return nullptr;
  // Type 202 is a text box, which is drawn as a plain rectangle.
  AutoShape* a = AutoShapeFactory(type == kTextBoxType ? kAutoShapeRectangle : type, box.left, box.top, box.right,
                                  box.bottom, 0, 0);
  if (a) {
    DocxApplyDmlShapeProps(b, node, a);
    // Has to follow DocxApplyDmlShapeProps, which writes the unadjusted rotation into the shape.
    SettleRotation(node, a);
    f->outline = a;
  }
  return f;
}

}  // namespace

int DocxCanvasHandler::StartElement(XmlHandlerContext* c) {
  // Compared by local name, so the namespace prefix the document uses doesn't matter.
  const char* n = XmlLocalName(c->element.name);
  c->handler = this;
  if (std::strcmp(n, "grpSpPr") == 0) {
    auto* p = new DmlShapeProps(body ? body->package : nullptr);
    DmlReplace(props, p);
    c->handler = p;
    c->stateB = 0;
    // The end of the element is asked for because EndElement converts the transform once its
    // values have been read.
    c->flags |= XmlFlagWantEnd;
    return 1;
  }
  DmlShapeNode* node = nullptr;
  if (std::strcmp(n, "nvGrpSpPr") == 0) {
    node = new DmlGrpSpNode(body ? body->package : nullptr);
    c->handler = node;
    c->stateB = 0;
  } else {
    node = DmlNewShapeNode(body ? body->package : nullptr, c);
  }
  // An element that makes no shape node is skipped with its content, and reading goes on.
  if (!node) {
    c->handler = this;
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (!nodes.Add(node)) {
    c->handler = this;
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DocxCanvasHandler::EndElement(XmlHandlerContext* c) {
  if (props && c->handler == props) {
    // The canvas's transform goes from EMU to twips here, so that DocxBuildCanvas can compare it
    // with the drawing's extent. A value of -1 means not given and is left, since it is tested for
    // later.
    DmlXfrmValues& x = props->x;
    for (int32_t* v : {&x.offX, &x.offY, &x.extCx, &x.extCy, &x.chOffX, &x.chOffY, &x.chExtCx, &x.chExtCy})
      if (*v != -1) *v = DocxEmuToTwips(*v);
  }
  return 1;
}

DocxCanvasHandler* DocxCanvasHandlerInit(DocxBodyHandler* body) { return new DocxCanvasHandler(body); }

DocFrame* DocxDmlShapeFrame(DocxBodyHandler* b, DmlShapeNode* node, const EngineRect& box, int inlineFlag) {
  if (!b || !node) return nullptr;
  DmlShapeProps* p = node->GetShapeProps();
  const int32_t type = p ? p->GetPresetType() : -1;
  // A shape without a preset type is framed as a rectangle.
  return ShapeFrame(b, node, box, type > 0 ? type : kAutoShapeRectangle, inlineFlag);
}

void DocxCanvasHandlerDelete(DocxCanvasHandler* canvas) { delete canvas; }

XmlElementHandler* DocxCanvasAsHandler(DocxCanvasHandler* canvas) { return canvas; }

// Scales r from the canvas g to the extent e, then moves it by the distance between their corners.
// With a canvas 4000 wide, an extent of 2000 and both corners at 0, edges at 1000 and 3000 go to
// 500 and 1500. An axis of equal size is only moved.
void DocxScaleRectToExtent(const EngineRect& e, const EngineRect& g, EngineRect* r) {
  ExtentRatio q = RatioOf(e, g);
  if (q.qx != 1 || q.qy != 1) {
    if (e.right - e.left != g.right - g.left) {
      r->left = Sized(r->left, q.qx, q.largerX);
      r->right = Sized(r->right, q.qx, q.largerX);
    }
    if (e.bottom - e.top != g.bottom - g.top) {
      r->top = Sized(r->top, q.qy, q.largerY);
      r->bottom = Sized(r->bottom, q.qy, q.largerY);
    }
  }
  int32_t dx = e.left - g.left, dy = e.top - g.top;
  *r = DocxClampBox(int64_t(r->left) + dx, int64_t(r->top) + dy, int64_t(r->right) + dx, int64_t(r->bottom) + dy);
}

void DocxCharFormatFromDmlRun(DocxBodyHandler* b, CharFormat* cf, const DmlRunProps* p) {
  CharFormatInit(cf);
  // The document's default run gives the faces.
  if (b && b->engine)
    if (const CharFormat* base = FormatTableAt(&b->engine->charFormats, DocxCharFormatIndex(b, nullptr))) {
      CharFormatCopy(cf, base);
      // Only the faces of the default run are wanted: its attributes and letter spacing would
      // otherwise show in runs that don't ask for them.
      cf->attributes = 0;
      cf->letterSpacing = 0;
    }
  int32_t points = p && p->size > 0 ? p->size : kDefaultRunPoints;
  // At 1600 points the size is 32000 twips, which still fits the 16-bit fields.
  if (points > 1600) points = 1600;
  cf->latinSize = cf->eastAsianSize = uint16_t(points * kTwipsPerPoint);
  if (!p) return;
  if (p->bold == 1) cf->attributes |= kAttrBold;
  if (p->italic == 1) cf->attributes |= kAttrItalic;
  if (p->strike == 2 || p->strike == 3) cf->attributes |= kAttrStrike;
  if (p->underline != 0 && p->underline != 1) cf->attributes |= kAttrUnderline;
  if (p->baseline > 0) cf->attributes |= kAttrSuperscript;
  // A baseline of -1 means none was given, so subscript starts at -2.
  if (p->baseline < -1) cf->attributes |= kAttrSubscript;
  if (p->spacing != -1) cf->letterSpacing = int16_t(p->spacing * 10);
  cf->backColor = int32_t(kWhite);
  uint32_t colour = 0;
  // Text whose colour is missing or can't be resolved is black.
  cf->color = ResolveOf(p->fill, &colour, SchemeOf(b)) ? int32_t(colour) : 0;
}

int DocxApplyDmlShapeProps(DocxBodyHandler* b, DmlShapeNode* n, AutoShape* a) {
  DmlShapeProps* p = n ? n->GetShapeProps() : nullptr;
  if (!p || !a || !b) return 0;
  DmlStyleRef* fillRef = LastRef(n, kStyleFill);
  DmlStyleRef* lineRef = LastRef(n, kStyleLine);
  if (p->preset)
    for (int32_t i = 0; i < p->preset->guides.Count(); i++) {
      // A guide's place in the list is also the number of the adjust value it sets. Guides with
      // another operation are passed over but still counted, so later ones keep their slots.
      const DmlGeomGuide* g = p->preset->guides[i];
      if (g && g->op == kGuideValue) DocxSetAdjustValue(std::atoi(g->arg[0]), i, a);
    }
  int32_t type = p->GetPresetType();
  if (p->line || lineRef) {
    // Connectors, arcs and type 176 count as open: only these take arrowheads, and only they keep
    // their dash when none is given.
    bool open = IsConnectorType(type) || type == kBracketType || type == kArcType;
    ApplyLine(b, p->line, lineRef, a, open);
  } else {
    // With neither a line of its own nor a style reference, the shape is drawn without an outline.
    a->lineCompound = 0;
    a->line.color = kNoLine;
  }
  if (!p->noFill && (p->fill || fillRef)) ApplyFill(b, p->fill, fillRef, a);
  a->rotation = p->x.rotation;
  a->flippedH = p->x.flipH == 1 ? 1 : 0;
  a->flippedV = p->x.flipV == 1 ? 1 : 0;
  // Comes after ApplyLine, since a compound line gives up the dash set there.
  if (p->line && p->line->compound) a->lineDash = 0;
  return 1;
}

void DocxPlaceDrawingFrame(DocxBodyHandler* b, DocFrame* frame, const EngineRect& box) {
  DocxDrawingPlacement* place = b && frame ? DocxPlacementOf(b) : nullptr;
  if (!place) return;
  if (place->anchored) {
    DocxApplyAnchor(b, frame);
  } else {
    // A drawing in the line adds its height to the page estimate.
    int64_t h = int64_t(b->heightSinceBreak) + (box.bottom - box.top);
    // Added in 64 bits and held at 0x3FFFFFFF, so many tall drawings can't overflow the estimate.
    b->heightSinceBreak = h > 0x3FFFFFFF ? 0x3FFFFFFF : int32_t(h);
  }
  DocxAnchorFrame(b, frame);
}

DocFrame* DocxOpenDrawingContainer(DocxBodyHandler* b, const EngineRect& box) {
  DocxDrawingPlacement* place = b ? DocxPlacementOf(b) : nullptr;
  if (!place) return nullptr;
  DocPage* page = PageOf(b);
  // In the line unless the placement is anchored. A null container is passed on without harm, as
  // DocxPlaceDrawingFrame does nothing for it.
  DocFrame* container = DocxCreateFrame(b, kFrameContainer, box, !place->anchored, page ? page->pageNumber : 0, 1);
  DocxPlaceDrawingFrame(b, container, box);
  return container;
}

int DocxBuildCanvas(DocxBodyHandler* b, DocxCanvasHandler* canvas) {
  if (!b || !canvas) return 0;
  DocxDrawingPlacement* place = DocxPlacementOf(b);
  if (!place) return 0;
  // Transforms are applied to all nodes first, because the boxes below are worked out from the
  // nodes' offsets and extents.
  for (int32_t i = 0; i < canvas->nodes.Count(); i++) canvas->nodes[i]->ApplyTransform(nullptr);
  EngineRect e = {0, 0, place->extentWidth, place->extentHeight};
  const DmlXfrmValues* cx = canvas->props ? &canvas->props->x : nullptr;
  // A canvas without an extent of its own takes the drawing's, which makes the ratio 1 and leaves
  // its shapes unscaled.
  EngineRect g = {0, 0, cx && cx->extCx > 0 ? cx->extCx : e.right, cx && cx->extCy > 0 ? cx->extCy : e.bottom};
  ExtentRatio q = RatioOf(e, g);
  DocFrame* container = nullptr;
  // The canvas's box in the line or on the page holds its shapes; a canvas
  // that names no group of its own gets it with its first shape.
  auto openContainer = [&]() {
    EngineRect box = DocxClampBox(0, 0, g.right, g.bottom);
    DocxScaleRectToExtent(e, g, &box);
    container = DocxOpenDrawingContainer(b, box);
  };
  for (int32_t i = 0; i < canvas->nodes.Count(); i++) {
    DmlShapeNode* node = canvas->nodes[i];
    DmlXfrmValues* x = node->Xfrm();
    DocFrame* made = nullptr;
    // A node of kind 5 draws nothing itself; it only makes sure that the container exists.
    if (node->kind == 5) {
      if (!container) openContainer();
      continue;
    }
    if (node->kind != 1 && node->kind != 2 && node->kind != 4) continue;
    if (!container) openContainer();
    int64_t w = x && x->extCx > 0 ? x->extCx : 0, h = x && x->extCy > 0 ? x->extCy : 0;
    EngineRect box;
    if (cx && x) {
      // Offsets count from the origin of the canvas's child coordinates: offX 1500 with chOffX
      // 1000 puts the left edge at 500. A missing offset (-1) counts as 0 on either side.
      int64_t l = int64_t(x->offX == -1 ? 0 : x->offX) - (cx->chOffX == -1 ? 0 : cx->chOffX);
      int64_t t = int64_t(x->offY == -1 ? 0 : x->offY) - (cx->chOffY == -1 ? 0 : cx->chOffY);
      box = DocxClampBox(l, t, l + w, t + h);
    } else {
      box = DocxClampBox(0, 0, w, h);
    }
    DocxScaleRectToExtent(e, g, &box);
    if (node->kind == 1) {
      DmlShapeProps* p = node->GetShapeProps();
      int32_t type = p ? p->GetPresetType() : -1;
      // A custom geometry without text draws its own outline.
      if (p && p->custom && !static_cast<DmlSpNode*>(node)->GetTextBody()) made = DocxCustomGeometryFrame(b, node, box, 0);
      // Also reached by a custom geometry that has text or gave no outline; it becomes a shape
      // frame, with a rectangle when no preset type is known.
      if (!made && p && (p->preset || p->custom)) {
        made = ShapeFrame(b, node, box, type > 0 ? type : kAutoShapeRectangle);
        if (made) TextToFrame(b, static_cast<DmlSpNode*>(node), made, q);
      }
    } else if (node->kind == 2) {
      made = DocxBuildPictureFrame(b, node, box, 0);
    } else {
      DmlShapeProps* p = node->GetShapeProps();
      int32_t type = p ? p->GetPresetType() : -1;
      // Nodes of kind 4 are drawn only with a type from 32 to 40; others leave made null and are
      // passed over.
      if (IsConnectorType(type)) made = ShapeFrame(b, node, box, type);
    }
    if (!made) continue;
    DocFrameList* children = container ? container->ChildList() : nullptr;
    // A shape that can't go into the container, because there is none or it doesn't take it, is
    // anchored in the body by itself.
    if (children && children->InsertSorted(made, kNoOrderKey)) continue;
    DocxAnchorFrame(b, made);
  }
  return 1;
}
