// DrawingML on arbitrary bytes: the input parsed as a theme, as a shape
// tree and as a text body; every colour the objects hold is resolved
// through the theme's scheme (with and without a colour map), every
// custom geometry's paths are built and every node's transform applied.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml/dml_theme.h"
#include "runtime/memory/heap.h"

namespace {

// Null fills are accepted, so callers pass optional fills straight in. The colour outputs are
// discarded; only the resolving matters. Gradient stops keep their colour in a nested fill, so
// each stop goes back through here.
void ResolveFill(DmlFill* f, const ThemeColourScheme* s, const ThemeColourMap* m) {
  if (!f) return;
  uint8_t r = 1, g = 2, b = 3;
  f->ResolveColour(&r, &g, &b, s, m);
  f->ResolveBackColour(&r, &g, &b, s, m);
  f->HasPlaceholderColour();
  f->GetAlpha();
  if (f->kind == 3) {
    auto* gr = static_cast<DmlGradientFill*>(f);
    int32_t style, variant;
    DmlGradientGetStyle(gr, &style, &variant);
    for (DmlGradientStop* st : gr->stops.items) ResolveFill(st->holder, s, m);
  }
}

// Effects can hold containers that hold effects again. Depths 0 to 64 are walked, 65 levels at
// most, so deeply nested input cannot exhaust the stack.
void ResolveEffects(DmlEffectContainer* e, const ThemeColourScheme* s, const ThemeColourMap* m, int depth) {
  if (!e || depth > 64) return;
  for (DmlList<DmlEffect>* list : {&e->effects, &e->dag})
    for (DmlEffect* fx : list->items) {
      ResolveFill(fx->colour, s, m);
      ResolveFill(fx->colour2, s, m);
      ResolveEffects(fx->container, s, m, depth + 1);
      if (fx->fills)
        for (DmlFill* f : fx->fills->fills.items) ResolveFill(f, s, m);
    }
}

// The node must not be null, but its properties, style and text body may be. The depth limit
// bounds nested groups.
void VisitNode(DmlShapeNode* n, const ThemeColourScheme* s, const ThemeColourMap* m, int depth) {
  if (depth > 64) return;
  if (DmlShapeProps* p = n->GetShapeProps()) {
    ResolveFill(p->fill, s, m);
    if (p->line) ResolveFill(p->line->fill, s, m);
    ResolveEffects(p->effects, s, m, 0);
    if (p->custom) {
      std::vector<int32_t> pts, kinds;
      int32_t count = 0;
      DmlBuildShapePath(p->custom, p->x.extCx, p->x.extCy, &pts, &kinds, &count);
    }
    if (p->preset)
      for (DmlGeomGuide* g : p->preset->guides.items) DmlEvalGuide(g, p->x.extCx, p->x.extCy);
  }
  if (DmlShapeStyle* st = n->GetStyle())
    for (DmlStyleRef* r : st->refs.items) ResolveFill(r->holder, s, m);
  if (DmlTextBody* t = n->GetTextBody())
    for (DmlParagraph* para : t->paragraphs.items)
      for (DmlRun* run : para->runs.items)
        if (run->props) ResolveFill(run->props->fill, s, m);
  // Only kind 5 is cast to a group, as the other kinds have no member list to follow.
  if (n->kind == 5)
    for (DmlShapeNode* c : static_cast<DmlGrpSpNode*>(n)->members.items) VisitNode(c, s, m, depth + 1);
}

// Hands the parser a writable heap copy. The extra byte keeps the request above zero for empty
// input and is not counted in the size passed on.
int Parse(const uint8_t* data, size_t size, XmlElementHandler* root) {
  auto* copy = static_cast<uint8_t*>(MemAlloc(size + 1));
  if (!copy) return 0;
  // An empty input may come with a null pointer, which memcpy must not get even for zero bytes.
  if (size) std::memcpy(copy, data, size);
  return XmlParseBlock(copy, uint32_t(size), "ppt/slides/slide1.xml", XmlParseRoot{root, 0, 0}, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  DmlTheme theme(nullptr);
  // The theme is parsed first because its scheme resolves the colours of the shape tree below. The
  // result is ignored, so whatever a failed parse left behind is walked too.
  Parse(data, size, &theme);
  ThemeColourMap map{};
  const char* attrs[] = {"bg1", "lt1", "tx1", "dk1", "bg2", "lt2", "tx2", "dk2", nullptr};
  ThemeColourScheme::SetSlots(&map, attrs);
  // Starts at -1 so that a negative slot index is tried as well.
  for (int32_t i = -1; i <= 12; i++) {
    uint8_t r, g, b;
    theme.scheme->ResolveSlot(i, &r, &g, &b);
  }
  for (DmlFillList* l : {theme.fillStyles, theme.bgFillStyles})
    if (l)
      for (DmlFill* f : l->fills.items) ResolveFill(f, theme.scheme, &map);
  // These fills take the path without a colour map.
  if (theme.lineStyles)
    for (DmlLine* l : theme.lineStyles->lines.items) ResolveFill(l->fill, theme.scheme, nullptr);
  ResolveEffects(theme.effectStyles, theme.scheme, &map, 0);

  DmlShapeTreeReader tree;
  Parse(data, size, &tree);
  for (DmlShapeNode* n : tree.nodes.items) {
    VisitNode(n, theme.scheme, &map, 0);
    // Runs after the visit, so paths and guides were built from the extents as parsed.
    n->ApplyTransform(nullptr);
  }

  DmlTextBody body(nullptr);
  Parse(data, size, &body);
  return 0;
}
