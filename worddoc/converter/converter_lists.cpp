// Numbered and bulleted paragraphs: the counters of each list override, the
// label written as the paragraph's first cells, the level's indents, and
// the engine list that describes the level.
#include <algorithm>
#include <cstring>

#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/list/doc_lists.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/sprm.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"
#include "richtext/list/doc_list.h"
#include "richtext/list/labelled_paragraph.h"
#include "richtext/list/list_counter.h"
#include "richtext/list/list_label.h"
#include "richtext/list/list_label_writer.h"
#include "richtext/tree/doc_node.h"
#include "runtime/memory/heap.h"

namespace {

constexpr uint8_t kNfcBullet = 23;
constexpr int32_t kMaxLevel = kListLevels - 1;
constexpr int32_t kSimpleListLevels = 1;
// Deeper levels of a list override start again at 1, not at their start.
constexpr int32_t kRestartValue = 1;
// Where a level has its own character properties, this is the one attribute bit its label takes
// from them; the other bits come from the run.
constexpr uint16_t kKeepUnderline = 0x2000;
constexpr int32_t kAutoSpacing = 100;
constexpr uint32_t kNodeListParagraph = 0x10040;
constexpr int32_t kMaxLabel = kListLabelCapacity;
constexpr uint16_t kLabelEnd = 9;

// One list override's counters, levels 0-8. Plain data: made by MemAlloc
// and cleared bytewise, freed by the converter's counter array.
struct OverrideCounter {
  int32_t ilfo;
  ListCounter levels;
};

// Hands the sprms that WalkSprms passes on to one ChpProps. The pointer has no default, so it must
// be set before the walk; PapSink works the same way for paragraph properties.
struct ChpSink : SprmSink {
  ChpProps* chp;
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplyChpSprm(chp, code, op); }
};
struct PapSink : SprmSink {
  PapProps* pap;
  int32_t Apply(uint16_t code, SprmOperand op) override { return ApplyPapSprm(pap, code, op); }
};

// Label kinds of Word number formats (also used for page numbers).
int16_t LabelKind(uint8_t nfc) {
  switch (nfc) {
    // These formats keep their number as the label kind. Formats without a case, such as 0 or 5,
    // become decimal.
    case 1: case 2: case 3: case 4: return nfc;
    case 18: return kLabelCircled;
    case kNfcBullet: return kLabelBullet;
    case 24: case 41: case 42: case 43: return kLabelKoreanSyllable;
    case 25: return kLabelKoreanConsonant;
    default: return kLabelDecimal;
  }
}

// The flat level index of level 0 of the list override's list; *def its
// definition (the first when the identifier names none, so that nothing is
// read past the table). -1 without definitions.
int32_t ListStart(const DocFile* file, int32_t ilfo, const DocListDef** def) {
  *def = nullptr;
  // The override number counts from 1, so 3 reads entry 2. With 0 or a number past the table the
  // result is -1, and both callers then leave without a list.
  if (file->listDefs.Size() == 0 || ilfo < 1 || ilfo > file->listOverrides.Size()) return -1;
  auto* lfo = static_cast<const DocLfoEntry*>(file->listOverrides.Get(ilfo - 1));
  int32_t sum = 0;
  for (int32_t i = 0; lfo && i < file->listDefs.Size(); i++) {
    auto* d = static_cast<const DocListDef*>(file->listDefs.Get(i));
    if (!d) continue;
    if (d->listId == lfo->listId) {
      *def = d;
      return sum;
    }
    // The levels of all lists lie in one flat table, one entry for a simple list and nine for any
    // other. A list that follows a simple and a full one therefore starts at 1 + 9 = 10.
    sum += d->simple ? kSimpleListLevels : kListLevels;
  }
  *def = static_cast<const DocListDef*>(file->listDefs.Get(0));
  return 0;
}

const DocLvlEntry* LevelAt(const DocFile* file, int32_t index) {
  if (index < 0 || index >= file->listLevels.Size()) return nullptr;
  return static_cast<const DocLvlEntry*>(file->listLevels.Get(index));
}

OverrideCounter* FindCounter(const OwningPtrArray& counters, int32_t ilfo) {
  for (int32_t i = 0; i < counters.Size(); i++) {
    auto* c = static_cast<OverrideCounter*>(counters.Get(i));
    if (c && c->ilfo == ilfo) return c;
  }
  return nullptr;
}

}  // namespace

void DocConverter::AddListCounters() {
  const PapProps* pap = g_DocCur.pap;
  if (!pap) return;
  const DocListDef* def = nullptr;
  int32_t start = ListStart(file, pap->ilfo, &def);
  if (start < 0) return;
  auto* c = static_cast<OverrideCounter*>(MemAlloc(sizeof(OverrideCounter)));
  if (!c) return;
  std::memset(c, 0, sizeof *c);
  c->ilfo = pap->ilfo;
  // A simple list owns a single entry in the level table, so reading on would take the levels of
  // the next list. Its deeper counters stay zero from the memset.
  int32_t levels = def && def->simple ? kSimpleListLevels : kListLevels;
  for (int32_t k = 0; k < levels; k++) {
    const DocLvlEntry* lvl = LevelAt(file, start + k);
    if (!lvl) break;
    c->levels.Restart(k, lvl->start);
  }
  // Once appended, the counter belongs to the array; if the append fails it is still owned here.
  if (!listCounters.Append(c)) MemFree(c);
}

int DocConverter::BuildListParagraph(DocNodeList* nodes) {
  PapProps* pap = g_DocCur.pap;
  if (!pap || !nodes || file->listDefs.Size() == 0 || file->listOverrides.Size() == 0) return 0;
  const DocListDef* def = nullptr;
  const int32_t start = ListStart(file, pap->ilfo, &def);
  if (start < 0) return 0;
  // A simple list has only level 0, whatever level the paragraph names. Other lists are capped at
  // 8, the last index of the counters and level positions.
  const int32_t ilvl = def && def->simple ? 0 : std::min<int32_t>(pap->ilvl, kMaxLevel);
  const int32_t e = start + ilvl;
  // The entry is fetched for writing, as steps 7 and 8 keep the engine list number and the use
  // count in it. The index is capped for the read, and the next line then rejects a level past the
  // table.
  auto* level = static_cast<DocLvlEntry*>(file->listLevels.Get(std::min(e, file->listLevels.Size() - 1)));
  if (e >= file->listLevels.Size() || !level) return 0;
  const bool bullet = level->format == kNfcBullet;

  // 1. Count the paragraph.
  OverrideCounter* counter = FindCounter(listCounters, pap->ilfo);
  // Bullets neither count nor change lastListLevel and lastIlfo, so a bullet between two numbered
  // paragraphs does not restart the deeper levels.
  if (!bullet) {
    const bool existed = counter != nullptr;
    if (!counter) {
      AddListCounters();
      counter = FindCounter(listCounters, pap->ilfo);
    }
    if (counter) {
      // Going back to a shallower level, or coming from another override, restarts the levels
      // below: after level 2, a paragraph at level 0 sets levels 1 to 8 to 1. A counter made just
      // now is left out because it still holds the start values of its levels.
      if (existed && (ilvl < lastListLevel || pap->ilfo != lastIlfo))
        for (int32_t k = ilvl + 1; k <= kMaxLevel; k++) counter->levels.Restart(k, kRestartValue);
      counter->levels.Count(ilvl);
    }
    lastListLevel = ilvl;
    lastIlfo = pap->ilfo;
  }

  // 2. The label's character format.
  DocFormatContext context = FormatContext();
  uint16_t labelFormat;
  if (level->chpxLength > 0 && level->chpx) {
    ChpProps chp;
    ChpPropsInit(&chp);
    ChpSink sink;
    sink.chp = &chp;
    WalkSprms(level->chpx, level->chpxLength, SprmMask(kSprmCharacter), &sink);
    // Copied because the fields are changed below, and the table entry may be shared with other
    // text. The changed copy is interned as a format of its own.
    CharFormat cf = *FormatTableAt(&engine->charFormats, DocInternChp(&context, &chp));
    const CharFormat* run = FormatTableAt(&engine->charFormats, charFormat < 0 ? 0 : charFormat);
    cf.color = run->color;
    cf.eastAsianSize = run->eastAsianSize;
    cf.latinSize = run->latinSize;
    // With 0x2001 from the level and 0x0004 from the run the result is 0x2004.
    cf.attributes = uint16_t((cf.attributes & kKeepUnderline) | (run->attributes & ~kKeepUnderline));
    labelFormat = DocInternCharFormat(&context, &cf);
  } else {
    labelFormat = g_DocCur.chp ? DocInternChp(&context, g_DocCur.chp) : 0;
  }
  const CharFormat fresh = *FormatTableAt(&engine->charFormats, labelFormat);

  // 3. The paragraph takes the level's indents.
  PapProps listPap = *pap;
  // The level's sprms work on a copy, so the current paragraph properties stay as they are for the
  // spacing tests below and for later code.
  if (level->papxLength > 0 && level->papx) {
    PapSink sink;
    sink.pap = &listPap;
    WalkSprms(level->papx, level->papxLength, SprmMask(kSprmParagraph), &sink);
  }
  // Both indents come from the same source. If leftIndentNew is 0, firstLineIndentNew is ignored
  // too, and the paragraph's own pair replaces whatever the level's sprms put into the old fields.
  if (listPap.leftIndentNew > 0) {
    listPap.leftIndent = listPap.leftIndentNew;
    listPap.firstLineIndent = listPap.firstLineIndentNew;
  } else {
    listPap.leftIndent = pap->leftIndent;
    listPap.firstLineIndent = pap->firstLineIndent;
  }
  paraFormat = DocInternPap(&context, &listPap);
  const ParaFormat* pf = FormatTableAt(&engine->paraFormats, paraFormat);

  // 4. The paragraph's first node.
  DocNode* node = paraFirstNode && paraFirstNode->owner == nodes ? paraFirstNode : nullptr;
  // The paragraph's first node is reused only if it lies in this list; otherwise a new one is
  // appended and remembered as the first.
  if (!node) {
    node = new DocNode;
    if (!node || !node->EnsureCells() || !nodes->Append(node)) {
      delete node;
      return 0;
    }
    paraFirstNode = node;
    nodeCount++;
  }
  node->paraFormat = paraFormat;
  if (pap->spaceBefore == kAutoSpacing && pap->autoSpaceBefore) node->flags |= kNodeDropSpaceBefore;
  if (pap->spaceAfter == kAutoSpacing && pap->autoSpaceAfter) node->flags |= kNodeDropSpaceAfter;
  // Items of one list in a style without spacing between its paragraphs.
  if (pap->contextualSpacing) node->flags |= kNodeDropSpaceBefore | kNodeDropSpaceAfter;
  DocNodeSetListLevel(node, ilvl);
  node->flags = (node->flags & ~kNodeEndsParagraph) | kNodeListParagraph;

  // 5. The label text.
  uint16_t label[kMaxLabel + 1];
  // The writer gets one unit less than the array holds, which keeps room for the end code added
  // after the loop.
  ListLabelWriter writer(label, kMaxLabel);
  uint16_t lead[1] = {};
  int32_t leadLength = 0;
  uint16_t trail[kMaxLabel];
  int32_t trailLength = 0;
  uint16_t bulletChar = 0;
  const int32_t own = level->levelPositions[ilvl];
  for (int32_t i = 0; i < level->numberLength && !writer.Full(); i++) {
    uint16_t ch = level->numberText[i];
    if (IsSymbolFontCharacter(ch)) {
      ch = SymbolFontCharacter(ch);
      if (i == 0) bulletChar = ch;
    }
    // Units up to 9 stand for level numbers, larger ones are text. In "(", 0, ")" the bracket at
    // index 0 becomes the prefix of the engine list's levels.
    if (i == 0 && ch > kMaxLevel + 1) {
      lead[0] = ch;
      leadLength = 1;
    }
    if (ch > kMaxLevel + 1) {
      writer.Put(ch);
      // The level position counts from 1 while i counts from 0, so i >= own means after this
      // level's number. For 0, "." at level 0 the position is 1, and the point at index 1 goes
      // into the suffix. A position of 0 gives no suffix.
      if (own > 0 && i >= own && trailLength < kMaxLabel) trail[trailLength++] = ch;
      continue;
    }
    if (bullet) continue;
    // A level number: the counter of that level in the level's own format.
    int32_t j = std::min<int32_t>(ch, kMaxLevel);
    const DocLvlEntry* numbered = LevelAt(file, start + j);
    int16_t kind = LabelKind(numbered ? numbered->format : level->format);
    // The counter can still be missing if its allocation or append failed; the label then shows 1
    // for each level number.
    if (counter)
      writer.PutLevelNumber(counter->levels, j, kind);
    else
      writer.PutNumber(1, kind);
  }
  int32_t labelLength = writer.Length();
  label[labelLength++] = kLabelEnd;

  // 6. The label cells, after the anchors the node begins with.
  DocNodeInsertListLabel(engine, node, labelFormat, label, labelLength, true);

  // 7. The engine list that describes the level.
  if (level->useCount != 0 && level->listNumber > 0) {
    node->listNumber = level->listNumber;
  } else if (DocList* list = DocListForLabels(engine, fresh)) {
    const int32_t wanted = bullet ? 1 : (def && def->simple ? kSimpleListLevels : kListLevels);
    int32_t made = 0;
    for (int32_t i = 0; i < wanted && i < kListLevels; i++) {
      if (i > 0 && e + i >= file->listLevels.Size()) break;
      const DocLvlEntry* li = LevelAt(file, e + i);
      DocListLevel* dl = DocListLevelNew();
      if (!dl) break;
      dl->firstIndent = int16_t(pf->firstIndent);
      dl->leftIndent = int16_t(pf->leftIndent);
      dl->bulletChar = bullet ? bulletChar : 0;
      dl->kind = LabelKind(li ? li->format : level->format);
      // Set when the level's text shows both its own number and that of the level above: for level
      // 1, positions 1 and 3 set it, positions 0 and 1 do not.
      dl->levelFlag = i > 0 && li && li->levelPositions[i - 1] && li->levelPositions[std::min(i, kMaxLevel)];
      if (!bullet) {
        StrAssignUnits(&dl->prefix, lead, uint32_t(leadLength));
        StrAssignUnits(&dl->suffix, trail, uint32_t(trailLength));
      }
      list->SetLevel(made++, dl);
    }
    // Counts the levels really set, which may be fewer than wanted if the level table ends or an
    // allocation fails.
    list->levelCount = uint8_t(made);
    const int32_t number = engine->lists.Adopt(list);
    node->listNumber = number;
    level->listNumber = number;
  }

  // 8. Deeper levels get a fresh list once they wrap.
  level->useCount++;
  // A count of 0 makes step 7 build a new list. At level 2 the first paragraph builds one, the
  // second shares it and resets the count, and the third builds another. Levels 0 and 1 are not
  // reset here.
  if (ilvl > 1 && ilvl == level->useCount) level->useCount = 0;
  return 1;
}
