#pragma once
// Packages for the tests: a zip with "[Content_Types].xml", the root
// relationships and whatever parts a test adds, opened from memory.
#include <string>
#include <utility>
#include <vector>

#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "ooxml/zip_fixture.h"

struct RelSpec {
  std::string id, type, target, mode;  // type: a suffix of the officeDocument namespace, or a full type
};

inline std::string RelsXml(const std::vector<RelSpec>& rels) {
  std::string x =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const RelSpec& r : rels) {
    x += "<Relationship";
    if (!r.id.empty()) x += " Id=\"" + r.id + "\"";
    std::string type = r.type.find("://") == std::string::npos ? OOXML_REL_PREFIX + r.type : r.type;
    x += " Type=\"" + type + "\"";
    if (!r.target.empty()) x += " Target=\"" + r.target + "\"";
    if (!r.mode.empty()) x += " TargetMode=\"" + r.mode + "\"";
    x += "/>";
  }
  return x + "</Relationships>";
}

inline const char* kContentTypesXml =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"XML\" ContentType=\"Application/XML\"/>"
    "<Default ContentType=\"text/first\" Extension=\"txt\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/main+xml\"/>"
    "</Types>";

class PackageFixture {
 public:
  PackageFixture& Add(const std::string& name, const std::string& data) {
    items_.emplace_back(name, data);
    return *this;
  }
  PackageFixture& Rels(const std::string& name, const std::vector<RelSpec>& rels) { return Add(name, RelsXml(rels)); }
  PackageFixture& Standard(const std::string& mainPart) {
    Add("[Content_Types].xml", kContentTypesXml);
    return Rels("_rels/.rels", {{"rId1", "officeDocument", mainPart, ""}});
  }
  // Opens a new package over the archive; the fixture keeps the bytes.
  OoxmlPackage* Open(int* opened = nullptr) {
    ZipFixture z;
    for (auto& [name, data] : items_) z.Add(name, data);
    bytes_ = z.Bytes();
    auto* p = new OoxmlPackage();
    int r = p->OpenMemory(bytes_.data(), uint32_t(bytes_.size()));
    if (opened) *opened = r;
    return p;
  }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
  std::vector<uint8_t> bytes_;
};

// Counts elements and remembers the root element of every part it parses.
class CountingHandler : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override {
    elements++;
    if (c->stateB == 0) roots += std::string(c->element.name) + " ";
    c->stateB = 1;
    return 1;
  }
  long elements = 0;
  std::string roots;
};
