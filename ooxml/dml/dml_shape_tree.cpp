/*
 * Builds a tree of shape nodes from DrawingML elements and converts its coordinates from EMU to
 * twips. A new node becomes the context's handler, so it receives its own children and hands them
 * on to objects for properties, style, text or graphic data; groups collect further nodes the same
 * way. Handlers that read nested content themselves use stateB to know which element they are
 * inside. ApplyTransform belongs after reading: it maps values through the enclosing groups in EMU
 * and only then converts them.
 */
#include "ooxml/dml/dml_shape_tree.h"

#include <cstdlib>

#include "ooxml/dml/dml_table.h"
#include "runtime/base/numbers.h"

namespace {

// An inch is 914400 EMU or 1440 twips, so 12700 EMU are 20 twips. NaN and results outside the
// int32_t range give 0, since casting them would be undefined.
int32_t Twips(double emu) {
  double t = MulDivBiasD(emu, 1440, 914400);
  if (!(t == t) || t > 2147483647.0 || t < -2147483648.0) return 0;
  return int32_t(t);
}

int32_t Clamp32(double v) {
  if (!(v == v)) return 0;
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483647.0) return -2147483647;
  return int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

// A missing attribute reads as 0, not as the -1 that marks a value not given, so an off element
// without x still counts as a position.
int32_t Atol(const char* v) { return v ? int32_t(std::strtol(v, nullptr, 10)) : 0; }

// An absent flip attribute keeps 255, which sets it apart from an explicit false. Rotation is
// written in 60000ths of a degree: 5400000 becomes 90, and fractions of a degree are dropped.
void ReadXfrmAttributes(XmlHandlerContext* c, DmlXfrmValues* x) {
  if (DmlAttr(c, "flipH")) x->flipH = uint8_t(DmlAttrBool(c, "flipH"));
  if (DmlAttr(c, "flipV")) x->flipV = uint8_t(DmlAttrBool(c, "flipV"));
  x->rotation = DmlAttrInt(c, "rot") / 60000;
}

void ReadXfrmChild(XmlHandlerContext* c, DmlXfrmValues* x) {
  const char* n = DmlName(c);
  if (DmlIs(n, "off")) x->offX = Atol(DmlAttr(c, "x")), x->offY = Atol(DmlAttr(c, "y"));
  else if (DmlIs(n, "ext")) x->extCx = Atol(DmlAttr(c, "cx")), x->extCy = Atol(DmlAttr(c, "cy"));
  else if (DmlIs(n, "chOff")) x->chOffX = Atol(DmlAttr(c, "x")), x->chOffY = Atol(DmlAttr(c, "y"));
  else if (DmlIs(n, "chExt")) x->chExtCx = Atol(DmlAttr(c, "cx")), x->chExtCy = Atol(DmlAttr(c, "cy"));
  c->stateB = 0;
  c->flags |= XmlFlagSkip;
}

void ToTwips(DmlXfrmValues* x) {
  // -1 means not given and must survive the conversion, because InheritsPosition tests for it.
  for (int32_t* v : {&x->extCx, &x->extCy, &x->offX, &x->offY, &x->chExtCx, &x->chExtCy, &x->chOffX, &x->chOffY})
    if (*v != -1) *v = Twips(*v);
}

// Maps P from the child space of a group with values Q into the group's
// parent space, in EMU. A child extent of 0 or not given maps one to one.
void MapThrough(DmlXfrmValues* p, const DmlXfrmValues* q) {
  // With chOffX 50, chExtCx 100, offX 10 and extCx 200 the scale is 2: a child at x 70 and 30 wide
  // lands at (70 - 50) * 2 + 10 = 50 and is 60 wide.
  double sx = q->chExtCx > 0 && q->extCx != -1 ? double(q->extCx) / q->chExtCx : 1.0;
  double sy = q->chExtCy > 0 && q->extCy != -1 ? double(q->extCy) / q->chExtCy : 1.0;
  double chx = q->chOffX == -1 ? 0 : q->chOffX, chy = q->chOffY == -1 ? 0 : q->chOffY;
  // A value is mapped only if it is given on both sides. The node's own chOff and chExt stay as
  // they are, since they describe the space of its members.
  if (q->offX != -1 && p->offX != -1) p->offX = Clamp32((p->offX - chx) * sx + q->offX);
  if (q->extCx != -1 && p->extCx != -1) p->extCx = Clamp32(p->extCx * sx);
  if (q->offY != -1 && p->offY != -1) p->offY = Clamp32((p->offY - chy) * sy + q->offY);
  if (q->extCy != -1 && p->extCy != -1) p->extCy = Clamp32(p->extCy * sy);
}

// Maps a node and everything below it through q.
void MapSubtree(DmlShapeNode* node, const DmlXfrmValues* q) {
  if (DmlXfrmValues* x = node->Xfrm()) MapThrough(x, q);
  if (node->kind == 5)
    for (DmlShapeNode* m : static_cast<DmlGrpSpNode*>(node)->members.items) MapSubtree(m, q);
}

void TwipsSubtree(DmlShapeNode* node) {
  if (DmlXfrmValues* x = node->Xfrm()) ToTwips(x);
  if (node->kind == 5)
    for (DmlShapeNode* m : static_cast<DmlGrpSpNode*>(node)->members.items) TwipsSubtree(m);
}

// Brings every descendant of a group into the group's parent space: each
// nested group first resolves its own members, then the group maps them.
void ComposeGroup(DmlGrpSpNode* g) {
  // The inner group has to go first: its members are mapped with its offset and extent as read,
  // which MapSubtree then changes. A leaf 10 wide in a group of scale 2 inside one of scale 3
  // becomes 20, then 60.
  const DmlXfrmValues* q = g->Xfrm();
  for (DmlShapeNode* m : g->members.items) {
    if (m->kind == 5) ComposeGroup(static_cast<DmlGrpSpNode*>(m));
    if (q) MapSubtree(m, q);
  }
}

}  // namespace

DmlGraphicData::~DmlGraphicData() { delete table; }

// Returns the table position plus one: body is 1, ctrTitle 4, subTitle 14, title 16.
// DmlSpNode::MatchesPlaceholder compares against these numbers, so the order of the table must not
// change.
int32_t DmlPlaceholderTypeFromName(const char* n) {
  static const char* const kTypes[16] = {"body", "chart", "clipArt", "ctrTitle", "dgm", "dt", "ftr", "hdr",
                                         "media", "obj", "pic", "sldImg", "sldNum", "subTitle", "tbl", "title"};
  if (n)
    for (int32_t i = 0; i < 16; i++)
      if (DmlIs(n, kTypes[i])) return i + 1;
  return 0;
}

DmlShapeProps::~DmlShapeProps() {
  delete custom;
  delete effects;
  delete fill;
  delete line;
  delete preset;
}

// stateB says where the element lies: 10 or 11 inside an effect container, 23 inside xfrm, 25
// inside prstGeom, otherwise directly below the properties.
int DmlShapeProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (c->stateB == 10 || c->stateB == 11) {
    if (effects) effects->AddEffect(c);
    if (c->handler == this) c->handler = effects;
    return 1;
  }
  if (c->stateB == 23) {
    ReadXfrmChild(c, &x);
    return 1;
  }
  if (c->stateB == 25) {
    if (preset) c->handler = preset;
    else c->flags |= XmlFlagSkip;
    return 1;
  }
  if (DmlIs(n, "blipFill") || DmlIs(n, "gradFill") || DmlIs(n, "noFill") || DmlIs(n, "pattFill") ||
      DmlIs(n, "solidFill") || DmlIs(n, "grpFill")) {
    DmlFill* f = DmlParseFill(owner, c);
    DmlReplace(fill, f);
    if (DmlIs(n, "noFill")) noFill = 1;
    if (!f) c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "effectLst") || DmlIs(n, "effectDag")) {
    if (!effects) effects = new DmlEffectContainer(owner);
    c->handler = effects;
    c->stateB = n[6] == 'L' ? 10 : 11;
  } else if (DmlIs(n, "ln")) {
    if (!line) line = DmlParseLine(owner, c);
    else c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "custGeom")) {
    // This is a copy, so the geometry sees the offset and extent only if xfrm came before
    // custGeom, otherwise -1. A later conversion of x to twips does not reach it.
    xfrmRef = {x.offX, x.offY, x.extCx, x.extCy};
    auto* g = new DmlCustomGeometry(this, &xfrmRef);
    DmlReplace(custom, g);
    c->handler = g;
    c->flags |= XmlFlagWantEnd;
    c->stateB = 0;
  } else if (DmlIs(n, "xfrm")) {
    ReadXfrmAttributes(c, &x);
    c->stateB = 23;
  } else if (DmlIs(n, "prstGeom")) {
    const char* p = DmlAttr(c, "prst");
    if (p) {
      DmlReplace(preset, new DmlPresetGeometry(owner, DmlPresetTypeOfName(p)));
      preset->knownName = DmlPresetNameKnown(p) ? 1 : 0;
      c->stateB = 25;
    } else {
      c->flags |= XmlFlagSkip;
    }
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlShapeStyle::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  int32_t kind = DmlIs(n, "fillRef") ? 0 : DmlIs(n, "effectRef") ? 1 : DmlIs(n, "lnRef") ? 2 : DmlIs(n, "fontRef") ? 3 : -1;
  if (kind < 0) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  auto* r = new DmlStyleRef(kind, owner);
  if (kind == 3) {
    if (const char* v = DmlAttr(c, "idx")) r->idxText = v;
  } else if (DmlAttr(c, "idx")) {
    r->idx = DmlAttrInt(c, "idx");
  }
  // Read before Add, so that r itself is not needed once the list has taken or refused it.
  DmlSolidFill* holder = r->holder;
  if (refs.Add(r)) {
    c->handler = holder;
    c->stateB = 0;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlTextBody::~DmlTextBody() {
  delete listStyle;
  delete bodyProps;
}

int DmlTextBody::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "bodyPr")) {
    DmlBodyProps* b = DmlParseBodyProps(owner, c);
    DmlReplace(bodyProps, b);
    if (c->element.attributes && c->element.attributes[0]) c->handler = b;
    else c->flags |= XmlFlagSkip;
    c->stateB = 0;
  } else if (DmlIs(n, "lstStyle")) {
    auto* l = new DmlListStyle(owner);
    DmlReplace(listStyle, l);
    c->handler = l;
  } else if (DmlIs(n, "p")) {
    auto* p = new DmlParagraph(owner);
    if (paragraphs.Add(p)) c->handler = p;
    else c->flags |= XmlFlagSkip;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlPlaceholder::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // Returning without the skip flag lets the ph element inside nvPr arrive here.
  if (DmlIs(n, "nvPr")) return 1;
  if (DmlIs(n, "cNvPr")) hidden = uint8_t(DmlAttrBool(c, "hidden", 0));
  if (DmlIs(n, "ph")) {
    if (DmlAttr(c, "idx")) index = DmlAttrInt(c, "idx");
    if (const char* o = DmlAttr(c, "orient")) orientation = DmlIs(o, "horz") ? 0 : 1;
    if (const char* s = DmlAttr(c, "sz")) {
      if (DmlIs(s, "full")) size = 1;
      else if (DmlIs(s, "half")) size = 2;
      else if (DmlIs(s, "quarter")) size = 3;
    }
    if (const char* t = DmlAttr(c, "type")) type = DmlPlaceholderTypeFromName(t);
    // This object is also made for shapes that are no placeholder; only a ph element makes
    // IsPlaceholder true.
    present = 1;
  }
  c->flags |= XmlFlagSkip;
  return 1;
}

DmlShapeNode::~DmlShapeNode() {
  delete placeholder;
  delete style;
  delete props;
}

void DmlShapeNode::GetTransform(int32_t offset[2], int32_t size[2]) {
  DmlXfrmValues* x = Xfrm();
  offset[0] = x ? x->offX : 0, offset[1] = x ? x->offY : 0;
  size[0] = x ? x->extCx : 0, size[1] = x ? x->extCy : 0;
}

// The parent's values must still be in EMU here, so a parent is converted after its children.
// Returns 0 when the node has no transform.
int DmlShapeNode::ApplyTransform(DmlShapeNode* parent) {
  DmlXfrmValues* x = Xfrm();
  if (!x) return 0;
  if (parent && parent->Xfrm()) MapThrough(x, parent->Xfrm());
  ToTwips(x);
  return 1;
}

// The order matters: members are composed with this group's values as read, mapped through the
// parent and converted, and only then does the group change its own values. The call covers the
// whole subtree, so a further call on a member would convert it twice.
int DmlGrpSpNode::ApplyTransform(DmlShapeNode* parent) {
  // Each nested group's transform is composed with its parents'.
  ComposeGroup(this);
  if (parent && parent->Xfrm())
    for (DmlShapeNode* m : members.items) MapSubtree(m, parent->Xfrm());
  for (DmlShapeNode* m : members.items) TwipsSubtree(m);
  DmlXfrmValues* x = Xfrm();
  if (!x) return 0;
  if (parent && parent->Xfrm()) MapThrough(x, parent->Xfrm());
  ToTwips(x);
  return 1;
}

int DmlShapeNode::InheritsPosition() {
  DmlXfrmValues* x = Xfrm();
  return x && x->offX == -1 && x->offY == -1 && IsPlaceholder();
}

int DmlShapeNode::GetOwnRect(int32_t* px, int32_t* py, int32_t* cx, int32_t* cy) {
  DmlXfrmValues* x = Xfrm();
  if (!x || InheritsPosition()) return 0;
  *px = x->offX, *py = x->offY, *cx = x->extCx, *cy = x->extCy;
  return 1;
}

int DmlShapeNode::GetPlaceholder(int32_t* t, int32_t* s, int32_t* i) {
  if (!IsPlaceholder()) return 0;
  *t = placeholder->type, *s = placeholder->size, *i = placeholder->index;
  return 1;
}

int DmlShapeNode::MatchesPlaceholder(int32_t t, int32_t s, int32_t i, int) {
  if (!IsPlaceholder()) return 0;
  return placeholder->type == t && placeholder->size == s && placeholder->index == i;
}

// Loosens the exact match; t, s and i are the wanted values. With flag set, a wanted ctrTitle (4)
// accepts a title (16), and a wanted subTitle (14) or body (1) accepts a body of any size and
// index. Date, footer and slide number (6, 7, 13) match by type alone, whatever flag says. What no
// rule accepts still has to agree in type, size and index.
int DmlSpNode::MatchesPlaceholder(int32_t t, int32_t s, int32_t i, int flag) {
  if (!IsPlaceholder()) return 0;
  int32_t nt = placeholder->type;
  if (t == 0 && flag && i > 0 && s >= 0 && nt == 1) return 1;
  if (t == 1 && flag && nt == 1) return 1;
  if (t == 4 && flag && nt == 16) return 1;
  if ((t == 6 || t == 7 || t == 13) && nt == t) return 1;
  if (t == 14 && ((flag && nt == 1) || (!flag && nt == 14))) return 1;
  return DmlShapeNode::MatchesPlaceholder(t, s, i, flag);
}

static bool CommonChild(DmlShapeNode* node, XmlHandlerContext* c, const char* n) {
  if (DmlIs(n, "nvSpPr") || DmlIs(n, "nvPicPr") || DmlIs(n, "nvGraphicFramePr")) {
    auto* p = new DmlPlaceholder(node->owner);
    DmlReplace(node->placeholder, p);
    c->handler = p;
  } else if (DmlIs(n, "spPr")) {
    auto* p = new DmlShapeProps(node->owner);
    DmlReplace(node->props, p);
    c->handler = p;
    // DmlShapeProps branches on stateB, so a value left from outside could be taken for one of its
    // own states.
    c->stateB = 0;
  } else if (DmlIs(n, "style")) {
    auto* s = new DmlShapeStyle(node->owner);
    DmlReplace(node->style, s);
    c->handler = s;
    c->stateB = 0;
  } else {
    return false;
  }
  return true;
}

int DmlSpNode::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (CommonChild(this, c, n)) return 1;
  // txSp is neither handled nor skipped, so a txBody inside it reaches this node too.
  if (DmlIs(n, "txBody")) {
    auto* t = new DmlTextBody(owner);
    DmlReplace(textBody, t);
    c->handler = t;
  } else if (!DmlIs(n, "txSp")) {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlPicNode::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (CommonChild(this, c, n) && !DmlIs(n, "nvGraphicFramePr") && !DmlIs(n, "nvSpPr")) return 1;
  if (DmlIs(n, "blipFill")) {
    DmlFill* f = DmlParseFill(owner, c);
    DmlReplace(picture, static_cast<DmlBlipFill*>(f));
  } else {
    // CommonChild may have made a placeholder object the handler for a name that a picture does
    // not take.
    c->handler = this;
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlCxnSpNode::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (c->stateB == 29) {
    if (DmlIs(n, "cNvCxnSpPr")) return 1;
    if (DmlIs(n, "cNvPr")) hidden = uint8_t(DmlAttrBool(c, "hidden", 0));
    if (DmlIs(n, "stCxn")) startId = DmlAttrInt(c, "id"), startIdx = DmlAttrInt(c, "idx");
    else if (DmlIs(n, "endCxn")) endId = DmlAttrInt(c, "id"), endIdx = DmlAttrInt(c, "idx");
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (DmlIs(n, "style") || DmlIs(n, "spPr")) return CommonChild(this, c, n);
  if (DmlIs(n, "nvCxnSpPr")) c->stateB = 29;
  else c->flags |= XmlFlagSkip;
  return 1;
}

int DmlGraphicFrameNode::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (c->stateB == 23) {
    ReadXfrmChild(c, &frame);
    return 1;
  }
  // Inside graphic nothing is skipped here: graphicData and unknown wrappers are passed through
  // until tbl, chart or oleObj is found.
  if (c->stateB == 37) {
    if (DmlIs(n, "graphicData")) {
      if (const char* u = DmlAttr(c, "uri")) uri = u;
    } else if (DmlIs(n, "tbl")) {
      auto* d = new DmlGraphicData(owner, 2);
      d->table = new DmlTable(owner);
      DmlReplace(data, d);
      c->handler = d->table;
      c->stateB = 0;
    } else if (DmlIs(n, "chart")) {
      auto* d = new DmlGraphicData(owner, 1);
      for (const char** a = c->element.attributes; a && a[0] && a[1]; a += 2)
        if (DmlIs(XmlLocalName(a[0]), "id")) d->relId = a[1];
      DmlReplace(data, d);
      c->handler = d;
      c->stateB = 0;
    } else if (DmlIs(n, "oleObj")) {
      auto* d = new DmlGraphicData(owner, 3);
      // Relationship ids are unique only within a part, so the part's name is kept next to relId.
      d->sourcePart = c->partName ? c->partName : "";
      for (const char** a = c->element.attributes; a && a[0] && a[1]; a += 2) {
        if (DmlIs(a[0], "r:id")) d->relId = a[1];
        else if (DmlIs(a[0], "name")) d->name = a[1];
        else if (DmlIs(a[0], "progId")) d->progId = a[1];
        else if (DmlIs(a[0], "spid")) d->spid = a[1];
        else if (DmlIs(a[0], "imgW")) d->imageWidth = Twips(std::strtod(a[1], nullptr));
        else if (DmlIs(a[0], "imgH")) d->imageHeight = Twips(std::strtod(a[1], nullptr));
      }
      d->showAsIcon = uint8_t(DmlAttrBool(c, "showAsIcon"));
      DmlReplace(data, d);
      c->handler = d;
      c->stateB = 0;
    }
    return 1;
  }
  if (DmlIs(n, "xfrm")) {
    ReadXfrmAttributes(c, &frame);
    c->stateB = 23;
  } else if (DmlIs(n, "graphic")) {
    c->stateB = 37;
  } else if (DmlIs(n, "nvGraphicFramePr")) {
    CommonChild(this, c, n);
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlShapeNode* DmlNewShapeNode(void* owner, XmlHandlerContext* c) {
  const char* n = DmlName(c);
  DmlShapeNode* node = nullptr;
  if (DmlIs(n, "sp")) {
    auto* sp = new DmlSpNode(owner);
    sp->useBgFill = uint8_t(DmlAttrBool(c, "useBgFill"));
    node = sp;
  } else if (DmlIs(n, "pic")) {
    node = new DmlPicNode(owner);
  } else if (DmlIs(n, "graphicFrame")) {
    node = new DmlGraphicFrameNode(owner);
  } else if (DmlIs(n, "cxnSp")) {
    node = new DmlCxnSpNode(owner);
  } else if (DmlIs(n, "grpSp")) {
    node = new DmlGrpSpNode(owner);
  } else {
    return nullptr;
  }
  c->handler = node;
  // Frame and connector nodes branch on stateB, so a new node has to start from 0.
  c->stateB = 0;
  return node;
}

int DmlGrpSpNode::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "grpSpPr")) {
    auto* p = new DmlShapeProps(owner);
    DmlReplace(props, p);
    c->handler = p;
    c->stateB = 0;
    return 1;
  }
  if (DmlIs(n, "nvGrpSpPr")) {
    // Only its hidden flag is read: a group holds no placeholder.
    auto* p = new DmlPlaceholder(owner);
    DmlReplace(placeholder, p);
    c->handler = p;
    return 1;
  }
  DmlShapeNode* node = DmlNewShapeNode(owner, c);
  if (!node) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  // DmlNewShapeNode has already made the node the handler, so a refused one has to be taken out of
  // the context again.
  if (!members.Add(node)) {
    c->handler = this;
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// Elements that make no node are not skipped, so shapes deeper down are still found. A group
// becomes the handler itself, so the shapes in it go to its members and not to nodes.
int DmlShapeTreeReader::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  DmlShapeNode* node = DmlNewShapeNode(owner, c);
  if (node && !nodes.Add(node)) {
    c->handler = this;
    c->flags |= XmlFlagSkip;
  }
  return 1;
}
