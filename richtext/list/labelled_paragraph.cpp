/*
 * Writes a paragraph's list label into the document tree and builds the list record that goes with
 * it. Label cells take a format interned from the caller's, so kind and sub-kind tell them apart
 * from other text. The level is kept separately in the node's flags, and the list copies the label
 * format and resolves its fonts to names.
 */
#include "richtext/list/labelled_paragraph.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/format/format_table.h"
#include "richtext/list/doc_list.h"
#include "richtext/tree/doc_cell.h"
#include "richtext/tree/doc_node.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int32_t kNodeListLevelShift = 20;  // the level in the node's reader bits

void FontName(DocEngine* engine, uint16_t font, EngineString* out) {
  uint16_t name[kFontRecordNameUnits + 1] = {};
  int32_t n = engine->fonts.Name(font, name, kFontRecordNameUnits + 1);
  // A result of zero or less leaves the name empty.
  StrAssignUnits(out, name, uint32_t(n > 0 ? n : 0));
}

}  // namespace

uint16_t DocEngineListLabelFormat(DocEngine* engine, uint16_t format) {
  // A copy is changed, because other cells may use the table's entry.
  CharFormat label = *FormatTableAt(&engine->charFormats, format);
  if (label.kind == kCellText && label.subKind == kTextListLabel) return format;
  label.kind = kCellText;
  label.subKind = kTextListLabel;
  return engine->charFormats.Intern(&label);
}

int DocNodeInsertListLabel(DocEngine* engine, DocNode* node, uint16_t format, const uint16_t* label, int32_t length,
                           bool afterAnchors) {
  DocCellArray* cells = node->EnsureCells();
  if (!cells) return 0;
  int32_t at = 0;
  if (afterAnchors)
    while (at < cells->CellCount() && DocCellKind(cells->CellAt(at)) == kCellAnchor) at++;
  DocCell cell = {DocEngineListLabelFormat(engine, format), 0};
  for (int32_t i = 0; i < length; i++) {
    cell.code = label[i];
    // Inserting at at + i keeps the order: after two anchors, "1." lands in cells 2 and 3.
    DocCellArrayInsert(cells, at + i, &cell);
  }
  return 1;
}

void DocNodeSetListLevel(DocNode* node, int32_t level) {
  // The old value is cleared first, since OR alone would merge levels: 2 over 1 would read 3.
  node->flags = (node->flags & ~kNodeReaderValue) | (uint32_t(level & 0xF) << kNodeListLevelShift);
}

DocList* DocListForLabels(DocEngine* engine, const CharFormat& labelFormat) {
  DocList* list = DocListNew();
  if (!list) return nullptr;
  list->listKind = kReaderListKind;
  list->setMask = kReaderListMask;
  list->charFormat = labelFormat;
  FontName(engine, labelFormat.eastAsianFont, &list->eastAsianFontName);
  FontName(engine, labelFormat.latinFont, &list->latinFontName);
  return list;
}
