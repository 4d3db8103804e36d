// doc-dump FILE: opens a .doc as the viewer does and prints the FIB fields
// read, the pieces, the stories' text and the runs with their properties,
// and the engine fonts and style numbers the file's fonts and styles get.
// The last line is "open: N" (1 opened, else the status of the failed open)
// with the loader that failed, if one did.
#include <cstdio>
#include <vector>

#include "worddoc/converter/doc_engine_tables.h"
#include "worddoc/file/doc_file.h"
#include "worddoc/draw/doc_drawing.h"
#include "worddoc/list/doc_lists.h"
#include "worddoc/props/current_props.h"
#include "worddoc/props/fkp.h"
#include "worddoc/props/run_props.h"
#include "worddoc/props/run_walk.h"
#include "worddoc/style/doc_styles.h"
#include "worddoc/style/font_descriptions.h"
#include "worddoc/text/piece_table.h"
#include "richtext/engine/doc_engine.h"
#include "runtime/io/compound_file.h"
#include "runtime/memory/heap.h"
#include "support/engine_heap_scope.h"

namespace {

// Indexed by story number, in step with storyLength and DocStoryStart, so the order matters. An
// entry missing at the end would be a null pointer passed to printf.
const char* const kStoryNames[kStoryCount] = {"main", "footnotes", "headers", "macro",
                                              "annotations", "endnotes", "main text boxes", "header text boxes"};

// Writes counted 16-bit units as UTF-8, one unit at a time, with control characters made visible.
// A carriage return also breaks the line, so each paragraph starts on its own line.
void PrintUnits(const uint16_t* units, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    uint16_t c = units[i];
    if (c == '\r') {
      std::printf("\\r\n");
    } else if (c == '\t') {
      std::printf("\\t");
    } else if (c < 0x20) {
      std::printf("\\x%02x", c);
    } else if (c < 0x80) {
      std::putchar(c);
    } else if (c < 0x800) {
      // Two bytes: U+00E9 becomes C3 A9.
      std::putchar(0xC0 | (c >> 6));
      std::putchar(0x80 | (c & 0x3F));
    } else {
      // Three bytes: U+20AC becomes E2 82 AC.
      std::putchar(0xE0 | (c >> 12));
      std::putchar(0x80 | ((c >> 6) & 0x3F));
      std::putchar(0x80 | (c & 0x3F));
    }
  }
}

// Callback for DocWalkRuns. The properties come from the global g_DocCur and not from the
// arguments, so it makes sense only while the walk is at this run; the context pointer must be the
// DocFile being walked.
void PrintRun(void* context, int32_t fc, int32_t end, int32_t) {
  const PapProps* pap = g_DocCur.pap;
  const ChpProps* chp = g_DocCur.chp;
  std::printf("  run [%d, %d): style number %d istd %d jc %d indent %d/%d/%d spacing %d%s | cstd %d font %d size %d%s%s%s colour %d\n",
              fc, end, static_cast<DocFile*>(context)->paraStyleNumber, pap->istd, pap->jc, pap->leftIndent, pap->rightIndent, pap->firstLineIndent, pap->lineSpacing,
              pap->inTable ? " in-table" : "", chp->styleIndex, chp->asciiFont, chp->size, chp->bold ? " bold" : "",
              chp->italic ? " italic" : "", chp->underline ? " underline" : "", chp->colourIndex);
}

}  // namespace

// Exit codes: 0 when the document opened, 1 when it did not, 2 for wrong usage or an input that
// cannot be opened for reading.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: doc-dump FILE\n");
    return 2;
  }
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::fprintf(stderr, "doc-dump: cannot open %s\n", argv[1]);
    return 2;
  }
  // Lives until main returns, so the bytes stay in place for as long as the compound file may read
  // them.
  std::vector<uint8_t> image;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) image.insert(image.end(), chunk, chunk + got);
  std::fclose(f);

  // 64 MiB for the engine's allocations. It is declared before the engine, the compound file and
  // the document, so the heap is still there when each of them is torn down.
  EngineHeapScope heap(64 << 20);
  CompoundFile cfb;
  cfb.Init();
  cfb.OpenMemory(image.data(), int32_t(image.size()));
  // The error is taken and dropped; the outcome reported at the end comes from file.Open.
  cfb.TakeError();
  auto* engine = new DocEngine();
  // The engine is also reached through this global, so it is set before the document is opened.
  g_DocEngine = engine;
  DocFile file;
  DocFileInit(&file);
  file.SetStorage(&cfb);
  int ok = file.Open();
  DocFormatContext names{};
  names.engine = engine;
  names.file = &file;
  // Fonts and styles are converted only for a document that opened. The font and style numbers
  // printed further down are looked up through this same context, so this has to come first.
  if (ok) {
    DocAddSerifFonts(&names);
    DocConvertStyles(&names);
  }
  // These lines are printed for a failed open too, to show how far the header was read; the rest
  // needs a loaded document.
  std::printf("nFib: 0x%04x\n", file.version);
  std::printf("flags: 0x%04x\n", unsigned(file.FibWord(kFibFlags)));
  for (int32_t i = 0; i < kStoryCount; i++) std::printf("story %s: %d\n", kStoryNames[i], file.storyLength[i]);
  if (ok) {
    std::printf("table stream: %d bytes\n", file.tableLength);
    std::printf("pieces: %d, prcs: %d\n", file.pieceCount, file.grpprls.Size());
    for (int32_t i = 0; i < file.pieceCount; i++) {
      auto* p = static_cast<DocPiece*>(file.pieces.Get(i));
      // A piece ends where the next one starts, so pieceStarts holds one entry more than there are
      // pieces.
      std::printf("  piece %d: cp %d-%d fc 0x%08x prm 0x%04x\n", i, file.pieceStarts[i], file.pieceStarts[i + 1],
                  unsigned(p->fc), p->prm);
    }
    std::printf("sections: %d\n", file.sectionCount);
    for (int32_t i = 0; i < file.sectionCount; i++) {
      auto* sep = static_cast<SepProps*>(file.sectionProps.Get(i));
      std::printf("  section %d: cp %d page %dx%d margins %d/%d/%d/%d columns %d\n", i, file.sectionStarts[i],
                  sep->pageWidth, sep->pageHeight, sep->leftMargin, sep->rightMargin, sep->topMargin,
                  sep->bottomMargin, sep->columnsMinusOne + 1);
    }
    std::printf("lists: %d, levels: %d, overrides: %d\n", file.listDefs.Size(), file.listLevels.Size(),
                file.listOverrides.Size());
    std::printf("pictures: %d, shapes: %d\n", file.blips.Size(), file.shapes.Size());
    for (int32_t i = 0; i < file.shapes.Size(); i++) {
      auto* sh = static_cast<DocShapeEntry*>(file.shapes.Get(i));
      std::printf("  shape %d: type %d%s props %d children %d\n", sh->shapeId, sh->shapeType,
                  sh->group ? " group" : "", sh->propCount, sh->children ? sh->children->Size() : 0);
    }
    std::printf("fonts: %d\n", file.fonts.Size());
    for (int32_t i = 0; i < file.fonts.Size(); i++) {
      uint16_t name[32];
      int32_t n = DocFontFaceName(&file, i, name, 32);
      std::printf("  font %d: ", i);
      // A font without a readable name prints an empty one and still gets its engine font number.
      if (n > 0) PrintUnits(name, n);
      std::printf(" (engine font %d)\n", DocEngineFontIndex(&names, i));
    }
    std::printf("styles: %d\n", file.styles.Size());
    for (int32_t i = 0; i < file.styles.Size(); i++) {
      auto* st = static_cast<DocStyleEntry*>(file.styles.Get(i));
      std::printf("  style %d: kind %d base %d \"", st->istd, st->kind, st->istdBase);
      PrintUnits(st->name, st->nameLength);
      std::printf("\" size %d%s engine style %d\n", st->chp.size, st->chp.bold ? " bold" : "",
                  DocEngineStyleNumber(&names, st->istd));
    }
    std::printf("footnote reference style: %d\n", file.footnoteRefStyle);
    std::printf("footnotes: %d, endnotes: %d, annotations: %d\n", file.footnoteRefs.count, file.endnoteRefs.count,
                file.annotationRefs.count);
    for (int32_t s = 0; s < kStoryCount; s++) {
      if (file.storyLength[s] <= 0) continue;
      int32_t n = 0;
      // n receives the number of characters read, which is what gets printed in place of the
      // stored length. The buffer belongs to this loop and is released on each pass.
      uint16_t* text = DocReadCpRange(&file, DocStoryStart(&file, s), file.storyLength[s], &n);
      std::printf("=== %s story (%d characters) ===\n", kStoryNames[s], n);
      if (text) PrintUnits(text, n);
      std::printf("\n");
      MemFree(text);
    }
    std::printf("runs:\n");
    // The document is passed twice, once to be walked and once as the context for PrintRun. A
    // negative result ends the list early, and the runs already printed stay.
    if (DocWalkRuns(&file, PrintRun, &file) < 0) std::printf("  (a run without character properties)\n");
  }
  std::printf("open: %d", ok ? 1 : file.status);
  if (!ok && file.failedLoader) std::printf(" (loader %s)", file.failedLoader);
  std::printf("\n");
  // The document goes first, since it holds a pointer to the compound file and was opened with the
  // engine in place. The global is cleared before the engine is deleted so that it never points at
  // freed memory.
  DocFileDestroy(&file);
  g_DocEngine = nullptr;
  delete engine;
  cfb.Destroy();
  return ok ? 0 : 1;
}
