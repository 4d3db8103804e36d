#pragma once
// Pages: the paper size, the page setup of the page's section, the column
// frames of the body flow in reading order, the header, footer and
// footnote-area frames, the page whose header and footer the page shows,
// the two separator records and the wrap areas of its floating frames.
// Pages live in page lists numbered from 1.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/notes/page_separator.h"
#include "richtext/page/page_setup.h"
#include "richtext/page/page_size.h"
#include "runtime/containers/byte_buffer.h"
#include "runtime/containers/owning_ptr_array.h"

class DocEngine;
class DocFrame;
class DocFrameList;
class DocNode;
class DocPageList;

// pageFlags
enum : uint32_t { kPageShowsHeaderSource = 0x1 };

struct DocPage : EngineHeapObject {
  DocPage();
  virtual ~DocPage();

  PageSize pageSize;
  PageSetup setup;
  DocFrameList* flowFrames;    // columns (kind 2) in reading order
  DocFrameList* marginFrames;  // header 19, footer 20, footnote area 18
  int32_t pageNumber = 1;      // place in the list, from 1
  int32_t headerSource = 1;    // reader page whose header and footer show here; 0 none
  uint32_t pageFlags = kPageShowsHeaderSource;
  PageSeparator topSeparator;     // below the header
  PageSeparator bottomSeparator;  // above the footer
  DynArray* wrapAreas = nullptr;  // WrapArea records, made by the layout
  DocPageList* owner = nullptr;

  void ResetHeaderSource();
  // The reader page numbered headerSource, when the page's list has an
  // engine, engine is given and the reader list is not the one shown.
  DocPage* HeaderSourcePage(DocEngine* engine) const;
  void MarginRect(EngineRect* out) const;
  DocFrame* FirstFrameOfKind(uint8_t kind) const;
  DocFrame* HeaderFrame() const;
  DocFrame* FooterFrame() const;
  DocFrame* NoteAreaFrame() const;
  DocFrame* NoteAreaById(int32_t id) const;
  // Among flowFrames, then marginFrames (not inside containers).
  DocFrame* FindFrameById(int32_t id) const;
  // The first frame of the engine's anchored list on this page that is not
  // anchored in text and has no anchor node.
  DocFrame* FirstFloatingFrame() const;
  // The room for text in frame: a frame of flowFrames is limited by the
  // header, the footer and (withNoteArea) the footnote area. 0 only for a
  // null frame.
  int TextArea(const DocFrame* frame, EngineRect* out, int withNoteArea) const;
  DocNode* FirstNode() const;
  DocNode* LastNode() const;
  // 1 when node lies in one of the page's frames (either list), directly or
  // in a frame anchored in them at any depth; tables are searched through
  // their cells.
  int ContainsNode(DocEngine* engine, const DocNode* node) const;
  int IsEmpty(int blankParagraphCounts) const;
  // Column frames of the setup appended to flowFrames in reading order;
  // the first of flowFrames, or null when the setup has no column.
  DocFrame* CreateColumnFrames();
  // A new column frame of this page over r, unlisted; null when memory ran out.
  DocFrame* NewColumnFrame(const EngineRect& r, uint8_t vertical);
  // The wrap-area list, made on first use.
  DynArray* WrapAreas();
};

DocEngine* DocPageEngine(const DocPage* page);

// Pages addressed from 1; the list owns them.
class DocPageList : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;

  // Empty, bound to engine.
  void InitList(DocEngine* engine);
  void DestroyList();
  int32_t PageCount() const { return size; }
  // Page n (1-based) or null.
  DocPage* PageAt(int32_t n) const;
  // A new page at the end, numbered after the last.
  DocPage* AppendPage();

  // Page numbers from `from` on; then the view arranges the shown pages
  // again. Nothing when from is outside 1..count or there is no engine.
  void Renumber(int32_t from);
  void ResetHeaderSources();
  // count pages from n (1-based) out of the list, deleted with deletePages
  // (else the caller owns them again); renumbers from min(n, count).
  void RemoveAt(int32_t n, int32_t count, int deletePages);
  // At index (0-based, up to the count): 1 and the list owns the page; 0
  // when the index is outside, and the caller keeps it.
  int InsertAt(int32_t index, DocPage* page);
  int Insert(int32_t n, DocPage* page) { return InsertAt(n - 1, page); }

  DocEngine* engine = nullptr;
};

// A list on the engine heap (Dispose(1) ends it) holding one new page.
DocPageList* DocPageListNew(DocEngine* engine);
// The same list without a page (the engine's lists start empty).
DocPageList* DocPageListNewEmpty(DocEngine* engine);
inline DocPage* PageListAt(const DocPageList* list, int32_t n) { return list ? list->PageAt(n) : nullptr; }
