/*
 * Reads a master, or a slide together with its layout, into DrawingML nodes and hands them to the
 * shape builder. PptxSlideLoad finds the package entry and runs one PptxSlideHandler over the
 * parts. For a slide that means the layout first and the slide second, so nodes, background and
 * flags from both passes gather in the same handler. The handler writes colour maps, text styles
 * and placeholders to the entry, which therefore has to be set before parsing starts. Only after a
 * successful parse are the background and the shapes converted.
 */
#include "slides/pptx/pptx_slide.h"

#include "ooxml/dml/dml_fill.h"
#include "ooxml/walks/part_walks.h"
#include "slides/pptx/pptx_convert.h"

namespace {

// Routing states of the slide part handler.
enum : uint32_t { kStateTop = 0, kStateCommonSlide = 1, kStateColourOverride = 2 };

// The background of a part: its own fill (bgPr) or a style reference (bgRef).
class BackgroundHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override {
    c->handler = this;
    const char* n = DmlName(c);
    if (DmlIs(n, "bgPr")) {
      inProps = true;
    } else if (DmlIs(n, "bgRef")) {
      // The reference's holder becomes the handler for the child elements. A missing idx is kept
      // as -1.
      auto* r = new DmlStyleRef(0, nullptr);
      r->idx = DmlAttrInt(c, "idx", -1);
      DmlReplace(ref, r);
      c->handler = r->holder;
      c->stateB = 0;
    } else if (inProps) {
      DmlFill* f = DmlParseFill(nullptr, c);
      if (f) {
        DmlReplace(fill, f);
      } else if (DmlIs(n, "noFill")) {
        // Reached only when DmlParseFill returned null. The flag makes ConvertBackground stop
        // before it looks at fill or ref.
        noFill = true;
        c->flags |= XmlFlagSkip;
      } else {
        c->flags |= XmlFlagSkip;
      }
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  ~BackgroundHandler() override {
    delete fill;
    delete ref;
  }
  DmlFill* fill = nullptr;
  DmlStyleRef* ref = nullptr;
  bool inProps = false, noFill = false;
};

}  // namespace

class PptxSlideHandler : public XmlElementHandler {
 public:
  explicit PptxSlideHandler(PptxSlide* slide) : slide_(slide) {}
  ~PptxSlideHandler() override {
    delete background;
    ReleaseNodes();
  }
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // Deletes the collected nodes, except those kept as placeholders.
  void ReleaseNodes();
  void CollectPlaceholders(PptxSlideEntry* entry);

  // A slide's bg takes the place of its layout's, and the layout's stands when the slide has none.
  BackgroundHandler* background = nullptr;
  bool sawTree = false;
  std::vector<PptxNodeItem> nodes;
  DmlShapeNode* treeProps = nullptr;

 private:
  int StartTreeChild(XmlHandlerContext* c);
  PptxSlide* slide_;
};

namespace {
constexpr uint32_t kStateTree = 3;
}

// Reads the slide's entry to tell which nodes it owns, so the entry must still be alive when the
// handler is destroyed with nodes in its list.
void PptxSlideHandler::ReleaseNodes() {
  PptxSlideEntry* a = slide_->entry;
  for (const PptxNodeItem& item : nodes)
    if (!(a && a->HoldsPlaceholder(item.node))) delete item.node;
  nodes.clear();
}

void PptxSlideHandler::CollectPlaceholders(PptxSlideEntry* entry) {
  if (!entry) return;
  // The nodes stay in the builder's list; the entry now owns these.
  std::vector<DmlShapeNode*> keep;
  for (const PptxNodeItem& item : nodes)
    if (item.node->IsPlaceholder()) keep.push_back(item.node);
  // Deletes only those earlier placeholders that are not listed again: with old {A, B} and keep
  // {B, C}, A is deleted and B lives on.
  std::vector<DmlShapeNode*> old;
  old.swap(entry->placeholders);
  for (DmlShapeNode* n : old) {
    bool stillListed = false;
    for (DmlShapeNode* k : keep) stillListed = stillListed || k == n;
    if (!stillListed) delete n;
  }
  entry->placeholders = keep;
}

int PptxSlideHandler::StartTreeChild(XmlHandlerContext* c) {
  c->handler = this;
  // The cap counts layout and slide nodes together, as the list is not cleared between the two
  // passes.
  if (int32_t(nodes.size()) >= kDmlListCap) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  DmlShapeNode* node = DmlNewShapeNode(this, c);
  if (!node) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  // The origin is recorded now because layoutPass is back at 0 by the time the shapes are built.
  nodes.push_back(PptxNodeItem{node, slide_->layoutPass, c->partName ? c->partName : ""});
  return 1;
}

int PptxSlideHandler::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  PptxSlideEntry* entry = slide_->entry;
  if (c->stateA == kStateTree) return StartTreeChild(c);
  // A layout's override is written to the same entry map; the slide is parsed later, so its own
  // mapping has the last word.
  if (c->stateA == kStateColourOverride) {
    PptxSlideEntry* m = slide_->master;
    if (DmlIs(n, "masterClrMapping")) {
      if (m && m->theme.theme && entry) entry->colourMap = m->theme.theme->scheme->map;
    } else if (DmlIs(n, "overrideClrMapping")) {
      if (entry) ThemeColourScheme::SetSlots(&entry->colourMap, c->element.attributes);
    }
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (c->stateA == kStateCommonSlide) {
    if (DmlIs(n, "bg")) {
      auto* b = new BackgroundHandler;
      DmlReplace(background, b);
      c->handler = b;
    } else if (DmlIs(n, "spTree")) {
      sawTree = true;
      c->stateA = kStateTree;
      c->flags |= XmlFlagWantEnd;
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  if (DmlIs(n, "sldMaster")) {
    c->flags |= XmlFlagWantEnd;
  } else if (DmlIs(n, "sld") || DmlIs(n, "sldLayout")) {
    // The first two flags come from the slide alone. showMasterSp is written only where the
    // attribute is present: a layout's 0 survives a slide without it, while a slide's 1 replaces
    // it.
    if (DmlIs(n, "sld")) {
      slide_->show = uint8_t(DmlAttrBool(c, "show", 1));
      slide_->showMasterPhAnim = uint8_t(DmlAttrBool(c, "showMasterPhAnim", 1));
    }
    // The slide's own value wins over its layout's.
    if (DmlAttr(c, "showMasterSp") && (DmlIs(n, "sld") || slide_->layoutPass))
      slide_->showMasterSp = uint8_t(DmlAttrBool(c, "showMasterSp", 1));
  } else if (DmlIs(n, "clrMap") && slide_->isMaster) {
    // Changes the map inside the theme itself, so the theme part has to be parsed before the
    // master part.
    DmlTheme* t = entry ? entry->theme.theme : nullptr;
    if (t) ThemeColourScheme::SetSlots(&t->scheme->map, c->element.attributes);
    c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "txStyles") && slide_->isMaster && entry) {
    auto* t = new DmlTextStylesHandler(nullptr);
    DmlReplace(entry->textStyles, t);
    c->handler = t;
    c->stateB = 0;
  } else if (DmlIs(n, "hf") && slide_->isMaster && entry) {
    // An attribute left out counts as 1; without an hf element the entry's flags stay as they
    // were.
    entry->showDate = uint8_t(DmlAttrBool(c, "dt", 1));
    entry->showFooter = uint8_t(DmlAttrBool(c, "ftr", 1));
    entry->showHeader = uint8_t(DmlAttrBool(c, "hdr", 1));
    entry->showSlideNumber = uint8_t(DmlAttrBool(c, "sldNum", 1));
    c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "clrMapOvr") && !slide_->isMaster) {
    c->stateA = kStateColourOverride;
  } else if (DmlIs(n, "cSld")) {
    c->stateA = kStateCommonSlide;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int PptxSlideHandler::EndElement(XmlHandlerContext* c) {
  if (DmlIs(DmlName(c), "spTree"))
    for (const PptxNodeItem& item : nodes)
      if (!item.node->converted) {
        // The list still holds the layout's nodes when the slide's tree ends; the converted mark
        // keeps them from being transformed twice.
        item.node->ApplyTransform(nullptr);
        item.node->converted = 1;
      }
  return 1;
}

PptxSlide::PptxSlide(PptxDocument* doc) : document(doc) { partHandler = new PptxSlideHandler(this); }

PptxSlide::~PptxSlide() { delete partHandler; }

DmlTheme* PptxSlide::Theme() const {
  PptxSlideEntry* m = MasterEntry();
  return m ? m->theme.theme : nullptr;
}

// A master resolves through its theme's map, a slide through its entry's copy, which clrMapOvr may
// have changed. Null when the theme is needed but absent.
const ThemeColourMap* PptxSlide::Map() const {
  if (isMaster || !entry) {
    DmlTheme* t = Theme();
    return t ? &t->scheme->map : nullptr;
  }
  return &entry->colourMap;
}

const ThemeColourScheme* PptxSlide::Scheme() const {
  DmlTheme* t = Theme();
  return t ? t->scheme : nullptr;
}

namespace {

// An explicit noFill wins, then the part's own fill, then the style reference. If none gives a
// fill, SetBackground is not called.
void ConvertBackground(PptxSlide* slide, BackgroundHandler* bg) {
  if (!bg || bg->noFill) return;
  QbFill* fill = nullptr;
  if (bg->fill) {
    fill = PptxMakeFill(bg->fill, nullptr, slide, true);
  } else if (bg->ref) {
    DmlFill* style = PptxStyleFill(slide->Theme(), bg->ref->idx);
    if (style) fill = PptxMakeFill(style, bg->ref, slide, true);
  }
  if (fill) slide->SetBackground(fill);
}

}  // namespace

bool PptxSlideLoad(PptxSlide* slide, const char* relId) {
  PptxDocument* doc = slide->document;
  PptxSlideHandler* h = slide->partHandler;
  int parsed = 0;
  // A global, so each load points it at its own document before any part is parsed.
  g_DmlPicturePackage = &doc->package;
  if (slide->isMaster) {
    slide->entry = doc->EntryByRelId(0, relId);
    if (!slide->entry) return false;
    DmlThemeHolder* holder = &slide->entry->theme;
    DmlThemeParsePart(&doc->package, holder, relId);
    OoxmlPart* part = nullptr;
    (void)part;
    slide->partName = nullptr;
    parsed = PptxParseSlideMasterById(&doc->package, h, relId);
    if (parsed && h->sawTree) h->CollectPlaceholders(slide->entry);
  } else {
    slide->entry = doc->EntryByRelId(1, relId);
    if (!slide->entry) return false;
    slide->master = doc->EntryById(0, slide->entry->masterId);
    // Copied before both passes so that overrides land on top of it. Being a copy, it does not
    // follow later changes to the master's map, so the master is loaded first.
    if (slide->master && slide->master->theme.theme)
      slide->entry->colourMap = slide->master->theme.theme->scheme->map;
    slide->layoutPass = 1;
    // Placeholders are collected between the passes, so the entry gets the layout's and not the
    // slide's own. A layout that fails to parse does not fail the load.
    if (PptxParseLayoutOfSlide(&doc->package, h, relId)) h->CollectPlaceholders(slide->entry);
    slide->layoutPass = 0;
    parsed = PptxParseSlideById(&doc->package, h, relId);
  }
  if (!parsed) return false;
  ConvertBackground(slide, h->background);
  // True if either pass met an spTree, so a slide without one still gets its layout's shapes.
  if (h->sawTree) PptxBuildShapes(slide, h->nodes);
  return true;
}
