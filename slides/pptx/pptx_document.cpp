/*
 * Reads the presentation part into master and slide lists, then draws requested slides into pages
 * one at a time. A successful Open or OpenMemory must come before Load, and RenderPage works from
 * the lists and slide size that Load fills. Entries are found by zero-based position, relationship
 * id or numeric id, while page numbers start at 1. Drawing a slide draws its master first into a
 * page kept with the header document, so later slides with the same master reuse it. The slide's
 * own page is handed back through the PageResult.
 */
#include "slides/pptx/pptx_document.h"

#include <cstdlib>
#include <cstring>

#include "ooxml/dml/dml_fill.h"
#include "ooxml/package/open_failure.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"
#include "slides/pptx/pptx_slide.h"

namespace {

constexpr int32_t kErrorUnreadable = -4;
constexpr int32_t kErrorNoPresentation = -2;
constexpr double kEmuPerInch = 914400.0;
constexpr double kTwipsPerInch = 1440.0;
constexpr uint8_t kFlagsWithMaster = 7;
constexpr uint8_t kFlagsWithoutMaster = 6;
constexpr uint32_t kListMasters = 1, kListSlides = 2;
// How far the shown progress may trail its counter once a slide is loaded
// and once its page is drawn.
constexpr int32_t kProgressAfterSlideLoad = 20;
constexpr int32_t kProgressAfterSlidePage = 10;

// Hands the turn on and pulls the shown progress up to at most `distance`
// steps behind its counter, so the progress screen moves between stages.
void YieldAndPullProgress(int32_t distance) {
  SchedulerYield(&g_Scheduler);
  const int32_t floor = g_LoadProgress.done - distance;
  // The shown value is only ever raised: with done at 50 and a distance of 20, a shown 12 becomes
  // 30, while 35 stays.
  if (g_LoadProgress.shown < floor) g_LoadProgress.shown = floor;
}

int32_t EmuToSlideTwips(const char* value) {
  if (!value) return 0;
  // 9144000 EMU is 10 inches, so 14400 twips. Text that is no number parses as 0, which Load later
  // replaces with the default size.
  const double twips = RoundBiasD(double(std::strtoll(value, nullptr, 10)) * kTwipsPerInch / kEmuPerInch);
  if (twips <= 0) return 0;
  // The limit is compared while the value is still a double, so a huge size never reaches the
  // int32_t cast.
  return twips > kPptxMaxSlideTwips ? kPptxMaxSlideTwips : int32_t(twips);
}

// The presentation part: first slide number, the two id lists, the slide
// size and the default text style.
class PresentationHandler : public XmlElementHandler {
 public:
  explicit PresentationHandler(PptxDocument* doc) : doc_(doc) {}
  int StartElement(XmlHandlerContext* c) override {
    c->handler = this;
    const char* n = DmlName(c);
    // This test precedes the name tests: inside a list, an element counts as an entry whatever its
    // name. Its subtree is skipped so that nested elements do not become entries too.
    if (c->stateA == kListMasters || c->stateA == kListSlides) {
      AddEntry(c, c->stateA == kListSlides);
      c->flags |= XmlFlagSkip;
      return 1;
    }
    if (DmlIs(n, "presentation")) {
      // Lets Load reject a part that parses as XML but holds no presentation element.
      seenRoot = true;
      if (DmlAttr(c, "firstSlideNum") && doc_->context)
        doc_->context->firstSlideNumber = DmlAttrInt(c, "firstSlideNum", 1);
    } else if (DmlIs(n, "sldIdLst")) {
      c->stateA = kListSlides;
    } else if (DmlIs(n, "sldMasterIdLst")) {
      c->stateA = kListMasters;
    } else if (DmlIs(n, "sldSz")) {
      doc_->slideWidth = EmuToSlideTwips(DmlAttr(c, "cx"));
      doc_->slideHeight = EmuToSlideTwips(DmlAttr(c, "cy"));
      c->flags |= XmlFlagSkip;
    } else if (DmlIs(n, "defaultTextStyle")) {
      auto* style = new DmlListStyle(nullptr);
      DmlReplace(doc_->defaultTextStyle, style);
      // The list style takes over as handler for what lies inside this element; the document owns
      // it and deletes it in its destructor.
      c->handler = style;
      c->stateB = 0;
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  bool seenRoot = false;

 private:
  void AddEntry(XmlHandlerContext* c, bool slide) {
    // Counted before the attribute check, so slideCount can exceed the length of the slides list
    // when an entry has no attributes.
    if (slide) doc_->slideCount++;
    if (!c->element.attributes || !c->element.attributes[0]) return;
    auto* e = new PptxSlideEntry;
    // The bare id is the entry's number, the prefixed one its relationship.
    for (const char** a = c->element.attributes; a[0] && a[1]; a += 2) {
      if (!DmlIs(XmlLocalName(a[0]), "id")) continue;
      // An element with id="256" and r:id="rId2" gives id 256 and relId "rId2"; the colon alone
      // tells the two apart.
      if (std::strchr(a[0], ':')) e->relId = a[1];
      else e->id = int32_t(std::strtol(a[1], nullptr, 10));
    }
    e->isSlide = slide ? 1 : 0;
    (slide ? doc_->slides : doc_->masters).Add(e);
  }
  PptxDocument* doc_;
};

}  // namespace

// ---- entries and lists ----

PptxSlideEntry::~PptxSlideEntry() {
  ClearPlaceholders();
  delete theme.theme;
  delete textStyles;
}

// Node pointers taken from this entry dangle after this call.
void PptxSlideEntry::ClearPlaceholders() {
  for (DmlShapeNode* n : placeholders) delete n;
  placeholders.clear();
}

// Compares addresses, not type or index, so it tells whether this entry owns that very node.
bool PptxSlideEntry::HoldsPlaceholder(const DmlShapeNode* node) const {
  for (const DmlShapeNode* n : placeholders)
    if (n == node) return true;
  return false;
}

PptxDocument::~PptxDocument() { delete defaultTextStyle; }

int32_t PptxDocument::IdAt(int32_t which, int32_t index) const {
  const PptxSlideEntry* e = List(which)[index];
  return e ? e->id : -1;
}

// The first match wins when a relationship id occurs twice; a null or unknown id gives -1.
int32_t PptxDocument::IndexOfRelId(int32_t which, const char* relId) const {
  if (!relId) return -1;
  const auto& list = List(which);
  for (int32_t i = 0; i < list.Count(); i++)
    if (list[i]->relId == relId) return i;
  return -1;
}

// An empty id is reported as null, like a missing entry. The returned text belongs to the entry
// and lasts only as long as its relId is unchanged.
const char* PptxDocument::RelIdAt(int32_t which, int32_t index) const {
  const PptxSlideEntry* e = List(which)[index];
  return e && !e->relId.empty() ? e->relId.c_str() : nullptr;
}

PptxSlideEntry* PptxDocument::EntryById(int32_t which, int32_t id) const {
  for (PptxSlideEntry* e : List(which).items)
    if (e->id == id) return e;
  return nullptr;
}

PptxSlideEntry* PptxDocument::EntryByRelId(int32_t which, const char* relId) const {
  // A miss passes -1 as the position, so this relies on the list's index operator giving null out
  // of range.
  return List(which)[IndexOfRelId(which, relId)];
}

int32_t PptxDocument::MasterIdOfSlide(const char* slideRelId) {
  const char* m = PptxFindMasterRelIdOfSlide(&package, slideRelId);
  PptxSlideEntry* e = EntryByRelId(0, m);
  return e ? e->id : -1;
}

// ---- the document ----

PptxPresentationDoc::PptxPresentationDoc() {
  context = new PptReaderContext(kPptxMarkerPath);
  document = new PptxDocument;
  document->context = context;
  onePageMode = 1;
  error = 1;
}

PptxPresentationDoc::~PptxPresentationDoc() {
  // Cleared only while it still points at this package, because another document may have set it
  // since; otherwise it would dangle after the delete below.
  if (g_DmlPicturePackage == &document->package) g_DmlPicturePackage = nullptr;
  delete document;
}

bool PptxPresentationDoc::Open(const char* path, int32_t, int32_t page) {
  requestedPage = page;
  if (!path || !document->package.Open(path)) {
    error = path ? OoxmlOpenFailureStatus(&document->package) : kErrorUnreadable;
    return false;
  }
  return true;
}

bool PptxPresentationDoc::OpenMemory(const uint8_t* data, uint32_t length) {
  if (!data || !document->package.OpenMemory(data, length)) {
    error = data ? OoxmlOpenFailureStatus(&document->package) : kErrorUnreadable;
    return false;
  }
  return true;
}

bool PptxPresentationDoc::Load() {
  PresentationHandler handler(document);
  if (!PptxParsePresentation(&document->package, &handler) || !handler.seenRoot) {
    error = kErrorNoPresentation;
    return false;
  }
  // One bad dimension replaces both, giving 10 by 7.5 inches.
  if (document->slideWidth <= 0 || document->slideHeight <= 0) {
    document->slideWidth = 14400;
    document->slideHeight = 10800;
  }
  if (!headerDocument) headerDocument = new PageModelDocument;
  slideCount = document->slideCount;
  SetDocumentHeader();
  PptxParseTableStyles(&document->package, &document->tableStyles);
  DmlTableAddBuiltInStyles(&document->tableStyles);
  return true;
}

bool PptxPresentationDoc::RenderMaster(const char* masterRelId) {
  const int32_t index = document->IndexOfRelId(0, masterRelId);
  PptxSlideEntry* entry = document->masters[index];
  if (!entry) return false;
  // The page header stores the master id narrowed to 16 bits, so the lookup must narrow it the
  // same way: 70000 becomes 4464 in both places.
  if (FindMasterPage(int32_t(int16_t(entry->id)))) return true;
  auto* slide = new PptxSlide(document);
  slide->isMaster = 1;
  slide->number = index + 1;
  slide->width = document->slideWidth;
  slide->height = document->slideHeight;
  slide->masterId = entry->id;
  if (!PptxSlideLoad(slide, masterRelId)) {
    delete slide;
    return false;
  }
  auto* page = new PageModelPage;
  page->header.width = uint32_t(slide->width);
  page->header.height = uint32_t(slide->height);
  page->header.masterId = int32_t(int16_t(entry->id));
  page->header.masterMask = kFlagsWithMaster;
  PageModelDocument* owner = TargetDocument();
  bool kept = false;
  if (RenderSlideToPage(slide, page) && AppendPage(page)) {
    // Kept with the header document, which frees its resident pages.
    if (owner->residentPages.Resize(owner->residentPages.Count() + 1)) {
      owner->residentPages[owner->residentPages.Count() - 1] = page;
      kept = true;
    } else {
      pageCount--;
    }
  }
  // Once kept, the page belongs to the header document; on any other path it is still owned here.
  if (!kept) delete page;
  delete slide;
  return kept;
}

bool PptxPresentationDoc::RenderAllMasters() {
  bool all = true;
  // RenderMaster stands before the && so that one failure does not stop the remaining masters from
  // being drawn. Masters without a relationship id are passed over and do not count as failures.
  for (int32_t i = 0; i < document->masters.Count(); i++)
    if (const char* r = document->RelIdAt(0, i)) all = RenderMaster(r) && all;
  return all;
}

bool PptxPresentationDoc::RenderPage(int32_t n, PageResult* result) {
  g_DmlPicturePackage = &document->package;
  if (!headerDocument) headerDocument = new PageModelDocument;
  const char* r = document->RelIdAt(1, n - 1);
  if (!r) return false;
  // The result is ignored: a master that cannot be drawn does not stop the slide.
  if (const char* m = PptxFindMasterRelIdOfSlide(&document->package, r)) RenderMaster(m);
  const int32_t d = document->MasterIdOfSlide(r);
  // Not null here, since RelIdAt found a relationship id at the same position.
  PptxSlideEntry* entry = document->slides[n - 1];
  entry->masterId = d;
  auto* slide = new PptxSlide(document);
  slide->number = n;
  slide->width = document->slideWidth;
  slide->height = document->slideHeight;
  slide->masterId = d;
  if (!PptxSlideLoad(slide, r)) {
    // A slide part larger than the heap holds says so; one missing or
    // damaged is unreadable.
    error = OoxmlPartFailureStatus(&document->package);
    delete slide;
    return false;
  }
  YieldAndPullProgress(kProgressAfterSlideLoad);
  auto* page = new PageModelPage;
  page->header.width = uint32_t(slide->width);
  page->header.height = uint32_t(slide->height);
  page->header.masterId = int32_t(int16_t(d));
  // Must follow the load, after which showMasterSp is read; the two masks, 7 and 6, differ only in
  // the lowest bit.
  page->header.masterMask = slide->showMasterSp ? kFlagsWithMaster : kFlagsWithoutMaster;
  slide->layoutFlags = page->header.masterMask;
  pageBeingBuilt = page;
  const bool ok = RenderSlideToPage(slide, page);
  // Reset before the page can be deleted below, so the member never outlasts the drawing.
  pageBeingBuilt = nullptr;
  delete slide;
  if (!ok) {
    delete page;
    return false;
  }
  YieldAndPullProgress(kProgressAfterSlidePage);
  // The result is filled only on success, and the slide page is then no longer freed here.
  result->headerDocument = TargetDocument();
  result->masterPage = FindMasterPage(int32_t(int16_t(d)));
  result->slidePage = page;
  return true;
}
