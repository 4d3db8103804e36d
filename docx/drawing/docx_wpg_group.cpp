// A group of word-processing shapes: its members read while the group is
// parsed (a shape's text box by the body handler, as a single shape's), and
// their boxes mapped from the group's child space into the drawing's
// extent, nested groups through their own spaces, when it ends.
#include "docx/drawing/docx_wpg_group.h"

#include <cstring>
#include <vector>

#include "docx/drawing/docx_dml_shapes.h"
#include "docx/drawing/docx_drawing.h"
#include "docx/drawing/docx_drawing_record.h"
#include "docx/drawing/docx_wps_shape.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/dml/dml_fill.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/xml/xml_handler.h"
#include "richtext/tree/doc_frame.h"

namespace {

// The state of a group's own children.
constexpr uint32_t kStateWpgGroup = 64;
// Members of one group read; later ones are passed over.
constexpr size_t kMostMembers = 4096;

}  // namespace

class DocxWpgGroup : public XmlElementHandler {
 public:
  DocxWpgGroup(DocxBodyHandler* body, int depth) : XmlElementHandler(body), body(body), depth(depth) {}
  ~DocxWpgGroup() override {
    for (Member& m : members) {
      DocxWpsShapeDelete(m.shape);
      delete m.picture;
      delete m.group;
    }
    delete props;
  }
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  struct Member {
    DocxWpsShape* shape = nullptr;    // owned
    DmlShapeNode* picture = nullptr;  // owned
    DocxWpgGroup* group = nullptr;    // owned
  };
  // The members' frames into the container, this group's child space
  // mapped onto box (twips, relative to the container).
  void Build(DocFrame* container, const EngineRect& box);
  // The group's transform in its parent's child space (EMU), or null.
  const DmlXfrmValues* Xfrm() const { return props ? &props->x : nullptr; }

  DocxBodyHandler* body;
  int depth;
  DmlShapeProps* props = nullptr;  // wpg:grpSpPr, owned
  std::vector<Member> members;
};

int DocxWpgGroup::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (c->stateB != kStateWpgGroup) {
    c->flags |= XmlFlagSkip;
    return 1;
  }
  const char* n = XmlLocalName(c->element.name);
  void* package = body ? body->package : nullptr;
  if (std::strcmp(n, "grpSpPr") == 0 && !props) {
    props = new DmlShapeProps(package);
    c->handler = props;
    c->stateB = 0;
    return 1;
  }
  const bool room = members.size() < kMostMembers;
  if (room && std::strcmp(n, "wsp") == 0) {
    if (DocxWpsShape* shape = DocxWpsMemberStart(body, c)) {
      members.push_back(Member{shape, nullptr, nullptr});
      return 1;
    }
  } else if (room && std::strcmp(n, "pic") == 0) {
    if (DmlShapeNode* picture = DmlNewShapeNode(package, c)) {
      members.push_back(Member{nullptr, picture, nullptr});
      return 1;
    }
  } else if (room && std::strcmp(n, "grpSp") == 0 && depth + 1 < DocxMostGroupDepth) {
    auto* group = new DocxWpgGroup(body, depth + 1);
    members.push_back(Member{nullptr, nullptr, group});
    c->handler = group;
    c->stateB = kStateWpgGroup;
    return 1;
  }
  c->handler = this;
  c->flags |= XmlFlagSkip;
  return 1;
}

int DocxWpgGroup::EndElement(XmlHandlerContext* c) {
  (void)c;
  return 1;
}

namespace {

// Maps a member's offset and extent (EMU in the group's child space) onto
// the group's box: the child space's origin and extent (chOff, chExt) stand
// for the box; a space of no extent maps one to one in twips.
EngineRect MapMember(const DmlXfrmValues* group, const EngineRect& box, const DmlXfrmValues* x) {
  if (!x) return DocxClampBox(box.left, box.top, box.left, box.top);
  const double ox = group && group->chOffX != -1 ? group->chOffX : 0;
  const double oy = group && group->chOffY != -1 ? group->chOffY : 0;
  const double sx = group && group->chExtCx > 0 ? double(box.right - box.left) / group->chExtCx : 1.0 / 635;
  const double sy = group && group->chExtCy > 0 ? double(box.bottom - box.top) / group->chExtCy : 1.0 / 635;
  const double left = box.left + ((x->offX == -1 ? 0 : x->offX) - ox) * sx;
  const double top = box.top + ((x->offY == -1 ? 0 : x->offY) - oy) * sy;
  const double w = x->extCx > 0 ? x->extCx * sx : 0, h = x->extCy > 0 ? x->extCy * sy : 0;
  auto bounded = [](double v) { return int64_t(v < -kDocxMostFrameOffset ? -kDocxMostFrameOffset : v > kDocxMostFrameOffset ? kDocxMostFrameOffset : v); };
  return DocxClampBox(bounded(left), bounded(top), bounded(left + w), bounded(top + h));
}

}  // namespace

void DocxWpgGroup::Build(DocFrame* container, const EngineRect& box) {
  DocFrameList* children = container ? container->ChildList() : nullptr;
  for (Member& m : members) {
    if (m.group) {
      m.group->Build(container, MapMember(Xfrm(), box, m.group->Xfrm()));
      continue;
    }
    DocFrame* made = nullptr;
    if (m.shape) {
      made = DocxWpsMemberFrame(body, m.shape, MapMember(Xfrm(), box, DocxWpsMemberXfrm(m.shape)));
    } else if (m.picture) {
      made = DocxBuildPictureFrame(body, m.picture, MapMember(Xfrm(), box, m.picture->Xfrm()), 0);
    }
    if (!made) continue;
    if (children && children->InsertSorted(made, kNoOrderKey)) continue;
    DocxAnchorFrame(body, made);
  }
}

DocxWpgGroup* DocxWpgGroupStart(DocxBodyHandler* body, XmlHandlerContext* c) {
  if (!body || !DocxPlacementOf(body)) return nullptr;
  auto* group = new DocxWpgGroup(body, 0);
  c->handler = group;
  c->stateB = kStateWpgGroup;
  c->flags |= XmlFlagWantEnd;
  return group;
}

XmlElementHandler* DocxWpgAsHandler(DocxWpgGroup* group) { return group; }

void DocxWpgGroupDelete(DocxWpgGroup* group) { delete group; }

void DocxWpgGroupEnd(DocxBodyHandler* b, DocxWpgGroup* group) {
  DocxDrawingPlacement* place = DocxPlacementOf(b);
  if (!group || !place) {
    delete group;
    return;
  }
  // The drawing's extent holds the group's child space.
  const EngineRect box = DocxClampBox(0, 0, place->extentWidth, place->extentHeight);
  if (DocFrame* container = DocxOpenDrawingContainer(b, box)) group->Build(container, box);
  delete group;
}
