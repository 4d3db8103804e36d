// Link taps: the records of the page that carry a link are tried in order;
// a text block by the boxes its runs were drawn in, an image, box or link
// area by its box at the zoom, moved by the sheet view's offsets.
#include "engine/view/link_tap.h"

#include "engine/view/view_controller.h"
#include "engine/view/view_settings.h"
#include "graphics/text/cp949.h"
#include "pagemodel/document/document.h"
#include "pagemodel/document/source_kinds.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/text_block.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/text/engine_string.h"

namespace {

constexpr int16_t kNoLink = -1;

int16_t LinkOf(const PageRecord* rec) {
  switch (rec->Tag()) {
    case kTagTextBlock: return static_cast<const TextBlockRecord*>(rec)->linkIndex;
    case kTagImage: return static_cast<const ImageRecord*>(rec)->linkIndex;
    case kTagBox: return static_cast<const BoxRecord*>(rec)->linkIndex;
    case kTagLinkArea: return static_cast<const LinkAreaRecord*>(rec)->linkIndex;
    default: return kNoLink;  // text lines are never hit
  }
}

bool Inside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
  return x >= l && x < r && y >= t && y < b;
}

bool Hit(const EngineObject* obj, const PageRecord* rec, int32_t x, int32_t y) {
  if (rec->Tag() == kTagTextBlock) {
    for (const TextRun* run : static_cast<const TextBlockRecord*>(rec)->runs)
      if (run && run->box[0] != -1 && Inside(x, y, run->box[0], run->box[1], run->box[2], run->box[3])) return true;
    return false;
  }
  int64_t w = rec->width, h = rec->height;
  if (rec->Tag() == kTagBox) {
    const auto* box = static_cast<const BoxRecord*>(rec);
    if (box->kind == kBoxLine) return false;  // a line has no inside
    w = box->extentX;
    h = box->extentY;
  }
  auto px = [&](int64_t twips) {
    return TwipsToScreen(SaturateInt32(twips), obj->dpiX, obj->zoom);
  };
  int32_t l = px(rec->x) - obj->gridOffsetX, t = px(rec->y) - obj->gridOffsetY;
  int32_t r = px(int64_t(rec->x) + w) - obj->gridOffsetX, b = px(int64_t(rec->y) + h) - obj->gridOffsetY;
  return Inside(x, y, l, t, r, b);
}

void ClearSelectedLink(EngineObject* obj) {
  if (obj->selectedText) MemFree(obj->selectedText);
  obj->selectedText = nullptr;
  obj->selectedTextLength = 0;
  obj->selectedLink = kNoLink;
}

}  // namespace

int HitTestLink(EngineObject* obj, int32_t x, int32_t y) {
  if (!obj || !obj->linkMode || !obj->page || !obj->document || !SourceShownAsSheet(g_ViewSettings.sourceKind))
    return 0;
  PageModelDocument* doc = obj->document;
  for (PageRecord* rec : obj->page->records) {
    if (!rec) continue;
    int16_t link = LinkOf(rec);
    if (link == kNoLink || !Hit(obj, rec, x, y)) continue;
    if (link < 0 || uint32_t(link) >= DocStringRecordCount(doc) || !DocStringRecordAt(doc, uint32_t(link)))
      break;  // a link without its target ends the search
    int32_t count = 0;
    // The buffer keeps the text's zero byte; the length counts the text.
    char* text = UnicodeToCp949String(&DocStringRecordAt(doc, uint32_t(link))->text, &count);
    if (text) {
      if (obj->selectedText) MemFree(obj->selectedText);
      obj->selectedText = text;
      obj->selectedTextLength = count > 0 ? count - 1 : 0;
      obj->selectedLink = link;
    }
    return 1;
  }
  if (obj->selectedLink == kNoLink) return 0;
  ClearSelectedLink(obj);
  return 1;
}

int SetLinkMode(EngineObject* obj, uint8_t mode, uint8_t highlightStyle) {
  if (!obj || !obj->page) return 0;
  obj->linkMode = mode;
  obj->linkHighlightStyle = highlightStyle;
  return RedrawPageAndOverview(obj, 1);
}
