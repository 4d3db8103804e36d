#pragma once
// Long .docx documents for the tests and the benchmark, written as a word
// processor writes them: revision ids on every paragraph and run, each run
// with its own fonts, size and language, so that a page of text takes about
// 60 KB of markup (a 12.5 MB part of such markup is about 180 pages).
//
//   std::string xml = LargeDocumentBody(20 << 20);  // w:body content
//   DocxBuilder b;
//   b.Body(xml);
//
// and long documents of many short numbered paragraphs, as a .docx body or
// as the text of a .doc (NumberedParagraphsBody, NumberedParagraphsText).
#include <cstdint>
#include <cstdio>
#include <string>

// The body's one section: A4, the usual margins.
constexpr const char kLargeDocumentSection[] =
    "<w:sectPr w:rsidR=\"00A41C2E\"><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
    "w:footer=\"708\" w:gutter=\"0\"/><w:cols w:space=\"708\"/></w:sectPr>";

// Paragraphs of varied words until they hold at least `bytes` bytes.
inline std::string LargeDocumentParagraphs(size_t bytes) {
  static const char* const kWords[] = {"document", "page", "viewer", "text", "the", "of", "paragraph",
                                       "layout",   "column", "a",    "line", "and", "section",  "run"};
  constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
  constexpr int kRunsPerParagraph = 24;
  constexpr int kWordsPerRun = 3;
  const char* const kRunProps =
      "<w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:cs=\"Arial\"/><w:sz w:val=\"22\"/>"
      "<w:szCs w:val=\"22\"/><w:lang w:val=\"en-GB\"/></w:rPr>";
  std::string body;
  body.reserve(bytes + 4096);
  uint32_t seed = 17;
  char rsid[16];
  for (uint32_t p = 0; body.size() < bytes; p++) {
    std::snprintf(rsid, sizeof rsid, "00%06X", (p * 2654435761u) & 0xFFFFFFu);
    body += std::string("<w:p w:rsidR=\"") + rsid + "\" w:rsidRDefault=\"" + rsid +
            "\" w:rsidP=\"00A41C2E\"><w:pPr><w:spacing w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/>"
            "<w:jc w:val=\"both\"/></w:pPr>";
    for (int r = 0; r < kRunsPerParagraph; r++) {
      body += std::string("<w:r w:rsidRPr=\"") + rsid + "\">" + kRunProps + "<w:t xml:space=\"preserve\">";
      for (int w = 0; w < kWordsPerRun; w++) {
        seed = seed * 1103515245u + 12345u;
        body += kWords[(seed >> 16) % kWordCount];
        body += ' ';
      }
      body += "</w:t></w:r>";
    }
    body += "</w:p>";
  }
  return body;
}

// The paragraphs, then the body's one section.
inline std::string LargeDocumentBody(size_t bytes) { return LargeDocumentParagraphs(bytes) + kLargeDocumentSection; }

// The text of paragraph i (from 1) of a long document of short paragraphs:
// "Paragraph i" and 8 to 30 varied words (none of them "page", which the
// front end's output starts its page lines with), one or two lines each,
// about 26 to an A4 page.
inline std::string NumberedParagraphText(uint32_t i) {
  static const char* const kWords[] = {"document", "sheet", "viewer", "text", "the", "of", "paragraph",
                                       "layout",   "column", "a",    "line", "and", "section",  "run"};
  constexpr uint32_t kWordCount = sizeof kWords / sizeof kWords[0];
  uint32_t seed = i * 2654435761u + 3u;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::string text = "Paragraph " + std::to_string(i);
  for (uint32_t w = 0, words = 8 + next() % 23; w < words; w++) {
    text += ' ';
    text += kWords[next() % kWordCount];
  }
  return text;
}

// count such paragraphs as w:p elements, then the body's one section.
inline std::string NumberedParagraphsBody(uint32_t count) {
  std::string body;
  for (uint32_t i = 1; i <= count; i++)
    body += "<w:p><w:r><w:t xml:space=\"preserve\">" + NumberedParagraphText(i) + "</w:t></w:r></w:p>";
  return body + kLargeDocumentSection;
}

// The same paragraphs as the main text of a .doc (each ended by a
// carriage return).
inline std::string NumberedParagraphsText(uint32_t count) {
  std::string text;
  for (uint32_t i = 1; i <= count; i++) text += NumberedParagraphText(i) + "\r";
  return text;
}
