#pragma once
// Writes small .xlsx packages for tests: a workbook part listing the sheets
// given (with their states), each sheet's worksheet part, and optionally the
// styles, shared-strings and theme parts, each with its relationship of the
// workbook part. Parts left out are not in the package.
//
//   XlsxBuilder b;
//   b.Sheet("One", "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>");
//   b.Styles("<fonts count=\"1\"><font/></fonts>");
//   std::string path = b.WriteFile("one.xlsx");
#include <minizip/zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/package_files.h"

class XlsxBuilder {
 public:
  static constexpr const char* kNs =
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

  // A sheet whose worksheet part holds content inside <worksheet>; state ""
  // leaves the attribute out.
  XlsxBuilder& Sheet(const std::string& name, const std::string& content, const std::string& state = "") {
    sheets_.push_back({name, state, Wrap("worksheet", content)});
    return *this;
  }
  // A sheet whose relationship names the target as written (for instance
  // an absolute path, or an external one with external set).
  XlsxBuilder& SheetTarget(const std::string& name, const std::string& target, bool external) {
    sheets_.push_back({name, "", Wrap("worksheet", ""), target, external});
    return *this;
  }
  XlsxBuilder& Styles(const std::string& inner) {
    parts_.push_back({"styles", "styles.xml", Wrap("styleSheet", inner)});
    return *this;
  }
  // Shared strings: the sst's attributes (for instance uniqueCount) and
  // its content.
  XlsxBuilder& Strings(const std::string& inner, const std::string& attributes = "") {
    parts_.push_back({"sharedStrings", "sharedStrings.xml",
                      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst ") + kNs +
                          (attributes.empty() ? "" : " " + attributes) + ">" + inner + "</sst>"});
    return *this;
  }
  // A theme whose colour scheme gives the twelve colours in slot order
  // (lt1, dk1, lt2, dk2, accent1-6, hlink, folHlink) as RRGGBB texts.
  XlsxBuilder& Theme(const std::vector<std::string>& colours) {
    static const char* const kSlots[12] = {"lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
                                           "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
    // The scheme lists dk1 before lt1, as writers do.
    static const int kOrder[12] = {1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    std::string scheme;
    for (int i : kOrder)
      scheme += std::string("<a:") + kSlots[i] + "><a:srgbClr val=\"" + colours[size_t(i)] + "\"/></a:" + kSlots[i] +
                ">";
    parts_.push_back({"theme", "theme/theme1.xml",
                      "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
                      "main\" name=\"T\"><a:themeElements><a:clrScheme name=\"C\">" +
                          scheme + "</a:clrScheme></a:themeElements></a:theme>"});
    return *this;
  }

  // A theme part written whole.
  XlsxBuilder& ThemeXml(const std::string& xml) {
    parts_.push_back({"theme", "theme/theme1.xml", xml});
    return *this;
  }
  // A sheet whose part is a chartsheet ("chartsheet" root) with that content.
  XlsxBuilder& ChartSheet(const std::string& name, const std::string& content) {
    sheets_.push_back({name, "", Wrap("chartsheet", content), "", false, true});
    return *this;
  }
  // Elements of the workbook part before its sheet list (workbookPr, ...).
  XlsxBuilder& WorkbookHead(const std::string& xml) {
    workbookHead_ = xml;
    return *this;
  }
  // Any further item of the package, written as given (drawing parts,
  // their relationships, media, chart parts, a sheet's relationships).
  XlsxBuilder& Item(const std::string& name, const std::string& data) {
    items_.push_back({name, data});
    return *this;
  }

  std::vector<uint8_t> Bytes() const {
    std::string path = TempPath("bytes");
    Write(path);
    return ReadPackageAndRemove(path);
  }
  std::string WriteFile(const std::string& name) const {
    std::string path = TempPath(name);
    Write(path);
    return path;
  }

 private:
  struct SheetSpec {
    std::string name, state, xml;
    std::string target = "";  // empty: worksheets/sheetN.xml
    bool external = false;
    bool chartsheet = false;
  };
  struct ItemSpec {
    std::string name, data;
  };
  struct PartSpec {
    std::string type, name, xml;
  };

  static std::string Wrap(const char* root, const std::string& inner) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + root + " " + kNs + ">" + inner + "</" +
           root + ">";
  }

  static std::string TempPath(const std::string& name) { return TestPackagePath("pl_xlsx_", name); }

  static void Add(zipFile z, const std::string& name, const std::string& data) { AddPackageItem(z, name, data); }

  void Write(const std::string& path) const {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!z) return;
    Add(z, "[Content_Types].xml",
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    const std::string relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    Add(z, "_rels/.rels",
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + relNs + "officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>");
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::string list;
    for (size_t i = 0; i < sheets_.size(); i++) {
      std::string id = "rId" + std::to_string(i + 1);
      std::string target =
          sheets_[i].target.empty() ? "worksheets/sheet" + std::to_string(i + 1) + ".xml" : sheets_[i].target;
      rels += "<Relationship Id=\"" + id + "\" Type=\"" + relNs + (sheets_[i].chartsheet ? "chartsheet" : "worksheet") +
              "\" Target=\"" + target + "\"" +
              (sheets_[i].external ? " TargetMode=\"External\"" : "") + "/>";
      list += "<sheet name=\"" + sheets_[i].name + "\" sheetId=\"" + std::to_string(i + 1) + "\"" +
              (sheets_[i].state.empty() ? "" : " state=\"" + sheets_[i].state + "\"") + " r:id=\"" + id + "\"/>";
    }
    for (size_t i = 0; i < parts_.size(); i++)
      rels += "<Relationship Id=\"rId" + std::to_string(i + 100) + "\" Type=\"" + relNs + parts_[i].type +
              "\" Target=\"" + parts_[i].name + "\"/>";
    rels += "</Relationships>";
    Add(z, "xl/_rels/workbook.xml.rels", rels);
    Add(z, "xl/workbook.xml", Wrap("workbook", workbookHead_ + "<sheets>" + list + "</sheets>"));
    for (size_t i = 0; i < sheets_.size(); i++) Add(z, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheets_[i].xml);
    for (const PartSpec& p : parts_) Add(z, "xl/" + p.name, p.xml);
    for (const ItemSpec& item : items_) Add(z, item.name, item.data);
    zipClose(z, nullptr);
  }

  std::vector<SheetSpec> sheets_;
  std::vector<PartSpec> parts_;
  std::vector<ItemSpec> items_;
  std::string workbookHead_;
};
