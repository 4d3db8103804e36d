/*
 * Turns a namespace URI into its enum value by searching a table built from the same rows.
 */
#include "ooxml/xml/xml_namespaces.h"

#include <cstring>

namespace {

const char* const kNamespaceUris[] = {
    "",
#define PL_XML_NAMESPACE_URI(name, uri) uri,
    PL_XML_NAMESPACES(PL_XML_NAMESPACE_URI)
#undef PL_XML_NAMESPACE_URI
};

}  // namespace

XmlNamespace XmlNamespaceOf(const char* uri) {
  if (!uri) return XmlNamespace::kOther;
  // Slot 0 lines up with kOther, so the search starts at 1.
  for (size_t i = 1; i < sizeof kNamespaceUris / sizeof kNamespaceUris[0]; ++i)
    if (std::strcmp(uri, kNamespaceUris[i]) == 0) return XmlNamespace(i);
  return XmlNamespace::kOther;
}
