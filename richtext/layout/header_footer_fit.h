#pragma once
// Headers and footers grow and shrink to their content once it is laid
// out: a header keeps its top, a footer its bottom, and the page's footnote
// areas stay above the footer.
#include <cstdint>

class DocEngine;
class DocFrame;

// Tallest content a header or footer grows to (one twip under the trial
// height it is measured in).
constexpr int32_t kMaxHeaderFooterHeight = 3401;

void DocFrameFitHeaderFooter(DocEngine* engine, DocFrame* frame);
// 1 when the frame's rectangle changed.
int DocFrameGrowHeaderFooter(DocEngine* engine, DocFrame* frame);
int DocFrameShrinkHeaderFooter(DocEngine* engine, DocFrame* frame);
