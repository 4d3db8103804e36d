#pragma once
// The XML element-handler stack: a part, inflated by pieces from its zip
// item or given as a block, is fed to expat in 10,240-byte chunks; its start, text and end events drive a stack
// of small handler objects, one frame per open element. At each start a
// handler chooses who receives the element's children, the two state words
// they inherit, whether they are skipped and whether it wants the end call.
// A parse made with keep set can be suspended from inside a handler and
// resumed later with all of its state.
#include <expat.h>

#include <cstdint>
#include <cstring>

#include "ooxml/xml/alternate_content.h"
#include "ooxml/xml/xml_namespaces.h"
#include "ooxml/xml/xml_source.h"
#include "pagemodel/core/heap_object.h"

class XmlElementHandler;
struct XmlParserState;

// Flags of a start call.
enum : uint8_t {
  XmlFlagSkip = 1,     // no calls for the descendants, no end call
  XmlFlagWantEnd = 2,  // the end call even without text
};

constexpr int32_t kXmlStackFrames = 64;     // depths 0 to 63; deeper subtrees are skipped
// The parser keeps every open element, also those the stack skips, so a
// part nested without end would run the heap out: at this depth the parse
// ends as a malformed part does, with what came before. Real parts nest a
// few dozen levels; the engine heap holds some 30,000.
constexpr int32_t kXmlDepthLimit = 4096;
constexpr uint32_t kXmlTextStore = 8192;    // 8,191 bytes of text and the terminator
constexpr uint32_t kXmlChunkSize = 10240;

struct XmlElementRecord {
  const char* name;          // qualified, prefix included, UTF-8
  const char** attributes;   // name, value, ..., null; start call only
  const char* text;          // end call only: the text after the last child
};

struct XmlHandlerContext {
  XmlElementRecord element;
  uint8_t flags;
  const char* partName;
  XmlElementHandler* handler;  // receives the element's children
  uint32_t stateA;
  uint32_t stateB;
};

struct XmlStackFrame {
  uint8_t flags;
  XmlElementHandler* handler;
  uint32_t stateA;
  uint32_t stateB;
  uint8_t kind;  // kXmlFrame*: an element, or alternate content and its branch
};

struct XmlParseRoot {
  XmlElementHandler* handler;
  uint32_t stateA;
  uint32_t stateB;
};

class XmlElementHandler : public EngineHeapObject {
 public:
  explicit XmlElementHandler(void* owner = nullptr) : owner(owner) {}
  // Ends a parse this handler still holds and deletes the child handler.
  virtual ~XmlElementHandler();
  XmlElementHandler(const XmlElementHandler&) = delete;
  XmlElementHandler& operator=(const XmlElementHandler&) = delete;

  // Results are not read by the stack.
  virtual int StartElement(XmlHandlerContext*) { return 1; }
  virtual int EndElement(XmlHandlerContext*) { return 1; }
  // Whether this handler reads children written in the namespace's
  // vocabulary: alternate content whose mc:Choice requires it gives that
  // choice instead of the fallback (alternate_content.h). Nothing by default.
  virtual bool UnderstandsNamespace(XmlNamespace) const { return false; }

  XmlParserState* parseState = nullptr;  // a kept parse whose root this is
  void* owner;
  XmlElementHandler* child = nullptr;    // owned
};

struct XmlParserState {
  XML_Parser parser;
  const char* partName;
  int32_t depth;  // open elements, also those deeper than the stack
  XmlByteSource* source;  // owned; null once it has been freed
  XmlElementRecord record;
  char text[kXmlTextStore];
  uint32_t textLength;
  XmlStackFrame frames[kXmlStackFrames];
  XmlElementHandler* root;
  uint8_t kept;         // held by root->parseState
  uint8_t finished;     // the whole input was parsed without error
  XML_Error error;      // why the parse stopped early, XML_ERROR_NONE otherwise
  uint32_t skippedDeep; // elements left out for lying deeper than the stack
  uint8_t tooDeep;      // the parse was ended at kXmlDepthLimit
  XmlNamespaceScope namespaces;  // the declarations of the open elements
};

// How a parse ended, for callers that want to know (dump tool, tests).
struct XmlParseOutcome {
  uint8_t finished;  // reached the end of the part without error
  uint8_t suspended; // a kept parse waits for XmlResumeParse
  XML_Error error;
  uint32_t skippedDeep;
  uint8_t tooDeep;   // ended at kXmlDepthLimit
};

// An element name or attribute value compared with the wanted text; a
// missing one (an attribute the element lacks) is never equal.
inline bool XmlIs(const char* text, const char* wanted) { return text && std::strcmp(text, wanted) == 0; }

// Parses the bytes of source (owned by the parse from here on: freed with
// it) with the root's handler. keep: the parse stays in the root handler
// for suspension and resumption, its source with it. 0 when no parser can
// be made, else 1 whatever the XML holds. outcome may be null.
int XmlParseSource(XmlByteSource* source, const char* partName, const XmlParseRoot& root, int keep,
                   XmlParseOutcome* outcome = nullptr);
// The same over data (length bytes on the engine heap, owned by the parse).
int XmlParseBlock(uint8_t* data, uint32_t length, const char* partName, const XmlParseRoot& root, int keep,
                  XmlParseOutcome* outcome = nullptr);
// Seeds the stack and runs the parse over the state's source; 1 once a
// parser exists.
int XmlParserRun(const XmlParseRoot& root, XmlParserState* state);
// The read-and-parse loop: 1 when suspended, 0 when it ended.
int XmlParseStream(XmlParserState* state);

// From inside a handler: 1 when the running kept parse of root accepted.
int XmlSuspendParse(XmlElementHandler* root);
// Continues a suspended parse; always 1.
int XmlResumeParse(XmlElementHandler* root);
// Frees a kept parse (never from inside one of its own callbacks).
void XmlEndParse(XmlElementHandler* root);
// 1 while root holds a suspended parse.
int XmlParseIsSuspended(XmlElementHandler* root);
void XmlParseOutcomeOf(const XmlParserState* state, XmlParseOutcome* outcome);
