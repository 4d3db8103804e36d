#pragma once
// Long .doc documents for the tests and the benchmark: a main text of many
// paragraphs, one paragraph run for each as word processors write them (the
// reader's steps end between paragraphs), and optionally a header and a
// footer on every page, the footer numbering the page with PAGE and
// NUMPAGES fields, and drawn shapes anchored in the text (a filled rounded
// rectangle holding a word, then an ellipse, in turn):
//
//   std::vector<uint8_t> bytes = LongDocBytes(NumberedParagraphsText(4500), LongDocWith(kLongDocRunningHead));
//   std::vector<uint8_t> shapes = LongDocBytes(NumberedParagraphsText(4500), LongDocWith({}, 20));
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/doc_writer.h"

// The header's text, and the start of the footer's ("Folio 7 of 160").
constexpr const char kLongDocRunningHead[] = "Running head of the long document";
constexpr const char kLongDocFolio[] = "Folio ";
// The word in the rounded rectangles.
constexpr const char kLongDocShapeWord[] = "Boxed";

namespace long_doc_detail {

constexpr uint32_t kFibStoryLengths = 0x4C;
constexpr uint32_t kFibHeaderLength = kFibStoryLengths + 8;
constexpr uint32_t kFibHeaderStories = 0xF2;
constexpr int kNoteSeparatorStories = 6;
const std::vector<uint8_t> kSpecialCharacter = {0x55, 0x08, 0x01};

// A field's start, separator and end at the given places of the header
// story, marked special as their characters must be.
inline void MarkField(DocWriter& w, uint32_t storyAt, const std::string& stories, size_t from) {
  for (char mark : {'\x13', '\x14', '\x15'}) {
    from = stories.find(mark, from);
    if (from == std::string::npos) return;
    w.AddCharRun(storyAt + uint32_t(from), storyAt + uint32_t(from) + 1, kSpecialCharacter);
  }
}

}  // namespace long_doc_detail

// What a long .doc holds beside its text.
struct LongDocParts {
  std::string header;       // on every page, with the footer "Folio N of M"
  uint32_t shapeEvery = 0;  // every shapeEvery-th paragraph ends with a drawn shape's anchor
};

inline LongDocParts LongDocWith(const std::string& header, uint32_t shapeEvery = 0) { return {header, shapeEvery}; }

// The .doc of text (paragraphs ended by carriage returns) with those parts
// (the NUMPAGES field's saved result is "1").
inline std::vector<uint8_t> LongDocBytes(std::string text, const LongDocParts& parts = {}) {
  namespace detail = long_doc_detail;
  const std::string& header = parts.header;
  const uint32_t shapeEvery = parts.shapeEvery;
  constexpr uint16_t kRoundedRectangle = 2, kEllipse = 3;
  const std::vector<std::pair<uint16_t, uint32_t>> kFill = {{0x0181, 0xF0D0A0}, {0x01C0, 0x000000}};
  DocWriter w;
  std::vector<uint32_t> anchors;
  if (shapeEvery > 0) {
    uint32_t paragraph = 0;
    for (size_t end = text.find('\r'); end != std::string::npos; end = text.find('\r', end + 1))
      if (++paragraph % shapeEvery == 0) {
        text.insert(end, 1, '\x08');
        anchors.push_back(uint32_t(end++));
      }
  }
  for (size_t k = 0; k < anchors.size(); k++) {
    const bool rounded = k % 2 == 0;
    w.AddDrawnShape({rounded ? kRoundedRectangle : kEllipse, anchors[k], rounded ? 0 : 4800, 1200,
                     rounded ? 3600 : 7800, 3000, rounded ? kLongDocShapeWord : "", kFill});
  }
  // Six stories for the one section: even header, odd header, even footer,
  // odd footer, first-page header and footer; then the story's last mark.
  std::string stories;
  std::vector<uint8_t> plc;
  if (!header.empty()) {
    for (int k = 0; k < detail::kNoteSeparatorStories; k++) DocWriter::Add32(plc, 0);
    const std::string footer = std::string(kLongDocFolio) + "\x13 PAGE \x14" "1\x15 of \x13 NUMPAGES \x14" "1\x15\r\r";
    for (const std::string& s : {std::string(), header + "\r\r", std::string(), footer, std::string(), std::string()}) {
      DocWriter::Add32(plc, uint32_t(stories.size()));
      stories += s;
    }
    DocWriter::Add32(plc, uint32_t(stories.size()));
    stories += "\r";
    DocWriter::Add32(plc, uint32_t(stories.size()));
  }
  w.AddText(text + stories);
  uint32_t from = 0;
  const std::string all = text + stories;
  for (size_t end = all.find('\r'); end != std::string::npos; end = all.find('\r', end + 1)) {
    w.AddParaRun(DocWriter::kTextStart + from, DocWriter::kTextStart + uint32_t(end) + 1, 0, {});
    from = uint32_t(end) + 1;
  }
  for (uint32_t cp : anchors) w.AddCharRun(DocWriter::kTextStart + cp, DocWriter::kTextStart + cp + 1, detail::kSpecialCharacter);
  const uint32_t storyAt = DocWriter::kTextStart + uint32_t(text.size());
  for (size_t field = stories.find('\x13'); field != std::string::npos; field = stories.find('\x13', field + 1))
    detail::MarkField(w, storyAt, stories, field);
  w.BuildStreams();
  if (!header.empty()) {
    DocWriter::Put32(w.fib, detail::kFibStoryLengths, uint32_t(text.size()));
    DocWriter::Put32(w.fib, detail::kFibHeaderLength, uint32_t(stories.size()));
    w.PlaceTable(detail::kFibHeaderStories, plc);
  }
  return w.Pack();
}

// The document written to path; whether it was.
inline bool WriteLongDoc(const std::string& path, const std::string& text, const LongDocParts& parts = {}) {
  const std::vector<uint8_t> bytes = LongDocBytes(text, parts);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}
