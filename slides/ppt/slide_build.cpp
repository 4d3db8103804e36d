/*
 * Turns the records of one master or slide into the shapes, groups, background and header and
 * footer settings of the target slide. PptBuildSlide settles scheme, ids and header and footer
 * data first, then walks the container; drawing records pass through BuildDrawingShapes to
 * PptBuildShape, which recurses for groups and hands single shapes to BuildLeafShape. The shared
 * context describes the shape in hand, so one shape has to be finished before the next is begun.
 * Loops seek by saved offsets, since the calls they make move the stream.
 */
#include "slides/ppt/slide_build.h"

#include <cmath>

#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/scheduler.h"
#include "slides/decode/office_art.h"
#include "slides/ppt/freeform_geometry.h"
#include "slides/ppt/header_footer.h"
#include "slides/ppt/shape_clusters.h"
#include "slides/ppt/shape_properties.h"
#include "slides/ppt/shape_text.h"
#include "slides/ppt/slide_list.h"

namespace {

constexpr int32_t kMaxGroupDepth = 32;
constexpr uint16_t kNoShapeType = 4095;
constexpr int32_t kFreeformType = 206;
constexpr int32_t kProtectionNoFreeform = 0x8;
constexpr int32_t kProtectionNoFreeformUse = 0x80000;

// The end of a record, cut to the stream and to the enclosing record: one that claims to end at
// 900 inside a parent ending at 800 is walked only to 800.
uint32_t ClampedEnd(const PptStream* s, const PptRecordHeader& h, uint32_t limit) {
  uint32_t e = h.End() > s->size ? s->size : h.End();
  return e > limit ? limit : e;
}

// Bit i of the FSP flags goes to entry i of the table, so the table must keep the bit order: 0x40
// is bit 6 and sets flipH, 0x400 is bit 10 and sets isBackground.
void CopyShapeFlags(QbShape* shape, uint32_t f) {
  uint8_t* bytes[12] = {&shape->isGroup,    &shape->isChild,   &shape->isPatriarch, &shape->isDeleted,
                        &shape->isOleShape, &shape->hasMaster, &shape->flipH,       &shape->flipV,
                        &shape->isConnector, &shape->hasAnchor, &shape->isBackground, &shape->hasShapeType};
  for (int32_t i = 0; i < 12; i++) *bytes[i] = uint8_t((f >> i) & 1);
  shape->textStarted = shape->shadowCreated = shape->fillCreated = shape->lineEndsCreated = 0;
  shape->gradientPending = 0;
}

// Relies on shapeChildren having been built for this very container. A client anchor wins over a
// child anchor, and only the client anchor is given ctx->rotation; with neither, the shape keeps
// its position.
void Anchor(PptReaderContext* ctx, PptStream* s, QbShape* shape) {
  const uint32_t back = s->Tell();
  if (PptRecordHeader* a = PptRecordIndexFind(&ctx->shapeChildren, OfficeArt::kClientAnchor, kFindFromFirst)) {
    const PptRecordHeader h = *a;
    s->Seek(h.Body());
    PptReadClientAnchor(s, h, shape, ctx->rotation);
  } else if (PptRecordHeader* c = PptRecordIndexFind(&ctx->shapeChildren, OfficeArt::kChildAnchor, kFindFromFirst)) {
    const PptRecordHeader h = *c;
    s->Seek(h.Body());
    PptReadChildAnchor(s, h, shape);
  }
  s->TakeError();
  s->Seek(back);
}

// A shape takes at most one role per rule, A before B before C. Rules are matched as shapes come,
// so one is complete only after the last of its shapes has been built.
void MatchConnectorRules(PptSlideEntry* entry, uint32_t shapeId, QbShape* shape) {
  if (!entry) return;
  for (int32_t i = 0; i < entry->ruleCount; i++) {
    PptConnectorRule& r = entry->rules[i];
    if (r.shapeA == shapeId) r.foundA = shape;
    else if (r.shapeB == shapeId) r.foundB = shape;
    else if (r.shapeC == shapeId) r.foundC = shape;
  }
}

QbShape* BuildLeafShape(PptSlideHolder* holder, PptStream* s, const PptRecordHeader& container, int32_t depth,
                        QbGroup* parent) {
  PptReaderContext* ctx = holder->ctx;
  QbSlide* slide = holder->slide;
  s->Seek(container.offset);
  PptRecordIndexBuild(&ctx->shapeChildren, s, false, 0);
  PptShapeRecord rec = {&container, depth, 0, 0, kNoShapeType, false, false, false};
  const PptRecordHeader* fsp = PptRecordIndexFind(&ctx->shapeChildren, OfficeArt::kFsp, kFindFromFirst);
  const bool hasFsp = fsp != nullptr;
  if (fsp) {
    const PptRecordHeader f = *fsp;
    s->Seek(f.Body());
    // The preset type sits in the record header, not the body, so it is kept even when the body is
    // cut short and id and flags fall back to 0.
    rec.shapeType = f.instance;
    rec.shapeId = s->U32();
    rec.shapeFlags = s->U32();
    if (s->TakeError()) {
      rec.shapeId = rec.shapeFlags = 0;
    }
  }
  QbShape* shape = nullptr;
  const bool group = (rec.shapeFlags & kFspGroup) != 0;
  // Preset shapes are made before their properties are read. Types 0 and 4095 have to wait,
  // because only the properties tell whether there are vertices for a free-form.
  if (rec.shapeType != kNoShapeType && !group && rec.shapeType != 0) {
    slide->NewShape(&slide->shapes, rec.shapeType);
    shape = slide->currentShape;
    if (shape) {
      shape->shapeId = int32_t(rec.shapeId);
      CopyShapeFlags(shape, rec.shapeFlags);
    }
  }
  PptReadShapeOpt(ctx, s);
  rec.properties = true;
  // A shape without a preset type (0, or 4095 as other suites write every
  // custom shape) that carries vertices is a free-form.
  const bool untyped = rec.shapeType == 0 || (hasFsp && rec.shapeType == kNoShapeType);
  bool guarded = false;
  if (!shape && !group && untyped && PptPropertyIsSet(&ctx->props, OfficeArt::kVertices)) {
    const uint32_t protection = PptPropertyGet(&ctx->props, OfficeArt::kProtectionBooleans, 0);
    // Both protection bits must be set beside the wrap polygon vertices: 0x80008 holds the
    // free-form back, 0x8 alone does not.
    guarded = PptPropertyIsSet(&ctx->props, OfficeArt::kWrapPolygonVertices) && (protection & kProtectionNoFreeform) &&
              (protection & kProtectionNoFreeformUse);
  }
  if (!shape && !group && untyped && !guarded && PptPropertyIsSet(&ctx->props, OfficeArt::kVertices)) {
    slide->NewShape(&slide->shapes, kFreeformType);
    shape = slide->currentShape;
    if (shape) {
      shape->shapeId = int32_t(rec.shapeId);
      CopyShapeFlags(shape, rec.shapeFlags);
    }
  }
  // The group's own shape record (no shape of its own) names the group.
  if (parent) {
    if (shape) {
      parent->AddChild(shape);
    } else {
      parent->shapeId = int32_t(rec.shapeId);
      if (group) CopyShapeFlags(parent, rec.shapeFlags);
    }
  }
  if (guarded) return nullptr;
  if (shape) Anchor(ctx, s, shape);
  else if (parent && group) Anchor(ctx, s, parent);
  if (shape) {
    for (int32_t id = OfficeArt::kAdjustValue1; id <= OfficeArt::kAdjustValue10; id++)
      if (PptPropertyIsSet(&ctx->props, id)) OfficeArtAdjustProp(shape, id, int32_t(ctx->props.values[id]));
    // Filled while the geometry is read and used last, to split the outlines once text and
    // properties are in the shape.
    DynArray figures;
    figures.Init();
    PptReadGeometry(ctx, s, shape, &figures);
    PptReadShapeText(holder, s, &rec, shape);
    PptApplyShapeProperties(holder, s, shape, &rec);
    PptSplitFigureOutlines(holder, shape, figures, parent);
    figures.Destroy();
  }
  MatchConnectorRules(holder->entry, rec.shapeId, shape);
  return shape;
}

}  // namespace

// One master unit is 2.5 twips: 576 gives 1440, and 3 gives 7.5, which becomes 8.
int32_t PptMasterToTwips(double v) { return TruncDoubleToInt32(RoundBiasD(v * 1440.0 / 576.0)); }

int32_t PptSlideUnitsToTwips(int32_t v) { return MulDivRoundF(v, 1440, 575); }

void PptReadClientAnchor(PptStream* s, const PptRecordHeader& h, QbShape* shape, int32_t rotation) {
  if (h.length == 8) {
    // Client anchors store top before left, child anchors left before top. Width and height are
    // differences of converted edges, so x + width is exactly the converted right edge.
    const int16_t top = s->I16(), left = s->I16(), right = s->I16(), bottom = s->I16();
    shape->y = PptSlideUnitsToTwips(top);
    shape->x = PptSlideUnitsToTwips(left);
    shape->width = PptSlideUnitsToTwips(right) - shape->x;
    shape->height = PptSlideUnitsToTwips(bottom) - shape->y;
  } else {
    const int32_t top = s->I32(), left = s->I32(), right = s->I32(), bottom = s->I32();
    // Anchors near the 32-bit limit are held at the far edge.
    shape->y = PptMasterToTwips(top);
    shape->x = PptMasterToTwips(left);
    shape->width = SaturatingSub(PptMasterToTwips(right), shape->x);
    shape->height = SaturatingSub(PptMasterToTwips(bottom), shape->y);
  }
  shape->Recenter();
  shape->rotation = rotation;
}

void PptReadChildAnchor(PptStream* s, const PptRecordHeader& h, QbShape* shape) {
  if (h.length == 8) {
    const int16_t left = s->I16(), top = s->I16(), right = s->I16(), bottom = s->I16();
    shape->x = PptSlideUnitsToTwips(left);
    shape->y = PptSlideUnitsToTwips(top);
    shape->width = PptSlideUnitsToTwips(right) - shape->x;
    shape->height = PptSlideUnitsToTwips(bottom) - shape->y;
  } else {
    // Held in 64 bits because the shift below can leave the 32-bit range: edges of -2000000000 and
    // 2000000000 become 0 and 4000000000.
    int64_t left = s->I32(), top = s->I32(), right = s->I32(), bottom = s->I32();
    // An axis with a negative edge is shifted until its lower edge is 0: left -100 and right 50
    // become 0 and 150, so x is 0 and the width 375 twips. Reversed edges are swapped afterwards,
    // so 50 and -100 end the same way.
    if (left < 0 || right < 0) {
      const int64_t low = left < right ? left : right;
      left -= low;
      right -= low;
    }
    if (top < 0 || bottom < 0) {
      const int64_t low = top < bottom ? top : bottom;
      top -= low;
      bottom -= low;
    }
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    shape->x = PptMasterToTwips(double(left));
    shape->y = PptMasterToTwips(double(top));
    shape->width = PptMasterToTwips(double(right - left));
    shape->height = PptMasterToTwips(double(bottom - top));
  }
  shape->Recenter();
}

// For a group the result is that of its first child container, which may be null. After a fully
// walked group the stream is back at the group's start; after a single shape it is not, so callers
// seek for themselves.
QbShape* PptBuildShape(PptSlideHolder* holder, PptStream* s, int32_t depth, QbGroup* parent) {
  PptReaderContext* ctx = holder->ctx;
  PptRecordHeader c;
  const uint32_t at = s->Tell();
  if (!PptReadRecordHeader(s, &c)) {
    s->TakeError();
    return nullptr;
  }
  if (c.type == OfficeArt::kSpContainer) return BuildLeafShape(holder, s, c, depth, parent);
  // Depth starts at 0, so groups nest at depths 0 to 31; one at depth 32 is dropped with its
  // content, which bounds the recursion.
  if (c.type != OfficeArt::kSpgrContainer || depth >= kMaxGroupDepth) return nullptr;
  ctx->rotation = 0;
  auto* group = new QbGroup(0);
  if (!group) return nullptr;
  // The group is this function's to delete until AddChild has accepted it.
  if (!parent || !parent->AddChild(group)) {
    delete group;
    return nullptr;
  }
  const uint32_t end = ClampedEnd(s, c, s->size);
  QbShape* first = nullptr;
  bool firstSeen = false;
  uint32_t pos = c.Body();
  PptRecordHeader h;
  while (pos + kRecordHeaderSize <= end) {
    s->Seek(pos);
    if (!PptReadRecordHeader(s, &h)) break;
    if (h.type == OfficeArt::kSpContainer || h.type == OfficeArt::kSpgrContainer) {
      SchedulerYield(&g_Scheduler);
      s->Seek(h.offset);
      QbShape* built = PptBuildShape(holder, s, depth + 1, group);
      if (!firstSeen) {
        first = built;
        firstSeen = true;
      }
      // The group's rotation can come from its own shape record, which is one of these children,
      // so it is copied up after a child is built, not before the loop.
      parent->nestedRotation = group->rotation;
    }
    const uint32_t next = h.End();
    // An end at or before the record's own start, as when a huge length wraps around 32 bits,
    // would keep the walk from ever finishing.
    if (next <= h.offset) break;
    pos = next;
  }
  s->TakeError();
  s->Seek(at);
  return first;
}

namespace {

// The first container, if it is a single shape, is the drawing's own record and is skipped. If a
// group comes first, nothing is skipped, and single shapes after it are built.
void BuildDrawingShapes(PptSlideHolder* holder, PptStream* s, const PptRecordHeader& group) {
  const uint32_t end = ClampedEnd(s, group, s->size);
  uint32_t pos = group.Body();
  bool skippedOwn = false;
  PptRecordHeader h;
  while (pos + kRecordHeaderSize <= end) {
    s->Seek(pos);
    if (!PptReadRecordHeader(s, &h)) break;
    const uint32_t next = h.End();
    if (h.type == OfficeArt::kSpContainer && !skippedOwn) {
      skippedOwn = true;
    } else if (h.type == OfficeArt::kSpContainer || h.type == OfficeArt::kSpgrContainer) {
      skippedOwn = true;
      SchedulerYield(&g_Scheduler);
      // PptBuildShape refuses a group without a parent, so each top-level container gets a
      // temporary one. Mapping and flips must be done before it is deleted.
      auto* temp = new QbGroup(1);
      if (temp) {
        s->Seek(h.offset);
        PptBuildShape(holder, s, 0, temp);
        temp->MapChildren();
        temp->ApplyGroupFlips();
        if (temp->shapeType < 32 || temp->shapeType > 40) temp->AfterGroupLoad();
        delete temp;
      }
    }
    if (next <= h.offset) break;
    pos = next;
  }
  s->TakeError();
}

}  // namespace

// False when the entry or its container cannot be found; otherwise the result of the last
// background read, or true if there was none. Shapes that yield nothing do not change it.
bool PptBuildSlide(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  const uint32_t back = s->Tell();
  PptSlideEntry* entry = ctx->CurrentList().At(ctx->listIndex);
  PptRecordHeader container;
  if (!entry || !PptSeekSlideContainer(ctx, &container)) return false;
  QbSlide* slide = ctx->target;
  const bool isSlide = ctx->listSelector == 1;
  // The master's scheme replaces the slide's own before any shape is built, because text colours
  // are resolved through the entry's scheme.
  if (isSlide && (entry->slideFlags & 2)) {
    for (int32_t i = 0; i < ctx->masters.count; i++) {
      PptSlideEntry* m = ctx->masters.items[i];
      if (m->slideId == entry->masterId) {
        for (int32_t k = 0; k < 8; k++) entry->scheme[k] = m->scheme[k];
        break;
      }
    }
  }
  PptSetSlideIds(ctx, ctx->listIndex, ctx->listSelector);
  PptSlideHolder holder = {ctx, entry, slide,
                           ctx->onePageMode && isSlide ? ctx->requestedPage : ctx->listIndex + 1};
  bool titleCase = false;
  if (isSlide && entry->masterId) {
    PptSlideEntry* master = nullptr;
    for (int32_t i = 0; i < ctx->masters.count; i++)
      if (ctx->masters.items[i]->slideId == entry->masterId) master = ctx->masters.items[i];
    if (master && master->headerFooter) {
      // The slide gets its own copy of the master's settings, so clearing flags or reading the
      // slide's record below leaves the master's unchanged. An earlier copy is released first.
      if (entry->headerFooter) PptHeaderFooterDestroy(entry->headerFooter);
      entry->headerFooter = PptHeaderFooterCopy(master->headerFooter, slide);
    }
    // A title layout with title placeholders omitted loses its header and footer flags here, and
    // its own header and footer record is passed over further down.
    titleCase = entry->layoutGeometry == 0 && ctx->omitTitlePlace == 1;
    if (titleCase && entry->headerFooter) entry->headerFooter->flags = 0;
  }
  slide->showDate = slide->showFooter = slide->showSlideNumber = titleCase ? 0 : 1;
  bool ok = true;
  const uint32_t end = ClampedEnd(s, container, s->size);
  uint32_t pos = container.Body();
  PptRecordHeader h;
  while (pos + kRecordHeaderSize <= end) {
    s->Seek(pos);
    if (!PptReadRecordHeader(s, &h)) break;
    const uint32_t next = h.End();
    if (h.type == kRtDrawing) {
      PptRecordHeader dg;
      if (PptFindChild(s, OfficeArt::kDgContainer, ClampedEnd(s, h, end), &dg, 0)) {
        const uint32_t dgEnd = ClampedEnd(s, dg, end);
        uint32_t cpos = dg.Body();
        PptRecordHeader child;
        while (cpos + kRecordHeaderSize <= dgEnd) {
          s->Seek(cpos);
          if (!PptReadRecordHeader(s, &child)) break;
          SchedulerYield(&g_Scheduler);
          if (child.type == OfficeArt::kSpgrContainer) {
            BuildDrawingShapes(&holder, s, child);
          } else if (child.type == OfficeArt::kSpContainer && !(entry->slideFlags & 4)) {
            PptRecordHeader fsp;
            s->Seek(child.Body());
            if (PptFindChild(s, OfficeArt::kFsp, ClampedEnd(s, child, dgEnd), &fsp, 0)) {
              // Steps over the shape id to reach the flags.
              s->U32();
              const uint32_t flags = s->U32();
              if (!s->error && (flags & kFspBackground)) {
                s->Seek(child.offset);
                ok = PptReadBackground(&holder, s, child);
              }
            }
          }
          const uint32_t cnext = child.End();
          if (cnext <= child.offset) break;
          cpos = cnext;
        }
      }
    } else if (h.type == kRtHeadersFooters && entry->headerFooter && !titleCase) {
      // Read on top of the copy taken from the master, and before the placeholders are brought in,
      // which depend on the entry's settings.
      PptReadHeadersFooters(s, h, entry->headerFooter);
      PptBringMasterPlaceholders(&holder, s);
    }
    if (next <= h.offset) break;
    pos = next;
  }
  s->TakeError();
  s->Seek(back);
  return ok;
}
