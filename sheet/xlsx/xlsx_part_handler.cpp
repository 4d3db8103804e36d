// The workbook part handler: the root of each workbook-wide part decides its
// kind; below it the workbook's sheet list and the shared strings are read
// here, the styles in xlsx_styles.cpp.
#include <cstring>

#include "ooxml/dml/dml_base.h"
#include "ooxml/dml/dml_theme.h"
#include "workbook/input/xls_reader.h"
#include "sheet/xlsx/xlsx_handlers.h"

namespace {

// Shared strings beyond this many are dropped: the table grows only as
// "si" elements arrive, never from the count the part announces.
constexpr int32_t kXlsxStringCap = 0x1000000;

// The name starts as a valid empty string and the height as 0, so a font whose "rPr" has no
// children still holds defined values in both.
XlsFont* NewXlsxFont() {
  auto* f = new XlsFont;
  StrEmpty(&f->name);
  f->height = 0;
  return f;
}

}  // namespace

XlsxStringItem::~XlsxStringItem() {
  StrRelease(&text);
  delete runs;
}

// The small handlers keep plain pointers to the document and its palette, so the document has to
// outlive this handler.
XlsxWorkbookPartHandler::XlsxWorkbookPartHandler(XlsxDocument* d, OoxmlPackage* p)
    : XmlElementHandler(d), doc(d), package(p) {
  strings.Init();
  fontHandler_.palette = &d->palette;
  fillHandler_.palette = &d->palette;
  borderHandler_.palette = &d->palette;
  stringHandler_.doc = d;
  stringHandler_.fonts = &fontHandler_;
}

XlsxWorkbookPartHandler::~XlsxWorkbookPartHandler() {
  for (int32_t i = 0; i < strings.Count(); i++) delete strings.At(i);
  strings.Free();
  delete theme;
}

// Only a root element arrives with state B still at kXlsxPartRoot. The kind stored here is what
// later sends the root's descendants to SectionElement. Roots of other names are skipped with all
// they contain.
int XlsxWorkbookPartHandler::StartElement(XmlHandlerContext* c) {
  if (c->stateB != kXlsxPartRoot) {
    SectionElement(c);
    return 1;
  }
  const char* name = XmlLocalName(c->element.name);
  if (XmlIs(name, "workbook")) {
    c->stateB = kXlsxPartWorkbook;
  } else if (XmlIs(name, "theme")) {
    if (theme) {
      c->flags |= XmlFlagSkip;
    } else {
      // The holder only carries the pointer through the call; the theme is taken back afterwards
      // because this handler deletes it. Once one is held, further theme roots are skipped.
      DmlThemeHolder holder{package, theme};
      DmlThemeBeginElement(&holder, c);
      theme = holder.theme;
    }
  } else if (XmlIs(name, "styleSheet")) {
    c->stateB = kXlsxPartStyles;
    c->stateA = kXlsxSectionNone;
  } else if (XmlIs(name, "sst")) {
    // The strings are read whatever "uniqueCount" says (it is optional and
    // may be wrong); the table grows as they come.
    counter = 0;
    c->stateB = kXlsxPartStrings;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

void XlsxWorkbookPartHandler::SectionElement(XmlHandlerContext* c) {
  switch (c->stateB) {
    case kXlsxPartWorkbook:
      WorkbookElement(c);
      return;
    case kXlsxPartStyles:
      // With no section chosen yet the element is a direct child of "styleSheet" and opens a
      // section; otherwise it belongs to the open one.
      if (c->stateA == kXlsxSectionNone)
        StylesSection(c);
      else
        StylesItem(c);
      return;
    case kXlsxPartStrings: {
      if (!XmlIs(XmlLocalName(c->element.name), "si")) {
        c->flags |= XmlFlagSkip;
        return;
      }
      if (counter < 0 || counter >= kXlsxStringCap || !strings.Grow(counter + 1)) {
        c->flags |= XmlFlagSkip;
        return;
      }
      XlsxStringItem* item = strings.At(counter);
      if (!item) {
        item = new XlsxStringItem;
        strings.Set(counter, item);
      }
      // Cells name a string by its position, so an "si" without text uses up a number too: the
      // third "si" is strings.At(2).
      counter++;
      stringHandler_.item = item;
      c->handler = &stringHandler_;
      return;
    }
    default:
      c->flags |= XmlFlagSkip;
  }
}

void XlsxWorkbookPartHandler::WorkbookElement(XmlHandlerContext* c) {
  const char* name = XmlLocalName(c->element.name);
  // Left unskipped with its state unchanged, so that its "sheet" children come back to this
  // method.
  if (XmlIs(name, "sheets")) return;
  if (XmlIs(name, "workbookPr")) {
    doc->dates1904 = uint8_t(DmlAttrBool(c, "date1904", 0));
    c->flags |= XmlFlagSkip;
    return;
  }
  if (!XmlIs(name, "sheet")) {
    c->flags |= XmlFlagSkip;
    return;
  }
  const char* sheetName = DmlAttr(c, "name");
  const char* id = DmlAttr(c, "id");
  const char* state = DmlAttr(c, "state");
  if (state && (XmlIs(state, "hidden") || XmlIs(state, "veryHidden"))) {
    // No page, but kept for the charts that read their values from it.
    XlsSheetEntry* hidden = XlsDocAddHiddenEntry(doc);
    if (!hidden) return;
    if (sheetName) StrFromUtf8(&hidden->name, sheetName);
    auto* hiddenId = new OoxText;
    if (id) hiddenId->Assign(id);
    // hiddenEntries and hiddenIds must stay equally long, as XlsxLoadSheet uses one index for
    // both: with 3 visible sheets, sheet 4 is item 1 of each. An entry without an id therefore
    // still gets an empty one, and a failed append takes the entry back out.
    if (!doc->hiddenIds.Append(hiddenId)) {
      doc->hiddenEntries.Truncate(doc->hiddenIds.Count());
      StrRelease(&hidden->name);
      delete hidden;
      delete hiddenId;
    }
    return;
  }
  XlsSheetEntry* e = doc->AddSheetEntry();
  if (!e) return;
  // Sheet names are UTF-8 like every text of the part (Hangul, CJK).
  if (sheetName) StrFromUtf8(&e->name, sheetName);
  if (OoxText* slot = doc->sheetIds.At(doc->sheetIds.Count() - 1); slot && id) slot->Assign(id);
}

// An "r" is neither skipped nor handed on, so its "rPr" and "t" are seen here as well.
int XlsxStringHandler::StartElement(XmlHandlerContext* c) {
  if (!item) return 1;
  const char* name = XmlLocalName(c->element.name);
  if (XmlIs(name, "t")) {
    c->flags |= XmlFlagWantEnd;
  } else if (XmlIs(name, "rPr")) {
    if (!item->runs) item->runs = new XlsRunBuffer;
    XlsFont* font = NewXlsxFont();
    // The font joins the document while still blank because the run needs its index now; the
    // children of "rPr" fill it in later through fonts->font.
    int32_t index = XlsDocAddFont(doc, font);
    XlsRunBuffer* runs = item->runs;
    auto* grown = static_cast<uint8_t*>(MemAlloc(size_t(runs->count + 1) * 4));
    if (grown) {
      if (runs->count) std::memcpy(grown, runs->data, size_t(runs->count) * 4);
      // "rPr" comes before the "t" of its run, so the length so far is the run's first character.
      // After "Ab", font 300 gives the bytes 44, 1, 2, 0. Text ahead of the first "rPr" has no
      // entry.
      int32_t at = StrLength(&item->text);
      uint8_t* e = grown + 4 * runs->count;
      e[0] = uint8_t(index);
      e[1] = uint8_t(index >> 8);
      e[2] = uint8_t(at);
      e[3] = uint8_t(at >> 8);
      MemFree(runs->data);
      runs->data = grown;
      runs->count++;
    }
    fonts->font = font;
    c->handler = fonts;
  }
  return 1;
}

int XlsxStringHandler::EndElement(XmlHandlerContext* c) {
  // Appending joins the texts of all runs into one string, which also keeps the run positions
  // right.
  if (item && XmlIs(XmlLocalName(c->element.name), "t")) XlsxStrAppendEscapedUtf8(&item->text, c->element.text);
  return 1;
}

// Null when the document or its part handler is missing; a cell then stays without text. The item
// remains owned by the part handler.
const XlsxStringItem* XlsxSharedString(const XlsxDocument* doc, int32_t n) {
  return doc && doc->partHandler ? doc->partHandler->strings.At(n) : nullptr;
}

int32_t XlsxSharedStringCount(const XlsxDocument* doc) {
  return doc && doc->partHandler ? doc->partHandler->strings.Count() : 0;
}
