#pragma once
// The text layout: a page rebuilt in place as one column of text as wide as
// the screen. Short or linked neighbouring text blocks become paragraphs,
// grid cells become text blocks, pictures shrink to the column, and
// everything else is dropped; the records are then placed one under the
// other and the page is sized to them.
#include <cstdint>

class PageModelDocument;
class PageModelPage;
struct PageView;

// The view bit that hides pictures.
constexpr uint16_t kViewFlagPicturesHidden = 4;

// What the reflow needs of the view that shows the page.
struct FlowView {
  PageView* view;             // resolution, zoom and the canvas that measures text
  int32_t screenWidth;        // pixels
  int32_t screenHeight;
  int32_t rotation;           // degrees: 90 and 270 exchange the screen's sides
  uint16_t viewFlags;
  int32_t openSourceMode;     // 2: every text in one bold size
  int32_t gridView;           // the page is shown through the grid view
  int32_t gridRows, gridCols; // set for the grid view: the page's extent
};

// Reflows the page; nothing when the new record list cannot be allocated.
void PageMergeTextBlocks(PageModelDocument* doc, PageModelPage* page, FlowView* flow);
