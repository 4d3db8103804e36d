// Marks of real .doc pages that come from their paragraph and character
// properties: highlight boxes, the rule of an empty bordered footer, a
// framed page number at the right, Symbol-face Greek and lowered text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/convert/doc_cache.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"
#include "richtext/engine/doc_engine_open.h"
#include "runtime/state/engine_state.h"
#include "worddoc/loader/doc_loader.h"
#include "support/corpus_file.h"
#include "support/engine_heap_scope.h"

namespace {

// Page n of a corpus .doc as the engine's drawer makes it; calls check with
// the page and its document.
template <class Check>
void WithPage(const char* name, int32_t n, Check check) {
  PL_CORPUS_FILE_OR_SKIP(path, std::string("doc/") + name);
  EngineHeapScope heap(64 << 20);
  Cp949RegisterAcpCodec();
  g_EngineStatus = 1;
  DocInstallLoader();
  ConvertRequest r{};
  r.password = "";
  r.status = 1;
  ASSERT_EQ(ConvertTextDocumentPage(path.c_str(), n, &r), 1);
  ASSERT_NE(r.page, nullptr);
  check(r.page, r.document);
  delete r.page;
  PageModelDocument* doc = r.document;
  DocCacheRelease();
  delete doc;
  DocEngineSetDocLoaderFactory(nullptr);
}

std::u16string BlockText(const TextBlockRecord* b) {
  std::u16string s;
  for (uint32_t i = 0; i < b->runs.Count(); i++)
    for (uint32_t k = 0; k < b->runs[i]->chars.Count(); k++) s += char16_t(b->runs[i]->chars[k]);
  return s;
}

const LineStyleRecord* StyleOf(PageModelDocument* doc, const BoxRecord* box) {
  return DocLineStyleAt(doc, box->lineStyleIndex);
}

}  // namespace

// Words highlighted yellow, dark green and red stand on filled boxes.
TEST(DocPageMarks, HighlightedWordsStandOnBoxesOfTheirColour) {
  WithPage("poi__document__Fuzzed.doc", 3, [](PageModelPage* page, PageModelDocument* doc) {
    int yellow = 0, green = 0, red = 0;
    for (PageRecord* rec : page->records) {
      if (rec->Tag() != kTagBox) continue;
      const LineStyleRecord* s = StyleOf(doc, static_cast<BoxRecord*>(rec));
      if (!s || s->lineColour != 0xFFFFFFFFu) continue;
      if (s->fillColour == 0x00FFFF) yellow++;
      if (s->fillColour == 0x008000) green++;
      if (s->fillColour == 0x0000FF) red++;
    }
    EXPECT_EQ(yellow, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(red, 1);
  });
}

// The footer is one empty paragraph with a top border: its rule is drawn
// across the text width near the page's foot.
TEST(DocPageMarks, AnEmptyBorderedFooterDrawsItsRule) {
  WithPage("poi__document__57603-seven_columns.doc", 1, [](PageModelPage* page, PageModelDocument*) {
    bool rule = false;
    for (PageRecord* rec : page->records) {
      if (rec->Tag() != kTagBox) continue;
      auto* box = static_cast<BoxRecord*>(rec);
      const bool wide = box->kind == kBoxLine ? box->extentX - box->x > 8000 : box->extentX > 8000;
      if (wide && box->y > int32_t(page->header.height) * 3 / 4) rule = true;
    }
    EXPECT_TRUE(rule);
  });
}

// The page number framed at the right of the footer ends at the right
// margin; text in the Symbol face reads as Greek; subscripts drop.
TEST(DocPageMarks, FramedPageNumberGreekAndSubscripts) {
  const char* name = "tika__test-documents__testMSEquation-govdocs-863534.doc";
  WithPage(name, 1, [](PageModelPage* page, PageModelDocument*) {
    const TextBlockRecord* number = nullptr;
    for (PageRecord* rec : page->records)
      if (rec->Tag() == kTagTextBlock && BlockText(static_cast<TextBlockRecord*>(rec)) == u"1")
        number = static_cast<TextBlockRecord*>(rec);
    ASSERT_NE(number, nullptr);
    EXPECT_GT(number->x, int32_t(page->header.width) * 3 / 4);  // 12240 wide, right margin 1267
  });
  WithPage(name, 3, [](PageModelPage* page, PageModelDocument*) {
    const TextBlockRecord* sigma = nullptr;
    const TextBlockRecord* after = nullptr;
    for (PageRecord* rec : page->records) {
      if (rec->Tag() != kTagTextBlock) continue;
      auto* b = static_cast<TextBlockRecord*>(rec);
      if (!sigma && BlockText(b).find(u"\u03C3") != std::u16string::npos) {
        sigma = b;
        continue;
      }
      if (sigma && !after) after = b;
    }
    ASSERT_NE(sigma, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_GT(after->y, sigma->y);  // its subscript stands lower
  });
}
