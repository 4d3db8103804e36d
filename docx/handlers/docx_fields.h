#pragma once
// Fields, bookmarks and hyperlink targets of the body. Field results are
// read as ordinary text, except the page number: a PAGE field's result is
// passed over and the field becomes one page-number cell, which the page
// drawer writes with each page's own number.
#include <cstdint>

#include "ooxml/xml/xml_handler.h"

class DocxBodyHandler;

// The code of a page-number cell of decimal numbers (Roman ones take the
// page drawer's Roman styles).
constexpr uint16_t kDocxPageNumberCode = 132;

// 1 when a field instruction is a PAGE field: its first word is PAGE.
int DocxIsPageFieldCode(const char* instruction);

// w:fldSimple's start and end, w:fldChar, and the end of a w:instrText
// whose text is text.
void DocxSimpleFieldStart(DocxBodyHandler* body, XmlHandlerContext* c);
void DocxSimpleFieldEnd(DocxBodyHandler* body);
void DocxFieldChar(DocxBodyHandler* body, XmlHandlerContext* c);
void DocxFieldCode(DocxBodyHandler* body, const char* text);
// Closes a PAGE field still open: its page-number cell ends the paragraph's
// text.
void DocxEndPageField(DocxBodyHandler* body);

// w:bookmarkStart and w:bookmarkEnd in a paragraph.
void DocxBookmarkStart(DocxBodyHandler* body, XmlHandlerContext* c);
void DocxBookmarkEnd(DocxBodyHandler* body);

// The link kind of a hyperlink target by its scheme: "http://" and
// "https://" 2, "mailto:" 3, anything else 0 (letters of the scheme in any
// case).
int32_t DocxLinkKind(const char* target);
