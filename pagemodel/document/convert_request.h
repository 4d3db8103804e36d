#pragma once
// The record through which page loading and the prefetch ask a document
// reader for one page. The caller clears it, sets document, registerMaster,
// password and status (1), and owns the page that comes back.
#include <cstdint>

class PageModelDocument;
class PageModelPage;

struct ConvertRequest {
  PageModelDocument* document;  // in: the open document's; out: the page's owner
  void* masterPage;             // out (presentations): the slide's master page
  PageModelPage* page;          // out: the converted page
  uint8_t registerMaster;       // in: the caller registers masterPage
  const char* password;         // in (PDF): zero-terminated, never null
  int32_t status;               // in: 1; out: the reader's status
  const void* sourcePage;       // out: the reader's handle of the source page
};
