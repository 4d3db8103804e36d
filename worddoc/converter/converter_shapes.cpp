// Drawn objects: a shape anchored by character 8 becomes a group of frames,
// a line or freeform element, or a text-box frame outlined by an autoshape,
// with its text-box story or decorative text; and the page-size frame of a
// background shape.
#include <algorithm>
#include <cstring>

#include "runtime/formats/office_art_geometry.h"
#include "runtime/formats/office_art_names.h"
#include "worddoc/converter/doc_frame_placement.h"
#include "worddoc/converter/doc_layout.h"
#include "worddoc/converter/converter_shape_common.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/file/doc_file.h"
#include "autoshapes/auto_shape.h"
#include "richtext/draw/freeform.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/para_format.h"
#include "richtext/format/wrapping.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_node.h"
#include "runtime/base/little_endian.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kShapeAnchorEntry = 30;  // 4 bytes of CP and 26 of anchor per shape
constexpr int32_t kDefaultWrapSide = 180;
constexpr int32_t kMaxGroupNesting = 64;
constexpr uint32_t kFrameNoOutlineText = 0x8000000;
constexpr uint32_t kFrameVerticalMask = 0xC;
constexpr uint32_t kFrameVerticalCentre = 0x4;
constexpr uint32_t kFrameBehindText = 0x2;
// Group shape booleans: behind the document, and the bit that says it is given.
constexpr uint32_t kBehindDocument = 1u << 5;
// The bit that declares a boolean stands 16 places above it: 5 + 16 = 21.
constexpr uint32_t kUseBehindDocument = 1u << 21;
constexpr uint32_t kFrameBackground = 0x1;
constexpr uint8_t kAlignCentre = 2;

// Segment kinds (the top three bits of a segment entry).
constexpr int32_t kSegmentKindShift = 13;
constexpr uint16_t kCurveSegment = 1;
constexpr uint16_t kCloseSegment = 3;

// Shape types that produce no frame: ConvertShapeRecord returns null for them, and a group goes on
// to its next child.
bool Excluded(int32_t type) {
  return (type >= 24 && type <= 40) || (type >= 189 && type <= 201) || type > 203 || type == 14 || type == 17 ||
         type == 18 || type == 100 || type == 129;
}

// The text-box story of a shape: its entry index in the list, or -1. The
// list's last entry ends the stories and names none.
int32_t FindTextBoxStory(const OwningPtrArray& list, int32_t shapeId) {
  // Written as i + 1 so that the closing entry is left out and an empty list is handled too: three
  // entries hold two stories, and a single entry holds none.
  for (int32_t i = 0; i + 1 < list.Size(); i++) {
    auto* e = static_cast<const DocTextBoxEntry*>(list.Get(i));
    if (e && e->shapeId == shapeId) return i;
  }
  return -1;
}

// The text of a shape sits inside the shape's text area (as the document
// flips it), the margins of the properties within that area. A rectangle's
// area is the whole frame.
EngineRect ShapeTextInsets(const AutoShape* outline, const EngineRect& r, const EngineRect& margins, bool flipV,
                           bool flipH) {
  // For these outlines, or with none, the margins already measure from the frame's edges.
  if (!outline || outline->type == kShapeTypeRectangle || outline->type == kAutoShapeGeneric) return margins;
  // Works on a clone, because the flips would otherwise change the outline that ConvertAutoShape
  // flips itself at the end.
  AutoShape* area = outline->Clone(r.left, r.top, r.right, r.bottom);
  if (!area) return margins;
  if (flipV) area->FlipV();
  if (flipH) area->FlipH();
  const EngineRect m = area->MapTextRect(0, 0, WrapSub(r.right, r.left), WrapSub(r.bottom, r.top));
  delete area;
  EngineRect out;
  // The area's inset is added to the margin: a margin of 142 in an area that starts 300 in gives
  // 442. A negative inset counts as 0, so it cannot shrink the margin.
  RectSet(&out, WrapAdd(margins.left, std::max(0, m.left)), WrapAdd(margins.top, std::max(0, m.top)),
          WrapAdd(margins.right, std::max(0, m.right)), WrapAdd(margins.bottom, std::max(0, m.bottom)));
  return out;
}

// Clears both position bits before setting one, so an earlier bottom anchor does not remain beside
// it.
void SetVerticalCentre(DocFrame* f) { f->flags = (f->flags & ~kFrameVerticalMask) | kFrameVerticalCentre; }

}  // namespace

// Goes from a character position to its anchor in the position table, from the anchor's shape id
// to the shape record, and from there to a placed frame. Returns null if any of these steps finds
// nothing.
DocFrame* DocConverter::AddDrawnObject(int32_t cp) {
  if (!file) return nullptr;
  // Story lengths come from the file: their sums are taken wide.
  const int64_t headerStart = int64_t(file->storyLength[kStoryMain]) + file->storyLength[kStoryFootnotes];
  // The header story follows the main text and the footnotes, and has its own shape table.
  bool header = cp >= headerStart && cp < headerStart + file->storyLength[kStoryHeaders];
  int32_t fibOffset = header ? kFibHeaderShapes : kFibMainShapes;
  // The header table counts from the start of its own story, so the position is made relative
  // before the search.
  if (header) cp -= headerStart;
  // The offset of the table and its length stand side by side, four bytes apart.
  int32_t lcb = file->FibLong(fibOffset + 4);
  const uint8_t* table = lcb > 0 ? file->TableRange(file->FibLong(fibOffset), lcb) : nullptr;
  if (!table) return nullptr;
  // n + 1 CPs and n anchors: a length short of that holds one anchor less.
  int32_t n = (lcb - 4) / kShapeAnchorEntry;
  if (n <= 0) return nullptr;
  int32_t found = -1;
  for (int32_t i = 0; i <= n; i++)
    if (int32_t(LoadLe32(table + 4 * i)) == cp) {
      found = i;
      break;
    }
  // The last CP closes the table and has no anchor.
  if (found < 0 || found >= n) return nullptr;
  DocShapeAnchor anchor;
  // The anchors start after all n + 1 positions. For the second of two shapes that is 4 * 3 + 26 =
  // byte 38.
  DocShapeAnchorRead(&anchor, table + 4 * (n + 1) + kShapeAnchorSize * found);
  DocShapeEntry* shape = nullptr;
  for (int32_t i = 0; i < file->shapes.Size() && !shape; i++) {
    auto* s = static_cast<DocShapeEntry*>(file->shapes.Get(i));
    if (s && s->shapeId == anchor.shapeId) shape = s;
  }
  if (!shape) return nullptr;
  // Conversion comes before placement because DocPlaceShapeFrame works on the finished frame.
  DocFrame* f = ConvertShapeRecord(&anchor, shape, false);
  if (f) {
    DocPlaceShapeFrame(this, f, &anchor);
    // A shape that says it stands behind the text (a watermark) does so,
    // whatever its anchor says.
    const DocShapeProp* p = DocShapeFindProp(shape, OfficeArt::kGroupShapeBooleans);
    // Both the value and the bit that declares it are needed. The flag is only added here; a shape
    // that declares itself in front does not clear it.
    if (p && (p->value & kUseBehindDocument) && (p->value & kBehindDocument)) f->flags |= kFrameBehindText;
  }
  return f;
}

DocFrame* DocConverter::ConvertShapeRecord(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup) {
  if (!shape) return nullptr;
  // Groups branch off before the type test and the wrap defaults; their children come back through
  // this method and get both.
  if (shape->group) return ConvertShapeGroup(anchor, shape, inGroup);
  if (Excluded(shape->shapeType)) return nullptr;
  // ApplyShapeProperties overwrites these members only when the shape has wrap distances. Without
  // the reset, the distances of the previous shape would carry over.
  wrapLeft = kDefaultWrapSide;
  wrapTop = 0;
  wrapRight = kDefaultWrapSide;
  wrapBottom = 0;
  DocFrame* f;
  if (shape->shapeType == kShapeTypeFreeform) f = ConvertFreeform(anchor, shape, inGroup);
  else if (shape->shapeType == kShapeTypeLine) f = ConvertLineShape(anchor, shape, inGroup);
  else f = ConvertAutoShape(anchor, shape, inGroup);
  // The shape's id on the frame ties the two together.
  if (f) f->linkId = shape->shapeId;
  return f;
}

void DocConverter::ShapeRect(const DocShapeAnchor* anchor, bool inGroup, EngineRect* r) const {
  int32_t dx = DocSectionLeft();
  // A shape outside a group is moved down by the height built so far. A group's own rectangle
  // already includes that height, so its children leave it out: with a frame top of 1000, an
  // estimatedY of 500 and an anchor top of 200, the result is 1700 outside and 1200 inside.
  int32_t dy = (frame ? frame->rect.top : 0) + (inGroup ? 0 : estimatedY);
  RectSet(r, anchor->left + dx, anchor->top + dy, anchor->right + dx, anchor->bottom + dy);
}

// Makes a container frame, scales the children's boxes into its rectangle and converts each child
// with an anchor of its own. Nested groups recurse through ConvertShapeRecord.
DocFrame* DocConverter::ConvertShapeGroup(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup) {
  // Nesting comes from the file, so this limit bounds the recursion; a deeper group is dropped.
  if (groupDepth >= kMaxGroupNesting) return nullptr;
  EngineRect r;
  ShapeRect(anchor, inGroup, &r);
  DocFrame* group = DocNewFrame(this, kFrameContainer, r, false, frame ? frame->sourceId : 0, true);
  group->linkId = shape->shapeId;
  OwningPtrArray* children = shape->children;
  int32_t count = children ? children->Size() : 0;
  // A group with nothing to convert still returns its empty container.
  if (count == 0 || !group->ChildList()) return group;
  auto* boxes = static_cast<DocChildAnchor*>(MemAlloc(sizeof(DocChildAnchor) * size_t(count)));
  if (!boxes) return group;
  for (int32_t i = 0; i < count; i++) {
    auto* c = static_cast<DocShapeEntry*>(children->Get(i));
    // A missing child gets an empty box, so that boxes and children keep the same index.
    boxes[i] = c ? c->childAnchor : DocChildAnchor{0, 0, 0, 0};
  }
  // Rewrites the boxes in place, from the group's own coordinates to those of its rectangle; the
  // loop below reads the results.
  DocScaleGroupChildren(r.left, r.top, r.right, r.bottom, boxes, count);
  // No return may be added between this and the matching decrement, or the depth would stay raised
  // for later groups.
  groupDepth++;
  for (int32_t i = 0; i < count; i++) {
    auto* child = static_cast<DocShapeEntry*>(children->Get(i));
    if (!child) continue;
    // A copy of the group's anchor, so its remaining fields carry over to the child while the id
    // and box become the child's own.
    DocShapeAnchor a = *anchor;
    a.shapeId = child->shapeId;
    // ShapeRect adds the section's left edge back, so it is taken off here and the child lands on
    // its scaled box.
    a.left = boxes[i].left - DocSectionLeft();
    a.right = boxes[i].right - DocSectionLeft();
    a.top = boxes[i].top - DocSectionTop();
    a.bottom = boxes[i].bottom - DocSectionTop();
    if (buildingHeaders && g_DocCur.sep) {
      a.top += g_DocCur.sep->headerDistance;
      a.bottom += g_DocCur.sep->footerDistance;
    }
    DocFrame* f = nullptr;
    const DocShapeProp* blipProp = DocShapeFindProp(child, OfficeArt::kPictureBlip);
    if (child->shapeType == kShapeTypePictureFrame && blipProp && file && file->blips.Size() > 0) {
      // The property counts pictures from 1. Of five pictures, value 3 picks index 2, while 0 and
      // 9 are held to the first and the last. The size test above keeps the upper bound from
      // falling below the lower.
      int32_t index = std::clamp<int32_t>(int32_t(blipProp->value) - 1, 0, file->blips.Size() - 1);
      EngineRect box;
      RectSet(&box, a.left, a.top, a.right, a.bottom);
      f = BuildPictureFrame(box, child, static_cast<DocBlipEntry*>(file->blips.Get(index)), g_DocMainStream, false,
                            true, false);
    } else {
      f = ConvertShapeRecord(&a, child, true);
    }
    if (!f) continue;
    f->linkId = child->shapeId;
    // The frame is taken out of any list that holds it before it joins the group, so that it does
    // not stand in two.
    if (f->owner) f->owner->Unlink(f);
    group->ChildList()->Append(f);
  }
  groupDepth--;
  MemFree(boxes);
  return group;
}

DocFrame* DocConverter::ConvertLineShape(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup) {
  EngineRect r;
  int32_t frameTop = frame ? frame->rect.top : 0, frameLeft = frame ? frame->rect.left : 0;
  if (inGroup) {
    int32_t dx = DocSectionLeft();
    RectSet(&r, anchor->left + dx, anchor->top + frameTop, anchor->right + dx, anchor->bottom + frameTop);
  } else {
    // Relation 0 measures from the section's edge and 2 from the current frame; any other value
    // takes the anchor's figures as they are.
    int32_t dx = anchor->relationX == 0 ? DocSectionLeft() : anchor->relationX == 2 ? frameLeft : 0;
    int32_t dy = 0;
    if (anchor->relationY == 0) {
      dy = DocSectionTop();
    } else if (anchor->relationY == 2) {
      // Keeps the lowest position used so far, so a later line does not start above an earlier
      // one: with 500 stored and estimatedY back at 300, the line is placed from 500.
      int32_t y = std::max(estimatedY, lineAnchorBottom);
      lineAnchorBottom = y;
      dy = y + frameTop;
    }
    RectSet(&r, anchor->left + dx, anchor->top + dy, anchor->right + dx, anchor->bottom + dy);
  }
  DocFrame* f = DocNewFrame(this, kFrameLine, r, false, frame ? frame->sourceId : 0, true);
  auto* line = static_cast<DrawLine*>(f->Element());
  if (!line) return f;
  // No autoshape is passed, so the element has no fill unless the properties give one.
  ApplyShapeProperties(f, line, shape, nullptr, nullptr);
  // The end points are relative to the frame, from corner to corner: without flips the line runs
  // from 0, 0 to w, h.
  int32_t w = f->rect.right - f->rect.left, h = f->rect.bottom - f->rect.top;
  // One flip turns the diagonal; two flips give it back.
  if (shape->flipH != shape->flipV) line->SetPoints(0, h, w, 0);
  else line->SetPoints(0, 0, w, h);
  return f;
}

// Reads and checks all the vertices before it creates a frame, so unusable data returns null with
// no frame to undo. The properties are applied next, then the points, and last the segments, which
// only tell whether the outline is curved or closed.
DocFrame* DocConverter::ConvertFreeform(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup) {
  int32_t vertexBytes = 0;
  const uint8_t* vertexData = DocShapeComplexBytes(shape, OfficeArt::kVertices, &vertexBytes);
  // The counts are the file's; only the points the data holds are read, of
  // the element size the array gives.
  OfficeArtArray vertices;
  if (!OfficeArtReadArray(vertexData, uint32_t(vertexBytes), &vertices) || vertices.count == 0) return nullptr;
  const int32_t count = int32_t(vertices.count);
  auto* points = static_cast<EnginePoint*>(MemAlloc(sizeof(EnginePoint) * size_t(count)));
  if (!points) return nullptr;
  for (int32_t i = 0; i < count; i++) {
    int32_t x = 0, y = 0;
    // One unreadable vertex gives up the whole shape instead of drawing part of it.
    if (!OfficeArtVertexAt(vertices, uint32_t(i), &x, &y)) {
      MemFree(points);
      return nullptr;
    }
    // Negative coordinates are pulled to the edge: -20, 35 becomes 0, 35.
    points[i].x = std::max<int32_t>(0, x);
    points[i].y = std::max<int32_t>(0, y);
  }
  EngineRect r;
  ShapeRect(anchor, inGroup, &r);
  DocFrame* f = DocNewFrame(this, kFrameFreeform, r, false, frame ? frame->sourceId : 0, true);
  auto* outline = static_cast<FreeformElement*>(f->Element());
  if (!outline) {
    MemFree(points);
    return f;
  }
  ApplyShapeProperties(f, outline, shape, nullptr, nullptr);
  outline->SetPoints(points, count);
  // The buffer belongs to this method, which releases it as soon as the element has been given the
  // points.
  MemFree(points);
  int32_t segmentBytes = 0;
  const uint8_t* segmentData = DocShapeComplexBytes(shape, OfficeArt::kSegmentInfo, &segmentBytes);
  OfficeArtArray segments;
  // Segment data is optional; without it the element keeps the flags it was created with.
  if (OfficeArtReadArray(segmentData, uint32_t(segmentBytes), &segments)) {
    uint16_t segment = 0;
    for (uint32_t k = 0; OfficeArtSegmentAt(segments, k, &segment); k++) {
      // The top three bits give the kind: 0x2001 >> 13 is 1, a curve, and 0x6000 >> 13 is 3, a
      // close. One such entry anywhere marks the whole element.
      const uint16_t kind = segment >> kSegmentKindShift;
      if (kind == kCurveSegment) outline->spare = 1;  // curved
      if (kind == kCloseSegment) outline->closed = 1;
    }
  }
  return f;
}

// A text box is drawn as a rectangle, and so is a type for which the factory makes nothing. The
// result is null only if the rectangle fails as well.
AutoShape* DocConverter::NewOutline(int32_t type, const EngineRect& r) {
  AutoShape* a = AutoShapeFactory(type == kShapeTypeTextBox ? kShapeTypeRectangle : type, r.left, r.top, r.right,
                                  r.bottom, 0, 0);
  if (!a) a = AutoShapeFactory(kShapeTypeRectangle, r.left, r.top, r.right, r.bottom, 0, 0);
  return a;
}

// Gives either a frame with its outline or null; a frame whose outline could not be made is
// deleted here.
DocFrame* DocConverter::NewOutlinedFrame(uint8_t kind, const EngineRect& r, int32_t type, bool createContent) {
  DocFrame* f = DocNewFrame(this, kind, r, false, frame ? frame->sourceId : 0, createContent);
  AutoShape* outline = f ? NewOutline(type, r) : nullptr;
  if (!outline) {
    DocFrameDelete(f);
    return nullptr;
  }
  f->outline = outline;
  // Clears the index left by an earlier shape, which would otherwise be taken for this one's
  // picture fill. ApplyShapeProperties runs after this and may set it again.
  pictureFillIndex = -1;
  return f;
}

void DocConverter::SetPictureOutline(DocFrame* f, DocShapeEntry* shape, int32_t lineKind) {
  AutoShape* a = AutoShapeFactory(kShapeTypeRectangle, f->rect.left, f->rect.top, f->rect.right, f->rect.bottom, 0, 0);
  if (!a) return;
  // Has to run before the lines below: it starts the line at a visible default width and writes
  // the fill state, and both are then overridden.
  ApplyShapeProperties(f, a, shape, nullptr, a);
  // The picture carries no border of its own unless the shape draws one.
  if (!DocShapeFindProp(shape, OfficeArt::kLineWidth)) a->line.width = 1;
  if (!DocShapeFindProp(shape, OfficeArt::kLineColor)) a->line.color = kNoLine;
  if (!DocShapeFindProp(shape, OfficeArt::kLineType)) a->lineKind = lineKind;
  a->attr.fillState = kFillPicture;
  // The outline belongs to the frame, so the old one is deleted before the new one takes its
  // place.
  delete f->outline;
  f->outline = a;
}

// Returns the same frame if there is no picture fill. Otherwise it deletes that frame and returns
// a new one, or null if the picture cannot be built. Callers must go on with the result and drop
// their old pointers to the frame and its outline.
DocFrame* DocConverter::PictureFillFrame(DocFrame* f, DocShapeEntry* shape, int32_t type, bool relativeToPosition) {
  if (pictureFillIndex <= 0 || !file || file->blips.Size() == 0) return f;
  // An index beyond the store is held to the last picture.
  int32_t index = std::min<int32_t>(pictureFillIndex - 1, file->blips.Size() - 1);
  // Copied now, because the frame is deleted next.
  EngineRect r = f->rect;
  // The replacement takes the frame's id.
  DocFrameDelete(f);
  if (engine) engine->frameCounter--;
  EngineRect anchorRect;
  int32_t frameTop = frame ? frame->rect.top : 0;
  RectSet(&anchorRect, r.left, r.top - (relativeToPosition ? 0 : frameTop), r.right,
          r.bottom - (relativeToPosition ? 0 : frameTop));
  DocFrame* p = BuildPictureFrame(r, shape, static_cast<DocBlipEntry*>(file->blips.Get(index)), g_DocMainStream,
                                  false, false, false);
  if (!p) return nullptr;
  // BuildPictureFrame shifted the box; the replacement keeps the frame's.
  p->rect = r;
  p->flags |= kFramePicture;
  AutoShape* a = NewOutline(type, r);
  if (a) {
    pictureFillIndex = -1;
    // The properties went to the outline that was deleted with the first frame, so they are
    // applied again to the new one.
    ApplyShapeProperties(p, a, shape, nullptr, a);
    delete p->outline;
    p->outline = a;
  }
  return p;
}

// A picture shape is built on its own path and returns early. Other shapes get an outlined frame,
// then their properties, which may swap the frame for a picture and which build any decorative
// text, then the text-box story, and last the flips.
DocFrame* DocConverter::ConvertAutoShape(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup) {
  EngineRect r;
  ShapeRect(anchor, inGroup, &r);
  int32_t type = shape->shapeType;
  if (type == kShapeTypePictureFrame) {
    const DocShapeProp* blipProp = DocShapeFindProp(shape, OfficeArt::kPictureBlip);
    if (!blipProp || !file || file->blips.Size() == 0) return nullptr;
    int32_t index = std::clamp<int32_t>(int32_t(blipProp->value) - 1, 0, file->blips.Size() - 1);
    EngineRect box;
    int32_t frameTop = frame ? frame->rect.top : 0;
    // The current frame's top is taken off for BuildPictureFrame; the full rectangle is put back
    // on the result afterwards.
    RectSet(&box, r.left, r.top - frameTop, r.right, r.bottom - frameTop);
    DocFrame* f = BuildPictureFrame(box, shape, static_cast<DocBlipEntry*>(file->blips.Get(index)),
                                    g_DocMainStream, false, false, true);
    if (!f) return nullptr;
    f->rect = r;
    SetPictureOutline(f, shape, 0);
    return f;
  }
  // The text-box types become one before the frame is made; that type alone gets its content at
  // once.
  if (DocIsTextBoxType(type)) type = kShapeTypeTextBox;
  bool wordArt = DocIsWordArtType(type);
  DocFrame* f = NewOutlinedFrame(kFrameTextBox, r, type, type == kShapeTypeTextBox);
  if (!f) return nullptr;
  AutoShape* outline = f->outline;
  // Must be reset before the properties are read, or the text direction of an earlier shape would
  // stay in force.
  shapeTextFlow = 0;
  EngineRect insets;
  ApplyShapeProperties(f, outline, shape, &insets, outline);
  if (outline->attr.fillState == kFillPicture && pictureFillIndex > 0) {
    f = PictureFillFrame(f, shape, type, true);
    if (!f) return nullptr;
    // The old outline went with the replaced frame, so the pointer is read again.
    outline = f->outline;
  }
  // Follows the adjust values and comes before the text, since ShapeTextInsets measures the text
  // area on this outline.
  if (outline) outline->RebuildIfAdjusted(f->rect.left, f->rect.top, f->rect.right, f->rect.bottom);
  if (wordArt) {
    f->flags |= kFrameWordArt;
  } else {
    const OwningPtrArray* list = nullptr;
    if (file && (buildingHeaders || inHeaderStory)) list = &file->headerTextBoxes;
    else if (file && file->mainTextBoxes.Size() > 0) list = &file->mainTextBoxes;
    // A picture that replaced the frame may be of another kind, and then no story is looked for.
    // Within a group the anchor already carries the child's id.
    int32_t story = list && f->kind == kFrameTextBox ? FindTextBoxStory(*list, anchor->shapeId) : -1;
    if (story >= 0) {
      ConvertTextBoxStory(f, story, ShapeTextInsets(outline, f->rect, insets, shape->flipV, shape->flipH));
      if (type == kShapeTypeVerticalCentred) SetVerticalCentre(f);
    } else if (type != kShapeTypeRectangle && type != 109 && type != kShapeTypeTextBox) {
      f->flags |= kFrameNoOutlineText;
    }
  }
  // The flips come last because ShapeTextInsets applies them to its own clone; flipping the
  // outline earlier would turn the text area twice.
  if (outline) {
    if (shape->flipV) outline->FlipV();
    if (shape->flipH) outline->FlipH();
  }
  return f;
}

// Builds the story inside the frame while the main text is still being converted, so the reading
// position and the running height are saved and put back around it.
void DocConverter::ConvertTextBoxStory(DocFrame* f, int32_t story, const EngineRect& insets) {
  if (f->kind != kFrameTextBox) return;
  if (!f->content) {
    f->content = f->CreateContent(kFrameTextBox);
    if (f->NodeList()) f->NodeList()->ownerFrame = f;
  }
  f->insets = insets;
  f->vertical = uint8_t(shapeTextFlow ? 1 : 0);
  DocPiecePosition place = SavePiecePosition();
  int32_t savedY = estimatedY;
  // The running height starts from zero for the story, so its value afterwards is the height of
  // the text.
  estimatedY = 0;
  BuildTextBoxContent(f, story * 4);
  int32_t textHeight = estimatedY;
  estimatedY = savedY;
  RestorePiecePosition(place);
  int32_t height = f->rect.bottom - f->rect.top;
  // Text taller than the frame first loses the upper and lower margins. The frame grows only if
  // the first paragraph's line spacing exceeds its height: at height 200 and spacing 300 it
  // becomes 300, while at spacing 150 it stays 200.
  if (height < textHeight) {
    f->insets.top = f->insets.bottom = 0;
    DocNode* first = f->FirstNode();
    const ParaFormat* pf = first && engine ? FormatTableAt(&engine->paraFormats, first->paraFormat) : nullptr;
    if (pf && pf->lineSpacing > height) f->rect.bottom = f->rect.top + pf->lineSpacing;
  }
}

// Returns 1 when a story was converted, and 0 for decorative text, the empty placeholder or
// missing arguments.
int DocConverter::AddTextBoxText(DocFrame* f, DocShapeEntry* shape, bool isWordArt, const EngineRect& insets) {
  if (!f || !shape) return 0;
  if (isWordArt) {
    delete f->outline;
    // Cleared together with the delete, so the frame does not keep a pointer to a freed outline.
    f->outline = nullptr;
    f->flags |= kFrameWordArt;
    return 0;
  }
  const OwningPtrArray* list =
      !file ? nullptr : (buildingHeaders || inHeaderStory) ? &file->headerTextBoxes : &file->mainTextBoxes;
  int32_t story = list && list->Size() > 0 ? FindTextBoxStory(*list, shape->shapeId) : -1;
  if (story >= 0) {
    ConvertTextBoxStory(f, story, insets);
    return 1;
  }
  // A text shape without a story shows one empty centred paragraph.
  f->kind = kFrameTextBox;
  if (!f->content) {
    f->content = f->CreateContent(kFrameTextBox);
    if (f->NodeList()) f->NodeList()->ownerFrame = f;
  }
  DocNodeList* nodes = f->NodeList();
  // Without a node list or engine the frame stays as it is, with no placeholder.
  if (!nodes || !engine) return 0;
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.flags = uint8_t((pf.flags & ~kParaAlignMask) | kAlignCentre);
  DocNode* node = new DocNode;
  node->paraFormat = engine->paraFormats.Intern(&pf);
  DocCell end;
  DocCellMake(&end, '\n', 0, kCellText, 0);
  // The paragraph holds nothing but its end mark.
  DocCellArrayAppend(node->EnsureCells(), &end);
  nodes->Append(node);
  SetVerticalCentre(f);
  return 0;
}

// Gives the shape a frame over the whole page from its top left corner, whatever position the
// shape itself had.
DocFrame* DocConverter::AddPageShape(DocShapeEntry* shape, int32_t pageWidth, int32_t pageHeight) {
  if (!shape) return nullptr;
  EngineRect r;
  RectSet(&r, 0, 0, pageWidth, pageHeight);
  int32_t type = shape->shapeType;
  DocFrame* f = NewOutlinedFrame(kFrameRect, r, type, true);
  if (!f) return nullptr;
  AutoShape* outline = f->outline;
  ApplyShapeProperties(f, outline, shape, nullptr, outline);
  // The properties were applied to the outline; a frame with an element of its own needs them
  // there as well.
  if (DrawElement* e = f->Element()) DrawElementCopyProperties(e, outline);
  if (outline->attr.fillState == kFillPicture && pictureFillIndex > 0) {
    f = PictureFillFrame(f, shape, type, true);
    if (!f) return nullptr;
  }
  // Set after the possible swap, so that the flag lands on the frame that is returned.
  f->flags |= kFrameBackground;
  return f;
}
