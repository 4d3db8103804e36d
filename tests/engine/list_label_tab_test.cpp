// The tab that ends a .docx list label: the item's text starts at the
// paragraph's hanging indent (where LibreOffice puts it), not at the next
// default stop; a stop of the paragraph before the indent still comes first,
// a label wider than the hang goes on to the next stop, and a level whose
// label ends with a space or nothing has no tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converted_first_page.h"
#include "docx/handlers/docx_handlers.h"
#include "richtext/engine/docx_loader.h"
#include "pagemodel/records/text_block.h"
#include "support/docx_builder.h"

namespace {

constexpr int32_t kLeftMargin = 1440;
constexpr int32_t kDefaultStop = 360;
// Not positions: the text is at a default stop past the indent, or in the
// label's block (no block of its own).
constexpr int32_t kNextDefaultStop = -1;
constexpr int32_t kWithTheLabel = -2;
constexpr int32_t kNotConverted = -3;

struct Reader {
  Reader() { DocxInstallReader(); }
  ~Reader() { DocxSetReader(nullptr); }
};

std::string Numbering(const std::string& text, const std::string& suffix) {
  return "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
         "<w:numFmt w:val=\"decimal\"/>" + suffix + "<w:lvlText w:val=\"" + text +
         "\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
}

// The x of the first text block that starts with 'T', the item's text.
int32_t ItemTextX(const std::string& name, const std::string& numbering, const std::string& tabs) {
  DocxBuilder b;
  b.Numbering(numbering);
  b.Body("<w:p><w:pPr>" + tabs +
         "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
         "<w:r><w:t>Text</w:t></w:r></w:p>"
         "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
         "w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>");
  Reader reader;
  ConvertedFirstPage page(b.WriteFile(name));
  if (!page.converted) return kNotConverted;
  for (const PageRecord* r : page.texts) {
    if (r->Tag() != kTagTextBlock) continue;
    auto* block = static_cast<const TextBlockRecord*>(r);
    if (block->runs.Count() == 0 || !block->runs[0] || block->runs[0]->chars.Count() == 0) continue;
    if (block->runs[0]->chars[0] == u'T') return block->x - kLeftMargin;
  }
  return kWithTheLabel;
}

TEST(ListLabelTabs, TheItemTextStartsAtTheHangingIndent) {
  struct Case {
    const char* what;
    std::string text, suffix, tabs;
    int32_t x;  // from the left margin
  };
  const std::vector<Case> cases = {
      {"a number and its tab", "%1.", "", "", 720},
      {"a tab the level names", "%1.", "<w:suff w:val=\"tab\"/>", "", 720},
      {"a stop after the indent", "%1.", "", "<w:tabs><w:tab w:val=\"left\" w:pos=\"1800\"/></w:tabs>", 720},
      {"a stop before the indent comes first", "%1.", "",
       "<w:tabs><w:tab w:val=\"left\" w:pos=\"600\"/></w:tabs>", 600},
      {"a label past the indent goes to the next default stop", "Chapter %1:", "", "", kNextDefaultStop},
      {"a space ends the label", "%1.", "<w:suff w:val=\"space\"/>", "", kWithTheLabel},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const int32_t x = ItemTextX("list_tab.docx", Numbering(k.text, k.suffix), k.tabs);
    if (k.x == kNextDefaultStop) {
      EXPECT_GT(x, 720);
      EXPECT_EQ(x % kDefaultStop, 0) << x;
    } else {
      EXPECT_EQ(x, k.x);
    }
  }
}

}  // namespace
