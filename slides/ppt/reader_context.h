#pragma once
// Everything the .ppt reader knows about one open presentation: the
// compound file and its document stream, the record indexes, the persist
// table, the document atom, the master and slide lists, fonts and text
// styles, and the property set of the shape being read. The .pptx reader
// makes one with the marker path that opens nothing, for its text style
// table.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/sorted_pair_map.h"
#include "runtime/text/engine_string.h"
#include "slides/model/slide_model.h"
#include "slides/model/text_frame.h"
#include "slides/ppt/ppt_stream.h"
#include "slides/ppt/property_set.h"
#include "slides/ppt/record_index.h"

struct CompoundFile;
struct PptHeaderFooter;
struct PptPlaceholderSet;

// Status of the context: the open's failure code when the read chain stops
// for a reason other than damage (which the document reports as unreadable).
enum : int32_t {
  kPptStatusOk = 1,
  kPptStatusUnsupportedVersion = -2,  // the current user is not of the 97-2003 format
  kPptStatusEncrypted = -5,
};

// The path that opens no file (the .pptx document's context).
inline constexpr const char* kPptxMarkerPath = "OFFICE2007_PPTX";

struct PptFont {
  EngineString name;    // all 32 units of the atom's name field
  uint32_t attributes;  // character set, clip precision, quality, pitch and family
};

struct PptCharLevel {
  uint32_t colour;     // scheme form (0x08000000 + n) or red, green, blue
  uint16_t style;      // bold 0x1, italic 0x2, underline 0x4, shadow 0x10, ...
  uint16_t font;
  uint16_t size;       // points
  int16_t position;
  int16_t eastAsianFont;  // -1 none
  int16_t ansiFont;       // -1 none
};

struct PptParaLevel {
  uint8_t bulletOn;
  uint16_t bulletChar;
  uint16_t bulletFont;
  uint16_t bulletSize;
  uint32_t bulletColour;
  uint16_t alignment;
  int16_t lineSpacing;
  int16_t spaceBefore;
  int16_t spaceAfter;
  uint16_t leftMargin;
  uint16_t indent;
  uint16_t defaultTab;
  uint16_t further;
};

constexpr int32_t kPptTextTypes = 9;
constexpr int32_t kPptStyleLevels = 5;

struct PptStyleTables {
  PptCharLevel chars[kPptStyleLevels];
  PptParaLevel paras[9];
};

struct PptMasterStyles : EngineHeapObject {
  PptStyleTables types[kPptTextTypes];
  uint8_t otherSeen = 0;
};

struct PptConnectorRule {
  uint32_t ruleId, shapeA, shapeB, shapeC, siteA, siteB;
  QbShape* foundA;
  QbShape* foundB;
  QbShape* foundC;
};

struct PptSlideEntry : EngineHeapObject {
  PptSlideEntry();
  PptSlideEntry(const PptSlideEntry&) = delete;
  PptSlideEntry& operator=(const PptSlideEntry&) = delete;
  virtual ~PptSlideEntry();

  uint32_t persistRef = 0, persistFlags = 0, textCount = 0, slideId = 0;
  uint32_t layoutGeometry = 0;
  uint8_t placeholders[8] = {};
  uint32_t masterId = 0, notesId = 0;
  uint16_t slideFlags = 0;  // 1 follow master objects, 2 scheme, 4 background
  uint32_t notesSlideRef = 0;
  uint16_t notesFlags = 0;
  PptHeaderFooter* headerFooter = nullptr;
  uint32_t scheme[8] = {0xFFFFFF, 0, 0x808080, 0, 0xBBE0E3, 0x998033, 0x996666, 0x99CC00};
  PptConnectorRule* rules = nullptr;
  int32_t ruleCount = 0;
  int32_t drawingId = -1;
  int32_t listNumber = 0;
};

// A list of slide entries (owned).
struct PptEntryList {
  PptSlideEntry** items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  bool exists = false;

  PptSlideEntry* At(int32_t i) const { return i >= 0 && i < count ? items[i] : nullptr; }
  bool Append(PptSlideEntry* e, int32_t step);
  void Trim();
  void Clear();  // deletes the entries; the list stays
};

struct PptPictureEntry {
  uint16_t blipType;  // the FBSE instance
  uint32_t offset;    // of the blip record in "Pictures", or in the document stream when embedded
  uint32_t size;
  uint8_t embedded;   // the blip follows its FBSE in the document stream
};

struct PptReaderContext : EngineHeapObject {
  explicit PptReaderContext(const char* path);
  PptReaderContext(const PptReaderContext&) = delete;
  PptReaderContext& operator=(const PptReaderContext&) = delete;
  ~PptReaderContext();

  // True when the document stream is there.
  bool HasDocument() const { return doc.Valid(); }
  // Persist id lookup: the offset, or 0 when the id is not valid.
  uint32_t PersistOffset(uint32_t id) const;
  PptEntryList& CurrentList() { return listSelector == 0 ? masters : slides; }

  OfficeArtPropertySet props;
  PptRecordHeader docHeader = {};
  bool docFound = false;
  // The current user edit.
  uint32_t lastSlideIdRef = 0, editVersion = 0, previousEdit = 0, persistDirOffset = 0;
  uint32_t docPersistRef = 0;
  uint32_t persistSeed = 0;  // as the edit states it; the directories size the table
  uint16_t lastView = 0;
  uint32_t currentEditOffset = 0;
  uint32_t documentOffset = 0;
  uint32_t* persist = nullptr;
  uint32_t persistCount = 0;
  int32_t listSelector = 1;
  int32_t listIndex = 0;
  PptEntryList masters;
  PptEntryList slides;
  bool masterListCreated = false;
  int32_t slidePersistCount = 0;  // slide persist atoms counted in one-page mode
  // The document atom.
  int32_t slideWidth = 5760, slideHeight = 4320, notesWidth = 0, notesHeight = 0;
  uint32_t notesMasterRef = 0, handoutMasterRef = 0;
  int32_t firstSlideNumber = 1;
  int32_t slideSizeType = 0;
  int32_t saveWithFonts = 0, omitTitlePlace = 0, rightToLeft = 0, showComments = 0;
  // The picture store.
  PptPictureEntry* pictures = nullptr;
  int32_t pictureCapacity = 0;
  int16_t pictureCount = -1;
  PptMasterStyles* styles = nullptr;
  EngineString fileName;
  CompoundFile* file = nullptr;
  uint8_t* wholeFile = nullptr;
  PptStream doc;  // "PowerPoint Document"
  PptRecordIndex top;
  PptRecordIndex docChildren;
  PptRecordIndex shapeChildren;
  uint32_t streamSize = 0;
  SortedPairMap drawings;  // drawing id -> offset of its OfficeArtDgContainer
  PptFont* fonts = nullptr;
  int32_t fontCount = 0;
  int32_t rotation = 0;
  QbSlide* target = nullptr;
  int32_t status = kPptStatusOk;
  uint32_t maxShapeId = 0, savedDrawings = 0;
  uint32_t* clusters = nullptr;  // pairs: drawing id, current shape id
  uint32_t clusterCount = 0;
  PptPlaceholderSet** placeholderSets = nullptr;
  int32_t placeholderSetCount = 0;
  uint8_t buildingMaster = 0;
  QbTextStyleTable styleTable;
  PptRecordIndex ppt9;
  bool hasPpt9 = false;
  uint32_t specialMask = 0;
  int16_t specialSpelling = 0;
  int16_t specialLanguage = 0;
  // The front end's request, through the presentation document.
  uint8_t onePageMode = 0;
  int32_t requestedPage = 1;
  int32_t groupDepth = 0;
};

// The read chain; false at the first failing step.
bool PptLoadDocument(PptReaderContext* ctx);
// Individual steps (exposed for the presentation document and tests).
bool PptReadCurrentUser(PptReaderContext* ctx);
bool PptReadPersistDirectory(PptReaderContext* ctx);
bool PptReadDocumentAtom(PptReaderContext* ctx);

// The header at the document container's offset; true for a Document.
bool PptReadDocumentHeader(PptReaderContext* ctx, PptRecordHeader* out);

// Clock of the date fields (the engine's unless a test sets one).
using PptClock = void (*)(int* year, int* month, int* day, int* dayOfWeek, int* hour, int* minute, int* second);
void PptSetClock(PptClock clock);
PptClock PptGetClock();
