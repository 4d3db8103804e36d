/*
 * Keeps the date, header, footer and slide number settings of a master and its slides, and builds
 * the master's placeholder shapes into slides that ask for them. A master's first placeholder
 * creates a set, held by the reader context, and the master's record in it; a slide's record is a
 * copy registered in the same set, whose flags and texts can then be replaced from the stream. The
 * last step looks up the stored stream offsets through the slide's record, so the master has to be
 * registered first. Date formatting stands apart and needs only a pattern index and a time.
 */
#include "slides/ppt/header_footer.h"

#include <cstring>

#include "runtime/memory/heap.h"
#include "slides/ppt/slide_build.h"

namespace {

constexpr uint16_t kHeadersFootersMaster = 3;
constexpr int32_t kLastDateFormat = 12;

// The position in this table is the format index, so the order must stay, and kLastDateFormat must
// remain the index of the last entry.
const char* const kDateFormats[] = {
    "M/d/yyyy", "EEEE, MMMM d, yyyy", "d MMMM yyyy", "MMMM d, yyyy", "d-MMM-yy", "MMMM yy", "MMM-yy",
    "M/d/yyyy h:m a", "M/d/yyyy h:m:s a", "hh:mm", "hh:mm:ss", "h:m a", "h:m:s a",
};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Digits are collected from the lowest up and then written backwards, so the padding zero is added
// last to come out first: 7 with pad gives "07". Zero still yields one digit, and a negative value
// is written as 0.
void AppendNumber(EngineString* out, int32_t v, bool pad) {
  char buf[16];
  int32_t k = 0;
  if (v < 0) v = 0;
  do {
    buf[k++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0 && k < 15);
  if (pad && k < 2) buf[k++] = '0';
  while (k > 0) StrAppendAsciiChar(out, uint8_t(buf[--k]));
}

// A negative n takes the whole text; otherwise at most n characters are copied, so "March" with 3
// gives "Mar".
void AppendText(EngineString* out, const char* text, int32_t n) {
  for (int32_t i = 0; text[i] && (n < 0 || i < n); i++) StrAppendAsciiChar(out, uint8_t(text[i]));
}

// Makes room for eight more pointers when the array is full. The set's fields change only after
// the allocation succeeds, so a false return leaves the set as it was and the record unregistered.
bool AddRecord(PptPlaceholderSet* set, PptHeaderFooter* record) {
  if (set->recordCount == set->recordCapacity) {
    auto* grown = static_cast<PptHeaderFooter**>(
        MemRealloc(set->records, sizeof(PptHeaderFooter*) * size_t(set->recordCapacity + 8)));
    if (!grown) return false;
    set->records = grown;
    set->recordCapacity += 8;
  }
  set->records[set->recordCount++] = record;
  return true;
}

}  // namespace

// The run length tells the formatter which form a pattern letter asks for: at the first M of "MMMM
// yy" it is 4. At the terminator it is 0.
int32_t PptRepeatCount(const char* text, int32_t position) {
  int32_t n = 0;
  while (text[position + n] && text[position + n] == text[position]) n++;
  return n;
}

void PptCurrentTime(PptTime* t) {
  PptGetClock()(&t->year, &t->month, &t->day, &t->dayOfWeek, &t->hour, &t->minute, &t->second);
}

// Walks the pattern run by run. Format 1 on 5 March 2024 with dayOfWeek 2 gives "Tuesday, March 5,
// 2024". A month outside 1 to 12 counts as January and a weekday outside 0 to 6 as Sunday, which
// keeps the name tables in bounds.
void PptFormatDate(EngineString* out, int32_t formatIndex, const PptTime& t) {
  if (formatIndex < 0 || formatIndex > kLastDateFormat) formatIndex = kLastDateFormat;
  const char* f = kDateFormats[formatIndex];
  // The old text is released first, so out must already hold a valid string on entry.
  StrRelease(out);
  StrEmpty(out);
  const int32_t month = t.month >= 1 && t.month <= 12 ? t.month : 1;
  const int32_t weekday = t.dayOfWeek >= 0 && t.dayOfWeek <= 6 ? t.dayOfWeek : 0;
  // The step is the run length at the end of the body; it is at least 1 because f[i] is not the
  // terminator.
  for (int32_t i = 0; f[i];) {
    const char c = f[i];
    const int32_t run = PptRepeatCount(f, i);
    switch (c) {
      case 'y':
        if (run == 4) AppendNumber(out, t.year, false);
        else if (run == 2) AppendNumber(out, t.year % 100, true);
        break;
      case 'M':
        if (run == 1) AppendNumber(out, month, false);
        else if (run == 2) AppendNumber(out, month, true);
        else if (run == 3) AppendText(out, kMonths[month - 1], 3);
        else if (run == 4) AppendText(out, kMonths[month - 1], -1);
        break;
      case 'd': AppendNumber(out, t.day, run == 2); break;
      case 'E': AppendText(out, kDays[weekday], -1); break;
      // A single h is the twelve-hour form and hh the 24-hour one: hour 13 prints as 1 or as 13.
      case 'h':
        // Twelve-hour form: noon is 12 PM and midnight 12 AM.
        if (run == 1) AppendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, false);
        else if (run == 2) AppendNumber(out, t.hour, true);
        else AppendNumber(out, t.hour, false);
        break;
      case 'm': AppendNumber(out, t.minute, run == 2); break;
      case 's': AppendNumber(out, t.second, run == 2); break;
      case 'a': AppendText(out, t.hour >= 12 ? "PM" : "AM", -1); break;
      // Separators are copied as they stand, the whole run at once, since the loop then skips the
      // run.
      default:
        for (int32_t k = 0; k < run; k++) StrAppendAsciiChar(out, uint8_t(c));
        break;
    }
    i += run;
  }
}

// The memory comes raw from MemAlloc, so every field is set by hand and the strings are made empty
// before anything may release them.
PptHeaderFooter* PptHeaderFooterNew(PptPlaceholderSet* set, QbSlide* slide) {
  auto* r = static_cast<PptHeaderFooter*>(MemAlloc(sizeof(PptHeaderFooter)));
  if (!r) return nullptr;
  r->set = set;
  r->slide = slide;
  r->flags = 0;
  for (EngineString& t : r->texts) StrEmpty(&t);
  // A record that could not be registered is still returned, but without a set; looking up
  // placeholder offsets through it then gives 0.
  if (set && !AddRecord(set, r)) r->set = nullptr;
  return r;
}

// The slide starts with the master's flags and texts, so settings the slide does not replace stay
// inherited. The copy is registered behind the master's record.
PptHeaderFooter* PptHeaderFooterCopy(const PptHeaderFooter* master, QbSlide* slide) {
  PptHeaderFooter* r = PptHeaderFooterNew(master->set, slide);
  if (!r) return nullptr;
  r->flags = master->flags;
  for (int32_t i = 0; i < 3; i++) StrAssign(&r->texts[i], &master->texts[i]);
  return r;
}

void PptHeaderFooterDestroy(PptHeaderFooter* record) {
  if (!record) return;
  if (PptPlaceholderSet* set = record->set) {
    for (int32_t i = 0; i < set->recordCount; i++) {
      if (set->records[i] != record) continue;
      // Closes the gap without reordering, which keeps the master's record at index 0 while it is
      // registered. With four records, removing index 1 moves two pointers.
      std::memmove(set->records + i, set->records + i + 1, sizeof(PptHeaderFooter*) * size_t(set->recordCount - i - 1));
      set->recordCount--;
      break;
    }
  }
  for (EngineString& t : record->texts) StrRelease(&t);
  MemFree(record);
}

void PptPlaceholderSetsFree(PptReaderContext* ctx) {
  // Records outlive nothing here: the entries that own them are gone first.
  for (int32_t i = 0; i < ctx->placeholderSetCount; i++) {
    PptPlaceholderSet* set = ctx->placeholderSets[i];
    // Records are not freed here. Clearing their back pointer keeps a later PptHeaderFooterDestroy
    // from searching a set that is gone.
    for (int32_t k = 0; k < set->recordCount; k++) set->records[k]->set = nullptr;
    MemFree(set->records);
    MemFree(set);
  }
  MemFree(ctx->placeholderSets);
  ctx->placeholderSets = nullptr;
  ctx->placeholderSetCount = 0;
}

// The table follows the order of the kField constants; a field outside them gives 0, which matches
// no flag.
uint32_t PptFieldFlag(int32_t field) {
  static constexpr uint32_t kFlags[kFieldKinds] = {kHfHasDate, kHfHasHeader, kHfHasFooter, kHfHasSlideNumber};
  return field >= 0 && field < kFieldKinds ? kFlags[field] : 0;
}

// The date owns more than its own flag: 0x7FFFF covers bits 0 to 18, thus the format index and the
// today and user date bits too, and stops just below the slide number's bit 19.
uint32_t PptFieldClearMask(int32_t field) { return field == kFieldDate ? 0x7FFFF : PptFieldFlag(field); }

// With fewer than two records there is no slide to compare with the master, and the result is 0.
// Besides returning the offset, this notes in diffMask that a slide departs from its master, by
// flag or by text.
uint32_t PptPlaceholderFieldOffset(PptPlaceholderSet* set, int32_t field, PptHeaderFooter* record) {
  if (!set || set->recordCount < 2 || field < 0 || field >= kFieldKinds) return 0;
  const PptHeaderFooter* master = set->records[0];
  const uint32_t flag = PptFieldFlag(field);
  bool differs = (record->flags & flag) != (master->flags & flag);
  // The slide number has no text: its field value 3 would index past the three strings.
  if (field != kFieldSlideNumber && !StrEqual(&record->texts[field], &master->texts[field])) differs = true;
  if (differs) set->diffMask |= 1u << field;
  return (record->flags & flag) ? set->offsets[field] : 0;
}

// Reads a container into a record that already holds valid strings. What the container lacks keeps
// its earlier value, and the stream's position is put back at the end.
void PptReadHeadersFooters(PptStream* s, const PptRecordHeader& container, PptHeaderFooter* record) {
  const uint32_t back = s->Tell();
  const uint32_t end = container.End() > s->size ? s->size : container.End();
  uint32_t pos = container.Body();
  PptRecordHeader h;
  while (pos + kRecordHeaderSize <= end) {
    s->Seek(pos);
    if (!PptReadRecordHeader(s, &h)) break;
    // The string's instance is directly the index into texts. Text beyond 1024 units is dropped,
    // which bounds the stack buffer.
    if (h.type == kRtCString && h.instance <= 2) {
      uint32_t n = h.length / 2;
      if (n > 1024) n = 1024;
      uint16_t units[1024];
      uint32_t k = 0;
      for (; k < n && !s->error; k++) units[k] = s->U16();
      StrRelease(&record->texts[h.instance]);
      if (k) StrFromUnits(&record->texts[h.instance], units, k);
      else StrEmpty(&record->texts[h.instance]);
    } else if (h.type == kRtHeadersFootersAtom) {
      record->flags = s->U32();
    }
    const uint32_t next = h.End();
    // The position has to grow on each pass; a length that wraps the end round would otherwise
    // repeat the loop.
    if (next <= h.offset) break;
    pos = next;
  }
  s->TakeError();
  s->Seek(back);
}

void PptRegisterMasterPlaceholder(PptReaderContext* ctx, PptStream* s, const PptRecordHeader& clientData,
                                  uint32_t shapeOffset, PptSlideEntry* entry) {
  const uint32_t back = s->Tell();
  s->Seek(clientData.Body());
  PptRecordHeader ph;
  const uint32_t end = clientData.End() > s->size ? s->size : clientData.End();
  if (!PptFindChild(s, kRtPlaceholderAtom, end, &ph, 0)) {
    s->Seek(back);
    return;
  }
  // These four bytes are skipped to reach the placeholder's type byte.
  s->U32();
  const uint8_t type = s->U8();
  int32_t field = -1;
  switch (type) {
    case 7: field = kFieldDate; break;
    case 8: field = kFieldSlideNumber; break;
    case 9: field = kFieldFooter; break;
    case 10: field = kFieldHeader; break;
    default: break;
  }
  // Other placeholder types are ignored, as is every placeholder of an entry with layoutGeometry 2
  // while omitTitlePlace is set.
  if (field < 0 || (entry->layoutGeometry == 2 && ctx->omitTitlePlace)) {
    s->TakeError();
    s->Seek(back);
    return;
  }
  if (!entry->headerFooter) {
    auto* set = static_cast<PptPlaceholderSet*>(MemAlloc(sizeof(PptPlaceholderSet)));
    if (!set) return;
    // The zeros carry meaning: offset 0 says that a field has no placeholder, and a capacity of 0
    // makes the first AddRecord allocate the array.
    std::memset(set, 0, sizeof *set);
    auto* grown = static_cast<PptPlaceholderSet**>(
        MemRealloc(ctx->placeholderSets, sizeof(PptPlaceholderSet*) * size_t(ctx->placeholderSetCount + 1)));
    if (!grown) {
      MemFree(set);
      return;
    }
    ctx->placeholderSets = grown;
    ctx->placeholderSets[ctx->placeholderSetCount++] = set;
    // Being made right after the set, the master's record becomes records[0], the one that slides
    // are compared with.
    entry->headerFooter = PptHeaderFooterNew(set, ctx->target);
    if (!entry->headerFooter) return;
    PptRecordHeader* hf = nullptr;
    // Looks for the document's settings meant for masters, told by their instance. When there are
    // none, hf ends as null and the record keeps no flags and empty texts.
    for (hf = PptRecordIndexFind(&ctx->docChildren, kRtHeadersFooters, kFindFromFirst); hf;
         hf = PptRecordIndexFind(&ctx->docChildren, kRtHeadersFooters, kFindAfterCursor))
      if (hf->instance == kHeadersFootersMaster) break;
    if (hf) PptReadHeadersFooters(s, *hf, entry->headerFooter);
  }
  PptPlaceholderSet* set = entry->headerFooter->set;
  // The first shape registered for a field wins; later ones leave its offset alone.
  if (set && !set->offsets[field]) set->offsets[field] = shapeOffset;
  s->TakeError();
  s->Seek(back);
}

void PptBringMasterPlaceholders(PptSlideHolder* holder, PptStream* s) {
  PptHeaderFooter* record = holder->entry ? holder->entry->headerFooter : nullptr;
  if (!record) return;
  PptReaderContext* ctx = holder->ctx;
  for (int32_t field = 0; field < kFieldKinds; field++) {
    // Called before the flag is tested, so diffMask also records a field that the master shows and
    // the slide has turned off.
    const uint32_t offset = PptPlaceholderFieldOffset(record->set, field, record);
    bool built = false;
    if ((record->flags & PptFieldFlag(field)) && offset) {
      const uint32_t back = s->Tell();
      s->Seek(offset);
      // The master's shape, read as the slide's: its fields use the slide's record.
      const uint8_t wasMaster = ctx->buildingMaster;
      built = PptBuildShape(holder, s, 0, nullptr) != nullptr;
      ctx->buildingMaster = wasMaster;
      s->Seek(back);
      // Must follow the build, because the shape's fields read this record and the date's mask
      // also wipes its format index.
      if (built) record->flags &= ~PptFieldClearMask(field);
    }
    // A field that is not asked for, has no placeholder or failed to build is switched off in the
    // slide. The header has no such switch here.
    if (!built) {
      if (field == kFieldDate) holder->slide->showDate = 0;
      else if (field == kFieldFooter) holder->slide->showFooter = 0;
      else if (field == kFieldSlideNumber) holder->slide->showSlideNumber = 0;
    }
  }
}
