#pragma once
// ParaFormat: the paragraph format that every node refers to by index.
// Records compare byte for byte, fillers included, so every record is
// cleared before its fields are set and copies go field by field.
#include <cstdint>

constexpr int32_t kTabStops = 10;

// flags
enum : uint8_t {
  kParaAlignMask = 0x0F,
  kParaKeepLatinWords = 0x40,
  kParaKeepKoreanWords = 0x80,
};

enum : uint8_t {
  kLineRuleProportional = 1,
  kLineRuleExact = 2,
  kLineRuleAtLeast = 3,
};

constexpr int32_t kDefaultLineSpacing = 150;      // percent
constexpr int32_t kDocxDefaultLineSpacing = 130;  // percent, while a .docx is open
constexpr int32_t kDefaultTabInterval = 800;      // twips

struct ParaFormat {
  uint8_t flags;        // alignment in bits 0-3, kParaKeep* bits
  uint8_t textAlign;    // 0 bottom, 1 baseline, 2 centre, 3 top
  int32_t firstIndent;  // twips; negative hangs
  int32_t leftIndent;
  int32_t rightIndent;
  uint8_t lineRule;     // kLineRule*
  int32_t lineSpacing;  // rule 1 percent, else twips
  int32_t spaceBefore;
  int32_t spaceAfter;
  int16_t spaceStretch;
  int32_t tabPos[kTabStops];     // twips, 0 = no stop
  int32_t tabLeader[kTabStops];  // leader character, 0 none
  uint8_t tabKind[kTabStops];    // 0 left, 1 right, 2 centre, 3 decimal, 4 bar
  int32_t defaultTab;            // interval of the default stops, 0 none
  uint8_t borderSides;  // 0x01 top, 0x02 bottom, 0x04 left, 0x08 right, 0x20 shadow
  uint8_t borderStyle;
  uint8_t borderLines;
  uint8_t shadingPattern;  // 255 none
  uint16_t borderSpare;    // carried, 60
  int32_t borderWidth;     // twips
  int32_t borderColor;
  int32_t shadingBackColor;  // -1 none
  int32_t shadingForeColor;  // 0xFFFFFF or -1 none
  int32_t shadingSpare;
  uint16_t keepFlags;  // 0x01 grid, 0x02 widows, 0x04 with next, 0x08 together, 0x10 break before
  uint8_t paraExtra;
};

enum : uint8_t { kTabKindLeft = 0, kTabKindRight = 1 };

ParaFormat* ParaFormatClear(ParaFormat* pf);
// Cleared and the defaults set; line spacing 130 while the open document is a
// .docx (kind 15), else 150.
ParaFormat* ParaFormatInitDefault(ParaFormat* pf);
ParaFormat* ParaFormatCopy(ParaFormat* dst, const ParaFormat* src);
int ParaFormatEqual(const ParaFormat* a, const ParaFormat* b);

class DocNode;
// The extra height the line-spacing rule adds to a node's line.
int32_t ParaFormatLineExtra(const ParaFormat* pf, DocNode* node, int skipTableLines);
// The next tab stop right of x (at most limit), its kind and its leader
// character (0 none; default stops have none).
int32_t ParaFormatNextTabStop(const ParaFormat* pf, int32_t x, int32_t limit, uint8_t* kindOut,
                              int32_t* leaderOut = nullptr);
// The stop of the tab that ends a list label: the paragraph's hanging
// indent, where its later lines start, when that is right of x and no stop
// of the paragraph comes before it; else the next stop as above.
int32_t ParaFormatLabelTabStop(const ParaFormat* pf, int32_t x, int32_t limit, uint8_t* kindOut,
                               int32_t* leaderOut = nullptr);
