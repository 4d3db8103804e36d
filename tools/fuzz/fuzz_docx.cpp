// Arbitrary bytes as a .docx through the converted-document cache, read
// from the open request's memory image: with a first byte below 128 the
// rest is the whole package; below 192 it is the document part of a fixed
// package (styles, fonts and numbering included); from 224 to 239 it holds
// the numbering and the footnotes parts (split like the next) of a package
// whose body has numbered and bulleted paragraphs and note references
// (a note referred to twice among them);
// from 240 it holds a picture part and a drawing (split like the next) of a
// package whose body has pictures in line and anchored, a canvas, VML
// shapes, groups, a text box and picture fills, the drawing put in a run;
// otherwise it holds the styles and the settings parts (split at its first
// zero byte, else in the middle) of a package whose body has sections,
// columns (a continuous section of other columns among them), a header, a
// table and bordered paragraphs framed alike. The document is converted
// step by step, laid out, and every page is drawn into the page model.
#include <cstdint>
#include <string>
#include <vector>

#include "docx/handlers/docx_handlers.h"
#include "support/docx_builder.h"
#include "support/fuzz_converted_document.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

std::vector<uint8_t> FixedPackage(const uint8_t* part, size_t size) {
  DocxBuilder b;
  b.DocumentXml(std::string(reinterpret_cast<const char*>(part), size))
      .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
              "<w:rPr><w:caps/></w:rPr></w:style>")
      .Fonts("<w:font w:name=\"Arial\"/><w:font w:name=\"Serif\"/>")
      .Numbering("<w:abstractNum w:abstractNumId=\"0\"/><w:num w:numId=\"1\"/>");
  return b.Bytes();
}

// A body that reaches the styles and settings: styled paragraphs and runs,
// a table, two sections with columns, and header references.
const char kStyledBody[] =
    "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr>"
    "<w:t>Title</w:t></w:r></w:p>"
    "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
    "<w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p><w:r>"
    "<w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:tcPr>"
    "<w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:r><w:t>c</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:pPr><w:sectPr><w:cols w:num=\"2\"/><w:titlePg/><w:headerReference w:type=\"even\" r:id=\"rIdH\"/>"
    "</w:sectPr></w:pPr><w:r><w:t>end of one</w:t></w:r></w:p>"
    "<w:p><w:pPr><w:pStyle w:val=\"Boxed\"/><w:framePr w:w=\"2000\" w:y=\"1\"/><w:pBdr><w:top w:val=\"double\" "
    "w:sz=\"12\" w:space=\"4\"/><w:start w:val=\"dashed\" w:sz=\"-3\"/></w:pBdr></w:pPr><w:r><w:t>framed</w:t>"
    "</w:r></w:p><w:p><w:pPr><w:pStyle w:val=\"Boxed\"/><w:framePr w:w=\"2000\" w:y=\"1\"/><w:pBdr><w:top "
    "w:val=\"double\" w:sz=\"12\" w:space=\"4\"/><w:start w:val=\"dashed\" w:sz=\"-3\"/></w:pBdr></w:pPr>"
    "<w:r><w:t>framed alike</w:t></w:r></w:p>"
    "<w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/></w:sectPr></w:pPr><w:r><w:t>one column below</w:t>"
    "</w:r></w:p>"
    "<w:p><w:r><w:t>two</w:t><w:br w:type=\"page\"/><w:t>three</w:t></w:r></w:p>"
    "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/><w:pgSz w:w=\"16838\" w:h=\"11906\"/>"
    "<w:docGrid w:type=\"lines\" w:linePitch=\"360\"/></w:sectPr>";

std::vector<uint8_t> StylesAndSettings(const uint8_t* bytes, size_t size) {
  size_t cut = size / 2;
  for (size_t i = 0; i < size; i++)
    if (bytes[i] == 0) {
      cut = i;
      break;
    }
  std::string styles(reinterpret_cast<const char*>(bytes), cut);
  std::string settings = cut < size ? std::string(reinterpret_cast<const char*>(bytes) + cut + 1, size - cut - 1) : "";
  DocxBuilder b;
  b.Body(kStyledBody)
      .Part("styles", "styles.xml", styles)
      .Part("settings", "settings.xml", settings)
      .Part("header", "header1.xml",
            std::string("<?xml version=\"1.0\"?><w:hdr ") + DocxBuilder::kNs + "><w:p><w:r><w:t>h</w:t></w:r></w:p></w:hdr>",
            "rIdH");
  return b.Bytes();
}

// A body of numbered items at every level, bullets, a PAGE field and
// references to notes, in the text and in a table cell.
const char kListsAndNotesBody[] =
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>a</w:t></w:r>"
    "<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>b</w:t></w:r>"
    "</w:p><w:p><w:pPr><w:numPr><w:ilvl w:val=\"8\"/><w:numId w:val=\"2\"/></w:numPr></w:pPr></w:p>"
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr></w:pPr><w:fldSimple "
    "w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple><w:r><w:endnoteReference w:id=\"2\"/></w:r></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
    "<w:r><w:t>c</w:t></w:r><w:r><w:footnoteReference w:id=\"0\"/></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:r><w:t>again</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:endnoteReference "
    "w:id=\"2\"/></w:r></w:p>"
    "<w:sectPr><w:footnotePr><w:numFmt w:val=\"lowerLetter\"/></w:footnotePr></w:sectPr>";

std::vector<uint8_t> ListsAndNotes(const uint8_t* bytes, size_t size) {
  size_t cut = size / 2;
  for (size_t i = 0; i < size; i++)
    if (bytes[i] == 0) {
      cut = i;
      break;
    }
  std::string numbering(reinterpret_cast<const char*>(bytes), cut);
  std::string notes = cut < size ? std::string(reinterpret_cast<const char*>(bytes) + cut + 1, size - cut - 1) : "";
  DocxBuilder b;
  b.Body(kListsAndNotesBody)
      .Part("numbering", "numbering.xml", numbering)
      .Part("footnotes", "footnotes.xml", notes)
      .Part("endnotes", "endnotes.xml", notes);
  return b.Bytes();
}

// Drawings over every road of the reader: the picture (rIdImg) is the
// fuzzed part, the fuzzed drawing stands in a run of its own.
const char kDrawingBody[] =
    "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic>"
    "<pic:blipFill><a:blip r:embed=\"rIdImg\"/><a:srcRect l=\"10000\" t=\"5000\"/></pic:blipFill><pic:spPr>"
    "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"ellipse\"/>"
    "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"
    "<w:p><w:r><w:drawing><wp:anchor behindDoc=\"1\"><wp:positionH relativeFrom=\"page\"><wp:posOffset>-9144"
    "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>9144</wp:posOffset>"
    "</wp:positionV><wp:extent cx=\"9144000\" cy=\"9144\"/><wp:wrapSquare/><a:graphic><a:graphicData>"
    "<lc:lockedCanvas><a:grpSpPr><a:xfrm><a:ext cx=\"18288\" cy=\"0\"/></a:xfrm></a:grpSpPr><a:sp><a:spPr>"
    "<a:xfrm rot=\"5400000\" flipH=\"1\"><a:off x=\"-5\" y=\"7\"/><a:ext cx=\"9144\" cy=\"9144\"/></a:xfrm>"
    "<a:prstGeom prst=\"wedgeRectCallout\"><a:avLst><a:gd name=\"adj1\" fmla=\"val -20833\"/></a:avLst>"
    "</a:prstGeom></a:spPr><a:txBody><a:p><a:r><a:rPr cap=\"all\" sz=\"99999\"/><a:t>shape</a:t></a:r></a:p>"
    "</a:txBody></a:sp><a:pic><a:blipFill><a:blip r:embed=\"rIdImg\"/></a:blipFill><a:spPr/></a:pic>"
    "<a:cxnSp><a:spPr><a:prstGeom prst=\"straightConnector1\"/><a:ln><a:tailEnd type=\"triangle\"/></a:ln>"
    "</a:spPr></a:cxnSp></lc:lockedCanvas></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>"
    "<w:p><w:r><w:drawing><wp:anchor><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData><wpg:wgp>"
    "<wpg:grpSpPr><a:xfrm><a:chOff x=\"-2147483648\" y=\"0\"/><a:chExt cx=\"0\" cy=\"1\"/></a:xfrm></wpg:grpSpPr>"
    "<wps:wsp><wps:spPr><a:xfrm flipV=\"1\"><a:off x=\"2147483647\" y=\"5\"/><a:ext cx=\"9144\" cy=\"9144\"/>"
    "</a:xfrm><a:custGeom><a:pathLst><a:path w=\"0\" h=\"7\"><a:moveTo><a:pt x=\"1\" y=\"1\"/></a:moveTo>"
    "<a:cubicBezTo><a:pt x=\"9\" y=\"-9\"/><a:pt x=\"2147483647\" y=\"3\"/></a:cubicBezTo><a:lnTo>"
    "<a:pt x=\"4\" y=\"4\"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom></wps:spPr><wps:txbx>"
    "<w:txbxContent><w:p><w:r><w:t>member</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>"
    "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill><pic:spPr/></pic:pic><wpg:grpSp>"
    "<wpg:grpSpPr/><wps:wsp><wps:spPr><a:custGeom><a:pathLst><a:path><a:moveTo><a:pt x=\"0\" y=\"0\"/>"
    "</a:moveTo><a:lnTo><a:pt x=\"9\" y=\"9\"/></a:lnTo></a:path></a:pathLst></a:custGeom></wps:spPr></wps:wsp>"
    "<wpg:grpSp><wpg:grpSp/></wpg:grpSp></wpg:grpSp></wpg:wgp></a:graphicData></a:graphic></wp:anchor></w:drawing>"
    "</w:r></w:p>"
    "<w:p><w:r><w:pict><v:group style=\"position:absolute;width:100pt;height:50pt\" coordsize=\"0,-5\">"
    "<v:shape type=\"#_x0000_t202\" style=\"position:absolute;left:1;top:1;width:9;height:9\"><v:textbox>"
    "<w:txbxContent><w:p><w:r><w:t>box</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r>"
    "</w:p></w:tc></w:tr></w:tbl></w:txbxContent></v:textbox></v:shape><v:line from=\"0,0\" to=\"-9,9\"/>"
    "<v:polyline points=\"0,0,5,5,0\"/><v:group><v:oval style=\"width:1\"/></v:group></v:group>"
    "<v:rect style=\"width:10pt;height:10pt\"><v:fill type=\"tile\" r:id=\"rIdImg\"/></v:rect>"
    "<v:shape style=\"position:absolute;width:9pt;height:9pt\" path=\"m0,0r10,10v1,2,3,4,5,6xe\" coordsize=\"0,0\"/>"
    "<v:shape type=\"#_x0000_t75\" style=\"width:20pt;height:20pt\"><v:imagedata r:id=\"rIdImg\"/></v:shape>"
    "</w:pict></w:r></w:p>";

std::vector<uint8_t> Drawings(const uint8_t* bytes, size_t size) {
  size_t cut = size / 2;
  for (size_t i = 0; i < size; i++)
    if (bytes[i] == 0) {
      cut = i;
      break;
    }
  std::string picture(reinterpret_cast<const char*>(bytes), cut);
  std::string drawing = cut < size ? std::string(reinterpret_cast<const char*>(bytes) + cut + 1, size - cut - 1) : "";
  DocxBuilder b;
  b.Body(std::string(kDrawingBody) + "<w:p><w:r>" + drawing + "</w:r></w:p><w:sectPr/>")
      .Part("image", "media/image1.png", picture, "rIdImg");
  return b.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DocxInstallReader();
  if (size < 1 || size > kMaxInput) return 0;
  std::vector<uint8_t> bytes;
  if (data[0] < 128)
    bytes.assign(data + 1, data + size);
  else if (data[0] < 192)
    bytes = FixedPackage(data + 1, size - 1);
  else if (data[0] >= 224 && data[0] < 240)
    bytes = ListsAndNotes(data + 1, size - 1);
  else if (data[0] >= 240)
    bytes = Drawings(data + 1, size - 1);
  else
    bytes = StylesAndSettings(data + 1, size - 1);
  fuzz_converted_document::DrawAllPages("/nonexistent/fuzz-input.docx", "docx fuzz", bytes.data(), bytes.size());
  return 0;
}
