// Defaults of the property records and the file forms of their sub-records.
#include "worddoc/props/prop_records.h"

#include <cstring>

#include "worddoc/props/current_props.h"
#include "runtime/base/little_endian.h"

namespace {
template <typename T>
void Zero(T* r) {
  // This clears raw bytes, so T must stay a plain struct: a member with a constructor or a virtual
  // method would be overwritten.
  std::memset(static_cast<void*>(r), 0, sizeof(T));
}
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kDefaultIlvl = 9;
constexpr int16_t kSingleLineSpacing = 240;
constexpr uint16_t kDefaultFontAlignment = 4;
constexpr uint16_t kDefaultHalfPoints = 20;
constexpr uint16_t kDefaultLanguage = 1024;
constexpr uint16_t kDefaultCharStyle = 10;
constexpr uint16_t kFullScale = 100;
}  // namespace

void ShdPropsInit(ShdProps* s) {
  s->fore = kDocAutoColour;
  // The default background is white, whereas ShdFromOld turns a background of 0 into the automatic
  // colour.
  s->back = kWhite;
  s->pattern = 0;
}

void BrcPropsInit(BrcProps* b, int cellBorder) {
  Zero(b);
  // Neither border conversion yields -1, as the old form gives a space of 0 to 31 and the long
  // form 0, so it tells an untouched cell slot from a border that was read.
  if (cellBorder) b->space = -1;
}

void PapPropsInit(PapProps* p) {
  Zero(p);
  p->ilvl = kDefaultIlvl;
  p->widowControl = 1;
  p->lineSpacing = kSingleLineSpacing;
  p->multipleLineSpacing = 1;
  p->usePageGrid = 1;
  p->kinsoku = 1;
  p->wordWrap = 1;
  p->overflowPunctuation = 1;
  p->autoSpaceDE = 1;
  p->autoSpaceDN = 1;
  p->fontAlignment = kDefaultFontAlignment;
  p->tableDepth = 1;
  ShdPropsInit(&p->shading);
}

void ChpPropsInit(ChpProps* c) {
  Zero(c);
  // The style sheet header has to be loaded before this call for its fonts to count; without it
  // the three fonts stay 0.
  if (g_DocCur.stshi) {
    c->asciiFont = g_DocCur.stshi->standardFonts[0];
    c->farEastFont = g_DocCur.stshi->standardFonts[1];
    c->otherFont = g_DocCur.stshi->standardFonts[2];
  }
  c->size = kDefaultHalfPoints;
  c->language = kDefaultLanguage;
  c->characterScale = kFullScale;
  c->styleIndex = kDefaultCharStyle;
  c->colourRgb = 0xFFFFFFFFu;
  ShdPropsInit(&c->shading);
}

void TcPropsInit(TcProps* t) { Zero(t); }

void TapPropsInit(TapProps* t) {
  Zero(t);
  for (int32_t i = 0; i < kMaxCells; i++) {
    // Zeroed shading would not equal the default one, so each cell's is set even though its
    // presence flag is off.
    ShdPropsInit(&t->cellShading[i]);
    for (int32_t s = 0; s < kCellBorderSlots; s++) BrcPropsInit(&t->cellBorders[i][s], 1);
  }
}

void TapPropsClear(TapProps* t) { TapPropsInit(t); }

void SepPropsInit(SepProps* s) {
  Zero(s);
  s->breakKind = 2;
  s->endnotesAtEnd = 1;
  s->pageNumberX = 720;
  s->pageNumberY = 720;
  s->orientation = 1;
  s->firstPageNumber = 1;
  // Lengths are in twips, 1440 to the inch: the page is 8.5 by 11 inches with side margins of 1.25
  // inches.
  s->pageWidth = s->pageWidth2 = 12240;
  s->pageHeight = s->pageHeight2 = 15840;
  s->leftMargin = s->rightMargin = 1800;
  s->topMargin = s->bottomMargin = 1440;
  s->headerDistance = s->footerDistance = 720;
  s->evenColumns = 1;
  s->columnSpacing = 720;
}

void PicPropsInit(PicProps* p) { Zero(p); }

ShdProps ShdFromOld(uint16_t word) {
  ShdProps s;
  // The word packs five bits of foreground, five of background and six of pattern: 0x0443 gives 3,
  // 2 and 1. An index of 0 becomes the automatic colour.
  s.fore = word & 0x1F;
  s.back = (word >> 5) & 0x1F;
  s.pattern = word >> 10;
  if (s.fore == 0) s.fore = kDocAutoColour;
  if (s.back == 0) s.back = kDocAutoColour;
  return s;
}

ShdProps ShdFromLong(const uint8_t* bytes) {
  ShdProps s;
  s.fore = LoadLe32(bytes);
  s.back = LoadLe32(bytes + 4);
  s.pattern = LoadLe16(bytes + 8);
  if (s.fore == 0)
    s.fore = kDocAutoColour;
  else if (s.back == 0)
    s.back = kDocAutoColour;
  return s;
}

BrcProps BrcFromOld(const uint8_t* bytes) {
  BrcProps b;
  Zero(&b);
  b.width = bytes[0];
  b.kind = bytes[1];
  b.colour = bytes[2];
  b.space = int16_t(bytes[3] & 0x1F);
  // Bits 13 and 14 of this word are bits 5 and 6 of bytes[3], just above the space: 0x24 there
  // gives space 4 with a shadow and no frame.
  uint16_t high = LoadLe16(bytes + 2);
  b.shadow = (high >> 13) & 1;
  b.frame = (high >> 14) & 1;
  return b;
}

BrcProps BrcFromLong(const uint8_t* bytes) {
  BrcProps b;
  Zero(&b);
  b.colour = LoadLe32(bytes);
  b.width = bytes[4];
  b.kind = bytes[5];
  return b;
}
