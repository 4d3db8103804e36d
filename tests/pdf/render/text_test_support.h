#pragma once
// Text fixtures: a configuration in place of the engine's, fonts made from
// fixture dictionaries, and the text of a displayed page's text blocks.
#include <memory>
#include <string>
#include <vector>

#include "pagemodel/records/text_block.h"
#include "pdf/core/packed_test_support.h"
#include "pdf/core/pdf_config.h"
#include "pdf/render/pdf_font.h"
#include "render_test_support.h"

// g_PdfConfig for the scope, optionally reading members of a packed file
// of the test's own.
class PdfConfigScope {
 public:
  explicit PdfConfigScope(const std::vector<std::pair<std::string, std::string>>& members = {}) {
    saved_ = g_PdfConfig;
    PdfGlobalParamsInit(&params);
    if (!members.empty()) {
      file_ = std::make_unique<PackedFileOnDisk>(members);
      params.codeDataFile = PdfStringNewCString(file_->path.c_str());
    }
    g_PdfConfig = &params;
  }
  ~PdfConfigScope() {
    g_PdfConfig = saved_;
    PdfGlobalParamsDestroy(&params);
  }
  PdfConfigScope(const PdfConfigScope&) = delete;
  PdfConfigScope& operator=(const PdfConfigScope&) = delete;
  PdfGlobalParams params;

 private:
  PdfGlobalParams* saved_;
  std::unique_ptr<PackedFileOnDisk> file_;
};

// A font made from object 10 of a fixture whose further objects follow.
class MadeFont {
 public:
  explicit MadeFont(const std::string& fontDict, const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {fontDict};
    objects.insert(objects.end(), more.begin(), more.end());
    pdf = std::make_unique<OpenedPdf>(OnePagePdf("", "", "", objects));
    PdfObject dict = pdf->Fetch(10);
    if (PdfObjectIs(&dict, PdfObjectKind::Dictionary)) font = PdfFontMake(pdf->doc.xref, "F1", 10, 0, dict.dict);
    PdfObjectFree(&dict);
  }
  ~MadeFont() {
    if (font) font->Destroy(1);
    PdfFontFileCacheReset();
  }
  MadeFont(const MadeFont&) = delete;
  MadeFont& operator=(const MadeFont&) = delete;
  // Code, Unicode and advance of the character at the start of bytes.
  std::vector<uint32_t> Unicode(const std::string& bytes, double* dx = nullptr, int32_t* used = nullptr) {
    uint32_t code, u[kPdfCharUnicodeSlots];
    int32_t n = 0;
    double x, y, ox, oy;
    int32_t k = font->GetNextChar(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), &code, u,
                                  kPdfCharUnicodeSlots, &n, &x, &y, &ox, &oy);
    if (dx) *dx = x;
    if (used) *used = k;
    return std::vector<uint32_t>(u, u + n);
  }
  std::unique_ptr<OpenedPdf> pdf;
  PdfFont* font = nullptr;
};

// Each text block's runs as UTF-8-free text: units below 128 as bytes,
// others as \u{XXXX}; runs separated by '|', blocks by '/'.
inline std::string BlockTexts(const DisplayedPage& p) {
  std::string out;
  for (uint32_t i = 0; i < p.Count(); ++i) {
    if (p.At(i)->Tag() != kTagTextBlock) continue;
    auto* b = static_cast<TextBlockRecord*>(p.At(i));
    if (!out.empty()) out += '/';
    for (uint32_t r = 0; r < b->runs.Count(); ++r) {
      if (r) out += '|';
      for (uint32_t c = 0; c < b->runs[r]->chars.Count(); ++c) {
        uint16_t u = b->runs[r]->chars[c];
        if (u < 128) {
          out += char(u);
        } else {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%04X}", u);
          out += buf;
        }
      }
    }
  }
  return out;
}

// A Helvetica of constant widths (500) for codes 32-126.
inline std::string PlainFont(const std::string& extra = "") {
  std::string widths;
  for (int i = 32; i <= 126; ++i) widths += " 500";
  return "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 /Widths [" + widths +
         "] " + extra + " >>";
}

// The text of a stream object for the fixtures' object lists.
inline std::string StreamObject(const std::string& data, const std::string& extra = "") {
  return "<< /Length " + std::to_string(data.size()) + (extra.empty() ? "" : " " + extra) + " >>\nstream\n" + data +
         "\nendstream";
}
