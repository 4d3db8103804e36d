/*
 * Holds the shell's texts, dialogs, menus and shortcut keys as tables in code.
 * RegisterShellResources hands the dialogs, file icons and menus to the platform under the ids
 * from resources.h, so it has to run before any of them is asked for by id. Strings and
 * accelerators need no registration: their tables are built on first use and stay unchanged for
 * the rest of the process.
 */
#include "shell/app/resources.h"

#include <map>

#include "platform/controls/dialog_button.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_text.h"
#include "platform/dialog/dialog.h"
#include "platform/menu/menu.h"
#include "shell/dialogs/file_icon_data.h"

namespace {

// The ids 310 to 315 have no named constants, so code that loads those labels must use the same
// bare numbers. Each id may appear once; a map keeps a single text per key.
const std::map<int32_t, const char16_t*>& Strings() {
  static const std::map<int32_t, const char16_t*> table = {
      {kStrTitle, u"Folio Viewer"},
      {kStrSearch, u"Search"},
      {kStrNoMatches, u"No matches found"},
      {kStrSearchFinished, u"Search finished"},
      {kStrUnableToShow, u"Unable to show document"},
      {kStrUnsupportedVersion, u"Unsupported file version"},
      {kStrOutOfMemory, u"Out of memory, Document ended."},
      {kStrEncrypted, u"Document encrypted"},
      {kStrUnsupportedType, u"Unsupported file type"},
      {310, u"Name:"},
      {311, u"Type:"},
      {312, u"Location:"},
      {313, u"Size:"},
      {314, u"Date:"},
      {315, u"Properties"},
      {kStrDeleteConfirm, u"Are you sure you want to delete?"},
      {kStrDeleteCaption, u"Confirm File Delete"},
      {kStrMemoryWarning, u"Out of memory,#Entire Document wouldn't be loaded"},
      {kStrSearchText, u"Search text"},
      {kStrPrevious, u"Previous"},
      {kStrNext, u"Next"},
      {kStrPause, u"Pause"},
      {kStrEnd, u"End"},
      {kStrSlideShow, u"Slide show"},
      {kStrEndSlideShow, u"End slide show"},
      {kStrGoToPage, u"Go to page"},
      {kStrPages, u"Pages"},
      {kStrTvOutViewer, u"TV-Out Viewer"},
      {kStrTvOutRefusal, u"TV-Out Viewer requires a connected TV-Out cable.\n"},
      {kStrPlay, u"Play"},
  };
  return table;
}

using Item = plat::MenuTemplateItem;

// A template's size in dialog units, as pixels on this screen.
plat::DialogTemplate Template(const char16_t* title, int32_t width, int32_t height,
                              std::vector<plat::DialogControl> controls) {
  // Only the outer size is converted here; the controls are passed on with the numbers written in
  // the template.
  plat::Rect r = plat::DialogUnitsToPixels(0, 0, width, height);
  return plat::DialogTemplate{title, 0, 0, r.Width(), r.Height(), std::move(controls)};
}

// A control row reads: class, text, id, style, then x, y, width and height. Labels that are never
// addressed have id 0.
void RegisterDialogs() {
  constexpr uint32_t kListStyle = 0x4c01;  // report view, owner-drawn fixed rows, no header
  plat::RegisterDialogResource(kDialogProperties, Template(u"Properties", 166, 207, {}));
  // The list leaves an even margin of 7: 7 + 172 = 179 of 186 across, 21 + 67 = 88 of 95 down.
  plat::RegisterDialogResource(
      kDialogFileOpen, Template(u"", 186, 95, {{plat::kListViewClass, u"", 1004, kListStyle, 7, 21, 172, 67}}));
  plat::RegisterDialogResource(
      kDialogSearch,
      Template(u"Search text", 141, 132,
               {{plat::kEditClass, u"", 1005, plat::kEditAutoHScroll, 5, 32, 120, 12},
                {plat::kDialogButtonClass, u"Match whole word only", 1006, plat::kButtonAutoCheckBox, 6, 49, 120, 10},
                {plat::kDialogButtonClass, u"Match case", 1007, plat::kButtonAutoCheckBox, 6, 62, 120, 10},
                {plat::kDialogButtonClass, u"Up", 1008, plat::kButtonAutoRadio, 6, 87, 55, 10},
                {plat::kDialogButtonClass, u"Down", 1009, plat::kButtonAutoRadio, 69, 87, 55, 10},
                {plat::kStaticClass, u"Find what: ", 0, 0, 6, 20, 120, 8},
                {plat::kStaticClass, u"Direction: ", 0, 0, 6, 76, 55, 8}}));
  // OK sends kCmdOk, while Cancel sends the bare number 2, which has no constant among the
  // commands; a handler has to test for that number.
  plat::RegisterDialogResource(
      kDialogGoToPage,
      Template(u"Go to page", 166, 207,
               {{plat::kEditClass, u"", 1011, plat::kEditNumber | plat::kEditAutoHScroll, 5, 26, 120, 12},
                {plat::kDialogButtonClass, u"OK", kCmdOk, plat::kButtonPush, 42, 45, 79, 11},
                {plat::kDialogButtonClass, u"Cancel", 2, plat::kButtonPush, 42, 62, 79, 11}}));
}

}  // namespace

plat::Text LoadShellString(int32_t id) {
  // Uses find because the table is const and an unknown id must not add an entry.
  auto it = Strings().find(id);
  return it == Strings().end() ? plat::Text() : plat::Text(it->second);
}

void RegisterShellResources() {
  RegisterDialogs();
  RegisterFileIcons();
  // These are the commands GreyPageItems greys. The tap-and-hold menu lists the same five, so a
  // page command added to one place needs adding to the others.
  const std::vector<Item> pageMenu = {{kCmdGoToPage, u"Go to page", {}},
                                      {kCmdNextPage, u"Next page", {}},
                                      {kCmdPrevPage, u"Prev. page", {}},
                                      {kCmdFirstPage, u"First page", {}},
                                      {kCmdLastPage, u"Last page", {}}};
  // An item with id 0 and children opens a submenu and sends no command itself.
  plat::RegisterMenuResource(
      kMenuDocument, {{kCmdFullScreen, u"Full screen", {}},
                      {0, u"Menu", {{kCmdSlideShow, u"Slide show", {}},
                                    {0, u"Page", pageMenu},
                                    {kCmdSearch, u"Search text", {}},
                                    {kCmdDelete, u"Delete", {}},
                                    {kCmdProperties, u"Properties", {}}}}});
  // The entries with neither text nor children separate the zoom, page and search groups.
  plat::RegisterMenuResource(kMenuTapAndHold, {{0, u"Tap & Hold",
                                                {{kCmdFitWidth, u"Fit to width", {}},
                                                 {kCmdFitPage, u"Fit to page", {}},
                                                 {0, nullptr, {}},
                                                 {kCmdGoToPage, u"Go to page", {}},
                                                 {kCmdNextPage, u"Next page", {}},
                                                 {kCmdPrevPage, u"Prev. page", {}},
                                                 {kCmdFirstPage, u"First page", {}},
                                                 {kCmdLastPage, u"Last page", {}},
                                                 {0, nullptr, {}},
                                                 {kCmdSearch, u"Search text", {}}}}});
  // OK here sends kCmdDialogOk, but in kMenuDialogOk it sends kCmdOk. The labels match and the
  // commands do not, so swapping the menus changes what a dialog receives.
  plat::RegisterMenuResource(kMenuDialogOkCancel, {{kCmdDialogOk, u"OK", {}}, {kCmdDialogCancel, u"Cancel", {}}});
  plat::RegisterMenuResource(kMenuOpening, {{kCmdCancelOpen, u"Cancel", {}}});
  plat::RegisterMenuResource(kMenuDialogOk, {{kCmdOk, u"OK", {}}});
  // "Exit" is only another label for kCmdDialogCancel; the file-open dialog gives that command its
  // meaning.
  plat::RegisterMenuResource(kMenuFileOpen, {{kCmdDialogOk, u"OK", {}}, {kCmdDialogCancel, u"Exit", {}}});
}

// The table is static, so the returned reference stays valid after the call.
const plat::AcceleratorTable& ShellAccelerators() {
  static const plat::AcceleratorTable table{{{'Q', true, kCmdQuit}}};
  return table;
}
