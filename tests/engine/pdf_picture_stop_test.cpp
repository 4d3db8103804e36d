// A stop request reaches the drawing of a PDF picture: while the worker is
// being stopped the picture is dropped whole and nothing is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine_test_support.h"
#include "runtime/state/runtime_hooks.h"
#include "support/pdf_writer.h"

namespace {

// Builds a one-page PDF with a single red image, opens it through posted events and counts the
// picture records on the resulting page. The callback raises a shared flag when the open succeeds
// or fails, which ends the first wait. The same file is opened twice, the second time with the
// stop hook answering 1.
std::string PicturePdf() {
  constexpr int kSide = 64;
  std::string pixels;
  // The explicit length keeps the zero bytes, which would otherwise end the string after one byte;
  // 64 x 64 x 3 gives 12288 bytes.
  for (int i = 0; i < kSide * kSide; ++i) pixels += std::string("\xFF\x00\x00", 3);
  PdfFixture f;
  f.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  f.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  f.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
           "/Resources << /XObject << /Im1 5 0 R >> >> >>");
  f.AddStream(4, "q 200 0 0 200 50 50 cm /Im1 Do Q");
  f.AddStream(5, pixels,
              "/Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB /BitsPerComponent 8",
              true);
  f.Finish();
  std::string path = ::testing::TempDir() + "/pl_picture_stop_" + std::to_string(getpid()) + ".pdf";
  std::ofstream(path, std::ios::binary) << f.Bytes();
  return path;
}

bool g_OpenEnded = false;

void Callback(EngineNotice* n) {
  HeadlessNoteTicks(n);
  if (n->kind == kNoticeOpened || n->kind == kNoticeOpenFailed) g_OpenEnded = true;
}

// Records of the opened page that hold a picture.
int PicturesOnPage(const std::string& path, bool stopping) {
  EXPECT_EQ(PostInitEvent(Callback, 480, 640), kEventAccepted);
  if (stopping) g_RuntimeHooks.workerStopping = [] { return uint8_t(1); };
  // Cleared for each run, or the flag left by the previous open would end the wait at once.
  g_OpenEnded = false;
  PostOpenEvent(Callback, path.c_str());
  PumpTicks(Callback, 20000, [] { return g_OpenEnded; });
  PumpTicks(Callback, 5000);
  // Stays -1 when no page exists, so a failed open cannot pass for a page without pictures.
  int pictures = -1;
  if (EngineObject* obj = GetEngineObject(); obj && obj->page) {
    pictures = 0;
    for (PageRecord* rec : obj->page->records)
      if (rec && (rec->Tag() == kTagShape || rec->Tag() == kTagImage)) ++pictures;
  }
  PostPlainEvent(Callback, kEvEnd, 1);
  return pictures;
}

TEST(PdfPictureStop, APictureIsDroppedWhileTheWorkerIsStopped) {
  std::string path = PicturePdf();
  EXPECT_EQ(PicturesOnPage(path, false), 1);
  EXPECT_EQ(PicturesOnPage(path, true), 0);
  std::remove(path.c_str());
}

}  // namespace
