// Note items: the list ordered by id, items by kind, and the comment a frame belongs to.
#include <gtest/gtest.h>

#include "richtext/notes/note_items.h"
#include "support/doc_tree_builder.h"

namespace {

// Append keeps the id set here, while Insert assigns one itself; this lets the test build a list
// with gaps.
DocNoteBase* WithId(int32_t kind, int32_t id) {
  DocNoteBase* item = NoteItemCreate(kind);
  item->noteId = id;
  return item;
}

TEST(NoteItems, InsertGivesPositionsAsIds) {
  DocTreeBuilder b;
  NoteItemList& list = b.engine->noteItems;
  // A new list already holds a base item at position 0, so the first inserted item gets id 1.
  ASSERT_EQ(list.Size(), 1);
  EXPECT_EQ(list.At(0)->noteKind, kNoteKindBase);
  EXPECT_EQ(list.Insert(NoteItemCreate(kNoteKindItem)), 1);
  EXPECT_EQ(list.Insert(NoteItemCreate(kNoteKindItem)), 2);
  EXPECT_EQ(list.MaxId(), 2);

  list.Reset();
  list.Append(WithId(kNoteKindBase, 1));
  list.Append(WithId(kNoteKindBase, 5));
  list.Append(WithId(kNoteKindBase, 6));
  DocNoteBase* placed = NoteItemCreate(kNoteKindItem);
  // Insert fills the first gap: position 2 holds id 5, so the new item goes there with id 2 and 5
  // moves to position 3. The next insert takes 3, which leaves 4 unused and puts 6 at position 5.
  EXPECT_EQ(list.Insert(placed), 2);
  EXPECT_EQ(placed->noteId, 2);
  EXPECT_EQ(list.At(3)->noteId, 5);
  EXPECT_EQ(list.Insert(NoteItemCreate(kNoteKindItem)), 3);
  EXPECT_EQ(list.FindById(6), list.At(5));
  EXPECT_EQ(list.FindById(4), nullptr);
  list.Reset();
  EXPECT_EQ(list.Size(), 1);
  EXPECT_EQ(list.Insert(nullptr), -1);
}

TEST(NoteItems, CreateAndCloneByKind) {
  // An unknown kind yields a base item, not null, so the casts below are valid only because they
  // ask for the matching kind.
  DocNoteBase* unknown = NoteItemCreate('x');
  EXPECT_EQ(unknown->noteKind, kNoteKindBase);
  delete unknown;
  DocNoteItem* link = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
  link->linkKind = 2;
  StrAssignCString(&link->displayText, "site");
  StrAssignCString(&link->targetText, "http://example.org");
  StrAssignCString(&link->frameText, "_blank");
  DocNoteItem* copy = static_cast<DocNoteItem*>(NoteItemClone(link));
  EXPECT_EQ(copy->linkKind, 2);
  EXPECT_TRUE(StrEqualsCString(&copy->targetText, "http://example.org"));
  EXPECT_EQ(StrLength(&copy->frameText), 0);  // the frame text is not copied
  delete copy;
  delete link;
  DocNoteTag* tag = static_cast<DocNoteTag*>(NoteItemCreate(kNoteKindTag));
  tag->tagValue = 7;
  DocNoteTag other;
  other.CopyFrom(tag);
  EXPECT_EQ(other.tagValue, 7);
  delete tag;
}

TEST(NoteItems, FrameMemoNumber) {
  DocTreeBuilder b;
  DocPage* page = b.AddPage();
  DocFrame* frame = DocFrameNew(kFrameTextBox);
  b.engine->anchoredFrames->Append(frame);
  DocNoteItem* memo = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
  memo->linkKind = kLinkComment;
  memo->frameLink = frame->id;
  int32_t id = b.engine->noteItems.Insert(memo);
  EXPECT_EQ(frame->MemoNumber(), 0);  // the frame is not marked as commented
  frame->flags |= kFrameMemo;
  EXPECT_EQ(frame->MemoNumber(), 0);  // no page, no engine
  frame->SetPage(page, 0);
  EXPECT_EQ(frame->MemoNumber(), id);
  // The list holds this same object, so the edit takes effect there and no item names the frame. 0
  // can mean "no comment" because inserted ids start at 1.
  memo->frameLink = frame->id + 1;
  EXPECT_EQ(frame->MemoNumber(), 0);
}

}  // namespace
