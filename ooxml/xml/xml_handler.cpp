/*
 * Runs expat over a byte source and turns its events into calls on a stack of handlers.
 * XmlParseSource builds the state, XmlParserRun seeds frame 0 and the parser, and XmlParseStream
 * feeds chunks until the input ends, fails or is suspended. OnStart asks the parent frame's
 * handler about an element and stores the answer in the element's own frame, where OnEnd finds it.
 * All depths share one text buffer, so starts and ends empty it. A kept state hangs on its root
 * handler until XmlEndParse; any other is freed before XmlParseSource returns.
 */
#include "ooxml/xml/xml_handler.h"

#include <cstring>

#include "runtime/memory/heap.h"

namespace {

const XML_Memory_Handling_Suite kHeapSuite = {MemAlloc, MemRealloc, MemFree};

void ClearText(XmlParserState* s) {
  s->textLength = 0;
  s->text[0] = '\0';
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* s = static_cast<XmlParserState*>(data);
  int32_t d = s->depth;
  if (d >= kXmlDepthLimit) {
    // Counted like any open element, so that an end the parser still
    // reports finds its depth.
    s->tooDeep = 1;
    s->depth = d + 1;
    ClearText(s);
    // XML_FALSE makes the stop final: expat then reports an error, which XmlParseStream records.
    XML_StopParser(s->parser, XML_FALSE);
    return;
  }
  if (d >= kXmlStackFrames) {
    // No frame left: the subtree is passed over whole.
    s->skippedDeep++;
    s->depth = d + 1;
    ClearText(s);
    return;
  }
  s->record.name = name;
  s->record.attributes = attributes;
  s->record.text = nullptr;
  // The root has no parent and reads frame 0, which XmlParserRun seeded with the root handler and
  // its states.
  XmlStackFrame& parent = s->frames[d ? d - 1 : 0];
  XmlHandlerContext c;
  c.element = s->record;
  // Only the skip flag passes down; the wish for an end call holds for one element.
  c.flags = parent.flags & XmlFlagSkip;
  c.partName = s->partName;
  c.handler = parent.handler;
  c.stateA = parent.stateA;
  c.stateB = parent.stateB;
  uint8_t kind = kXmlFrameElement;
  if (!(c.flags & XmlFlagSkip)) {
    // Declared before the step is chosen, since an element may bind the very prefix its own name
    // uses.
    s->namespaces.Declare(attributes, d);
    // The root element is the part's own, whatever its name.
    XmlAlternateStep step = d ? XmlAlternateContentStep(s->namespaces, name, attributes, &parent.kind,
                                                        parent.handler, &kind)
                              : XmlAlternateStep::kElement;
    if (step == XmlAlternateStep::kSkip)
      c.flags |= XmlFlagSkip;
    else if (step == XmlAlternateStep::kElement && parent.handler)
      parent.handler->StartElement(&c);
  }
  // For a transparent element these are still the parent's handler and states, which is how a
  // branch's children reach the handler outside it.
  s->frames[d] = XmlStackFrame{c.flags, c.handler, c.stateA, c.stateB, kind};
  ClearText(s);
  s->depth = d + 1;
}

void XMLCALL OnText(void* data, const XML_Char* bytes, int n) {
  auto* s = static_cast<XmlParserState*>(data);
  if (n <= 0) return;
  // One byte stays free for the terminator. With 8,190 bytes stored the room is 1; a two-byte
  // character arriving then starts with take 1, finds a continuation byte there and drops to 0.
  uint32_t room = kXmlTextStore - 1 - s->textLength;
  uint32_t take = uint32_t(n) < room ? uint32_t(n) : room;
  // A cut text ends on a whole UTF-8 character.
  if (take < uint32_t(n))
    while (take > 0 && (uint8_t(bytes[take]) & 0xC0) == 0x80) take--;
  std::memcpy(s->text + s->textLength, bytes, take);
  s->textLength += take;
  s->text[s->textLength] = '\0';
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  auto* s = static_cast<XmlParserState*>(data);
  int32_t d = --s->depth;
  if (d < 0) {
    s->depth = 0;
    return;
  }
  // These elements never had a frame or declarations, so only the depth goes back.
  if (d >= kXmlStackFrames) {
    ClearText(s);
    return;
  }
  XmlStackFrame& f = s->frames[d];
  s->namespaces.End(d);
  // Alternate content and its branch were never a handler's.
  if (f.kind != kXmlFrameElement) {
    ClearText(s);
  } else if (s->textLength != 0 || (f.flags & XmlFlagWantEnd)) {
    s->record.name = name;
    s->record.attributes = nullptr;
    s->record.text = s->text;
    XmlHandlerContext c;
    c.element = s->record;
    c.flags = f.flags;
    c.partName = s->partName;
    c.handler = f.handler;
    c.stateA = f.stateA;
    c.stateB = f.stateB;
    // The end call goes to the handler of the frame above. The root looks in its own frame, and so
    // gets the handler chosen for its children.
    XmlElementHandler* target = s->frames[d ? d - 1 : 0].handler;
    if (!(f.flags & XmlFlagSkip) && target) target->EndElement(&c);
    ClearText(s);
  }
  f = XmlStackFrame{0, nullptr, 0, 0, kXmlFrameElement};
}

void FreeState(XmlParserState* s) {
  if (!s) return;
  if (s->parser) XML_ParserFree(s->parser);
  delete s->source;
  MemFree(s);
}

}  // namespace

XmlElementHandler::~XmlElementHandler() {
  // The parse goes first, as its frames may still point to the child.
  XmlEndParse(this);
  delete child;
}

int XmlParserRun(const XmlParseRoot& root, XmlParserState* s) {
  s->depth = 0;
  ClearText(s);
  std::memset(s->frames, 0, sizeof s->frames);
  s->frames[0] = XmlStackFrame{0, root.handler, root.stateA, root.stateB, kXmlFrameElement};
  s->namespaces.count = 0;
  s->finished = 0;
  s->error = XML_ERROR_NONE;
  s->skippedDeep = 0;
  s->tooDeep = 0;
  // XML_ParserReset drops the user data and handlers, so they are set again below on both paths.
  if (!s->parser)
    s->parser = XML_ParserCreate_MM(nullptr, &kHeapSuite, nullptr);
  else
    XML_ParserReset(s->parser, nullptr);
  if (!s->parser) return 0;
  XML_SetUserData(s->parser, s);
  XML_SetElementHandler(s->parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(s->parser, OnText);
  XmlParseStream(s);
  return 1;
}

int XmlParseStream(XmlParserState* s) {
  void* buffer = XML_GetBuffer(s->parser, int(kXmlChunkSize));
  while (buffer) {
    // A read of 0, or no source, makes the next call the final one, in which expat checks that the
    // document is complete.
    uint32_t n = s->source ? s->source->Read(buffer, kXmlChunkSize) : 0;
    XML_Status status = XML_ParseBuffer(s->parser, int(n), n == 0);
    if (status == XML_STATUS_ERROR) {
      s->error = XML_GetErrorCode(s->parser);
      return 0;
    }
    if (status == XML_STATUS_SUSPENDED) return 1;
    if (n == 0) {
      s->finished = 1;
      return 0;
    }
    buffer = XML_GetBuffer(s->parser, int(kXmlChunkSize));
  }
  s->error = XML_GetErrorCode(s->parser);
  return 0;
}

int XmlParseSource(XmlByteSource* source, const char* partName, const XmlParseRoot& root, int keep,
                   XmlParseOutcome* outcome) {
  // Filled in first, so that the early returns leave a defined outcome.
  if (outcome) *outcome = XmlParseOutcome{0, 0, XML_ERROR_NONE, 0, 0};
  if (!source) return 0;
  auto* s = static_cast<XmlParserState*>(MemAlloc(sizeof(XmlParserState)));
  if (!s) {
    delete source;
    return 0;
  }
  std::memset(s, 0, sizeof *s);
  s->source = source;
  s->partName = partName;
  s->root = root.handler;
  if (keep && root.handler) {
    // A root holds one kept parse at a time. The new one is attached before the run because
    // XmlSuspendParse, called from a handler, finds it there.
    XmlEndParse(root.handler);
    root.handler->parseState = s;
    s->kept = 1;
  }
  int r = XmlParserRun(root, s);
  if (outcome) XmlParseOutcomeOf(s, outcome);
  // A kept parse stays attached even when it has finished or failed; it is freed here only if no
  // parser could be made.
  if (s->kept && r) return r;
  if (s->kept) root.handler->parseState = nullptr;
  FreeState(s);
  return r;
}

int XmlParseBlock(uint8_t* data, uint32_t length, const char* partName, const XmlParseRoot& root, int keep,
                  XmlParseOutcome* outcome) {
  // Null data is parsed as an empty part, which expat reports as an error while the result is
  // still 1.
  if (!data) length = 0;
  auto* source = new XmlMemorySource(data, length);
  if (!source) {
    MemFree(data);
    if (outcome) *outcome = XmlParseOutcome{0, 0, XML_ERROR_NONE, 0, 0};
    return 0;
  }
  return XmlParseSource(source, partName, root, keep, outcome);
}

int XmlSuspendParse(XmlElementHandler* root) {
  XmlParserState* s = root ? root->parseState : nullptr;
  if (!s || !s->parser) return 0;
  XML_ParsingStatus status;
  XML_GetParsingStatus(s->parser, &status);
  if (status.parsing != XML_PARSING) return 0;
  // XML_TRUE makes the stop resumable; XmlParseStream sees it once the handler has returned to
  // expat.
  return XML_StopParser(s->parser, XML_TRUE) == XML_STATUS_OK;
}

int XmlResumeParse(XmlElementHandler* root) {
  XmlParserState* s = root ? root->parseState : nullptr;
  if (!s || !s->parser) return 1;
  XML_ParsingStatus status;
  XML_GetParsingStatus(s->parser, &status);
  if (status.parsing != XML_SUSPENDED) return 1;
  XML_Status r = XML_ResumeParser(s->parser);
  if (r == XML_STATUS_ERROR) {
    s->error = XML_GetErrorCode(s->parser);
    return 1;
  }
  if (r == XML_STATUS_SUSPENDED) return 1;
  // The resumed call first uses up the bytes expat already holds. If they were the final chunk the
  // parse is finished; otherwise reading goes on from the source.
  XML_GetParsingStatus(s->parser, &status);
  if (status.parsing == XML_FINISHED) {
    s->finished = 1;
    return 1;
  }
  XmlParseStream(s);
  return 1;
}

void XmlEndParse(XmlElementHandler* root) {
  if (!root || !root->parseState) return;
  XmlParserState* s = root->parseState;
  // Detached before it is freed, so the root never points to a freed state.
  root->parseState = nullptr;
  FreeState(s);
}

int XmlParseIsSuspended(XmlElementHandler* root) {
  XmlParserState* s = root ? root->parseState : nullptr;
  if (!s || !s->parser) return 0;
  XML_ParsingStatus status;
  XML_GetParsingStatus(s->parser, &status);
  return status.parsing == XML_SUSPENDED;
}

void XmlParseOutcomeOf(const XmlParserState* s, XmlParseOutcome* o) {
  o->finished = s->finished;
  o->error = s->error;
  o->skippedDeep = s->skippedDeep;
  o->tooDeep = s->tooDeep;
  o->suspended = 0;
  if (s->parser && !s->finished && s->error == XML_ERROR_NONE) {
    XML_ParsingStatus status;
    XML_GetParsingStatus(s->parser, &status);
    o->suspended = status.parsing == XML_SUSPENDED;
  }
}
