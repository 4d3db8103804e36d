#pragma once
// List definitions: up to nine levels of label kind, bullet, indents and the
// text around the number, with the character format of the labels. The
// DocEngine keeps them in its DocListTable; paragraphs refer to them by a
// 1-based number, and readers reuse an equal list instead of adding another.
#include <cstdint>

#include "richtext/format/char_format.h"
#include "runtime/containers/owning_ptr_array.h"
#include "runtime/text/engine_string.h"

constexpr int32_t kListLevels = 9;
constexpr uint8_t kReaderListKind = 11;
// Set-mask bits of a list's own: its font names imposed on the labels.
enum : uint32_t {
  kListSetEastAsianName = 0x1,
  kListSetLatinName = 0x2,
};
// The readers' lists impose both font names and reset the labels'
// attributes to the list's.
constexpr uint32_t kReaderListMask = kListSetEastAsianName | kListSetLatinName | kApplyAttributesReset;

struct DocListLevel {
  int16_t firstIndent;
  int16_t leftIndent;
  uint16_t bulletChar;  // for kind 127
  int16_t kind;         // ListLabelFormat kind, 127 bullet
  uint8_t levelFlag;
  EngineString prefix;
  EngineString suffix;
};

struct DocList {
  uint8_t listFlags;
  uint8_t levelCount;  // at most 9
  uint8_t listKind;
  uint8_t listSpare;
  uint32_t setMask;    // 0x1 East Asian font name, 0x2 Latin font name, else CharFormatApplyMasked bits
  CharFormat charFormat;
  EngineString eastAsianFontName;
  EngineString latinFontName;
  DocListLevel* levels[kListLevels];

  // Stores a level at 0..8 (the list owns it from then on); other indexes are ignored.
  void SetLevel(int32_t index, DocListLevel* level);
  // The level at 0..levelCount-1, else null.
  DocListLevel* LevelAt(int32_t index) const;
  void EastAsianFontName(EngineString* out) const;
  void LatinFontName(EngineString* out) const;
  // Puts the list's label attributes into cf.
  void ApplyFonts(CharFormat* cf) const;
};

DocListLevel* DocListLevelNew();
void DocListLevelInit(DocListLevel* level);
void DocListLevelFree(DocListLevel* level);
int DocListLevelEqual(const DocListLevel* a, const DocListLevel* b);

void DocListInit(DocList* list);
void DocListDestroy(DocList* list);
void DocListClear(DocList* list);
void DocListCopy(DocList* dst, const DocList* src);
int DocListEqual(const DocList* a, const DocList* b);
DocList* DocListNew();
void DocListFree(DocList* list);

class DocListTable : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;

  void InitTable();
  void Reset();
  void DestroyTable();
  // The list at a 0-based index, or null.
  DocList* At(int32_t index) const;
  // The 1-based number of an equal list, or 0.
  int32_t FindEqual(const DocList* list) const;
  // The 1-based number of a list equal to candidate, which is then freed;
  // else candidate appended (the table owns it) and its number. 0, with
  // candidate freed, when the table cannot grow.
  int32_t Adopt(DocList* candidate);

  int32_t words[3] = {-1, 0, 1};
};
