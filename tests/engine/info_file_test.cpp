// The document info file: its byte layout, its slot rules and the views it
// gives back, through the event interface on written ".krx" documents.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/view/info_file.h"
#include "engine/view/view_controller.h"
#include "road_harness.h"
#include "runtime/port/port.h"
#include "runtime/state/engine_state.h"
#include "support/krx_writer.h"

namespace {

// A missing or unreadable file gives an empty vector, not an error, so the tests check the size or
// emptiness before they index into the result.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// Opening for output truncates, so the file holds exactly these bytes afterwards. The stream is a
// temporary that closes at the end of the statement, and a read that follows sees the whole
// content.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every test keeps its info file in a folder of its own.
class InfoFile : public EngineRoad {
 protected:
  // The environment is prepared before the engine starts, and a file left by an earlier run is
  // removed, so each test begins with no stored entries. The switch is an engine event and has to
  // wait until the base set-up is done.
  void SetUp() override {
    config_ = Scratch("config");
    mkdir(config_.c_str(), 0700);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    std::remove(InfoPath().c_str());
    EngineRoad::SetUp();
    Plain(kEvInfoFileSwitch, 0, 1);  // remember views
  }
  // The base class shuts down first, while the variable still points at the test's own folder, so
  // nothing written on the way out can land in the user's real configuration.
  void TearDown() override {
    EngineRoad::TearDown();
    unsetenv("XDG_CONFIG_HOME");
  }
  std::string InfoPath() const { return config_ + "/paperlantern/infofile"; }
  // Taking the log empties it, and the last info notice in it wins; -99 means that none came. Take
  // the log before posting a request, or an older notice may be mistaken for its answer.
  int32_t InfoResult() {
    int32_t r = -99;
    for (const SeenNotice& s : NoticeLog::Get().Take())
      if (s.kind == kNoticeInfo) r = int32_t(s.value ? s.value : s.words[0]);
    return r;
  }
  // A snapshot: call it again after every event that may change the view.
  static ViewInfo View() {
    ViewInfo v{};
    EngineGetViewInfo(&v);
    return v;
  }
  std::string config_;
};

TEST_F(InfoFile, TheViewIsStoredBigEndianAndComesBackAtTheNextOpen) {
  std::string doc = Scratch("five.krx");
  ASSERT_TRUE(WriteKrxPages(doc, 5));
  Open(doc);
  ASSERT_EQ(OpenOutcome(), 0);
  Plain(kEvGoToPage, 0, 3);
  Plain(kEvZoomPercent, 150);
  Plain(kEvRotateTo, 0, 270);
  EngineObject* obj = GetEngineObject();
  ASSERT_EQ(obj->zoom, 150);
  // The scroll position is set on the object itself, so the stored bytes can be compared with
  // exact values.
  obj->scrollX = 120;
  obj->scrollY = 480;
  NoticeLog::Get().Take();
  Plain(kEvInfoSave);
  EXPECT_EQ(InfoResult(), 1);

  std::vector<uint8_t> bytes = ReadAll(InfoPath());
  ASSERT_EQ(bytes.size(), size_t(kInfoHeaderSize + kInfoEntrySize));
  // The signature is 18 characters, and its closing zero is the 19th byte compared.
  EXPECT_EQ(std::memcmp(bytes.data(), "Tarnwick_info_file", 19), 0);
  const uint8_t* e = bytes.data() + kInfoHeaderSize;
  EXPECT_STREQ(reinterpret_cast<const char*>(e), doc.c_str());
  // The rest of the path field must be zero up to its full width, not just after the first
  // terminator.
  for (size_t i = doc.size(); i < size_t(kInfoPathSize); ++i) ASSERT_EQ(e[i], 0) << i;
  // Two bytes each, high byte first: 0x0096 is zoom 150, 0x0078 is scrollX 120, 0x01E0 is scrollY
  // 480, 0x0003 is page 3. The next byte counts quarter turns: 3 x 90 = 270.
  const uint8_t view[] = {0x00, 0x96, 0x00, 0x78, 0x01, 0xE0, 0x00, 0x03, 0x03, 0xFF};
  EXPECT_EQ(std::memcmp(e + 1032, view, sizeof view), 0);
  uint32_t size = 0, time = 0;
  PortFileSizeAndTime(doc.c_str(), &size, &time);
  // The document's size follows the 1024 path bytes, also high byte first.
  EXPECT_EQ(uint32_t(e[1024]) << 24 | uint32_t(e[1025]) << 16 | uint32_t(e[1026]) << 8 | e[1027], size);

  // The close rewrites the same slot; the next open restores the view.
  Plain(kEvClose);
  EXPECT_EQ(ReadAll(InfoPath()).size(), size_t(kInfoHeaderSize + kInfoEntrySize));
  Open(doc);
  ASSERT_EQ(OpenOutcome(), 0);
  ViewInfo v = View();
  EXPECT_EQ(v.pageShown, 3);
  EXPECT_EQ(v.zoom, 150);
  EXPECT_EQ(v.rotation, 270);
  EXPECT_EQ(GetEngineObject()->scrollX, 120);
  EXPECT_EQ(GetEngineObject()->scrollY, 480);
}

TEST_F(InfoFile, TheRequestsSaveRestoreAndRemoveTheOpenDocumentsEntry) {
  std::string doc = Scratch("requests.krx");
  ASSERT_TRUE(WriteKrxPages(doc, 4));
  Open(doc);
  Plain(kEvGoToPage, 0, 3);
  NoticeLog::Get().Take();
  Plain(kEvInfoSave);
  EXPECT_EQ(InfoResult(), 1);
  // Leaving page 3 first means that the page seen after the restore can only have come from the
  // stored entry.
  Plain(kEvFirstPage);
  ASSERT_EQ(View().pageShown, 1);
  Plain(kEvInfoRestore);
  EXPECT_EQ(InfoResult(), 1);
  EXPECT_EQ(View().pageShown, 3);
  // The entry named with backslashes is the same path.
  EngineInfoEntryEvent e{};
  e.code = kEvInfoEntry;
  std::string windows = doc;
  for (char& c : windows)
    if (c == '/') c = '\\';
  // The event was zeroed and one byte is held back, so the path stays terminated even if it had to
  // be cut.
  std::strncpy(e.path, windows.c_str(), sizeof e.path - 1);
  Post(&e);
  EXPECT_EQ(InfoResult(), 1);
  EXPECT_EQ(InfoFileLookup(doc.c_str(), 0), 0);
  Plain(kEvInfoRestore);
  EXPECT_EQ(InfoResult(), 0);  // nothing stored any more
}

TEST_F(InfoFile, AChangedDocumentOpensAtTheDefaultViewAndIsStoredAnew) {
  std::string doc = Scratch("changing.krx");
  ASSERT_TRUE(WriteKrxPages(doc, 5));
  Open(doc);
  Plain(kEvGoToPage, 0, 4);
  Plain(kEvClose);
  // The path stays the same while the size changes, so the stored entry is found but no longer
  // describes this document, and page 4 must not come back although it exists.
  ASSERT_TRUE(WriteKrxPages(doc, 6));  // another size
  Open(doc);
  ASSERT_EQ(OpenOutcome(), 0);
  EXPECT_EQ(View().pageShown, 1);
  Plain(kEvClose);
  std::vector<uint8_t> bytes = ReadAll(InfoPath());
  // Still one entry: the path decides the slot, and the new size does not add a second one.
  ASSERT_EQ(bytes.size(), size_t(kInfoHeaderSize + kInfoEntrySize));
  // The page is the fourth two-byte value of the view, which starts at 1032, so its low byte is at
  // 1032 + 7 = 1039.
  EXPECT_EQ(bytes[kInfoHeaderSize + 1039], 1);  // page 1 now
}

TEST_F(InfoFile, HostileStoredValuesStillGiveAValidView) {
  std::string doc = Scratch("hostile.krx");
  ASSERT_TRUE(WriteKrxPages(doc, 2));
  Open(doc);
  Plain(kEvClose);
  std::vector<uint8_t> bytes = ReadAll(InfoPath());
  ASSERT_EQ(bytes.size(), size_t(kInfoHeaderSize + kInfoEntrySize));
  // Zoom, both scroll positions and the page are each 32767, the largest signed 16-bit value, and
  // the turn count is 7.
  const uint8_t hostile[] = {0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x07, 0xFF};
  std::memcpy(bytes.data() + kInfoHeaderSize + 1032, hostile, sizeof hostile);
  WriteAll(InfoPath(), bytes);
  Open(doc);
  ASSERT_EQ(OpenOutcome(), 0);
  ViewInfo v = View();
  EXPECT_EQ(v.pageShown, 1);  // page 32767 does not exist
  EXPECT_EQ(v.rotation, 0);   // 7 quarter turns is no rotation
  EXPECT_LE(v.zoom, v.maxZoom);
  EXPECT_GE(v.zoom, v.minZoom);
  EngineObject* obj = GetEngineObject();
  EXPECT_LE(obj->scrollX, PageWidthAtZoom(obj, obj->zoom));
  EXPECT_LE(obj->scrollY, PageHeightAtZoom(obj, obj->zoom));

  // Negative zoom and positions read as 100 and 0.
  Plain(kEvClose);
  bytes = ReadAll(InfoPath());
  // Zoom is -16 and both positions are -32768, but page 2 exists in this document and has to
  // survive: a bad field is replaced without discarding the good ones.
  const uint8_t negative[] = {0xFF, 0xF0, 0x80, 0x00, 0x80, 0x00, 0x00, 0x02, 0xFF, 0xFF};
  std::memcpy(bytes.data() + kInfoHeaderSize + 1032, negative, sizeof negative);
  WriteAll(InfoPath(), bytes);
  Open(doc);
  ASSERT_EQ(OpenOutcome(), 0);
  v = View();
  EXPECT_EQ(v.pageShown, 2);
  EXPECT_EQ(v.rotation, 0);
  EXPECT_EQ(GetEngineObject()->scrollX, 0);
  EXPECT_EQ(GetEngineObject()->scrollY, 0);
}

TEST_F(InfoFile, ThePasswordOfADisplayNameNeverReachesTheFile) {
  std::string doc = Scratch("named.krx");
  ASSERT_TRUE(WriteKrxPages(doc, 1));
  EngineNamedOpenEvent e{};
  e.code = kEvOpenNamed;
  std::strncpy(e.path, doc.c_str(), sizeof e.path - 1);
  std::strncpy(e.displayName, "pw-Secret-4711", sizeof e.displayName - 1);
  Post(&e);
  ASSERT_EQ(OpenOutcome(), 0);
  Plain(kEvClose);
  std::vector<uint8_t> bytes = ReadAll(InfoPath());
  ASSERT_FALSE(bytes.empty());
  // Built from the whole byte range, so the zero padding inside the entries does not end the
  // search early.
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("pw-Secret-4711"), std::string::npos);
}

// The slot rules, with the engine object of an open document stood in for.
class InfoSlots : public InfoFile {
 protected:
  void SetUp() override {
    InfoFile::SetUp();
    obj_ = std::make_unique<FakeDocument>();
  }
  void TearDown() override {
    obj_.reset();
    InfoFile::TearDown();
  }
  // Sets the global document path, which the writer stores with the state. strncpy fills the rest
  // with zeros, so a shorter path keeps no tail of a longer one. A failed assertion leaves only
  // this helper; the calling test runs on.
  void Write(const std::string& path, uint32_t page) {
    std::strncpy(GetDocumentPath(), path.c_str(), kDocumentPathSize - 1);
    obj_->get()->currentPage = page;
    ASSERT_EQ(InfoFileWriteViewState(obj_->get(), 1), 1) << path;
  }
  // The number makes each path unique, and the run of 40 to 46 letters varies the length, so that
  // reused slots would show leftovers: 3 gives 43 letters and then "3".
  std::string Path(int i) const { return "/nonexistent/" + std::string(size_t(40 + i % 7), 'd') + std::to_string(i); }
  std::string EntryPath(const std::vector<uint8_t>& bytes, int slot) const {
    return reinterpret_cast<const char*>(bytes.data() + kInfoHeaderSize + kInfoEntrySize * slot);
  }
  std::unique_ptr<FakeDocument> obj_;
};

TEST_F(InfoSlots, TheHundredAndFirstDocumentDropsTheOldest) {
  for (int i = 0; i < 100; ++i) Write(Path(i), 1);
  // Rewriting keeps the slot and does not make the entry newer: path 3 stays in slot 3.
  Write(Path(3), 7);  // rewritten in place
  std::vector<uint8_t> bytes = ReadAll(InfoPath());
  ASSERT_EQ(bytes.size(), size_t(kInfoHeaderSize + 100 * kInfoEntrySize));
  EXPECT_EQ(EntryPath(bytes, 3), Path(3));
  EXPECT_EQ(bytes[kInfoHeaderSize + 3 * kInfoEntrySize + 1039], 7);
  Write("/x", 1);
  bytes = ReadAll(InfoPath());
  ASSERT_EQ(bytes.size(), size_t(kInfoHeaderSize + 100 * kInfoEntrySize));
  // With 100 slots full, path 0 falls out, the others move down by one, and the new entry takes
  // slot 99.
  EXPECT_EQ(EntryPath(bytes, 0), Path(1));
  EXPECT_EQ(EntryPath(bytes, 99), "/x");
  // No byte of the longer path that held the slot before stays behind.
  const uint8_t* last = bytes.data() + kInfoHeaderSize + 99 * kInfoEntrySize;
  for (int i = 2; i < kInfoPathSize; ++i) ASSERT_EQ(last[i], 0) << i;
}

TEST_F(InfoSlots, RemovingAndResetting) {
  for (int i = 0; i < 100; ++i) Write(Path(i), 1);
  // Removing an unknown path counts as success and leaves the file as it was.
  EXPECT_EQ(InfoFileDeleteEntry(0, "/not/there"), 1);
  EXPECT_EQ(ReadAll(InfoPath()).size(), size_t(kInfoHeaderSize + 100 * kInfoEntrySize));
  EXPECT_EQ(InfoFileDeleteEntry(0, Path(10).c_str()), 1);
  std::vector<uint8_t> bytes = ReadAll(InfoPath());
  ASSERT_EQ(bytes.size(), size_t(kInfoHeaderSize + 99 * kInfoEntrySize));
  // The gap closes: slot 9 is untouched and path 11 moves from slot 11 to slot 10.
  EXPECT_EQ(EntryPath(bytes, 9), Path(9));
  EXPECT_EQ(EntryPath(bytes, 10), Path(11));
  EXPECT_EQ(InfoFileLookup(Path(10).c_str(), 0), 0);
  EXPECT_EQ(InfoFileLookup(Path(11).c_str(), 0), 1);
  // With 1 as the first argument no path is needed: all entries go, and 19 zero bytes remain,
  // without the signature.
  EXPECT_EQ(InfoFileDeleteEntry(1, nullptr), 1);
  EXPECT_EQ(ReadAll(InfoPath()), std::vector<uint8_t>(19, 0));
  EXPECT_EQ(InfoFileLookup(Path(11).c_str(), 0), 0);
  // A file of another kind is rebuilt by the next write.
  WriteAll(InfoPath(), std::vector<uint8_t>(5000, 'x'));
  Write(Path(1), 2);
  EXPECT_EQ(ReadAll(InfoPath()).size(), size_t(kInfoHeaderSize + kInfoEntrySize));
}

TEST_F(InfoSlots, DamagedFilesAreReadAsFarAsTheyHoldAndRebuilt) {
  // A fixed seed gives the same bytes in every run, so a failure can be repeated. The top byte is
  // used because the low bits of such a generator repeat quickly.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  // Around each boundary: empty, one byte short of the header, the bare header, one byte more, one
  // byte short of an entry, an entry with 7 bytes of the next, and more entries than the limit.
  const size_t sizes[] = {0, 18, 19, 20, 19 + 1041, 19 + 1042 + 7, 19 + 1042 * 150};
  for (size_t size : sizes) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = uint8_t(next() >> 24);
    if (size >= 19) std::memcpy(bytes.data(), "Tarnwick_info_file", 19);
    WriteAll(InfoPath(), bytes);
    EXPECT_EQ(InfoFileLookup("/nonexistent/x", 1), 0) << size;
    InfoViewState state{};
    std::strncpy(GetDocumentPath(), "/nonexistent/x", kDocumentPathSize - 1);
    // A complete header is enough for the read to succeed; that no entry matched shows only in the
    // found field.
    EXPECT_EQ(InfoFileReadViewState(obj_->get(), &state), size >= 19 ? 1 : 0) << size;
    EXPECT_EQ(state.found, 0);
    EXPECT_LE(obj_->get()->infoEntryCount, 100);
    Write("/nonexistent/x", 2);
    // Only whole entries count, and a partial one is overwritten. With 1042 + 7 bytes after the
    // header, one is whole and the write makes two; 150 are cut to 100, and the write keeps it at
    // 100.
    size_t whole = size >= 19 ? std::min<size_t>((size - 19) / 1042, 100) : 0;
    size_t entries = whole == 100 ? 100 : whole + 1;
    EXPECT_EQ(ReadAll(InfoPath()).size(), 19 + 1042 * entries) << size;
    EXPECT_EQ(InfoFileLookup("/nonexistent/x", 0), 1) << size;
  }
}

TEST_F(InfoSlots, WithoutAPlaceForTheFileNothingIsReadOrWritten) {
  const char* home = std::getenv("HOME");
  // Copied before the variable is removed, since the pointer from getenv may not outlive that.
  // HOME is put back at the end because later tests share the process.
  std::string saved = home ? home : "";
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  std::strncpy(GetDocumentPath(), "/nonexistent/doc.krx", kDocumentPathSize - 1);
  EXPECT_EQ(InfoFileWriteViewState(obj_->get(), 1), 0);
  InfoViewState state{};
  EXPECT_EQ(InfoFileReadViewState(obj_->get(), &state), 0);
  EXPECT_EQ(InfoFileDeleteEntry(1, nullptr), 0);
  if (home) setenv("HOME", saved.c_str(), 1);
}

}  // namespace
