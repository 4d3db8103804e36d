#pragma once
// The property records of the reader: element handlers made at their
// element's start, that keep what the file gives for their children and are
// handed to the body or part handler at the element's end. Values are kept
// as the file writes them (twips, half-points); inheritance is by copying:
// a record made for the body starts as a copy of the document defaults, and
// a w:pStyle or w:rStyle copies the named style's record over it. Ids and
// names are heap texts, so a long id still matches in full.
#include "ooxml/xml/xml_handler.h"

// A record that someone must delete: the body handler keeps the ones made at
// an element's start in a chain until their element's end takes them, so
// that a parse cut off inside the element leaks nothing.
class DocxRecord : public XmlElementHandler {
 public:
  DocxRecord* nextPending = nullptr;
};
