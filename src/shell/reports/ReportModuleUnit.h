#pragma once
// The report module's menus: the registries of output kinds and reports, the
// menu entries that bind an output to the reports it runs, and the building
// of a window's export and print menus from them. One module is made at
// program start; it fills the shell's report-menu hook, so every window gets
// its menus through shell/ReportMenus.h without knowing the module.

#include "shell/ReportMenus.h"
#include "shell/reports/ReportDataset.h"
#include "shell/reports/ReportModuleHost.h"
#include "shell/reports/PreparedPages.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class TFastExportersList;
class TFunctions;
struct TFileDialogSetup;

using TIntArray = QList<int>;
using TMenuItemsArray = QList<QAction *>;

// What an output kind is: the writer it stands for (a page export of the
// prepared reports, or one of the module's own structured files), together
// with its mode.
enum TFastOutputKind : int {
    okPrint = 0,
    okCsvFile = 1,
    okSimpleHtmlFile = 2,
    okXmlFile = 3,
    okPreview = -3,
    okPrintPreview = -4,
    okExcelFile = 101,
    okPdfFile = 102,
    okRtfFile = 103,
    okImageFile = 104,
    okTextFile = 105,
    okHtmlFile = 106,
};

// The output modes, bit n of a TReportModes set.
enum TFastOutputMode : quint8 {
    omFile = 0,
    omPrint = 1,
    omPrintPreview = 2,  // offered in print menus
    omExportPreview = 3, // offered in export menus
};

// One output kind.
struct T_FastFillerInfo
{
    int Kind = okPrint;
    QString Title;
    // "*.pdf"; empty for the outputs that write no file.
    QString Mask;
    quint8 Mode = omFile;
    // The English text of Title: menus built after a language switch say it
    // in the new language.
    const char *TitleSource = nullptr;
};

// One report.
struct T_FastReport
{
    // The report's layout by its name; FileName when it has none.
    QString Report;
    QString FileName;
    // 1: the report may be joined with others into one output.
    int Kind = 1;
    QString Caption;
    TIntArray Sections;
    // The English text of Caption, as TitleSource.
    const char *CaptionSource = nullptr;
};
using T_FastReports = QList<T_FastReport>;

// Runs an output: the kind, the reports chosen, the window's callback and
// the index of the last report.
using TFastOutputHandler = std::function<void(const T_FastFillerInfo &output, const T_FastReports &reports,
                                              const ReportCallback &callback, int lastIndex)>;

struct T_FastFillerInfoReg
{
    T_FastFillerInfo Info;
    TFastOutputHandler Handler;
    // Empty for any report.
    TIntArray Sections;
};

struct T_FastReportReg
{
    T_FastReport Report;
    TReportModes Modes = 0;
    int OwnSection = 0;
};

// What a menu entry runs.
struct T_FastMenuItemReg
{
    T_FastFillerInfo Output;
    T_FastReports Reports;
    TFastOutputHandler Handler;
    ReportCallback Callback;
};

// A report entry of a window's menu: an output bound to its reports, or a
// sub-menu of such entries. The module removes them all before each build;
// the window's own items stay.
class T_FastMenuItem : public QAction
{
    Q_OBJECT
public:
    explicit T_FastMenuItem(QObject *parent = nullptr);
    ~T_FastMenuItem() override;

    T_FastMenuItemReg Binding;

    // The sub-menu the entry opens, made on first use; the entry owns it.
    QMenu *SubMenu();

private:
    std::unique_ptr<QMenu> subMenu_;
};

// A window's menu before it is built: the entries, each a caption and the
// outputs it offers (absent when the report cannot run for the phone).
struct TReportMenuOutput
{
    QString Title;
    std::unique_ptr<T_FastMenuItem> Item;
};
struct TReportMenuEntry
{
    QString Caption;
    bool HasList = false;
    std::vector<TReportMenuOutput> Outputs;
};
using TReportMenuEntries = std::vector<TReportMenuEntry>;

class TReportModule
{
public:
    // Whether a section's data can be read from a phone.
    using TSectionSupport = std::function<bool(int section, IPhone *phone)>;
    // The desktop's icon for files with that extension.
    using TFileTypeIcon = std::function<QIcon(const QString &extension)>;

    // Empty registries; DataModuleCreate fills them. The sections are asked
    // of the program's cursors and the icons of the desktop unless a test
    // sets its own.
    explicit TReportModule(bool oldExportEnabled);
    ~TReportModule();
    // Its handlers refer to it.
    TReportModule(const TReportModule &) = delete;
    TReportModule &operator=(const TReportModule &) = delete;

    QList<T_FastFillerInfoReg> Fillers;
    QList<T_FastReportReg> Reports;
    bool OldExportEnabled = false;
    TSectionSupport SectionSupported;
    TFileTypeIcon FileTypeIcon;

    // Registers the program's output kinds and reports, in menu order. An
    // output without a handler shows, disabled.
    void DataModuleCreate();

    // Registering a kind and mode again replaces the earlier entry in place.
    void AddFiller(const T_FastFillerInfo &output, quint8 mode, const TIntArray &sections, TFastOutputHandler handler);
    void AddReport(const T_FastReport &report, TReportModes modes, int ownSection);

    // Fills `menu` anew with the entries for the window's sections and modes
    // in `style` (0: reports of one section; 1: joined reports only; 2: each
    // report and their union; 3: each report, or their union in their place).
    void BuildExportMenu(QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                         const ReportCallback &callback) const;
    TReportMenuEntries CollectMenuEntries(int style, const QList<ReportSectionId> &sections,
                                          const ReportCallback &callback, TReportModes modes) const;
    // Moves the entry's outputs into `target`; whether an entry that opens
    // `target` is to be enabled: false for an entry without outputs or whose
    // outputs all lack a handler.
    bool FillFromEntry(QMenu *target, TReportMenuEntry &entry, bool longCaptions) const;
    static void FastMenuItemClick(T_FastMenuItem *item);

    // Shows the table exports (`oldItems`) or the report entries
    // (`newItems`), as `value` says, else as OldExportEnabled says.
    void SetExportItemsVisible(const TMenuItemsArray &oldItems, const TMenuItemsArray &newItems,
                               const bool *value = nullptr) const;

    // The table exports or the report entries of `menus`, by the setting;
    // whether the table exports show.
    bool SwitchExportItems(const TMenuItemsArray &oldItems, const QList<QMenu *> &menus) const;

    // Fills the shell's report-menu hook with this module; the module must
    // outlive the windows.
    void InstallMenuHooks() const;
    static void RemoveMenuHooks();

    // ---- running an output ----
    // What the outputs ask of the program; null: the main window's.
    IReportModuleHost *Host = nullptr;
    // The cursors the outputs read; the program's unless a test sets its own
    // (the datasets follow).
    void SetCursors(TFastExportersList &cursors);
    TFastExportersList &Cursors() const { return *cursors_; }
    // The user datasets of sections 1 to 12, in section order.
    std::vector<TReportDataset> Datasets;
    // Called after each report is prepared (tests watch the order).
    std::function<void(const T_FastReport &report)> RenderReport;
    // The pages of the last prepared reports, one after the other; they stay
    // until the next output clears them.
    TPreparedPages PreparedPages;
    // A dataset a window supplies to its reports, by its name in them; it
    // stays until the window removes it.
    void RegisterWindowDataset(const QString &name, TWindowReportDataset::TValue value);
    void RemoveWindowDataset(const QString &name);
    bool HasWindowDataset(const QString &name) const { return windowDatasets_.count(name) > 0; }
    // The user stopped the last preparation: there are no pages to show.
    bool PreparationStopped = false;

    // Shows prepared pages in a preview window and prints them; the
    // program's window and print dialog unless a test sets its own.
    std::function<void(const TPreparedPages &pages)> ShowPreview;
    std::function<void(const TPreparedPages &pages)> PrintPages;

    void PrintReports(const T_FastFillerInfo &output, const T_FastReports &reports, const ReportCallback &callback,
                      int lastIndex);
    void PreviewReports(const T_FastFillerInfo &output, const T_FastReports &reports, const ReportCallback &callback,
                        int lastIndex);
    // The handler of the page outputs written to a file.
    void ExportWithFilter(const T_FastFillerInfo &output, const T_FastReports &reports, const ReportCallback &callback,
                          int lastIndex);

    // The handler of the CSV, simple HTML and XML outputs.
    void WriteXMLExport(const T_FastFillerInfo &output, const T_FastReports &reports, const ReportCallback &callback,
                        int lastIndex);
    // The save dialog of every file output, with the overwrite question
    // about the file that will be written (the typed name with the output's
    // extension): that name, empty when the user cancelled.
    QString AskExportFileName(const T_FastFillerInfo &output);
    // Attaches the cursors to the callback's phone and prepares each report
    // inside the busy phase and the wait window; the cursors are detached
    // and the busy phase ended on every path.
    void PrepareReports(const T_FastFillerInfo &output, const T_FastReports &reports, const ReportCallback &callback);
    void PrepareOneReport(const T_FastFillerInfo &output, const T_FastReport &report, const ReportCallback &callback);
    // Opens a file just written with the desktop's viewer of its type.
    void OpenExportedFile(const QString &fileName);

private:
    IReportModuleHost *RunningHost();
    // The section whose row writer writes the report: its registration's.
    int OwnSectionOf(const T_FastReport &report) const;
    void FillDatasetFields();
    void BuildReportLists(const T_FastReport &report, const ReportCallback &callback);

    TFastExportersList *cursors_ = nullptr;
    std::unique_ptr<TFunctions> functions_;
    std::map<QString, std::unique_ptr<TWindowReportDataset>> windowDatasets_;
    std::unique_ptr<IReportModuleHost> shellHost_;

    bool Qualifies(const T_FastReportReg &report, int style, const QList<ReportSectionId> &sections,
                   TReportModes modes) const;
    std::unique_ptr<T_FastMenuItem> MakeItem(const T_FastFillerInfoReg &output, const T_FastReports &reports,
                                             const ReportCallback &callback) const;
};

TIntArray ToIntArray(std::initializer_list<int> values);
TMenuItemsArray MakeMenuItemArray(std::initializer_list<QAction *> items);
// The report entries directly under `menu`, in menu order.
TMenuItemsArray GetFastMenuItems(const QMenu *menu);
// Whether the program's options key holds a value "OldExport" (any type,
// any content): the windows then offer their table exports in place of the
// report entries.
bool IsOldExportEnabled();

// The program's module, made and filled on first use.
TReportModule &ProgramReportModule();
// Hands the shell's report-menu hook the program's module (made when the
// first menu is built). Called once at start.
void RegisterReportModule();
