/*
 * Opens a .ppt compound file and runs the read chain that fills one context. The constructor
 * attaches the document stream or sets a status; PptLoadDocument then indexes the records, goes
 * from the current user to the current edit, builds the persist table and finds the document
 * container through it, before the lists, styles and pictures are read. The steps share one stream
 * and its position, and later ones rely on fields that earlier ones set, so their order matters.
 * The context owns its lists, tables and file until its destructor releases them.
 */
#include "slides/ppt/reader_context.h"

#include <cstring>

#include "runtime/io/compound_file.h"
#include "runtime/io/file_handle.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"
#include "slides/ppt/header_footer.h"
#include "slides/ppt/master_styles.h"
#include "slides/ppt/ppt_picture_store.h"
#include "slides/ppt/shape_clusters.h"
#include "slides/ppt/slide_list.h"

namespace {

// 0x40000 is 262,144 bytes; a file below that size is read into memory whole.
constexpr int32_t kWholeFileLimit = 0x40000;
constexpr uint32_t kCurrentUserSize = 20;
constexpr uint32_t kCurrentUserToken = 0xE391C05F;
constexpr uint32_t kEncryptedToken = 0xF3D1C4DF;
constexpr uint16_t kMaxUserNameLength = 255;
// A run word holds the first id in its low 20 bits and the count in the upper 12: 0x00300005
// announces 3 offsets, for ids 5, 6 and 7.
constexpr uint32_t kPersistIdMask = 0xFFFFF;
constexpr int32_t kPersistCountShift = 20;
constexpr int32_t kMapInitialPairs = 16;
constexpr int32_t kMapGrowthPairs = 16;

PptClock g_clock = nullptr;

void StepProgress() {
  LoadProgressStep();
  SchedulerYield(&g_Scheduler);
}

}  // namespace

void PptSetClock(PptClock clock) { g_clock = clock; }
PptClock PptGetClock() { return g_clock ? g_clock : EngineSystemTime; }

// ---- slide entries ----

PptSlideEntry::PptSlideEntry() = default;

PptSlideEntry::~PptSlideEntry() {
  MemFree(rules);
  if (headerFooter) PptHeaderFooterDestroy(headerFooter);
}

// On success the list owns the entry; on false the list is unchanged and the entry is still the
// caller's. The step must be at least 1, or a full list gets no room for the new pointer.
bool PptEntryList::Append(PptSlideEntry* e, int32_t step) {
  if (count == capacity) {
    auto* grown = static_cast<PptSlideEntry**>(MemRealloc(items, sizeof(PptSlideEntry*) * size_t(capacity + step)));
    if (!grown) return false;
    items = grown;
    capacity += step;
  }
  items[count++] = e;
  return true;
}

// When the smaller block cannot be had, the old one stays with its capacity. An empty list is left
// alone, so no block of zero bytes is asked for.
void PptEntryList::Trim() {
  if (count == capacity || count == 0) return;
  auto* trimmed = static_cast<PptSlideEntry**>(MemRealloc(items, sizeof(PptSlideEntry*) * size_t(count)));
  if (trimmed) {
    items = trimmed;
    capacity = count;
  }
}

void PptEntryList::Clear() {
  for (int32_t i = 0; i < count; i++) delete items[i];
  MemFree(items);
  items = nullptr;
  count = capacity = 0;
}

// ---- opening ----

PptReaderContext::PptReaderContext(const char* path) {
  // The containers are set up before the first return, so the destructor can free them however the
  // opening ends.
  PptPropertySetInit(&props, true);
  PptPropertySetReset(&props);
  PptRecordIndexInit(&top);
  PptRecordIndexInit(&docChildren);
  PptRecordIndexInit(&shapeChildren);
  PptRecordIndexInit(&ppt9);
  SortedPairMapInit(&drawings, kMapInitialPairs, kMapGrowthPairs);
  styleTable.Init();
  StrFromCString(&fileName, path ? path : "");
  if (path && std::strcmp(path, kPptxMarkerPath) == 0) return;

  void* block = MemAlloc(sizeof(CompoundFile));
  if (!block) return;
  file = new (block) CompoundFile{};
  file->Init();
  // An image in memory takes precedence over the path.
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data) {
    file->OpenMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size));
  } else {
    FileHandle handle;
    handle.Init();
    EngineString p;
    StrFromCString(&p, path ? path : "");
    bool opened = false;
    if (handle.Open(p, "rb")) {
      const int32_t size = handle.Size();
      if (size > 0 && size < kWholeFileLimit) {
        wholeFile = static_cast<uint8_t*>(MemAlloc(size_t(size)));
        if (wholeFile && handle.Rewind() && handle.Read(wholeFile, size) == size) {
          file->OpenMemory(wholeFile, size);
          opened = true;
        } else {
          // After a short read the file is opened by its path below, as an empty or large one is.
          MemFree(wholeFile);
          wholeFile = nullptr;
        }
      }
    }
    handle.Destroy();
    if (!opened) {
      EngineString name;
      StrFromCString(&name, path ? path : "");
      file->OpenFile(name);
    }
  }
  if (file->error) return;
  // The presence of this stream is enough to mark the deck as encrypted. The document stream then
  // stays unattached, and PptLoadDocument stops at its first test.
  if (file->OpenStream("EncryptedSummary")) {
    status = kPptStatusEncrypted;
    return;
  }
  // Not finding that stream is the normal case, so an error from the lookup is dropped before the
  // next one.
  file->TakeError();
  CompoundStream* s = file->OpenStream("PowerPoint Document");
  if (s) doc.Attach(s);
  file->TakeError();
}

PptReaderContext::~PptReaderContext() {
  PptPropertySetFree(&props);
  PptRecordIndexFreeBlocks(&top);
  PptRecordIndexFreeBlocks(&docChildren);
  PptRecordIndexFreeBlocks(&shapeChildren);
  PptRecordIndexFreeBlocks(&ppt9);
  SortedPairMapFree(&drawings);
  masters.Clear();
  slides.Clear();
  MemFree(persist);
  MemFree(pictures);
  delete styles;
  for (int32_t i = 0; i < fontCount; i++) StrRelease(&fonts[i].name);
  MemFree(fonts);
  MemFree(clusters);
  PptPlaceholderSetsFree(this);
  styleTable.Destroy();
  StrRelease(&fileName);
  // The file was constructed in a MemAlloc block, hence Destroy and MemFree in place of delete. It
  // goes before wholeFile, the buffer it may have been opened over.
  if (file) {
    file->Destroy();
    MemFree(file);
  }
  MemFree(wholeFile);
}

uint32_t PptReaderContext::PersistOffset(uint32_t id) const {
  // 0 covers id 0, an id beyond the table, one that no directory lists and an offset at or past
  // the stream's end. Before PptLoadDocument sets streamSize, the answer is 0 for every id.
  if (id == 0 || id >= persistCount || !persist) return 0;
  const uint32_t offset = persist[id];
  return offset < streamSize ? offset : 0;
}

// ---- the read chain ----

bool PptReadCurrentUser(PptReaderContext* ctx) {
  CompoundStream* cu = ctx->file ? ctx->file->OpenStream("Current User") : nullptr;
  if (!cu) {
    if (ctx->file) ctx->file->TakeError();
    return false;
  }
  PptStream s;
  s.Attach(cu);
  PptRecordHeader h;
  const bool headed = PptReadRecordHeader(&s, &h);
  const uint32_t size = s.U32();
  const uint32_t token = s.U32();
  const uint32_t editOffset = s.U32();
  const uint16_t nameLength = s.U16();
  s.U16();  // file version
  s.U8();   // major
  s.U8();   // minor
  const bool failed = s.error;
  // This comes before the failure and format tests, so that an encrypted deck gets its own status
  // even when the fields after the token cannot be read.
  if (token == kEncryptedToken) {
    ctx->status = kPptStatusEncrypted;
    return false;
  }
  // The atom's size and token mark the 97-2003 format; a stream too short
  // for the atom that holds another record (the earlier formats keep a
  // user name there) is of another version too. A stream that cannot be
  // read at all is damage, which the caller reports as such.
  const bool otherFormat = failed ? headed && h.type != kRtCurrentUserAtom
                                  : size != kCurrentUserSize || token != kCurrentUserToken;
  if (otherFormat) ctx->status = kPptStatusUnsupportedVersion;
  // A cut-off atom or an overlong name returns false with the status unchanged, which sets damage
  // apart from another format.
  if (otherFormat || failed || nameLength > kMaxUserNameLength) return false;
  ctx->currentEditOffset = editOffset;
  // The user edit atom at the current edit's offset.
  PptStream* d = &ctx->doc;
  if (editOffset >= ctx->streamSize || !d->Seek(editOffset)) return false;
  PptRecordHeader e;
  PptReadRecordHeader(d, &e);
  ctx->lastSlideIdRef = d->U32();
  ctx->editVersion = d->U32();
  ctx->previousEdit = d->U32();
  ctx->persistDirOffset = d->U32();
  ctx->docPersistRef = d->U32();
  ctx->persistSeed = d->U32();
  ctx->lastView = d->U16();
  if (d->TakeError()) return false;
  return true;
}

namespace {

// One pass over every persist directory in file order, so that a later
// directory's offset replaces an earlier one's. Without a table it finds
// the largest id listed (-1 when none is); with one it stores the offsets.
bool WalkPersistDirectories(PptReaderContext* ctx, int64_t* largest) {
  PptStream* s = &ctx->doc;
  for (PptRecordHeader* h = PptRecordIndexFind(&ctx->top, kRtPersistDirectoryAtom, kFindFromFirst); h;
       h = PptRecordIndexFind(&ctx->top, kRtPersistDirectoryAtom, kFindAfterCursor)) {
    const uint32_t end = h->End() > ctx->streamSize ? ctx->streamSize : h->End();
    s->Seek(h->Body());
    while (!s->error && s->Tell() + 4 <= end) {
      SchedulerYield(&g_Scheduler);
      const uint32_t run = s->U32();
      uint32_t id = run & kPersistIdMask;
      const uint32_t n = run >> kPersistCountShift;
      // The measuring pass: the run 0x00300005 raises the largest id to 5 + 3 - 1 = 7, which makes
      // a table of 8 entries. A run with count 0 lists no id.
      if (!ctx->persist) {
        if (n > 0 && int64_t(id) + n - 1 > *largest) *largest = int64_t(id) + n - 1;
        if (!s->Skip(int64_t(n) * 4)) return false;
        continue;
      }
      // The store has no index test of its own: it relies on the first pass having gone over the
      // same runs to size the table. A change to how one pass reads them must be made in both.
      for (uint32_t k = 0; k < n; k++, id++) {
        SchedulerYield(&g_Scheduler);
        const uint32_t offset = s->U32();
        // An offset equal to the stream size is let through here; PersistOffset answers 0 for it.
        if (s->error || offset > ctx->streamSize) return false;
        ctx->persist[id] = offset;
      }
    }
    if (s->TakeError()) return false;
  }
  return true;
}

}  // namespace

bool PptReadPersistDirectory(PptReaderContext* ctx) {
  // The table reaches the largest id the directories list: decks are
  // written whose edit states a smaller seed. Every offset takes four bytes
  // of the stream, so a table the stream cannot back is refused rather
  // than allocated.
  MemFree(ctx->persist);
  // The null pointer is what selects the measuring pass, so it must be in place before the first
  // walk, also when a table is read again.
  ctx->persist = nullptr;
  ctx->persistCount = 0;
  int64_t largest = -1;
  if (!WalkPersistDirectories(ctx, &largest)) return false;
  const uint64_t entries = uint64_t(largest < 0 ? 0 : largest) + 1;
  // A stream of 4000 bytes allows at most 1001 entries, the extra one being for id 0.
  if (entries > ctx->streamSize / 4 + 1) return false;
  ctx->persist = static_cast<uint32_t*>(MemAlloc(size_t(entries) * sizeof(uint32_t)));
  if (!ctx->persist) return false;
  // An id that no directory lists keeps offset 0.
  std::memset(ctx->persist, 0, size_t(entries) * sizeof(uint32_t));
  ctx->persistCount = uint32_t(entries);
  return WalkPersistDirectories(ctx, &largest);
}

bool PptReadDocumentHeader(PptReaderContext* ctx, PptRecordHeader* out) {
  PptStream* s = &ctx->doc;
  const uint32_t back = s->Tell();
  if (!s->Seek(ctx->documentOffset) || !PptReadRecordHeader(s, out) || out->type != kRtDocument) {
    // On failure the caller gets its old position back with no error pending; on success the
    // stream stays just behind the header.
    s->TakeError();
    s->Seek(back);
    return false;
  }
  return true;
}

bool PptReadDocumentAtom(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  if (ctx->docPersistRef >= ctx->persistCount) return false;
  const uint32_t offset = ctx->persist[ctx->docPersistRef];
  // An unlisted id gives offset 0, which passes this test; the type check below then decides
  // whether a document container is there.
  if (offset >= ctx->streamSize) return false;
  ctx->documentOffset = offset;
  s->Seek(offset);
  PptRecordHeader h;
  if (!PptReadRecordHeader(s, &h) || !h.IsContainer() || h.type != kRtDocument) return false;
  ctx->docHeader = h;
  ctx->docFound = true;
  s->Seek(offset);
  PptRecordIndexBuild(&ctx->docChildren, s, false, 0);
  // The index build may leave the stream elsewhere. The document atom has to be the container's
  // first child; it is not searched for further on.
  s->Seek(h.Body());
  PptRecordHeader a;
  if (!PptReadRecordHeader(s, &a) || a.type != kRtDocumentAtom) return false;
  ctx->slideWidth = s->I32();
  ctx->slideHeight = s->I32();
  ctx->notesWidth = s->I32();
  ctx->notesHeight = s->I32();
  s->U32();
  s->U32();
  s->U32();
  s->U32();  // two zoom ratios
  ctx->notesMasterRef = s->U32();
  ctx->handoutMasterRef = s->U32();
  ctx->firstSlideNumber = s->U16();
  ctx->slideSizeType = s->U16();
  ctx->saveWithFonts = s->U8();
  ctx->omitTitlePlace = s->U8();
  ctx->rightToLeft = s->U8();
  ctx->showComments = s->U8();
  return !s->TakeError();
}

bool PptLoadDocument(PptReaderContext* ctx) {
  PptStream* s = &ctx->doc;
  if (!s->Valid()) return false;
  // The steps below check their offsets against this size, so it is set first.
  ctx->streamSize = s->size;
  s->Seek(0);
  PptRecordIndexBuild(&ctx->top, s, false, ctx->streamSize);
  StepProgress();
  // The current edit names the document's persist id, the persist table turns that id into an
  // offset, and the document atom is read there; none of these three can move ahead of the one
  // before it.
  if (!PptReadCurrentUser(ctx)) return false;
  StepProgress();
  if (!PptReadPersistDirectory(ctx)) return false;
  StepProgress();
  if (!PptReadDocumentAtom(ctx)) return false;
  StepProgress();
  if (!PptReadSlideList(ctx)) return false;
  StepProgress();
  if (!PptReadSlideEntries(ctx)) return false;
  StepProgress();
  if (!PptReadEnvironment(ctx)) return false;
  StepProgress();
  if (!PptReadMasterStyles(ctx)) return false;
  StepProgress();
  if (!PptReadDrawingGroup(ctx)) return false;
  StepProgress();
  // Pictures do not decide the load: the chain succeeds whatever this step finds.
  PptReadPictureStore(ctx);
  StepProgress();
  return true;
}
