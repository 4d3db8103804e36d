// Long Word documents through the headless front end, on the engine's own
// 10 MB heap: every page shows, with every paragraph once and in order.
// The document tree takes some tens of kilobytes a page, so from about 130
// pages on the laid-out pages must leave the tree for the converted-document
// cache while the rest loads (the heap had run out at page 133 of 160).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "docx/handlers/docx_handlers.h"
#include "engine/convert/doc_cache.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/engine_stream.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/engine/page_release.h"
#include "richtext/tree/doc_page.h"
#include "runtime/state/engine_state.h"
#include "worddoc/loader/doc_loader.h"
#include "support/doc_writer.h"
#include "support/engine_heap_scope.h"
#include "support/docx_builder.h"
#include "support/large_docx.h"
#include "support/long_doc.h"
#include "support/render_front_end.h"

namespace {

// Paragraphs enough for about 150 pages: past the page the heap had run
// out at, and no more, so that the sanitizer suite stays quick.
constexpr uint32_t kParagraphs = 4500;

// The last "page N/M" line's M: the page count the front end reported.
int ReportedPageTotal(const std::string& out) {
  const size_t at = out.rfind("\npage ");
  const size_t slash = at == std::string::npos ? at : out.find('/', at);
  return slash == std::string::npos ? 0 : std::atoi(out.c_str() + slash + 1);
}

// Checks that "Paragraph 1" to "Paragraph count" each stand once, in order,
// at the start of a text line (a paragraph's first line).
void ExpectEveryParagraphOnceInOrder(const std::string& out, uint32_t count) {
  uint32_t expected = 1, misplaced = 0;
  size_t at = 0;
  for (size_t found = out.find("\nParagraph ", at); found != std::string::npos;
       found = out.find("\nParagraph ", at)) {
    const uint32_t n = uint32_t(std::strtoul(out.c_str() + found + 11, nullptr, 10));
    if (n != expected) misplaced++;
    expected = n + 1;
    at = found + 1;
  }
  EXPECT_EQ(misplaced, 0u);
  EXPECT_EQ(expected, count + 1);
}

std::string WriteDoc(const std::string& text, const std::string& name, const LongDocParts& parts = {}) {
  const std::string path = ::testing::TempDir() + "/" + name;
  EXPECT_TRUE(WriteLongDoc(path, text, parts));
  return path;
}

// Every page's text (what follows its "page N/M" line) holds its header
// and the footer's "Folio N of ".
void ExpectHeaderAndFooterOnEveryPage(const std::string& out, int total, const LongDocParts& parts) {
  int pages = 0, missing = 0;
  for (size_t at = out.find("page "); at != std::string::npos;) {
    if (at != 0 && out[at - 1] != '\n') {
      at = out.find("page ", at + 1);
      continue;
    }
    const int n = std::atoi(out.c_str() + at + 5);
    size_t next = out.find("\npage ", at + 1);
    const std::string text = out.substr(at, next == std::string::npos ? std::string::npos : next - at);
    const bool shown = text.find(parts.header) != std::string::npos &&
                       text.find(kLongDocFolio + std::to_string(n) + " of ") != std::string::npos;
    if (!shown) {
      missing++;
      ADD_FAILURE() << "page " << n << " lacks its header or footer:\n" << text.substr(0, 400);
      if (missing > 3) return;
    }
    pages++;
    at = next == std::string::npos ? next : next + 1;
  }
  EXPECT_EQ(pages, total);
}

std::string HeaderPart(const std::string& text) {
  return std::string("<?xml version=\"1.0\"?><w:hdr ") + DocxBuilder::kNs + "><w:p><w:r><w:t>" + text +
         "</w:t></w:r></w:p></w:hdr>";
}

// Footnotes numbered from 2 as their references name them.
std::string FootnotesPart(uint32_t count) {
  std::string xml = std::string("<?xml version=\"1.0\"?><w:footnotes ") + DocxBuilder::kNs +
                    "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                    "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/>"
                    "</w:r></w:p></w:footnote>";
  for (uint32_t id = 2; id < count + 2; id++)
    xml += "<w:footnote w:id=\"" + std::to_string(id) + "\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t>Note " +
           std::to_string(id) + "</w:t></w:r></w:p></w:footnote>";
  return xml + "</w:footnotes>";
}

// The numbered paragraphs with a small table after every `every`-th and a
// footnote reference in every 37th, in a section whose pages carry a
// header.
std::string TablesUnderAHeader(uint32_t count, uint32_t every) {
  std::string body;
  for (uint32_t i = 1; i <= count; i++) {
    body += "<w:p><w:r><w:t xml:space=\"preserve\">" + NumberedParagraphText(i) + "</w:t></w:r>";
    if (i % 37 == 0) body += "<w:r><w:footnoteReference w:id=\"" + std::to_string(i / 37 + 1) + "\"/></w:r>";
    body += "</w:p>";
    if (i % every == 0)
      body += "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r>"
              "<w:t>Cell " + std::to_string(i) + "a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Cell " +
              std::to_string(i) + "b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
  }
  return body +
         "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
         "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
         "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";
}

}  // namespace

TEST(LongDocument, EveryPageShowsWithEveryParagraphInOrder) {
  struct Case {
    const char* what;
    std::string path;
    LongDocParts parts = {};  // of a .doc: the headers checked on every page
  };
  DocxBuilder plain;
  plain.Body(NumberedParagraphsBody(kParagraphs));
  const std::string text = NumberedParagraphsText(kParagraphs);
  const LongDocParts headed = LongDocWith(kLongDocRunningHead);
  const Case cases[] = {
      {".docx of short paragraphs", plain.WriteFile("long-paragraphs.docx")},
      {".doc of short paragraphs", WriteDoc(text, "long-paragraphs.doc")},
      {".doc with a header and a footer on every page", WriteDoc(text, "long-headers.doc", headed), headed},
      {".doc with a drawn shape after every 20th paragraph", WriteDoc(text, "long-shapes.doc", LongDocWith({}, 20))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderOutcome o = RenderPages(c.path, "all");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(StatusLine(o.output), "status: 1 (ok)");
    const int total = ReportedPageTotal(o.output);
    EXPECT_GT(total, 130);
    EXPECT_EQ(PagesShown(o.output), total);
    EXPECT_EQ(o.output.find("not shown"), std::string::npos);
    ExpectEveryParagraphOnceInOrder(o.output, kParagraphs);
    if (!c.parts.header.empty()) ExpectHeaderAndFooterOnEveryPage(o.output, total, c.parts);
    std::remove(c.path.c_str());
  }
}

namespace {

// Settles pages as the cache does, at the same steps, but keeps every page
// in the tree.
void SettleInTree(DocEngine* engine) {
  if (g_DocCache && g_DocCache->handedDocument) DocEngineSettleLaidOutPages(engine, nullptr, nullptr);
}

// Every page of the document as the converted-document cache draws it,
// written as the page cache writes pages, after loading it as the viewer's
// idle ticks do. With keepPages clear no page leaves the tree (the heap
// given is large enough for the whole tree); keptPages counts those that
// left it.
std::vector<std::string> PagesAsWritten(const std::string& path, bool keepPages, int32_t* keptPages,
                                        uint32_t* keptBytes) {
  std::vector<std::string> out;
  auto* cache = static_cast<DocCache*>(MemAlloc(sizeof(DocCache)));
  DocCacheInit(cache);
  g_DocCache = cache;
  PageModelDocument* document = nullptr;
  auto draw = [&](int32_t n) {
    ConvertRequest request{};
    request.document = document;
    request.status = 1;
    if (!DocCacheConvertPage(cache, n, &request) || !request.page) return std::string();
    document = request.document;
    uint32_t size = 0;
    request.page->AddSize(&size);
    MemStream stream(nullptr, size + 1024);
    const uint32_t length = PageWrite(request.page, &stream);
    delete request.page;
    return std::string(reinterpret_cast<const char*>(stream.BlockPointer()), length);
  };
  if (DocCachePrepare(cache) && DocCacheSetPath(cache, path.c_str())) {
    if (!keepPages) cache->engine->afterLoadStep = SettleInTree;
    if (DocCacheOpen(cache) && !draw(1).empty()) {
      for (int ticks = 0; ticks < 100000 && !DocCacheIsFullyLoaded(cache); ticks++)
        DocCacheLoadMore(cache, document, cache->engine->pages->PageCount() + 1);
      for (int32_t p = 1; p <= cache->engine->pages->PageCount(); p++) out.push_back(draw(p));
      *keptPages = 0;
      for (int32_t p = 1; p <= cache->engine->pages->PageCount(); p++) *keptPages += DocCacheHoldsPage(cache, p);
      *keptBytes = cache->keptPages.keptBytes;
    }
  }
  DocCacheRelease();
  delete document;
  return out;
}

}  // namespace

// A page that left the tree reads back as the tree drew it: the same
// records byte for byte, for every page of the document: a .docx with a
// header, footnotes and tables, and a .doc with a header, a numbered footer
// and drawn shapes (a word in every other one).
TEST(LongDocument, KeptPagesReadBackAsTheTreeDrawsThem) {
  EngineHeapScope heap(96 << 20);
  DocxInstallReader();
  DocInstallLoader();
  g_EngineStatus = 1;
  DocxBuilder b;
  b.Body(TablesUnderAHeader(1500, 100))
      .Part("header", "header1.xml", HeaderPart("Running head"), "rIdH")
      .Part("footnotes", "footnotes.xml", FootnotesPart(1500 / 37), "rIdN");
  constexpr uint32_t kShapeEvery = 20;
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {".docx with a header, footnotes and tables", b.WriteFile("kept-pages.docx")},
      {".doc with a header, a footer and shapes",
       WriteDoc(NumberedParagraphsText(1500), "kept-pages.doc",
                LongDocWith(kLongDocRunningHead, kShapeEvery))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t kept = 0, none = 0;
    uint32_t keptBytes = 0, noBytes = 0;
    const std::vector<std::string> fromKept = PagesAsWritten(c.path, true, &kept, &keptBytes);
    const std::vector<std::string> tree = PagesAsWritten(c.path, false, &none, &noBytes);
    ASSERT_GT(tree.size(), 30u);
    EXPECT_EQ(none, 0);
    // All but the pages of the last steps, which the loader read to the end
    // (pages of tables among them).
    EXPECT_GE(kept, int32_t(tree.size()) - 6);
    // A kept page of text costs a few kilobytes, the tree's some tens.
    EXPECT_EQ(noBytes, 0u);
    EXPECT_LT(keptBytes, uint32_t(kept) * 4096u);
    ASSERT_EQ(fromKept.size(), tree.size());
    for (size_t p = 0; p < tree.size(); p++) {
      EXPECT_FALSE(tree[p].empty()) << "page " << p + 1;
      EXPECT_TRUE(fromKept[p] == tree[p]) << "page " << p + 1;
    }
    std::remove(c.path.c_str());
  }
}
