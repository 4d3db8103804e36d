#pragma once
// Laid-out pages leaving the document tree. A long document's tree grows by
// some tens of kilobytes a page, so the pages the layout has finished with
// hand their text over to the converted-document cache (which keeps each
// one drawn) and keep only their place in the page list: number, size,
// setup and empty columns. Pages before settledPages are never laid out
// again.
#include <cstdint>

class DocEngine;

// Pages of content kept in the tree behind the last page that holds text:
// the reader goes on writing there, and the layout starts there.
constexpr int32_t kReleaseTailPages = 2;

// The last page that may leave the tree now (0 for none): behind the tail,
// where the reader writes and the layout works.
int32_t DocEngineLastSettledPage(DocEngine* engine);
// 1 when page n holds nothing the rest of the tree points at: the frames
// anchored on it or in its text are pictures, shapes and text boxes on it,
// or tables in its columns whole on the page; no page-anchored frame, no
// cursor or selection in it; and every line of it is laid out.
int DocEnginePageReleasable(DocEngine* engine, int32_t n);
// Page n's anchored frames, its text (its columns' nodes) and its header and footer
// frames leave the tree; its footnote areas stay, since notes that run on to the next
// page follow them. Only for a page DocEnginePageReleasable allows.
void DocEngineReleasePage(DocEngine* engine, int32_t n);
// Pages up to n are settled: a later relayout starts after them.
void DocEngineSettlePages(DocEngine* engine, int32_t n);

// Takes a page that may leave the tree: 1 when it kept the page drawn.
using DocPageKeeper = int (*)(void* context, int32_t page);
// Settles the pages the layout finished with since the last call, while
// the loader still reads (and reads only what goes after them), in order up
// to the first the loader has not finished (DocSourceLoader::PageFinished): each is
// prepared as a visit would prepare it (its frames and headers laid out),
// and one that may leave the tree is handed to keep; a page keep took
// leaves it.
void DocEngineSettleLaidOutPages(DocEngine* engine, DocPageKeeper keep, void* context);
