// The .doc converter's stories beside the main text on arbitrary bytes:
// headers and footers, annotations, text boxes and positioned paragraphs.
// The first byte chooses how the rest is read: even, as a whole compound
// file; odd, as the tail of the table stream of a small document that has
// every such story: its FIB and the tables before the header story table
// stay fixed, so the fuzzer works on the header story, annotation and
// text-box tables (76 bytes in the document as written) rather than on the
// container. The document is converted to its end, headers
// included, and every text-box entry of both tables is converted into a box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "worddoc/converter/doc_converter.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/current_props.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/tree/doc_frame.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "support/doc_writer.h"

namespace {

CompoundFile g_container;  // globals: a raise leaves no destructor to skip
DocFile g_file;
DocConverter* g_converter;

constexpr int32_t kMaxSteps = 64;
constexpr int32_t kTextBoxEntries = 8;

void Add32s(std::vector<uint8_t>& v, std::initializer_list<uint32_t> words) {
  for (uint32_t w : words) DocWriter::Add32(v, w);
}

// Main text with two annotation marks and a positioned paragraph, then the
// header story (six empty separators, one section's six stories), the
// annotation story and the text-box story.
const DocWriter& FixedDocument() {
  static DocWriter* w = [] {
    auto* d = new DocWriter;
    const std::string body = "Body\x05 text\x05\rFramed\rAfter\r";
    const std::string headers = "Even\r\rOdd head\r\rFoot\r\rFirst\r\r";
    const std::string notes = "\x05Note one\r\x05Two\r";
    const std::string boxes = "Box one\r\rBox two\r\r";
    d->AddText(body + headers + notes + boxes);
    d->styles = {{0, u"Normal", 1, 4095, {}, {}}};
    const uint32_t t = DocWriter::kTextStart;
    d->AddParaRun(t, t + 12, 0, {});
    d->AddParaRun(t + 12, t + 19, 0, {0x23, 0x24, 0x02, 0x2C, 0x44, 0x19, 0x00});
    d->AddParaRun(t + 19, t + uint32_t(body.size() + headers.size() + notes.size() + boxes.size()), 0, {});
    d->sepx = {{0x0A, 0x30, 0x01}};  // a title page
    d->BuildStreams();
    DocWriter::Put32(d->fib, kFibStoryLengths, uint32_t(body.size()));
    DocWriter::Put32(d->fib, kFibStoryLengths + 8, uint32_t(headers.size()));
    DocWriter::Put32(d->fib, kFibStoryLengths + 16, uint32_t(notes.size()));
    DocWriter::Put32(d->fib, kFibStoryLengths + 24, uint32_t(boxes.size()));
    std::vector<uint8_t> hdd, atn, txbx;
    Add32s(hdd, {0, 0, 0, 0, 0, 0, 0, 6, 16, 16, 22, 29, 29});
    d->PlaceTable(kFibHeaderStories, hdd);
    Add32s(atn, {0, 10, 15});
    d->PlaceTable(kFibAnnotationTexts, atn);
    Add32s(txbx, {0, 9, 18});
    d->PlaceTable(kFibMainTextBoxes, txbx);
    d->Pack();
    return d;
  }();
  return *w;
}

void ConvertEverything(DocEngine* engine) {
  g_converter = DocConverterInit(engine);
  if (!g_converter) return;
  g_converter->SetFile(&g_file);
  g_file.SetConverter(g_converter);
  for (int32_t step = 0; step < kMaxSteps && !engine->loadAll; step++) {
    g_converter->targetPage = 6 + 4 * step;
    g_converter->Step();
  }
  DocFrame* box = DocFrameNew(kFrameTextBox);
  box->SetRect(0, 0, 3000, 2000, 0);
  for (uint8_t header = 0; header < 2; header++) {
    g_converter->inHeaderStory = header;
    for (int32_t k = -1; k <= kTextBoxEntries; k++) g_converter->BuildTextBoxContent(box, 4 * k);
  }
  DocFrameDelete(box);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1) {
    DocWriter w = FixedDocument();
    w.table.resize(size_t(w.FibLong(kFibHeaderStories)));
    w.table.insert(w.table.end(), data + 1, data + size);
    image = w.Pack();
  } else {
    image.assign(data + 1, data + size);
  }
  KelTryFrame frame;
  g_container.Init();
  DocFileInit(&g_file);
  g_converter = nullptr;
  auto* engine = new DocEngine();
  DocEngine* saved = g_DocEngine;
  g_DocEngine = engine;
  engine->ResetPages(1);
  engine->ResetState(0);
  kel_try(frame) {
    g_container.OpenMemory(image.data(), int32_t(image.size()));
    g_container.TakeError();
    g_file.SetStorage(&g_container);
    if (g_file.Open()) ConvertEverything(engine);
  }
  KelTryFailed(&frame);
  DocConverterDestroy(g_converter);
  g_DocEngine = saved;
  delete engine;
  DocFileDestroy(&g_file);
  g_container.Destroy();
  return 0;
}
