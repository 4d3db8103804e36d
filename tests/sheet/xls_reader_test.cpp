// The .xls reader on workbooks made in memory: opening and its statuses,
// the workbook globals, shared strings and the worksheet loop with its row
// budget.
#include <gtest/gtest.h>

#include <string>

#include "runtime/state/engine_state.h"
#include "workbook/model/cell.h"
#include "workbook/input/formula.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "workbook/numfmt/numfmt_format.h"
#include "sheet/xls/xls_workbook.h"
#include "support/xls_builder.h"

namespace {

using B = XlsBuilder;

// Owns the file's bytes together with the document opened over them. The open call gets only a
// pointer and a size, so the copy has to stay here as long as the document does. The destructor
// body runs before the members are destroyed, which ends the document while its bytes still exist.
// A failed open is no test failure by itself: callers check opened and status.
struct Workbook {
  explicit Workbook(Bytes file) : bytes(std::move(file)) {
    XlsDocumentInit(&doc, 0);
    // The engine status is global to the process, and other tests drive it to -5 or 16, so each
    // workbook starts from 1.
    g_EngineStatus = 1;
    opened = XlsDocumentOpenMemory(&doc, bytes.data(), int32_t(bytes.size()), &status);
  }
  ~Workbook() { XlsDocumentDestroy(&doc); }
  // The status is set back to 1 first, so sheetStatus speaks of the latest load only. The sheet
  // returned belongs to the document and must not be used after XlsDocFreeSheets. Null means the
  // load failed; a load cut short by the row budget still returns its sheet, with sheetStatus 16.
  XlsSheet* Load(int32_t n) {
    sheetStatus = 1;
    if (!XlsDocLoadSheet(&doc, n, &sheetStatus)) return nullptr;
    return doc.sheets.At(n);
  }
  std::string EntryName(int32_t n) {
    const char* s = StrNarrow(&doc.entries.At(n)->name);
    // A std::string must not be built from a null pointer, so a name that gives none compares as
    // empty.
    return s ? s : "";
  }
  Bytes bytes;
  XlsDocument doc;
  int32_t status = 1;
  int32_t sheetStatus = 1;
  int32_t opened = 0;
};

// Rows are stored sparsely: a row without cells can have no list at all, hence the null check
// before the column is looked up. Tests that expect a cell to exist check the result before using
// it.
Cell* CellAt(XlsSheet* s, int32_t row, int32_t column) {
  XlsRowList* r = s->rows.At(row);
  return r ? r->At(column) : nullptr;
}

// Narrows each 16-bit unit to a char, which is enough for the ASCII strings compared here; other
// characters are checked through Units(). A missing cell or string gives "", so a comparison fails
// with a message instead of crashing.
std::string Text(const Cell* c) {
  std::string out;
  if (!c || !c->string) return out;
  for (int32_t i = 0; i < c->string->length; i++) out += char(c->string->Units()[i]);
  return out;
}

// Builds the body of a BIFF8 FONT record: fourteen bytes of attributes, the name's length, an
// option byte of 0 for 8-bit characters, then the name. "Arial" gives 14 + 2 + 5 = 21 bytes.
// Height is in twentieths of a point, so 200 is 10 points; the length field is one byte, which
// limits names to 255 characters.
Bytes Font(uint16_t height, uint16_t weight, const std::string& name) {
  return B::U16(height) + B::U16(0) + B::U16(0x7FFF) + B::U16(weight) + B::U16(0) + B::U8(0) + B::U8(0) +
         B::U8(0) + B::U8(0) + B::U8(uint32_t(name.size())) + B::U8(0) + Bytes(name.begin(), name.end());
}

TEST(XlsOpenTest, StatusesOfUnreadableInput) {
  XlsDocument missing;
  XlsDocumentInit(&missing, 0);
  int32_t status = 1;
  EXPECT_EQ(XlsDocumentOpen(&missing, "/nonexistent/none.xls", &status), 0);
  // A file that can't be opened has a status of its own, -3, apart from the -4 of content that is
  // no readable workbook.
  EXPECT_EQ(status, -3);
  XlsDocumentDestroy(&missing);

  // Only the first four bytes of a compound file's signature, far short of a header.
  Workbook tiny(Bytes{0xD0, 0xCF, 0x11, 0xE0});
  EXPECT_EQ(tiny.opened, 0);
  EXPECT_EQ(tiny.status, -4);

  // A well-formed compound file, but with neither a "Workbook" nor a "Book" stream in it.
  CfbBuilder other;
  other.AddStream("WordDocument", Bytes(100, 0));
  Workbook noStream(other.Build());
  EXPECT_EQ(noStream.opened, 0);
  EXPECT_EQ(noStream.status, -4);

  // A "Book" stream whose BOF says version 6.
  CfbBuilder book;
  book.AddStream("Book", B::Record(0x0809, B::U16(0x0600) + B::U16(5) + B::U32(0)) + B::Eof());
  Workbook version6(book.Build());
  EXPECT_EQ(version6.opened, 0);
  EXPECT_EQ(version6.status, -4);

  // A bare BIFF stream starting with a BOF is not read as a workbook.
  XlsBuilder bare;
  Workbook noCompound(bare.Stream());
  EXPECT_EQ(noCompound.opened, 0);
  EXPECT_EQ(noCompound.status, -4);

  XlsBuilder encrypted;
  encrypted.Global(0x0031, Font(200, 400, "Arial"));
  // FILEPASS, the record that marks an encrypted workbook. It follows an ordinary FONT record, so
  // the reader meets it while already going through the globals.
  encrypted.Global(0x002F, B::U16(0) + B::U16(0x1234) + B::U16(0x5678));
  Workbook locked(encrypted.File());
  EXPECT_EQ(locked.opened, 0);
  EXPECT_EQ(locked.status, -5);
  // The failure is also left in the engine-wide status, which is why it is put back to 1 before
  // the test ends.
  EXPECT_EQ(g_EngineStatus, -5);
  g_EngineStatus = 1;
}

TEST(XlsOpenTest, BothStreamsReadAsBiff8) {
  XlsBuilder b8;
  b8.AddSheet("Eight");
  XlsBuilder b5(false);
  b5.AddSheet("Five");
  CfbBuilder cfb;
  // The BIFF5 stream is added first, so picking "Workbook" can't be a matter of taking whichever
  // stream was added first.
  cfb.AddStream("Book", b5.Stream());
  cfb.AddStream("Workbook", b8.Stream());
  Workbook both(cfb.Build());
  ASSERT_EQ(both.opened, 1);
  EXPECT_EQ(both.doc.biff8, 1);
  EXPECT_EQ(both.EntryName(0), "Eight");

  // The same BIFF5 stream opens when it is alone, so it was passed over above and not unreadable.
  Workbook five(b5.File());
  ASSERT_EQ(five.opened, 1);
  EXPECT_EQ(five.doc.biff8, 0);
  EXPECT_EQ(five.EntryName(0), "Five");
}

TEST(XlsGlobalsTest, DefaultsWithoutFontsOrFormats) {
  XlsBuilder b;
  b.AddSheet("S");
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  // The file has no FONT records, so these five come from the reader: regular, bold, italic, bold
  // italic at 10 points, and a bold one at 7 points in slot 4.
  ASSERT_GE(w.doc.fonts.Count(), 5);
  const struct {
    int32_t height;
    uint8_t bold, italic;
  } kFonts[] = {{200, 0, 0}, {200, 1, 0}, {200, 0, 1}, {200, 1, 1}, {140, 1, 0}};
  for (int i = 0; i < 5; i++) {
    XlsFont* f = w.doc.fonts.At(i);
    ASSERT_NE(f, nullptr) << i;
    EXPECT_EQ(f->height, kFonts[i].height) << i;
    EXPECT_EQ(f->bold, kFonts[i].bold) << i;
    EXPECT_EQ(f->italic, kFonts[i].italic) << i;
    EXPECT_EQ(StrEqualsCString(&f->name, "Arial"), 1);
  }
  ASSERT_GE(w.doc.cellFormats.Count(), 21);
  // Number formats of cell formats 16 to 20, the built-in comma, currency and percent styles:
  // format 16 uses 43 and format 20 uses 9.
  const int16_t kFormats[] = {43, 41, 44, 42, 9};
  for (int i = 16; i <= 20; i++) EXPECT_EQ(w.doc.cellFormats.At(i)->formatIndex, kFormats[i - 16]) << i;
  EXPECT_EQ(w.doc.cellFormats.At(1)->fontIndex, 1);
  EXPECT_EQ(w.doc.cellFormats.At(3)->fontIndex, 2);
  EXPECT_EQ(w.doc.cellFormats.At(0)->verticalAlign, 2);
}

TEST(XlsGlobalsTest, FontsPalettesFormatsAndFills) {
  XlsBuilder b;
  // Heights 220 to 224 tell the fonts apart, and only the fifth has the bold weight 700. File
  // indexes skip 4, so that fifth record (224) must land at 5 while slot 4 keeps the default
  // height 140.
  for (int i = 0; i < 5; i++) b.Global(0x0031, Font(uint16_t(220 + i), i == 4 ? 700 : 400, "F" + std::to_string(i)));
  Bytes palette = B::U16(56);
  // Each colour carries its own position in its red byte. Colours start at index 8, so index 63 is
  // entry 55, or 0x37, which gives 0x371122.
  for (int i = 0; i < 56; i++) palette = palette + Bytes{uint8_t(i), 0x11, 0x22, 0};
  b.Global(0x0092, palette);
  // A count far beyond the record's colours.
  b.Global(0x0092, B::U16(300) + Bytes{0xAA, 0xBB, 0xCC, 0});
  b.Global(0x041E, B::U16(171) + B::Str16("0.000"));
  b.Global(0x041E, B::U16(172) + B::Str16("[Red][Blue]0"));
  // XF: pattern 1 keeps its pattern colour as A; pattern 3 swaps.
  auto xf = [](uint32_t pattern) {
    // The packed fields: 0x21 holds horizontal alignment 1 in its low bits and vertical 2 from bit
    // 4; 0x10 is shrink to fit; 0x1234 gives left border 4 and right border 3 from its two lowest
    // nibbles. The pattern sits in the top six bits of the 32-bit field, and the last word packs
    // pattern colour 10 with background colour 12 from bit 7.
    return B::U16(0) + B::U16(0) + B::U16(0) + B::U8(0x21) + B::U8(0) + B::U8(0x10) + B::U8(0) + B::U16(0x1234) +
           B::U16(0) + B::U32(pattern << 26) + B::U16(10 | 12 << 7);
  };
  b.Global(0x00E0, xf(1));
  b.Global(0x00E0, xf(3));
  // The bytes 01 04 mark a SUPBOOK record that refers to this workbook itself; the one after it
  // holds a name instead. The two must give a non-null and a null entry in bookFlags.
  b.Global(0x01AE, B::U16(1) + Bytes{0x01, 0x04});
  b.Global(0x01AE, B::U16(1) + Bytes{0x02, 0x00, 0x41, 0x42, 0x43, 0x44});
  b.AddSheet("Visible");
  b.AddSheet("Hidden", 1);
  b.AddSheet("Module", 0x0600, 6);
  b.AddSheet("Last");
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  // Font indexes of the file skip 4.
  EXPECT_EQ(w.doc.fonts.At(3)->height, 223);
  EXPECT_EQ(w.doc.fonts.At(4)->height, 140);
  EXPECT_EQ(w.doc.fonts.At(5)->height, 224);
  EXPECT_EQ(w.doc.fonts.At(5)->bold, 1);
  // The second PALETTE record says 300 colours but carries one. Only index 8 changes; index 63,
  // checked next, keeps the first record's colour.
  EXPECT_EQ(w.doc.palette.GetColour(8), 0xAABBCCu);
  EXPECT_EQ(w.doc.palette.GetColour(63), 0x371122u);
  EXPECT_EQ(w.doc.palette.count, 73);
  // Formats: 171 read, 170 and 64-169 placeholders, 172 kept as invalid.
  ASSERT_EQ(w.doc.numFormats.Limit(), 173);
  NumFormat* hide = XlsDocNumFormat(&w.doc, 170);
  ASSERT_NE(hide, nullptr);
  EXPECT_EQ(hide->invalidText, nullptr);
  const WideTextBuilder& tokens = hide->sections[0].tokens;
  // The placeholder's first token takes ten units: its kind, the length 8, then eight characters
  // at 2 to 9. The length is asserted before those units are read.
  ASSERT_GE(tokens.length, 10);
  EXPECT_EQ(tokens.Units()[0], kNumTokQuoted);
  EXPECT_EQ(tokens.Units()[1], 8);
  EXPECT_EQ(tokens.Units()[2], 'H');
  EXPECT_EQ(tokens.Units()[9], '0');
  EXPECT_EQ(w.doc.numFormats.At(171)->identifier, 171);
  // Part 1 is what follows the decimal point; "0.000" has three digits there.
  EXPECT_EQ(w.doc.numFormats.At(171)->sections[0].parts[1].count, 3);
  // Two colours in one section make the format invalid. It still takes its slot, so identifiers
  // after it would not shift.
  EXPECT_NE(w.doc.numFormats.At(172)->invalidText, nullptr);
  // Cell formats from the XF records, then the defaults up to 20.
  XlsCellFormat* solid = w.doc.cellFormats.At(0);
  EXPECT_EQ(solid->horizontalAlign, 1);
  EXPECT_EQ(solid->verticalAlign, 2);
  EXPECT_EQ(solid->shrinkToFit, 1);
  EXPECT_EQ(w.doc.fills.At(solid->fillIndex)->colourA, 10);
  EXPECT_EQ(w.doc.fills.At(solid->fillIndex)->colourB, 12);
  XlsCellFormat* patterned = w.doc.cellFormats.At(1);
  EXPECT_EQ(w.doc.fills.At(patterned->fillIndex)->colourA, 12);
  EXPECT_EQ(w.doc.borders.At(solid->borderIndex)->leftStyle, 4);
  EXPECT_EQ(w.doc.borders.At(solid->borderIndex)->rightStyle, 3);
  // The sheet list: hidden sheets get no page but a slot after the shown
  // ones, module sheets are dropped; each keeps its place in the file.
  ASSERT_EQ(w.doc.entries.Count(), 2);
  EXPECT_EQ(w.EntryName(0), "Visible");
  EXPECT_EQ(w.EntryName(1), "Last");
  ASSERT_EQ(w.doc.hiddenEntries.Count(), 1);
  EXPECT_EQ(StrEqualsCString(&w.doc.hiddenEntries.At(0)->name, "Hidden"), 1);
  EXPECT_EQ(w.doc.sheets.Count(), 3);
  // Slots by place in the file: Visible is 0, Hidden comes after the two shown sheets at 2, the
  // module has none (-1), and Last is 1. File index 4 is past the five-entry check's four sheets
  // and also gives -1.
  const int32_t kSlots[] = {0, 2, -1, 1, -1};
  for (int32_t f = 0; f < 5; f++) EXPECT_EQ(XlsDocSheetOfFileIndex(&w.doc, f), kSlots[f]) << f;
  ASSERT_NE(w.doc.reader->formula, nullptr);
  ASSERT_EQ(w.doc.reader->formula->bookFlags.Count(), 2);
  EXPECT_NE(w.doc.reader->formula->bookFlags.At(0), nullptr);
  EXPECT_EQ(w.doc.reader->formula->bookFlags.At(1), nullptr);
}

// DATEMODE 1: serial numbers count days from 1904-01-01.
TEST(XlsGlobalsTest, DateModeChoosesThe1904System) {
  for (uint16_t mode : {0, 1}) {
    XlsBuilder b;
    // Mode 0 writes no DATEMODE record, so that pass checks the default.
    if (mode) b.Global(0x0022, B::U16(mode));
    // XF 0 shows built-in format 14, a date.
    b.Global(0x00E0, B::U16(0) + B::U16(14) + B::U16(0) + B::U8(0) + B::U8(0) + B::U8(0) + B::U8(0) + B::U16(0) +
                         B::U16(0) + B::U32(0) + B::U16(0));
    int s = b.AddSheet("Dates");
    // From 1904-01-01 to 2000-01-01 are 96 * 365 + 24 leap days = 35064 days. The 1900 system
    // shows the same serial 1462 days earlier, as 1995-12-31.
    b.SheetRecord(s, 0x0203, B::Cell(0, 0, 0) + B::F64(35064));
    Workbook w(b.File());
    ASSERT_EQ(w.opened, 1);
    EXPECT_EQ(w.doc.dates1904, mode);
    XlsSheet* sheet = w.Load(0);
    ASSERT_NE(sheet, nullptr);
    // The formatting call is handed the cell but no document, so the workbook is made the current
    // one around it. The old pointer must come back before the pass ends, because w is destroyed
    // there.
    XlsDocument* previous = g_CurrentXlsDocument;
    g_CurrentXlsDocument = &w.doc;
    XlsRichString text;
    text.Init();
    NumFormatReader tokens;
    tokens.Init();
    XlsFormatCellText(CellAt(sheet, 0, 0), &text, &tokens);
    std::string shown;
    for (int32_t i = 0; i < text.length; i++) shown += char(text.CharAt(i));
    EXPECT_EQ(shown, mode ? "2000-01-01" : "1995-12-31");
    tokens.Destroy();
    text.Destroy();
    g_CurrentXlsDocument = previous;
  }
}

// An SST record of count strings "<prefix><j>", split into a CONTINUE after
// the string `split` (the next string's characters start it, 16-bit).
Bytes Sst(int32_t count, int32_t split = -1, const std::string& prefix = "s") {
  // The table's header gives the total number of uses and the number of distinct strings; the two
  // are equal here.
  Bytes body = B::U32(uint32_t(count)) + B::U32(uint32_t(count));
  Bytes out;
  for (int32_t j = 0; j < count; j++) {
    std::string s = prefix + std::to_string(j);
    if (j == split) {
      // This string starts in the SST and ends in a CONTINUE whose option
      // byte switches it to 16-bit characters.
      Bytes head = B::U16(uint32_t(s.size())) + B::U8(0) + Bytes(s.begin(), s.begin() + 1);
      body = body + head;
      out = out + B::Record(0x00FC, body);
      body = B::U8(1);
      for (size_t k = 1; k < s.size(); k++) body = body + B::U16(uint8_t(s[k]));
      continue;
    }
    Bytes str = B::Str16(s);
    // 8224 bytes is the most a BIFF8 record holds. A string that doesn't fit moves whole to the
    // next record, so on this path no string crosses a boundary.
    if (body.size() + str.size() > 8224) {
      out = out + B::Record(out.empty() ? 0x00FC : 0x003C, body);
      body.clear();
    }
    body = body + str;
  }
  return out + B::Record(out.empty() ? 0x00FC : 0x003C, body);
}

// Builds a LABELSST cell in column 0: the cell holds no text, only an index into the shared table,
// so its text depends on the table being found.
Bytes LabelSst(uint32_t row, uint32_t index) { return B::Cell(row, 0, 15) + B::U32(index); }

TEST(XlsGlobalsTest, SharedStringsHeldOrIndexed) {
  // 1000 and 1001 lie on the two sides of the limit: up to 1000 strings are held in memory, more
  // are indexed and read when asked for.
  for (int32_t count : {1000, 1001, 3000}) {
    XlsBuilder b;
    b.GlobalRaw(Sst(count, count > 2000 ? 1500 : -1));
    int s = b.AddSheet("S");
    for (uint32_t j : {0u, 7u, 999u, uint32_t(count - 1), 1500u}) b.SheetRecord(s, 0x00FD, LabelSst(j, j));
    b.SheetRecord(s, 0x00FD, LabelSst(5, uint32_t(count + 10)));  // past the table
    Workbook w(b.File());
    ASSERT_EQ(w.opened, 1) << count;
    EXPECT_EQ(w.doc.reader->lazy, count > 1000 ? 1 : 0) << count;
    if (count == 1001) {
      EXPECT_EQ(w.doc.reader->stringsPerBucket, 1);
    }
    XlsSheet* sheet = w.Load(0);
    ASSERT_NE(sheet, nullptr);
    for (uint32_t j : {0u, 7u, 999u, uint32_t(count - 1)})
      EXPECT_EQ(Text(CellAt(sheet, int32_t(j), 0)), "s" + std::to_string(j)) << count << " " << j;
    if (count > 2000) {
      EXPECT_EQ(Text(CellAt(sheet, 1500, 0)), "s1500");
    }
    // An index past the table leaves an empty cell in place; it neither drops the cell nor fails
    // the sheet.
    Cell* past = CellAt(sheet, 5, 0);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(past->type, kCellEmpty);
  }
}

TEST(XlsGlobalsTest, ALargeTableKeepsOneBucketPerThreeStrings) {
  XlsBuilder b;
  b.GlobalRaw(Sst(120000));
  int s = b.AddSheet("S");
  // With three strings to a bucket, 7 and 6 share bucket 2 and are asked for backwards, 119999 is
  // the last string of the last bucket, and 60001 is in the middle of bucket 20000.
  const uint32_t kStrings[] = {7, 6, 119999, 60001};
  for (uint32_t row = 0; row < 4; row++) b.SheetRecord(s, 0x00FD, LabelSst(row, kStrings[row]));
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  EXPECT_EQ(w.doc.reader->lazy, 1);
  EXPECT_EQ(w.doc.reader->stringsPerBucket, 3);
  EXPECT_EQ(w.doc.reader->bucketCount, 40000);
  XlsSheet* sheet = w.Load(0);
  ASSERT_NE(sheet, nullptr);
  for (int32_t row = 0; row < 4; row++)
    EXPECT_EQ(Text(CellAt(sheet, row, 0)), "s" + std::to_string(kStrings[row])) << row;
}

TEST(XlsGlobalsTest, ASecondSharedStringTableReplacesTheFirst) {
  // Held and indexed tables in either order; the first one's strings had
  // been overwritten in place and leaked.
  struct Case {
    int32_t first, second;
  } cases[] = {{5, 7}, {5, 3000}, {3000, 7}, {3000, 2500}};
  for (const Case& c : cases) {
    XlsBuilder b;
    // The prefix tells which table a string came from, as "a4" and "b4" share an index.
    b.GlobalRaw(Sst(c.first, -1, "a"));
    b.GlobalRaw(Sst(c.second, -1, "b"));
    int s = b.AddSheet("S");
    // Index 6 is past a first table of 5 strings but inside each second table, so it also shows
    // that the count was replaced.
    for (uint32_t j : {0u, 4u, 6u}) b.SheetRecord(s, 0x00FD, LabelSst(j, j));
    // With 3000 strings followed by 7, index 7 existed in the first table; an empty cell proves
    // nothing of that table is still reachable.
    b.SheetRecord(s, 0x00FD, LabelSst(7, uint32_t(c.second)));  // past the second table
    Workbook w(b.File());
    ASSERT_EQ(w.opened, 1) << c.first << "/" << c.second;
    EXPECT_EQ(w.doc.reader->lazy, c.second > 1000 ? 1 : 0) << c.first << "/" << c.second;
    XlsSheet* sheet = w.Load(0);
    ASSERT_NE(sheet, nullptr);
    for (int32_t j : {0, 4, 6})
      EXPECT_EQ(Text(CellAt(sheet, j, 0)), "b" + std::to_string(j)) << c.first << "/" << c.second;
    Cell* past = CellAt(sheet, 7, 0);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(past->type, kCellEmpty) << c.first << "/" << c.second;
  }
}

TEST(XlsGlobalsTest, ATruncatedSharedStringTableEnds) {
  XlsBuilder b;
  // Says 500,000 strings, holds two; the stream ends inside the table.
  b.Global(0x00FC, B::U32(500000) + B::U32(500000) + B::Str16("a") + B::Str16("b"));
  Bytes stream = b.Stream();
  // An EOF record is just its four-byte header, so cutting four bytes removes exactly that.
  stream.resize(stream.size() - 4);  // no EOF: the table is the end
  CfbBuilder cfb;
  cfb.AddStream("Workbook", stream);
  Workbook w(cfb.Build());
  EXPECT_EQ(w.opened, 0);
  EXPECT_EQ(w.status, -4);
}

TEST(XlsWorksheetTest, CellsRowsColumnsAndPanes) {
  XlsBuilder b;
  int s = b.AddSheet("Cells");
  b.SheetRecord(s, 0x0200, B::U32(0) + B::U32(6000) + B::U16(0) + B::U16(3) + B::U16(0));
  // Row 5000 comes first and is kept, though the budget test below ends at row 749: a high row
  // number alone does not stop a cell.
  b.SheetRecord(s, 0x0203, B::Cell(5000, 2, 21) + B::F64(2.5));
  // An RK number: bit 0 says divide by 100, bit 1 says integer. 0x2B has both set, and its upper
  // bits are 10, so the value is 0.1.
  b.SheetRecord(s, 0x027E, B::Cell(1, 0, 15) + B::U32(0x0000002B));
  // One MULRK record for columns 1 and 2 that stores 1.0 both ways: 0x3FF00000 is the high half of
  // a double, and 6 is the integer 1 with bit 1 set.
  b.SheetRecord(s, 0x00BD, B::U16(2) + B::U16(1) + B::U16(16) + B::U32(0x3FF00000) + B::U16(17) + B::U32(6) + B::U16(2));
  b.SheetRecord(s, 0x00BE, B::U16(3) + B::U16(0) + B::U16(18) + B::U16(19) + B::U16(1));
  // The last byte chooses between error (1) and boolean (0). Error code 0x2A is #N/A, which the
  // cell keeps as 7.
  b.SheetRecord(s, 0x0205, B::Cell(4, 0, 15) + B::U8(0x2A) + B::U8(1));
  b.SheetRecord(s, 0x0205, B::Cell(4, 1, 15) + B::U8(1) + B::U8(0));
  b.SheetRecord(s, 0x0204, B::Cell(6, 0, 15) + B::Str16("label"));
  // A result that ends in 0xFFFF and starts with 0 means text, which the STRING record after it
  // supplies. The two records must stay next to each other in this order.
  b.SheetRecord(s, 0x0006, B::Cell(7, 0, 15) + Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF} + B::U16(0) + B::U32(0) +
                                B::U16(0));
  b.SheetRecord(s, 0x0207, B::Str16("result"));
  b.SheetRecord(s, 0x0203, B::Cell(8, 300, 15) + B::F64(1));  // past the last column
  // The last column 65535 is clipped to 256 cells and the top bit of the height is masked off,
  // leaving 600. The options set hidden, custom height and own format: SizeAt gives 0 for the
  // hidden row while its run still keeps 600.
  b.SheetRecord(s, 0x0208, B::U16(9) + B::U16(0) + B::U16(65535) + B::U16(0x8000 | 600) + B::U32(0) +
                                B::U16(0x40 | 0x80 | 0x20) + B::U16(33));
  // Names columns 0 to 256, one more than a sheet has, so 256 must keep its different size of
  // 1200. The width 2158 becomes 1138, the same 135 to 256 ratio that turns 512 into 270 in the
  // budget test.
  b.SheetRecord(s, 0x007D, B::U16(0) + B::U16(256) + B::U16(2158) + B::U16(15) + B::U16(0));
  b.SheetRecord(s, 0x007D, B::U16(4) + B::U16(4) + B::U16(2158) + B::U16(15) + B::U16(1));
  b.SheetRecord(s, 0x0041, B::U16(1) + B::U16(2) + B::U16(9) + B::U16(9));  // no frozen WINDOW2 yet
  // Sets the frozen bit and leaves the grid-line bit clear. Its row 3 and column 4 end up as the
  // pane's corner, while the 20 and 21 of the PANE record that follows become the sheet's top row
  // and left column.
  b.SheetRecord(s, 0x023E, B::U16(0x0008) + B::U16(3) + B::U16(4));
  b.SheetRecord(s, 0x0041, B::U16(1) + B::U16(2) + B::U16(20) + B::U16(21));
  b.SheetRecord(s, 0x00A0, B::U16(3) + B::U16(4));
  // A zoom with denominator 0 is ignored, so 3 / 4 stays in force as 75 percent.
  b.SheetRecord(s, 0x00A0, B::U16(3) + B::U16(0));
  b.SheetRecord(s, 0x00E5, B::U16(2) + B::U16(0) + B::U16(1) + B::U16(0) + B::U16(3) + B::U16(9) + B::U16(9) +
                                B::U16(1) + B::U16(2));
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  XlsSheet* sheet = w.Load(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(w.sheetStatus, 1);
  EXPECT_EQ(w.Load(0), sheet);  // loaded once
  Cell* lone = CellAt(sheet, 5000, 2);
  ASSERT_NE(lone, nullptr);
  EXPECT_EQ(lone->value, 2.5);
  EXPECT_EQ(lone->GetXf(), 21);
  EXPECT_DOUBLE_EQ(CellAt(sheet, 1, 0)->value, 0.1);
  EXPECT_EQ(CellAt(sheet, 2, 1)->value, 1.0);
  EXPECT_EQ(CellAt(sheet, 2, 2)->value, 1.0);
  EXPECT_EQ(CellAt(sheet, 2, 2)->GetXf(), 17);
  EXPECT_EQ(CellAt(sheet, 3, 1)->GetXf(), 19);
  EXPECT_EQ(CellAt(sheet, 3, 1)->type, kCellEmpty);
  EXPECT_EQ(CellAt(sheet, 4, 0)->type, kCellError);
  EXPECT_EQ(CellAt(sheet, 4, 0)->value, 7);
  EXPECT_EQ(CellAt(sheet, 4, 1)->type, kCellBoolean);
  EXPECT_EQ(Text(CellAt(sheet, 6, 0)), "label");
  EXPECT_EQ(Text(CellAt(sheet, 7, 0)), "result");
  EXPECT_EQ(sheet->rows.At(8) ? sheet->rows.At(8)->Count() : 0, 0);
  ASSERT_NE(sheet->rows.At(9), nullptr);
  EXPECT_EQ(sheet->rows.At(9)->Count(), 256);
  EXPECT_EQ(sheet->rowRuns.SizeAt(9), 0);  // hidden
  RangeRun* row9 = sheet->rowRuns.Find(9);
  EXPECT_EQ(row9->size, 600);
  EXPECT_EQ(row9->xf, 33);
  EXPECT_EQ(row9->automatic, 0);
  EXPECT_EQ(sheet->columnRuns.SizeAt(255), 1138);
  EXPECT_EQ(sheet->columnRuns.SizeAt(256), 1200);
  EXPECT_EQ(sheet->columnRuns.SizeAt(4), 0);
  EXPECT_EQ(sheet->gridLines, 0);
  EXPECT_EQ(sheet->frozenColumns, 1);
  EXPECT_EQ(sheet->frozenRows, 2);
  EXPECT_EQ(sheet->paneTopRow, 3);
  EXPECT_EQ(sheet->paneLeftColumn, 4);
  EXPECT_EQ(sheet->topRow, 20);
  EXPECT_EQ(sheet->leftColumn, 21);
  EXPECT_EQ(sheet->zoom, 75);
  ASSERT_EQ(sheet->merged.Count(), 2);
  EXPECT_EQ(sheet->merged.At(0)->lastColumn, 3);
  EXPECT_EQ(sheet->merged.At(1)->firstRow, 9);
  // From here the old sheet pointer and its cells are dead. The slot becomes null, and the next
  // load reads the sheet from the stream again.
  XlsDocFreeSheets(&w.doc);
  EXPECT_EQ(w.doc.sheets.At(0), nullptr);
  XlsSheet* again = w.Load(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Text(CellAt(again, 6, 0)), "label");
}

TEST(XlsWorksheetTest, TheRowBudgetStopsCellsButNotTheRest) {
  XlsBuilder b;
  int s = b.AddSheet("Long");
  // This text cell comes before the budget runs out. The second pair below aims at the same cell
  // afterwards, and neither its FORMULA nor its STRING may replace "kept", although row 10 is well
  // within the kept rows.
  b.SheetRecord(s, 0x0006, B::Cell(10, 1, 15) + Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF} + B::U16(0) + B::U32(0) +
                                 B::U16(0));
  b.SheetRecord(s, 0x0207, B::Str16("kept"));
  for (uint32_t row = 0; row < 1000; row++) b.SheetRecord(s, 0x0203, B::Cell(row, 0, 15) + B::F64(row));
  b.SheetRecord(s, 0x0006, B::Cell(10, 1, 15) + Bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF} + B::U16(0) + B::U32(0) +
                                 B::U16(0));
  b.SheetRecord(s, 0x0207, B::Str16("dropped"));
  // Column widths and merged ranges come after the cells in the stream, so the reader has to go on
  // past the stop to reach them.
  b.SheetRecord(s, 0x007D, B::U16(2) + B::U16(2) + B::U16(512) + B::U16(15) + B::U16(0));
  b.SheetRecord(s, 0x00E5, B::U16(1) + B::U16(0) + B::U16(1) + B::U16(0) + B::U16(1));
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  g_EngineStatus = 1;
  XlsSheet* sheet = w.Load(0);
  ASSERT_NE(sheet, nullptr);
  // Status 16 comes with a usable sheet: the load succeeds with the cells kept so far.
  EXPECT_EQ(w.sheetStatus, 16);
  EXPECT_EQ(g_EngineStatus, 16);
  // The budget grows by 50 rows while the heap's limit (730 rows for a
  // 10 MB heap) allows: rows below 750 are kept.
  int32_t last = -1;
  for (int32_t r = 0; r < sheet->rows.Count(); r++)
    if (CellAt(sheet, r, 0)) last = r;
  EXPECT_EQ(last, 749);
  EXPECT_EQ(Text(CellAt(sheet, 10, 1)), "kept");
  EXPECT_EQ(sheet->columnRuns.SizeAt(2), 270);
  EXPECT_EQ(sheet->merged.Count(), 1);
  g_EngineStatus = 1;
}

TEST(XlsWorksheetTest, OtherSubstreamsGiveEmptySheets) {
  XlsBuilder b;
  int chart = b.AddSheet("Chart", 0x0200, 0x20);
  // A cell inside the chart's substream, so that the empty sheet checked below means the record
  // was skipped, not that there was nothing to read.
  b.SheetRecord(chart, 0x0203, B::Cell(0, 0, 15) + B::F64(1));
  int macro = b.AddSheet("Macro", 0, 0x40);
  b.SheetRecord(macro, 0x0203, B::Cell(0, 0, 15) + B::F64(1));
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  // The macro sheet is dropped at open; the chart sheet loads empty.
  ASSERT_EQ(w.doc.entries.Count(), 1);
  XlsSheet* sheet = w.Load(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->CellCount(), 0);
}

TEST(XlsWorksheetTest, Biff5RichStrings) {
  XlsBuilder b(false);
  int s = b.AddSheet("Five");
  // Code page 949: one two-byte character, then "ab"; runs at bytes 0 and 2.
  Bytes text = {0xB0, 0xA1, 'a', 'b'};
  // The length 4 and the run positions count bytes, not characters. After decoding there are three
  // characters, so the run at byte 2 has to move to character 1.
  b.SheetRecord(s, 0x00D6, B::Cell(0, 0, 15) + B::U16(4) + text + B::U8(2) + B::U8(0) + B::U8(5) + B::U8(2) +
                                B::U8(6));
  b.SheetRecord(s, 0x0204, B::Cell(1, 0, 15) + B::U16(2) + Bytes{'h', 'i'});
  Workbook w(b.File());
  ASSERT_EQ(w.opened, 1);
  XlsSheet* sheet = w.Load(0);
  ASSERT_NE(sheet, nullptr);
  Cell* rich = CellAt(sheet, 0, 0);
  ASSERT_NE(rich, nullptr);
  ASSERT_NE(rich->string, nullptr);
  EXPECT_EQ(rich->string->length, 3);
  EXPECT_EQ(rich->string->Units()[0], 0xAC00);
  ASSERT_NE(rich->runs, nullptr);
  ASSERT_EQ(rich->runs->count, 2);
  // Each run takes four values, with the font index first and the character third, so the second
  // run starts at 4.
  EXPECT_EQ(rich->runs->data[4 + 2], 1);  // byte 2 is character 1
  EXPECT_EQ(rich->runs->data[4], 6);
  EXPECT_EQ(Text(CellAt(sheet, 1, 0)), "hi");
}

}  // namespace

namespace {

// A BIFF5 workbook whose CODEPAGE record says 1252 reads its 8-bit text as
// Western European, also where the bytes would form code page 949 pairs.
TEST(XlsWorksheetTest, Biff5TextInTheWorkbooksCodePage) {
  for (uint16_t codePage : {uint16_t(1252), uint16_t(949)}) {
    XlsBuilder b(false);
    b.Global(0x0042, B::U16(codePage));
    int s = b.AddSheet("Five");
    // The same three bytes are two characters in code page 949, where B0 A1 is one pair, and three
    // in 1252, where each byte stands alone and keeps its value.
    b.SheetRecord(s, 0x0204, B::Cell(0, 0, 15) + B::U16(3) + Bytes{0xB0, 0xA1, 'a'});
    Workbook w(b.File());
    ASSERT_EQ(w.opened, 1);
    XlsSheet* sheet = w.Load(0);
    ASSERT_NE(sheet, nullptr);
    Cell* c = CellAt(sheet, 0, 0);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->string, nullptr);
    if (codePage == 1252) {
      // The length is asserted first because it alone shows how the bytes were split, and the
      // units read next depend on it.
      ASSERT_EQ(c->string->length, 3);
      EXPECT_EQ(c->string->Units()[0], 0xB0);
      EXPECT_EQ(c->string->Units()[1], 0xA1);
    } else {
      ASSERT_EQ(c->string->length, 2);
      EXPECT_EQ(c->string->Units()[0], 0xAC00);
    }
  }
}

}  // namespace
