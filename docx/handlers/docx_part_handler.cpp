// The part handler: the supporting parts and the first pass over the
// document part.
#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/text/code_pages.h"

namespace {

bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

bool HasAttributes(const XmlHandlerContext* c) { return c->element.attributes && c->element.attributes[0]; }

// UTF-8 into at most 32 UTF-16 units, 0-terminated; longer names are cut.
void FontName(const char* utf8, uint16_t out[33]) {
  out[0] = 0;
  if (!utf8) return;
  int32_t bytes = int32_t(std::strlen(utf8));
  int32_t units = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, nullptr, 0);
  if (units <= 0) return;
  auto* all = static_cast<uint16_t*>(MemAlloc(size_t(units + 1) * 2));
  if (!all) return;
  int32_t n = Utf8DecodeUtf16(reinterpret_cast<const uint8_t*>(utf8), bytes, all, units + 1);
  if (n > 32) n = 32;
  for (int32_t i = 0; i < n; i++) out[i] = all[i];
  out[n > 0 ? n : 0] = 0;
  MemFree(all);
}

}  // namespace

DocxPartHandler::DocxPartHandler() {
  // Index 0 of the run properties is the default record.
  runPropTable.Add(new DocxRunProps);
}

DocxPartHandler::~DocxPartHandler() {
  XmlEndParse(this);
  delete finalSection;
  delete docDefaults;
  delete theme;
  delete settings;
}

int DocxPartHandler::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  switch (c->stateB) {
    case kDocxStateFonts:
      FontElement(c);
      return 1;
    case kDocxStateStyles:
      StyleElement(c);
      return 1;
    case kDocxStateNumbering:
      // Stand-in: numbering definitions are read with the third .docx issue;
      // they are counted and passed over.
      if (Is(name, "w:abstractNum")) abstractNumCount++;
      if (Is(name, "w:num")) numCount++;
      c->flags |= XmlFlagSkip;
      return 1;
    case kDocxStateBody:
      FirstPassElement(c);
      return 1;
    default:
      break;
  }
  if (Is(name, "w:fonts")) {
    c->stateB = kDocxStateFonts;
  } else if (Is(name, "w:styles")) {
    c->stateB = kDocxStateStyles;
  } else if (Is(name, "w:numbering")) {
    c->stateB = kDocxStateNumbering;
  } else if (Is(name, "a:theme")) {
    // The theme object reads its colour, font and format schemes.
    DmlThemeHolder holder{package, theme};
    DmlThemeBeginElement(&holder, c);
    theme = holder.theme;
  } else if (Is(name, "w:settings")) {
    delete settings;
    settings = new DocxSettings;
    c->handler = settings;
  } else if (Is(name, "w:document")) {
    c->stateB = kDocxStateBody;
  } else {
    // Stand-in: headers, footers and notes are read with the later .docx
    // issues; other roots are not the reader's.
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DocxPartHandler::EndElement(XmlHandlerContext*) { return 1; }

void DocxPartHandler::FontElement(XmlHandlerContext* c) {
  if (!Is(c->element.name, "w:font")) return;
  DocxFontRecord* f = fonts.Add(new DocxFontRecord);
  if (!f) {
    c->flags |= XmlFlagSkip;
    return;
  }
  FontName(DocxAttribute(c, "w:name"), f->name);
  c->handler = f;
  c->stateB = kDocxStateFont;
}

void DocxPartHandler::StyleElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  DocxStyleRecord* s = nullptr;
  if (Is(name, "w:docDefaults")) {
    delete docDefaults;
    s = docDefaults = new DocxStyleRecord;
  } else if (Is(name, "w:style")) {
    s = styles.Add(new DocxStyleRecord);
  } else {
    return;
  }
  if (!s) {
    c->flags |= XmlFlagSkip;
    return;
  }
  if (const char* t = DocxAttribute(c, "w:type")) s->type.Assign(t);
  if (const char* id = DocxAttribute(c, "w:styleId")) s->styleId.Assign(id);
  c->handler = s;
  c->stateB = kDocxStateStyle;
}

void DocxPartHandler::FirstPassElement(XmlHandlerContext* c) {
  const char* name = c->element.name;
  if (Is(name, "w:p") || Is(name, "w:tbl") || Is(name, "mc:Choice")) {
    c->flags |= XmlFlagSkip;
  } else if (Is(name, "w:sectPr")) {
    if (!finalSection) finalSection = new DocxSectionProps;
    if (const char* rsid = DocxAttribute(c, "w:rsidR")) finalSection->revisionId.Assign(rsid);
    if (HasAttributes(c)) {
      c->handler = finalSection;
      c->stateB = kDocxStateSection;
    }
  }
}

int DocxLoadParts(DocxPartHandler* parts, OoxmlPackage* package) {
  if (!parts || !package) return 0;
  parts->package = package;
  XmlElementHandler* previous = parts->handlerSlot ? *parts->handlerSlot : nullptr;
  if (parts->handlerSlot) *parts->handlerSlot = parts;
  // Every supporting part is optional: a package without one loads with the
  // defaults.
  DocxParseFontTable(package, parts);
  DocxParseStyles(package, parts);
  DocxParseNumbering(package, parts);
  DocxParseTheme(package, parts);
  DocxParseSettings(package, parts);
  // The settings' colour-scheme mapping replaces the theme's, entry by
  // entry.
  if (parts->theme && parts->theme->scheme && parts->settings)
    for (int32_t i = 0; i < 12; i++) parts->theme->scheme->map.entries[i] = parts->settings->colourMap.entries[i];
  int r = OoxmlParseMainPart(package, parts);
  XmlEndParse(parts);
  if (parts->handlerSlot) *parts->handlerSlot = previous;
  return r ? 1 : 0;
}

DocxStyleRecord* DocxFindStyleByName(DocxPartHandler* parts, const char* name) {
  if (!parts || !name) return nullptr;
  for (int32_t i = 0; i < parts->styles.Count(); i++) {
    DocxStyleRecord* s = parts->styles.At(i);
    if (s && s->name.Equals(name)) return s;
  }
  return nullptr;
}

DocxStyleRecord* DocxFindStyleById(DocxPartHandler* parts, const OoxText& id) {
  if (!parts || id.Empty()) return nullptr;
  for (int32_t i = 0; i < parts->styles.Count(); i++) {
    DocxStyleRecord* s = parts->styles.At(i);
    if (s && s->styleId.Equals(id)) return s;
  }
  return nullptr;
}
