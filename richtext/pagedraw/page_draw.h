#pragma once
// The page drawer's walk over one laid-out page, in stacking order, and the
// per-frame drawers it dispatches to.
#include <cstdint>

class DocFrame;
class DocPageDrawer;
class PageModelPage;
struct DocPage;

// Status word value of a page whose picture could not be drawn.
constexpr int32_t kPictureFailedStatus = 16;
// Engine flag: linked text boxes are cut at the box they link to.
constexpr uint32_t kEngineLinkedBoxes = 0x400000;

// What one page draw shares: the drawer, the pages, and the status word.
struct PageDraw {
  DocPageDrawer* drawer;
  PageModelPage* page;
  DocPage* docPage;
  int32_t* status;
};

// Draws docPage into page; status gets 16 when a picture fails. 0 on a
// failure that leaves no page.
int DrawDocPage(DocPageDrawer* drawer, PageModelPage* page, DocPage* docPage, int32_t* status);

void DrawFrame(PageDraw* pd, DocFrame* frame);
void DrawTextFrame(PageDraw* pd, DocFrame* frame);
void DrawVerticalTextFrame(PageDraw* pd, DocFrame* frame);
void DrawTextBoxFrame(PageDraw* pd, DocFrame* frame);
void DrawTableFrame(PageDraw* pd, DocFrame* frame, int32_t rowLimit);
void DrawDrawingElement(PageDraw* pd, DocFrame* frame);
// 1 when the autoshape made a record.
int DrawAutoShape(PageDraw* pd, DocFrame* frame);
void DrawPictureFrame(PageDraw* pd, DocFrame* frame);
void DrawPageNumber(PageDraw* pd);
void DrawParagraphShading(PageDraw* pd, DocFrame* frame);
// Boxes in the characters' background colours behind the frame's text.
void DrawCharacterShading(PageDraw* pd, DocFrame* frame);
void DrawParagraphBorders(PageDraw* pd, DocFrame* frame);
void DrawColumnLines(PageDraw* pd);
void DrawFrameSeparator(PageDraw* pd, DocFrame* frame);
