#pragma once

#include "browser/BrowserServices.h"
#include "platform/desktop/DialogHost.h"
#include "platform/desktop/PreviewBrowser.h"
#include "platform/text/StringTable.h"
#include "settings/IniFile.h"
#include "settings/Launchers.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QLabel;
class QTabWidget;
class QToolBar;
class QStatusBar;

namespace rowquill {

class LinkDocument;
class LinkTableEngine;
enum class EditKind;
class TLinkGrid;
struct DocumentResult;
class TLinkTablePrinter;
class TFindBar;
class TDdeClientConv;
class TLinkCheckList;
class TDuplicateList;
struct TGridRect;
struct LinkResult;

// What the main window needs from outside: the dialog host, the preview browser, the settings
// file and the pages named on the command line.
struct TfMainServices {
    DialogHost* dialogs = nullptr; // not owned; must outlive the window
    PreviewBrowserFactory makeBrowser = nullptr;
    std::string iniPath;    // the settings file
    QStringList pages;      // opened in order when the window is created
    TLaunchers launchers;   // web pages and mails; the desktop's own when not set
    QString executablePath; // where the manual is looked for; the running program's when empty
    // Processes, "open", default applications, DDE and windows; a null one is the real service.
    BrowserServices browsers;
};

// The program's main window: a view and controller over the open page (a LinkDocument, whose
// rows the link grid shows), with the preview pane, the actions of the menus and the tool bar,
// and the settings for the run. Its document handlers ask the user and call the document.
class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(const TfMainServices& services, QWidget* parent = nullptr);
    ~TfMain() override;

    // --- document state (the face of the document) ---
    // The open page; empty when none; "新規link.html" for an unnamed page.
    const QString& FileName() const { return fileName_; }
    // Names the open page `path` for what the window shows and hands to other programs; the
    // document keeps the file it read and saves to.
    void SetFileName(const QString& path) { fileName_ = path; }
    // The preview copy; empty exactly when no document is shown.
    const QString& TempFile() const { return tempFile_; }
    // The modification time (seconds since the epoch) of the page's file as last read or written;
    // -1 when it has none.
    long long FileStamp() const;
    // The document's modified flag.
    bool Modified() const;
    const QString& WinDir() const { return winDir_; }
    int TableIndex() const;
    bool DocumentOpen() const { return !tempFile_.isEmpty(); }

    // The settings for the run: read at creation, changed by the settings dialog, written at close.
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    LinkDocument& Document() { return *document_; }
    const LinkTableEngine& Engine() const;
    TLinkGrid* LinkGrid() const { return linkGrid_; }
    TPreviewBrowser& WebBrowser1() { return *browser_; }

    // --- controls ---
    QToolBar* ToolBar1() const { return toolBar1_; }
    QTabWidget* PageControl1() const { return pageControl1_; }
    QWidget* TabSheet1() const { return tabSheet1_; }
    QWidget* TabSheet2() const { return tabSheet2_; }
    QStatusBar* StatusBar1() const { return statusBar1_; }
    QLabel* StatusText() const { return statusText_; } // the status bar's one simple text
    // Beside it: how the open page's rows were found (written by hand, or none found).
    QLabel* ReadingText() const { return readingText_; }
    void SetStatusText(const QString& text);
    QString StatusTextValue() const;
    // "変更あり", "保存しました" after a save, else empty.
    QLabel* ModifiedLabel() const { return modifiedLabel_; }
    QLabel* RowCountLabel() const { return rowCountLabel_; } // the number of link rows

    // The name of a new page not yet saved under a name of its own.
    static const char* const kNewPageName;
    // True while the open page is such a new page: it is saved only through the save dialog.
    bool PageUnnamed() const;

    // --- actions ---
    QAction* NewFile() const { return newFile_; }
    QAction* FileOpen() const { return fileOpen_; }
    QAction* FileSave() const { return fileSave_; }
    QAction* SaveAsName() const { return saveAsName_; }
    QAction* Printer1() const { return printer1_; }
    QAction* PageSet1() const { return pageSet1_; }
    QAction* quit() const { return quit_; }
    QAction* Insert2() const { return insert2_; }
    QAction* Delete2() const { return delete2_; }
    QAction* MoveUp1() const { return moveUp1_; }     // "上へ移動" (Alt+Up), after Delete2
    QAction* MoveDown1() const { return moveDown1_; } // "下へ移動" (Alt+Down)
    QAction* urlRead() const { return urlRead_; }
    QAction* IEexecute() const { return ieExecute_; }
    QAction* NSexecute() const { return nsExecute_; }
    QAction* editer() const { return editer_; }
    QAction* Init() const { return init_; }
    QAction* back1() const { return back1_; }
    QAction* next1() const { return next1_; }
    QAction* stop1() const { return stop1_; }
    QAction* home1() const { return home1_; }
    QAction* help() const { return help_; }
    QAction* About() const { return about_; }
    // The print preview, after Printer1 in the File menu.
    QAction* Preview1() const { return preview1_; }
    // Finding in the link rows (FindActions.cpp): the bar over the grid and its actions.
    TFindBar* FindBar() const { return findBar_; }
    QAction* Find1() const { return find1_; }
    QAction* FindNext1() const { return findNext1_; }
    QAction* FindPrevious1() const { return findPrevious1_; }
    QAction* Replace1() const { return replace1_; }
    QAction* linkCheck() const { return linkCheck_; } // "リンク切れチェック" (F9), after urlRead
    // "ページのすべてのリンクをチェック" (Shift+F9), and the option to ask every address afresh.
    QAction* linkCheckAll() const { return linkCheckAll_; }
    QAction* linkCheckFresh() const { return linkCheckFresh_; }
    // Undo and redo of the changes to the rows (UndoActions.cpp), first in the Edit menu.
    QAction* Undo1() const { return undo1_; }
    QAction* Redo1() const { return redo1_; }

    // --- printing ---
    TLinkTablePrinter* GridPrinter1() const { return gridPrinter1_; } // bound to LinkGrid
    // Shows the print dialog (with a preview button) and prints the link table on confirmation.
    void Printer1Execute();
    // Shows the page-setup dialog; its printer, paper and orientation apply to every later print.
    void PageSet1Execute();
    // Shows the print preview of the link table on the current printer's pages.
    void Preview1Execute();
    // Prints the link table on `printer`, showing a progress dialog whose Cancel stops the run.
    // False when the run was refused, failed or was cancelled (the user was told).
    bool PrintLinkTable(QPrinter& printer);

    // --- document lifecycle ---
    void ClearGrids();
    void ClearDocument();
    // Shows the open page named by FileName: status bar, link grid, preview copy.
    void ShowDocument();
    void LoadDocument();
    // Asks to save a changed page (a new page without a name, changed or not). False when the
    // user cancelled, or the page was to be saved and the save failed: the caller then stops, so
    // nothing replaces the unsaved page.
    bool OfferSave();
    // Where the open dialog starts: the folder of the page opened last, else IniDir.
    QString OpenFolder() const;
    // The question asked before a changed page is closed, naming it.
    QString SaveQuestion() const;
    // Before another program gets the page: OfferSave, or the save dialog for a new page (which
    // has no file to hand over). False when the program is not to start.
    bool SaveBeforeLaunch();
    void UpdateActions();
    // Opens pages dropped on the window: only the first is taken.
    void DropFiles(const QStringList& paths);
    // Runs when the user makes the application active: asks to reload a page changed outside.
    // True when it asked.
    bool ApplicationActivated();

    // --- action handlers ---
    void FileOpenExecute();
    void FileSaveExecute();
    // True when the page was written under the chosen name.
    bool SaveAsNameExecute();
    void NewFileExecute();
    void Undo1Execute();
    void Redo1Execute();
    // What undo (redo) would take back (make again), as the actions' hints say it.
    QString UndoHint(bool redo) const;
    void Insert2Execute();
    void Delete2Execute();
    // Moves the current link row one place up (down), keeping its bytes; the cursor goes with it.
    void MoveUp1Execute();
    void MoveDown1Execute();
    void quitExecute();
    void home1Execute();
    void back1Execute();
    void next1Execute();
    void stop1Execute();
    void AboutExecute();
    void InitExecute();
    // The launching actions are on exactly when their program is set.
    void UpdateProgramActions();
    void helpExecute();
    // Launching and capturing (BrowserActions.cpp).
    void editerExecute();
    void IEexecuteExecute();
    void NSexecuteExecute();
    void urlReadExecute();
    // A link dropped on the link grid becomes a link row as a capture does (UTF-8 texts).
    // False when nothing was written.
    bool DropLink(const std::string& address, const std::string& title);
    // The main window's DDE conversation.
    TDdeClientConv& DdeClientConv1();
    // Tells that `program` (set for `name`) could not be started, and why.
    void ShowStartFailure(const std::string& program, const char* name);

    // --- link check (LinkCheckActions.cpp) ---
    // Checks the address of every shown row on a thread of its own: the progress ("n / N") and a
    // stop button show in the status bar, each result colours its row's address cell, and the
    // result list opens at the end. Editing goes on meanwhile.
    void linkCheckExecute();
    // The same for every anchor of the page (each address asked once), rows or not.
    void linkCheckAllExecute();
    // Stops a running check; the results found so far stay shown.
    void CancelLinkCheck();
    // Stops a running check and forgets its results and list: the page they belong to closes.
    void EndLinkCheck();
    bool LinkCheckRunning() const;
    // The result shown for link row `row`'s address (nullptr when it has none).
    const LinkResult* LinkCheckResultAt(int row) const;
    QString LinkCheckToolTipAt(int row) const;
    // The list of the last finished check (nullptr when none is open).
    TLinkCheckList* LinkCheckList() const;
    // In the status bar while a check runs.
    QProgressBar* LinkCheckProgress() const { return linkCheckProgress_; }
    QPushButton* LinkCheckStop() const { return linkCheckStop_; } // "中止", beside it

    // --- the cells' clipboard (CellClipboardActions.cpp) ---
    // Keys in the link grid (Ctrl+X, Ctrl+C, Ctrl+V, Delete) and entries of the Edit menu.
    QAction* Cut1() const { return cut1_; }
    QAction* Copy1() const { return copy1_; }
    QAction* Paste1() const { return paste1_; }
    QAction* ClearCells1() const { return clearCells1_; }
    // Puts the selected cells on the clipboard as tab-separated lines, one a row.
    void Copy1Execute();
    // Copies the selected cells, then empties them (one edit).
    void Cut1Execute();
    // Pastes the clipboard's lines of tab-separated cells over the cells from the selection's
    // top left cell, appending rows past the last link row, as one edit; cells past the last
    // column are dropped. Text the cells refuse ("<" anywhere, a quote or ">" in an address) or
    // the page's code page cannot hold changes nothing and is named in the status bar.
    void Paste1Execute();
    // Empties the selected cells of link rows (one edit).
    void ClearCells1Execute();

    // --- rows sharing an address (DuplicateActions.cpp) ---
    // "重複アドレス" (Ctrl+D), after linkCheck.
    QAction* Duplicates1() const { return duplicates1_; }
    // Lists the rows whose addresses lead to the same place, in a list window of its own (not
    // modal) whose lines go to their rows. A list already open is replaced.
    void Duplicates1Execute();
    // The open list (nullptr when none is).
    TDuplicateList* DuplicateList() const;

    // --- recent pages (RecentPageActions.cpp) ---
    // The file menu's entries for the pages opened last, newest first; the unused ones hidden.
    // Each holds its page's path as data.
    const std::vector<QAction*>& RecentActions() const { return recentActions_; }
    // Opens the page of entry `index`, asking to save the open page first. A page that is gone
    // is removed from the list, and the user told, without that question.
    void OpenRecentPage(int index);

    // --- preview pane ---
    // Keys for the pages and the browser: "ページ切替" (Ctrl+Tab, Ctrl+PgDn, F6 and their
    // reverses) at the end of `browse`, Alt+Left, Alt+Right, Alt+Home and Esc for the browser.
    void CreatePreviewKeys(QMenu* browse);
    QAction* SwitchPage1() const { return switchPage1_; }
    void PageControl1Changing(int leavingPage);
    void PageControl1Change();

    // --- sizing ---
    void FormResize();
    void LinkGridMouseMove();

    // The settings the window was created with and applies at close (bounds, column widths).
    WindowSettings CurrentWindowSettings() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The status bar's modified state and row count (StatusIndicators.cpp).
    void CreateStatusIndicators();
    void UpdateStatusIndicators();
    // "page.html * - Rowquill" while the page has unsaved edits, "Rowquill" with none open.
    void UpdateWindowTitle();
    // A save succeeded: the status bar says so until the next edit.
    void ShowSaved();
    bool justSaved_ = false;
    // The find bar above the link grid and its actions in the Edit menu.
    void CreateFindBar(QMenu* edit);
    void UpdateFindActions(bool tablePage);
    QString shownFindMessage_; // the find bar's message as the status bar shows it
    QMenu* editMenu_ = nullptr;

    void CreateClipboardActions(QMenu* edit);
    void ClearSelectedCells(EditKind kind);
    void UpdateClipboardActions(bool tablePage);
    // The grid's selection within the cells that can be copied (the heading row left out).
    TGridRect SelectedCells() const;
    struct CellChange {
        int col;
        int row; // past the last link row: a row appended
        std::string text;
    };
    // Makes the changes one undo step of `kind`; cells that already hold their text are left.
    void ApplyCellChanges(const std::vector<CellChange>& changes, EditKind kind);

    // The row that now holds the address a duplicates list line was made for (-1 when none).
    int DuplicateRowOf(int line) const;
    void GoToDuplicateRow(int line);
    // Closes the duplicates list: the page it was made for closes.
    void CloseDuplicateList();
    QPointer<TDuplicateList> duplicateList_;

    // The recent pages' entries in the file menu, above `before`.
    void CreateRecentMenu(QMenu* file, QAction* before);
    // Rebuilds the entries from the settings file, which another window may have changed.
    void UpdateRecentMenu();
    // Puts a page just opened or saved under a new name at the top of the list.
    void RememberRecentPage(const QString& path);
    QAction* recentSeparator_ = nullptr;

    // Layout and actions.
    void CreateUndoActions();
    void UpdateUndoActions();
    void ShowChangedCell();
    void MoveCurrentRow(int delta);
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePages();
    void ApplyWindowSettings(const WindowSettings& window);
    // Printing: GridPrinter1 from its stored form, and the actions' handlers.
    void CreateGridPrinter();
    void CreatePrintActions();
    // Readies GridPrinter1 for a run: the edit being typed is stored, the footer takes the
    // page's title (its file name when it has none).
    void PreparePrintout();
    void ConnectBrowserActions();
    void InstallLinkDrops();
    void CreateLinkCheckAction();
    void UpdateLinkCheckAction();
    void LinkCheckResult(std::size_t index, const LinkResult& result);
    void LinkCheckFinished(bool completed);
    void ShowLinkCheckList();
    // The row that now holds the address a list line was made for (-1 when none does).
    int LinkCheckRow(int line) const;
    void GoToLinkCheckRow(int line);
    void MoveLinkCheckRow(int line);
    void StartLinkCheck(bool allLinks);
    // Looks up an archived copy of a list line's dead address and gives its row that address.
    void ArchiveLinkCheckRow(int line);
    void ArchivedCopyFound(int line, const std::string& address, const std::string& failure);
    // The result lists show the rows as they are now (after an edit, an undo or a redo).
    void FollowLinkCheckList();
    void FollowDuplicateList();
    // Undo and redo answer their keys in a list window too.
    void ShareUndoActions(QWidget* window);

    // Creation and close.
    void FormCreate();
    bool FormClose();

    // Creates the document and connects it to the window (its callbacks, the grid viewing its
    // rows).
    void WireDocument();
    // Makes `document` the window's in place of the one it had, connected as above.
    void AdoptDocument(std::unique_ptr<LinkDocument> document);
    // Saves the open page to FileName and takes its new stamp; Modified becomes false. On
    // failure shows why and returns false (the file is then as it was, the edits kept).
    bool SaveOpenPage();
    // Writes the page with its shown rows into the preview copy TempFile.
    void WritePreviewCopy();
    // Takes a preview copy of the window's own in the initial folder.
    std::string ClaimPreviewCopyFor();
    // Tells the preview copies (this window's and the others') that the file dialogs leave out.
    std::function<bool(const QString&)> PreviewCopies() const;
    // Shows the Japanese message for a failed document operation.
    void ShowFailure(const DocumentResult& result);
    // Lets the user choose the link table among the candidates; -1 when cancelled.
    int ChooseTable(const LinkDocument& document, const std::vector<int>& candidates);
    // Stores what is being typed in the link grid's editor into its cell.
    void CommitEdit();
    // Gives the shown link grid the keyboard focus on a current cell.
    void FocusLinkGrid();
    // Puts the grid's cursor on link row `row` from a list window and brings the window forward;
    // beeps for -1 (the row is gone).
    void GoToLinkRow(int row);
    // Makes the link grid show and edit text in the engine's code page.
    void SyncGridEncoding();
    // The bytes of a path for the engine and the file functions.
    static std::string PathBytes(const QString& path);

    DialogHost& dialogs() { return *services_.dialogs; }
    TLaunchers Launchers();
    // The outside services in use: those given, else the real ones (made when first needed).
    const BrowserServices& Browsers();
    // Writes a captured link (UTF-8) into the link grid's target row and the page: the row is
    // appended, or an empty row above the trailing row is filled. False, with a message, when
    // the page's code page cannot hold the texts; nothing is changed then.
    // `kind` names the change for undo (a capture or a drop).
    bool PlaceLinkRow(const std::string& address, const std::string& title, EditKind kind);

    // Document state.
    QString fileName_;
    QString tempFile_;
    QString winDir_;
    Settings settings_;
    TLinkGrid* linkGrid_ = nullptr;

    // Controls.
    QToolBar* toolBar1_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QWidget* tabSheet1_ = nullptr;
    QWidget* tabSheet2_ = nullptr;
    QStatusBar* statusBar1_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* readingText_ = nullptr;
    QLabel* modifiedLabel_ = nullptr;
    QLabel* rowCountLabel_ = nullptr;

    // Actions.
    QAction* newFile_ = nullptr;
    QAction* fileOpen_ = nullptr;
    QAction* fileSave_ = nullptr;
    QAction* saveAsName_ = nullptr;
    QAction* printer1_ = nullptr;
    QAction* pageSet1_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* insert2_ = nullptr;
    QAction* delete2_ = nullptr;
    QAction* moveUp1_ = nullptr;
    QAction* moveDown1_ = nullptr;
    QAction* urlRead_ = nullptr;
    QAction* ieExecute_ = nullptr;
    QAction* nsExecute_ = nullptr;
    QAction* editer_ = nullptr;
    QAction* init_ = nullptr;
    QAction* back1_ = nullptr;
    QAction* next1_ = nullptr;
    QAction* stop1_ = nullptr;
    QAction* home1_ = nullptr;
    QAction* switchPage1_ = nullptr;
    QAction* help_ = nullptr;
    QAction* about_ = nullptr;
    QAction* preview1_ = nullptr;
    TFindBar* findBar_ = nullptr;
    QAction* find1_ = nullptr;
    QAction* findNext1_ = nullptr;
    QAction* findPrevious1_ = nullptr;
    QAction* replace1_ = nullptr;
    QAction* linkCheck_ = nullptr;
    QAction* linkCheckAll_ = nullptr;
    QAction* linkCheckFresh_ = nullptr;
    QAction* undo1_ = nullptr;
    QAction* redo1_ = nullptr;

    // Printing.
    TLinkTablePrinter* gridPrinter1_ = nullptr;

    // Link check.
    QProgressBar* linkCheckProgress_ = nullptr;
    QPushButton* linkCheckStop_ = nullptr;

    // The cells' clipboard.
    QAction* cut1_ = nullptr;
    QAction* copy1_ = nullptr;
    QAction* paste1_ = nullptr;
    QAction* clearCells1_ = nullptr;

    // Rows sharing an address.
    QAction* duplicates1_ = nullptr;

    // Recent pages.
    std::vector<QAction*> recentActions_;

    TfMainServices services_;
    std::unique_ptr<LinkDocument> document_;
    // Repaints the link grid when the rows it views change.
    class GridViewer;
    std::unique_ptr<StringTableObserver> gridViewer_;
    GridViewer* viewer() const;
    std::unique_ptr<TPreviewBrowser> browser_;
    int activePage_ = 0;
    bool closeSaveFailed_ = false;
    bool closing_ = false;
    bool askingReload_ = false;
    struct BrowserParts;
    std::shared_ptr<BrowserParts> browserParts_;
    struct LinkCheckState;
    struct LinkCheckStateDeleter {
        void operator()(LinkCheckState* state) const;
    };
    // Last, so that a running check stops before anything else of the window goes.
    std::unique_ptr<LinkCheckState, LinkCheckStateDeleter> linkCheckState_;
};

} // namespace rowquill
