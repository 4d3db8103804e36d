// Loading the CLX, CP lookup and reading text.
#include "worddoc/text/piece_table.h"

#include <climits>
#include <cstring>

#include "worddoc/file/doc_file.h"
#include "runtime/base/little_endian.h"
#include "runtime/base/numbers.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"

namespace {

// The byte that opens each part of the CLX and tells which kind of part follows.
enum : uint8_t {
  kClxPrc = 1,   // a grpprl of the piece modifiers
  kClxPcdt = 2,  // the piece table
};
constexpr int32_t kPcdSize = 8;
constexpr int32_t kPieceStride = 4 + kPcdSize;  // a CP and a descriptor per piece

// Unpacks one 8-byte descriptor: flags in bytes 0-1, the coded stream position in bytes 2-5, the
// modifier in bytes 6-7. The result is a new heap block that the caller must store or free; null
// means no memory.
DocPiece* ParsePcd(const uint8_t* p) {
  auto* piece = static_cast<DocPiece*>(MemAlloc(sizeof(DocPiece)));
  if (!piece) return nullptr;
  uint16_t w = LoadLe16(p);
  piece->noParagraphEnd = w & 1;
  piece->secondFlag = (w >> 1) & 1;
  piece->copied = (w >> 2) & 1;
  piece->highByte = p[1];
  piece->fc = int32_t(LoadLe32(p + 2));
  piece->prm = LoadLe16(p + 6);
  // The modifier is split both ways whatever bit 0 says, so readers pick the fields by complex.
  // For 0x0135: complex 1, shortIndex 26, shortValue 1.
  piece->complex = piece->prm & 1;
  piece->shortIndex = (piece->prm >> 1) & 0x7F;
  piece->shortValue = piece->prm >> 8;
  return piece;
}

}  // namespace

// Copies the CLX, then fills grpprls, pieceStarts and pieces from the copy. Returns 1 only when
// all of it was read. On 0 the parts already stored stay in the members; they are not released
// here.
int DocFile::LoadPieceTable() {
  int32_t fc = FibLong(kFibClx);
  int32_t lcb = FibLong(kFibClx + 4);
  const uint8_t* bytes = TableRange(fc, lcb < 0 ? 0 : lcb);
  if (!bytes || lcb <= 0) return 0;
  clx = static_cast<uint8_t*>(MemAlloc(size_t(lcb)));
  if (!clx) return 0;
  std::memcpy(clx, bytes, size_t(lcb));
  clxLength = lcb;

  // p stays one past a type byte, on the length field of the part being read.
  int32_t p = 1;
  if (clx[0] == kClxPrc) {
    while (p + 2 <= lcb) {
      // The length is signed 16-bit, so 0x8000 and above turn negative and are refused below.
      int32_t cb = int16_t(LoadLe16(clx + p));
      // A Prc that does not fit in the CLX ends the piece table.
      if (cb < 0 || cb > lcb - p - 2) return 0;
      auto* g = static_cast<DocGrpprl*>(MemAlloc(sizeof(DocGrpprl) + size_t(cb)));
      if (!g) return 0;
      g->length = cb;
      std::memcpy(g->bytes, clx + p + 2, size_t(cb));
      if (!grpprls.Append(g)) {
        MemFree(g);
        return 0;
      }
      // With p = 1 and cb = 10 the next type byte is at 13, and its length field at 14.
      int32_t typeAt = p + 2 + cb;
      if (typeAt >= lcb) return 0;
      if (clx[typeAt] == kClxPcdt) {
        p = typeAt + 1;
        break;
      }
      p = typeAt + 1;
    }
  }
  if (p + 4 > lcb) return 0;
  int32_t plcLength = int32_t(LoadLe32(clx + p));
  if (plcLength < 0 || plcLength > lcb - p - 4) return 0;
  // n pieces take 4 * (n + 1) + 8 * n = 12n + 4 bytes, and the division drops the odd 4: 40 bytes
  // give 3 pieces.
  int32_t n = plcLength / kPieceStride;
  // The n + 1 CPs and n descriptors must lie inside the CLX.
  if (int64_t(n) * kPieceStride + 4 > int64_t(lcb) - p - 4) return 0;
  // One entry more than there are pieces: pieceStarts[i + 1] is the end of piece i, for the last
  // piece too.
  pieceStarts = static_cast<int32_t*>(MemAlloc(size_t(n + 1) * 4));
  if (!pieceStarts) return 0;
  const uint8_t* cps = clx + p + 4;
  for (int32_t i = 0; i <= n; i++) {
    pieceStarts[i] = int32_t(LoadLe32(cps + 4 * i));
    // Text has no place before the first character: a walk sent to a
    // negative position would never reach a piece.
    if (pieceStarts[i] < 0) return 0;
  }
  const uint8_t* pcd = cps + 4 * (n + 1);
  if (!pieces.Resize(n)) return 0;
  for (int32_t i = 0; i < n; i++, pcd += kPcdSize) {
    DocPiece* piece = ParsePcd(pcd);
    if (!piece) return 0;
    if (!pieces.Set(i, piece)) {
      MemFree(piece);
      return 0;
    }
  }
  // Set last, once every start and descriptor is in place, because the lookups below index both
  // arrays up to this count.
  pieceCount = n;
  return 1;
}

// Finds the piece by adding up piece lengths until the sum reaches startCp. With pieces 0-10 and
// 10-25, startCp 12 gives piece 1, offset 2 and 13 characters left. A start of exactly 10 stops at
// the end of piece 0 with none left, unlike DocReadCpRange, which takes piece 1.
int DocTextCursorInit(DocFile* file, DocTextCursor* cursor, int32_t length, int32_t startCp, SepProps* owner,
                      uint8_t kind) {
  cursor->kind = kind;
  cursor->active = 1;
  cursor->length = length;
  cursor->startCp = startCp;
  cursor->owner = owner;
  int32_t i = 0;
  int64_t sum = 0;
  int32_t pieceLength = 0;
  for (; i < file->pieceCount; i++) {
    pieceLength = file->pieceStarts[i + 1] - file->pieceStarts[i];
    sum += pieceLength;
    if (sum >= startCp) break;
  }
  // A start past the text stays with the last piece, so the offset exceeds its length and
  // pieceLeft is negative. Without pieces the index is 0 and the position 0.
  if (i >= file->pieceCount) i = file->pieceCount > 0 ? file->pieceCount - 1 : 0;
  int32_t offset = int32_t(startCp - (sum - pieceLength));
  uint8_t wide = 0;
  int32_t position = 0;
  if (file->pieceCount > 0) {
    auto* piece = static_cast<DocPiece*>(file->pieces.Get(i));
    position = DocPieceStreamPosition(piece->fc, &wide);
    // A UTF-16 character takes two bytes. The sum is made in 64 bits because position plus offset
    // may pass the 32-bit range.
    position = SaturateInt32(int64_t(position) + (wide ? 2 * int64_t(offset) : offset));
  }
  cursor->position = position;
  cursor->pieceIndex = i;
  cursor->wide = wide;
  cursor->pieceLeft = pieceLength - offset;
  file->piecePosition = position;
  file->pieceIndex = i;
  file->pieceWide = wide;
  file->pieceLeft = cursor->pieceLeft;
  return 1;
}

uint16_t* DocReadText(int32_t streamPosition, int32_t count, int wide) {
  if (count < 0 || !g_DocMainStream) return nullptr;
  // A run never holds more text than the stream: a count beyond it is refused.
  int32_t streamSize = g_DocMainStream->size;
  int64_t bytes = wide ? int64_t(count) * 2 : count;
  if (bytes > int64_t(streamSize) + 2) return nullptr;
  auto* out = static_cast<uint16_t*>(MemAlloc(size_t(count + 1) * 2));
  if (!out) return nullptr;
  auto* raw = static_cast<uint8_t*>(MemAlloc(size_t(bytes) + 1));
  if (!raw) {
    MemFree(out);
    return nullptr;
  }
  std::memset(raw, 0, size_t(bytes) + 1);
  // A failed seek or a short read is not an error here: the zeros set above remain as the text.
  if (streamPosition >= 0 && g_DocMainStream->Seek(uint32_t(streamPosition))) g_DocMainStream->Read(raw, int32_t(bytes));
  if (wide)
    LoadLe16Units(out, raw, uint32_t(count));
  else
    for (int32_t i = 0; i < count; i++) out[i] = raw[i];
  out[count] = 0;
  MemFree(raw);
  return out;
}

uint16_t* DocReadCpRange(DocFile* file, int32_t cp, int32_t count, int32_t* got) {
  *got = 0;
  if (count < 0) count = 0;
  int32_t last = file->pieceCount > 0 ? file->pieceStarts[file->pieceCount] : 0;
  if (cp < 0 || cp > last) count = 0;
  if (count > last - cp) count = last - cp;
  // Every character takes at least a byte of the main stream.
  int32_t streamSize = g_DocMainStream ? g_DocMainStream->size : 0;
  if (count > streamSize) count = streamSize;
  auto* out = static_cast<uint16_t*>(MemAlloc(size_t(count + 1) * 2));
  if (!out) return nullptr;
  int32_t done = 0;
  int32_t i = 0;
  // The start counts as inside and the end as outside, so a CP on a border belongs to the later
  // piece and an empty piece holds nothing.
  auto holds = [file](int32_t k, int32_t at) {
    return k < file->pieceCount && file->pieceStarts[k] <= at && at < file->pieceStarts[k + 1];
  };
  while (done < count) {
    // The piece that holds cp + done (its start, not the end of the one
    // before); pieces in order make this the next one.
    int32_t at = cp + done;
    // Tries the current piece and the next one before searching from the first, which is needed
    // only when the start lies further on or the pieces are out of order.
    if (!holds(i, at) && !holds(i + 1, at)) {
      for (i = 0; i < file->pieceCount && !holds(i, at); i++) {
      }
    } else if (!holds(i, at)) {
      i++;
    }
    if (i >= file->pieceCount) break;
    auto* piece = static_cast<DocPiece*>(file->pieces.Get(i));
    uint8_t wide = 0;
    int32_t position = DocPieceStreamPosition(piece->fc, &wide);
    int32_t offset = at - file->pieceStarts[i];
    position += wide ? 2 * offset : offset;
    // At least 1, since the piece holds at, so each round moves on. Reading 5 characters from CP 8
    // over pieces 0-10 and 10-25 takes 2, then 3.
    int32_t n = file->pieceStarts[i + 1] - at;
    if (n > count - done) n = count - done;
    uint16_t* part = DocReadText(position, n, wide);
    // Without memory for a part, the text read so far is still returned, and got tells how much it
    // is.
    if (!part) break;
    for (int32_t k = 0; k < n; k++) out[done + k] = part[k];
    MemFree(part);
    done += n;
  }
  out[done] = 0;
  *got = done;
  return out;
}

// Adds the lengths of the stories before this one, counting a negative length as 0 and stopping at
// INT32_MAX. Lengths 100 and 20 put story 2 at CP 120.
int32_t DocStoryStart(const DocFile* file, int32_t story) {
  int64_t cp = 0;
  for (int32_t i = 0; i < story && i < kStoryCount; i++) cp += file->storyLength[i] > 0 ? file->storyLength[i] : 0;
  return cp > INT32_MAX ? INT32_MAX : int32_t(cp);
}
