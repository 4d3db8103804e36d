// The drawing part of a sheet's page: anchors to pixel rectangles, group
// children placed in their group, shapes as 'e' records with properties,
// text boxes as '9' frames, object text as '7' lines, and the objects that
// draw themselves (charts, BIFF5 pictures) as '8' images.
#include "sheet/page/sheet_drawings.h"

#include <cstring>
#include <deque>
#include <vector>

#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/model/xls_document.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"

namespace {

constexpr int32_t kDpi = 96;
// The largest row height and column width of a run, in twips.
constexpr int32_t kMaxLineTwips = 0x7FFF;
// Offsets of an anchor's end at the far edge of its cell: fractions of the
// row (1/256) and of the column (1/1024).
constexpr int16_t kWholeRowOffset = 256, kWholeColumnOffset = 1024;
constexpr int32_t kTwipsPerInch = 1440;
constexpr uint32_t kWhite = 0xFFFFFF;
// Palette index 9 as a fill colour means no fill.
constexpr int32_t kNoFillColour = 9;
constexpr int32_t kTextInset = 2;
// The shadow offset when the record gives none: 25400 EMU in twips.
constexpr int32_t kDefaultShadowOffset = 40;
constexpr int32_t kShadowPresetDivisor = 575;

int32_t Twips(int64_t pixels) {
  int64_t t = pixels * kTwipsPerInch / kDpi;
  return t > 0x7FFFFFFF ? 0x7FFFFFFF : t < -0x7FFFFFFF ? -0x7FFFFFFF : int32_t(t);
}

int32_t Clamp32(int64_t v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF ? -0x7FFFFFFF : int32_t(v); }

// Sum of the sizes of indexes 0 .. n - 1 (hidden ones 0).
int64_t SumTo(RangeRunList* list, int32_t n) {
  int64_t total = 0;
  for (RangeRun* r = list->first; r && r->first < n; r = r->next) {
    int32_t last = r->last < n - 1 ? r->last : n - 1;
    if (!r->hidden && r->size > 0) total += int64_t(r->size) * (int64_t(last) - r->first + 1);
  }
  return total;
}

uint32_t ColourRef(XlsDocument* doc, int32_t index) { return doc->palette.GetColourSwapped(index); }

void AddValue(ShapeRecord* rec, uint32_t type, int32_t value) {
  if (auto* p = static_cast<PropertyValue*>(ShapeAddProperty(rec, type))) p->value = value;
}

int32_t ShadowPreset(SheetShadow* s, int32_t* offsetX, int32_t* offsetY) {
  auto q = [](int32_t v) { return v / -kShadowPresetDivisor; };
  auto p = [](int32_t v) { return v / kShadowPresetDivisor; };
  // The presets of offset and emboss shadows follow the record's own offsets.
  int32_t x = s->offsetX, y = s->offsetY;
  switch (s->kind) {
    case 0:
      if (x < 0 && y < 0) return 1;
      if (x > 0 && y < 0) return 2;
      if (x < 0 && y > 0) return 5;
      if (x > 0 && y > 0) return 6;
      return 14;
    case 1: return 13;
    case 2: {
      if (s->offsetX != 0) {
        if (s->originX < 0 && s->originY < 0) return 9;
        if (s->originX > 0 && s->originY > 0) return 10;
        return -1;
      }
      int32_t a = s->scaleYToX, b = s->scaleYToY, pp = s->perspectiveY;
      int32_t preset = -1;
      if (pp == 0 && a != 0 && b != 0) {
        preset = a > 0 ? (b > 0 ? 3 : 7) : (b > 0 ? 4 : 8);
        *offsetX = q(a);
        *offsetY = q(b);
      } else if (pp < 0 && b == 0 && a != 0) {
        preset = a > 0 ? 11 : 12;
        *offsetX = q(a);
        *offsetY = 0;
      } else if (pp < 0 && b < 0 && a != 0) {
        preset = a > 0 ? 15 : 16;
        *offsetX = q(a);
        *offsetY = q(b);
      } else if (a == 0 && ((b > 0 && pp < 0) || (b < 0 && pp == 0))) {
        preset = b > 0 ? 19 : 20;
        *offsetX = 0;
        *offsetY = p(b);
      } else if (a > 0 && b > 0 && pp < 0) {
        preset = 21;
        *offsetX = q(a);
        *offsetY = p(b);
      }
      return preset;
    }
    case 5:
      if (x > 0 && y > 0) return 17;
      if (x < 0 && y < 0) return 18;
      return -1;
    default: return -1;
  }
}

void AddShadow(ShapeRecord* rec, SheetShadow* s) {
  auto* p = static_cast<PropertyShadow*>(ShapeAddProperty(rec, kPropShadow));
  if (!p) return;
  p->kind = uint8_t(s->kind >= 0 && s->kind <= 5 ? s->kind + 1 : 0);
  p->shadowType = uint8_t(s->flags);
  int32_t x = s->secondOffsetX, y = s->secondOffsetY;
  if (x == 0 && y == 0) {
    x = s->offsetX;
    y = s->offsetY;
    if (x == 0 && y == 0) x = y = kDefaultShadowOffset;
  }
  int32_t preset = ShadowPreset(s, &x, &y);
  if (preset >= 0) p->shadowType = uint8_t(preset);
  p->values[0] = int32_t(s->colour[0] | s->colour[1] << 8 | s->colour[2] << 16);
  p->values[1] = int32_t(s->highlight[0] | s->highlight[1] << 8 | s->highlight[2] << 16);
  p->values[2] = x;
  p->values[3] = y;
  p->values[4] = s->scaleXToX;
  p->values[5] = s->scaleXToY;
  p->values[6] = s->scaleYToX;
  p->values[7] = s->scaleYToY;
  p->values[8] = s->perspectiveX;
  p->values[9] = s->perspectiveY;
  p->values[10] = s->originX;
  p->values[11] = s->originY;
  p->values[12] = s->finalWord;
  p->weight = uint16_t(s->weight);
}

void AddPicture(XlsDocument* doc, PageModelPage* page, ShapeRecord* rec, SheetDrawingObject* o) {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  int32_t pictureType = 0;
  if (doc->xlsxFlag) {
    bytes = o->pictureData;
    length = o->pictureLength;
    pictureType = o->pictureType;
  } else if (const auto* blip = static_cast<const XlsBlip*>(doc->pictures.At(o->blipIndex))) {
    // The picture list is filled by the drawing group's Office Art reader.
    bytes = blip->data;
    length = blip->length;
    pictureType = BlipTypeToPictureType(blip->instance);
  }
  if (!bytes || !length) return;
  ImageData* data = PageAddImageData(page);
  if (!data || !data->SetData(bytes, length)) return;
  auto* p = static_cast<PropertyStyleBlock*>(ShapeAddProperty(rec, kPropStyleBlock));
  if (!p) return;
  int32_t index = int32_t(PageImageCount(page)) - 1;
  p->colour = 0xFFFFFFFF;
  p->index = int16_t(index < 0x8000 ? index : -1);
  p->kind = int16_t(pictureType);
  p->size = length;
  p->pictureParameter = o->pictureParameter1;
  if (doc->xlsxFlag) p->pictureModes[0] = uint8_t(o->pictureParameter2);
  p->target = 0;  // the shape's own picture, not its fill's
}

void AddTextEffect(ShapeRecord* rec, SheetDrawingObject* o) {
  auto* p = static_cast<PropertyText*>(ShapeAddProperty(rec, kPropText));
  if (!p) return;
  int32_t n = StrLength(&o->text);
  for (int32_t i = 0; i < n && i < 0xFFFF; i++) p->text.Append(StrCharAt(&o->text, uint32_t(i)));
  p->align = uint16_t(o->textEffectFlags[0]);
  p->fontSize = uint16_t(o->textEffectSize ? o->textEffectSize : 36);
  p->style[0] = o->textEffectFlags[3];
  p->style[1] = o->textEffectFlags[1];
  p->style[2] = o->textEffectFlags[2];
  p->style[3] = o->textEffectFlags[4];
  p->colour = kWhite;
}

// One line of object text: a '7' block with its running width.
struct TextLine {
  TextBlockRecord* block;
  int32_t width;   // pixels, with the inset
  int32_t height;  // pixels
};

// One character of a line while lines are broken: its text run (the runs of
// a line follow the text's runs), font, width and the line height of its
// font.
struct LineChar {
  uint16_t ch;
  int32_t run, font, width, height;
};

class ObjectText {
 public:
  ObjectText(XlsDocument* doc, Canvas* canvas, SheetDrawingObject* o) : doc_(doc), canvas_(canvas), o_(o) {}
  ~ObjectText() {
    for (TextLine& l : lines_) delete l.block;
  }

  // Breaks the text into lines inside the object's text rectangle: at line
  // feeds, and where a line would pass the rectangle's width after its last
  // space (inside a word only when the word alone is wider); a text that
  // does not wrap breaks at line feeds only. Lines past the rectangle's
  // height are cut unless the shape grows with its text.
  void Break() {
    width_ = o_->textRect[2] - o_->textRect[0] + 1;
    height_ = o_->textRect[3] - o_->textRect[1] + 1;
    int32_t n = StrLength(&o_->text);
    XlsRunBuffer* runs = o_->runs;
    int32_t runCount = runs && runs->data ? runs->count : 0;
    bool previousBreak = true;  // no character yet
    for (int32_t k = 0; k < (runCount ? runCount : 1); k++) {
      int32_t start = runCount ? RunStart(runs, k) : 0;
      if (k == 0) start = 0;
      int32_t end = k + 1 < runCount ? RunStart(runs, k + 1) : n;
      if (start >= n) break;
      if (end > n) end = n;
      int32_t font = runCount ? RunFont(runs, k) : 0;
      int32_t u = SelectFont(font);
      for (int32_t i = start; i < end; i++) {
        uint16_t ch = StrCharAt(&o_->text, uint32_t(i));
        if (ch == 10 || ch == 13) {
          if (!FinishLine()) return;
          // A line feed after a line feed (or first) is an empty line.
          if (previousBreak && !AddLine(nullptr, 0, 0, u, font)) return;
          previousBreak = true;
          continue;
        }
        previousBreak = false;
        int32_t cw = canvas_->GetCharWidth(&ch);
        if (!Place(LineChar{ch, k, font, cw, u})) return;
      }
    }
    FinishLine();
  }

  // The widest line with the insets on both sides, and the lines' height.
  int32_t Width() const {
    int32_t w = 0;
    for (const TextLine& l : lines_)
      if (l.width > w) w = l.width;
    return w ? w + kTextInset : 0;
  }
  int32_t Height() const { return used_; }

  // Positions the lines by the object's alignment and hands them to the page.
  void Layout(PageModelPage* page) {
    if (lines_.empty()) return;
    int32_t s = 0;
    for (const TextLine& l : lines_) s += l.height;
    int32_t h0 = lines_[0].height;
    int32_t left = o_->textRect[0], top = o_->textRect[1], right = o_->textRect[2], bottom = o_->textRect[3];
    int32_t vertical = (o_->textAlign >> 4) & 0xF, horizontal = o_->textAlign & 0xF;
    int32_t y0 = vertical == 1 ? (bottom - top) / 2 + h0 + top - s / 2 : vertical == 2 ? bottom + h0 - s : top + h0;
    int32_t y = Twips(y0);
    int32_t w = right - left + 1;
    for (size_t j = 0; j < lines_.size(); j++) {
      TextLine& l = lines_[j];
      for (uint32_t r = 0; r < l.block->runs.Count(); r++) l.block->runs[r]->length = uint16_t(l.block->runs[r]->chars.Count());
      MarkRightToLeftRuns(l.block);
      int32_t x0 = horizontal == 2 || horizontal == 5 ? left + (w - l.width) / 2 + kTextInset
                   : horizontal == 3                  ? right - l.width + kTextInset
                                                      : left + kTextInset;
      l.block->x = Twips(x0);
      l.block->y = y;
      l.block->width = uint16_t(Clamp32(Twips(l.width)) & 0xFFFF);
      l.block->height = uint16_t(Clamp32(Twips(l.height)) & 0xFFFF);
      if (!page->records.Append(l.block)) delete l.block;
      l.block = nullptr;
      if (j + 1 < lines_.size()) y += Twips(lines_[j + 1].height);
    }
    lines_.clear();
  }

 private:
  static int32_t RunStart(const XlsRunBuffer* runs, int32_t k) { return runs->data[4 * k + 2] | runs->data[4 * k + 3] << 8; }
  static int32_t RunFont(const XlsRunBuffer* runs, int32_t k) { return runs->data[4 * k] | runs->data[4 * k + 1] << 8; }

  // Selects the run's font; the line height in pixels.
  int32_t SelectFont(int32_t n) {
    if (n >= doc_->fonts.Count()) n = 0;
    if (XlsFont* f = doc_->fonts.At(n)) {
      int32_t size = TwipsToScreen(f->height ? f->height : 200, 100, 96);
      canvas_->SelectFont(size, f->bold, 0, 0, f->italic, 0);
    }
    int32_t size = canvas_->GetFontSize();
    return int32_t(size * 1.1);
  }

  bool Wraps() const { return o_->textWraps != 0; }
  // No line is cut while the shape grows with its text.
  bool Full() const { return !o_->textFitsShape && used_ >= height_; }

  // Puts the character on the open line, or on a new one when it would pass
  // the width: the word it ends goes along when a space came before it.
  bool Place(const LineChar& c) {
    // A space may hang past the width: the line breaks after it.
    if (open_ && (!Wraps() || x_ + c.width <= width_ || c.ch == ' ')) {
      Append(c);
      return true;
    }
    std::vector<LineChar> carried;
    if (open_ && lastSpace_ > 0 && lastSpace_ < int32_t(chars_.size())) {
      carried.assign(chars_.begin() + lastSpace_, chars_.end());
      chars_.resize(size_t(lastSpace_));
    }
    // The spaces a line breaks at take no room on it: its alignment goes by
    // its words.
    if (open_ && lastSpace_ > 0)
      while (chars_.size() > 1 && chars_.back().ch == ' ') chars_.pop_back();
    if (!FinishLine() || Full()) return false;
    Open();
    for (const LineChar& w : carried) Append(w);
    // A word that alone passes the width breaks where it must.
    if (!carried.empty() && x_ + c.width > width_) {
      if (!FinishLine() || Full()) return false;
      Open();
    }
    Append(c);
    return true;
  }

  void Open() {
    open_ = true;
    chars_.clear();
    x_ = kTextInset;
    lastSpace_ = 0;
  }

  void Append(const LineChar& c) {
    chars_.push_back(c);
    x_ += c.width;
    if (c.ch == ' ') lastSpace_ = int32_t(chars_.size());
  }

  // The open line becomes a text block; false when no block can be made.
  bool FinishLine() {
    if (!open_) return true;
    open_ = false;
    int32_t width = kTextInset, height = 0;
    for (const LineChar& c : chars_) {
      width += c.width;
      if (c.height > height) height = c.height;
    }
    return AddLine(chars_.data(), int32_t(chars_.size()), width, height, chars_.empty() ? 0 : chars_[0].font);
  }

  // A line of the characters (runs where their text runs change); an empty
  // line has one empty run in the font.
  bool AddLine(const LineChar* chars, int32_t count, int32_t width, int32_t height, int32_t font) {
    if (Full()) return false;
    TextBlockRecord* block = TextBlockInit();
    if (!block) return false;
    lines_.push_back({block, width ? width : kTextInset, height});
    used_ += height;
    TextRun* run = AddRun(block, count ? chars[0].font : font);
    for (int32_t i = 0; i < count; i++) {
      if (i > 0 && chars[i].run != chars[i - 1].run) run = AddRun(block, chars[i].font);
      if (run) run->chars.Append(chars[i].ch);
    }
    return true;
  }

  static TextRun* AddRun(TextBlockRecord* block, int32_t font) {
    TextRun* run = TextBlockAddRun(block);
    if (run) run->styleIndex = uint16_t(font);
    return run;
  }

  XlsDocument* doc_;
  Canvas* canvas_;
  SheetDrawingObject* o_;
  std::deque<TextLine> lines_;
  int32_t width_ = 0, height_ = 0;  // of the text rectangle, pixels
  int32_t used_ = 0;                // height of the lines made
  // The open line: its characters, running width with the inset, and the
  // count of its characters up to its last space (0: none).
  bool open_ = false;
  std::vector<LineChar> chars_;
  int32_t x_ = 0;
  int32_t lastSpace_ = 0;
};

void AddShapeRecord(XlsDocument* doc, PageModelPage* page, SheetDrawingObject* o, const EngineRect& r) {
  ShapeRecord* rec = ShapeRecordInit();
  if (!rec) return;
  if (!page->records.Append(rec)) {
    delete rec;
    return;
  }
  int32_t type = o->ShapeType();
  rec->shapeType = int16_t(type);
  rec->x = Twips(r.left);
  rec->y = Twips(r.top);
  ShapeRecordSetSize(rec, Twips(int64_t(r.right) - r.left + 1), Twips(int64_t(r.bottom) - r.top + 1));
  if (o->rotation) AddValue(rec, kPropRotation, o->rotation);
  if (o->flipH || o->flipV) AddValue(rec, kPropFlips, o->flipH && o->flipV ? 3 : o->flipH ? 2 : 1);
  if (type != kSheetShapeConnector) {
    int32_t k = o->fill.kind;
    if (k >= kXlsBrushFirstGradient && k <= kXlsBrushLastGradient) {
      AddValue(rec, kPropFillKind, 5);
      AddValue(rec, kPropFillColour, int32_t(ColourRef(doc, o->fill.foreColour)));
      AddValue(rec, kPropBackColour, int32_t(ColourRef(doc, o->fill.backColour)));
      if (auto* g = static_cast<PropertyGradient*>(ShapeAddProperty(rec, kPropGradient))) {
        g->kind = uint8_t(o->fill.gradientStyle);
        g->variant = uint8_t(o->fill.gradientVariant);
      }
    } else if (k >= kXlsBrushFirstPattern && k <= kXlsBrushLastPattern) {
      AddValue(rec, kPropFillKind, 2);
      AddValue(rec, kPropFillColour, int32_t(ColourRef(doc, o->fill.backColour)));
      AddValue(rec, kPropBackColour, int32_t(ColourRef(doc, o->fill.foreColour)));
      AddValue(rec, kPropPattern, k - 1);
    } else if (k == kXlsBrushSolid || type == kSheetShapeTextEffectFirst) {
      AddValue(rec, kPropFillKind, 1);
      AddValue(rec, kPropFillColour, int32_t(ColourRef(doc, o->fill.foreColour)));
    }
    if (o->transparency < 255) AddValue(rec, kPropByte10, o->transparency);
  }
  if (o->shadow) AddShadow(rec, o->shadow);
  for (int32_t i = 0; i < 10; i++)
    if (o->adjustSet[i])
      if (auto* a = static_cast<PropertyAdjust*>(ShapeAddProperty(rec, kPropAdjust))) {
        a->index = uint8_t(i);
        a->value = o->adjust[i];
      }
  int32_t dash = o->line.style;
  AddValue(rec, kPropByte11, dash >= 2 && dash <= 8 ? dash : dash == kXlsPenNone ? 0 : 1);
  AddValue(rec, kPropByte12, dash == kXlsPenNone ? 0 : dash);
  AddValue(rec, kPropValue13, int32_t(ColourRef(doc, o->line.colour)));
  AddValue(rec, kPropLineWidth, o->line.width);
  if (LineEnds* ends = o->line.lineEnds) {
    if (auto* a = static_cast<PropertyArrow*>(ShapeAddProperty(rec, kPropArrowStart))) {
      a->kind = uint8_t(ends->startKind);
      a->size = uint8_t(ends->startSize);
    }
    if (auto* a = static_cast<PropertyArrow*>(ShapeAddProperty(rec, kPropArrowEnd))) {
      a->kind = uint8_t(ends->endKind);
      a->size = uint8_t(ends->endSize);
    }
  }
  if (type == kSheetShapeFreeform) {
    if (auto* p = static_cast<PropertyPoints*>(ShapeAddProperty(rec, kPropPoints)))
      for (int32_t i = 0; i < o->points.Count(); i++)
        if (const int32_t* xy = o->points.At(i)) p->points.Append(PathPoint{xy[0], xy[1]});
    if (o->segmentKinds.Count())
      if (auto* p = static_cast<PropertyValueList*>(ShapeAddProperty(rec, kPropValueList)))
        for (int32_t i = 0; i < o->segmentKinds.Count(); i++)
          if (const int32_t* v = o->segmentKinds.At(i)) p->values.Append(uint32_t(*v));
  }
  if (type >= kSheetShapeTextEffectFirst && type <= kSheetShapeTextEffectLast) AddTextEffect(rec, o);
  if (type == kSheetShapePicture) AddPicture(doc, page, rec, o);
}

void AddTextBoxFrame(XlsDocument* doc, PageModelDocument* pages, PageModelPage* page, SheetDrawingObject* o,
                     const EngineRect& r) {
  if (o->line.colour == -1) return;
  auto* box = new BoxRecord;
  if (!box) return;
  box->kind = 2;
  box->lineStyleIndex = uint16_t(XlsFindOrAddLineStyle(pages, doc, o));
  box->x = Twips(r.left);
  box->y = Twips(r.top);
  box->extentX = Twips(int64_t(r.right) - r.left + 1);
  box->extentY = Twips(int64_t(r.bottom) - r.top + 1);
  box->width = uint16_t(box->extentX);
  box->height = uint16_t(box->extentY);
  if (!page->records.Append(box)) delete box;
}

// The object draws itself into a bitmap that becomes an '8' image.
void AddDrawnImage(PageModelPage* page, Canvas* canvas, SheetDrawingObject* o, const EngineRect& r) {
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  DibImage* dib = DibCreate(w > 1 ? w : 1, h > 1 ? h : 1, 16);
  if (!dib) return;
  BitmapHolder holder;
  BitmapHolderInit(&holder);
  holder.dib = dib;
  Canvas local;
  local.SelectDib(&holder);
  DibFill(dib, kWhite, 255);
  int32_t drawn = o->Draw(&local, 0, 0, w, h);
  local.Dispose(0);
  holder.dib = nullptr;
  (void)canvas;
  ImageData* data = drawn ? PageAddImageData(page) : nullptr;
  if (!data || !data->SetData(dib, DibBlockSize(dib))) {
    MemFree(dib);
    return;
  }
  MemFree(dib);
  data->decoded = 1;
  auto* image = new ImageRecord;
  if (!image) return;
  image->x = Twips(r.left);
  image->y = Twips(r.top);
  image->width = uint16_t(Twips(w));
  image->height = uint16_t(Twips(h));
  image->imageIndex = int16_t(PageImageCount(page) - 1);
  if (!page->records.Append(image)) delete image;
}

}  // namespace

int32_t XlsSheetLinePixels(XlsSheet* sheet, int32_t index, int32_t rowFlag) {
  RangeRunList* list = rowFlag ? &sheet->rowRuns : &sheet->columnRuns;
  RangeRun* r = list->Find(index);
  if (!r || r->hidden || r->size <= 0) return 0;
  return int32_t((int64_t(r->size) * kDpi + kTwipsPerInch / 2) / kTwipsPerInch);
}

void XlsSheetAnchorSums(XlsSheet* sheet, int32_t firstRow, int32_t firstColumn, int32_t lastRow, int32_t lastColumn,
                        XlsAnchorSums* sums) {
  sums->top = SumTo(&sheet->rowRuns, firstRow);
  sums->bottom = SumTo(&sheet->rowRuns, lastRow + 1);
  sums->left = SumTo(&sheet->columnRuns, firstColumn);
  sums->right = SumTo(&sheet->columnRuns, lastColumn + 1);
}

void XlsAnchorToRect(EngineRect* out, XlsSheet* sheet, const SheetDrawingObject* o) {
  const SheetCellAnchor& a = o->anchor;
  XlsAnchorSums s;
  XlsSheetAnchorSums(sheet, a.firstRow, a.firstColumn, a.lastRow, a.lastColumn, &s);
  auto rowPx = [](int64_t t) { return TwipsToScreenEx(Clamp32(t), 100, 0, 96); };
  auto colPx = [](int64_t t) { return TwipsToScreen(Clamp32(t), 100, 96); };
  int32_t top = rowPx(s.top), bottom = rowPx(s.bottom), left = colPx(s.left), right = colPx(s.right);
  int32_t hLast = XlsSheetLinePixels(sheet, a.lastRow, 1), wLast = XlsSheetLinePixels(sheet, a.lastColumn, 0);
  if (sheet->xlsxFlag && o->offsetsInTwips) {
    top += rowPx(a.firstRowOffset);
    bottom += rowPx(a.lastRowOffset) - hLast;
    left += colPx(a.firstColumnOffset);
    right += colPx(a.lastColumnOffset) - wLast;
  } else {
    int32_t hFirst = XlsSheetLinePixels(sheet, a.firstRow, 1), wFirst = XlsSheetLinePixels(sheet, a.firstColumn, 0);
    top += (hFirst * a.firstRowOffset + 128) / 256;
    bottom += (hLast * a.lastRowOffset + 128) / 256 - hLast;
    left += (wFirst * a.firstColumnOffset + 512) / 1024;
    right += (wLast * a.lastColumnOffset + 512) / 1024 - wLast;
  }
  RectSet(out, left, top, right, bottom);
}

void XlsPlaceGroupChildren(XlsSheet* sheet, SheetDrawingObject* group, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) {
  // Nested groups deeper than this are left where they are (a cycle of
  // parents in a damaged file ends here).
  static constexpr int32_t kMaxDepth = 64;
  static thread_local int32_t depth = 0;
  if (!group || group->children.Count() == 0 || depth >= kMaxDepth) return;
  int32_t bl = 0x7FFFFFFF, bt = 0x7FFFFFFF, br = -0x7FFFFFFF, bb = -0x7FFFFFFF;
  for (int32_t i = 0; i < group->children.Count(); i++) {
    const SheetDrawingObject* c = group->children.At(i);
    if (!c) continue;
    if (c->childRect[0] < bl) bl = c->childRect[0];
    if (c->childRect[1] < bt) bt = c->childRect[1];
    if (c->childRect[2] > br) br = c->childRect[2];
    if (c->childRect[3] > bb) bb = c->childRect[3];
  }
  // A box without width or height scales that axis by 1 rather than dividing by 0.
  double bw = double(br) - bl, bh = double(bb) - bt;
  double sx = bw > 0 ? (double(right) - left) / bw : 1.0, sy = bh > 0 ? (double(bottom) - top) / bh : 1.0;
  ++depth;
  for (int32_t i = 0; i < group->children.Count(); i++) {
    SheetDrawingObject* c = group->children.At(i);
    if (!c) continue;
    auto place = [](int32_t origin, double offset, double scale) {
      double v = double(origin) + offset * scale;
      return v > 2e9 ? 2000000000 : v < -2e9 ? -2000000000 : int32_t(v);
    };
    c->placedRect[0] = place(left, double(c->childRect[0]) - bl, sx);
    c->placedRect[1] = place(top, double(c->childRect[1]) - bt, sy);
    c->placedRect[2] = place(left, double(c->childRect[2]) - bl, sx);
    c->placedRect[3] = place(top, double(c->childRect[3]) - bt, sy);
    XlsSheetAnchorFromRect(sheet, &c->anchor, c->placedRect[0], c->placedRect[1], c->placedRect[2],
                           c->placedRect[3]);
    c->offsetsInTwips = 0;
    if (c->group) XlsPlaceGroupChildren(sheet, c, c->placedRect[0], c->placedRect[1], c->placedRect[2], c->placedRect[3]);
  }
  --depth;
}

int32_t XlsFindOrAddLineStyle(PageModelDocument* pages, XlsDocument* doc, const SheetDrawingObject* o) {
  int32_t fillIndex = o->fill.kind ? o->fill.foreColour : o->fill.backColour;
  uint32_t fill = fillIndex == kNoFillColour ? 0xFFFFFFFFu : ColourRef(doc, fillIndex);
  int32_t index = 0;
  DocFindOrAddLineStyle(pages, &index, uint16_t(o->line.width), uint8_t(o->fill.kind), uint8_t(o->line.style),
                        ColourRef(doc, o->line.colour), fill, 0x0FFF);
  return index;
}

int32_t BlipTypeToPictureType(int32_t instance) {
  switch (instance) {
    case OfficeArt::kBlipWmf: return 10;
    case OfficeArt::kBlipEmf: return 11;
    case OfficeArt::kBlipJpeg: return 1;
    case OfficeArt::kBlipPng: return 3;
    case OfficeArt::kBlipDib: return 4;
    default: return 0;
  }
}

void XlsAddDrawingRecords(XlsDocument* doc, PageModelDocument* pages, PageModelPage* page, Canvas* canvas,
                          SheetDrawingObject* o, const EngineRect& anchored) {
  EngineRect r = anchored;
  ObjectText text(doc, canvas, o);
  bool hasText = o->hasText && canvas;
  if (hasText) {
    o->SetRect(r.left, r.top, r.right, r.bottom);
    double sx = (double(r.right) - r.left) * 0.001, sy = (double(r.bottom) - r.top) * 0.001;
    o->textRect[0] = r.left + int32_t(o->textFractions[0] * sx);
    o->textRect[1] = r.top + int32_t(o->textFractions[1] * sy);
    o->textRect[2] = r.left + int32_t(o->textFractions[2] * sx);
    o->textRect[3] = r.top + int32_t(o->textFractions[3] * sy);
    text.Break();
    if (o->textFitsShape) {
      // The shape grows right and down by what its text needs beyond it.
      int32_t dx = text.Width() - (o->textRect[2] - o->textRect[0] + 1);
      int32_t dy = text.Height() - (o->textRect[3] - o->textRect[1] + 1);
      if (dx > 0) {
        r.right = Clamp32(int64_t(r.right) + dx);
        o->textRect[2] = Clamp32(int64_t(o->textRect[2]) + dx);
      }
      if (dy > 0) {
        r.bottom = Clamp32(int64_t(r.bottom) + dy);
        o->textRect[3] = Clamp32(int64_t(o->textRect[3]) + dy);
      }
    }
  }
  if (o->ShapeType() == kSheetShapeTextBox)
    AddTextBoxFrame(doc, pages, page, o, r);
  else
    AddShapeRecord(doc, page, o, r);
  if (hasText) text.Layout(page);
}

void XlsLayChartSheet(XlsSheet* sheet, int32_t widthPx, int32_t heightPx) {
  // Run sizes are 16-bit twips.
  auto twips = [](int32_t px) {
    int32_t t = ScreenToDocUnits(px < 1 ? 1 : px, kDpi, 100);
    return int16_t(t > kMaxLineTwips ? kMaxLineTwips : t);
  };
  XlsSheetSetUniformRuns(sheet, twips(heightPx), twips(widthPx));
  sheet->gridLines = 0;
  for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
    auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
    if (!o) continue;
    // Cell A1 whole: offsets in fractions of the cell.
    o->offsetsInTwips = 0;
    o->anchor = SheetCellAnchor{0, 0, 0, 0, 0, 0, kWholeRowOffset, kWholeColumnOffset};
  }
}

void XlsAddSheetDrawings(XlsDocument* doc, XlsSheet* sheet, PageModelDocument* pages, PageModelPage* page,
                         Canvas* canvas, int32_t* rows, int32_t* lastColumn) {
  if (sheet->groups)
    for (int32_t i = 0; i < sheet->groups->Count(); i++) {
      auto* g = static_cast<SheetDrawingObject*>(sheet->groups->At(i));
      if (!g) continue;
      EngineRect r;
      XlsAnchorToRect(&r, sheet, g);
      XlsPlaceGroupChildren(sheet, g, r.left, r.top, r.right, r.bottom);
    }
  for (int32_t i = 0; i < sheet->drawings.Count(); i++) {
    auto* o = static_cast<SheetDrawingObject*>(sheet->drawings.At(i));
    if (!o) continue;
    SchedulerYield(&g_Scheduler);
    if (o->anchor.lastRow + 1 > *rows) *rows = o->anchor.lastRow + 1;
    if (o->anchor.lastColumn > *lastColumn) *lastColumn = o->anchor.lastColumn;
    EngineRect r;
    XlsAnchorToRect(&r, sheet, o);
    if (r.left == r.right && r.top == r.bottom) continue;
    o->document = doc;
    o->width = r.right - r.left;
    o->height = r.bottom - r.top;
    int32_t type = o->ShapeType();
    if (type != kSheetShapeChart && (doc->biff8 || doc->xlsxFlag || type != kSheetShapePicture))
      XlsAddDrawingRecords(doc, pages, page, canvas, o, r);
    else
      AddDrawnImage(page, canvas, o, r);
  }
}

namespace {

bool IsRangeSpace(uint16_t c) { return c == ' ' || c == '\t' || c == '\n'; }

// A range that starts where the one before ends continues it: a word cut
// into runs (a colour change inside it) is one range, so its pieces stand
// right to left and its letters join across the cut. As two ranges the
// pieces had stood left to right, each reversed in itself.
void AddRightToLeftRange(TextBlockRecord* block, uint32_t first, uint32_t last) {
  const uint32_t count = block->spans.Count();
  CharSpan* previous = count ? &block->spans[count - 1] : nullptr;
  if (previous && previous->langId == kLangRtlRun && uint32_t(previous->last) + 1 == first) {
    previous->last = uint16_t(last);
    return;
  }
  TextBlockAddCharRange(block, kLangRtlRun, uint16_t(first), uint16_t(last));
}

}  // namespace

// Right-to-left ranges: per run, Hebrew and Arabic letters open or extend a
// range; neutral characters between them stay inside, strong left-to-right
// characters close it (the spaces before them left out); digits after
// Arabic-Indic digits stay with them. A range going on from the end of one
// run into the next is one range.
void MarkRightToLeftRuns(TextBlockRecord* block) {
  if (!block) return;
  uint32_t base = 0;
  for (uint32_t k = 0; k < block->runs.Count(); k++) {
    TextRun* run = block->runs[k];
    if (!run) continue;
    int32_t start = -1, last = -1, digitEnd = -1, lastRightToLeft = -1;
    bool weak = false, afterArabicDigit = false;
    uint32_t n = run->chars.Count();
    auto close = [&](int32_t at) {
      if (start < 0) return;
      int32_t end = last > digitEnd ? last : digitEnd;
      if (end < 0) end = at - 1;
      AddRightToLeftRange(block, base + uint32_t(start), base + uint32_t(end));
      start = last = digitEnd = -1;
    };
    for (uint32_t i = 0; i < n; i++) {
      uint16_t d = run->chars[i];
      int32_t at = int32_t(i);
      bool hebrewArabic = d >= 0x0590 && d <= 0x06FF;
      bool punctuation = (d >= 0x21 && d <= 0x2F) || (d >= 0x3A && d <= 0x40) || (d >= 0x7B && d <= 0x7E) || d == 0x060C;
      if (hebrewArabic && d != 0x066A && d != 0x06E9 && d != 0x060C) {
        if (start < 0) start = at;
        last = lastRightToLeft = at;
        digitEnd = -1;
        weak = false;
        afterArabicDigit = d >= 0x0660 && d <= 0x066D;
      } else if (d == 0x066A || d == 0x06E9) {
        afterArabicDigit = false;
      } else if (IsRangeSpace(d)) {
        if (start >= 0) {
          if (last == at - 1) last = at;
          weak = false;
        }
      } else if (punctuation) {
        uint16_t next = i + 1 < n ? run->chars[i + 1] : 0;
        if (afterArabicDigit && next >= 0x0660 && next <= 0x066D) {
          last = at;
        } else if (d == 0x060C) {
          close(at);
        } else {
          weak = false;
        }
      } else if (d & 0x2000 && d >= 0x0100) {
        if (start >= 0) {
          digitEnd = -1;
          if (!weak) {
            last = at - 1;
            weak = true;
          }
        }
      } else if (d >= '0' && d <= '9') {
        weak = false;
        if (afterArabicDigit) {
          close(at);
          afterArabicDigit = false;
        } else {
          digitEnd = at;
        }
      } else if ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') || d == 11 || d >= 0x0100) {
        weak = false;
        // Spaces between the right-to-left text and a left-to-right word
        // take the line's direction: inside the range they were drawn on
        // the far side of the right-to-left word, gluing it to the word
        // after it.
        while (last > lastRightToLeft && IsRangeSpace(run->chars[uint32_t(last)])) last--;
        close(at);
      } else {
        weak = false;
      }
    }
    if (start >= 0) {
      int32_t end = last > digitEnd ? last : digitEnd;
      if (end < 0) end = int32_t(n) - 1;
      AddRightToLeftRange(block, base + uint32_t(start), base + uint32_t(end));
    }
    base += n;
  }
}
