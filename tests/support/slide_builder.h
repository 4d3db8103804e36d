#pragma once
// Builds slides of the slide model for tests: shapes with boxes, fills,
// lines and shadows, groups, and text frames whose characters carry text
// styles of a table the builder owns (set as the active table while the
// builder lives). The engine heap must be set up.
//
//   SlideBuilder b;
//   QbShape* r = b.Rect(1440, 1440, 2880, 1440).Solid({255, 0, 0}).Shape();
//   b.Text(r, "Hello", b.Style("Arial", 24));
//   QbGroup* g = b.Group({r}, 0, 0, 7200, 7200);
//   b.Render(doc, page);
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "pagemodel/document/document.h"
#include "runtime/memory/heap.h"
#include "slides/decode/office_art.h"
#include "slides/draw/slide_draw.h"
#include "slides/model/slide_model.h"
#include "slides/model/text_frame.h"

class SlideBuilder {
 public:
  // A handle on the shape being set up.
  class ShapeSetup {
   public:
    explicit ShapeSetup(QbShape* s) : s_(s) {}
    QbShape* Shape() const { return s_; }
    ShapeSetup& Solid(QbRgb c) {
      OfficeArtFillProp(s_, 384, 0);
      OfficeArtFillProp(s_, 385, Ref(c));
      return *this;
    }
    ShapeSetup& NoFill() {
      delete s_->fill;
      s_->fill = nullptr;
      return *this;
    }
    ShapeSetup& Opacity(uint8_t a) {
      OfficeArtFillProp(s_, 386, uint32_t(a) * 65536u / 255u);
      return *this;
    }
    // Line colour, width in points and Office Art dashing (0 solid).
    ShapeSetup& Line(QbRgb c, double points = 0.75, int32_t dashing = 0) {
      OfficeArtLineProp(&s_->line, 448, Ref(c));
      OfficeArtLineProp(&s_->line, 459, uint32_t(points * 12700));
      OfficeArtLineProp(&s_->line, 462, uint32_t(dashing));
      return *this;
    }
    // An offset shadow of dx, dy in EMU.
    ShapeSetup& Shadow(QbRgb c, int32_t dxEmu, int32_t dyEmu) {
      OfficeArtShadowProp(s_, 512, 0);
      OfficeArtShadowProp(s_, 513, Ref(c));
      OfficeArtShadowProp(s_, 517, uint32_t(dxEmu));
      OfficeArtShadowProp(s_, 518, uint32_t(dyEmu));
      OfficeArtShadowKind(s_);
      return *this;
    }
    ShapeSetup& Rotate(int32_t degrees) {
      s_->rotation = degrees;
      return *this;
    }
    ShapeSetup& Flip(bool h, bool v) {
      s_->flipH = h;
      s_->flipV = v;
      return *this;
    }
    operator QbShape*() const { return s_; }

   private:
    QbShape* s_;
  };

  SlideBuilder() {
    styles_.Init();
    previous_ = QbActiveTextStyles();
    QbSetActiveTextStyles(&styles_);
    slide_ = new QbSlide();
  }
  ~SlideBuilder() {
    delete slide_;
    QbSetActiveTextStyles(previous_);
    styles_.Destroy();
  }
  SlideBuilder(const SlideBuilder&) = delete;
  SlideBuilder& operator=(const SlideBuilder&) = delete;

  QbSlide* Slide() const { return slide_; }
  QbTextStyleTable* Styles() { return &styles_; }

  static uint32_t Ref(QbRgb c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

  // A text style of the builder's table; its format index.
  int32_t Style(const char* font, int32_t points, QbRgb colour = {0, 0, 0}, bool bold = false, bool italic = false,
                bool underline = false) {
    return styles_.FindOrAdd(font, points, bold, italic, underline, 0, colour);
  }

  // A shape of the type at x, y with the size, appended to the slide.
  ShapeSetup Add(int32_t type, int32_t x, int32_t y, int32_t w, int32_t h) {
    slide_->NewShape(&slide_->shapes, type);
    QbShape* s = slide_->currentShape;
    Place(s, x, y, w, h);
    return ShapeSetup(s);
  }
  ShapeSetup Rect(int32_t x, int32_t y, int32_t w, int32_t h) { return Add(kQbShapeRectangle, x, y, w, h); }
  ShapeSetup Ellipse(int32_t x, int32_t y, int32_t w, int32_t h) { return Add(kQbShapeEllipse, x, y, w, h); }
  ShapeSetup TextBox(int32_t x, int32_t y, int32_t w, int32_t h) {
    ShapeSetup s = Add(kQbShapeTextBox, x, y, w, h);
    s.NoFill();
    return s;
  }

  static void Place(QbShape* s, int32_t x, int32_t y, int32_t w, int32_t h) {
    s->x = x;
    s->y = y;
    s->width = w;
    s->height = h;
    s->Recenter();
  }

  // A group of the children in the box (not added to the slide: the
  // outermost group is added with AddGroup, nested ones belong to it).
  static QbGroup* Group(std::initializer_list<QbShape*> children, int32_t x, int32_t y, int32_t w, int32_t h,
                        bool absolute = false) {
    auto* g = new QbGroup(absolute ? 1 : 0);
    g->isGroup = 1;
    Place(g, x, y, w, h);
    for (QbShape* c : children) {
      g->AddChild(c);
      c->isChild = 1;
    }
    return g;
  }

  // Text in a paragraph of its own: '\t' a tab, '\v' a line break, '\r' a
  // paragraph end kept in the paragraph. UTF-8 in the text is read as such.
  QbParagraph* Text(QbShape* s, const std::string& utf8, int32_t format, int32_t alignment = 0) {
    QbParagraph* p = QbParagraph::New();
    p->alignment = alignment;
    AppendText(p, utf8, format);
    if (!QbTextFrameAppendParagraph(s, p)) QbParagraph::Delete(p);
    return p;
  }
  static void AppendText(QbParagraph* p, const std::string& utf8, int32_t format, int32_t langId = 0) {
    for (size_t i = 0; i < utf8.size();) {
      uint32_t c = uint8_t(utf8[i]);
      size_t n = 1;
      if (c >= 0xE0 && i + 2 < utf8.size()) {
        c = (c & 0x0F) << 12 | (uint8_t(utf8[i + 1]) & 0x3F) << 6 | (uint8_t(utf8[i + 2]) & 0x3F);
        n = 3;
      } else if (c >= 0xC0 && i + 1 < utf8.size()) {
        c = (c & 0x1F) << 6 | (uint8_t(utf8[i + 1]) & 0x3F);
        n = 2;
      }
      if (c == '\v') c = kQbLineBreak;
      p->Append(format, int32_t(c), langId);
      i += n;
    }
  }
  static QbBullet* Bullet(QbParagraph* p, uint16_t character, QbRgb colour = {0, 0, 0}) {
    delete p->bullet;
    p->bullet = new QbBullet();
    p->bullet->character = character;
    p->bullet->color = colour;
    return p->bullet;
  }

  // A solid background of the slide.
  void Background(QbRgb c) {
    auto* f = new QbFill();
    f->kind = kQbFillSolid;
    f->foreColor = c;
    slide_->SetBackground(f);
  }
  // A picture detail holding a copy of n bytes of the type (blip signature
  // or picture code), for a fill of kind 3 (texture) or 4 (picture).
  static QbFillDetail* PictureDetail(int32_t kind, int32_t type, const void* bytes, int32_t n) {
    auto* d = new QbFillDetail();
    d->detailKind = kind;
    d->pictureType = type;
    d->pictureLength = n;
    d->pictureData = static_cast<uint8_t*>(MemAlloc(size_t(n > 0 ? n : 1)));
    if (n > 0) std::memcpy(d->pictureData, bytes, size_t(n));
    return d;
  }

  // Draws the slide into the page (shapes included unless told otherwise).
  int32_t Render(PageModelDocument* doc, PageModelPage* page, uint32_t flags = kQbRenderShapes) {
    if (!page->header.width) page->header.width = uint32_t(slide_->width);
    if (!page->header.height) page->header.height = uint32_t(slide_->height);
    return QbSlideRenderToPage(slide_, doc, page, flags);
  }

 private:
  QbSlide* slide_ = nullptr;
  QbTextStyleTable styles_;
  const QbTextStyleTable* previous_ = nullptr;
};
