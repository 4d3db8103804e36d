// List labels of numbered paragraphs.
#include "docx/handlers/docx_list_labels.h"

#include <cstring>

#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_formats.h"
#include "docx/handlers/docx_handlers.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/list/doc_list.h"
#include "richtext/list/labelled_paragraph.h"
#include "richtext/list/list_label.h"
#include "richtext/list/list_label_writer.h"
#include "richtext/style/style_sheet.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"
#include "runtime/memory/heap.h"
#include "runtime/text/code_pages.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr uint16_t kCodeTab = 9;
constexpr uint16_t kCodeSpace = 32;
constexpr uint16_t kCodeCarriageReturn = 13;
// The size of run properties that give none, half-points.
constexpr int32_t kDocxDefaultRunSize = 20;

bool IsBulletLevel(const DocxNumLevel* level) { return XmlIs(level->numFmt.Data(), "bullet"); }

// What ends the label (w:suff): a tab unless the level asks for a space or
// for nothing; 0 for nothing.
uint16_t LabelEnd(const DocxNumLevel* level) {
  if (XmlIs(level->suffix.Data(), "space")) return kCodeSpace;
  if (XmlIs(level->suffix.Data(), "nothing")) return 0;
  return kCodeTab;
}

// The level's text in UTF-16, cut to kDocxMaxLabelUnits; its length.
int32_t LevelTextUnits(const DocxNumLevel* level, uint16_t* out) {
  const auto* text = reinterpret_cast<const uint8_t*>(level->levelText.Data());
  int32_t bytes = int32_t(level->levelText.Size());
  int32_t needed = bytes > 0 ? Utf8DecodeUtf16(text, bytes, nullptr, 0) : 0;
  if (needed <= 0) return 0;
  if (needed <= kDocxMaxLabelUnits) return Utf8DecodeUtf16(text, bytes, out, kDocxMaxLabelUnits);
  auto* all = static_cast<uint16_t*>(MemAlloc(size_t(needed) * 2));
  if (!all) return 0;
  int32_t n = Utf8DecodeUtf16(text, bytes, all, needed);
  if (n > kDocxMaxLabelUnits) n = kDocxMaxLabelUnits;
  if (n > 0) std::memcpy(out, all, size_t(n) * 2);
  MemFree(all);
  return n > 0 ? n : 0;
}

int32_t NumberedLabel(DocxAbstractNum* a, DocxNumLevel* level, uint16_t* out) {
  ListCounter& counter = a->Counters();
  // An item restarts the levels below it.
  for (int32_t i = 0; i < a->levelCount; i++)
    if (a->levels[i].ilvl > level->ilvl) counter.Restart(i, a->levels[i].start);
  counter.Count(a->PositionOf(level));
  uint16_t text[kDocxMaxLabelUnits];
  int32_t units = LevelTextUnits(level, text);
  ListLabelWriter label(out, kDocxMaxLabelUnits);
  for (int32_t i = 0; i < units; i++) {
    uint16_t u = text[i];
    // Only a percent sign and a digit 1 to 9 name a level.
    if (u == '%' && i + 1 < units && text[i + 1] >= '1' && text[i + 1] <= '9') {
      DocxNumLevel* referenced = a->LevelFor(text[i + 1] - '1');
      i++;
      if (!referenced || XmlIs(referenced->numFmt.Data(), "none")) continue;
      label.PutLevelNumber(counter, a->PositionOf(referenced), DocxListFormatKind(referenced->numFmt.Data()));
      continue;
    }
    label.Put(u);
  }
  return label.Length();
}

int32_t BulletLabel(const DocxNumLevel* level, uint16_t* out, uint16_t* bullet) {
  int32_t units = LevelTextUnits(level, out);
  for (int32_t i = 0; i < units; i++) {
    if (!IsSymbolFontCharacter(out[i])) continue;
    out[i] = SymbolFontCharacter(out[i]);
    if (i == 0) *bullet = out[i];
  }
  return units;
}

// The index of the label's run properties in the part handler's table
// (added when new): the level's own, or else those of the paragraph's
// style; a label whose properties give no size of their own is as large as
// the paragraph's first text.
uint16_t LabelRunProps(DocxBodyHandler* b, const DocxNumLevel* level) {
  DocxRecordArray<DocxRunProps>& table = b->partHandler->runPropTable;
  const DocxRunProps* base = level->runProps;
  if (!base) base = table.At(b->paragraphRunProps == 0xFFFF ? 0 : b->paragraphRunProps);
  const DocxRunProps* text = table.At(b->runProps == 0xFFFF ? 0 : b->runProps);
  auto* wanted = new DocxRunProps(nullptr);
  if (base) wanted->CopyFrom(base);
  if (wanted->size == kDocxDefaultRunSize && text) wanted->size = text->size;
  for (int32_t i = 0; i < table.Count(); i++)
    if (DocxRunPropsEqual(table.At(i), wanted)) {
      delete wanted;
      return uint16_t(i);
    }
  if (table.Count() >= 0xFFFF) {
    delete wanted;
    return 0;
  }
  return table.Add(wanted) ? uint16_t(table.Count() - 1) : 0;  // Add deletes what it cannot keep
}

// A new engine list for the level (one level for bullets, nine for numbers,
// all alike).
DocList* NewList(DocEngine* e, const DocxNumLevel* level, const CharFormat& labelFormat, uint16_t bullet) {
  DocList* list = DocListForLabels(e, labelFormat);
  if (!list) return nullptr;
  const bool isBullet = IsBulletLevel(level);
  const DocxParaProps* pp = level->paraProps;
  const bool indented = pp && pp->leftIndent > 0;
  const int32_t wanted = isBullet ? 1 : kListLevels;
  int32_t made = 0;
  for (int32_t i = 0; i < wanted; i++) {
    DocListLevel* dl = DocListLevelNew();
    if (!dl) break;
    dl->firstIndent = int16_t(indented ? pp->hangingIndent : 0);
    dl->leftIndent = int16_t(indented ? pp->leftIndent : 0);
    dl->bulletChar = bullet;
    dl->kind = int16_t(isBullet ? kLabelBullet : DocxListFormatKind(level->numFmt.Data()));
    list->SetLevel(made++, dl);
  }
  list->levelCount = uint8_t(made);
  return list;
}

}  // namespace

int32_t DocxBuildListLabel(DocxAbstractNum* definition, DocxNumLevel* level, uint16_t* out, uint16_t* bullet) {
  *bullet = 0;
  if (!definition || !level || !out) return 0;
  return IsBulletLevel(level) ? BulletLabel(level, out, bullet) : NumberedLabel(definition, level, out);
}

int DocxApplyNumbering(DocxBodyHandler* b, int32_t numId, int32_t ilvl, DocNode* node) {
  DocxPartHandler* parts = b ? b->partHandler : nullptr;
  DocEngine* e = b ? b->engine : nullptr;
  if (!parts || !e || !node) return 1;
  DocxAbstractNum* a = DocxFindAbstractNumForNum(parts, numId);
  DocxNumLevel* level = a ? a->LevelFor(ilvl) : nullptr;
  if (!level) return 1;
  // After a carriage return the label starts a node of its own.
  if (node->LastCell() && node->LastCell()->code == kCodeCarriageReturn && node->owner) {
    auto* n = new DocNode;
    DocNodeCopyAttributes(n, node);
    n->cells = nullptr;
    n->EnsureCells();
    if (node->owner->Append(n)) {
      node = n;
    } else {
      delete n;
    }
  }
  // The label's character format: the level's run properties as a label.
  uint16_t runIndex = LabelRunProps(b, level);
  const DocxRunProps* props = parts->runPropTable.At(runIndex);
  if (props && !props->styleId.Empty()) {
    for (int32_t i = 0; i < e->styles.Size(); i++) {
      DocStyle* s = e->styles.At(i);
      if (s && StrEqualsCString(&s->name, props->styleId.Data())) {
        node->paraWord = i + 1;
        break;
      }
    }
  }
  const uint16_t format = DocxCharFormatIndex(b, props);
  const CharFormat labelFormat = *FormatTableAt(&e->charFormats, format);

  uint16_t label[kDocxMaxLabelUnits + 1];
  uint16_t bullet = 0;
  int32_t n = DocxBuildListLabel(a, level, label, &bullet);
  if (const uint16_t end = LabelEnd(level)) label[n++] = end;
  if (n > 0 && !DocNodeInsertListLabel(e, node, format, label, n, false)) return 1;
  DocNodeSetListLevel(node, ilvl);
  node->listNumber = e->lists.Adopt(NewList(e, level, labelFormat, bullet));
  return 1;
}
