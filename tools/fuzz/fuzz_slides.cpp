// The slide model driven by fuzzed operations: each operation byte makes a
// shape, sets Office Art properties (fill, line, shadow, arrowheads, adjust
// values, text properties), adds paragraphs of text over a small alphabet
// with fuzzed formats, bullets, spacing, indents and tab stops, nests shapes
// into groups, sets flips, rotations and flags, gives custom geometry, or a
// slide background. The groups are then mapped and flipped, and the slide is
// drawn into a page; every record written must keep its lists in bounds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/text/font_engine_holder.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"
#include "runtime/formats/office_art_names.h"
#include "runtime/state/runtime_hooks.h"
#include "shell/ui_font_file.h"
#include "slides/decode/office_art.h"
#include "slides/draw/slide_draw.h"
#include "slides/model/slide_model.h"
#include "slides/model/text_frame.h"
#include "tools/fuzz/support/fuzz_bytes.h"

namespace {

// These limits keep one run short: kMaxShapes is compared with the slide's own shape count, and
// kMaxChars covers the characters of all paragraphs together, not of each one.
constexpr size_t kMaxInput = 4096;
constexpr int kMaxShapes = 48;
constexpr int kMaxChars = 600;

const int32_t kTypes[] = {1, 3, 20, 32, 75, 100, 136, 150, 175, 202, 206, 5, 0};
// The space stands twice, so it is drawn twice as often as any other of the 22 characters.
const uint16_t kAlphabet[] = {'a', 'b', 'W', ' ', ' ', 9, 11, 13, 160, '1', '2', '-', '*', 0xAC00, 0x4E00,
                              0x3042, 0x0627, 0x0644, 0x064B, 0x05D0, 0x25CB, 0x2022};

// Aborting turns a broken rule into a crash that the fuzzer reports together with its input.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "slides fuzz: %s\n", what);
  std::abort();
}

// Values are multiples of 4 and may be negative, so widths and heights can be negative too.
int32_t Coord(FuzzBytes& in) { return in.S16() * 4; }

void CheckPage(PageModelDocument* doc, PageModelPage* page) {
  const uint32_t styles = DocTextStyleCount(doc), lines = DocLineStyleCount(doc);
  for (PageRecord* r : page->records) {
    Check(r != nullptr, "a null record");
    if (r->Tag() == kTagTextBlock) {
      auto* b = static_cast<TextBlockRecord*>(r);
      uint32_t chars = 0;
      for (TextRun* run : b->runs) {
        Check(run->styleIndex < styles, "a run's style outside the table");
        Check(run->length == run->chars.Count(), "a run's count");
        chars += run->chars.Count();
      }
      // Spans are inclusive and count across all runs of the block. With runs of 3 and 2
      // characters, chars is 5: the span 3 to 4 passes and 3 to 5 fails. In a block without
      // characters every span fails.
      for (const CharSpan& s : b->spans) Check(s.first <= s.last && s.last < chars, "a range outside the block");
    } else if (r->Tag() == kTagBox) {
      auto* b = static_cast<BoxRecord*>(r);
      Check(b->lineStyleIndex < lines, "a box's line style outside the table");
      Check(b->extentX >= 0 && b->extentY >= 0, "a negative box size");
    } else if (r->Tag() == kTagShape) {
      auto* s = static_cast<ShapeRecord*>(r);
      for (PropertyRecord* p : s->properties) {
        if (p->type != kPropStyleBlock) continue;
        auto* block = static_cast<PropertyStyleBlock*>(p);
        // The count is cast to signed, so a negative index passes and only the upper end is
        // tested. On a page without images, index 0 already fails.
        Check(block->index < int32_t(PageImageCount(page)), "a picture index outside the page");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  // The fuzzer calls this function many times in one process, so the font is looked for once,
  // whether or not it is found.
  static bool fontTried = false;
  if (!fontTried) {
    fontTried = true;
    // Real widths when the UI font lies beside the harness (zero widths otherwise).
    g_RuntimeHooks.uiFontFinder = FindUiFontFile;
    g_FontEngineHolder = FontEngineGet();
  }
  FuzzBytes in{data, size};
  QbTextStyleTable styles;
  styles.Init();
  // The third format is raised or lowered by the byte's signed value (in
  // percent), the fourth narrow.
  for (int i = 0; i < 4; i++) {
    const uint8_t b = in.U8();
    // The sizes fall in 8-15, 18-25, 28-35 and 38-45, which never overlap, so no two of the four
    // calls ask for the same format. For the third, a byte of 0xF0 gives -16.
    styles.FindOrAdd(i == 3 ? "Arial Narrow" : "Arial", 8 + 10 * i + (b & 7), i & 1, (i >> 1) & 1, 0, 0,
                     QbRgb{uint8_t(i * 60), 0, 0}, i == 2 ? int16_t(int8_t(b)) : int16_t(0));
  }
  QbSetActiveTextStyles(&styles);

  auto* slide = new QbSlide();
  std::vector<QbShape*> pending;  // shapes and groups not yet in a group
  std::vector<QbGroup*> groups;   // every group made (for the outermost ones' deletion)
  int chars = 0;
  while (in.More()) {
    const uint8_t op = in.U8() % 15;
    // This can be null. The cases that touch its fields test it first, while cases 1, 3, 4, 5 and
    // 6 pass it on as it is.
    QbShape* s = slide->currentShape;
    switch (op) {
      case 0:
        if (slide->ShapeCount() >= kMaxShapes) break;
        slide->NewShape(&slide->shapes, kTypes[in.U8() % (sizeof kTypes / sizeof kTypes[0])]);
        // s still holds the previous shape here, so it is read again after NewShape.
        if ((s = slide->currentShape)) {
          s->x = Coord(in);
          s->y = Coord(in);
          s->width = Coord(in);
          s->height = Coord(in);
          s->Recenter();
          pending.push_back(s);
        }
        break;
      case 1: OfficeArtFillProp(s, OfficeArt::kFillType + in.U8() % 17, in.Take(4)); break;
      case 2:
        if (s) OfficeArtLineProp(&s->line, OfficeArt::kLineColor + in.U8() % 24, in.Take(4));
        break;
      case 3:
        OfficeArtShadowProp(s, OfficeArt::kShadowType + in.U8() % 18, in.Take(4));
        OfficeArtShadowKind(s);
        break;
      // The remainder keeps the sign, so the last two values run from -3 to 3; a byte of 0xFE
      // gives -2.
      case 4:
        OfficeArtArrowProp(s, OfficeArt::kLineStartArrowhead + (in.U8() & 1), int8_t(in.U8()), int8_t(in.U8()) % 4,
                           int8_t(in.U8()) % 4);
        break;
      case 5: OfficeArtAdjustProp(s, OfficeArt::kAdjustValue1 + in.U8() % 10, int32_t(in.Take(4))); break;
      case 6: OfficeArtTextProp(s, OfficeArt::kTextLeft + in.U8() % 8, int32_t(in.Take(4))); break;
      case 7: {
        if (!s) break;
        QbParagraph* p = QbParagraph::New();
        const int n = in.U8() % 40;
        // One remainder in six takes a two-byte format number up to 65535; the others stay within
        // 0 to 3.
        const int32_t format = in.U8() % 6 == 5 ? int32_t(in.Take(2)) : in.U8() % 4;
        for (int i = 0; i < n && chars < kMaxChars; i++, chars++) {
          uint8_t c = in.U8();
          // One byte sets all four arguments. With format 3, c = 0xC3 gives format 4, character
          // 195 % 22 = 19 (0x05D0), the value 0x0401 and a last argument of 3.
          p->Append(c & 0x80 ? (format + 1) % 5 : format, kAlphabet[c % (sizeof kAlphabet / sizeof kAlphabet[0])],
                    c & 0x40 ? 0x0401 : 0, c >> 6);
        }
        p->alignment = in.U8() % 5;
        p->rtl = in.U8() & 1;
        if (in.U8() & 1) {
          p->bullet = new QbBullet();
          p->bullet->character = kAlphabet[in.U8() % (sizeof kAlphabet / sizeof kAlphabet[0])];
        }
        // A paragraph the frame does not accept still belongs to this code and has to be deleted
        // here.
        if (!QbTextFrameAppendParagraph(s, p)) QbParagraph::Delete(p);
        break;
      }
      case 8: {
        const size_t k = 1 + in.U8() % 4;
        if (pending.size() < k) break;
        auto* g = new QbGroup(in.U8() & 1);
        g->isGroup = 1;
        g->x = Coord(in);
        g->y = Coord(in);
        g->width = Coord(in);
        g->height = Coord(in);
        g->rotation = in.U8() % 4 == 0 ? int32_t(in.Take(2)) % 720 : 0;
        g->flipH = in.U8() & 1;
        g->flipV = in.U8() & 1;
        g->Recenter();
        // The last k pending entries become children and the group takes their place, which is how
        // groups nest. With A, B, C pending and k = 2, the group takes B and C, leaving A and the
        // group.
        for (size_t i = pending.size() - k; i < pending.size(); i++) g->AddChild(pending[i]);
        pending.resize(pending.size() - k);
        pending.push_back(g);
        groups.push_back(g);
        break;
      }
      case 9:
        if (!s) break;
        s->rotation = in.S16() % 1000;
        s->flipH = in.U8() & 1;
        s->flipV = in.U8() & 1;
        s->visible = in.U8() % 8 != 0;
        s->verticalTextMode = in.U8() & 1;
        s->fromDrawingML = in.U8() & 1;
        s->useSlideBackground = in.U8() & 1;
        s->fieldKind = in.U8() % 4;
        break;
      case 10: {
        if (!s) break;
        const int n = in.U8() % 20;
        // Each point is two 4-byte coordinates: n = 3 gives 24 bytes, written at offsets 0 to 20.
        s->vertices.Resize(n * 8);
        for (int i = 0; i < n * 2; i++) {
          int32_t v = Coord(in);
          std::memcpy(s->vertices.At(i * 4), &v, 4);
        }
        // The count is read apart from the list's real size and runs from -100 to 65435, so
        // drawing meets counts that disagree with the vertices.
        s->vertexCount = int32_t(in.Take(2)) - 100;
        int32_t seg = int32_t(in.Take(4));
        DynArrayAppendInt(&s->segments, &seg);
        break;
      }
      case 11: {
        auto* f = new QbFill();
        f->kind = int32_t(in.U8()) % 7;
        f->foreColor = QbRgb{in.U8(), in.U8(), in.U8()};
        if (in.U8() & 1) {
          auto* d = new QbFillDetail();
          d->detailKind = in.U8() % 6;
          d->pictureLength = in.U8();
          // Only the length is fuzzed; the bytes are a constant fill, and a length of 0 allocates
          // nothing.
          if (d->pictureLength) {
            d->pictureData = static_cast<uint8_t*>(MemAlloc(size_t(d->pictureLength)));
            std::memset(d->pictureData, 0x5A, size_t(d->pictureLength));
          }
          f->detail = d;
        }
        slide->SetBackground(f);
        break;
      }
      case 12: {
        QbTextFrame* f = s ? s->textFrame : nullptr;
        // The settings go to the last paragraph of the current shape; without one, only the
        // operation byte is used up.
        QbParagraph* p = f && f->ParagraphCount() ? f->Paragraph(f->ParagraphCount() - 1) : nullptr;
        if (!p) break;
        p->lineSpacing = in.S16();
        p->spaceBefore = in.S16();
        p->spaceAfter = in.S16();
        p->firstIndent = Coord(in);
        p->leftMargin = Coord(in);
        p->tabWidth = in.S16();
        p->lineSpacingInPoints = in.U8() & 1;
        break;
      }
      case 13: {
        if (!s || !s->textFrame) break;
        QbTabStop stops[8];
        // At most 8, the size of stops; entries from n on stay unset, so n must go along with the
        // array.
        const uint16_t n = in.U8() % 9;
        for (uint16_t i = 0; i < n; i++) stops[i] = QbTabStop{uint16_t(in.Take(2)), uint16_t(in.U8() % 4)};
        s->textFrame->SetTabStops(stops, n);
        s->textFrame->wrap = in.U8() & 1;
        break;
      }
      case 14:
        slide->isMaster = in.U8() & 1;
        slide->width = Coord(in);
        slide->height = Coord(in);
        break;
      default: break;
    }
  }
  // A group is made after the groups it contains, so this order maps inner groups before outer
  // ones. It waits until all operations are done, so later changes to shapes are included.
  for (QbGroup* g : groups) {
    g->MapChildren();
    g->ApplyGroupFlips();
  }
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  PageModelPage* page = DocAppendNewPage(doc);
  // A negative size would wrap to a huge unsigned one, so it becomes 0.
  page->header.width = slide->width > 0 ? uint32_t(slide->width) : 0;
  page->header.height = slide->height > 0 ? uint32_t(slide->height) : 0;
  Check(QbSlideRenderToPage(slide, doc, page, kQbRenderShapes) == 1, "drawing failed");
  CheckPage(doc, page);
  uint32_t bytes = 0;
  // The total is not used; the call runs the size count over the drawn records.
  page->AddSize(&bytes);
  delete doc;
  // Outermost groups delete the groups nested in them; the slide its shapes.
  for (QbShape* p : pending)
    if (QbIsGroup(p)) delete p;
  // This has to follow the loop above, which still reads the ungrouped shapes that the slide
  // deletes.
  delete slide;
  // The table is a local, so the active pointer is cleared before it is destroyed.
  QbSetActiveTextStyles(nullptr);
  styles.Destroy();
  return 0;
}
