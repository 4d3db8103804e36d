#include "shell/app/resources.h"

#include <map>

#include "platform/menu/menu.h"

namespace {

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

}  // namespace

plat::Text LoadShellString(int32_t id) {
  auto it = Strings().find(id);
  return it == Strings().end() ? plat::Text() : plat::Text(it->second);
}

void RegisterShellResources() {
  const std::vector<Item> pageMenu = {{kCmdGoToPage, u"Go to page", {}},
                                      {kCmdNextPage, u"Next page", {}},
                                      {kCmdPrevPage, u"Prev. page", {}},
                                      {kCmdFirstPage, u"First page", {}},
                                      {kCmdLastPage, u"Last page", {}}};
  plat::RegisterMenuResource(
      kMenuDocument, {{kCmdFullScreen, u"Full screen", {}},
                      {0, u"Menu", {{kCmdSlideShow, u"Slide show", {}},
                                    {0, u"Page", pageMenu},
                                    {kCmdSearch, u"Search text", {}},
                                    {kCmdDelete, u"Delete", {}},
                                    {kCmdProperties, u"Properties", {}}}}});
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
  plat::RegisterMenuResource(kMenuDialogOkCancel, {{kCmdDialogOk, u"OK", {}}, {kCmdDialogCancel, u"Cancel", {}}});
  plat::RegisterMenuResource(kMenuOpening, {{kCmdCancelOpen, u"Cancel", {}}});
  plat::RegisterMenuResource(kMenuDialogOk, {{kCmdOk, u"OK", {}}});
  plat::RegisterMenuResource(kMenuFileOpen, {{kCmdDialogOk, u"OK", {}}, {kCmdDialogCancel, u"Exit", {}}});
}

const plat::AcceleratorTable& ShellAccelerators() {
  static const plat::AcceleratorTable table{{{'Q', true, kCmdQuit}}};
  return table;
}
