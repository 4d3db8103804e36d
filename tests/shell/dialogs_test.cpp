// The dialogs in the test's own process, driven like a user: keys, typed
// text and taps go through the window system while the dialog's modal loop
// runs, one step each time it waits for input; when the steps run out the
// dialog gets its cancel command.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/dialog_button.h"
#include "platform/controls/list_view.h"
#include "platform/gdi/font.h"
#include "platform/system/metrics.h"
#include "platform/window/modal.h"
#include "platform/window/window.h"
#include "platform/window/window_driver.h"
#include "shell/app/resources.h"
#include "shell/dialogs/file_dialog.h"
#include "shell/dialogs/go_to_page_dialog.h"
#include "shell/dialogs/properties_dialog.h"
#include "shell/dialogs/search_dialog.h"
#include "shell/dialogs/shell_dialogs.h"
#include "shell/ui_font_file.h"

namespace {

using Step = std::function<void()>;

// Holds each line the log sink of SetUp receives. It lives at file scope, so the sink needs no
// capture, and it is emptied before each test.
std::vector<std::string> g_Log;

// A test builds its files under root_, hands the steps to Drive and only then calls DoModal, which
// runs them from inside its modal loop. Steps often capture locals of the test by reference, so
// those locals must outlive the DoModal call.
class DialogDrive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/pldialogs-XXXXXX";
    // mkdtemp writes the chosen letters over the X's in place, so the template has to be a
    // writable array and not a pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    InstallUiFontFinder();
    plat::SetUiFontFile(FindUiFontFile());
  }
  static void TearDownTestSuite() { std::system(("rm -rf '" + root_ + "'").c_str()); }

  void SetUp() override {
    plat::ResetWindowSystem();
    plat::ClearAnswers();
    plat::SetScreenSize(plat::kDefaultScreenWidth, plat::kDefaultScreenHeight);
    plat::UseVirtualClock(true);
    // Other suites of this program register templates of their own.
    RegisterShellResources();
    // Emptied before the sink goes in, so the log starts with what the test itself causes.
    g_Log.clear();
    plat::SetLogSink([](const std::string& l) { g_Log.push_back(l); });
    plat::RegisterWindowClass({u"parent", plat::DefaultWindowProc, plat::Rgb(255, 255, 255), 0});
    // The frame's place: the work area above the menu bar.
    const int32_t top = plat::WorkAreaTop(), bar = plat::GetSystemMetric(plat::kMetricMenuBarHeight);
    // 480 and 640 are written out, and the pixel checks in the tests count on a parent 480 wide
    // that starts at the top of the work area.
    parent_ = plat::CreateWindowOf(u"parent", u"p", plat::kStyleVisible, 0, top, 480, 640 - top - bar, plat::kNoWindow,
                                   0, nullptr);
  }
  void TearDown() override {
    // The sink is removed first, so nothing logged during the reset lands in g_Log.
    plat::SetLogSink(nullptr);
    plat::ResetWindowSystem();
  }

  // The steps run one per wait of the modal loop.
  void Drive(std::vector<Step> steps) {
    // Drive returns before the loop asks for input, so the steps and the index live on the heap,
    // owned by the callable. Copies of the callable share one index, and the index moves on before
    // its step runs.
    auto queue = std::make_shared<std::vector<Step>>(std::move(steps));
    auto next = std::make_shared<size_t>(0);
    plat::SetWaitSource([queue, next](uint64_t) {
      // Past the last step the dialog is cancelled, as a user would.
      if (*next >= queue->size()) {
        // Every wait past the end posts the cancel again, to whichever window is in the foreground
        // then. With an empty list of steps the first wait already cancels.
        plat::PostMessage(plat::GetForegroundWindow(), plat::kMsgCommand, uintptr_t(plat::kAnswerCancel), 0);
        return true;
      }
      (*queue)[(*next)++]();
      return true;
    });
  }

  // Returns the path with a closing slash, so callers can append a file name directly. Because of
  // -p a second call for the same folder does no harm, and the quotes keep a name with a space in
  // one piece.
  static std::string Folder(const std::string& name) {
    std::string p = root_ + "/" + name;
    std::system(("mkdir -p '" + p + "'").c_str());
    return p + "/";
  }
  // Creates the file or cuts an old one down to the given number of bytes. The temporary stream is
  // closed at the end of the statement, so the size on disk is right when this returns. It makes
  // no folders: call Folder first.
  static void Touch(const std::string& path, size_t bytes = 1) {
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
  }
  // Matches a whole log line, not a part of one.
  static bool Logged(const std::string& line) {
    for (const std::string& l : g_Log)
      if (l == line) return true;
    return false;
  }
  // Streamed into assertions, where it is evaluated only if the assertion fails, so it shows the
  // log as it stands after the dialog closed.
  static std::string Dump() {
    std::string s;
    for (const std::string& l : g_Log) s += l + "\n";
    return s;
  }

  // Static because gtest builds a new fixture object for each test, while the folder is made once
  // for the suite.
  static std::string root_;
  plat::WindowId parent_ = plat::kNoWindow;
};
std::string DialogDrive::root_;

// Press and release happen within one step, so the dialog's loop sees both after a single wait.
Step Key(int32_t key) {
  return [key] {
    plat::InjectKey(true, key, false);
    plat::InjectKey(false, key, false);
  };
}
// Sends the whole text in one step, one character message per UTF-16 unit. A character outside the
// basic plane would arrive as two.
Step Type(const std::string& text) {
  return [text] {
    for (char16_t c : plat::TextFromUtf8(text)) plat::InjectChar(c);
  };
}
// A tap at the middle of a control, on the screen.
Step TapControl(std::function<plat::WindowId()> control) {
  // The control is passed as a lookup, not as an id, because the steps are built before the dialog
  // exists. The lookup runs when the step does.
  return [control] {
    plat::Rect r = plat::GetWindowRect(control());
    int32_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    plat::InjectPointer(plat::kMsgLButtonDown, x, y);
    plat::InjectPointer(plat::kMsgLButtonUp, x, y);
  };
}
// The command is posted, so the dialog handles it after the step has returned to the loop. The
// dialog is looked up late, as in TapControl.
Step Command(std::function<plat::WindowId()> dialog, int32_t id) {
  return [dialog, id] { plat::PostMessage(dialog(), plat::kMsgCommand, uintptr_t(id), 0); };
}
plat::WindowId ForegroundDialog() { return plat::GetForegroundWindow(); }
// 1004 is the control id of the list in the file dialog.
plat::WindowId ListOf() { return plat::GetControl(plat::GetForegroundWindow(), 1004); }

std::vector<std::string> Names(const FileDialogList& l) {
  std::vector<std::string> out;
  for (const FileEntry& e : l.Rows()) out.push_back(e.name);
  return out;
}

// ---- file-open dialog ----

TEST_F(DialogDrive, ListsParentFoldersThenDocumentsOfExactlyASupportedExtension) {
  // The names probe the extension match: f.do and g.P are only beginnings of supported extensions,
  // i.pdfx runs past one, and j.XLS.bak has one that is not last. A file called just .PDF does
  // count.
  std::string f = Folder("listing");
  for (const char* n : {"b.pdf", "A.DOC", "c.txt", "d.krx", "e.jpg", "f.do", "g.P", "name.", "noext", "h.Docx",
                        "Zeta.xlsx", "alpha.PPT", ".PDF", "i.pdfx", "j.XLS.bak"})
    Touch(f + n);
  Folder("listing/Sub");
  Folder("listing/another");
  Folder("listing/zz.pdf");  // a folder, whatever its name
  // Links count as what they lead to; one to nothing is a file by its name.
  ASSERT_EQ(symlink((f + "Sub").c_str(), (f + "linked").c_str()), 0);
  ASSERT_EQ(symlink((f + "b.pdf").c_str(), (f + "c.PDF").c_str()), 0);
  ASSERT_EQ(symlink((f + "nothing").c_str(), (f + "dead.doc").c_str()), 0);
  FileDialogList list(SupportedExtensionText(BuildFileTypeHandlerTable()));
  list.List(f);
  // The parent row comes first, then folders, then files, each group sorted without regard to
  // case, so Sub follows linked and Zeta.xlsx comes last.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"..", "another", "linked", "Sub", "zz.pdf", ".PDF", "A.DOC",
                                                   "alpha.PPT", "b.pdf", "c.PDF", "dead.doc", "h.Docx", "Zeta.xlsx"}));
  std::vector<int32_t> icons;
  for (const FileEntry& e : list.Rows()) icons.push_back(e.icon);
  // Same order as the names above. The five folder icons include the parent row and the link to
  // Sub, and c.PDF gets its icon from its own name.
  EXPECT_EQ(icons, (std::vector<int32_t>{kIconFolder, kIconFolder, kIconFolder, kIconFolder, kIconFolder, kIconPdf,
                                         kIconWord, kIconPresentation, kIconPdf, kIconPdf, kIconWord, kIconWord,
                                         kIconWorkbook}));
  EXPECT_EQ(list.Rows()[0].kind, kParentRow);
  EXPECT_EQ(list.Rows()[2].kind, kFolderRow);
  EXPECT_EQ(list.Rows()[6].kind, kFileRow);
  EXPECT_EQ(list.Rows()[6].extension, ".DOC");
}

TEST_F(DialogDrive, TopFolderHasNoParentRowAndAnUnreadableFolderShowsOnlyIt) {
  FileDialogList list(SupportedExtensionText(BuildFileTypeHandlerTable()));
  list.List("/");
  ASSERT_FALSE(list.Rows().empty());
  for (const FileEntry& e : list.Rows()) EXPECT_NE(e.kind, kParentRow) << e.name;
  // The first path does not exist and the second goes through a plain file. Folder runs while the
  // list is being built, so plainfile/ is there when the body creates x.pdf in it.
  for (const std::string& unreadable : {root_ + "/missing/", Folder("plainfile") + "x.pdf/"}) {
    Touch(root_ + "/plainfile/x.pdf");
    list.List(unreadable);
    EXPECT_EQ(Names(list), (std::vector<std::string>{".."})) << unreadable;
  }
  // An empty folder gives the same single row as one that cannot be read.
  list.List(Folder("empty"));
  EXPECT_EQ(Names(list), (std::vector<std::string>{".."}));
}

TEST_F(DialogDrive, SupportedExtensionsAndParentFolders) {
  const std::string text = SupportedExtensionText(BuildFileTypeHandlerTable());
  // The extensions are run together without separators, and the seven appear twice. A plain
  // substring search would therefore accept .DO or .PDF.DOC, which the cases below rule out.
  EXPECT_EQ(text, ".DOC.PDF.PPT.XLS.DOCX.XLSX.PPTX.DOC.PDF.PPT.XLS.DOCX.XLSX.PPTX");
  struct Case {
    const char* ext;
    bool listed;
  };
  // The comparison minds case: .doc is refused here, though the listing test shows b.pdf, so the
  // list must bring an extension to upper case before it asks.
  for (const Case& c : {Case{".DOC", true}, Case{".PPTX", true}, Case{".DO", false}, Case{".P", false},
                        Case{".", false}, Case{"", false}, Case{".DOCXL", false}, Case{"DOC", false},
                        Case{".PDF.DOC", false}, Case{".doc", false}})
    EXPECT_EQ(IsSupportedExtension(c.ext, text), c.listed) << c.ext;
  struct Up {
    const char* from;
    const char* to;
  };
  // Closing slashes are dropped before the last part is cut off, while slashes further left stay:
  // /a//b/// gives /a//. Backslashes count as slashes and come back as slashes. A relative name
  // ends at the root.
  for (const Up& u : {Up{"/a/b/", "/a/"}, Up{"/a/b", "/a/"}, Up{"/a/", "/"}, Up{"/", "/"}, Up{"//", "/"},
                      Up{"/a//b///", "/a//"}, Up{"\\x\\y\\", "/x/"}, Up{"rel", "/"}})
    EXPECT_EQ(ParentFolder(u.from), u.to) << u.from;
}

TEST_F(DialogDrive, NamesThatAreNotUtf8OrTooLongAreShownButNotOpened) {
  std::string f = Folder("odd");
  // The bytes FF and FE occur nowhere in valid UTF-8. The list shows each as one replacement
  // character.
  const std::string bad = std::string("bad\xff\xfe") + ".pdf";
  // The name has 254 bytes, which a usual file system still takes. The folder adds 26, as in
  // /tmp/pldialogs-XXXXXX/odd/, so the path comes to 280.
  const std::string longName = std::string(250, 'n') + ".pdf";  // past 260 units with the folder
  Touch(f + bad);
  Touch(f + longName);
  Touch(f + "ok.pdf");
  FileDialog d(parent_);
  std::vector<std::string> refusals;
  // Nothing is preselected, so the selection starts at row 0. Each Down moves one row on, and the
  // first two Returns are refused with the dialog still open. The third Return, on row 3, opens
  // ok.pdf.
  Drive({
      // Rows: "..", a name that is not UTF-8, the long one, ok.pdf.
      Key(plat::kKeyDown), Key(plat::kKeyReturn), [&] {
        plat::WindowId l = ListOf();
        EXPECT_EQ(plat::ListViewItemText(l, 1), u"bad\uFFFD\uFFFD.pdf");
        EXPECT_EQ(plat::ListViewItemText(l, 2), plat::TextFromUtf8(longName));
      },
      Key(plat::kKeyDown), Key(plat::kKeyReturn), Key(plat::kKeyDown), Key(plat::kKeyReturn)});
  ASSERT_EQ(d.DoModal(f, ""), plat::kAnswerOk) << Dump();
  EXPECT_EQ(d.m_szResultPath, f + "ok.pdf");
  EXPECT_TRUE(Logged("file dialog refuses a name that is not UTF-8")) << Dump();
  EXPECT_TRUE(Logged("file dialog refuses a path too long")) << Dump();
  // One beep for each refused name, none for the moves or for the file that opened.
  EXPECT_EQ(std::count(g_Log.begin(), g_Log.end(), "beep"), 2);
  EXPECT_FALSE(FitsPathBuffer(f + longName));
  // The slash counts too: 1 + 258 = 259 characters is the longest path that fits, and 260 is
  // refused.
  EXPECT_TRUE(FitsPathBuffer("/" + std::string(258, 'a')));
  EXPECT_FALSE(FitsPathBuffer("/" + std::string(259, 'a')));
}

TEST_F(DialogDrive, NavigatesByFoldersAndParentAndBackRetracesTheVisits) {
  std::string top = Folder("nav");
  Folder("nav/inner");
  Touch(top + "inner/deep.pdf");
  Touch(top + "first.doc");
  FileDialog d(parent_);
  // The folder goes nav, inner, nav by the OK command and the parent row. Back then undoes these
  // visits one at a time: inner, then nav, and the Back after that has no visit left and closes
  // the dialog.
  Drive({
      // Rows of nav/: "..", inner, first.doc; first.doc is preselected.
      [&] { EXPECT_EQ(plat::ListViewSelectionMark(ListOf()), 2); },
      Key(plat::kKeyUp), Command(ForegroundDialog, kCmdDialogOk),  // OK on a folder: in, and still open
      [&] {
        EXPECT_EQ(d.m_list.Folder(), top + "inner/");
        EXPECT_EQ(plat::ListViewSelectionMark(ListOf()), 0) << "row 0 selected";
      },
      Key(plat::kKeyReturn),  // ".." goes up
      [&] { EXPECT_EQ(d.m_list.Folder(), top); },
      Key(plat::kKeyBack),  // back to the folder just left, not its parent
      [&] { EXPECT_EQ(d.m_list.Folder(), top + "inner/"); },
      Key(plat::kKeyBack), [&] { EXPECT_EQ(d.m_list.Folder(), top); },
      Key(plat::kKeyBack)});  // past the first visit: cancelled
  EXPECT_EQ(d.DoModal(top, "first.doc"), plat::kAnswerCancel) << Dump();
  // Each Back takes its visit off the history, so none is left at the end.
  EXPECT_TRUE(d.m_history.empty());
}

TEST_F(DialogDrive, PreselectionIsExactAndADoubleTapOpensTheDocument) {
  std::string f = Folder("pick");
  // The two names differ only in case, so this needs a file system that tells them apart.
  Touch(f + "Report.pdf");
  Touch(f + "report.pdf");
  // report.pdf matches one file exactly and selects row 2. REPORT.PDF matches neither, so the
  // selection falls to row 0.
  for (const char* pre : {"report.pdf", "REPORT.PDF"}) {
    SCOPED_TRACE(pre);
    g_Log.clear();
    FileDialog d(parent_);
    // No row has the number -1, so a step that never ran would show in the check.
    int32_t selected = -1;
    Drive({[&] { selected = plat::ListViewSelectionMark(ListOf()); },
           [&] {
             // A double tap on Report.pdf (row 1).
             plat::Rect r = plat::ListViewItemRect(ListOf(), 1, plat::ItemPart::kLabel);
             plat::Rect l = plat::GetWindowRect(ListOf());
             // Both taps go in during one step, with no wait of the loop between them, so they
             // count as a double tap. It opens row 1 whichever row was preselected.
             for (int i = 0; i < 2; ++i) {
               plat::InjectPointer(plat::kMsgLButtonDown, l.left + r.left + 5, l.top + r.top + 5);
               plat::InjectPointer(plat::kMsgLButtonUp, l.left + r.left + 5, l.top + r.top + 5);
             }
           }});
    ASSERT_EQ(d.DoModal(f, pre), plat::kAnswerOk) << Dump();
    // Sorted ignoring case, equal names by their bytes: "..", Report.pdf, report.pdf.
    EXPECT_EQ(selected, std::string(pre) == "report.pdf" ? 2 : 0);
    EXPECT_EQ(d.m_szResultPath, f + "Report.pdf");
    EXPECT_EQ(d.m_szResultName, "Report.pdf");
  }
}

TEST_F(DialogDrive, ExitAndTheDoneButtonCancelAndTheScreenShowsTheFolder) {
  std::string f = Folder("shown");
  Touch(f + "paper.pdf");
  // kCmdOk comes from the Done button and closes this dialog without a choice. Opening the
  // selected row is the work of kCmdDialogOk, as the navigation test uses it.
  for (int32_t cancel : {kCmdDialogCancel, kCmdOk}) {
    FileDialog d(parent_);
    plat::Surface screen;
    // The picture is taken in the first step, while the dialog is still up. After DoModal it would
    // no longer be on the screen.
    Drive({[&] { plat::ComposeScreen(&screen); }, Command(ForegroundDialog, cancel)});
    EXPECT_EQ(d.DoModal(f, "paper.pdf"), plat::kAnswerCancel);
    EXPECT_TRUE(Logged("OnCancel FileDialog ======"));
    // The header band (grey) over the list; the selected row in the highlight colour.
    const int32_t top = plat::WorkAreaTop();
    EXPECT_EQ(screen.At(400, top + 5), plat::GetSystemColour(plat::kColourScrollBar));
    // The last pixel row of the header is a black line that parts it from the list.
    EXPECT_EQ(screen.At(400, top + d.m_nHeaderHeight - 1), plat::Rgb(0, 0, 0));
    // Row 0 is the parent row and takes the first 26 pixels under the header. The preselected
    // paper.pdf comes next.
    plat::Rect row = plat::MakeRect(0, top + d.m_nHeaderHeight + 26, 480, 26);  // row 1 of 26-pixel rows
    EXPECT_EQ(screen.At(400, row.top + 10), plat::GetSystemColour(plat::kColourHighlight));
    if (cancel == kCmdOk) plat::WriteSurfacePng(screen, screen.Bounds(), (root_ + "/file-dialog.png").c_str());
  }
}

TEST_F(DialogDrive, AfterAScreenTurnTheDialogAndItsListCoverTheParentAgain) {
  std::string f = Folder("turn");
  Touch(f + "one.pdf");
  FileDialog d(parent_);
  plat::Rect dialog, parent, list;
  int32_t column = 0;
  // Turning and measuring are separate steps, so the modal loop runs in between and the windows
  // can take their new sizes.
  Drive({[] { plat::TurnScreen(); }, [&] {
           dialog = plat::GetWindowRect(d.hwnd);
           parent = plat::GetWindowRect(parent_);
           list = plat::GetWindowRect(d.m_hList);
           column = plat::ListViewColumnWidth(d.m_hList);
         }});
  d.DoModal(f, "");
  EXPECT_EQ(parent.Width(), 640);
  EXPECT_EQ(dialog, parent);
  // The list begins right below the header and fills the rest of the dialog, and its one measured
  // column is as wide as the turned screen.
  EXPECT_EQ(list, (plat::Rect{parent.left, parent.top + d.m_nHeaderHeight, parent.right, parent.bottom}));
  EXPECT_EQ(column, 640);
}

// ---- go to page, properties, search ----

TEST_F(DialogDrive, GoToPageSitsInTheUpperMiddleAndReadsItsNumberClamped) {
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}, std::pair{640, 480}}) {
    plat::SetScreenSize(w, h);
    CGoToPageDialog d(parent_);
    plat::Rect placed, ok, cancel, edit;
    Drive({[&] {
      placed = plat::GetWindowRect(d.hwnd);
      ok = plat::GetWindowRect(plat::GetControl(d.hwnd, 1));
      cancel = plat::GetWindowRect(plat::GetControl(d.hwnd, 2));
      edit = plat::GetWindowRect(plat::GetControl(d.hwnd, 1011));
    }});
    EXPECT_EQ(d.DoModal(), plat::kAnswerCancel);
    // Centred across, with a quarter of the free height above, rounded down. On 480 by 640 that is
    // x = 320 / 2 = 160 and y = 530 / 4 = 132; on 240 by 320 it is 40 and 52.
    EXPECT_EQ(placed, plat::MakeRect((w - 160) / 2, (h - 110) / 4, 160, 110)) << w;
    // Taking off the dialog's corner makes the places relative to it, so they are the same on all
    // three screens.
    EXPECT_EQ(plat::Offset(edit, -placed.left, -placed.top), plat::MakeRect(9, 9, 50, 22));
    EXPECT_EQ(plat::Offset(ok, -placed.left, -placed.top), plat::MakeRect(16, 43, 59, 28));
    EXPECT_EQ(plat::Offset(cancel, -placed.left, -placed.top), plat::MakeRect(84, 43, 59, 28));
  }
  EXPECT_EQ(CGoToPageDialog::PagesText(12), u"/12 Pages");
  struct Case {
    const char* typed;
    int32_t page;
  };
  // The number field takes digits only: "-" and letters beep and stay out.
  for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"7", 7}, Case{"12", 12}, Case{"x3", 3},
                        Case{"99999999999", INT_MAX}, Case{"-4", 4}}) {
    SCOPED_TRACE(c.typed);
    CGoToPageDialog d(parent_);
    // The field opens with the current page selected: typing replaces it,
    // Back clears it.
    Drive({Key(plat::kKeyBack), Type(c.typed), Key(plat::kKeyReturn)});
    EXPECT_EQ(d.DoModal(), plat::kAnswerOk);
    EXPECT_EQ(d.m_nPage, c.page);
  }
  EXPECT_TRUE(Logged("input panel up"));
  // The answer is the last thing logged, after all that closing the dialog brings about.
  EXPECT_EQ(g_Log.back(), "dialog answer 1");
  struct Parse {
    const char16_t* text;
    int32_t n;
  };
  // The parser takes more than the field lets through: leading blanks, a sign, and letters after
  // the digits, where it stops. Values out of range are held at INT_MAX or INT_MIN and do not
  // wrap.
  for (const Parse& p : {Parse{u"  42", 42}, Parse{u"-42", -42}, Parse{u"+8", 8}, Parse{u"12abc", 12},
                         Parse{u"abc", 0}, Parse{u"2147483647", INT_MAX}, Parse{u"2147483648", INT_MAX},
                         Parse{u"-2147483648", INT_MIN}, Parse{u"-99999999999999999999", INT_MIN}})
    EXPECT_EQ(ParsePageNumber(p.text), p.n) << plat::Utf8FromText(p.text);
}

TEST_F(DialogDrive, PropertiesShowNameTypeLocationSizeDateAndTheTypeIcon) {
  std::string f = Folder("My Documents");
  Touch(f + "Report.final.pdf", 1023);
  CPropertiesDialog d(parent_, f + "Report.final.pdf");
  plat::Surface screen;
  Drive({[&] { plat::ComposeScreen(&screen); }});
  d.DoModal();
  // The name is split at its last dot, so the first dot stays in the name. The type is shown in
  // upper case and without the dot.
  EXPECT_EQ(d.m_strName, u"Report.final");
  EXPECT_EQ(d.m_strType, u"PDF");
  std::string loc = root_ + "/My Documents";
  // The location is shown with backslashes and without a closing one.
  std::replace(loc.begin(), loc.end(), '/', '\\');
  EXPECT_EQ(d.m_strLocation, plat::TextFromUtf8(loc));
  EXPECT_EQ(d.m_strSize, u"1023B");
  // The file is made during the run, so its date changes from day to day and only the shape is
  // checked. The length is an ASSERT because the next lines index into the text.
  ASSERT_EQ(d.m_strDate.size(), 10u);
  EXPECT_EQ(d.m_strDate[4], u'/');
  EXPECT_EQ(d.m_strDate[7], u'/');
  plat::WriteSurfacePng(screen, screen.Bounds(), (root_ + "/properties.png").c_str());
  // The icon frame at X = 480 / 2 - 35 = 205, from y 31 in the dialog.
  const int32_t top = plat::WorkAreaTop();
  EXPECT_EQ(screen.At(205, top + 31), plat::Colour(0xC9C9C9));
  EXPECT_EQ(screen.At(206, top + 33), plat::Colour(0xF4F4F4));
  // The PDF icon's red mark inside it.
  bool red = false;
  for (int32_t y = top + 41; y < top + 41 + 32; ++y)
    for (int32_t x = 205 + 22; x < 205 + 22 + 32; ++x) red = red || screen.At(x, y) == plat::Rgb(200, 40, 40);
  EXPECT_TRUE(red);

  // A name without a dot is all type; a path that names nothing leaves all empty.
  Touch(f + "README", 2048);
  CPropertiesDialog bare(parent_, f + "README");
  // No steps are needed, since the fields can still be read after the dialog has been cancelled.
  Drive({});
  bare.DoModal();
  EXPECT_EQ(bare.m_strName, u"");
  EXPECT_EQ(bare.m_strType, u"README");
  EXPECT_EQ(bare.m_strSize, u"2KB");
  CPropertiesDialog gone(parent_, f + "gone.pdf");
  Drive({});
  gone.DoModal();
  for (const plat::Text* t : {&gone.m_strName, &gone.m_strType, &gone.m_strLocation, &gone.m_strSize, &gone.m_strDate})
    EXPECT_TRUE(t->empty());
}

TEST_F(DialogDrive, SizesInBytesKilobytesAndMegabytes) {
  struct Case {
    uint64_t n;
    const char* text;
  };
  // Kilobytes are rounded to the nearest: 1535 / 1024 = 1.499 gives 1KB, and 1048575 gives 1024KB,
  // one byte short of where megabytes begin. There is no larger unit. The last case needs all 64
  // bits, as the low 32 alone would read as 1 byte.
  for (const Case& c : {Case{0, "0B"}, Case{1023, "1023B"}, Case{1024, "1KB"}, Case{1535, "1KB"},
                        Case{1048575, "1024KB"}, Case{1048576, "1.00MB"}, Case{1572864, "1.50MB"},
                        Case{uint64_t(5) << 30, "5120.00MB"}, Case{(uint64_t(1) << 32) + 1, "4096.00MB"}})
    EXPECT_EQ(FormatFileSize(c.n), c.text) << c.n;
}

TEST_F(DialogDrive, SearchOpensWithTheLastOptionsAndHandsBackWhatWasSet) {
  SearchChoice choice{u"old", 1, 1, 0};
  // Each flag starts as the opposite of what is expected, so the check fails if the first step
  // does not run.
  bool up = false, down = true, whole = true, matchCase = false;
  // Gives a lookup for TapControl that finds the control by id in the foreground dialog when the
  // tap happens.
  auto control = [](int32_t id) { return [id] { return plat::GetControl(plat::GetForegroundWindow(), id); }; };
  Drive({[&] {
           plat::WindowId d = plat::GetForegroundWindow();
           up = plat::ButtonChecked(plat::GetControl(d, 1008));
           down = plat::ButtonChecked(plat::GetControl(d, 1009));
           whole = plat::ButtonChecked(plat::GetControl(d, 1006));
           matchCase = plat::ButtonChecked(plat::GetControl(d, 1007));
         },
         TapControl(control(1009)), TapControl(control(1006)), TapControl(control(1007)), Type("er"),
         Command(ForegroundDialog, kCmdDialogOk)});
  ASSERT_EQ(RunSearchDialog(parent_, &choice), plat::kAnswerOk);
  EXPECT_TRUE(up && !down && !whole && matchCase) << "opened as the last search left them";
  // The typed letters went to the end of the old text, even after three taps on other controls.
  // The page field differs: there typing replaces the number.
  EXPECT_EQ(choice.text, u"older");
  EXPECT_EQ(choice.searchUp, 0);
  EXPECT_EQ(choice.wholeWord, 1);
  EXPECT_EQ(choice.matchCase, 0);

  // Cancel keeps the choice as it was.
  SearchChoice kept{u"keep", 0, 0, 1};
  // The text is changed before the cancel, so this shows that the dialog writes to the caller's
  // choice only on OK.
  Drive({Type("zz"), Command(ForegroundDialog, kCmdDialogCancel)});
  EXPECT_EQ(RunSearchDialog(parent_, &kept), plat::kAnswerCancel);
  EXPECT_EQ(kept.text, u"keep");
  EXPECT_EQ(kept.wholeWord, 1);
}

TEST_F(DialogDrive, SearchTextIsCutAtACharacterBoundaryToWhatTheEngineTakes) {
  const plat::Text han = u"\uD55C";          // 3 bytes in UTF-8
  const plat::Text clef = u"\U0001D11E";     // 4 bytes, a surrogate pair
  struct Case {
    plat::Text in;
    size_t units;
  };
  // The limit is 127 bytes of UTF-8, while units counts UTF-16. 43 Hangul syllables make 129
  // bytes, so 42 stay. 125 letters and the clef make 129, so the whole clef goes. 123 and the clef
  // make exactly 127, so only the b is lost. 122, the clef and b also make 127 and all stay, as
  // 122 + 2 + 1 = 125 units.
  for (const Case& c : {Case{plat::Text(127, u'a'), 127}, Case{plat::Text(200, u'a'), 127},
                        Case{[&] { plat::Text t; for (int i = 0; i < 43; ++i) t += han; return t; }(), 42},
                        Case{plat::Text(125, u'a') + clef, 125}, Case{plat::Text(123, u'a') + clef + u"b", 125},
                        Case{plat::Text(122, u'a') + clef + u"b", 125}}) {
    plat::Text cut = CutSearchText(c.in);
    EXPECT_EQ(cut.size(), c.units);
    EXPECT_LE(plat::Utf8FromText(cut).size(), kSearchTextBytes);
    // The result must be an unchanged beginning of the input.
    EXPECT_EQ(c.in.compare(0, cut.size(), cut), 0);
  }
  // Through the dialog: 200 typed characters come back as 127.
  SearchChoice choice{u"", 0, 0, 0};
  Drive({Type(std::string(200, 'q')), Command(ForegroundDialog, kCmdDialogOk)});
  ASSERT_EQ(RunSearchDialog(parent_, &choice), plat::kAnswerOk);
  EXPECT_EQ(choice.text, plat::Text(127, u'q'));
}

}  // namespace
