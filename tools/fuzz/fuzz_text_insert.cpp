// Text insertion and node operations: the bytes are replayed as steps on a
// small document of two columns: CP949 text inserted at a fuzzed cursor
// position, splits, moves, cuts, clones and node ends. After each step every
// list must be a consistent ring, every tracked position must stand on a
// node of the document within its cells, and an insertion must add exactly
// the decoded text (without carriage returns) and keep line feeds at node
// ends where they were.
#include <cstdlib>
#include <vector>

#include "graphics/text/cp949.h"
#include "richtext/edit/doc_cursor.h"
#include "richtext/edit/doc_view.h"
#include "richtext/ops/char_width.h"
#include "richtext/ops/line_geometry.h"
#include "richtext/ops/node_copy.h"
#include "richtext/ops/node_split.h"
#include "tests/support/doc_tree_builder.h"
#include "tests/support/doc_tree_ops.h"

namespace {

constexpr size_t kMaxInput = 1 << 16;
// Clones inserted at the cursor double the document: steps stop at this size.
constexpr int32_t kMaxCells = 50000;
constexpr size_t kMaxNodes = 5000;

using doctreeops::Input;

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Harness {
  DocTreeBuilder b;
  std::vector<DocFrame*> columns;

  Harness() {
    Cp949RegisterAcpCodec();
    for (int i = 0; i < 2; i++) {
      DocPage* page = b.AddPage(1);
      columns.push_back(DocTreeBuilder::Column(page, 0));
    }
    DocTreeBuilder::AddText(columns[0], u"\n");
  }

  std::vector<DocNode*> Nodes() const {
    std::vector<DocNode*> all;
    for (DocFrame* f : columns)
      for (DocNode* n = f->FirstNode(); n; n = n->owner->Next(n)) all.push_back(n);
    return all;
  }
  int32_t Cells() const {
    int32_t total = 0;
    for (DocNode* n : Nodes()) total += n->CellCount();
    return total;
  }
  DocNode* Pick(Input& in) {
    std::vector<DocNode*> all = Nodes();
    return all.empty() ? nullptr : all[in.Byte() % all.size()];
  }
  static int32_t Index(Input& in, const DocNode* n) { return n ? int32_t(in.Byte()) % (n->CellCount() + 1) : 0; }

  void Insert(Input& in) {
    size_t length = in.Byte() | size_t(in.Byte()) << 8;
    if (length > in.n) length = in.n;
    const uint8_t* bytes = in.p;
    in.p += length;
    in.n -= length;
    if (DocNode* at = Pick(in)) b.engine->cursor.SetPosition(at, Index(in, at), kCursorPosition, 0, 1);
    EngineString text{};
    Cp949ToUnicodeString(&text, bytes, int32_t(length));
    int32_t count = StrLength(&text);
    int32_t added = 0;
    for (int32_t i = 0; i < count; i++) added += StrData(&text)[i] != 13;
    int32_t before = Cells();
    bool clean = CleanLineFeeds();
    int ok = count ? b.engine->view.InsertText(StrData(&text), count) : 0;
    StrRelease(&text);
    if (ok) Check(Cells() == before + added);
    else Check(Cells() == before);
    if (clean) Check(CleanLineFeeds());
  }

  bool CleanLineFeeds() const {
    for (DocNode* n : Nodes())
      for (int32_t i = 0; i + 1 < n->CellCount(); i++)
        if (n->CellAt(i)->code == 10) return false;
    return true;
  }

  void Step(Input& in) {
    switch (in.Byte() % 8) {
      case 0:
        Insert(in);
        break;
      case 1: {
        DocNode* n = Pick(in);
        DocNode* into = in.Byte() & 1 ? Pick(in) : nullptr;
        DocNodeSplitInto(n, Index(in, n), into, b.engine);
        break;
      }
      case 2: {
        DocNode* n = Pick(in);
        DocNodeMoveHeadTo(n, Index(in, n), Pick(in), b.engine);
        break;
      }
      case 3: {
        DocNode* n = Pick(in);
        DocCellArray out;
        out.Init();
        DocEngineCutCells(b.engine, n, Index(in, n), in.Byte(), &out);
        out.Destroy();
        break;
      }
      case 4: {
        CloneOptions options;
        options.mode = in.Byte() & 1;
        DocNodeList* copy = DocEngineCloneNodeList(b.engine, columns[in.Byte() & 1]->NodeList(), &options);
        Check(copy != nullptr);
        // The copy goes in at the cursor, or away.
        if (!(in.Byte() & 1) || !b.engine->view.InsertNodes(copy)) copy->Clear();
        delete copy;
        break;
      }
      case 5:
        b.engine->cursor.NodeEnded(Pick(in));
        break;
      case 6: {
        // Widths and line geometry of one node (no glyph engine: missing
        // glyphs count half the point size).
        DocNode* n = Pick(in);
        b.engine->flags = uint32_t(in.Byte()) << 16;
        for (int32_t i = 0; n && i < n->CellCount(); i++) DocEngineCellWidthAt(b.engine, n, i);
        int32_t start = 0, width = 0;
        if (n) DocEngineLineIndents(b.engine, n->Frame(), n, &start, &width);
        b.engine->flags = 0;
        break;
      }
      default: {
        DocNode* n = Pick(in);
        b.engine->selection = {{n, Index(in, n)}, {Pick(in), 0}, uint8_t(in.Byte() % 3)};
        break;
      }
    }
  }

  void CheckAll() const {
    std::vector<DocNode*> all = Nodes();
    for (DocFrame* f : columns) {
      DocNodeList* list = f->NodeList();
      for (DocNode* n = list->First(); n; n = list->Next(n)) Check(n->next->prev == n && n->prev->next == n);
    }
    auto onNode = [&](const DocNode* node, int32_t index) {
      if (!node) return;
      bool found = false;
      for (DocNode* n : all) found = found || n == node;
      Check(found && index >= 0 && index <= node->CellCount());
    };
    const DocCursor& c = b.engine->cursor;
    onNode(c.node, c.index);
    if (c.node) Check(c.frame == c.node->Frame());
    onNode(b.engine->selection.start.node, b.engine->selection.start.index);
    onNode(b.engine->marked.node, b.engine->marked.index);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Harness h;
  Input in = {data, size};
  while (in.More() && h.Cells() < kMaxCells && h.Nodes().size() < kMaxNodes) {
    h.Step(in);
    h.CheckAll();
  }
  return 0;
}
