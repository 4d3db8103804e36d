/*
 * Collects XML fragments through chained setters and, only when a file or its bytes are asked for,
 * assembles them into a zip archive of linked parts. The setters store strings and flags without
 * checking them; Bytes goes through WriteFile, which picks a path and calls Write. Write wraps
 * each fragment in its root element and generates the relationship files, so ids and part names
 * have to agree across several strings. Writing is const, so one builder can be written again or
 * extended between writes.
 */
#pragma once
// Writes small .pptx packages for tests: a presentation part, one master
// with its theme, one layout and the slides given, each slide on that
// layout. Texts given are the inner XML of the parts' shape trees (or of the
// elements named), with the a:, p: and r: prefixes declared.
//
//   PptxBuilder b;
//   b.MasterTree("<p:sp>...</p:sp>");
//   b.Slide("<p:sp>...</p:sp>");
//   std::string path = b.WriteFile("deck.pptx");
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Fragments are pasted in unescaped, so tests can also place malformed XML. An empty string means
// "not given": the part or element then gets its default or is left out.
class PptxBuilder {
 public:
  static constexpr const char* kNs =
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

  // The shape tree of the master and its elements after cSld (txStyles, hf).
  PptxBuilder& MasterTree(const std::string& tree) { masterTree_ = tree; return *this; }
  // Lands after the p:clrMap that Write always generates, so the text must not bring a colour map
  // of its own.
  PptxBuilder& MasterExtra(const std::string& xml) { masterExtra_ = xml; return *this; }
  PptxBuilder& MasterBackground(const std::string& bg) { masterBg_ = bg; return *this; }
  PptxBuilder& LayoutTree(const std::string& tree) { layoutTree_ = tree; return *this; }
  // A slide: its shape tree, its background (the inner XML of p:bg) and what
  // follows cSld (clrMapOvr).
  PptxBuilder& Slide(const std::string& tree, const std::string& bg = "", const std::string& extra = "") {
    slides_.push_back({tree, bg, extra});
    return *this;
  }
  // Inside the presentation element, replacing the generated id list.
  PptxBuilder& SlideIdList(const std::string& xml) { idList_ = xml; return *this; }
  // Pasted into the start tag after the namespace declarations, so it takes the form name="value".
  PptxBuilder& PresentationAttributes(const std::string& a) { presAttrs_ = a; return *this; }
  // Takes the whole p:sldSz element, unlike DefaultTextStyle, whose text gets its wrapper from
  // Write. Left empty, the slide is 9144000 by 6858000 EMU, which at 914400 per inch is 10 by 7.5
  // inches.
  PptxBuilder& SlideSize(const std::string& xml) { size_ = xml; return *this; }
  PptxBuilder& DefaultTextStyle(const std::string& xml) { defaultStyle_ = xml; return *this; }
  // A non-empty text adds both the tableStyles.xml part and the relationship that leads to it; an
  // empty one adds neither.
  PptxBuilder& TableStyles(const std::string& xml) { tableStyles_ = xml; return *this; }
  // Replaces the whole a:fmtScheme element of the theme, so the text has to include that element
  // itself.
  PptxBuilder& ThemeFormat(const std::string& fmt) { themeFormat_ = fmt; return *this; }
  // Leaves out only ppt/presentation.xml; the relationships to and from it are still written. A
  // test can then supply its own through Part("presentation.xml", ...) without two entries of that
  // name.
  PptxBuilder& WithoutPresentation() { noPresentation_ = true; return *this; }
  // A further item under ppt/, and further relationships of the first slide.
  PptxBuilder& Part(const std::string& name, const std::string& data) {
    extra_.push_back({name, data});
    return *this;
  }
  // Whole Relationship elements, added after the generated rId1 that points to the layout, so
  // their ids must start elsewhere. They have no effect when there are no slides.
  PptxBuilder& FirstSlideRels(const std::string& rels) { slideRels_ = rels; return *this; }
  PptxBuilder& LayoutRels(const std::string& rels) { layoutRels_ = rels; return *this; }

  // The package's bytes (written through a temporary file).
  std::vector<uint8_t> Bytes() const {
    const std::string path = WriteFile("bytes.pptx");
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      uint8_t chunk[4096];
      for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out.insert(out.end(), chunk, chunk + n);
      std::fclose(f);
    }
    // The temporary file is gone once Bytes returns, whereas files from WriteFile stay until the
    // caller removes them.
    std::remove(path.c_str());
    return out;
  }
  std::string WriteFile(const std::string& name) const {
    // Process id and serial together keep paths apart, both between test processes and between
    // calls with the same name: the second call in process 4242 for deck.pptx gives
    // pl_pptx_4242_1_deck.pptx.
    static int serial = 0;
    const char* dir = std::getenv("TEST_TMPDIR");
    // An unset and an empty variable both fall back to /tmp, so d is never empty when back() is
    // read below.
    std::string d = dir && *dir ? dir : "/tmp";
    if (d.back() != '/') d += '/';
    const std::string path = d + "pl_pptx_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + "_" + name;
    Write(path);
    return path;
  }

 private:
  struct SlideSpec {
    std::string tree, bg, extra;
  };

  static void Add(zipFile z, const std::string& name, const std::string& data) {
    zip_fileinfo info = {};
    zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    // Empty data still leaves an entry of length zero in the archive, so a test can have a part
    // that exists but holds nothing.
    if (!data.empty()) zipWriteInFileInZip(z, data.data(), unsigned(data.size()));
    zipCloseFileInZip(z);
  }
  static std::string Rels(const std::string& inner) {
    return "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + inner + "</Relationships>";
  }
  // The type is just the last segment of the relationship URI, such as "slide". The target is
  // relative to the folder of the part that owns the relationships.
  static std::string Rel(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/" + type + "\" Target=\"" + target + "\"/>";
  }
  // The tree's own group properties must precede the shapes. They take id 1, so shapes in the
  // given text should number from 2.
  static std::string Tree(const std::string& inner) {
    return "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr/>" + inner + "</p:spTree>";
  }
  // Without a background the p:bg element is absent altogether, which lets a slide inherit the one
  // of its master.
  static std::string Bg(const std::string& bg) { return bg.empty() ? "" : "<p:bg>" + bg + "</p:bg>"; }

  std::string Theme() const {
    // The default format lists hold a different colour at each fixed position, so a test can tell
    // which index was used: fill 2 is 00FF00, background fill 3 is 0000AA. Entries with phClr take
    // the colour of the referring style. The line widths 9525 and 25400 EMU are 0.75 and 2 points.
    return "<?xml version=\"1.0\"?><a:theme " + std::string(kNs) + " name=\"T\"><a:themeElements>"
           "<a:clrScheme name=\"C\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
           "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
           "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
           "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
           "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
           "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
           "</a:clrScheme><a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Major\"/><a:ea typeface=\"\"/>"
           "</a:majorFont><a:minorFont><a:latin typeface=\"Minor\"/><a:ea typeface=\"\"/></a:minorFont></a:fontScheme>"
           + (themeFormat_.empty() ?
              "<a:fmtScheme name=\"S\"><a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
              "<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>"
              "</a:fillStyleLst><a:lnStyleLst><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
              "<a:ln w=\"25400\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst>"
              "<a:effectStyleLst/><a:bgFillStyleLst><a:solidFill><a:srgbClr val=\"AA0000\"/></a:solidFill>"
              "<a:solidFill><a:srgbClr val=\"00AA00\"/></a:solidFill><a:solidFill><a:srgbClr val=\"0000AA\"/></a:solidFill>"
              "</a:bgFillStyleLst></a:fmtScheme>" : themeFormat_) +
           "</a:themeElements></a:theme>";
  }

  void Write(const std::string& path) const {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // On failure nothing is written, yet WriteFile still returns the path; Bytes then finds no
    // file and returns an empty vector.
    if (!z) return;
    Add(z, "[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    Add(z, "_rels/.rels", Rels(Rel("rId1", "officeDocument", "ppt/presentation.xml")));
    std::string rels = Rel("rId1", "slideMaster", "slideMasters/slideMaster1.xml");
    std::string ids;
    // Slide relationships start at rId10, clear of rId1 for the master and rId5 for the table
    // styles. The third slide (i = 2) gets rId12, slides/slide3.xml and slide id 258; ids below
    // 256 are not valid for slides. A list given through SlideIdList replaces ids but must refer
    // to these same relationships.
    for (size_t i = 0; i < slides_.size(); i++) {
      const std::string id = "rId" + std::to_string(i + 10);
      rels += Rel(id, "slide", "slides/slide" + std::to_string(i + 1) + ".xml");
      ids += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"" + id + "\"/>";
    }
    if (!tableStyles_.empty()) rels += Rel("rId5", "tableStyles", "tableStyles.xml");
    Add(z, "ppt/_rels/presentation.xml.rels", Rels(rels));
    if (!noPresentation_)
      Add(z, "ppt/presentation.xml",
          "<?xml version=\"1.0\"?><p:presentation " + std::string(kNs) + " " + presAttrs_ +
              "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>" +
              (idList_.empty() ? "<p:sldIdLst>" + ids + "</p:sldIdLst>" : idList_) +
              (size_.empty() ? "<p:sldSz cx=\"9144000\" cy=\"6858000\"/>" : size_) +
              (defaultStyle_.empty() ? "" : "<p:defaultTextStyle>" + defaultStyle_ + "</p:defaultTextStyle>") +
              "</p:presentation>");
    if (!tableStyles_.empty())
      Add(z, "ppt/tableStyles.xml", "<?xml version=\"1.0\"?><a:tblStyleLst " + std::string(kNs) + ">" + tableStyles_ +
                                        "</a:tblStyleLst>");
    Add(z, "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml") + Rel("rId2", "theme", "../theme/theme1.xml")));
    // The colour map is the plain one: bg1 resolves through lt1 to FFFFFF and tx1 through dk1 to
    // 000000 in the theme above.
    Add(z, "ppt/slideMasters/slideMaster1.xml",
        "<?xml version=\"1.0\"?><p:sldMaster " + std::string(kNs) + "><p:cSld>" + Bg(masterBg_) + Tree(masterTree_) +
            "</p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
            "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
            "folHlink=\"folHlink\"/>" + masterExtra_ + "</p:sldMaster>");
    Add(z, "ppt/theme/theme1.xml", Theme());
    Add(z, "ppt/slideLayouts/_rels/slideLayout1.xml.rels", Rels(Rel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml") + layoutRels_));
    Add(z, "ppt/slideLayouts/slideLayout1.xml",
        "<?xml version=\"1.0\"?><p:sldLayout " + std::string(kNs) + "><p:cSld>" + Tree(layoutTree_) +
            "</p:cSld></p:sldLayout>");
    for (size_t i = 0; i < slides_.size(); i++) {
      const std::string n = std::to_string(i + 1);
      Add(z, "ppt/slides/_rels/slide" + n + ".xml.rels",
          Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml") + (i == 0 ? slideRels_ : "")));
      Add(z, "ppt/slides/slide" + n + ".xml",
          "<?xml version=\"1.0\"?><p:sld " + std::string(kNs) + "><p:cSld>" + Bg(slides_[i].bg) + Tree(slides_[i].tree) +
              "</p:cSld>" + slides_[i].extra + "</p:sld>");
    }
    // Names are not compared with the generated parts, so repeating one adds a second entry rather
    // than replacing the first.
    for (const auto& [name, data] : extra_) Add(z, "ppt/" + name, data);
    // Closing writes the zip's central directory, without which readers cannot find the entries.
    zipClose(z, nullptr);
  }

  std::vector<std::pair<std::string, std::string>> extra_;
  std::string slideRels_, layoutRels_;
  std::string masterTree_, masterExtra_, masterBg_, layoutTree_, idList_, presAttrs_, size_, defaultStyle_;
  std::string tableStyles_, themeFormat_;
  bool noPresentation_ = false;
  std::vector<SlideSpec> slides_;
};
