/*
 * Looks up attributes by local name and turns the value found into an integer or boolean, using
 * the fallback only when the attribute is absent.
 */
#include "ooxml/dml/dml_base.h"

const char* DmlAttr(const XmlHandlerContext* c, const char* name) {
  const char** a = c->element.attributes;
  if (!a) return nullptr;
  // Names and values alternate, and a null in either place ends the list.
  for (; a[0] && a[1]; a += 2)
    if (std::strcmp(XmlLocalName(a[0]), name) == 0) return a[1];
  return nullptr;
}

int32_t DmlAttrInt(const XmlHandlerContext* c, const char* name, int32_t fallback) {
  const char* v = DmlAttr(c, name);
  return v ? ParseDecimalInt(v) : fallback;
}

int32_t DmlAttrBool(const XmlHandlerContext* c, const char* name, int32_t fallback) {
  const char* v = DmlAttr(c, name);
  if (!v) return fallback;
  if (!std::strcmp(v, "true") || !std::strcmp(v, "on") || !std::strcmp(v, "t")) return 1;
  if (!std::strcmp(v, "false") || !std::strcmp(v, "off") || !std::strcmp(v, "f")) return 0;
  return ParseDecimalInt(v) != 0 ? 1 : 0;
}
