#pragma once
// Alternate content of the markup-compatibility namespace, read by the
// handler stack for every part:
//
//   <mc:AlternateContent>
//     <mc:Choice Requires="wps">...newer form...</mc:Choice>
//     <mc:Fallback>...older form...</mc:Fallback>
//   </mc:AlternateContent>
//
// The first mc:Choice whose Requires names only namespaces that the
// receiving handler understands is read, else the mc:Fallback; never more
// than one branch. The mc elements never reach a handler: the children of
// the branch read arrive as children of the element that holds the
// alternate content, with its handler and states. The receiving handler
// (the one that gets that element's children) says what it understands
// (XmlElementHandler::UnderstandsNamespace); by default nothing beyond the
// part's own vocabulary, so the fallback is read.
//
// Bad input: a Choice with an empty or missing Requires, or naming a
// prefix that no declaration in scope binds, is not taken; alternate
// content directly inside alternate content, anything there but Choice and
// Fallback, and a Choice or Fallback outside alternate content are passed
// over with their subtrees; empty alternate content gives nothing.
#include <cstddef>
#include <cstdint>

#include "ooxml/xml/xml_namespaces.h"

class XmlElementHandler;

constexpr int32_t kXmlNamespaceScope = 64;  // declarations in scope at once; more are dropped
constexpr size_t kXmlPrefixBytes = 16;      // a longer prefix is not kept

// The namespace declarations (xmlns, xmlns:p) of the open elements, the
// latest last. Only what they name is kept (XmlNamespace), not the URIs.
struct XmlNamespaceScope {
  struct Binding {
    char prefix[kXmlPrefixBytes];
    XmlNamespace ns;
    int32_t depth;
  };
  Binding bindings[kXmlNamespaceScope];
  int32_t count;

  // Takes the declarations among the attributes of an element at depth.
  void Declare(const char** attributes, int32_t depth);
  // Drops those of an element at depth that ends (and of any deeper).
  void End(int32_t depth);
  // The namespace bound to the prefix (length bytes; 0: the default
  // namespace); false when no declaration in scope binds it.
  bool Lookup(const char* prefix, size_t length, XmlNamespace* ns) const;
};

// What a frame is to the alternate-content rule.
enum : uint8_t {
  kXmlFrameElement = 0,          // an element a handler received
  kXmlFrameAlternates = 1,       // alternate content, no branch taken yet
  kXmlFrameAlternatesTaken = 2,  // alternate content whose branch is read
  kXmlFrameBranch = 3,           // the branch being read
};

// What the stack does with an element at its start.
enum class XmlAlternateStep : uint8_t {
  kElement,      // an element of the part: its handler gets it
  kTransparent,  // alternate content or its branch taken: no handler call
  kSkip,         // passed over with its subtree
};

// The step for the element name (its attributes; its declarations already
// in scope) whose parent frame is of parentKind (set to taken when a branch
// is chosen), the children's handler being receiver; *kind gets the
// element's own frame kind.
XmlAlternateStep XmlAlternateContentStep(const XmlNamespaceScope& scope, const char* name, const char** attributes,
                                         uint8_t* parentKind, const XmlElementHandler* receiver, uint8_t* kind);
