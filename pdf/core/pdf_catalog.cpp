/*
 * Turns the page tree into a flat table of pages. PdfCatalogInit fetches the root dictionary,
 * sizes the table and starts a walk in which ReadTree and ReadKid call each other: attributes pass
 * down from node to kid, and the next free page index passes back up. A failure travels up as -1
 * and clears ok, while pages stored before it stay in the table. Objects filled by the lookups
 * belong to the code that asked for them and are freed or handed over here, so a new return path
 * has to free them too.
 */
#include "pdf/core/pdf_catalog.h"

#include <cstring>
#include <initializer_list>

#include "pdf/core/pdf_names.h"
#include "pdf/core/pdf_xref.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

constexpr int32_t kPageTableGrowth = 32;
constexpr int32_t kFullTurn = 360;
constexpr double kCropCutShare = 0.25;
constexpr int32_t kBoxEntries = 4;
// Page trees deeper than this are refused as damaged.
constexpr int32_t kMaxTreeDepth = 256;
constexpr int32_t kProgressIntervalStart = 3;
constexpr int32_t kProgressIntervalMax = 100;

// The walk's memory of nodes: which intermediate nodes were entered (a kid
// leading back to one of them is a loop), by object number.
struct Walk {
  PdfCatalog* catalog;
  uint8_t* entered;  // one byte per object of the table; null: no table
  int32_t size;
  int32_t depth;
};

void CopyObject(PdfObject* dst, const PdfObject* src) { PdfObjectCopy(src, dst); }

// Room for needed pages: exactly needed, or in steps of 32 once pages are
// being found.
bool GrowTable(PdfCatalog* c, int32_t needed, bool exact = false) {
  if (needed <= c->capacity) return true;
  int32_t capacity = exact ? needed : c->capacity + kPageTableGrowth;
  if (capacity < needed) capacity = needed;
  PdfPage** pages = static_cast<PdfPage**>(MemRealloc(c->pages, size_t(capacity) * sizeof(PdfPage*)));
  if (!pages) return false;
  // Stored at once because the block may have moved; capacity follows only when both arrays have
  // grown, so it holds for both.
  c->pages = pages;
  PdfObjectRef* refs =
      static_cast<PdfObjectRef*>(MemRealloc(c->pageRefs, size_t(capacity) * sizeof(PdfObjectRef)));
  if (!refs) return false;
  c->pageRefs = refs;
  for (int32_t i = c->capacity; i < capacity; i++) {
    pages[i] = nullptr;
    refs[i] = {-1, -1};
  }
  c->capacity = capacity;
  return true;
}

// Returns the index after the last page found under node, or -1 when the walk has failed.
int32_t ReadTree(Walk* w, const PdfDictionary* node, const PdfPageAttributes* parent,
                 int32_t index);

// Adds the kid at element i of kids; the new index, or -1.
int32_t ReadKid(Walk* w, const PdfArray* kids, int32_t i, const PdfPageAttributes* attrs,
                int32_t index) {
  PdfCatalog* c = w->catalog;
  PdfObject kid, kidRef;
  PdfArrayGet(kids, i, &kid);
  // The resolved kid shows what the node is; the unresolved one keeps the object number, which
  // pageRefs and the loop check need.
  PdfArrayGetNF(kids, i, &kidRef);
  int32_t result = -1;
  if (kid.kind == PdfObjectKind::Dictionary) {
    if (PdfDictIsType(kid.dict, PdfName::Page)) {
      PdfPageAttributes* pageAttrs =
          static_cast<PdfPageAttributes*>(MemNew(sizeof(PdfPageAttributes)));
      PdfPageAttributesInit(pageAttrs, attrs, kid.dict);
      PdfPage* page = static_cast<PdfPage*>(MemNew(sizeof(PdfPage)));
      PdfPageInit(page, c->table, index + 1, kid.dict, pageAttrs);
      if (!page->ok || !GrowTable(c, index + 1)) {
        // The page has taken over pageAttrs, so PdfPageDestroy frees them as well; result stays -1
        // and the walk fails.
        PdfPageDestroy(page);
        MemFree(page);
      } else {
        c->pages[index] = page;
        if (kidRef.kind == PdfObjectKind::Reference) c->pageRefs[index] = kidRef.ref;
        result = index + 1;
      }
    } else {
      // A kid written directly into the array has no object number and cannot be marked, so the
      // depth limit alone bounds it.
      int32_t number = kidRef.kind == PdfObjectKind::Reference ? kidRef.ref.number : -1;
      bool known = number >= 0 && number < w->size;
      if (known && w->entered[number]) {
        // Leads back into the tree (a loop, or a node listed twice): the
        // kid is passed over and the pages reached elsewhere stay.
        c->loopsPassed++;
        // An unchanged index means success without a new page, so the parent goes on to its next
        // kid.
        result = index;
      } else if (w->depth < kMaxTreeDepth) {
        if (known) w->entered[number] = 1;
        // A node beyond the limit skips this branch and keeps result at -1, which fails the whole
        // walk.
        w->depth++;
        result = ReadTree(w, kid.dict, attrs, index);
        w->depth--;
      }
    }
  }
  PdfObjectFree(&kid);
  PdfObjectFree(&kidRef);
  return result;
}

int32_t ReadTree(Walk* w, const PdfDictionary* node, const PdfPageAttributes* parent,
                 int32_t index) {
  PdfPageAttributes attrs;
  PdfPageAttributesInit(&attrs, parent, node);
  PdfObject kids;
  PdfDictLookup(node, PdfName::Kids, &kids);
  bool failed = kids.kind != PdfObjectKind::Array;
  if (!failed) {
    int32_t n = PdfArrayLength(kids.array);
    int32_t interval = kProgressIntervalStart;
    for (int32_t i = 0; i < n && !failed; i++) {
      SchedulerYield(&g_Scheduler);
      if (i % interval == 0) {
        LoadProgressStep();
        // Progress thins out as a long list goes on: steps fall at kids 0, 6, 12, 24, 48, 96, 100,
        // 200 and then at every hundredth.
        interval = interval * 2 < kProgressIntervalMax ? interval * 2 : kProgressIntervalMax;
      }
      int32_t next = ReadKid(w, kids.array, i, &attrs, index);
      if (next < 0)
        failed = true;
      else
        index = next;
    }
  }
  PdfObjectFree(&kids);
  PdfPageAttributesDestroy(&attrs);
  if (failed) {
    w->catalog->ok = 0;
    return -1;
  }
  return index;
}

bool IsNumber(const PdfObject* o) { return PdfObjectIsNumber(o); }

}  // namespace

// Fills box only when the entry is an array of exactly four numbers, and then returns 1; otherwise
// box keeps the value it came with, which is how inherited and default boxes survive a missing or
// malformed entry.
int PdfPageAttributesReadBox(const PdfDictionary* dict, const char* key, PdfPageBox* box) {
  PdfObject array;
  PdfDictLookup(dict, key, &array);
  int result = 0;
  if (array.kind == PdfObjectKind::Array && PdfArrayLength(array.array) == kBoxEntries) {
    double v[kBoxEntries];
    result = 1;
    for (int32_t i = 0; i < kBoxEntries; i++) {
      PdfObject e;
      PdfArrayGet(array.array, i, &e);
      if (IsNumber(&e))
        v[i] = PdfObjectGetNumber(&e);
      else
        result = 0;
      PdfObjectFree(&e);
    }
    if (result) *box = {v[0], v[1], v[2], v[3]};
  }
  PdfObjectFree(&array);
  return result;
}

void PdfPageAttributesInit(PdfPageAttributes* a, const PdfPageAttributes* parent,
                           const PdfDictionary* node) {
  std::memset(static_cast<void*>(a), 0, sizeof *a);
  for (PdfObject* o : {&a->lastModified, &a->boxColorInfo, &a->group, &a->metadata,
                       &a->pieceInfo, &a->separationInfo, &a->resources})
    PdfObjectInitNone(o);
  if (parent) {
    a->mediaBox = parent->mediaBox;
    a->cropBox = parent->cropBox;
    a->hasCropBox = parent->hasCropBox;
    a->rotation = parent->rotation;
    CopyObject(&a->resources, &parent->resources);
  } else {
    a->mediaBox = kPdfDefaultMediaBox;
    PdfObjectInitNull(&a->resources);
  }
  PdfPageAttributesReadBox(node, PdfName::MediaBox, &a->mediaBox);
  a->cropBox = a->mediaBox;
  a->hasCropBox = PdfPageAttributesReadBox(node, PdfName::CropBox, &a->cropBox);
  const PdfPageBox& m = a->mediaBox;
  const PdfPageBox& c = a->cropBox;
  // The cut is measured against the crop box's own size, and one axis is enough. With a media box
  // 612 wide, a crop from 72 to 540 cuts 144, more than a quarter of 468 (117), so it counts; 36
  // to 576 cuts 72 against 135 and does not by its width.
  a->cropBoxUsed =
      a->hasCropBox && ((m.x2 - c.x2) + (c.x1 - m.x1) > kCropCutShare * (c.x2 - c.x1) ||
                        (m.y2 - c.y2) + (c.y1 - m.y1) > kCropCutShare * (c.y2 - c.y1));
  a->bleedBox = a->trimBox = a->artBox = a->cropBox;
  PdfPageAttributesReadBox(node, PdfName::BleedBox, &a->bleedBox);
  PdfPageAttributesReadBox(node, PdfName::TrimBox, &a->trimBox);
  PdfPageAttributesReadBox(node, PdfName::ArtBox, &a->artBox);
  PdfObject rotate;
  PdfDictLookup(node, PdfName::Rotate, &rotate);
  // The remainder keeps the sign, hence the correction below: -90 becomes 270, and 450 becomes 90.
  // Other kinds of value leave the inherited rotation.
  if (rotate.kind == PdfObjectKind::Integer) a->rotation = rotate.integer % kFullTurn;
  if (a->rotation < 0) a->rotation += kFullTurn;
  PdfObjectFree(&rotate);
  PdfDictLookup(node, PdfName::LastModified, &a->lastModified);
  PdfDictLookup(node, PdfName::BoxColorInfo, &a->boxColorInfo);
  PdfDictLookup(node, PdfName::Group, &a->group);
  PdfDictLookup(node, PdfName::Metadata, &a->metadata);
  PdfDictLookup(node, PdfName::PieceInfo, &a->pieceInfo);
  PdfDictLookup(node, PdfName::SeparationInfo, &a->separationInfo);
  PdfObject resources;
  PdfDictLookup(node, PdfName::Resources, &resources);
  if (resources.kind == PdfObjectKind::Dictionary) {
    // A node's own resources replace the inherited ones whole, without merging; the assignment
    // hands over the object, so the local is not freed on this branch.
    PdfObjectFree(&a->resources);
    a->resources = resources;
  } else {
    PdfObjectFree(&resources);
  }
}

// Frees the contents, not the struct: ReadTree keeps one on the stack, and PdfPageDestroy frees
// the block of a page's.
void PdfPageAttributesDestroy(PdfPageAttributes* a) {
  for (PdfObject* o : {&a->lastModified, &a->boxColorInfo, &a->group, &a->metadata,
                       &a->pieceInfo, &a->separationInfo, &a->resources})
    PdfObjectFree(o);
}

void PdfPageInit(PdfPage* page, PdfXrefTable* table, int32_t number, const PdfDictionary* dict,
                 PdfPageAttributes* attributes) {
  page->table = table;
  page->number = number;
  page->attributes = attributes;
  page->ok = 1;
  PdfDictLookupNF(dict, PdfName::Annots, &page->annots);
  PdfDictLookupNF(dict, PdfName::Contents, &page->contents);
  auto allowed = [](const PdfObject* o) {
    return o->kind == PdfObjectKind::Null || o->kind == PdfObjectKind::Array ||
           o->kind == PdfObjectKind::Reference;
  };
  // One entry of a wrong kind voids both, and ok = 0 makes ReadKid drop the page. The nulls leave
  // PdfPageDestroy something valid to free.
  if (!allowed(&page->annots) || !allowed(&page->contents)) {
    PdfObjectFree(&page->annots);
    PdfObjectFree(&page->contents);
    PdfObjectInitNull(&page->annots);
    PdfObjectInitNull(&page->contents);
    page->ok = 0;
  }
}

void PdfPageDestroy(PdfPage* page) {
  if (page->attributes) {
    PdfPageAttributesDestroy(page->attributes);
    MemFree(page->attributes);
    page->attributes = nullptr;
  }
  PdfObjectFree(&page->annots);
  PdfObjectFree(&page->contents);
}

void PdfCatalogInit(PdfCatalog* c, PdfXrefTable* table) {
  std::memset(static_cast<void*>(c), 0, sizeof *c);
  c->table = table;
  c->ok = 1;
  // Set before anything can fail, so that PdfCatalogDestroy works after the early return.
  for (PdfObject* o : {&c->dests, &c->nameTreeDests, &c->metadata, &c->structTreeRoot, &c->outlines})
    PdfObjectInitNull(o);

  PdfObject catalog, pages, count;
  PdfXrefFetch(table, table->root.number, table->root.generation, &catalog);
  // The lookups below may be skipped, yet the kind tests and frees run on these in either case.
  PdfObjectInitNull(&pages);
  PdfObjectInitNull(&count);
  if (catalog.kind == PdfObjectKind::Dictionary) PdfDictLookup(catalog.dict, PdfName::Pages, &pages);
  if (pages.kind == PdfObjectKind::Dictionary) PdfDictLookup(pages.dict, PdfName::Count, &count);
  // An integer here also proves that catalog and pages were dictionaries, which the uses of their
  // dict below rely on.
  if (count.kind != PdfObjectKind::Integer) {
    c->ok = 0;
    for (PdfObject* o : {&catalog, &pages, &count}) PdfObjectFree(o);
    return;
  }
  // "Count" comes from the file: the table starts no larger than the
  // objects the file holds and grows as pages are found.
  int32_t initial = count.integer < 0 ? 0 : count.integer;
  // A Count of 1000000 in a file with 200 table entries starts at 201.
  if (initial > table->size + 1) initial = table->size + 1;
  GrowTable(c, initial, true);

  Walk walk = {c, nullptr, table->size, 0};
  if (table->size > 0) {
    walk.entered = static_cast<uint8_t*>(MemNew(size_t(table->size)));
    // Without the marks size drops to 0, so no number counts as known and the depth limit alone
    // ends loops.
    if (walk.entered) std::memset(walk.entered, 0, size_t(table->size));
    else walk.size = 0;
  }
  PdfObject pagesRef;
  PdfDictLookupNF(catalog.dict, PdfName::Pages, &pagesRef);
  // The top node is entered here rather than by ReadKid, so it is marked by hand; a kid leading
  // back to it is then passed over.
  if (pagesRef.kind == PdfObjectKind::Reference && pagesRef.ref.number >= 0 &&
      pagesRef.ref.number < walk.size)
    walk.entered[pagesRef.ref.number] = 1;
  PdfObjectFree(&pagesRef);
  c->pageCount = ReadTree(&walk, pages.dict, nullptr, 0);
  MemFree(walk.entered);

  PdfDictLookup(catalog.dict, PdfName::Dests, &c->dests);
  PdfObject names, uri;
  PdfDictLookup(catalog.dict, PdfName::Names, &names);
  if (names.kind == PdfObjectKind::Dictionary) {
    PdfObjectFree(&c->nameTreeDests);
    PdfDictLookup(names.dict, PdfName::Dests, &c->nameTreeDests);
  }
  PdfDictLookup(catalog.dict, PdfName::Uri, &uri);
  if (uri.kind == PdfObjectKind::Dictionary) {
    PdfObject base;
    PdfDictLookup(uri.dict, PdfName::Base, &base);
    if (base.kind == PdfObjectKind::String) c->baseUri = PdfStringDuplicate(base.string);
    PdfObjectFree(&base);
  }
  PdfObjectFree(&c->metadata);
  PdfObjectFree(&c->structTreeRoot);
  PdfObjectFree(&c->outlines);
  PdfDictLookup(catalog.dict, PdfName::Metadata, &c->metadata);
  PdfDictLookup(catalog.dict, PdfName::StructTreeRoot, &c->structTreeRoot);
  PdfDictLookup(catalog.dict, PdfName::Outlines, &c->outlines);
  for (PdfObject* o : {&catalog, &pages, &count, &names, &uri}) PdfObjectFree(o);
}

void PdfCatalogDestroy(PdfCatalog* c) {
  // Goes by capacity, not pageCount, which is -1 after a failed walk although pages may be stored.
  for (int32_t i = 0; i < c->capacity; i++) {
    if (!c->pages[i]) continue;
    PdfPageDestroy(c->pages[i]);
    MemFree(c->pages[i]);
  }
  MemFree(c->pages);
  MemFree(c->pageRefs);
  c->pages = nullptr;
  c->pageRefs = nullptr;
  c->capacity = 0;
  PdfStringFree(c->baseUri);
  c->baseUri = nullptr;
  for (PdfObject* o : {&c->dests, &c->nameTreeDests, &c->metadata, &c->structTreeRoot, &c->outlines})
    PdfObjectFree(o);
}
