// The document entry and the writing of whole page files.
#include <cstring>

#include "pagemodel/file/page_file.h"
#include "pagemodel/stream/stream_io.h"

const char kPageFileHeaderText[] = "KRX-Tarnwick-1.0";

namespace {

// An empty list is still written as one bare 4-byte record header, hence the 4. 'each' is the full
// size of one record with its header: 3 text styles take 3 * 78 = 234 bytes.
template <class T>
uint32_t ListOr4(const PmArray<T>& list, uint32_t each) {
  return list.Empty() ? 4 : each * list.Count();
}

void EmptyRecord(EngineStream* s, uint8_t tag) { WriteRecordHeader(s, tag, 0); }

}  // namespace

// Mirrors WriteDocumentEntryContent list by list, including the 4 bytes for each empty one. A
// record whose written size changes has to change here too.
uint32_t DocumentEntryContentSize(const PageModelDocument* doc) {
  uint32_t n = doc->info.Size();
  n += ListOr4(doc->textStyles, 78);
  n += ListOr4(doc->lineStyles, 18);
  n += ListOr4(doc->cellFormats, 50);
  if (doc->strings.Empty()) n += 4;
  for (const StringRecord* s : doc->strings) n += s->Size();
  n += ListOr4(doc->wordPairs, 8);
  if (doc->glyphs.Empty()) n += 4;
  for (const GlyphBitmapRecord* g : doc->glyphs) n += g->Size();
  // The shared pictures form a single record, so 4 header bytes come on top of the blob list,
  // empty or not.
  n += 4 + BlobListSize(&doc->sharedPictures);
  return n;
}

uint32_t WriteDocumentEntryContent(const PageModelDocument* doc, EngineStream* s) {
  uint32_t start = s->Tell();
  doc->info.Write(s);
  if (doc->textStyles.Empty()) EmptyRecord(s, kTagTextStyle);
  for (const TextStyleRecord& t : doc->textStyles) TextStyleWrite(&t, s);
  if (doc->lineStyles.Empty()) EmptyRecord(s, kTagLineStyle);
  for (const LineStyleRecord& l : doc->lineStyles) LineStyleWrite(&l, s);
  if (doc->cellFormats.Empty()) EmptyRecord(s, kTagCellFormat);
  for (const CellFormatRecord& f : doc->cellFormats) CellFormatWrite(&f, s);
  if (doc->strings.Empty()) EmptyRecord(s, kTagString);
  for (StringRecord* r : doc->strings) r->Write(s);
  if (doc->wordPairs.Empty()) EmptyRecord(s, kTagWordPair);
  for (const WordPairRecord& w : doc->wordPairs) {
    // The tag is handed over at the end, once the payload is out. Two 16-bit words behind a 4-byte
    // header make the 8 bytes DocumentEntryContentSize counts per pair.
    uint32_t p = BeginRecord(s);
    StreamWriteU16(s, w.first);
    StreamWriteU16(s, w.second);
    EndRecord(s, p, kTagWordPair);
  }
  if (doc->glyphs.Empty()) EmptyRecord(s, kTagGlyphBitmap);
  for (const GlyphBitmapRecord* g : doc->glyphs) g->Write(s);
  uint32_t p = BeginRecord(s);
  WriteBlobList(s, &doc->sharedPictures);
  EndRecord(s, p, kTagSharedPictures);
  return s->Tell() - start;
}

namespace {

// Appends one slot-grown entry, growing the list by 'step' when it is full.
template <class T>
T* NextSlot(PmArray<T>* list, uint32_t* used, uint32_t step) {
  // 'used' counts the filled slots while Count() includes spare ones. With step 100 the first
  // entry resizes the list to 100 and the 101st to 200. When the list cannot grow the caller gets
  // null and skips that record.
  if (*used == list->Count() && !list->Resize(*used + step)) return nullptr;
  return &(*list)[(*used)++];
}

}  // namespace

// Fills the document from its entry content, one record at a time. Styles, glyphs, lines and cell
// formats are replaced, while strings and word pairs are added behind those already held. Records
// with an unknown tag are passed over.
uint32_t ReadDocumentHeader(PageModelDocument* doc, EngineStream* s, uint32_t length) {
  uint32_t start = s->Tell();
  doc->textStyles.Clear();
  // The list holds owned pointers, so the glyphs are deleted before the slots are cleared.
  for (GlyphBitmapRecord* g : doc->glyphs) delete g;
  doc->glyphs.Clear();
  doc->lineStyles.Clear();
  doc->cellFormats.Clear();
  uint32_t nStyles = 0, nGlyphs = 0, nLines = 0, nFormats = 0;
  // Starting at the current counts makes NextSlot append instead of overwriting existing entries.
  uint32_t nStrings = doc->strings.Count(), nPairs = doc->wordPairs.Count();
  const uint64_t count = ForEachListRecord(s, length, [&](uint8_t tag, uint32_t len) {
    switch (tag) {
      case kTagDocInfo:
        doc->info.Read(s, len);
        break;
      case kTagTextStyle:
        if (TextStyleRecord* t = NextSlot(&doc->textStyles, &nStyles, 100)) TextStyleRead(t, s, len);
        break;
      case kTagLineStyle:
        if (LineStyleRecord* l = NextSlot(&doc->lineStyles, &nLines, 100)) LineStyleRead(l, s, len);
        break;
      case kTagCellFormat:
        if (CellFormatRecord* f = NextSlot(&doc->cellFormats, &nFormats, 1)) CellFormatRead(f, s, len);
        break;
      case kTagString:
        if (StringRecord** slot = NextSlot(&doc->strings, &nStrings, 500)) {
          *slot = new StringRecord;
          (*slot)->Read(s, len);
        }
        break;
      case kTagWordPair:
        if (WordPairRecord* w = NextSlot(&doc->wordPairs, &nPairs, 1)) {
          PayloadReader r(s, len);
          r.U16(&w->first);
          r.U16(&w->second);
        }
        break;
      case kTagGlyphBitmap:
        if (GlyphBitmapRecord** slot = NextSlot(&doc->glyphs, &nGlyphs, 100)) {
          *slot = new GlyphBitmapRecord;
          (*slot)->Read(s, len);
        }
        break;
      case kTagSharedPictures:
        ReadBlobList(s, &doc->sharedPictures, len, 10);
        break;
      default:
        break;
    }
  });
  // Cuts off the spare slots NextSlot left: 3 text styles sit in a list of 100 until this sets it
  // to 3. Code that uses Count() or walks the lists relies on it.
  doc->textStyles.Resize(nStyles);
  doc->glyphs.Resize(nGlyphs);
  doc->lineStyles.Resize(nLines);
  doc->cellFormats.Resize(nFormats);
  doc->strings.Resize(nStrings);
  doc->wordPairs.Resize(nPairs);
  // Leaves the stream at the end of the entry wherever the record walk stopped; the returned count
  // is likewise held to 'length'.
  s->SetPosition(start + length);
  return uint32_t(count < length ? count : length);
}

// Needs 34 bytes: the unit count 16 as a low and a high byte, then 16 characters of two bytes
// each. 'K' must therefore be at byte 2 with a zero at byte 3.
bool PageFileHeaderMatches(const uint8_t* bytes, uint32_t n) {
  if (!bytes || n < kPageFileHeaderBytes || bytes[0] != kPageFileHeaderUnits || bytes[1] != 0) return false;
  for (uint32_t i = 0; i < kPageFileHeaderUnits; i++)
    if (bytes[2 + 2 * i] != uint8_t(kPageFileHeaderText[i]) || bytes[3 + 2 * i] != 0) return false;
  return true;
}

// Writes header text, document entry, resident pages, numbered pages and document blobs, adding up
// 'total' along the way. The page and blob entries are written behind a blank header that is
// filled in afterwards, so the stream must be able to seek backwards.
uint32_t SaveDocument(PageModelDocument* doc, EngineStream* s) {
  uint32_t total = kPageFileHeaderBytes;
  StreamWriteU16(s, kPageFileHeaderUnits);
  for (uint32_t i = 0; i < kPageFileHeaderUnits; i++) StreamWriteU16(s, uint8_t(kPageFileHeaderText[i]));

  // Document entry, compressed when zlib manages.
  {
    MemStream content(nullptr, 10240);
    // The content is copied to s as raw bytes, so it has to be built in the byte order of s.
    content.writeLittleEndian = s->writeLittleEndian;
    WriteDocumentEntryContent(doc, &content);
    // Without memory for the content the entry goes out empty.
    uint32_t length = content.block ? content.Tell() : 0;
    // Room for 120 percent of the content, rounded, and at least 1024 bytes: 2000 bytes get 2400,
    // 100 bytes get 1024.
    uint64_t cap64 = (uint64_t(length) * 120 + 50) / 100;
    uint32_t cap = cap64 < 1024 ? 1024 : uint32_t(cap64);
    uint8_t* packed = static_cast<uint8_t*>(MemAlloc(cap));
    uint32_t stored = 0;
    bool ok = packed && content.block && PageFileCompress(content.block, length, packed, cap, &stored);
    EntryHeader h;
    h.kind = kEntryDocument;
    h.flag = 1;
    h.number = 0;
    h.length = length;
    // If compression fails the content goes out plain with both sizes equal. PageFileReadDocument
    // tries to inflate this entry whatever its sizes say, and takes the stored bytes when that
    // fails.
    h.storedSize = ok ? stored : length;
    WriteEntryHeader(s, &h);
    if (h.storedSize) s->WriteBytes(ok ? packed : content.block, h.storedSize);
    MemFree(packed);
    total += kEntryHeaderSize + h.storedSize;
  }

  // Pages: resident ones (number 0), then the numbered ones in order.
  uint32_t number = 0;
  for (int pass = 0; pass < 2; pass++) {
    PmArray<PageModelPage*>& list = pass == 0 ? doc->residentPages : doc->pages;
    for (PageModelPage* page : list) {
      page->documentNumber = doc->documentNumber;
      uint32_t at = s->Tell();
      // The body size is known only after PageWrite, so a blank header holds the place. Once the
      // real one is written over it, the stream must go back behind the body, or the next entry
      // would overwrite this page.
      EntryHeader blank;
      WriteEntryHeader(s, &blank);
      uint32_t body = PageWrite(page, s);
      EntryHeader h;
      h.kind = kEntryPage;
      h.flag = 1;
      // Resident pages all carry 0, which is how the reader tells them apart; the others count up
      // from 1 in list order.
      h.number = pass == 0 ? 0 : ++number;
      // Equal sizes tell the reader that the body is plain. Compression happens inside it, per
      // sub-entry.
      h.storedSize = h.length = body;
      s->SetPosition(at);
      WriteEntryHeader(s, &h);
      s->SetPosition(at + kEntryHeaderSize + body);
      total += kEntryHeaderSize + body;
    }
  }

  // Document blob entry.
  uint32_t at = s->Tell();
  EntryHeader blank;
  WriteEntryHeader(s, &blank);
  uint32_t n = WriteBlobList(s, &doc->docBlobs);
  EntryHeader h;
  h.kind = kEntryDocBlobs;
  h.flag = 1;
  h.storedSize = h.length = n;
  s->SetPosition(at);
  WriteEntryHeader(s, &h);
  s->SetPosition(at + kEntryHeaderSize + n);
  total += kEntryHeaderSize + n;
  return total;
}

int32_t DocSaveToFile(PageModelDocument* doc, const EngineString* path) {
  FileStream fs(path);
  if (!fs.Open("wb+")) return 0;
  uint32_t size = SaveDocument(doc, &fs);
  fs.SetPosition(size);
  fs.Close();
  return 1;
}

int32_t DocSaveToFile(PageModelDocument* doc, const char* path) {
  EngineString p;
  PmStrFromUtf8Path(&p, path);
  // Calls the overload above; the converted path has to live until the save is done.
  int32_t ok = DocSaveToFile(doc, &p);
  PmStrDrop(&p);
  return ok;
}
