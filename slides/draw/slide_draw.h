#pragma once
// The slide model written into page-model pages: the slide's background,
// every visible shape as box records (plain rectangles, ellipses and text
// boxes) or as a drawing shape record with property records, then each
// shape's text as text blocks and list-bullet marks.
#include <cstdint>

#include "pagemodel/document/document.h"
#include "pagemodel/document/page.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "slides/model/slide_model.h"
#include "slides/model/text_frame.h"

// Flags of QbSlideRenderToPage.
enum : uint32_t { kQbRenderShapes = 1 };

// Writes the slide into the page; 1. Without kQbRenderShapes only the
// background is written.
int32_t QbSlideRenderToPage(QbSlide* slide, PageModelDocument* doc, PageModelPage* page, uint32_t flags);
void QbSlideBackgroundToPage(QbSlide* slide, PageModelDocument* doc, PageModelPage* page, QbFill* fill);
// The fast path; false when the shape does not qualify.
bool QbShapeToBoxRecord(QbSlide* slide, PageModelDocument* doc, PageModelPage* page, QbShape* shape,
                        QbShadow* shadow);
// The general path: one drawing shape record with the shape's properties.
ShapeRecord* QbShapeToShapeRecord(QbSlide* slide, PageModelPage* page, QbShape* shape);
void QbShapeFillProps(QbSlide* slide, PageModelPage* page, QbShape* shape, ShapeRecord* record);

// The text of one shape into text blocks and bullet marks of the page.
void QbShapeTextRender(QbShape* shape, bool shadow, PageModelDocument* doc, PageModelPage* page);
void QbTextPrepareRotation(QbShape* shape);
// A list-bullet mark (shape type 210) for the bullet at (x, y).
ShapeRecord* BulletMark(QbShape* shape, const QbBullet* bullet, int32_t x, int32_t y, int32_t formatIndex,
                        PageModelDocument* doc, PageModelPage* page);
// The mark style of a bullet character (1..9).
uint8_t QbBulletMarkStyle(uint16_t c);

// The text style index of a format in the document (found or added); -1
// when the document's list could not grow.
int32_t QbTextStyleIndex(PageModelDocument* doc, int32_t formatIndex);

// Page picture codes of a picture type (Office blip signatures or canvas
// types): JPEG 1, PNG 3, DIB 4, WMF 10, EMF 11, else 0.
int32_t QbPictureCode(int32_t pictureType);

// 16-bit record fields: clamped into 0..65535, never wrapped.
uint16_t QbClampU16(int64_t v);
int16_t QbClampI16(int64_t v);

// The page-model document of the presentation document's one-page mode, or
// null: drawing then uses the document it is given.
PageModelDocument* QbOnePageModeDocument();
