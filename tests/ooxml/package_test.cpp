#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ooxml/package/open_failure.h"
#include "ooxml/package_fixture.h"
#include "runtime/memory/heap.h"
#include "support/cfb_builder.h"

namespace {

std::string S(const OoxText& t) { return std::string(t.Data(), t.Size()); }

// A PNG of w x h pixels: signature, header, one row-filtered IDAT, end.
std::string Png(uint32_t w, uint32_t h) {
  auto be32 = [](std::string* s, uint32_t v) {
    for (int i = 3; i >= 0; i--) *s += char((v >> (8 * i)) & 0xFF);
  };
  auto chunk = [&](std::string* out, const char* type, const std::string& data) {
    be32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    *out += body;
    be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  };
  std::string png = "\x89PNG\r\n\x1a\n", header;
  be32(&header, w);
  be32(&header, h);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  chunk(&png, "IHDR", header);
  std::string rows(size_t(h) * (1 + 3 * w), '\0');
  uLongf n = compressBound(uLong(rows.size()));
  std::string packed(n, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
  packed.resize(n);
  chunk(&png, "IDAT", packed);
  chunk(&png, "IEND", "");
  return png;
}

}  // namespace

TEST(OoxmlPackage, OpensOnlyWithContentTypesAndRootRelationships) {
  {
    PackageFixture f;
    f.Standard("word/document.xml").Add("word/document.xml", "<w:document/>");
    int opened = 0;
    OoxmlPackage* p = f.Open(&opened);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(p->itemCount, 3);
    EXPECT_EQ(OoxmlHasMainPart(p), 1);
    delete p;
  }
  {
    PackageFixture f;
    f.Rels("_rels/.rels", {{"rId1", "officeDocument", "word/document.xml", ""}});
    int opened = 1;
    delete f.Open(&opened);
    EXPECT_EQ(opened, 0);
  }
  {
    PackageFixture f;
    f.Add("[Content_Types].xml", kContentTypesXml).Add("word/document.xml", "<w:document/>");
    int opened = 1;
    OoxmlPackage* p = f.Open(&opened);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(OoxmlHasMainPart(p), 0);
    EXPECT_EQ(OoxmlParseMainPart(p, nullptr), 0);
    delete p;
  }
  OoxmlPackage p;
  EXPECT_EQ(p.Open("/nonexistent/pl/letter.docx"), 0);
  EXPECT_EQ(p.itemCount, 0);
  EXPECT_EQ(p.HasItem("[Content_Types].xml"), 0);
}

// Why an open failed: a compound file holding the encrypted zip is a
// password-protected package, from memory as from a path; any other bytes
// that are no package are unreadable.
TEST(OoxmlPackage, AFailedOpenSaysWhetherThePackageIsEncrypted) {
  struct Case {
    const char* stream;  // null: bytes that are no compound file
    int32_t status;
  };
  for (const Case& k : {Case{"EncryptedPackage", kOoxmlOpenEncrypted}, Case{"WordDocument", kOoxmlOpenUnreadable},
                        Case{nullptr, kOoxmlOpenUnreadable}}) {
    std::vector<uint8_t> bytes(700, 'x');
    if (k.stream) {
      CfbBuilder b;
      b.AddStream("EncryptionInfo", std::vector<uint8_t>(64, 4));
      b.AddStream(k.stream, std::vector<uint8_t>(600, 7));
      bytes = b.Build();
    }
    OoxmlPackage inMemory;
    EXPECT_EQ(inMemory.OpenMemory(bytes.data(), uint32_t(bytes.size())), 0);
    EXPECT_EQ(OoxmlOpenFailureStatus(&inMemory), k.status) << (k.stream ? k.stream : "no compound file");
    const std::string path = ::testing::TempDir() + "/protected.docx";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    OoxmlPackage onDisk;
    EXPECT_EQ(onDisk.Open(path.c_str()), 0);
    EXPECT_EQ(OoxmlOpenFailureStatus(&onDisk), k.status) << (k.stream ? k.stream : "no compound file");
    std::remove(path.c_str());
  }
  OoxmlPackage missing;
  EXPECT_EQ(missing.Open("/nonexistent/pl/letter.docx"), 0);
  EXPECT_EQ(OoxmlOpenFailureStatus(&missing), kOoxmlOpenUnreadable);
}

TEST(OoxmlPackage, TargetsResolveAgainstTheirSourcePartAndStopAtTheRoot) {
  PackageFixture f;
  f.Standard("ppt/presentation.xml").Add("ppt/presentation.xml", "<p:presentation/>");
  f.Add("ppt/slides/slide1.xml", "<p:sld/>");
  f.Rels("ppt/slides/_rels/slide1.xml.rels", {{"a", "image", "../media/image1.png", ""},
                                               {"b", "image", "/xl/worksheets/sheet1.xml", ""},
                                               {"c", "image", "media/x.png", ""},
                                               {"d", "image", "../../../../../etc/passwd", ""},
                                               {"e", "image", "./s2.xml", ""},
                                               {"f", "image", "/../../up.xml", ""},
                                               {"g", "image", "..\\media\\image2.png", ""}});
  f.Add("doc.xml", "<d/>").Rels("_rels/doc.xml.rels", {{"a", "image", "media/a.png", ""}});
  f.Add("x/y/z.xml", "<z/>").Rels("x/y/_rels/z.xml.rels", {{"a", "image", "../../a.xml", ""}});
  OoxmlPackage* p = f.Open();
  OoxmlPart* slide = p->GetPartByText("ppt/slides/slide1.xml");
  ASSERT_NE(slide, nullptr);
  ASSERT_NE(slide->relationships, nullptr);
  struct Case {
    const char* id;
    const char* target;
  } cases[] = {{"a", "ppt/media/image1.png"},
               {"b", "xl/worksheets/sheet1.xml"},
               {"c", "ppt/slides/media/x.png"},
               {"d", "etc/passwd"},
               {"e", "ppt/slides/s2.xml"},
               {"f", "up.xml"},
               {"g", "ppt/media/image2.png"}};
  for (const Case& c : cases) {
    OoxmlRelationship* r = OoxmlRelationships::FindById(slide->relationships, c.id);
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(S(r->targetText), c.target) << c.id;
    EXPECT_EQ(S(r->target->NormalisedPath()), c.target) << c.id;
  }
  OoxmlPart* root = p->GetPartByText("doc.xml");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(S(OoxmlRelationships::FindById(root->relationships, "a")->targetText), "media/a.png");
  OoxmlPart* deep = p->GetPartByText("x/y/z.xml");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(S(OoxmlRelationships::FindById(deep->relationships, "a")->targetText), "a.xml");
  delete p;
}

TEST(OoxmlPackage, RelationshipIdsModesAndTypes) {
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", "<w:document/>");
  f.Rels("word/_rels/document.xml.rels", {{"rId1", "styles", "styles.xml", ""},
                                           {"rId3", "hyperlink", "http://example.com/", "External"},
                                           {"", "hyperlink", "http://a.example/", "EXTERNAL"},
                                           {"x", "hyperlink", "b.xml", "Internal"},
                                           {"y", "hyperlink", "c.xml", "internal"},
                                           {"", "numbering", "", ""},
                                           {"rId3", "footer", "footer1.xml", ""}});
  OoxmlPackage* p = f.Open();
  OoxmlPart* main = OoxmlMainPart(p);
  ASSERT_NE(main, nullptr);
  OoxmlRelationships* rels = main->relationships;
  ASSERT_NE(rels, nullptr);
  ASSERT_EQ(rels->Count(), 7u);
  EXPECT_EQ(S(rels->At(2)->GetId()), "rId2");
  EXPECT_EQ(S(rels->At(5)->GetId()), "rId4");
  int externals[] = {0, 1, 1, 0, 0, 0, 0};
  for (uint32_t i = 0; i < 7; i++) EXPECT_EQ(rels->At(i)->external, externals[i]) << i;
  // No Target: a relationship that leads nowhere.
  EXPECT_EQ(rels->At(5)->target, nullptr);
  EXPECT_EQ(DocxParseNumbering(p, nullptr), 0);
  // Explicit duplicates are kept; lookups take the first.
  EXPECT_EQ(OoxmlRelationships::FindById(rels, "rId3"), rels->At(1));
  EXPECT_EQ(OoxmlRelationships::FindByTypeAndId(rels, kRelFooter, "rId3"), rels->At(6));
  EXPECT_EQ(OoxmlRelationships::FindByType(nullptr, kRelStyles), nullptr);
  // Hyperlinks keep the text they were built from, folder included.
  EXPECT_EQ(S(DocxGetHyperlinkTarget(p, "rId3")), "word/http://example.com/");
  EXPECT_EQ(S(DocxGetHyperlinkTarget(p, "nope")), "");
  PmArray<OoxmlRelationship*> links;
  OoxmlRelationships::AllOfType(rels, kRelHyperlink, &links);
  EXPECT_EQ(links.Count(), 4u);
  delete p;
}

TEST(OoxmlPackage, ExternalTargetsNeverNameAPart) {
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", "<w:document/>").Add("word/styles.xml", "<w:styles/>");
  f.Rels("word/_rels/document.xml.rels", {{"rId1", "styles", "styles.xml", "External"},
                                           {"rId2", "header", "/http:word/styles.xml", ""}});
  OoxmlPackage* p = f.Open();
  CountingHandler h;
  EXPECT_EQ(DocxParseStyles(p, &h), 0);
  // Internal, but not a path: no part either.
  EXPECT_EQ(DocxParseHeaderById(p, &h, "rId2"), 0);
  EXPECT_EQ(h.elements, 0);
  delete p;
}

TEST(OoxmlPackage, PartsAreFoundByExactNameFirstThenByAnyCase) {
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", "<w:document/>");
  OoxmlPackage* p = f.Open();
  EXPECT_EQ(p->GetPartByText("WORD/DOCUMENT.XML"), nullptr);
  OoxmlPart* part = p->GetPartByText("word/document.xml");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(p->GetPartByText("WORD/DOCUMENT.XML"), part);
  EXPECT_EQ(p->GetPartByText("word/missing.xml"), nullptr);
  EXPECT_EQ(S(part->contentType.type), "application");
  EXPECT_EQ(S(part->contentType.subtype), "main+xml");
  // A leading '/' finds no stored name; a '\' counts as '/'.
  EXPECT_EQ(p->ParsePart("/word/document.xml", nullptr), 0);
  CountingHandler h;
  EXPECT_EQ(p->ParsePart("word\\document.xml", &h), 1);
  EXPECT_EQ(h.roots, "w:document ");
  delete p;
}

TEST(OoxmlPackage, ContentTypesByOverrideThenByExtension) {
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", "<w:document/>").Add("a.txt", "x").Add("b.xml", "<b/>");
  OoxmlPackage* p = f.Open();
  OoxmlContentTypes* types = p->contentTypes;
  ASSERT_NE(types, nullptr);
  auto typeOf = [&](const char* name) {
    OoxmlPartName* n = OoxmlPartName::FromText(name);
    std::string t = S(types->ContentTypeOf(n));
    delete n;
    return t;
  };
  EXPECT_EQ(typeOf("word/document.xml"), "application/main+xml");
  EXPECT_EQ(typeOf("WORD/document.xml"), "application/main+xml");
  EXPECT_EQ(typeOf("b.XML"), "application/xml");
  // ContentType written before Extension: the entry has no extension.
  EXPECT_EQ(typeOf("a.txt"), "");
  EXPECT_EQ(S(types->ContentTypeOf(nullptr)), "");
  delete p;
}

TEST(PartWalks, DocumentWalksFollowTypedRelationships) {
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", "<w:document><w:body/></w:document>");
  f.Add("word/styles.xml", "<w:styles/>").Add("word/theme/theme1.xml", "<a:theme/>");
  f.Add("word/header1.xml", "<w:hdr/>").Add("word/media/image1.png", Png(3, 2));
  f.Rels("word/_rels/document.xml.rels", {{"rId1", "styles", "styles.xml", ""},
                                           {"rId2", "theme", "theme/theme1.xml", ""},
                                           {"rId3", "header", "header1.xml", ""},
                                           {"rId4", "image", "media/image1.png", ""},
                                           {"rId5", "image", "styles.xml", ""}});
  OoxmlPackage* p = f.Open();
  CountingHandler h;
  EXPECT_EQ(DocxParseStyles(p, &h), 1);
  EXPECT_EQ(DocxParseTheme(p, &h), 1);
  EXPECT_EQ(DocxParseHeaderById(p, &h, "rId3"), 1);
  EXPECT_EQ(DocxParseFooterById(p, &h, "rId3"), 0);
  for (auto walk : {DocxParseNumbering, DocxParseFontTable, DocxParseFootnotes, DocxParseEndnotes, DocxParseSettings})
    EXPECT_EQ(walk(p, &h), 0);
  EXPECT_EQ(h.roots, "w:styles a:theme w:hdr ");
  EXPECT_EQ(S(OoxmlGetImageTarget(p, "rId4")), "word/media/image1.png");
  OoxmlImageInfo info = {};
  uint8_t* png = OoxmlLoadImageById(p, "rId4", &info);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.size, uint32_t(Png(3, 2).size()));
  MemFree(png);
  EXPECT_EQ(OoxmlLoadImageById(p, "rId5", &info), nullptr);  // no picture
  EXPECT_EQ(OoxmlLoadImageById(p, "rId9", &info), nullptr);
  // The main part parses resumably and stays with the handler.
  CountingHandler body;
  EXPECT_EQ(OoxmlParseMainPart(p, &body), 1);
  EXPECT_EQ(body.roots, "w:document ");
  EXPECT_NE(body.parseState, nullptr);
  XmlEndParse(&body);
  delete p;
}

TEST(PartWalks, AMainPartWithoutRelationshipsStillParses) {
  PackageFixture f;
  f.Standard("word/document.xml").Add("word/document.xml", "<w:document/>").Add("word/styles.xml", "<w:styles/>");
  OoxmlPackage* p = f.Open();
  CountingHandler h;
  EXPECT_EQ(OoxmlHasMainPart(p), 1);
  EXPECT_EQ(OoxmlParseMainPart(p, &h), 1);
  XmlEndParse(&h);
  EXPECT_EQ(DocxParseStyles(p, &h), 0);
  EXPECT_EQ(S(DocxGetHyperlinkTarget(p, "rId1")), "");
  EXPECT_EQ(S(OoxmlGetImageTarget(p, "rId1")), "");
  delete p;
}

TEST(PartWalks, PresentationWalks) {
  PackageFixture f;
  f.Standard("ppt/presentation.xml").Add("ppt/presentation.xml", "<p:presentation/>");
  f.Rels("ppt/_rels/presentation.xml.rels", {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml", ""},
                                              {"rId2", "slide", "slides/slide1.xml", ""},
                                              {"rId3", "tableStyles", "tableStyles.xml", ""},
                                              {"rId4", "slideMaster", "slideMasters/slideMaster2.xml", ""}});
  f.Add("ppt/tableStyles.xml", "<a:tblStyleLst/>");
  f.Add("ppt/slideMasters/slideMaster1.xml", "<p:sldMaster/>").Add("ppt/slideMasters/slideMaster2.xml", "<p:m2/>");
  f.Rels("ppt/slideMasters/_rels/slideMaster2.xml.rels", {{"rId1", "theme", "../theme/theme2.xml", ""},
                                                           {"rId2", "theme", "../theme/theme1.xml", ""}});
  f.Add("ppt/theme/theme1.xml", "<a:theme1/>").Add("ppt/theme/theme2.xml", "<a:theme2/>");
  f.Add("ppt/slides/slide1.xml", "<p:sld/>");
  f.Rels("ppt/slides/_rels/slide1.xml.rels", {{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml", ""},
                                               {"rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml", ""},
                                               {"rId3", "image", "../media/image1.png", ""}});
  f.Add("ppt/slideLayouts/slideLayout1.xml", "<p:sldLayout/>");
  f.Rels("ppt/slideLayouts/_rels/slideLayout1.xml.rels",
         {{"rId1", "slideMaster", "../slideMasters/slideMaster2.xml", ""}});
  f.Add("ppt/media/image1.png", Png(4, 5));
  OoxmlPackage* p = f.Open();
  CountingHandler h;
  EXPECT_EQ(PptxParsePresentation(p, &h), 1);
  EXPECT_EQ(PptxParseTableStyles(p, &h), 1);
  EXPECT_EQ(PptxParseSlideById(p, &h, "rId2"), 1);
  EXPECT_EQ(PptxParseSlideById(p, &h, "rId1"), 0);  // a master's Id: the types differ
  EXPECT_EQ(PptxParseSlideMasterById(p, &h, "rId1"), 1);
  EXPECT_EQ(PptxParseThemeOfMaster(p, &h, "rId4"), 1);  // the first theme only
  EXPECT_EQ(PptxParseThemeOfMaster(p, &h, "rId1"), 0);  // master 1 has no relationships
  EXPECT_EQ(PptxParseLayoutOfSlide(p, &h, "rId2"), 1);
  EXPECT_EQ(h.roots, "p:presentation a:tblStyleLst p:sld p:sldMaster a:theme2 p:sldLayout ");
  const char* master = PptxFindMasterRelIdOfSlide(p, "rId2");
  ASSERT_NE(master, nullptr);
  EXPECT_STREQ(master, "rId4");
  EXPECT_EQ(PptxFindMasterRelIdOfSlide(p, "rId9"), nullptr);
  EXPECT_EQ(S(PptxGetVmlDrawingTarget(p, "ppt/slides/slide1.xml")), "ppt/drawings/vmlDrawing1.vml");
  EXPECT_EQ(S(PptxGetVmlDrawingTarget(p, "ppt/presentation.xml")), "");
  OoxmlImageInfo info = {};
  uint8_t* png = OoxmlLoadImageOfPart(p, "ppt/slides/slide1.xml", "rId3", &info);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(info.width, 4);
  MemFree(png);
  EXPECT_EQ(PptxParsePart(p, &h, "ppt/theme/theme1.xml"), 1);
  EXPECT_EQ(PptxParsePart(p, &h, "ppt/theme/none.xml"), 0);
  delete p;
}

TEST(PartWalks, WorkbookWalks) {
  PackageFixture f;
  f.Standard("xl/workbook.xml").Add("xl/workbook.xml", "<workbook/>");
  f.Rels("xl/_rels/workbook.xml.rels", {{"rId1", "worksheet", "worksheets/sheet1.xml", ""},
                                         {"rId2", "chartsheet", "chartsheets/sheet1.xml", ""},
                                         {"rId3", "theme", "theme/theme1.xml", ""},
                                         {"rId4", "theme", "theme/theme2.xml", ""},
                                         {"rId5", "styles", "styles.xml", ""},
                                         {"rId6", "sharedStrings", "sharedStrings.xml", ""}});
  f.Add("xl/theme/theme1.xml", "<theme1/>").Add("xl/theme/theme2.xml", "<theme2/>");
  f.Add("xl/styles.xml", "<styleSheet/>").Add("xl/sharedStrings.xml", "<sst/>");
  f.Add("xl/worksheets/sheet1.xml", "<worksheet/>").Add("xl/chartsheets/sheet1.xml", "<chartsheet/>");
  f.Rels("xl/worksheets/_rels/sheet1.xml.rels", {{"rId1", "drawing", "../drawings/drawing1.xml", ""},
                                                  {"rId2", "drawing", "../drawings/drawing2.xml", ""}});
  f.Add("xl/drawings/drawing1.xml", "<wsDr1/>").Add("xl/drawings/drawing2.xml", "<wsDr2/>");
  f.Rels("xl/drawings/_rels/drawing1.xml.rels", {{"rId1", "chart", "../charts/chart1.xml", ""}});
  f.Rels("xl/drawings/_rels/drawing2.xml.rels", {{"rId1", "chart", "../charts/chart2.xml", ""}});
  f.Add("xl/charts/chart1.xml", "<chart1/>").Add("xl/charts/chart2.xml", "<chart2/>");
  OoxmlPackage* p = f.Open();
  CountingHandler h;
  EXPECT_EQ(XlsxParseWorkbookAndTheme(p, &h), 1);
  EXPECT_EQ(h.roots, "workbook theme1 ");
  h.roots.clear();
  EXPECT_EQ(XlsxParseStringsAndStyles(p, &h), 1);
  EXPECT_EQ(h.roots, "styleSheet sst ");
  h.roots.clear();
  uint8_t chartsheet = 0;
  EXPECT_EQ(XlsxParseSheetById(p, &h, "rId1", &chartsheet), 1);
  EXPECT_EQ(chartsheet, 0);
  EXPECT_EQ(h.roots, "worksheet wsDr1 wsDr2 ");
  h.roots.clear();
  EXPECT_EQ(XlsxParseSheetById(p, &h, "rId2", &chartsheet), 1);
  EXPECT_EQ(chartsheet, 1);
  EXPECT_EQ(h.roots, "chartsheet ");
  EXPECT_EQ(XlsxParseSheetById(p, &h, "rId9", &chartsheet), 0);
  h.roots.clear();
  EXPECT_EQ(XlsxParseSheetChart(p, &h, "rId1", "rId1"), 1);
  EXPECT_EQ(h.roots, "chart1 chart2 ");
  EXPECT_EQ(XlsxParseSheetChart(p, &h, "rId1", "rId7"), 0);
  delete p;
}

// A package whose names were written with '\' still opens and reaches its
// parts; a damaged root relationships part opens without a main part.
TEST(OoxmlPackage, BackslashNamesAndADamagedRootRelationshipsPart) {
  {
    PackageFixture f;
    f.Add("[Content_Types].xml", kContentTypesXml);
    f.Rels("_rels\\.rels", {{"rId1", "officeDocument", "xl/workbook.xml", ""}});
    f.Add("xl\\workbook.xml", "<workbook/>").Add("xl\\theme\\theme1.xml", "<theme/>");
    f.Rels("xl\\_rels\\workbook.xml.rels", {{"rId1", "theme", "theme/theme1.xml", ""}});
    int opened = 0;
    OoxmlPackage* p = f.Open(&opened);
    EXPECT_EQ(opened, 1);
    CountingHandler h;
    EXPECT_EQ(XlsxParseWorkbookAndTheme(p, &h), 1);
    EXPECT_EQ(h.roots, "workbook theme ");
    delete p;
  }
  {
    PackageFixture f;
    f.Add("[Content_Types].xml", kContentTypesXml).Add("_rels/.rels", "<?xml version=\"1.0\"?>\nCORRUPTED");
    int opened = 0;
    OoxmlPackage* p = f.Open(&opened);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(OoxmlHasMainPart(p), 0);
    EXPECT_EQ(OoxmlMainPart(p), nullptr);
    delete p;
  }
}

// A part is inflated by pieces, never into a buffer of its declared size:
// a claim far above what the data holds parses what is there (it had been
// refused before any byte was read), and data beyond a claim stops at it.
TEST(OoxmlPackage, PartsThatLieAboutTheirSizeParseWhatTheirDataHolds) {
  struct Case {
    const char* what;
    long items;         // <i/> elements in the data
    uint64_t claimed;   // 0: the true size
    long counted;       // elements the parse reaches
    uint8_t finished;
  };
  const Case cases[] = {
      {"a true claim", 20000, 0, 20001, 1},
      {"a claim of a gigabyte", 20000, 1000000000, 20001, 1},
      {"a claim past the inflate-ratio cap", 20000, uint64_t(kZipItemSizeCap) * 8, 20001, 1},
      {"a claim of 1,000 bytes", 20000, 1000, 1 + (1000 - 3) / 4, 0},
  };
  for (const Case& c : cases) {
    std::string xml = "<a>";
    for (long i = 0; i < c.items; i++) xml += "<i/>";
    xml += "</a>";
    ZipFixture z;
    z.Add("[Content_Types].xml", kContentTypesXml);
    z.Add("_rels/.rels", RelsXml({{"rId1", "officeDocument", "big.xml", ""}}));
    z.AddClaiming("big.xml", xml, c.claimed ? c.claimed : xml.size());
    std::vector<uint8_t> bytes = z.Bytes();
    OoxmlPackage p;
    ASSERT_EQ(p.OpenMemory(bytes.data(), uint32_t(bytes.size())), 1) << c.what;
    CountingHandler h;
    EXPECT_EQ(OoxmlParseMainPart(&p, &h), 1) << c.what;
    XmlParseOutcome outcome;
    XmlParseOutcomeOf(h.parseState, &outcome);
    EXPECT_EQ(h.elements, c.counted) << c.what;
    EXPECT_EQ(outcome.finished, c.finished) << c.what;
    XmlEndParse(&h);
  }
}
