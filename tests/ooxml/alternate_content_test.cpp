// Alternate content through the handler stack: which branch a handler gets,
// as children of the element that holds it, and what bad input gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ooxml/xml/xml_handler.h"
#include "runtime/memory/heap.h"

namespace {

constexpr const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr const char* kA14 = "http://schemas.microsoft.com/office/drawing/2010/main";

// Logs starts (with state A) and ends; understands the 2010 drawing
// namespace when asked to. Every start bumps state A for the children.
class Log : public XmlElementHandler {
 public:
  explicit Log(bool drawing2010) : drawing2010_(drawing2010) {}
  int StartElement(XmlHandlerContext* c) override {
    text += std::string("S:") + c->element.name + "@" + std::to_string(c->stateA) + " ";
    c->stateA++;
    return 1;
  }
  int EndElement(XmlHandlerContext* c) override {
    text += std::string("E:") + c->element.name + "[" + c->element.text + "] ";
    return 1;
  }
  bool UnderstandsNamespace(XmlNamespace ns) const override {
    return drawing2010_ && ns == XmlNamespace::kDrawing2010;
  }
  std::string text;

 private:
  bool drawing2010_;
};

std::string Parse(const std::string& body, bool drawing2010, const std::string& rootDeclarations = "") {
  const std::string xml = std::string("<r xmlns:mc=\"") + kMc + "\" xmlns:a14=\"" + kA14 +
                          "\" xmlns:wps=\"urn:other\"" + rootDeclarations + "><p>" + body + "</p></r>";
  auto* block = static_cast<uint8_t*>(MemAlloc(xml.size() + 1));
  std::memcpy(block, xml.data(), xml.size());
  Log log(drawing2010);
  XmlParseOutcome o;
  EXPECT_EQ(XmlParseBlock(block, uint32_t(xml.size()), "part.xml", XmlParseRoot{&log, 0, 0}, 0, &o), 1);
  EXPECT_EQ(o.finished, 1) << body;
  // The root and its paragraph are left out: only what p's children gave.
  const std::string head = "S:r@0 S:p@1 ";
  EXPECT_EQ(log.text.compare(0, head.size(), head), 0) << log.text;
  return log.text.substr(head.size());
}

std::string Alternates(const std::string& inside, const std::string& attributes = "") {
  return "<mc:AlternateContent" + attributes + ">" + inside + "</mc:AlternateContent>";
}
std::string Choice(const std::string& required, const std::string& inside) {
  return "<mc:Choice Requires=\"" + required + "\">" + inside + "</mc:Choice>";
}
std::string Fallback(const std::string& inside) { return "<mc:Fallback>" + inside + "</mc:Fallback>"; }

}  // namespace

// The branch read arrives as p's own children would: with p's state (2)
// and their end calls; the mc elements get no call.
TEST(AlternateContent, TheHandlerGetsOneBranchAsItsOwnChildren) {
  const std::string pair = Alternates(Choice("a14", "<new>n</new>") + Fallback("<old>o</old>"));
  struct Case {
    std::string body;
    bool drawing2010;
    std::string seen;
  } cases[] = {
      {pair, true, "S:new@2 E:new[n] "},
      {pair, false, "S:old@2 E:old[o] "},
      // Every namespace the choice requires must be understood.
      {Alternates(Choice("a14 wps", "<new/>") + Fallback("<old/>")), true, "S:old@2 "},
      // A prefix no declaration binds names nothing the handler knows.
      {Alternates(Choice("x99", "<new/>") + Fallback("<old/>")), true, "S:old@2 "},
      // The first choice understood wins; no later branch is read.
      {Alternates(Choice("wps", "<a/>") + Choice("a14", "<b/>") + Choice("a14", "<c/>") + Fallback("<d/>")), true,
       "S:b@2 "},
      // Without a fallback, a choice not understood gives nothing.
      {Alternates(Choice("wps", "<a/>")), true, ""},
      {Alternates(""), true, ""},
      // A choice with no requirement is never taken.
      {Alternates("<mc:Choice><a/></mc:Choice>" + Fallback("<old/>")), true, "S:old@2 "},
      {Alternates("<mc:Choice Requires=\" \"><a/></mc:Choice>" + Fallback("<old/>")), true, "S:old@2 "},
      // A fallback written first is the branch; the choice after it is not.
      {Alternates(Fallback("<old/>") + Choice("a14", "<new/>")), true, "S:old@2 "},
      // Alternate content directly inside alternate content, other
      // elements there, and branches outside it are passed over.
      {Alternates(Alternates(Fallback("<inner/>")) + "<stray/>" + Fallback("<old/>")), false, "S:old@2 "},
      {"<a/>" + Choice("a14", "<x/>") + Fallback("<y/>") + "<b/>", true, "S:a@2 S:b@2 "},
      // Alternate content inside a branch is read by the same rule.
      {Alternates(Fallback("<g>" + Alternates(Choice("a14", "<in/>") + Fallback("<out/>")) + "</g>")), true,
       "S:g@2 S:in@3 "},
      // Around other elements the rest of p's children stay in order.
      {"<a/>" + pair + "<b>t</b>", false, "S:a@2 S:old@2 E:old[o] S:b@2 E:b[t] "},
  };
  for (const Case& k : cases) EXPECT_EQ(Parse(k.body, k.drawing2010), k.seen) << k.body;
}

// The compatibility namespace is recognised by its URI whatever the prefix,
// also when declared on the element itself; the conventional prefix
// without any declaration still means it, and bound elsewhere it does not.
TEST(AlternateContent, TheCompatibilityNamespaceIsKnownByItsUri) {
  const std::string other = std::string("<x:AlternateContent xmlns:x=\"") + kMc +
                            "\"><x:Choice xmlns:d=\"" + kA14 + "\" Requires=\"d\"><new/></x:Choice>"
                            "<x:Fallback><old/></x:Fallback></x:AlternateContent>";
  EXPECT_EQ(Parse(other, true), "S:new@2 ");
  EXPECT_EQ(Parse(other, false), "S:old@2 ");
  // A declaration ends with its element: the prefix d is unbound after it.
  EXPECT_EQ(Parse(other + Alternates(Choice("d", "<again/>") + Fallback("<old2/>")), true), "S:new@2 S:old2@2 ");
  // Bound to another namespace, mc names ordinary elements.
  EXPECT_EQ(Parse("<mc:Choice xmlns:mc=\"urn:else\" Requires=\"a14\"><c/></mc:Choice>", true),
            "S:mc:Choice@2 S:c@3 ");
  const std::string bare = "<q><mc:AlternateContent><mc:Choice Requires=\"a14\"><new/></mc:Choice>"
                           "<mc:Fallback><old/></mc:Fallback></mc:AlternateContent></q>";
  auto* block = static_cast<uint8_t*>(MemAlloc(bare.size() + 1));
  std::memcpy(block, bare.data(), bare.size());
  Log log(true);
  ASSERT_EQ(XmlParseBlock(block, uint32_t(bare.size()), "part.xml", XmlParseRoot{&log, 0, 0}, 0), 1);
  // a14 is bound nowhere in this part: the fallback.
  EXPECT_EQ(log.text, "S:q@0 S:old@1 ");
}
