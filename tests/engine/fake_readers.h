/*
 * Readers made by the factories at the end take their behaviour from one shared global log and
 * write their counts back to it, so a test stages a run by setting fields before the front end
 * asks, and reads the counters afterwards. Page requests from the three reader classes all end in
 * one builder, which fills the caller's ConvertRequest. The log is plain data without locking, and
 * it carries over between tests unless a scope object resets it.
 */
#pragma once
// Fake document readers behind the converter front ends: workbooks and
// presentations of a given page count whose pages are plain pages of one
// background colour, with counters of what the front ends asked.
#include <cstdint>

#include "engine/convert/reader_services.h"
#include "pagemodel/document/convert_request.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"

struct FakeReaderLog {
  int made = 0, destroyed = 0;
  int opens = 0, builds = 0, fileHandles = 0, slideLists = 0;
  int lastBuilt = 0;  // the page (from 1) last built
  // Failures to stage.
  bool failOpen = false;
  // Compared with index + 1, so 3 fails the sheet at index 2, and 0 matches no index from 0 up.
  int failLoadSheetAt = 0;  // page from 1; 0: never
  int32_t failStatus = -2;
  uint16_t pages = 10;
  uint32_t background = 0x0000FF;  // red, 0x00BBGGRR
  // Twips are 1/1440 inch, so the default page is about 8.27 by 11.69 inches, A4 upright.
  uint32_t widthTwips = 11906, heightTwips = 16838;
};

inline FakeReaderLog g_FakeReaders;

// The page of n (from 1) into the request's document (made when none).
inline int32_t FakeBuildPage(int32_t n, ConvertRequest* request) {
  // A document already in the request is kept with its own page count; a later change of the log's
  // pages does not reach it.
  if (!request->document) {
    request->document = DocumentObjectInit(nullptr);
    request->document->info.pageCount = g_FakeReaders.pages;
  }
  auto* page = new PageModelPage;
  page->header.width = g_FakeReaders.widthTwips;
  page->header.height = g_FakeReaders.heightTwips;
  page->header.background = g_FakeReaders.background;
  // The new page goes to the request by raw pointer, and nothing here deletes it.
  request->page = page;
  ++g_FakeReaders.builds;
  g_FakeReaders.lastBuilt = n;
  return 1;
}

class FakeWorkbook final : public WorkbookReader {
 public:
  FakeWorkbook() { ++g_FakeReaders.made; }
  ~FakeWorkbook() override { ++g_FakeReaders.destroyed; }
  int32_t Open(const char*, int32_t* status) override { return Opened(status); }
  int32_t OpenPackage(const char*, int32_t* status) override { return Opened(status); }
  int32_t ReadWorkbook(int32_t*) override { return 1; }
  int32_t LoadSheet(int32_t index, int32_t* status) override {
    if (index + 1 == g_FakeReaders.failLoadSheetAt) {
      *status = g_FakeReaders.failStatus;
      return 0;
    }
    // Running past the last sheet returns 0 but leaves status untouched, unlike a staged failure:
    // with 10 pages, index 9 loads and index 10 ends the workbook.
    return index < g_FakeReaders.pages ? 1 : 0;
  }
  int32_t BuildSheetPage(int32_t index, ConvertRequest* request) override {
    return FakeBuildPage(index + 1, request);
  }

 private:
  static int32_t Opened(int32_t* status) {
    // Counted before the failure check, so refused opens show up in the log too.
    ++g_FakeReaders.opens;
    if (!g_FakeReaders.failOpen) return 1;
    *status = g_FakeReaders.failStatus;
    return 0;
  }
};

class FakeDeck final : public SlideDeckReader {
 public:
  FakeDeck() { ++g_FakeReaders.made; }
  ~FakeDeck() override { ++g_FakeReaders.destroyed; }
  int32_t Status() override { return status_; }
  void NewWorkSlide() override {}
  void DeleteWorkSlide() override {}
  void SetFirstPageMode(int32_t) override {}
  int32_t Open(const char*, int32_t) override {
    ++g_FakeReaders.opens;
    // The status stays on this deck for later Status calls; it is 1 until an open fails.
    if (g_FakeReaders.failOpen) status_ = g_FakeReaders.failStatus;
    return g_FakeReaders.failOpen ? 0 : 1;
  }
  int32_t PrepareSlides() override { return 1; }
  int32_t SetupPage(int32_t) override { return 1; }
  int32_t BuildCurrentPage(ConvertRequest* request) override { return FakeBuildPage(1, request); }
  int32_t OpenFileHandle(const char*) override {
    ++g_FakeReaders.fileHandles;
    return 1;
  }
  void CloseFileHandle() override {}
  int32_t ReadSlideList() override {
    ++g_FakeReaders.slideLists;
    return 1;
  }
  int32_t RenderPage(int32_t page, ConvertRequest* request) override {
    // A page past the end gives 0 without counting a build or changing the status.
    return page <= g_FakeReaders.pages ? FakeBuildPage(page, request) : 0;
  }

 private:
  int32_t status_ = 1;
};

class FakePackage final : public SlidePackageReader {
 public:
  FakePackage() { ++g_FakeReaders.made; }
  ~FakePackage() override { ++g_FakeReaders.destroyed; }
  int32_t Status() override { return g_FakeReaders.failStatus; }
  // Succeeds even with failOpen set; the package's failure is staged one step later, in
  // ReadSlides.
  int32_t Open(const char*) override {
    ++g_FakeReaders.opens;
    return 1;
  }
  // The slide part fails to read while failOpen is set.
  int32_t ReadSlides() override { return g_FakeReaders.failOpen ? 0 : 1; }
  int32_t Page(int32_t page, ConvertRequest* request) override {
    return page <= g_FakeReaders.pages ? FakeBuildPage(page, request) : 0;
  }
};

inline WorkbookReader* MakeFakeWorkbook() { return new FakeWorkbook; }
inline SlideDeckReader* MakeFakeDeck() { return new FakeDeck; }
inline SlidePackageReader* MakeFakePackage() { return new FakePackage; }
// Both workbook slots share one fake, so the log does not tell which of them was used.
inline constexpr ReaderFactories kFakeReaders = {MakeFakeWorkbook, MakeFakeWorkbook, MakeFakeDeck,
                                                 MakeFakePackage};

// Installs the fakes with a fresh log for a test's duration.
class FakeReadersScope {
 public:
  FakeReadersScope() {
    g_FakeReaders = FakeReaderLog{};
    InstallReaderFactories(&kFakeReaders);
  }
  // The log is not cleared here, so its counts can still be read after the scope ends.
  ~FakeReadersScope() { InstallReaderFactories(nullptr); }
};
