#pragma once
// The property records of a .doc: paragraph (PAP), character (CHP), table
// row (TAP), section (SEP) and picture (PIC) properties, and the shading,
// border and numbering sub-records they embed.
//
// Sub-records are held inside their record with a presence flag rather than
// as separate blocks: a copy is a plain assignment and a replaced shading or
// border is never left behind unfreed.
#include <cstdint>

constexpr uint32_t kDocAutoColour = 0xFF000000u;
constexpr int32_t kMaxTabs = 64;
constexpr int32_t kMaxCells = 129;
constexpr int32_t kMaxCellBoundaries = kMaxCells + 1;
constexpr int32_t kMaxColumns = 45;
constexpr int32_t kTableBorderCount = 6;
constexpr int32_t kCellBorderSlots = 4;
// Font sizes a document can carry, in half-points (1 to 1638 points).
constexpr int32_t kMinHalfPoints = 2;
constexpr int32_t kMaxHalfPoints = 3276;

// A font size read from the file brought into that range: a larger one
// would make a character taller than any page.
constexpr uint16_t ClampHalfPoints(int32_t v) {
  return uint16_t(v < kMinHalfPoints ? kMinHalfPoints : v > kMaxHalfPoints ? kMaxHalfPoints : v);
}

struct ShdProps {
  uint32_t fore;
  uint32_t back;
  uint32_t pattern;
};

struct BrcProps {
  uint16_t width;
  uint16_t kind;
  uint32_t colour;
  int16_t space;
  uint16_t shadow;
  uint16_t frame;
};

struct AnldProps {
  uint8_t format;
  uint8_t textBefore;
  uint8_t textAfter;
  uint8_t alignment;
  uint8_t flags3;  // bits 2-7 of byte 3
  uint8_t flags4;  // byte 4
  uint8_t underline;
  uint8_t colour;
  uint16_t values[9];
  uint16_t numberText[16];
};

struct NumrmProps {
  uint8_t bytes[128];  // the operand in order
};

struct TabStop {
  uint8_t alignment;
  uint8_t leader;
};

struct PapProps {
  uint16_t istd;
  uint8_t jc;
  uint8_t keepTogether;
  uint8_t keepWithNext;
  uint8_t pageBreakBefore;
  uint8_t verticalAnchor;
  uint8_t horizontalAnchor;
  uint8_t brcp;
  uint8_t brcl;
  uint8_t rightToLeft;
  uint8_t ilvl;
  uint8_t noLineNumbers;
  uint16_t ilfo;
  uint8_t sideBySide;
  uint8_t noAutoHyphenation;
  uint8_t widowControl;
  int32_t rightIndent;
  int32_t leftIndent;
  int32_t firstLineIndent;
  int32_t firstLineIndentNew;
  int32_t leftIndentNew;
  int16_t lineSpacing;
  uint16_t multipleLineSpacing;
  int32_t spaceBefore;
  int32_t spaceAfter;
  uint8_t usePageGrid;
  uint8_t adjustRight;
  uint8_t kinsoku;
  uint8_t wordWrap;
  uint8_t overflowPunctuation;
  uint8_t topLinePunctuation;
  uint8_t autoSpaceDE;
  uint8_t autoSpaceDN;
  uint16_t fontAlignment;
  uint16_t textFlow;
  uint8_t inTable;
  uint8_t tableRowEnd;
  uint8_t wrap;
  uint8_t locked;
  int32_t frameX;
  int32_t frameY;
  int32_t frameWidth;
  BrcProps borders[6];  // top, left, bottom, right, between, bar
  int32_t frameDistanceX;
  int32_t frameDistanceY;
  uint16_t frameHeight;
  uint16_t frameMinHeight;  // 0x8000 or 0
  uint8_t hasShading;
  ShdProps shading;
  uint16_t dropCap;
  uint8_t outlineLevel;
  uint8_t numberingRevisionInserted;
  AnldProps anld;
  uint16_t propertyRevision;
  NumrmProps numrm;
  uint16_t tabCount;
  int16_t deletedTabs[kMaxTabs];
  int16_t tabPositions[kMaxTabs];
  TabStop tabs[kMaxTabs];
  uint8_t tableDepth;
  uint8_t innerTableCell;
  uint8_t innerTableRowEnd;
  uint8_t autoSpaceBefore;
  uint8_t autoSpaceAfter;
  uint8_t contextualSpacing;  // no spacing between paragraphs of the same style
  // The alignment from the paragraph's start (sprmPJc), beside the Word 97
  // one (jc, from the left); logicalJcSet when given.
  uint8_t logicalJc;
  uint8_t logicalJcSet;
  int32_t rightIndentNew;
  // Which indents the file gave in the Word 97 forms and in the later ones
  // (kIndentLeft, kIndentRight, kIndentFirstLine bits).
  uint8_t oldIndentsGiven;
  uint8_t newIndentsGiven;
};

enum : uint8_t { kIndentLeft = 0x1, kIndentRight = 0x2, kIndentFirstLine = 0x4 };

enum BorderSide : int32_t { kBorderTop, kBorderLeft, kBorderBottom, kBorderRight, kBorderBetween, kBorderBar };

struct ChpProps {
  uint16_t bold, italic, deletedRevision, outline, fieldVanish, smallCaps, caps, vanish;
  uint16_t insertedRevision, special, strike, object, shadow, data, ole2, emboss, imprint;
  uint16_t doubleStrike, usePageGrid, boldComplex, italicComplex, rightToLeft, diacriticColour;
  uint16_t asciiFont, farEastFont, otherFont, complexFont;  // complexFont: when complexFontSet
  uint16_t size;  // half-points
  int16_t spacing;
  uint16_t superSub;
  uint16_t underline;
  uint16_t colourIndex;
  uint16_t complexColour, complexSize;  // complexSize: half-points, 0 the run's size
  int16_t position;
  uint16_t language, language0, language1;
  uint8_t hint;
  uint16_t characterScale;
  int32_t pictureLocation, objectLocation;
  uint16_t revisionAuthor;
  int32_t revisionDate, deletionDate;
  uint16_t styleIndex;
  uint16_t symbolFont, symbolChar;
  uint16_t revisionReason;
  uint16_t value484E;
  int16_t kerning;
  uint16_t highlightColour, highlightFlag;
  uint16_t characterSet;
  uint16_t propertyRevision;
  uint16_t deletionAuthor;
  uint8_t textEffect;
  uint8_t fieldRevision;
  uint16_t fieldRevisionAuthor;
  int32_t fieldRevisionDate;
  uint16_t fieldRevisionWords[16];
  uint8_t hasShading;
  ShdProps shading;
  uint32_t border;
  uint32_t colourRgb;
  uint8_t complexFontSet;  // sprmCFtcBi given
};

struct TcProps {
  uint16_t firstMerged, merged, vertical, backward, rotateFont, verticalMerged, verticalMergeStart;
  uint16_t verticalAlignment;
  uint16_t restBits;
  int16_t width;
  BrcProps borders[4];  // top, left, bottom, right
};

struct TlpProps {
  uint16_t format;
  uint8_t borders, shading, font, colour, bestFit, headerRows, lastRow, headerColumns, lastColumn;
};

struct TapProps {
  uint16_t alignment;
  int32_t gapHalf;
  int32_t rowHeight;
  uint8_t cantSplit;
  uint8_t headerRow;
  uint8_t hasLook;
  TlpProps look;
  int32_t htmlProps;
  uint16_t rightToLeft;
  uint16_t cellCount;  // itcMac
  int16_t boundaries[kMaxCellBoundaries];
  uint8_t hasCell[kMaxCells];
  TcProps cells[kMaxCells];
  uint8_t hasCellShading[kMaxCells];
  ShdProps cellShading[kMaxCells];
  uint8_t hasTableBorder[kTableBorderCount];
  BrcProps tableBorders[kTableBorderCount];  // top, left, bottom, right, inside h, inside v
  BrcProps cellBorders[kMaxCells][kCellBorderSlots];
  uint8_t shadingRgb;
  uint8_t bordersRgb;
  int32_t distanceX, distanceY, distanceRight, distanceBottom, positionX, positionY;
  uint8_t positionCode;
};

// SepProps::footnoteRestart: footnote numbers start again on every page.
constexpr uint8_t kFootnotesRestartEachPage = 2;

struct SepProps {
  uint8_t breakKind;
  uint8_t titlePage;
  uint8_t autoPageNumbers;
  uint8_t pageNumberFormat;
  uint8_t protectedSection;
  uint8_t headingSeparator;
  uint8_t restartPageNumbers;
  uint8_t endnotesAtEnd;
  uint8_t footnoteRestart;  // 0 numbers run on, 1 restart each section, 2 each page
  uint8_t lineNumberMode;
  uint8_t headerFooterFlags;
  int32_t lineNumberDistance;
  int16_t pageNumberX, pageNumberY;
  uint8_t lineBetween;
  uint8_t verticalJustification;
  uint16_t firstTray, otherTray, paperCode;
  uint32_t pageBorders[4];
  uint16_t propertyRevision;
  int32_t charPitch, linePitch;
  uint16_t gridMode;
  uint16_t orientation;
  uint16_t headingLevel;
  uint16_t firstPageNumber;
  uint16_t firstLineNumber;
  uint16_t textFlow;
  uint16_t pageBorderOptions;
  int32_t pageWidth, pageHeight;
  int32_t pageWidth2, pageHeight2;
  int32_t leftMargin, rightMargin;
  int32_t topMargin, bottomMargin;
  int32_t gutter;
  int32_t headerDistance, footerDistance;
  uint16_t columnsMinusOne;
  uint8_t evenColumns;
  uint8_t rightToLeft, facingColumns, rightGutter;
  int32_t columnSpacing;
  int32_t columnWidths[kMaxColumns];
  int32_t columnSpacings[kMaxColumns];
};

struct PicProps {
  uint16_t scaleX, scaleY;
  uint8_t borderStyle;
  int16_t cropLeft, cropTop, cropRight, cropBottom;
  uint32_t borderTop, borderLeft, borderBottom, borderRight;
};

struct StshiRecord {
  uint16_t styleCount;
  uint16_t fixedSize;
  uint16_t namesWritten;
  uint16_t flagsRest;
  uint16_t maxBuiltIn;
  uint16_t maxFixed;
  uint16_t namesVersion;
  uint16_t standardFonts[3];  // ASCII, Far East, other
};

void ShdPropsInit(ShdProps* s);
void BrcPropsInit(BrcProps* b, int cellBorder);
void PapPropsInit(PapProps* p);
void ChpPropsInit(ChpProps* c);
void TcPropsInit(TcProps* t);
void TapPropsInit(TapProps* t);
// Resets every field and sub-record to its initial state.
void TapPropsClear(TapProps* t);
void SepPropsInit(SepProps* s);
void PicPropsInit(PicProps* p);

// Sub-records from their file forms (bytes hold the form's length).
ShdProps ShdFromOld(uint16_t word);
ShdProps ShdFromLong(const uint8_t* bytes);
BrcProps BrcFromOld(const uint8_t* bytes);
BrcProps BrcFromLong(const uint8_t* bytes);
