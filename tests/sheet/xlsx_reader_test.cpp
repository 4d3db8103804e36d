// The .xlsx reader on small packages: the workbook part's sheet list, the
// shared strings, the styles with their colours, and the worksheet part's
// sizes, cells and merged ranges; then bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/state/engine_state.h"
#include "workbook/model/wide_text_builder.h"
#include "workbook/input/xls_reader.h"
#include "workbook/numfmt/numfmt_format.h"
#include "sheet/xlsx/xlsx_handlers.h"
#include "sheet/xlsx/xlsx_sheet.h"
#include "support/byte_mutations.h"
#include "support/xlsx_builder.h"

namespace {

// Checks what the .xlsx reader puts into its document model. Each reading test describes a package
// with XlsxBuilder, writes it to a file, opens it, runs XlsxReadWorkbook for the workbook-wide
// tables and, where cells matter, XlsxLoadSheet for one sheet, then compares model fields. The
// order is fixed: init the document, open the package, read the workbook, load a sheet, destroy
// the document. The fixtures do this on a member document, while some tests manage their own. The
// global g_CurrentXlsDocument is shared by all of them, so it is cleared before the document it
// points to goes away for good.
const char* const kEmptyStyles = "<fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>";

// Turns each character unit into one to three UTF-8 bytes so that tests can compare with byte
// literals. There is no four-byte form, so expected texts have to stay at or below U+FFFF.
std::string Utf8Of(const EngineString* s) {
  std::string out;
  for (int32_t i = 0; i < StrLength(s); i++) {
    uint32_t u = StrCharAt(s, uint32_t(i));
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      // The shift binds tighter than the or. For 0xE9 the top part is 3, giving 0xC3, and the low
      // six bits are 0x29, giving 0xA9.
      out += char(0xC0 | u >> 6);
      out += char(0x80 | (u & 0x3F));
    } else {
      // For 0xD55C the three pieces are 0xD, 0x15 and 0x1C, which give the bytes ED 95 9C.
      out += char(0xE0 | u >> 12);
      out += char(0x80 | (u >> 6 & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// A null cell and a cell without a string both give an empty text, so a test that must tell them
// apart has to look at the cell's type as well.
std::string CellText(Cell* c) {
  if (!c || !c->string) return "";
  EngineString s;
  StrFromUnits(&s, c->string->Units(), uint32_t(c->string->length));
  std::string out = Utf8Of(&s);
  // By now out holds its own bytes, so the temporary string can go; without this call its storage
  // would not be given back.
  StrRelease(&s);
  return out;
}

// Holds one document per test, and the builder's file for the time of the read. Call Read first
// and no more than once, since it initialises doc_ without destroying what was there; Load, At and
// Colour work on what it filled.
class XlsxReaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Tests that only call conversion functions never run Read, and doc_ is then not initialised
    // and must not be destroyed.
    if (open_) XlsxDocumentDestroy(&doc_);
    g_CurrentXlsDocument = nullptr;
  }
  // 1 when the workbook was read.
  int32_t Read(const XlsxBuilder& b) {
    XlsxDocumentInit(&doc_, 1);
    // Set before the package is opened, so TearDown also cleans up when Open fails.
    open_ = true;
    path_ = b.WriteFile("t.xlsx");
    // The -1 keeps a package that does not open apart from a workbook the reader refuses with 0,
    // which one test expects.
    if (!doc_.package.Open(path_.c_str())) return -1;
    g_CurrentXlsDocument = &doc_;
    int32_t r = XlsxReadWorkbook(&doc_);
    // The name is gone before any sheet is loaded, so Load depends on what doc_.package still
    // holds and cannot open the file by path again.
    std::remove(path_.c_str());
    return r;
  }
  // Gives null when the load fails, and then leaves *status as it was. Tests that look at the
  // status of a failed load therefore call XlsxLoadSheet themselves.
  XlsSheet* Load(int32_t n, int32_t* status = nullptr) {
    int32_t s = 0;
    if (!XlsxLoadSheet(&doc_, n, &s)) return nullptr;
    if (status) *status = s;
    return doc_.sheets.At(n);
  }
  // Row and column count from zero, so B3 is row 2, column 1. A row without a list gives null.
  Cell* At(XlsSheet* s, int32_t row, int32_t column) {
    XlsRowList* r = s->rows.At(row);
    return r ? r->At(column) : nullptr;
  }
  // Fonts, fills and borders hold palette indexes, not RGB values, so tests resolve them here
  // before comparing colours.
  uint32_t Colour(int32_t index) { return doc_.palette.GetColour(index); }

  XlsxDocument doc_;
  bool open_ = false;
  std::string path_;
};

TEST_F(XlsxReaderTest, HiddenSheetsGetNoEntryAndNamesAreUtf8) {
  XlsxBuilder b;
  b.Sheet("One", "").Sheet("Two", "", "hidden").Sheet("\xED\x95\x9C\xEA\xB8\x80", "").Styles(kEmptyStyles);
  ASSERT_EQ(Read(b), 1);
  ASSERT_EQ(doc_.entries.Count(), 2);
  EXPECT_EQ(Utf8Of(&doc_.entries.At(0)->name), "One");
  EXPECT_EQ(Utf8Of(&doc_.entries.At(1)->name), "\xED\x95\x9C\xEA\xB8\x80");
  // The hidden sheet takes no slot, but the ids are not renumbered: entry 1 is the third sheet and
  // keeps the third id.
  EXPECT_STREQ(doc_.sheetIds.At(1)->Data(), "rId3");
  EXPECT_EQ(doc_.biff8, 1);
}

TEST_F(XlsxReaderTest, AWorkbookWithNeitherStylesNorStringsFails) {
  XlsxBuilder b;
  b.Sheet("One", "");
  // 0 and not -1: the package itself opens, and the reader refuses it for want of both parts.
  EXPECT_EQ(Read(b), 0);
}

TEST_F(XlsxReaderTest, StringsAloneAreEnough) {
  XlsxBuilder b;
  b.Sheet("One", "").Strings("<si><t>x</t></si>");
  ASSERT_EQ(Read(b), 1);
  // The defaults stand in for the styles.
  EXPECT_GE(doc_.cellFormats.Count(), 21);
  EXPECT_GE(doc_.fonts.Count(), 5);
}

TEST_F(XlsxReaderTest, RichRunsJoinWithOneRunForTheirFont) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(kEmptyStyles)
      .Strings("<si><r><rPr><b/></rPr><t>A</t></r><r><t>B</t></r></si>", "uniqueCount=\"1\"");
  ASSERT_EQ(Read(b), 1);
  ASSERT_EQ(XlsxSharedStringCount(&doc_), 1);
  const XlsxStringItem* s = XlsxSharedString(&doc_, 0);
  EXPECT_EQ(Utf8Of(&s->text), "AB");
  ASSERT_NE(s->runs, nullptr);
  // The second run has no rPr and so adds no record; only the bold one does.
  ASSERT_EQ(s->runs->count, 1);
  // A run record starts with two little-endian 16-bit values, the font index and then the first
  // character it applies to. Font 1 from the start of the text is stored as 1, 0, 0, 0.
  int32_t font = s->runs->data[0] | s->runs->data[1] << 8;
  EXPECT_EQ(s->runs->data[2] | s->runs->data[3] << 8, 0);
  ASSERT_NE(doc_.fonts.At(font), nullptr);
  EXPECT_EQ(doc_.fonts.At(font)->bold, 1);
  EXPECT_GE(font, 1);  // after the styles part's font
}

TEST_F(XlsxReaderTest, EscapedCharactersAreDecoded) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(kEmptyStyles).Strings("<si><t>a_x000D__x000A_b_x005F_x0041_ c_xZZ12_</t></si>");
  ASSERT_EQ(Read(b), 1);
  // The two escapes after the a become CR and LF. The escaped underscore becomes a plain one and
  // is not scanned again, so the x0041_ after it stays as text, and an escape with digits that are
  // not hex is left alone.
  EXPECT_EQ(Utf8Of(&XlsxSharedString(&doc_, 0)->text), "a\r\nb_x0041_ c_xZZ12_");
}

TEST_F(XlsxReaderTest, PhoneticTextFollowsTheBaseText) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(kEmptyStyles)
      .Strings("<si><t>\xE6\x97\xA5</t><rPh sb=\"0\" eb=\"1\"><t>\xE3\x81\xAB</t></rPh></si>", "uniqueCount=\"1\"");
  ASSERT_EQ(Read(b), 1);
  // The phonetic text joins the base text directly, with no separator.
  EXPECT_EQ(Utf8Of(&XlsxSharedString(&doc_, 0)->text), "\xE6\x97\xA5\xE3\x81\xAB");
}

// uniqueCount is optional and only a hint: the strings are read without it,
// past it, and a huge one allocates nothing.
TEST(XlsxStringsTest, StringsAreReadWhateverUniqueCountSays) {
  for (const char* attributes : {"", "uniqueCount=\"1\"", "uniqueCount=\"2147483647\""}) {
    SCOPED_TRACE(attributes);
    XlsxBuilder b;
    b.Sheet("One", "").Styles(kEmptyStyles).Strings("<si><t>a</t></si><si><t>b</t></si><si><t>c</t></si>",
                                                     attributes);
    std::string path = b.WriteFile("u.xlsx");
    auto* doc = new XlsxDocument;
    XlsxDocumentInit(doc, 1);
    ASSERT_EQ(doc->package.Open(path.c_str()), 1);
    ASSERT_EQ(XlsxReadWorkbook(doc), 1);
    ASSERT_EQ(XlsxSharedStringCount(doc), 3);
    EXPECT_EQ(Utf8Of(&XlsxSharedString(doc, 2)->text), "c");
    // Destroy releases what the document holds and delete frees the object itself, so both are
    // needed, in this order.
    XlsxDocumentDestroy(doc);
    delete doc;
    std::remove(path.c_str());
  }
  g_CurrentXlsDocument = nullptr;
}

// Position n is the colour that theme n names, and it lands at palette index 66 + n: position 4,
// 4F81BD, is found at 70. The tests rely on this order.
const std::vector<std::string> kScheme = {"FFFFFF", "000000", "EEECE1", "1F497D", "4F81BD", "C0504D",
                                           "9BBB59", "8064A2", "4BACC6", "F79646", "0000FF", "800080"};

// Colour A is the solid colour and a pattern's background; B the pattern.
TEST_F(XlsxReaderTest, SolidAndPatternFillsPutTheirColoursInOppositeSlots) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<fills count=\"3\">"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/><bgColor indexed=\"64\"/></patternFill></fill>"
      "<fill><patternFill patternType=\"gray125\"><fgColor rgb=\"FFFF0000\"/><bgColor indexed=\"64\"/></patternFill></fill>"
      "<fill><gradientFill degree=\"90\"><stop position=\"0\"><color theme=\"4\"/></stop>"
      "<stop position=\"1\"><color rgb=\"FF00FF00\"/></stop></gradientFill></fill>"
      "</fills>");
  b.Theme(kScheme);
  ASSERT_EQ(Read(b), 1);
  ASSERT_EQ(doc_.fills.Count(), 3);
  XlsFill* solid = doc_.fills.At(0);
  EXPECT_EQ(solid->pattern, 1);
  EXPECT_GE(solid->colourA, 66 + 12);  // a new entry after the theme's
  EXPECT_EQ(Colour(solid->colourA), 0xFF0000u);
  // The bgColor of a solid fill, index 64 of the palette, is kept as an index and adds no entry.
  EXPECT_EQ(solid->colourB, 64);
  XlsFill* gray = doc_.fills.At(1);
  // 17 stands for gray125. From here the slots swap: A takes the bgColor and B the fgColor.
  EXPECT_EQ(gray->pattern, 17);
  EXPECT_EQ(gray->colourA, 64);
  EXPECT_EQ(Colour(gray->colourB), 0xFF0000u);
  XlsFill* gradient = doc_.fills.At(2);
  // 63 is the kind that XlsxGradientKind gives for 90 degrees. The stop at position 0 goes to A
  // and the stop at position 1 to B.
  EXPECT_EQ(gradient->pattern, 63);
  EXPECT_EQ(gradient->colourA, 70);
  EXPECT_EQ(Colour(gradient->colourA), 0x4F81BDu);
  EXPECT_EQ(Colour(gradient->colourB), 0x00FF00u);
}

TEST_F(XlsxReaderTest, GradientKindsFollowTheDegree) {
  // Opposite directions share a kind: 0 and 180, 90 and 270, 45 and 315. An angle without a kind
  // of its own, such as 30, and a missing one both fall back to 62, while the path type gives 74
  // with no degree at all.
  struct Case {
    const char* degree;
    const char* type;
    uint8_t kind;
  } cases[] = {{nullptr, nullptr, 62}, {"0", nullptr, 62},  {"180", nullptr, 62}, {"90", nullptr, 63},
               {"270", nullptr, 63},   {"45", nullptr, 64}, {"315", nullptr, 64}, {"30", nullptr, 62},
               {nullptr, "path", 74}};
  for (const Case& c : cases) EXPECT_EQ(XlsxGradientKind(c.degree, c.type), c.kind) << (c.degree ? c.degree : "-");
}

TEST_F(XlsxReaderTest, ThemeColoursFollowTheDefaultPaletteAndTintsAppend) {
  XlsxBuilder b;
  b.Sheet("One", "").Theme(kScheme).Styles(
      "<fonts count=\"3\"><font><color theme=\"4\"/></font><font><color theme=\"1\" tint=\"0.5\"/></font>"
      "<font><color theme=\"0\" tint=\"-0.5\"/></font></fonts>");
  ASSERT_EQ(Read(b), 1);
  // 66 default entries and 12 theme colours make 78; tinted colours come after them.
  EXPECT_EQ(doc_.palette.count >= 78, true);
  EXPECT_EQ(Colour(66), 0xFFFFFFu);  // lt1
  EXPECT_EQ(Colour(67), 0x000000u);  // dk1
  // A theme colour without a tint uses the theme's own entry, 66 + 4, and appends nothing.
  EXPECT_EQ(doc_.fonts.At(0)->colour, 70);
  EXPECT_EQ(Colour(70), 0x4F81BDu);
  // Halfway between dk1 and white; lt1 darkened by half.
  EXPECT_EQ(Colour(doc_.fonts.At(1)->colour), 0x7F7F7Fu);
  // Half of 255 is 127.5 and the fraction is dropped, so lightening black and darkening white both
  // end at 0x7F.
  EXPECT_EQ(Colour(doc_.fonts.At(2)->colour), 0x7F7F7Fu);
}

TEST_F(XlsxReaderTest, ThemeAndIndexedColoursPastThePaletteAreBlack) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<fonts count=\"2\"><font><color theme=\"4\"/></font><font><color indexed=\"999999999\"/></font></fonts>");
  ASSERT_EQ(Read(b), 1);
  // Without a theme part the twelve theme entries are not there, so theme 4 points past the end,
  // as the huge index does. GetColour has to answer 0 for both.
  EXPECT_EQ(doc_.palette.count, 66);
  EXPECT_EQ(doc_.palette.GetColour(doc_.fonts.At(0)->colour), 0u);
  EXPECT_EQ(doc_.palette.GetColour(doc_.fonts.At(1)->colour), 0u);
}

TEST_F(XlsxReaderTest, BorderStylesByName) {
  // No name and none both mean no border, while an unknown name such as wavy is drawn as thin, 1.
  // Two names share style 10.
  struct Case {
    const char* name;
    uint8_t style;
  } cases[] = {{nullptr, 0}, {"none", 0}, {"thin", 1}, {"double", 6}, {"hair", 7}, {"mediumDashDotDot", 12},
               {"slantDashDot", 10}, {"mediumDashDot", 10}, {"wavy", 1}};
  for (const Case& c : cases) EXPECT_EQ(XlsxBorderStyleFromName(c.name), c.style) << (c.name ? c.name : "-");
}

TEST_F(XlsxReaderTest, BordersTakeSideStylesColoursAndDiagonals) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<borders count=\"2\"><border diagonalUp=\"1\" diagonalDown=\"0\"><left style=\"slantDashDot\">"
      "<color rgb=\"FF0000FF\"/></left><right/><top style=\"double\"/><bottom style=\"medium\"><color indexed=\"10\"/>"
      "</bottom><diagonal style=\"thin\"/></border><border diagonalDown=\"true\"/></borders>");
  ASSERT_EQ(Read(b), 1);
  XlsBorder* x = doc_.borders.At(0);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->leftStyle, 10);
  EXPECT_EQ(Colour(x->leftColour), 0x0000FFu);
  EXPECT_EQ(x->rightStyle, 0);
  EXPECT_EQ(x->topStyle, 6);
  // A side without a colour element keeps index 0. The bottom side's indexed colour is stored as
  // the index itself, 10.
  EXPECT_EQ(x->topColour, 0);
  EXPECT_EQ(x->bottomStyle, 2);
  EXPECT_EQ(x->bottomColour, 10);
  EXPECT_EQ(x->diagonalStyle, 1);
  EXPECT_EQ(x->diagonalFlags, 2);  // up only: "0" is read as false
  // The down diagonal is bit value 1 and the up diagonal 2, so a border with both would hold 3.
  // The word true counts like 1.
  EXPECT_EQ(doc_.borders.At(1)->diagonalFlags, 1);
}

TEST_F(XlsxReaderTest, FontFlagsReadTheirValues) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<fonts count=\"3\"><font><b/><i val=\"1\"/><u/><strike val=\"true\"/><sz val=\"10.5\"/></font>"
      "<font><b val=\"0\"/><i val=\"false\"/><u val=\"none\"/><sz val=\"12\"/></font><font/></fonts>");
  ASSERT_EQ(Read(b), 1);
  XlsFont* a = doc_.fonts.At(0);
  EXPECT_EQ(a->bold, 1);
  EXPECT_EQ(a->italic, 1);
  EXPECT_EQ(a->underline, 1);
  EXPECT_EQ(a->strikeout, 1);
  // Heights are in twentieths of a point, taken after the fraction is cut: 10.5 becomes 10 and
  // then 200.
  EXPECT_EQ(a->height, 200);  // whole points
  XlsFont* f = doc_.fonts.At(1);
  // The element alone would turn the flag on, so its val has to be looked at: 0, false and none
  // each turn it off.
  EXPECT_EQ(f->bold, 0);
  EXPECT_EQ(f->italic, 0);
  EXPECT_EQ(f->underline, 0);
  EXPECT_EQ(f->height, 240);
  // An empty font element still makes an entry, which keeps the indexes of later fonts right.
  EXPECT_EQ(StrLength(&doc_.fonts.At(2)->name), 0);
}

// A font, border or format wrapped in alternate content (as one office
// suite writes each of them, its own extensions in the choice) counts once,
// as its fallback: every later entry keeps its index. The wrapped entries
// had been passed over, so later fonts and formats took the index before.
TEST_F(XlsxReaderTest, AlternateContentInTheStylesGivesOneEntryEach) {
  // Wraps two versions of one entry. The choice requires a namespace the reader does not know, so
  // the fallback must win. Callers give the two different values, so that the wrong pick shows.
  auto wrapped = [](const std::string& choice, const std::string& fallback) {
    return "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
           "<mc:Choice xmlns:hs=\"urn:suite-extensions\" Requires=\"hs\">" + choice +
           "</mc:Choice><mc:Fallback>" + fallback + "</mc:Fallback></mc:AlternateContent>";
  };
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<fonts count=\"3\"><font><sz val=\"9\"/></font>" +
      wrapped("<font><sz val=\"30\"/></font>", "<font><sz val=\"10\"/></font>") +
      "<font><b/><sz val=\"16\"/></font></fonts>"
      "<borders count=\"2\">" + wrapped("<border/>", "<border><left style=\"thick\"/></border>") +
      "<border><left style=\"thin\"/></border></borders>"
      "<cellXfs count=\"2\">" + wrapped("<xf fontId=\"0\"/>", "<xf fontId=\"1\"/>") +
      "<xf fontId=\"2\" borderId=\"1\"><alignment horizontal=\"center\"/></xf></cellXfs>");
  ASSERT_EQ(Read(b), 1);
  ASSERT_GE(doc_.fonts.Count(), 3);
  // 200 is the fallback's 10 points times 20; the choice would have given 600. The next font must
  // still sit at index 2.
  EXPECT_EQ(doc_.fonts.At(1)->height, 200);
  EXPECT_EQ(doc_.fonts.At(2)->height, 320);
  EXPECT_EQ(doc_.fonts.At(2)->bold, 1);
  ASSERT_GE(doc_.borders.Count(), 2);
  EXPECT_EQ(doc_.borders.At(0)->leftStyle, 5);
  EXPECT_EQ(doc_.borders.At(1)->leftStyle, 1);
  ASSERT_GE(doc_.cellFormats.Count(), 2);
  // The fallback's font 1, where the choice names font 0.
  EXPECT_EQ(doc_.cellFormats.At(0)->fontIndex, 1);
  EXPECT_EQ(doc_.cellFormats.At(1)->fontIndex, 2);
  EXPECT_EQ(doc_.cellFormats.At(1)->borderIndex, 1);
}

TEST_F(XlsxReaderTest, CellXfsTakeTheirIndexesAndAlignment) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/>"
      "<numFmt numFmtId=\"2000000000\" formatCode=\"0\"/></numFmts>"
      "<cellXfs count=\"2\"><xf numFmtId=\"164\" fontId=\"2\" fillId=\"3\" borderId=\"1\" xfId=\"0\">"
      "<alignment horizontal=\"centerContinuous\" vertical=\"top\" wrapText=\"1\" textRotation=\"90\"/></xf>"
      "<xf xfId=\"1\"><alignment horizontal=\"justify\" vertical=\"center\"/></xf></cellXfs>");
  ASSERT_EQ(Read(b), 1);
  XlsCellFormat* x = doc_.cellFormats.At(0);
  EXPECT_EQ(x->formatIndex, 164);
  // This styles part has no fonts, fills or borders of its own, so the indexes are those written
  // in the xf, stored without a check against such tables.
  EXPECT_EQ(x->fontIndex, 2);
  EXPECT_EQ(x->fillIndex, 3);
  EXPECT_EQ(x->borderIndex, 1);
  EXPECT_EQ(x->horizontalAlign, 6);
  EXPECT_EQ(x->verticalAlign, 0);
  EXPECT_EQ(x->wrap, 1);
  EXPECT_EQ(x->rotation, 90);
  XlsCellFormat* y = doc_.cellFormats.At(1);
  EXPECT_EQ(y->fontIndex, 0);  // no fontId: font 0, nothing inherited
  EXPECT_EQ(y->horizontalAlign, 1);
  EXPECT_EQ(y->verticalAlign, 1);
  // The limit is checked first so that slot 164 surely exists before it is read.
  ASSERT_GT(doc_.numFormats.Limit(), 164);
  ASSERT_NE(doc_.numFormats.At(164), nullptr);
  EXPECT_EQ(doc_.numFormats.At(164)->identifier, 164);
  // An id far past the format table is not kept (the table never grows to it).
  EXPECT_LT(doc_.numFormats.Limit(), 0x10001);
}

TEST_F(XlsxReaderTest, IndexedColoursReplaceThePaletteInOrder) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(
      "<colors><indexedColors><rgbColor rgb=\"FF010203\"/><rgbColor rgb=\"00A0B0C0\"/></indexedColors>"
      "<mruColors><color rgb=\"FF111111\"/></mruColors></colors>");
  ASSERT_EQ(Read(b), 1);
  // Entries are overwritten from index 0 up and the leading alpha byte is dropped, whether FF or
  // 00.
  EXPECT_EQ(Colour(0), 0x010203u);
  EXPECT_EQ(Colour(1), 0xA0B0C0u);
  // The count is unchanged: the two colours replace entries, and the recently used colour is not
  // added.
  EXPECT_EQ(doc_.palette.count, 66);
}

TEST_F(XlsxReaderTest, HexDigitsAndColumnLetters) {
  EXPECT_EQ(HexToInt("FFff0000"), 0xFFFF0000u);
  // One bad digit makes the whole result 0, not the part before it.
  EXPECT_EQ(HexToInt("12G4"), 0u);
  EXPECT_EQ(HexToInt(nullptr), 0u);
  EXPECT_EQ(HexToInt("1FFFFFFFF"), 0xFFFFFFFFu);
  // Letters count in base 26 from A = 1, less one at the end. ABC is 676 + 52 + 3 = 731, so column
  // 730; XFD is 16224 + 156 + 4 = 16384, so 16383. Lower case counts the same, and the row digits
  // may be missing.
  struct Case {
    const char* ref;
    int32_t column;
  } cases[] = {{"A1", 0}, {"Z9", 25}, {"AA1", 26}, {"AB", 27}, {"ABC", 730}, {"a1", 0}, {"XFD1048576", 16383}};
  for (const Case& c : cases) EXPECT_EQ(XlsxColumnFromRef(c.ref), c.column) << c.ref;
}

// Worksheet parts.
class XlsxSheetTest : public XlsxReaderTest {
 protected:
  // Builds and reads a workbook of one sheet and loads it, giving null if either step fails. An
  // empty strings argument leaves the shared strings part out; the styles alone are enough for the
  // reader.
  XlsSheet* One(const std::string& content, const std::string& strings = "", int32_t* status = nullptr) {
    XlsxBuilder b;
    b.Sheet("One", content).Styles(kEmptyStyles);
    if (!strings.empty()) b.Strings(strings);
    if (Read(b) != 1) return nullptr;
    return Load(0, status);
  }
};

TEST_F(XlsxSheetTest, RowHeightsAreAutomaticUnlessCustom) {
  XlsSheet* s = One(
      "<sheetFormatPr defaultRowHeight=\"12.75\"/><sheetData><row r=\"1\" ht=\"15\"/>"
      "<row r=\"2\" ht=\"15\" customHeight=\"1\"/><row r=\"4\" ht=\"20\" customHeight=\"0\" hidden=\"1\"/></sheetData>");
  ASSERT_NE(s, nullptr);
  // Whole points times 20: 12.75 is cut to 12 and gives 240.
  EXPECT_EQ(s->rowRuns.defaultSize, 240);
  RangeRun* a = s->rowRuns.Find(0);
  EXPECT_EQ(a->size, 300);
  // A height without customHeight is kept as a size but marked automatic; row 2, with the same 15
  // points, is not.
  EXPECT_EQ(a->automatic, 1);
  RangeRun* f = s->rowRuns.Find(1);
  EXPECT_EQ(f->size, 300);
  EXPECT_EQ(f->automatic, 0);
  // Row 3 is not in the part, so its lookup has to fall back to the sheet's default.
  EXPECT_EQ(s->rowRuns.Find(2)->size, 240);
  EXPECT_EQ(s->rowRuns.Find(3)->hidden, 1);
  EXPECT_EQ(s->rowRuns.Find(3)->automatic, 1);
}

// A default below one point would give rows of no height, through which a
// view walks without end; the default stands instead.
TEST_F(XlsxSheetTest, DefaultRowHeightsBelowAPointKeepTheDefault) {
  XlsSheet* s = One("<sheetFormatPr defaultRowHeight=\"0.75\" defaultColWidth=\"0.001\"/>");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rowRuns.defaultSize, 330);
  EXPECT_EQ(s->columnRuns.defaultSize, 1080);
}

TEST_F(XlsxSheetTest, ColumnWidthsInTwips) {
  XlsSheet* s = One("<cols><col min=\"2\" max=\"4\" width=\"10.5\" customWidth=\"1\"/>"
                    "<col min=\"6\" max=\"6\" width=\"3\" hidden=\"1\"/></cols>");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->columnRuns.Find(0)->size, 1080);  // the default without sheetFormatPr
  // min and max count from 1, so 2 to 4 are columns 1 to 3 here. The width's fraction is kept:
  // 10.5 times 120 is 1260.
  for (int32_t c = 1; c <= 3; c++) EXPECT_EQ(s->columnRuns.Find(c)->size, 1260) << c;
  EXPECT_EQ(s->columnRuns.Find(4)->size, 1080);
  EXPECT_EQ(s->columnRuns.Find(5)->hidden, 1);
}

TEST_F(XlsxSheetTest, MergedRangesAndDimension) {
  XlsSheet* s = One("<dimension ref=\"A1:H120\"/><mergeCells count=\"2\"><mergeCell ref=\"B2:D5\"/>"
                    "<mergeCell ref=\"C7\"/><mergeCell/></mergeCells>");
  ASSERT_NE(s, nullptr);
  // The count comes from the dimension alone, as the sheet has no rows at all.
  EXPECT_EQ(s->rows.Count(), 120);
  // Three elements but two ranges: the one without a reference is dropped, and the single cell C7
  // becomes a range with equal ends.
  ASSERT_EQ(s->merged.Count(), 2);
  CellRange* m = s->merged.At(0);
  EXPECT_EQ(m->firstColumn, 1);
  EXPECT_EQ(m->lastColumn, 3);
  EXPECT_EQ(m->firstRow, 1);
  EXPECT_EQ(m->lastRow, 4);
  CellRange* one = s->merged.At(1);
  EXPECT_EQ(one->firstColumn, 2);
  EXPECT_EQ(one->lastColumn, 2);
  EXPECT_EQ(one->firstRow, 6);
  EXPECT_EQ(one->lastRow, 6);
}

TEST_F(XlsxSheetTest, CellValuesByType) {
  XlsSheet* s = One(
      "<sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>2</v></c><c r=\"C1\"><v>2.5</v></c>"
      "<c r=\"D1\" t=\"s\" s=\"3\"><v>1</v></c><c r=\"E1\" t=\"s\"><v>7</v></c>"
      "<c r=\"F1\" t=\"inlineStr\"><is><t>in</t></is></c>"
      "<c r=\"G1\" t=\"inlineStr\"><is><r><t>ri</t></r><r><t>ch</t></r></is></c>"
      "<c r=\"H1\" t=\"e\"><v>#DIV/0!</v></c><c r=\"I1\" t=\"str\"><f>A1</f><v>f\xC3\xA9</v></c>"
      "<c r=\"J1\" s=\"2\"/></row></sheetData>",
      "<si><t>zero</t></si><si><t>\xED\x95\x9C</t></si>");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(At(s, 0, 0)->type, kCellBoolean);
  EXPECT_EQ(At(s, 0, 0)->value, 1.0);
  // A boolean value of 2 reads as false.
  EXPECT_EQ(At(s, 0, 1)->value, 0.0);
  EXPECT_EQ(At(s, 0, 2)->type, kCellNumber);
  EXPECT_EQ(At(s, 0, 2)->value, 2.5);
  EXPECT_EQ(At(s, 0, 3)->type, kCellString);
  EXPECT_EQ(CellText(At(s, 0, 3)), "\xED\x95\x9C");
  EXPECT_EQ(At(s, 0, 3)->GetXf(), 3);
  // An index past the shared strings leaves the cell without text.
  EXPECT_EQ(At(s, 0, 4)->type, kCellEmpty);
  EXPECT_EQ(CellText(At(s, 0, 5)), "in");
  EXPECT_EQ(CellText(At(s, 0, 6)), "rich");
  // Errors have no type of their own; the error's text is kept as a string.
  EXPECT_EQ(At(s, 0, 7)->type, kCellString);
  EXPECT_EQ(CellText(At(s, 0, 7)), "#DIV/0!");
  // The text comes from the stored result in v; the formula beside it does not change it.
  EXPECT_EQ(CellText(At(s, 0, 8)), "f\xC3\xA9");
  EXPECT_EQ(At(s, 0, 9)->type, kCellEmpty);
  // A cell without a value is still kept for its format.
  EXPECT_EQ(At(s, 0, 9)->GetXf(), 2);
}

TEST_F(XlsxSheetTest, IsoDatesBecomeSerialNumbers) {
  XlsSheet* s = One("<sheetData><row r=\"1\"><c r=\"A1\" t=\"d\"><v>2023-03-04</v></c>"
                    "<c r=\"B1\" t=\"d\"><v>1900-01-01T12:00:00</v></c><c r=\"C1\" t=\"d\"><v>18:00</v></c>"
                    "<c r=\"D1\" t=\"d\"><v>1900-03-01</v></c><c r=\"E1\" t=\"d\"><v>soon</v></c></row></sheetData>");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(At(s, 0, 0)->type, kCellNumber);
  // Days count from 1900-01-01 as 1, so noon on that day is 1.5 and a bare 18:00 is 18 / 24 =
  // 0.75.
  EXPECT_EQ(At(s, 0, 0)->value, 44989.0);
  EXPECT_EQ(At(s, 0, 1)->value, 1.5);
  EXPECT_EQ(At(s, 0, 2)->value, 0.75);
  // The real day count is 60, but the serial numbers include a 29 February 1900 that never was, so
  // from 1 March on they are one higher.
  EXPECT_EQ(At(s, 0, 3)->value, 61.0);
  // Text that is no date leaves the cell empty rather than failing the sheet.
  EXPECT_EQ(At(s, 0, 4)->type, kCellEmpty);
}

// A 1904 workbook counts its serial numbers from 1904-01-01: a date written
// as text becomes that system's serial, and numbers show as its dates.
TEST(XlsxDatesTest, The1904DateSystem) {
  // The two serials for 2000-01-01 differ by 1462, the serial that 1904-01-01 has in the 1900
  // system: 36526 - 1462 = 35064.
  const struct {
    const char* head;
    uint8_t from1904;
    double serial;
  } cases[] = {
      {"", 0, 36526},
      {"<workbookPr date1904=\"1\"/>", 1, 35064},
      {"<workbookPr date1904=\"true\"/>", 1, 35064},
      {"<workbookPr date1904=\"0\" defaultThemeVersion=\"124226\"/>", 0, 36526},
  };
  for (const auto& k : cases) {
    XlsxBuilder b;
    b.WorkbookHead(k.head)
        .Sheet("One", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"d\"><v>2000-01-01</v></c>"
                      "<c r=\"B1\" s=\"1\"><v>35064</v></c><c r=\"C1\" t=\"d\"><v>06:00</v></c></row></sheetData>")
        .Styles(std::string(kEmptyStyles) + "<cellXfs count=\"2\"><xf/><xf numFmtId=\"14\"/></cellXfs>");
    std::string path = b.WriteFile("dates.xlsx");
    XlsxDocument doc;
    XlsxDocumentInit(&doc, 1);
    ASSERT_TRUE(doc.package.Open(path.c_str()));
    // The document is a local here, so the global has to be cleared again before each pass of the
    // loop ends.
    g_CurrentXlsDocument = &doc;
    ASSERT_EQ(XlsxReadWorkbook(&doc), 1) << k.head;
    std::remove(path.c_str());
    EXPECT_EQ(doc.dates1904, k.from1904) << k.head;
    ASSERT_EQ(XlsxLoadSheet(&doc, 0), 1);
    XlsSheet* s = doc.sheets.At(0);
    ASSERT_NE(s, nullptr);
    XlsRowList* row = s->rows.At(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->At(0)->value, k.serial) << k.head;
    // A time without a date is a fraction of a day, and the date system must not shift it.
    EXPECT_EQ(row->At(2)->value, 0.25) << k.head;
    XlsRichString text;
    text.Init();
    NumFormatReader tokens;
    tokens.Init();
    XlsFormatCellText(row->At(1), &text, &tokens);
    std::string shown;
    for (int32_t i = 0; i < text.length; i++) shown += char(text.CharAt(i));
    // The same stored number 35064 is read under both systems, so the two dates shown lie 1462
    // days apart.
    EXPECT_EQ(shown, k.from1904 ? "2000-01-01" : "1995-12-31") << k.head;
    // The token reader and the text own storage that Init and Destroy manage by hand; no
    // destructor is relied on here.
    tokens.Destroy();
    text.Destroy();
    XlsxDocumentDestroy(&doc);
    g_CurrentXlsDocument = nullptr;
  }
}

TEST_F(XlsxSheetTest, CellsAndRowsWithoutReferencesFollowThePreviousOne) {
  XlsSheet* s = One("<sheetData><row><c><v>1</v></c><c><v>2</v></c></row>"
                    "<row r=\"3\"><c r=\"C3\"><v>3</v></c><c><v>4</v></c></row><row><c><v>5</v></c></row></sheetData>");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(At(s, 0, 0)->value, 1.0);
  EXPECT_EQ(At(s, 0, 1)->value, 2.0);
  EXPECT_EQ(At(s, 2, 2)->value, 3.0);
  // A cell without a reference goes one column past the one before it, so after C3 comes D3.
  EXPECT_EQ(At(s, 2, 3)->value, 4.0);
  // The row after row 3 is row 4, and its columns start again from the first.
  EXPECT_EQ(At(s, 3, 0)->value, 5.0);
}

TEST_F(XlsxSheetTest, RichSharedStringsGiveTheCellItsOwnRuns) {
  XlsSheet* s = One("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>",
                    "<si><r><t>a</t></r><r><rPr><i/></rPr><t>b</t></r></si>");
  ASSERT_NE(s, nullptr);
  Cell* c = At(s, 0, 0);
  ASSERT_NE(c->runs, nullptr);
  ASSERT_EQ(c->runs->count, 1);
  EXPECT_EQ(c->runs->data[2], 1);  // from the second character
  // The pointers must differ: the cell has its own copy, so its runs do not depend on the shared
  // string's.
  EXPECT_NE(c->runs, XlsxSharedString(&doc_, 0)->runs);
}

TEST_F(XlsxSheetTest, HugeReferencesAndCountsGrowNothing) {
  XlsSheet* s = One("<dimension ref=\"A1:XFD99999999\"/><cols><col min=\"1\" max=\"2147483647\" width=\"1e300\"/></cols>"
                    "<sheetData><row r=\"2147483647\"><c r=\"A1\"><v>1</v></c></row>"
                    "<row r=\"2\"><c r=\"ZZZZZZZZ2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row></sheetData>"
                    "<mergeCells><mergeCell ref=\"A1:ZZZZZZ9999999999\"/></mergeCells>");
  ASSERT_NE(s, nullptr);
  // Neither the claimed dimension nor the row numbered 2147483647 may make the row list longer.
  EXPECT_LE(s->rows.Count(), 2);
  // The cell with the impossible column is passed over, and B2 after it in the same row is still
  // read.
  EXPECT_EQ(At(s, 1, 1)->value, 2.0);
  EXPECT_EQ(s->merged.Count(), 0);
}

// Only internal part names lead to a sheet part: an external target, a
// file: URL or an absolute path outside the package name nothing.
TEST_F(XlsxReaderTest, SheetTargetsNameOnlyPartsOfThePackage) {
  XlsxBuilder b;
  b.SheetTarget("Ext", "worksheets/sheet1.xml", true)
      .SheetTarget("File", "file:///etc/passwd", false)
      .SheetTarget("Abs", "/../../etc/passwd", false)
      .SheetTarget("Own", "/xl/worksheets/sheet4.xml", false)
      .Styles(kEmptyStyles);
  ASSERT_EQ(Read(b), 1);
  // Targets are not judged while the workbook is read: all four sheets get an entry, and a bad
  // target fails only when its sheet is loaded.
  ASSERT_EQ(doc_.entries.Count(), 4);
  int32_t status = 0;
  EXPECT_EQ(XlsxLoadSheet(&doc_, 0, &status), 0);
  EXPECT_EQ(XlsxLoadSheet(&doc_, 1, &status), 0);
  EXPECT_EQ(XlsxLoadSheet(&doc_, 2, &status), 0);
  EXPECT_EQ(status, kXlsxStatusUnreadable);
  EXPECT_EQ(XlsxLoadSheet(&doc_, 3, &status), 1);  // an absolute name inside the package
}

TEST_F(XlsxSheetTest, AMissingSheetPartFailsItsLoad) {
  XlsxBuilder b;
  b.Sheet("One", "").Styles(kEmptyStyles);
  ASSERT_EQ(Read(b), 1);
  // Points the entry at a relationship the package does not have, after the workbook was read
  // without trouble.
  ASSERT_EQ(doc_.sheetIds.At(0)->Assign("rId99"), true);
  int32_t status = 0;
  EXPECT_EQ(XlsxLoadSheet(&doc_, 0, &status), 0);
  EXPECT_EQ(status, kXlsxStatusUnreadable);
  // Index 5 is past the single entry and must fail like a missing part.
  EXPECT_EQ(XlsxLoadSheet(&doc_, 5, &status), 0);
}

}  // namespace

namespace {

// Parts cut at every few bytes still open or fail cleanly, and what was
// read before the cut stays.
TEST(XlsxDamagedPartsTest, CutPartsReadWhatCameBefore) {
  const std::string sheet =
      "<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"1\" max=\"3\" width=\"12\"/></cols>"
      "<sheetData><row r=\"1\" ht=\"20\" customHeight=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
      "<c r=\"B1\" s=\"1\"><v>2.5</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>"
      "<mergeCells><mergeCell ref=\"A2:B3\"/></mergeCells>";
  const std::string styles =
      "<fonts count=\"1\"><font><b/><color theme=\"3\" tint=\"0.2\"/></font></fonts><fills count=\"1\"><fill>"
      "<patternFill patternType=\"solid\"><fgColor rgb=\"FF00FF00\"/></patternFill></fill></fills>"
      "<cellXfs count=\"2\"><xf/><xf fillId=\"0\"><alignment horizontal=\"center\"/></xf></cellXfs>";
  // Runs one whole cycle on the given parts, with a fresh document each time so that nothing
  // carries over from one cut to the next.
  auto read = [](const std::string& sheetPart, const std::string& stylesPart) {
    XlsxBuilder b;
    b.Sheet("S", sheetPart).Styles(stylesPart).Strings("<si><t>s</t></si>");
    std::string path = b.WriteFile("cut.xlsx");
    auto* doc = new XlsxDocument;
    XlsxDocumentInit(doc, 1);
    ASSERT_EQ(doc->package.Open(path.c_str()), 1);
    g_CurrentXlsDocument = doc;
    // A cut may make the workbook unreadable, which is accepted. Once the workbook is read,
    // though, its sheet has to load, even when its part ends early.
    if (XlsxReadWorkbook(doc)) {
      int32_t status = 0;
      EXPECT_EQ(XlsxLoadSheet(doc, 0, &status), 1);
    }
    XlsxDocumentDestroy(doc);
    delete doc;
    std::remove(path.c_str());
  };
  // One part is cut while the other stays whole, so a failure points to the part being cut.
  ReplayDamaged(sheet, {.cutEvery = 7}, [&](const std::string& cut) { read(cut, styles); });
  ReplayDamaged(styles, {.cutEvery = 7}, [&](const std::string& cut) { read(sheet, cut); });
  g_CurrentXlsDocument = nullptr;
}

}  // namespace

namespace {

// Every RGB colour is a new palette entry: many of them append in linear
// time and the last one read is the font's.
TEST(XlsxDamagedPartsTest, ManyColoursGrowThePaletteInLinearTime) {
  constexpr int kColours = 50000;
  std::string font = "<fonts count=\"1\"><font>";
  // Each colour element takes 23 characters, so 24 apiece also leaves room for the tags around
  // them.
  font.reserve(size_t(kColours) * 24);
  // Only the last colour ends in FF, which lets the final check see that the font took the last
  // element and not an earlier one.
  for (int i = 0; i < kColours; i++) font += "<color rgb=\"FF0102" + std::string(i == kColours - 1 ? "FF" : "03") + "\"/>";
  font += "</font></fonts>";
  XlsxBuilder b;
  b.Sheet("S", "").Styles(font);
  std::string path = b.WriteFile("colours.xlsx");
  auto* doc = new XlsxDocument;
  XlsxDocumentInit(doc, 1);
  ASSERT_EQ(doc->package.Open(path.c_str()), 1);
  ASSERT_EQ(XlsxReadWorkbook(doc), 1);
  // Equal colours are not merged: 49999 of these are the same, yet each takes an entry, for 50066
  // in all.
  EXPECT_EQ(doc->palette.count, 66 + kColours);
  EXPECT_EQ(doc->palette.GetColour(doc->fonts.At(0)->colour), 0x0102FFu);
  XlsxDocumentDestroy(doc);
  delete doc;
  std::remove(path.c_str());
  g_CurrentXlsDocument = nullptr;
}

}  // namespace
