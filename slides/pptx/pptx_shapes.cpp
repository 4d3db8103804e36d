// Shape nodes into slide-model shapes: type, box, fill, line and picture.
#include <cmath>
#include <cstring>

#include "ooxml/dml/dml_fill.h"
#include "ooxml/dml/dml_geometry.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"
#include "slides/decode/office_art.h"
#include "slides/pptx/pptx_convert.h"

namespace {

constexpr uint32_t kGreyBox = 0xF0F0F0;
constexpr int32_t kFillKindSolid = 1, kFillKindPicture = 2, kFillKindGradient = 3, kFillKindPattern = 5;
constexpr int32_t kRefFill = 0, kRefLine = 2;
constexpr int32_t kStyleBase = 1000;
constexpr int32_t kDefaultLineEmu = 9525;
constexpr int32_t kTableKind = 2, kOleKind = 3;

uint32_t ArtColour(QbRgb c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

const DmlStyleRef* RefOf(DmlShapeNode* node, int32_t kind) {
  DmlShapeStyle* s = node->GetStyle();
  if (!s) return nullptr;
  for (const DmlStyleRef* r : s->refs.items)
    if (r->kind == kind) return r;
  return nullptr;
}

// Resolves a colour holder; false when it names nothing. A placeholder
// colour (phClr) of a theme style starts from the style reference's colour
// and applies its own transforms to it, so the theme's tinted and shaded
// stops and lines keep their shades of the reference's colour.
bool ResolveHolder(DmlFill* fill, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours, QbRgb* out) {
  uint8_t r = 0, g = 0, b = 0;
  const ThemeColourMap* map = ownColours ? slide->Map() : (slide->Theme() ? &slide->Theme()->scheme->map : nullptr);
  if (!fill) return false;
  if (fill->HasPlaceholderColour() && ref) {
    if (!ref->holder || !ref->holder->ResolveColour(&r, &g, &b, slide->Scheme(), map)) return false;
    if (fill != ref->holder) fill->ResolveColour(&r, &g, &b, slide->Scheme(), map);
  } else if (!fill->ResolveColour(&r, &g, &b, slide->Scheme(), map)) {
    return false;
  }
  *out = QbRgb{r, g, b};
  return true;
}

void PlaceBox(QbShape* shape, int32_t x, int32_t y, int32_t w, int32_t h) {
  shape->x = x, shape->y = y, shape->width = w, shape->height = h;
  shape->Recenter();
}

bool PlaceShape(QbShape* shape, DmlShapeNode* node) {
  shape->shadowCreated = shape->fillCreated = shape->lineEndsCreated = shape->textStarted = 0;
  shape->gradientPending = 0;
  DmlXfrmValues* x = node->Xfrm();
  if (!x) return false;
  PlaceBox(shape, x->offX, x->offY, x->extCx, x->extCy);
  int32_t rotation = x->rotation;
  shape->flipH = x->flipH == 1 ? 1 : 0;
  shape->flipV = x->flipV == 1 ? 1 : 0;
  if (shape->flipH != shape->flipV) rotation = -rotation;
  rotation %= 360;
  if (rotation < 0) rotation += 360;
  shape->rotation = rotation;
  return true;
}

bool Unplaced(const QbShape* s) { return s->x == -1 && s->y == -1 && s->width == -1 && s->height == -1; }

void PlaceholderGeometry(QbShape* shape, PptxSlide* slide, DmlShapeNode* node) {
  int32_t type = 0, size = 0, index = -1;
  if (!node->GetPlaceholder(&type, &size, &index)) return;
  DmlShapeNode* found = nullptr;
  if (!slide->isMaster) found = PptxFindPlaceholder(slide->Entry(), type, index, size);
  if (!found || found->InheritsPosition()) {
    DmlShapeNode* m = PptxFindPlaceholder(slide->MasterEntry(), type, index, size);
    if (m) found = m;
  }
  if (!found || found == node) return;
  int32_t x, y, cx, cy;
  if (found->GetOwnRect(&x, &y, &cx, &cy)) PlaceBox(shape, x, y, cx, cy);
}

QbShape* NewShape(PptxSlide* slide, int32_t type) {
  slide->NewShape(&slide->shapes, type);
  QbShape* s = slide->currentShape;
  if (s) {
    s->fromDrawingML = 1;
    s->shapeType = type;
  }
  return s;
}

void GreyBox(PptxSlide* slide, DmlShapeNode* node) {
  QbShape* s = NewShape(slide, kQbShapeRectangle);
  if (!s) return;
  PlaceShape(s, node);
  if (Unplaced(s)) PlaceholderGeometry(s, slide, node);
  OfficeArtFillProp(s, OfficeArt::kFillType, 0);
  OfficeArtFillProp(s, OfficeArt::kFillColor, kGreyBox);
}

// The shape type of the preset; -1 for a name outside the preset table or
// a preset without a shape type (both drawn as the grey box).
int32_t PresetType(DmlShapeProps* p) {
  if (!p || !p->preset) return -2;
  return p->preset->knownName ? p->preset->type : -1;
}

// The picture of a pic node or a picture fill: bytes copied per use, so
// each shape owns its own.
void SetPicture(QbShape* shape, const DmlBlipFill* blip) {
  if (!blip || !blip->bytes || !blip->length) return;
  auto* pic = new QbPicture;
  pic->pictureMode = 1;
  pic->pictureType = blip->imageType;
  pic->pictureLength = int32_t(blip->length);
  pic->imageData = DmlBlipCopyData(blip);
  pic->pictureParam = blip->key != -1 ? blip->key : blip->decodeColour;
  if (!pic->imageData) pic->pictureLength = 0;
  delete shape->picture;
  shape->picture = pic;
}

bool ApplyShapeProps(QbShape* shape, PptxSlide* slide, DmlShapeNode* node, bool inherit);

void ApplyGeometry(QbShape* shape, DmlShapeProps* p) {
  if (p->custom && shape->shapeType == kQbShapeFreeform2) PptxApplyCustomGeometry(shape, p->custom);
  if (p->preset)
    for (int32_t i = 0; i < p->preset->guides.Count() && i < 10; i++) {
      const DmlGeomGuide* g = p->preset->guides[i];
      if (g->op == 0 || std::strcmp(g->arg[0], "") != 0)
        OfficeArtAdjustProp(shape, OfficeArt::kAdjustValue1 + i, DmlEvalGuide(g, 0, 0));
    }
}

bool ApplyShapeProps(QbShape* shape, PptxSlide* slide, DmlShapeNode* node, bool inherit) {
  const DmlStyleRef* fillRef = RefOf(node, kRefFill);
  const DmlStyleRef* lineRef = RefOf(node, kRefLine);
  DmlShapeProps* p = node->GetShapeProps();
  bool applied = false;
  if (p) {
    shape->fromDrawingML = 1;
    if (inherit) ApplyGeometry(shape, p);
  }
  if ((p && p->line) || lineRef) {
    PptxApplyLine(shape, p ? p->line : nullptr, lineRef, slide, true);
    applied = true;
  }
  if (!(p && p->noFill) && ((p && p->fill) || fillRef)) applied = PptxApplyFill(shape, slide, p ? p->fill : nullptr, fillRef, true) || applied;
  if (p && p->noFill) applied = true;
  if (node->UsesBackgroundFill()) {
    OfficeArtFillProp(shape, OfficeArt::kFillType, 9);
    applied = true;
  }
  if (!applied && inherit && node->IsPlaceholder()) {
    int32_t type = 0, size = 0, index = -1;
    node->GetPlaceholder(&type, &size, &index);
    DmlShapeNode* layout = slide->isMaster ? nullptr : PptxFindPlaceholder(slide->Entry(), type, index, size);
    if (!(layout && layout != node && ApplyShapeProps(shape, slide, layout, false))) {
      DmlShapeNode* master = PptxFindPlaceholder(slide->MasterEntry(), type, index, size);
      if (master && master != node) ApplyShapeProps(shape, slide, master, false);
    }
  }
  return applied;
}

// An OLE object's picture: the VML shape of its shape id in the part's VML
// drawing names the image; false when any step finds nothing.
bool OlePicture(PptxSlide* slide, DmlShapeNode* node, const std::string& partName) {
  auto* frame = static_cast<DmlGraphicFrameNode*>(node);
  OoxmlPackage* package = &slide->document->package;
  const OoxText vml = PptxGetVmlDrawingTarget(package, partName.c_str());
  if (vml.Empty() || frame->data->spid.empty()) return false;
  VmlShapeHandler finder(nullptr, frame->data->spid.c_str());
  if (!PptxParsePart(package, &finder, vml.Data()) || finder.found.empty()) return false;
  OoxmlImageInfo info{};
  uint8_t* bytes = OoxmlLoadImageOfPart(package, vml.Data(), finder.found.c_str(), &info);
  if (!bytes) return false;
  QbShape* s = NewShape(slide, kQbShapePictureFrame);
  if (!s) {
    MemFree(bytes);
    return false;
  }
  PlaceShape(s, node);
  if (Unplaced(s)) PlaceholderGeometry(s, slide, node);
  auto* pic = new QbPicture;
  pic->pictureType = info.type;
  pic->pictureLength = int32_t(info.size);
  pic->imageData = bytes;
  s->picture = pic;
  return true;
}

// Creates the shape of a node (none for charts, diagrams and tables).
QbShape* CreateShape(PptxSlide* slide, DmlShapeNode* node, const std::string& partName) {
  switch (node->kind) {
    case 1: {
      DmlShapeProps* p = node->GetShapeProps();
      const int32_t preset = PresetType(p);
      if (p && p->preset) {
        if (preset < 0) {
          GreyBox(slide, node);
          return nullptr;
        }
        return NewShape(slide, preset);
      }
      if (p && p->custom) return NewShape(slide, kQbShapeFreeform2);
      DmlTextBody* t = node->GetTextBody();
      return t && t->paragraphs.Count() > 0 ? NewShape(slide, kQbShapeTextBox) : nullptr;
    }
    case 2: {
      // A picture in a shape other than the rectangle is that shape filled
      // with the picture, so the picture shows cut to its outline.
      DmlShapeProps* p = node->GetShapeProps();
      const int32_t preset = PresetType(p);
      if (preset > 0 && preset != kQbShapeRectangle) return NewShape(slide, preset);
      if (p && p->custom && !p->preset) return NewShape(slide, kQbShapeFreeform2);
      return NewShape(slide, kQbShapePictureFrame);
    }
    case 4: {
      const int32_t preset = PresetType(node->GetShapeProps());
      return preset > 0 ? NewShape(slide, preset) : nullptr;
    }
    case 3: {
      auto* frame = static_cast<DmlGraphicFrameNode*>(node);
      if (!frame->data) {
        // A diagram's graphic data names its parts by relationship only, so it
        // leaves no data object; like a chart it draws nothing. Only a frame
        // without any graphic data is the grey box.
        if (frame->uri.empty()) GreyBox(slide, node);
        return nullptr;
      }
      if (frame->data->kind == kTableKind) {
        if (!PptxTable(slide, frame)) GreyBox(slide, node);
        return nullptr;
      }
      if (frame->data->kind == kOleKind) {
        if (!OlePicture(slide, node, partName)) GreyBox(slide, node);
        return nullptr;
      }
      return nullptr;  // charts and diagrams draw nothing
    }
    default: return nullptr;
  }
}

constexpr int32_t kOuterShadow = 25, kPresetShadow = 26;
// Fields of the effect records: an outer shadow's direction and distance,
// a preset shadow's.
constexpr int32_t kOuterShadowDirection = 2, kOuterShadowDistance = 3;
constexpr int32_t kOuterShadowScaleX = 7, kOuterShadowScaleY = 8;  // 1/1000 percent, 0 when not given
constexpr int32_t kPresetShadowDirection = 0, kPresetShadowDistance = 1;
constexpr double kDirectionUnitsPerDegree = 10.0;  // the reader keeps tenths of a degree
constexpr uint32_t kOpaqueFixed = 0x10000;          // opacity 1.0 in 16.16

int32_t ClampedOffset(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483647.0) return -INT32_MAX;
  return int32_t(std::lround(v));
}

// Outer and preset shadows of the effect list (else of the container's
// list): an offset shadow of their distance in their direction (measured
// clockwise from the right), in their colour with its transforms and
// alpha. The page shape draws a hard silhouette, so a blur radius has
// nothing to go to; other effects are ignored. An outer shadow mirrored by
// a negative scale is cast the other way, a reflection on the floor under
// the shape: the silhouette is drawn upright at the shape's own size, a
// grey box beside the shape where the file has a flattened one turned
// over, so it is left out.
void ApplyEffects(QbShape* shape, PptxSlide* slide, DmlShapeNode* node) {
  DmlShapeProps* p = node->GetShapeProps();
  if (!p || !p->effects) return;
  const DmlList<DmlEffect>& list = p->effects->effects.Count() ? p->effects->effects : p->effects->dag;
  for (const DmlEffect* e : list.items) {
    if (e->kind != kOuterShadow && e->kind != kPresetShadow) continue;
    const bool outer = e->kind == kOuterShadow;
    if (outer && (e->v[kOuterShadowScaleX] < 0 || e->v[kOuterShadowScaleY] < 0)) continue;
    const double distance = e->v[outer ? kOuterShadowDistance : kPresetShadowDistance];
    const double degrees = e->v[outer ? kOuterShadowDirection : kPresetShadowDirection] / kDirectionUnitsPerDegree;
    const double r = std::fmod(degrees, 360.0) * 3.14159265358979323846 / 180.0;
    OfficeArtShadowProp(shape, OfficeArt::kShadowType, 0);
    OfficeArtShadowProp(shape, OfficeArt::kShadowOffsetX, uint32_t(ClampedOffset(distance * std::cos(r))));
    OfficeArtShadowProp(shape, OfficeArt::kShadowOffsetY, uint32_t(ClampedOffset(distance * std::sin(r))));
    QbRgb colour = {0, 0, 0};
    ResolveHolder(e->colour, nullptr, slide, true, &colour);
    OfficeArtShadowProp(shape, OfficeArt::kShadowColor, ArtColour(colour));
    const int a = e->colour ? e->colour->GetAlpha() : 255;
    const uint32_t alpha = a <= 0 ? 0u : uint32_t(a);
    OfficeArtShadowProp(shape, OfficeArt::kShadowOpacity,
                        alpha >= 255 ? kOpaqueFixed : (alpha * kOpaqueFixed + 254) / 255);
    OfficeArtShadowKind(shape);
  }
}

void ConvertShape(QbShape* shape, PptxSlide* slide, DmlShapeNode* node, bool fromLayout) {
  // The figures of a custom path, read before the conversion consumes it.
  DmlShapeProps* props = node->GetShapeProps();
  PptxPolygonPlan figures;
  if (shape->shapeType == kQbShapeFreeform2 && props && props->custom) figures = PptxPlanCustomGeometry(props->custom);
  PlaceShape(shape, node);
  if (node->IsPlaceholder() && Unplaced(shape)) PlaceholderGeometry(shape, slide, node);
  const bool framed = node->kind == 2 && shape->shapeType == kQbShapePictureFrame;
  if (framed) SetPicture(shape, node->GetBlipFill());
  ApplyShapeProps(shape, slide, node, true);
  if (node->kind == 2 && !framed && node->GetBlipFill()) PptxApplyFill(shape, slide, node->GetBlipFill(), nullptr, true);
  if (node->kind == 1 && node->GetTextBody()) PptxConvertText(shape, slide, node, fromLayout);
  if (node->kind == 1 || node->kind == 2) ApplyEffects(shape, slide, node);
  PptxSplitFigureOutlines(slide, shape, figures);
}

}  // namespace

DmlFill* PptxStyleFill(const DmlTheme* theme, int32_t idx) {
  if (!theme || idx <= 0 || idx == kStyleBase) return nullptr;
  if (idx < kStyleBase) return theme->fillStyles ? theme->fillStyles->fills[idx - 1] : nullptr;
  return theme->bgFillStyles ? theme->bgFillStyles->fills[idx % kStyleBase - 1] : nullptr;
}

DmlLine* PptxStyleLine(const DmlTheme* theme, int32_t idx) {
  if (!theme || !theme->lineStyles || idx < 0) return nullptr;
  const int32_t i = idx >= kStyleBase ? idx % kStyleBase - 1 : idx - 1;
  return theme->lineStyles->lines[i < 0 ? 0 : i];
}

DmlShapeNode* PptxFindPlaceholder(const PptxSlideEntry* entry, int32_t type, int32_t index, int32_t size) {
  if (!entry) return nullptr;
  const int masterFlag = entry->isSlide ? 0 : 1;
  for (DmlShapeNode* n : entry->placeholders)
    if (n->MatchesPlaceholder(type, size, index, masterFlag)) return n;
  // A slide placeholder with an index names the layout's of the same type.
  for (DmlShapeNode* n : entry->placeholders) {
    int32_t t = 0, s = 0, i = -1;
    if (n->GetPlaceholder(&t, &s, &i) && t == type && type != 0) return n;
  }
  return nullptr;
}

int PptxResolveFill(DmlFill* fill, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours, QbRgb* out,
                    uint8_t* alpha) {
  if (fill && fill->kind == kFillKindGradient)
    return PptxGradientMean(static_cast<DmlGradientFill*>(fill), ref, slide, ownColours, out, alpha) ? 1 : 0;
  if (!ResolveHolder(fill, ref, slide, ownColours, out)) return 0;
  if (alpha) *alpha = uint8_t(fill ? fill->GetAlpha() : 255);
  return 1;
}

void PptxApplyLine(QbShape* shape, const DmlLine* own, const DmlStyleRef* ref, const PptxSlide* slide,
                   bool ownColours) {
  if (own && own->noFill) return;
  DmlFill* fill = own ? own->fill : nullptr;
  const DmlLine* style = nullptr;
  if (ref) {
    if (ref->idx > 0 && ref->idx != kStyleBase) style = PptxStyleLine(slide->Theme(), ref->idx);
    if (!fill || fill->HasPlaceholderColour()) {
      if (ref->idx == 0 || ref->idx == kStyleBase) {
        if (!own) return;
      } else if (style && style->noFill) {
        return;
      } else if (style && style->fill) {
        fill = style->fill;
      } else {
        fill = ref->holder;
      }
    }
  }
  if (!fill) return;
  // A gradient line shows the mean of its colours: the page's lines are of
  // one colour, and black (what any fill but a solid one once gave) is
  // plainly not the file's.
  QbRgb colour = {0, 0, 0};
  const bool slideColours = ownColours || (ref && (fill == ref->holder || fill->HasPlaceholderColour()));
  if (fill->kind == kFillKindSolid) ResolveHolder(fill, ref, slide, slideColours, &colour);
  else if (fill->kind == kFillKindGradient)
    PptxGradientMean(static_cast<DmlGradientFill*>(fill), ref, slide, slideColours, &colour, nullptr);
  OfficeArtLineProp(&shape->line, OfficeArt::kLineColor, ArtColour(colour));
  OfficeArtLineProp(&shape->line, OfficeArt::kLineBackColor, 0);
  const DmlLine* metrics = ref ? PptxStyleLine(slide->Theme(), ref->idx) : nullptr;
  const int32_t compound = own && own->compound ? own->compound : metrics ? metrics->compound : 0;
  const int32_t dash = own && own->presetDash ? own->presetDash : metrics ? metrics->presetDash : 0;
  const int32_t width = own && own->width >= 0 ? own->width : metrics && metrics->width >= 0 ? metrics->width : kDefaultLineEmu;
  // The line reader's compound codes (1 dbl, 2 sng, 3 thickThin, 4 thinThick,
  // 5 tri) and preset dashes (1 dash ... 11 sysDot, in name order) as the
  // Office Art line styles and dash styles.
  static const uint32_t kCompound[6] = {0, 1, 0, 2, 3, 4};
  static const uint32_t kDash[12] = {0, 6, 8, 5, 7, 9, 10, 0, 1, 3, 4, 2};
  OfficeArtLineProp(&shape->line, OfficeArt::kLineStyle, 0);
  OfficeArtLineProp(&shape->line, OfficeArt::kLineDashing, 0);
  if (compound > 0 && compound < 6) OfficeArtLineProp(&shape->line, OfficeArt::kLineStyle, kCompound[compound]);
  if (dash > 0 && dash < 12) OfficeArtLineProp(&shape->line, OfficeArt::kLineDashing, kDash[dash]);
  OfficeArtLineProp(&shape->line, OfficeArt::kLineWidth, uint32_t(width));
  const DmlLineEnd* head = own && own->headEnd ? own->headEnd : metrics ? metrics->headEnd : nullptr;
  const DmlLineEnd* tail = own && own->tailEnd ? own->tailEnd : metrics ? metrics->tailEnd : nullptr;
  // Arrow kinds of the line reader: arrow 1, diamond 2, oval 3, stealth 4, triangle 5.
  static const int32_t kArrowKind[6] = {0, 5, 3, 4, 2, 1};
  auto end = [&](int32_t id, const DmlLineEnd* e) {
    if (!e || e->type <= 0 || e->type > 5) return;
    OfficeArtArrowProp(shape, id, kArrowKind[e->type], 2 - e->width, 2 - e->length);
  };
  end(OfficeArt::kLineStartArrowhead, head);
  end(OfficeArt::kLineEndArrowhead, tail);
}

QbFill* PptxMakeFill(DmlFill* fill, const DmlStyleRef* ref, const PptxSlide* slide, bool ownColours) {
  if (!fill) return nullptr;
  auto* out = new QbFill;
  QbRgb c = {0, 0, 0};
  switch (fill->kind) {
    case kFillKindSolid:
      if (!ResolveHolder(fill, ref, slide, ownColours, &c)) break;
      out->kind = kQbFillSolid;
      out->foreColor = c;
      out->opacity = uint8_t(fill->GetAlpha());
      return out;
    case kFillKindPicture: {
      auto* blip = static_cast<DmlBlipFill*>(fill);
      const bool tiles = blip->tile != nullptr;
      out->kind = tiles ? kQbFillTexture : kQbFillPicture;
      auto* d = new QbFillDetail;
      d->detailKind = tiles ? 3 : 4;
      d->pictureType = blip->imageType;
      d->pictureData = DmlBlipCopyData(blip);
      d->pictureLength = d->pictureData ? int32_t(blip->length) : 0;
      d->pageImageIndex = -1;
      d->flags[0] = blip->rotWithShape;
      d->flags[1] = tiles ? 0 : 1;
      QbFillSetDetail(out, d);
      // The picture's alphaModFix: a picture filled in at 47 % shows the
      // slide through it.
      out->opacity = uint8_t(blip->GetAlpha());
      return out;
    }
    case kFillKindGradient: {
      auto* g = static_cast<DmlGradientFill*>(fill);
      // A gradient without stops paints nothing; of one stop, its colour.
      if (g->stops.Count() == 0) break;
      if (g->stops.Count() == 1) {
        ResolveHolder(g->stops[0]->holder, ref, slide, ownColours, &c);
        out->kind = kQbFillSolid;
        out->foreColor = c;
        out->opacity = uint8_t(fill->GetAlpha());
        return out;
      }
      int32_t style = 1, variant = 2;
      DmlGradientGetStyle(g, &style, &variant);
      out->kind = kQbFillGradient;
      out->gradientStyle = style;
      out->gradientVariant = variant;
      auto* d = new QbFillDetail;
      d->detailKind = 1;
      d->gradient = new QbGradientColours;
      d->gradient->style = style;
      d->gradient->variant = variant;
      if (g->stops[0]) ResolveHolder(g->stops[0]->holder, ref, slide, ownColours, &d->gradient->first);
      if (g->stops[1]) ResolveHolder(g->stops[1]->holder, ref, slide, ownColours, &d->gradient->second);
      // The fill's opacity is the stops' alpha along the gradient (a stop
      // that spans nothing weighs nothing).
      QbRgb mean{};
      PptxGradientMean(g, ref, slide, ownColours, &mean, &out->opacity);
      PptxGradientStops(g, ref, slide, ownColours, d->gradient);
      out->foreColor = d->gradient->first;
      out->backColor = d->gradient->second;
      QbFillSetDetail(out, d);
      return out;
    }
    case kFillKindPattern: {
      auto* p = static_cast<DmlPatternFill*>(fill);
      out->kind = kQbFillPattern;
      auto* d = new QbFillDetail;
      d->detailKind = 2;
      d->pattern = new QbPatternRecord;
      d->pattern->patternIndex = p->preset;
      ResolveHolder(p->foreground, ref, slide, ownColours, &d->pattern->fore);
      ResolveHolder(p->background, ref, slide, ownColours, &d->pattern->back);
      out->foreColor = d->pattern->fore;
      out->backColor = d->pattern->back;
      QbFillSetDetail(out, d);
      return out;
    }
    default: break;
  }
  delete out;
  return nullptr;
}

bool PptxApplyFill(QbShape* shape, const PptxSlide* slide, DmlFill* own, const DmlStyleRef* ref, bool ownColours) {
  DmlFill* fill = own;
  if ((!own || own->HasPlaceholderColour()) && ref) {
    if (ref->idx == 0 || ref->idx == kStyleBase) return false;
    DmlFill* style = PptxStyleFill(slide->Theme(), ref->idx);
    if (style) fill = style;
  }
  QbFill* made = PptxMakeFill(fill, ref, slide, ownColours);
  if (!made) return false;
  if (made->kind == kQbFillGradient && fill->kind == kFillKindGradient) {
    auto* g = static_cast<DmlGradientFill*>(fill);
    QbRgb a{}, b{};
    if (g->stops.Count() >= 3 && (made->gradientVariant == 1 || made->gradientVariant == 2) &&
        ResolveHolder(g->stops[0]->holder, ref, slide, ownColours, &a) &&
        ResolveHolder(g->stops[2]->holder, ref, slide, ownColours, &b) && a.r == b.r && a.g == b.g && a.b == b.b) {
      made->gradientVariant += 2;
      if (made->detail && made->detail->gradient) made->detail->gradient->variant = made->gradientVariant;
    }
  }
  delete shape->fill;
  shape->fill = made;
  shape->fillCreated = 1;
  return true;
}

void PptxBuildShapes(PptxSlide* slide, const std::vector<PptxNodeItem>& nodes) {
  // Group members arrive in slide coordinates (the DrawingML reader
  // composes the groups' offsets and scales), so groups are walked flat, in
  // order, with a stack instead of recursion; the groups' own rotations and
  // flips are composed on the way down and applied to each member's shapes.
  struct Pending {
    DmlShapeNode* node;
    uint8_t fromLayout;
    const std::string* partName;
    int32_t map;  // index into maps
  };
  std::vector<PptxGroupMap> maps(1);
  std::vector<Pending> stack;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) stack.push_back({it->node, it->fromLayout, &it->partName, 0});
  while (!stack.empty()) {
    Pending p = stack.back();
    stack.pop_back();
    if (p.node->kind == 5) {
      auto* g = static_cast<DmlGrpSpNode*>(p.node);
      int32_t map = p.map;
      if (const DmlXfrmValues* x = g->Xfrm(); x && x->offX != -1 && x->offY != -1 && x->extCx >= 0 && x->extCy >= 0) {
        const PptxGroupMap next = maps[size_t(p.map)].Then(int32_t((int64_t(x->offX) * 2 + x->extCx) / 2),
                                                           int32_t((int64_t(x->offY) * 2 + x->extCy) / 2), x->rotation,
                                                           x->flipH == 1, x->flipV == 1);
        if (!next.identity) {
          maps.push_back(next);
          map = int32_t(maps.size() - 1);
        }
      }
      for (auto it = g->members.items.rbegin(); it != g->members.items.rend(); ++it)
        stack.push_back({*it, p.fromLayout, p.partName, map});
      continue;
    }
    // Placeholders of layouts and masters are kept for inheritance, not drawn.
    if ((p.fromLayout || slide->isMaster) && p.node->IsPlaceholder()) continue;
    const int32_t before = slide->ShapeCount();
    QbShape* shape = CreateShape(slide, p.node, *p.partName);
    if (shape) ConvertShape(shape, slide, p.node, p.fromLayout != 0);
    const PptxGroupMap& map = maps[size_t(p.map)];
    if (!map.identity)
      for (int32_t i = before; i < slide->ShapeCount(); i++) map.Apply(slide->ShapeAt(i));
  }
}
