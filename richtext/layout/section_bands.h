#pragma once
// Sections that change the number of columns part way down a page: a
// reader starts such a section on a page of its own marked as continuing
// the page before, and the layout, once it has placed the last line before
// it, gives the section a band of that page's columns below the line.
#include <cstdint>

class DocEngine;
class DocFrame;
class DocNode;
struct DocPage;

// pageFlags: the page's text goes on below the text of the page before it,
// in a band of this page's columns, rather than on a page of its own.
constexpr uint32_t kPageContinuesSection = 0x100;
// pageFlags: a continuing page whose text went into a band of the page
// before; it stays for text that runs on past that band, and goes when the
// flow passes it by empty.
constexpr uint32_t kPageSpareSection = 0x200;

// node, the last line of frame on page, is followed by next, the first
// text of a page marked as continuing: when page has room below the lines
// of frame's band, that band ends under them, a band of the marked page's
// columns takes the rest of page, and next with the text after it moves
// into that band's first column. 1 when it did.
int DocEngineStartSectionBand(DocEngine* engine, DocPage* page, DocFrame* frame, DocNode* next);

// The spare pages between page and later that the flow left empty go.
void DocEngineDropSparePages(DocEngine* engine, DocPage* page, DocPage* later);

// True when following is marked as continuing page: after it, with only
// pages between that hold no text.
bool DocPageContinuedBy(const DocPage* page, const DocPage* following);

// True when other is a column of a later band of frame's page (below it):
// it holds a later section, whose text never moves up into frame.
bool DocFrameInLaterBand(const DocFrame* frame, const DocFrame* other);
