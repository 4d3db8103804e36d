// ooxml-dump [--events PART] FILE
//
// Prints what the package layer reads of an Office Open XML file: its zip
// items, content types, root relationships, the main part and its
// relationships, the walks of the file's format, and for every XML part the
// number of elements a counting handler saw and whether the parse reached
// the part's end. --events PART also prints that part's element events.
// Then the DrawingML view: every theme with its resolved scheme slots and
// style lists, and every slide, layout, master, drawing and document part
// with its shape tree (shapes, pictures, tables, presets without a shape
// type, and the points of every custom geometry's paths).
// Ends with "open: 1" (exit 0) or "open: 0" (exit 1).
#include <cstdio>
#include <cstring>
#include <string>

#include <vector>

#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml/dml_table.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "support/engine_heap_scope.h"

namespace {

// Counts start events and nothing else. The count is not reset, so a per-part figure needs a fresh
// object, as the part loop in Dump makes; WalkFormat can share one among walks because it prints
// only their results.
class Counter : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext*) override {
    elements++;
    return 1;
  }
  long elements = 0;
};

// Keeps no depth of its own: the indent comes from stateA in the handler context, two spaces a
// level.
class EventPrinter : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override {
    std::printf("%*sstart %s", int(c->stateA * 2), "", c->element.name);
    // The attributes are a flat list of name and value pointers ended by a null name. The list
    // pointer itself may be null, hence both tests.
    for (const char** a = c->element.attributes; a && a[0]; a += 2) std::printf(" %s=\"%s\"", a[0], a[1]);
    std::printf("\n");
    // Requests the matching EndElement call; Counter has no end handler and leaves the flag alone.
    c->flags |= XmlFlagWantEnd;
    c->stateA++;
    return 1;
  }
  int EndElement(XmlHandlerContext* c) override {
    // The start handler prints first and raises stateA afterwards, so one level is taken off here
    // to line the two up: a start at stateA 2 indents by 4 and leaves 3, and (3 - 1) * 2 is 4
    // again.
    std::printf("%*send %s", int(c->stateA > 0 ? (c->stateA - 1) * 2 : 0), "", c->element.name);
    if (c->element.text && *c->element.text) std::printf(" text \"%s\"", c->element.text);
    std::printf("\n");
    return 1;
  }
};

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  // The length test must come first: the sizes are unsigned, so for a shorter s the subtraction
  // would wrap to a huge position and compare would throw.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Goes by the ending alone and minds case: "[Content_Types].xml" counts as an XML part, "a.XML"
// does not.
bool IsXmlItem(const std::string& name) {
  return EndsWith(name, ".xml") || EndsWith(name, ".rels") || EndsWith(name, ".vml");
}

void PrintRelationships(const char* label, const OoxmlRelationships* rels) {
  if (!rels) return;
  for (uint32_t i = 0; i < rels->Count(); i++) {
    const OoxmlRelationship* r = rels->At(i);
    std::printf("%s %s %s -> %s%s\n", label, r->id.Data(), r->type.Data(),
                r->target ? r->targetText.Data() : "(none)", r->external ? " [external]" : "");
  }
}

// The walk runs while the arguments are evaluated, so anything printed during it comes out before
// its result line.
void Walk(const char* name, int result) { std::printf("walk %s: %d\n", name, result); }

// The ending of the main part's name selects the walks. A main part with another name, such as
// "word/document2.xml", gets none, and that is not reported. rels stays null without a main part,
// so each loop tests it before counting.
void WalkFormat(OoxmlPackage* p, const std::string& mainName) {
  Counter h;
  OoxmlPart* main = OoxmlMainPart(p);
  OoxmlRelationships* rels = main ? main->relationships : nullptr;
  if (EndsWith(mainName, "document.xml")) {
    Walk("DocxParseFontTable", DocxParseFontTable(p, &h));
    Walk("DocxParseStyles", DocxParseStyles(p, &h));
    Walk("DocxParseNumbering", DocxParseNumbering(p, &h));
    Walk("DocxParseFootnotes", DocxParseFootnotes(p, &h));
    Walk("DocxParseEndnotes", DocxParseEndnotes(p, &h));
    Walk("DocxParseTheme", DocxParseTheme(p, &h));
    Walk("DocxParseSettings", DocxParseSettings(p, &h));
    for (uint32_t i = 0; rels && i < rels->Count(); i++) {
      const OoxmlRelationship* r = rels->At(i);
      std::string walk;
      if (r->type.Equals(kRelHeader)) walk = "DocxParseHeaderById " + std::string(r->id.Data());
      if (r->type.Equals(kRelFooter)) walk = "DocxParseFooterById " + std::string(r->id.Data());
      if (walk.empty()) continue;
      Walk(walk.c_str(), r->type.Equals(kRelHeader) ? DocxParseHeaderById(p, &h, r->id.Data())
                                                   : DocxParseFooterById(p, &h, r->id.Data()));
    }
    // The main part gets a handler apart from h, and the same object has to go to XmlEndParse
    // afterwards.
    Counter body;
    Walk("OoxmlParseMainPart", OoxmlParseMainPart(p, &body));
    XmlEndParse(&body);
  } else if (EndsWith(mainName, "workbook.xml")) {
    Walk("XlsxParseWorkbookAndTheme", XlsxParseWorkbookAndTheme(p, &h));
    Walk("XlsxParseStringsAndStyles", XlsxParseStringsAndStyles(p, &h));
    for (uint32_t i = 0; rels && i < rels->Count(); i++) {
      const OoxmlRelationship* r = rels->At(i);
      if (!r->type.Equals(kRelWorksheet) && !r->type.Equals(kRelChartsheet)) continue;
      uint8_t chartsheet = 0;
      // Must run before the label is built: the call receives chartsheet by address, and its value
      // decides the label's suffix.
      int result = XlsxParseSheetById(p, &h, r->id.Data(), &chartsheet);
      std::string walk = "XlsxParseSheetById " + std::string(r->id.Data()) + (chartsheet ? " (chartsheet)" : "");
      Walk(walk.c_str(), result);
    }
  } else if (EndsWith(mainName, "presentation.xml")) {
    Walk("PptxParsePresentation", PptxParsePresentation(p, &h));
    Walk("PptxParseTableStyles", PptxParseTableStyles(p, &h));
    for (uint32_t i = 0; rels && i < rels->Count(); i++) {
      const OoxmlRelationship* r = rels->At(i);
      const char* id = r->id.Data();
      if (r->type.Equals(kRelSlideMaster)) {
        Walk(("PptxParseSlideMasterById " + std::string(id)).c_str(), PptxParseSlideMasterById(p, &h, id));
        Walk(("PptxParseThemeOfMaster " + std::string(id)).c_str(), PptxParseThemeOfMaster(p, &h, id));
      } else if (r->type.Equals(kRelSlide)) {
        Walk(("PptxParseSlideById " + std::string(id)).c_str(), PptxParseSlideById(p, &h, id));
        Walk(("PptxParseLayoutOfSlide " + std::string(id)).c_str(), PptxParseLayoutOfSlide(p, &h, id));
        const char* master = PptxFindMasterRelIdOfSlide(p, id);
        std::printf("master of slide %s: %s\n", id, master ? master : "(none)");
      }
    }
  }
}

// Declared ahead because Dump calls it and its definition follows further down.
void DumpDml(OoxmlPackage* p);

// A failed open does not stop the dump: whatever the package holds is still printed, and the
// result of Open is kept for the last line and the exit code. Parts that fail to parse do not
// change the exit code.
int Dump(const char* path, const char* eventsPart) {
  std::printf("file: %s\n", path);
  auto* p = new OoxmlPackage();
  int opened = p->Open(path);
  if (!p->zip) {
    std::printf("zip: no archive (result 0x%x)\n", ZipLastResult);
  } else {
    std::printf("zip: %d items\n", p->itemCount);
    for (int32_t i = 0; i < p->itemCount; i++) {
      const ZipItemInfo* item = p->Item(i);
      // An item without information is passed over, yet it keeps its index and stays in the count
      // printed above.
      if (item) std::printf("item %d: %s compressed %u uncompressed %u\n", i, item->name, item->compressedSize,
                            item->uncompressedSize);
    }
  }
  if (p->contentTypes) {
    std::printf("content types: %u defaults, %u overrides\n", p->contentTypes->defaults.Count(),
                p->contentTypes->overrides.Count());
    for (auto* d : p->contentTypes->defaults) std::printf("default %s: %s\n", d->extension.Data(), d->contentType.Data());
    for (auto* o : p->contentTypes->overrides)
      std::printf("override %s: %s\n", o->partName ? o->partName->ToString().Data() : "(none)", o->contentType.Data());
  }
  PrintRelationships("root relationship", p->rootRelationships);
  std::string mainName;
  if (OoxmlPart* main = OoxmlMainPart(p)) {
    mainName = main->name->ToString().Data();
    // A relationship can name a main part that the archive lacks. That is noted on the line, and
    // the walks are tried all the same.
    std::printf("main part: %s%s\n", mainName.c_str(), p->HasItem(mainName.c_str()) ? "" : " (no such item)");
    PrintRelationships("main relationship", main->relationships);
    WalkFormat(p, mainName);
  } else {
    std::printf("main part: none\n");
  }
  int xmlParts = 0, complete = 0;
  // Parses by item name, so XML items that no relationship leads to are covered too. xmlParts
  // rises before the load: with ten XML items, one not loaded and one malformed, the summary reads
  // 10 and 8.
  for (int32_t i = 0; i < p->itemCount; i++) {
    const ZipItemInfo* item = p->Item(i);
    if (!item || !IsXmlItem(item->name)) continue;
    xmlParts++;
    Counter c;
    XmlParseOutcome o;
    // Loading and finishing are separate answers: the return value tells whether the part could be
    // read at all, o.finished whether the parser reached its end. After an error the count covers
    // the elements seen up to there.
    int loaded = p->ParsePart(item->name, &c, 0, &o);
    if (!loaded) {
      std::printf("part %s: not loaded\n", item->name);
    } else if (o.finished) {
      complete++;
      std::printf("part %s: %ld elements, end\n", item->name, c.elements);
    } else {
      std::printf("part %s: %ld elements, error at %s\n", item->name, c.elements, XML_ErrorString(o.error));
    }
  }
  std::printf("xml parts: %d, parsed to their end: %d\n", xmlParts, complete);
  if (eventsPart) {
    EventPrinter printer;
    std::printf("events of %s:\n", eventsPart);
    if (!p->ParsePart(eventsPart, &printer)) std::printf("(no such part)\n");
  }
  // Has to come before the delete, since the DrawingML code reaches the package through a global
  // pointer while it reads shapes.
  if (p->zip) DumpDml(p);
  delete p;
  std::printf("open: %d\n", opened);
  return opened ? 0 : 1;
}

// Serves both for one part and for the sum over the parts. tableStyles is borrowed from DumpDml
// and set only in the per-part object.
struct DmlTotals {
  long themes = 0, themeSlots = 0, shapeParts = 0, shapes = 0, pictures = 0, tables = 0, unknownPresets = 0,
       points = 0, styledCells = 0;
  const DmlList<DmlTableStyle>* tableStyles = nullptr;
};

// Adds a node and, for a group, its members to the totals. Every node counts as a shape whatever
// its kind, so a group of two pictures gives shapes 3 and pictures 2. It also changes the tree, by
// attaching the table styles to each table.
void CountNode(DmlShapeNode* n, DmlTotals* t, int depth) {
  t->shapes++;
  if (n->kind == 2) t->pictures++;
  if (n->kind == 3) {
    auto* f = static_cast<DmlGraphicFrameNode*>(n);
    if (f->data && f->data->kind == 2) {
      t->tables++;
      // Resolve each cell's style part and fill through the table styles.
      DmlTable* table = f->data->table;
      if (table) {
        // The table keeps a plain pointer to the list, which has to be in place before the fills
        // are looked up. The list is a local of DumpDml that outlives each part's reader.
        table->styles = t->tableStyles;
        int32_t rows = table->rows.Count();
        for (int32_t r = 0; r < rows; r++) {
          // Taken anew for each row, so rows of unequal length are not indexed past their cells.
          int32_t cols = table->rows[r]->cells.Count();
          for (int32_t c = 0; c < cols; c++)
            if (DmlTableGetCellFill(table, r, c, rows, cols)) t->styledCells++;
        }
      }
    }
  }
  if (DmlShapeProps* p = n->GetShapeProps()) {
    if (p->preset && p->preset->type == -1) t->unknownPresets++;
    if (p->custom) {
      std::vector<int32_t> pts, kinds;
      int32_t count = 0;
      // Negative extents are passed as 0. pts holds x and y in turn, so ten values count as five
      // points.
      DmlBuildShapePath(p->custom, p->x.extCx < 0 ? 0 : p->x.extCx, p->x.extCy < 0 ? 0 : p->x.extCy, &pts, &kinds,
                        &count);
      t->points += long(pts.size() / 2);
    }
    // Resolve the colours a consumer would ask for.
    uint8_t r = 0, g = 0, b = 0;
    if (p->fill) p->fill->ResolveColour(&r, &g, &b, nullptr, nullptr);
  }
  // Bounds the recursion for deeply nested groups. A group at depth 63 still has its members
  // counted; one at depth 64 is counted itself, but its members are not.
  if (n->kind == 5 && depth < 64)
    for (DmlShapeNode* m : static_cast<DmlGrpSpNode*>(n)->members.items) CountNode(m, t, depth + 1);
}

// The shape trees as their readers see them: spreadsheet drawing parts
// take the choice of alternate content that uses the 2010 drawing
// extensions, as the .xlsx drawing reader does; every other part its
// fallback.
class ShapePartReader : public DmlShapeTreeReader {
 public:
  explicit ShapePartReader(bool spreadsheetDrawing) : spreadsheetDrawing_(spreadsheetDrawing) {}
  bool UnderstandsNamespace(XmlNamespace ns) const override {
    return spreadsheetDrawing_ && ns == XmlNamespace::kDrawing2010;
  }

 private:
  bool spreadsheetDrawing_;
};

// The prefixes select the parts and the ending keeps out their relationship items:
// "ppt/notesSlides/_rels/notesSlide1.xml.rels" has a listed prefix but ends in ".rels".
bool IsShapePart(const std::string& n) {
  if (!EndsWith(n, ".xml")) return false;
  for (const char* prefix : {"ppt/slides/slide", "ppt/slideLayouts/slideLayout", "ppt/slideMasters/slideMaster",
                             "ppt/notesSlides/", "xl/drawings/drawing", "word/document.xml"})
    if (n.compare(0, std::strlen(prefix), prefix) == 0) return true;
  return false;
}

// Table styles are read before the loop, so cell fills resolve wherever that part stands in the
// archive. The global package pointer must cover the reading and counting of all shape parts.
void DumpDml(OoxmlPackage* p) {
  DmlTotals all;
  g_DmlPicturePackage = p;
  DmlTableStyleList tableStyles;
  if (p->HasItem("ppt/tableStyles.xml")) p->ParsePart("ppt/tableStyles.xml", &tableStyles);
  for (int32_t i = 0; i < p->itemCount; i++) {
    const ZipItemInfo* item = p->Item(i);
    if (!item) continue;
    std::string name = item->name;
    // Matches a theme folder under any parent, such as "ppt/theme/theme1.xml" or
    // "xl/theme/theme1.xml", and theme overrides named "theme/themeOverride1.xml" as well.
    if (name.find("theme/theme") != std::string::npos && EndsWith(name, ".xml")) {
      DmlTheme theme(nullptr);
      p->ParsePart(item->name, &theme);
      int resolved = 0;
      for (int32_t s = 0; s < 12; s++) {
        uint8_t r = 0, g = 0, b = 0;
        resolved += theme.scheme->ResolveSlot(s, &r, &g, &b);
      }
      // Gives -1 for a list the theme does not have, to tell it from one that is present but
      // empty, which gives 0. The member pointer lets one lambda serve the three list types.
      auto count = [](auto* list, auto member) { return list ? int((list->*member).Count()) : -1; };
      std::printf("dml theme %s: slots %d, fonts %d, fills %d, background fills %d, lines %d, effects %d\n",
                  item->name, resolved, theme.fonts.Count(), count(theme.fillStyles, &DmlFillList::fills),
                  count(theme.bgFillStyles, &DmlFillList::fills), count(theme.lineStyles, &DmlLineList::lines),
                  count(theme.effectStyles, &DmlEffectContainer::effects));
      all.themes++;
      all.themeSlots += resolved;
    } else if (IsShapePart(name)) {
      // 16 is the length of the literal. Of the names IsShapePart lets through, only the
      // spreadsheet drawings begin this way.
      ShapePartReader reader(name.compare(0, 16, "xl/drawings/draw") == 0);
      p->ParsePart(item->name, &reader);
      // Fresh for each part, so the printed line covers this part alone; the sums are added to all
      // below.
      DmlTotals t;
      t.tableStyles = &tableStyles.styles;
      for (DmlShapeNode* n : reader.nodes.items) {
        CountNode(n, &t, 0);
        // Comes after the count, so CountNode builds its paths from the extents as they stood
        // before the transform.
        n->ApplyTransform(nullptr);
      }
      std::printf("dml shapes %s: shapes %ld, pictures %ld, tables %ld, styled cells %ld, unknown presets %ld, "
                  "path points %ld\n",
                  item->name, t.shapes, t.pictures, t.tables, t.styledCells, t.unknownPresets, t.points);
      all.shapeParts++;
      all.shapes += t.shapes, all.pictures += t.pictures, all.tables += t.tables;
      all.unknownPresets += t.unknownPresets, all.points += t.points, all.styledCells += t.styledCells;
    }
  }
  // Dump deletes the package soon after this returns, and the global would be left dangling.
  g_DmlPicturePackage = nullptr;
  std::printf("dml: themes %ld (slots %ld), shape parts %ld, shapes %ld, pictures %ld, tables %ld (styled cells %ld), "
              "table styles %d, unknown presets %ld, path points %ld\n",
              all.themes, all.themeSlots, all.shapeParts, all.shapes, all.pictures, all.tables, all.styledCells,
              tableStyles.styles.Count(), all.unknownPresets, all.points);
}

}  // namespace

int main(int argc, char** argv) {
  const char* events = nullptr;
  const char* path = nullptr;
  for (int i = 1; i < argc; i++) {
    // A trailing "--events" with no part name fails this test and, starting with a dash, the next
    // one too. It ends in the last branch, which clears path and stops the loop, as a second file
    // name does; both give the usage text and exit code 2.
    if (std::strcmp(argv[i], "--events") == 0 && i + 1 < argc)
      events = argv[++i];
    else if (!path && argv[i][0] != '-')
      path = argv[i];
    else
      path = nullptr, i = argc;
  }
  if (!path) {
    std::fprintf(stderr, "usage: ooxml-dump [--events PART] FILE\n");
    return 2;
  }
  // Opened before Dump and closed after it, so the package, allocated and deleted in there, lives
  // wholly within the 160 MiB heap scope.
  EngineHeapScope heap(160 << 20);
  return Dump(path, events);
}
