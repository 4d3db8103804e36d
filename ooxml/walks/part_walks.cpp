/*
 * Follows relationships from part to part inside a package and hands the part at the end to a
 * parser, a picture loader or the caller as a name. Two routes lead to a parse: ParseRelationship
 * finds or registers the target part first, which also gives access to that part's own
 * relationships, while ParseTargetByName goes by the name alone. Relationship Ids hold within one
 * part's relationships, so each step must look its Id up in the set of the part that uses it.
 * Missing steps travel on as null or an empty name until a helper turns them into the failure
 * result.
 */
#include "ooxml/walks/part_walks.h"

namespace {

// Passing a null part through as null lets the longer walks chain their lookups without a test
// after each step.
OoxmlRelationships* RelationshipsOf(OoxmlPart* part) { return part ? part->relationships : nullptr; }

OoxmlRelationships* MainRelationships(OoxmlPackage* package) { return RelationshipsOf(OoxmlMainPart(package)); }

// The plain text of a relationship's target as a part name; empty when the
// relationship names no part.
OoxText TargetName(const OoxmlRelationship* r) {
  if (!r || !r->NamesPart()) return OoxText();
  return r->target->NormalisedPath();
}

// A null package or relationship ends in OoxmlTargetPart, before package is used. The parse goes
// by the part's own name, with keep 0.
int ParseRelationship(OoxmlPackage* package, const OoxmlRelationship* r, XmlElementHandler* handler) {
  OoxmlPart* part = OoxmlTargetPart(package, r);
  if (!part) return 0;
  return package->ParsePart(part->name->ToString().Data(), handler, 0);
}

// Without registering the part.
int ParseTargetByName(OoxmlPackage* package, const OoxmlRelationship* r, XmlElementHandler* handler, int keep) {
  // An empty name also covers a null package in OoxmlParseMainPart, where no relationship is
  // found, so package is not used then.
  OoxText name = TargetName(r);
  if (name.Empty()) return 0;
  return package->ParsePart(name.Data(), handler, keep);
}

int ParseFirstOfMain(OoxmlPackage* package, XmlElementHandler* handler, const char* type) {
  if (!package) return 0;
  return ParseRelationship(package, OoxmlRelationships::FindByType(MainRelationships(package), type), handler);
}

int ParseByIdOfMain(OoxmlPackage* package, XmlElementHandler* handler, const char* type, const char* id) {
  if (!package) return 0;
  return ParseRelationship(package, OoxmlRelationships::FindByTypeAndId(MainRelationships(package), type, id),
                           handler);
}

}  // namespace

OoxmlRelationship* OoxmlMainRelationship(OoxmlPackage* package) {
  return package ? OoxmlRelationships::FindByType(package->rootRelationships, kRelOfficeDocument) : nullptr;
}

// A relationship is found only in a non-null package, so testing r is enough.
OoxmlPart* OoxmlMainPart(OoxmlPackage* package) {
  OoxmlRelationship* r = OoxmlMainRelationship(package);
  return r ? package->PartOfRootRelationship(r) : nullptr;
}

// The lookup uses the target's normalised path, so the spellings "a//b" and "a/b" of a target
// reach the same name.
OoxmlPart* OoxmlTargetPart(OoxmlPackage* package, const OoxmlRelationship* r) {
  OoxText name = TargetName(r);
  if (name.Empty() || !package) return nullptr;
  return package->GetPartByText(name.Data());
}

// Tells that the root names a main part, not that the part can be opened or parsed.
int OoxmlHasMainPart(OoxmlPackage* package) { return OoxmlMainRelationship(package) != nullptr; }

int OoxmlParseMainPart(OoxmlPackage* package, XmlElementHandler* handler) {
  return ParseTargetByName(package, OoxmlMainRelationship(package), handler, 1);
}

OoxText OoxmlMainPartName(OoxmlPackage* package) { return TargetName(OoxmlMainRelationship(package)); }

ZipItemStream* OoxmlOpenMainPartStream(OoxmlPackage* package) {
  OoxText name = OoxmlMainPartName(package);
  return name.Empty() ? nullptr : package->OpenPartStream(name.Data());
}

// These seven take the first relationship of their type in the main part's set and give 0 when
// there is none.
int DocxParseFontTable(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelFontTable); }
int DocxParseStyles(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelStyles); }
int DocxParseNumbering(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelNumbering); }
int DocxParseFootnotes(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelFootnotes); }
int DocxParseEndnotes(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelEndnotes); }
int DocxParseTheme(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelTheme); }
int DocxParseSettings(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelSettings); }

int DocxParseHeaderById(OoxmlPackage* p, XmlElementHandler* h, const char* id) {
  return ParseByIdOfMain(p, h, kRelHeader, id);
}

int DocxParseFooterById(OoxmlPackage* p, XmlElementHandler* h, const char* id) {
  return ParseByIdOfMain(p, h, kRelFooter, id);
}

// Returns the stored target text rather than TargetName, which would be empty for a link that
// names no part, such as a web page.
OoxText DocxGetHyperlinkTarget(OoxmlPackage* p, const char* id) {
  if (!p) return OoxText();
  OoxmlRelationship* r = OoxmlRelationships::FindByTypeAndId(MainRelationships(p), kRelHyperlink, id);
  return r && r->target ? r->targetText : OoxText();
}

// The Id is looked up in the main part's relationships; for a picture used by another part,
// OoxmlLoadImageOfPart takes that part's name.
OoxText OoxmlGetImageTarget(OoxmlPackage* p, const char* id) {
  if (!p) return OoxText();
  return TargetName(OoxmlRelationships::FindByTypeAndId(MainRelationships(p), kRelImage, id));
}

uint8_t* OoxmlLoadImageById(OoxmlPackage* p, const char* id, OoxmlImageInfo* info) {
  OoxText name = OoxmlGetImageTarget(p, id);
  return name.Empty() ? nullptr : p->LoadPartImage(name.Data(), info);
}

// Unlike OoxmlParseMainPart, this goes through the registered main part and parses with keep 0.
int PptxParsePresentation(OoxmlPackage* p, XmlElementHandler* h) {
  if (!p) return 0;
  OoxmlPart* main = OoxmlMainPart(p);
  return main ? p->ParsePart(main->name->ToString().Data(), h, 0) : 0;
}

int PptxParseTableStyles(OoxmlPackage* p, XmlElementHandler* h) { return ParseFirstOfMain(p, h, kRelTableStyles); }

int PptxParseSlideMasterById(OoxmlPackage* p, XmlElementHandler* h, const char* id) {
  return ParseByIdOfMain(p, h, kRelSlideMaster, id);
}

int PptxParseSlideById(OoxmlPackage* p, XmlElementHandler* h, const char* id) {
  return ParseByIdOfMain(p, h, kRelSlide, id);
}

// Two steps: masterId is an Id of the main part, and the theme is then the first one in the
// master's own relationships.
int PptxParseThemeOfMaster(OoxmlPackage* p, XmlElementHandler* h, const char* masterId) {
  if (!p) return 0;
  OoxmlPart* master =
      OoxmlTargetPart(p, OoxmlRelationships::FindByTypeAndId(MainRelationships(p), kRelSlideMaster, masterId));
  return ParseRelationship(p, OoxmlRelationships::FindByType(RelationshipsOf(master), kRelTheme), h);
}

// slideId belongs to the main part; the layout comes from the slide's own relationships.
int PptxParseLayoutOfSlide(OoxmlPackage* p, XmlElementHandler* h, const char* slideId) {
  if (!p) return 0;
  OoxmlPart* slide = OoxmlTargetPart(p, OoxmlRelationships::FindByTypeAndId(MainRelationships(p), kRelSlide, slideId));
  return ParseRelationship(p, OoxmlRelationships::FindByType(RelationshipsOf(slide), kRelSlideLayout), h);
}

// Goes from slide to layout to master, then back to the main part's entry for that master. The
// layout's Id for the master means nothing in the main part, so the two are matched by target
// name: if the layout calls it "rId1" and the main part "rId2", the result is "rId2".
const char* PptxFindMasterRelIdOfSlide(OoxmlPackage* p, const char* slideId) {
  if (!p) return nullptr;
  OoxmlRelationships* main = MainRelationships(p);
  OoxmlPart* slide = OoxmlTargetPart(p, OoxmlRelationships::FindByTypeAndId(main, kRelSlide, slideId));
  OoxmlPart* layout = OoxmlTargetPart(p, OoxmlRelationships::FindByType(RelationshipsOf(slide), kRelSlideLayout));
  OoxmlRelationship* toMaster = OoxmlRelationships::FindByType(RelationshipsOf(layout), kRelSlideMaster);
  OoxText wanted = TargetName(toMaster);
  if (wanted.Empty() || !main) return nullptr;
  for (OoxmlRelationship* r : main->entries)
    if (r->type.Equals(kRelSlideMaster) && TargetName(r).Equals(wanted)) return r->id.Data();
  return nullptr;
}

OoxText PptxGetVmlDrawingTarget(OoxmlPackage* p, const char* partName) {
  if (!p) return OoxText();
  OoxmlPart* part = p->GetPartByText(partName);
  return TargetName(OoxmlRelationships::FindByType(RelationshipsOf(part), kRelVmlDrawing));
}

// The Id is resolved in the relationships of the named part, so the same Id can mean another
// picture in another part.
uint8_t* OoxmlLoadImageOfPart(OoxmlPackage* p, const char* partName, const char* id, OoxmlImageInfo* info) {
  if (!p) return nullptr;
  OoxmlPart* part = p->GetPartByText(partName);
  OoxText name = TargetName(OoxmlRelationships::FindByTypeAndId(RelationshipsOf(part), kRelImage, id));
  return name.Empty() ? nullptr : p->LoadPartImage(name.Data(), info);
}

// The part must be known to the package before it is parsed; otherwise the result is 0.
int PptxParsePart(OoxmlPackage* p, XmlElementHandler* h, const char* partName) {
  if (!p || !p->GetPartByText(partName)) return 0;
  return p->ParsePart(partName, h, 0);
}

// The same handler receives the workbook, then the theme. A workbook without a theme gives 1, but
// a theme that is named and fails to parse makes the whole call 0.
int XlsxParseWorkbookAndTheme(OoxmlPackage* p, XmlElementHandler* h) {
  if (!p) return 0;
  OoxmlRelationship* main = OoxmlMainRelationship(p);
  if (!ParseTargetByName(p, main, h, 0)) return 0;
  OoxmlRelationship* theme = OoxmlRelationships::FindByType(MainRelationships(p), kRelTheme);
  return theme ? ParseRelationship(p, theme, h) : 1;
}

// Styles come before strings, and failed styles end the call before the strings are read. With
// neither relationship the result is 0; with styles alone it is their result.
int XlsxParseStringsAndStyles(OoxmlPackage* p, XmlElementHandler* h) {
  if (!p) return 0;
  OoxmlRelationships* main = MainRelationships(p);
  OoxmlRelationship* styles = OoxmlRelationships::FindByType(main, kRelStyles);
  int r = 0;
  if (styles) {
    r = ParseRelationship(p, styles, h);
    if (!r) return 0;
  }
  OoxmlRelationship* strings = OoxmlRelationships::FindByType(main, kRelSharedStrings);
  return strings ? ParseRelationship(p, strings, h) : r;
}

// The caller must clear *chartsheet beforehand, since it is written only for a chartsheet that
// parsed.
int XlsxParseSheetById(OoxmlPackage* p, XmlElementHandler* h, const char* id, uint8_t* chartsheet) {
  if (!p) return 0;
  OoxmlRelationships* main = MainRelationships(p);
  OoxmlRelationship* r = OoxmlRelationships::FindByTypeAndId(main, kRelWorksheet, id);
  int result = ParseRelationship(p, r, h);
  if (!result) {
    // r is replaced as well, so the drawings below are taken from the sheet that was really
    // parsed.
    r = OoxmlRelationships::FindByTypeAndId(main, kRelChartsheet, id);
    result = ParseRelationship(p, r, h);
    if (result && chartsheet) *chartsheet = 1;
  }
  if (!result) return 0;
  OoxmlRelationships* sheet = RelationshipsOf(OoxmlTargetPart(p, r));
  // The sheet's drawings follow through the same handler. Their results are ignored, so a drawing
  // that fails does not undo a parsed sheet.
  if (sheet)
    for (OoxmlRelationship* d : sheet->entries)
      if (OoxmlRelationships::TypeIs(d->type, kRelDrawing)) ParseTargetByName(p, d, h, 0);
  return result;
}

// Walks from sheet to drawing to chart without parsing the first two. chartId is an Id in a
// drawing's relationships, not in the sheet's.
int XlsxParseSheetChart(OoxmlPackage* p, XmlElementHandler* h, const char* sheetId, const char* chartId) {
  if (!p) return 0;
  OoxmlRelationships* main = MainRelationships(p);
  OoxmlRelationship* r = OoxmlRelationships::FindByTypeAndId(main, kRelWorksheet, sheetId);
  // A chart sheet names its drawing the same way.
  if (!r) r = OoxmlRelationships::FindByTypeAndId(main, kRelChartsheet, sheetId);
  OoxmlPart* sheet = OoxmlTargetPart(p, r);
  OoxmlRelationships* sheetRels = RelationshipsOf(sheet);
  int result = 0;
  if (sheetRels)
    for (OoxmlRelationship* d : sheetRels->entries) {
      if (!OoxmlRelationships::TypeIs(d->type, kRelDrawing)) continue;
      OoxmlPart* drawing = OoxmlTargetPart(p, d);
      if (!drawing) continue;
      OoxmlRelationship* chart = OoxmlRelationships::FindByTypeAndId(RelationshipsOf(drawing), kRelChart, chartId);
      // The loop goes on after a match, so if two drawings use chartId, both charts are parsed and
      // the last result is returned.
      if (chart) result = ParseRelationship(p, chart, h);
    }
  return result;
}
