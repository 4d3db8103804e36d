/*
 * Reads a DrawingML line element into a DmlLine: its attributes when the object is made, its
 * children as they arrive. DmlParseLine makes the new line the context's handler, so joins,
 * dashes, line ends and fills then reach its StartElement. Children it does not know are flagged
 * to be skipped.
 */
#include "ooxml/dml/dml_line.h"

// Returns the table position plus one, so "solid" gives 7; a null or unknown name falls back to 1,
// the same as "dash".
int32_t DmlPresetDashFromName(const char* n) {
  static const char* const kDashes[11] = {"dash", "dashDot", "dot", "lgDash", "lgDashDot", "lgDashDotDot",
                                          "solid", "sysDash", "sysDashDot", "sysDashDotDot", "sysDot"};
  if (n)
    for (int32_t i = 0; i < 11; i++)
      if (DmlIs(n, kDashes[i])) return i + 1;
  return 1;
}

// An absent attribute leaves the field's default, so a width of -1 means none was given. An
// unknown value takes the last branch: cmpd "sng" gives 2.
DmlLine* DmlParseLine(void* owner, XmlHandlerContext* c) {
  auto* l = new DmlLine(owner);
  if (const char* w = DmlAttr(c, "w")) l->width = ParseDecimalInt(w);
  if (const char* v = DmlAttr(c, "cap")) l->cap = DmlIs(v, "flat") ? 0 : DmlIs(v, "rnd") ? 1 : 2;
  if (const char* v = DmlAttr(c, "cmpd"))
    l->compound = DmlIs(v, "dbl") ? 1 : DmlIs(v, "thickThin") ? 3 : DmlIs(v, "thinThick") ? 4 : DmlIs(v, "tri") ? 5 : 2;
  if (const char* v = DmlAttr(c, "algn")) l->alignment = DmlIs(v, "ctr") ? 0 : 1;
  c->handler = l;
  return l;
}

DmlLine::~DmlLine() {
  delete customDash;
  delete headEnd;
  delete tailEnd;
  delete fill;
}

int DmlLine::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (DmlIs(n, "bevel")) bevel = 1;
  else if (DmlIs(n, "round")) round = 1;
  else if (DmlIs(n, "noFill")) noFill = 1;
  else if (DmlIs(n, "prstDash")) presetDash = DmlPresetDashFromName(DmlAttr(c, "val"));
  else if (DmlIs(n, "custDash")) {
    auto* d = new DmlCustomDash();
    DmlReplace(customDash, d);
    c->handler = d;
  } else if (DmlIs(n, "headEnd") || DmlIs(n, "tailEnd")) {
    auto* e = new DmlLineEnd();
    if (const char* t = DmlAttr(c, "type")) {
      static const char* const kTypes[5] = {"arrow", "diamond", "oval", "stealth", "triangle"};
      e->type = 0;
      for (int32_t i = 0; i < 5; i++)
        if (DmlIs(t, kTypes[i])) e->type = i + 1;
    }
    if (const char* v = DmlAttr(c, "len")) e->length = DmlIs(v, "lg") ? 0 : DmlIs(v, "med") ? 1 : 2;
    if (const char* v = DmlAttr(c, "w")) e->width = DmlIs(v, "lg") ? 0 : DmlIs(v, "med") ? 1 : 2;
    // Only headEnd and tailEnd get here, so the first letter tells them apart.
    DmlReplace(n[0] == 'h' ? headEnd : tailEnd, e);
  } else if (DmlIs(n, "gradFill") || DmlIs(n, "pattFill") || DmlIs(n, "solidFill")) {
    DmlFill* f = DmlParseFill(this, c);
    DmlReplace(fill, f);
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlCustomDash::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  // Each ds adds two numbers, so a limit of 2 * kDmlListCap values allows kDmlListCap dashes.
  if (!DmlIs(DmlName(c), "ds") || pairs.size() >= size_t(2 * kDmlListCap)) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  pairs.push_back(DmlAttrInt(c, "d"));
  pairs.push_back(DmlAttrInt(c, "sp"));
  return 1;
}

int DmlLineList::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (!DmlIs(DmlName(c), "ln") || lines.Count() >= kDmlListCap) {
    c->flags |= XmlFlagSkip;
    return 0;
  }
  lines.Add(DmlParseLine(this, c));
  return 1;
}
