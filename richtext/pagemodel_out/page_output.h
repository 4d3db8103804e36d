#pragma once
// The page drawer's output: the page-model document and the page being
// written, and the find-or-add of the document-level records that runs and
// lines refer to by index (text styles, line styles, link strings).
#include <cstdint>

class PageModelDocument;
class PageModelPage;
struct TextStyleRecord;
struct LineStyleRecord;
class StringRecord;

// Both pointers owned.
struct PageOutput {
  PageModelPage* page = nullptr;
  PageModelDocument* document = nullptr;
};

// A holder whose third field is a page it owns.
struct PageOutputPage {
  void* first = nullptr;
  void* second = nullptr;
  PageModelPage* page = nullptr;
};

// A document (made empty when there is none) and a new page; 1 when a page
// is ready, 0 (no document is kept that this call made) when not.
int PageOutputOpen(PageOutput* out);
// Destroys the document and then the page; both fields cleared.
void PageOutputFree(PageOutput* out);
void PageOutputPageFree(PageOutputPage* holder);
void PageOutputPageClear(PageOutputPage* holder);
inline PageModelPage* HolderGet(const PageOutput* out) { return out->page; }

// The text style with these fields (a font name of up to 32 units, compared
// up to its 0), added when there is none; *index gets its position, -1 when
// it could not be added (result null).
TextStyleRecord* PageOutputTextStyle(PageOutput* out, int32_t* index, uint16_t size, uint8_t bold, uint8_t italic,
                                     uint8_t underline, uint8_t strike, uint8_t flagByte, const uint16_t* name,
                                     uint32_t colour, uint32_t backColour, uint16_t scale);
LineStyleRecord* PageOutputLineStyle(PageOutput* out, int32_t* index, uint16_t width, uint8_t capKind,
                                     uint8_t dashStyle, uint32_t lineColour, uint32_t fillColour, uint16_t edgeMask);
// The string record with this text (found by its units alone), else a new
// one with the text, the length value, the kind and the value.
StringRecord* PageOutputString(PageOutput* out, int32_t* index, const uint16_t* text, uint32_t length,
                               uint16_t value1, uint8_t kind, uint16_t value2);
