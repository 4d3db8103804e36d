// DrawingML objects from the corpus presentations: every theme part read
// into a theme and every slide, layout and master part into a shape tree
// whose custom geometries give paths and whose transforms are applied,
// beside parsing the same parts with an empty handler in the same run.
// Then all 187 preset names looked up and built at one size with their
// point and segment-kind arrays filled, beside filling the same arrays
// directly from copies made beforehand.
#include <benchmark/benchmark.h>

#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "autoshapes/auto_shape.h"
#include "ooxml/dml/dml_geometry.h"
#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/package/package.h"
#include "tests/support/engine_heap_scope.h"

namespace {

// The three vectors run in parallel: themes[k] and trees[k] hold part names inside packages[k].
// LoadCorpus appends to all of them together, and only for packages that opened. The packages are
// owned here and deleted by FreeCorpus.
struct Corpus {
  std::vector<OoxmlPackage*> packages;
  std::vector<std::vector<std::string>> themes, trees;
};

bool Has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// Opened inside each benchmark's heap scope and closed before it ends.
Corpus* LoadCorpus() {
  auto* corpus = new Corpus();
  std::string dir = std::string(PL_CORPUS_DIR) + "/pptx";
  DIR* d = opendir(dir.c_str());
  // Without the directory the corpus is empty rather than null, so the benchmarks loop over
  // nothing and report zero parts.
  if (!d) return corpus;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // The length test must come first: size() is unsigned, so for a four-letter name size() - 5
    // would wrap round to a huge offset and compare would throw.
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".pptx") != 0) continue;
    auto* p = new OoxmlPackage();
    if (!p->Open((dir + "/" + name).c_str())) {
      delete p;
      continue;
    }
    std::vector<std::string> themes, trees;
    for (int32_t i = 0; i < p->itemCount; i++) {
      const ZipItemInfo* item = p->Item(i);
      if (!item) continue;
      std::string n = item->name;
      if (n.size() < 4 || n.compare(n.size() - 4, 4, ".xml") != 0) continue;
      // Relationship parts such as slide1.xml.rels have already dropped out, as they do not end in
      // .xml. What is left goes into at most one list, with themes tested first.
      if (Has(n, "theme/theme")) themes.push_back(n);
      else if (Has(n, "ppt/slides/slide") || Has(n, "ppt/slideLayouts/slideLayout") || Has(n, "ppt/slideMasters/slideMaster"))
        trees.push_back(n);
    }
    corpus->packages.push_back(p);
    corpus->themes.push_back(themes);
    corpus->trees.push_back(trees);
  }
  closedir(d);
  return corpus;
}

void FreeCorpus(Corpus* c) {
  for (OoxmlPackage* p : c->packages) delete p;
  delete c;
}

// Builds a path at the node's own extents if it has a custom geometry, then descends into group
// members. A node without properties or custom geometry builds nothing, but its members are still
// visited.
void BuildPaths(DmlShapeNode* n) {
  if (DmlShapeProps* p = n->GetShapeProps())
    if (p->custom) {
      std::vector<int32_t> pts, kinds;
      int32_t count = 0;
      DmlBuildShapePath(p->custom, p->x.extCx, p->x.extCy, &pts, &kinds, &count);
      benchmark::DoNotOptimize(count);
    }
  // Kind 5 is what makes the cast to a group node valid.
  if (n->kind == 5)
    for (DmlShapeNode* m : static_cast<DmlGrpSpNode*>(n)->members.items) BuildPaths(m);
}

void BM_DmlCorpusObjects(benchmark::State& state) {
  EngineHeapScope heap(256 << 20);
  Corpus* c = LoadCorpus();
  int64_t parts = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < c->packages.size(); k++) {
      for (const std::string& t : c->themes[k]) {
        // A new theme, like the new reader below, for each part keeps results from piling up
        // across parts and iterations.
        DmlTheme theme(nullptr);
        c->packages[k]->ParsePart(t.c_str(), &theme);
        benchmark::DoNotOptimize(theme.scheme->FilledSlots());
        parts++;
      }
      for (const std::string& t : c->trees[k]) {
        DmlShapeTreeReader reader;
        c->packages[k]->ParsePart(t.c_str(), &reader);
        for (DmlShapeNode* n : reader.nodes.items) {
          // Paths come before the transform, so they use the extents as the reader left them.
          BuildPaths(n);
          n->ApplyTransform(nullptr);
        }
        parts++;
      }
    }
  }
  state.SetItemsProcessed(parts);
  FreeCorpus(c);
}
BENCHMARK(BM_DmlCorpusObjects)->Unit(benchmark::kMillisecond);

void BM_DmlCorpusEmptyHandler(benchmark::State& state) {
  EngineHeapScope heap(256 << 20);
  Corpus* c = LoadCorpus();
  int64_t parts = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < c->packages.size(); k++)
      for (const auto* list : {&c->themes[k], &c->trees[k]})
        for (const std::string& t : *list) {
          // Parses with the plain base handler, so the time left is that of reading the part and
          // walking its XML. Parts are counted as in BM_DmlCorpusObjects, which makes the two item
          // rates comparable.
          XmlElementHandler empty;
          c->packages[k]->ParsePart(t.c_str(), &empty);
          parts++;
        }
  }
  state.SetItemsProcessed(parts);
  FreeCorpus(c);
}
BENCHMARK(BM_DmlCorpusEmptyHandler)->Unit(benchmark::kMillisecond);

// Codes 0 to 299 pass through unchanged; anything else, such as -1 or 300, becomes the generic
// shape.
int32_t ShapeCode(int32_t type) { return type < 0 || type >= 300 ? kAutoShapeGeneric : type; }

// Appends two integers to pts and one to kinds for each segment, so three segments add 6 and 3. It
// does not clear the arrays, which is left to the caller.
void FillArrays(AutoShape* s, std::vector<int32_t>* pts, std::vector<int32_t>* kinds) {
  for (int32_t i = 0; i < s->PathCount(); i++) {
    AutoShapePath* p = s->Path(i);
    for (int32_t j = 0; j < p->Count(); j++) {
      pts->push_back(int32_t(p->segments[j].x));
      pts->push_back(int32_t(p->segments[j].y));
      kinds->push_back(p->segments[j].command);
    }
  }
}

void BM_DmlPresetsBuilt(benchmark::State& state) {
  EngineHeapScope heap;
  const DmlPresetEntry* table = DmlPresetTable();
  std::vector<int32_t> pts, kinds;
  for (auto _ : state) {
    for (int32_t i = 0; i < kDmlPresetCount; i++) {
      // clear keeps the capacity, so once the arrays have grown to the largest shape, later fills
      // no longer allocate.
      pts.clear();
      kinds.clear();
      // The type is looked up by name inside the timed loop on purpose, although the table entry
      // also carries one; the direct benchmark takes that field instead.
      AutoShape* s = AutoShapeFactory(ShapeCode(DmlPresetTypeOfName(table[i].name)), 0, 0, 2880, 1440, 0, 0);
      // When the factory returns null the arrays stay empty, and deleting null below does nothing.
      if (s) FillArrays(s, &pts, &kinds);
      benchmark::DoNotOptimize(pts.data());
      delete s;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kDmlPresetCount);
}
BENCHMARK(BM_DmlPresetsBuilt);

void BM_DmlPresetsArraysDirect(benchmark::State& state) {
  EngineHeapScope heap;
  const DmlPresetEntry* table = DmlPresetTable();
  // Holds each preset's finished arrays, made before timing. The shapes are deleted once copied,
  // so the timed loop touches no shape objects.
  std::vector<std::vector<int32_t>> allPts(kDmlPresetCount), allKinds(kDmlPresetCount);
  for (int32_t i = 0; i < kDmlPresetCount; i++) {
    AutoShape* s = AutoShapeFactory(ShapeCode(table[i].type), 0, 0, 2880, 1440, 0, 0);
    if (s) FillArrays(s, &allPts[i], &allKinds[i]);
    delete s;
  }
  std::vector<int32_t> pts, kinds;
  for (auto _ : state) {
    for (int32_t i = 0; i < kDmlPresetCount; i++) {
      // assign reuses the storage from earlier rounds, leaving little more than the copying to be
      // timed.
      pts.assign(allPts[i].begin(), allPts[i].end());
      kinds.assign(allKinds[i].begin(), allKinds[i].end());
      benchmark::DoNotOptimize(pts.data());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kDmlPresetCount);
}
BENCHMARK(BM_DmlPresetsArraysDirect);

}  // namespace
