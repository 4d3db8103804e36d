// The drawing part of an .xlsx worksheet: anchors and their shape nodes
// while the part is read, then one drawing object per anchor with its
// geometry, line, fill, text and picture.
#include "sheet/xlsx/xlsx_drawing.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "charts/drawings/sheet_object_parts.h"
#include "charts/drawings/sheet_shape.h"
#include "charts/drawings/sheet_shape_factory.h"
#include "ooxml/dml/dml_base.h"
#include "ooxml/dml/dml_theme.h"
#include "pagemodel/core/line_ends.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "workbook/model/palette.h"
#include "workbook/model/sheet_drawing.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "charts/model/xlsx_chart.h"
#include "sheet/xlsx/xlsx_handlers.h"
#include "sheet/xlsx/xlsx_sheet.h"

namespace {

// One twip is 914400 / 1440 = 635 EMU, the ratio behind each length converted below.
constexpr double kTwipsPerInch = 1440;
constexpr double kEmuPerInch = 914400;
// Largest offset within a column or row that an anchor takes; CarryOffset moves anything beyond it
// into whole lines.
constexpr int32_t kMaxOffset = 0x7FFF;
// Build calls itself for each group level, so this bounds the stack that deeply nested groups can
// use. Shapes at this depth or below are dropped.
constexpr int32_t kMaxGroupDepth = 64;
// Text of one object and its runs: positions are 16-bit in the run list.
constexpr int32_t kMaxTextUnits = 0x7FFF;
// Font indexes are 16-bit in runs; past this the text takes font 0.
constexpr int32_t kMaxFonts = 0xFFFF;
// Points, used for a run that gives no size or a size of zero or less.
constexpr int32_t kDefaultPoints = 11;
constexpr int32_t kTwipsPerPoint = 20;
// Theme colour 1 (dk1), the text colour of the theme.
constexpr int32_t kThemeTextColour = kXlsxThemePaletteBase + 1;
// Chart sheets show their drawing over columns 1-8 and rows 1-14.
constexpr int32_t kChartSheetFirst = 1, kChartSheetLastColumn = 8, kChartSheetLastRow = 14;
constexpr uint32_t kWhite = 0xFFFFFF;

// Alignment word: horizontal in bits 0-3, vertical in bits 4-7.
enum : uint16_t {
  // The two parts are joined with a bitwise or: right (3) with bottom (0x20) gives 0x23.
  kAlignLeft = 1,
  kAlignCentre = 2,
  kAlignRight = 3,
  kAlignTop = 0,
  kAlignMiddle = 0x10,
  kAlignBottom = 0x20,
};

// Values of the DrawingML readers (paragraph "algn", body "anchor").
constexpr int32_t kParaCentre = 1, kParaJustified = 3, kParaRight = 6;
constexpr int32_t kBodyBottom = 2, kBodyTop = 6;
// The body's "autofit" for spAutoFit: the shape grows with its text.
constexpr int32_t kBodyShapeFitsText = 2;
// Style reference kinds and fill kinds of the shape tree.
constexpr int32_t kRefFill = 0, kRefLine = 2;
constexpr int32_t kFillPicture = 2;
constexpr int32_t kNodePicture = 2, kNodeGraphicFrame = 3, kNodeGroup = 5;
// Graphic data of a chart.
constexpr int32_t kGraphicChart = 1;
// Fill style indexes from 1001 name the theme's background fills.
constexpr int32_t kBackgroundFillBase = 1001;

// The lower limit is -0x7FFFFFFF and not the smallest 32-bit value, so a result can be negated
// without overflow.
int32_t Clamp32(int64_t v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF ? -0x7FFFFFFF : int32_t(v); }

// EMU as twips, truncated.
int32_t EmuToTwips(int64_t emu) {
  // 914400 EMU give 1440 twips. The limits of two thousand million come before the cast because
  // converting a double outside the int32_t range is undefined.
  double t = MulDivBiasD(double(emu), kTwipsPerInch, kEmuPerInch);
  return t > 2e9 ? 2000000000 : t < -2e9 ? -2000000000 : int32_t(t);
}

// The fallback covers only a missing attribute. One that is present but does not start with a
// number reads as 0, as strtoll returns that.
int32_t AttrEmuTwips(const XmlHandlerContext* c, const char* name, int32_t fallback) {
  const char* v = DmlAttr(c, name);
  return v ? EmuToTwips(std::strtoll(v, nullptr, 10)) : fallback;
}

// Null for a document without a part handler or a workbook without a theme; callers must expect
// both.
DmlTheme* ThemeOf(XlsxDocument* doc) { return doc && doc->partHandler ? doc->partHandler->theme : nullptr; }

// Indexes count from 1, and from 1001 for the background fills: 2 gives fills[1] of the fill
// styles, 1002 gives fills[1] of the background ones. Index 0 gives null, which means that no
// style is referenced.
DmlFill* ThemeFillStyle(const DmlTheme* theme, int32_t index) {
  if (!theme) return nullptr;
  if (index >= kBackgroundFillBase)
    return theme->bgFillStyles ? theme->bgFillStyles->fills[index - kBackgroundFillBase] : nullptr;
  return index >= 1 && theme->fillStyles ? theme->fillStyles->fills[index - 1] : nullptr;
}

DmlLine* ThemeLineStyle(const DmlTheme* theme, int32_t index) {
  return theme && index >= 1 && theme->lineStyles ? theme->lineStyles->lines[index - 1] : nullptr;
}

// Finds the first reference of the given kind in the shape's style. Null means that the shape has
// no style or that its style lacks this kind, and the theme then adds nothing for it.
const DmlStyleRef* StyleRef(DmlShapeNode* node, int32_t kind) {
  DmlShapeStyle* style = node->GetStyle();
  if (!style) return nullptr;
  for (int32_t i = 0; i < style->refs.Count(); i++)
    if (style->refs[i]->kind == kind) return style->refs[i];
  return nullptr;
}

// Makes the sheet's group list on first use. The memory comes raw from MemAlloc, so no constructor
// runs and Init has to set the list up before anything is appended. Null when the allocation
// fails.
TypedPtrList<xlsObj>* Groups(XlsSheet* sheet) {
  if (!sheet->groups) {
    sheet->groups = static_cast<TypedPtrList<xlsObj>*>(MemAlloc(sizeof(TypedPtrList<xlsObj>)));
    if (sheet->groups) sheet->groups->Init();
  }
  return sheet->groups;
}

// Carries whole columns or rows out of an offset that would not fit 16
// bits; hidden lines take no room and are stepped over whole.
void CarryOffset(RangeRunList* list, int32_t maxIndex, int32_t* index, int32_t* offset) {
  // Indexes and offsets come from the document as they stand, so they are brought into range
  // before the run lookup and the division.
  if (*index < 0) *index = 0;
  if (*index > maxIndex) *index = maxIndex;
  if (*offset < 0) *offset = 0;
  // Runs hold neighbouring lines of one size, so a long offset is carried run by run and not line
  // by line. With index 2, offset 40500 and lines of 1000 twips up to index 255, 40 lines are
  // carried at once: index 42, offset 500. An offset within the 16-bit limit is left alone even
  // when it is wider than its line.
  RangeRun* r = list->Find(*index);
  while (r && *offset > kMaxOffset && *index < maxIndex) {
    // Also keeps a size of zero away from the division below.
    if (r->hidden || r->size <= 0) {
      *index = r->last + 1;
      r = r->next;
      continue;
    }
    int64_t lines = *offset / r->size;
    // Lines left in this run, counting the current one. Carrying no more than these matters
    // because the next run may have another size.
    int64_t room = int64_t(r->last) - *index + 1;
    if (lines > room) lines = room;
    // The line is larger than the whole offset, so no whole line can be taken off; the offset is
    // cut to the limit after the loop.
    if (lines <= 0) break;
    *index = Clamp32(*index + lines);
    *offset = Clamp32(*offset - lines * r->size);
    if (*index > r->last) r = r->next;
  }
  // Stepping over the last run can leave the index one past the end, and running out of runs can
  // leave an offset that is still too large. Both are cut here.
  if (*index > maxIndex) *index = maxIndex;
  if (*offset > kMaxOffset) *offset = kMaxOffset;
}

// Turns the text body of a shape into the object's one string plus a list of font runs. Append
// adds the text and opens runs, AddFont makes the font of each new run, and AddBody closes the
// list and sets alignment, wrapping and fit.
class ObjectTextBuilder {
 public:
  ObjectTextBuilder(XlsxDocument* doc, const XlsxColourContext& colours, const std::string& defaultFont)
      : doc_(doc), colours_(colours), defaultFont_(defaultFont) {}

  // Paragraphs "Ab", empty and "C" give the text "Ab\n\nC". Its runs start at 0 for "Ab" and its
  // line feed, at 3 for the line feed after the empty paragraph and at 4 for "C", and a closing
  // entry stands at 5, the text length.
  void AddBody(SheetDrawingObject* o, const DmlTextBody* body) {
    if (!body) return;
    std::vector<uint8_t> runs;
    // Font of the latest run, kept across paragraphs because the closing entry repeats it.
    int32_t lastFont = 0;
    const DmlParagraph* last = nullptr;
    bool previousEmpty = false;
    // Paragraphs without any text make no text (not a column of empty lines).
    if (!HasText(body)) return;
    for (int32_t p = 0; p < body->paragraphs.Count(); p++) {
      const DmlParagraph* para = body->paragraphs[p];
      // Every paragraph starts a line: the one before it ends with a line
      // feed. After an empty paragraph that line feed is a run of its own
      // in the font of the paragraph's end mark, so that its empty line has
      // that height.
      if (p > 0) Append(o, u"\n", &runs, previousEmpty, previousEmpty ? last->endProps : nullptr, &lastFont);
      last = para;
      bool paragraphText = false;
      for (int32_t k = 0; k < para->runs.Count(); k++) {
        const DmlRun* run = para->runs[k];
        // A line break inside a paragraph becomes a line feed too, so in the finished text it
        // looks the same as a paragraph end.
        const std::u16string text = run->isBreak ? std::u16string(1, u'\n') : run->text;
        if (text.empty()) continue;
        if (Append(o, text, &runs, true, run->props, &lastFont)) paragraphText = true;
      }
      // A paragraph holding only breaks does not count as empty here, since each break was
      // appended as text. One whose text found no room does.
      previousEmpty = !paragraphText;
    }
    int32_t length = StrLength(&o->text);
    if (!length) return;
    // Closing entry at the end of the text, with no characters of its own. The length is at most
    // kMaxTextUnits, so it fits the 16-bit position.
    AppendRun(&runs, lastFont, length);
    delete o->runs;
    o->runs = new XlsRunBuffer;
    o->runs->data = static_cast<uint8_t*>(MemAlloc(runs.size()));
    if (o->runs->data) {
      std::memcpy(o->runs->data, runs.data(), runs.size());
      // Each entry is four bytes, so 16 bytes are 4 runs. The count is set only once the data has
      // been copied.
      o->runs->count = int32_t(runs.size() / 4);
    }
    o->hasText = 1;
    // The object has one alignment for all its text, and the last paragraph decides it.
    int32_t a = last && last->props ? last->props->alignment : 0;
    uint16_t horizontal = a == kParaCentre || a == kParaJustified ? kAlignCentre : a == kParaRight ? kAlignRight : kAlignLeft;
    int32_t anchor = body->bodyProps ? body->bodyProps->anchor : 0;
    uint16_t vertical = anchor == kBodyBottom ? kAlignBottom : anchor == kBodyTop ? kAlignTop : kAlignMiddle;
    o->textAlign = uint16_t(horizontal | vertical);
    if (const DmlBodyProps* b = body->bodyProps) {
      o->textWraps = b->wrap;
      o->textFitsShape = b->autofit == kBodyShapeFitsText;
    }
  }

 private:
  // Breaks do not count, so a body made only of breaks and empty runs leaves the object without
  // text.
  static bool HasText(const DmlTextBody* body) {
    for (int32_t p = 0; p < body->paragraphs.Count(); p++)
      for (int32_t k = 0; k < body->paragraphs[p]->runs.Count(); k++) {
        const DmlRun* run = body->paragraphs[p]->runs[k];
        if (!run->isBreak && !run->text.empty()) return true;
      }
    return false;
  }

  // Appends the text, as a new run in the font of the properties or as
  // part of the run before it. False when there is no room left.
  bool Append(SheetDrawingObject* o, const std::u16string& text, std::vector<uint8_t>* runs, bool newRun,
              const DmlRunProps* props, int32_t* lastFont) {
    int32_t at = StrLength(&o->text);
    if (text.empty() || at >= kMaxTextUnits) return false;
    // The first text opens a run whatever the caller asks, so that position 0 has a font.
    if (newRun || runs->empty()) {
      *lastFont = AddFont(props);
      AppendRun(runs, *lastFont, at);
    }
    // Text that does not fit is cut at the limit. True is still returned, as part of it went in;
    // only a later call finds the text full and returns false.
    int32_t room = kMaxTextUnits - at;
    int32_t n = int32_t(text.size()) < room ? int32_t(text.size()) : room;
    StrInsertUnits(&o->text, uint32_t(at), reinterpret_cast<const uint16_t*>(text.data()), uint32_t(n));
    return true;
  }

  // Two 16-bit values, low byte first: font 5 at position 300 is stored as 05 00 2C 01.
  static void AppendRun(std::vector<uint8_t>* runs, int32_t font, int32_t at) {
    runs->push_back(uint8_t(font));
    runs->push_back(uint8_t(font >> 8));
    runs->push_back(uint8_t(at));
    runs->push_back(uint8_t(at >> 8));
  }

  // The run's font as a new entry of the workbook's font list.
  int32_t AddFont(const DmlRunProps* props) {
    // Index 0 is handed out once the list is full, as a larger index would lose its high bits in
    // the two bytes of a run.
    if (doc_->fonts.Count() >= kMaxFonts) return 0;
    auto* font = new XlsFont;
    StrEmpty(&font->name);
    int32_t points = props && props->size > 0 ? props->size : kDefaultPoints;
    // Height is in twentieths of a point: 11 points give 220. The product is formed in 64 bits, so
    // a huge size is clamped and does not overflow.
    font->height = Clamp32(int64_t(points) * kTwipsPerPoint);
    if (props) {
      // Only the value 1 switches bold or italic on; any other value leaves it off.
      font->bold = uint8_t(props->bold == 1);
      font->italic = uint8_t(props->italic == 1);
      // Underline 1 is "none"; strike 2 "dblStrike", 3 "sngStrike".
      font->underline = uint8_t(props->underline > 1);
      font->strikeout = uint8_t(props->strike == 2 || props->strike == 3);
    }
    // Text without a colour of its own takes the theme's text colour;
    // black in a workbook without a theme, whose palette has no theme
    // colours.
    font->colour = colours_.scheme || !colours_.palette ? kThemeTextColour : XlsPaletteAppendRgb(colours_.palette, 0, 0, 0);
    if (props && props->fill) {
      // A fill that yields no colour index comes back negative and falls to palette entry 0.
      int32_t c = XlsxFillColour(colours_, props->fill);
      font->colour = c >= 0 ? c : 0;
    }
    std::string name = props && props->fonts ? props->fonts->latin : "";
    // "+mn-lt" and "+mj-lt" name the theme's minor and major fonts.
    if (name.empty() || name[0] == '+') name = defaultFont_;
    if (!name.empty()) StrFromUtf8(&font->name, name.c_str());
    return XlsDocAddFont(doc_, font);
  }

  XlsxDocument* doc_;
  // Held by reference, like the default font below: both must outlive the builder. BuildShape
  // keeps them as locals declared before it.
  const XlsxColourContext& colours_;
  const std::string& defaultFont_;
};

void CopyPicture(SheetDrawingObject* o, const DmlBlipFill* blip) {
  if (!blip || !blip->bytes || !blip->length) return;
  // Any picture the object already had is released first, so the object holds one copy of its own.
  // If the copy fails, the length becomes 0 to match the null data.
  MemFree(o->pictureData);
  o->pictureData = DmlBlipCopyData(blip);
  o->pictureLength = o->pictureData ? blip->length : 0;
  o->pictureType = blip->imageType;
  // A key of -1 stands for none, and the decode colour takes its place.
  o->pictureParameter1 = blip->key != -1 ? blip->key : blip->decodeColour;
  o->pictureParameter2 = blip->tile ? 1 : 0;
}

// Left, top, right and bottom in EMU, not twips. Negative offsets and extents count as 0. The sums
// are made in 64 bits, so a large offset plus extent stops at the 32-bit limit and does not wrap.
void SetChildRect(SheetDrawingObject* o, const DmlXfrmValues* x) {
  if (!x) return;
  int64_t left = x->offX > 0 ? x->offX : 0, top = x->offY > 0 ? x->offY : 0;
  int64_t cx = x->extCx > 0 ? x->extCx : 0, cy = x->extCy > 0 ? x->extCy : 0;
  o->childRect[0] = Clamp32(left);
  o->childRect[1] = Clamp32(top);
  o->childRect[2] = Clamp32(left + cx);
  o->childRect[3] = Clamp32(top + cy);
}

// Picks the object type first, as the factory needs it, then applies the shape's own line and
// fill, then the theme styles where the shape has none, then path, text and picture. The finished
// object is added to the sheet's drawings.
SheetDrawingObject* BuildShape(XlsxDocument* doc, XlsSheet* sheet, DmlShapeNode* node) {
  DmlTheme* theme = ThemeOf(doc);
  XlsxColourContext colours = XlsxColourContextOf(doc);
  DmlShapeProps* p = node->GetShapeProps();
  const DmlStyleRef* fillRef = StyleRef(node, kRefFill);
  const DmlStyleRef* lineRef = StyleRef(node, kRefLine);
  DmlFill* refFill = fillRef ? ThemeFillStyle(theme, fillRef->idx) : nullptr;

  // The order of the tests is the priority: a picture node, the shape's own picture fill, a
  // picture fill from the theme, then the geometry. The theme's picture counts only if the shape
  // gives neither a fill nor "no fill".
  int32_t type;
  const DmlBlipFill* blip = nullptr;
  if (node->kind == kNodePicture) {
    type = kSheetShapePicture;
    blip = node->GetBlipFill();
  } else if (p && p->fill && p->fill->kind == kFillPicture) {
    type = kSheetShapePicture;
    blip = static_cast<DmlBlipFill*>(p->fill);
  } else if (refFill && refFill->kind == kFillPicture && !(p && (p->fill || p->noFill))) {
    type = kSheetShapePicture;
    blip = static_cast<DmlBlipFill*>(refFill);
  } else {
    type = p ? p->GetPresetType() : -1;
    // A custom path wins over a preset type.
    if (p && p->custom) type = kSheetShapeFreeform;
  }
  SheetDrawingObject* o = SheetShapeFactory(type);
  if (!o) return nullptr;

  const DmlXfrmValues* x = p ? &p->x : nullptr;
  if (x) {
    o->rotation = x->rotation;
    o->flipH = uint8_t(x->flipH == 1);
    o->flipV = uint8_t(x->flipV == 1);
  }
  SetChildRect(o, x);
  o->line.automatic = 0;
  if (p && p->line)
    XlsxApplyLine(colours, &o->line, p->line);
  else
    o->line.style = kXlsPenNone;
  o->fill.automatic = 0;
  // "No fill" wins even if a fill is present.
  if (p && p->fill && !p->noFill) {
    XlsxApplyFill(colours, &o->fill, p->fill);
    o->transparency = uint8_t(p->fill->GetAlpha());
  } else {
    o->fill.kind = kXlsBrushNone;
  }
  // The theme's styles stand in for a line or fill the shape lacks.
  if (lineRef && lineRef->idx >= 1 && !(p && p->line)) {
    XlsxApplyLine(colours, &o->line, ThemeLineStyle(theme, lineRef->idx));
    // The reference asks for a line that the theme does not define; style 1 keeps it from
    // vanishing.
    if (o->line.style == kXlsPenNone && !ThemeLineStyle(theme, lineRef->idx)) o->line.style = 1;
    // The colour in the reference itself is applied after the theme's line, so it replaces the
    // colour of that style.
    int32_t c = XlsxSolidColour(colours, lineRef->holder);
    if (c >= 0) o->line.colour = c;
  }
  // Index 0 means no style. Pictures are left out because their theme fill, if any, has already
  // become the picture.
  if (fillRef && fillRef->idx >= 1 && !(p && (p->fill || p->noFill)) && type != kSheetShapePicture) {
    if (refFill) XlsxApplyFill(colours, &o->fill, refFill);
    // A colour in the reference turns the fill solid, whatever kind the theme's style had set just
    // above.
    int32_t c = XlsxSolidColour(colours, fillRef->holder);
    if (c >= 0) {
      o->fill.kind = kXlsBrushSolid;
      o->fill.foreColour = c;
    }
  }

  if (type == kSheetShapeFreeform && p && p->custom) {
    std::vector<int32_t> points, kinds;
    int32_t count = 0;
    // The path is built to the shape's size in twips. A missing or negative extent counts as 0.
    int32_t cx = x && x->extCx > 0 ? EmuToTwips(x->extCx) : 0;
    int32_t cy = x && x->extCy > 0 ? EmuToTwips(x->extCy) : 0;
    DmlBuildShapePath(p->custom, cx, cy, &points, &kinds, &count);
    // The points come as a flat list of x and y; each pair gets its own block in the object's
    // list. A failed allocation or append ends the loop, leaving a shorter path, and the block
    // that was not taken is freed here.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
      auto* xy = static_cast<int32_t*>(MemAlloc(2 * sizeof(int32_t)));
      if (!xy) break;
      xy[0] = points[i];
      xy[1] = points[i + 1];
      if (!o->points.Append(xy)) {
        MemFree(xy);
        break;
      }
    }
    for (int32_t k : kinds) {
      auto* v = static_cast<int32_t*>(MemAlloc(sizeof(int32_t)));
      if (!v) break;
      *v = k;
      if (!o->segmentKinds.Append(v)) {
        MemFree(v);
        break;
      }
    }
  }

  // Latin face of the theme's second font entry. It stays empty if the theme has fewer than two,
  // and runs without a named font then keep an empty name.
  std::string defaultFont = theme && theme->fonts.Count() > 1 ? theme->fonts[1]->latin : "";
  ObjectTextBuilder text(doc, colours, defaultFont);
  text.AddBody(o, node->GetTextBody());
  if (type == kSheetShapePicture) CopyPicture(o, blip);
  XlsSheetAddDrawing(sheet, o);
  return o;
}

// Makes the object for one node and, for a group, for its members by recursion. Single shapes and
// charts go into the sheet's drawings even inside a group, while groups go into keptObjects. Null
// means that nothing was made.
SheetDrawingObject* Build(XlsxDrawingHandler* drawings, XlsSheet* sheet, DmlShapeNode* node, int32_t depth) {
  // A hidden shape (or group, with all it holds) is not drawn at all.
  if (!node || depth >= kMaxGroupDepth || node->IsHidden()) return nullptr;
  auto* doc = static_cast<XlsxDocument*>(sheet->document);
  switch (node->kind) {
    case kNodeGroup: {
      SheetDrawingObject* g = SheetShapeFactory(kSheetShapeGroup);
      if (!g) return nullptr;
      g->type = kSheetShapeGroup;
      g->group = 1;
      // If the list does not take the group, nothing else refers to it yet, so it is deleted at
      // once.
      if (!sheet->keptObjects.Append(g)) {
        delete g;
        return nullptr;
      }
      // Its rectangle in the parent's space is its offset and extent; the
      // children's space is fitted to it by their own bounds when placed.
      DmlShapeProps* p = node->GetShapeProps();
      if (p) {
        DmlXfrmValues x = p->x;
        // Both extents negative means the group gives no size of its own. Its child space is used
        // instead, so offset and extent come from the same source. The change is made on a copy,
        // and the node keeps its values.
        if (x.extCx < 0 && x.extCy < 0) {
          x.offX = x.chOffX;
          x.offY = x.chOffY;
          x.extCx = x.chExtCx;
          x.extCy = x.chExtCy;
        }
        SetChildRect(g, &x);
      }
      auto* group = static_cast<DmlGrpSpNode*>(node);
      for (int32_t i = 0; i < group->members.Count(); i++) {
        SheetDrawingObject* child = Build(drawings, sheet, group->members[i], depth + 1);
        // The link to the parent marks the object as placed by its group: members get a rectangle,
        // while only the top object of an anchor gets cell positions.
        if (child) {
          child->child = 1;
          child->parent = g;
        }
        g->children.Append(child);
      }
      return g;
    }
    case kNodeGraphicFrame: {
      auto* frame = static_cast<DmlGraphicFrameNode*>(node);
      // Frames holding anything but a chart make no object.
      if (!frame->data || frame->data->kind != kGraphicChart) return nullptr;
      XlsxChartFrame* chart = XlsxChartFrameCreate(sheet, drawings->package);
      if (!chart) return nullptr;
      chart->SetRelId(frame->data->relId.c_str());
      SetChildRect(chart, &frame->frame);
      XlsSheetAddDrawing(sheet, chart);
      return chart;
    }
    default: return BuildShape(doc, sheet, node);
  }
}

}  // namespace

// The anchor owns its shape tree and group properties, so objects must be built from them while
// the drawing handler still exists.
XlsxAnchorHandler::~XlsxAnchorHandler() {
  delete node;
  delete groupProps;
}

// Inside "from" and "to" the children are only asked to report their end, because their values are
// text and are read in EndElement. Elsewhere the name decides which marker, size or shape node is
// being read.
int XlsxAnchorHandler::StartElement(XmlHandlerContext* c) {
  if (c->stateB == kXlsxAnchorFrom || c->stateB == kXlsxAnchorTo) {
    c->flags |= XmlFlagWantEnd;
    return 1;
  }
  const char* n = DmlName(c);
  c->handler = this;
  if (XmlIs(n, "from")) {
    c->stateB = kXlsxAnchorFrom;
  } else if (XmlIs(n, "to")) {
    c->stateB = kXlsxAnchorTo;
  } else if (XmlIs(n, "pos")) {
    // An absolute position has no cell: it is kept as an offset from column 0 and row 0, and
    // CarryOffset later moves a large one into cells.
    from.column = from.row = 0;
    from.columnOffset = AttrEmuTwips(c, "x", from.columnOffset);
    from.rowOffset = AttrEmuTwips(c, "y", from.rowOffset);
  } else if (XmlIs(n, "ext")) {
    // The end marker is the start plus the size, so "from" or "pos" must have been read before. A
    // start offset of 200 twips and a cx of 914400 give an end offset of 200 + 1440 = 1640 in the
    // same column.
    to.column = from.column;
    to.row = from.row;
    if (DmlAttr(c, "cx")) to.columnOffset = Clamp32(int64_t(from.columnOffset) + AttrEmuTwips(c, "cx", 0));
    if (DmlAttr(c, "cy")) to.rowOffset = Clamp32(int64_t(from.rowOffset) + AttrEmuTwips(c, "cy", 0));
  } else if (XmlIs(n, "grpSpPr")) {
    DmlReplace(groupProps, new DmlShapeProps(package));
    c->handler = groupProps;
    c->stateB = 0;
  } else if (DmlShapeNode* made = DmlNewShapeNode(package, c)) {
    // The handler holds a single node, so each anchor leads to at most one top object.
    DmlReplace(node, made);
  } else {
    // Elements that are neither position nor shape are passed over with all they contain.
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

// Stores the text of a marker's child in the marker that stateB names. Columns and rows are plain
// numbers, the offsets are EMU. An element without text leaves the earlier value in place.
int XlsxAnchorHandler::EndElement(XmlHandlerContext* c) {
  XlsxMarker* m = c->stateB == kXlsxAnchorFrom ? &from : c->stateB == kXlsxAnchorTo ? &to : nullptr;
  const char* text = c->element.text;
  if (!m || !text) return 1;
  const char* n = DmlName(c);
  if (XmlIs(n, "col")) m->column = std::atoi(text);
  else if (XmlIs(n, "row")) m->row = std::atoi(text);
  else if (XmlIs(n, "colOff")) m->columnOffset = EmuToTwips(std::strtoll(text, nullptr, 10));
  else if (XmlIs(n, "rowOff")) m->rowOffset = EmuToTwips(std::strtoll(text, nullptr, 10));
  return 1;
}

XlsxDrawingHandler::~XlsxDrawingHandler() {
  for (int32_t i = 0; i < anchors.Count(); i++) delete anchors.At(i);
  anchors.Free();
}

// Each anchor element gets a handler of its own, which takes over its children. Anchors past
// kXlsxMaxAnchors, or those the list does not take, are skipped with their content.
int XlsxDrawingHandler::StartElement(XmlHandlerContext* c) {
  const char* n = DmlName(c);
  if ((XmlIs(n, "twoCellAnchor") || XmlIs(n, "oneCellAnchor") || XmlIs(n, "absoluteAnchor")) &&
      anchors.Count() < kXlsxMaxAnchors) {
    auto* a = new XlsxAnchorHandler(package);
    if (anchors.Append(a)) {
      c->handler = a;
      // Starts the anchor outside both markers, so its first child is read as an element name and
      // not as marker content.
      c->stateB = 0;
      return 1;
    }
    delete a;
  }
  c->flags |= XmlFlagSkip;
  return 1;
}

SheetDrawingObject* XlsxBuildSheetShape(XlsxDrawingHandler* drawings, XlsSheet* sheet, DmlShapeNode* node) {
  return drawings && sheet ? Build(drawings, sheet, node, 0) : nullptr;
}

// Second stage, after the drawing part has been parsed into anchors. Each anchor's node becomes an
// object, which is then placed by its markers. The column and row runs must already hold the
// sheet's sizes, as the offsets are carried through them.
void XlsxBuildSheetShapes(XlsxDrawingHandler* drawings, XlsSheet* sheet) {
  if (!drawings || !sheet) return;
  for (int32_t i = 0; i < drawings->anchors.Count(); i++) {
    XlsxAnchorHandler* a = drawings->anchors.At(i);
    if (!a) continue;
    // Null for an anchor without a node, a hidden shape or a frame without a chart; such an anchor
    // leaves nothing on the sheet.
    SheetDrawingObject* o = XlsxBuildSheetShape(drawings, sheet, a->node);
    if (!o) continue;
    // Only outermost groups enter this list; a nested one is reached through the children of its
    // parent.
    if (o->group)
      if (TypedPtrList<xlsObj>* groups = Groups(sheet)) groups->Append(o);
    // On such a sheet the anchor's own markers are ignored and the object gets the fixed cell area
    // with a white fill colour.
    if (sheet->rowHeightsFitted) {
      SheetAnchorSet(&o->anchor, kChartSheetFirst, 0, kChartSheetFirst, 0, kChartSheetLastRow, 0,
                     kChartSheetLastColumn, 0);
      o->fill.foreColour = sheet->document->palette.Append(kWhite);
      XlsSheetSetDefaultRuns(sheet);
      continue;
    }
    // Copies, so the parsed anchor keeps the positions as they were read.
    XlsxMarker from = a->from, to = a->to;
    CarryOffset(&sheet->columnRuns, kXlsxMaxColumns - 1, &from.column, &from.columnOffset);
    CarryOffset(&sheet->columnRuns, kXlsxMaxColumns - 1, &to.column, &to.columnOffset);
    CarryOffset(&sheet->rowRuns, kXlsxMaxRows - 1, &from.row, &from.rowOffset);
    CarryOffset(&sheet->rowRuns, kXlsxMaxRows - 1, &to.row, &to.rowOffset);
    // Tells users of the anchor that its offsets are lengths in twips, as made by EmuToTwips.
    o->offsetsInTwips = 1;
    SheetAnchorSet(&o->anchor, from.row, from.rowOffset, from.column, from.columnOffset, to.row, to.rowOffset,
                   to.column, to.columnOffset);
  }
}
