// The .doc reader on arbitrary bytes. The first byte chooses how the rest is
// read: even, as a whole compound file; odd, as the table stream of a small
// valid document whose FIB stays fixed (so the fuzzer works on the tables
// rather than on the container). Every story's text, every run with its
// properties (converted into engine formats), the fonts and styles (added to
// an engine's font table and style sheet), the sections and the pictures are
// read; each run's paragraph and table are placed as floating frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/base/numbers.h"
#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/converter/doc_formats.h"
#include "worddoc/converter/doc_frame_placement.h"
#include "worddoc/converter/doc_page_frames.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/draw/doc_picture.h"
#include "worddoc/props/current_props.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/props/run_walk.h"
#include "worddoc/section/doc_sections.h"
#include "worddoc/style/font_descriptions.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "richtext/picture/doc_picture_store.h"
#include "richtext/page/page_setup.h"
#include "richtext/tree/doc_frame.h"
#include "richtext/tree/doc_page.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/kel_try.h"
#include "support/doc_writer.h"

namespace {

CompoundFile g_container;  // globals: a raise leaves no destructor to skip
DocFile g_file;
DocFormatContext g_context;

void ReadEverything(DocFile* f) {
  DocAddSerifFonts(&g_context);
  DocConvertStyles(&g_context);
  for (int32_t s = 0; s < kStoryCount; s++) {
    int32_t got = 0;
    MemFree(DocReadCpRange(f, DocStoryStart(f, s), f->storyLength[s], &got));
  }
  // Each run's properties converted into engine formats as well.
  DocWalkRuns(
      f,
      [](void*, int32_t, int32_t, int32_t) {
        DocFormatContext context = g_context;
        context.section = g_DocCur.sep;
        context.paragraph = g_DocCur.pap;
        CharFormat cf;
        CharFormatInit(&cf);
        DocChpToCharFormat(&context, &cf, g_DocCur.chp);
        ParaFormat pf;
        ParaFormatInitDefault(&pf);
        DocPapToParaFormat(&context, &pf, g_DocCur.pap);
        uint16_t index = DocInternChp(&context, g_DocCur.chp);
        DocSymbolFontChar(&context, 0xF0A7, index);
        DocInternPap(&context, g_DocCur.pap);
        // The paragraph and its table placed as floating frames on a page.
        DocConverterState state{};
        state.engine = g_context.engine;
        state.file = g_context.file;
        DocConverterReset(&state);
        state.page = g_context.engine->pages->PageAt(1);
        if (!state.page || !g_DocCur.sep) return;
        DocPageSetupFromSep(g_DocCur.sep, &state.page->setup);
        DocFrame* frame = DocFrameNew(kFrameTextBox);
        frame->SetRect(g_DocCur.pap->frameX, g_DocCur.pap->frameY, g_DocCur.pap->frameWidth, g_DocCur.pap->frameHeight, 0);
        DocPlaceParagraphFrame(&state, g_DocCur.pap, g_DocCur.sep, frame);
        if (g_DocCur.tap) DocPlaceTableFrame(&state, g_DocCur.tap, g_DocCur.sep, frame, true, frame);
        delete frame;
      },
      nullptr);
  for (int32_t i = 0; i < f->blips.Size(); i++) {
    auto* blip = static_cast<DocBlipEntry*>(f->blips.Get(i));
    DocPictureData data;
    if (DocReadPictureData(g_DocMainStream, blip, false, true, &data)) MemFree(data.bytes);
    // Decoded and cropped as a bitmap block.
    DocPictureCrop crop{kPictureCropFractions, 0.1, 0.1, 0, 0.2};
    BufferTripleDelete(DocReadPicture(nullptr, blip, g_DocMainStream, false, 1440, 1440, nullptr, true, &crop));
  }
  for (int32_t i = 0; i < f->fonts.Size(); i++) DocFontDescription(f, i);
  for (int32_t i = 0; i <= f->sectionCount && f->sectionStarts; i++)
    DocSelectSection(f, SaturatingSub(f->sectionStarts[i], 1), i);
}

// The FIB and main stream of a fixed document, made once.
const DocWriter& FixedDocument() {
  static DocWriter* w = [] {
    auto* d = new DocWriter;
    d->AddText("Fuzzed tables\r");
    d->AddCharRun(DocWriter::kTextStart, DocWriter::kTextStart + 14, {0x35, 0x08, 0x01});
    d->AddParaRun(DocWriter::kTextStart, DocWriter::kTextStart + 14, 0, {0x03, 0x24, 0x01});
    d->styles = {{0, u"Normal", 1, 4095, {}, {}}};
    d->BuildStreams();
    return d;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 22)) return 0;
  std::vector<uint8_t> image;
  if (data[0] & 1) {
    DocWriter w = FixedDocument();
    w.table.assign(data + 1, data + size);
    image = w.Pack();
  } else {
    image.assign(data + 1, data + size);
  }
  KelTryFrame frame;
  g_container.Init();
  DocFileInit(&g_file);
  auto* engine = new DocEngine();
  DocEngine* saved = g_DocEngine;
  g_DocEngine = engine;
  g_context = DocFormatContext{};
  g_context.engine = engine;
  g_context.file = &g_file;
  engine->pages->AppendPage();
  kel_try(frame) {
    g_container.OpenMemory(image.data(), int32_t(image.size()));
    g_container.TakeError();
    g_file.SetStorage(&g_container);
    if (g_file.Open()) ReadEverything(&g_file);
  }
  KelTryFailed(&frame);
  g_DocEngine = saved;
  delete engine;
  DocFileDestroy(&g_file);
  g_container.Destroy();
  return 0;
}
