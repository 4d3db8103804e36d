#include "slides/ppt/shape_text.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/base/characters.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/memory/heap.h"
#include "slides/model/bullet_number.h"
#include "slides/ppt/header_footer.h"
#include "slides/ppt/master_styles.h"
#include "slides/ppt/shape_properties.h"

namespace {

constexpr uint32_t kMaxBytesText = 65535;
constexpr uint32_t kMaxCharsText = 32767;
constexpr int32_t kMaxRuns = 4096;
constexpr int32_t kMaxFields = 64;
constexpr int32_t kMaxFieldUnits = 128;
constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kVerticalTab = 11;
constexpr uint16_t kAsterisk = '*';
constexpr uint16_t kSymbolFirst = 0xF000;
constexpr uint16_t kSymbolLast = 0xF0FF;
constexpr uint16_t kSymbolCodeMask = 0x00FF;
constexpr int32_t kDefaultTextType = 4;
// An interactive action's kind (InteractiveInfoAtom, after the sound and
// hyperlink ids) and the one that opens a hyperlink; instance 0 is the
// action of a click, which text shows as a link.
constexpr uint32_t kInteractiveActionOffset = 8;
constexpr uint8_t kHyperlinkAction = 4;
constexpr uint16_t kClickAction = 0;
// A link's text shows in the colour scheme's hyperlink colour (entry 6),
// whatever colour its run gives.
constexpr uint32_t kHyperlinkSchemeColour = 0x06000000;

enum : uint32_t {
  kPfBulletOn = 0x1,
  kPfBulletFont = 0x10,
  kPfBulletColour = 0x20,
  kPfBulletSize = 0x40,
  kPfBulletChar = 0x80,
  kPfLeftMargin = 0x100,
  kPfIndent = 0x400,
  kPfAlign = 0x800,
  kPfLineSpacing = 0x1000,
  kPfSpaceBefore = 0x2000,
  kPfSpaceAfter = 0x4000,
  kPfDefaultTab = 0x8000,
};

enum : uint32_t {
  kCfFont = 0x10000,
  kCfSize = 0x20000,
  kCfColour = 0x40000,
  kCfPosition = 0x80000,
  kCfEastAsian = 0x200000,
  kCfAnsi = 0x400000,
  kCfSymbol = 0x800000,
};

// A paragraph's entry of the bullet extension (the file's later list
// numbering and picture bullets).
struct BulletExtension {
  uint32_t mask;
  int16_t pictureRef;
  uint16_t hasAutoNumber;
  uint16_t scheme;
  int16_t start;
};

enum : uint32_t {
  kExtPicture = 1u << 23,
  kExtHasAutoNumber = 1u << 24,
  kExtScheme = 1u << 25,
};
// The character and span parts of an extension entry, skipped.
constexpr uint32_t kExtTrailingBytes = 8;
constexpr int32_t kPptLevels = 5;

struct ParaRun {
  uint32_t count;
  uint16_t level;
  uint32_t mask;
  PptParaLevel v;
  BulletExtension ext;
};

struct CharRun {
  uint32_t count;
  uint32_t mask;
  PptCharLevel v;
  int16_t symbolFont;
};

struct TextChar {
  uint16_t code;
  uint16_t para;
  uint16_t run;
  int16_t langId;
  uint32_t langMask;
  uint8_t link;  // inside the range of a hyperlink: drawn underlined
};

struct Field {
  uint32_t position;
  uint16_t units[kMaxFieldUnits];
  int32_t length;
};

struct TextWork {
  TextChar* chars = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  ParaRun* paras = nullptr;
  int32_t paraCount = 0;
  CharRun* runs = nullptr;
  int32_t runCount = 0;
  Field* fields = nullptr;
  int32_t fieldCount = 0;
  int32_t textType = kDefaultTextType;
  // Ruler: default tab, left margins and indents per level (-1 unset).
  int32_t rulerTab = -1;
  int32_t rulerLeft[5] = {-1, -1, -1, -1, -1};
  int32_t rulerIndent[5] = {-1, -1, -1, -1, -1};
  QbTabStop tabs[32];
  uint16_t tabCount = 0;

  ~TextWork() {
    MemFree(chars);
    MemFree(paras);
    MemFree(runs);
    MemFree(fields);
  }
};

uint32_t ClampedEnd(const PptStream* s, const PptRecordHeader& h, uint32_t limit) {
  uint32_t e = h.End() > s->size ? s->size : h.End();
  return e > limit ? limit : e;
}

void ReadParaRun(PptStream* s, ParaRun* r) {
  const uint32_t m = r->mask;
  auto has = [m](int32_t bit) { return (m & (1u << bit)) != 0; };
  uint32_t set = 0;
  if (m & 0xF) {
    const uint16_t flags = s->U16();
    if (has(0)) {
      r->v.bulletOn = uint8_t(flags & 1);
      set |= kPfBulletOn;
    }
  }
  if (has(7)) {
    r->v.bulletChar = s->U16();
    set |= kPfBulletChar;
  }
  if (has(4)) {
    r->v.bulletFont = s->U16();
    set |= kPfBulletFont;
  }
  if (has(6)) {
    r->v.bulletSize = s->U16();
    set |= kPfBulletSize;
  }
  if (has(5)) {
    uint32_t c = s->U32();
    if ((c >> 24) == 0 && (c & 0xFFFFFF) == 0 && !(m & 4)) c |= 0x08000000;
    r->v.bulletColour = c;
    set |= kPfBulletColour;
  }
  // The field order of the file format.
  if (has(11)) {
    r->v.alignment = uint16_t(s->U16() & 7);
    set |= kPfAlign;
  }
  if (has(12)) {
    r->v.lineSpacing = s->I16();
    set |= kPfLineSpacing;
  }
  if (has(13)) {
    r->v.spaceBefore = s->I16();
    set |= kPfSpaceBefore;
  }
  if (has(14)) {
    r->v.spaceAfter = s->I16();
    set |= kPfSpaceAfter;
  }
  if (has(8)) {
    r->v.leftMargin = s->U16();
    set |= kPfLeftMargin;
  }
  if (has(10)) {
    r->v.indent = s->U16();
    set |= kPfIndent;
  }
  if (has(15)) {
    r->v.defaultTab = s->U16();
    set |= kPfDefaultTab;
  }
  if (has(20)) {
    const uint16_t n = s->U16();
    s->Skip(int64_t(n) * 4);
  }
  if (has(16)) s->U16();
  if (m & 0xE0000) s->U16();
  if (has(21)) s->U16();
  r->mask = set;
}

void ReadCharRun(PptStream* s, CharRun* r) {
  const uint32_t m = r->mask;
  uint32_t set = m & 0xFFFF;
  if (m & 0xFFFF) r->v.style = s->U16();
  static constexpr int32_t kOrder[] = {16, 21, 22, 23, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29, 30, 31};
  for (int32_t bit : kOrder) {
    if (!(m & (1u << bit))) continue;
    switch (bit) {
      case 16: r->v.font = s->U16(); set |= kCfFont; break;
      case 21: r->v.eastAsianFont = s->I16(); set |= kCfEastAsian; break;
      case 22: r->v.ansiFont = s->I16(); set |= kCfAnsi; break;
      case 23: r->symbolFont = s->I16(); set |= kCfSymbol; break;
      case 17: r->v.size = s->U16(); set |= kCfSize; break;
      case 18: {
        const uint32_t c = s->U32();
        r->v.colour = c < 0x01000000 ? 0x08000000 : c;
        set |= kCfColour;
        break;
      }
      case 19: r->v.position = s->I16(); set |= kCfPosition; break;
      case 20: s->U32(); break;
      case 26: s->U32(); break;
      default: s->U16(); break;
    }
  }
  r->mask = set;
}

// One entry of the bullet extension at the stream position, read no
// further than end: a field that does not fit is dropped from the mask. The
// flag and the scheme are fields of their own (2 and 4 bytes), so that an
// entry naming only one of them keeps the next entries in step.
void ReadBulletExtension(PptStream* s, uint32_t end, BulletExtension* e) {
  auto fits = [&](uint32_t n) { return uint64_t(s->Tell()) + n <= end; };
  if (!fits(4)) return;
  e->mask = s->U32();
  if (e->mask & kExtPicture) {
    if (fits(2)) e->pictureRef = s->I16();
    else e->mask &= ~kExtPicture;
  }
  if (e->mask & kExtHasAutoNumber) {
    if (fits(2)) e->hasAutoNumber = s->U16();
    else e->mask &= ~kExtHasAutoNumber;
  }
  if (e->mask & kExtScheme) {
    if (fits(4)) {
      e->scheme = s->U16();
      e->start = s->I16();
    } else {
      e->mask &= ~kExtScheme;
    }
  }
  s->Skip(kExtTrailingBytes);
}

// The text's bullet extension in a client data: the first record of the
// data blob of a "___PPT9" binary tag, when it is a StyleTextProp9Atom.
bool FindShapeBulletExtension(PptStream* s, const PptRecordHeader& data, uint32_t limit, PptRecordHeader* out) {
  const uint32_t dataEnd = ClampedEnd(s, data, limit);
  s->Seek(data.Body());
  PptRecordHeader tags, tag, blob;
  bool found = false;
  if (PptFindChild(s, kRtProgTags, dataEnd, &tags, 0)) {
    const uint32_t tagsEnd = ClampedEnd(s, tags, dataEnd);
    while (!found && PptFindChild(s, kRtProgBinaryTag, tagsEnd, &tag, 0)) {
      if (PptIsPpt9Tag(s, tag, &blob)) {
        PptRecordHeader first;
        found = blob.length >= kRecordHeaderSize && PptReadRecordHeader(s, &first) &&
                first.type == kRtStyleTextProp9Atom;
        if (found) *out = first;
        break;
      }
      const uint32_t next = tag.End();
      if (next <= tag.offset || next >= tagsEnd) break;
      s->Seek(next);
    }
  }
  s->TakeError();
  return found;
}

// The bullet extension of an outline text in the document's extension
// index: the StyleTextProp9Atom after the header naming the slide and text.
bool FindOutlineBulletExtension(PptReaderContext* ctx, PptStream* s, uint32_t slideId, uint32_t textIndex,
                                PptRecordHeader* out) {
  if (!ctx->hasPpt9) return false;
  const uint32_t back = s->Tell();
  bool found = false;
  for (PptRecordHeader* h = PptRecordIndexFirst(&ctx->ppt9); h && !found; h = PptRecordIndexNext(&ctx->ppt9)) {
    if (h->type != kRtOutlineTextPropsHeader9Atom || h->instance != textIndex || h->length < 4) continue;
    const PptRecordHeader header = *h;
    s->Seek(header.Body());
    if (s->U32() != slideId || s->TakeError()) continue;
    PptRecordHeader* after = PptRecordIndexNext(&ctx->ppt9);
    if (after && after->type == kRtStyleTextProp9Atom) {
      *out = *after;
      found = true;
    }
  }
  s->TakeError();
  s->Seek(back);
  return found;
}

bool Grow(TextWork* w, int32_t need) {
  if (need <= w->capacity) return true;
  int32_t cap = need + 256;
  auto* grown = static_cast<TextChar*>(MemRealloc(w->chars, sizeof(TextChar) * size_t(cap)));
  if (!grown) return false;
  w->chars = grown;
  w->capacity = cap;
  return true;
}

void ReadRuler(PptStream* s, TextWork* w) {
  const uint32_t mask = s->U32();
  if (mask & 1) w->rulerTab = s->U16();
  if (mask & 4) {
    uint16_t n = s->U16();
    for (uint16_t i = 0; i < n && !s->error; i++) {
      const uint16_t pos = s->U16();
      const uint16_t kind = s->U16();
      if (w->tabCount < 32) w->tabs[w->tabCount++] = QbTabStop{uint16_t(PptSlideUnitsToTwips(pos)), kind};
    }
  }
  for (int32_t i = 0; i < 5; i++) {
    if (mask & (1u << (3 + i))) w->rulerLeft[i] = s->U16();
    if (mask & (1u << (8 + i))) w->rulerIndent[i] = s->U16();
  }
  s->TakeError();
}

void AddField(TextWork* w, uint32_t position, const EngineString* text) {
  if (!w->fields) {
    w->fields = static_cast<Field*>(MemAlloc(sizeof(Field) * kMaxFields));
    if (!w->fields) return;
  }
  if (w->fieldCount >= kMaxFields) return;
  Field& f = w->fields[w->fieldCount++];
  f.position = position;
  const int32_t n = StrLength(text);
  f.length = n < kMaxFieldUnits ? n : kMaxFieldUnits;
  for (int32_t i = 0; i < f.length; i++) f.units[i] = StrCharAt(text, uint32_t(i));
}

void AddFieldCString(TextWork* w, uint32_t position, const char* text) {
  EngineString s;
  StrFromCString(&s, text);
  AddField(w, position, &s);
  StrRelease(&s);
}

// Language runs (TextSpecialInfoAtom) over the characters; runs without a
// language of their own take the document's default.
void ReadLanguageRuns(PptReaderContext* ctx, PptStream* s, const PptRecordHeader& atom, TextWork* w) {
  const uint32_t end = ClampedEnd(s, atom, s->size);
  s->Seek(atom.Body());
  int64_t at = 0;
  const int64_t total = int64_t(w->count) + 1;
  while (at < total && s->Tell() + 8 <= end && !s->error) {
    const uint32_t count = s->U32();
    const uint32_t mask = s->U32();
    // The fields the mask names, in the order of the file format.
    int16_t lang = 0;
    if (mask & 0x1) s->U16();
    if (mask & 0x2) lang = s->I16();
    if (mask & 0x4) {
      const int16_t alternative = s->I16();
      if (lang == 0 || IsRtlLangId(alternative)) lang = alternative;
    }
    if (mask & 0x40) s->U16();
    if (mask & 0x20) s->U32();
    if (mask & 0x200) {
      const uint32_t tags = s->U32();
      s->Skip(int64_t(tags) * 4);
    }
    uint32_t useMask = mask;
    if (mask == 0 || mask == 1 || lang == 0) {
      useMask = ctx->specialMask;
      lang = ctx->specialLanguage;
    }
    if (count == 0) break;
    for (int64_t i = at; i < at + count && i < w->count; i++) {
      w->chars[i].langId = lang;
      w->chars[i].langMask = useMask;
    }
    at += count;
  }
  s->TakeError();
}

// Meta-character atoms after the text: fields and the shape's visibility.
void ReadFields(PptSlideHolder* holder, PptStream* s, uint32_t from, uint32_t end, TextWork* w, QbShape* shape) {
  PptReaderContext* ctx = holder->ctx;
  PptHeaderFooter* hf = holder->entry ? holder->entry->headerFooter : nullptr;
  PptRecordHeader h;
  uint32_t pos = from;
  bool clickLink = false;  // the last interactive action opens a hyperlink
  while (pos + kRecordHeaderSize <= end) {
    s->Seek(pos);
    if (!PptReadRecordHeader(s, &h)) break;
    const uint32_t position = h.length >= 4 ? s->U32() : 0;
    switch (h.type) {
      case kRtSlideNumberMetaCharAtom:
        if (hf) {
          if (hf->flags & kHfHasSlideNumber) {
            char digits[16];
            int32_t n = holder->slideNumber, k = 0;
            char rev[16];
            do {
              rev[k++] = char('0' + n % 10);
              n /= 10;
            } while (n > 0 && k < 15);
            for (int32_t i = 0; i < k; i++) digits[i] = rev[k - 1 - i];
            digits[k] = 0;
            AddFieldCString(w, position, digits);
            shape->visible = 1;
            shape->fieldKind = 3;
            holder->slide->showSlideNumber = ctx->buildingMaster;
          } else {
            shape->visible = 0;
          }
        }
        break;
      case kRtGenericDateMetaCharAtom:
        if (hf) {
          shape->visible = (hf->flags & kHfHasDate) ? 1 : 0;
          EngineString text;
          StrEmpty(&text);
          if (hf->flags & kHfTodayDate) {
            PptTime t;
            PptCurrentTime(&t);
            PptFormatDate(&text, int32_t(hf->flags & kHfDateFormatMask), t);
          } else if (StrLength(&hf->texts[kHfTextDate]) > 0) {
            StrAssign(&text, &hf->texts[kHfTextDate]);
          } else {
            StrAssignCString(&text, " ");
          }
          AddField(w, position, &text);
          StrRelease(&text);
          shape->fieldKind = 1;
          holder->slide->showDate = ctx->buildingMaster;
        }
        break;
      case kRtHeaderMetaCharAtom:
        if (hf) shape->visible = (hf->flags & kHfHasHeader) ? 1 : 0;
        break;
      case kRtFooterMetaCharAtom:
        if (hf) {
          if (hf->flags & kHfHasFooter) {
            shape->visible = 1;
            if (StrLength(&hf->texts[kHfTextFooter]) > 0) AddField(w, position, &hf->texts[kHfTextFooter]);
            else AddFieldCString(w, position, " ");
            shape->fieldKind = 2;
            holder->slide->showFooter = ctx->buildingMaster;
          } else {
            shape->visible = 0;
          }
        }
        break;
      case kRtInteractiveInfo: {
        // The text range that follows is a link when this is a click's
        // hyperlink.
        PptRecordHeader atom;
        s->Seek(h.Body());
        clickLink = h.instance == kClickAction &&
                    PptFindChild(s, kRtInteractiveInfoAtom, ClampedEnd(s, h, end), &atom, 0) &&
                    atom.length > kInteractiveActionOffset;
        if (clickLink) {
          s->Seek(atom.Body() + kInteractiveActionOffset);
          clickLink = s->U8() == kHyperlinkAction && !s->error;
        }
        break;
      }
      case kRtTxInteractiveInfoAtom: {
        if (!clickLink || h.length < 8) break;
        clickLink = false;
        const uint32_t last = s->U32();  // one past the range
        if (s->error) break;
        for (int64_t i = position; i < int64_t(last) && i < w->count; i++) w->chars[i].link = 1;
        break;
      }
      case kRtDateTimeMetaCharAtom: {
        shape->visible = 0;
        s->Seek(h.Body());
        const uint16_t p = s->U16();
        s->U16();
        const uint16_t format = s->U16();
        PptTime t;
        PptCurrentTime(&t);
        EngineString text;
        StrEmpty(&text);
        PptFormatDate(&text, format, t);
        AddField(w, p, &text);
        StrRelease(&text);
        break;
      }
      default: break;
    }
    const uint32_t next = h.End();
    if (next <= h.offset) break;
    pos = next;
  }
  s->TakeError();
}

// Replaces each field's asterisk (or the run's last asterisk, or its last
// character) by the field's text, from the end of the text to its start.
void ApplyFields(TextWork* w) {
  for (int32_t a = 0; a < w->fieldCount; a++)
    for (int32_t b = a + 1; b < w->fieldCount; b++)
      if (w->fields[b].position > w->fields[a].position) std::swap(w->fields[a], w->fields[b]);
  for (int32_t f = 0; f < w->fieldCount; f++) {
    const Field& field = w->fields[f];
    if (int64_t(field.position) >= w->count) continue;
    int32_t at = int32_t(field.position);
    if (w->chars[at].code != kAsterisk) {
      if (field.length == 0) continue;
      const uint16_t run = w->chars[at].run;
      int32_t last = -1, lastStar = -1;
      for (int32_t i = 0; i < w->count; i++) {
        if (w->chars[i].run != run) continue;
        last = i;
        if (w->chars[i].code == kAsterisk) lastStar = i;
      }
      at = lastStar >= 0 ? lastStar : last;
      if (at < 0 || w->chars[at].code == kCarriageReturn) continue;
    }
    const TextChar model = w->chars[at];
    const int32_t delta = field.length - 1;
    if (!Grow(w, w->count + (delta > 0 ? delta : 0))) continue;
    std::memmove(w->chars + at + field.length, w->chars + at + 1, sizeof(TextChar) * size_t(w->count - at - 1));
    for (int32_t i = 0; i < field.length; i++) {
      w->chars[at + i] = model;
      w->chars[at + i].code = field.units[i];
    }
    w->count += delta;
  }
}

const PptStyleTables* Tables(PptReaderContext* ctx, int32_t styleType) {
  if (!ctx->styles || styleType < 0 || styleType >= kPptTextTypes) return nullptr;
  return &ctx->styles->types[styleType];
}

int32_t SizeOfType(int32_t t) {
  if (t == 0 || t == 6) return 44;
  if (t == 2) return 12;
  if (t == 3 || t == 4) return 24;
  return 32;
}

QbRgb Rgb(uint32_t v) { return QbRgb{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)}; }

const EngineString* FontOrNull(PptReaderContext* ctx, int32_t index) { return PptFontName(ctx, index); }

// The running numbers of auto-numbered lists, one per indent level: a list
// goes on while its paragraphs keep level and scheme; a paragraph of a
// level ends the lists of the deeper levels, and one without a number at a
// level ends that level's list.
struct ListNumbers {
  int32_t next[kPptLevels] = {};
  int32_t scheme[kPptLevels] = {};
  int32_t start[kPptLevels] = {};
  bool open[kPptLevels] = {};

  int32_t Take(int32_t level, int32_t sch, int32_t first) {
    EndDeeper(level);
    if (!open[level] || scheme[level] != sch) {
      open[level] = true;
      scheme[level] = sch;
      start[level] = first;
      next[level] = first;
    }
    const int32_t n = next[level];
    if (next[level] < INT32_MAX) next[level]++;
    return n;
  }
  void Break(int32_t level) {
    EndDeeper(level);
    open[level] = false;
  }
  void EndDeeper(int32_t level) {
    for (int32_t l = level + 1; l < kPptLevels; l++) open[l] = false;
  }
};

// The size in points that the paragraph's first character run sets, 0 when
// it sets none.
int32_t FirstRunSize(const TextWork* w, int32_t start) {
  if (start >= w->count) return 0;
  const uint16_t run = w->chars[start].run;
  if (run >= w->runCount || !(w->runs[run].mask & kCfSize)) return 0;
  return w->runs[run].v.size;
}

// A positive value is a percentage of the text size, a negative one a size
// in points. The percentage refers to the level's master size; a first run
// of its own size scales it by that size over the master's.
void SetBulletSize(QbBullet* b, int16_t value, int32_t firstRunSize, int32_t masterSize) {
  constexpr int32_t kWhole = 100;
  if (value < 0) {
    b->referenceSize = -int32_t(value);
    b->sizePercent = kWhole;
  } else {
    int32_t percent = value > 0 ? value : kWhole;
    if (firstRunSize > 0 && masterSize > 0) percent = int32_t(int64_t(percent) * firstRunSize / masterSize);
    b->sizePercent = percent;
    b->referenceSize = masterSize > 0 ? masterSize : 0;
  }
  b->pointSize = int32_t(std::lround(std::lround(double(b->sizePercent) * 1440.0 / 575.0) / 20.0));
}

// The extension's numbering: the flag set, or a scheme named without it,
// numbers the paragraph; without a scheme of its own, and for an entry
// naming neither, the list open at its level goes on.
void SetAutoNumber(QbBullet* b, const BulletExtension& e, int32_t level, ListNumbers* numbers) {
  if (e.mask & kExtPicture) b->pictureRef = e.pictureRef;
  const bool named = (e.mask & (kExtHasAutoNumber | kExtScheme)) != 0;
  const bool numbered = !named ? numbers->open[level]
                               : ((e.mask & kExtHasAutoNumber) ? e.hasAutoNumber != 0 : true);
  if (!numbered) return;
  b->autoNumbered = 1;
  if (e.mask & kExtScheme) {
    b->numberScheme = e.scheme;
    b->numberStart = e.start > 0 ? e.start : 1;
  } else if (numbers->open[level]) {
    b->numberScheme = numbers->scheme[level];
    b->numberStart = numbers->start[level];
  } else {
    b->numberScheme = kQbNumberArabicPeriod;
    b->numberStart = 1;
  }
  b->number = numbers->Take(level, b->numberScheme, b->numberStart);
}

// ---- the stages of a shape's text ----

// Where a shape's text records lie (the textbox's own, or the slide list's
// text that an outline reference names) and its bullet extension.
struct TextPlace {
  uint32_t from = 0;
  uint32_t to = 0;
  PptRecordHeader extension{};
  bool hasExtension = false;
};

// The shape's client data: a master's header and footer placeholders are
// registered, and the text's bullet extension is found.
void ReadClientData(PptSlideHolder* holder, PptStream* s, const PptShapeRecord* rec, uint32_t containerEnd,
                    TextPlace* place) {
  PptReaderContext* ctx = holder->ctx;
  PptRecordHeader* cd = PptRecordIndexFind(&ctx->shapeChildren, OfficeArt::kClientData, kFindFromFirst);
  if (!cd) return;
  const PptRecordHeader data = *cd;
  if (ctx->buildingMaster && holder->entry)
    PptRegisterMasterPlaceholder(ctx, s, data, rec->container->offset, holder->entry);
  place->hasExtension = FindShapeBulletExtension(s, data, containerEnd, &place->extension);
}

// The index-th text of this slide in the slide list (of masters while a
// master is built): from its TextHeaderAtom to the next one or to the next
// slide. False when there is none.
bool FindOutlineText(PptSlideHolder* holder, PptStream* s, uint32_t index, TextPlace* place) {
  PptReaderContext* ctx = holder->ctx;
  const uint16_t instance = ctx->buildingMaster ? 1 : 0;
  bool found = false;
  for (PptRecordHeader* l = PptRecordIndexFind(&ctx->docChildren, kRtSlideListWithText, kFindFromFirst); l && !found;
       l = PptRecordIndexFind(&ctx->docChildren, kRtSlideListWithText, kFindAfterCursor)) {
    if (l->instance != instance) continue;
    const uint32_t lEnd = ClampedEnd(s, *l, s->size);
    uint32_t pos = l->Body();
    bool inSlide = false;
    uint32_t seen = 0;
    PptRecordHeader r;
    while (pos + kRecordHeaderSize <= lEnd) {
      s->Seek(pos);
      if (!PptReadRecordHeader(s, &r)) break;
      if (r.type == kRtSlidePersistAtom) {
        if (found) {
          place->to = r.offset;
          break;
        }
        s->Skip(12);
        inSlide = holder->entry && s->U32() == holder->entry->slideId;
        seen = 0;
      } else if (r.type == kRtTextHeaderAtom && inSlide) {
        if (found) {
          place->to = r.offset;
          break;
        }
        if (seen++ == index) {
          found = true;
          place->from = r.offset;
          place->to = lEnd;
        }
      }
      const uint32_t next = r.End();
      if (next <= r.offset) break;
      pos = next;
    }
  }
  return found;
}

// The textbox's records, or the outline text its reference names (whose
// bullet extension, when the client data gave none, comes from the
// document's extension index). False when the reference names no text.
bool LocateTextRecords(PptSlideHolder* holder, PptStream* s, const PptRecordHeader& box, uint32_t boxEnd,
                       TextPlace* place) {
  place->from = box.Body();
  place->to = boxEnd;
  PptRecordHeader h;
  s->Seek(box.Body());
  if (!PptFindChild(s, kRtOutlineTextRefAtom, boxEnd, &h, 0)) return true;
  const uint32_t index = s->U32();
  if (!FindOutlineText(holder, s, index, place)) {
    s->TakeError();
    return false;
  }
  if (!place->hasExtension && holder->entry)
    place->hasExtension =
        FindOutlineBulletExtension(holder->ctx, s, holder->entry->slideId, index, &place->extension);
  return true;
}

// The tab stops, default tab and per-level margins of the textbox's ruler.
void ReadTextboxRuler(PptStream* s, const PptRecordHeader& box, uint32_t boxEnd, TextWork* w) {
  PptRecordHeader h;
  s->Seek(box.Body());
  if (PptFindChild(s, kRtTextRulerAtom, boxEnd, &h, 0)) ReadRuler(s, w);
}

// The text type and the characters (8-bit or UTF-16) up to a zero one; the
// characters' atom goes to *text. False when the header or the characters
// are missing or memory runs out.
bool ReadCharacters(PptStream* s, const TextPlace& place, TextWork* w, PptRecordHeader* text) {
  PptRecordHeader h;
  s->Seek(place.from);
  if (!PptFindChild(s, kRtTextHeaderAtom, place.to, &h, 0)) return false;
  w->textType = int32_t(s->U32());
  if (w->textType > 8 || w->textType < 0) w->textType = kDefaultTextType;
  s->Seek(place.from);
  if (!PptFindChildOfTwo(s, kRtTextCharsAtom, kRtTextBytesAtom, place.to, text, 0)) {
    s->TakeError();
    return false;
  }
  const bool bytes = text->type == kRtTextBytesAtom;
  uint32_t n = bytes ? text->length : text->length / 2;
  if (bytes && n > kMaxBytesText) n = kMaxBytesText;
  if (!bytes && n > kMaxCharsText) n = kMaxCharsText;
  if (!Grow(w, int32_t(n) + 1)) return false;
  for (uint32_t i = 0; i < n; i++) {
    const uint16_t c = bytes ? s->U8() : s->U16();
    if (s->error || c == 0) break;
    w->chars[w->count++] = TextChar{c == kVerticalTab ? kVerticalTab : c, 0, 0, 0, 0, 0};
  }
  s->TakeError();
  return true;
}

// A new zeroed run after the count runs of the array, which grows by one;
// null when memory runs out.
template <typename Run>
Run* AppendRun(Run** runs, int32_t count) {
  auto* grown = static_cast<Run*>(MemRealloc(*runs, sizeof(Run) * size_t(count + 1)));
  if (!grown) return nullptr;
  *runs = grown;
  std::memset(&grown[count], 0, sizeof(Run));
  return &grown[count];
}

// Paragraph runs from the stream position to end until they cover total
// characters, each with the next entry of the bullet extension.
void ReadParagraphRuns(PptStream* s, uint32_t end, int64_t total, const TextPlace& place, TextWork* w) {
  int64_t covered = 0;
  uint32_t extAt = place.hasExtension ? place.extension.Body() : 0;
  const uint32_t extEnd = place.hasExtension ? ClampedEnd(s, place.extension, s->size) : 0;
  while (covered < total && s->Tell() + 10 <= end && w->paraCount < kMaxRuns) {
    ParaRun* run = AppendRun(&w->paras, w->paraCount);
    if (!run) break;
    ParaRun& r = *run;
    r.count = s->U32();
    r.level = s->U16();
    if (r.level > 4) r.level = 4;
    r.mask = s->U32();
    ReadParaRun(s, &r);
    if (s->error || r.count == 0) break;
    if (uint64_t(extAt) + 4 <= extEnd) {
      const uint32_t resume = s->Tell();
      s->Seek(extAt);
      ReadBulletExtension(s, extEnd, &r.ext);
      extAt = s->TakeError() ? extEnd : s->Tell();
      s->Seek(resume);
    }
    w->paraCount++;
    covered += r.count;
  }
}

// Character runs from the stream position to end until they cover total
// characters.
void ReadCharacterRuns(PptStream* s, uint32_t end, int64_t total, TextWork* w) {
  int64_t covered = 0;
  while (covered < total && s->Tell() + 8 <= end && w->runCount < kMaxRuns) {
    CharRun* run = AppendRun(&w->runs, w->runCount);
    if (!run) break;
    CharRun& r = *run;
    r.count = s->U16();
    s->U16();
    r.mask = s->U32();
    r.v.eastAsianFont = r.v.ansiFont = r.symbolFont = -1;
    ReadCharRun(s, &r);
    if (s->error || r.count == 0) break;
    w->runCount++;
    covered += r.count;
  }
}

// The StyleTextPropAtom: the paragraph runs, then the character runs, over
// the characters and the final paragraph mark.
void ReadStyleRuns(PptStream* s, const TextPlace& place, TextWork* w) {
  s->Seek(place.from);
  PptRecordHeader style;
  if (!PptFindChild(s, kRtStyleTextPropAtom, place.to, &style, 0)) return;
  const uint32_t end = ClampedEnd(s, style, place.to);
  const int64_t total = int64_t(w->count) + 1;
  ReadParagraphRuns(s, end, total, place, w);
  s->error = false;
  ReadCharacterRuns(s, end, total, w);
  s->TakeError();
}

// Each character's paragraph run and character run (0xFFFF: none).
void AssignRunsToCharacters(TextWork* w) {
  int32_t pi = 0, ri = 0;
  int64_t pLeft = w->paraCount ? w->paras[0].count : INT32_MAX, rLeft = w->runCount ? w->runs[0].count : INT32_MAX;
  for (int32_t i = 0; i < w->count; i++) {
    while (pLeft <= 0 && pi + 1 < w->paraCount) pLeft = w->paras[++pi].count;
    while (rLeft <= 0 && ri + 1 < w->runCount) rLeft = w->runs[++ri].count;
    w->chars[i].para = uint16_t(w->paraCount ? pi : 0xFFFF);
    w->chars[i].run = uint16_t(w->runCount && rLeft > 0 ? ri : 0xFFFF);
    pLeft--;
    rLeft--;
  }
}

// The characters' languages: the text's language runs, or the document's
// default for all.
void ReadLanguages(PptReaderContext* ctx, PptStream* s, const TextPlace& place, TextWork* w) {
  s->Seek(place.from);
  PptRecordHeader special;
  if (PptFindChild(s, kRtTextSpecialInfoAtom, place.to, &special, 0)) {
    ReadLanguageRuns(ctx, s, special, w);
  } else {
    for (int32_t i = 0; i < w->count; i++) {
      w->chars[i].langId = ctx->specialLanguage;
      w->chars[i].langMask = ctx->specialMask;
    }
  }
  s->TakeError();
}

// Where a paragraph's values come from: its own run where the run's mask
// gives them, else its master level, else 0.
struct ParagraphLevels {
  const ParaRun* run;
  const PptParaLevel* master;
  const PptCharLevel* masterChars;
  int32_t level;

  template <typename T>
  T Value(uint32_t bit, T PptParaLevel::*field) const {
    return (run && (run->mask & bit)) ? run->v.*field : (master ? master->*field : T(0));
  }
};

// Spacing, margins, first indent, tab width and alignment; the textbox's
// ruler overrides margins, indents and the tab width.
void SetParagraphLayout(QbParagraph* p, const ParagraphLevels& lv, const TextWork& w) {
  uint8_t inPoints = 0;
  p->lineSpacing = PptSpacingValue(lv.Value(kPfLineSpacing, &PptParaLevel::lineSpacing), &inPoints);
  if (p->lineSpacing == 0 && !inPoints) p->lineSpacing = 100;
  p->lineSpacingInPoints = inPoints;
  p->spaceBefore = PptSpacingValue(lv.Value(kPfSpaceBefore, &PptParaLevel::spaceBefore), &inPoints);
  p->spaceBeforeInPoints = inPoints;
  p->spaceAfter = PptSpacingValue(lv.Value(kPfSpaceAfter, &PptParaLevel::spaceAfter), &inPoints);
  p->spaceAfterInPoints = inPoints;
  int32_t left = lv.Value(kPfLeftMargin, &PptParaLevel::leftMargin);
  int32_t indent = lv.Value(kPfIndent, &PptParaLevel::indent);
  int32_t tab = lv.Value(kPfDefaultTab, &PptParaLevel::defaultTab);
  if (w.rulerLeft[lv.level] >= 0) left = w.rulerLeft[lv.level];
  if (w.rulerIndent[lv.level] >= 0) indent = w.rulerIndent[lv.level];
  if (w.rulerTab >= 0) tab = w.rulerTab;
  p->leftMargin = PptSlideUnitsToTwips(left);
  p->firstIndent = PptSlideUnitsToTwips(indent);
  p->tabWidth = tab > 0 ? PptSlideUnitsToTwips(tab) : 576;
  int32_t align = lv.Value(kPfAlign, &PptParaLevel::alignment);
  if (align == 3) align = 0;
  else if (align == 4) align = 3;
  p->alignment = align;
}

// Whether the font list's entry is a font of the ANSI character set. A run's
// ANSI font names its Latin text only when the run's own font is not one
// (a symbol or another script's font): masters give every level an ANSI
// font, and taking it always drew an "Arial Narrow" body in the master's
// first font.
constexpr uint32_t kFontCharsetMask = 0xFF;
constexpr uint32_t kAnsiCharset = 0;
bool FontIsAnsi(const PptReaderContext* ctx, int32_t index) {
  return index >= 0 && index < ctx->fontCount && (ctx->fonts[index].attributes & kFontCharsetMask) == kAnsiCharset;
}

// The characters from start to end as entries of the paragraph, each in the
// text style of its character run over the master level (sizes shrunk for a
// level with the further flag). The answer is the vertical-text flag of the
// last character, or vertical when there is none.
uint8_t AppendCharacters(PptSlideHolder* holder, const TextWork& w, const ParagraphLevels& lv, int32_t start,
                         int32_t end, QbParagraph* p, uint8_t vertical) {
  PptReaderContext* ctx = holder->ctx;
  const PptCharLevel* mc = lv.masterChars;
  const uint16_t further = lv.master ? lv.master->further : 0;
  for (int32_t i = start; i < end; i++) {
    const CharRun* cr = w.chars[i].run < w.runCount ? &w.runs[w.chars[i].run] : nullptr;
    auto cv = [&](uint32_t bit, auto PptCharLevel::*field) {
      return (cr && (cr->mask & bit)) ? cr->v.*field : mc->*field;
    };
    const uint16_t styleBits = cr ? uint16_t((mc->style & ~(cr->mask & 0xFFFF)) | (cr->v.style & cr->mask & 0xFFFF))
                                  : mc->style;
    int32_t size = cv(kCfSize, &PptCharLevel::size);
    if (further) {
      if (size <= 36) size = size * 75 / 100;
      else if (size <= 48) size = size * 70 / 100;
      else size = size * 65 / 100;
    }
    if (size <= 0) size = SizeOfType(w.textType);
    const uint32_t colour = w.chars[i].link ? kHyperlinkSchemeColour : cv(kCfColour, &PptCharLevel::colour);
    int32_t fontIndex = cv(kCfFont, &PptCharLevel::font);
    const int16_t ansi = cv(kCfAnsi, &PptCharLevel::ansiFont);
    const int16_t eastAsian = cv(kCfEastAsian, &PptCharLevel::eastAsianFont);
    const uint16_t code = w.chars[i].code;
    if (code >= kSymbolFirst && code <= kSymbolLast && cr && (cr->mask & kCfSymbol) && cr->symbolFont >= 0)
      fontIndex = cr->symbolFont;
    const bool ansiApplies = ansi >= 0 && ansi < ctx->fontCount && !FontIsAnsi(ctx, fontIndex);
    const EngineString* latin = FontOrNull(ctx, ansiApplies ? ansi : fontIndex);
    const EngineString* east = FontOrNull(ctx, eastAsian >= 0 && eastAsian < ctx->fontCount ? eastAsian : fontIndex);
    const bool useEast = code > 0xFF || (ansi >= 0 && ansi != fontIndex && code > 0x7F);
    const EngineString* name = useEast ? east : latin;
    EngineString fallback;
    StrFromCString(&fallback, "Arial");
    const int32_t styleIndex = ctx->styleTable.FindOrAdd(
        name ? name : &fallback, size, uint8_t(styleBits & 1), uint8_t((styleBits >> 1) & 1),
        uint8_t(((styleBits >> 2) & 1) | w.chars[i].link), 0, PptTextColor(holder->entry, colour),
        uint8_t((styleBits >> 4) & 1),
        uint8_t((styleBits >> 8) & 1), cv(kCfPosition, &PptCharLevel::position));
    StrRelease(&fallback);
    if (ctx->buildingMaster && ctx->styleTable.defaultIndex < 0 && styleIndex >= 0)
      ctx->styleTable.defaultIndex = styleIndex;
    vertical = uint8_t((styleBits >> 7) & 1);
    const bool spare = further != 0;
    p->Append(styleIndex < 0 ? 0 : styleIndex, code == kVerticalTab ? int32_t(kQbLineBreak) : int32_t(code),
              spare && !w.chars[i].langId ? 1 : w.chars[i].langId,
              spare && !w.chars[i].langId ? 0 : int32_t(w.chars[i].langMask));
  }
  return vertical;
}

// The bullet of a paragraph of text that starts at start, when its levels
// switch one on: character, font, colour, size and the list number of the
// bullet extension. Null when there is none.
QbBullet* MakeBullet(PptSlideHolder* holder, const TextWork& w, const ParagraphLevels& lv, int32_t start,
                     ListNumbers* numbers) {
  PptReaderContext* ctx = holder->ctx;
  auto* b = new QbBullet();
  if (!b) return nullptr;
  b->character = lv.Value(kPfBulletChar, &PptParaLevel::bulletChar);
  // A symbol font's character may come in the private-use block (U+F06C for
  // the Wingdings disc); the marks know it by its code in the font.
  if (b->character >= kSymbolFirst && b->character <= kSymbolLast) b->character &= kSymbolCodeMask;
  const int32_t bulletFont = lv.Value(kPfBulletFont, &PptParaLevel::bulletFont);
  if (const EngineString* bf = FontOrNull(ctx, bulletFont)) StrAssign(&b->fontName, bf);
  uint32_t bc = lv.Value(kPfBulletColour, &PptParaLevel::bulletColour);
  if (bc == 0x08000000) {
    const CharRun* first = w.chars[start].run < w.runCount ? &w.runs[w.chars[start].run] : nullptr;
    bc = first && (first->mask & kCfColour) ? first->v.colour : lv.masterChars->colour;
  }
  b->color = PptTextColor(holder->entry, bc);
  b->colourKind = 1;
  SetBulletSize(b, int16_t(lv.Value(kPfBulletSize, &PptParaLevel::bulletSize)), FirstRunSize(&w, start),
                lv.masterChars->size);
  if (lv.run) SetAutoNumber(b, lv.run->ext, lv.level, numbers);
  return b;
}

// The paragraphs of the text, one for each carriage return and one after
// the last, into the shape's text frame. The answer is the vertical-text
// flag of the last character.
uint8_t BuildParagraphs(PptSlideHolder* holder, const TextWork& w, int32_t styleType, QbShape* shape) {
  const PptStyleTables* master = Tables(holder->ctx, styleType);
  PptCharLevel defaultChar{};
  defaultChar.colour = 0x08000003;
  defaultChar.size = uint16_t(SizeOfType(w.textType));
  defaultChar.eastAsianFont = defaultChar.ansiFont = -1;
  int32_t start = 0;
  bool anyParagraph = false;
  uint8_t vertical = 0;
  ListNumbers numbers;
  while (start <= w.count) {
    int32_t end = start;
    while (end < w.count && w.chars[end].code != kCarriageReturn) end++;
    if (end == w.count && start == w.count && anyParagraph) break;
    const uint16_t paraIndex =
        start < w.count ? w.chars[start].para : (w.paraCount ? uint16_t(w.paraCount - 1) : 0xFFFF);
    ParagraphLevels lv;
    lv.run = paraIndex < w.paraCount ? &w.paras[paraIndex] : nullptr;
    lv.level = lv.run ? lv.run->level : 0;
    lv.master = master ? &master->paras[lv.level] : nullptr;
    lv.masterChars = master ? &master->chars[lv.level] : &defaultChar;
    QbParagraph* p = QbParagraph::New();
    if (!p) break;
    SetParagraphLayout(p, lv, w);
    vertical = AppendCharacters(holder, w, lv, start, end, p, vertical);
    const bool bulletOn = lv.Value(kPfBulletOn, &PptParaLevel::bulletOn) != 0;
    if (bulletOn && end > start) p->bullet = MakeBullet(holder, w, lv, start, &numbers);
    if (end > start && !(p->bullet && p->bullet->autoNumbered)) numbers.Break(lv.level);
    if (!QbTextFrameAppendParagraph(shape, p)) {
      QbParagraph::Delete(p);
      break;
    }
    anyParagraph = true;
    if (end >= w.count) break;
    start = end + 1;
  }
  return vertical;
}

// The text frame's box properties and ruler tabs; a master's title, body
// and centred-title texts are not shown themselves.
void FinishTextFrame(PptReaderContext* ctx, const TextWork& w, int32_t styleType, uint8_t vertical, QbShape* shape) {
  if (shape->textFrame) {
    PptApplyTextBox(ctx, shape, vertical);
    if (w.tabCount) shape->textFrame->SetTabStops(w.tabs, w.tabCount);
  }
  if (ctx->buildingMaster && (styleType == 0 || styleType == 1 || styleType == 5)) shape->visible = 0;
}

}  // namespace

int32_t PptStyleType(int32_t t) {
  if (t == 0 || t == 6) return 0;
  if (t == 1 || t == 7 || t == 8) return 1;
  return t >= 0 && t < kPptTextTypes ? t : kDefaultTextType;
}

int32_t PptSpacingValue(int16_t v, uint8_t* inPoints) {
  if (v >= 0) {
    *inPoints = 0;
    return v;
  }
  *inPoints = 1;
  return (1 - int32_t(v)) / 8;
}

QbRgb PptTextColor(const PptSlideEntry* entry, uint32_t value) {
  if ((value & 0xFFFFFF) == 0 && (value >> 24) != 0) {
    uint32_t n = value >> 24;
    if (n == 8) n = 0;
    if (n >= 8) return QbRgb{0, 0, 0};
    return PptSchemeColor(entry, int32_t(n));
  }
  return Rgb(value);
}

void PptReadShapeText(PptSlideHolder* holder, PptStream* s, const PptShapeRecord* rec, QbShape* shape) {
  PptReaderContext* ctx = holder->ctx;
  const uint32_t back = s->Tell();
  const uint32_t containerEnd = ClampedEnd(s, *rec->container, s->size);
  TextPlace place;
  ReadClientData(holder, s, rec, containerEnd, &place);
  PptRecordHeader* tb = PptRecordIndexFind(&ctx->shapeChildren, OfficeArt::kClientTextbox, kFindFromFirst);
  if (!tb) {
    s->Seek(back);
    return;
  }
  const PptRecordHeader box = *tb;
  const uint32_t boxEnd = ClampedEnd(s, box, containerEnd);
  TextWork w;
  if (!LocateTextRecords(holder, s, box, boxEnd, &place)) {
    s->Seek(back);
    return;
  }
  s->TakeError();
  ReadTextboxRuler(s, box, boxEnd, &w);
  PptRecordHeader text;
  if (!ReadCharacters(s, place, &w, &text)) {
    s->Seek(back);
    return;
  }
  const int32_t styleType = PptStyleType(w.textType);
  ReadStyleRuns(s, place, &w);
  AssignRunsToCharacters(&w);
  ReadLanguages(ctx, s, place, &w);
  // Fields: the records after the text atom.
  ReadFields(holder, s, text.End(), place.to, &w, shape);
  ApplyFields(&w);
  const uint8_t vertical = BuildParagraphs(holder, w, styleType, shape);
  FinishTextFrame(ctx, w, styleType, vertical, shape);
  s->TakeError();
  s->Seek(back);
}
