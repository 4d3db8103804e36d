// Custom geometry into a freeform frame: the paths built at the shape's
// size, Bezier segments flattened, the outline moved to its own bounds.
#include "docx/drawing/docx_custom_geometry.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "docx/drawing/docx_dml_shapes.h"
#include "docx/drawing/docx_drawing_record.h"
#include "docx/handlers/docx_handlers.h"
#include "ooxml/dml/dml_geometry.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "richtext/draw/freeform.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"

namespace {

// Segment kinds of the path builder.
constexpr int32_t kCurveKind = 0, kCloseKind = 2;

struct Outline {
  std::vector<EnginePoint> points;
  bool closed = false;
  bool full() const { return int32_t(points.size()) >= kDocxMostOutlinePoints; }
  void Add(double x, double y) {
    if (full()) return;
    points.push_back(EnginePoint{int32_t(std::clamp<double>(x, -kDocxMostFrameOffset, kDocxMostFrameOffset)),
                                 int32_t(std::clamp<double>(y, -kDocxMostFrameOffset, kDocxMostFrameOffset))});
  }
};

// The walk of the builder's points by its kinds: the first point starts
// the outline, a curve takes the next three, a line or a close the next
// one; points past the kinds are lines.
Outline Flatten(const std::vector<int32_t>& xy, const std::vector<int32_t>& kinds, int32_t count) {
  Outline out;
  const size_t n = std::min<size_t>(xy.size() / 2, size_t(count > 0 ? count : 0));
  if (n == 0) return out;
  auto at = [&](size_t i) { return std::pair<double, double>{double(xy[2 * i]), double(xy[2 * i + 1])}; };
  out.Add(xy[0], xy[1]);
  size_t i = 1;
  for (size_t k = 0; i < n && !out.full(); k++) {
    const int32_t kind = k < kinds.size() ? kinds[k] : 1;
    if (kind == kCurveKind && i + 2 < n) {
      double c[4][2];
      for (int32_t p = 0; p < 4; p++) std::tie(c[p][0], c[p][1]) = at(i - 1 + size_t(p));
      DocxCubicToLines(c, [&](double x, double y) { out.Add(x, y); });
      i += 3;
      continue;
    }
    if (kind == kCloseKind) out.closed = true;
    const auto [x, y] = at(i);
    out.Add(x, y);
    i++;
  }
  return out;
}

}  // namespace

DocFrame* DocxCustomGeometryFrame(DocxBodyHandler* b, DmlShapeNode* node, const EngineRect& box, int inlineFlag) {
  DmlShapeProps* p = node ? node->GetShapeProps() : nullptr;
  if (!b || !p || !p->custom) return nullptr;
  std::vector<int32_t> xy, kinds;
  int32_t count = 0;
  DmlBuildShapePath(p->custom, box.right - box.left, box.bottom - box.top, &xy, &kinds, &count);
  Outline outline = Flatten(xy, kinds, count);
  if (outline.points.size() < 2) return nullptr;
  const int32_t width = box.right - box.left, height = box.bottom - box.top;
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (EnginePoint& q : outline.points) {
    // Flips mirror the outline in the shape's box.
    if (p->x.flipH == 1) q.x = width - q.x;
    if (p->x.flipV == 1) q.y = height - q.y;
    minX = std::min(minX, q.x), minY = std::min(minY, q.y);
    maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
  }
  // The frame covers the outline, whose points start at its corner: the
  // drawer scales points from their bounds onto the frame.
  for (EnginePoint& q : outline.points) q.x -= minX, q.y -= minY;
  const EngineRect covered = DocxClampBox(int64_t(box.left) + minX, int64_t(box.top) + minY, int64_t(box.left) + maxX,
                                          int64_t(box.top) + maxY);
  DocPage* page = b->currentPage ? b->currentPage
                                 : b->engine ? b->engine->pages->PageAt(b->engine->pages->PageCount()) : nullptr;
  DocFrame* f = DocxCreateFrame(b, kFrameFreeform, covered, inlineFlag, page ? page->pageNumber : 0, 1);
  auto* e = f ? static_cast<FreeformElement*>(f->Element()) : nullptr;
  if (!e) return f;
  // Fill and line as a preset shape of the same properties takes them.
  if (AutoShape* look = AutoShapeFactory(kAutoShapeRectangle, 0, 0, width, height, 0, 0)) {
    DocxApplyDmlShapeProps(b, node, look);
    e->attr = look->attr;
    ElementLineAssign(&e->line, &look->line);
    delete look;
  }
  // A closed outline ends on its first point. The element's closed flag
  // stays clear: the drawer takes it for a chain of curves through the
  // points, and these points are the curves already flattened.
  if (outline.closed && !(outline.points.back().x == outline.points.front().x &&
                          outline.points.back().y == outline.points.front().y))
    outline.points.push_back(outline.points.front());
  e->SetPoints(outline.points.data(), int32_t(outline.points.size()));
  e->closed = 0;
  e->spare = 0;
  return f;
}
