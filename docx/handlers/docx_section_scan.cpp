#include "docx/handlers/docx_section_scan.h"

#include <cstring>
#include <new>

#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "ooxml/zip/zip_item_stream.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint32_t kHeadBytes = 16384;  // the XML declaration, the root's and the body's start tags
constexpr uint32_t kTailKeep = 65536;   // what the window keeps when it moves on: the final section lies within
constexpr uint32_t kWindowFill = 262144;
constexpr uint32_t kPiece = 10240;  // the least room worth reading into
constexpr uint32_t kRootNameMax = 64;
constexpr int64_t kNone = -1;

constexpr char kSectionStart[] = "<w:sectPr";
constexpr char kSectionEnd[] = "</w:sectPr>";
constexpr char kFootnoteReference[] = "footnoteReference";
constexpr char kBodyStart[] = "<w:body";
constexpr char kBodyEnd[] = "</w:body>";

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// What may follow an element's name inside its start tag.
bool EndsName(uint8_t c) { return IsSpace(c) || c == '>' || c == '/'; }

const uint8_t* Find(const uint8_t* from, const uint8_t* end, const char* text) {
  size_t n = std::strlen(text);
  if (from >= end || size_t(end - from) < n) return nullptr;
  return static_cast<const uint8_t*>(memmem(from, size_t(end - from), text, n));
}

const uint8_t* SkipSpace(const uint8_t* p, const uint8_t* end) {
  while (p < end && IsSpace(*p)) p++;
  return p;
}

// The bytes of the part as a head and a window that moves over the rest,
// counting the section starts and footnote references on the way. Each
// pattern is searched once at every position: nextStart is the first
// position not yet searched, in window offsets.
struct ScanState {
  uint8_t head[kHeadBytes];
  uint32_t headLength = 0;
  uint8_t window[kTailKeep + kWindowFill];
  uint32_t length = 0;
  uint32_t nextSection = 0;
  uint32_t nextFootnote = 0;
  uint32_t sections = 0;
  int64_t lastSection = kNone;
  bool footnotes = false;
};

// Searches the new bytes; a match needs one byte past the pattern (the
// character that ends a name), so the last bytes wait for the next piece.
void SearchNewBytes(ScanState* s) {
  const uint8_t* end = s->window + s->length;
  const size_t sectionLength = sizeof kSectionStart - 1;
  for (const uint8_t* p = s->window + s->nextSection; (p = Find(p, end, kSectionStart)) != nullptr; p++) {
    if (p + sectionLength >= end) break;
    if (EndsName(p[sectionLength])) {
      s->sections++;
      s->lastSection = p - s->window;
    }
  }
  s->nextSection = s->length >= sectionLength ? s->length - uint32_t(sectionLength) : 0;
  if (!s->footnotes && Find(s->window + s->nextFootnote, end, kFootnoteReference)) s->footnotes = true;
  const size_t footnoteLength = sizeof kFootnoteReference - 1;
  s->nextFootnote = s->length >= footnoteLength ? s->length - uint32_t(footnoteLength) + 1 : 0;
}

// Moves the window on, keeping its last kTailKeep bytes.
void MoveWindow(ScanState* s) {
  const uint32_t drop = s->length - kTailKeep;
  std::memmove(s->window, s->window + drop, kTailKeep);
  s->length = kTailKeep;
  s->nextSection -= drop;
  s->nextFootnote -= drop;
  if (s->lastSection != kNone) s->lastSection = s->lastSection >= drop ? s->lastSection - drop : kNone;
}

// Reads the stream to its end; false when its data broke.
bool ScanAll(ZipItemStream* stream, ScanState* s) {
  for (;;) {
    if (s->length + kPiece > sizeof s->window) MoveWindow(s);
    // As much as the window holds at once: fewer calls into the inflater.
    uint32_t n = stream->Read(s->window + s->length, uint32_t(sizeof s->window) - s->length);
    if (n == 0) break;
    if (s->headLength < kHeadBytes) {
      uint32_t take = n < kHeadBytes - s->headLength ? n : kHeadBytes - s->headLength;
      std::memcpy(s->head + s->headLength, s->window + s->length, take);
      s->headLength += take;
    }
    s->length += n;
    // A second section or a footnote reference already rules the excerpt out.
    SearchNewBytes(s);
    if (s->sections > 1 || s->footnotes) return false;
  }
  return !stream->Failed();
}

// The root element's name and the end of the body's start tag in the head;
// false when the head does not hold both.
bool ReadHead(const ScanState& s, char* rootName, uint32_t* bodyTagEnd) {
  const uint8_t* end = s.head + s.headLength;
  const uint8_t* p = s.head;
  // The first start tag that is no declaration, comment or instruction.
  for (;;) {
    p = static_cast<const uint8_t*>(std::memchr(p, '<', size_t(end - p)));
    if (!p || p + 1 >= end) return false;
    if (p[1] != '?' && p[1] != '!') break;
    // The head of a part holds no comments worth taking apart.
    if (p[1] == '!') return false;
    p++;
  }
  const uint8_t* name = p + 1;
  const uint8_t* q = name;
  while (q < end && !EndsName(*q)) q++;
  if (q == end || q == name || uint32_t(q - name) >= kRootNameMax) return false;
  std::memcpy(rootName, name, size_t(q - name));
  rootName[q - name] = 0;
  const uint8_t* body = Find(q, end, kBodyStart);
  if (!body || body + sizeof kBodyStart > end || (body[sizeof kBodyStart - 1] != '>' && !IsSpace(body[sizeof kBodyStart - 1])))
    return false;
  const uint8_t* close = static_cast<const uint8_t*>(std::memchr(body, '>', size_t(end - body)));
  if (!close || close[-1] == '/') return false;
  *bodyTagEnd = uint32_t(close + 1 - s.head);
  return true;
}

// The end of the one section in the window when only the body's and the
// root's end tags follow it; 0 otherwise.
uint32_t SectionEndBeforeBodyEnd(const ScanState& s, const char* rootName) {
  const uint8_t* end = s.window + s.length;
  const uint8_t* start = s.window + s.lastSection;
  const uint8_t* gt = static_cast<const uint8_t*>(std::memchr(start, '>', size_t(end - start)));
  if (!gt) return 0;
  const uint8_t* after = gt[-1] == '/' ? gt + 1 : nullptr;
  if (!after) {
    const uint8_t* close = Find(gt, end, kSectionEnd);
    if (!close) return 0;
    after = close + sizeof kSectionEnd - 1;
  }
  const uint8_t* p = SkipSpace(after, end);
  const size_t bodyEnd = sizeof kBodyEnd - 1;
  if (size_t(end - p) < bodyEnd || std::memcmp(p, kBodyEnd, bodyEnd) != 0) return 0;
  p = SkipSpace(p + bodyEnd, end);
  const size_t rootLength = std::strlen(rootName);
  if (size_t(end - p) < rootLength + 3 || p[0] != '<' || p[1] != '/' || std::memcmp(p + 2, rootName, rootLength) != 0)
    return 0;
  p = SkipSpace(p + 2 + rootLength, end);
  if (p == end || *p != '>') return 0;
  if (SkipSpace(p + 1, end) != end) return 0;
  return uint32_t(after - s.window);
}

uint8_t* BuildExcerpt(const ScanState& s, uint32_t bodyTagEnd, uint32_t sectionEnd, const char* rootName,
                      uint32_t* length) {
  const uint32_t sectionLength = sectionEnd - uint32_t(s.lastSection);
  const uint32_t closeLength = uint32_t(sizeof kBodyEnd - 1 + 3 + std::strlen(rootName));
  const uint32_t total = bodyTagEnd + sectionLength + closeLength;
  auto* out = static_cast<uint8_t*>(MemAlloc(total));
  if (!out) return nullptr;
  uint8_t* p = out;
  std::memcpy(p, s.head, bodyTagEnd);
  p += bodyTagEnd;
  std::memcpy(p, s.window + s.lastSection, sectionLength);
  p += sectionLength;
  std::memcpy(p, kBodyEnd, sizeof kBodyEnd - 1);
  p += sizeof kBodyEnd - 1;
  *p++ = '<';
  *p++ = '/';
  std::memcpy(p, rootName, std::strlen(rootName));
  p += std::strlen(rootName);
  *p++ = '>';
  *length = total;
  return out;
}

}  // namespace

bool DocxScanSections(OoxmlPackage* package, DocxSectionScan* out) {
  if (!out) return false;
  *out = DocxSectionScan{};
  if (!package) return false;
  OoxText name = OoxmlMainPartName(package);
  if (name.Empty()) return false;
  const ZipItemInfo* item = package->Item(package->ItemIndex(name.Data()));
  if (!item || item->uncompressedSize < kDocxSectionScanFrom) return false;
  ZipItemStream* stream = package->OpenPartStream(name.Data());
  if (!stream) return false;
  auto* s = static_cast<ScanState*>(MemAlloc(sizeof(ScanState)));
  if (!s) {
    delete stream;
    return false;
  }
  new (s) ScanState();
  char rootName[kRootNameMax];
  uint32_t bodyTagEnd = 0;
  if (ScanAll(stream, s)) {
    if (s->sections == 0) {
      // Nothing the pass keeps is in the part.
      out->decided = true;
    } else if (s->sections == 1 && s->lastSection != kNone && ReadHead(*s, rootName, &bodyTagEnd)) {
      if (uint32_t sectionEnd = SectionEndBeforeBodyEnd(*s, rootName)) {
        out->excerpt = BuildExcerpt(*s, bodyTagEnd, sectionEnd, rootName, &out->length);
        out->decided = out->excerpt != nullptr;
      }
    }
  }
  MemFree(s);
  delete stream;
  return out->decided;
}
