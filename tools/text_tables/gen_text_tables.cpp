// Development-time generator of the text layer's tables:
//   graphics/text/cp949_tables.cpp   the two CP949 pair tables
//   graphics/text/shaping_tables.cpp Arabic joining forms, Vietnamese tones
//
// The CP949 double-byte mapping comes from the C library's iconv converter;
// the best-fit pairs, Arabic forms and Vietnamese compositions come from the
// Unicode Character Database (Debian's unicode-data). Run from the source
// root:
//   build/release/bin/gen-text-tables /usr/share/unicode/UnicodeData.txt
//       <(bzcat /usr/share/unicode/Unihan_Variants.txt.bz2) graphics/text
// (the two lines above are one command)
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CharData {
  std::string name;
  std::string tag;             // compatibility tag without brackets, "" canonical
  std::vector<uint32_t> decomposition;
  int combiningClass = 0;
};
std::map<uint32_t, CharData> g_chars;
std::map<std::string, uint32_t> g_byName;
std::map<uint32_t, std::vector<uint32_t>> g_traditional;  // simplified -> traditional forms

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "gen-text-tables: %s\n", what);
  std::exit(1);
}

void ReadUnicodeData(const char* path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read UnicodeData.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string item;
    while (std::getline(ss, item, ';')) f.push_back(item);
    if (f.size() < 6) continue;
    uint32_t cp = uint32_t(std::strtoul(f[0].c_str(), nullptr, 16));
    CharData d;
    d.name = f[1];
    d.combiningClass = std::atoi(f[3].c_str());
    std::stringstream ds(f[5]);
    std::string part;
    while (ds >> part) {
      if (part[0] == '<') d.tag = part.substr(1, part.size() - 2);
      else d.decomposition.push_back(uint32_t(std::strtoul(part.c_str(), nullptr, 16)));
    }
    g_byName[d.name] = cp;
    g_chars[cp] = d;
  }
}

void ReadVariants(const char* path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read Unihan_Variants.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream ss(line);
    std::string cp, field, value;
    ss >> cp >> field;
    if (field != "kTraditionalVariant" || cp.size() < 3) continue;
    uint32_t from = uint32_t(std::strtoul(cp.c_str() + 2, nullptr, 16));
    while (ss >> value)
      if (value.size() > 2) g_traditional[from].push_back(uint32_t(std::strtoul(value.c_str() + 2, nullptr, 16)));
  }
}

bool IsTrail(unsigned b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x81 && b <= 0xFE); }

// Every double-byte code that iconv's CP949 converter decodes to one unit.
std::map<uint16_t, uint16_t> DecodeAllCodes() {
  iconv_t cd = iconv_open("UTF-16LE", "CP949");
  if (cd == iconv_t(-1)) Fail("iconv has no CP949 converter");
  std::map<uint16_t, uint16_t> codes;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      if (!IsTrail(trail)) continue;
      char in[2] = {char(lead), char(trail)};
      char out[8];
      char* ip = in;
      char* op = out;
      size_t il = 2, ol = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || op - out != 2) continue;
      uint16_t unit = uint16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
      codes[uint16_t(lead << 8 | trail)] = unit;
    }
  }
  iconv_close(cd);
  return codes;
}

using Pairs = std::map<uint16_t, uint16_t>;  // Unicode -> code

// Adds a best-fit pair unless CP949 already maps the character.
int AddFit(Pairs* fit, const Pairs& mapped, uint32_t unicode, uint16_t code) {
  if (unicode > 0xFFFF || mapped.count(uint16_t(unicode)) || fit->count(uint16_t(unicode))) return 0;
  if (code == 0) return 0;
  (*fit)[uint16_t(unicode)] = code;
  return 1;
}

// The code of an ideograph, or of its traditional form.
uint16_t IdeographCode(const Pairs& mapped, uint32_t ideograph) {
  auto it = mapped.find(uint16_t(ideograph));
  if (it != mapped.end()) return it->second;
  auto t = g_traditional.find(ideograph);
  if (t == g_traditional.end()) return 0;
  for (uint32_t form : t->second)
    if (mapped.count(uint16_t(form))) return mapped.at(uint16_t(form));
  return 0;
}

bool IsIdeograph(uint32_t cp) { return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF); }

Pairs BestFit(const Pairs& mapped) {
  Pairs fit;
  int n = 0;
  n += AddFit(&fit, mapped, 0x0080, 0x80);
  n += AddFit(&fit, mapped, 0xF8F7, 0xFF);
  // Latin-1: full-width forms and look-alikes, accented letters to the plain letter.
  const std::pair<uint32_t, uint16_t> latin[] = {
      {0x00A0, 0x20},   {0x00A6, 0x7C},   {0x00A2, 0xA1CB}, {0x00A3, 0xA1CC},
      {0x00A5, 0xA1CD}, {0x00AC, 0xA1FE}, {0x00A9, 0xA8CF}, {0x00AB, 0xA1EC},
      {0x00BB, 0xA1ED}, {0x00B5, 0xA5EC}};
  for (auto& p : latin) n += AddFit(&fit, mapped, p.first, p.second);
  for (uint32_t cp = 0xC0; cp <= 0xFF; ++cp) {
    auto it = g_chars.find(cp);
    if (it == g_chars.end() || !it->second.tag.empty() || it->second.decomposition.empty()) continue;
    uint32_t base = it->second.decomposition[0];
    if (base < 0x80) n += AddFit(&fit, mapped, cp, uint16_t(base));
  }
  n += AddFit(&fit, mapped, 0x0110, 0xA9A2);
  n += AddFit(&fit, mapped, 0x20A9, 0x5C);
  // Conjoining jamo: the compatibility jamo of the same name.
  for (uint32_t cp = 0x1100; cp <= 0x11FF; ++cp) {
    auto it = g_chars.find(cp);
    if (it == g_chars.end()) continue;
    const std::string& name = it->second.name;
    for (const char* kind : {"HANGUL CHOSEONG ", "HANGUL JUNGSEONG ", "HANGUL JONGSEONG "}) {
      size_t len = std::strlen(kind);
      if (name.compare(0, len, kind) != 0) continue;
      auto letter = g_byName.find("HANGUL LETTER " + name.substr(len));
      if (letter != g_byName.end() && mapped.count(uint16_t(letter->second)))
        n += AddFit(&fit, mapped, cp, mapped.at(uint16_t(letter->second)));
    }
  }
  // Half-width Hangul letters, circled Latin capitals, enclosed ideographs and
  // compatibility ideographs: through their decompositions.
  for (auto& [cp, d] : g_chars) {
    if (d.decomposition.empty()) continue;
    if (cp >= 0xFFA0 && cp <= 0xFFDC && d.tag == "narrow") {
      auto it = mapped.find(uint16_t(d.decomposition[0]));
      if (it != mapped.end()) n += AddFit(&fit, mapped, cp, it->second);
    } else if (cp >= 0x24B6 && cp <= 0x24CF) {
      uint32_t small = d.decomposition[0] + ('a' - 'A');
      for (auto& [other, od] : g_chars)
        if (od.tag == "circle" && od.decomposition.size() == 1 && od.decomposition[0] == small &&
            mapped.count(uint16_t(other)))
          n += AddFit(&fit, mapped, cp, mapped.at(uint16_t(other)));
    } else if ((cp >= 0x3192 && cp <= 0x319F) || (cp >= 0x3220 && cp <= 0x3243) ||
               (cp >= 0x3280 && cp <= 0x32B0)) {
      for (uint32_t part : d.decomposition)
        if (IsIdeograph(part)) n += AddFit(&fit, mapped, cp, IdeographCode(mapped, part));
    } else if (cp >= 0xFA0C && cp <= 0xFA2D && d.tag.empty() && d.decomposition.size() == 1) {
      n += AddFit(&fit, mapped, cp, IdeographCode(mapped, d.decomposition[0]));
    }
  }
  // The two user-defined rows.
  for (uint32_t i = 0; i < 94; ++i) {
    n += AddFit(&fit, mapped, 0xE000 + i, uint16_t(0xC9A1 + i));
    n += AddFit(&fit, mapped, 0xE05E + i, uint16_t(0xFEA1 + i));
  }
  std::fprintf(stderr, "best-fit pairs: %d\n", n);
  return fit;
}

void WritePairs(FILE* f, const char* name, const std::vector<std::pair<uint16_t, uint16_t>>& pairs) {
  std::fprintf(f, "extern const Cp949Pair %s[%zu] = {\n", name, pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    std::fprintf(f, "%s{0x%04X, 0x%04X},", i % 6 == 0 ? "    " : " ", pairs[i].first, pairs[i].second);
    if (i % 6 == 5 || i + 1 == pairs.size()) std::fprintf(f, "\n");
  }
  std::fprintf(f, "};\n");
}

void WriteCp949(const std::string& folder) {
  std::map<uint16_t, uint16_t> codes = DecodeAllCodes();
  Pairs mapped;
  for (auto& [code, unit] : codes)
    if (!mapped.count(unit)) mapped[unit] = code;
  std::fprintf(stderr, "double-byte codes: %zu\n", codes.size());
  Pairs fit = BestFit(mapped);
  std::vector<std::pair<uint16_t, uint16_t>> encode;
  Pairs all = mapped;
  for (uint16_t u = 1; u < 0x80; ++u) all[u] = u;
  for (auto& p : fit) all[p.first] = p.second;
  for (auto& p : all) encode.push_back(p);
  std::vector<std::pair<uint16_t, uint16_t>> decode;
  for (uint16_t b = 0x01; b <= 0x80; ++b) {
    decode.push_back({b, b});
    if (b == 0x20) decode.push_back({0xA0, 0x20});
  }
  decode.push_back({0xFF, 0xF8F7});
  for (auto& p : codes) decode.push_back(p);

  FILE* f = std::fopen((folder + "/cp949_tables.cpp").c_str(), "w");
  if (!f) Fail("cannot write cp949_tables.cpp");
  std::fprintf(f,
               "// Generated by tools/text_tables/gen_text_tables.cpp from the C library's\n"
               "// iconv CP949 converter and the Unicode Character Database; do not edit.\n"
               "#include \"graphics/text/cp949_tables.h\"\n\n");
  WritePairs(f, "kUnicodeToCp949", encode);
  std::fprintf(f, "\n");
  WritePairs(f, "kCp949ToUnicode", decode);
  std::fclose(f);
  std::fprintf(stderr, "encode pairs %zu, decode pairs %zu\n", encode.size(), decode.size());
}

// Single-character decomposition of a presentation form with the given tag.
uint16_t FormOf(uint32_t letter, const char* tag) {
  for (auto& [cp, d] : g_chars)
    if (cp >= 0xFB50 && cp <= 0xFEFF && d.tag == tag && d.decomposition.size() == 1 &&
        d.decomposition[0] == letter)
      return uint16_t(cp);
  return 0;
}

std::vector<uint32_t> FullDecomposition(uint32_t cp) {
  auto it = g_chars.find(cp);
  if (it == g_chars.end() || !it->second.tag.empty() || it->second.decomposition.empty()) return {cp};
  std::vector<uint32_t> out;
  for (uint32_t part : it->second.decomposition) {
    std::vector<uint32_t> sub = FullDecomposition(part);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

int CombiningClass(uint32_t cp) {
  auto it = g_chars.find(cp);
  return it == g_chars.end() ? 0 : it->second.combiningClass;
}

// The precomposed character canonically equivalent to base + mark, or 0.
uint32_t CanonicalComposition(uint32_t base, uint32_t mark) {
  std::vector<uint32_t> want = FullDecomposition(base);
  want.push_back(mark);
  // Canonical ordering of the marks after the starter.
  for (size_t i = 2; i < want.size(); ++i)
    for (size_t j = i; j > 1 && CombiningClass(want[j - 1]) > CombiningClass(want[j]); --j)
      std::swap(want[j - 1], want[j]);
  for (auto& [cp, d] : g_chars)
    if (d.tag.empty() && d.decomposition.size() == 2 && FullDecomposition(cp) == want) return cp;
  return 0;
}

void WriteShaping(const std::string& folder) {
  std::vector<uint32_t> letters;
  for (uint32_t c = 0x0621; c <= 0x063A; ++c) letters.push_back(c);
  for (uint32_t c = 0x0641; c <= 0x064A; ++c) letters.push_back(c);
  for (uint32_t c : {0x0679, 0x067E, 0x0686, 0x0688, 0x0691, 0x0698, 0x06A9, 0x06AF, 0x06BA,
                     0x06BE, 0x06C0, 0x06C1, 0x06C2, 0x06C3, 0x06CC, 0x06D2, 0x06D3})
    letters.push_back(c);
  FILE* f = std::fopen((folder + "/shaping_tables.cpp").c_str(), "w");
  if (!f) Fail("cannot write shaping_tables.cpp");
  std::fprintf(f,
               "// Generated by tools/text_tables/gen_text_tables.cpp from the Unicode\n"
               "// Character Database; do not edit.\n"
               "#include \"graphics/text/shaping_tables.h\"\n\n"
               "// Final, medial, initial, isolated; 0 where the letter has no such form.\n"
               "extern const uint16_t kArabicForms[%zu][4] = {\n",
               letters.size());
  for (uint32_t c : letters) {
    uint16_t forms[4] = {FormOf(c, "final"), FormOf(c, "medial"), FormOf(c, "initial"), FormOf(c, "isolated")};
    // Alef maksura never starts or continues a join; the two heh-goal
    // letters with hamza have no presentation forms and stand for themselves.
    if (c == 0x0649) forms[1] = forms[2] = 0;
    if (c == 0x06C2 || c == 0x06C3) forms[0] = forms[1] = forms[2] = 0, forms[3] = uint16_t(c);
    std::fprintf(f, "    {0x%04X, 0x%04X, 0x%04X, 0x%04X},  // U+%04X\n", forms[0], forms[1], forms[2],
                 forms[3], c);
  }
  std::fprintf(f, "};\n\n");
  const uint32_t bases[24] = {'A', 0xC2, 0x102, 'E', 0xCA, 'I', 'O', 0xD4, 0x1A0, 'U', 0x1AF, 'Y',
                              'a', 0xE2, 0x103, 'e', 0xEA, 'i', 'o', 0xF4, 0x1A1, 'u', 0x1B0, 'y'};
  const uint32_t marks[5] = {0x0300, 0x0301, 0x0303, 0x0309, 0x0323};
  std::fprintf(f, "extern const uint16_t kVietnameseBases[24] = {\n   ");
  for (uint32_t b : bases) std::fprintf(f, " 0x%04X,", b);
  std::fprintf(f, "\n};\n\nextern const uint16_t kVietnameseMarks[5] = {");
  for (uint32_t m : marks) std::fprintf(f, "0x%04X, ", m);
  std::fprintf(f, "};\n\n// Base vowel by tone mark.\nextern const uint16_t kVietnameseTones[24][5] = {\n");
  for (uint32_t b : bases) {
    std::fprintf(f, "    {");
    for (uint32_t m : marks) {
      uint32_t found = CanonicalComposition(b, m);
      if (!found) Fail("a Vietnamese composition is missing");
      std::fprintf(f, "0x%04X%s", found, m == marks[4] ? "" : ", ");
    }
    std::fprintf(f, "},\n");
  }
  std::fprintf(f, "};\n");
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen-text-tables UnicodeData.txt Unihan_Variants.txt OUTPUT_FOLDER\n");
    return 2;
  }
  ReadUnicodeData(argv[1]);
  ReadVariants(argv[2]);
  WriteCp949(argv[3]);
  WriteShaping(argv[3]);
  return 0;
}
