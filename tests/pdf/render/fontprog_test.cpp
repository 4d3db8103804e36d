// Embedded font programs: the Type 1 clear-text reader, the CFF parser, the
// CFF to Type 1 conversion (checked by decrypting its output and by loading
// it in FreeType beside the source), and the TrueType reader and repair.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <cstring>
#include <string>

#include "font_program_support.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_cff_charstring.h"
#include "pdf/render/pdf_cff_to_type1.h"
#include "pdf/render/pdf_fontprog_type1.h"
#include "pdf/render/pdf_truetype_font_file.h"
#include "runtime/memory/heap.h"

namespace {

// The caller owns the output buffer, so it is freed here even when a write failed. `ok` reports
// only whether the converter returned non-null: a failed write leaves the text empty but still
// sets it to true.
std::string Converted(const Bytes& cff, bool* ok = nullptr) {
  PdfCffFontFile file;
  PdfCffFontFileInit(&file);
  std::string text;
  if (PdfCffFontFileParse(&file, cff.data(), int32_t(cff.size()))) {
    PdfFontProgramBuffer buffer;
    int32_t n = 0;
    void* out = PdfCffFontFileConvertToType1(&file, PdfFontProgramBufferWrite, &buffer, &n);
    if (out && !buffer.failed) text.assign(buffer.data, size_t(n));
    if (ok) *ok = out != nullptr;
    MemFree(buffer.data);
  } else if (ok) {
    *ok = false;
  }
  file.Destroy(0);
  return text;
}

// The eexec part decrypted (its four leading bytes dropped).
std::string Decrypted(const std::string& text) {
  size_t at = text.find("currentfile eexec\n");
  if (at == std::string::npos) return "";
  at += std::strlen("currentfile eexec\n");
  std::string out;
  // The key starts at the eexec seed and is advanced with the cipher byte, not the plain one. No
  // byte can therefore be skipped: each key depends on all the cipher bytes before it.
  uint16_t r = kType1EexecKey;
  int nibbles = 0, value = 0;
  for (size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') continue;
    // A run of 64 zeros marks the trailer. The newline before the trailer keeps zeros that end the
    // last cipher line from counting towards the run, so the match begins exactly at the trailer.
    if (text.compare(i, 64, std::string(64, '0')) == 0) break;
    // Only upper-case digits decode correctly: 'A' gives 10, while 'a' would give 42.
    value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    if (++nibbles < 2) continue;
    uint8_t p = uint8_t(value ^ (r >> 8));
    r = uint16_t((uint32_t(value) + r) * kType1CryptMultiplier + kType1CryptAdder);
    out.push_back(char(p));
    nibbles = value = 0;
  }
  return out.size() >= 4 ? out.substr(4) : "";
}

// The plain Type 1 charstring of a glyph (lenIV bytes dropped).
Bytes Charstring(const std::string& priv, const std::string& glyph) {
  // The slash and the trailing space make the match exact, so that "A" does not find "/Aring ".
  std::string key = "/" + glyph + " ";
  size_t at = priv.find(key);
  if (at == std::string::npos) return {};
  at += key.size();
  // An entry reads "/A 11 RD " followed by 11 raw bytes. The count is read from between the name
  // and " RD ", and the data starts 4 characters after `rd`. The bytes are taken by count because
  // encrypted data may hold spaces or any other character.
  size_t rd = priv.find(" RD ", at);
  int n = std::stoi(priv.substr(at, rd - at));
  Bytes out;
  uint16_t r = kType1CharstringKey;
  for (int i = 0; i < n; ++i) {
    uint8_t c = uint8_t(priv[rd + 4 + size_t(i)]);
    out.push_back(uint8_t(c ^ (r >> 8)));
    r = uint16_t((uint32_t(c) + r) * kType1CryptMultiplier + kType1CryptAdder);
  }
  return Bytes(out.begin() + 4, out.end());
}

// Glyph 0 is .notdef with a bare endchar and needs no SID; glyph 1 is "A" with the given
// charstring. The Private DICT sets nominalWidthX (operator 21) to 500 and defaultWidthX (operator
// 20) to 300. A leading width operand of 50 thus means 550, and no width operand means 300.
CffSpec TwoGlyphs(const Bytes& glyph) {
  CffSpec s;
  s.charstrings = {{14}, glyph};
  s.sids = {34};  // "A"
  s.privateDict = Cat({CffInt(500), {21}, CffInt(300), {20}});
  return s;
}

// Releases the library in its destructor, because a failed ASSERT or a skip returns from the test
// at once. FT_Done_FreeType also closes the faces still open on that library.
struct FreeTypeLibrary {
  FT_Library lib = nullptr;
  FreeTypeLibrary() { FT_Init_FreeType(&lib); }
  ~FreeTypeLibrary() { FT_Done_FreeType(lib); }
};

// Dark pixels of a glyph rendered by FreeType at 48 pixels, as a bit set.
std::vector<bool> GlyphPixels(FT_Face face, const char* name, int* w, int* h) {
  FT_Set_Pixel_Sizes(face, 0, 48);
  // FreeType returns index 0 for an unknown name, so a missing glyph gives an empty result, as a
  // failed load or rendering does. In those cases `w` and `h` keep the values the caller gave
  // them.
  FT_UInt g = FT_Get_Name_Index(face, name);
  std::vector<bool> out;
  if (!g || FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
    return out;
  // The bitmap belongs to the face's glyph slot and is replaced by the next load, so its pixels
  // are copied out as bits before returning.
  const FT_Bitmap& b = face->glyph->bitmap;
  *w = int(b.width);
  *h = int(b.rows);
  // Rows are stepped by pitch rather than width, since a row may be padded. Grey levels from 128
  // up count as dark.
  for (unsigned y = 0; y < b.rows; ++y)
    for (unsigned x = 0; x < b.width; ++x) out.push_back(b.buffer[y * unsigned(b.pitch) + x] >= 128);
  return out;
}

// The repaired copy of a program that parses; empty when either fails.
Bytes Repaired(const Bytes& prog) {
  PdfTrueTypeFontFile f;
  PdfTrueTypeFontFileInit(&f);
  Bytes out;
  int32_t n = 0;
  uint8_t* fixed = nullptr;
  // The rebuild runs only after a successful parse; otherwise `fixed` stays null and the result
  // empty. The rebuilt block is the caller's to free, so it is copied into `out` first.
  if (PdfTrueTypeFontFileParse(&f, prog.data(), int32_t(prog.size())) == 1) fixed = PdfTrueTypeFontFileRebuild(&f, &n);
  if (fixed) out.assign(fixed, fixed + n);
  MemFree(fixed);
  f.Destroy(0);
  return out;
}

}  // namespace

TEST(Type1FontFile, NameAndEncodingFromClearText) {
  Bytes urw = ReadFileBytes(kUrwType1);
  if (urw.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  PdfType1FontFile f;
  PdfType1FontFileInit(&f, urw.data(), int32_t(urw.size()));
  ASSERT_NE(f.GetName(), nullptr);
  EXPECT_STREQ(f.GetName(), "NimbusSans-Regular");
  ASSERT_NE(f.GetEncoding()[65], nullptr);
  EXPECT_STREQ(f.GetEncoding()[65], "A");
  // Code 39 is "quoteright" in StandardEncoding, where ASCII has the straight quote. Codes without
  // a glyph name, such as 1, hold null.
  EXPECT_STREQ(f.GetEncoding()[39], "quoteright");
  EXPECT_EQ(f.GetEncoding()[1], nullptr);
  f.Destroy(0);

  // The sample mixes the three line endings (CR LF, CR alone, LF alone) and indents one "dup"
  // line. Code 300 lies outside the 256 entries, and the entry for 65 before it must survive.
  const char* text =
      "%!PS-AdobeFont-1.0: X\r\n/FontName /Tiny def\r/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
      "dup 32 /space put dup 33 /exclam put\n  dup 65 /A put\ndup 300 /big put\nreadonly def\ndup 66 /B put\n";
  PdfType1FontFileInit(&f, reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
  EXPECT_STREQ(f.GetName(), "Tiny");
  EXPECT_STREQ(f.GetEncoding()[32], "space");
  EXPECT_EQ(f.GetEncoding()[33], nullptr);  // only the first entry of a line
  EXPECT_STREQ(f.GetEncoding()[65], "A");
  EXPECT_EQ(f.GetEncoding()[66], nullptr);  // after "readonly def"
  f.Destroy(0);

  // Text without a /FontName leaves the name null, not an empty string.
  PdfType1FontFileInit(&f, reinterpret_cast<const uint8_t*>("no font here"), 12);
  EXPECT_EQ(f.GetName(), nullptr);
  f.Destroy(0);
}

TEST(CffFontFile, HeaderIndexesStringsAndOperands) {
  CffSpec s = TwoGlyphs({14});
  // CFF has 391 predefined strings, numbered 0 to 390, so the font's first own string gets SID
  // 391. The checks below take the last predefined one, the first own one and one past the end,
  // which gives an empty string.
  s.strings = {Bytes{'M', 'y', 'G', 'l', 'y', 'p', 'h'}};
  Bytes cff = BuildCff(s);
  // The second pass puts a zero byte before the header. Offsets stored in the font count from the
  // header, so each would land one byte early if taken from the start of the buffer.
  for (bool stray : {false, true}) {
    Bytes bytes = stray ? Cat({{0}, cff}) : cff;
    PdfCffFontFile f;
    PdfCffFontFileInit(&f);
    ASSERT_EQ(PdfCffFontFileParse(&f, bytes.data(), int32_t(bytes.size())), 1) << stray;
    EXPECT_STREQ(f.GetName(), "TestFont");
    char buffer[kCffSidBufferSize];
    PdfCffSidString(&f, 391, buffer);
    EXPECT_STREQ(buffer, "MyGlyph");
    PdfCffSidString(&f, 390, buffer);
    EXPECT_STREQ(buffer, "Semibold");
    PdfCffSidString(&f, 392, buffer);
    EXPECT_STREQ(buffer, "");
    f.Destroy(0);
  }
  // An empty String INDEX is two bytes: the Global Subr INDEX follows.
  PdfCffFontFile f;
  PdfCffFontFileInit(&f);
  Bytes plain = BuildCff(TwoGlyphs({14}));
  ASSERT_EQ(PdfCffFontFileParse(&f, plain.data(), int32_t(plain.size())), 1);
  EXPECT_EQ(f.gsubrIndex, f.stringIndex + 2);
  EXPECT_STREQ(f.GetEncoding()[65], "A");  // StandardEncoding (offset 0)

  struct Case {
    Bytes bytes;
    double value;
    int real;
  };
  // Worked values: 28 FA 24 is the 16-bit number 64036 - 65536 = -1500. In the real 30 2A 5F the
  // nibbles read 2, point, 5, end; in 30 1C 3F they read 1, E-, 3, end. The pair 247 0 is 0 * 256
  // + 0 + 108, and 254 255 is -(3 * 256) - 255 - 108 = -1131. The last case lacks two of its four
  // bytes and must give 0.
  const Case cases[] = {{{28, 0xFA, 0x24}, -1500, 0}, {{30, 0x2A, 0x5F}, 2.5, 1}, {{30, 0x1C, 0x3F}, 1e-3, 1},
                        {{139}, 0, 0},                 {{247, 0}, 108, 0},          {{254, 255}, -1131, 0},
                        {{29, 0, 1, 0, 0}, 65536, 0},  {{29, 0, 1}, 0, 0}};
  for (const Case& c : cases) {
    // The parsed file object is pointed at the operand bytes alone, so `length` ends right after
    // the operand and reading starts at position 0.
    f.data = c.bytes.data();
    f.length = int32_t(c.bytes.size());
    int32_t pos = 0, real = 0;
    EXPECT_DOUBLE_EQ(PdfCffReadOperand(&f, &pos, &real), c.value) << int(c.bytes[0]);
    EXPECT_EQ(real, c.real);
  }
  f.Destroy(0);
}

TEST(CffFontFile, DamagedIndexesGiveNoEntries) {
  Bytes cff = BuildCff(TwoGlyphs({14}));
  PdfCffFontFile f;
  PdfCffFontFileInit(&f);
  ASSERT_EQ(PdfCffFontFileParse(&f, cff.data(), int32_t(cff.size())), 1);
  int32_t n = 0;
  struct Bad {
    Bytes bytes;
    int32_t entry;
  };
  // An INDEX is a two-byte count, an offset size, count + 1 offsets and then the data. Offsets
  // count from the byte before the data, so the first one is normally 1.
  const Bad bad[] = {
      {{0, 2, 5, 0, 0, 0, 1}, 0},                    // offSize 5
      {{0, 1, 1, 1, 200}, 0},                        // entry past the end
      {{0, 2, 1, 1, 3, 2, 'a', 'b'}, 1},             // reversed entry
      {{0, 2, 1, 1, 3, 2, 'a', 'b'}, 2},             // beyond the count
      {{0xFF, 0xFF, 1, 1}, 0},                       // count beyond the data
      {{0, 1, 4, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0}, 0},  // huge first offset
  };
  for (const Bad& b : bad) {
    f.data = b.bytes.data();
    f.length = int32_t(b.bytes.size());
    EXPECT_EQ(PdfCffIndexEntry(&f, 0, b.entry, &n), -1) << b.entry;
  }
  f.data = bad[2].bytes.data();
  f.length = int32_t(bad[2].bytes.size());
  // Entry 0 of the INDEX with the reversed entry is still readable. Its three offsets end at
  // position 6, so offset 1 means position 6, and the next offset, 3, gives a length of 3 - 1 = 2.
  EXPECT_EQ(PdfCffIndexEntry(&f, 0, 0, &n), 6);
  EXPECT_EQ(n, 2);
  f.Destroy(0);
  // A Name INDEX that cannot be read fails the parse.
  Bytes broken = {1, 0, 4, 4, 0, 1, 4, 0, 0, 0, 9};
  PdfCffFontFileInit(&f);
  // After the four header bytes the Name INDEX announces one entry with four-byte offsets, but the
  // data ends after the first offset.
  EXPECT_EQ(PdfCffFontFileParse(&f, broken.data(), int32_t(broken.size())), 0);
  EXPECT_EQ(f.GetName(), nullptr);
  f.Destroy(0);
}

TEST(CffToType1, HeaderPrivateLinesAndWidths) {
  CffSpec s = TwoGlyphs({189, 239, 22, 14});  // 50 100 hmoveto endchar
  s.privateDict = Cat({s.privateDict, {124, 154, 249, 62, 154, 6}});  // BlueValues -15 15 682 15
  s.topExtra = Cat({CffInt(379), {0}});                               // version "001.000"
  std::string text = Converted(BuildCff(s));
  ASSERT_FALSE(text.empty());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this header.
  EXPECT_EQ(text.rfind("%!FontType1-1.0: TestFont001.000\n11 dict begin\n/FontInfo 10 dict dup begin\n", 0), 0u);
  EXPECT_NE(text.find("/version (001.000) readonly def\n"), std::string::npos);
  EXPECT_NE(text.find("/Encoding StandardEncoding def\n"), std::string::npos);
  EXPECT_NE(text.find("/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"), std::string::npos);
  // Every eexec line holds 64 digits (the last may be shorter), then the trailer.
  size_t at = text.find("currentfile eexec\n") + std::strlen("currentfile eexec\n");
  size_t trailer = text.find(std::string(64, '0') + "\n");
  ASSERT_NE(trailer, std::string::npos);
  std::string hex = text.substr(at, trailer - at);
  size_t start = 0, lines = 0;
  while (start < hex.size()) {
    size_t nl = hex.find('\n', start);
    ASSERT_NE(nl, std::string::npos);
    // The length is checked on each line but the last, which takes whatever digits are left.
    if (nl + 1 < hex.size()) {
      EXPECT_EQ(nl - start, 64u);
    }
    // The first character that is no upper-case hex digit has to be the newline itself.
    // `Decrypted` relies on this.
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF", start), nl);
    start = nl + 1;
    ++lines;
  }
  EXPECT_GT(lines, 2u);
  // The trailer is 512 zeros in eight lines of 64, then cleartomark, with nothing after it.
  std::string zeros;
  for (int i = 0; i < 8; ++i) zeros += std::string(64, '0') + "\n";
  EXPECT_EQ(text.substr(trailer), zeros + "cleartomark\n");

  std::string priv = Decrypted(text);
  EXPECT_EQ(priv.rfind("dup /Private 32 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n",
                       0),
            0u);
  // CFF stores BlueValues as differences and Type 1 as absolute numbers: -15, -15 + 15 = 0, 0 +
  // 682 = 682, 682 + 15 = 697.
  EXPECT_NE(priv.find("/BlueValues [-15 0 682 697] def\n"), std::string::npos);
  EXPECT_NE(priv.find("2 index /CharStrings 2 dict dup begin\n"), std::string::npos);
  EXPECT_NE(priv.find("mark currentfile closefile\n"), std::string::npos);
  // hsbw 0 550, hmoveto 100, endchar.
  EXPECT_EQ(Charstring(priv, "A"), (Bytes{139, 248, 186, 13, 239, 22, 14}));
  // With no width operand .notdef takes the default width: 247 192 encodes 192 + 108 = 300, and
  // 139 is a side bearing of 0.
  EXPECT_EQ(Charstring(priv, ".notdef"), (Bytes{139, 247, 192, 13, 14}));

  // A single operand: the default width; a real default width: 128 256 div.
  priv = Decrypted(Converted(BuildCff(TwoGlyphs({239, 22, 14}))));
  // hmoveto takes one operand, so a lone 100 is the movement and not a width.
  EXPECT_EQ(Charstring(priv, "A"), (Bytes{139, 247, 192, 13, 239, 22, 14}));
  CffSpec real = TwoGlyphs({239, 22, 14});
  // The nibbles of 0A 5F read 0, point, 5, end: a defaultWidthX of 0.5. Type 1 charstrings hold
  // only integers, so the width comes out as a quotient: 255 0 0 0 128 is 128, 247 148 is 256, and
  // 12 12 divides them.
  real.privateDict = {30, 0x0A, 0x5F, 20};
  priv = Decrypted(Converted(BuildCff(real)));
  EXPECT_EQ(Charstring(priv, "A"), (Bytes{139, 255, 0, 0, 0, 128, 247, 148, 12, 12, 13, 239, 22, 14}));
}

TEST(CffToType1, SubroutinesAreInlinedAndBounded) {
  // Glyph: 10 20 rlineto by a local subroutine, then endchar.
  CffSpec s = TwoGlyphs({32, 10, 14});
  // Byte 32 encodes -107, and a font with fewer than 1240 subroutines adds a bias of 107, so the
  // glyph calls subroutine 0. The body is 10 20 rlineto return; neither the call nor the return
  // may reach the output.
  s.subrs = {{149, 159, 5, 11}};
  std::string priv = Decrypted(Converted(BuildCff(s)));
  EXPECT_EQ(Charstring(priv, "A"), (Bytes{139, 247, 192, 13, 149, 159, 5, 14}));
  EXPECT_EQ(priv.find("/Subrs"), std::string::npos);

  // A subroutine that calls itself stops at the nesting limit.
  s.subrs = {{32, 10, 149, 159, 5, 11}};
  priv = Decrypted(Converted(BuildCff(s)));
  Bytes cs = Charstring(priv, "A");
  // Four bytes of "0 300 hsbw", then three bytes of "10 20 rlineto" from each of ten nested
  // levels, then endchar: 35 bytes. The call comes first in the body, so the innermost level
  // writes its line first.
  EXPECT_EQ(cs.size(), 4u + 10 * 3 + 1);
  // Subroutines that call each other many times run out of budget: no program.
  Bytes fan;
  // Each level calls the same subroutine 40 times, so ten levels alone would allow 40^10
  // expansions. The nesting limit cannot stop this; a limit on total work must, and the converter
  // then returns null.
  for (int i = 0; i < 40; ++i) fan.insert(fan.end(), {32, 10});
  s.subrs = {fan};
  bool ok = true;
  EXPECT_EQ(Converted(BuildCff(s), &ok), "");
  EXPECT_FALSE(ok);
  // A subroutine number outside the INDEX expands to nothing.
  s.subrs = {{11}};
  // Operand 50 plus the bias of 107 asks for subroutine 157. The call and its operand vanish, and
  // the rest of the glyph is still converted.
  priv = Decrypted(Converted(BuildCff(TwoGlyphs({139 + 50, 10, 14}))));
  EXPECT_EQ(Charstring(priv, "A"), (Bytes{139, 247, 192, 13, 14}));
}

TEST(CffToType1, LoadsInFreeTypeWithTheSourceGlyphs) {
  FreeTypeLibrary ft;
  for (const char* path : {kUrwOpenType, kUrwOpenTypeSerif}) {
    Bytes otf = ReadFileBytes(path);
    if (otf.empty()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    // Only the bare "CFF " table is converted, while FreeType loads the whole OpenType file as the
    // reference.
    Bytes cff = SfntTable(otf, "CFF ");
    ASSERT_FALSE(cff.empty());
    std::string text = Converted(cff);
    ASSERT_FALSE(text.empty()) << path;
    FT_Face source = nullptr, converted = nullptr;
    // FreeType reads memory faces in place, so `otf` and `text` must stay alive and unchanged
    // until both faces are closed.
    ASSERT_EQ(FT_New_Memory_Face(ft.lib, otf.data(), FT_Long(otf.size()), 0, &source), 0);
    ASSERT_EQ(FT_New_Memory_Face(ft.lib, reinterpret_cast<const FT_Byte*>(text.data()), FT_Long(text.size()), 0,
                                 &converted),
              0);
    EXPECT_STREQ(FT_Get_Font_Format(converted), "Type 1");
    EXPECT_EQ(converted->num_glyphs, source->num_glyphs) << path;
    for (const char* name : {"A", "g", "ampersand", "Aring", "fi"}) {
      int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
      // Glyphs are looked up by name in both faces, so the comparison also covers the glyph names
      // and does not depend on glyph order.
      std::vector<bool> a = GlyphPixels(source, name, &w1, &h1), b = GlyphPixels(converted, name, &w2, &h2);
      ASSERT_FALSE(a.empty()) << name;
      // Equal sizes are required, not just expected: the loop below uses one index for both bit
      // sets.
      ASSERT_EQ(w1, w2) << name;
      ASSERT_EQ(h1, h2) << name;
      // The score is the share of pixels dark in both among those dark in either. With 500 pixels
      // dark in either, more than 485 must be dark in both.
      size_t both = 0, either = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
      }
      EXPECT_GT(double(both) / double(either), 0.97) << path << " " << name;
    }
    FT_Done_Face(source);
    FT_Done_Face(converted);
  }
}

TEST(TrueTypeFontFile, ParseEncodingAndExactCopy) {
  Bytes ttf = ReadFileBytes(kDejaVuSans);
  if (ttf.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  PdfTrueTypeFontFile f;
  PdfTrueTypeFontFileInit(&f);
  ASSERT_EQ(PdfTrueTypeFontFileParse(&f, ttf.data(), int32_t(ttf.size())), 1);
  EXPECT_EQ(f.glyphCount, 6253);
  // Format 1 means that "loca" holds 32-bit offsets; format 0 would hold 16-bit ones.
  EXPECT_EQ(f.indexToLocFormat, 1);
  EXPECT_LT(f.xMin, 0);
  EXPECT_EQ(f.GetName(), nullptr);
  EXPECT_STREQ(f.GetEncoding()[65], "A");
  EXPECT_STREQ(f.GetEncoding()[32], "space");
  int32_t n = 0;
  uint8_t* copy = PdfTrueTypeFontFileRebuild(&f, &n);
  ASSERT_NE(copy, nullptr);
  // A program that needs no repair must come back byte for byte, including table order and
  // checksums.
  EXPECT_EQ(Bytes(copy, copy + n), ttf);
  MemFree(copy);
  f.Destroy(0);

  // A valid version and a count of one table, but the data ends before the table directory.
  Bytes missing = {0, 1, 0, 0, 0, 1};
  PdfTrueTypeFontFileInit(&f);
  EXPECT_EQ(PdfTrueTypeFontFileParse(&f, missing.data(), int32_t(missing.size())), 0);
  f.Destroy(0);
}

TEST(TrueTypeFontFile, RepairAddsTablesDropsEmptyOnesAndKeepsFreeTypeHappy) {
  Bytes ttf = ReadFileBytes(kDejaVuSans);
  if (ttf.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  std::map<std::string, Bytes> tables;
  for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"}) tables[tag] = SfntTable(ttf, tag);
  tables["zero"] = {};
  Bytes out = Repaired(BuildSfnt(tables));
  ASSERT_FALSE(out.empty());
  ASSERT_EQ(Be16(out, 4), 9u);  // 7 kept, "name" and "post" added, "zero" dropped
  // The search fields follow from the nine tables. The largest power of two not above 9 is 8, so
  // searchRange is 8 * 16 = 128, entrySelector is log2(8) = 3 and rangeShift is 144 - 128 = 16.
  EXPECT_EQ(Be16(out, 6), 128u);
  EXPECT_EQ(Be16(out, 8), 3u);
  EXPECT_EQ(Be16(out, 10), 16u * 9 - 128);
  std::string order;
  // Directory records are 16 bytes each after a 12-byte header and must be in tag order, so the
  // added tables have to be sorted in.
  for (int i = 0; i < 9; ++i) order += std::string(reinterpret_cast<const char*>(&out[12 + 16 * size_t(i)]), 4) + " ";
  EXPECT_EQ(order, "cmap glyf head hhea hmtx loca maxp name post ");
  // The added "post" is version 1.0 with its other fields zero, 32 bytes in all, and carries no
  // glyph names of its own. The added "name" has no records, and its string offset of 6 points
  // just past its header.
  EXPECT_EQ(SfntTable(out, "post"), Cat({{0, 1, 0, 0}, Bytes(28, 0)}));
  EXPECT_EQ(SfntTable(out, "name"), (Bytes{0, 0, 0, 0, 0, 6, 0, 0}));
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face = nullptr;
  // A non-fatal check, so that the library below is released even when the face does not load.
  EXPECT_EQ(FT_New_Memory_Face(lib, out.data(), FT_Long(out.size()), 0, &face), 0);
  if (face) {
    EXPECT_EQ(face->num_glyphs, 6253);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
}

TEST(TrueTypeFontFile, UnsortedLocaIsRebuiltAndOutsideGlyphsDropped) {
  // Lengths stay multiples of 4 so that no padding moves the positions.
  Bytes glyf(148);
  // Each byte holds its own position, so the comparison below shows where every piece of the new
  // "glyf" came from.
  for (size_t i = 0; i < glyf.size(); ++i) glyf[i] = uint8_t(i);
  Bytes loca;
  // Glyph 1 starts at 100 and glyph 2 at 48, so the offsets do not rise. Each glyph ends at the
  // next higher offset: glyph 0 is 0 to 48, glyph 1 is 100 to 148 and glyph 2 is 48 to 100.
  // Written in glyph order with lengths 48, 48 and 52, they give the new offsets 0, 48, 96 and
  // 148.
  for (uint32_t v : {0u, 100u, 48u, 148u}) Put32(&loca, v);
  Bytes out = Repaired(BuildSfnt(MinimalTrueType(3, loca, glyf, 1)));
  ASSERT_FALSE(out.empty());
  Bytes newLoca = SfntTable(out, "loca");
  ASSERT_EQ(newLoca.size(), 16u);
  EXPECT_EQ(Be32(newLoca, 4), 48u);
  EXPECT_EQ(Be32(newLoca, 8), 96u);
  EXPECT_EQ(Be32(newLoca, 12), 148u);
  Bytes newGlyf = SfntTable(out, "glyf");
  EXPECT_EQ(newGlyf, Cat({Bytes(glyf.begin(), glyf.begin() + 48), Bytes(glyf.begin() + 100, glyf.end()),
                          Bytes(glyf.begin() + 48, glyf.begin() + 100)}));

  // A glyph beyond "glyf" takes no room in the new "loca" either.
  loca.clear();
  // Glyph 1 now runs from 100 to 4000, past the 148 bytes of "glyf", and is dropped. Glyph 0 (48
  // bytes) and glyph 2 (52 bytes) remain, 100 bytes together.
  for (uint32_t v : {0u, 100u, 48u, 4000u}) Put32(&loca, v);
  out = Repaired(BuildSfnt(MinimalTrueType(3, loca, glyf, 1)));
  ASSERT_FALSE(out.empty());
  newLoca = SfntTable(out, "loca");
  newGlyf = SfntTable(out, "glyf");
  EXPECT_EQ(Be32(newLoca, 12), uint32_t(newGlyf.size()));
  EXPECT_EQ(newGlyf.size(), 100u);
}

TEST(TrueTypeFontFile, CmapLengthSymbolNamesAndEntriesOutsideTheProgram) {
  // A (3, 0) format 4 subtable mapping 0xF041 to glyph 2.
  Bytes sub;
  for (uint32_t v : {4u, 32u, 0u, 4u, 4u, 1u, 0u, 0xF041u, 0xFFFFu, 0u, 0xF041u, 0xFFFFu}) Put16(&sub, v);
  // The delta is added modulo 65536: 0xF041 + 0x0FC1 = 0x10002, which leaves glyph 2. The closing
  // 0xFFFF segment has delta 1 and so maps to glyph 0.
  Put16(&sub, uint32_t(2 - 0xF041) & 0xFFFF);
  Put16(&sub, 1);
  Put16(&sub, 0);
  Put16(&sub, 0);
  Bytes cmap = {0, 0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 12};
  cmap.insert(cmap.end(), sub.begin(), sub.end());
  // "post" 2.0: glyph 2 takes index 258, the first string.
  Bytes post = {0, 2, 0, 0};
  post.resize(32, 0);
  Put16(&post, 3);
  // Indexes up to 257 are standard Macintosh names and higher ones count into the strings that
  // follow, each stored with a length byte in front.
  for (uint32_t v : {0u, 3u, 258u}) Put16(&post, v);
  post.insert(post.end(), {5, 'A', 'l', 'p', 'h', 'a'});
  Bytes loca;
  // Equal offsets make all three glyphs empty; this test needs only their numbers and names.
  for (uint32_t v : {0u, 0u, 0u, 0u}) Put32(&loca, v);
  auto tables = MinimalTrueType(3, loca, Bytes(4, 0), 1);
  tables["cmap"] = cmap;
  tables["post"] = post;
  tables["name"] = {0, 0, 0, 0, 0, 6, 0, 0};
  Bytes prog = BuildSfnt(tables);
  // Understate the cmap length by 4 in the directory.
  size_t e = 12;
  // The patch below assumes that "cmap" is the first directory record, so this is checked before
  // any byte is changed.
  ASSERT_EQ(std::string(reinterpret_cast<char*>(&prog[e]), 4), "cmap");
  uint32_t len = Be32(prog, e + 12);
  // A record's length is its last four bytes, and only the lowest is rewritten: 12 bytes of header
  // and a 32-byte subtable make 44, which becomes 40. The subtable's own length still says 32, so
  // the true end can be recovered.
  prog[e + 15] = uint8_t(len - 4);
  PdfTrueTypeFontFile f;
  PdfTrueTypeFontFileInit(&f);
  ASSERT_EQ(PdfTrueTypeFontFileParse(&f, prog.data(), int32_t(prog.size())), 1);
  EXPECT_EQ(f.cmapLengthFixed, 1);
  EXPECT_EQ(PdfTrueTypeFindTable(&f, "cmap")->length, len);
  // Code 0x41 finds its glyph through 0xF041, as symbol fonts place their codes from 0xF000 up.
  // Code 0x42 is not mapped, so it gets the name of glyph 0.
  EXPECT_STREQ(f.GetEncoding()[0x41], "Alpha");
  EXPECT_STREQ(f.GetEncoding()[0x42], ".notdef");
  int32_t n = 0;
  uint8_t* fixed = PdfTrueTypeFontFileRebuild(&f, &n);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(SfntTable(Bytes(fixed, fixed + n), "cmap").size(), len);
  MemFree(fixed);
  f.Destroy(0);

  // "post" pointing far outside the program: treated as missing, never read.
  prog = BuildSfnt(tables);
  for (size_t i = 0; i < Be16(prog, 4); ++i) {
    size_t at = 12 + 16 * i;
    // Byte 8 of a record is the top byte of the table's offset, so "post" now claims to start
    // beyond 0x7F000000.
    if (std::string(reinterpret_cast<char*>(&prog[at]), 4) == "post") prog[at + 8] = 0x7F;
  }
  PdfTrueTypeFontFileInit(&f);
  ASSERT_EQ(PdfTrueTypeFontFileParse(&f, prog.data(), int32_t(prog.size())), 1);
  EXPECT_STREQ(f.GetEncoding()[0x41], "CR");  // glyph 2 by the standard Macintosh names
  fixed = PdfTrueTypeFontFileRebuild(&f, &n);
  ASSERT_NE(fixed, nullptr);
  Bytes out(fixed, fixed + n);
  MemFree(fixed);
  f.Destroy(0);
  // The unusable "post" is replaced rather than only left out, so the table count stays the same.
  EXPECT_EQ(Be16(out, 4), Be16(prog, 4));
  EXPECT_EQ(SfntTable(out, "post"), Cat({{0, 1, 0, 0}, Bytes(28, 0)}));
}
