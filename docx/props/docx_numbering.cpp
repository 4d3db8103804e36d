// Numbering definitions, levels and instances of the numbering part.
#include "docx/props/docx_numbering.h"

#include <cstring>

#include "docx/handlers/docx_handlers.h"
#include "docx/handlers/docx_states.h"

namespace {

// Numbering-style links followed from one instance before giving up, so
// that styles and definitions that name each other cannot loop.
constexpr int32_t kMaxStyleLinks = 8;

}  // namespace

// The level owns both property objects; either may still be null, which delete accepts.
DocxNumLevel::~DocxNumLevel() {
  delete paraProps;
  delete runProps;
}

int DocxNumLevel::StartElement(XmlHandlerContext* c) {
  // Elements that arrive in another state pass through without touching the level or the handler.
  if (c->stateB != kDocxStateNumLevel) return 1;
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (XmlIs(name, "w:start")) {
    // A w:start without w:val sets 0, since DocxDecimal reads null as 0.
    start = DocxDecimal(v);
  } else if (XmlIs(name, "w:numFmt")) {
    numFmt.Assign(v ? v : "");
  } else if (XmlIs(name, "w:suff")) {
    suffix.Assign(v ? v : "");
  } else if (XmlIs(name, "w:lvlText")) {
    levelText.Assign(v ? v : "");
  } else if (XmlIs(name, "w:lvlJc")) {
    if (XmlIs(v, "both")) justification = kDocxLabelJustifyBoth;
    else if (XmlIs(v, "center")) justification = kDocxLabelJustifyCenter;
    else if (XmlIs(v, "right")) justification = kDocxLabelJustifyRight;
    else if (XmlIs(v, "distribute")) justification = kDocxLabelJustifyDistribute;
  } else if (XmlIs(name, "w:pPr")) {
    // A level's properties start from the fixed defaults, not from the
    // document's.
    delete paraProps;
    paraProps = new DocxParaProps(nullptr);
    // Handler and state change together, because the handlers here ignore elements whose state is
    // not their own.
    c->handler = paraProps;
    c->stateB = kDocxStateParaProps;
  } else if (XmlIs(name, "w:rPr")) {
    // A repeated w:rPr replaces the earlier one, and the old object has to be freed before its
    // pointer is overwritten.
    delete runProps;
    runProps = new DocxRunProps(nullptr);
    c->handler = runProps;
    c->stateB = kDocxStateRunProps;
  }
  return 1;
}

int DocxAbstractNum::StartElement(XmlHandlerContext* c) {
  if (c->stateB != kDocxStateAbstractNum) return 1;
  c->handler = this;
  const char* name = c->element.name;
  const char* v = DocxAttribute(c, "w:val");
  if (XmlIs(name, "w:nsid")) {
    nsid = DocxHexadecimal(v);
  } else if (XmlIs(name, "w:multiLevelType")) {
    multiLevelType.Assign(v ? v : "");
  } else if (XmlIs(name, "w:tmpl")) {
    templateCode = DocxHexadecimal(v);
  } else if (XmlIs(name, "w:numStyleLink")) {
    numStyleLink.Assign(v ? v : "");
  } else if (XmlIs(name, "w:lvl")) {
    // The level array holds nine levels: a tenth and later are dropped.
    if (levelCount >= kDocxNumberingLevels) {
      // The handler stays with this definition, and levelCount stays at nine, so the array is
      // never overrun.
      c->flags |= XmlFlagSkip;
      return 1;
    }
    // Levels are stored in document order, not by w:ilvl, which is why LevelFor searches for the
    // number.
    DocxNumLevel& level = levels[levelCount++];
    level.ilvl = DocxDecimal(DocxAttribute(c, "w:ilvl"));
    // The check keeps the field's default when the attribute is absent; DocxHexadecimal would turn
    // null into -1.
    if (const char* t = DocxAttribute(c, "w:tplc")) level.templateCode = DocxHexadecimal(t);
    level.partHandler = partHandler;
    level.bodyHandler = bodyHandler;
    c->handler = &level;
    c->stateB = kDocxStateNumLevel;
  }
  return 1;
}

// A level that names this number wins, the first one if several do; otherwise the number serves as
// a position. With stored numbers 0, 1 and 5, asking for 2 gives the third level, and asking for 4
// gives null.
DocxNumLevel* DocxAbstractNum::LevelFor(int32_t ilvl) {
  if (ilvl < 0 || ilvl >= kDocxNumberingLevels) return nullptr;
  for (int32_t i = 0; i < levelCount; i++)
    if (levels[i].ilvl == ilvl) return &levels[i];
  return ilvl < levelCount ? &levels[ilvl] : nullptr;
}

// Seeds the counters from the start values on the first call only, so the levels must have been
// read by then; a later change of start has no effect. Instances that resolve to the same
// definition get the same counters, because they reach the same object.
ListCounter& DocxAbstractNum::Counters() {
  if (!countersStarted_) {
    for (int32_t i = 0; i < kDocxNumberingLevels; i++) counters_.Restart(i, levels[i].start);
    countersStarted_ = 1;
  }
  return counters_;
}

int DocxNum::StartElement(XmlHandlerContext* c) {
  if (c->stateB != kDocxStateNum) return 1;
  c->handler = this;
  if (XmlIs(c->element.name, "w:abstractNumId")) abstractNumId = DocxDecimal(DocxAttribute(c, "w:val"));
  return 1;
}

void DocxNumberingElement(DocxPartHandler* parts, XmlHandlerContext* c) {
  const char* name = c->element.name;
  bool hasAttributes = DocxFirstAttributeName(c) != nullptr;
  if (XmlIs(name, "w:abstractNum")) {
    DocxAbstractNum* a = parts->abstractNums.Add(new DocxAbstractNum(parts, parts->body));
    // A null from Add means there is no record to fill, so the element is skipped.
    if (!a) {
      c->flags |= XmlFlagSkip;
      return;
    }
    a->abstractNumId = DocxDecimal(DocxAttribute(c, "w:abstractNumId"));
    // Without attributes the record stays in the list with id 0, but handler and state are left
    // alone, so its children do not reach it.
    if (hasAttributes) {
      c->handler = a;
      c->stateB = kDocxStateAbstractNum;
    }
  } else if (XmlIs(name, "w:num")) {
    DocxNum* n = parts->nums.Add(new DocxNum);
    if (!n) {
      c->flags |= XmlFlagSkip;
      return;
    }
    n->numId = DocxDecimal(DocxAttribute(c, "w:numId"));
    if (hasAttributes) {
      c->handler = n;
      c->stateB = kDocxStateNum;
    }
  } else {
    // Picture bullets and the rest of the part are not read.
    c->flags |= XmlFlagSkip;
  }
}

namespace {

// Joins in two steps: numId 3 finds an instance, and its abstractNumId, say 7, finds the
// definition. If that definition is absent the search goes on, so a later instance with the same
// numId can still match.
DocxAbstractNum* DirectAbstractNum(DocxPartHandler* parts, int32_t numId) {
  for (int32_t i = 0; i < parts->nums.Count(); i++) {
    const DocxNum* n = parts->nums.At(i);
    if (!n || n->numId != numId) continue;
    for (int32_t k = 0; k < parts->abstractNums.Count(); k++) {
      DocxAbstractNum* a = parts->abstractNums.At(k);
      if (a && a->abstractNumId == n->abstractNumId) return a;
    }
  }
  return nullptr;
}

}  // namespace

// Gives null only when the first lookup fails. Once a definition is found, a broken link ends the
// walk and the last one reached is returned, so callers may get one without levels.
DocxAbstractNum* DocxFindAbstractNumForNum(DocxPartHandler* parts, int32_t numId) {
  if (!parts) return nullptr;
  DocxAbstractNum* a = DirectAbstractNum(parts, numId);
  // A definition without levels of its own that links a numbering style
  // takes the definition of the instance that style's numbering names.
  for (int32_t hop = 0; a && a->levelCount == 0 && !a->numStyleLink.Empty() && hop < kMaxStyleLinks; hop++) {
    DocxStyleRecord* s = DocxFindStyleById(parts, a->numStyleLink);
    const DocxNumPr* linked = s && s->paraProps ? s->paraProps->numbering : nullptr;
    // The style may be missing, or have no paragraph properties or no numbering; all three leave
    // linked null.
    if (!linked) break;
    DocxAbstractNum* next = DirectAbstractNum(parts, linked->numId);
    // A definition that leads back to itself stops here at once; a longer circle, such as A to B
    // to A, runs until the hop limit.
    if (!next || next == a) break;
    a = next;
  }
  return a;
}
