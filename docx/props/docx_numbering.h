#pragma once
// The numbering part's records: abstract definitions with their nine
// levels, and the numbering instances that paragraphs name. They are element
// handlers filled while the numbering part is read; the list-label builder
// reads them, and advances the level counters, while the body is read.
#include <cstdint>

#include "docx/props/docx_para_props.h"
#include "docx/props/docx_run_props.h"
#include "ooxml/core/oox_text.h"
#include "richtext/list/list_counter.h"

class DocxPartHandler;

constexpr int32_t kDocxNumberingLevels = kListLevels;  // a definition holds as many levels as an engine list

// Justification of a level's label (w:lvlJc).
enum : int32_t {
  kDocxLabelJustifyLeft = 0,
  kDocxLabelJustifyRight = 1,
  kDocxLabelJustifyCenter = 2,
  kDocxLabelJustifyBoth = 3,
  kDocxLabelJustifyDistribute = 6,
};

// One w:lvl. The texts are kept as the part writes them (UTF-8); a missing
// element leaves its text empty.
class DocxNumLevel : public XmlElementHandler {
 public:
  DocxNumLevel() = default;
  ~DocxNumLevel() override;
  DocxNumLevel(const DocxNumLevel&) = delete;
  DocxNumLevel& operator=(const DocxNumLevel&) = delete;
  int StartElement(XmlHandlerContext* c) override;

  DocxPartHandler* partHandler = nullptr;
  DocxBodyHandler* bodyHandler = nullptr;
  OoxText numFmt;     // "decimal", "bullet", "upperRoman", ...
  OoxText suffix;     // w:suff
  OoxText levelText;  // w:lvlText: "%1." and the like
  int32_t ilvl = 0;
  int32_t start = 0;
  int32_t justification = kDocxLabelJustifyLeft;
  int32_t templateCode = 0;
  DocxParaProps* paraProps = nullptr;  // owned, or null
  DocxRunProps* runProps = nullptr;    // owned, or null
};

// One w:abstractNum.
class DocxAbstractNum : public XmlElementHandler {
 public:
  DocxAbstractNum(DocxPartHandler* parts, DocxBodyHandler* body) : partHandler(parts), bodyHandler(body) {}
  int StartElement(XmlHandlerContext* c) override;
  // The level a paragraph's w:ilvl names: the level whose own w:ilvl is
  // that number, else the one at that position; null outside 0-8.
  DocxNumLevel* LevelFor(int32_t ilvl);
  // The position of one of the levels in levels.
  int32_t PositionOf(const DocxNumLevel* level) const { return int32_t(level - levels); }
  // The running numbers of the levels by position, shared by every instance
  // of the definition; each level starts at its w:start. The label builder
  // counts and restarts them.
  ListCounter& Counters();

  DocxPartHandler* partHandler = nullptr;
  DocxBodyHandler* bodyHandler = nullptr;
  int32_t abstractNumId = 0;
  int32_t nsid = 0;
  int32_t templateCode = 0;
  OoxText multiLevelType;
  // w:numStyleLink: the definition is that of the numbering style named.
  OoxText numStyleLink;
  int32_t levelCount = 0;  // levels read; a tenth and later w:lvl are dropped
  DocxNumLevel levels[kDocxNumberingLevels];

 private:
  ListCounter counters_ = {};
  uint8_t countersStarted_ = 0;  // the levels' starts are read before the first label
};

// One w:num. Level overrides are not read: an instance numbers exactly like
// its abstract definition.
class DocxNum : public XmlElementHandler {
 public:
  int StartElement(XmlHandlerContext* c) override;
  int32_t numId = 0;
  int32_t abstractNumId = 0;
};

// The numbering part's root children (w:abstractNum, w:num) for the part
// handler.
void DocxNumberingElement(DocxPartHandler* parts, XmlHandlerContext* c);

// The abstract definition that numbering instance numId uses, following
// numbering-style links a bounded number of times; null when none.
DocxAbstractNum* DocxFindAbstractNumForNum(DocxPartHandler* parts, int32_t numId);
