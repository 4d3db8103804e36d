#pragma once
// Footnote and endnote settings: how reference marks are numbered and
// labelled and how the separator line looks; and the engine's notes block
// that holds both with the document's bookmarks.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/owning_ptr_array.h"
#include "runtime/text/engine_string.h"

class DrawLine;

// Units of the buffer the engine writes a note label into (terminator
// included). Prefix and suffix come from the document and the number label
// alone may reach 128 codes, so every part is cut to what is left.
constexpr int32_t kNoteLabelUnits = 30;
constexpr int32_t kNoteSeparatorMm = 50;

struct NoteSettings {
  uint8_t numberKind;     // ListLabelFormat kind
  uint8_t numbersRaised;  // the notes' own numbers are raised like their references
  int32_t startNumber;    // number of the first note
  int32_t settingsWord;   // references of this kind the reader marked
  // Footnote numbers restart on every page: a label shows the footnote's
  // number among the references of its page.
  int32_t restartPerPage;
  int32_t sepMetric;      // space before notes: one millimetre in twips
  uint8_t sepFlag;        // the separator is drawn and its allowances kept
  uint8_t sepFlag2;       // the separator spans the area's width
  int32_t sepLength;      // separator length, twips
  int32_t sepMetric2;     // first separator allowance, twips
  // Second separator allowance, twips: only in a new area's padding; the
  // separator stands that far above the area.
  int32_t sepAllowance2;
  EngineString prefix;
  EngineString suffix;
  DrawLine* separator;    // owned line element

  // Numbers and separator back to their defaults, suffix ")"; the prefix stays.
  void Reset();
  // The number shown for the note with this running number: its number on
  // its page when numbering restarts per page (and one is given, > 0), else
  // running + startNumber - 1 (in 64 bits: both come from the file).
  int64_t ShownNumber(int32_t running, int32_t onPage) const;
  // prefix, the label of number in numberKind, suffix into out (capacity
  // units with the terminator), each cut to what is left. With splitWide a
  // number code above 255 takes two units, high byte first. Returns the
  // units written; 0 with out empty for a capacity below 1.
  int32_t Label(int32_t number, uint16_t* out, int32_t capacity, int splitWide) const;
};

void NoteSettingsInit(NoteSettings* settings);
void NoteSettingsDestroy(NoteSettings* settings);

// A bookmark start as the .docx reader records it.
struct DocBookmark : EngineHeapObject {
  DocBookmark();
  virtual ~DocBookmark();
  EngineString name;
  int32_t id = 0;
};

class BookmarkList : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;
  int32_t words[2] = {0, 0};
};

// An empty list on the engine heap (Dispose(1) ends it).
BookmarkList* BookmarkListNew();

struct NotesBlock {
  NoteSettings footnotes;
  NoteSettings endnotes;
  BookmarkList* bookmarks;
  int32_t spareWord;

  // Both settings reset, endnotes with ">"; the bookmarks stay.
  void Reset();
};

void NotesBlockInit(NotesBlock* block);
void NotesBlockDestroy(NotesBlock* block);
