#pragma once
// Records of the binary presentation stream: 8-byte headers (version and
// instance, type, body length), containers of child records, and an index
// of one level of headers so that readers look records up by type without
// reading the stream again.
#include <cstdint>

#include "runtime/formats/office_art_names.h"
#include "slides/ppt/ppt_stream.h"

// Record types of the presentation stream the reader knows; the Office Art
// records inside drawings are named in runtime/formats/office_art_names.h.
enum : uint16_t {
  kRtDocument = 1000,
  kRtDocumentAtom = 1001,
  kRtSlide = 1006,
  kRtSlideAtom = 1007,
  kRtNotes = 1008,
  kRtNotesAtom = 1009,
  kRtEnvironment = 1010,
  kRtSlidePersistAtom = 1011,
  kRtMainMaster = 1016,
  kRtDrawingGroup = 1035,
  kRtDrawing = 1036,
  kRtList = 2000,
  kRtFontCollection = 2005,
  kRtColorSchemeAtom = 2032,
  kRtPlaceholderAtom = 3011,
  kRtOutlineTextRefAtom = 3998,
  kRtTextHeaderAtom = 3999,
  kRtTextCharsAtom = 4000,
  kRtStyleTextPropAtom = 4001,
  kRtTextMasterStyleAtom = 4003,
  kRtTextRulerAtom = 4006,
  kRtTextBytesAtom = 4008,
  kRtTextSpecialInfoDefaultAtom = 4009,
  kRtTextSpecialInfoAtom = 4010,
  kRtStyleTextProp9Atom = 4012,
  kRtOutlineTextProps9 = 4014,
  kRtOutlineTextPropsHeader9Atom = 4015,
  kRtFontEntityAtom = 4023,
  kRtCString = 4026,
  kRtSlideNumberMetaCharAtom = 4056,
  kRtHeadersFooters = 4057,
  kRtHeadersFootersAtom = 4058,
  kRtTxInteractiveInfoAtom = 4063,
  kRtSlideListWithText = 4080,
  kRtInteractiveInfo = 4082,
  kRtInteractiveInfoAtom = 4083,
  kRtCurrentUserAtom = 4086,
  kRtDateTimeMetaCharAtom = 4087,
  kRtGenericDateMetaCharAtom = 4088,
  kRtHeaderMetaCharAtom = 4089,
  kRtFooterMetaCharAtom = 4090,
  kRtProgTags = 5000,
  kRtProgBinaryTag = 5002,
  kRtBinaryTagDataBlob = 5003,
  kRtPersistDirectoryAtom = 6002,
};

constexpr uint8_t kRecordContainer = 0xF;
constexpr uint32_t kRecordHeaderSize = 8;

struct PptRecordHeader {
  uint8_t version;
  uint16_t instance;
  uint16_t verInst;
  uint16_t type;
  uint32_t length;
  uint32_t offset;  // stream position of the header

  bool IsContainer() const { return version == kRecordContainer; }
  // The end of the record, clamped (a length may claim up to 4 GB).
  uint32_t End() const {
    uint64_t e = uint64_t(offset) + kRecordHeaderSize + length;
    return e > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(e);
  }
  uint32_t Body() const { return offset + kRecordHeaderSize; }
};

// Reads a header at the stream position; the stream is left at the body.
// False on a stream error.
bool PptReadRecordHeader(PptStream* s, PptRecordHeader* out);

constexpr int32_t kRecordIndexBlockEntries = 64;

struct PptRecordIndexBlock {
  int32_t count;
  int32_t cursor;
  PptRecordIndexBlock* prev;
  PptRecordIndexBlock* next;
  PptRecordHeader entries[kRecordIndexBlockEntries];
};

// One level of record headers: an embedded head block and blocks chained
// behind it on the engine heap.
struct PptRecordIndex {
  PptRecordIndexBlock head;
  PptRecordIndexBlock* cursorBlock;
};

void PptRecordIndexInit(PptRecordIndex* index);
// Frees every block behind the head (the index is empty again).
void PptRecordIndexFreeBlocks(PptRecordIndex* index);
// Indexes the records from the stream position up to end; end 0 takes the
// container whose header is at the position (an atom adds nothing and
// leaves the stream after its header). The stream returns to where it was.
void PptRecordIndexBuild(PptRecordIndex* index, PptStream* s, bool append, uint32_t end);

enum : int32_t {
  kFindFromFirst = 0,
  kFindAfterCursor = 1,
  kFindWrapping = 2,  // after the cursor to the end, then from the first up to the cursor
};
// The entry of that type (it becomes the cursor), or null (cursor kept).
PptRecordHeader* PptRecordIndexFind(PptRecordIndex* index, uint16_t type, int32_t mode);
// Find, then seek to the found record's body.
bool PptRecordIndexSeekTo(PptRecordIndex* index, PptStream* s, uint16_t type, int32_t mode);
PptRecordHeader* PptRecordIndexCurrent(PptRecordIndex* index);
PptRecordHeader* PptRecordIndexFirst(PptRecordIndex* index);
PptRecordHeader* PptRecordIndexNext(PptRecordIndex* index);
int32_t PptRecordIndexCount(const PptRecordIndex* index);

// From the stream position, sibling headers up to end: the (skip+1)-th
// record of the type. With out the header is copied and the stream is left
// at its body; without, at its header. Not found: the stream goes back.
bool PptFindChild(PptStream* s, uint16_t type, uint32_t end, PptRecordHeader* out, int32_t skip);
bool PptFindChildOfTwo(PptStream* s, uint16_t typeA, uint16_t typeB, uint32_t end, PptRecordHeader* out,
                       int32_t skip);
