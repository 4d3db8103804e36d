/*
 * Decides at each element start whether a handler gets the element, whether it is looked through,
 * or whether it is passed over. XmlNamespaceScope works as a stack: Declare pushes the bindings of
 * a starting element, Lookup resolves prefixes against them, and End pops them by depth.
 * XmlAlternateContentStep reads that scope, so an element's own declarations must be pushed before
 * it runs. Its only memory between siblings is the parent's frame kind, which it changes once a
 * branch is taken.
 */
#include "ooxml/xml/alternate_content.h"

#include <cstring>

#include "ooxml/xml/xml_handler.h"
#include "runtime/base/characters.h"

namespace {

constexpr char kXmlnsPrefix[] = "xmlns";
constexpr size_t kXmlnsLength = sizeof kXmlnsPrefix - 1;
// Writers that leave the declaration out still mean this prefix.
constexpr char kConventionalPrefix[] = "mc";


bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// The namespace the element name's prefix is bound to; the conventional
// prefix of alternate content counts as bound to it when nothing binds it.
bool IsMarkupCompatibility(const XmlNamespaceScope& scope, const char* name, const char* local) {
  // For "mc:Choice" the local part starts 3 bytes in, so the length is 2; a name without a prefix
  // gives 0.
  const size_t length = local > name ? size_t(local - name - 1) : 0;
  XmlNamespace ns = XmlNamespace::kOther;
  // A declaration wins over the convention: "mc" bound to some other URI gives false here and
  // never reaches the comparison below.
  if (scope.Lookup(name, length, &ns)) return ns == XmlNamespace::kMarkupCompatibility;
  return length == sizeof kConventionalPrefix - 1 && std::strncmp(name, kConventionalPrefix, length) == 0;
}

const char* AttributeValue(const char** attributes, const char* wanted) {
  for (const char** a = attributes; a && a[0] && a[1]; a += 2)
    if (XmlIs(XmlLocalName(a[0]), wanted)) return a[1];
  return nullptr;
}

// Every prefix the Requires list names is bound to a namespace the
// receiver understands; an empty list names nothing to check.
bool RequirementsUnderstood(const XmlNamespaceScope& scope, const char* required, const XmlElementHandler* receiver) {
  if (!required || !receiver) return false;
  bool any = false;
  for (const char* p = required; *p;) {
    while (IsSpace(*p)) ++p;
    const char* start = p;
    while (*p && !IsSpace(*p)) ++p;
    if (p == start) break;
    XmlNamespace ns = XmlNamespace::kOther;
    // kOther covers every URI without a row, so it is refused before the receiver is asked.
    if (!scope.Lookup(start, size_t(p - start), &ns) || ns == XmlNamespace::kOther ||
        !receiver->UnderstandsNamespace(ns))
      return false;
    any = true;
  }
  return any;
}

}  // namespace

void XmlNamespaceScope::Declare(const char** attributes, int32_t depth) {
  for (const char** a = attributes; a && a[0] && a[1]; a += 2) {
    const char* name = a[0];
    if (name[0] != 'x' || std::strncmp(name, kXmlnsPrefix, kXmlnsLength) != 0) continue;
    const char* prefix = name + kXmlnsLength;
    if (*prefix == ':') ++prefix;
    else if (*prefix) continue;  // an attribute that only starts like one
    const size_t length = std::strlen(prefix);
    // The longest prefix kept has 15 bytes, which leaves one for the terminator.
    if (length >= kXmlPrefixBytes || count >= kXmlNamespaceScope) continue;
    Binding& b = bindings[count++];
    std::memcpy(b.prefix, prefix, length + 1);
    b.ns = XmlNamespaceOf(a[1]);
    b.depth = depth;
  }
}

void XmlNamespaceScope::End(int32_t depth) {
  while (count > 0 && bindings[count - 1].depth >= depth) --count;
}

bool XmlNamespaceScope::Lookup(const char* prefix, size_t length, XmlNamespace* ns) const {
  // Newest first, so that an inner declaration hides an outer one of the same prefix.
  for (int32_t i = count - 1; i >= 0; --i) {
    const Binding& b = bindings[i];
    // The terminator test demands equal lengths: without it, looking up "w" would match a stored
    // "wps".
    if (std::strncmp(b.prefix, prefix, length) == 0 && b.prefix[length] == '\0') {
      *ns = b.ns;
      return true;
    }
  }
  return false;
}

XmlAlternateStep XmlAlternateContentStep(const XmlNamespaceScope& scope, const char* name, const char** attributes,
                                         uint8_t* parentKind, const XmlElementHandler* receiver, uint8_t* kind) {
  *kind = kXmlFrameElement;
  const bool inAlternates = *parentKind == kXmlFrameAlternates || *parentKind == kXmlFrameAlternatesTaken;
  const char* local = XmlLocalName(name);
  // Most elements are told apart by their first letter.
  const char first = local ? local[0] : '\0';
  if (first != 'A' && first != 'C' && first != 'F')
    return inAlternates ? XmlAlternateStep::kSkip : XmlAlternateStep::kElement;
  const bool alternates = XmlIs(local, "AlternateContent");
  const bool choice = !alternates && XmlIs(local, "Choice");
  const bool fallback = !alternates && !choice && XmlIs(local, "Fallback");
  if (!(alternates || choice || fallback) || !IsMarkupCompatibility(scope, name, local))
    return inAlternates ? XmlAlternateStep::kSkip : XmlAlternateStep::kElement;
  if (alternates) {
    if (inAlternates) return XmlAlternateStep::kSkip;
    *kind = kXmlFrameAlternates;
    return XmlAlternateStep::kTransparent;
  }
  // The first branch taken turns the parent's kind to taken, so later Choices and the Fallback
  // stop here, as does a branch whose parent is no alternate content.
  if (*parentKind != kXmlFrameAlternates) return XmlAlternateStep::kSkip;
  if (choice && !RequirementsUnderstood(scope, AttributeValue(attributes, "Requires"), receiver))
    return XmlAlternateStep::kSkip;
  *parentKind = kXmlFrameAlternatesTaken;
  *kind = kXmlFrameBranch;
  return XmlAlternateStep::kTransparent;
}
