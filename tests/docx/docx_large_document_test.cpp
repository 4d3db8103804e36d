// Large documents through the headless front end, on the engine's own heap
// (the test program's heap is the system's, so only the front end holds the
// reader to the engine's budget).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/docx_builder.h"
#include "support/render_front_end.h"

namespace {

// A document part of at least `bytes` bytes of short paragraphs.
std::string DocumentOfSize(size_t bytes, const std::string& name) {
  const std::string paragraph = "<w:p><w:r><w:t>Lorem ipsum dolor sit amet, consectetur adipiscing.</w:t></w:r></w:p>";
  std::string body;
  body.reserve(bytes + paragraph.size());
  while (body.size() < bytes) body += paragraph;
  DocxBuilder b;
  b.Body(body);
  return b.WriteFile(name);
}

}  // namespace

// The document part is inflated by pieces as the parse asks for them: a part
// larger than half the engine heap opens at page 1 (from 4.3 MB on it had
// been refused as out of memory, the part held whole in the heap).
TEST(DocxLargeDocument, APartLargerThanHalfTheHeapOpensAtPageOne) {
  const std::string path = DocumentOfSize(6000000, "large-document-part.docx");
  RenderOutcome o = RenderPages(path, "1");
  EXPECT_EQ(o.exitCode, 0) << o.output.substr(0, 2000);
  EXPECT_EQ(StatusLine(o.output), "status: 1 (ok)");
  EXPECT_EQ(PagesShown(o.output), 1);
  EXPECT_NE(o.output.find("Lorem ipsum dolor sit amet, consectetur adipiscing."), std::string::npos);
  std::remove(path.c_str());
}

// A document part of one paragraph never reaches a paragraph end to stop
// at: the text is read until the heap runs out, and the open says so (the
// first pass had parsed all of it first, 8 s for 200 MB in the release
// build).
TEST(DocxLargeDocument, OneParagraphLargerThanTheHeapEndsOutOfMemory) {
  const std::string run = "<w:r><w:t xml:space=\"preserve\">lorem ipsum dolor sit amet </w:t></w:r>";
  std::string body = "<w:p>";
  body.reserve(8000000 + run.size());
  while (body.size() < 8000000) body += run;
  body += "</w:p>";
  DocxBuilder b;
  b.Body(body);
  const std::string path = b.WriteFile("one-paragraph.docx");
  RenderOutcome o = RenderPages(path, "1");
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(StatusLine(o.output), "status: -1 (Out of memory, Document ended.)");
  std::remove(path.c_str());
}
