#pragma once
// The XML namespaces the package layer tells apart, by their URIs. A part
// names a namespace by a prefix of its own choosing (namespace processing
// is off), so prefixes are resolved through the declarations in scope
// (alternate_content.h) before a namespace is compared.
#include <cstdint>

// X(name, URI): one row per namespace a handler may say it understands.
#define PL_XML_NAMESPACES(X)                                                          \
  X(MarkupCompatibility, "http://schemas.openxmlformats.org/markup-compatibility/2006") \
  X(Drawing2010, "http://schemas.microsoft.com/office/drawing/2010/main")                \
  X(WordprocessingShape2010, "http://schemas.microsoft.com/office/word/2010/wordprocessingShape") \
  X(WordprocessingGroup2010, "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup")

enum class XmlNamespace : uint8_t {
  kOther = 0,  // a namespace of no row above
#define PL_XML_NAMESPACE_ENUM(name, uri) k##name,
  PL_XML_NAMESPACES(PL_XML_NAMESPACE_ENUM)
#undef PL_XML_NAMESPACE_ENUM
};

// The namespace a URI names (exact comparison); kOther for any other.
XmlNamespace XmlNamespaceOf(const char* uri);
