// Plain texts of the corpus end to end: each opened as the viewer opens a
// text (kind 4, through the converted-document cache), every page drawn into
// the page model and written as a page file by txt-krx, then shown by
// paperlantern-render. The page count and status of each file are recorded
// below (their pictures were looked at), and the words the renderer reads
// back, page after page, are the words of the file's CP949 decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/text/cp949.h"
#include "support/binary_dir.h"
#include "support/corpus_file.h"
#include "support/corpus_text.h"
#include "support/engine_heap_scope.h"

namespace {

struct TextCase {
  const char* name;
  int pages;
  int status;
  // The pages a reference office suite lays the same text out on (A4, the
  // margins of the viewer's plain texts, the UI face at 10 points, one
  // paragraph per line; tests/data/txt/make_reference.py writes its input).
  int referencePages;
};

// Pages 0 with status -1: the file is not CP949 (ISO-2022-KR, UTF-8), and
// txt-krx refuses it with exit 3 and says why.
const TextCase kTexts[] = {
    {"chardet__CP949__ricanet.com.xml.txt", 12, 1, 11},
    {"chardet__EUC-KR___chromium_windows-949_with_no_encoding_specified.html.txt", 1, 1, 1},
    {"chardet__EUC-KR___ude_euc1.txt", 1, 1, 1},
    {"chardet__EUC-KR___ude_euc2.txt", 1, 1, 1},
    {"chardet__EUC-KR__blog.rss.naver.com.xml.txt", 3, 1, 3},
    {"chardet__EUC-KR__calmguy.egloos.com.xml.txt", 11, 1, 10},
    {"chardet__EUC-KR__console.linuxstudy.pe.kr.xml.txt", 4, 1, 4},
    {"chardet__EUC-KR__critique.or.kr.xml.txt", 3, 1, 3},
    {"chardet__EUC-KR__sparcs.kaist.ac.kr.xml.txt", 3, 1, 3},
    {"chardet__EUC-KR__xenix.egloos.com.xml.txt", 13, 1, 13},
    {"chardet__iso-2022-kr___ude_iso2.txt", 0, -1, 0},
    {"rustpython__cjkencodings__cp949.txt", 1, 1, 1},
    {"vim__lang__menu_ko_kr.euckr.vim.txt", 5, 1, 5},
    {"vim__po__ko.po.txt", 112, 1, 112},
    {"vim__tutor__tutor.ko.utf-8.txt", 0, -1, 0},
};

// The tools run with the test's scratch folder as their temporary folder,
// so checkouts tested side by side never share the tools' files.
std::string Shell(const std::string& cmd) {
  std::string out;
  const std::string scoped = "TMPDIR='" + ::testing::TempDir() + "' " + cmd;
  if (FILE* p = popen(scoped.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

void PutUtf8(std::string* s, uint32_t c) {
  if (c < 0x80) {
    *s += char(c);
  } else if (c < 0x800) {
    *s += char(0xC0 | c >> 6);
    *s += char(0x80 | (c & 0x3F));
  } else {
    *s += char(0xE0 | c >> 12);
    *s += char(0x80 | ((c >> 6) & 0x3F));
    *s += char(0x80 | (c & 0x3F));
  }
}

bool Blank(uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0xA0; }

std::vector<std::string> WordsOfUnits(const std::u16string& units) {
  std::vector<std::string> words;
  std::string w;
  for (char16_t c : units) {
    if (Blank(c)) {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      PutUtf8(&w, c);
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// The words of the renderer's text output, the page markers left out.
std::vector<std::string> WordsOfRender(const std::string& text, int* pageMarks) {
  std::u16string units;
  *pageMarks = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("=== page ", 0) == 0) {
      ++*pageMarks;
      continue;
    }
    if (line.rfind("page ", 0) == 0 || line.rfind("status: ", 0) == 0) continue;
    for (size_t i = 0; i < line.size();) {
      uint8_t b = uint8_t(line[i]);
      uint32_t c = b;
      int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (n == 2) c = b & 0x1F;
      if (n == 3) c = b & 0x0F;
      if (n == 4) c = b & 0x07;
      for (int k = 1; k < n && i + k < line.size(); k++) c = c << 6 | (uint8_t(line[i + k]) & 0x3F);
      i += size_t(n);
      units += char16_t(c);
    }
    units += u'\n';
  }
  return WordsOfUnits(units);
}

TEST(TxtKrxRoadTest, CorpusTextsDrawEveryPageAndReadBackTheirWords) {
  PL_CORPUS_FILE_OR_SKIP(dir, "txt");
  std::vector<std::string> names;
  ASSERT_TRUE(CorpusTextNames(dir, &names)) << dir;
  EngineHeapScope heap(64 << 20);
  Cp949RegisterAcpCodec();
  const std::string bin = BinaryDir();
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    const std::string krx = ::testing::TempDir() + "/txt_krx_" + c.name + ".krx";
    const std::string made = Shell("'" + bin + "/txt-krx' '" + path + "' '" + krx + "' 2>&1; echo \"exit: $?\"");
    if (c.status < 0) {
      EXPECT_NE(made.find("is not code page 949 text"), std::string::npos) << made;
      EXPECT_NE(made.find("exit: 3"), std::string::npos) << made;
      EXPECT_EQ(std::fopen(krx.c_str(), "rb"), nullptr);  // no page file is written
      continue;
    }
    EXPECT_EQ(made.find("undecoded:"), std::string::npos) << "every byte sequence is a CP949 character: " << made;
    EXPECT_LE(std::abs(c.pages - c.referencePages) * 10, c.referencePages)
        << c.pages << " pages for the reference's " << c.referencePages;
    EXPECT_NE(made.find("pages: " + std::to_string(c.pages) + " status: " + std::to_string(c.status)),
              std::string::npos)
        << made;
    const std::string out = ::testing::TempDir() + "/txt_krx_out";
    const std::string shown = Shell("'" + bin + "/paperlantern-render' --text --out '" + out + "' '" + krx + "' 2>&1");
    EXPECT_NE(shown.find("status: 1 (ok)"), std::string::npos);
    int marks = 0;
    const std::vector<std::string> got = WordsOfRender(shown, &marks);
    EXPECT_EQ(marks, c.pages);
    CorpusText text;
    ASSERT_TRUE(ReadCorpusText(path, &text));
    // Lines wrap inside words (Korean breaks between any two syllables),
    // so the words are compared joined: every character in order, none
    // lost, none added.
    std::string gotText, wantText;
    for (const std::string& w : got) gotText += w;
    for (const std::string& w : WordsOfUnits(text.expected)) wantText += w;
    EXPECT_EQ(gotText.size(), wantText.size());
    size_t at = 0;
    while (at < gotText.size() && at < wantText.size() && gotText[at] == wantText[at]) at++;
    if (at < gotText.size() || at < wantText.size())
      ADD_FAILURE() << "differs at byte " << at << ": got '" << gotText.substr(at > 20 ? at - 20 : 0, 60)
                    << "' want '" << wantText.substr(at > 20 ? at - 20 : 0, 60) << "'";
    std::remove(krx.c_str());
    Shell("rm -rf '" + out + "'");
  }
  EXPECT_EQ(names.size(), sizeof kTexts / sizeof kTexts[0]);
}

TEST(TxtKrxRoadTest, ByteSequencesThatAreNoCp949CharacterAreCounted) {
  // "가" (B0 A1), a lead byte without a trail, an unassigned pair (C9 41),
  // and ASCII: two of three non-ASCII sequences fail, so the text is refused.
  const std::string bad = ::testing::TempDir() + "/txt_krx_bad.txt";
  const std::string krx = bad + ".krx";
  const std::string mixed = ::testing::TempDir() + "/txt_krx_mixed.txt";
  {
    FILE* f = std::fopen(bad.c_str(), "wb");
    const unsigned char bytes[] = {'a', 0xB0, 0xA1, ' ', 0xFF, ' ', 0xC9, 0x41, '\n'};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    // Mostly good: one bad byte among ten syllables is shown, and counted.
    f = std::fopen(mixed.c_str(), "wb");
    for (int i = 0; i < 10; i++) std::fwrite("\xB0\xA1", 1, 2, f);
    std::fwrite("\xFF\n", 1, 2, f);
    std::fclose(f);
  }
  std::string out = Shell("'" + BinaryDir() + "/txt-krx' '" + bad + "' '" + krx + "' 2>&1; echo \"exit: $?\"");
  EXPECT_NE(out.find("2 of its 3 non-ASCII byte sequences do not decode"), std::string::npos) << out;
  EXPECT_NE(out.find("exit: 3"), std::string::npos) << out;
  out = Shell("'" + BinaryDir() + "/txt-krx' '" + mixed + "' '" + krx + "' 2>&1; echo \"exit: $?\"");
  EXPECT_NE(out.find("undecoded: 1 of 12 byte sequences"), std::string::npos) << out;
  EXPECT_NE(out.find("pages: 1 status: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("exit: 0"), std::string::npos) << out;
  std::remove(bad.c_str());
  std::remove(mixed.c_str());
  std::remove(krx.c_str());
}

TEST(TxtKrxRoadTest, AnEmptyTextFailsToRead) {
  const std::string empty = ::testing::TempDir() + "/txt_krx_empty.txt";
  const std::string krx = empty + ".krx";
  std::fclose(std::fopen(empty.c_str(), "wb"));
  const std::string out = Shell("'" + BinaryDir() + "/txt-krx' '" + empty + "' '" + krx + "' 2>&1; echo \"exit: $?\"");
  EXPECT_NE(out.find("pages: 0 "), std::string::npos) << out;
  EXPECT_NE(out.find("exit: 1"), std::string::npos) << out;
  EXPECT_EQ(std::fopen(krx.c_str(), "rb"), nullptr);  // no page file is written
  std::remove(empty.c_str());
}

}  // namespace
