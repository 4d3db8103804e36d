#pragma once
// The walks the document readers take through a package: from the main part
// (the target of the root's officeDocument relationship) or from a part the
// caller names, along the first relationship of a type or the one with an
// Id, to a part that is parsed with the caller's handler, named, or loaded as
// a picture. Every walk ends quietly with 0, an empty text or null when a
// relationship, part or item is missing; external targets lead nowhere.
#include <cstdint>

#include "ooxml/core/oox_text.h"
#include "ooxml/package/package.h"

// Relationship types: the transitional officeDocument relationships
// namespace and a suffix.
#define OOXML_REL_PREFIX "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
constexpr const char kRelOfficeDocument[] = OOXML_REL_PREFIX "officeDocument";
constexpr const char kRelFontTable[] = OOXML_REL_PREFIX "fontTable";
constexpr const char kRelStyles[] = OOXML_REL_PREFIX "styles";
constexpr const char kRelNumbering[] = OOXML_REL_PREFIX "numbering";
constexpr const char kRelFootnotes[] = OOXML_REL_PREFIX "footnotes";
constexpr const char kRelEndnotes[] = OOXML_REL_PREFIX "endnotes";
constexpr const char kRelTheme[] = OOXML_REL_PREFIX "theme";
constexpr const char kRelSettings[] = OOXML_REL_PREFIX "settings";
constexpr const char kRelHeader[] = OOXML_REL_PREFIX "header";
constexpr const char kRelFooter[] = OOXML_REL_PREFIX "footer";
constexpr const char kRelHyperlink[] = OOXML_REL_PREFIX "hyperlink";
constexpr const char kRelImage[] = OOXML_REL_PREFIX "image";
constexpr const char kRelSlide[] = OOXML_REL_PREFIX "slide";
constexpr const char kRelSlideMaster[] = OOXML_REL_PREFIX "slideMaster";
constexpr const char kRelSlideLayout[] = OOXML_REL_PREFIX "slideLayout";
constexpr const char kRelTableStyles[] = OOXML_REL_PREFIX "tableStyles";
constexpr const char kRelVmlDrawing[] = OOXML_REL_PREFIX "vmlDrawing";
constexpr const char kRelWorksheet[] = OOXML_REL_PREFIX "worksheet";
constexpr const char kRelChartsheet[] = OOXML_REL_PREFIX "chartsheet";
constexpr const char kRelDrawing[] = OOXML_REL_PREFIX "drawing";
constexpr const char kRelChart[] = OOXML_REL_PREFIX "chart";
constexpr const char kRelSharedStrings[] = OOXML_REL_PREFIX "sharedStrings";

// The root's first officeDocument relationship and its part (registered).
OoxmlRelationship* OoxmlMainRelationship(OoxmlPackage* package);
OoxmlPart* OoxmlMainPart(OoxmlPackage* package);
// The part a relationship leads to (found or registered), or null.
OoxmlPart* OoxmlTargetPart(OoxmlPackage* package, const OoxmlRelationship* relationship);

int OoxmlHasMainPart(OoxmlPackage* package);
// Parsed with keep set: the handler may suspend it (XmlSuspendParse).
int OoxmlParseMainPart(OoxmlPackage* package, XmlElementHandler* handler);
// The main part's name (empty when the package names none), and its bytes
// by pieces (OoxmlPackage::OpenPartStream).
OoxText OoxmlMainPartName(OoxmlPackage* package);
ZipItemStream* OoxmlOpenMainPartStream(OoxmlPackage* package);

int DocxParseFontTable(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseStyles(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseNumbering(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseFootnotes(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseEndnotes(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseTheme(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseSettings(OoxmlPackage* package, XmlElementHandler* handler);
int DocxParseHeaderById(OoxmlPackage* package, XmlElementHandler* handler, const char* id);
int DocxParseFooterById(OoxmlPackage* package, XmlElementHandler* handler, const char* id);
// The text the target was built from; empty when none.
OoxText DocxGetHyperlinkTarget(OoxmlPackage* package, const char* id);
OoxText OoxmlGetImageTarget(OoxmlPackage* package, const char* id);
// Picture bytes (MemFree them) and their information, or null.
uint8_t* OoxmlLoadImageById(OoxmlPackage* package, const char* id, OoxmlImageInfo* info);

int PptxParsePresentation(OoxmlPackage* package, XmlElementHandler* handler);
int PptxParseTableStyles(OoxmlPackage* package, XmlElementHandler* handler);
int PptxParseSlideMasterById(OoxmlPackage* package, XmlElementHandler* handler, const char* id);
int PptxParseSlideById(OoxmlPackage* package, XmlElementHandler* handler, const char* id);
int PptxParseThemeOfMaster(OoxmlPackage* package, XmlElementHandler* handler, const char* masterId);
int PptxParseLayoutOfSlide(OoxmlPackage* package, XmlElementHandler* handler, const char* slideId);
// The Id of the main part's slideMaster relationship whose target is the
// master of the slide's layout; null when none. Lives with the package.
const char* PptxFindMasterRelIdOfSlide(OoxmlPackage* package, const char* slideId);
OoxText PptxGetVmlDrawingTarget(OoxmlPackage* package, const char* partName);
uint8_t* OoxmlLoadImageOfPart(OoxmlPackage* package, const char* partName, const char* id, OoxmlImageInfo* info);
int PptxParsePart(OoxmlPackage* package, XmlElementHandler* handler, const char* partName);

int XlsxParseWorkbookAndTheme(OoxmlPackage* package, XmlElementHandler* handler);
int XlsxParseStringsAndStyles(OoxmlPackage* package, XmlElementHandler* handler);
// Sets *chartsheet to 1 when the Id named a chartsheet.
int XlsxParseSheetById(OoxmlPackage* package, XmlElementHandler* handler, const char* id, uint8_t* chartsheet);
int XlsxParseSheetChart(OoxmlPackage* package, XmlElementHandler* handler, const char* sheetId, const char* chartId);
