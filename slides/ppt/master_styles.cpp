/*
 * Loads the text defaults of a presentation into the reader context: the font table, the default
 * language information, the extended outline properties and the master text styles. The styles
 * begin as built-in defaults for every text type, and the style atoms of the last main master are
 * then laid over them; type 4 falls back to the environment's atom. Paragraph and character
 * exceptions are a mask followed by just the fields it announces, so a field must be read in its
 * place even when its value is dropped. All readers share the document stream and seek before they
 * read.
 */
#include "slides/ppt/master_styles.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"

namespace {

constexpr int32_t kFontNameUnits = 32;
constexpr uint32_t kSchemeBase = 0x08000000;
// Colour values below this limit, those with a zero top byte, are stored as kSchemeBase:
// 0x00000005 becomes 0x08000000, while 0x08000003 is kept.
constexpr uint32_t kSchemeLimit = 0x01000000;
constexpr uint16_t kDefaultBullet = 0x2022;
constexpr uint16_t kDefaultTab = 576;
constexpr int32_t kLevelCount = 5;

struct TypeDefault {
  uint16_t size;
  uint32_t colour;
  uint8_t bulletOn;
  uint32_t bulletColour;
  int16_t spaceBefore;
};

// One row for each base type, picked through BaseType: type 6 shares row 0, while 5, 7 and above
// share row 1.
constexpr TypeDefault kTypeDefaults[5] = {
    {44, 0x08000003, 0, 0x08000003, 0},  {32, 0x08000001, 1, 0x08000000, 20},
    {12, 0x08000001, 0, 0x08000000, 30}, {24, 0x08000001, 0, 0x08000000, 0},
    {24, 0x08000001, 0, 0x08000000, 0},
};

// The base type whose defaults a type starts from.
int32_t BaseType(int32_t t) { return t == 6 ? 0 : (t >= 5 ? 1 : t); }

// An entry takes 68 bytes here: 32 name units and four bytes of attributes. The name is set even
// when the stream fails, so the caller releases it on false.
bool ReadFont(PptStream* s, PptFont* font) {
  uint16_t units[kFontNameUnits];
  for (uint16_t& u : units) u = s->U16();
  font->attributes = s->U32();
  StrFromUnits(&font->name, units, kFontNameUnits);
  return !s->error;
}

// A record may claim more than the stream holds; searches use this end so that they stay inside
// it.
uint32_t ClampedEnd(const PptStream* s, const PptRecordHeader& h) { return h.End() > s->size ? s->size : h.End(); }

// Lays one style atom over the tables of a type. Types 0 to 4 inherit from level to level, whereas
// from 5 on each level starts from the type's defaults and has a leading word in the stream.
void ReadStyleAtom(PptReaderContext* ctx, PptStream* s, const PptRecordHeader& atom, int32_t type) {
  PptMasterStyles* st = ctx->styles;
  PptStyleTables* t = &st->types[type];
  // Starting afresh drops what an earlier atom of the same type had set.
  if (type >= 5) PptMasterStyleDefaults(t, type);
  // Tells PptReadMasterStyles that the environment's atom is not needed.
  if (type == 4) st->otherSeen = 1;
  s->Seek(atom.Body());
  uint16_t levels = s->U16();
  if (levels > kLevelCount) levels = kLevelCount;
  for (int32_t i = 0; i < levels && !s->error; i++) {
    // The copy comes before the level's own exceptions: if level 0 sets size 28 and level 1 has no
    // size bit, level 1 gets 28 as well.
    if (type <= 4 && i > 0) {
      t->paras[i] = t->paras[i - 1];
      t->chars[i] = t->chars[i - 1];
    }
    if (type >= 5) s->U16();
    PptReadParaException(&t->paras[i], s, type <= 4 && i == 0);
    PptReadCharException(&t->chars[i], s);
  }
  // A short atom ends only its own levels; with the error cleared, the caller can go on to the
  // next atom.
  s->error = false;
}

}  // namespace

// The pointer leads into the font array, which can move while PptReadEnvironment adds fonts, so do
// not hold it across that call.
const EngineString* PptFontName(const PptReaderContext* ctx, int32_t index) {
  if (index < 0 || index >= ctx->fontCount) return nullptr;
  return &ctx->fonts[index].name;
}

// Returns false when the environment, its font collection or a first readable font is missing; the
// special text information is optional.
bool PptReadEnvironment(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  PptRecordHeader* env = PptRecordIndexFind(&ctx->docChildren, kRtEnvironment, kFindFromFirst);
  if (!env) return false;
  const PptRecordHeader e = *env;
  const uint32_t end = ClampedEnd(s, e);
  s->Seek(e.Body());
  PptRecordHeader fc;
  if (!PptFindChild(s, kRtFontCollection, end, &fc, 0)) return false;
  // The collection is held within its parent, whatever length it claims.
  const uint32_t fcEnd = ClampedEnd(s, fc) > end ? end : ClampedEnd(s, fc);
  PptRecordHeader fe;
  bool any = false;
  while (PptFindChild(s, kRtFontEntityAtom, fcEnd, &fe, 0)) {
    SchedulerYield(&g_Scheduler);
    auto* grown = static_cast<PptFont*>(MemRealloc(ctx->fonts, sizeof(PptFont) * size_t(ctx->fontCount + 1)));
    if (!grown) break;
    // Stored at once because the old block may have moved. The count rises only after the entry
    // has been read, so a failed one stays outside the table.
    ctx->fonts = grown;
    PptFont* f = &ctx->fonts[ctx->fontCount];
    if (!ReadFont(s, f)) {
      StrRelease(&f->name);
      break;
    }
    ctx->fontCount++;
    any = true;
    const uint32_t next = fe.End();
    if (next <= fe.offset || next >= fcEnd) break;
    s->Seek(next);
  }
  s->TakeError();
  if (!any) return false;
  // The font search has moved the stream, so the second search starts again at the environment's
  // body.
  s->Seek(e.Body());
  PptRecordHeader sp;
  if (PptFindChild(s, kRtTextSpecialInfoDefaultAtom, end, &sp, 0)) {
    const uint32_t mask = s->U32();
    ctx->specialMask = mask;
    // With bit 0 set a spelling word comes before the two language words, and the first of these
    // is kept; without it the second is. Mask 7 thus reads three words and keeps the middle one,
    // mask 6 reads two and keeps the last.
    if (mask != 0 && mask != 1) {
      ctx->specialSpelling = (mask & 1) ? s->I16() : 0;
      const int16_t first = s->I16();
      const int16_t second = s->I16();
      ctx->specialLanguage = (mask & 1) ? first : second;
    }
    s->TakeError();
  }
  return true;
}

// Gives all five levels the same values: type 5 goes through row 1 and gets size 32 with bullets
// on. Whatever is not set below stays zero.
void PptMasterStyleDefaults(PptStyleTables* t, int32_t type) {
  std::memset(t, 0, sizeof *t);
  const TypeDefault& d = kTypeDefaults[BaseType(type)];
  for (int32_t i = 0; i < kLevelCount; i++) {
    PptCharLevel& c = t->chars[i];
    c.size = d.size;
    c.colour = d.colour;
    // Zero is a valid font index, so -1 marks a font as not given; PptFontName answers it with
    // null.
    c.eastAsianFont = -1;
    c.ansiFont = -1;
    PptParaLevel& p = t->paras[i];
    p.bulletOn = d.bulletOn;
    p.bulletChar = kDefaultBullet;
    p.bulletSize = 100;
    p.bulletColour = d.bulletColour;
    p.spaceBefore = d.spaceBefore;
    p.defaultTab = kDefaultTab;
  }
}

void PptReadCharException(PptCharLevel* level, PptStream* s) {
  const uint32_t mask = s->U32();
  if (mask & 0xFFFF) {
    // The low mask bits name the style bits to replace. They are cleared first so that a 0 in the
    // stream can turn one off: style 1, mask 3 and word 2 give 2.
    level->style = uint16_t(level->style & ~mask);
    level->style |= s->U16();
  }
  // The fields do not lie in bit order: bits 21 to 23 come before 17. Going by bit number would
  // take a font index for the size.
  static constexpr int32_t kOrder[] = {16, 21, 22, 23, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29, 30, 31};
  for (int32_t bit : kOrder) {
    if (!(mask & (1u << bit))) continue;
    switch (bit) {
      case 16: level->font = s->U16(); break;
      case 17: level->size = s->U16(); break;
      case 18: {
        uint32_t c = s->U32();
        level->colour = c < kSchemeLimit ? kSchemeBase : c;
        break;
      }
      case 19: level->position = s->I16(); break;
      case 21: {
        int16_t v = s->I16();
        // A negative index becomes font 0, which leaves -1 to mean that no exception named a font.
        level->eastAsianFont = v < 0 ? 0 : v;
        break;
      }
      case 22: {
        int16_t v = s->I16();
        level->ansiFont = v < 0 ? 0 : v;
        break;
      }
      // Fields without a use here still occupy a word each; skipping the read would shift all that
      // follow.
      default: s->U16(); break;
    }
  }
}

// The bullet fields are common to both layouts, but the higher mask bits depend on firstLevel: bit
// 15 announces the left margin in one layout and a skipped word in the other. The wrong layout
// would misread the rest of the atom.
void PptReadParaException(PptParaLevel* level, PptStream* s, bool firstLevel) {
  const uint32_t mask = s->U32();
  auto has = [mask](int32_t bit) { return (mask & (1u << bit)) != 0; };
  // Any of the four low bits brings a single shared flag word, of which only the bullet switch is
  // used.
  if (mask & 0xF) {
    const uint16_t flags = s->U16();
    if (has(0)) level->bulletOn = uint8_t(flags & 1);
  }
  // The stream order is character, font, size, colour, which is not the order of the mask bits.
  if (has(7)) level->bulletChar = s->U16();
  if (has(4)) level->bulletFont = s->U16();
  if (has(6)) level->bulletSize = s->U16();
  if (has(5)) {
    uint32_t c = s->U32();
    level->bulletColour = c < kSchemeLimit ? kSchemeBase : c;
  }
  if (firstLevel) {
    // Bits 8 to 11 share one word in this layout; its low two bits give an alignment from 0 to 3.
    if (mask & 0xF00) level->alignment = uint16_t(s->U16() & 3);
    if (has(12)) level->lineSpacing = s->I16();
    if (has(13)) level->spaceBefore = s->I16();
    if (has(14)) level->spaceAfter = s->I16();
    if (has(15)) level->leftMargin = s->U16();
    if (has(16)) level->indent = s->U16();
    if (has(17)) level->defaultTab = s->U16();
    if (has(21)) {
      const uint16_t count = s->U16();
      if (count) s->U32();
    }
    if (has(18)) s->U16();
    if (has(19)) s->U16();
    if (has(20)) level->further = s->U16();
    for (int32_t bit = 22; bit < 32 && has(bit); bit++) s->U16();
  } else {
    if (has(11)) level->alignment = uint16_t(s->U16() & 3);
    if (has(12)) level->lineSpacing = s->I16();
    if (has(13)) level->spaceBefore = s->I16();
    if (has(14)) level->spaceAfter = s->I16();
    // Read only to keep the stream in step, like the other bare reads in this branch.
    if (has(15)) s->U16();
    if (has(8)) level->leftMargin = s->U16();
    if (has(9)) s->U16();
    if (has(10)) level->indent = s->U16();
    if (has(16)) s->U16();
    if (has(17)) level->further = s->U16();
    for (int32_t bit = 18; bit < 32; bit++)
      if (has(bit)) s->U16();
  }
}

// On success the stream stands behind the blob's header, ready for its first child; otherwise its
// position is restored so that the caller can try the next tag.
bool PptIsPpt9Tag(PptStream* s, const PptRecordHeader& tag, PptRecordHeader* blob) {
  const uint32_t back = s->Tell();
  s->Seek(tag.Body());
  PptRecordHeader name;
  static constexpr char kTag[] = "___PPT9";
  // Fourteen bytes are the seven UTF-16 units of the tag, without a terminator.
  bool ok = PptReadRecordHeader(s, &name) && name.type == kRtCString && name.length == 14;
  for (int32_t i = 0; ok && i < 7; i++) ok = s->U16() == uint16_t(kTag[i]);
  if (ok) ok = PptReadRecordHeader(s, blob) && blob->type == kRtBinaryTagDataBlob;
  if (!ok) {
    s->TakeError();
    s->Seek(back);
  }
  return ok;
}

// Descends from the document's list through its tags to the first PPT9 blob and indexes the
// outline properties found there. The stream's position is the same afterwards.
void PptReadPpt9Extension(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  const uint32_t back = s->Tell();
  PptRecordHeader* list = PptRecordIndexFind(&ctx->docChildren, kRtList, kFindFromFirst);
  if (list) {
    const PptRecordHeader l = *list;
    s->Seek(l.Body());
    PptRecordHeader tags, tag, blob;
    if (PptFindChild(s, kRtProgTags, ClampedEnd(s, l), &tags, 0)) {
      const uint32_t tagsEnd = ClampedEnd(s, tags);
      int32_t skip = 0;
      while (PptFindChild(s, kRtProgBinaryTag, tagsEnd, &tag, 0)) {
        if (PptIsPpt9Tag(s, tag, &blob)) {
          const uint32_t blobEnd = ClampedEnd(s, blob);
          PptRecordHeader child;
          while (!s->error && s->Tell() + kRecordHeaderSize <= blobEnd) {
            if (!PptReadRecordHeader(s, &child)) break;
            if (child.type == kRtOutlineTextProps9) {
              // The index is built from the record's own header, so the stream goes back to it.
              // The next position comes from child, whatever the build did to the stream.
              s->Seek(child.offset);
              PptRecordIndexBuild(&ctx->ppt9, s, false, 0);
              ctx->hasPpt9 = true;
            }
            const uint32_t next = child.End();
            if (next <= child.offset || next >= blobEnd) break;
            s->Seek(next);
          }
          break;
        }
        const uint32_t next = tag.End();
        // Ends on a tag whose end does not advance or reaches the parent's end, and caps the
        // number of tags passed over.
        if (next <= tag.offset || next >= tagsEnd || ++skip > 10000) break;
        s->Seek(next);
      }
    }
  }
  s->TakeError();
  s->Seek(back);
}

bool PptReadMasterStyles(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  delete ctx->styles;
  ctx->styles = new PptMasterStyles();
  if (!ctx->styles) return false;
  // Every type gets defaults first, so the tables are usable even when no master or style atom
  // exists; the function still returns true then.
  for (int32_t t = 0; t < kPptTextTypes; t++) PptMasterStyleDefaults(&ctx->styles->types[t], t);
  PptRecordHeader* last = nullptr;
  for (PptRecordHeader* h = PptRecordIndexFind(&ctx->top, kRtMainMaster, kFindFromFirst); h;
       h = PptRecordIndexFind(&ctx->top, kRtMainMaster, kFindAfterCursor))
    last = h;
  PptRecordHeader master = last ? *last : PptRecordHeader{};
  PptReadPpt9Extension(ctx);
  if (last) {
    const uint32_t end = ClampedEnd(s, master);
    s->Seek(master.Body());
    PptRecordHeader h;
    if (PptFindChild(s, kRtTextMasterStyleAtom, end, &h, 0)) {
      // Follows only an unbroken run of style atoms; the first record of another type ends it. The
      // instance selects the text type, and values beyond the table are passed over.
      while (h.type == kRtTextMasterStyleAtom) {
        if (h.instance < kPptTextTypes) ReadStyleAtom(ctx, s, h, h.instance);
        const uint32_t next = h.End();
        if (next <= h.offset || next + kRecordHeaderSize > end) break;
        s->Seek(next);
        if (!PptReadRecordHeader(s, &h)) break;
      }
    }
    s->TakeError();
  }
  if (!ctx->styles->otherSeen) {
    PptRecordHeader* env = PptRecordIndexFind(&ctx->docChildren, kRtEnvironment, kFindFromFirst);
    if (env) {
      const PptRecordHeader e = *env;
      s->Seek(e.Body());
      PptRecordHeader h;
      // Only the first style atom of the environment is used, and as type 4 whatever its instance
      // says.
      if (PptFindChild(s, kRtTextMasterStyleAtom, ClampedEnd(s, e), &h, 0)) ReadStyleAtom(ctx, s, h, 4);
      s->TakeError();
    }
  }
  return true;
}
