// Animated GIF documents: every frame composed onto the logical screen in
// order (with the restore-to-background disposal), stored at most at the
// size the screen needs, and shown one after another by the idle tick.
#include "engine/view/animated_picture.h"

#include "engine/event/engine_globals.h"
#include "engine/render/record_draw.h"
#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "engine/worker/jobs.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/gif_decoder.h"
#include "pagemodel/document/animation_frames.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/grid_record.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"
#include "runtime/state/screen.h"
#include "runtime/text/engine_string.h"

namespace {

// Loads an animated GIF as a one-page picture document and steps its frames as time passes.
// Loading decodes the open source, picks a storage size that suits the screen, has the frames
// stored in the page and points one image record at their index range. The idle step then moves
// each record through that range and draws according to the kind of document. The two halves meet
// in the record's frame fields and in g_ViewSettings, whose animationPending tells whether frames
// are still due.
constexpr int32_t kStatusNoMemory = -1;
constexpr uint16_t kAnimatedFrameFlags = 12;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kScaleGrowth = 0.001;
constexpr uint32_t kMillisecondsPerDelayUnit = 10;

// The scale that brings the logical screen to the screen: below 1 shrinks,
// never enlarged when stored.
double StoreScale(int32_t w, int32_t h) {
  // An s of 0 means no side is larger than the screen. Otherwise the tighter ratio wins: 1600x600
  // on an 800x480 screen compares 0.5 with 0.8 and is stored at 0.5, as 800x300.
  int32_t sw = ScreenWidth(), sh = ScreenHeight();
  double s = 0;
  if (sw < w) s = double(sw) / w;
  if (sh < h && (s == 0 || double(sh) / h < s)) s = double(sh) / h;
  if (s == 0) s = double(sw) / w < double(sh) / h ? double(sw) / w : double(sh) / h;
  while (w * s < sw && h * s < sh) s += kScaleGrowth;
  return s < 1.0 ? s : 1.0;
}

// Handed to the frame store as its callback, so progress moves and the engine can yield during a
// long load.
void EachFrame() {
  LoadProgressStep();
  EngineYieldOnce();
}

// Chooses between memory and file exactly as IsAnimatedPicture does, so the probe and the decoder
// read the same picture.
void* DecodeFrames() {
  ColourKey key = kNoColourKey;
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data)
    return GifDecodeMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size), 0, 0, 0, &key, 100, 1);
  return GifDecodeFile(GetDocumentPath(), 0, 0, 0, &key, 100, 1);
}

}  // namespace

// The pointer in obj is replaced without freeing the former document, so a caller passes either
// that same document or one for an obj that has none.
void AdoptPictureDocument(EngineObject* obj, PageModelDocument* doc) {
  doc->info.sourceKind = kSourcePicture;
  doc->info.pageCount = 1;
  doc->info.dpi = 96;
  StrRelease(&doc->info.encoding);
  StrFromCString(&doc->info.encoding, "KSC-5601");
  obj->document = doc;
  g_ViewSettings.pageCount = 1;
  g_ViewSettings.sourceKind = kSourcePicture;
}

int IsAnimatedPicture() {
  if (g_OpenMemoryImage.kind == kOpenSourceMemoryImage && g_OpenMemoryImage.data)
    return GifProbeMemory(g_OpenMemoryImage.data, int32_t(g_OpenMemoryImage.size), 0) == kImageAnimatedGif;
  return GifProbeFile(GetDocumentPath(), 0) == kImageAnimatedGif;
}

PageModelPage* LoadAnimatedPicture(EngineObject* obj) {
  auto* anim = static_cast<GifAnimation*>(DecodeFrames());
  if (!anim) {
    // Only a status of 1 is reset; any other value stays for the caller to read.
    if (g_EngineStatus == 1) g_EngineStatus = 0;
    return nullptr;
  }
  int32_t w = 0, h = 0;
  const bool sized = AnimationScreenSize(anim, &w, &h);
  PageModelDocument* doc = obj->document ? obj->document : DocumentObjectInit(nullptr);
  PageModelPage* page = doc && sized ? new PageModelPage : nullptr;
  auto* rec = page ? static_cast<ImageRecord*>(PageAddRecord(page, kTagImage)) : nullptr;
  // Reached when the size, the document, the page or the record is lacking. A document is deleted
  // only if it was created here, never the one obj already holds.
  if (!rec) {
    delete page;
    if (doc && doc != obj->document) delete doc;
    GifAnimationFree(anim);
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  double s = StoreScale(w, h);
  auto storedW = int32_t(w * s), storedH = int32_t(h * s);
  // A very flat picture can truncate to nothing: 10000x2 at scale 0.08 gives a height of 0, raised
  // to 1.
  if (storedW < 1) storedW = 1;
  if (storedH < 1) storedH = 1;
  g_LoadProgress.done = anim->frameCount;
  const AnimationStore store = {storedW, storedH, kWhite, obj->dpiX, obj->dpiY, EachFrame};
  int32_t frames = PageAddAnimationFrames(page, anim, store);
  // Read now, because the animation is freed before the record is filled in.
  int32_t background = anim->background;
  GifAnimationFree(anim);
  if (frames == 0) {
    delete page;
    if (doc != obj->document) delete doc;
    g_EngineStatus = kStatusNoMemory;
    return nullptr;
  }
  // Adopted only once frames are stored, so a failed load leaves obj->document as it was.
  AdoptPictureDocument(obj, doc);
  page->header.width = uint32_t(ScreenToDocUnits(storedW, obj->dpiX, 100));
  page->header.height = uint32_t(ScreenToDocUnits(storedH, obj->dpiY, 100));
  rec->imageIndex = 0;
  rec->firstFrame = 0;
  rec->lastFrame = int16_t(frames - 1);
  // Replaces the low four bits and keeps the others.
  rec->animFlags = uint16_t((rec->animFlags & ~0xF) | kAnimatedFrameFlags);
  rec->background = background;
  rec->width = uint16_t(page->header.width < 0xFFFF ? page->header.width : 0xFFFF);
  rec->height = uint16_t(page->header.height < 0xFFFF ? page->header.height : 0xFFFF);
  g_ViewSettings.animationPending = frames > 1 ? 1 : 0;
  return page;
}

namespace {

constexpr uint8_t kSourceFlowingSheet = 1;

// The default cells in view of a flowing-text grid from its first shown
// row and column on, one more each way: where a new frame is worth drawing.
bool InGridWindow(const EngineObject* obj, const GridRecord* grid, const ImageRecord* rec) {
  auto inWindow = [&](int64_t from, int64_t extent, int32_t first, uint16_t cell, int32_t screen, int32_t dpi) {
    const int32_t cellPx = TwipsToScreen(cell, dpi, obj->zoom);
    const int64_t shown = cellPx > 0 ? screen / cellPx : 0;
    const int64_t low = int64_t(first) * cell, high = (int64_t(first) + shown + 1) * cell;
    return from <= high && from + extent >= low;
  };
  return inWindow(rec->x, rec->width, obj->gridCol, grid->defaultColumnWidth,
                  ScreenWidthRotated(0, obj->rotation), obj->dpiX) &&
         inWindow(rec->y, rec->height, obj->gridRow, grid->defaultRowHeight,
                  ScreenHeightRotated(0, obj->rotation), obj->dpiY);
}

}  // namespace

int AnimatePageImages(EngineObject* obj, uint32_t elapsed, int* drew) {
  *drew = 0;
  if (!obj || !obj->page) return 0;
  int waiting = 0;
  for (PageRecord* r : obj->page->records) {
    if (!r || r->Tag() != kTagImage) continue;
    auto* rec = static_cast<ImageRecord*>(r);
    // Records without a frame range, or with a single frame, are still pictures.
    if (rec->firstFrame < 0 || rec->firstFrame >= rec->lastFrame) continue;
    const ImageData* data = rec->imageIndex >= 0 ? PageImageAt(obj->page, uint32_t(rec->imageIndex)) : nullptr;
    uint32_t delay = data ? data->frameDelay * kMillisecondsPerDelayUnit : 0;
    // With a delay of 100 ms, 60 gathered and 30 elapsed, 90 is kept and the image waits. Another
    // 30 reaches 120: the frame changes and the count restarts at 0, dropping the extra 20.
    if (rec->timeAccumulator + elapsed < delay) {
      rec->timeAccumulator += elapsed;
      waiting = 1;
      continue;
    }
    ImageRecordNextFrame(rec);
    rec->timeAccumulator = 0;
    if (!PageImageAt(obj->page, uint32_t(rec->imageIndex))) continue;
    // The whole page is redrawn, so the step ends here; later records keep their time until the
    // next one.
    if (obj->docClass == kDocClassPicture) {
      *drew = DrawCurrentPage(obj, 0);
      return 1;
    }
    if (g_ViewSettings.sourceKind != kSourceFlowingSheet) continue;  // the next page draw shows the frame
    const GridRecord* grid = PageGetGrid(obj->page, obj->document);
    if (!grid) return 0;
    if (!InGridWindow(obj, grid, rec)) continue;
    // Straight into the finished page, where the page draw put the record.
    const int32_t vx = ScreenToDocUnits(obj->scrollX, obj->dpiX, obj->zoom);
    const int32_t vy = ScreenToDocUnits(obj->scrollY, obj->dpiY, obj->zoom);
    if (DecodePageImage(obj, rec, obj->page, SaturatingSub(rec->x, vx), SaturatingSub(rec->y, vy), 1)) *drew = 1;
  }
  // Stored for the idle tick as well as returned; the two early returns above leave the stored
  // value untouched.
  g_ViewSettings.animationPending = uint8_t(waiting || *drew);
  return g_ViewSettings.animationPending;
}
