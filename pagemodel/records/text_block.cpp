/*
 * Stores blocks of styled text and answers questions about their characters, search marks and
 * direction. A block owns its runs, each with its own characters and marks, and a list of language
 * spans indexed over the whole block. Read empties the block before filling it, and Write and
 * AddSize share the same clamping helpers so that the size reported matches the bytes written.
 * Marks exist only in memory and are sized again from the characters.
 */
#include "pagemodel/records/text_block.h"

namespace {

// Read takes the count as a signed byte, so 200 runs would come back as -56 and be ignored. Runs
// past the 127th stay in memory but are not written.
uint32_t RunsWritten(const TextBlockRecord* b) {
  return b->runs.Count() < kMaxTextRuns ? b->runs.Count() : kMaxTextRuns;
}
uint32_t RunUnits(const TextRun* r) { return r->chars.Count() < 0xFFFF ? r->chars.Count() : 0xFFFF; }
uint32_t SpansWritten(const TextBlockRecord* b) {
  return b->spans.Count() < 0xFFFF ? b->spans.Count() : 0xFFFF;
}

void FreeRuns(TextBlockRecord* b) {
  for (TextRun* r : b->runs) delete r;
  b->runs.Clear();
}

}  // namespace

TextBlockRecord::~TextBlockRecord() { FreeRuns(this); }

uint32_t TextBlockRecord::Read(EngineStream* s, uint32_t length) {
  PayloadReader r(s, length);
  TextBlockFree(this);
  ReadCommonHead(&r, this);
  r.U8(&alignment);
  int8_t count = 0;
  r.I8(&count);
  // A zero or negative count means no runs, and reading goes on with the link.
  if (count > 0) {
    if (!runs.Resize(uint32_t(count))) {
      r.Finish();
      return length;
    }
    // The slots are nulled first because a failure partway calls FreeRuns, which deletes every
    // slot; deleting null does nothing, so only the runs already made are released.
    for (int32_t i = 0; i < count; i++) runs[i] = nullptr;
    for (int32_t i = 0; i < count; i++) {
      TextRun* run = new TextRun;
      runs[i] = run;
      uint16_t n = 0;
      // The && chain reads in stored order and stops at the first failure, so the characters are
      // never read with a missing count. The marks get one entry per character.
      bool ok = r.U16(&run->styleIndex) && r.U16(&n) && r.UnitList(&run->chars, n) && run->marks.Resize(n);
      run->length = uint16_t(run->chars.Count());
      if (!ok) {
        // Runs that do not fit the payload: the block keeps no text.
        FreeRuns(this);
        r.Finish();
        return length;
      }
    }
  }
  r.I16(&linkIndex);
  uint16_t m = 0;
  if (r.U16(&m)) {
    // A span takes 6 bytes, so 4 spans need 24 left in the payload. On failure the runs already
    // read are kept, but the fields after the spans are not read.
    if (!r.Has(uint64_t(m) * 6) || !spans.Resize(m)) {
      spans.Clear();
      r.Finish();
      return length;
    }
    for (uint32_t i = 0; i < m; i++) {
      r.U16(&spans[i].langId);
      r.U16(&spans[i].first);
      r.U16(&spans[i].last);
    }
    r.U8(&rightToLeft);
  }
  r.U16(&scale);
  r.U8(&category);
  r.U16(&rotation);
  r.U8(&spare);
  // The two coordinates are taken as one 8-byte group, so a centre is never half read.
  if (r.Group(8)) {
    r.I32(&centreX);
    r.I32(&centreY);
  }
  r.Finish();
  return r.used();
}

uint32_t TextBlockRecord::Write(EngineStream* s) {
  uint32_t p = BeginRecord(s);
  WriteCommonHead(s, this);
  StreamWriteU8(s, alignment);
  uint32_t count = RunsWritten(this);
  StreamWriteU8(s, uint8_t(count));
  for (uint32_t i = 0; i < count; i++) {
    TextRun* run = runs[i];
    // The length is refreshed from the characters at this point, since editing chars does not
    // update it. It is capped at 65535 to fit its field.
    run->length = uint16_t(RunUnits(run));
    StreamWriteU16(s, run->styleIndex);
    StreamWriteU16(s, run->length);
    StreamWriteUnitList(s, &run->chars, run->length);
  }
  StreamWriteI16(s, linkIndex);
  uint32_t m = SpansWritten(this);
  StreamWriteU16(s, uint16_t(m));
  for (uint32_t i = 0; i < m; i++) {
    StreamWriteU16(s, spans[i].langId);
    StreamWriteU16(s, spans[i].first);
    StreamWriteU16(s, spans[i].last);
  }
  StreamWriteU8(s, rightToLeft);
  StreamWriteU16(s, scale);
  StreamWriteU8(s, category);
  StreamWriteU16(s, rotation);
  StreamWriteU8(s, spare);
  StreamWriteI32(s, centreX);
  StreamWriteI32(s, centreY);
  return EndRecord(s, p, Tag());
}

void TextBlockRecord::AddSize(uint32_t* total) const {
  // Each run adds 4 bytes for its style and length, and 2 per character. One run of 10 characters
  // with one span gives 37 + 6 + 4 + 20 = 67.
  uint32_t n = 37 + 6 * SpansWritten(this);
  uint32_t count = RunsWritten(this);
  for (uint32_t i = 0; i < count; i++) n += 4 + 2 * RunUnits(runs[i]);
  *total += n;
}

TextBlockRecord* TextBlockInit() { return new TextBlockRecord; }
TextRun* TextRunInit() { return new TextRun; }

void TextBlockFree(TextBlockRecord* block) {
  FreeRuns(block);
  block->spans.Clear();
}

// The block owns the run and the returned pointer is for filling it in. Null means that the list
// could not grow.
TextRun* TextBlockAddRun(TextBlockRecord* block) {
  TextRun* run = new TextRun;
  if (!block->runs.Append(run)) {
    delete run;
    return nullptr;
  }
  return run;
}

void TextBlockAddCharRange(TextBlockRecord* block, uint16_t langId, uint16_t first, uint16_t last) {
  CharSpan span{langId, first, last};
  block->spans.Append(span);
}

void TextBlockAppendRange(TextBlockRecord* block, const CharSpan* span) { block->spans.Append(*span); }

uint32_t TextBlockRunCount(const TextBlockRecord* block) { return block->runs.Count(); }

uint32_t TextBlockCharCount(const TextBlockRecord* block) {
  uint32_t n = 0;
  for (const TextRun* r : block->runs) n += r->chars.Count();
  return n;
}

// Counts first and then copies, so the buffer is allocated once at its final size. A block without
// characters, or a failed allocation, gives the freshly initialised string.
EngineString TextBlockGetText(const TextBlockRecord* block) {
  PmArray<uint16_t> all;
  uint32_t n = TextBlockCharCount(block);
  EngineString s;
  PmStrInit(&s);
  if (n == 0 || !all.Resize(n)) return s;
  uint32_t at = 0;
  for (const TextRun* r : block->runs) {
    for (uint16_t u : r->chars) all[at++] = u;
  }
  PmStrAssignUnits(&s, all.Data(), n);
  return s;
}

EngineString TextRunGetText(const TextRun* run) {
  EngineString s;
  PmStrInit(&s);
  PmStrAssignUnits(&s, run->chars.Data(), run->chars.Count());
  return s;
}

void TextRunResizeMarks(TextRun* run) {
  // Only grows the marks; after characters are removed there can be more marks than characters.
  if (run->marks.Count() < run->chars.Count()) run->marks.Resize(run->chars.Count());
}

void TextBlockMarkRange(TextBlockRecord* block, uint32_t first, uint32_t last, int32_t all) {
  uint8_t mark = all ? kMarkHit : kMarkCurrent;
  for (TextRun* r : block->runs) {
    TextRunResizeMarks(r);
    uint32_t n = r->marks.Count();
    // The range is inclusive and starts afresh in each run, and i < n cuts it at the run's end: 2
    // to 4 in a run with 3 marks sets only index 2. Marks outside the range keep their value.
    for (uint32_t i = first; i <= last && i < n; i++) r->marks[i] = mark;
  }
}

int32_t IsRtlSpanLanguage(uint16_t id) {
  if (id == 1 || id == 0x040D || id == 0x0429) return 1;
  // The low ten bits must be 1, whatever the higher bits within the range: 0x0C01 passes, while
  // 0x0409 leaves 9 and fails.
  return (id >= 0x0401 && id <= 0x4001 && (id & 0x03FF) == 0x0001) ? 1 : 0;
}

// Not a pure query: a block flagged right-to-left but without spans gains one over all its
// characters, 0 to 11 for 12 of them. Later calls find that span and add no other. Without the
// flag, one right-to-left span is enough for 1.
int32_t TextBlockIsRightToLeft(TextBlockRecord* block) {
  if (block->rightToLeft) {
    if (block->spans.Empty()) {
      uint32_t n = TextBlockCharCount(block);
      TextBlockAddCharRange(block, 1, 0, uint16_t(n ? n - 1 : 0));
    }
    return 1;
  }
  for (const CharSpan& s : block->spans)
    if (IsRtlSpanLanguage(s.langId)) return 1;
  return 0;
}

void TextBlockSetRotationCentre(TextBlockRecord* block, int32_t x, int32_t y) {
  block->centreX = x;
  block->centreY = y;
}
