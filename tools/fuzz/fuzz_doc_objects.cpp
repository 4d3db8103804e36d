// The .doc converter's pictures, drawn shapes and table frames on arbitrary
// bytes. The first byte chooses what the rest is:
//   0: the "Data" stream of a small document, read as an in-line picture at
//      a location the next four bytes give;
//   1: an Office Art shape container, converted as a drawn shape (and as the
//      children of a group of it);
//   2: rows of table properties (cell counts, boundaries, heights, merges,
//      paddings, borders), built into a table frame.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "worddoc/converter/converter_table_records.h"
#include "worddoc/converter/doc_converter.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "support/doc_writer.h"
#include "tools/fuzz/support/fuzz_bytes.h"

namespace {

CompoundFile g_container;  // globals: a raise leaves no destructor to skip
DocFile g_file;
DocConverter* g_converter;
// At file scope, so rows appended before a raise can still be reached and cleared afterwards.
DocObjectList g_rows;


void Delete(DocFrame* f) {
  if (f) DocFrameDelete(f);
}

// The four location bytes are also the first four of the "Data" stream, because the reader is
// passed by value and the stream was filled from the whole rest. The mask keeps the location
// within 0 to 65535: 0x00012345 becomes 0x2345.
void Pictures(FuzzBytes in) {
  g_DocCur.chp->pictureLocation = int32_t(in.Take(4) & 0xFFFF);
  Delete(g_converter->AddInlinePicture());
}

void Shapes(FuzzBytes in) {
  DocShapeEntry* shape = DocShapeFromContainer(in.p, int32_t(in.n));
  if (!shape) return;
  // Everything but the shape id is fixed, so differences between inputs come from the shape record
  // alone.
  DocShapeAnchor anchor = {shape->shapeId, 100, 200, 3000, 2500, 0, 1, 2, 1, 0, 0, 0, 0, 0};
  Delete(g_converter->ConvertShapeRecord(&anchor, shape, false));
  Delete(g_converter->ConvertShapeRecord(&anchor, shape, true));
  Delete(g_converter->ConvertFreeform(&anchor, shape, false));
  Delete(g_converter->ConvertLineShape(&anchor, shape, false));
  Delete(g_converter->AddPageShape(shape, 12240, 15840));
  // The same shape as the two children of a group.
  DocShapeEntry group;
  std::memset(&group, 0, sizeof group);
  group.group = 1;
  group.shapeId = 1;
  OwningPtrArray children;
  children.Init();
  children.Append(shape);
  children.Append(shape);
  group.children = &children;
  Delete(g_converter->ConvertShapeRecord(&anchor, &group, false));
  // The array owns its items and holds the same shape twice. Emptying it by hand before Destroy
  // leaves DocShapeDelete as the one place that frees the shape.
  children.items[0] = children.items[1] = nullptr;
  children.size = children.nonNull = 0;
  children.Destroy();
  DocShapeDelete(shape);
}

void Table(FuzzBytes in) {
  int32_t rows = int32_t(in.Take(1) % 12) + 1;
  // Bytes are checked only between rows, so a row once begun is completed. With nothing left after
  // the count byte, the table is built from an empty list.
  for (int32_t r = 0; r < rows && in.n > 0; r++) {
    auto* row = new DocTableRowRecord;
    TapPropsInit(&row->tap);
    TapProps& t = row->tap;
    t.cellCount = uint16_t(in.Take(1) % 12);
    // One more boundary than cells: 3 cells take 4. The values are signed and unsorted, so 0xFFFF
    // gives -1 and edges may run backwards.
    for (int32_t c = 0; c <= t.cellCount; c++) t.boundaries[c] = int16_t(in.Take(2));
    t.rowHeight = int16_t(in.Take(2));
    t.alignment = uint16_t(in.Take(1) % 6);
    for (int32_t c = 0; c < t.cellCount; c++) {
      // One byte sets most of a cell. 0xE9 gives hasCell 1, no merge flags, vertical alignment 1,
      // border kind 300, shading on and a cell text appended.
      uint32_t bits = in.Take(1);
      t.hasCell[c] = bits & 1;
      t.cells[c].verticalMerged = (bits >> 1) & 1;
      t.cells[c].verticalMergeStart = (bits >> 2) & 1;
      t.cells[c].verticalAlignment = (bits >> 3) & 3;
      t.cells[c].borders[3].kind = uint16_t(bits & 0x20 ? 300 : 1);
      t.hasCellShading[c] = (bits >> 6) & 1;
      t.cellShading[c].pattern = in.Take(1);
      // Since C++17 the right side of an assignment is evaluated first, so the two space bytes are
      // read before the byte that picks the border.
      t.cellBorders[c][in.Take(1) & 3].space = int16_t(in.Take(2));
      // Appended only when the top bit is set, so a row may hold fewer cell texts than cellCount
      // says.
      if (bits & 0x80) row->cells.Append(DocCellTextNew());
    }
    uint32_t borders = in.Take(1);
    for (int32_t b = 0; b < kTableBorderCount; b++) {
      t.hasTableBorder[b] = (borders >> b) & 1;
      t.tableBorders[b].kind = uint16_t(in.Take(1));
      t.tableBorders[b].width = uint16_t(in.Take(1));
    }
    g_rows.Append(row);
  }
  Delete(g_converter->BuildTableFrame(&g_rows));
  g_rows.Clear();
}

// Built once and kept for the whole process; callers copy it before changing its streams. The text
// has characters 1 and 8, which mark an in-line picture and a drawn object in a .doc.
const DocWriter& FixedDocument() {
  static DocWriter* w = [] {
    auto* d = new DocWriter;
    d->AddText("\x01\x08\r");
    d->styles = {{0, u"Normal", 1, 4095, {}, {}}};
    d->withData = true;
    d->BuildStreams();
    return d;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  DocWriter w = FixedDocument();
  uint8_t mode = data[0] % 3;
  FuzzBytes rest{data + 1, size - 1};
  // Only mode 0 alters the document. The other modes open the fixed one and feed their bytes
  // directly to the converter.
  if (mode == 0) w.data.assign(rest.p, rest.p + rest.n);
  std::vector<uint8_t> image = w.Pack();
  KelTryFrame frame;
  g_container.Init();
  DocFileInit(&g_file);
  g_rows.Init();
  auto* engine = new DocEngine();
  DocEngine* saved = g_DocEngine;
  g_DocEngine = engine;
  DocPage* page = engine->pages->AppendPage();
  DocFrame* column = DocFrameNew(kFrameColumn);
  column->SetRect(1800, 1440, 10440, 14400, 0);
  g_converter = new DocConverter();
  // The reset comes before the four pointers are set, so it cannot wipe them.
  DocConverterReset(g_converter);
  g_converter->engine = engine;
  g_converter->file = &g_file;
  g_converter->page = page;
  g_converter->frame = column;
  kel_try(frame) {
    g_container.OpenMemory(image.data(), int32_t(image.size()));
    g_container.TakeError();
    g_file.SetStorage(&g_container);
    if (g_file.Open()) {
      if (mode == 0) Pictures(rest);
      else if (mode == 1) Shapes(rest);
      else Table(rest);
    }
  }
  // Both a normal end and a raise arrive here, so the cleanup below must cope with work stopped
  // halfway.
  KelTryFailed(&frame);
  g_rows.Clear();
  delete g_converter->pendingTable;
  delete g_converter;
  DocFrameDelete(column);
  // The global is restored before the engine is deleted, so it never points at a freed engine.
  g_DocEngine = saved;
  delete engine;
  DocFileDestroy(&g_file);
  g_container.Destroy();
  return 0;
}
