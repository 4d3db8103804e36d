#pragma once
// A small PDF writer for test fixtures: objects, streams (plain or through
// zlib), classic cross-reference sections and incremental updates. Offsets
// count from the "%PDF-" header, whatever junk is put before it.
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class PdfFixture {
 public:
  explicit PdfFixture(std::string junkBefore = "", std::string version = "1.4")
      : junk_(std::move(junkBefore)) {
    body_ = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
  }

  // "n g obj <text> endobj"; returns n.
  int Add(int number, const std::string& text, int generation = 0) {
    pending_[number] = {Offset(), generation};
    body_ += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + text +
             "\nendobj\n";
    return number;
  }

  // A stream object; extra goes into its dictionary. With deflate the data
  // is compressed by zlib and marked /FlateDecode. lengthText overrides the
  // "/Length" value (for example "9 0 R").
  int AddStream(int number, const std::string& data, const std::string& extra = "",
                bool deflate = false, const std::string& lengthText = "") {
    std::string stored = deflate ? Deflate(data) : data;
    std::string dict = "<< /Length " +
                       (lengthText.empty() ? std::to_string(stored.size()) : lengthText) +
                       (deflate ? " /Filter /FlateDecode" : "") + (extra.empty() ? "" : " " + extra) +
                       " >>";
    return Add(number, dict + "\nstream\n" + stored + "\nendstream");
  }

  void Raw(const std::string& text) { body_ += text; }

  // A cross-reference section for the objects added since the last one,
  // then the trailer (Size, Root and Prev filled in) and startxref.
  void Finish(const std::string& trailerExtra = "", int root = 1) {
    size_t at = Offset();
    body_ += "xref\n";
    if (lastXref_ < 0) body_ += "0 1\n0000000000 65535 f \n";
    for (const auto& [number, entry] : pending_) {
      char line[32];
      std::snprintf(line, sizeof line, "%010zu %05d n \n", entry.first, entry.second);
      body_ += std::to_string(number) + " 1\n" + line;
      if (number + 1 > size_) size_ = number + 1;
    }
    pending_.clear();
    body_ += "trailer\n<< /Size " + std::to_string(size_) + " /Root " + std::to_string(root) +
             " 0 R";
    if (lastXref_ >= 0) body_ += " /Prev " + std::to_string(lastXref_);
    body_ += (trailerExtra.empty() ? "" : " " + trailerExtra) + " >>\nstartxref\n" +
             std::to_string(at) + "\n%%EOF\n";
    lastXref_ = long(at);
  }

  // Catalog 1, page tree 2 and n pages (3, 4, ...) each with an empty content.
  void SimpleDocument(int pages, const std::string& pageExtra = "") {
    Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; i++) kids += std::to_string(3 + i) + " 0 R ";
    Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int i = 0; i < pages; i++)
      Add(3 + i, "<< /Type /Page /Parent 2 0 R " + pageExtra + " >>");
  }

  std::string Bytes() const { return junk_ + body_; }
  size_t Offset() const { return body_.size(); }

  static std::string Deflate(const std::string& data) {
    uLongf n = compressBound(uLong(data.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &n, reinterpret_cast<const Bytef*>(data.data()),
              uLong(data.size()), Z_BEST_COMPRESSION);
    out.resize(n);
    return out;
  }

 private:
  std::string junk_;
  std::string body_;
  std::map<int, std::pair<size_t, int>> pending_;
  long lastXref_ = -1;
  int size_ = 1;
};
