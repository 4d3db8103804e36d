#include "richtext/tree/doc_page.h"

#include <new>

#include "richtext/tree/doc_frame.h"
#include "runtime/memory/heap.h"

DocPage::DocPage() {
  flowFrames = new DocFrameList;
  marginFrames = new DocFrameList;
  flowFrames->SetPage(this, nullptr, 0);
  marginFrames->SetPage(this, nullptr, 0);
  flowFrames->owner = this;
  flowFrames->ownerKind = kListOwnerPage;
  marginFrames->owner = this;
  marginFrames->ownerKind = kListOwnerPage;
}

DocPage::~DocPage() {
  delete flowFrames;
  delete marginFrames;
}

DocFrame* DocPage::FirstFrameOfKind(uint8_t kind) const {
  for (DocFrame* f = marginFrames->First(); f; f = marginFrames->Next(f))
    if (f->kind == kind) return f;
  return nullptr;
}

DocFrame* DocPage::NoteAreaFrame() const { return FirstFrameOfKind(kFrameNoteArea); }

DocEngine* DocPageEngine(const DocPage* page) {
  return (page && page->owner) ? page->owner->engine : nullptr;
}

void DocPageList::Dispose(int32_t flags) {
  DestroyList();
  if (flags & 1) MemFree(this);
}

void DocPageList::DeleteItem(void* item) { delete static_cast<DocPage*>(item); }

void DocPageList::InitList(DocEngine* e) {
  OwningPtrArray::Init();
  engine = e;
}

void DocPageList::DestroyList() { Clear(); }

DocPage* DocPageList::PageAt(int32_t n) const {
  if (n < 1 || n > size) return nullptr;
  return static_cast<DocPage*>(items[n - 1]);
}

DocPage* DocPageList::AppendPage() {
  DocPage* page = new DocPage;
  page->owner = this;
  page->pageNumber = size + 1;
  Append(page);
  return page;
}

DocPageList* DocPageListNew(DocEngine* engine) {
  DocPageList* list = static_cast<DocPageList*>(MemAlloc(sizeof(DocPageList)));
  new (list) DocPageList;
  list->InitList(engine);
  return list;
}
