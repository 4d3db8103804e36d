/*
 * Builds small PDF documents around font dictionaries and checks the fonts made from them: glyph
 * names, widths, text, metrics, and how embedded programs and finished fonts are reused. Most
 * tests pass a dictionary, with further objects where it needs them, to MadeFont and then read the
 * font's fields or decode bytes through Unicode, which can also report the advance and the bytes
 * used. The reuse tests call PdfFontMake or PdfFontDictInit again on the same document and compare
 * the results as text. Two global switches turn reuse off for a reference making and must be set
 * back to 1 afterwards, since later cases share them.
 */
#include <gtest/gtest.h>

#include "pdf/render/pdf_standard_widths.h"

#include <cstring>

#include "graphics/canvas/canvas.h"
#include "font_program_support.h"
#include "graphics/text/cp949.h"
#include "pdf/core/pdf_cmap.h"
#include "pdf/render/pdf_cid_font.h"
#include "pdf/render/pdf_kept_encodings.h"
#include "pdf/render/pdf_kept_simple_fonts.h"
#include "pdf/render/pdf_simple_font.h"
#include "support/ui_font_scope.h"
#include "text_test_support.h"

namespace {

using U = std::vector<uint32_t>;

// The cast is unchecked, so the dictionary must have made a simple font; Type 3 fonts are read
// through it as well.
PdfSimpleFont* Simple(const MadeFont& f) { return static_cast<PdfSimpleFont*>(f.font); }
PdfCidFont* Cid(const MadeFont& f) { return static_cast<PdfCidFont*>(f.font); }
// Unnamed codes hold a null pointer, which must not reach the std::string constructor.
std::string Name(const PdfSimpleFont* f, int code) { return f->names[code] ? f->names[code] : "(none)"; }

TEST(PdfSimpleFontTest, EncodingsFromTablesAndDifferences) {
  // Declared before the fonts, so it is destroyed after them; the other tests keep the same order.
  PdfConfigScope config;
  // A number in Differences sets the next code and each name after it moves one code on: 24 is
  // breve and 25 caron, and from 254 on "a" takes 254, "b" 255 and "c" would need 256.
  MadeFont win(
      "<< /Type /Font /Subtype /Type1 /BaseFont /X /Encoding << /BaseEncoding /WinAnsiEncoding "
      "/Differences [24 /breve /caron 39 /quotesingle 254 /a /b /c] >> >>");
  ASSERT_NE(win.font, nullptr);
  ASSERT_EQ(win.font->ok, 1);
  PdfSimpleFont* s = Simple(win);
  EXPECT_EQ(Name(s, 24), "breve");
  EXPECT_EQ(Name(s, 25), "caron");
  EXPECT_EQ(Name(s, 39), "quotesingle");
  EXPECT_EQ(Name(s, 128), "Euro");
  EXPECT_EQ(Name(s, 255), "b");  // "c" ran past 255 and is dropped
  EXPECT_EQ(s->hasEncoding, 1);
  EXPECT_EQ(win.Unicode("\x80"), U{0x20AC});

  // With no Encoding entry the fallback depends on the subtype. TrueType gets the Windows name at
  // 0x93 and hasEncoding stays 0, while the MMType1 font below gets the standard encoding's
  // quoteright at 0x27 and reports 1.
  MadeFont tt("<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>");
  EXPECT_EQ(Name(Simple(tt), 0x93), "quotedblleft");
  EXPECT_EQ(Simple(tt)->hasEncoding, 0);
  MadeFont t1("<< /Type /Font /Subtype /MMType1 /BaseFont /Y >>");
  EXPECT_EQ(t1.font->type, kPdfFontType1);
  EXPECT_EQ(Name(Simple(t1), 0x27), "quoteright");
  EXPECT_EQ(Simple(t1)->hasEncoding, 1);
  // An unknown subtype still makes a font, typed kPdfFontOther, and its named base encoding is
  // applied.
  MadeFont other("<< /Type /Font /Subtype /OpenType /BaseFont /Z /Encoding /MacRomanEncoding >>");
  EXPECT_EQ(other.font->type, kPdfFontOther);
  EXPECT_EQ(Name(Simple(other), 0xCA), "space");
  EXPECT_EQ(Name(Simple(other), 0xF0), "apple");
}

TEST(PdfSimpleFontTest, UnicodeFromNumericGlyphNames) {
  PdfConfigScope config;
  // The digits in these names are read as hexadecimal for this font, so c65 gives 0x65 and not
  // decimal 65; "A" is a real glyph name and keeps its own character.
  MadeFont hex("<< /Subtype /Type1 /BaseFont /H /Encoding << /Differences [1 /g31 /c65 /G7F /A] >> >>");
  EXPECT_EQ(hex.Unicode("\x01"), U{0x31});
  EXPECT_EQ(hex.Unicode("\x02"), U{0x65});
  EXPECT_EQ(hex.Unicode("\x03"), U{0x7F});
  EXPECT_EQ(hex.Unicode("\x04"), U{'A'});
  // Here the digits are decimal: "65" gives 65 and "ab12" gives 12. "Cdot121" gives no text at
  // all, so trailing digits alone are not enough.
  MadeFont dec("<< /Subtype /Type1 /BaseFont /D /Encoding << /Differences [1 /65 /Cdot121 /ab12] >> >>");
  EXPECT_EQ(dec.Unicode("\x01"), U{65});
  EXPECT_EQ(dec.Unicode("\x02"), U{});
  EXPECT_EQ(dec.Unicode("\x03"), U{12});
}

TEST(PdfSimpleFontTest, WidthsAndDeviceText) {
  PdfConfigScope config;
  // The range claims 95 codes but the array has three widths. Code 34 takes the third, 400 / 1000
  // = 0.4, and code 35 gets zero instead of a read past the array.
  MadeFont short3("<< /Subtype /TrueType /BaseFont /A /FirstChar 32 /LastChar 126 /Widths [250 300 400] >>");
  PdfSimpleFont* s = Simple(short3);
  EXPECT_DOUBLE_EQ(s->widths[34], 0.4);
  EXPECT_DOUBLE_EQ(s->widths[35], 0);
  EXPECT_EQ(s->deviceText, 1);
  EXPECT_EQ(s->flags & kPdfFontFixedPitch, 0);
  // Three equal widths set the fixed-pitch flag although the dictionary has no descriptor to state
  // it.
  MadeFont fixed("<< /Subtype /Type1 /BaseFont /C /FirstChar 30 /LastChar 32 /Widths [600 600 600] >>");
  EXPECT_NE(fixed.font->flags & kPdfFontFixedPitch, 0);
  EXPECT_EQ(fixed.font->deviceText, 0);
  MadeFont type3(
      "<< /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] /CharProcs << >> "
      "/Encoding << /Differences [65 /A] >> /FirstChar 65 /LastChar 65 /Widths [500] >>");
  double dx = 0;
  EXPECT_EQ(type3.Unicode("A", &dx), U{'A'});
  EXPECT_DOUBLE_EQ(dx, 0.5);  // glyph space through the font matrix
  // A Type 3 box keeps its glyph space numbers, unlike a descriptor's box, which is divided by
  // 1000 (-100 becomes -0.1 in the descriptor test below).
  EXPECT_DOUBLE_EQ(type3.font->fontBox[2], 750);
  EXPECT_TRUE(PdfObjectIs(&Simple(type3)->charProcs, PdfObjectKind::Dictionary));
  // Without a base name the code itself comes out; 12 and 13 are ligatures.
  EXPECT_EQ(type3.Unicode("\x0C"), (U{'f', 'i'}));
  EXPECT_EQ(type3.Unicode("\x7F"), U{});
}

TEST(PdfSimpleFontTest, WithoutWidthsEachNamedCodeIsMeasuredByItsNamesFirstLetter) {
  PdfConfigScope config;
  UiFontScope font;  // the device's own text engine measures
  if (!font.ok()) GTEST_SKIP() << "UI font not built";
  // MadeFont's extra objects are numbered from 11, so "11 0 R" is the descriptor in the list that
  // follows.
  MadeFont f("<< /Subtype /Type1 /BaseFont /NoWidths /FontDescriptor 11 0 R /Encoding << /BaseEncoding "
             "/StandardEncoding /Differences [200 /Adieresis] >> >>",
             {"<< /Type /FontDescriptor /FontName /NoWidths /Flags 32 /MissingWidth 300 >>"});
  ASSERT_NE(f.font, nullptr);
  const double* w = Simple(f)->widths;
  // The canvas measures at size 18 in pixels; a twentieth of that is the
  // width in text space.
  Canvas canvas;
  canvas.SelectFont(18, 0, 0, 0, 0, 0);
  // A zero measurement would let the equality below pass without proving anything.
  ASSERT_GT(canvas.GetCodeWidth(uint16_t('W')), 0);
  EXPECT_DOUBLE_EQ(w[uint8_t('W')], canvas.GetCodeWidth(uint16_t('W')) * 0.05);
  EXPECT_LT(w[uint8_t('i')], w[uint8_t('W')]);
  // "Adieresis" (code 200) measures its first letter, as "A" does; "space"
  // (code 32) measures "s".
  EXPECT_DOUBLE_EQ(w[200], w[uint8_t('A')]);
  EXPECT_DOUBLE_EQ(w[uint8_t(' ')], w[uint8_t('s')]);
  // A code without a name keeps the descriptor's missing width.
  EXPECT_EQ(Name(Simple(f), 1), "(none)");
  // The descriptor's 300 in thousandths gives 0.3.
  EXPECT_DOUBLE_EQ(w[1], 0.3);
  // The advance reaches the characters shown.
  double dx = 0;
  // Unicode adds up what GetNextChar reports, so this checks the measured width on the path text
  // takes, not just in the table.
  f.Unicode("W", &dx);
  EXPECT_DOUBLE_EQ(dx, w[uint8_t('W')]);
  EXPECT_EQ(f.font->flags & kPdfFontFixedPitch, 0);
}

TEST(PdfSimpleFontTest, StandardFontsWithoutWidthsTakeTheStandardWidths) {
  PdfConfigScope config;
  struct Case {
    const char* baseFont;
    char code;
    double width;  // text space, of a size-1 font
  };
  // Widths differ between faces on purpose: "i" is 0.222 in Helvetica but 0.278 in its bold, so
  // "Arial,Bold" giving 0.278 proves that both the alias and the style were understood. The
  // "ABCDEF+" row shows that a subset prefix is skipped.
  const Case cases[] = {
      {"Helvetica", 'W', 0.944},        {"Helvetica", 'i', 0.222},      {"Helvetica", ' ', 0.278},
      {"Helvetica-Bold", 'i', 0.278},   {"Arial,Bold", 'i', 0.278},     {"ABCDEF+ArialMT", 'W', 0.944},
      {"Times-Roman", 'W', 0.944},      {"TimesNewRomanPS-ItalicMT", 'W', 0.833},
      {"Times-Bold", 'W', 1.0},         {"Courier", 'i', 0.6},          {"CourierNew,BoldItalic", 'W', 0.6},
  };
  for (const Case& c : cases) {
    MadeFont f(std::string("<< /Subtype /Type1 /BaseFont /") + c.baseFont + " >>");
    ASSERT_NE(f.font, nullptr) << c.baseFont;
    double dx = 0;
    // The one-character string carries the code itself, and the advance comes back through dx.
    f.Unicode(std::string(1, c.code), &dx);
    EXPECT_NEAR(dx, c.width, 1e-9) << c.baseFont << " " << c.code;
  }
  // A name that is no standard font keeps being measured otherwise; the
  // finder reads no further than the name's length and refuses long names.
  EXPECT_EQ(PdfStandardFontFind("Garamond", 8), nullptr);
  // The length 9 cuts "HelveticaX" to "Helvetica", so a finder that read on to the terminator
  // would miss the font.
  EXPECT_EQ(PdfStandardFontFind("HelveticaX", 9)->name, std::string("Helvetica"));
  EXPECT_EQ(PdfStandardFontFind(std::string(4096, 'A').c_str(), 4096), nullptr);
  // An unknown glyph answers -1, which keeps it apart from a glyph whose width is zero.
  EXPECT_EQ(PdfStandardFontWidth(PdfStandardFontFind("Courier", 7), "nosuchglyph"), -1);
}

TEST(PdfSimpleFontTest, ToUnicodeLigaturesAndDescriptor) {
  PdfConfigScope config;
  // U+FB01 and U+FB04 are the single-character ligatures fi and ffl; the text comes out as their
  // separate letters.
  std::string cmap = "1 beginbfchar <01> <FB01> endbfchar 1 beginbfchar <02> <FB04> endbfchar";
  MadeFont named(
      "<< /Subtype /Type1 /BaseFont /L /ToUnicode 11 0 R /FontDescriptor 12 0 R >>",
      {StreamObject(cmap),
       "<< /Type /FontDescriptor /Flags 34 /FontName /L-Embedded /Ascent 0 /Descent 200 /FontWeight 700 "
       "/MissingWidth 250 /FontBBox [-100 -200 1000 900] /FontFile3 13 0 R >>",
       StreamObject("", "/Subtype /Type1C")});
  PdfFont* f = named.font;
  EXPECT_EQ(named.Unicode("\x01"), (U{'f', 'i'}));
  EXPECT_EQ(named.Unicode("\x02"), (U{'f', 'f', 'l'}));
  EXPECT_EQ(f->flags, 34);
  EXPECT_EQ(std::string(f->embeddedName->buffer), "L-Embedded");
  // An Ascent of 0 counts as not given and becomes 0.95.
  EXPECT_DOUBLE_EQ(f->ascent, 0.95);
  // The descriptor wrongly signed Descent 200 is turned negative before scaling, giving -0.2.
  EXPECT_DOUBLE_EQ(f->descent, -0.2);
  EXPECT_DOUBLE_EQ(f->weight, 700);
  EXPECT_DOUBLE_EQ(f->fontBox[0], -0.1);
  EXPECT_DOUBLE_EQ(Simple(named)->widths[0x80], 0.25);  // no name: the missing width
  // The FontFile3 stream's own Subtype decides the type here, over the dictionary's /Type1.
  EXPECT_EQ(f->type, kPdfFontType1C);
  // The empty program stream gave nothing: the font is marked as not embedded.
  EXPECT_EQ(f->embeddedNumber, -1);
  EXPECT_TRUE(f->HasToUnicode());
  // A Type 3 font without a base name gives the bare code 1, although its ToUnicode maps that code
  // to U+FB01.
  MadeFont unnamed("<< /Subtype /Type3 /FontMatrix [1 0 0 1 0 0] /ToUnicode 11 0 R >>", {StreamObject(cmap)});
  EXPECT_EQ(unnamed.Unicode("\x01"), U{1});
}

TEST(PdfFontTest, EmbeddedFilesAreSharedAndOutliveTheCache) {
  PdfConfigScope config;
  // Object 10 is this font, 11 its descriptor, 12 and 13 the two programs, 14 the second font and
  // 15 that font's descriptor.
  MadeFont a("<< /Subtype /TrueType /BaseFont /A /FontDescriptor 11 0 R >>",
             {"<< /FontFile2 12 0 R >>", StreamObject("first program"), StreamObject("second program"),
              "<< /Subtype /TrueType /FontDescriptor 15 0 R >>", "<< /FontFile2 13 0 R >>"});
  ASSERT_EQ(a.font->embeddedNumber, 12);
  PdfFontFileData* first = PdfFontReadEmbeddedFile(a.font, a.pdf->doc.xref);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first->bytes), size_t(first->length)), "first program");
  // One byte past the stated length is readable and zero.
  EXPECT_EQ(first->bytes[first->length], 0);
  PdfFontFileData* again = PdfFontReadEmbeddedFile(a.font, a.pdf->doc.xref);
  EXPECT_EQ(again, first);  // from the cache
  // Each successful read must be matched by a release. This one gives back the second hold on the
  // shared data, and the hold in first is kept for the checks below.
  PdfFontFileDataRelease(again);
  // Another file replaces the cached one; the first stays valid for its holder.
  PdfObject dict = a.pdf->Fetch(14);
  // PdfFontMake hands the font to the caller, so b is destroyed by hand at the end. The fetched
  // dictionary can be freed as soon as the font is made.
  PdfFont* b = PdfFontMake(a.pdf->doc.xref, "F2", 14, 0, dict.dict);
  PdfObjectFree(&dict);
  PdfFontFileData* second = PdfFontReadEmbeddedFile(b, a.pdf->doc.xref);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // This read comes after the cache has moved on to the second program, so it relies on the hold
  // that first still has.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first->bytes), size_t(first->length)), "first program");
  PdfFontFileDataRelease(first);
  PdfFontFileDataRelease(second);
  b->Destroy(1);
}

// The glyph names, type, program name and has-encoding flag a program gave
// the font, as one text to compare.
std::string ProgramReading(const PdfFont* font) {
  // The font must be a simple one, as the cast is unchecked. Null names become "-" so that two
  // readings differ when a slot is empty in just one of them.
  const auto* f = static_cast<const PdfSimpleFont*>(font);
  std::string out = std::to_string(f->type) + " " + std::to_string(f->hasEncoding) + " " +
                    (f->embeddedName ? f->embeddedName->buffer : "(no name)");
  for (int32_t i = 0; i < kPdfSimpleCodes; ++i) out += std::string(" ") + (f->names[i] ? f->names[i] : "-");
  return out;
}

// The second font made over an embedded program takes the document's kept
// reading of it, and that reading is what the program itself gives.
TEST(PdfSimpleFontTest, ProgramEncodingsAreKeptWithTheDocument) {
  PdfConfigScope config;
  // Table tags are compared as four bytes, so "CFF " needs its trailing space.
  const Bytes type1 = ReadFileBytes(kUrwType1), cff = SfntTable(ReadFileBytes(kUrwOpenType), "CFF ");
  if (type1.empty() || cff.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  struct Case {
    const char* what;
    std::string subtype, fileKey, fileExtra;
    // A reference, so the byte vectors above must outlive the table of cases.
    const Bytes& program;
    PdfFontType type;  // after the program was read
  };
  const Case cases[] = {
      {"Type 1", "Type1", "FontFile", "", type1, kPdfFontType1},
      {"CFF", "Type1", "FontFile3", "/Subtype /Type1C", cff, kPdfFontType1C},
      {"Type 1 text under a CFF key", "Type1C", "FontFile3", "/Subtype /Type1C", type1, kPdfFontType1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data(c.program.begin(), c.program.end());
    MadeFont first("<< /Subtype /" + c.subtype + " /BaseFont /K /FontDescriptor 11 0 R >>",
                   {"<< /" + c.fileKey + " 12 0 R >>", StreamObject(data, c.fileExtra)});
    ASSERT_NE(first.font, nullptr);
    PdfXrefTable* xref = first.pdf->doc.xref;
    // The type the program is looked up under, which can differ from the type found in it. In the
    // first row it is Type 1; in the third the CFF key makes it Type1C, while the bytes turn out
    // to be Type 1, so the entry is filed under Type1C and holds kPdfFontType1.
    const PdfFontType typeRead = c.subtype == "Type1C" || !c.fileExtra.empty() ? kPdfFontType1C : kPdfFontType1;
    const PdfKeptEncoding* kept = PdfKeptEncodingFind(xref, 12, 0, typeRead);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type, c.type);
    EXPECT_EQ(first.font->type, c.type);
    EXPECT_EQ(std::string(first.font->embeddedName->buffer), "NimbusSans-Regular");
    EXPECT_STREQ(static_cast<PdfSimpleFont*>(first.font)->names[65], "A");
    // The type is part of the key: the same object asked for under the other type must not be
    // found.
    EXPECT_EQ(PdfKeptEncodingFind(xref, 12, 0, typeRead == kPdfFontType1 ? kPdfFontType1C : kPdfFontType1), nullptr);

    PdfObject dict = first.pdf->Fetch(10);
    // Made while the kept reading is in place, so it can take its names from there.
    PdfFont* again = PdfFontMake(xref, "F2", 10, 0, dict.dict);
    // With the switch off the next font must read the program itself, which gives the reference
    // the kept reading is compared with. It is switched on again at once so that the next case
    // keeps its reading.
    g_PdfEncodingsKeptAcrossPages = 0;
    PdfFont* read = PdfFontMake(xref, "F3", 10, 0, dict.dict);
    g_PdfEncodingsKeptAcrossPages = 1;
    PdfObjectFree(&dict);
    EXPECT_EQ(ProgramReading(again), ProgramReading(first.font));
    EXPECT_EQ(ProgramReading(read), ProgramReading(first.font));
    again->Destroy(1);
    read->Destroy(1);
  }
}

// What the kept reading says is what the font takes, without the program
// being read; readings beyond the table's bounds are not kept.
TEST(PdfSimpleFontTest, KeptReadingsStandForTheProgramAndStayBounded) {
  PdfConfigScope config;
  // A CFF key over bytes that do not parse: nothing is kept by the reading.
  const std::string notCff = StreamObject("not a program at all", "/Subtype /Type1C");
  MadeFont font("<< /Subtype /Type1 /BaseFont /K /FontDescriptor 11 0 R >>", {"<< /FontFile3 12 0 R >>", notCff});
  PdfXrefTable* xref = font.pdf->doc.xref;
  ASSERT_EQ(PdfKeptEncodingFind(xref, 12, 0, kPdfFontType1C), nullptr);
  // "keptA" is a made-up name that no encoding table would supply, so finding it in the font
  // proves where it came from.
  char* names[kPdfSimpleCodes] = {};
  char kept[] = "keptA";
  names[65] = kept;
  PdfKeptEncodingKeep(xref, 12, 0, kPdfFontType1C, kPdfFontType1C, "KeptName", 1, names);
  PdfObject dict = font.pdf->Fetch(10);
  PdfFont* made = PdfFontMake(xref, "F2", 10, 0, dict.dict);
  const auto* simple = static_cast<const PdfSimpleFont*>(made);
  EXPECT_STREQ(simple->names[65], "keptA");
  // The kept names replace the whole table: "B" from a default encoding does not fill the slot the
  // reading left empty.
  EXPECT_EQ(simple->names[66], nullptr);
  EXPECT_EQ(simple->hasEncoding, 0);
  EXPECT_EQ(std::string(made->embeddedName->buffer), "KeptName");
  made->Destroy(1);
  // An encoding the font names itself still wins over the program's.
  MadeFont named("<< /Subtype /Type1 /BaseFont /K /Encoding /WinAnsiEncoding /FontDescriptor 11 0 R >>",
                 {"<< /FontFile3 12 0 R >>", notCff});
  // Kept readings belong to one document's xref table, so this second document needs its own
  // entry.
  PdfKeptEncodingKeep(named.pdf->doc.xref, 12, 0, kPdfFontType1C, kPdfFontType1C, "KeptName", 1, names);
  PdfObject namedDict = named.pdf->Fetch(10);
  made = PdfFontMake(named.pdf->doc.xref, "F2", 10, 0, namedDict.dict);
  PdfObjectFree(&namedDict);
  // The dictionary's WinAnsiEncoding decides the glyph names, but the program's name still comes
  // from the kept reading.
  EXPECT_STREQ(static_cast<const PdfSimpleFont*>(made)->names[65], "A");
  EXPECT_EQ(std::string(made->embeddedName->buffer), "KeptName");
  made->Destroy(1);

  // Object 12 already fills one place in this table. If the limit is N, N - 1 of these entries
  // still fit and the last is refused, which is why the checks below look at the last two numbers.
  for (int32_t n = 100; n < 100 + kPdfKeptEncodingsMost; ++n)
    PdfKeptEncodingKeep(xref, n, 0, kPdfFontType1, kPdfFontType1, nullptr, 0, names);
  EXPECT_NE(PdfKeptEncodingFind(xref, 100 + kPdfKeptEncodingsMost - 2, 0, kPdfFontType1), nullptr);
  EXPECT_EQ(PdfKeptEncodingFind(xref, 100 + kPdfKeptEncodingsMost - 1, 0, kPdfFontType1), nullptr);
  // A reading larger than the table's bytes is not kept either.
  const std::string longName(kPdfKeptEncodingBytesMost, 'n');
  // The name alone is as long as the whole byte limit. This document's table holds a single entry
  // so far, so the size is what refuses it and not the count.
  PdfKeptEncodingKeep(named.pdf->doc.xref, 40, 0, kPdfFontType1, kPdfFontType1, longName.c_str(), 0, names);
  EXPECT_EQ(PdfKeptEncodingFind(named.pdf->doc.xref, 40, 0, kPdfFontType1), nullptr);
  PdfObjectFree(&dict);
}

TEST(PdfFontTest, FontDictionarySlotsAndReferences) {
  PdfConfigScope config;
  // The extra objects start at 10: the font, the font resources as 11, and as 12 a plain number
  // where a font should be.
  OpenedPdf pdf(OnePagePdf("", "", "",
                           {PlainFont(), "<< /F1 10 0 R /F2 10 0 R /Bad 12 0 R /In << /Subtype /Type1 >> >>", "5"}));
  PdfObject res = pdf.Fetch(11);
  PdfFontDict fd;
  PdfFontDictInit(&fd, pdf.doc.xref, res.dict);
  // The entry that is not a font still takes a slot, though looking it up gives null.
  ASSERT_EQ(fd.count, 4);
  PdfFont* f1 = PdfFontDictFind(&fd, "F1");
  PdfFont* f2 = PdfFontDictFind(&fd, "F2");
  ASSERT_NE(f1, nullptr);
  ASSERT_NE(f2, nullptr);
  // Two names for one object give two separate fonts that share the reference number.
  EXPECT_NE(f1, f2);
  EXPECT_EQ(f1->refNumber, 10);
  EXPECT_EQ(f2->refNumber, 10);
  EXPECT_EQ(PdfFontDictFind(&fd, "Bad"), nullptr);
  PdfFont* in = PdfFontDictFind(&fd, "In");
  ASSERT_NE(in, nullptr);
  // An inline font has no object number, so it gets its zero-based position in the dictionary, 3
  // for the fourth entry, with a special generation that marks it as inline.
  EXPECT_EQ(in->refNumber, 3);
  EXPECT_EQ(in->refGeneration, kPdfInlineFontGeneration);
  EXPECT_EQ(in->baseName, nullptr);
  PdfFontDictDestroy(&fd);
  PdfObjectFree(&res);
}

// Everything a simple font answers, as one text to compare.
std::string FontAnswers(PdfFont* font) {
  // Composite fonts must not come here, as the cast is unchecked.
  auto* f = static_cast<PdfSimpleFont*>(font);
  // A missing string prints as "-", so null and empty strings stay different in the comparison.
  auto str = [](const PdfString* p) { return p ? std::string(p->buffer, size_t(p->length)) : std::string("-"); };
  std::string out = str(f->baseName) + " " + str(f->embeddedName) + " " + std::to_string(f->type) + " " +
                    std::to_string(f->flags) + " " + std::to_string(f->embeddedNumber) + " " +
                    std::to_string(f->hasEncoding) + " " + std::to_string(f->deviceText) + " " +
                    std::to_string(f->ok) + " " + std::to_string(f->HasToUnicode());
  for (double v : {f->ascent, f->descent, f->weight, f->missingWidth, f->stemV, f->italicAngle}) out += " " + std::to_string(v);
  for (double v : f->fontMatrix) out += " " + std::to_string(v);
  for (double v : f->fontBox) out += " " + std::to_string(v);
  for (int32_t c = 0; c < kPdfSimpleCodes; ++c) {
    const uint8_t byte = uint8_t(c);
    uint32_t code = 0, u[kPdfCharUnicodeSlots] = {};
    int32_t n = 0;
    double dx, dy, ox, oy;
    // Each of the codes is decoded as a one-byte string, so widths, ToUnicode and names are
    // compared as text decoding sees them. The slots of u past n are not printed.
    f->GetNextChar(&byte, 1, &code, u, kPdfCharUnicodeSlots, &n, &dx, &dy, &ox, &oy);
    out += std::string(" ") + (f->names[c] ? f->names[c] : "-") + "/" + std::to_string(dx);
    for (int32_t k = 0; k < n; ++k) out += "/" + std::to_string(u[k]);
  }
  return out;
}

// A font dictionary that a later page shares is copied from the document's
// first making of it, and the copy answers everything as a fresh making
// does, also after the first page's fonts are gone; Type 3, composite and
// inline fonts are made every time.
TEST(PdfFontTest, FontsAPageSharesAreCopiedFromTheirFirstMaking) {
  PdfConfigScope config;
  const Bytes cff = SfntTable(ReadFileBytes(kUrwOpenType), "CFF ");
  // Without the font package the program stream is empty; the test still runs and skips just the
  // check on the embedded font's name.
  const std::string program = cff.empty() ? std::string() : std::string(cff.begin(), cff.end());
  const std::string cmap = "1 beginbfchar <41> <FB01> endbfchar";
  // Objects 10 to 14 are the fonts A, B, C, T and Z, 15 is the dictionary naming them, 16 the
  // ToUnicode stream, 17 and 18 the descriptors and 19 the embedded program.
  OpenedPdf pdf(OnePagePdf(
      "", "", "",
      {"<< /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 66 /Widths [250 0 0 0 0 0 0 0 0 0 0 0 0 0 "
       "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 667 700] /Encoding << /BaseEncoding /WinAnsiEncoding /Differences "
       "[65 /breve /uni0416] >> /ToUnicode 16 0 R >>",
       "<< /Subtype /TrueType /BaseFont /Arial,Bold /FontDescriptor 17 0 R >>",
       "<< /Subtype /Type1 /BaseFont /Embedded /FontDescriptor 18 0 R >>",
       "<< /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] /CharProcs << >> "
       "/Encoding << /Differences [65 /a] >> /FirstChar 65 /LastChar 65 /Widths [500] >>",
       "<< /Subtype /Type0 /BaseFont /C /Encoding /Identity-H /DescendantFonts [<< /Subtype /CIDFontType2 "
       "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>] >>",
       "<< /A 10 0 R /B 11 0 R /C 12 0 R /T 13 0 R /Z 14 0 R /In << /Subtype /Type1 /BaseFont /Courier >> >>",
       StreamObject(cmap),
       "<< /Flags 262178 /FontName /Arial-BoldMT /Ascent 905 /Descent -212 /FontWeight 700 /ItalicAngle -12 "
       "/FontBBox [-628 -376 2000 1010] /MissingWidth 333 >>",
       "<< /Flags 32 /FontName /Embedded /FontFile3 19 0 R >>", StreamObject(program, "/Subtype /Type1C")}));
  PdfXrefTable* xref = pdf.doc.xref;
  PdfObject res = pdf.Fetch(15);
  const char* const tags[] = {"A", "B", "C", "T", "Z", "In"};
  auto answers = [&](PdfFontDict* fd) {
    std::vector<std::string> out;
    for (const char* tag : tags) {
      PdfFont* f = PdfFontDictFind(fd, tag);
      // The composite font is sorted out before FontAnswers, which casts to a simple font.
      out.push_back(!f ? "(none)" : f->IsCidFont() ? "(composite)" : FontAnswers(f));
    }
    return out;
  };
  // Made with keeping switched off, these fonts are the reference for the copies and must leave
  // nothing behind in the document.
  g_PdfSimpleFontsKeptAcrossPages = 0;
  PdfFontDict fresh;
  PdfFontDictInit(&fresh, xref, res.dict);
  const std::vector<std::string> made = answers(&fresh);
  PdfFontDictDestroy(&fresh);
  ASSERT_EQ(made.size(), 6u);
  // Code 65 is the 34th width, 65 - 32 = 33 from the start, so 667 / 1000. Its ToUnicode entry
  // U+FB01 comes out as "f" and "i", 102 and 105.
  EXPECT_NE(made[0].find(" breve/0.667000/102/105"), std::string::npos) << made[0];  // names, widths, ToUnicode
  // The "4" is the font type printed as a number, as is the "2" below, so renumbering PdfFontType
  // would break these texts.
  EXPECT_NE(made[1].find("Arial-BoldMT 4 262178"), std::string::npos) << made[1];
  if (!program.empty()) {
    EXPECT_NE(made[2].find("NimbusSans-Regular 2"), std::string::npos) << made[2];
  }
  EXPECT_EQ(made[4], "(composite)");
  g_PdfSimpleFontsKeptAcrossPages = 1;
  EXPECT_EQ(PdfKeptSimpleFontCopy(xref, "A", 10, 0), nullptr);  // nothing kept with the switch off

  PdfFontDict first, second;
  PdfFontDictInit(&first, xref, res.dict);
  // The same dictionary is loaded a second time while the first is still alive, as a second page
  // would do.
  PdfFontDictInit(&second, xref, res.dict);
  EXPECT_NE(PdfFontDictFind(&first, "A"), PdfFontDictFind(&second, "A"));
  // Destroyed before the second set answers, so a pointer shared between them would show up in the
  // comparison below.
  PdfFontDictDestroy(&first);  // the copies own what they hold
  EXPECT_EQ(answers(&second), made);
  // The copy carries the tag it is asked for under.
  EXPECT_EQ(std::string(PdfFontDictFind(&second, "B")->tag->buffer), "B");
  PdfFontDictDestroy(&second);

  // The last key is the inline Courier: position 5 in the dictionary, with the inline generation.
  const struct {
    int32_t number, generation;
    bool kept;
  } keys[] = {{10, 0, true}, {11, 0, true}, {12, 0, true}, {13, 0, false}, {14, 0, false}, {5, kPdfInlineFontGeneration, false}};
  for (const auto& k : keys) {
    // A copy belongs to the caller, who must destroy it; the tag need not be one from the
    // dictionary.
    PdfFont* copy = PdfKeptSimpleFontCopy(xref, "X", k.number, k.generation);
    EXPECT_EQ(copy != nullptr, k.kept) << k.number;
    if (copy) copy->Destroy(1);
  }
  PdfObjectFree(&res);
}

// The encoding is written as a name and the descendant goes inside the array brackets, so pass it
// without its own.
std::string Type0(const std::string& encoding, const std::string& descendant, const std::string& extra = "") {
  return "<< /Subtype /Type0 /BaseFont /Test /Encoding /" + encoding + " /DescendantFonts [" + descendant + "] " +
         extra + " >>";
}

std::string Descendant(const std::string& subtype, const std::string& ordering, const std::string& extra = "") {
  return "<< /Subtype /" + subtype + " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering +
         ") /Supplement 0 >> " + extra + " >>";
}

TEST(PdfCidFontTest, WidthsAndVerticalMetrics) {
  PdfConfigScope config;
  // W mixes two forms: "1 [500 600]" gives CIDs 1 and 2 their own widths, and "10 12 700" gives
  // one width to CIDs 10 to 12. The lone 30 at the end begins an entry that is never completed,
  // and the font is still usable.
  MadeFont f(Type0("Identity-H", Descendant("CIDFontType0", "Identity", "/DW 900 /W [1 [500 600] 10 12 700 20 [400 /x 300] 30]")));
  ASSERT_NE(f.font, nullptr);
  ASSERT_EQ(f.font->ok, 1);
  EXPECT_EQ(f.font->type, kPdfFontCidType0);
  double dx = 0;
  int32_t used = 0;
  // The explicit length is needed because the first byte is zero, where a C string would end.
  EXPECT_EQ(f.Unicode(std::string("\x00\x02", 2), &dx, &used), U{2});
  EXPECT_EQ(used, 2);
  EXPECT_DOUBLE_EQ(dx, 0.6);
  f.Unicode(std::string("\x00\x0B", 2), &dx);
  EXPECT_DOUBLE_EQ(dx, 0.7);
  f.Unicode(std::string("\x00\x15", 2), &dx);
  EXPECT_DOUBLE_EQ(dx, 0.3);  // the name takes no CID
  // CID 13 lies just past the range 10 to 12 and falls back to DW, 900 / 1000.
  f.Unicode(std::string("\x00\x0D", 2), &dx);
  EXPECT_DOUBLE_EQ(dx, 0.9);

  // The map stream has five bytes: two-byte entries give CID 0 glyph 1 and CID 1 glyph 7, and the
  // odd last byte is dropped, so the count is 2.
  MadeFont v(Type0("Identity-V", Descendant("CIDFontType2", "Identity",
                                            "/DW2 [880 -1000] /W2 [5 [-500 100 800]] /CIDToGIDMap 11 0 R")),
             {StreamObject(std::string("\x00\x01\x00\x07\x09", 5))});
  ASSERT_EQ(v.font->ok, 1);
  EXPECT_EQ(v.font->GetWMode(), 1);
  uint32_t code, u[8];
  int32_t n;
  double x, y, ox, oy;
  const uint8_t four[] = {0, 4};
  // CID 4 is not in W2 and takes DW2: advance -1000 and origin height 880. The origin's x is half
  // the default glyph width of 1000, hence 0.5.
  v.font->GetNextChar(four, 2, &code, u, 8, &n, &x, &y, &ox, &oy);
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_DOUBLE_EQ(y, -1.0);
  EXPECT_DOUBLE_EQ(ox, 0.5);
  EXPECT_DOUBLE_EQ(oy, 0.88);
  const uint8_t five[] = {0, 5};
  // CID 5 has its own W2 entry, in the order advance, origin x, origin y, so -500 and 800 replace
  // the defaults.
  v.font->GetNextChar(five, 2, &code, u, 8, &n, &x, &y, &ox, &oy);
  EXPECT_DOUBLE_EQ(y, -0.5);
  EXPECT_DOUBLE_EQ(oy, 0.8);
  auto* c = Cid(v);
  ASSERT_EQ(c->cidToGidCount, 2);
  EXPECT_EQ(c->cidToGid[1], 7);
  EXPECT_TRUE(c->HasCidToGidMap());
}

TEST(PdfCidFontTest, SymbolFontsAndFailures) {
  PdfConfigScope config;
  // The base font name selects a symbol map, with the subset prefix skipped: code 0x41 comes out
  // as 94, where an ordinary identity font would give 65.
  MadeFont w3("<< /Subtype /Type0 /BaseFont /ABCD+Wingdings3 /Encoding /Identity-H /DescendantFonts [" +
              Descendant("CIDFontType2", "Identity") + "] >>");
  EXPECT_EQ(w3.Unicode(std::string("\x00\x41", 2)), U{94});
  MadeFont w("<< /Subtype /Type0 /BaseFont /Wingdings-Regular /Encoding /Identity-H /DescendantFonts [" +
             Descendant("CIDFontType2", "Identity") + "] >>");
  EXPECT_EQ(w.Unicode(std::string("\x00\x21", 2)), U{62});
  EXPECT_EQ(PdfWingdingsCodeMap(225), 255u);
  EXPECT_EQ(PdfWingdingsCodeMap(2), 127u);
  // In turn: an unknown ordering, an unsupported descendant subtype, no CIDSystemInfo, and an
  // unknown CMap name. PdfFontMake's result must be checked through ok, since a failed font is
  // still returned and not null.
  for (const std::string& bad : {Type0("Identity-H", Descendant("CIDFontType0", "Foo1")),
                                 Type0("Identity-H", Descendant("CIDFontType1", "Identity")),
                                 Type0("Identity-H", "<< /Subtype /CIDFontType0 >>"),
                                 Type0("NoSuchCMap", Descendant("CIDFontType0", "Korea1"))}) {
    MadeFont f(bad);
    ASSERT_NE(f.font, nullptr) << bad;
    EXPECT_EQ(f.font->ok, 0) << bad;
  }
}

TEST(PdfCidFontTest, HangulThroughKoreanMembers) {
  // A hand-made KSCms-UHC-H and multicode member: code B0A1 is CID 1000,
  // whose code-page value B0A1 is U+AC00.
  PdfConfigScope config({{"KSCms-UHC-H", "1 begincodespacerange <8140> <FEFE> endcodespacerange "
                                         "2 begincidrange <B0A1> <B0A2> 1000 <8141> <8141> 5 endcidrange"},
                         {"Adobe-Korea1-KSCms-UHC", "2 beginbfchar <03E8> <B0A1> <0005> <0041> endbfchar"}});
  Cp949RegisterAcpCodec();  // the code page as the engine has it
  MadeFont f(Type0("KSCms-UHC-H", Descendant("CIDFontType0", "Korea1")));
  ASSERT_EQ(f.font->ok, 1);
  PdfCidFont* c = Cid(f);
  EXPECT_EQ(std::string(c->cMap->collection->buffer), "Adobe-Korea1");
  ASSERT_NE(c->multicode, nullptr);
  int32_t used = 0;
  EXPECT_EQ(f.Unicode("\xB0\xA1", nullptr, &used), U{0xAC00});
  EXPECT_EQ(used, 2);
  // Code 8141 is CID 5, which the multicode member maps to 0041, so two bytes come out as a plain
  // "A".
  EXPECT_EQ(f.Unicode("\x81\x41"), U{0x41});
  // A CID the member does not name has no text.
  EXPECT_EQ(f.Unicode("\xB0\xA2"), U{});
  // With a ToUnicode stream the CMap is keyed by its own name (a collection
  // the configuration does not register, so the built-in one-level
  // KSCms-UHC-H: every byte is CID 0) and no multicode map is read.
  MadeFont t(Type0("KSCms-UHC-H", Descendant("CIDFontType0", "Korea1"), "/ToUnicode 11 0 R"),
             {StreamObject("1 beginbfchar <0000> <D55C> endbfchar")});
  ASSERT_EQ(t.font->ok, 1);
  EXPECT_EQ(Cid(t)->multicode, nullptr);
  EXPECT_EQ(std::string(Cid(t)->cMap->collection->buffer), "KSCms-UHC-H");
  // The built-in CMap reads one byte at a time, so 1 of the 2 bytes is used and CID 0 maps to
  // U+D55C.
  EXPECT_EQ(t.Unicode("\xB0\xA1", nullptr, &used), U{0xD55C});
  EXPECT_EQ(used, 1);
  // Japanese without its member (nor an Identity-H member here: the
  // built-in identity rule): CIDs come out as text.
  MadeFont j(Type0("Identity-H", Descendant("CIDFontType0", "Japan1")));
  ASSERT_EQ(j.font->ok, 1);
  // A single byte where this encoding takes two still gives a character.
  EXPECT_EQ(j.Unicode("\x41"), U{0x41});
}

TEST(PdfCidFontTest, HostileWidthArraysStayBounded) {
  PdfConfigScope config;
  // One array of 20000 widths named 40 times through a reference: the
  // widths kept stop at their bound instead of 800000 entries.
  std::string big = "[";
  for (int i = 0; i < 20000; ++i) big += " 500";
  big += "]";
  std::string w = "[";
  // The start CIDs are 0, 20000, 40000 and so on, so the runs do not overlap and each would add
  // its full 20000 widths.
  for (int i = 0; i < 40; ++i) w += " " + std::to_string(i * 20000) + " 11 0 R";
  w += "]";
  MadeFont f(Type0("Identity-H", Descendant("CIDFontType0", "Identity", "/W " + w)), {big});
  ASSERT_EQ(f.font->ok, 1);
  EXPECT_LE(Cid(f)->widthCount, 131072);
  double dx = 0;
  // CID 0x1000 is 4096, inside the first run, so its width was stored before the bound was
  // reached; without it the default width would give 1.0.
  f.Unicode(std::string("\x10\x00", 2), &dx);
  EXPECT_DOUBLE_EQ(dx, 0.5);
}

}  // namespace
