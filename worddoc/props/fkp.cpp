// Bin tables and FKP lookups.
#include "worddoc/props/fkp.h"

#include <cstring>

#include "worddoc/file/doc_file.h"
#include "worddoc/text/piece_table.h"
#include "runtime/base/little_endian.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kRunCountByte = kFkpPageSize - 1;
constexpr int32_t kChpxEntry = 1;   // an offset byte per run
constexpr int32_t kPapxEntry = 13;  // an offset byte and the paragraph height
constexpr int32_t kPageShift = 9;

int LoadBinTable(DocFile* file, int32_t fibOffset, DocBinTable* bins) {
  int32_t fc = file->FibLong(fibOffset);
  int32_t lcb = file->FibLong(fibOffset + 4);
  if (lcb <= 0) return 0;
  const uint8_t* bytes = file->TableRange(fc, lcb);
  if (!bytes) return 0;
  int32_t words = lcb / 4;
  bins->words = static_cast<int32_t*>(MemAlloc(size_t(words > 0 ? words : 1) * 4));
  if (!bins->words) return 0;
  for (int32_t i = 0; i < words; i++) bins->words[i] = int32_t(LoadLe32(bytes + 4 * i));
  bins->wordCount = words;
  bins->boundaries = lcb / 8 + 1;
  // The page numbers follow the boundaries: both must lie in the copy.
  if (2 * bins->boundaries - 1 > words) bins->boundaries = (words + 1) / 2;
  return 1;
}

// Reads bin i's page into buffer; 0 when the page is not in the stream.
int ReadBinPage(const DocBinTable& bins, int32_t i, uint8_t* buffer) {
  int32_t pageIndex = bins.boundaries + i;
  if (pageIndex >= bins.wordCount || !g_DocMainStream) return 0;
  uint32_t page = uint32_t(bins.words[pageIndex]);
  if (page >= (uint32_t(1) << (31 - kPageShift))) return 0;
  if (!g_DocMainStream->Seek(page << kPageShift)) return 0;
  return g_DocMainStream->Read(buffer, kFkpPageSize) == kFkpPageSize;
}

// The run j of the page that holds fc, or -1.
int32_t FindRun(const uint8_t* page, int32_t entrySize, int32_t fc) {
  int32_t runs = FkpRunCount(page, entrySize);
  for (int32_t j = 0; j < runs; j++) {
    int32_t from = int32_t(LoadLe32(page + 4 * j));
    int32_t to = int32_t(LoadLe32(page + 4 * (j + 1)));
    if (from <= fc && fc < to) return j;
  }
  return -1;
}

uint8_t* ReadBuffer(uint8_t** slot) {
  if (!*slot) *slot = static_cast<uint8_t*>(MemAlloc(kFkpPageSize));
  return *slot;
}

}  // namespace

int DocFile::LoadChpxBinTable() { return LoadBinTable(this, kFibChpxBins, &chpxBins); }
int DocFile::LoadPapxBinTable() { return LoadBinTable(this, kFibPapxBins, &papxBins); }

int32_t FkpRunCount(const uint8_t* page, int32_t entrySize) {
  int32_t runs = page[kRunCountByte];
  // crun + 1 positions and crun entries must fit before the count byte.
  int32_t most = (kRunCountByte - 4) / (4 + entrySize);
  return runs < most ? runs : most;
}

int32_t FkpChpxBytes(const uint8_t* page, int32_t run, const uint8_t** bytes) {
  int32_t runs = FkpRunCount(page, kChpxEntry);
  if (run < 0 || run >= runs) return 0;
  int32_t at = 2 * page[4 * (runs + 1) + run];
  if (at == 0 || at >= kRunCountByte) return 0;
  int32_t cb = page[at];
  if (cb > kRunCountByte - at - 1) cb = kRunCountByte - at - 1;
  *bytes = page + at + 1;
  return cb;
}

int32_t FkpPapxBytes(const uint8_t* page, int32_t run, const uint8_t** bytes) {
  int32_t runs = FkpRunCount(page, kPapxEntry);
  if (run < 0 || run >= runs) return 0;
  int32_t at = 2 * page[4 * (runs + 1) + kPapxEntry * run];
  if (at >= kRunCountByte) return 0;
  int32_t length = 2 * page[at];
  int32_t start = at + 1;
  if (length == 0 && at + 1 < kRunCountByte) {
    length = 2 * page[at + 1];
    start = at + 2;
  }
  if (length > kRunCountByte - start) length = kRunCountByte - start;
  if (length < 0) length = 0;
  *bytes = page + start;
  return length;
}

int32_t DocFindChpxRun(DocFile* file, int32_t fc) {
  uint8_t* buffer = ReadBuffer(&file->chpxRead);
  if (!buffer) return -1;
  const DocBinTable& bins = file->chpxBins;
  for (int32_t i = 0; i + 1 < bins.boundaries; i++) {
    if (!(bins.words[i] <= fc && fc < bins.words[i + 1])) continue;
    if (!ReadBinPage(bins, i, buffer)) continue;
    int32_t j = FindRun(buffer, kChpxEntry, fc);
    if (j < 0) continue;
    std::memcpy(file->chpxPage, buffer, kFkpPageSize);
    file->chpxRunIndex = j;
    return int32_t(LoadLe32(buffer + 4 * (j + 1)));
  }
  return -1;
}

int32_t DocFindPapxRun(DocFile* file, int32_t fc, int32_t pieceIndex) {
  file->papxPiece = 0;
  uint8_t* buffer = ReadBuffer(&file->papxRead);
  if (!buffer) return -1;
  const DocBinTable& bins = file->papxBins;
  if (bins.boundaries > 0 && fc >= bins.words[bins.boundaries - 1] && pieceIndex + 1 < file->pieceCount) {
    auto* next = static_cast<DocPiece*>(file->pieces.Get(pieceIndex + 1));
    fc = DocPieceStreamPosition(next->fc, nullptr);
  }
  // Both ends of a bin are tried, so a boundary also looks in the earlier
  // bin; only a run that holds fc counts, which puts it in the later one.
  for (int32_t i = 0; i + 1 < bins.boundaries; i++) {
    if (!(bins.words[i] <= fc && fc <= bins.words[i + 1])) continue;
    if (!ReadBinPage(bins, i, buffer)) continue;
    int32_t j = FindRun(buffer, kPapxEntry, fc);
    if (j < 0) continue;
    std::memcpy(file->papxPage, buffer, kFkpPageSize);
    file->papxRunIndex = j;
    return int32_t(LoadLe32(buffer + 4 * (j + 1)));
  }
  return -1;
}

namespace {

// Where piece i's text lies in the stream: [from, to).
bool PieceStreamRange(const DocFile* file, int32_t i, int64_t* from, int64_t* to) {
  if (i < 0 || i >= file->pieceCount) return false;
  auto* piece = static_cast<const DocPiece*>(file->pieces.Get(i));
  if (!piece) return false;
  uint8_t wide = 0;
  *from = DocPieceStreamPosition(piece->fc, &wide);
  const int64_t chars = int64_t(file->pieceStarts[i + 1]) - file->pieceStarts[i];
  *to = *from + (chars > 0 ? chars : 0) * (wide ? 2 : 1);
  return true;
}

// The later piece (plus one) whose start lies in a run that ends inside it,
// searched from piece after on; 0 when none does.
int32_t MarkPiece(DocFile* file, int32_t after) {
  for (int32_t i = after + 1; i < file->pieceCount; i++) {
    int64_t from = 0, to = 0;
    if (!PieceStreamRange(file, i, &from, &to) || to <= from) continue;
    // A start at or past the last bin boundary is looked up in the piece
    // after it, whose run says nothing about this one.
    const DocBinTable& bins = file->papxBins;
    if (bins.boundaries > 0 && from >= bins.words[bins.boundaries - 1]) continue;
    int32_t end = DocFindPapxRun(file, int32_t(from), i);
    if (end > from && end <= to) return i + 1;
  }
  return 0;
}

}  // namespace

int32_t DocFindParagraphRun(DocFile* file, int32_t fc, int32_t pieceIndex) {
  int32_t end = DocFindPapxRun(file, fc, pieceIndex);
  int64_t from = 0, to = 0;
  if (end < 0 || !PieceStreamRange(file, pieceIndex, &from, &to) || end <= to || fc < from || fc >= to) return end;
  const DocBinTable& bins = file->papxBins;
  if (bins.boundaries > 0 && fc >= bins.words[bins.boundaries - 1]) return end;  // looked up in the next piece
  // The pieces an earlier search passed hold no mark: each paragraph's
  // pieces are searched once, however many runs ask.
  int32_t mark;
  if (file->markScanFrom > 0 && pieceIndex + 1 >= file->markScanFrom &&
      (file->markScanPiece == 0 || pieceIndex + 1 < file->markScanPiece)) {
    mark = file->markScanPiece;
  } else {
    mark = MarkPiece(file, pieceIndex);
    file->markScanFrom = pieceIndex + 1;
    file->markScanPiece = mark;
  }
  if (mark == 0 || !PieceStreamRange(file, mark - 1, &from, &to) || DocFindPapxRun(file, int32_t(from), mark - 1) < 0) {
    DocFindPapxRun(file, fc, pieceIndex);
    return end;
  }
  file->papxPiece = mark;
  return end;
}
