// Opening a .doc: the FIB, the table stream and the order of the loaders.
#include "worddoc/file/doc_file.h"

#include <cstring>
#include <new>

#include "worddoc/draw/doc_drawing.h"
#include "worddoc/list/doc_lists.h"
#include "worddoc/props/current_props.h"
#include "worddoc/style/doc_styles.h"
#include "richtext/engine/doc_engine.h"
#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

// Sets up, fills and tears down the record of one binary document. DocFileInit has to run first,
// then the storage is set, then Open copies the FIB and the whole table stream into memory and
// runs a fixed sequence of loaders over the file object. A failed open leaves whatever was loaded
// in place for DocFileDestroy to free. The two stream globals are shared by the whole program, so
// each Open repoints them to its own document.
CompoundStream* g_DocMainStream = nullptr;
CompoundStream* g_DocDataStream = nullptr;

namespace {

void SetOpenStatus(DocFile* file, int32_t code) {
  file->status = code;
  g_EngineStatus = code;
  if (g_DocEngine) g_DocEngine->statusCode = code;
}

void FreeWords(DocWordArray* a) {
  MemFree(a->words);
  a->words = nullptr;
  a->count = 0;
}

void DestroyList(OwningPtrArray* list) {
  list->Clear();
  list->Destroy();
}

}  // namespace

// The zero fill wipes storage and converter too, so SetStorage and SetConverter must be called
// after this. It also overwrites the list objects, which is why each is constructed again in place
// before Init.
void DocFileInit(DocFile* file) {
  std::memset(static_cast<void*>(file), 0, sizeof(DocFile));
  OwningPtrArray* lists[] = {&file->fonts,          &file->styles,        &file->pieces,
                             &file->sectionProps,   &file->listDefs,      &file->listLevels,
                             &file->listOverrides,  &file->blips,         &file->shapes,
                             &file->grpprls,        &file->mainTextBoxes, &file->headerTextBoxes,
                             &file->converterList};
  for (OwningPtrArray* list : lists) {
    new (list) OwningPtrArray();
    list->Init();
  }
  // Zero is a usable index here, so -1 marks "none yet".
  file->footnoteRefStyle = -1;
  file->currentSection = -1;
  file->paraStyleNumber = 1;
  file->fontDescription = static_cast<uint8_t*>(MemAlloc(kFontDescriptionSize));
  if (file->fontDescription) std::memset(file->fontDescription, 0, kFontDescriptionSize);
  file->noTableLineHeightAdjust = 1;
  file->noHtmlParaAutoSpacing = 0;
  file->noSbcsDbcsBalance = 0;
  // Each document starts from fresh current-property records: nothing of
  // the previous file (the old-indent flag included) carries over.
  DocCurrentPropsReset();
}

void DocFileDestroy(DocFile* file) {
  DocCurrentPropsRelease();
  DocWordArray* words[] = {&file->footnoteRefs, &file->footnoteTexts,   &file->endnoteRefs,
                           &file->endnoteTexts, &file->annotationTexts, &file->annotationRefs};
  for (DocWordArray* w : words) FreeWords(w);
  MemFree(file->sectionValues);
  MemFree(file->sectionValues2);
  DestroyList(&file->fonts);
  DestroyList(&file->sectionProps);
  DocStylesClear(file);
  DestroyList(&file->styles);
  DestroyList(&file->converterList);
  // The shapes own children of their own, so they are released through DocShapesClear before the
  // list that holds them is destroyed.
  DocShapesClear(&file->shapes);
  DestroyList(&file->shapes);
  DestroyList(&file->grpprls);
  DestroyList(&file->pieces);
  DestroyList(&file->mainTextBoxes);
  DestroyList(&file->headerTextBoxes);
  DocListsClear(file);
  DestroyList(&file->listDefs);
  DestroyList(&file->listLevels);
  DestroyList(&file->listOverrides);
  MemFree(file->chpxBins.words);
  MemFree(file->papxBins.words);
  MemFree(file->clx);
  MemFree(file->dop);
  MemFree(file->pieceStarts);
  MemFree(file->sectionStarts);
  MemFree(file->table);
  MemFree(file->fontDescription);
  DestroyList(&file->blips);
  MemFree(file->papxRead);
  MemFree(file->chpxRead);
  // The globals are dropped only when they belong to this file's storage, so another document
  // opened since keeps its streams. The test reads the stream's container, so the storage must
  // still be alive at this point.
  if (g_DocMainStream && file->storage && g_DocMainStream->container == file->storage) g_DocMainStream = nullptr;
  if (g_DocDataStream && file->storage && g_DocDataStream->container == file->storage) g_DocDataStream = nullptr;
  std::memset(static_cast<void*>(file), 0, sizeof(DocFile));
}

// Neither reader checks its offset: in the 898-byte copy a word may start at 896 at most, a long
// at 894.
int32_t DocFile::FibWord(int32_t offset) const { return LoadLe16(fib + offset); }
int32_t DocFile::FibLong(int32_t offset) const { return int32_t(LoadLe32(fib + offset)); }

// Subtracting instead of adding fc and lcb avoids overflow on values from the file. With
// tableLength 1000 and fc 900, lcb 100 passes and 101 gives null. An empty range is not null, even
// at the very end.
const uint8_t* DocFile::TableRange(int32_t fc, int32_t lcb) const {
  if (!table || fc < 0 || lcb < 0 || fc > tableLength || lcb > tableLength - fc) return nullptr;
  return table + fc;
}

// Must stay in step with kLoaders in Open, which uses one index for both.
const char* const kDocLoaderNames[] = {
    "notes", "annotations", "sections", "chpx bins", "papx bins", "fonts",
    "styles", "pieces", "drawing group", "text boxes", "lists", "dop",
};

int DocFile::Open() {
  failedLoader = nullptr;
  listsDropped = 0;
  g_DocMainStream = nullptr;
  g_DocDataStream = nullptr;
  CompoundStream* main = storage ? storage->OpenStream("WordDocument") : nullptr;
  if (!main) {
    SetOpenStatus(this, kDocStatusNoMainStream);
    return 0;
  }
  g_DocMainStream = main;
  main->Seek(0);
  // A main stream shorter than the FIB copy leaves the rest zero (absent tables).
  std::memset(fib, 0, sizeof fib);
  main->Read(fib, kFibCopyLength);
  version = uint16_t(FibWord(kFibVersion));
  uint16_t flags = uint16_t(FibWord(kFibFlags));
  if (flags & kFibFlagEncrypted) {
    SetOpenStatus(this, kDocStatusEncrypted);
    return 0;
  }
  tableStream = storage->OpenStream((flags & kFibFlagTable1) ? "1Table" : "0Table");
  if (!tableStream) {
    SetOpenStatus(this, kDocStatusNoTableStream);
    return 0;
  }
  // A document without this stream still opens; the global is then null.
  g_DocDataStream = storage->OpenStream("Data");
  storage->TakeError();
  // The directory's size is the file's word: the copy holds no more than the
  // stream's sectors do.
  tableLength = tableStream->size < 0 ? 0 : tableStream->size;
  int32_t stored = tableStream->TotalLength();
  if (stored >= 0 && tableLength > stored) tableLength = stored;
  // The extra byte keeps the request above zero for an empty stream.
  table = static_cast<uint8_t*>(MemAlloc(size_t(tableLength) + 1));
  if (!table) {
    SetOpenStatus(this, kDocStatusNoMemory);
    return 0;
  }
  tableStream->Seek(0);
  int32_t got = tableStream->Read(table, tableLength);
  // A failed read counts as zero bytes. If 600 of 1000 arrive, the last 400 are cleared, so
  // loaders never see uninitialised memory.
  if (got < tableLength) std::memset(table + (got < 0 ? 0 : got), 0, size_t(tableLength - (got < 0 ? 0 : got)));
  for (int32_t i = 0; i < kStoryCount; i++) storyLength[i] = FibLong(kFibStoryLengths + 4 * i);

  using Loader = int (DocFile::*)();
  static constexpr Loader kLoaders[] = {
      &DocFile::LoadNoteTables,    &DocFile::LoadAnnotationTables, &DocFile::LoadSections,
      &DocFile::LoadChpxBinTable,  &DocFile::LoadPapxBinTable,     &DocFile::LoadFonts,
      &DocFile::LoadStyles,        &DocFile::LoadPieceTable,       &DocFile::LoadDrawingGroup,
      &DocFile::LoadTextBoxTables, &DocFile::LoadLists,            &DocFile::LoadDop,
  };
  for (int32_t i = 0; i < int32_t(sizeof kLoaders / sizeof kLoaders[0]); i++) {
    if (!(this->*kLoaders[i])()) {
      // Damaged list tables cost the labels, not the text.
      if (kLoaders[i] == &DocFile::LoadLists) {
        DocListsClear(this);
        listsDropped = 1;
        continue;
      }
      failedLoader = kDocLoaderNames[i];
      // This code has the same value, -4, as a missing main stream; failedLoader, null in that
      // case, tells them apart.
      SetOpenStatus(this, kDocStatusDamaged);
      return 0;
    }
  }
  return 1;
}
