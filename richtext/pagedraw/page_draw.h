#pragma once
// The page drawer's walk over one laid-out page, in stacking order.
#include <cstdint>

class DocPageDrawer;
class PageModelPage;
struct DocPage;

// Draws docPage into page; status gets 16 when a picture fails. 0 on a
// failure that leaves no page.
int DrawDocPage(DocPageDrawer* drawer, PageModelPage* page, DocPage* docPage, int32_t* status);
