#pragma once
// Opens a presentation built in memory (or a corpus file) through the
// presentation document as the engine's front end drives it, and builds its
// slides into the slide model for tests to inspect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/state/engine_state.h"
#include "slides/model/text_frame.h"
#include "slides/ppt/presentation_doc.h"
#include "support/engine_heap_scope.h"
#include "support/ppt_builder.h"

class DeckFixture : public ::testing::Test {
 protected:
  void TearDown() override { Close(); }

  // Opens the bytes in one-page mode for page n; false when the open fails.
  // Outside one-page mode every slide is listed.
  bool Open(const std::vector<uint8_t>& bytes, int32_t page = 1, bool onePage = true) {
    Close();
    bytes_ = bytes;
    g_OpenMemoryImage = {kOpenSourceMemoryImage, bytes_.data(), uint32_t(bytes_.size())};
    doc_ = new PresentationDoc();
    doc_->onePageMode = onePage ? 1 : 0;
    doc_->currentSlide = new QbSlide();
    const bool ok = doc_->Open("memory.ppt", 0, page);
    g_OpenMemoryImage = {kOpenSourceFile, nullptr, 0};
    return ok;
  }
  // Opens a file by its path in one-page mode.
  bool OpenPath(const std::string& path, int32_t page = 1) {
    Close();
    doc_ = new PresentationDoc();
    doc_->onePageMode = 1;
    doc_->currentSlide = new QbSlide();
    return doc_->Open(path.c_str(), 0, page);
  }
  // Opens, prepares the slides and builds page n into a page.
  PageModelPage* FirstPage(int32_t page, PageResult* result) {
    if (!doc_->PrepareSlides() || !doc_->SetupPage(page)) return nullptr;
    if (!doc_->BuildCurrentPage(result)) return nullptr;
    pages_.push_back(result->slidePage);
    return result->slidePage;
  }
  // The slide of the last build.
  QbSlide* Slide() { return doc_->currentSlide; }
  int32_t Error() const { return doc_->error; }
  PresentationDoc* Doc() { return doc_; }

  // The text of a shape's frame, paragraphs joined by '|'.
  static std::u16string TextOf(const QbShape* s) {
    std::u16string out;
    if (!s || !s->textFrame) return out;
    for (int32_t i = 0; i < s->textFrame->ParagraphCount(); i++) {
      if (i) out += u'|';
      const QbParagraph* p = s->textFrame->Paragraph(i);
      for (int32_t k = 0; k < p->Length(); k++) out += char16_t(p->At(k).code & 0xFFFF);
    }
    return out;
  }

  void Close() {
    for (PageModelPage* p : pages_) delete p;
    pages_.clear();
    if (doc_) {
      delete doc_->currentSlide;
      doc_->currentSlide = nullptr;
      delete doc_->headerDocument;
      delete doc_;
      doc_ = nullptr;
    }
  }

  PresentationDoc* doc_ = nullptr;
  std::vector<uint8_t> bytes_;
  std::vector<PageModelPage*> pages_;
};
