// Sections, lists and drawing records.
#include <gtest/gtest.h>

#include "worddoc/doc_fixture.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/list/doc_lists.h"
#include "worddoc/props/current_props.h"
#include "worddoc/section/doc_sections.h"
#include "support/doc_writer.h"

namespace {

TEST(DocSections, DefaultsPropertiesAndSelection) {
  DocWriter w;
  w.AddText("First\fSecond\r");
  // The starts hold one entry more than there are sections: "First\f" fills positions 0 to 5,
  // "Second\r" 6 to 12, and 13 only closes the last one.
  w.sectionStarts = {0, 6, 13};
  // Section 0 has no SEPX (defaults); section 1 sets landscape size, margins and two columns.
  std::vector<uint8_t> sepx = {0x1F, 0xB0, 0xE0, 0x3D, 0x20, 0xB0, 0xD0, 0x2F,  // width 15840, height 12240
                               0x21, 0xB0, 0x40, 0x06, 0x0B, 0x50, 0x01, 0x00,  // left 1600, two columns
                               0x00, 0x00};                                      // a trailing partial code
  w.sepx = {{}, sepx};
  OpenedDoc doc(w.Build());
  ASSERT_TRUE(doc.ok());
  DocFile* f = doc.file();
  ASSERT_EQ(f->sectionCount, 2);
  auto* first = static_cast<SepProps*>(f->sectionProps.Get(0));
  EXPECT_EQ(first->pageWidth, 12240);
  EXPECT_EQ(first->pageHeight, 15840);
  EXPECT_EQ(first->leftMargin, 1800);
  EXPECT_EQ(first->rightMargin, 1800);
  EXPECT_EQ(first->topMargin, 1440);
  EXPECT_EQ(first->bottomMargin, 1440);
  EXPECT_EQ(g_DocCur.sep->pageWidth, 12240);
  auto* second = static_cast<SepProps*>(f->sectionProps.Get(1));
  EXPECT_EQ(second->pageWidth, 15840);
  EXPECT_EQ(second->pageHeight, 12240);
  EXPECT_EQ(second->leftMargin, 1600);
  EXPECT_EQ(second->columnsMinusOne, 1);

  // The mark at cp 5 selects the section that starts at 6.
  EXPECT_EQ(DocSelectSection(f, 4, 1), 0);
  // A mark at cp looks for a section that starts at cp + 1: 5 + 1 = 6 is a start, 4 + 1 = 5 above
  // is not. A return of 1 means the section changed, and the third argument is then kept under its
  // index.
  EXPECT_EQ(DocSelectSection(f, 5, 3), 1);
  EXPECT_EQ(f->currentSection, 1);
  EXPECT_EQ(g_DocCur.sep->pageWidth, 15840);
  EXPECT_EQ(f->sectionValues[1], 3);
  EXPECT_EQ(DocSelectSection(f, 5, 4), 0);  // already current
  // The last mark: no section starts after it; the previous value carries on.
  EXPECT_EQ(DocSelectSection(f, 12, 5), 0);
  // 12 + 1 = 13 is the closing bound, so slot 2, one past the last section, repeats slot 1. The
  // value arrays need a slot for that bound too.
  EXPECT_EQ(f->sectionValues2[2], f->sectionValues2[1]);
  EXPECT_EQ(g_DocCur.sep->pageWidth, 15840);
  // A mark at the last position a file can name starts no section.
  EXPECT_EQ(DocSelectSection(f, INT32_MAX, 6), 0);
  // INT32_MAX + 1 does not fit in an int32_t, so the search for a following start must not form
  // that sum in 32 bits.
  EXPECT_EQ(g_DocCur.sep->pageWidth, 15840);
}

TEST(DocSections, SectionTableIsRequiredAndSepxStaysInTheStream) {
  {
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    // The length of the section table follows its position by 4 bytes. The patch comes after
    // BuildStreams, which fills the header, and before Pack, which makes the file out of it.
    DocWriter::Put32(w.fib, kFibSections + 4, 0);
    OpenedDoc doc(w.Pack());
    EXPECT_STREQ(doc.file()->failedLoader, "sections");
  }
  {
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    // The descriptor's SEPX position lies far past the main stream.
    int32_t fc = w.FibLong(kFibSections);
    // One section has two 4-byte positions, so its descriptor starts 8 bytes into the table, and
    // the SEPX position lies 2 bytes into the descriptor.
    DocWriter::Put32(w.table, size_t(fc) + 8 + 2, 0x7FFFFF00);
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(static_cast<SepProps*>(doc.file()->sectionProps.Get(0))->pageWidth, 12240);
  }
}

// Builds one list level: a 28-byte head, paragraph codes, character codes, then the number text
// behind its length. The two sizes in the head must equal the bytes pushed below, or a reader
// would look for the text in the wrong place.
std::vector<uint8_t> Level(int32_t start, std::u16string text) {
  std::vector<uint8_t> lvl(28, 0);
  DocWriter::Put32(lvl, 0, uint32_t(start));
  lvl[4] = 0;
  lvl[15] = 0;   // follow: tab
  lvl[24] = 2;   // character list size
  lvl[25] = 3;   // paragraph list size
  for (uint8_t b : {0x03, 0x24, 0x01}) lvl.push_back(b);
  for (uint8_t b : {0x35, 0x08}) lvl.push_back(b);
  DocWriter::Add16(lvl, uint32_t(text.size()));
  for (char16_t c : text) DocWriter::Add16(lvl, c);
  return lvl;
}

TEST(DocLists, DefinitionsLevelsAndOverrides) {
  DocWriter w;
  w.AddText("x\r");
  w.BuildStreams();
  std::vector<uint8_t> lst;
  DocWriter::Add16(lst, 1);
  std::vector<uint8_t> lstf(28, 0);
  DocWriter::Put32(lstf, 0, 0x1234);
  lstf[26] = 1;  // simple
  lst.insert(lst.end(), lstf.begin(), lstf.end());
  // Character 0 stands for the number of level 0, and a full stop follows it. Without the explicit
  // length 2 the string would end at the leading zero and be empty.
  std::vector<uint8_t> lvl = Level(1, std::u16string(u"\u0000.", 2));
  lst.insert(lst.end(), lvl.begin(), lvl.end());
  w.PlaceTable(kFibLists, lst);
  std::vector<uint8_t> lfo;
  DocWriter::Add32(lfo, 1);
  std::vector<uint8_t> one(16, 0);
  // The override names its list by id, not by index, so this repeats the 0x1234 of the definition.
  // The zeros after it announce no level overrides, and none follow.
  DocWriter::Put32(one, 0, 0x1234);
  lfo.insert(lfo.end(), one.begin(), one.end());
  w.PlaceTable(kFibListOverrides, lfo);
  {
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    DocFile* f = doc.file();
    ASSERT_EQ(f->listDefs.Size(), 1);
    EXPECT_EQ(static_cast<DocListDef*>(f->listDefs.Get(0))->listId, 0x1234);
    EXPECT_EQ(static_cast<DocListDef*>(f->listDefs.Get(0))->simple, 1);
    ASSERT_EQ(f->listLevels.Size(), 1);
    auto* level = static_cast<DocLvlEntry*>(f->listLevels.Get(0));
    EXPECT_EQ(level->start, 1);
    EXPECT_EQ(level->papxLength, 3);
    ASSERT_EQ(level->numberLength, 2);
    EXPECT_EQ(level->numberText[1], u'.');
    ASSERT_EQ(f->listOverrides.Size(), 1);
  }
  {
    // The override table starting inside the level: the walk cannot meet it.
    // The text opens without lists.
    std::vector<uint8_t> fib = w.fib;
    DocWriter::Put32(w.fib, kFibListOverrides, uint32_t(w.FibLong(kFibListOverrides) - 3));
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    // Bad lists are dropped together, definitions, levels and overrides, and listsDropped records
    // it. They do not count as a failed loader, so the open succeeds.
    EXPECT_EQ(doc.file()->failedLoader, nullptr);
    EXPECT_EQ(doc.file()->listsDropped, 1);
    EXPECT_EQ(doc.file()->listDefs.Size(), 0);
    EXPECT_EQ(doc.file()->listLevels.Size(), 0);
    EXPECT_EQ(doc.file()->listOverrides.Size(), 0);
    w.fib = fib;
  }
  {
    // No lists: no overrides either, whatever the override table says.
    DocWriter::Put32(w.fib, kFibLists + 4, 0);
    OpenedDoc doc(w.Pack());
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.file()->listOverrides.Size(), 0);
  }
}

// Office Art records.
std::vector<uint8_t> Record(uint16_t type, uint16_t instance, std::vector<uint8_t> body, uint8_t version = 0xF) {
  std::vector<uint8_t> r;
  // The low 4 bits are the version and the upper 12 the instance: instance 202 with version 2
  // gives 0x0CA2. The default version, 0xF, marks a container, whose body is made of further
  // records.
  DocWriter::Add16(r, uint32_t(version | instance << 4));
  DocWriter::Add16(r, type);
  DocWriter::Add32(r, uint32_t(body.size()));
  r.insert(r.end(), body.begin(), body.end());
  return r;
}
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Flags used here: 1 group, 2 child, 4 patriarch, 0x200 has an anchor, 0x800 has a shape type. So
// 0x3 is a group inside a group, and 0xA00 a shape with both anchor and type.
std::vector<uint8_t> Fsp(uint32_t id, uint32_t flags) {
  std::vector<uint8_t> b;
  DocWriter::Add32(b, id);
  DocWriter::Add32(b, flags);
  return b;
}
// The shape type travels as the instance of the 0xF00A record, and the instance of the 0xF00B
// record is its number of properties, 2. A shape with the child flag also gets a child anchor.
std::vector<uint8_t> Shape(uint32_t id, uint32_t flags, uint16_t type) {
  std::vector<uint8_t> opt;
  DocWriter::Add16(opt, 0x4104);  // blip id
  DocWriter::Add32(opt, 1);
  // Bit 0x8000 makes the value a byte count; the bytes themselves come after all the fixed 6-byte
  // entries. Bit 0x4000 in the entry above marks a blip id, and the low 14 bits are the property
  // id, so 0x4104 reads back as 0x104.
  DocWriter::Add16(opt, 0x8000 | 0x0380);  // a complex property with 2 bytes
  DocWriter::Add32(opt, 2);
  opt.push_back('a');
  opt.push_back(0);
  std::vector<uint8_t> anchor(16, 0);
  DocWriter::Put32(anchor, 8, 100);
  return Record(0xF004, 0,
                Cat({Record(0xF00A, type, Fsp(id, flags), 2), Record(0xF00B, 2, opt, 3),
                     (flags & 2) ? Record(0xF00F, 0, anchor) : std::vector<uint8_t>{}}));
}

TEST(DocDrawing, PictureStoreAndNestedGroups) {
  std::vector<uint8_t> bse(36, 0);
  bse[0] = 5;  // JPEG
  DocWriter::Put32(bse, 20, 1234);
  DocWriter::Put32(bse, 28, 0x600);
  std::vector<uint8_t> dgg = Record(0xF000, 0, Cat({Record(0xF006, 0, std::vector<uint8_t>(16, 0)),
                                                    Record(0xF001, 1, Record(0xF007, 5, bse, 2))}));
  // A patriarch group holding a group (with two children, one a nested group) and a shape.
  std::vector<uint8_t> inner = Record(0xF003, 0, Cat({Shape(5, 0x3, 0), Shape(6, 0x2, 1)}));
  std::vector<uint8_t> group = Record(0xF003, 0, Cat({Shape(3, 0x3, 0), Shape(4, 0x2, 202), inner}));
  std::vector<uint8_t> dg = Record(0xF002, 0, Cat({Record(0xF008, 1, std::vector<uint8_t>(8, 0)),
                                                   Record(0xF003, 0, Cat({Shape(1, 0x5, 0), group, Shape(7, 0xA00, 75)}))}));
  std::vector<uint8_t> drawing = Cat({dgg, {0}, dg, {1}});
  for (int damage = 0; damage < 2; damage++) {
    DocWriter w;
    w.AddText("x\r");
    w.BuildStreams();
    std::vector<uint8_t> bytes = drawing;
    // Byte 4 of a record header is the low byte of its length. The body of dg has 412 bytes,
    // 0x19C, so the claim becomes 413 without a carry. The trailing 1 in the table supplies that
    // byte, so the length stays within the data and only disagrees with the records inside.
    if (damage) bytes[dgg.size() + 1 + 4] += 1;  // the drawing container claims a byte more than its records
    w.PlaceTable(kFibDrawingGroup, bytes);
    OpenedDoc doc(w.Pack());
    if (damage) {
      EXPECT_STREQ(doc.file()->failedLoader, "drawing group");
      continue;
    }
    ASSERT_TRUE(doc.ok());
    DocFile* f = doc.file();
    ASSERT_EQ(f->blips.Size(), 1);
    EXPECT_EQ(static_cast<DocBlipEntry*>(f->blips.Get(0))->winType, 5);
    EXPECT_EQ(static_cast<DocBlipEntry*>(f->blips.Get(0))->size, 1234u);
    // Top level: the patriarch, the group shape and the last shape.
    ASSERT_EQ(f->shapes.Size(), 3);
    auto* patriarch = static_cast<DocShapeEntry*>(f->shapes.Get(0));
    EXPECT_EQ(patriarch->patriarch, 1);
    // The shapes under the patriarch stand beside it in the top-level list, so it has no list of
    // children itself.
    EXPECT_EQ(patriarch->children, nullptr);
    auto* g = static_cast<DocShapeEntry*>(f->shapes.Get(1));
    // A group is described by the first shape in its container, so shape 3 is the group itself and
    // not one of its children.
    EXPECT_EQ(g->shapeId, 3);
    ASSERT_NE(g->children, nullptr);
    // Its children: shape 4 and the nested group 5 (with its own child 6).
    ASSERT_EQ(g->children->Size(), 2);
    auto* child = static_cast<DocShapeEntry*>(g->children->Get(0));
    EXPECT_EQ(child->shapeId, 4);
    EXPECT_EQ(child->shapeType, 202);
    EXPECT_EQ(child->childAnchor.right, 100);
    ASSERT_EQ(child->propCount, 2);
    EXPECT_EQ(child->props[0].id, 0x104);
    EXPECT_EQ(child->props[0].isBlipId, 1);
    EXPECT_EQ(child->props[1].complex, 1);
    ASSERT_NE(child->complexData, nullptr);
    EXPECT_EQ(child->complexData->length, 2);
    auto* nested = static_cast<DocShapeEntry*>(g->children->Get(1));
    EXPECT_EQ(nested->shapeId, 5);
    ASSERT_NE(nested->children, nullptr);
    ASSERT_EQ(nested->children->Size(), 1);
    EXPECT_EQ(static_cast<DocShapeEntry*>(nested->children->Get(0))->shapeId, 6);
    auto* last = static_cast<DocShapeEntry*>(f->shapes.Get(2));
    EXPECT_EQ(last->shapeId, 7);
    EXPECT_EQ(last->hasAnchor, 1);
    EXPECT_EQ(last->shapeType, 75);
  }
}

TEST(DocDrawing, AnchorRecord) {
  std::vector<uint8_t> b(26, 0);
  DocWriter::Put32(b, 0, 1025);
  DocWriter::Put32(b, 12, 2000);
  // Bit 0 is header, bits 1 and 2 relationX, 3 and 4 relationY, 5 to 8 wrap, and 14 belowText: 1 +
  // 4 + 8 + 96 + 16384 = 0x406D.
  DocWriter::Put16(b, 20, 1 | 2 << 1 | 1 << 3 | 3 << 5 | 1 << 14);
  DocWriter::Put32(b, 22, 0);
  DocShapeAnchor a{};
  DocShapeAnchorRead(&a, b.data());
  EXPECT_EQ(a.shapeId, 1025);
  EXPECT_EQ(a.right, 2000);
  EXPECT_EQ(a.header, 1);
  EXPECT_EQ(a.relationX, 2);
  EXPECT_EQ(a.relationY, 1);
  EXPECT_EQ(a.wrap, 3);
  EXPECT_EQ(a.belowText, 1);
}

}  // namespace
