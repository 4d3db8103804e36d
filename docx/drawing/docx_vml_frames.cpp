// VML shapes into frames of the document tree: groups into containers,
// lines and polylines into drawing elements, other shapes into frames with
// an autoshape and their text box, pictures into picture frames; placed by
// their CSS style or in line when locked to their anchor.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "docx/drawing/docx_custom_geometry.h"
#include "docx/drawing/docx_drawing.h"
#include "docx/drawing/docx_drawing_record.h"
#include "docx/drawing/docx_values.h"
#include "docx/drawing/docx_vml.h"
#include "docx/props/docx_frame_props.h"
#include "docx/props/docx_para_props.h"
#include "richtext/draw/frame_elements.h"
#include "richtext/draw/freeform.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "richtext/tree/doc_page.h"

namespace {

constexpr int32_t kTextBoxType = 202;
constexpr int32_t kLineType = 32;
constexpr int32_t kRoundRectType = 2;
constexpr int32_t kEllipseType = 3;
// Twips, equal to the defaults in VmlTextBoxInfo, so a text box has the same insets whether or not
// its info record was made.
constexpr int32_t kShapeInsetX = 141;
constexpr int32_t kShapeInsetY = 73;
constexpr uint16_t kCodeParagraphEnd = 10;
constexpr int32_t kTwipsPerPoint = 20;
// Word offers border spaces up to 31 points and lines up to 6 points; a file
// may give more, the box keeps within these.
constexpr int32_t kMostBorderSpacePoints = 31;
// This bound is in twips, 12 points at 20 twips each, while the space bound above is in points.
constexpr int32_t kMostBorderWidth = 240;

// Falls back from the page being filled to the one at position PageCount(). The result is null
// without an engine, so callers must test it.
DocPage* PageOf(DocxBodyHandler* b) {
  if (b->currentPage) return b->currentPage;
  return b->engine ? b->engine->pages->PageAt(b->engine->pages->PageCount()) : nullptr;
}

int32_t PageNumber(DocxBodyHandler* b) {
  DocPage* p = PageOf(b);
  return p ? p->pageNumber : 0;
}

// A picture fill without a relationship id does not count: such a shape is built as an ordinary
// text box frame instead of a picture frame.
bool HasPictureFill(const DocxVmlRecord* r) {
  return r->fill && (XmlIs(r->fill->type, "frame") || XmlIs(r->fill->type, "tile")) && !r->fill->relId.Empty();
}

// The box of a shape: in a group its style's box in the group's
// coordinates, mapped to twips; else its size from the corner.
EngineRect ShapeBox(const DocxVmlRecord* r) {
  // Outside a group the box starts at 0, 0, because the margins are applied later by
  // DocxPlaceVmlFrame. In a group the position is part of the box, and the sums are made in 64
  // bits so that a large left plus width cannot overflow.
  const VmlStyle* s = r->style;
  if (!s) return EngineRect{0, 0, 0, 0};
  if (r->inGroup && r->group)
    return r->group->Map(s->left, s->top, int64_t(s->left) + s->width, int64_t(s->top) + s->height);
  return DocxClampBox(0, 0, s->width, s->height);
}

void SetInline(DocFrame* f) { f->flags = (f->flags & ~kDocxFrameInlineBits) | kDocxFrameInline; }

// Writes the line to the element and, when there is an autoshape, the kind, dash and compound
// style to it. Lines and polylines pass a null autoshape and so get colour and width, with arrows
// on request. A stroked record without a VmlStroke keeps the line the element was created with.
void ApplyStroke(DocxVmlRecord* r, DrawElement* e, AutoShape* a, bool arrows) {
  if (!r->stroked) {
    e->line.color = kNoLine;
    if (a) a->lineKind = 0;
    return;
  }
  if (a) a->lineKind = 1;
  VmlStroke* s = r->stroke;
  if (!s) return;
  uint32_t colour = DocxColorFromName(s->color);
  // An automatic line colour becomes black (0), whereas ApplyFillColour turns an automatic fill
  // into white.
  e->line.color = colour == kDocxColorAuto ? 0 : int32_t(colour);
  e->line.width = s->weight < 0 ? 0 : std::min(s->weight, kDocxMostFrameSide);
  if (a) {
    a->lineDash = DocxDashStyle(s->dashStyle);
    a->lineCompound = DocxCompoundStyle(s->lineStyle);
  }
  if (arrows && s->arrows) {
    if (s->arrows->start[0]) LineEndsSetStart(&e->line, DocxArrowHead(s->arrows->start));
    if (s->arrows->end[0]) LineEndsSetEnd(&e->line, DocxArrowHead(s->arrows->end));
  }
}

// A shape counts as filled unless told otherwise, so a missing colour gives white and not an empty
// shape.
void ApplyFillColour(DocxVmlRecord* r, DrawElement* e) {
  if (r->filled) {
    uint32_t colour = r->fillColor[0] ? DocxColorFromName(r->fillColor) : 0xFFFFFF;
    e->attr.SetColor(colour == kDocxColorAuto ? 0xFFFFFF : int32_t(colour));
  } else {
    e->attr.fillState = kFillNone;
  }
}

void ApplyStyleTurns(const VmlStyle* s, DrawElement* e, AutoShape* a) {
  if (!s) return;
  if (a && s->rotation) a->rotation = s->rotation;
  if (a && s->flipV) a->flippedV = 1;
  if (a && s->flipH) a->flippedH = 1;
  (void)e;
}

// The shape's or rectangle's style on the frame's autoshape.
void ApplyShapeStyle(DocxBodyHandler* b, DocxVmlRecord* r, DrawElement* e, AutoShape* a, bool arrows) {
  e->bytes[0] = 1;  // the element carries properties of its own
  ApplyFillColour(r, e);
  // The plain colour and stroke go on first and DocxApplyVmlFill afterwards, because its pattern,
  // gradient or picture state has to replace the plain fill state. In the other order the colour
  // step could undo it, for instance by setting kFillNone.
  ApplyStroke(r, e, a, arrows);
  if (a && r->fill) DocxApplyVmlFill(a, r->fill, r->ofill, b->package);
  ApplyStyleTurns(r->style, e, a);
  // Rectangles and ovals come through here too, and the cast to VmlShape holds only for this
  // element kind. Adjust values beyond the autoshape's own slots are dropped.
  if (a && r->element == kVmlShapeElement) {
    auto* shape = static_cast<VmlShape*>(r);
    for (size_t i = 0; i < shape->adjust.size() && i < size_t(kAutoShapeAdjusts); i++)
      DocxSetAdjustValue(shape->adjust[i], int32_t(i), a);
  }
}

// The text box's paragraphs become the frame's content.
void TakeTextBox(DocxVmlRecord* r, DocFrame* f) { DocxVmlTakeTextBox(r->style, f); }

AutoShape* NewOutline(int32_t type, const EngineRect& box) {
  return AutoShapeFactory(type, box.left, box.top, box.right, box.bottom, 0, 0);
}

}  // namespace

void DocxVmlTakeTextBox(VmlStyle* s, DocFrame* f) {
  // On an early return the list stays with the style, which still owns it. Past this point the
  // pointer is cleared first, so the style and the frame never both own the list.
  if (!s || !s->textBox || !f || !DocFrameIsText(f->kind)) return;
  DocNodeList* list = s->textBox;
  s->textBox = nullptr;
  if (list->Count() == 0) {
    // An empty text box still holds one paragraph.
    auto* n = new DocNode;
    n->paraFormat = -1;
    DocCell end = {0, kCodeParagraphEnd};
    DocCellArrayAppend(n->EnsureCells(), &end);
    // A refused node does not belong to the list, so it is freed here.
    if (!list->Append(n)) delete n;
  }
  // The frame's previous content is freed before the pointer is replaced, and ownerFrame ties the
  // new list to this frame.
  delete static_cast<DocNodeList*>(f->content);
  list->ownerFrame = f;
  f->content = list;
  // The anchor is masked to two bits to fit its field in the flags. Without an info record the
  // field is cleared, which is anchor 0, the top.
  if (const VmlTextBoxInfo* t = s->textBoxInfo) {
    f->flags = (f->flags & ~kDocxFrameTextAnchorMask) | (uint32_t(t->anchor & 3) << kDocxFrameTextAnchorShift);
    f->insets = EngineRect{t->insetLeft, t->insetTop, t->insetRight, t->insetBottom};
  } else {
    f->flags &= ~kDocxFrameTextAnchorMask;
    f->insets = EngineRect{kShapeInsetX, kShapeInsetY, kShapeInsetX, kShapeInsetY};
  }
}

namespace {

// A picture frame filled by the record's frame or tile fill.
DocFrame* PictureFilled(DocxBodyHandler* b, DocxVmlRecord* r, const EngineRect& box, const char* partName,
                        int32_t type) {
  // The flag is raised just around the call and lowered before the null test, so a picture that
  // fails to load does not leave it set for the next one.
  b->shapePicture = 1;
  DocFrame* f = DocxNewPictureFrame(b, box, partName, r->fill->relId.Data(), 0);
  b->shapePicture = 0;
  if (!f) return nullptr;
  f->flags |= kFramePicture;
  // The old outline is deleted only once its replacement exists; if the factory gives none, the
  // frame keeps the one it had.
  if (AutoShape* a = NewOutline(type, box)) {
    delete f->outline;
    f->outline = a;
  }
  return f;
}

// The polyline of a shape's path, in twips over the box: curves drawn as
// lines. A closed outline ends on its first point; the element's closed
// flag stays clear, since the drawer reads it as a chain of curves through
// the points, and a closed path of lines had been drawn as curves.
DocFrame* PathFrame(DocxBodyHandler* b, VmlShape* s, const EngineRect& box) {
  DocFrame* f = DocxCreateFrame(b, kFrameFreeform, box, 0, PageNumber(b), 1);
  auto* e = f ? static_cast<FreeformElement*>(f->Element()) : nullptr;
  if (!e) return f;
  const int32_t n = int32_t(s->path.size());
  std::vector<EnginePoint> points;
  points.reserve(size_t(n > 0 ? n : 1));
  // Path coordinates are stretched to the box: a box 1440 twips wide over a coordWidth of 2880
  // gives 0.5, so path x 1000 lands at 500. A missing coordinate size counts the path in twips.
  const double sx = s->coordWidth > 0 ? double(box.right - box.left) / s->coordWidth : 1;
  const double sy = s->coordHeight > 0 ? double(box.bottom - box.top) / s->coordHeight : 1;
  auto add = [&](double px, double py) {
    // The limit is tested per point produced, not per segment read, because one curve adds several
    // points when DocxCubicToLines splits it. Clamping before the cast keeps the double within
    // what an int32_t can hold.
    if (int32_t(points.size()) >= kVmlMostPathSegments) return;
    points.push_back(EnginePoint{int32_t(std::clamp<double>(px * sx, -kDocxMostFrameOffset, kDocxMostFrameOffset)),
                                 int32_t(std::clamp<double>(py * sy, -kDocxMostFrameOffset, kDocxMostFrameOffset))});
  };
  // Relative moves and lines go from the point before; the three points
  // of a relative curve all from the curve's start.
  int64_t x = 0, y = 0, baseX = 0, baseY = 0;
  int32_t curvePoint = 0;
  double curve[4][2] = {};
  for (int32_t i = 0; i < n; i++) {
    const VmlPathSegment& g = s->path[size_t(i)];
    const bool curved = g.command == 'v' || g.command == 'c';
    // Any other command restarts the count, so a curve with fewer than three points is dropped and
    // cannot mix with a later one.
    if (!curved) curvePoint = 0;
    if (g.command == 'r' || g.command == 't') {
      x += g.x, y += g.y;
    } else if (g.command == 'v') {
      // The base is taken at the first of the three points and kept for the others. From 100, 100
      // the offsets 10, 0 then 20, 10 then 30, 30 give 110, 100 then 120, 110 then 130, 130;
      // adding each to the point before would bend the curve elsewhere.
      if (curvePoint == 0) baseX = x, baseY = y;
      x = baseX + g.x, y = baseY + g.y;
    } else {
      if (g.command == 'c' && curvePoint == 0) baseX = x, baseY = y;
      x = g.x, y = g.y;
    }
    // A curve needs a starting point. When the path opens with one, its point is added as a plain
    // point, and curvePoint stays 0.
    if (!curved || points.empty()) {
      add(double(x), double(y));
      continue;
    }
    // Slots 1 to 3 take the two control points and the end; slot 0 is filled with the start when
    // the third point has come.
    curve[curvePoint + 1][0] = double(x), curve[curvePoint + 1][1] = double(y);
    if (++curvePoint < 3) continue;
    curvePoint = 0;
    curve[0][0] = double(baseX), curve[0][1] = double(baseY);
    DocxCubicToLines(curve, add);
  }
  if (!points.empty()) e->SetPoints(points.data(), int32_t(points.size()));
  e->closed = 0;
  e->spare = 0;
  return f;
}

}  // namespace

EngineRect VmlGroup::Map(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
  // Both corners are mapped and then sorted, since a negative width or height in the style would
  // otherwise give a box with its sides swapped.
  EnginePoint a = MapPoint(left, top), c = MapPoint(right, bottom);
  return DocxClampBox(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
}

EnginePoint VmlGroup::MapPoint(int64_t x, int64_t y) const {
  // Needs the origin and scale set by DocxNewVmlGroupFrame. With originX 300, coordX 100 and
  // scaleX 0.5, x 500 becomes 300 + 400 * 0.5 = 500. The clamp comes before the cast, as
  // converting a double outside the int32_t range is undefined.
  double px = originX + double(x - coordX) * scaleX, py = originY + double(y - coordY) * scaleY;
  return EnginePoint{int32_t(std::clamp<double>(px, -kDocxMostFrameOffset, kDocxMostFrameOffset)),
                     int32_t(std::clamp<double>(py, -kDocxMostFrameOffset, kDocxMostFrameOffset))};
}

// Must run before the children are mapped, because it also fills the group's origin and scale. A
// nested group takes its box from the parent's Map, so its origin, and with it all its children,
// already counts from the top group's corner.
DocFrame* DocxNewVmlGroupFrame(DocxBodyHandler* b, VmlGroup* g) {
  // The group's own box in twips; its coordinates map onto it.
  const VmlStyle* s = g->style;
  EngineRect box;
  if (g->inGroup && g->group && s) {
    box = g->group->Map(s->left, s->top, int64_t(s->left) + s->width, int64_t(s->top) + s->height);
  } else {
    // A top-level group without a positive size in its style takes its coordinate size as twips,
    // which makes the scale 1 unless the box is clamped.
    int32_t w = s && s->width > 0 ? s->width : g->coordWidth;
    int32_t h = s && s->height > 0 ? s->height : g->coordHeight;
    box = DocxClampBox(0, 0, w, h);
  }
  g->originX = box.left;
  g->originY = box.top;
  g->scaleX = g->coordWidth > 0 ? double(box.right - box.left) / g->coordWidth : 1;
  g->scaleY = g->coordHeight > 0 ? double(box.bottom - box.top) / g->coordHeight : 1;
  return DocxCreateFrame(b, kFrameContainer, box, 0, PageNumber(b), 1);
}

void DocxVmlPosition(DocxBodyHandler* b, int32_t x, int32_t y, int32_t vert, int32_t horz, uint8_t* reference,
                     int32_t* outX, int32_t* outY) {
  DocPage* page = PageOf(b);
  // Without a page the margins and sizes are 0, and the offsets pass through uncorrected.
  const int32_t L = page ? page->setup.leftMargin : 0, T = page ? page->setup.topMargin : 0;
  const int32_t R = page ? page->setup.rightMargin : 0, B = page ? page->setup.bottomMargin : 0;
  const int32_t W = page ? page->pageSize.width : 0, H = page ? page->pageSize.height : 0;
  enum { kText, kPage, kMargin } row;
  // The vertical anchor alone picks the reference the frame is stored with; the horizontal offset
  // is then converted to suit it. References to a margin area are restated from the top margin: on
  // a page 15840 high with margins of 1440, y 100 in the bottom area gives 15840 - 1440 - 1440 +
  // 100 = 13060.
  if (vert == 1) {
    row = kPage;
    *reference = 0;
    *outY = std::abs(y);
  } else if (vert == 0 || vert == 7 || vert == 8) {
    row = kMargin;
    *reference = 1;
    *outY = vert == 7 ? y - T : vert == 8 ? H - B - T + y : y;
  } else {
    row = kText;
    *reference = 2;
    *outY = y;
  }
  // Under the page reference x counts from the page edge, otherwise from the left margin. With a
  // left margin of 1440, a page-relative x of 2000 stays 2000 in the first case and becomes 560 in
  // the second, while a margin-relative 2000 becomes 3440 or stays 2000.
  switch (horz) {
    case 1:  // page
    case 5:  // left or inner margin area
      *outX = row == kPage ? x : x - L;
      break;
    case 6:  // right or outer margin area
      *outX = row == kPage ? W - R + x : W - R - L + x;
      break;
    default:  // margin, text, character
      *outX = row == kPage ? x + L : x;
      break;
  }
}

void DocxPlaceVmlFrame(DocxBodyHandler* b, DocFrame* f, const VmlStyle* s, int offsetsGiven, int32_t x, int32_t y,
                       uint32_t wrapClass) {
  if (!f) return;
  // Lines, polylines and framed paragraphs bring their own offsets; for other frames the style's
  // margins are the position.
  if (!offsetsGiven) {
    x = s ? s->marginLeft : 0;
    y = s ? s->marginTop : 0;
  }
  uint8_t reference = 2;
  int32_t px = 0, py = 0;
  DocxVmlPosition(b, x, y, s ? s->vertRelative : 2, s ? s->horzRelative : 2, &reference, &px, &py);
  // Clearing the inline bits along with the old wrap makes the frame a floating one, whatever it
  // was created as.
  f->flags = (f->flags & ~(kFrameWrapMask | kDocxFrameInlineBits)) | ((wrapClass & 3) << kDocxFrameWrapShift);
  f->placement = reference;
  f->offsetX = DocxClampOffset(px);
  f->offsetY = DocxClampOffset(py);
  if (!s) return;
  if (s->horzAlign == 1) {
    f->flags = (f->flags & ~kDocxFrameAlignMask) | (1u << kDocxFrameAlignShift);
  } else if (s->horzAlign == 3) {
    f->flags = (f->flags & ~kDocxFrameAlignMask) | (2u << kDocxFrameAlignShift);
  } else if (s->horzAlign == 5) {
    // Centring is turned into an offset that replaces the one above: a frame 2240 wide on a page
    // of 12240 with a left margin of 1440 gets (12240 - 2240) / 2 - 1440 = 3560. Left and right
    // are set as flags instead.
    DocPage* page = PageOf(b);
    int32_t width = page ? page->pageSize.width : 0, left = page ? page->setup.leftMargin : 0;
    f->offsetX = DocxClampOffset((int64_t(width) - (f->rect.right - f->rect.left)) / 2 - left);
  }
}

DocFrame* DocxBuildVmlShape(DocxBodyHandler* b, VmlShape* s, const char* partName, int inGroup) {
  (void)inGroup;
  EngineRect box = ShapeBox(s);
  DocFrame* f = nullptr;
  AutoShape* a = nullptr;
  DrawElement* e = nullptr;
  int32_t number = VmlTypeNumber(s->type);
  // A path is drawn only when the shape names no type; with a type reference the autoshape of that
  // number is used. The path and line branches leave the autoshape null, so rotation, flips, dash
  // and adjust values are not applied to them.
  if (!s->type[0] && !s->path.empty()) {
    f = PathFrame(b, s, box);
    e = f ? f->Element() : nullptr;
  } else if (number == kLineType) {
    f = DocxCreateFrame(b, kFrameLine, box, 0, PageNumber(b), 1);
    if (auto* line = f ? static_cast<DrawLine*>(f->Element()) : nullptr) {
      line->SetPoints(0, 0, box.right - box.left, box.bottom - box.top);
      e = line;
    }
  } else {
    // A text box type and a missing or unknown number both become a plain rectangle.
    int32_t type = number == kTextBoxType || number <= 0 ? kAutoShapeRectangle : number;
    if (HasPictureFill(s)) {
      f = PictureFilled(b, s, box, partName, number > 0 ? number : kAutoShapeRectangle);
    } else {
      f = DocxCreateFrame(b, kFrameTextBox, box, 0, PageNumber(b), 1);
      if (f) {
        f->flags = (f->flags & ~kFrameWrapMask) | (uint32_t(s->wrap & 3) << kDocxFrameWrapShift);
        if ((a = NewOutline(type, box))) {
          delete f->outline;
          f->outline = a;
        }
      }
    }
    if (!f) return nullptr;
    // The outline serves as both element and autoshape. It is read back from the frame because a
    // picture frame, or a failed factory call, may have left another one there, or none.
    a = f->outline;
    e = a;
    TakeTextBox(s, f);
  }
  if (!f) return nullptr;
  if (e) ApplyShapeStyle(b, s, e, a, true);
  if (a && f->kind == kFrameRect && (f->flags & kFramePicture)) a->attr.fillState = kFillPicture;
  return f;
}

DocFrame* DocxBuildVmlRect(DocxBodyHandler* b, VmlRect* r, const char* partName, int inGroup) {
  (void)inGroup;
  EngineRect box = ShapeBox(r);
  // A horizontal rule outside a group takes the column's width when its own is zero.
  if (r->rule && !inGroup && box.right == box.left) box.right = box.left + DocxClampSide(b->columnWidth);
  bool oval = r->element == kVmlOvalElement;
  bool textBox = r->style && r->style->textBox;
  DocFrame* f;
  if (HasPictureFill(r)) {
    f = PictureFilled(b, r, box, partName, oval ? kEllipseType : kAutoShapeRectangle);
  } else {
    f = DocxCreateFrame(b, kFrameTextBox, box, 0, PageNumber(b), 1);
    // A text box keeps square corners even with an arc size, and an arc size of 0 needs no rounded
    // shape. An oval ignores both.
    int32_t type = oval ? kEllipseType : textBox || r->arcSize == 0 ? kAutoShapeRectangle : kRoundRectType;
    if (f)
      if (AutoShape* a = NewOutline(type, box)) {
        delete f->outline;
        f->outline = a;
        if (type == kRoundRectType) DocxSetAdjustValue(r->arcSize, 0, a);
      }
  }
  if (!f) return nullptr;
  TakeTextBox(r, f);
  if (AutoShape* a = f->outline) {
    ApplyShapeStyle(b, r, a, a, false);
    if (f->flags & kFramePicture) a->attr.fillState = kFillPicture;
  }
  return f;
}

DocFrame* DocxBuildVmlLine(DocxBodyHandler* b, VmlLine* l, int inGroup) {
  EngineRect box;
  EnginePoint from, to;
  // In a group the ends are mapped first, so everything after works in twips from the top group's
  // corner.
  if (inGroup && l->group) {
    from = l->group->MapPoint(l->fromX, l->fromY);
    to = l->group->MapPoint(l->toX, l->toY);
  } else {
    from = EnginePoint{DocxClampOffset(l->fromX), DocxClampOffset(l->fromY)};
    to = EnginePoint{DocxClampOffset(l->toX), DocxClampOffset(l->toY)};
  }
  // The box runs from the line's upper left corner; a line drawn back
  // keeps its direction in its points.
  int32_t left = std::min(from.x, to.x), top = std::min(from.y, to.y);
  if (inGroup && l->group) {
    box = DocxClampBox(left, top, std::max(from.x, to.x), std::max(from.y, to.y));
  } else {
    box = DocxClampBox(0, 0, std::max(from.x, to.x) - left, std::max(from.y, to.y) - top);
    // The shift leads from the first end to the box's corner. A line from 100, 200 to 40, 260 has
    // its corner at 40, 200, so the shift is -60, 0 and the points run from 60, 0 to 0, 60.
    l->shiftX = left - from.x;
    l->shiftY = top - from.y;
  }
  DocFrame* f = DocxCreateFrame(b, kFrameLine, box, 0, PageNumber(b), 1);
  auto* line = f ? static_cast<DrawLine*>(f->Element()) : nullptr;
  if (!line) return f;
  line->SetPoints(from.x - left, from.y - top, to.x - left, to.y - top);
  line->bytes[0] = 1;
  ApplyStroke(l, line, nullptr, true);
  return f;
}

DocFrame* DocxBuildVmlPolyline(DocxBodyHandler* b, VmlPolyline* p) {
  // An odd coordinate left at the end has no partner and is dropped.
  const int32_t n = int32_t(p->points.size() / 2);
  std::vector<EnginePoint> mapped;
  mapped.reserve(size_t(n));
  for (int32_t i = 0; i < n; i++) {
    int32_t x = p->points[size_t(2 * i)], y = p->points[size_t(2 * i + 1)];
    mapped.push_back(p->inGroup && p->group ? p->group->MapPoint(x, y)
                                            : EnginePoint{DocxClampOffset(x), DocxClampOffset(y)});
  }
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int32_t i = 0; i < n; i++) {
    const EnginePoint& q = mapped[size_t(i)];
    // The first point seeds all four limits; starting from the zeros would stretch the box to the
    // origin when all points lie to one side of it.
    if (i == 0 || q.x < minX) minX = q.x;
    if (i == 0 || q.y < minY) minY = q.y;
    if (i == 0 || q.x > maxX) maxX = q.x;
    if (i == 0 || q.y > maxY) maxY = q.y;
  }
  EngineRect box = p->inGroup ? DocxClampBox(minX, minY, maxX, maxY) : DocxClampBox(0, 0, maxX - minX, maxY - minY);
  // Outside a group the box starts at 0, 0 and the shift keeps where it stood: points 10, 20 and
  // 50, 80 give a box of 40 by 60 with shift 10, 20. DocxVmlRecordFrame adds the shift to the
  // style's margins.
  if (!p->inGroup) p->shiftX = minX, p->shiftY = minY;
  DocFrame* f = DocxCreateFrame(b, kFrameFreeform, box, 0, PageNumber(b), 1);
  auto* e = f ? static_cast<FreeformElement*>(f->Element()) : nullptr;
  if (!e) return f;
  // The element's points count from the frame's corner, so this must follow the measuring of the
  // box.
  for (EnginePoint& q : mapped) q = EnginePoint{q.x - minX, q.y - minY};
  if (n > 0) e->SetPoints(mapped.data(), n);
  // Its last point closes it when it repeats the first; the closed flag
  // would have the drawer read the points as curve handles.
  e->closed = 0;
  e->spare = 0;
  e->bytes[0] = 1;
  ApplyFillColour(p, e);
  ApplyStroke(p, e, nullptr, false);
  return f;
}

DocFrame* DocxBuildVmlPicture(DocxBodyHandler* b, const EngineRect& box, const char* partName, VmlShape* s,
                              int inlineFlag, int32_t type) {
  b->shapePicture = 1;
  DocFrame* f = DocxNewPictureFrame(b, box, partName, s->imageId.Data(), inlineFlag);
  b->shapePicture = 0;
  if (!f) return nullptr;
  // Placed here because DocxVmlRecordFrame returns a picture at once, without its own placing
  // step. In a group the mapped box is already the position.
  if (s->style && !inlineFlag && !s->inGroup) DocxPlaceVmlFrame(b, f, s->style, 0, 0, 0, s->wrap);
  if (AutoShape* a = AutoShapeFactory(type, f->rect.left, f->rect.top, f->rect.right, f->rect.bottom, 0, 0)) {
    a->lineDash = 0;
    a->line.color = kNoLine;
    a->attr.fillState = kFillPicture;
    if (s->style && s->style->rotation) a->rotation = s->style->rotation;
    delete f->outline;
    f->outline = a;
  }
  return f;
}

// Builds the frame for the record's kind and then settles where it stands: as built in a group, in
// line with the text, or floating. Null arguments, a missing engine and unknown kinds give null.
DocFrame* DocxVmlRecordFrame(DocxBodyHandler* b, DocxVmlRecord* r, const char* partName) {
  if (!b || !r || !b->engine) return nullptr;
  const bool inGroup = r->inGroup;
  DocFrame* f = nullptr;
  bool offsets = false;
  int32_t x = 0, y = 0;
  uint32_t wrap = inGroup ? 0 : r->wrap;
  switch (r->element) {
    case kVmlGroupElement: {
      auto* g = static_cast<VmlGroup*>(r);
      f = g->frame;
      // The container passes to the caller; clearing the pointer ends the group's ownership, so
      // the frame has a single owner.
      g->frame = nullptr;
      break;
    }
    case kVmlShapeElement: {
      auto* s = static_cast<VmlShape*>(r);
      if (s->hasImage) {
        // A picture in line unless its style places it.
        bool inlined = !inGroup && (!s->style || s->style->position == 0 || s->anchorLock);
        return DocxBuildVmlPicture(b, ShapeBox(s), partName, s, inlined, kAutoShapeRectangle);
      }
      f = DocxBuildVmlShape(b, s, partName, inGroup);
      break;
    }
    case kVmlLineElement: {
      auto* l = static_cast<VmlLine*>(r);
      f = DocxBuildVmlLine(b, l, inGroup);
      offsets = true;
      // The start of the line plus its shift is the box's upper left corner, so a line drawn
      // backwards is still placed by its corner: 100 with shift -60 gives 40.
      x = l->fromX + l->shiftX;
      y = l->fromY + l->shiftY;
      wrap = 0;
      break;
    }
    case kVmlRectElement:
    case kVmlOvalElement:
      f = DocxBuildVmlRect(b, static_cast<VmlRect*>(r), partName, inGroup);
      break;
    case kVmlPolylineElement: {
      auto* p = static_cast<VmlPolyline*>(r);
      f = DocxBuildVmlPolyline(b, p);
      offsets = true;
      x = (r->style ? r->style->marginLeft : 0) + p->shiftX;
      y = (r->style ? r->style->marginTop : 0) + p->shiftY;
      wrap = 0;
      break;
    }
    default:
      break;
  }
  if (!f) return nullptr;
  if (inGroup) {
    // In a group the frame keeps the group's coordinates; a nested group
    // goes with its parent.
    f->flags &= ~kDocxFrameInlineBits;
    return f;
  }
  // A shape without a position of its own stands in the line like a
  // character, as pictures do.
  const bool inText = !r->style || r->style->position == 0;
  if (r->anchorLock || inText) {
    SetInline(f);
  } else {
    DocxPlaceVmlFrame(b, f, r->style, offsets, x, y, wrap);
  }
  return f;
}

void DocxPlaceFramedParagraph(DocxBodyHandler* b, DocFrame* f, const DocxFrameProps* p) {
  if (!b || !f || !p) return;
  // The anchors number as VML's references do (margin, page, text); an
  // anchor not given is the text.
  VmlStyle s(nullptr);
  // Values outside 0 to 2, including a negative one for an anchor not given, fall back to the
  // text.
  s.horzRelative = p->horzAnchor >= 0 && p->horzAnchor <= 2 ? p->horzAnchor : 2;
  s.vertRelative = p->vertAnchor >= 0 && p->vertAnchor <= 2 ? p->vertAnchor : 2;
  s.horzAlign = XmlIs(p->xAlign, "left") ? 1 : XmlIs(p->xAlign, "right") ? 3 : XmlIs(p->xAlign, "center") ? 5 : 0;
  uint32_t wrap = XmlIs(p->wrap, "notBeside") ? kDocxWrapClassTopBottom
                  : XmlIs(p->wrap, "none")    ? kDocxWrapClassNone
                                           : kDocxWrapClassAround;
  // The offsets are passed explicitly because the temporary style's margins are 0.
  DocxPlaceVmlFrame(b, f, &s, 1, p->x, p->y, wrap);
}

void DocxApplyParaBorder(const DocxParaBorders* borders, DocFrame* f, AutoShape* a) {
  if (!borders || !f || !a) return;
  // The order top, left, bottom, right has to match the index order of the sides in
  // DocxParaBorders.
  int32_t* insets[DocxParaBorders::kSides] = {&f->insets.top, &f->insets.left, &f->insets.bottom, &f->insets.right};
  bool lined = false;
  for (int i = 0; i < DocxParaBorders::kSides; i++) {
    BorderLine line;
    // A side that draws nothing leaves the frame's inset on that side as it was.
    if (!borders->present[i] || !DocxBorderLine(&borders->sides[i], &line) || line.width < 0) continue;
    // The side's space is in points; the text stays clear of the line too.
    const int32_t space = std::clamp(borders->sides[i].space, 0, kMostBorderSpacePoints) * kTwipsPerPoint;
    // A space of 4 points and a line of 10 twips give an inset of 4 * 20 + 10 = 90 twips.
    const int32_t width = std::clamp(line.width, 0, kMostBorderWidth);
    *insets[i] = space + width;
    // Later sides still set their insets above, but the line's look stays that of the first side
    // drawn.
    if (lined) continue;
    lined = true;
    a->line.width = width;
    a->line.color = line.color == kDocxColorAuto ? 0 : int32_t(line.color);
    a->lineKind = 1;
    a->lineDash = line.dash;
    a->lineCompound = line.compound;
  }
}
