#include "docx/props/docx_props.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_states.h"
#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"

namespace {

bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

}  // namespace

const char* DocxAttribute(const XmlHandlerContext* c, const char* name) {
  const char** a = c ? c->element.attributes : nullptr;
  for (; a && a[0] && a[1]; a += 2)
    if (std::strcmp(a[0], name) == 0) return a[1];
  return nullptr;
}

int DocxOnOff(const XmlHandlerContext* c) {
  const char* v = DocxAttribute(c, "w:val");
  return !(Is(v, "off") || Is(v, "0") || Is(v, "false"));
}

int32_t DocxDecimal(const char* text) {
  if (!text) return 0;
  // Read as a 64-bit value and clamped, so that a huge number stays a number.
  long long v = std::strtoll(text, nullptr, 10);
  if (v > 0x7FFFFFFFLL) return 0x7FFFFFFF;
  if (v < -0x7FFFFFFFLL) return -0x7FFFFFFF;
  return int32_t(v);
}

int32_t DocxHexadecimal(const char* text) {
  // Like "%x" into a value preset to -1: leading blanks, an optional 0x, then
  // hex digits; anything else leaves -1. Wider values keep their low 32 bits.
  if (!text) return -1;
  while (*text == ' ' || *text == '\t') text++;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && std::isxdigit(uint8_t(text[2]))) text += 2;
  if (!std::isxdigit(uint8_t(*text))) return -1;
  uint32_t v = 0;
  for (; std::isxdigit(uint8_t(*text)); text++) {
    char ch = *text;
    v = (v << 4) | uint32_t(ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10);
  }
  return int32_t(v);
}

int DocxSectionProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (Is(c->element.name, "w:titlePg")) titlePage = uint8_t(DocxOnOff(c));
  return 1;
}

DocxParaProps::~DocxParaProps() { delete section; }

int DocxParaProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  if (Is(name, "w:pStyle")) {
    styleId.Assign(DocxAttribute(c, "w:val") ? DocxAttribute(c, "w:val") : "");
  } else if (Is(name, "w:sectPr")) {
    if (!section) section = new DocxSectionProps;
    if (const char* rsid = DocxAttribute(c, "w:rsidR")) section->revisionId.Assign(rsid);
    c->handler = section;
    c->stateB = kDocxStateSection;
  } else if (Is(name, "w:rPr")) {
    // The paragraph mark's run properties: not read here.
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DocxRunProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  if (Is(name, "w:caps")) {
    caps = int8_t(DocxOnOff(c));
  } else if (Is(name, "w:smallCaps")) {
    smallCaps = int8_t(DocxOnOff(c));
  } else if (Is(name, "w:sz")) {
    const char* v = DocxAttribute(c, "w:val");
    int32_t n = DocxDecimal(v);
    if (v && n > 0 && n < 3277) size = n;
  } else if (Is(name, "w:color")) {
    color.Assign(DocxAttribute(c, "w:val") ? DocxAttribute(c, "w:val") : "");
  } else if (Is(name, "w:rStyle")) {
    styleId.Assign(DocxAttribute(c, "w:val") ? DocxAttribute(c, "w:val") : "");
  }
  return 1;
}

void DocxRunProps::CopyFrom(const DocxRunProps* o) {
  if (!o) return;
  caps = o->caps;
  smallCaps = o->smallCaps;
  size = o->size;
  color = o->color;
  styleId = o->styleId;
}

int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b) {
  if (!a || !b) return a == b;
  return a->caps == b->caps && a->smallCaps == b->smallCaps && a->size == b->size && a->color.Equals(b->color) &&
         a->styleId.Equals(b->styleId);
}

int DocxFontRecord::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (Is(name, "w:charset")) {
    int32_t n = DocxHexadecimal(v);
    charset = n < 0 ? 255 : uint8_t(n & 0xFF);
  } else if (Is(name, "w:panose1")) {
    panose.Assign(v ? v : "");
  } else if (Is(name, "w:family")) {
    if (Is(v, "roman")) family = 0x10;
    else if (Is(v, "swiss")) family = 0x20;
    else if (Is(v, "modern")) family = 0x30;
    else if (Is(v, "script")) family = 0x40;
  } else if (Is(name, "w:pitch")) {
    if (Is(v, "fixed")) pitch = 1;
    else if (Is(v, "variable")) pitch = 2;
  }
  return 1;
}

DocxStyleRecord::~DocxStyleRecord() { delete runProps; }

int DocxStyleRecord::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (Is(name, "w:name")) {
    this->name.Assign(v ? v : "");
  } else if (Is(name, "w:basedOn")) {
    basedOn.Assign(v ? v : "");
  } else if (Is(name, "w:rPr")) {
    if (!runProps) runProps = new DocxRunProps;
    c->handler = runProps;
    c->stateB = kDocxStateRunProps;
  } else if (Is(name, "w:pPr") || Is(name, "w:tblPr") || Is(name, "w:tblStylePr") || Is(name, "w:tcPr") ||
             Is(name, "w:trPr")) {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

namespace {

int32_t SettingsSlot(const char* value) {
  static const char* const kNames[12] = {"light1",  "dark1",   "light2",  "dark2",   "accent1",   "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hyperlink", "followedHyperlink"};
  for (int32_t i = 0; i < 12; i++)
    if (Is(value, kNames[i])) return i;
  return 0;
}

}  // namespace

int DocxSettings::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = XmlLocalName(c->element.name);
  if (Is(name, "clrSchemeMapping")) {
    const char** a = c->element.attributes;
    for (int32_t i = 0; i < 12 && a && a[0] && a[1]; i++, a += 2) {
      const char* local = XmlLocalName(a[0]);
      if (Is(local, "t1")) local = "tx1";
      else if (Is(local, "t2")) local = "tx2";
      ThemeColourMapEntry& e = colourMap.entries[i];
      DocxCopyBounded(e.name, sizeof e.name, local);
      e.slot = SettingsSlot(a[1]);
    }
  } else if (Is(name, "evenAndOddHeaders")) {
    evenAndOddHeaders = 1;
  }
  // Nothing below a direct child of w:settings is read.
  c->flags |= XmlFlagSkip;
  return 1;
}
