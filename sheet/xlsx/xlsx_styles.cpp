// The styles part: fonts, fills, borders, number formats, indexed colours
// and the style and cell XFs, into the workbook's tables; and the colours of
// every kind as palette indexes.
#include <cstdlib>
#include <cstring>

#include "ooxml/dml/dml_base.h"
#include "workbook/numfmt/numfmt_reader.h"
#include "sheet/xlsx/xlsx_handlers.h"

namespace {

// Number-format ids beyond the 16-bit range of the format tables are not
// kept (the table would grow to the id).
constexpr int32_t kXlsxMaxFormatId = 0xFFFF;
// Formats added after the styles part's (chart axes): the table ends at
// most this far past the largest id.
constexpr int32_t kXlsxMaxAddedFormats = 4096;
// Compile flags of workbook format codes.
constexpr int32_t kCompileFlags = 0x300;
// Style lists never hold more entries than this.
constexpr int32_t kXlsxStyleListCap = 0x100000;
constexpr double kChannelMax = 255.0;

// A missing attribute gives the fallback, but text without leading digits gives 0, as strtol does.
// Values outside the int32_t range are clamped rather than wrapped, so a huge id still looks too
// large to the range check of a caller such as NumberFormat.
int32_t AttrInt(const XmlHandlerContext* c, const char* name, int32_t fallback = 0) {
  const char* v = DmlAttr(c, name);
  if (!v) return fallback;
  long n = std::strtol(v, nullptr, 10);
  if (n > 0x7FFFFFFF) return 0x7FFFFFFF;
  if (n < -0x7FFFFFFF) return -0x7FFFFFFF;
  return int32_t(n);
}

// Clamps to 0..255 and drops the fraction, so 177.5 gives 177. The range tests come first because
// converting a double that does not fit the integer type is undefined.
uint8_t Channel(double v) {
  if (v <= 0) return 0;
  if (v >= kChannelMax) return 255;
  return uint8_t(v);
}

// The position is the stored pattern code ("none" 0, "solid" 1, "gray125" 17), so the order must
// stay as it is; XlsxFillHandler compares the code with 1 to tell a solid fill.
const char* const kPatternNames[] = {"none",        "solid",          "mediumGray",   "darkGray",
                                     "lightGray",   "darkHorizontal", "darkVertical", "darkDown",
                                     "darkUp",      "darkGrid",       "darkTrellis",  "lightHorizontal",
                                     "lightVertical", "lightDown",    "lightUp",      "lightGrid",
                                     "lightTrellis", "gray125",       "gray0625"};

struct NamedStyle {
  const char* name;
  uint8_t style;
};
// Codes are spelled out because two names share one: "slantDashDot" is stored as 10, like
// "mediumDashDot".
const NamedStyle kBorderStyles[] = {
    {"none", 0},          {"thin", 1},         {"medium", 2},           {"dashed", 3},
    {"dotted", 4},        {"thick", 5},        {"double", 6},           {"hair", 7},
    {"mediumDashed", 8},  {"dashDot", 9},      {"mediumDashDot", 10},   {"dashDotDot", 11},
    {"mediumDashDotDot", 12}, {"slantDashDot", 10},
};
// A style name outside the table gets the code of "thin", so the side keeps a border.
constexpr uint8_t kBorderStyleUnknown = 1;

XlsFont* NewFont() {
  auto* f = new XlsFont;
  StrEmpty(&f->name);
  f->height = 0;
  return f;
}

// Both colours are palette indexes and stay as set here when the fill element names none.
XlsFill* NewFill() {
  auto* f = new XlsFill;
  f->colourA = 1;
  f->colourB = 0;
  f->pattern = 0;
  return f;
}

// Clears a style list for a section that replaces it.
template <class T>
void ReplaceList(TypedPtrList<T>* list) {
  // The list holds plain pointers, so the records go before the list is freed. Slots may be null,
  // which delete accepts.
  for (int32_t i = 0; i < list->Count(); i++) delete list->At(i);
  list->Free();
}

// Fonts own their names.
void ReplaceList(TypedPtrList<XlsFont>* list) {
  // As a non-template overload this one is chosen for fonts; through the template their names
  // would leak.
  for (int32_t i = 0; i < list->Count(); i++)
    if (XlsFont* f = list->At(i)) {
      StrRelease(&f->name);
      delete f;
    }
  list->Free();
}

// The counter's record of the list, made when missing; null past the cap.
template <class T, class Make>
T* ItemAt(TypedPtrList<T>* list, int32_t n, Make make) {
  // Grow(n + 1) makes room for index n. A slot that already holds a record is handed back
  // unchanged, so make runs only for an empty one. Callers skip the element on null.
  if (n < 0 || n >= kXlsxStyleListCap || !list->Grow(n + 1)) return nullptr;
  T* item = list->At(n);
  if (!item) {
    item = make();
    list->Set(n, item);
  }
  return item;
}

}  // namespace

int32_t XlsPaletteSetHex(XlsPalette* palette, int32_t n, const char* hex) {
  // The mask drops a leading alpha byte: "FF336699" sets 0x33, 0x66, 0x99. Null or malformed text
  // reads as 0, black.
  uint32_t v = HexToInt(hex) & 0xFFFFFF;
  palette->SetEntry(n, uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
  return n;
}

uint8_t XlsxBorderStyleFromName(const char* name) {
  if (!name) return 0;
  for (const NamedStyle& s : kBorderStyles)
    if (XmlIs(name, s.name)) return s.style;
  return kBorderStyleUnknown;
}

uint8_t XlsxPatternFromName(const char* name) {
  if (!name) return 0;
  for (uint8_t i = 0; i < sizeof kPatternNames / sizeof kPatternNames[0]; i++)
    if (XmlIs(name, kPatternNames[i])) return i;
  return 0;
}

// A "path" type decides alone, whatever the angle. An angle that is missing or matches neither
// list counts as vertical.
uint8_t XlsxGradientKind(const char* degree, const char* type) {
  if (type && XmlIs(type, "path")) return kXlsxGradientPath;
  if (!degree) return kXlsxGradientVertical;
  if (XmlIs(degree, "90") || XmlIs(degree, "270")) return kXlsxGradientHorizontal;
  if (XmlIs(degree, "45") || XmlIs(degree, "135") || XmlIs(degree, "225") || XmlIs(degree, "315")) return kXlsxGradientDiagonal;
  return kXlsxGradientVertical;
}

// Gives the palette index of a colour element. The first theme, rgb, indexed or auto attribute
// settles the base colour; with auto, or none of them, it is index 0. The tint is looked up after
// the loop, so its place among the attributes does not matter.
int32_t XlsxReadColour(XlsPalette* palette, const XmlHandlerContext* c) {
  int32_t index = 0;
  // Names and values alternate up to a null, hence the step of two.
  const char** a = c->element.attributes;
  for (; a && a[0] && a[1]; a += 2) {
    const char* name = XmlLocalName(a[0]);
    if (XmlIs(name, "theme")) {
      // Theme colour 4 becomes 4 + 66 = 70. A number outside 0..0xFFFF becomes palette->count, one
      // past the last entry.
      long n = std::strtol(a[1], nullptr, 10);
      // An index past the palette (no theme part) reads as black.
      index = n >= 0 && n < 0x10000 ? int32_t(n) + kXlsxThemePaletteBase : palette->count;
      break;
    }
    if (XmlIs(name, "rgb")) {
      uint32_t v = HexToInt(a[1]) & 0xFFFFFF;
      index = XlsPaletteAppendRgb(palette, uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
      break;
    }
    if (XmlIs(name, "indexed")) {
      long n = std::strtol(a[1], nullptr, 10);
      index = n >= 0 && n < 0x10000 ? int32_t(n) : palette->count;
      break;
    }
    if (XmlIs(name, "auto")) break;
  }
  const char* tintText = DmlAttr(c, "tint");
  if (!tintText) return index;
  double t = std::strtod(tintText, nullptr);
  // Written as a negated range test so that NaN fails it too; a rejected tint counts as 0 and
  // leaves the channels as they are.
  if (!(t >= -1.0 && t <= 1.0)) t = 0;
  uint32_t colour = palette->GetColour(index);
  // A negative tint scales towards black: 200 at -0.25 gives 150. A positive one moves towards
  // white: 100 at 0.5 gives 50 + 127.5 = 177.5, stored as 177.
  double channel[3] = {double(colour >> 16 & 0xFF), double(colour >> 8 & 0xFF), double(colour & 0xFF)};
  uint8_t out[3];
  for (int i = 0; i < 3; i++)
    out[i] = t < 0 ? Channel(channel[i] * (1 + t)) : Channel(channel[i] * (1 - t) + (kChannelMax - kChannelMax * (1 - t)));
  // The tinted colour gets an index of its own; changing the base entry would recolour everything
  // else that refers to it.
  return XlsPaletteAppendRgb(palette, out[0], out[1], out[2]);
}

// Picks the section whose items StylesItem will read, by way of stateA. Lists whose items are
// numbered by position are emptied first, so index 0 is the part's own first item. Number formats
// are filed by id and colours overwrite palette entries, so those tables keep what they hold.
void XlsxWorkbookPartHandler::StylesSection(XmlHandlerContext* c) {
  const char* name = XmlLocalName(c->element.name);
  uint32_t section = kXlsxSectionNone;
  if (XmlIs(name, "fonts")) {
    ReplaceList(&doc->fonts);
    section = kXlsxSectionFonts;
  } else if (XmlIs(name, "borders")) {
    ReplaceList(&doc->borders);
    section = kXlsxSectionBorders;
  } else if (XmlIs(name, "fills")) {
    ReplaceList(&doc->fills);
    section = kXlsxSectionFills;
  } else if (XmlIs(name, "numFmts")) {
    section = kXlsxSectionNumFmts;
  } else if (XmlIs(name, "colors")) {
    section = kXlsxSectionColours;
  } else if (XmlIs(name, "cellStyleXfs")) {
    ReplaceList(&doc->styleFormats);
    section = kXlsxSectionStyleXfs;
  } else if (XmlIs(name, "cellXfs")) {
    ReplaceList(&doc->cellFormats);
    section = kXlsxSectionCellXfs;
  } else {
    c->flags |= XmlFlagSkip;
    return;
  }
  // Number formats carry their own ids and do not use the counter.
  if (section != kXlsxSectionNumFmts) counter = 0;
  c->stateA = section;
}

// Handles one item of the open section: finds or makes its record, points the matching child
// handler at it and lets that handler read the child elements. Cases that return keep the
// children; those that break have them skipped.
void XlsxWorkbookPartHandler::StylesItem(XmlHandlerContext* c) {
  const char* name = XmlLocalName(c->element.name);
  switch (c->stateA) {
    case kXlsxSectionFonts: {
      if (!XmlIs(name, "font")) break;
      // The counter advances even when no record can be had, so later items keep the positions
      // that other elements refer to.
      XlsFont* f = ItemAt(&doc->fonts, counter++, NewFont);
      if (!f) break;
      fontHandler_.font = f;
      c->handler = &fontHandler_;
      return;
    }
    case kXlsxSectionBorders: {
      if (!XmlIs(name, "border")) break;
      XlsBorder* b = ItemAt(&doc->borders, counter++, [] { return new XlsBorder; });
      if (!b) break;
      int32_t up = DmlAttrBool(c, "diagonalUp", 0), down = DmlAttrBool(c, "diagonalDown", 0);
      // Bit 0 is the falling diagonal and bit 1 the rising one; both together give 3.
      b->diagonalFlags = uint8_t((down ? 1 : 0) | (up ? 2 : 0));
      borderHandler_.border = b;
      // One handler serves every border, so a colour slot left from the previous border must not
      // receive this one's colours.
      borderHandler_.colourTarget = nullptr;
      c->handler = &borderHandler_;
      return;
    }
    case kXlsxSectionFills: {
      if (!XmlIs(name, "fill")) break;
      XlsFill* f = ItemAt(&doc->fills, counter++, NewFill);
      if (!f) break;
      fillHandler_.fill = f;
      fillHandler_.gradientPending = 0;
      c->handler = &fillHandler_;
      return;
    }
    case kXlsxSectionNumFmts:
      if (XmlIs(name, "numFmt")) NumberFormat(c);
      break;
    case kXlsxSectionColours:
      // The indexed colours replace the palette's entries in order; the
      // most-recently-used colours change nothing.
      if (XmlIs(name, "rgbColor")) {
        // Stops below index 66, where the theme colours begin. Further entries are counted but
        // change nothing.
        if (counter < kXlsxThemePaletteBase) XlsPaletteSetHex(&doc->palette, counter, DmlAttr(c, "rgb"));
        counter++;
        return;
      }
      // Returning without the skip flag lets the rgbColor children through.
      if (XmlIs(name, "indexedColors")) return;
      break;
    case kXlsxSectionStyleXfs:
    case kXlsxSectionCellXfs: {
      if (!XmlIs(name, "xf")) break;
      // Both XF lists share this code; stateA alone tells them apart.
      TypedPtrList<XlsCellFormat>* list = c->stateA == kXlsxSectionCellXfs ? &doc->cellFormats : &doc->styleFormats;
      XlsCellFormat* xf = ItemAt(list, counter++, [] { return new XlsCellFormat; });
      if (!xf) break;
      xf->formatIndex = int16_t(AttrInt(c, "numFmtId") & 0xFFFF);
      xf->fontIndex = int16_t(AttrInt(c, "fontId") & 0x7FFF);
      xf->fillIndex = AttrInt(c, "fillId");
      xf->borderIndex = AttrInt(c, "borderId");
      // The XF's own values are attributes; the alignment is a child element, so its handler gets
      // the record.
      alignmentHandler_.xf = xf;
      c->handler = &alignmentHandler_;
      return;
    }
    default:
      break;
  }
  // Reached by unknown items, by items without a record and by numFmt, whose data is all in its
  // attributes.
  c->flags |= XmlFlagSkip;
}

namespace {

// A format code (UTF-8) compiled for the workbook as format id.
NumFormat* CompileFormat(XlsDocument* doc, int32_t id, const char* code) {
  EngineString units;
  StrFromUtf8(&units, code);
  NumFormatReader reader;
  reader.Init();
  reader.SetTextFromString(&units);
  auto* f = new NumFormat;
  f->Init(id, 0);
  // The compiler works against the global current document, so it is switched to this one and put
  // back afterwards; otherwise a workbook that was current before would lose its place.
  XlsDocument* previous = g_CurrentXlsDocument;
  g_CurrentXlsDocument = doc;
  f->CompileOrKeep(&reader, kCompileFlags);
  g_CurrentXlsDocument = previous;
  // The reader was given the text, so it is destroyed before the text is released.
  reader.Destroy();
  StrRelease(&units);
  return f;
}

}  // namespace

// Files the format under its id, not its position. Both attributes are required, and an id outside
// 0..0xFFFF is dropped.
void XlsxWorkbookPartHandler::NumberFormat(XmlHandlerContext* c) {
  const char* idText = DmlAttr(c, "numFmtId");
  const char* code = DmlAttr(c, "formatCode");
  if (!idText || !code) return;
  int32_t id = AttrInt(c, "numFmtId");
  if (id < 0 || id > kXlsxMaxFormatId) return;
  XlsDocSetNumFormat(doc, id, CompileFormat(doc, id, code));
}

int32_t XlsxAddNumFormat(XlsxDocument* doc, const char* code) {
  if (!doc || !code) return -1;
  // After the styles part's formats (read before any chart), and no
  // further than a bound: every chart axis of a workbook may bring one.
  int32_t index = doc->numFormats.Limit();
  // The limit is 65535 + 1 + 4096 = 69632, so the last index given out is 69631.
  if (index >= kXlsxMaxFormatId + 1 + kXlsxMaxAddedFormats) return -1;
  NumFormat* f = CompileFormat(doc, index, code);
  XlsDocSetNumFormat(doc, index, f);
  // Looks at the slot again, since the table may not have taken the format; the index is reported
  // only if it did.
  return doc->numFormats.At(index) == f ? index : -1;
}

int XlsxFontHandler::StartElement(XmlHandlerContext* c) {
  if (!font) return 1;
  const char* name = XmlLocalName(c->element.name);
  // The flags read their value: <b val="0"/> is not bold.
  if (XmlIs(name, "sz")) {
    const char* v = DmlAttr(c, "val");
    double points = v ? std::strtod(v, nullptr) : 0;
    // Heights are stored at 20 units a point, so size 11 gives 220. Zero, negative, NaN or
    // oversized values leave the height alone.
    if (points > 0 && points < 4096) font->height = int32_t(points) * 20;
  } else if (XmlIs(name, "b")) {
    font->bold = uint8_t(DmlAttrBool(c, "val", 1));
  } else if (XmlIs(name, "i")) {
    font->italic = uint8_t(DmlAttrBool(c, "val", 1));
  } else if (XmlIs(name, "u")) {
    const char* v = DmlAttr(c, "val");
    // A bare <u/> underlines, and so does every value but "none"; the kinds of underline are not
    // told apart.
    font->underline = uint8_t(v && XmlIs(v, "none") ? 0 : 1);
  } else if (XmlIs(name, "strike")) {
    font->strikeout = uint8_t(DmlAttrBool(c, "val", 1));
  } else if (XmlIs(name, "color")) {
    font->colour = XlsxReadColour(palette, c);
  } else if (XmlIs(name, "name") || XmlIs(name, "rFont")) {
    // The name picks the face of a script the UI font lacks (Chinese, Japanese).
    if (const char* v = DmlAttr(c, "val")) {
      // The font owns its name, so the old text is released before the new one is read.
      StrRelease(&font->name);
      StrFromUtf8(&font->name, v);
    }
  }
  return 1;
}

// A side element stores its style and remembers where its colour belongs; the color element that
// follows fills that slot. The slot is then cleared, so each side takes one colour, and a colour
// before any side is ignored.
int XlsxBorderHandler::StartElement(XmlHandlerContext* c) {
  if (!border) return 1;
  const char* name = XmlLocalName(c->element.name);
  uint8_t* style = nullptr;
  int32_t* colour = nullptr;
  // "start" and "end" are the newer names of the left and right sides.
  if (XmlIs(name, "left") || XmlIs(name, "start")) {
    style = &border->leftStyle;
    colour = &border->leftColour;
  } else if (XmlIs(name, "right") || XmlIs(name, "end")) {
    style = &border->rightStyle;
    colour = &border->rightColour;
  } else if (XmlIs(name, "top")) {
    style = &border->topStyle;
    colour = &border->topColour;
  } else if (XmlIs(name, "bottom")) {
    style = &border->bottomStyle;
    colour = &border->bottomColour;
  } else if (XmlIs(name, "diagonal")) {
    style = &border->diagonalStyle;
    colour = &border->diagonalColour;
  } else if (XmlIs(name, "color")) {
    if (colourTarget) *colourTarget = XlsxReadColour(palette, c);
    colourTarget = nullptr;
    return 1;
  } else {
    return 1;
  }
  if (const char* s = DmlAttr(c, "style")) *style = XlsxBorderStyleFromName(s);
  colourTarget = colour;
  return 1;
}

// Values that match no branch, such as "general", leave the XF's alignment as it was, and so do
// missing attributes. "justify" is stored as left.
int XlsxAlignmentHandler::StartElement(XmlHandlerContext* c) {
  if (!xf || !XmlIs(XmlLocalName(c->element.name), "alignment")) return 1;
  if (const char* h = DmlAttr(c, "horizontal")) {
    if (XmlIs(h, "left") || XmlIs(h, "justify"))
      xf->horizontalAlign = 1;
    else if (XmlIs(h, "center"))
      xf->horizontalAlign = 2;
    else if (XmlIs(h, "right"))
      xf->horizontalAlign = 3;
    else if (XmlIs(h, "fill"))
      xf->horizontalAlign = 4;
    else if (XmlIs(h, "centerContinuous"))
      xf->horizontalAlign = 6;
  }
  if (const char* v = DmlAttr(c, "vertical")) {
    if (XmlIs(v, "top"))
      xf->verticalAlign = 0;
    else if (XmlIs(v, "bottom"))
      xf->verticalAlign = 2;
  }
  xf->wrap = uint8_t(DmlAttrBool(c, "wrapText", xf->wrap));
  if (DmlAttr(c, "textRotation")) xf->rotation = AttrInt(c, "textRotation");
  return 1;
}

int XlsxFillHandler::StartElement(XmlHandlerContext* c) {
  if (!fill) return 1;
  const char* name = XmlLocalName(c->element.name);
  if (XmlIs(name, "patternFill")) {
    fill->pattern = XlsxPatternFromName(DmlAttr(c, "patternType"));
  } else if (XmlIs(name, "fgColor")) {
    // The two colours swap roles by pattern: a solid fill keeps its foreground in colourA, other
    // patterns keep it in colourB. The pattern must therefore be set before the colours, which
    // holds because patternFill encloses them.
    int32_t colour = XlsxReadColour(palette, c);
    (fill->pattern == 1 ? fill->colourA : fill->colourB) = colour;
  } else if (XmlIs(name, "bgColor")) {
    int32_t colour = XlsxReadColour(palette, c);
    (fill->pattern != 1 ? fill->colourA : fill->colourB) = colour;
  } else if (XmlIs(name, "gradientFill")) {
    fill->pattern = XlsxGradientKind(DmlAttr(c, "degree"), DmlAttr(c, "type"));
    gradientPending = 1;
  } else if (XmlIs(name, "color")) {
    int32_t colour = XlsxReadColour(palette, c);
    // The first gradient stop goes to colourA and each later one overwrites colourB, so three
    // stops leave the first and the third.
    if (gradientPending) {
      fill->colourA = colour;
      gradientPending = 0;
    } else {
      fill->colourB = colour;
    }
  }
  return 1;
}
