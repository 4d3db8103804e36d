// Where a line break inside a group of cells goes: a link's text breaks
// before the link, or wraps at the line's end when the link starts the line.
#include <gtest/gtest.h>

#include "richtext/format/char_format.h"
#include "richtext/layout/line_breaking.h"
#include "support/doc_tree_builder.h"

namespace {

// "ab " followed by a link: its start marker, ten text cells and its end.
struct LinkLine {
  DocTreeBuilder b{4};
  DocNode* node = nullptr;
  static constexpr int32_t kLinkStart = 3, kLinkEnd = 14;

  explicit LinkLine(bool textBefore) {
    DocPage* page = b.AddPage();
    DocFrame* col = DocTreeBuilder::Column(page, 0);
    node = DocTreeBuilder::AddText(col, u"ab abcdefghijkl")[0];
    auto format = [&](uint8_t sub) {
      CharFormat cf;
      CharFormatInit(&cf);
      cf.kind = kCellSpecial;
      cf.subKind = sub;
      return b.engine->charFormats.Intern(&cf);
    };
    node->CellAt(kLinkStart)->format = format(kGroupStart | kGroupInner);
    for (int32_t i = kLinkStart + 1; i < kLinkEnd; i++) node->CellAt(i)->format = format(kGroupText | kGroupInner);
    node->CellAt(kLinkEnd)->format = format(kGroupEnd);
    if (!textBefore)
      for (int32_t i = 0; i < kLinkStart; i++) node->CellAt(i)->format = format(kGroupText | kGroupInner);
  }
};

TEST(GroupBreak, ABreakInsideALinkMovesBeforeTheLink) {
  LinkLine line(true);
  EXPECT_EQ(GroupSafeBreak(line.node, 8), LinkLine::kLinkStart);
  EXPECT_EQ(GroupSafeBreak(line.node, 2), 2);  // plain text: unchanged
}

TEST(GroupBreak, ALinkThatStartsTheLineWrapsAtTheLinesEnd) {
  LinkLine line(false);
  EXPECT_EQ(GroupSafeBreak(line.node, 8), 8);
}

}  // namespace
