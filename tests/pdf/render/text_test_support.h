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
#include "pdf/render/pdf_graphics_state.h"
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

// A simple font of constant widths (500) for codes 32-126; extra entries
// go first, so that they win over the defaults.
inline std::string PlainFont(const std::string& extra = "") {
  std::string widths;
  for (int i = 32; i <= 126; ++i) widths += " 500";
  return "<< " + extra + " /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 /Widths [" +
         widths + "] >>";
}

// The page-model device, recording what reaches DrawChar.
struct DrawnChar {
  double x, y, dx, dy;
  uint32_t code;
  std::vector<uint32_t> unicode;
  // The font facts that decide between text and glyph bitmap: a program,
  // the device-text flag, a ToUnicode map; and the render mode.
  bool embedded, deviceText, toUnicode;
  int32_t renderMode;
};
class RecordingDevice : public PdfPageModelDevice {
 public:
  void DrawChar(PdfGraphicsState* s, double x, double y, double dx, double dy, double ox, double oy, uint32_t code,
                const uint32_t* u, int32_t n) override {
    PdfFont* f = s->font;
    drawn->push_back({x, y, dx, dy, code, std::vector<uint32_t>(u, u + n), f && f->embeddedNumber >= 0,
                      f && f->deviceText, f && f->HasToUnicode(), s->renderMode});
    PdfPageModelDevice::DrawChar(s, x, y, dx, dy, ox, oy, code, u, n);
  }
  void UpdateFont(PdfGraphicsState* s, int32_t flag) override {
    ++*fontUpdates;
    PdfPageModelDevice::UpdateFont(s, flag);
  }
  std::vector<DrawnChar>* drawn;
  int* fontUpdates;
};

struct Shown {
  std::vector<DrawnChar> chars;
  int fontUpdates = 0;
};

// Page n of an open document through the recording device.
inline Shown ShowPage(OpenedPdf* pdf, int32_t n, double dpi) {
  Shown out;
  g_PdfFirstPage = 1;
  g_PdfLastPage = PdfDocumentPageCount(&pdf->doc);
  auto* device = PdfNew<RecordingDevice>();
  device->drawn = &out.chars;
  device->fontUpdates = &out.fontUpdates;
  PdfConversionResult result = {nullptr, 0, nullptr};
  device->StartDocument("fixture.pdf", 0, 1, &result);
  device->AttachXref(pdf->doc.xref);
  PageModelDocument* doc = device->GetTargetDocument();
  PdfDocumentDisplayPage(&pdf->doc, device, n, dpi, 0, 0, 0, 0);
  delete device->GetCurrentPage();
  device->Destroy(1);
  delete doc;
  return out;
}

// The text of a stream object for the fixtures' object lists.
inline std::string StreamObject(const std::string& data, const std::string& extra = "") {
  return "<< /Length " + std::to_string(data.size()) + (extra.empty() ? "" : " " + extra) + " >>\nstream\n" + data +
         "\nendstream";
}
