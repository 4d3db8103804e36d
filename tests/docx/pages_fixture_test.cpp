// Pages drawn by the front end against fixtures that were looked at: a
// corpus page with a table grid, shaded cells, a header and a footer, and a
// built landscape page of two columns with its header and footer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "docx_fixture.h"
#include "support/corpus_file.h"
#include "support/rendered_fixture.h"

namespace {

const std::string kFixtures = std::string(PL_SOURCE_DIR) + "/tests/data/docx/";

TEST(DocxPageFixtures, ATableGridWithShadingBetweenHeaderAndFooter) {
  PL_CORPUS_FILE_OR_SKIP(path, "docx/formatcorpus__fully-featured-pdf__PDF-Sample-Document-Fully-Featured-Layout.docx");
  ExpectRenderedPage(path, 1, kFixtures + "table_header_footer.png", 8000);
}

TEST(DocxPageFixtures, ALandscapePageOfTwoColumns) {
  std::string header = std::string("<?xml version=\"1.0\"?><w:hdr ") + DocxBuilder::kNs + ">" +
                       Para("Landscape header") + "</w:hdr>";
  std::string footer = std::string("<?xml version=\"1.0\"?><w:ftr ") + DocxBuilder::kNs +
                       "><w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>Footer on the right</w:t></w:r></w:p>"
                       "</w:ftr>";
  std::string body;
  for (int i = 1; i <= 28; i++)
    body += "<w:p><w:r><w:rPr><w:sz w:val=\"24\"/></w:rPr><w:t>Paragraph " + std::to_string(i) +
            " of the columns, long enough to wrap over a second line of its column.</w:t></w:r></w:p>";
  DocxBuilder b;
  b.Part("header", "header1.xml", header, "rIdH");
  b.Part("footer", "footer1.xml", footer, "rIdF");
  b.Body(body +
         "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/><w:footerReference w:type=\"default\" "
         "r:id=\"rIdF\"/><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/><w:pgMar w:top=\"1440\" "
         "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\"/>"
         "<w:cols w:num=\"2\" w:space=\"720\"/></w:sectPr>");
  ExpectRenderedPage(b.WriteFile("landscape_columns.docx"), 1, kFixtures + "landscape_columns.png", 3000);
}

}  // namespace
