/*
 * Builds page-model objects by hand and turns them into byte vectors, so that two objects can be
 * compared by what they write. A builder returns a raw pointer that its caller owns, and the page
 * and document fillers append such pointers to the lists they fill. Writing goes through WriteWith
 * and a fresh memory stream; ReadRecord is the way back, taking the header first and letting the
 * factory pick the class. Contents depend only on the arguments, chiefly the salt, so the same
 * call gives the same bytes each time.
 */
#pragma once
// Records and documents filled with distinctive (non-default) values, and
// helpers to write and read them through memory streams. Header-only so that
// the benchmark can build the same documents.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "pagemodel/document/document.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"

namespace pmtest {

using Bytes = std::vector<uint8_t>;

// Page-model objects come from the engine heap, whose new gives null when it
// refuses: a fixture that cannot be made ends the test program at once.
template <class T>
T* Made(T* p) {
  if (!p) {
    // Reported through stdio, because this header includes no test framework and so has no
    // assertion to fail with.
    std::fputs("pm_fixtures: the engine heap refused a fixture object\n", stderr);
    std::abort();
  }
  return p;
}

// Replaces the whole list: resizing first gives the indexed writes valid slots and cuts off any
// longer earlier content. No terminating zero is stored, so Count() equals the number of UTF-16
// units.
inline void SetUnits(PmArray<uint16_t>* list, const std::u16string& s) {
  list->Resize(uint32_t(s.size()));
  for (size_t i = 0; i < s.size(); i++) (*list)[uint32_t(i)] = s[i];
}

// The length travels with the pointer, so no terminator is needed. The cast relies on char16_t and
// uint16_t having the same size.
inline void SetText(EngineString* str, const std::u16string& s) {
  PmStrAssignUnits(str, reinterpret_cast<const uint16_t*>(s.data()), uint32_t(s.size()));
}

// A null unit pointer gives an empty string, since building a u16string from null is not allowed.
// An unset and an empty string therefore look alike to the caller.
inline std::u16string TextOf(const EngineString* str) {
  const uint16_t* u = PmStrUnits(str);
  uint32_t n = PmStrLength(str);
  return u ? std::u16string(reinterpret_cast<const char16_t*>(u), n) : std::u16string();
}

// The bytes a memory stream holds up to its high-water mark.
inline Bytes Contents(MemStream& ms) { return Bytes(ms.block, ms.block + ms.highWater); }

template <class F>
Bytes WriteWith(F write, uint8_t order = 1) {
  // The order flag has to be set before the writer runs, because numbers are laid out as they go
  // into the stream: 1 puts the low byte first, 0 the high byte.
  MemStream ms(nullptr, 64);
  ms.writeLittleEndian = order;
  write(&ms);
  // The bytes are copied out before the stream goes away. Going by the high-water mark instead of
  // the position keeps the result whole even if a writer has stepped back to fill in a header.
  return Contents(ms);
}

inline Bytes WriteRecord(PageRecord* r, uint8_t order = 1) {
  return WriteWith([&](EngineStream* s) { r->Write(s); }, order);
}

// Reads a stream whose numbers were written with the byte-order flag 0:
// every 2- and 4-byte read is turned back, and unit lists too when the
// writer swapped them (file streams do, memory streams do not).
class SwapReadStream : public MemStream {
 public:
  SwapReadStream(uint8_t* block, uint32_t length, bool swapUnits)
      : MemStream(block, length), swapUnits_(swapUnits) {}
  // The size of the request alone decides. For n = 4 the loop swaps bytes 0 and 3, then 1 and 2;
  // for n = 2 just bytes 0 and 1. Single bytes and other lengths pass through, and a raw array of
  // exactly 2 or 4 bytes would be turned round too if it were read in one call.
  uint32_t ReadBytes(void* target, uint32_t n) override {
    uint32_t k = MemStream::ReadBytes(target, n);
    if (n == 2 || n == 4) {
      uint8_t* b = static_cast<uint8_t*>(target);
      for (uint32_t i = 0; i < n / 2; i++) std::swap(b[i], b[n - 1 - i]);
    }
    return k;
  }
  uint32_t ReadUnits(uint16_t* target, uint32_t n) override {
    uint32_t k = MemStream::ReadUnits(target, n);
    // Here n counts units, not bytes. 0x4100 becomes 0x0041; the shift is done in int, and the
    // cast drops what moved above bit 15.
    if (swapUnits_)
      for (uint32_t i = 0; i < n; i++) target[i] = uint16_t(target[i] << 8 | target[i] >> 8);
    return k;
  }

 private:
  // Wanted true for bytes from a file stream and false for bytes from a memory stream, when either
  // was written with flag 0.
  bool swapUnits_;
};

// Reads one record (header included) through the factory; null for an
// unknown tag.
inline PageRecord* ReadRecord(Bytes bytes, uint32_t* payload = nullptr, bool swapped = false,
                              bool swapUnits = false) {
  // Both streams stand at the front of the same private copy, and only the chosen one is read.
  // Taking the bytes by value gives the streams a writable pointer and leaves the caller's vector
  // alone.
  SwapReadStream plain(bytes.data(), uint32_t(bytes.size()), swapUnits);
  MemStream direct(bytes.data(), uint32_t(bytes.size()));
  EngineStream* s = swapped ? static_cast<EngineStream*>(&plain) : &direct;
  uint8_t tag;
  uint32_t len;
  // The header has to come through the chosen stream as well: it is one 4-byte number, so with
  // flag 0 its tag arrives first instead of last.
  ReadRecordHeader(s, &tag, &len);
  if (payload) *payload = len;
  PageRecord* r = PageRecordFactory(tag);
  // For an unknown tag the payload stays unread, although the length has already been handed back
  // through the pointer. A record that is returned belongs to the caller.
  if (r) r->Read(s, len);
  return r;
}

// Width and height are 16-bit here, so a larger extent, such as the 70000 in MakeBox, has to go
// into a field of its own.
inline void Head(PageRecord* r, int32_t x, int32_t y, uint16_t w, uint16_t h) {
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
}

// The salt moves x and picks the second run's style: salt 0 gives style 2, salt 4 gives 2 + 4 % 3
// = 3. Text and lengths do not change with it, so the payload size stays the same.
inline TextBlockRecord* MakeTextBlock(int salt = 0) {
  auto* b = Made(new TextBlockRecord);
  Head(b, -1234 + salt, 5678, 300, 400);
  b->alignment = 3;
  TextRun* r = TextBlockAddRun(b);
  r->styleIndex = 1;
  SetUnits(&r->chars, u"Hello, page");
  r = TextBlockAddRun(b);
  r->styleIndex = uint16_t(2 + salt % 3);
  SetUnits(&r->chars, u"\uC138\uACC4 \u0645\u0631\u062D\u0628\u0627");
  TextBlockAddRun(b);  // an empty run
  b->linkIndex = 2;
  b->rightToLeft = 1;
  // The ranges count units across all runs, with both ends included. The first run fills 0 to 10,
  // so the second starts at 11: its two Korean syllables are 11 and 12, the space is 13, and the
  // five Arabic letters are 14 to 18.
  TextBlockAddCharRange(b, 0x0401, 14, 18);
  TextBlockAddCharRange(b, 0x0412, 11, 12);
  b->scale = 900;
  b->rotation = 45;
  b->centreX = 100;
  b->centreY = -200;
  b->spare = 7;
  b->category = 2;
  return b;
}

inline ImageRecord* MakeImage() {
  auto* r = Made(new ImageRecord);
  Head(r, 10, 20, 30, 40);
  r->imageIndex = 3;
  r->linkIndex = 1;
  r->mirrorX = 1;
  r->mirrorY = 1;
  return r;
}

inline SharedPictureRecord* MakeSharedPicture() {
  auto* r = Made(new SharedPictureRecord);
  Head(r, -10, -20, 31, 41);
  r->imageIndex = 4;
  r->linkIndex = 9;
  return r;
}

inline PagePictureRecord* MakePagePicture() {
  auto* r = Made(new PagePictureRecord);
  Head(r, 11, 21, 32, 42);
  r->extra1 = 11;
  r->extra2 = 12;
  r->imageIndex = 2;
  r->linkIndex = 13;
  return r;
}

inline BoxRecord* MakeBox(uint8_t kind = 20) {
  auto* r = Made(new BoxRecord);
  Head(r, 100, 200, 300, 400);
  r->lineStyleIndex = 5;
  r->kind = kind;
  r->linkIndex = 3;
  r->extentX = 1000;
  r->extentY = 70000;
  r->fillAlpha = 128;
  r->category = 1;
  return r;
}

// The salt changes the second polygon's point count, from 4 up to 8 for salts of zero or more, and
// so the record's size as well as its bytes.
inline GraphicsRecord* MakeGraphics(int salt = 0) {
  auto* r = Made(new GraphicsRecord);
  Head(r, 50, 60, 700, 800);
  r->lineStyleIndex = 2;
  r->kind = 1;
  r->evenOdd = 1;
  r->pointCounts.Append(3);
  r->pointCounts.Append(uint16_t(4 + salt % 5));
  // The point list must hold exactly as many entries as the counts add up to, so the counts are
  // appended first. With salt 0 that is 3 + 4 = 7.
  uint32_t n = r->PointTotal();
  r->points.Resize(n);
  // The index is unsigned, so the first x wraps below zero before the cast brings it back to -100.
  // With salt 0 the last point, i = 6, is (122, 36).
  for (uint32_t i = 0; i < n; i++) r->points[i] = PathPoint{int32_t(i * 37 - 100), int32_t(i * i + salt)};
  r->fillAlpha = 77;
  return r;
}

inline TextNoteRecord* MakeTextNote() {
  auto* r = Made(new TextNoteRecord);
  r->x = 123;
  r->y = -456;
  SetUnits(&r->text, u"note \u00E9");
  return r;
}

inline LinkAreaRecord* MakeLinkArea() {
  auto* r = Made(new LinkAreaRecord);
  Head(r, 1, 2, 3, 4);
  r->linkIndex = 6;
  return r;
}

// Two items of different length, "xyz" and then "ab", so that a reader which takes the wrong count
// for one of them loses its place.
inline TextLineRecord* MakeTextLine() {
  auto* r = Made(new TextLineRecord);
  Head(r, 900, 901, 902, 903);
  for (int k = 0; k < 2; k++) {
    auto* it = Made(new TextLineItem);
    it->colour = 0x123456u + uint32_t(k);
    SetUnits(&it->chars, k ? u"ab" : u"xyz");
    uint32_t n = it->chars.Count();
    // Glyphs, positions and pairs run parallel to the characters, one entry each, so all three
    // lists are sized from the character count before they are indexed.
    it->glyphs.Resize(n);
    it->positions.Resize(n);
    it->pairs.Resize(n);
    for (uint32_t i = 0; i < n; i++) {
      it->glyphs[i] = uint16_t(i + 1);
      // The index is made signed before it is negated, so the y values are 0, -1, -2.
      it->positions[i] = GlyphOffset{int16_t(i * 100), int16_t(-int(i))};
      it->pairs[i] = GlyphPair{uint16_t(i + 7), uint16_t(i + 9)};
    }
    r->items.Append(it);
  }
  r->linkIndex = 4;
  r->value = 0xBEEF;
  return r;
}

inline CellRecord* MakeCell(const std::u16string& text, uint16_t format, bool pairs) {
  auto* c = Made(new CellRecord);
  c->format = format;
  SetText(&c->text, text);
  c->value = 5;
  // Run pairs are a separate heap list that is made only on request; otherwise the pointer stays
  // as the constructor left it, and both forms of a cell can be written.
  if (pairs) {
    c->runPairs = Made(new PmArray<CellRunPair>);
    c->runPairs->Append(CellRunPair{1, 2});
    c->runPairs->Append(CellRunPair{3, 4});
  }
  return c;
}

inline GridRecord* MakeGrid() {
  auto* g = Made(new GridRecord);
  g->zeroDefault = 1;
  g->defaultColumnWidth = 800;
  g->defaultRowHeight = 255;
  g->gridLines = 1;
  g->pane[0] = 1;
  g->pane[1] = 2;
  g->pane[2] = 3;
  g->pane[3] = 4;
  g->fixedPage = 1;
  RowColInfo a{kRowColRow, 2, 5, 0, 7, 1, 0};
  RowColInfo b{kRowColColumn, 0, 3, 0, 9, 0, 1440};
  // This entry spans rows 0 to 0x3FFFFFFF, far more than the grid holds, so row information must
  // not be taken as a measure of the number of rows.
  RowColInfo all{kRowColRow, 0, 0x3FFFFFFF, 0, 0, 0, 255};
  g->rowCols.Append(a);
  g->rowCols.Append(b);
  g->rowCols.Append(all);
  // Gives the row list its three slots, and so must come before the assignments to rows[0] and
  // rows[2]. Row 1 is never assigned, which leaves a gap between two filled rows.
  GridTruncateRows(g, 3);
  auto* r0 = Made(new GridRow);
  r0->cells.Append(MakeCell(u"A1", 0x1005, false));
  // A null stands for an absent cell and keeps the next one in column 2; leaving it out would
  // shift that cell to the left.
  r0->cells.Append(nullptr);
  r0->cells.Append(MakeCell(u"\uD55C\uAE00 cell", 3, true));
  g->rows[0] = r0;
  auto* r2 = Made(new GridRow);
  r2->cells.Append(MakeCell(u"", 0, false));
  g->rows[2] = r2;
  auto* m = Made(new GridMergedRange);
  m->firstRow = 2;
  m->firstColumn = 1;
  m->lastRow = 4;
  m->lastColumn = 3;
  g->ranges.Append(m);
  return g;
}

// A property of every type with non-default values.
inline void AddAllProperties(ShapeRecord* s) {
  for (uint32_t t = 0; t < kPropTypeCount; t++) {
    // The casts below depend on the record's class following from t. Going through the types in
    // ascending order also makes a property's index in the list equal to its type, which the
    // round-trip test uses.
    PropertyRecord* p = ShapeAddProperty(s, t);
    switch (t) {
      case kPropStyleBlock: {
        auto* b = static_cast<PropertyStyleBlock*>(p);
        b->colour = 0x00FF00;
        b->index = 1;
        b->kind = 12;
        b->size = 999;
        b->transparentColour = 5;
        for (int i = 0; i < 4; i++) {
          b->crop[i] = i + 1;
          b->effects[i] = uint16_t(10 + i);
          b->pictureModes[i] = uint8_t(20 + i);
        }
        b->pictureParameter = 42;
        // Zero is the distinctive value here, because a new style block has target 1.
        b->target = 0;
        b->pictureFlag = 9;
        break;
      }
      case kPropGradient:
        static_cast<PropertyGradient*>(p)->kind = 3;
        static_cast<PropertyGradient*>(p)->variant = 4;
        break;
      case kPropShadow: {
        auto* sh = static_cast<PropertyShadow*>(p);
        sh->kind = 2;
        sh->shadowType = 1;
        // Runs from -3 to 12997, so one negative value is among the fourteen.
        for (int i = 0; i < 14; i++) sh->values[i] = 1000 * i - 3;
        sh->weight = 77;
        sh->opacity = 128;
        break;
      }
      case kPropAdjust:
        static_cast<PropertyAdjust*>(p)->index = 3;
        static_cast<PropertyAdjust*>(p)->value = -21600;
        break;
      case kPropArrowStart:
      case kPropArrowEnd:
        // The offset gives the two arrow ends different kinds, so a mix-up between start and end
        // shows in the bytes.
        static_cast<PropertyArrow*>(p)->kind = uint8_t(t - 12);
        static_cast<PropertyArrow*>(p)->size = 1;
        break;
      case kPropPoints: {
        auto* pts = static_cast<PropertyPoints*>(p);
        pts->flag = 1;
        pts->points.Append(PathPoint{0, 0});
        pts->points.Append(PathPoint{100, -50});
        pts->points.Append(PathPoint{200, 300});
        pts->value = 3;
        break;
      }
      case kPropText: {
        auto* tx = static_cast<PropertyText*>(p);
        tx->align = 2;
        const char16_t name[] = u"Nanum Gothic";
        // The loop stops at the terminator without copying it, so the rest of fontName keeps what
        // the constructor put there.
        for (int i = 0; name[i]; i++) tx->fontName[i] = name[i];
        tx->fontSize = 240;
        tx->style[0] = 1;
        tx->style[3] = 1;
        tx->colour = 0x0000FF;
        SetUnits(&tx->text, u"Word Art");
        tx->attribute = 6;
        break;
      }
      case kPropValueList: {
        auto* vl = static_cast<PropertyValueList*>(p);
        vl->values.Append(1);
        vl->values.Append(2);
        vl->values.Append(0xFFFFFFFF);
        break;
      }
      case kPropBullet: {
        auto* bu = static_cast<PropertyBullet*>(p);
        bu->style = 12;
        bu->colour = 0x808080;
        bu->character = 0x2022;
        break;
      }
      case kPropGradientStops: {
        auto* g = static_cast<PropertyGradientStops*>(p);
        g->geometry = kGradientCircle;
        g->scaled = 1;
        g->angle = 2700000;
        for (int i = 0; i < 4; i++) g->focus[i] = 50000 - i;
        g->stops.Append(GradientStopEntry{0, 0x0000FF});
        g->stops.Append(GradientStopEntry{40000, 0x00FF00});
        g->stops.Append(GradientStopEntry{100000, 0xFF0000});
        break;
      }
      default:
        // The types left over share PropertyValue. The three byte-sized ones get t + 100, which
        // fits in eight bits for t up to 155; the others get t * 1000 + 7, so two types never hold
        // the same large value.
        static_cast<PropertyValue*>(p)->value = (t == kPropByte10 || t == kPropByte11 || t == kPropByte12)
                                                    ? int32_t(t + 100)
                                                    : int32_t(t * 1000 + 7);
        break;
    }
  }
}

// The width of 70000 does not fit in 16 bits, so the size goes through ShapeRecordSetSize and is
// not assigned like x and y.
inline ShapeRecord* MakeShape(bool allProperties = true, int16_t type = 1) {
  auto* s = Made(new ShapeRecord);
  s->shapeType = type;
  s->x = -500;
  s->y = 600;
  ShapeRecordSetSize(s, 70000, 3000);
  s->category = 2;
  s->fromXml = 1;
  if (allProperties) AddAllProperties(s);
  return s;
}

inline ShapeGroupRecord* MakeShapeGroup() {
  auto* g = Made(new ShapeGroupRecord);
  g->fullWidth = 5000;
  g->fullHeight = 6000;
  g->width = 5000;
  g->height = 6000;
  g->kept1 = 3;
  g->kept2 = 4;
  g->members.Append(MakeShape(true, 1));
  // The second member carries a single property and another shape type, so a reader that runs past
  // the end of the first member's long list is noticed.
  ShapeRecord* plain = MakeShape(false, 20);
  ShapeAddProperty(plain, kPropLineWidth);
  g->members.Append(plain);
  return g;
}

inline PageValueRecord* MakePageValue() {
  auto* r = Made(new PageValueRecord);
  r->value = 0xDEADBEEF;
  return r;
}

// The caller owns the result and gets null for a tag without a case.
inline PageRecord* MakeFilled(uint8_t tag) {
  switch (tag) {
    case kTagTextBlock: return MakeTextBlock();
    case kTagImage: return MakeImage();
    case kTagBox: return MakeBox();
    case kTagGrid: return MakeGrid();
    case kTagGraphics: return MakeGraphics();
    case kTagTextNote: return MakeTextNote();
    case kTagLinkArea: return MakeLinkArea();
    case kTagTextLine: return MakeTextLine();
    case kTagPagePicture: return MakePagePicture();
    case kTagSharedPicture: return MakeSharedPicture();
    case kTagShape: return MakeShape();
    case kTagShapeGroup: return MakeShapeGroup();
    case kTagPageValue: return MakePageValue();
    default: return nullptr;
  }
}

// The tests and FillPage loop over this list. A tag added here needs a case in MakeFilled too, or
// FillPage would append a null record.
inline const uint8_t kAllPageTags[] = {kTagTextBlock,   kTagImage,         kTagBox,   kTagGrid,
                                       kTagGraphics,    kTagTextNote,      kTagLinkArea, kTagTextLine,
                                       kTagPagePicture, kTagSharedPicture, kTagShape, kTagShapeGroup,
                                       kTagPageValue};

inline ImageData* MakeBlob(uint32_t n, uint32_t seed) {
  auto* d = Made(new ImageData);
  Bytes b(n);
  // The pattern depends only on index and seed, and the shifted index keeps it from being a plain
  // ramp. With seed 1, byte 8 is (248 + 1) ^ 1 = 248.
  for (uint32_t i = 0; i < n; i++) b[i] = uint8_t((i * 31 + seed) ^ (i >> 3));
  d->SetData(b.data(), n);
  d->transparent = int32_t(0x00ABCDEF + seed);
  return d;
}

// Interned styles, formats, strings, glyphs, pictures and blobs.
inline void FillTables(PageModelDocument* doc) {
  doc->info.sourceKind = 12;
  doc->info.dpi = 96;
  doc->info.value = 0x1234;
  SetText(&doc->info.encoding, u"UNICODE");
  const char16_t* names[] = {u"Nanum Gothic", u"Serif", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"};
  for (int i = 0; i < 3; i++) {
    uint16_t name[32] = {};
    // The third name has exactly 32 units and fills the array with no terminating zero; the bound
    // on k ends the copy there. The shorter names stop at their zero and leave the rest of the
    // array zero.
    for (int k = 0; k < 32 && names[i][k]; k++) name[k] = names[i][k];
    int32_t idx;
    DocFindOrAddTextStyle(doc, &idx, uint16_t(200 + 20 * i), uint8_t(i & 1), uint8_t(i == 2), 1, 0, 0, name,
                          0x102030u * uint32_t(i + 1), 0, 100);
  }
  int32_t idx;
  DocFindOrAddLineStyle(doc, &idx, 15, 1, 1, 0x000000, 0xFFFFFFFF, 0x0FFF);
  DocFindOrAddLineStyle(doc, &idx, 30, 2, 3, 0x0000FF, 0x00FF00, 0x0FFF);
  DocFindOrAddLineStyle(doc, &idx, 0, 1, 255, 0xFFFFFFFF, 0x808080, 0x0FFF);
  // The two formats differ in align1 and in numberFormat, 14 and 15, so a mistaken index into the
  // table shows.
  for (int i = 0; i < 2; i++) {
    CellFormatRecord f;
    CellFormatInitDefault(&f);
    f.align1 = uint8_t(i + 1);
    f.align2 = 2;
    f.fillPattern = 1;
    f.numberFormat = uint16_t(14 + i);
    f.formatByte1 = 1;
    f.formatByte2 = 0;
    f.fillColour = 0x00FFFF;
    f.fillBackground = 0x111111;
    f.borderStyles[0] = 1;
    f.borderStyles[3] = 2;
    f.borderColours[1] = 0x222222;
    f.diagonalFlags = 3;
    f.diagonalStyle = 4;
    f.diagonalColour = 0x333333;
    f.value16 = 90;
    f.value8 = 1;
    doc->cellFormats.Append(f);
  }
  const std::u16string links[] = {u"https://example.org/a", u"#bookmark", u"mailto:x@example.org"};
  for (int i = 0; i < 3; i++)
    DocFindOrAddStringRecord(doc, &idx, reinterpret_cast<const uint16_t*>(links[i].data()),
                             uint32_t(links[i].size()), uint8_t(8 - i), 0);
  doc->wordPairs.Append(WordPairRecord{1, 2});
  doc->wordPairs.Append(WordPairRecord{300, 400});
  for (int i = 0; i < 2; i++) {
    auto* g = Made(new GlyphBitmapRecord);
    g->width = uint16_t(9 + i);
    g->height = 12;
    // Widths of 9 and 10 bits both take two bytes when rows are padded to whole bytes, and 12 such
    // rows make 24.
    g->bits.Resize(24);
    for (uint32_t k = 0; k < 24; k++) g->bits[k] = uint8_t(k * 7 + i);
    doc->glyphs.Append(g);
  }
  doc->sharedPictures.Append(MakeBlob(37, 1));
}

// One page with records of every kind, its picture lists and blobs; 'salt'
// varies the contents from page to page.
inline void FillPage(PageModelPage* page, int salt, bool bulky = false) {
  page->header.width = 11906;
  page->header.height = 16838;
  page->header.masterMask = uint8_t(salt & 7);
  page->header.background = 0x00EEDDCCu + uint32_t(salt);
  page->header.masterId = salt;
  for (uint8_t tag : kAllPageTags) {
    // Only text blocks and graphics take the salt; the other kinds are the same on every page.
    PageRecord* r = tag == kTagTextBlock ? MakeTextBlock(salt) : tag == kTagGraphics ? MakeGraphics(salt)
                                                                                      : MakeFilled(tag);
    page->records.Append(r);
  }
  // Adds 40 text blocks with salts of their own, and below a 3000-byte picture in place of the
  // 5-byte one, for callers that need a large page.
  if (bulky)
    for (int i = 0; i < 40; i++) page->records.Append(MakeTextBlock(salt + i));
  page->images.Append(MakeBlob(uint32_t(50 + salt % 7), uint32_t(salt)));
  page->images.Append(MakeBlob(bulky ? 3000 : 5, 3));
  page->pictures.Append(MakeBlob(19, 4));
  // Only odd salts get a page blob, so pages filled with consecutive salts cover both the present
  // and the absent case.
  if (salt % 2) page->pageBlob = MakeBlob(11, 5);
  page->blobs.Append(MakeBlob(13, 6));
}

inline Bytes PageBytes(PageModelPage* page) {
  return WriteWith([&](EngineStream* s) { PageWrite(page, s); });
}

// Each record written alone, in list order.
inline std::vector<Bytes> RecordBytes(PageModelPage* page) {
  // Writing each record into its own stream lets a comparison name the record that differs, which
  // one byte string for the page would not.
  std::vector<Bytes> out;
  for (PageRecord* r : page->records) out.push_back(WriteRecord(r));
  return out;
}

inline std::vector<Bytes> BlobBytes(const PmArray<ImageData*>& list) {
  std::vector<Bytes> out;
  for (const ImageData* d : list) out.push_back(WriteWith([&](EngineStream* s) { d->Write(s); }));
  return out;
}

inline Bytes DocEntryBytes(const PageModelDocument* doc) {
  return WriteWith([&](EngineStream* s) { WriteDocumentEntryContent(doc, s); });
}

// A file that cannot be opened gives the same empty result as an empty file, so the caller has to
// know that content is expected.
inline Bytes ReadFile(const std::string& path) {
  Bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  return b;
}

// The process id keeps test programs that run side by side apart, but the same name used twice in
// one process gives the same path. Nothing is created here. An empty TMPDIR counts as unset.
inline std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/pm_test_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace pmtest
