// Clip masks: layers, clones that share them, recording, and which drawing
// operations consult the mask.
#include "canvas_test_support.h"

TEST(ClipMaskTest, LayersAndClones) {
  EngineHeapScope heap;
  ClipMask* mask = ClipMaskCreate();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(ClipMask::Allows(mask, 5), 1);  // no layers: everything
  ASSERT_EQ(ClipMask::PushLayer(mask, 4, 2), 1);
  EXPECT_EQ(ClipMask::Allows(mask, 0), 0);  // a fresh layer blocks everything
  MaskLayer::FillRun(ClipMask::TopLayer(mask), 6, 100, 1);  // cut at the length
  EXPECT_EQ(ClipMask::Allows(mask, 7), 1);
  EXPECT_EQ(ClipMask::Allows(mask, 8), 0);   // outside the layer
  EXPECT_EQ(ClipMask::Allows(mask, -1), 0);

  ClipMask* clone = ClipMaskClone(mask);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(ClipMask::TopLayer(clone), nullptr);  // owns none of them
  EXPECT_EQ(ClipMask::Allows(clone, 7), 1);
  ASSERT_EQ(ClipMask::PushLayer(clone, 4, 2), 1);
  EXPECT_EQ(ClipMask::Allows(clone, 7), 0);
  ClipMaskDestroy(clone);  // the original's layer survives
  EXPECT_EQ(ClipMask::Allows(mask, 7), 1);
  MaskLayer* layer = ClipMask::TopLayer(mask);
  EXPECT_EQ(MaskLayer::Alloc(layer, 3, 3), 1);
  EXPECT_EQ(layer->length, 9);
  EXPECT_EQ(ClipMask::Allows(mask, 7), 0);  // reallocated and cleared
  ClipMaskDestroy(mask);
}

class CanvasMaskTest : public CanvasTest {
 protected:
  // Records a layer allowing the rectangle, then turns recording off.
  void Record(int32_t l, int32_t t, int32_t r, int32_t b) {
    ASSERT_EQ(canvas_.BeginClipMask(), 1);
    canvas_.ResumeMaskRecording();
    canvas_.FillRectRgb(l, t, r, b, 0, 0, 0);
    canvas_.EndMaskRecording();
  }
};

TEST_F(CanvasMaskTest, TwoLayersLeaveTheirIntersection) {
  Record(0, 0, 8, 12);   // left half
  Record(0, 0, 16, 6);   // top half
  EXPECT_EQ(Painted(), 0);  // recording painted nothing
  canvas_.EnableClipMask(1);
  canvas_.FillRectRgb(0, 0, 16, 12, 0, 0, 0);  // the whole bitmap, yet masked
  EXPECT_EQ(Painted(), 8 * 6);
  EXPECT_EQ(At(7, 5), kBlack);
  EXPECT_EQ(At(8, 5), kWhite);
  EXPECT_EQ(At(7, 6), kWhite);
}

TEST_F(CanvasMaskTest, RecordingMarksWithRectanglesLinesPolygonsAndPixels) {
  ASSERT_EQ(canvas_.BeginMaskRecording(1), 1);
  EXPECT_EQ(canvas_.clipFlags, kClipMaskOwned | kClipMaskRecord);
  canvas_.FillRect(0, 0, 2, 2);
  canvas_.Line(4, 0, 7, 3);  // slanted: marks each pixel
  UseBrush(0, 0, 0);
  EnginePoint tri[] = {{10, 0}, {14, 0}, {10, 4}};
  canvas_.PolygonFill(tri, 3);
  canvas_.SetPixel(15, 11, 0x0000FF);  // marks and paints
  EXPECT_EQ(Painted(), 1);
  EXPECT_EQ(At(15, 11), kRed);
  canvas_.EndMaskRecording();
  EXPECT_EQ(canvas_.FillThroughMask(), 1);  // default brush replaced by black
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"##..#.....####..",
                                        "##...#....###...",
                                        "......#...##....",
                                        ".......#..#.....",
                                        "................"},
                          kLegend));
  EXPECT_EQ(At(15, 11), kBlack);
}

TEST_F(CanvasMaskTest, OwnedButUnusedMaskStillClipsRectanglesNotPolygons) {
  Record(0, 0, 4, 12);
  ASSERT_EQ(canvas_.clipFlags, kClipMaskOwned);
  UseBrush(0, 0, 0);
  canvas_.FillRect(0, 0, 8, 1);  // rectangle fills consult any flag
  canvas_.Line(0, 2, 8, 2);      // so do lines
  EnginePoint sq[] = {{0, 4}, {8, 4}, {8, 6}, {0, 6}};
  canvas_.PolygonFill(sq, 4);    // span fills need the use flag
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"####............",
                                        "................",
                                        "####............",
                                        "................",
                                        "########........",
                                        "########........"},
                          kLegend));
}

TEST_F(CanvasMaskTest, CloneRefusesRecordingUntilItOwnsALayer) {
  Record(0, 0, 4, 4);
  Record(0, 0, 2, 2);
  ClipMask* saved = canvas_.clipMask;
  canvas_.SetClipMaskOwned(0);                // the saved state owns it now
  canvas_.SetClipMask(ClipMaskClone(saved));  // work on a clone
  canvas_.ResumeMaskRecording();
  EXPECT_EQ(canvas_.clipFlags, 0);            // refused: owns no layer
  ASSERT_EQ(canvas_.BeginClipMask(), 1);
  canvas_.ResumeMaskRecording();
  EXPECT_TRUE(canvas_.clipFlags & kClipMaskRecord);
  canvas_.FillRectRgb(1, 0, 16, 12, 0, 0, 0);
  canvas_.EndMaskRecording();
  canvas_.EnableClipMask(1);
  canvas_.FillRectRgb(0, 0, 16, 12, 0, 0, 0);
  EXPECT_EQ(Painted(), 2);  // (1, 0) and (1, 1)
  // Restoring frees the clone and its layer; the saved area is back.
  canvas_.SetClipMask(saved);
  canvas_.EnableClipMask(1);
  DibFill(dib(), 0xFFFFFF, 255);
  canvas_.FillRectRgb(0, 0, 16, 12, 0, 0, 0);
  EXPECT_EQ(Painted(), 4);
}

TEST_F(CanvasMaskTest, FrameThroughMaskPaintsRunEnds) {
  ASSERT_EQ(canvas_.BeginMaskRecording(0), 1);
  canvas_.FillRectRgb(3, 1, 10, 2, 0, 0, 0);  // run x 3..9 on row 1
  canvas_.SetPixel(12, 3, 0xFFFFFF);         // run of one pixel
  canvas_.EndMaskRecording();
  UseBrush(0, 0, 0);
  EXPECT_EQ(canvas_.FrameThroughMask(), 1);
  EXPECT_TRUE(PixelsMatch(dib(), 0, 0, {"................",
                                        "...#.....#......",
                                        "................",
                                        "............#...",
                                        "................"},
                          kLegend));
  canvas_.FreeClipMask();
  EXPECT_EQ(canvas_.clipFlags, 0);
  EXPECT_EQ(canvas_.FrameThroughMask(), 0);
  EXPECT_EQ(canvas_.FillThroughMask(), 0);
}

TEST_F(CanvasMaskTest, FlagsNeedARecord) {
  canvas_.EnableClipMask(1);
  canvas_.SetClipMaskOwned(1);
  canvas_.ResumeMaskRecording();
  EXPECT_EQ(canvas_.UseClipMask(), 1);
  EXPECT_EQ(canvas_.clipFlags, 0);
  EXPECT_EQ(canvas_.ClipMaskPixel(3, 3), 1);
}
