/*
 * Builds and frees the text of a shape: paragraphs of character entries, hung on the shape through
 * its text frame, and the table of text styles. Paragraphs and the frame's paragraph list are
 * constructed in raw MemAlloc blocks and given back with MemFree, while frames, bullets and style
 * records go through new and delete, so the two ways must not be mixed. Styles are found by index,
 * and a failed lookup falls back step by step to a built-in record.
 */
#include "slides/model/text_frame.h"

#include <cstring>
#include <new>

#include "runtime/memory/heap.h"
#include "runtime/text/string_utf8.h"

// ---- bullets and paragraphs ----

QbBullet::QbBullet() { StrFromCString(&fontName, "Wingdings"); }

QbBullet::~QbBullet() { StrRelease(&fontName); }

QbParagraph::QbParagraph() { Init(); }

QbParagraph* QbParagraph::New() {
  void* p = MemAlloc(sizeof(QbParagraph));
  if (!p) return nullptr;
  return new (p) QbParagraph();
}

// Bit 0 of flags says whether the paragraph's own block, as New allocates it, is freed too;
// without it only the bullet and the buffer go.
void QbParagraph::Dispose(int32_t flags) {
  delete bullet;
  bullet = nullptr;
  Destroy();
  if (flags & 1) MemFree(this);
}

bool QbParagraph::Append(int32_t formatIndex, int32_t code, int32_t langId, int32_t carried) {
  int32_t n = Size();
  const int32_t want = n + int32_t(sizeof(QbCharEntry));
  if (n > 0x3FFFFFFF) return false;
  // Growth doubles (the buffer alone would add 100 bytes, five entries, per
  // reallocation); shrinking back keeps the block.
  if (want > Capacity() && !Resize(2 * n + int32_t(sizeof(QbCharEntry)))) return false;
  // Sets the length to the real end again after a doubling: a full block of 100 bytes goes to 220
  // and back to 120, which leaves room for five more entries.
  if (!Resize(want)) return false;
  QbCharEntry e = {formatIndex, code, langId, carried, 0, 0};
  std::memcpy(ByteBuffer::At(n), &e, sizeof e);
  return true;
}

// Copies the paragraph's settings but none of its character entries. The bullet is cloned, since
// each paragraph deletes its own in Dispose; if the clone can't be allocated, t ends up without a
// bullet.
void QbParagraphCopyAttrs(const QbParagraph* s, QbParagraph* t) {
  if (!s || !t) return;
  t->lineSpacing = s->lineSpacing;
  t->spaceAfter = s->spaceAfter;
  t->spaceBefore = s->spaceBefore;
  t->firstIndent = s->firstIndent;
  t->leftMargin = s->leftMargin;
  t->alignment = s->alignment;
  t->tabWidth = s->tabWidth;
  t->lineSpacingInPoints = s->lineSpacingInPoints;
  t->spaceBeforeInPoints = s->spaceBeforeInPoints;
  t->spaceAfterInPoints = s->spaceAfterInPoints;
  t->lineRole = s->lineRole;
  t->rtl = s->rtl;
  delete t->bullet;
  t->bullet = nullptr;
  if (s->bullet) {
    auto* b = new QbBullet();
    if (b) {
      b->colourKind = s->bullet->colourKind;
      b->character = s->bullet->character;
      b->color = s->bullet->color;
      b->sizePercent = s->bullet->sizePercent;
      b->reserved1 = s->bullet->reserved1;
      StrAssign(&b->fontName, &s->bullet->fontName);
      b->pointSize = s->bullet->pointSize;
      b->referenceSize = s->bullet->referenceSize;
      b->autoNumbered = s->bullet->autoNumbered;
      b->numberScheme = s->bullet->numberScheme;
      b->numberStart = s->bullet->numberStart;
      b->number = s->bullet->number;
      b->pictureRef = s->bullet->pictureRef;
      t->bullet = b;
    }
  }
}

// ---- frames ----

QbTextFrame::QbTextFrame() = default;

QbTextFrame::~QbTextFrame() {
  if (paragraphs) {
    for (int32_t i = 0; i < paragraphs->Size(); i++) {
      QbParagraph::Delete(Paragraph(i));
      paragraphs->items[i] = nullptr;
    }
    // The paragraphs are already deleted and their slots nulled, so the count is cleared to match
    // before the array itself is torn down.
    paragraphs->nonNull = 0;
    paragraphs->Destroy();
    MemFree(paragraphs);
  }
  MemFree(tabStops);
}

// The old stops go first, so a failed allocation leaves the frame with no stops and a count of 0.
// A zero count or null stops just clears them and counts as success.
bool QbTextFrame::SetTabStops(const QbTabStop* stops, uint16_t n) {
  MemFree(tabStops);
  tabStops = nullptr;
  tabCount = 0;
  if (!n || !stops) return true;
  auto* copy = static_cast<QbTabStop*>(MemAlloc(sizeof(QbTabStop) * n));
  if (!copy) return false;
  std::memcpy(copy, stops, sizeof(QbTabStop) * n);
  tabStops = copy;
  tabCount = n;
  return true;
}

// Any existing frame is deleted with its paragraphs, so earlier pointers to it become invalid.
// With create false this only removes the frame and returns null.
QbTextFrame* QbTextFrameCreate(QbShape* shape, bool create) {
  if (!shape) return nullptr;
  delete shape->textFrame;
  shape->textFrame = nullptr;
  if (create) shape->textFrame = new QbTextFrame();
  return shape->textFrame;
}

// On success the frame owns the paragraph and deletes it in its destructor; on false it still
// belongs to the caller. The frame and its list are made on first use.
bool QbTextFrameAppendParagraph(QbShape* shape, QbParagraph* paragraph) {
  if (!shape || !paragraph) return false;
  QbTextFrame* f = shape->textFrame ? shape->textFrame : QbTextFrameCreate(shape, true);
  if (!f) return false;
  if (!f->paragraphs) {
    void* p = MemAlloc(sizeof(OwningPtrArray));
    if (!p) return false;
    f->paragraphs = new (p) OwningPtrArray();
    f->paragraphs->InitUnowned();
  }
  if (!f->paragraphs->Append(paragraph)) return false;
  f->paragraphListMissing = 0;
  return true;
}

// ---- text styles ----

QbTextStyle::QbTextStyle() { StrFromCString(&fontName, "Arial"); }

QbTextStyle::QbTextStyle(NoName) { fontName.header = nullptr; }

QbTextStyle::~QbTextStyle() {
  // A record built with NoName has a null header and nothing to release.
  if (fontName.header) StrRelease(&fontName);
}

void QbTextStyleTable::Init() {
  OwningPtrArray::Init();
  defaultIndex = -1;
}

void QbTextStyleTable::DeleteItem(void* item) {
  // A table with the owns flag clear leaves its records alive for whoever holds them.
  if (owns) delete static_cast<QbTextStyle*>(item);
}

void QbTextStyleTable::Dispose(int32_t flags) {
  Destroy();
  if (flags & 1) MemFree(this);
}

void QbTextStyleTable::Destroy() {
  Clear();  // through this table's DeleteItem: the records' names go too
  OwningPtrArray::Destroy();
  defaultIndex = -1;
}

// Returns the index of an equal style or appends a new one; -1 means the table is full or memory
// ran out. At accepts that -1 and answers with the default style.
int32_t QbTextStyleTable::FindOrAdd(const EngineString* fontName, int32_t size, uint8_t bold, uint8_t italic,
                                    uint8_t underline, uint8_t strike, QbRgb color, uint8_t shadow,
                                    uint8_t further, int16_t baseline) {
  for (int32_t i = 0; i < Size(); i++) {
    const auto* s = static_cast<const QbTextStyle*>(Get(i));
    // The name is compared last, so the string comparison runs only when all the other attributes
    // match.
    if (s && s->size == size && s->bold == bold && s->italic == italic && s->underline == underline &&
        s->strike == strike && s->shadow == shadow && s->further == further && s->baseline == baseline &&
        s->color.r == color.r &&
        s->color.g == color.g && s->color.b == color.b && StrEqual(&s->fontName, fontName))
      return i;
  }
  // The last index handed out is 65534, which fits the 16-bit index field. The search comes first,
  // so a full table still finds the styles it has.
  if (Size() >= 0xFFFF) return -1;
  auto* s = new QbTextStyle();
  if (!s) return -1;
  StrAssign(&s->fontName, fontName);
  s->size = size;
  s->bold = bold;
  s->italic = italic;
  s->underline = underline;
  s->strike = strike;
  s->shadow = shadow;
  s->further = further;
  s->baseline = baseline;
  s->color = color;
  // Must be read before Append: with three records in the table the new one gets index 3, its own
  // place.
  s->index = uint16_t(Size());
  if (!Append(s)) {
    delete s;
    return -1;
  }
  return s->index;
}

int32_t QbTextStyleTable::FindOrAdd(const char* utf8FontName, int32_t size, uint8_t bold, uint8_t italic,
                                    uint8_t underline, uint8_t strike, QbRgb color, int16_t baseline) {
  EngineString name;
  StrFromUtf8(&name, utf8FontName);
  int32_t i = FindOrAdd(&name, size, bold, italic, underline, strike, color, 0, 0, baseline);
  StrRelease(&name);
  return i;
}

namespace {

const QbTextStyleTable* g_activeStyles = nullptr;

}  // namespace

const QbTextStyle* QbBuiltInTextStyle() {
  // A record in static storage whose name has no string behind it (the
  // writers of text styles read a missing name as "Arial"); never destroyed.
  alignas(QbTextStyle) static unsigned char storage[sizeof(QbTextStyle)];
  static QbTextStyle* builtIn = ::new (storage) QbTextStyle(QbTextStyle::kNoName);
  return builtIn;
}

// Never returns null. With five records and defaultIndex 2, index 7 or -1 gives record 2; with
// defaultIndex -1 they give the built-in style.
const QbTextStyle* QbTextStyleTable::At(int32_t index) const {
  if (index >= 0 && index < Size() && Get(index)) return static_cast<const QbTextStyle*>(Get(index));
  if (defaultIndex >= 0 && defaultIndex < Size() && Get(defaultIndex))
    return static_cast<const QbTextStyle*>(Get(defaultIndex));
  return QbBuiltInTextStyle();
}

// Only the pointer is kept, so the table must outlive its registration; null sends QbFormat back
// to the built-in style.
void QbSetActiveTextStyles(const QbTextStyleTable* table) { g_activeStyles = table; }

const QbTextStyleTable* QbActiveTextStyles() { return g_activeStyles; }

const QbTextStyle* QbFormat(int32_t index) {
  return g_activeStyles ? g_activeStyles->At(index) : QbBuiltInTextStyle();
}
