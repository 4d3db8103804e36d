#include "engine/view/line_player.h"

#include <algorithm>
#include <new>

#include "engine/view/view_controller.h"
#include "engine/view/view_operations.h"
#include "graphics/bitmap/bitmap_holder.h"
#include "graphics/bitmap/dib_blit.h"
#include "graphics/bitmap/dib_image.h"
#include "graphics/bitmap/pixel.h"
#include "graphics/canvas/canvas.h"
#include "pagemodel/document/document.h"
#include "pagemodel/records/grid_record.h"
#include "pagemodel/records/text_block.h"
#include "pagemodel/records/text_line.h"
#include "runtime/base/numbers.h"
#include "runtime/memory/heap.h"
#include "runtime/state/screen.h"
#include "runtime/text/string_format.h"
#include "engine/view/sheet_bridge.h"

namespace {

// Drops a reference; the handle is empty afterwards.
void DropText(EngineString* s) {
  if (s->header) StrReleaseHandle(s);
  s->header = nullptr;
}

constexpr uint16_t kPlayViewFlags = kViewPageLayout | kViewPlayMode;
constexpr int32_t kBarTail = 32;       // the bar runs on past the screen
constexpr uint16_t kFontScale = 1000;  // per mille
constexpr int32_t kMarkSize = 5;
constexpr int32_t kLevelBase = 6;
constexpr uint32_t kBarBlack = 0x000000;

// The bar's place within the current character between ticks (-1: at the
// character's start).
int32_t g_TickerPosition = -1;

TextViewBlock* Block(EngineObject* obj) { return obj ? obj->textView : nullptr; }
int32_t LastLine(const TextViewBlock* b) { return int32_t(b->lines.Count()) - 1; }

void ClearLines(TextViewBlock* b) {
  for (PlayerLine& l : b->lines) {
    DropText(&l.text);
    if (l.ownsSource) delete l.source;
  }
  b->lines.Clear();
}

void FreeTickerBitmap(TickerRecord* t) {
  if (t->bitmap) MemFree(t->bitmap);
  t->bitmap = nullptr;
}

void TickerBoxInit(TextViewBlock* b) {
  if (!b->ticker) {
    void* block = MemAlloc(sizeof(TickerRecord));
    if (!block) return;
    b->ticker = new (block) TickerRecord{};
  }
  TickerRecord* t = b->ticker;
  FreeTickerBitmap(t);
  DropText(&t->text);
  *t = TickerRecord{};  // no text and no bitmap; the extents are laid out per line
  t->box.left = 0;
  t->box.top = ScreenHeight() + 1 - b->barHeight;
  g_TickerPosition = -1;
}

void FreeBlock(EngineObject* obj) {
  TextViewBlock* b = obj->textView;
  if (!b) return;
  ClearLines(b);
  if (b->ticker) {
    FreeTickerBitmap(b->ticker);
    DropText(&b->ticker->text);
    MemFree(b->ticker);
  }
  delete b;
  obj->textView = nullptr;
}

void RestoreSavedView(EngineObject* obj, const TextViewBlock* b) {
  obj->viewFlags = b->savedViewFlags;
  obj->zoom = b->savedZoom;
  obj->rotation = b->savedRotation;
  obj->gridRow = b->savedGridRow;
  obj->gridCol = b->savedGridCol;
  obj->scrollX = b->savedScrollX;
  obj->scrollY = b->savedScrollY;
}

// The page fitted to the whole screen while the mode is on.
void FitWholePage(EngineObject* obj) {
  ComputePageSize(obj);
  int32_t pw = std::max(obj->pageWidth100, 1), ph = std::max(obj->pageHeight100, 1);
  int32_t z = std::min(ScreenWidth() * 100 / pw, ScreenHeight() * 100 / ph);
  obj->zoom = static_cast<int16_t>(std::max(z, 1));
}

// The current page again (reloaded when a text layout was or is on), drawn.
void ReloadCurrentPage(EngineObject* obj, uint16_t layoutFlags) {
  if (layoutFlags & kViewTextLayout) LoadPage(obj, obj->currentPage);
  if (obj->viewFlags & kViewPlayMode) FitWholePage(obj);
  DrawCurrentPage(obj, 0);
}

// The units of a text record, trimmed of spaces at both ends and cut to
// what the bar can hold.
void RecordUnits(PageRecord* rec, PmArray<uint16_t>* out) {
  out->Clear();
  auto add = [&](const PmArray<uint16_t>& chars) {
    for (uint16_t c : chars) {
      if (out->Count() >= kMaxPlayerLineChars) return;
      out->Append(c);
    }
  };
  if (rec->Tag() == kTagTextBlock) {
    for (TextRun* run : static_cast<TextBlockRecord*>(rec)->runs)
      if (run) add(run->chars);
  } else {
    for (TextLineItem* item : static_cast<TextLineRecord*>(rec)->items)
      if (item) add(item->chars);
  }
}

bool MakeLineText(const uint16_t* units, uint32_t n, EngineString* text) {
  uint32_t first = 0;
  while (first < n && IsStrTrimSpace(units[first])) ++first;
  while (n > first && IsStrTrimSpace(units[n - 1])) --n;
  if (n <= first) return false;
  StrFromUnits(text, units + first, std::min<uint32_t>(n - first, kMaxPlayerLineChars));
  return true;
}

bool AddLine(TextViewBlock* b, EngineString text, PageRecord* source, bool owns) {
  if (b->lines.Count() >= kMaxPlayerLines || !b->lines.Append(PlayerLine{text, source, uint8_t(owns ? 1 : 0)})) {
    DropText(&text);
    if (owns) delete source;
    return false;
  }
  return true;
}

int32_t Pixels(const EngineObject* obj, int32_t twips) { return TwipsToScreen(twips, obj->dpiY, obj->zoom); }

// The tapped pixel lies in the record's line band across the view: the
// sheet view's hit test (a text block's band is its first run's line above
// its baseline, a text line's its own height).
bool RecordAtTap(EngineObject* obj, PageRecord* rec, int32_t x, int32_t y) {
  SheetViewState s;
  SheetStateFrom(obj, &s, false);
  return SheetViewRecordHit(&s, rec, rec->Tag(), x, y, x, y) == 1;
}

int32_t RowHeight(EngineObject* obj, GridRecord* grid, uint32_t row) {
  if (RowColInfo* info = EngineSheetRowInfo(obj, row)) return int32_t(info->size);
  if (RowColInfo* info = GridFindRowCol(grid, row, kRowColRow)) return int32_t(info->size);
  return grid->defaultRowHeight;
}

int32_t ColumnWidth(EngineObject* obj, GridRecord* grid, uint32_t column) {
  if (RowColInfo* info = EngineSheetColumnInfo(obj, column)) return int32_t(info->size);
  if (RowColInfo* info = GridFindRowCol(grid, column, kRowColColumn)) return int32_t(info->size);
  return grid->defaultColumnWidth;
}

// The canvas of the bar bitmap, at the bar's font.
void SelectBarFont(Canvas* c, int16_t size) {
  c->SelectFont(size, 0, 0, 0, 0, 0);
  c->SetFontSize(size, kFontScale);
}

void FillRow(DibImage* dib, int32_t y, uint32_t colour) {
  if (y < 0 || y >= dib->biHeight) return;
  auto* row = reinterpret_cast<uint16_t*>(DibBits(dib) + int64_t(y) * DibRowStride(dib));
  std::fill(row, row + dib->biWidth, PixelFromPacked(colour));
}

void RenderTickerBar(TextViewBlock* b, int16_t fontSize) {
  TickerRecord* t = b->ticker;
  DibFill(t->bitmap, kBarBlack, 255);
  Canvas c;
  BitmapHolder h{t->bitmap};
  c.SelectDib(&h);
  SelectBarFont(&c, fontSize);
  uint32_t previous = c.SetTextColorRgb(255, 255, 0);
  c.DrawTextSimple(&t->text, t->textRect.left + b->barHeight, b->barHeight / 2 - fontSize / 2, 0);
  c.SetTextColor(previous);
  FillRow(t->bitmap, 1, 0xFFFFFF);
  FillRow(t->bitmap, t->textRect.bottom - 1, 0xFFFFFF);
}

bool TickerLayoutLine(EngineObject* obj) {
  TextViewBlock* b = Block(obj);
  if (!b || !b->ticker || b->lines.Empty() || b->currentLine < 0 || b->currentLine > LastLine(b)) return false;
  TickerRecord* t = b->ticker;
  DropText(&t->text);
  StrAddRef(&t->text, &b->lines[uint32_t(b->currentLine)].text);
  int32_t length = StrLength(&t->text);
  Canvas c;
  SelectBarFont(&c, obj->tickerFontSize);
  int32_t w = std::clamp(c.GetTextWidth(&t->text), 0, kMaxBarTextWidth);
  t->charWidth = static_cast<int16_t>(length > 0 ? w / length : 0);
  int32_t sw = ScreenWidth(), sh = ScreenHeight();
  t->box = EngineRect{0, sh + 1 - b->barHeight, w + sw + kBarTail - 1, sh + 1};
  t->textRect = EngineRect{0, 0, w, b->barHeight};
  FreeTickerBitmap(t);
  t->bitmap = DibCreate(w + sw + kBarTail, b->barHeight + 1, 16);
  if (!t->bitmap) return false;  // the bar stays hidden
  RenderTickerBar(b, obj->tickerFontSize);
  return true;
}

bool TickerStartLine(EngineObject* obj) {
  if (!TickerLayoutLine(obj)) return false;
  TickerRecord* t = obj->textView->ticker;
  t->charsLeft = static_cast<int16_t>(StrLength(&t->text) + 1);
  t->pixelOffset = 0;
  g_TickerPosition = -1;
  return true;
}

// The tap of a plain collection: none.
bool PlainTap(int32_t x, int32_t y) { return x == 0 && y == ScreenHeight(); }

}  // namespace

int TextViewCollectLines(EngineObject* obj, int32_t x, int32_t y, int countOnly) {
  TextViewBlock* b = Block(obj);
  if (!b || !obj->page) return 0;
  bool tap = !PlainTap(x, y);
  bool found = false, rebuilt = false;
  int32_t counted = 0;
  auto startHere = [&] {
    // The tapped record's own line starts; past the last line, the last.
    found = true;
    if (countOnly && counted <= LastLine(b)) b->currentLine = int16_t(counted);
  };
  PmArray<uint16_t> units;
  for (PageRecord* rec : obj->page->records) {
    if (!rec) continue;
    uint8_t tag = rec->Tag();
    if (tag == kTagTextBlock || tag == kTagTextLine) {
      if (tap && !found && RecordAtTap(obj, rec, x, y)) startHere();
      if (!countOnly && !rebuilt) {
        b->currentLine = 0;
        ClearLines(b);
        rebuilt = true;
      }
      RecordUnits(rec, &units);
      EngineString text{};
      if (!MakeLineText(units.Data(), units.Count(), &text)) continue;
      ++counted;
      if (countOnly)
        DropText(&text);
      else
        AddLine(b, text, rec, false);
    } else if (tag == kTagGrid) {
      auto* grid = static_cast<GridRecord*>(rec);
      if (!countOnly && !rebuilt) {
        b->currentLine = 0;
        ClearLines(b);
        rebuilt = true;
      }
      int32_t tapY = ScreenToDocUnits(y, obj->dpiY, obj->zoom);
      int64_t top = 0;
      for (uint32_t r = 0; r < grid->rows.Count(); ++r) {
        int32_t height = RowHeight(obj, grid, r);
        if (tap && !found && top + height > tapY) startHere();
        GridRow* row = grid->rows[r];
        int64_t left = 0;
        for (uint32_t col = 0; row && col < row->cells.Count(); ++col) {
          CellRecord* cell = row->cells[col];
          int32_t width = ColumnWidth(obj, grid, col);
          EngineString text{};
          if (cell && cell->text.header && MakeLineText(StrData(&cell->text), uint32_t(StrLength(&cell->text)), &text)) {
            ++counted;
            if (countOnly) {
              DropText(&text);
            } else if (TextBlockRecord* source = TextBlockInit()) {
              source->x = int32_t(std::min<int64_t>(left, INT32_MAX));
              source->y = int32_t(std::min<int64_t>(top, INT32_MAX));
              AddLine(b, text, source, true);
            } else {
              DropText(&text);
            }
          }
          left += width;
        }
        top += height;
      }
    }
  }
  return rebuilt || found ? 1 : 0;
}

int TextViewEnter(EngineObject* obj) {
  if (!obj || obj->docClass == kDocClassPicture || InPlayMode(obj)) return 0;
  if (!obj->textView) {
    obj->textView = new TextViewBlock;
    if (!obj->textView) return 0;
  }
  TextViewBlock* b = obj->textView;
  b->playState = kPlayIdle;
  b->currentLine = 0;
  b->barHeight = static_cast<int16_t>(2 * obj->tickerFontSize);
  b->savedViewFlags = obj->viewFlags;
  b->savedZoom = obj->zoom;
  b->savedRotation = static_cast<int16_t>(obj->rotation);
  b->savedGridRow = static_cast<int16_t>(obj->gridRow);
  b->savedGridCol = static_cast<int16_t>(obj->gridCol);
  b->savedScrollX = obj->scrollX;
  b->savedScrollY = obj->scrollY;
  if (IsGridView(obj)) obj->gridRow = obj->gridCol = 0;
  obj->zoom = static_cast<int16_t>(FitZoom(obj, 0));
  obj->viewFlags = kPlayViewFlags;
  obj->scrollX = obj->scrollY = 0;
  obj->rotation = 0;
  TickerBoxInit(b);
  ReloadCurrentPage(obj, b->savedViewFlags);
  b->playState = kPlayIdle;
  b->currentLine = 0;
  ClearLines(b);
  b->tickerX = b->tickerY = -1;
  return 1;
}

int TextViewPlayPause(EngineObject* obj) {
  TextViewBlock* b = Block(obj);
  if (!b) return 0;
  switch (b->playState) {
    case kPlayIdle: {
      int32_t y = IsGridView(obj) ? PageHeightAtZoom(obj, obj->zoom) : ScreenHeight();
      TextViewCollectLines(obj, 0, y, 0);
      TickerStartLine(obj);
      b->playState = kPlayPlaying;
      break;
    }
    case kPlayPaused: b->playState = kPlayPlaying; break;
    case kPlayPlaying: b->playState = kPlayPaused; break;
    case kPlayFinished:
      TickerStartLine(obj);
      b->playState = kPlayPlaying;
      break;
    default: break;
  }
  return b->playState == kPlayPlaying ? 1 : 0;
}

int TextViewExit(EngineObject* obj) {
  if (!InPlayMode(obj)) return 0;
  uint16_t layout = obj->viewFlags;
  RestoreSavedView(obj, obj->textView);
  FreeBlock(obj);
  PanBy(obj, 0, 0);
  ReloadCurrentPage(obj, uint16_t(layout | obj->viewFlags));
  return 1;
}

void TickerFontLarger(EngineObject* obj) {
  obj->tickerFontSize = std::min<int16_t>(int16_t(obj->tickerFontSize + kTickerFontStep), kTickerFontLargest);
  if (TextViewBlock* b = Block(obj)) {
    b->barHeight = static_cast<int16_t>(2 * obj->tickerFontSize);
    TickerLayoutLine(obj);
  }
}

void TickerFontSmaller(EngineObject* obj) {
  obj->tickerFontSize = std::max<int16_t>(int16_t(obj->tickerFontSize - kTickerFontStep), kTickerFontSmallest);
  if (TextViewBlock* b = Block(obj)) {
    b->barHeight = static_cast<int16_t>(2 * obj->tickerFontSize);
    TickerLayoutLine(obj);
  }
}

void TickerFaster(EngineObject* obj) {
  obj->tickerLevel = std::max<int16_t>(int16_t(obj->tickerLevel - 1), kTickerLevelFastest);
}

void TickerSlower(EngineObject* obj) {
  obj->tickerLevel = std::min<int16_t>(int16_t(obj->tickerLevel + 1), kTickerLevelSlowest);
}

int TextViewSkipLines(EngineObject* obj, int32_t delta) {
  TextViewBlock* b = Block(obj);
  if (!b || b->playState == kPlayIdle) return 0;
  int32_t last = LastLine(b);
  if ((b->currentLine == 0 && delta <= 0) || (b->currentLine == last && delta >= 0)) return 0;
  int32_t target = std::clamp<int32_t>(b->currentLine + delta, 0, std::max(last, 0));
  if (target == b->currentLine) return 2;
  TextViewPlayPause(obj);
  b->currentLine = static_cast<int16_t>(target);
  TickerStartLine(obj);
  TextViewPlayPause(obj);
  return 1;
}

int TextViewStartAt(EngineObject* obj, int32_t x, int32_t y) {
  TextViewBlock* b = Block(obj);
  if (!b || !obj->pageBitmap.dib) return 0;
  // Lines are picked among the collected ones: collect them first if none.
  if (b->lines.Empty()) TextViewCollectLines(obj, 0, ScreenHeight(), 0);
  x -= (ScreenWidth() - obj->pageBitmap.dib->biWidth) / 2;
  y -= (ScreenHeight() - obj->pageBitmap.dib->biHeight) / 2;
  if (!TextViewCollectLines(obj, x, y, 1)) return 0;
  TickerStartLine(obj);
  b->playState = kPlayPaused;
  return 1;
}

int TickerTick(EngineObject* obj) {
  TextViewBlock* b = Block(obj);
  if (!b) return -1;
  b->tickerActive = 0;
  if (b->playState != kPlayPlaying || b->currentLine > LastLine(b) || !b->ticker) return -1;
  b->tickerX = b->tickerY = -1;
  TickerRecord* t = b->ticker;
  if (t->charsLeft > 0) {
    b->tickerActive = 1;
    int32_t p = g_TickerPosition == -1 ? t->pixelOffset : g_TickerPosition;
    b->tickerX = static_cast<int16_t>(-p);
    b->tickerY = static_cast<int16_t>(t->box.bottom - b->barHeight);
    int32_t next = p - obj->tickerLevel + kLevelBase;
    if (next < t->pixelOffset + t->charWidth) {
      g_TickerPosition = next;
      return 1;
    }
    g_TickerPosition = -1;
    t->pixelOffset = static_cast<int16_t>(t->pixelOffset + t->charWidth);
    --t->charsLeft;
    return 1;
  }
  if (b->currentLine + 1 <= LastLine(b)) {
    ++b->currentLine;
    TickerStartLine(obj);
    return 2;
  }
  b->playState = kPlayFinished;
  b->currentLine = 0;
  return -1;
}

void DrawTickerBar(EngineObject* obj, DibImage* screen) {
  TextViewBlock* b = Block(obj);
  if (!InPlayMode(obj) || !b || !b->ticker || !b->ticker->bitmap || b->tickerX == -1 || b->tickerY == -1) return;
  const DibImage* bar = b->ticker->bitmap;
  DibBlit(screen, b->tickerX, screen->biHeight - bar->biHeight, bar, 0, 0, bar->biWidth, bar->biHeight, kNoColourKey);
}

void DrawTickerSourceMark(EngineObject* obj, DibImage* screen) {
  TextViewBlock* b = Block(obj);
  if (!b || (b->playState != kPlayPaused && b->playState != kPlayPlaying)) return;
  if (b->currentLine < 0 || b->currentLine > LastLine(b)) return;
  PageRecord* rec = b->lines[uint32_t(b->currentLine)].source;
  if (!rec) return;
  int32_t x = TwipsToScreen(rec->x, obj->dpiX, obj->zoom);
  int32_t y = TwipsToScreenEx(rec->y, obj->dpiY, 0, obj->zoom);
  if (!IsGridView(obj) && obj->pageBitmap.dib) {
    x += (screen->biWidth - obj->pageBitmap.dib->biWidth) / 2;
    y += (screen->biHeight - obj->pageBitmap.dib->biHeight) / 2;
  }
  if (rec->Tag() == kTagTextBlock && obj->document) {
    auto* block = static_cast<TextBlockRecord*>(rec);
    TextRun* run = block->runs.Empty() ? nullptr : block->runs[0];
    if (run && run->styleIndex < DocTextStyleCount(obj->document))
      y -= Pixels(obj, DocTextStyleAt(obj->document, run->styleIndex)->size);
  }
  // A filled disc in the box from (x, y) to 5 pixels right and down.
  const uint16_t red = PixelFromBytes(255, 0, 0);
  const double r = kMarkSize / 2.0;
  for (int32_t dy = 0; dy < kMarkSize; ++dy)
    for (int32_t dx = 0; dx < kMarkSize; ++dx) {
      double ex = dx + 0.5 - r, ey = dy + 0.5 - r;
      int32_t px = x + dx, py = y + dy;
      if (ex * ex + ey * ey > r * r || px < 0 || py < 0 || px >= screen->biWidth || py >= screen->biHeight) continue;
      reinterpret_cast<uint16_t*>(DibBits(screen) + int64_t(py) * DibRowStride(screen))[px] = red;
    }
}

void TextViewReset(EngineObject* obj) {
  TextViewBlock* b = Block(obj);
  if (!b) return;
  b->playState = kPlayIdle;
  b->currentLine = 0;
  ClearLines(b);
  b->tickerX = b->tickerY = -1;
  b->tickerActive = 0;
}

void LinePlayerPageChanged(EngineObject* obj) {
  FitWholePage(obj);
  TextViewReset(obj);
}

int PlayModeTick(EngineObject* obj) { return InPlayMode(obj) ? TickerTick(obj) : -1; }

int32_t PlayState(EngineObject* obj) {
  TextViewBlock* b = Block(obj);
  return b ? b->playState : 0;
}

// Leaving with the document (its close, a print): the view as it was,
// without a redraw.
void PlayModeLeave(EngineObject* obj) {
  TextViewBlock* b = Block(obj);
  if (!b) return;
  if (obj->viewFlags & kViewPlayMode) RestoreSavedView(obj, b);
  FreeBlock(obj);
}
