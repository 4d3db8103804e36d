#pragma once
// Pages as the tree needs them: the column frames of the body flow, the
// header, footer and footnote-area frames, the page's place in its list and
// the list's engine. Page setup, sizes and separators join them with the
// page layout.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/owning_ptr_array.h"

class DocEngine;
class DocFrame;
class DocFrameList;
class DocPageList;

struct DocPage : EngineHeapObject {
  DocPage();
  virtual ~DocPage();

  DocFrameList* flowFrames;    // columns (kind 2) in reading order
  DocFrameList* marginFrames;  // header 19, footer 20, footnote area 18
  int32_t pageNumber = 1;      // place in the list, from 1
  DocPageList* owner = nullptr;

  DocFrame* FirstFrameOfKind(uint8_t kind) const;
  DocFrame* NoteAreaFrame() const;
};

DocEngine* DocPageEngine(const DocPage* page);

// Pages addressed from 1; the list owns them.
class DocPageList : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;

  void InitList(DocEngine* engine);
  void DestroyList();
  int32_t PageCount() const { return size; }
  // Page n (1-based) or null.
  DocPage* PageAt(int32_t n) const;
  // A new page at the end, numbered after the last.
  DocPage* AppendPage();

  DocEngine* engine = nullptr;
};

// A page list on the engine heap (Dispose(1) ends it).
DocPageList* DocPageListNew(DocEngine* engine);
