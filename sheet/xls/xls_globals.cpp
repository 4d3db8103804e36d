// The workbook-globals substream: fonts, number formats, cell formats with
// their fills and borders, the palette, the sheet list, external-sheet
// references, the drawing group and the shared strings. A workbook
// protected by a password is refused: nothing is decrypted.
#include <algorithm>
#include <cstring>

#include "charts/drawings/office_art_reader.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "workbook/input/cfb_reader.h"
#include "workbook/input/formula.h"
#include "workbook/input/xls_reader.h"
#include "workbook/model/xls_sheet.h"
#include "sheet/xls/xls_workbook.h"

namespace {

// Walks the globals records up to their EOF and fills the document's fonts, formats, palette and
// sheet entries as they come. Sheet positions noted on the way are visited only after the EOF,
// when module sheets are dropped from the lists. The shared strings are either loaded at once or
// merely indexed by buckets; XlsSharedString later serves both cases and, for an indexed table,
// goes back to the stream, which must therefore still be open.
enum : int16_t {
  kRecEof = 0x000A,
  kRecCodePage = 0x0042,
  kRecDateMode = 0x0022,
  kRecExternSheet = 0x0017,
  kRecFilePass = 0x002F,
  kRecFont = 0x0031,
  kRecBoundSheet = 0x0085,
  kRecPalette = 0x0092,
  kRecXf = 0x00E0,
  kRecDrawingGroup = 0x00EB,
  kRecDrawing = 0x00EC,
  kRecSst = 0x00FC,
  kRecSupBook = 0x01AE,
  kRecFormat = 0x041E,
  kRecBof = 0x0809,
};

// Keeps the palette indexes 8 to 63 and turns the rest into 0, so 64 gives 0.
int32_t IndexOrZero(int32_t index) { return index >= 8 && index <= 63 ? index : 0; }

// Fields are taken strictly in file order; the skips step over unused bytes and keep the later
// reads aligned.
void ReadFont(XlsReader* r, XlsDocument* doc) {
  auto* f = new XlsFont;
  f->height = r->ReadInt16();
  uint16_t options = r->ReadUInt16();
  f->colour = IndexOrZero(r->ReadUInt16());
  f->bold = r->ReadUInt16() >= 700;
  r->Skip(2);
  f->underline = r->ReadUInt8() != 0;
  r->Skip(3);
  // Each style is one bit of the options: 0x000A sets bits 1 and 3, giving italic and strikeout.
  f->italic = (options >> 1) & 1;
  f->strikeout = (options >> 3) & 1;
  f->outline = (options >> 4) & 1;
  f->shadow = (options >> 5) & 1;
  int32_t n = r->ReadUInt8();
  XlsReadRecordString(r, &f->name, n);
  // File font indexes skip 4: slot 4 stays empty until the defaults fill it.
  if (doc->fonts.Count() == 4) doc->fonts.Append(nullptr);
  doc->fonts.Append(f);
}

// Two record layouts are unpacked into the same locals, so the fill and border steps at the end
// serve both. What the older layout lacks (rotation, shrink, diagonal) keeps its starting 0.
void ReadXf(XlsReader* r, XlsDocument* doc) {
  int32_t font = r->ReadUInt16();
  int32_t format = r->ReadUInt16();
  uint16_t protection = r->ReadUInt16();
  uint8_t align = r->ReadUInt8();
  int32_t rotation = 0, shrink = 0, pattern, patternColour, backColour;
  int32_t leftS, rightS, topS, bottomS, diagS = 0, leftC, rightC, topC, bottomC, diagC = 0, diagFlags = 0;
  if (r->biff8) {
    rotation = r->ReadUInt8();
    shrink = (r->ReadUInt8() >> 4) & 1;
    r->Skip(1);
    uint16_t styles = r->ReadUInt16();
    uint16_t w12 = r->ReadUInt16();
    uint32_t w14 = r->ReadUInt32();
    uint16_t w18 = r->ReadUInt16();
    leftS = styles & 15;
    rightS = (styles >> 4) & 15;
    topS = (styles >> 8) & 15;
    bottomS = (styles >> 12) & 15;
    leftC = w12 & 0x7F;
    rightC = (w12 >> 7) & 0x7F;
    diagFlags = (w12 >> 14) & 3;
    // Three 7-bit colours, a 4-bit style and, from bit 26, the pattern share this word: 0x04000000
    // gives pattern 1 and zeros elsewhere.
    topC = w14 & 0x7F;
    bottomC = (w14 >> 7) & 0x7F;
    diagC = (w14 >> 14) & 0x7F;
    diagS = (w14 >> 21) & 15;
    pattern = (w14 >> 26) & 0x3F;
    patternColour = w18 & 0x7F;
    backColour = (w18 >> 7) & 0x7F;
  } else {
    r->Skip(1);
    uint32_t w8 = r->ReadUInt32();
    uint32_t w12 = r->ReadUInt32();
    patternColour = w8 & 0x7F;
    backColour = (w8 >> 7) & 0x7F;
    pattern = (w8 >> 16) & 0x3F;
    // Border styles are three bits wide here, against four in the other layout.
    bottomS = (w8 >> 22) & 7;
    bottomC = (w8 >> 25) & 0x7F;
    topS = w12 & 7;
    leftS = (w12 >> 3) & 7;
    rightS = (w12 >> 6) & 7;
    topC = (w12 >> 9) & 0x7F;
    leftC = (w12 >> 16) & 0x7F;
    rightC = (w12 >> 23) & 0x7F;
  }
  auto* xf = new XlsCellFormat;
  xf->Set(int16_t(font), int16_t(format), uint8_t((protection >> 1) & 1), int16_t(align & 7),
          uint8_t((align >> 3) & 1), int16_t((align >> 4) & 7), rotation, uint8_t(shrink));
  doc->cellFormats.Append(xf);
  // Patterns 2 to 60 swap the two colours before the range check. Pattern 2 with pattern colour 10
  // and back colour 64 gives a = 1 (64 is out of range) and b = 10; pattern 1 with the same
  // colours gives a = 10 and b = 0.
  int32_t a = patternColour, b = backColour;
  if (pattern >= 2 && pattern <= 60) {
    a = backColour;
    b = patternColour;
  }
  a = a >= 8 && a <= 63 ? a : 1;
  b = b >= 8 && b <= 63 ? b : 0;
  xf->fillIndex = XlsDocAddFill(doc, pattern, a, b);
  xf->borderIndex = XlsDocAddBorder(doc, uint8_t(leftS), uint8_t(topS), uint8_t(rightS), uint8_t(bottomS),
                                    uint8_t(diagS), uint8_t(IndexOrZero(leftC)), uint8_t(IndexOrZero(topC)),
                                    uint8_t(IndexOrZero(rightC)), uint8_t(IndexOrZero(bottomC)),
                                    uint8_t(IndexOrZero(diagC)), uint8_t(diagFlags));
}

void ReadFormat(XlsReader* r, XlsDocument* doc) {
  int32_t index = r->ReadUInt16();
  // The string has to be read before CompileOrKeep, which works from r->formatReader.
  XlsReadFormatString(r);
  auto* f = new NumFormat;
  f->Init(index, 0);
  f->CompileOrKeep(&r->formatReader, 0x300);
  XlsDocSetNumFormat(doc, index, f);
}

// A count up to eagerLimit loads each string with its formatting runs. A larger table is only
// walked, noting where every bucket of strings begins, so that single strings can be read later.
void ReadSst(XlsReader* r) {
  // A second table (a file should hold one) replaces the first; its strings
  // had been overwritten in place and lost.
  r->ReleaseSharedStrings();
  // The first count is of references to strings; the one needed is the number of distinct strings
  // after it.
  r->Skip(4);
  int64_t count = r->ReadUInt32();
  int32_t step = 3;
  if (count <= r->eagerLimit) {
    r->keepRuns = 1;
    // Strings are read only into the slots the lists could make.
    if (!r->strings.Grow(int32_t(count)) || !r->runLists.Grow(int32_t(count)))
      count = std::min(r->strings.Count(), r->runLists.Count());
    int32_t j = 0;
    for (; j < count && !r->readFailed; j++) {
      auto* s = static_cast<EngineString*>(MemAlloc(sizeof(EngineString)));
      XlsReadCountedString(r, s);
      r->strings.Set(j, s);
      r->runLists.Set(j, r->TakeRuns());
      XlsLoopStep(j + 1, &step, 100);
    }
    // Only slots really reached are counted, so a table cut short never offers the rest.
    r->stringCount = j;
    r->keepRuns = 0;
    return;
  }
  r->pieceRecording = 1;
  // pieceCount serves as the index of the latest piece: buckets store it and XlsSharedString
  // indexes pieces with it.
  r->pieceCount = -1;
  r->AppendPiece(r->stream->Position() - r->recordLength, r->recordLength);
  int64_t limit = r->bucketLimit;
  int64_t buckets;
  // Picks a bucket count near the limit. With 2500 strings and a limit of 1000, e stays 3, giving
  // 833 buckets of 3 strings; bucket starts at 0, 3, up to 2499 make 834, which is why one slot
  // more is allocated.
  if (limit >= count) {
    buckets = count;
  } else if (limit > count / 2) {
    buckets = count / 2;
  } else {
    int64_t e = 3;
    while (count / e >= limit) ++e;
    buckets = count / e;
  }
  int64_t perBucket = count / buckets;
  r->buckets = static_cast<XlsSstBucket*>(MemAlloc(size_t(buckets + 1) * sizeof(XlsSstBucket)));
  r->bucketCount = 0;
  r->stringsPerBucket = int32_t(perBucket);
  int64_t j = 0;
  // A table cut short ends at the first failed read instead of running its
  // count on stale bytes.
  for (; j < count && !r->readFailed && r->buckets; j++) {
    // The place is noted before the string is skipped, so it marks the bucket's first string.
    if (j % perBucket == 0 && r->bucketCount < buckets + 1)
      r->buckets[r->bucketCount++] = {r->pieceCount, r->Position()};
    XlsSkipString(r);
    XlsLoopStep(int32_t(j % 0x40000000) + 1, &step, 100);
  }
  // The file's count is unsigned 32-bit and may exceed an int32_t. If the bucket array could not
  // be allocated, j is 0 and every later request gets an empty string.
  r->stringCount = int32_t(j > 0x7FFFFFFF ? 0x7FFFFFFF : j);
  r->pieceRecording = 0;
  r->lazy = 1;
}

// Drops records up to and including the next EOF; 0 when one cannot be read.
int SkipSubstream(XlsReader* r) {
  for (;;) {
    if (!r->ReadRecordChecked()) return 0;
    if (r->recordType == kRecEof) return 1;
  }
}

// The substream type of the sheet whose BOF lies at the entry's position: 0
// when the entry names none, -1 when the record cannot be read.
int32_t SubstreamType(XlsReader* r, const XlsSheetEntry* e) {
  if (!e || e->position <= 0) return 0;
  if (!r->stream->Seek(e->position) || !r->ReadRecordChecked()) return -1;
  if (r->recordType != kRecBof) return 0;
  // The version word comes first and must be passed over to reach the type.
  r->ReadUInt16();
  return r->ReadUInt16();
}

bool IsModule(int32_t type) { return type == 6 || type == 0x40; }

// Later entries move down one place, so callers walk their list from the end.
void DropEntry(TypedPtrList<XlsSheetEntry>* list, int32_t i) {
  XlsSheetEntry* e = list->At(i);
  StrRelease(&e->name);
  delete e;
  list->RemoveAt(i);
}

// Runs after the globals' EOF because it seeks the stream away to each sheet's BOF. Entries and
// sheets are parallel lists, so a module leaves both at the same index. Only entries filled from
// the file are checked.
int PostPass(XlsReader* r, int32_t sheetsListed) {
  XlsDocument* doc = r->document;
  for (int32_t i = sheetsListed - 1; i >= 0; i--) {
    int32_t type = SubstreamType(r, doc->entries.At(i));
    if (type < 0) return 0;
    if (IsModule(type)) {
      DropEntry(&doc->entries, i);
      delete doc->sheets.At(i);
      doc->sheets.RemoveAt(i);
    }
  }
  for (int32_t i = doc->hiddenEntries.Count() - 1; i >= 0; i--) {
    int32_t type = SubstreamType(r, doc->hiddenEntries.At(i));
    if (type < 0) return 0;
    if (IsModule(type)) DropEntry(&doc->hiddenEntries, i);
  }
  // Slots for the hidden sheets after the shown ones.
  doc->sheets.Grow(doc->entries.Count() + doc->hiddenEntries.Count());
  XlsDocFillMissingFormats(doc);
  // Dropped modules can leave the active index past the end: index 2 with two entries left becomes
  // 0.
  if (doc->activeSheet >= doc->entries.Count()) doc->activeSheet = 0;
  return 1;
}

}  // namespace

// Returns 1 once the EOF is reached and the sheets are checked, 0 on an unreadable record or a
// password. Only the password case writes status.
int32_t XlsReadWorkbookGlobals(XlsReader* r, int32_t* status) {
  XlsDocument* doc = r->document;
  // The document has one entry from the start; the first shown sheet fills it, and more are added
  // only when n reaches the count.
  if (doc->entries.Count() == 0) doc->AddSheetEntry();
  XlsPalette* palette = XlsDocGetPalette(doc);
  // n counts the shown sheets, listed the BOUNDSHEET records.
  int32_t n = 0, listed = 0, records = 0, step = 3;
  r->readFailed = 0;
  for (;;) {
    if (!r->ReadRecordChecked()) return 0;
    ++records;
    XlsLoopStep(records, &step, 100);
    switch (r->recordType) {
      case kRecEof: return PostPass(r, n);
      case kRecExternSheet: {
        Formula* f = XlsReaderFormula(r);
        if (!r->biff8 || !f) break;
        int32_t count = r->ReadUInt16();
        for (int32_t j = 0; j < count && !r->readFailed; j++) {
          int32_t book = r->ReadUInt16();
          int16_t first = r->ReadInt16();
          int16_t last = r->ReadInt16();
          FormulaAddExternSheet(f, count, j, book, first, last);
        }
        break;
      }
      case kRecFilePass:
        *status = kXlsStatusEncrypted;
        g_EngineStatus = kXlsStatusEncrypted;
        return 0;
      case kRecFont: ReadFont(r, doc); break;
      case kRecCodePage: r->codePage = r->ReadUInt16(); break;
      case kRecDateMode: doc->dates1904 = r->ReadUInt16() != 0; break;
      case kRecBoundSheet: {
        int32_t position = int32_t(r->ReadUInt32());
        uint16_t options = r->ReadUInt16();
        int32_t length = r->ReadUInt8();
        XlsSheetEntry* e;
        if (options & 3) {
          // Hidden or very hidden: no page, but references reach it.
          e = XlsDocAddHiddenEntry(doc);
        } else {
          if (n >= doc->entries.Count()) doc->AddSheetEntry();
          e = doc->entries.At(n++);
        }
        if (e) {
          e->position = position;
          // Counts hidden sheets too: shown, hidden, shown get 0, 1 and 2, while the shown ones
          // sit at entries 0 and 1.
          e->fileIndex = listed;
          StrRelease(&e->name);
          XlsReadRecordString(r, &e->name, length);
        }
        ++listed;
        break;
      }
      case kRecPalette: {
        int32_t count = r->ReadUInt16();
        // Never more colours than the record holds or than indexes 8-63.
        if (count > r->BytesLeft() / 4) count = r->BytesLeft() / 4;
        if (count > 56) count = 56;
        // Each colour takes four bytes, the last unused. Entry 0 goes to index 8, so 56 entries
        // end at 63.
        for (int32_t j = 0; j < count; j++) {
          uint8_t red = r->ReadUInt8(), green = r->ReadUInt8(), blue = r->ReadUInt8();
          r->Skip(1);
          palette->SetEntry(j + 8, red, green, blue);
        }
        break;
      }
      case kRecXf: ReadXf(r, doc); break;
      case kRecDrawingGroup:
      case kRecDrawing:
        if (r->biff8) {
          r->drawingPresent = 1;
          SheetOfficeArtRead(OfficeArtState(r));
        }
        break;
      case kRecSst: ReadSst(r); break;
      case kRecSupBook: {
        Formula* f = XlsReaderFormula(r);
        r->Skip(2);
        const uint8_t* body = r->RecordData() + r->readOffset;
        // Two remaining bytes 01 04 mark the workbook itself. The length is tested first, so body
        // is read only when both bytes are there.
        int self = r->BytesLeft() == 2 && body[0] == 0x01 && body[1] == 0x04;
        if (f) FormulaAppendFlag(f, self);
        break;
      }
      case kRecFormat: ReadFormat(r, doc); break;
      case kRecBof:
        // The first record is the globals' own BOF. A later one opens a nested substream, skipped
        // whole, since its EOF would otherwise end the globals early.
        if (records > 1 && !SkipSubstream(r)) return 0;
        break;
      default: break;
    }
  }
}

// Gives string n and leaves its formatting runs in the reader, replacing those of the previous
// call. A failed lookup returns 0 with out empty.
int32_t XlsSharedString(XlsReader* r, EngineString* out, int32_t n) {
  r->DropRuns();
  if (n < 0 || n >= r->stringCount) {
    StrEmpty(out);
    return 0;
  }
  if (!r->lazy) {
    EngineString* s = r->strings.At(n);
    if (!s) {
      StrEmpty(out);
      return 0;
    }
    StrAddRef(out, s);
    // The reader gets its own copy, because the next call drops r->runs while the list must keep
    // its buffer.
    if (XlsRunBuffer* runs = r->runLists.At(n)) r->runs = XlsRunBufferCopy(runs);
    return 1;
  }
  // With 3 strings per bucket, string 7 lies in bucket 2, which begins at string 6: one string is
  // read and released, then the wanted one is read.
  int32_t b = r->stringsPerBucket > 0 ? n / r->stringsPerBucket : 0;
  if (b >= r->bucketCount) {
    StrEmpty(out);
    return 0;
  }
  const XlsSstBucket& bucket = r->buckets[b];
  if (bucket.piece < 0 || bucket.piece > r->pieceCount) {
    StrEmpty(out);
    return 0;
  }
  // The caller may be in the middle of other records, so the position is put back once piece mode
  // is off.
  int32_t saved = r->stream->Position();
  r->pieceIndex = bucket.piece;
  r->trackedPosition = bucket.position;
  r->stream->Seek(bucket.position);
  r->pieceMode = 1;
  r->pieceStart = r->pieces[bucket.piece].position;
  r->pieceLength = r->pieces[bucket.piece].length;
  for (int32_t k = b * r->stringsPerBucket; k < n; k++) {
    EngineString skipped;
    XlsReadStringDirect(r, &skipped);
    StrRelease(&skipped);
  }
  XlsReadStringDirect(r, out);
  r->pieceMode = 0;
  r->stream->Seek(saved);
  return 1;
}
