#pragma once
// TCallsLogForm: the section window of a phone's call and event log. One
// grid row per listed event, numbers shown as the names of the contacts that
// own them, a filter, deleting events, calling a number, and an HTML status
// line with counts, period and summed durations.
//
// Names and photos are looked up once per number key and kept for this
// window and phone only; the lookup keeps contact ids, so a phonebook read
// again or another phone never shows a stale or freed contact.

#include "contacts/model/NumberKeys.h"
#include "shell/ReportMenus.h"
#include "shell/SectionParentForm.h"
#include "windows/calllog/CallsLogContext.h"
#include "windows/calllog/CallsLogModel.h"
#include "windows/calllog/CallsLogSettings.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class IShellHost;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TActionTable;
class TCallsLogDelegate;
class TCallsLogReportSide;
class TEventLoopPasses;
class TLogRecordsList;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// The call log's help topic (F1 and its Help button).
inline constexpr int CallsLogHelpContext = 45551;

class TCallsLogForm : public TSectionParentForm, private ICallsLogContext
{
    Q_OBJECT
public:
    TCallsLogForm(QWidget *parent, IShellHost &host);
    ~TCallsLogForm() override;

    // TSectionParentForm.
    void LoadSettings() override;
    void SaveSettings() override;
    void UpdateForm() override;
    void PhoneDataChanged() override;
    void UpdateActions() override;
    void ApplyFont() override;
    // What the table does not caption: the title, the bar's name and the
    // texts the window builds itself.
    void UpdateLanguage() override;
    bool Idle() const override { return !Reading; }

    void RefillList();
    // Every row's number matched to its contact's name and photo, each key
    // resolved once, from the next event-loop pass on: one slice per pass of
    // at most ResolveRowsPerPass rows and ResolveContactsPerPass contacts met
    // for the first time (each makes a thumbnail), fewer when the pictures
    // are large, so that clicks and painting get through between slices.
    // A refill ends the run; its own run follows.
    void StartResolvingNames();
    bool ResolvingNames() const;
    // Every name at once: the remaining slices of a run, or a whole run.
    void ResolveNames();
    static constexpr int ResolveRowsPerPass = 1000;
    static constexpr int ResolveContactsPerPass = 16;
    // How long a run goes before its progress window shows.
    static constexpr int NamesProgressDelayMs = 250;
    // A log of more events than this is listed, as the section switch first
    // shows the window, in the event-loop pass after its first frame, so
    // that the pass that made the window stays short.
    static constexpr int DeferredRefillEvents = 1000;
    void UpdateStatusText();
    void SetShowPhotos(bool on);
    void SetShowNames(bool on);
    void SetShowDeleted(bool on);
    void SetReading(bool on);
    void SetSortColumn(int column);
    void SetColumnVisible(int column, bool visible);
    void SetFilterBy(quint8 filterBy);
    void SetFilterDirection(quint8 direction);
    void SetFilterKind(quint8 kind);
    void ExecuteNumbersFilter();
    void ExecuteDateFilter();
    // Asks, then deletes the selected rows' events.
    void DeleteSelected(bool alsoLocal);
    void MakeCall();
    // The focused event's number into a new contact through the editor;
    // the rows of that number then show the contact's name.
    void AddToPhonebook();
    // Adds the focused event's number to a contact the user picks.
    void AddToExistingContact();
    // Opens the short-message editor with the focused event's number.
    void SendSms();
    // Picks the contact "Existing contact..." adds to: its place in the
    // list, -1 for none. The contact chooser by default; tests answer here.
    std::function<int(const QList<const TSymbianPhonebookEntry *> &contacts)> PickContact;
    void ReadFromPhone(bool fullReload);
    // The filter button: switches a filter off, else offers one.
    void FilterSwitchClick();
    // The header menu's item of `column`: shows it when hidden, else hides it.
    void FlipColumnShown(int column);
    // The window's topic in the help; the support address of the web-address
    // list, opened by the desktop.
    void HelpButtonClick();
    void SupportButtonClick();
    // The log's progress callback.
    void LogProgress(int total, int current, bool counted, int kind, bool &cancel);

    // The phone's contacts changed (read, loaded, edited): names are looked
    // up anew.
    void ContactsChanged();

    // For the reports: whether the event belongs to the contact (the first
    // contact in phonebook order that owns its number), and how many of the
    // log's events do, the grid's filter and switches aside.
    bool EventMatchesContact(const TSymbianPhonebookEntry *contact, const TLogEventRecord &event) const;
    int CountContactEvents(const TSymbianPhonebookEntry *contact) const;

    // What the report module asks of the window for the export and print
    // menus (`selectedOnly`: "Export selected"), and the events they take.
    void ReportCallback(bool selectedOnly, const void *report, int section, TReportSource &source) const;
    bool ExportFilterAll(const TLogEventRecord &event) const;
    bool ExportFilterSelected(const TLogEventRecord &event) const;
    bool IsEventSelected(const TLogEventRecord &event) const;

    // State.
    bool Reading = false;
    TCallsLogSettings Settings;

    // Controls.
    TLogRecordsList *LogRecordsList = nullptr;
    TCallsLogModel *Rows = nullptr;
    QTimer *tmGetNames = nullptr;
    QAction *ToolButtonFilterSwitch = nullptr;
    QAction *ToolButtonatpb = nullptr;
    QAction *aReadReport = nullptr;
    QAction *aShowPhotos = nullptr;
    QAction *aShowNames = nullptr;
    QAction *aShowDeleted = nullptr;
    QAction *aDeleteEvents = nullptr;
    QAction *afedelete = nullptr;
    QAction *aSendSms = nullptr;
    QAction *aMakeCall = nullptr;
    QMenu *FilterPopup = nullptr;
    QMenu *AddPhonepopup = nullptr;
    QMenu *PopupList = nullptr;
    QMenu *PopupMenuHeader = nullptr;
    QMenu *ExportPopup = nullptr;
    QMenu *PopupPrint = nullptr;
    QMenu *MIExpSel = nullptr;
    QAction *BtnExport = nullptr;
    QAction *BtnPrint = nullptr;
    QAction *BtnHelp = nullptr;
    QAction *BtnSupport = nullptr;
    QLabel *StatusPanels[4] = {};

    // The numbers of the phone's contacts, by key, as filed so far: the
    // names' run or a report's count files them when it first needs them,
    // not the window's opening.
    const TNumberIndex &NumberIndex() const { return numberIndex_; }
    const TNameCache &NameCache() const { return nameCache_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void AddNumberToContact(TSymbianPhonebookEntry *existing);
    // ICallsLogContext.
    bool PhoneConnected() const override { return IsPhoneConnected(); }
    TCallsLogModel &LogRows() override { return *Rows; }
    bool DeleteProgress(int total, int done) override;

    void CreateActions();
    void CreateHeaderMenu();
    void BuildReportMenus();
    void PhoneChanged(IPhone *phone);
    void ApplyColumnSettings();
    void CopyColumnWidths();
    void HeaderClicked(int column);
    void UpdateFilterChecks();
    void ShowSortColumn();
    void ScrollToFocused();
    TSymbianPhonebook *Phonebook() const;
    T7650Log *PhoneLogOf() const;
    QList<int> SelectedRows() const;
    bool SelectionHasDeletedEvents() const;
    bool FocusedNumberDialable() const;

    // The numbers of the phone's contacts, filed now when the contacts
    // changed since they last were.
    const TNumberIndex &ContactNumbers() const;

    // One slice of the names' run; true when the run is over.
    bool ResolveNamesSlice();
    void EndResolvingNames();

    IShellHost &host_;
    TCallsLogDelegate *delegate_ = nullptr;
    mutable TNumberIndex numberIndex_;
    mutable bool numberIndexStale_ = true;
    // Where filing the contacts' numbers goes on while it is stale.
    mutable int numberIndexNext_ = 0;
    TNameCache nameCache_;
    // Counts the refills, so that a name pass that let the event loop run
    // notices its rows were replaced.
    quint64 refillGeneration_ = 0;
    // The names' run: its slices, the refill it resolves, the next row.
    TEventLoopPasses *namesPass_ = nullptr;
    quint64 namesGeneration_ = 0;
    int namesRow_ = 0;
    QElapsedTimer namesStarted_;
    bool namesWaitShown_ = false;
    bool shownOnce_ = false;
    // The first showing's refill waits for the window's first frame.
    bool refillPending_ = false;
    // The progress window is serving the queue from within a slice.
    bool namesProgressServing_ = false;
    // The window as the report functions reach it, while it exists.
    std::unique_ptr<TCallsLogReportSide> reportSide_;
    std::unique_ptr<TActionTable> ActionsTable;
};

// The call-log window now showing, for the report functions; null when none.
TCallsLogForm *ActiveCallsLogForm();

// Registers the call-log window for the phone's log node, and its section.
void RegisterCallsLogWindow();
