// The file's fonts and styles in the document engine's font table and style
// sheet, and the look-ups through them.
#include <gtest/gtest.h>

#include <string>

#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/run_walk.h"
#include "worddoc/style/doc_styles.h"
#include "doc_fixture.h"
#include "richtext/engine/doc_engine.h"
#include "support/corpus_file.h"
#include "support/doc_writer.h"

namespace {

std::u16string EngineFontName(const DocEngine* engine, int32_t i) {
  uint16_t name[kFontRecordNameUnits];
  int32_t n = engine->fonts.Name(i, name, kFontRecordNameUnits);
  return n < 0 ? u"<none>" : std::u16string(name, name + n);
}

std::u16string Text(const EngineString* s) {
  return std::u16string(StrData(s), StrData(s) + StrLength(s));
}

std::vector<uint8_t> FontRecord(const std::u16string& name) {
  std::vector<uint8_t> record(kFontRecordSize, 0);
  for (size_t i = 0; i < name.size(); ++i) {
    record[kFontRecordNameOffset + 2 * i] = uint8_t(name[i]);
    record[kFontRecordNameOffset + 2 * i + 1] = uint8_t(name[i] >> 8);
  }
  return record;
}

// Four fonts (one "Serif", one with a comma in its name) and two styles
// around an empty slot; one paragraph in the second style.
std::vector<uint8_t> StyledDocument() {
  DocWriter w;
  w.fontNames = {u"Times New Roman", u"Serif", u"Arial,Bold", u"Symbol"};
  w.styles.push_back({0, u"Normal", 1, 4095, {}, {0x4F, 0x4A, 2, 0, 0x50, 0x4A, 2, 0}});
  w.styles.push_back({2, u"Heading", 1, 0, {}, {0x4F, 0x4A, 3, 0, 0x50, 0x4A, 0, 0, 0x35, 0x08, 0x01}});
  w.AddText("Title\r");
  w.AddParaRun(DocWriter::kTextStart, DocWriter::kTextStart + 6, 2, {});
  return w.Build();
}

struct EngineTables : ::testing::Test {
  void SetUp() override {
    engine = new DocEngine();
    saved = g_DocEngine;
    g_DocEngine = engine;
    // A font the engine had before the document's.
    engine->fonts.Append(FontRecord(u"Gulim").data());
  }
  void TearDown() override {
    g_DocEngine = saved;
    delete engine;
  }
  DocFormatContext Context(DocFile* file) {
    DocFormatContext c{};
    c.engine = engine;
    c.file = file;
    c.defaultTab = 720;
    return c;
  }
  DocEngine* engine = nullptr;
  DocEngine* saved = nullptr;
};

TEST_F(EngineTables, FontsJoinTheEngineTableAndAreFoundByName) {
  OpenedDoc doc(StyledDocument());
  ASSERT_TRUE(doc.ok());
  DocFormatContext c = Context(doc.file());
  EXPECT_EQ(DocEngineFontIndex(&c, 0), 0);  // no engine font of that name yet
  DocAddSerifFonts(&c);
  ASSERT_EQ(engine->fonts.Count(), 4);
  EXPECT_EQ(EngineFontName(engine, 1), u"Times New Roman");
  EXPECT_EQ(EngineFontName(engine, 2), u"ArialBold");  // the comma left out; "Serif" skipped
  EXPECT_EQ(EngineFontName(engine, 3), u"Symbol");
  EXPECT_EQ(DocEngineFontIndex(&c, 0), 1);
  EXPECT_EQ(DocEngineFontIndex(&c, 1), 0);  // "Serif" is not in the engine's table
  EXPECT_EQ(DocEngineFontIndex(&c, 2), 2);
  EXPECT_EQ(DocEngineFontIndex(&c, 9), 0);  // no such .doc font
  // Adding a font of a known name finds the one there.
  EXPECT_EQ(engine->fonts.AddFont(FontRecord(u"Symbol").data()), 3);
  EXPECT_EQ(engine->fonts.Count(), 4);
  // The engine's own name look-up reads the same table.
  EngineString name;
  StrFromCString(&name, "ArialBold");
  EXPECT_EQ(engine->FontIndexForName(&name), 2);
  StrRelease(&name);

  // Character formats name engine fonts; a symbol font's private-use codes
  // lose their high byte.
  ChpProps chp;
  ChpPropsInit(&chp);
  chp.asciiFont = 3;
  uint16_t symbol = DocInternChp(&c, &chp);
  chp.asciiFont = 2;
  uint16_t arial = DocInternChp(&c, &chp);
  EXPECT_EQ(FormatTableAt(&engine->charFormats, symbol)->latinFont, 3);
  EXPECT_EQ(DocSymbolFontChar(&c, 0xF0A7, symbol), 0xA7);
  EXPECT_EQ(DocSymbolFontChar(&c, 0xF0A7, arial), 0xF0A7);

  CharFormat cf = *FormatTableAt(&engine->charFormats, arial);
  EXPECT_EQ(DocEngineCharFormatIndex(&c, &cf), arial);
  cf.kind = 4;
  cf.subKind = 2;
  EXPECT_EQ(DocEngineCharFormatIndex(&c, &cf), -1);  // looked up, not added
  DocCell cell{DocInternCharFormat(&c, &cf), 'x'};
  EXPECT_EQ(DocEngineCharFormatIndex(&c, &cf), cell.format);
  ParaFormat pf;
  ParaFormatInitDefault(&pf);
  pf.leftIndent = 1234;
  EXPECT_EQ(DocEngineParaFormatIndex(&c, &pf), -1);
  int32_t para = DocInternParaFormat(&c, &pf);
  EXPECT_EQ(DocEngineParaFormatIndex(&c, &pf), para);
  EXPECT_EQ(DocCellKind(&c, &cell, true), 4);
  EXPECT_EQ(DocCellKind(&c, &cell, false), 2);
}

TEST_F(EngineTables, StylesBecomeTheEngineStyleSheet) {
  OpenedDoc doc(StyledDocument());
  ASSERT_TRUE(doc.ok());
  DocFormatContext c = Context(doc.file());
  DocAddSerifFonts(&c);
  // Before the sheet is built no engine style has the file's names.
  EXPECT_EQ(DocEngineStyleNumber(&c, 2), 1);
  int32_t before = engine->styles.Size();
  DocConvertStyles(&c);
  ASSERT_EQ(engine->styles.Size(), before + 2);
  const DocStyle* normal = engine->styles.At(before);
  const DocStyle* heading = engine->styles.At(before + 1);
  EXPECT_EQ(Text(&normal->name), u"Normal");
  EXPECT_EQ(normal->styleId, before + 1);
  EXPECT_EQ(Text(&normal->latinFontName), u"ArialBold");  // the two font indexes are equal
  EXPECT_EQ(Text(&normal->eastAsianFontName), u"ArialBold");
  EXPECT_EQ(Text(&heading->name), u"Heading");
  EXPECT_EQ(heading->styleId, before + 2);
  EXPECT_EQ(Text(&heading->latinFontName), u"Symbol");
  EXPECT_EQ(Text(&heading->eastAsianFontName), u"Times New Roman");
  EXPECT_EQ(heading->basedOn, before + 1);
  EXPECT_EQ(heading->nextStyle, before + 1);  // istd 0
  EXPECT_EQ(heading->charFormat.latinFont, 3);
  EXPECT_EQ(heading->charFormat.eastAsianFont, 1);
  EXPECT_TRUE(heading->charFormat.attributes & kAttrBold);
  EXPECT_EQ(heading->charMask, 0xFFFFFFFFu);
  EXPECT_EQ(heading->paraMask, 0xFFFFFFFFu);

  struct Case {
    int32_t istd, number;
  } cases[] = {{0, before + 1}, {2, before + 2}, {1, 1}, {4095, 1}, {-1, 1}};
  for (const Case& k : cases) EXPECT_EQ(DocEngineStyleNumber(&c, k.istd), k.number) << k.istd;

  // A paragraph's runs carry its style's engine number.
  int32_t seen = 0;
  struct Walk {
    DocFile* file;
    int32_t* seen;
  } walk{doc.file(), &seen};
  DocWalkRuns(
      doc.file(), [](void* p, int32_t, int32_t, int32_t) {
        auto* w = static_cast<Walk*>(p);
        *w->seen = w->file->paraStyleNumber;
      },
      &walk);
  EXPECT_EQ(seen, before + 2);
}

// Every corpus document that opens: each named style gets the engine style of
// its name, and every run's paragraph carries its style's number.
TEST_F(EngineTables, CorpusStylesGetTheirEngineNumbers) {
  const char* kFiles[] = {"poi__document__simple-table.doc", "poi__document__footnote.doc",
                          "tika__test-documents__testWORD_various.doc"};
  PL_CORPUS_FILE_OR_SKIP(first, std::string("doc/") + kFiles[0]);
  int opened = 0;
  for (const char* name : kFiles) {
    std::vector<uint8_t> bytes = ReadCorpusFile(name);
    if (bytes.empty()) continue;
    engine->Reset();
    OpenedDoc doc(bytes);
    ASSERT_TRUE(doc.ok()) << name;
    ++opened;
    DocFormatContext c = Context(doc.file());
    DocAddSerifFonts(&c);
    DocConvertStyles(&c);
    for (int32_t i = 0; i < doc.file()->styles.Size(); ++i) {
      auto* st = static_cast<const DocStyleEntry*>(doc.file()->styles.Get(i));
      if (!st || st->nameLength <= 0) continue;
      int32_t number = DocEngineStyleNumber(&c, st->istd);
      ASSERT_GT(number, 1) << name << " style " << st->istd;
      EXPECT_EQ(Text(&engine->styles.At(number - 1)->name), std::u16string(st->name, st->name + st->nameLength));
    }
    struct Walk {
      DocFile* file;
      DocFormatContext* c;
      int32_t runs, wrong;
    } walk{doc.file(), &c, 0, 0};
    DocWalkRuns(
        doc.file(), [](void* p, int32_t, int32_t, int32_t) {
          auto* w = static_cast<Walk*>(p);
          ++w->runs;
          w->wrong += w->file->paraStyleNumber != DocEngineStyleNumber(w->c, g_DocCur.pap->istd);
        },
        &walk);
    EXPECT_GT(walk.runs, 0) << name;
    EXPECT_EQ(walk.wrong, 0) << name;
  }
  EXPECT_GT(opened, 0);
}

}  // namespace
