#pragma once
// The text of a shape: a text frame of paragraphs, each an array of
// character entries whose format is an index into the reader's text style
// table. The layout breaks paragraphs into line objects (QbParagraphs too).
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/containers/owning_ptr_array.h"
#include "runtime/text/engine_string.h"
#include "slides/model/slide_model.h"

// Character codes the layout treats apart.
enum : uint16_t {
  kQbTab = 9,
  kQbLineBreak = 11,
  kQbParagraphEnd = 13,
  kQbSpace = 32,
  kQbNoBreakSpace = 160,
};

struct QbCharEntry {
  int32_t formatIndex;  // into the text style table
  int32_t code;         // UTF-16 unit in the low 16 bits
  int32_t langId;       // language id of the run
  int32_t carried;      // carried into direction ranges
  int16_t lineNo;       // line inside the paragraph, from 1 (the layout's)
  int16_t reserved;
};
static_assert(sizeof(QbCharEntry) == 20);

struct QbBullet : EngineHeapObject {
  QbBullet();
  QbBullet(const QbBullet&) = delete;
  QbBullet& operator=(const QbBullet&) = delete;
  ~QbBullet();

  int32_t colourKind = 4095;
  uint16_t character = 0x2022;
  QbRgb color = {0, 0, 0};
  int32_t sizePercent = 100;
  int32_t reserved1 = 0;
  EngineString fontName;  // "Wingdings"
  int32_t pointSize = 12;
  // Size in points that sizePercent refers to; 0: the size of the
  // paragraph's first character.
  int32_t referenceSize = 0;
  // An auto-numbered bullet draws its number (QbBulletNumberText) instead of
  // the character.
  uint8_t autoNumbered = 0;
  int32_t numberScheme = 0;  // kQbNumber... of bullet_number.h
  int32_t numberStart = 1;
  int32_t number = 1;        // this paragraph's number in its list
  int32_t pictureRef = -1;   // picture bullet index of the file, -1 none
};

// A paragraph (and a line object of the layout): a DynArray of QbCharEntry.
class QbParagraph : public DynArray {
 public:
  QbParagraph();
  void Dispose(int32_t flags) override;  // frees the bullet and the entries
  static QbParagraph* New();  // on the engine heap
  static void Delete(QbParagraph* p) { if (p) p->Dispose(1); }

  int32_t Length() const { return Size() / int32_t(sizeof(QbCharEntry)); }
  QbCharEntry& At(int32_t i) const { return Item<QbCharEntry>(i); }
  // Appends one entry; false when the array could not grow.
  bool Append(int32_t formatIndex, int32_t code, int32_t langId = 0, int32_t carried = 0);

  int32_t lineSpacing = 100;  // percent until converted, then points
  int32_t spaceAfter = 0;
  int32_t spaceBefore = 0;
  int32_t firstIndent = 0;    // twips from the frame's left text edge
  int32_t leftMargin = 0;
  int32_t alignment = 0;      // 0 left, 1 centre, 2 right, 3 justify
  QbBullet* bullet = nullptr;
  int32_t tabWidth = 576;
  uint8_t lineSpacingInPoints = 0;
  uint8_t spaceBeforeInPoints = 0;
  uint8_t spaceAfterInPoints = 0;
  int32_t lineRole = 0;       // 0 whole paragraph, 1 first, 2 middle, 3 last line
  uint16_t rtl = 0;           // direction word, written as the block's direction byte
};

// Copies spacing, indents, alignment, tab width, the in-points flags, the
// line role, the direction word and a deep copy of the bullet.
void QbParagraphCopyAttrs(const QbParagraph* source, QbParagraph* target);

struct QbTabStop {
  uint16_t position;  // twips
  uint16_t kind;
};

struct QbTextFrame : EngineHeapObject {
  QbTextFrame();
  QbTextFrame(const QbTextFrame&) = delete;
  QbTextFrame& operator=(const QbTextFrame&) = delete;
  // Deletes every paragraph, the list and the tab stops.
  ~QbTextFrame();

  int32_t ParagraphCount() const { return paragraphs ? paragraphs->Size() : 0; }
  QbParagraph* Paragraph(int32_t i) const { return static_cast<QbParagraph*>(paragraphs->Get(i)); }
  // Sets the tab stops (a copy of n entries); false when they could not be stored.
  bool SetTabStops(const QbTabStop* stops, uint16_t n);

  uint8_t paragraphListMissing = 1;
  int32_t anchor = 2;     // 1..10 as anchorText + 1
  uint8_t wrap = 0;
  uint8_t flowRotated = 0;
  OwningPtrArray* paragraphs = nullptr;
  int32_t leftInset = 141;
  int32_t topInset = 73;
  int32_t rightInset = 141;
  int32_t bottomInset = 73;
  uint16_t tabCount = 0;
  QbTabStop* tabStops = nullptr;
  // Insets remembered from the text properties until the bottom one arrives.
  int32_t pendingInsets[3] = {141, 73, 141};
};

// With create set, gives the shape a new frame with the defaults (an old one
// is deleted); without, deletes the shape's frame and clears the pointer.
QbTextFrame* QbTextFrameCreate(QbShape* shape, bool create);
// Appends a paragraph to the shape's frame (made when missing), creating the
// list on first use; false when it could not be stored (the caller keeps it).
bool QbTextFrameAppendParagraph(QbShape* shape, QbParagraph* paragraph);

// ---- the text style table of the reader context ----

struct QbTextStyle : EngineHeapObject {
  QbTextStyle();
  enum NoName { kNoName };
  explicit QbTextStyle(NoName);  // fontName without a string ("Arial" when read)
  QbTextStyle(const QbTextStyle&) = delete;
  QbTextStyle& operator=(const QbTextStyle&) = delete;
  ~QbTextStyle();

  EngineString fontName;
  int32_t size = 18;  // points
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t shadow = 0;
  uint8_t further = 0;  // the further style flag of the binary reader
  uint8_t strike = 0;
  // Percent of the size the baseline is raised (superscript) or, negative,
  // lowered (subscript); 0 on the line's baseline.
  int16_t baseline = 0;
  QbRgb color = {0, 0, 0};
  uint16_t index = 0;
};

// The reader context's table: owns its records; index i is the i-th record.
class QbTextStyleTable : public OwningPtrArray {
 public:
  void Init();
  void DeleteItem(void* item) override;
  void Dispose(int32_t flags) override;
  // Empties the table, deleting every record.
  void Destroy();

  // The index of an equal record, appending one when none matches; -1 when
  // the table is full (65535 records) or could not grow.
  int32_t FindOrAdd(const EngineString* fontName, int32_t size, uint8_t bold, uint8_t italic, uint8_t underline,
                    uint8_t strike, QbRgb color, uint8_t shadow = 0, uint8_t further = 0, int16_t baseline = 0);
  // The same for a name in UTF-8 (the text of a package part), stored as
  // its characters so that the face finder can match it.
  int32_t FindOrAdd(const char* utf8FontName, int32_t size, uint8_t bold, uint8_t italic, uint8_t underline,
                    uint8_t strike, QbRgb color, int16_t baseline = 0);
  // The record of an index; an index outside the table gives the default
  // record (defaultIndex when it exists, else the built-in one).
  const QbTextStyle* At(int32_t index) const;

  int32_t defaultIndex = -1;
};

// The built-in format: "Arial", 18 points, black, plain.
const QbTextStyle* QbBuiltInTextStyle();

// The table the text layout and drawing read formats from: the readers set
// their context's table while they draw; null gives the built-in format.
void QbSetActiveTextStyles(const QbTextStyleTable* table);
const QbTextStyleTable* QbActiveTextStyles();
const QbTextStyle* QbFormat(int32_t index);
