#pragma once
// The list view of dialogs in its report form with owner-drawn fixed rows:
// one column, rows of a text and an image index, one selected row. The
// parent draws every row (kMsgDrawItem with the row in itemId) and hears of
// taps, double taps and Enter through kMsgNotify.
#include <cstdint>

#include "platform/gdi/image_list.h"
#include "platform/types.h"

namespace plat {

inline const Text kListViewClass = u"SysListView32";
void RegisterListViewClass();

void ListViewSetImageList(WindowId list, ImageListHandle images);
ImageListHandle ListViewImageList(WindowId list);
// The one column: its title (not shown: the list has no header) and width.
void ListViewInsertColumn(WindowId list, const Text& title, int32_t width);
bool ListViewHasColumn(WindowId list);
void ListViewSetColumnWidth(WindowId list, int32_t width);
int32_t ListViewColumnWidth(WindowId list);

void ListViewDeleteAllItems(WindowId list);
// Inserts before index (at the end when index is past it); the row's index.
int32_t ListViewInsertItem(WindowId list, int32_t index, const Text& text, int32_t image);
int32_t ListViewItemCount(WindowId list);
Text ListViewItemText(WindowId list, int32_t index);
int32_t ListViewItemImage(WindowId list, int32_t index);

// Rows that fit the client area whole.
int32_t ListViewCountPerPage(WindowId list);
int32_t ListViewRowHeight(WindowId list);
// The first row shown.
int32_t ListViewTopIndex(WindowId list);

// Selects and focuses the row (the selection mark); -1 selects none.
void ListViewSelect(WindowId list, int32_t index);
int32_t ListViewSelectionMark(WindowId list);
void ListViewEnsureVisible(WindowId list, int32_t index);

enum class ItemPart { kBounds, kIcon, kLabel };
// In client coordinates (rows above the top have negative tops); empty for
// a row the list lacks.
Rect ListViewItemRect(WindowId list, int32_t index, ItemPart part);
// The scroll bar's width, kept free at the right while rows are hidden.
int32_t ListViewScrollBarWidth();

}  // namespace plat
