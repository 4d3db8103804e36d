#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ooxml/xml/xml_handler.h"
#include "runtime/memory/heap.h"

namespace {

// Logs every call; elements named in the rules get flags, states, another
// child handler or a suspension.
class Recorder : public XmlElementHandler {
 public:
  explicit Recorder(std::string* log, const char* tag = "") : log_(log), tag_(tag) {}
  int StartElement(XmlHandlerContext* c) override {
    *log_ += std::string(tag_) + "S:" + c->element.name + "@" + std::to_string(c->stateA) + "," +
             std::to_string(c->stateB) + (c->element.text ? "!" : "") + " ";
    std::string name = c->element.name;
    if (name == skip) c->flags |= XmlFlagSkip;
    if (name == wantEnd) c->flags |= XmlFlagWantEnd;
    if (name == redirect) c->handler = other;
    if (name == bump) c->stateA += 1, c->stateB += 10;
    if (name == suspendAt && suspendRoot) suspended += XmlSuspendParse(suspendRoot);
    return 1;
  }
  int EndElement(XmlHandlerContext* c) override {
    *log_ += std::string(tag_) + "E:" + c->element.name + "[" + c->element.text + "]" +
             (c->element.attributes ? "!" : "") + " ";
    return 1;
  }
  std::string skip, wantEnd, redirect, bump, suspendAt;
  XmlElementHandler* other = nullptr;
  XmlElementHandler* suspendRoot = nullptr;
  int suspended = 0;

 private:
  std::string* log_;
  const char* tag_;
};

uint8_t* Copy(const std::string& xml) {
  auto* block = static_cast<uint8_t*>(MemAlloc(xml.size() + 1));
  std::memcpy(block, xml.data(), xml.size());
  return block;
}

XmlParseOutcome Parse(const std::string& xml, XmlElementHandler* h, uint32_t a = 0, uint32_t b = 0, int keep = 0) {
  XmlParseOutcome o;
  EXPECT_EQ(XmlParseBlock(Copy(xml), uint32_t(xml.size()), "part.xml", XmlParseRoot{h, a, b}, keep, &o), 1);
  return o;
}

}  // namespace

TEST(XmlHandlerStack, EndCallsOnlyForTextOrWhenAsked) {
  std::string log;
  Recorder r(&log);
  Parse("<a><b>text</b><c/><d></d>tail</a>", &r);
  EXPECT_EQ(log, "S:a@0,0 S:b@0,0 E:b[text] S:c@0,0 S:d@0,0 E:a[tail] ");
  log.clear();
  r.wantEnd = "c";
  Parse("<a><b>text</b><c/><d></d></a>", &r);
  EXPECT_EQ(log, "S:a@0,0 S:b@0,0 E:b[text] S:c@0,0 E:c[] S:d@0,0 ");
}

TEST(XmlHandlerStack, SkippedElementsGetNoCallsForTheirSubtree) {
  std::string log;
  Recorder r(&log);
  r.skip = "b";
  r.wantEnd = "b";
  Parse("<a><b>x<c>y</c><d/></b><e>z</e></a>", &r);
  EXPECT_EQ(log, "S:a@0,0 S:b@0,0 S:e@0,0 E:e[z] ");
}

TEST(XmlHandlerStack, ChildrenInheritTheHandlerAndBothStates) {
  std::string log;
  Recorder root(&log), child(&log, "child:");
  root.redirect = "b";
  root.other = &child;
  root.bump = "a";
  child.bump = "c";
  Parse("<a><b><c><d>t</d></c></b><e>u</e></a>", &root, 5, 50);
  // a's start bumps the states its children see; b's children go to child;
  // an end call reaches the handler that got the element's start.
  EXPECT_EQ(log,
            "S:a@5,50 S:b@6,60 child:S:c@6,60 child:S:d@7,70 child:E:d[t] S:e@6,60 E:e[u] ");
}

TEST(XmlHandlerStack, TheRootEndCallGoesToTheHandlerItsStartChose) {
  std::string log;
  Recorder root(&log), child(&log, "child:");
  root.redirect = "a";
  root.other = &child;
  Parse("<a>text</a>", &root);
  EXPECT_EQ(log, "S:a@0,0 child:E:a[text] ");
}

// A text is kept whole up to the 8,191-byte store, whatever the size of
// the pieces the parser hands over; beyond it the text is cut on a whole
// character.
TEST(XmlHandlerStack, LongTextsAreKeptUpToTheStore) {
  struct Probe : XmlElementHandler {
    int EndElement(XmlHandlerContext* c) override {
      lengths.push_back(std::strlen(c->element.text));
      last = c->element.text;
      return 1;
    }
    std::vector<size_t> lengths;
    std::string last;
  } probe;
  std::string big(2000, 'x');
  std::string huge;
  while (huge.size() < 9000) huge += "\xEA\xB0\x80";  // a three-byte Hangul syllable
  Parse("<a><b>" + big + "</b><c>" + huge + "</c></a>", &probe);
  ASSERT_EQ(probe.lengths.size(), 2u);
  EXPECT_EQ(probe.lengths[0], 2000u);
  EXPECT_EQ(probe.lengths[1], 8190u);  // 2,730 whole characters
  EXPECT_EQ(probe.last.size() % 3, 0u);
}

TEST(XmlHandlerStack, ElementsDeeperThanTheStackAreSkipped) {
  std::string xml, close;
  for (int i = 0; i < 70; i++) {
    xml += "<e" + std::to_string(i) + ">";
    close = "</e" + std::to_string(i) + ">" + close;
  }
  std::string log;
  Recorder r(&log);
  XmlParseOutcome o = Parse(xml + "deep" + close, &r);
  EXPECT_EQ(o.finished, 1);
  EXPECT_EQ(o.skippedDeep, 6u);
  EXPECT_NE(log.find("S:e63@"), std::string::npos);
  EXPECT_EQ(log.find("S:e64@"), std::string::npos);
  EXPECT_EQ(log.find("deep"), std::string::npos);
}

// The parser holds every open element, so nesting is bounded: a part
// nested to the limit parses whole, one level deeper ends where it passes
// the limit, with what came before.
TEST(XmlHandlerStack, NestingPastTheDepthLimitEndsThePart) {
  for (int32_t levels : {kXmlDepthLimit, kXmlDepthLimit + 1, 60000}) {
    std::string xml = "<root><before>b</before>";
    for (int32_t i = 1; i < levels; i++) xml += "<n>";
    for (int32_t i = 1; i < levels; i++) xml += "</n>";
    xml += "<after>a</after></root>";
    std::string log;
    Recorder r(&log);
    XmlParseOutcome o = Parse(xml, &r);
    const bool whole = levels <= kXmlDepthLimit;
    EXPECT_EQ(o.tooDeep, whole ? 0 : 1) << levels;
    EXPECT_EQ(o.finished, whole ? 1 : 0) << levels;
    EXPECT_NE(log.find("E:before[b]"), std::string::npos) << levels;
    EXPECT_EQ(log.find("S:after@") != std::string::npos, whole) << levels;
  }
}

TEST(XmlHandlerStack, MalformedPartsEndQuietlyWithWhatCameBefore) {
  std::string log;
  Recorder r(&log);
  XmlParseOutcome o = Parse("<a><b>x</b><c></a>", &r);
  EXPECT_EQ(o.finished, 0);
  EXPECT_NE(o.error, XML_ERROR_NONE);
  EXPECT_EQ(log, "S:a@0,0 S:b@0,0 E:b[x] S:c@0,0 ");
  log.clear();
  o = Parse("", &r);
  EXPECT_EQ(o.finished, 0);
  EXPECT_EQ(log, "");
}

// Suspending in a start call and resuming later gives the same events, in
// the same order, as a parse that never stopped; a part larger than one
// chunk makes the parse stop with input still buffered.
TEST(XmlHandlerStack, SuspendAndResumeDeliverTheRestInOrder) {
  std::string xml = "<doc>";
  for (int i = 0; i < 2000; i++) xml += "<p n=\"" + std::to_string(i) + "\"><r>t" + std::to_string(i) + "</r></p>";
  xml += "</doc>";
  std::string whole;
  {
    Recorder r(&whole);
    r.bump = "p";
    Parse(xml, &r);
  }
  std::string pieces;
  Recorder r(&pieces);
  r.bump = "p";
  r.suspendAt = "r";
  r.suspendRoot = &r;
  XmlParseOutcome o = Parse(xml, &r, 0, 0, 1);
  EXPECT_EQ(o.suspended, 1);
  EXPECT_EQ(r.suspended, 1);
  EXPECT_LT(pieces.size(), whole.size());
  int rounds = 1;
  while (XmlParseIsSuspended(&r) && rounds < 5000) {
    EXPECT_EQ(XmlResumeParse(&r), 1);
    rounds++;
  }
  // One stop per r element, and the last resumption runs to the end.
  EXPECT_EQ(r.suspended, 2000);
  EXPECT_EQ(rounds, 2001);
  EXPECT_EQ(pieces, whole);
  ASSERT_NE(r.parseState, nullptr);
  EXPECT_EQ(r.parseState->finished, 1);
  XmlEndParse(&r);
  EXPECT_EQ(r.parseState, nullptr);
  XmlEndParse(&r);  // nothing left to end
  EXPECT_EQ(XmlResumeParse(&r), 1);
}

TEST(XmlHandlerStack, OnlyAKeptParseCanBeSuspended) {
  std::string log;
  Recorder r(&log);
  r.suspendAt = "b";
  r.suspendRoot = &r;
  XmlParseOutcome o = Parse("<a><b/><c/></a>", &r);
  EXPECT_EQ(r.suspended, 0);
  EXPECT_EQ(o.finished, 1);
  EXPECT_EQ(log, "S:a@0,0 S:b@0,0 S:c@0,0 ");
  EXPECT_EQ(XmlSuspendParse(nullptr), 0);
  // A handler destroyed while it holds a suspended parse frees it.
  auto* held = new Recorder(&log);
  held->suspendAt = "b";
  held->suspendRoot = held;
  Parse("<a><b/><c/></a>", held, 0, 0, 1);
  EXPECT_EQ(XmlParseIsSuspended(held), 1);
  delete held;
}
