#include "slides/model/slide_model.h"

#include <cmath>
#include <cstring>

#include "runtime/memory/heap.h"
#include "slides/model/text_frame.h"

namespace {

// Nested groups are mapped twice (into their own box, then into the placed
// one) down to this depth; deeper ones only into the placed box. The double
// pass costs twice the work per level, so without a bound a chain of nested
// groups would take time exponential in its depth.
constexpr int kDoubleMapDepth = 8;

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
  int32_t r = c->rotation + g->rotation;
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

void QbGroup::ApplyGroupFlips() {
  // Nested groups flip first (deepest first), then this one: the groups in
  // pre-order reversed give every group after all groups below it.
  DynArray order;
  order.Init();
  GroupStack stack;
  const int32_t stamp = NextStamp();
  visitMark = stamp;
  stack.Push(this);
  while (QbGroup* g = stack.Pop()) {
    int32_t n = order.Size();
    if (!order.Resize(n + int32_t(sizeof g))) break;
    std::memcpy(order.At(n), &g, sizeof g);
    for (int32_t i = 0; i < g->ChildCount(); i++) {
      QbGroup* c = AsGroup(g->Child(i));
      if (c && c->visitMark != stamp) {
        c->visitMark = stamp;
        stack.Push(c);
      }
    }
  }
  for (int32_t off = order.Size() - int32_t(sizeof(QbGroup*)); off >= 0; off -= int32_t(sizeof(QbGroup*))) {
    QbGroup* g = nullptr;
    std::memcpy(&g, order.At(off), sizeof g);
    if (g->absolute || !(g->flipH || g->flipV)) continue;
    OwningPtrArray leaves;
    leaves.InitUnowned();
    g->CollectLeaves(&leaves);
    for (int32_t i = 0; i < leaves.Size(); i++) {
      QbShape* s = static_cast<QbShape*>(leaves.Get(i));
      if (g->flipV) {
        s->y = Trunc(2.0 * g->centerY - (double(s->y) + s->height));
        s->flipV = !s->flipV;
      }
      if (g->flipH) {
        s->x = Trunc(2.0 * g->centerX - (double(s->x) + s->width));
        s->flipH = !s->flipH;
      }
      s->Recenter();
    }
    leaves.Destroy();
  }
  order.Destroy();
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
  for (int32_t i = 0; i < shapes.Size(); i++) {
    QbShape* s = ShapeAt(i);
    shapes.items[i] = nullptr;
    delete s;
  }
  shapes.nonNull = 0;
  shapes.Resize(0);
  delete background;
  background = nullptr;
  currentShape = nullptr;
}
