// Page bodies: the '6' record and the sub-entries 3, 4, 16, 8 and 12.
#include <zlib.h>

#include <cstring>

#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/stream_io.h"

namespace {

// Parses one list sub-entry's content from its own buffer.
void ParseList(PageModelPage* page, uint8_t kind, uint8_t* content, uint32_t size) {
  MemStream ms(content, size);
  switch (kind) {
    case kSubRecords: PageRecordParser(page, &ms, size); break;
    case kSubImages: ReadBlobList(&ms, &page->images, size); break;
    case kSubPictures: ReadBlobList(&ms, &page->pictures, size); break;
    default: break;
  }
  ms.block = nullptr;  // not the stream's to free
}

// Equal sizes mean plain content, different ones compressed content. The caller moves the stream
// past the sub-entry itself, so returning early loses this list but not the ones after it.
void ReadCompressible(PageModelPage* page, EngineStream* s, const EntryHeader& h) {
  uint8_t* stored = static_cast<uint8_t*>(MemAlloc(h.storedSize));
  if (!stored) return;  // no memory: step over it
  // After a short read the rest of the block is zeros rather than leftover memory.
  std::memset(stored, 0, h.storedSize);
  s->ReadBytes(stored, h.storedSize);
  if (h.storedSize == h.length) {
    ParseList(page, h.kind, stored, h.storedSize);
  } else {
    uint32_t size = 0;
    int32_t refused = 0;
    uint8_t* inflated = PageFileInflate(stored, h.storedSize, h.length, &size, &refused);
    if (inflated) {
      ParseList(page, h.kind, inflated, size);
      MemFree(inflated);
    } else if (!refused) {
      // Did not inflate: parse it as stored.
      ParseList(page, h.kind, stored, h.storedSize);
    }  // no block for the stated length: the sub-entry is dropped
  }
  MemFree(stored);
}

void ReadPageBlob(PageModelPage* page, EngineStream* s, uint32_t stored) {
  // Expected layout: a 16-bit flag, a 4-byte record header, then the blob's payload. A zero flag
  // or a payload longer than the sub-entry leaves the page's present blob as it is.
  PayloadReader r(s, stored);
  uint16_t flag = 0;
  if (!r.U16(&flag) || flag == 0 || !r.Has(4)) return;
  uint8_t tag;
  uint32_t len;
  ReadRecordHeader(s, &tag, &len);
  // The header was read from the stream directly, so its 4 bytes are taken off here and Has(len)
  // tests what really remains.
  r.Skip(4);
  if (!r.Has(len)) return;
  ImageData* d = new ImageData;
  d->Read(s, len);
  // A page holds one blob; a later sub-entry of this kind replaces the earlier one.
  delete page->pageBlob;
  page->pageBlob = d;
}

// Writes the content of a list sub-entry.
uint32_t WriteListContent(PageModelPage* page, uint8_t kind, EngineStream* s) {
  if (kind == kSubRecords) {
    uint32_t n = 0;
    // Empty slots, which PageRecordResize can leave, are skipped just as AddRecordsSize skips
    // them.
    for (PageRecord* r : page->records)
      if (r) n += r->Write(s);
    return n;
  }
  return WriteBlobList(s, kind == kSubImages ? &page->images : &page->pictures);
}

uint32_t ListContentSize(const PageModelPage* page, uint8_t kind) {
  uint32_t n = 0;
  if (kind == kSubRecords) {
    page->AddRecordsSize(&n);
  } else if (kind == kSubImages) {
    page->AddImagesSize(&n);
  } else {
    page->AddPicturesSize(&n);
  }
  // The size methods include the entry header, which is not part of the content.
  return n - kEntryHeaderSize;
}

// Goes back to the blank header at 'at', fills it in and returns to the end of the entry. With 300
// stored bytes and a 14-byte header at 100, the stream ends at 414 and the result is 314.
uint32_t FinishEntry(EngineStream* s, uint32_t at, uint8_t kind, uint32_t stored, uint32_t length) {
  EntryHeader h;
  h.kind = kind;
  h.flag = 1;
  h.number = 0;
  h.storedSize = stored;
  h.length = length;
  s->SetPosition(at);
  WriteEntryHeader(s, &h);
  s->SetPosition(at + kEntryHeaderSize + stored);
  return kEntryHeaderSize + stored;
}

// Builds the content in memory first, because whether it is stored compressed depends on its size.
// Each path ends in FinishEntry, which also gives the byte count that PageWrite adds up.
uint32_t WriteCompressible(PageModelPage* page, uint8_t kind, EngineStream* s) {
  uint32_t at = s->Tell();
  EntryHeader blank;
  WriteEntryHeader(s, &blank);
  // The extra 1024 bytes keep the request above zero for an empty list.
  uint32_t estimate = ListContentSize(page, kind) + kCompressThreshold;
  MemStream content(nullptr, estimate);
  content.writeLittleEndian = s->writeLittleEndian;
  if (!content.block) {
    // No memory for the content block: write it straight out, plain.
    uint32_t d = WriteListContent(page, kind, s);
    return FinishEntry(s, at, kind, d, d);
  }
  WriteListContent(page, kind, &content);
  uint32_t d = content.Tell();
  // Exactly 1024 bytes stay plain; 1025 is the first size that is compressed.
  if (d > kCompressThreshold) {
    // Takes the larger of zlib's own bound and d plus a thousandth plus 12, which for 5000 bytes
    // is 5017. The sum is made in 64 bits and capped to what a 32-bit size can hold.
    uint64_t cap64 = uint64_t(d) + d / 1000 + 12;
    uint64_t bound = compressBound(d);
    if (bound > cap64) cap64 = bound;
    uint32_t cap = cap64 > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(cap64);
    uint8_t* packed = static_cast<uint8_t*>(MemAlloc(cap));
    uint32_t packedSize = 0;
    if (packed && PageFileCompress(content.block, d, packed, cap, &packedSize)) {
      s->WriteBytes(packed, packedSize);
      MemFree(packed);
      // Equal sizes would read as plain: state a length the reader will
      // see differ and inflate.
      return FinishEntry(s, at, kind, packedSize, packedSize == d ? d + 32 : d);
    }
    MemFree(packed);
  }
  s->WriteBytes(content.block, d);
  return FinishEntry(s, at, kind, d, d);
}

}  // namespace

// 'count' is the number of body bytes consumed, and stream positions are derived from it and
// 'start'. The body may thus begin anywhere in the stream, and on return the stream stands at its
// end even if the walk stopped early.
uint32_t PageRead(PageModelPage* page, EngineStream* s, uint32_t length) {
  uint32_t start = s->Tell();
  uint64_t count = 0;
  if (length >= 4) {
    count = page->header.Read(s);
    if (count > length) {
      // The header's payload runs past the body: nothing more to read.
      s->SetPosition(start + length);
      return length;
    }
  }
  s->SetPosition(start + uint32_t(count));
  while (count + kEntryHeaderSize <= length) {
    EntryHeader h;
    ReadEntryHeader(s, &h);
    count += kEntryHeaderSize;
    // A sub-entry of length 0 is a bare header, and the next header is expected right behind it.
    if (h.length == 0) continue;
    if (h.storedSize > length - count) break;  // cut off by the body's end
    uint32_t at = start + uint32_t(count);
    switch (h.kind) {
      case kSubRecords:
      case kSubImages:
      case kSubPictures:
        ReadCompressible(page, s, h);
        break;
      case kSubPageBlob:
        ReadPageBlob(page, s, h.storedSize);
        break;
      case kSubBlobs:
        ReadBlobList(s, &page->blobs, h.storedSize);
        break;
      default:
        break;
    }
    count += h.storedSize;
    // Set from the stated size, so a parser that read too little or too much, or a kind skipped by
    // the switch, does not shift the next header.
    s->SetPosition(at + h.storedSize);
  }
  s->SetPosition(start + length);
  return uint32_t(count < length ? count : length);
}

// The returned size has to match the bytes written exactly: SaveDocument stores it in the entry
// header and seeks by it to place the next entry.
uint32_t PageWrite(PageModelPage* page, EngineStream* s) {
  uint32_t total = page->header.Write(s);
  total += WriteCompressible(page, kSubRecords, s);
  total += WriteCompressible(page, kSubImages, s);
  total += WriteCompressible(page, kSubPictures, s);

  uint32_t at = s->Tell();
  EntryHeader blank;
  WriteEntryHeader(s, &blank);
  StreamWriteU16(s, page->pageBlob ? 1 : 0);
  uint32_t n = 2;
  if (page->pageBlob) n += page->pageBlob->Write(s);
  total += FinishEntry(s, at, kSubPageBlob, n, n);

  at = s->Tell();
  WriteEntryHeader(s, &blank);
  n = WriteBlobList(s, &page->blobs);
  total += FinishEntry(s, at, kSubBlobs, n, n);
  return total;
}
