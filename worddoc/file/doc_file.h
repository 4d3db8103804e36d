#pragma once
// DocFile: the reader's view of one Word 97-2003 binary document held in a
// compound file. Open reads the file information block (FIB) of the
// "WordDocument" stream, copies the whole table stream into memory and loads
// every table the converter needs from it.
//
// Every fc/lcb pair, count and offset comes from the file: a table is read
// only when it lies wholly inside the table stream, and every walk over its
// bytes is bounded by the copy.
#include <cstdint>

#include "runtime/containers/owning_ptr_array.h"

struct CompoundFile;
struct CompoundStream;
class DocConverter;

// Status codes of a failed open (written into the document engine's status
// field and the program-wide status word).
enum : int32_t {
  kDocStatusNoMemory = -1,
  kDocStatusNoTableStream = -2,
  kDocStatusNoMainStream = -4,
  kDocStatusDamaged = -4,  // a table the FIB points to does not read
  kDocStatusEncrypted = -5,
};

constexpr int32_t kFibCopyLength = 898;
constexpr int32_t kFkpPageSize = 512;
constexpr int32_t kStoryCount = 8;
constexpr int32_t kFontDescriptionSize = 92;

// FIB fields (byte offsets).
enum : int32_t {
  kFibVersion = 0x0002,
  kFibFlags = 0x000A,
  kFibStoryLengths = 0x004C,
  kFibStyleSheet = 0x00A2,
  kFibFootnoteRefs = 0x00AA,
  kFibFootnoteTexts = 0x00B2,
  kFibAnnotationRefs = 0x00BA,
  kFibAnnotationTexts = 0x00C2,
  kFibSections = 0x00CA,
  kFibHeaderStories = 0x00F2,
  kFibChpxBins = 0x00FA,
  kFibPapxBins = 0x0102,
  kFibFonts = 0x0112,
  kFibDop = 0x0192,
  kFibClx = 0x01A2,
  kFibEndnoteRefs = 0x020A,
  kFibEndnoteTexts = 0x0212,
  kFibMainShapes = 0x01DA,
  kFibHeaderShapes = 0x01E2,
  kFibDrawingGroup = 0x022A,
  kFibMainTextBoxes = 0x025A,
  kFibHeaderTextBoxes = 0x026A,
  kFibLists = 0x02E2,
  kFibListOverrides = 0x02EA,
};

// FIB flag bits.
enum : uint16_t {
  kFibFlagEncrypted = 0x0100,
  kFibFlagTable1 = 0x0200,
};

// Stories in the order they follow each other in the character positions.
enum DocStory : int32_t {
  kStoryMain,
  kStoryFootnotes,
  kStoryHeaders,
  kStoryMacro,
  kStoryAnnotations,
  kStoryEndnotes,
  kStoryMainTextBoxes,
  kStoryHeaderTextBoxes,
};

// Signed 32-bit words copied from the table stream.
struct DocWordArray {
  int32_t* words;
  int32_t count;
};

// A bin table: boundary FCs, then the page number of each bin.
struct DocBinTable {
  int32_t* words;
  int32_t wordCount;
  int32_t boundaries;  // lcb / 8 + 1
};

// One raw font record, its size byte included (bytes follow the header).
struct DocFontEntry {
  int32_t length;
  uint8_t bytes[1];
};

// One Prc entry of the piece table: its property operations.
struct DocGrpprl {
  int32_t length;
  uint8_t bytes[1];
};

// The fields of a piece descriptor.
struct DocPiece {
  uint16_t noParagraphEnd;
  uint16_t secondFlag;
  uint16_t copied;
  uint32_t highByte;
  int32_t fc;
  uint16_t prm;
  uint16_t complex;
  uint16_t shortIndex;
  uint16_t shortValue;
};

struct DocTextBoxEntry {
  int32_t shapeId;
  int32_t reuseIndex;
  int32_t reusableCount;
  uint16_t reusable;
  int32_t reserved;
  int32_t undoId;
};

struct DocFile {
  OwningPtrArray fonts;   // DocFontEntry
  OwningPtrArray styles;  // DocStyleEntry (null slots for skipped styles)
  uint16_t version;
  int32_t storyLength[kStoryCount];
  int32_t chpxRunIndex;
  int32_t pieceIndex;

  // Piece table.
  int32_t pieceCount;
  int32_t* pieceStarts;  // pieceCount + 1 CPs
  OwningPtrArray pieces;  // DocPiece
  int32_t piecePosition;  // stream position of the last CP lookup
  uint8_t pieceWide;      // 1: UTF-16 text
  // Characters left in piece pieceIndex from piecePosition: with them the
  // three fields above are the converter's place in the text.
  int32_t pieceLeft;

  DocWordArray footnoteRefs, footnoteTexts, endnoteRefs, endnoteTexts;
  int32_t footnoteRefStyle;  // style index, -1 until found
  DocWordArray annotationTexts;
  DocWordArray annotationRefs;  // count m, m + 1 positions

  CompoundStream* tableStream;
  uint8_t fib[kFibCopyLength];
  uint8_t* table;  // the whole table stream
  int32_t tableLength;
  uint8_t* dop;
  int32_t dopLength;

  // Sections.
  int32_t sectionCount;
  int32_t* sectionStarts;  // sectionCount + 1 CPs
  int32_t* sectionValues;  // the converter's, one per section (+1)
  int32_t* sectionValues2;
  OwningPtrArray sectionProps;  // SepProps, one per section
  int32_t currentSection;

  // Lists and drawings.
  OwningPtrArray listDefs;
  OwningPtrArray listLevels;
  OwningPtrArray listOverrides;
  OwningPtrArray blips;
  OwningPtrArray shapes;

  int16_t paraStyleNumber;  // engine style of the current paragraph's style
  DocConverter* converter;

  DocBinTable chpxBins, papxBins;
  int32_t papxRunIndex;
  // The piece (plus one) whose modifier goes with the cached PAPX run when
  // that run is a later piece's paragraph mark; 0: the current piece.
  int32_t papxPiece;
  // The last search for a paragraph's mark in later pieces (pieces plus
  // one, 0 none): pieces after scanFrom and before markPiece hold no mark.
  int32_t markScanFrom, markScanPiece;
  int32_t currentStyle;
  uint8_t papxPage[kFkpPageSize];
  uint8_t chpxPage[kFkpPageSize];
  uint8_t* papxRead;
  uint8_t* chpxRead;

  uint8_t* clx;
  int32_t clxLength;
  OwningPtrArray grpprls;  // DocGrpprl

  CompoundFile* storage;
  uint8_t* fontDescription;  // kFontDescriptionSize bytes

  uint8_t noTableLineHeightAdjust;
  uint8_t noHtmlParaAutoSpacing;
  uint8_t noSbcsDbcsBalance;
  uint16_t charSpacingControl;

  OwningPtrArray mainTextBoxes;    // DocTextBoxEntry
  OwningPtrArray headerTextBoxes;  // DocTextBoxEntry

  OwningPtrArray converterList;  // for the converter's use
  int32_t status;                // the status of the last failed open, 0 otherwise
  const char* failedLoader;      // the name of the loader that failed the open, or null
  uint8_t listsDropped;          // the list tables were damaged: the text opens without lists

  // 1 on success, 0 on failure.
  int Open();
  void SetStorage(CompoundFile* compoundFile) { storage = compoundFile; }
  void SetConverter(DocConverter* c) { converter = c; }

  int32_t FibWord(int32_t offset) const;
  int32_t FibLong(int32_t offset) const;
  // The table-stream bytes of [fc, fc + lcb), or null when they do not lie
  // wholly inside the stream.
  const uint8_t* TableRange(int32_t fc, int32_t lcb) const;

  int LoadNoteTables();
  int LoadAnnotationTables();
  int LoadTextBoxTables();
  int LoadDop();
  int LoadPieceTable();
  int LoadChpxBinTable();
  int LoadPapxBinTable();
  int LoadFonts();
  int LoadStyles();
  int LoadSections();
  int LoadDrawingGroup();
  int LoadLists();
};

// The names of the loaders in the order Open runs them.
extern const char* const kDocLoaderNames[12];

// Program-wide streams of the document being read.
extern CompoundStream* g_DocMainStream;
extern CompoundStream* g_DocDataStream;

void DocFileInit(DocFile* file);
void DocFileDestroy(DocFile* file);
