// Note settings and labels, the notes block of the engine, items set from
// reader texts, and page separator records.
#include <gtest/gtest.h>

#include <string>

#include "richtext/draw/frame_elements.h"
#include "richtext/list/list_label.h"
#include "richtext/notes/note_items.h"
#include "richtext/notes/note_settings.h"
#include "richtext/notes/page_separator.h"
#include "support/doc_tree_builder.h"

namespace {

std::u16string Label(const NoteSettings& s, int32_t number, int32_t capacity = kNoteLabelUnits,
                     int split = 0) {
  std::u16string out(size_t(capacity > 0 ? capacity : 1), u'#');
  int32_t n = s.Label(number, reinterpret_cast<uint16_t*>(out.data()), capacity, split);
  if (capacity < 1) return n == 0 ? u"" : u"?";
  EXPECT_EQ(out[size_t(n)], 0);  // terminated right after what was written
  return out.substr(0, size_t(n));
}

TEST(NoteSettings, ResetLabelsAndSeparator) {
  DocTreeBuilder b;
  NotesBlock& notes = b.engine->notes;
  EXPECT_EQ(Label(notes.footnotes, notes.footnotes.ShownNumber(1, 0)), u"1)");
  EXPECT_EQ(Label(notes.endnotes, notes.endnotes.ShownNumber(1, 0)), u"1>");
  EXPECT_EQ(notes.footnotes.sepLength, 2835);
  EXPECT_EQ(notes.footnotes.sepMetric, 57);
  EXPECT_EQ(notes.footnotes.startNumber, 1);

  // Settings from a document, then a reset for the next one: the prefix is
  // kept, numbers and suffixes come back.
  StrAssignCString(&notes.footnotes.prefix, "n");
  StrAssignCString(&notes.endnotes.suffix, "]");
  notes.footnotes.startNumber = 5;
  notes.footnotes.numberKind = kLabelLowerRoman;
  notes.footnotes.separator->SetPoints(1, 2, 3, 4);
  EXPECT_EQ(Label(notes.footnotes, notes.footnotes.ShownNumber(2, 0)), u"nvi)");
  b.engine->Reset();
  EXPECT_EQ(Label(notes.footnotes, notes.footnotes.ShownNumber(1, 0)), u"n1)");
  EXPECT_EQ(Label(notes.endnotes, 1), u"1>");
  EXPECT_EQ(notes.footnotes.separator->end.x, 0);

  // Per-page numbering takes the page's number when one is known.
  notes.footnotes.restartPerPage = 1;
  EXPECT_EQ(notes.footnotes.ShownNumber(7, 3), 3);
  EXPECT_EQ(notes.footnotes.ShownNumber(7, 0), 7);
}

TEST(NoteSettings, LabelsStayInsideTheirBuffer) {
  DocTreeBuilder b;
  NoteSettings& s = b.engine->notes.footnotes;
  // A prefix of 300 characters from a document: the label is cut at the
  // buffer's 29 units and terminated; nothing past it is written.
  std::string longPrefix(300, 'p');
  StrAssignCString(&s.prefix, longPrefix.c_str());
  EXPECT_EQ(Label(s, 12), std::u16string(29, u'p'));
  StrAssignCString(&s.prefix, "");
  StrAssignCString(&s.suffix, std::string(300, 's').c_str());
  EXPECT_EQ(Label(s, 12), u"12" + std::u16string(27, u's'));
  EXPECT_EQ(Label(s, 12, 1), u"");
  EXPECT_EQ(Label(s, 12, 0), u"");
  EXPECT_EQ(s.Label(12, nullptr, 30, 0), 0);

  // A Hangul number label split into bytes keeps both halves or neither.
  StrAssignCString(&s.suffix, "");
  s.numberKind = kLabelKoreanSyllable;
  uint16_t one[kListLabelCapacity + 1];
  ASSERT_EQ(ListLabelFormat(1, one, kLabelKoreanSyllable), 1);
  ASSERT_GT(one[0], 0xFF);
  EXPECT_EQ(Label(s, 1, 30, 1), (std::u16string{char16_t(one[0] >> 8), char16_t(one[0] & 0xFF)}));
  EXPECT_EQ(Label(s, 1, 30, 0), std::u16string(1, char16_t(one[0])));
  EXPECT_EQ(Label(s, 1, 2, 1), u"");
}

TEST(NoteItems, SetFromReaderTexts) {
  DocTreeBuilder b;
  struct Case {
    const char* target;
    int32_t kind;
  } cases[] = {{"http://example.org", kLinkHttp},
               {"mailto:someone@example.org", kLinkMailto},
               {"see mailto:x and http://y", kLinkHttp},
               {"file.doc#mark", kLinkOther},
               {"", kLinkOther}};
  for (const Case& c : cases) {
    EngineString t;
    StrFromCString(&t, c.target);
    EXPECT_EQ(NoteLinkKindForTarget(&t), c.kind) << c.target;
    StrRelease(&t);
  }

  DocNoteItem* link = static_cast<DocNoteItem*>(NoteItemCreate(kNoteKindItem));
  StrAssignCString(&link->label, kNoteLabelHyperlink);
  // Display "\xB0\xA1b": one KSC pair and one byte, two label codes.
  link->Set(kLinkMailto, 0, "\xB0\xA1" "b", "mailto:\xB0\xA1", kHyperlinkFrameBlank);
  EXPECT_EQ(StrLength(&link->displayText), 3);
  ASSERT_EQ(StrLength(&link->targetText), 8);
  EXPECT_EQ(StrCharAt(&link->targetText, 7), 0xAC00);  // CP949 B0A1 is U+AC00
  EXPECT_TRUE(StrEqualsCString(&link->frameText, "_blank"));
  ASSERT_EQ(link->labelCount, 2);
  EXPECT_EQ(link->labelCodes[0], 0xB0A1);
  EXPECT_EQ(link->labelCodes[1], 'b');
  EXPECT_EQ(link->labelCodes[2], 0);

  DocNoteItem fresh;
  fresh.CopyFrom(link);
  EXPECT_TRUE(StrEqual(&fresh.displayText, &link->displayText));
  EXPECT_TRUE(StrEqual(&fresh.targetText, &link->targetText));
  EXPECT_EQ(StrLength(&fresh.frameText), 0);
  EXPECT_EQ(fresh.labelCount, 2);
  EXPECT_TRUE(StrEqualsCString(&fresh.label, "HyperLink"));

  // A comment keeps its 16-bit text as it is; an empty display keeps the codes.
  const uint16_t text[] = {0xD55C, 'x'};
  link->Set(kLinkComment, 9, "", text, 2, nullptr);
  EXPECT_EQ(link->linkKind, kLinkComment);
  EXPECT_EQ(link->frameLink, 9);
  EXPECT_EQ(StrCharAt(&link->targetText, 0), 0xD55C);
  EXPECT_EQ(StrLength(&link->frameText), 0);
  EXPECT_EQ(link->labelCount, 2);
  b.engine->noteItems.Insert(link);
}

TEST(PageSeparator, OffsetsFromMargins) {
  PageSeparator sep;
  PageSeparatorInit(&sep);
  EXPECT_EQ(sep.sepOffset, 850);
  EXPECT_EQ(sep.sepLength, 2835);
  EXPECT_EQ(PageSeparatorSetOffset(&sep, 1134), 567);
  EXPECT_EQ(sep.sepOffset, 567);
  ASSERT_NE(sep.line, nullptr);
  EXPECT_EQ(sep.line->start.x, 0);
  PageSeparatorDestroy(&sep);
}

}  // namespace
