/*
 * Writes page-model records as indented, readable text on a stdio stream. PrintPage and
 * PrintDocumentTables are the outer entry points; PrintPage hands its records to PrintRecord,
 * which picks a layout by the record's tag and calls itself for the members of a shape group.
 * Lines are built up in pieces: a caller writes the indent and the lead-in, helpers append fields
 * that start with a space, and the last piece ends the line. Stored UTF-16 text goes through
 * QuoteUnits, which escapes and shortens it, and colours go through Colour. Nothing here changes a
 * record or takes ownership of one.
 */
#include "tools/krxdump/record_text.h"

#include <cinttypes>

#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"

namespace {

// Encodes one code point in one to four bytes: the lead byte holds the top bits and each following
// byte six more. U+20AC gives E2 82 AC. Surrogate values are not caught here; QuoteUnits joins or
// replaces them before calling.
void AppendUtf8(std::string* out, uint32_t c) {
  if (c < 0x80) {
    out->push_back(char(c));
  } else if (c < 0x800) {
    out->push_back(char(0xC0 | c >> 6));
    out->push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(char(0xE0 | c >> 12));
    out->push_back(char(0x80 | (c >> 6 & 0x3F)));
    out->push_back(char(0x80 | (c & 0x3F)));
  } else {
    out->push_back(char(0xF0 | c >> 18));
    out->push_back(char(0x80 | (c >> 12 & 0x3F)));
    out->push_back(char(0x80 | (c >> 6 & 0x3F)));
    out->push_back(char(0x80 | (c & 0x3F)));
  }
}

// All bits set means no colour. The width of six is only a minimum, so 0xFF prints as #0000FF,
// while a value with its top byte in use prints more digits, such as #80FF0000; the buffer has
// room for eight.
std::string Colour(uint32_t c) {
  if (c == 0xFFFFFFFF) return "none";
  char b[16];
  std::snprintf(b, sizeof(b), "#%06" PRIX32, c);
  return b;
}

// A printable tag is shown as a quoted character, so 0x54 gives 'T'. Space, control bytes, bytes
// from 0x7F up and the quote mark itself are shown in hex, so 0x27 gives 0x27.
std::string TagName(uint8_t tag) {
  char b[8];
  if (tag >= 0x21 && tag < 0x7F && tag != '\'')
    std::snprintf(b, sizeof(b), "'%c'", tag);
  else
    std::snprintf(b, sizeof(b), "0x%02X", tag);
  return b;
}

// AddSize adds to a running total instead of returning a size, so the count has to start at 0.
uint32_t SizeOf(const PageRecord* r) {
  uint32_t n = 0;
  r->AddSize(&n);
  return n;
}

// Appends position and size in the middle of a line: it starts with a space and leaves the line
// open for the caller's own fields.
void Head(FILE* out, const PageRecord* r) {
  std::fprintf(out, " at %" PRId32 ",%" PRId32 " size %u x %u", r->x, r->y, unsigned(r->width), unsigned(r->height));
}

// A kind that is neither line nor rectangle reads as an ellipse, whereas PathKind below marks a
// value it does not know with "kind?".
const char* BoxKind(uint8_t k) { return k == kBoxLine ? "line" : k == kBoxRectangle ? "rectangle" : "ellipse"; }
const char* PathKind(uint8_t k) {
  switch (k) {
    case kPathFill: return "fill";
    case kPathClip: return "clip";
    case kPathPushClip: return "push-clip";
    case kPathPopClip: return "pop-clip";
    default: return "kind?";
  }
}

// Prints one property on its own line, two spaces deeper than the shape that owns it. The type
// field alone decides which class the record is cast to, so a new property class needs its own
// case here; without one it would be read as a PropertyValue by the default branch. Each case must
// end the line itself.
void PrintProperty(FILE* out, const PropertyRecord* p, const char* indent) {
  uint32_t n = 0;
  p->AddSize(&n);
  std::fprintf(out, "%s  property %2" PRIu32 " (%" PRIu32 " bytes):", indent, p->type, n);
  switch (p->type) {
    case kPropStyleBlock: {
      auto* b = static_cast<const PropertyStyleBlock*>(p);
      // The target field tells whether the block styles the line or the fill; zero means the fill.
      std::fprintf(out, " %s block colour %s index %d kind %d size %" PRIu32 "\n", b->target ? "line" : "fill",
                   Colour(b->colour).c_str(), b->index, b->kind, b->size);
      return;
    }
    case kPropGradient: {
      auto* g = static_cast<const PropertyGradient*>(p);
      std::fprintf(out, " gradient %u variant %u\n", g->kind, g->variant);
      return;
    }
    case kPropShadow: {
      auto* s = static_cast<const PropertyShadow*>(p);
      std::fprintf(out, " shadow kind %u values %" PRId32 ",%" PRId32 " alpha %u\n", s->kind, s->values[0],
                   s->values[1], s->opacity);
      return;
    }
    case kPropAdjust: {
      auto* a = static_cast<const PropertyAdjust*>(p);
      std::fprintf(out, " adjust %u = %" PRId32 "\n", a->index, a->value);
      return;
    }
    case kPropArrowStart:
    case kPropArrowEnd: {
      auto* a = static_cast<const PropertyArrow*>(p);
      std::fprintf(out, " arrowhead %s kind %u size %u\n", a->start ? "start" : "end", a->kind, a->size);
      return;
    }
    case kPropPoints: {
      auto* pts = static_cast<const PropertyPoints*>(p);
      std::fprintf(out, " %u points, flag %u\n", pts->points.Count(), pts->flag);
      return;
    }
    case kPropText: {
      // The text is an array with its own count, while the font name is a fixed field of 32 units,
      // a length at which QuoteUnits stops at the first 0.
      auto* t = static_cast<const PropertyText*>(p);
      std::fprintf(out, " text %s font %s colour %s\n", QuoteUnits(t->text.Data(), t->text.Count()).c_str(),
                   QuoteUnits(t->fontName, 32).c_str(), Colour(t->colour).c_str());
      return;
    }
    case kPropValueList:
      std::fprintf(out, " %u values\n", static_cast<const PropertyValueList*>(p)->values.Count());
      return;
    case kPropBullet: {
      auto* b = static_cast<const PropertyBullet*>(p);
      std::fprintf(out, " bullet style %u colour %s char U+%04X\n", b->style, Colour(b->colour).c_str(),
                   unsigned(b->character));
      return;
    }
    case kPropGradientStops: {
      auto* g = static_cast<const PropertyGradientStops*>(p);
      std::fprintf(out, " gradient geometry %u angle %" PRId32 "%s focus %" PRId32 ",%" PRId32 ",%" PRId32
                   ",%" PRId32 ", %u stops:", g->geometry, g->angle, g->scaled ? " scaled" : "", g->focus[0],
                   g->focus[1], g->focus[2], g->focus[3], g->stops.Count());
      // The stops follow on the same line as position and colour pairs, so the line break comes
      // only after the loop.
      for (const GradientStopEntry& e : g->stops)
        std::fprintf(out, " %" PRId32 " %s", e.position, Colour(e.colour).c_str());
      std::fprintf(out, "\n");
      return;
    }
    default: {
      // Property types without a case of their own carry a single signed number. Four of them hold
      // a colour in it; the cast to unsigned turns -1 into 0xFFFFFFFF, which Colour prints as
      // none.
      int32_t v = static_cast<const PropertyValue*>(p)->value;
      if (p->type == kPropFillColour || p->type == kPropBackColour || p->type == kPropValue13 ||
          p->type == kPropValue14)
        std::fprintf(out, " %s\n", Colour(uint32_t(v)).c_str());
      else
        std::fprintf(out, " %" PRId32 "\n", v);
      return;
    }
  }
}

// Continues the line on which PrintRecord has already put the indent, tag and byte size, then
// gives each property a line below it.
void PrintShape(FILE* out, const ShapeRecord* s, const char* indent) {
  std::fprintf(out, " shape type %d at %" PRId32 ",%" PRId32 " size %" PRId32 " x %" PRId32 "%s, %u properties\n",
               s->shapeType, s->x, s->y, s->fullWidth, s->fullHeight, s->fromXml ? " (xml)" : "",
               s->properties.Count());
  for (const PropertyRecord* p : s->properties) PrintProperty(out, p, indent);
}

}  // namespace

// Returns the units as quoted UTF-8. The limit counts characters, not units, so a surrogate pair
// uses up one. A null pointer gives an empty pair of quotes whatever n says.
std::string QuoteUnits(const uint16_t* u, uint32_t n, uint32_t limit) {
  std::string s = "\"";
  uint32_t shown = 0;
  for (uint32_t i = 0; i < n && u; i++) {
    uint32_t c = u[i];
    if (c == 0 && n == 32) break;  // fixed-size names end at their first 0
    // The test uses the count before this character, so the dots appear only when something is
    // really cut: with a limit of 2, two characters print whole and a third becomes "...".
    if (shown++ == limit) {
      s += "...";
      break;
    }
    // Joins a high and a low surrogate; the check of i + 1 against n keeps the look-ahead inside
    // the array, and ++i consumes the second unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
    // = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character
      // stands in for it.
      c = 0xFFFD;
    }
    // Escaping control characters keeps a text with line feeds on one output line (0x0A becomes
    // \x0A), and escaping the quote and backslash keeps the end of the text and the escapes
    // themselves unambiguous.
    if (c < 0x20 || c == '"' || c == '\\') {
      char b[16];
      std::snprintf(b, sizeof(b), "\\x%02X", unsigned(c));
      s += b;
    } else {
      AppendUtf8(&s, c);
    }
  }
  return s + "\"";
}

std::string QuoteString(const EngineString* s, uint32_t limit) {
  return QuoteUnits(PmStrUnits(s), PmStrLength(s), limit);
}

// The tag decides the cast, so each case must name the class that really carries that tag. Every
// case finishes its own line, and nested lines repeat indent with two more spaces.
void PrintRecord(FILE* out, PageRecord* r, const char* indent) {
  std::fprintf(out, "%s%s %" PRIu32 " bytes:", indent, TagName(r->Tag()).c_str(), SizeOf(r));
  switch (r->Tag()) {
    case kTagTextBlock: {
      auto* t = static_cast<TextBlockRecord*>(r);
      std::fprintf(out, " text block");
      Head(out, r);
      // The fields after this line are printed only when they differ from their plain value, which
      // for scale is 1000 and for the others 0; a missing field therefore means the plain value.
      std::fprintf(out, " align %u, %u runs, link %d", t->alignment, t->runs.Count(), t->linkIndex);
      if (t->rightToLeft) std::fprintf(out, ", right-to-left");
      if (t->rotation) std::fprintf(out, ", rotated %u", unsigned(t->rotation));
      if (t->scale != 1000) std::fprintf(out, ", scale %u", unsigned(t->scale));
      if (t->category) std::fprintf(out, ", category %u", t->category);
      std::fprintf(out, "\n");
      for (const TextRun* run : t->runs)
        std::fprintf(out, "%s  run style %u: %s\n", indent, unsigned(run->styleIndex),
                     QuoteUnits(run->chars.Data(), run->chars.Count()).c_str());
      for (const CharSpan& sp : t->spans)
        std::fprintf(out, "%s  span language 0x%04X chars %u-%u\n", indent, unsigned(sp.langId), unsigned(sp.first),
                     unsigned(sp.last));
      return;
    }
    case kTagImage:
    case kTagSharedPicture:
    case kTagPagePicture: {
      // The three picture tags share one record class and differ here only in the label and in the
      // link, which is printed for an image alone.
      auto* i = static_cast<ImageRecord*>(r);
      const char* what = r->Tag() == kTagImage ? "image" : r->Tag() == kTagSharedPicture ? "shared picture"
                                                                                          : "page picture";
      std::fprintf(out, " %s", what);
      Head(out, r);
      std::fprintf(out, " index %d", i->imageIndex);
      if (r->Tag() == kTagImage) std::fprintf(out, " link %d", i->linkIndex);
      if (i->mirrorX || i->mirrorY) std::fprintf(out, " mirrored %s%s", i->mirrorX ? "x" : "", i->mirrorY ? "y" : "");
      std::fprintf(out, "\n");
      return;
    }
    case kTagBox: {
      auto* b = static_cast<BoxRecord*>(r);
      std::fprintf(out, " %s", BoxKind(b->kind));
      Head(out, r);
      std::fprintf(out, " extent %" PRId32 ",%" PRId32 " line style %u alpha %u link %d", b->extentX, b->extentY,
                   unsigned(b->lineStyleIndex), b->fillAlpha, b->linkIndex);
      if (b->category) std::fprintf(out, " category %u", b->category);
      std::fprintf(out, "\n");
      return;
    }
    case kTagGrid: {
      auto* g = static_cast<GridRecord*>(r);
      // Rows and cells can be null, so the cells are counted one by one. The row count printed
      // below is the record's own field, not the length of the rows array.
      uint32_t cells = 0;
      for (const GridRow* row : g->rows)
        if (row)
          for (const CellRecord* c : row->cells) cells += c ? 1 : 0;
      std::fprintf(out, " grid default %u x %u, %" PRIu32 " rows, %u cells, %u row/column records, %u ranges\n",
                   unsigned(g->defaultColumnWidth), unsigned(g->defaultRowHeight), g->rowCount, cells,
                   g->rowCols.Count(), g->ranges.Count());
      // The limit of 20 cells covers the whole grid, so both loops test it; with the test in the
      // inner loop alone, the outer one would still walk the remaining rows. Null cells do not
      // count towards it. The printed row and column are array positions starting at 0.
      uint32_t shown = 0;
      for (uint32_t ri = 0; ri < g->rows.Count() && shown < 20; ri++) {
        if (!g->rows[ri]) continue;
        for (uint32_t ci = 0; ci < g->rows[ri]->cells.Count() && shown < 20; ci++) {
          const CellRecord* c = g->rows[ri]->cells[ci];
          if (!c) continue;
          // Only the low twelve bits are printed as the format number: 0x3005 shows as 5.
          std::fprintf(out, "%s  cell %u,%u format %u: %s\n", indent, ri, ci, unsigned(c->format & 0x0FFF),
                       QuoteString(&c->text).c_str());
          shown++;
        }
      }
      return;
    }
    case kTagGraphics: {
      auto* g = static_cast<GraphicsRecord*>(r);
      std::fprintf(out, " path %s", PathKind(g->kind));
      Head(out, r);
      std::fprintf(out, " line style %u, %u polygons, %u points%s, alpha %u\n", unsigned(g->lineStyleIndex),
                   g->pointCounts.Count(), g->points.Count(), g->evenOdd ? ", even-odd" : "", g->fillAlpha);
      return;
    }
    case kTagTextNote: {
      auto* n = static_cast<TextNoteRecord*>(r);
      std::fprintf(out, " note at %" PRId32 ",%" PRId32 ": %s\n", n->x, n->y,
                   QuoteUnits(n->text.Data(), n->text.Count()).c_str());
      return;
    }
    case kTagLinkArea:
      std::fprintf(out, " link area");
      Head(out, r);
      std::fprintf(out, " link %d\n", static_cast<LinkAreaRecord*>(r)->linkIndex);
      return;
    case kTagTextLine: {
      auto* t = static_cast<TextLineRecord*>(r);
      std::fprintf(out, " text line");
      Head(out, r);
      std::fprintf(out, " %u items, link %d\n", t->items.Count(), t->linkIndex);
      for (const TextLineItem* it : t->items)
        std::fprintf(out, "%s  %u glyphs colour %s: %s\n", indent, it->chars.Count(), Colour(it->colour).c_str(),
                     QuoteUnits(it->chars.Data(), it->chars.Count()).c_str());
      return;
    }
    case kTagShape:
      PrintShape(out, static_cast<ShapeRecord*>(r), indent);
      return;
    case kTagShapeGroup: {
      auto* g = static_cast<ShapeGroupRecord*>(r);
      std::fprintf(out, " shape group size %" PRId32 " x %" PRId32 ", %u members\n", g->fullWidth, g->fullHeight,
                   g->members.Count());
      // The deeper indent is kept in a named string because its characters must stay valid through
      // the whole loop. Members go back through PrintRecord, so each gets its own tag, size and
      // property lines.
      std::string inner = std::string(indent) + "  ";
      for (ShapeRecord* m : g->members) PrintRecord(out, m, inner.c_str());
      return;
    }
    case kTagPageValue:
      std::fprintf(out, " value 0x%08" PRIX32 "\n", static_cast<PageValueRecord*>(r)->value);
      return;
    default:
      // A tag without a case still shows its tag and byte size from the line begun above; only the
      // line break is missing.
      std::fprintf(out, "\n");
      return;
  }
}

// Prints the page header, the records and then the page's image data. The record count appears
// even when it is 0, but an empty image list is left out altogether.
void PrintPage(FILE* out, PageModelPage* p, const char* indent) {
  std::fprintf(out, "%s%" PRIu32 " x %" PRIu32 " twips, master mask %u, background %s, master id %" PRId32 "\n", indent,
               p->header.width, p->header.height, p->header.masterMask, Colour(p->header.background).c_str(),
               p->header.masterId);
  std::fprintf(out, "%srecords: %u\n", indent, p->records.Count());
  std::string inner = std::string(indent) + "  ";
  for (PageRecord* r : p->records) PrintRecord(out, r, inner.c_str());
  // Pointers to the page's own arrays, so nothing is copied; names must stay in the same order,
  // since one index serves both.
  const PmArray<ImageData*>* lists[3] = {&p->images, &p->pictures, &p->blobs};
  const char* names[3] = {"images", "pictures", "blobs"};
  for (int k = 0; k < 3; k++) {
    if (lists[k]->Empty()) continue;
    std::fprintf(out, "%s%s: %u\n", indent, names[k], lists[k]->Count());
    for (uint32_t i = 0; i < lists[k]->Count(); i++) {
      const ImageData* d = (*lists[k])[i];
      // Only the length and the transparent colour are shown, not the data. The cast lets a stored
      // -1 print as none.
      std::fprintf(out, "%s  [%u] %" PRIu32 " bytes, transparent %s\n", indent, i, d->length,
                   Colour(uint32_t(d->transparent)).c_str());
    }
  }
  // The page blob is a single optional pointer and not a list, so it is tested for null and has no
  // index.
  if (p->pageBlob) std::fprintf(out, "%spage blob: %" PRIu32 " bytes\n", indent, p->pageBlob->length);
}

// Prints the tables that the records refer to by number, with the index in brackets to look up a
// run's style or a box's line style. Cell formats, word pairs and shared pictures are given as
// counts only. The page count in the first line is the one stored in the document's info, not the
// length of its pages array.
void PrintDocumentTables(FILE* out, PageModelDocument* doc) {
  std::fprintf(out, "document: source kind %u, %u pages, %u dpi, encoding %s\n", doc->info.sourceKind,
               unsigned(doc->info.pageCount), unsigned(doc->info.dpi), QuoteString(&doc->info.encoding).c_str());
  std::fprintf(out, "  text styles: %u\n", doc->textStyles.Count());
  for (uint32_t i = 0; i < doc->textStyles.Count(); i++) {
    const TextStyleRecord& t = doc->textStyles[i];
    std::fprintf(out, "    [%u] %s %u twips%s%s%s%s colour %s\n", i, QuoteUnits(t.fontName, 32).c_str(),
                 unsigned(t.size), t.bold ? " bold" : "", t.italic ? " italic" : "", t.underline ? " underline" : "",
                 t.strike ? " strike" : "", Colour(t.colour).c_str());
  }
  std::fprintf(out, "  line styles: %u\n", doc->lineStyles.Count());
  for (uint32_t i = 0; i < doc->lineStyles.Count(); i++) {
    const LineStyleRecord& l = doc->lineStyles[i];
    std::fprintf(out, "    [%u] width %u cap %u dash %u line %s fill %s\n", i, unsigned(l.width), l.capKind,
                 l.dashStyle, Colour(l.lineColour).c_str(), Colour(l.fillColour).c_str());
  }
  std::fprintf(out, "  cell formats: %u\n", doc->cellFormats.Count());
  std::fprintf(out, "  strings: %u\n", doc->strings.Count());
  // Strings are listed in full, one line each, with QuoteString shortening long ones.
  for (uint32_t i = 0; i < doc->strings.Count(); i++)
    std::fprintf(out, "    [%u] kind %u value %u %s\n", i, doc->strings[i]->kind, unsigned(doc->strings[i]->value),
                 QuoteString(&doc->strings[i]->text).c_str());
  std::fprintf(out, "  word pairs: %u\n", doc->wordPairs.Count());
  std::fprintf(out, "  glyph bitmaps: %u\n", doc->glyphs.Count());
  // At most 20 glyphs are listed; the heading above still gives the full count, so a longer table
  // can be recognised.
  for (uint32_t i = 0; i < doc->glyphs.Count() && i < 20; i++)
    std::fprintf(out, "    [%u] %u x %u, %u bytes\n", i, unsigned(doc->glyphs[i]->width),
                 unsigned(doc->glyphs[i]->height), doc->glyphs[i]->bits.Count());
  std::fprintf(out, "  shared pictures: %u\n", doc->sharedPictures.Count());
}
