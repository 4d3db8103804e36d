// Finding note references and note texts, and footnote numbers per page.
#include <gtest/gtest.h>

#include "richtext/edit/doc_view.h"
#include "support/doc_tree_builder.h"

namespace {

// Appends a footnote (subKind 1) or endnote (4) reference cell to node.
void AddRef(DocNode* node, uint8_t subKind, uint16_t value) {
  DocCell cell;
  DocCellMake(&cell, value, 0, kCellNote, subKind);
  DocCellArrayAppend(node->cells, &cell);
  // The flag has to go with the cell: the search skips nodes without the flag for the wanted kind,
  // even if they hold a matching cell.
  node->flags |= subKind == 1 ? kNodeHoldsFootnoteRef : kNodeHoldsEndnoteRef;
}

TEST(NoteRefs, FindReferencesAndTexts) {
  DocTreeBuilder b;
  DocView& view = b.engine->view;
  DocNode* node = nullptr;
  // The odd start value shows that a failed search still writes the index, setting it to 0.
  int32_t index = 7;
  EXPECT_EQ(view.FindNoteRef(1, 1, &node, &index), 0);  // no nodes at all
  EXPECT_EQ(index, 0);

  DocPage* p1 = b.AddPage();
  DocPage* p2 = b.AddPage();
  auto body = DocTreeBuilder::AddText(DocTreeBuilder::Column(p1, 0), u"ab\ncd\n");
  auto later = DocTreeBuilder::AddText(DocTreeBuilder::Column(p2, 0), u"ef\n");
  AddRef(body[0], 1, 1);
  AddRef(body[1], 4, 1);
  AddRef(later[0], 1, 2);
  // A reference cell whose node flag is missing is not looked at.
  DocCell stray;
  DocCellMake(&stray, 3, 0, kCellNote, 1);
  DocCellArrayAppend(body[1]->cells, &stray);

  // The first argument picks what is searched: 1 footnote references, 2 footnote texts, 4 endnote
  // references, 8 endnote texts.
  EXPECT_EQ(view.FindNoteRef(1, 2, &node, &index), 1);
  EXPECT_EQ(node, later[0]);
  // "ef" and its line end fill cells 0 to 2, so the appended reference is cell 3.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(view.FindNoteRef(4, 1, &node, &index), 1);
  EXPECT_EQ(node, body[1]);
  EXPECT_EQ(view.FindNoteRef(1, 3, &node, &index), 0);
  // 3 is no search kind of its own, nor does it combine 1 and 2: footnote 1 exists, yet nothing is
  // found.
  EXPECT_EQ(view.FindNoteRef(3, 1, &node, &index), 0);

  // Footnote texts in the note areas, endnote texts at the end.
  DocFrame* area = DocTreeBuilder::AddMarginFrame(p2, kFrameNoteArea);
  auto texts = DocTreeBuilder::AddText(area, u"n1\nn2\n");
  texts[0]->noteNumber = 1;
  texts[1]->noteNumber = 2;
  EXPECT_EQ(view.FindNoteRef(2, 2, &node, &index), 1);
  EXPECT_EQ(node, texts[1]);
  EXPECT_EQ(index, 0);
  auto ends = DocTreeBuilder::AddText(DocTreeBuilder::Column(p2, 0), u"e1\ne2\n");
  // These numbers repeat those of the footnote texts, so only the search kind and where the node
  // stands tell them apart.
  ends[0]->noteNumber = 1;
  ends[1]->noteNumber = 2;
  EXPECT_EQ(view.FindNoteRef(8, 1, &node, &index), 1);
  EXPECT_EQ(node, ends[0]);
  EXPECT_EQ(view.FindNoteRef(8, 5, &node, &index), 0);
}

TEST(NoteRefs, FootnoteNumbersRestartOnEveryPage) {
  DocTreeBuilder b;
  DocView& view = b.engine->view;
  EXPECT_EQ(view.FootnoteNumberOnPage(1), 1);
  DocPage* p1 = b.AddPage();
  DocPage* p2 = b.AddPage();
  auto first = DocTreeBuilder::AddText(DocTreeBuilder::Column(p1, 0), u"a\nb\n");
  auto second = DocTreeBuilder::AddText(DocTreeBuilder::Column(p2, 0), u"c\n");
  AddRef(first[0], 1, 1);
  AddRef(first[1], 1, 2);
  AddRef(first[1], 1, 3);
  AddRef(second[0], 1, 4);
  NoteSettings& s = b.engine->notes.footnotes;
  s.restartPerPage = 1;
  EXPECT_EQ(view.FootnoteNumberOnPage(1), 1);
  // The count runs over all references on the page, including two in one node. Footnote 4 is the
  // first on page 2, so it counts as 1.
  EXPECT_EQ(view.FootnoteNumberOnPage(3), 3);
  EXPECT_EQ(view.FootnoteNumberOnPage(4), 1);
  EXPECT_EQ(s.ShownNumber(4, view.FootnoteNumberOnPage(4)), 1);
  s.restartPerPage = 0;
  EXPECT_EQ(s.ShownNumber(4, view.FootnoteNumberOnPage(4)), 4);
}

}  // namespace
