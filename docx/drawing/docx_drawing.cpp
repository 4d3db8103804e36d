// w:drawing in a run: the placement of wp:inline and wp:anchor, the picture
// frame of pic:pic, and picture frames by image relationship.
#include "docx/drawing/docx_drawing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "autoshapes/auto_shape.h"
#include "docx/drawing/docx_dml_shapes.h"
#include "docx/drawing/docx_drawing_record.h"
#include "docx/drawing/docx_values.h"
#include "docx/drawing/docx_vml.h"
#include "docx/drawing/docx_wpg_group.h"
#include "docx/drawing/docx_wps_shape.h"
#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "docx/props/docx_attributes.h"
#include "ooxml/dml/dml_fill.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/walks/part_walks.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/memory/heap.h"

namespace {

// 914400 EMU and 1440 twips both make one inch, so 635 EMU are one twip. Every EMU value in this
// code goes through DocxEmuToTwips, which relies on this pair.
constexpr int64_t kEmuPerInch = 914400;
constexpr int64_t kTwipsPerInch = 1440;
// Square and tight wrapping take a small gap to the page edge or the
// effect extent as the text distance (in hundredths of a millimetre).
constexpr int32_t kSquareGapLimit = 370;
constexpr int32_t kTightGapLimit = 200;
constexpr int32_t kGapScale = 14400;
constexpr int32_t kGapDivisor = 2540;
constexpr uint16_t kPictureFoundFromData = kPictureDocBitmap;
constexpr int32_t kBlipDib = 12;

int32_t GapToTwips(int32_t gap) { return int32_t(std::lround(double(gap) * kGapScale / kGapDivisor)); }

// Reads an EMU attribute as twips. A missing attribute gives fallback, so callers pass the field's
// present value to keep it unchanged; text that does not start with a number reads as 0.
int32_t EmuAttr(XmlHandlerContext* c, const char* name, int32_t fallback) {
  const char* v = DocxAttribute(c, name);
  return v ? DocxEmuToTwips(std::strtoll(v, nullptr, 10)) : fallback;
}

// Prefers the page being filled and otherwise asks for the page numbered by the page count. The
// result can be null before an engine or page exists, so callers test it and fall back to zero
// margins and sizes.
DocPage* PageOf(DocxBodyHandler* b) {
  if (b->currentPage) return b->currentPage;
  return b->engine ? b->engine->pages->PageAt(b->engine->pages->PageCount()) : nullptr;
}

// The picture type of a relationship target: by its extension, else found
// from the bytes.
uint16_t PictureTypeOf(const char* target) {
  int32_t t = DocxPictureType(target);
  return t > 0 ? uint16_t(t) : kPictureFoundFromData;
}

// Stores bytes (taken) in the engine's pictures; the id, or 0.
int32_t StorePicture(DocEngine* engine, uint8_t* bytes, uint32_t size, uint16_t type, bool decoded) {
  // The size is cast to int32_t below, hence the upper bound. From the call on, bytes belong to
  // this function even when it fails, so callers must not free them afterwards.
  if (!engine || !bytes || size == 0 || size > 0x7FFFFFFF) {
    MemFree(bytes);
    return 0;
  }
  BufferTriple* picture = BufferTripleNew();
  if (!picture) {
    MemFree(bytes);
    return 0;
  }
  if (decoded) {
    // A cut picture is its decoded bitmap.
    picture->bitmap = bytes;
  } else {
    ByteBuffer buffer;
    buffer.Init();
    buffer.Attach(bytes, int32_t(size));
    picture->SetObject(&buffer);
    buffer.Destroy();
  }
  int32_t id = PictureStoreAdd(&engine->pictures, picture, type, 1);
  // An id of 0 means the store did not take the picture, so the triple is still owned here and has
  // to be deleted.
  if (id == 0) BufferTripleDelete(picture);
  return id;
}

void ResetPlacement(DocxDrawingPlacement* p) { *p = DocxDrawingPlacement(); }

// Turns the finished pic:pic node into a frame. The node is detached from d first, so d no longer
// points at it when it is deleted below.
void EndPicture(DocxBodyHandler* b, DocxDrawing* d) {
  DmlShapeNode* node = d->picture;
  d->picture = nullptr;
  g_DmlPicturePackage = d->savedPicturePackage;
  DocxDrawingPlacement& p = d->placement;
  DocFrame* frame = nullptr;
  if (node) {
    node->ApplyTransform(nullptr);
    DmlXfrmValues* x = node->Xfrm();
    // An offset of -1 marks one that was not given and counts as 0.
    int64_t left = x && x->offX != -1 ? x->offX : 0;
    int64_t top = x && x->offY != -1 ? x->offY : 0;
    // A picture without its own size takes the drawing's.
    int64_t cx = x && x->extCx > 0 ? x->extCx : p.extentWidth;
    int64_t cy = x && x->extCy > 0 ? x->extCy : p.extentHeight;
    // The sides are built from offset plus size: with left 0, no size of its own and a drawing
    // extent 2880 wide, the box runs from 0 to 2880.
    EngineRect box = DocxClampBox(left, top, left + cx, top + cy);
    // The inline flag is the reverse of anchored, so a wp:inline picture is created in the line
    // and gets no anchor position.
    frame = DocxBuildPictureFrame(b, node, box, !p.anchored);
    if (frame && p.anchored) DocxApplyAnchor(b, frame);
    delete node;
  }
  // By now DocxApplyAnchor has copied what it needs into the frame, so the placement can be
  // cleared for the next drawing before the frame is anchored.
  ResetPlacement(&p);
  if (frame) DocxAnchorFrame(b, frame);
}

}  // namespace

int32_t DocxClampSide(int64_t v) { return v < 0 ? 0 : v > kDocxMostFrameSide ? kDocxMostFrameSide : int32_t(v); }

int32_t DocxClampOffset(int64_t v) {
  return v < -kDocxMostFrameOffset ? -kDocxMostFrameOffset : v > kDocxMostFrameOffset ? kDocxMostFrameOffset : int32_t(v);
}

// Width and height come from the sides before clamping, so a box whose origin is pulled back to
// the offset limit keeps its size. A right side left of the left side gives width 0, not a
// negative one.
EngineRect DocxClampBox(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  int32_t l = DocxClampOffset(left), t = DocxClampOffset(top);
  return EngineRect{l, t, l + DocxClampSide(right - left), t + DocxClampSide(bottom - top)};
}

int32_t DocxEmuToTwips(int64_t emu) {
  // Halves away from zero; far beyond any page the value saturates.
  constexpr int64_t kLimit = int64_t(1) << 52;
  // The limit keeps the multiplication by 1440 inside 64 bits: 2^52 times 1440 is about 6.5e18,
  // below the int64_t maximum of about 9.2e18.
  if (emu > kLimit) emu = kLimit;
  if (emu < -kLimit) emu = -kLimit;
  int64_t scaled = emu * kTwipsPerInch;
  // Division truncates toward zero, so half an inch's EMU is added with the sign of the value to
  // round. 318 EMU gives 1 twip, 317 gives 0 and -318 gives -1.
  int64_t q = (scaled + (scaled >= 0 ? kEmuPerInch / 2 : -kEmuPerInch / 2)) / kEmuPerInch;
  return q > INT32_MAX ? INT32_MAX : q < INT32_MIN ? INT32_MIN : int32_t(q);
}

// The record is made on first use and then kept for all drawings of this handler until
// DocxDrawingFree. State from one drawing therefore lasts into the next unless the placement is
// reset.
DocxDrawing* DocxDrawingOf(DocxBodyHandler* b) {
  if (!b) return nullptr;
  if (!b->drawing) b->drawing = new DocxDrawing;
  return b->drawing;
}

DocxDrawingPlacement* DocxPlacementOf(DocxBodyHandler* b) {
  DocxDrawing* d = DocxDrawingOf(b);
  return d ? &d->placement : nullptr;
}

// Drops whatever is still open when reading stops before the matching end elements. The record is
// detached from the handler before its contents go, so a second call finds nothing to do.
void DocxDrawingFree(DocxBodyHandler* b) {
  if (!b || !b->drawing) return;
  DocxDrawing* d = b->drawing;
  b->drawing = nullptr;
  if (d->picture || d->group) g_DmlPicturePackage = d->savedPicturePackage;
  delete d->picture;
  DocxCanvasHandlerDelete(d->canvas);
  DocxWpsShapeDelete(d->wps);
  DocxWpgGroupDelete(d->group);
  DocxVmlFreeOpen(d);
  delete d;
}

// Handles the start of an element inside a drawing. Every path returns 1; an element that is
// refused is marked with XmlFlagSkip instead. Names not listed here keep b as their handler, so
// their children arrive here too.
int DocxDrawingElement(DocxBodyHandler* b, XmlHandlerContext* c) {
  DocxDrawing* d = DocxDrawingOf(b);
  if (!d) return 1;
  DocxDrawingPlacement& p = d->placement;
  const char* name = c->element.name;
  c->handler = b;
  if (XmlIs(name, "wp:inline")) {
    // A drawing that made no frame (a chart, a word-processing shape)
    // leaves nothing to the next one.
    ResetPlacement(&p);
    p.anchored = 0;
  } else if (XmlIs(name, "wp:anchor")) {
    ResetPlacement(&p);
    if (const char* v = DocxAttribute(c, "behindDoc")) p.behindDoc = std::atoi(v);
    p.anchored = 1;
  } else if (XmlIs(name, "wp:positionH")) {
    const char* v = DocxAttribute(c, "relativeFrom");
    if (XmlIs(v, "margin") || XmlIs(v, "column") || XmlIs(v, "character")) p.horzRelative = 1;
    else if (XmlIs(v, "page")) p.horzRelative = 0;
    // wp:align and wp:posOffset have the same names on both axes and their text is only known at
    // their end. The pending mark tells DocxDrawingEnd which axis the value belongs to.
    p.horzPending = 1;
  } else if (XmlIs(name, "wp:positionV")) {
    const char* v = DocxAttribute(c, "relativeFrom");
    if (XmlIs(v, "margin")) p.vertRelative = 1;
    else if (XmlIs(v, "page")) p.vertRelative = 0;
    else if (XmlIs(v, "paragraph") || XmlIs(v, "line")) p.vertRelative = 2;
    // A relativeFrom value outside the ones tested leaves vertRelative as it was. The codes are 0
    // for the page, 1 for the margins and 2 for the paragraph or line.
    p.vertPending = 1;
  } else if (XmlIs(name, "wp:wrapNone")) {
    p.wrapMode = kDocxWrapNone;
  } else if (XmlIs(name, "wp:wrapSquare")) {
    p.wrapMode = kDocxWrapSquare;
  } else if (XmlIs(name, "wp:wrapThrough")) {
    p.wrapMode = kDocxWrapThrough;
  } else if (XmlIs(name, "wp:wrapTight")) {
    p.wrapMode = kDocxWrapTight;
  } else if (XmlIs(name, "wp:wrapTopAndBottom")) {
    p.wrapMode = kDocxWrapTopAndBottom;
  } else if (XmlIs(name, "wp:extent")) {
    p.extentWidth = EmuAttr(c, "cx", p.extentWidth);
    p.extentHeight = EmuAttr(c, "cy", p.extentHeight);
  } else if (XmlIs(name, "wp:effectExtent")) {
    p.effectLeft = EmuAttr(c, "l", p.effectLeft);
    p.effectTop = EmuAttr(c, "t", p.effectTop);
    p.effectRight = EmuAttr(c, "r", p.effectRight);
    p.effectBottom = EmuAttr(c, "b", p.effectBottom);
  } else if (XmlIs(name, "pic:pic")) {
    // One picture at a time: a second one inside the first is passed over.
    if (d->picture || d->canvas) {
      c->flags |= XmlFlagSkip;
      return 1;
    }
    d->picture = new DmlPicNode(b->package);
    // The package global is swapped for this part's package while the picture is read, and
    // EndPicture puts the saved value back.
    d->savedPicturePackage = g_DmlPicturePackage;
    g_DmlPicturePackage = b->package;
    // The node now receives the children of pic:pic itself. The end flag brings control back to
    // DocxDrawingEnd, which recognises the picture by this same handler pointer.
    c->handler = d->picture;
    c->stateB = 0;
    c->flags |= XmlFlagWantEnd;
  } else if (std::strcmp(XmlLocalName(name), "wsp") == 0) {
    // One shape at a time: one in a shape's own text box is passed over.
    if (d->picture || d->canvas || d->wps || !(d->wps = DocxWpsShapeStart(b, c))) {
      c->handler = b;
      c->flags |= XmlFlagSkip;
    }
  } else if (std::strcmp(XmlLocalName(name), "wgp") == 0) {
    // A group's pictures come from the part being read, as a canvas's.
    if (d->picture || d->canvas || d->wps || d->group || !(d->group = DocxWpgGroupStart(b, c))) {
      c->handler = b;
      c->flags |= XmlFlagSkip;
      return 1;
    }
    d->savedPicturePackage = g_DmlPicturePackage;
    g_DmlPicturePackage = b->package;
  } else if (XmlIs(name, "lc:lockedCanvas")) {
    if (d->picture || d->canvas) {
      c->flags |= XmlFlagSkip;
      return 1;
    }
    d->canvas = DocxCanvasHandlerInit(b);
    d->savedPicturePackage = g_DmlPicturePackage;
    g_DmlPicturePackage = b->package;
    c->handler = DocxCanvasAsHandler(d->canvas);
    c->stateB = 0;
    c->flags |= XmlFlagWantEnd;
  }
  return 1;
}

// Closes what DocxDrawingElement opened and stores the offset and alignment texts. Without a
// drawing record there is nothing to close, and none is created here.
void DocxDrawingEnd(DocxBodyHandler* b, XmlHandlerContext* c) {
  DocxDrawing* d = b ? b->drawing : nullptr;
  if (!d) return;
  const char* name = c->element.name;
  DocxDrawingPlacement& p = d->placement;
  if (XmlIs(name, "wp:align")) {
    // An alignment stands for its axis's offset.
    const char* t = c->element.text ? c->element.text : "";
    const int32_t align = XmlIs(t, "left") || XmlIs(t, "top") || XmlIs(t, "inside")      ? kDocxAlignStart
                          : XmlIs(t, "center")                                             ? kDocxAlignCentre
                          : XmlIs(t, "right") || XmlIs(t, "bottom") || XmlIs(t, "outside") ? kDocxAlignEnd
                                                                                           : kDocxAlignByOffset;
    if (p.horzPending) {
      // The real offset cannot be worked out yet, as the frame's size is unknown. It stays 0 until
      // DocxApplyAnchor computes it from the alignment; unrecognised text means placement by
      // offset, with that offset 0.
      p.horzAlign = align;
      p.horzOffset = 0;
      p.horzPending = 0;
    } else if (p.vertPending) {
      p.vertAlign = align;
      p.vertOffset = 0;
      p.vertPending = 0;
    }
  } else if (XmlIs(name, "wp:posOffset")) {
    const char* text = c->element.text ? c->element.text : "";
    // The text is in EMU: "914400" is stored as 1440 twips, and empty text as 0.
    int32_t v = DocxEmuToTwips(std::strtoll(text, nullptr, 10));
    bool vertical = p.vertPending;
    if (p.horzPending) {
      p.horzOffset = v;
      p.horzPending = 0;
    }
    if (vertical) {
      p.vertOffset = v;
      p.vertPending = 0;
    }
  } else if (d->wps && c->handler == DocxWpsAsHandler(d->wps)) {
    DocxWpsShape* shape = d->wps;
    // The pointer is cleared before the end call, so code reached from there sees no open shape
    // and DocxDrawingFree can no longer delete this one.
    d->wps = nullptr;
    DocxWpsShapeEnd(b, shape);
    ResetPlacement(&p);
  } else if (d->group && c->handler == DocxWpgAsHandler(d->group)) {
    DocxWpgGroup* group = d->group;
    d->group = nullptr;
    g_DmlPicturePackage = d->savedPicturePackage;
    DocxWpgGroupEnd(b, group);
    // The reset comes after the end call, so the placement is still filled in while the group is
    // being finished.
    ResetPlacement(&p);
  } else if (XmlIs(name, "pic:pic") && d->picture && c->handler == d->picture) {
    EndPicture(b, d);
  } else if (XmlIs(name, "lc:lockedCanvas") && d->canvas &&
             c->handler == DocxCanvasAsHandler(d->canvas)) {
    DocxCanvasHandler* canvas = d->canvas;
    d->canvas = nullptr;
    g_DmlPicturePackage = d->savedPicturePackage;
    // The canvas is built while its handler and the placement still exist; only afterwards is the
    // handler deleted and the placement reset.
    DocxBuildCanvas(b, canvas);
    DocxCanvasHandlerDelete(canvas);
    ResetPlacement(&p);
  }
}

void DocxAnchorPosition(DocxBodyHandler* b, int32_t hx, int32_t vy, int32_t vertRelative, int32_t horzRelative,
                        int32_t* x, int32_t* y) {
  // A frame records one reference, taken from the vertical axis, so the horizontal offset is
  // converted to suit it. With a left margin of 1440, a page offset of 2160 becomes 720 for a
  // paragraph or margin frame, and a margin offset of 720 becomes 2160 for a page frame. For
  // another vertRelative x and y stay untouched, so the caller must set them first.
  DocPage* page = PageOf(b);
  int32_t left = page ? page->setup.leftMargin : 0;
  if (vertRelative == 2) {
    *x = horzRelative == 0 ? hx - left : hx;
    *y = vy;
  } else if (vertRelative == 0) {
    *x = horzRelative == 0 ? hx : hx + left;
    *y = std::abs(vy);
  } else if (vertRelative == 1) {
    // The layout measures a frame of this reference from the margins.
    *x = horzRelative == 1 ? hx : hx - left;
    *y = vy;
  }
}

namespace {

// The offset that puts a side of length side where align says within a
// reference of length room.
int32_t AlignedOffset(int32_t align, int64_t room, int64_t side) {
  // In a room of 12240, a side of 2240 is centred at 5000 and ends flush at 10000. A side longer
  // than the room gives a negative offset, which is kept within the clamp.
  if (align == kDocxAlignCentre) return DocxClampOffset((room - side) / 2);
  if (align == kDocxAlignEnd) return DocxClampOffset(room - side);
  return 0;
}

}  // namespace

// Writes the placement into f, whose rect must already have its final size because alignment
// depends on it. Computed offsets and distances are also stored back into p, so p should be reset
// before another drawing uses it.
void DocxApplyAnchor(DocxBodyHandler* b, DocFrame* f) {
  DocxDrawing* d = DocxDrawingOf(b);
  if (!d || !f) return;
  DocxDrawingPlacement& p = d->placement;
  if (const DocPage* page = PageOf(b)) {
    const PageSetup& s = page->setup;
    if (p.horzAlign != kDocxAlignByOffset) {
      // The room is the whole page for horzRelative 0, otherwise the width between the margins. On
      // a 12240 page with margins of 1440 it is 9360, so a centred frame 3360 wide gets offset
      // 3000; for a page-relative frame DocxAnchorPosition then adds the margin, giving 4440.
      const int64_t room = p.horzRelative == 0 ? int64_t(page->pageSize.width)
                                               : int64_t(page->pageSize.width) - s.leftMargin - s.rightMargin;
      p.horzOffset = AlignedOffset(p.horzAlign, room, int64_t(f->rect.right) - f->rect.left);
    }
    // Within a paragraph only the top is known here.
    if (p.vertAlign != kDocxAlignByOffset && p.vertRelative != 2) {
      const int64_t room = p.vertRelative == 0 ? int64_t(page->pageSize.height)
                                               : int64_t(page->pageSize.height) - s.topMargin - s.bottomMargin;
      p.vertOffset = AlignedOffset(p.vertAlign, room, int64_t(f->rect.bottom) - f->rect.top);
    }
  }
  int32_t x = 0, y = 0;
  DocxAnchorPosition(b, p.horzOffset, p.vertOffset, p.vertRelative, p.horzRelative, &x, &y);
  // The old wrap bits are cleared before the new class goes in, since setting alone would mix two
  // classes. An unknown wrap mode skips this and keeps the bits the frame was created with.
  auto wrapClass = [&](uint32_t w) { f->flags = (f->flags & ~kFrameWrapMask) | (w << kDocxFrameWrapShift); };
  switch (p.wrapMode) {
    case kDocxWrapTopAndBottom:
      wrapClass(kDocxWrapClassTopBottom);
      break;
    case kDocxWrapSquare:
    case kDocxWrapTight:
    case kDocxWrapThrough:
      wrapClass(kDocxWrapClassAround);
      break;
    case kDocxWrapNone:
      wrapClass(kDocxWrapClassNone);
      if (p.behindDoc > 0)
        f->flags |= kDocxFrameBehindText;
      else
        f->flags &= ~kDocxFrameBehindText;
      break;
    default:
      break;
  }
  // The x and y just computed are only meaningful together with this reference, so the three must
  // change together.
  f->placement = uint8_t(p.vertRelative);
  f->offsetX = DocxClampOffset(x);
  f->offsetY = DocxClampOffset(y);
  DocPage* page = PageOf(b);
  int32_t width = page ? page->pageSize.width : 0;
  int32_t marginLeft = page ? page->setup.leftMargin : 0;
  // When the frame's right side lies at or past the page width the gap is zero or negative, and
  // neither wrap case below changes the right distance.
  int32_t gap = width - f->rect.right;
  int32_t effect = p.effectLeft;
  if (p.vertRelative == 1 && effect > marginLeft) effect -= marginLeft;
  if (p.wrapMode == kDocxWrapSquare) {
    if (width > f->rect.right && gap > p.distLeft && gap < kSquareGapLimit) p.distRight = GapToTwips(gap);
    if (effect > p.distLeft && effect < kSquareGapLimit) p.distLeft = GapToTwips(effect);
  } else if (p.wrapMode == kDocxWrapTight) {
    if (gap >= 1 && gap <= kTightGapLimit - 1) p.distRight = GapToTwips(gap);
    if (effect > p.distLeft && effect < kTightGapLimit) p.distLeft = GapToTwips(effect);
  }
  f->padLeft = p.distLeft;
  f->padTop = p.distTop;
  f->padRight = p.distRight;
  f->padBottom = p.distBottom;
}

// Makes a frame only for a picture that has data: the bytes are fetched first, so a missing blip
// or failed copy returns null before any frame is created. The caller still has to position and
// anchor the result.
DocFrame* DocxBuildPictureFrame(DocxBodyHandler* b, DmlShapeNode* node, const EngineRect& box, int inlineFlag) {
  DmlBlipFill* blip = node ? node->GetBlipFill() : nullptr;
  if (!blip || !b || !b->engine) return nullptr;
  uint8_t* bytes = DmlBlipCopyData(blip);
  if (!bytes) return nullptr;
  DocPage* page = PageOf(b);
  DocFrame* f = DocxCreateFrame(b, kDocxPictureFrameRequest, box, inlineFlag, page ? page->pageNumber : 0, 0);
  if (!f) {
    // The bytes have not been handed to StorePicture yet, so this path must free them itself.
    MemFree(bytes);
    return nullptr;
  }
  auto* pf = static_cast<DocPictureFrame*>(f);
  bool decoded = blip->imageType == kBlipDib;
  int32_t id = StorePicture(b->engine, bytes, blip->length, kPictureFoundFromData, decoded);
  if (id == 0) {
    // StorePicture has already disposed of the bytes on failure, so only the frame is left to
    // delete.
    delete f;
    return nullptr;
  }
  pf->pictureIndex = uint16_t(id);
  f->flags |= kFramePicture;
  DmlShapeProps* props = node->GetShapeProps();
  int32_t preset = props ? props->GetPresetType() : -1;
  // A preset of 0 or below, including the -1 used when there are no properties, gives a plain
  // rectangle.
  AutoShape* shape = AutoShapeFactory(preset > 0 ? preset : kAutoShapeRectangle, box.left, box.top, box.right,
                                      box.bottom, 0, 0);
  if (shape) {
    DocxApplyDmlShapeProps(b, node, shape);
    // Set after the properties are applied, so the picture fill replaces whatever fill state they
    // chose.
    shape->attr.fillState = kFillPicture;
    // The frame owns its outline, so the old one goes before the new one takes its place. If the
    // factory returned null, the frame keeps the outline it had.
    delete f->outline;
    f->outline = shape;
  }
  return f;
}

// Unlike DocxBuildPictureFrame, this returns the frame even when no picture can be found or
// loaded, leaving it empty. Null comes back only without a handler or engine, or when the frame
// itself could not be made.
DocFrame* DocxNewPictureFrame(DocxBodyHandler* b, const EngineRect& box, const char* partName, const char* id,
                              int inlineFlag) {
  if (!b || !b->engine) return nullptr;
  DocPage* page = PageOf(b);
  // The frame holds the picture itself, also as a shape's fill.
  uint8_t shapePicture = b->shapePicture;
  b->shapePicture = 0;
  DocFrame* f = DocxCreateFrame(b, kDocxPictureFrameRequest, box, inlineFlag, page ? page->pageNumber : 0, 0);
  // Restored before any return below, so the caller's setting survives a failed frame as well.
  b->shapePicture = shapePicture;
  if (!f || !id || !*id || !b->package) return f;
  // Only pictures inside the package: an external target leads nowhere.
  OoxmlPart* part = partName ? b->package->GetPartByText(partName) : nullptr;
  OoxmlRelationship* r =
      OoxmlRelationships::FindByTypeAndId(part ? part->relationships : nullptr, kRelImage, id);
  if (!r || !r->NamesPart()) return f;
  OoxText target = r->target->NormalisedPath();
  if (target.Empty()) return f;
  // The cast to a picture frame is made only for this frame kind; another kind is returned without
  // a picture.
  auto* pf = f->kind == kFrameRect ? static_cast<DocPictureFrame*>(f) : nullptr;
  if (!pf) return f;
  OoxmlImageInfo info{};
  uint8_t* bytes = b->package->LoadPartImage(target.Data(), &info);
  // A picture that does not decode leaves its frame empty.
  if (!bytes) return f;
  StrAssignCString(&pf->name, target.Data());
  pf->pictureFlags |= 1;
  int32_t pictureId = StorePicture(b->engine, bytes, info.size, PictureTypeOf(target.Data()), false);
  // An id of 0 means the store refused the picture, and the index then keeps its initial value
  // although the name is already set.
  if (pictureId) pf->pictureIndex = uint16_t(pictureId);
  return f;
}
