#pragma once
// The DrawingML shape tree: sp, pic, graphicFrame, cxnSp and grpSp nodes
// with their shape properties, style references, text bodies and
// placeholders, and the conversion of their coordinates from EMU to twips
// through the enclosing groups.
#include <cstdint>
#include <string>

#include "ooxml/dml/dml_body.h"
#include "ooxml/dml/dml_geometry.h"

class DmlTable;

// The eight transform values of a node, EMU until converted; -1 not given.
struct DmlXfrmValues {
  int32_t extCx = -1, extCy = -1, offX = -1, offY = -1;
  int32_t chExtCx = -1, chExtCy = -1, chOffX = -1, chOffY = -1;
  int32_t rotation = 0;
  uint8_t flipH = 255, flipV = 255;
};

class DmlShapeProps : public XmlElementHandler {
 public:
  explicit DmlShapeProps(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlShapeProps() override;
  int32_t GetPresetType() const { return preset ? preset->type : -1; }

  DmlCustomGeometry* custom = nullptr;
  DmlEffectContainer* effects = nullptr;
  DmlFill* fill = nullptr;
  DmlLine* line = nullptr;
  DmlPresetGeometry* preset = nullptr;
  DmlXfrmValues x;
  DmlXfrmRef xfrmRef;  // the values the custom geometry's text rectangle reads
  uint8_t noFill = 0;
};

class DmlStyleRef : public EngineHeapObject {
 public:
  DmlStyleRef(int32_t kind, void* owner) : kind(kind), holder(new DmlSolidFill(owner)) {}
  virtual ~DmlStyleRef() { delete holder; }
  DmlStyleRef(const DmlStyleRef&) = delete;
  DmlStyleRef& operator=(const DmlStyleRef&) = delete;
  int32_t kind;  // 0 fillRef, 1 effectRef, 2 lnRef, 3 fontRef
  DmlSolidFill* holder;
  int32_t idx = -1;
  std::string idxText;
};

class DmlShapeStyle : public XmlElementHandler {
 public:
  explicit DmlShapeStyle(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlList<DmlStyleRef> refs;
};

class DmlTextBody : public XmlElementHandler {
 public:
  explicit DmlTextBody(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTextBody() override;
  DmlListStyle* listStyle = nullptr;
  DmlBodyProps* bodyProps = nullptr;
  DmlList<DmlParagraph> paragraphs;
};

class DmlPlaceholder : public XmlElementHandler {
 public:
  explicit DmlPlaceholder(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  int32_t type = 0, size = 0, orientation = 0, index = -1;
  uint8_t present = 0;
  uint8_t hidden = 0;  // cNvPr hidden="1": the shape is not shown
};
int32_t DmlPlaceholderTypeFromName(const char* name);

class DmlGraphicData : public XmlElementHandler {
 public:
  DmlGraphicData(void* owner, int32_t kind) : XmlElementHandler(owner), kind(kind) {}
  int StartElement(XmlHandlerContext* c) override {
    c->handler = this;
    c->flags |= XmlFlagSkip;
    return 1;
  }
  int32_t kind;  // 1 chart, 2 table, 3 OLE object
  std::string relId, name, progId, spid, sourcePart;
  int32_t imageWidth = 0, imageHeight = 0;
  uint8_t showAsIcon = 0;
  DmlTable* table = nullptr;  // kind 2, owned
  ~DmlGraphicData() override;
};

class DmlShapeNode : public XmlElementHandler {
 public:
  DmlShapeNode(int32_t kind, void* owner) : XmlElementHandler(owner), kind(kind) {}
  virtual DmlShapeStyle* GetStyle() { return nullptr; }
  virtual DmlShapeProps* GetShapeProps() { return nullptr; }
  virtual DmlTextBody* GetTextBody() { return nullptr; }
  virtual DmlBlipFill* GetBlipFill() { return nullptr; }
  virtual void GetTransform(int32_t offset[2], int32_t size[2]);
  // Converts the node's values to twips; nested groups are composed.
  virtual int ApplyTransform(DmlShapeNode* parent);
  virtual int UsesBackgroundFill() { return 0; }
  virtual int GetOwnRect(int32_t* x, int32_t* y, int32_t* cx, int32_t* cy);
  virtual int IsPlaceholder() { return placeholder && placeholder->present; }
  // The non-visual properties mark the shape as not shown.
  bool IsHidden() const { return hidden || (placeholder && placeholder->hidden); }
  virtual int InheritsPosition();
  virtual int MatchesPlaceholder(int32_t type, int32_t size, int32_t index, int flag);
  virtual int GetPlaceholder(int32_t* type, int32_t* size, int32_t* index);
  // The values ApplyTransform converts: the shape properties' or a frame's own.
  virtual DmlXfrmValues* Xfrm() { return GetShapeProps() ? &GetShapeProps()->x : nullptr; }
  ~DmlShapeNode() override;

  int32_t kind;  // 1 sp, 2 pic, 3 graphicFrame, 4 cxnSp, 5 grpSp
  uint8_t reusable = 0, converted = 0;
  uint8_t hidden = 0;  // a connector's own cNvPr hidden flag
  DmlPlaceholder* placeholder = nullptr;
  DmlShapeStyle* style = nullptr;
  DmlShapeProps* props = nullptr;
};

class DmlSpNode : public DmlShapeNode {
 public:
  explicit DmlSpNode(void* owner) : DmlShapeNode(1, owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlSpNode() override { delete textBody; }
  DmlShapeStyle* GetStyle() override { return style; }
  DmlShapeProps* GetShapeProps() override { return props; }
  DmlTextBody* GetTextBody() override { return textBody; }
  int UsesBackgroundFill() override { return useBgFill; }
  int MatchesPlaceholder(int32_t type, int32_t size, int32_t index, int flag) override;
  uint8_t useBgFill = 0;
  DmlTextBody* textBody = nullptr;
};

class DmlPicNode : public DmlShapeNode {
 public:
  explicit DmlPicNode(void* owner) : DmlShapeNode(2, owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlPicNode() override { delete picture; }
  DmlShapeStyle* GetStyle() override { return style; }
  DmlShapeProps* GetShapeProps() override { return props; }
  DmlBlipFill* GetBlipFill() override { return picture; }
  DmlBlipFill* picture = nullptr;
};

class DmlGraphicFrameNode : public DmlShapeNode {
 public:
  explicit DmlGraphicFrameNode(void* owner) : DmlShapeNode(3, owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlGraphicFrameNode() override { delete data; }
  DmlXfrmValues* Xfrm() override { return &frame; }
  DmlGraphicData* data = nullptr;
  std::string uri;
  DmlXfrmValues frame;
};

class DmlCxnSpNode : public DmlShapeNode {
 public:
  explicit DmlCxnSpNode(void* owner) : DmlShapeNode(4, owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlShapeStyle* GetStyle() override { return style; }
  DmlShapeProps* GetShapeProps() override { return props; }
  int32_t startId = 0, startIdx = 0, endId = 0, endIdx = 0;
};

class DmlGrpSpNode : public DmlShapeNode {
 public:
  explicit DmlGrpSpNode(void* owner) : DmlShapeNode(5, owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlShapeProps* GetShapeProps() override { return props; }
  int ApplyTransform(DmlShapeNode* parent) override;
  DmlList<DmlShapeNode> members;
};

// A new node for a shape-tree element (sp, pic, graphicFrame, cxnSp,
// grpSp), made the handler of its children; null for other names.
DmlShapeNode* DmlNewShapeNode(void* owner, XmlHandlerContext* c);

// Reads any part's shape trees: every node element found below the root
// (spTree, wsDr anchors, drawings) becomes a top-level node.
class DmlShapeTreeReader : public XmlElementHandler {
 public:
  explicit DmlShapeTreeReader(void* owner = nullptr) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  DmlList<DmlShapeNode> nodes;
};
