/*
 * Builds text body properties, paragraphs, runs and fields from XML parser events. Each
 * StartElement makes its object the context's handler, then passes control to a child object, asks
 * for the end event to collect text, or flags the element to be skipped. Character data is
 * converted to UTF-16 in EndElement and appended to the run or field. The context's stateB is
 * shared by the handlers, so it is reset when run properties take over.
 */
#include "ooxml/dml/dml_body.h"

#include <cstdlib>
#include <vector>

#include "runtime/base/numbers.h"
#include "runtime/text/code_pages.h"

namespace {

// The order is part of the result: DmlTextWarpFromName gives the index plus one, so "textArchDown"
// is 1 and "textWave4" 41. Moving an entry changes the stored values.
const char* const kWarps[41] = {
    "textArchDown", "textArchDownPour", "textArchUp", "textArchUpPour", "textButton", "textButtonPour",
    "textCanDown", "textCanUp", "textCascadeDown", "textCascadeUp", "textChevron", "textChevronInverted",
    "textCircle", "textCirclePour", "textCurveDown", "textCurveUp", "textDeflate", "textDeflateBottom",
    "textDeflateInflate", "textDeflateInflateDeflate", "textDeflateTop", "textDoubleWave1", "textFadeDown",
    "textFadeLeft", "textFadeRight", "textFadeUp", "textInflate", "textInflateBottom", "textInflateTop",
    "textNoShape", "textPlain", "textRingInside", "textRingOutside", "textSlantDown", "textSlantUp",
    "textStop", "textTriangle", "textTriangleInverted", "textWave1", "textWave2", "textWave4"};

int32_t Inset(const char* v) {
  // A decimal number that may carry a fraction.
  double d = std::strtod(v, nullptr);
  // The self-comparison fails only for NaN, which strtod can produce. NaN and values beyond two
  // thousand million give 0, as converting them to int32_t would be undefined.
  if (!(d == d) || d > 2e9 || d < -2e9) return 0;
  return int32_t(MulDivBiasD(d, 1440, 914400));
}

}  // namespace

void DmlAppendUtf8(std::u16string* out, const char* text) {
  if (!text || !text[0]) return;
  size_t n = std::strlen(text);
  // A longer text is dropped whole, not cut.
  if (n > (1u << 24)) return;
  // One UTF-8 byte never yields more than one UTF-16 unit, so n units are enough. The zero fill
  // lets the loop below stop at the end of the text.
  std::vector<uint16_t> buf(n + 16, 0);
  Utf8ToWide(text, int32_t(buf.size()), buf.data());
  for (uint16_t u : buf) {
    if (!u) break;
    out->push_back(char16_t(u));
  }
}

// Null and unknown names give 0, which no listed warp uses.
int32_t DmlTextWarpFromName(const char* n) {
  if (n)
    for (int32_t i = 0; i < 41; i++)
      if (DmlIs(n, kWarps[i])) return i + 1;
  return 0;
}

DmlBodyProps* DmlParseBodyProps(void* owner, XmlHandlerContext* c) {
  // The caller receives the object and owns it.
  auto* p = new DmlBodyProps(owner);
  if (const char* v = DmlAttr(c, "anchor")) {
    static const char* const kA[5] = {"b", "ctr", "dist", "just", "t"};
    // Stored from 2 upwards in list order: "b" is 2, "ctr" 3 and "t" 6.
    for (int32_t i = 0; i < 5; i++)
      if (DmlIs(v, kA[i])) p->anchor = i + 2;
  }
  // Only a present attribute overwrites the constructor's value here, while compatLnSpc and the
  // flags after it become 0 when absent.
  if (DmlAttr(c, "anchorCtr")) p->anchorCentre = uint8_t(DmlAttrBool(c, "anchorCtr"));
  static const char* const kIns[4] = {"lIns", "tIns", "rIns", "bIns"};
  for (int32_t i = 0; i < 4; i++)
    if (const char* v = DmlAttr(c, kIns[i])) p->insets[i] = Inset(v);
  p->compatLineSpacing = uint8_t(DmlAttrBool(c, "compatLnSpc"));
  p->forceAA = uint8_t(DmlAttrBool(c, "forceAA"));
  p->fromWordArt = uint8_t(DmlAttrBool(c, "fromWordArt"));
  p->columns = DmlAttrInt(c, "numCol", 1);
  // Integer division drops the fraction: 5400000 becomes 90.
  p->rotation = DmlAttrInt(c, "rot") / 60000;
  p->rtlColumns = uint8_t(DmlAttrBool(c, "rtlCol"));
  p->columnSpacing = DmlAttrInt(c, "spcCol");
  p->spaceFirstLast = uint8_t(DmlAttrBool(c, "spcFirstLastPara"));
  p->upright = uint8_t(DmlAttrBool(c, "upright"));
  if (const char* v = DmlAttr(c, "vert")) {
    static const char* const kV[7] = {"eaVert", "horz", "mongolianVert", "vert", "vert270", "wordArtVert", "wordArtVertRtl"};
    for (int32_t i = 0; i < 7; i++)
      if (DmlIs(v, kV[i])) p->vert = i + 2;
  }
  if (const char* v = DmlAttr(c, "horzOverflow")) {
    if (DmlIs(v, "clip")) p->horzOverflow = 1;
    else if (DmlIs(v, "overflow")) p->horzOverflow = 2;
  }
  if (const char* v = DmlAttr(c, "vertOverflow")) {
    if (DmlIs(v, "clip")) p->vertOverflow = 1;
    else if (DmlIs(v, "ellipsis")) p->vertOverflow = 2;
    else if (DmlIs(v, "overflow")) p->vertOverflow = 3;
  }
  // Every value other than "square" gives 0, and an absent attribute leaves the field alone.
  if (const char* v = DmlAttr(c, "wrap")) p->wrap = DmlIs(v, "square") ? 1 : 0;
  return p;
}

int DmlBodyProps::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // The value 28 is set below on prstTxWarp and means that the elements now arriving belong to the
  // warp.
  if (c->stateB == 28) {
    // Not flagged for skipping, because the gd elements to be read are inside it.
    if (DmlIs(n, "avLst")) return 1;
    if (DmlIs(n, "gd")) {
      auto* g = new DmlGeomGuide();
      if (const char* nm = DmlAttr(c, "name")) {
        std::strncpy(g->name, nm, 31);
        // strncpy writes no terminator when the name has 31 characters or more.
        g->name[31] = '\0';
      }
      DmlParseGuideFormula(g, DmlAttr(c, "fmla"));
      adjustGuides.Add(g);
      c->stateB = 0;
    }
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (DmlIs(n, "normAutofit")) autofit = 1, c->flags |= XmlFlagSkip;
  else if (DmlIs(n, "spAutoFit")) autofit = 2, c->flags |= XmlFlagSkip;
  else if (DmlIs(n, "prstTxWarp")) {
    // An unknown preset gives 0 and leaves warp unchanged, but its guides are still read.
    if (int32_t w = DmlTextWarpFromName(DmlAttr(c, "prst"))) warp = w;
    c->stateB = 28;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

DmlRun::DmlRun(DmlParagraph* paragraph, uint8_t isBreak)
    : XmlElementHandler(paragraph), paragraph(paragraph), isBreak(isBreak) {}

int DmlRun::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "rPr")) {
    DmlRunProps* p = DmlParseRunProps(paragraph ? paragraph->owner : nullptr, c);
    DmlReplace(props, p);
    // The attributes are already parsed; the child elements of rPr now go to p.
    c->handler = p;
    c->stateB = 0;
  } else if (DmlIs(n, "t")) {
    c->flags |= XmlFlagWantEnd;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlRun::EndElement(XmlHandlerContext* c) {
  // The length is tested before the append, so the text can pass the limit by one piece, itself
  // held to the same limit by DmlAppendUtf8.
  if (DmlIs(DmlName(c), "t") && text.size() < (1u << 24)) DmlAppendUtf8(&text, c->element.text);
  return 1;
}

DmlTextField::~DmlTextField() {
  delete paraProps;
  delete props;
}

int DmlTextField::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "rPr")) {
    DmlRunProps* p = DmlParseRunProps(owner, c);
    // A repeated rPr deletes the earlier properties, so the last one counts.
    DmlReplace(props, p);
    c->handler = p;
    c->stateB = 0;
  } else if (DmlIs(n, "pPr")) {
    DmlParagraphProps* p = DmlParseParagraphProps(owner, c);
    DmlReplace(paraProps, p);
  } else if (DmlIs(n, "t")) {
    c->flags |= XmlFlagWantEnd;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlTextField::EndElement(XmlHandlerContext* c) {
  if (DmlIs(DmlName(c), "t") && text.size() < (1u << 24)) DmlAppendUtf8(&text, c->element.text);
  return 1;
}

DmlParagraph::~DmlParagraph() {
  delete endProps;
  delete props;
  delete field;
}

int DmlParagraph::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "r") || DmlIs(n, "br")) {
    // Only "r" and "br" get here, so the first letter tells a break from a run.
    auto* r = new DmlRun(this, n[0] == 'b');
    // Add deletes a run it refuses at the list cap, so r must not become the handler then.
    if (runs.Add(r)) c->handler = r;
    else c->flags |= XmlFlagSkip;
  } else if (DmlIs(n, "fld")) {
    auto* f = new DmlTextField(this);
    // The index of the last run before the field: 2 after three runs. It is 0 both after one run
    // and after none.
    f->position = int16_t(runs.Count() > 0 ? runs.Count() - 1 : 0);
    if (const char* v = DmlAttr(c, "id")) f->id = v;
    if (const char* v = DmlAttr(c, "type")) f->type = v;
    // The paragraph holds a single field, so a later fld deletes the one before it.
    DmlReplace(field, f);
    c->handler = f;
  } else if (DmlIs(n, "pPr")) {
    DmlParagraphProps* p = DmlParseParagraphProps(this, c);
    DmlReplace(props, p);
  } else if (DmlIs(n, "endParaRPr")) {
    DmlRunProps* p = DmlParseRunProps(this, c);
    DmlReplace(endProps, p);
    c->handler = p;
    c->stateB = 0;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}
