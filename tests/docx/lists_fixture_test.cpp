// Pages with lists and notes drawn by the front end against fixtures that
// were looked at: a corpus page whose table cells hold two footnote
// references with the notes at the page's foot, and a built page of
// numbered and bulleted items with a footnote.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "docx_fixture.h"
#include "support/corpus_file.h"
#include "support/rendered_fixture.h"

namespace {

// Compares drawn pages with stored PNG files. Each test hands ExpectRenderedPage a package path, a
// page number counted from 1 and a picture from this folder; one package comes from the corpus,
// the other is put together with DocxBuilder and written to disk first. The folder name ends in a
// slash because the tests append the bare file name to it.
const std::string kFixtures = std::string(PL_SOURCE_DIR) + "/tests/data/docx/";

TEST(DocxListFixtures, FootnotesOfTableCellsAtThePageFoot) {
  PL_CORPUS_FILE_OR_SKIP(path, "docx/formatcorpus__fully-featured-pdf__PDF-Sample-Document-Fully-Featured-Layout.docx");
  ExpectRenderedPage(path, 3, kFixtures + "footnotes_in_cells.png", 3000);
}

TEST(DocxListFixtures, NumberedAndBulletedItemsWithAFootnote) {
  // Instance 1 uses definition 0 and instance 2 the bullets of definition 1. The second level's
  // text holds the parent's number and its own letter, which gives 1.a) and 1.b). A left indent of
  // 720 with 360 hanging puts the label at 360 twips and the text at 720.
  std::string numbering =
      "<w:abstractNum w:abstractNumId=\"0\">"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
      "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%1.%2)\"/>"
      "<w:pPr><w:ind w:left=\"1440\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
      "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
      "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>";
  auto item = [](int ilvl, int numId, const std::string& text) {
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
           std::to_string(numId) + "\"/></w:numPr></w:pPr><w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr><w:t>" + text +
           "</w:t></w:r></w:p>";
  };
  // The preserved space keeps the note's text apart from its raised number.
  std::string notes = std::string("<?xml version=\"1.0\"?><w:footnotes ") + DocxBuilder::kNs +
                      "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
                      "</w:footnote><w:footnote w:id=\"1\"><w:p><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/>"
                      "</w:rPr><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> The note at the foot of "
                      "the page.</w:t></w:r></w:p></w:footnote></w:footnotes>";
  DocxBuilder b;
  b.Numbering(numbering);
  b.Part("footnotes", "footnotes.xml", notes);
  // The expected labels are 1., 1.a), 1.b), 2. and 3., then two bullets. The reference's id 1 has
  // to match the w:id of the note above.
  b.Body(Para("Steps to follow:") + item(0, 1, "Open the box") + item(1, 1, "Lift the lid") +
         item(1, 1, "Take the parts out") + item(0, 1, "Read the sheet") + item(0, 1, "Put it together") +
         Para("Things to keep:") + item(0, 2, "The receipt") + item(0, 2, "The spare screws") +
         "<w:p><w:r><w:rPr><w:sz w:val=\"28\"/></w:rPr><w:t>A sentence with a note.</w:t></w:r><w:r><w:rPr>"
         "<w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"1\"/></w:r></w:p>" +
         SectPr());
  ExpectRenderedPage(b.WriteFile("lists_and_note.docx"), 1, kFixtures + "lists_and_note.png", 2000);
}

}  // namespace
