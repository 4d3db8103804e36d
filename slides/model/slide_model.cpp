#include "slides/model/slide_model.h"

#include <cmath>
#include <cstring>

#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "slides/model/text_frame.h"

namespace {

// Nested groups are mapped twice (into their own box, then into the placed
// one) down to this depth; deeper ones only into the placed box. The double
// pass costs twice the work per level, so without a bound a chain of nested
// groups would take time exponential in its depth.
constexpr int kDoubleMapDepth = 6;

int32_t g_visitStamp = 0;

int32_t NextStamp() {
  if (++g_visitStamp <= 0) g_visitStamp = 1;
  return g_visitStamp;
}

// A stack of groups on the engine heap (no recursion over nested groups).
struct GroupStack {
  DynArray items;
  GroupStack() { items.Init(); }
  ~GroupStack() { items.Destroy(); }
  bool Push(QbGroup* g) {
    int32_t n = items.Size();
    if (!items.Resize(n + int32_t(sizeof(QbGroup*)))) return false;
    std::memcpy(items.At(n), &g, sizeof g);
    return true;
  }
  QbGroup* Pop() {
    int32_t n = items.Size();
    if (n < int32_t(sizeof(QbGroup*))) return nullptr;
    QbGroup* g = nullptr;
    std::memcpy(&g, items.At(n - int32_t(sizeof g)), sizeof g);
    items.Resize(n - int32_t(sizeof g));
    return g;
  }
};

QbGroup* AsGroup(QbShape* s) { return (s && QbIsGroup(s)) ? static_cast<QbGroup*>(s) : nullptr; }

struct Bounds {
  int64_t left = 0x7FFFFFFF, top = 0x7FFFFFFF, right = 0, bottom = 0;
};

Bounds ChildBounds(const QbGroup* g) {
  Bounds b;
  for (int32_t i = 0; i < g->ChildCount(); i++) {
    const QbShape* c = g->Child(i);
    if (!c) continue;
    if (c->x < b.left) b.left = c->x;
    if (c->y < b.top) b.top = c->y;
    if (int64_t(c->x) + c->width > b.right) b.right = int64_t(c->x) + c->width;
    if (int64_t(c->y) + c->height > b.bottom) b.bottom = int64_t(c->y) + c->height;
  }
  return b;
}

int32_t Trunc(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;  // NaN and below
  if (v >= 2147483647.0) return INT32_MAX;
  return int32_t(v);
}

// Places the direct children of g into its box (one level).
void PlaceChildren(QbGroup* g, int depth);

void MapOneLevelThenDescend(QbGroup* root, int depth) {
  // Depth beyond the double pass: every group below root is mapped once,
  // into its placed box, top down.
  GroupStack stack;
  const int32_t stamp = NextStamp();
  root->visitMark = stamp;
  stack.Push(root);
  while (QbGroup* g = stack.Pop()) {
    PlaceChildren(g, depth);
    for (int32_t i = g->ChildCount() - 1; i >= 0; i--) {
      QbGroup* c = AsGroup(g->Child(i));
      if (c && c->visitMark != stamp) {
        c->visitMark = stamp;
        if (!stack.Push(c)) break;
      }
    }
  }
}

void MapAt(QbGroup* g, int depth);

void PlaceChild(QbGroup* g, QbShape* c, const Bounds& u, double sx, double sy) {
  if (g->absolute) return;
  const double uw = double(u.right - u.left) > 1 ? double(u.right - u.left) : 1.0;
  const double uh = double(u.bottom - u.top) > 1 ? double(u.bottom - u.top) : 1.0;
  int32_t ny = Trunc(double(int64_t(c->y) - u.top) * g->height / uh + g->y);
  int32_t nx = Trunc(double(int64_t(c->x) - u.left) * g->width / uw + g->x);
  double w = c->width * sx;
  double h = c->height * sy;
  if (w < 1.0) w = 1.0;
  if (h < 1.0) h = 1.0;
  int32_t nw = Trunc(w), nh = Trunc(h);
  if (g->rotation) {
    int32_t x1 = nx, y1 = ny;
    int32_t x2 = Trunc(double(nx) + nw), y2 = Trunc(double(ny) + nh);
    QbRotatePoint(g->centerX, g->centerY, g->rotation, &x1, &y1);
    QbRotatePoint(g->centerX, g->centerY, g->rotation, &x2, &y2);
    int32_t mx = Trunc((double(x1) + x2) / 2), my = Trunc((double(y1) + y2) / 2);
    nx = Trunc(double(mx) - nw / 2);
    ny = Trunc(double(my) - nh / 2);
  }
  c->x = nx;
  c->y = ny;
  c->width = nw;
  c->height = nh;
  c->Recenter();
  // Held at the int32 range: a child mapped again and again (each pass adds
  // its group's turn) must not wrap round.
  int32_t r = SaturatingAdd(c->rotation, g->rotation);
  if (r > 360) r -= 360;
  c->rotation = r;
}

void PlaceChildren(QbGroup* g, int depth) {
  (void)depth;
  const Bounds u = ChildBounds(g);
  const double uw = double(u.right - u.left) > 1 ? double(u.right - u.left) : 1.0;
  const double uh = double(u.bottom - u.top) > 1 ? double(u.bottom - u.top) : 1.0;
  const double sx = g->width / uw, sy = g->height / uh;
  for (int32_t i = 0; i < g->ChildCount(); i++) {
    QbShape* c = g->Child(i);
    if (!c || c == g) continue;
    PlaceChild(g, c, u, sx, sy);
  }
}

void MapAt(QbGroup* g, int depth) {
  if (depth >= kDoubleMapDepth) {
    MapOneLevelThenDescend(g, depth);
    return;
  }
  const Bounds u = ChildBounds(g);
  const double uw = double(u.right - u.left) > 1 ? double(u.right - u.left) : 1.0;
  const double uh = double(u.bottom - u.top) > 1 ? double(u.bottom - u.top) : 1.0;
  const double sx = g->width / uw, sy = g->height / uh;
  for (int32_t i = 0; i < g->ChildCount(); i++) {
    QbShape* c = g->Child(i);
    if (!c || c == g) continue;
    QbGroup* cg = AsGroup(c);
    if (c->isGroup && cg) MapAt(cg, depth + 1);
    PlaceChild(g, c, u, sx, sy);
    if (cg) MapAt(cg, depth + 1);
  }
}

}  // namespace

void QbRotatePoint(int32_t cx, int32_t cy, int32_t degrees, int32_t* x, int32_t* y) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double dx = double(*x) - cx, dy = double(*y) - cy;
  *x = Trunc(cx + dx * c - dy * s);
  *y = Trunc(cy + dx * s + dy * c);
}

// ---- fills and sub-records ----

QbFillDetail::~QbFillDetail() {
  delete gradient;
  delete pattern;
  MemFree(bitmaps[0]);
  MemFree(bitmaps[1]);
  MemFree(pictureData);
}

QbFill::~QbFill() { delete detail; }

void QbFillSetDetail(QbFill* fill, QbFillDetail* detail) {
  if (!fill || fill->detail == detail) return;
  delete fill->detail;
  fill->detail = detail;
}

QbPicture::~QbPicture() {
  MemFree(imageData);
  MemFree(bitmap);
}

// ---- shapes ----

QbShape::QbShape() {
  vertices.Init();
  segments.Init();
  lines.InitUnowned();
  allLines.InitUnowned();
  StrEmpty(&wordArtText);
  StrFromCString(&wordArtFont.name, "Times New Roman");
  wordArtFont.size = 12;
  wordArtFont.size = 36;
  Recenter();
}

QbShape::~QbShape() {
  delete fill;
  delete lineEnds;
  delete picture;
  delete textFrame;
  delete shadow;
  for (int32_t i = 0; i < lines.Size(); i++) {
    // Line objects are listed in both lists; allLines holds each once.
    lines.items[i] = nullptr;
  }
  for (int32_t i = 0; i < allLines.Size(); i++) {
    QbParagraph::Delete(static_cast<QbParagraph*>(allLines.Get(i)));
    allLines.items[i] = nullptr;
  }
  lines.Destroy();
  allLines.Destroy();
  StrRelease(&wordArtText);
  StrRelease(&wordArtFont.name);
  vertices.Destroy();
  segments.Destroy();
  delete line.linePattern;
}

bool QbShape::IsKindOf(EngineString* name) {
  StrRelease(name);
  return false;
}

bool QbIsGroup(QbShape* shape) {
  if (!shape) return false;
  EngineString name;
  StrFromCString(&name, "QbGroup");
  return shape->IsKindOf(&name);
}

// ---- groups ----

QbGroup::QbGroup(uint8_t absoluteFlag) : absolute(absoluteFlag) { children.Init(); }

QbGroup::~QbGroup() {
  // Every nested group is gathered first and then deleted with its child
  // array emptied, so no destructor walks further down.
  DynArray nested;
  nested.Init();
  GroupStack stack;
  const int32_t stamp = NextStamp();
  visitMark = stamp;
  stack.Push(this);
  while (QbGroup* g = stack.Pop()) {
    for (int32_t i = 0; i < g->ChildCount(); i++) {
      QbGroup* c = AsGroup(g->Child(i));
      if (!c || c->visitMark == stamp) continue;
      c->visitMark = stamp;
      int32_t n = nested.Size();
      if (!nested.Resize(n + int32_t(sizeof c))) continue;
      std::memcpy(nested.At(n), &c, sizeof c);
      stack.Push(c);
    }
  }
  for (int32_t off = 0; off + int32_t(sizeof(QbGroup*)) <= nested.Size(); off += int32_t(sizeof(QbGroup*))) {
    QbGroup* c = nullptr;
    std::memcpy(&c, nested.At(off), sizeof c);
    c->children.Resize(0);
    delete c;
  }
  nested.Destroy();
  children.Destroy();
}

bool QbGroup::IsKindOf(EngineString* name) {
  bool yes = StrEqualsCString(name, "QbGroup") != 0;
  StrRelease(name);
  return yes;
}

bool QbGroup::AddChild(QbShape* child) {
  if (!child || child == this) return false;
  int32_t n = children.Size();
  if (!children.Resize(n + int32_t(sizeof child))) return false;
  std::memcpy(children.At(n), &child, sizeof child);
  return true;
}

void QbGroup::CollectLeaves(OwningPtrArray* list) {
  // Depth first, in child order, with an explicit stack of (group, next child).
  struct Frame {
    QbGroup* group;
    int32_t next;
  };
  DynArray frames;
  frames.Init();
  const int32_t stamp = NextStamp();
  visitMark = stamp;
  Frame top = {this, 0};
  if (!frames.Resize(int32_t(sizeof top))) return;
  std::memcpy(frames.At(0), &top, sizeof top);
  while (frames.Size() >= int32_t(sizeof(Frame))) {
    Frame* f = reinterpret_cast<Frame*>(frames.At(frames.Size() - int32_t(sizeof(Frame))));
    if (f->next >= f->group->ChildCount()) {
      frames.Resize(frames.Size() - int32_t(sizeof(Frame)));
      continue;
    }
    QbShape* c = f->group->Child(f->next++);
    if (!c) continue;
    if (QbGroup* cg = AsGroup(c)) {
      if (cg->visitMark == stamp) continue;
      cg->visitMark = stamp;
      Frame down = {cg, 0};
      int32_t n = frames.Size();
      if (!frames.Resize(n + int32_t(sizeof down))) break;
      std::memcpy(frames.At(n), &down, sizeof down);
    } else {
      list->Append(c);
    }
  }
  frames.Destroy();
}

void QbGroup::MapChildren() { MapAt(this, 0); }

namespace {

// One axis of the flips above a leaf: new = a * old + b + k * size, with
// a = +-1. A flip about centre c is a = -1, b = 2c, k = -1 (old is the
// leaf's left or top edge, size its width or height).
struct FlipMap {
  int64_t a = 1, b = 0, k = 0;
  // This map after the flip about c (the flip applies first).
  FlipMap Then(int64_t c) const { return FlipMap{-a, a * 2 * c + b, -a + k}; }
  int64_t Apply(int64_t v, int64_t size) const { return a * v + b + k * size; }
};

}  // namespace

void QbGroup::ApplyGroupFlips() {
  // Every flipped group reflects all leaves below it about its centre, the
  // innermost groups first. The reflections of one leaf compose into one map
  // per axis, built top down, so each leaf moves once however deep the
  // groups nest (reflecting the leaves of each group in turn would take time
  // in the square of the depth).
  struct Frame {
    QbGroup* group;
    FlipMap x, y;
  };
  DynArray stack;
  stack.Init();
  const int32_t stamp = NextStamp();
  visitMark = stamp;
  Frame top = {this, FlipMap{}, FlipMap{}};
  auto push = [&stack](const Frame& f) {
    int32_t n = stack.Size();
    if (!stack.Resize(n + int32_t(sizeof f))) return false;
    std::memcpy(stack.At(n), &f, sizeof f);
    return true;
  };
  push(top);
  while (stack.Size() >= int32_t(sizeof(Frame))) {
    Frame f;
    std::memcpy(&f, stack.At(stack.Size() - int32_t(sizeof f)), sizeof f);
    stack.Resize(stack.Size() - int32_t(sizeof f));
    QbGroup* g = f.group;
    const bool flips = !g->absolute;
    const bool fh = flips && g->flipH, fv = flips && g->flipV;
    FlipMap mx = fh ? f.x.Then(g->centerX) : f.x;
    FlipMap my = fv ? f.y.Then(g->centerY) : f.y;
    // Parity of the flips so far: a = -1 after an odd count.
    for (int32_t i = 0; i < g->ChildCount(); i++) {
      QbShape* c = g->Child(i);
      if (!c) continue;
      if (QbGroup* cg = AsGroup(c)) {
        if (cg->visitMark == stamp) continue;
        cg->visitMark = stamp;
        push(Frame{cg, mx, my});
        continue;
      }
      if (mx.a < 0 || mx.b || mx.k) {
        c->x = SaturateInt32(mx.Apply(c->x, c->width));
        if (mx.a < 0) c->flipH = !c->flipH;
      }
      if (my.a < 0 || my.b || my.k) {
        c->y = SaturateInt32(my.Apply(c->y, c->height));
        if (my.a < 0) c->flipV = !c->flipV;
      }
      c->Recenter();
    }
  }
  stack.Destroy();
}

// ---- slides ----

QbSlide::QbSlide() { shapes.InitUnowned(); }

QbSlide::~QbSlide() {
  ClearShapes();
  shapes.Destroy();
}

void QbSlide::NewShape(OwningPtrArray* list, int32_t type) {
  if (type == 0) {
    currentShape = nullptr;
    return;
  }
  auto* s = new QbShape();
  if (!s) {
    currentShape = nullptr;
    return;
  }
  if (!list->Append(s)) {
    delete s;
    currentShape = nullptr;
    return;
  }
  currentShape = s;
  s->shapeType = type;
}

bool QbSlide::AddShape(QbShape* shape) { return shape && shapes.Append(shape); }

void QbSlide::SetBackground(QbFill* fill) {
  if (background == fill) return;
  delete background;
  background = fill;
}

void QbSlide::ClearShapes() {
  // Groups go first: a group's destructor asks each child whether it is a
  // group, so its leaves must still be alive, wherever the group stands in
  // the list.
  for (int pass = 0; pass < 2; pass++) {
    for (int32_t i = 0; i < shapes.Size(); i++) {
      QbShape* s = ShapeAt(i);
      if (!s || (pass == 0 && !QbIsGroup(s))) continue;
      shapes.items[i] = nullptr;
      delete s;
    }
  }
  shapes.nonNull = 0;
  shapes.Resize(0);
  delete background;
  background = nullptr;
  currentShape = nullptr;
}
