#pragma once
// DrawingML text properties: run and paragraph properties with unset
// markers (the readers resolve them through an inheritance chain),
// bullets and list styles.
#include <cstdint>
#include <string>
#include <vector>

#include "ooxml/dml/dml_effect.h"
#include "ooxml/dml/dml_line.h"
#include "ooxml/dml/dml_theme.h"

// EMU to twips, halves away from zero.
int32_t DmlEmuToTwips(int32_t emu);

// A run's "cap" (0 while unset).
enum : int32_t { kDmlCapsNone = 1, kDmlCapsAll = 2, kDmlCapsSmall = 3 };
// All and small capitals are both drawn as capitals (small ones at the
// run's own size).
inline bool DmlCapsDrawnAsCapitals(int32_t caps) { return caps == kDmlCapsAll || caps == kDmlCapsSmall; }

class DmlRunProps : public XmlElementHandler {
 public:
  explicit DmlRunProps(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlRunProps() override;

  DmlEffectContainer* effects = nullptr;
  DmlFill* fill = nullptr;
  DmlLine* outline = nullptr;
  DmlFontCollection* fonts = nullptr;
  std::string altLang, lang, bookmark;
  int32_t size = -1;  // whole points
  uint8_t bold = 255, italic = 255;
  int32_t baseline = -1;
  int32_t strike = 0, underline = 0, caps = 0;
  int32_t spacing = -1;
  uint8_t dirty = 255, error = 255;
  int32_t kerning = -1;
  uint8_t kumimoji = 255, noProof = 255, normalizeH = 255, smtClean = 255;
  int32_t smtId = -1;
};

DmlRunProps* DmlParseRunProps(void* owner, XmlHandlerContext* c);
int DmlFontCollectionSetFont(XmlHandlerContext* c, DmlFontCollection* fonts);
int32_t DmlUnderlineFromName(const char* name);  // 0 when not in the table
int32_t DmlAutoNumSchemeFromName(const char* name);
int32_t DmlListLevelFromName(const char* name);

struct DmlSpacing {
  int32_t kind = 255;  // 255 unset, 0 points, 1 percent
  int32_t value = -1;
};
// The base when unset; points as twips; percent of the base.
int32_t DmlSpacingApply(int32_t base, const DmlSpacing& s);

class DmlBullet : public EngineHeapObject {
 public:
  explicit DmlBullet(int32_t kind, void* owner);
  virtual ~DmlBullet();
  DmlBullet(const DmlBullet&) = delete;
  DmlBullet& operator=(const DmlBullet&) = delete;

  int32_t kind;  // 0 autonumber, 1 picture, 2 character and others
  DmlSolidFill* colour = nullptr;
  uint8_t colourFollowsText = 0;
  std::string typeface;
  uint8_t fontFollowsText = 0;
  int32_t sizePercent = -1, sizePoints = -1;
  uint8_t none = 0;
  int32_t startAt = 1;
  int32_t scheme = 40;
  uint16_t character = 0;
  DmlBlipFill* picture = nullptr;
};

struct DmlTabStop {
  int32_t alignment, position;
};

class DmlParagraphProps : public XmlElementHandler {
 public:
  explicit DmlParagraphProps(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlParagraphProps() override;
  int GetSpacing(int32_t which, DmlSpacing* out) const;

  DmlRunProps* defRunProps = nullptr;
  DmlBullet* bullet = nullptr;
  DmlSpacing lineSpacing, spaceBefore, spaceAfter;
  std::vector<DmlTabStop> tabs;
  int32_t alignment = 0, fontAlignment = 0;
  int32_t defTabSize = -1, indent = -1, marginLeft = -1, marginRight = -1;
  int16_t level = -1;
  uint8_t rtl = 0, eaLineBreak = 0, latinLineBreak = 1;
  uint8_t rtlGiven = 0;  // rtl was given here (an inherited level's holds otherwise)
};

DmlParagraphProps* DmlParseParagraphProps(void* owner, XmlHandlerContext* c);

class DmlListStyle : public XmlElementHandler {
 public:
  explicit DmlListStyle(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  ~DmlListStyle() override;
  int GetSpacing(int32_t level, int32_t which, DmlSpacing* out) const;

  DmlParagraphProps* defPPr = nullptr;
  DmlParagraphProps* levels[9] = {};
};
