#pragma once
// Writes small .docx packages for tests from text parts: the document part
// (a body given as XML, wrapped in w:document/w:body), and optionally the
// styles, fontTable, numbering, settings, theme, header, footer and note
// parts, each with its content type and relationship of the document part.
// Parts left out are not in the package at all.
//
//   DocxBuilder b;
//   b.Body("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>");
//   b.Styles("<w:styles ...>...</w:styles>");
//   std::string path = b.WriteFile("hello.docx");
#include <minizip/zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/package_files.h"

class DocxBuilder {
 public:
  static constexpr const char* kNs =
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

  // The body's content; the document part becomes
  // <w:document ns><w:body>content</w:body></w:document>.
  DocxBuilder& Body(const std::string& content) {
    document_ = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") + kNs + "><w:body>" + content +
                "</w:body></w:document>";
    return *this;
  }
  // The whole document part as given (also cut or broken XML).
  DocxBuilder& DocumentXml(const std::string& xml) {
    document_ = xml;
    return *this;
  }
  // A supporting part by relationship type suffix ("styles", "fontTable",
  // "numbering", "settings", "theme", "header", "footer", "footnotes",
  // "endnotes") with its part name under word/ and relationship id.
  DocxBuilder& Part(const std::string& type, const std::string& name, const std::string& xml,
                    const std::string& id = "") {
    parts_.push_back({type, name, xml, id.empty() ? "rId" + std::to_string(parts_.size() + 10) : id});
    return *this;
  }
  // An external hyperlink relationship of the document part.
  DocxBuilder& Link(const std::string& id, const std::string& target) {
    links_.push_back({id, target});
    return *this;
  }
  DocxBuilder& Styles(const std::string& inner) {
    return Part("styles", "styles.xml", std::string("<?xml version=\"1.0\"?><w:styles ") + kNs + ">" + inner +
                                            "</w:styles>");
  }
  DocxBuilder& Fonts(const std::string& inner) {
    return Part("fontTable", "fontTable.xml", std::string("<?xml version=\"1.0\"?><w:fonts ") + kNs + ">" + inner +
                                                  "</w:fonts>");
  }
  DocxBuilder& Numbering(const std::string& inner) {
    return Part("numbering", "numbering.xml", std::string("<?xml version=\"1.0\"?><w:numbering ") + kNs + ">" +
                                                  inner + "</w:numbering>");
  }
  DocxBuilder& Settings(const std::string& inner) {
    return Part("settings", "settings.xml", std::string("<?xml version=\"1.0\"?><w:settings ") + kNs + ">" + inner +
                                                "</w:settings>");
  }
  DocxBuilder& Theme(const std::string& inner) {
    return Part("theme", "theme/theme1.xml", std::string("<?xml version=\"1.0\"?><a:theme ") + kNs + ">" + inner +
                                                 "</a:theme>");
  }

  // The package's bytes.
  std::vector<uint8_t> Bytes() const {
    std::string path = TempPath("bytes");
    Write(path);
    return ReadPackageAndRemove(path);
  }
  // Writes the package to the tests' temporary folder under name.
  std::string WriteFile(const std::string& name) const {
    std::string path = TempPath(name);
    Write(path);
    return path;
  }
  // Writes the package to a path of the caller's.
  void WriteTo(const std::string& path) const { Write(path); }

 private:
  struct PartSpec {
    std::string type, name, xml, id;
  };

  static std::string TempPath(const std::string& name) { return TestPackagePath("pl_docx_", name); }

  static void Add(zipFile z, const std::string& name, const std::string& data) { AddPackageItem(z, name, data); }

  void Write(const std::string& path) const {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!z) return;
    std::string types =
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    Add(z, "[Content_Types].xml", types);
    const std::string relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    Add(z, "_rels/.rels",
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + relNs + "officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>");
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const PartSpec& p : parts_)
      rels += "<Relationship Id=\"" + p.id + "\" Type=\"" + relNs + p.type + "\" Target=\"" + p.name + "\"/>";
    for (const auto& l : links_)
      rels += "<Relationship Id=\"" + l.first + "\" Type=\"" + relNs + "hyperlink\" Target=\"" + l.second +
              "\" TargetMode=\"External\"/>";
    rels += "</Relationships>";
    Add(z, "word/_rels/document.xml.rels", rels);
    Add(z, "word/document.xml", document_);
    for (const PartSpec& p : parts_) Add(z, "word/" + p.name, p.xml);
    zipClose(z, nullptr);
  }

  std::string document_;
  std::vector<PartSpec> parts_;
  std::vector<std::pair<std::string, std::string>> links_;
};
