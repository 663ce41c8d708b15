/*
 * Runs the call-log window: it fills a grid from the phone's log, filters and sorts it, and keeps
 * actions, status bar and stored settings in step. A refill shows the rows at once and starts a
 * short timer; after that, contacts' names and pictures are looked up in slices between passes of
 * the event loop. A generation number, raised by each refill, tells a running lookup that its rows
 * are gone. The model holds the live sort state and the view the column widths, and both are
 * copied into Settings just before saving.
 */
#include "windows/calllog/CallsLogUnit.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "platform/Exception.h"
#include "services/log/LogPhoneService.h"
#include "shell/EventLoopPasses.h"
#include "shell/FirstPaint.h"
#include "shell/Main.h"
#include "shell/SectionRegistry.h"
#include "shell/SectionSwitch.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/ThemePictures.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/Wait2.h"
#include "windows/calllog/CallsLogActionRules.h"
#include "windows/calllog/CallsLogActions.h"
#include "windows/calllog/CallsLogAddContact.h"
#include "windows/calllog/CallsLogDelete.h"
#include "windows/calllog/CallsLogFilterForm.h"
#include "windows/calllog/CallsLogFilterForm2.h"
#include "windows/calllog/CallsLogGrid.h"
#include "windows/calllog/CallsLogReportSide.h"
#include "windows/calllog/CallsLogStatusTexts.h"

#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QMessageBox>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A guarded pointer: it turns null when the form is destroyed, so ActiveCallsLogForm does not hand
// out a dead window.
QPointer<TCallsLogForm> TheCallsLogForm;

// The design widths of the grid's columns; the photo's is fixed.
constexpr int DesignWidths[LogColumnCount] = {23, 23, 96, 88, 90, 250, 112, 67};
// The stored layout's order skips the photo column.
constexpr int StoredColumns[StoredColumnCount] = {lcDirection,   lcKind,     lcNumber,  lcRemoteParty,
                                                  lcDescription, lcDateTime, lcDuration};
// The description's place in the stored layout.
constexpr int DescriptionSlot = 4;
// Ties the slot to the array above, so that reordering the columns without moving the slot stops
// the build.
static_assert(StoredColumns[DescriptionSlot] == lcDescription);
constexpr int NamesTimerInterval = 250;
// Name resolving also ends a slice after this long: contacts' pictures may
// be far larger than a phone's screen. The loop may run two slices back to
// back before a timer or a click gets its turn, and a repaint after them.
constexpr int ResolveSliceMs = 6;

// The status texts without their tags, as a screen reader and the panel
// widths want them.
QString PlainText(const QString &html)
{
    // Cuts whatever stands between angle brackets: "Event <font ...>5</font> of" becomes "Event 5
    // of". Built once, as it is used for each panel at each status update.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tag);
}

} // namespace

TCallsLogForm *ActiveCallsLogForm()
{
    return TheCallsLogForm;
}

TCallsLogForm::TCallsLogForm(QWidget *parent, IShellHost &host) : TSectionParentForm(parent), host_(host)
{
    setObjectName(QStringLiteral("CallsLogForm"));
    SetHelpContext(this, CallsLogHelpContext);
    SetCaption(tr("Log records"));
    // Set before LoadSettings can run, because loading replaces a bound only if the registry holds
    // one.
    Settings.Filter.SetDefaultBounds(QDateTime::currentDateTime());
    // Every stored column starts shown; of the grid's columns only the
    // photo, which is not among them, starts hidden.
    for (int i = 0; i < StoredColumnCount; ++i)
        Settings.Columns[size_t(i)] = {DesignWidths[StoredColumns[i]], true};

    Rows = new TCallsLogModel(this);
    LogRecordsList = new TLogRecordsList(ClientPanel());
    LogRecordsList->setModel(Rows);
    delegate_ = new TCallsLogDelegate(*Rows, LogRecordsList);
    LogRecordsList->setItemDelegate(delegate_);
    LogRecordsList->installEventFilter(this);
    auto *layout = new QVBoxLayout(ClientPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LogRecordsList);

    QHeaderView *header = LogRecordsList->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Without this policy the header would not send the request that CreateHeaderMenu connects to.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setSectionResizeMode(lcDirection, QHeaderView::Fixed);
    header->setSectionResizeMode(lcKind, QHeaderView::Fixed);
    header->setSectionResizeMode(lcPhoto, QHeaderView::Fixed);
    for (int column = 0; column < LogColumnCount; ++column)
        header->resizeSection(column, DesignWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, &TCallsLogForm::HeaderClicked);

    // One panel for each entry of CallsLogStatusTexts; UpdateStatusText relies on both being four.
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar());
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setTextFormat(Qt::RichText);
        StatusBar()->addWidget(StatusPanels[i]);
    }

    tmGetNames = new QTimer(this);
    tmGetNames->setObjectName(QStringLiteral("tmGetNames"));
    // Each refill starts the timer again, so several refills within 250 ms lead to one run over
    // the names, after the last of them.
    tmGetNames->setSingleShot(true);
    tmGetNames->setInterval(NamesTimerInterval);
    connect(tmGetNames, &QTimer::timeout, this, &TCallsLogForm::StartResolvingNames);
    // A slice a pass of the event loop, whatever other work in slices runs
    // beside it: input and painting are served between any two.
    namesPass_ = new TEventLoopPasses(
        [this] {
            // While the progress window handles events, this pass can fire inside a slice that has
            // not returned; it then does nothing and leaves the work to a later pass.
            if (!namesProgressServing_)
                ResolveNamesSlice();
        },
        this);
    // A sort or a deletion while names come moves rows past the run's place:
    // a sort starts the rows over (the names met so far come from the
    // cache), a deletion before that place moves it back.
    connect(Rows, &QAbstractItemModel::layoutChanged, this, [this] { namesRow_ = 0; });
    connect(Rows, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (first < namesRow_)
            namesRow_ -= std::min(namesRow_, last + 1) - first;
    });

    // CreateActions comes first: CreateHeaderMenu connects to the menu it looks up, and the
    // selection handlers below reach actions it sets.
    CreateActions();
    CreateHeaderMenu();
    BuildReportMenus();

    // The selection model belongs to the model set on the view, so this has to follow setModel;
    // setting another model later would leave these connections on the old one.
    connect(LogRecordsList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateActions(); });
    connect(LogRecordsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateStatusText(); });
    connect(LogRecordsList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupList->popup(LogRecordsList->viewport()->mapToGlobal(at)); });

    OnPhoneChanged = [this](IPhone *phone) { PhoneChanged(phone); };
    OnPhoneStatus = [this](IPhone *) { UpdateActions(); };
    TheCallsLogForm = this;
    reportSide_ = std::make_unique<TCallsLogReportSide>(*this);
}

TCallsLogForm::~TCallsLogForm()
{
    // A run still going has told the host it is busy and may have the progress window open. Both
    // are given back here, while the members it needs are alive.
    EndResolvingNames();
    reportSide_.reset();
    FormDestroy();
}

void TCallsLogForm::CreateActions()
{
    MainToolBar()->setAccessibleName(tr("Log records tools"));
    ActionsTable = std::make_unique<TActionTable>(*this, CallsLogActionRows(), CallsLogActionStyle(),
                                                  QList<QToolBar *>{MainToolBar()});
    // Actions and menus are owned by the table and found by name; the members are plain pointers
    // to them and hold no ownership.
    const auto action = [this](const char *name) { return ActionsTable->Action(name); };
    aReadReport = action("aReadReport");
    aShowPhotos = action("aShowPhotos");
    aShowNames = action("aShowNames");
    aShowDeleted = action("aShowDeleted");
    aDeleteEvents = action("aDeleteEvents");
    afedelete = action("afedelete");
    aSendSms = action("aSendSms");
    aMakeCall = action("aMakeCall");
    ToolButtonFilterSwitch = action("ToolButtonFilterSwitch");
    ToolButtonatpb = action("ToolButtonatpb");
    BtnHelp = action("BtnHelp");
    BtnSupport = action("BtnSupport");
    BtnExport = ActionsTable->DropDownEntry("BtnExport");
    BtnPrint = ActionsTable->DropDownEntry("BtnPrint");
    FilterPopup = ActionsTable->Menu("FilterPopup");
    AddPhonepopup = ActionsTable->Menu("AddPhonepopup");
    PopupList = ActionsTable->Menu("PopupList");
    PopupMenuHeader = ActionsTable->Menu("PopupMenuHeader");
    ExportPopup = ActionsTable->Menu("ExportPopup");
    PopupPrint = ActionsTable->Menu("PopupPrint");
    MIExpSel = ActionsTable->Menu("MIExpSel");
    // Its key is the grid's, where the events are chosen.
    LogRecordsList->addAction(afedelete);

    // The filter's items show the pictures of the grid's own columns.
    for (const char *name : {"In1", "out1", "Revert1"}) {
        // The names in these two lists must exist in the action table, as the item is used
        // straight away. Its data carries the direction or kind that chooses the picture.
        QAction *item = action(name);
        item->setIcon(LogDirectionIcon(quint8(item->data().toInt())));
    }
    for (const char *name : {"Sms1", "Voive1", "F1", "Gprs1", "WiFi1", "CSD1"}) {
        QAction *item = action(name);
        item->setIcon(LogKindIcon(quint8(item->data().toInt())));
    }
    connect(FilterPopup, &QMenu::aboutToShow, this, &TCallsLogForm::UpdateFilterChecks);
    // Only a phonebook with a contact has one to pick.
    connect(AddPhonepopup, &QMenu::aboutToShow, this, [this] {
        const IContactsService *contacts = Phone() ? Phone()->Service<IContactsService>() : nullptr;
        const bool anyContact = contacts && contacts->Contacts().Count() > 0;
        // The table's rules are split between two callers. This one answers for the contact rule
        // alone, and UpdateActions leaves that rule to its default branch, so neither overrules
        // the other.
        ActionsTable->FollowRules([anyContact](int rule) {
            return rule == clrExistingContact ? std::optional<bool>(anyContact) : std::nullopt;
        });
    });
}

void TCallsLogForm::FilterSwitchClick()
{
    // With a filter the button switches it off; without one it offers one.
    if (Settings.Filter.FilterBy != cfNoFilter)
        SetFilterBy(cfNoFilter);
    else if (QToolButton *button = BarButton(MainToolBar(), ToolButtonFilterSwitch))
        button->showMenu();
    // showMenu returns after the menu has closed, with or without a choice. The click may have
    // flipped the button by itself, so its checked state is set from the filter again.
    UpdateActions();
}

void TCallsLogForm::FlipColumnShown(int column)
{
    // The photo column goes through its own setter, because row heights and a stored switch hang
    // on it. For the others, "hidden now" is exactly the new value of "visible".
    if (column == lcPhoto)
        SetShowPhotos(!Settings.ShowPhotos);
    else
        SetColumnVisible(column, LogRecordsList->isColumnHidden(column));
}

void TCallsLogForm::UpdateFilterChecks()
{
    // Runs each time the menu is about to open, so the marks come from the filter in force and not
    // from the last click. An item for one direction or kind needs both the filter's type and its
    // value to match, since the value of an inactive filter stays in the record.
    const TCallLogFilter &filter = Settings.Filter;
    auto check = [&](const char *name, bool on) {
        if (QAction *a = ActionsTable->Action(name))
            a->setChecked(on);
    };
    check("MiDont", filter.FilterBy == cfNoFilter);
    check("MIFilterByDirection", filter.FilterBy == cfDirection);
    check("In1", filter.FilterBy == cfDirection && filter.Direction == logIncoming);
    check("out1", filter.FilterBy == cfDirection && filter.Direction == logOutgoing);
    check("Revert1", filter.FilterBy == cfDirection && filter.Direction == logMissed);
    check("MIFilterByNumbers", filter.FilterBy == cfNumbers);
    const bool byKind = filter.FilterBy == cfKind;
    check("MIFilterbyKind", byKind);
    check("Sms1", byKind && filter.Kind == lkSMS);
    check("Voive1", byKind && filter.Kind == lkFax);
    // Two kinds share this item, so either of them marks it.
    check("F1", byKind && (filter.Kind == lkVoice || filter.Kind == lkVoiceToo));
    check("Gprs1", byKind && filter.Kind == lkGPRS);
    check("WiFi1", byKind && filter.Kind == lkWiFi);
    check("CSD1", byKind && filter.Kind == lkCSD);
    check("MiFilterbyDate", filter.FilterBy == cfDateRange);
}

void TCallsLogForm::CreateHeaderMenu()
{
    connect(PopupMenuHeader, &QMenu::aboutToShow, this, [this] {
        // Each item's data is a column number. The marks are read from the view at opening time,
        // because a column can be hidden by other ways than this menu.
        for (QAction *a : PopupMenuHeader->actions()) {
            const int column = a->data().toInt();
            a->setChecked(column == lcPhoto ? Settings.ShowPhotos : !LogRecordsList->isColumnHidden(column));
        }
    });
    QHeaderView *header = LogRecordsList->header();
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint &at) { PopupMenuHeader->popup(header->mapToGlobal(at)); });
}

// ---- settings ----

void TCallsLogForm::LoadSettings()
{
    LoadCallsLogSettings(Settings);
    // The stored number may be anything, and it serves as a column index: 12 becomes 7 and -3
    // becomes 0. Rows are not sorted here; the next RefillList does that.
    Rows->SortColumn = qBound(0, Settings.SortColumn, LogColumnCount - 1);
    Rows->SortAscending = Settings.SortAscending;
    Rows->ShowNames = Settings.ShowNames;
    Rows->ShowPhotos = Settings.ShowPhotos;
    ApplyColumnSettings();
}

void TCallsLogForm::SaveSettings()
{
    // The user's changes to widths and sorting live in the view and the model until now. Leaving
    // out these copies would store the state as last loaded.
    CopyColumnWidths();
    Settings.SortColumn = Rows->SortColumn;
    Settings.SortAscending = Rows->SortAscending;
    if (!SaveCallsLogSettings(Settings))
        CallLogger.Log(QStringLiteral("CallsLogForm.SaveSettings - not saved"));
}

void TCallsLogForm::ApplyColumnSettings()
{
    QList<int> unsized;
    for (int i = 0; i < StoredColumnCount; ++i) {
        const TColumnState &state = Settings.Columns[size_t(i)];
        const int column = StoredColumns[i];
        LogRecordsList->setColumnHidden(column, !state.Visible);
        // A width of zero or less is passed over, and the column keeps the size it already has.
        if (state.Width > 0)
            LogRecordsList->header()->resizeSection(column, state.Width);
        // Still the design's width: the user has not sized it.
        if (state.Width == DesignWidths[column] && column != lcDescription)
            unsized.append(column);
    }
    LogRecordsList->setColumnHidden(lcPhoto, !Settings.ShowPhotos);
    // The design's widths cut numbers, names and dates in the desktop's
    // font; the long description takes what they leave of the row, so that
    // the duration shows without sideways scrolling.
    FitColumnsWhenShown(LogRecordsList, unsized);
    // The design's width doubles as the mark for "not sized by the user". CopyColumnWidths writes
    // it back while the column merely fills the view, so the column fills it again in the next
    // run.
    if (Settings.Columns[size_t(DescriptionSlot)].Width == DesignWidths[lcDescription])
        FillViewWithColumn(LogRecordsList, lcDescription);
}

void TCallsLogForm::CopyColumnWidths()
{
    for (int i = 0; i < StoredColumnCount; ++i) {
        const int column = StoredColumns[i];
        TColumnState &state = Settings.Columns[size_t(i)];
        state.Visible = !LogRecordsList->isColumnHidden(column);
        // The header reports a size of 0 for a hidden section, so the last known width is kept for
        // the day the column is shown again.
        if (state.Visible)
            state.Width = LogRecordsList->header()->sectionSize(column);
        // Only filling the window, it is not the user's width to keep.
        if (column == lcDescription && ColumnFillsView(LogRecordsList, lcDescription))
            state.Width = DesignWidths[lcDescription];
    }
}

// ---- the section's life ----

void TCallsLogForm::UpdateForm()
{
    // Ends a reading state that is still on, along with its wait window and the host's busy state;
    // if none is on, it just enables the list and the toolbar.
    SetReading(false);
    ApplyFont();
    // The user may come back from the contacts window: names are taken anew.
    ContactsChanged();
}

void TCallsLogForm::UpdateLanguage()
{
    SetCaption(tr("Log records"));
    MainToolBar()->setAccessibleName(tr("Log records tools"));
    LogRecordsList->setAccessibleName(LogRecordsList->tr("Log records"));
    // The view caches nothing of the translation itself, but has to be told to ask the model for
    // all eight headings again.
    Q_EMIT Rows->headerDataChanged(Qt::Horizontal, 0, LogColumnCount - 1);
    LogRecordsList->viewport()->update();
    // The sub-title names the filter in force.
    UpdateActions();
}

void TCallsLogForm::ApplyFont()
{
    TSectionParentForm::ApplyFont();
    LogRecordsList->setFont(MainFont());
    // For a font height of 16 this gives int(20.8) = 20, hence at least 22 for the header and 26
    // for the status bar.
    const int height = qAbs(int(QFontMetrics(MainFont()).height() * 1.3));
    LogRecordsList->header()->setMinimumHeight(height + 2);
    StatusBar()->setMinimumHeight(height + 6);
    LogRecordsList->viewport()->update();
}

void TCallsLogForm::PhoneChanged(IPhone *)
{
    BuildReportMenus();
    ContactsChanged();
    const T7650Log *log = PhoneLogOf();
    // Filling is put off only for a window that has a parent, has not been shown yet and faces a
    // log above the limit. In each other case the rows are made at once.
    if (!shownOnce_ && parentWidget() && !isVisible() && log && log->GetCount() > DeferredRefillEvents) {
        // The section switch is making the window for a big log: it shows
        // first (showEvent).
        refillPending_ = true;
        return;
    }
    PhoneDataChanged();
}

void TCallsLogForm::showEvent(QShowEvent *event)
{
    TSectionParentForm::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and are no first showing.
    if (event->spontaneous() || shownOnce_)
        return;
    shownOnce_ = true;
    if (refillPending_) {
        AfterNextFrame(this, [this] {
            // Asked again because a refill may have happened while waiting for the frame;
            // PhoneDataChanged clears the flag, and the log is not filled in twice.
            if (refillPending_)
                PhoneDataChanged();
        });
    }
}

void TCallsLogForm::ContactsChanged()
{
    // Only the lookup data is dropped; the rows keep their names until a refill and the run it
    // starts. A run already under way sees the stale flag at its next slice and files the
    // contacts' numbers again from the first.
    nameCache_.clear();
    numberIndex_.Clear();
    numberIndexStale_ = true;
    numberIndexNext_ = 0;
}

const TNumberIndex &TCallsLogForm::ContactNumbers() const
{
    // Finishes the index without a time limit, so a call while it is stale blocks until the whole
    // phonebook is filed. ResolveNamesSlice calls this only after completing the index in slices.
    // The members change although the method is const, as they are a cache.
    if (numberIndexStale_) {
        // On from where the names' run left it.
        if (const TSymbianPhonebook *book = Phonebook())
            numberIndex_.BuildPart(*book, numberIndexNext_, QDeadlineTimer(QDeadlineTimer::Forever));
        numberIndexStale_ = false;
        numberIndexNext_ = 0;
    }
    return numberIndex_;
}

void TCallsLogForm::PhoneDataChanged()
{
    refillPending_ = false;
    RefillList();
    UpdateActions();
}

TSymbianPhonebook *TCallsLogForm::Phonebook() const
{
    // Null without a phone or without a contacts service; callers must test the result before use.
    IContactsService *contacts = Phone() ? Phone()->Service<IContactsService>() : nullptr;
    return contacts ? &contacts->Contacts() : nullptr;
}

T7650Log *TCallsLogForm::PhoneLogOf() const
{
    return Phone() ? PhoneLog(*Phone()) : nullptr;
}

// ---- the grid ----

void TCallsLogForm::RefillList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The focus is remembered by event id, copied before the refill: the pointer and the row
    // number belong to rows that are about to be replaced.
    const TLogEventRecord *focused = Rows->EventAt(LogRecordsList->currentIndex().row());
    const qint32 focusedId = focused ? focused->EventId : 0;
    const bool hadFocus = focused != nullptr;

    // Raised before the rows change, so that a run over the old rows notices the difference at its
    // next slice and ends.
    ++refillGeneration_;
    T7650Log *log = PhoneLogOf();
    Rows->SetLog(log);
    LogRecordsList->LoadFailed = log && log->LoadError;
    Rows->Refill(Settings.Filter, Settings.ShowDeleted, nameCache_);
    Rows->SortRows();
    ShowSortColumn();

    // If the focused event is no longer listed, for example because the filter hides it, the first
    // row gets the focus.
    int focusRow = 0;
    if (hadFocus) {
        for (int row = 0; row < Rows->rowCount(); ++row) {
            if (Rows->RowData(row).EventId == focusedId) {
                focusRow = row;
                break;
            }
        }
    }
    if (Rows->rowCount() > 0)
        LogRecordsList->setCurrentIndex(Rows->index(focusRow, 0));
    ScrollToFocused();
    QApplication::restoreOverrideCursor();
    // Called with the switch unchanged, for its effect on the view: column, row heights and
    // repaint are brought in line with the new rows.
    SetShowPhotos(Settings.ShowPhotos);
    tmGetNames->start();
}

void TCallsLogForm::StartResolvingNames()
{
    // A run over the present rows goes on undisturbed. One that began before the last refill is
    // closed first, so that its busy state is given back before a new one is taken.
    if (ResolvingNames()) {
        if (namesGeneration_ == refillGeneration_)
            return;
        EndResolvingNames();
    }
    if (!Phonebook() || Rows->rowCount() == 0)
        return;
    namesGeneration_ = refillGeneration_;
    namesRow_ = 0;
    namesWaitShown_ = false;
    namesStarted_.start();
    // Paired with the EndBusy in EndResolvingNames, which therefore has to be the way out of each
    // run.
    host_.BeginBusy(true);
    namesPass_->Start();
}

bool TCallsLogForm::ResolvingNames() const
{
    return namesPass_->Active();
}

void TCallsLogForm::ResolveNames()
{
    // Does the whole run at once for callers that need the names now. The waiting timer is
    // stopped, as this run makes its start needless; a run already in progress is carried on
    // rather than begun again.
    tmGetNames->stop();
    StartResolvingNames();
    while (ResolvingNames() && !ResolveNamesSlice()) {
    }
}

// Does one portion of the run. False means rows or contacts are left for another call; true means
// the run is over or the form itself was destroyed meanwhile, so a caller must not touch members
// after true without knowing which. The loop in ResolveNames obeys this by testing the result
// last.
bool TCallsLogForm::ResolveNamesSlice()
{
    if (namesGeneration_ != refillGeneration_ || !Phonebook()) {
        // The rows were made anew (they have a run of their own) or the
        // phonebook went: what came so far is shown.
        Rows->RowsChanged();
        EndResolvingNames();
        return true;
    }
    QElapsedTimer slice;
    slice.start();
    if (numberIndexStale_) {
        // The contacts' numbers are filed in slices of their own first.
        numberIndexNext_ = numberIndex_.BuildPart(*Phonebook(), numberIndexNext_, QDeadlineTimer(ResolveSliceMs));
        // The place is kept between slices, and no row is looked at before all contacts are filed;
        // a half-built index would miss contacts.
        if (numberIndexNext_ < Phonebook()->Count())
            return false;
        numberIndexStale_ = false;
        numberIndexNext_ = 0;
    }
    const int count = Rows->rowCount();
    int sliceRows = 0;
    int sliceContacts = 0;
    try {
        // A slice ends after so many rows, or sooner after so many contacts
        // met for the first time (each makes a thumbnail); it always takes
        // a row, however slow the machine.
        for (; namesRow_ < count; ++namesRow_) {
            // Leaving here does not advance namesRow_, so the next slice begins with this very
            // row. Rows without a usable number count towards the limit too.
            if (sliceRows >= ResolveRowsPerPass || sliceContacts >= ResolveContactsPerPass
                || (sliceRows > 0 && slice.elapsed() > ResolveSliceMs))
                break;
            ++sliceRows;
            const TLogEventRecord *event = Rows->EventAt(namesRow_);
            if (!event)
                continue;
            const QString key = NumberKey(event->Number);
            if (key.isEmpty())
                continue;
            TLogRecordData &data = Rows->RowData(namesRow_);
            auto cached = nameCache_.constFind(key);
            // Rows with the same key share one entry, so a contact's thumbnail is made once
            // however often the number occurs. A number without a contact is not remembered and is
            // looked up again for its next row.
            if (cached == nameCache_.cend()) {
                const TSymbianPhonebookEntry *contact = ContactNumbers().ContactOf(*Phonebook(), key);
                if (!contact)
                    continue;
                ++sliceContacts;
                TNameCacheEntry entry;
                entry.ContactId = contact->ID();
                entry.Name = contact->GetDisplayName();
                if (const TBitmap *picture = contact->GetPicture())
                    entry.Photo = MakeContactThumbnail(BitmapToImage(*picture));
                // Inserted only when complete: if making the picture throws, no entry without its
                // photo stays behind in the cache.
                cached = nameCache_.insert(key, entry);
            }
            data.HasContact = true;
            data.ContactId = cached->ContactId;
            data.Name = cached->Name;
            data.Photo = cached->Photo;
        }
    } catch (...) {
        CallLogger.Log(QStringLiteral("CallsLogForm.ResolveNames - ") + Zandrel::CurrentExceptionMessage());
        // Jumping to the end makes the code below finish the run in the normal way. Names already
        // given to rows stay, and the same fault is not met again pass after pass.
        namesRow_ = count;
    }

    if (namesRow_ < count) {
        // The progress window serves the queue as it changes: the passes
        // that come meanwhile leave their slices to the passes after this
        // one, or the run would go on inside this pass, each slice inside
        // the one before. The window may be closed, its rows made anew or
        // the run ended meanwhile.
        const QPointer<TCallsLogForm> self(this);
        if (namesWaitShown_ && WaitForm2) {
            namesProgressServing_ = true;
            WaitForm2->SetFullPosition(namesRow_);
            // After a destroyed form not even the flag may be reset, as it is a member.
            if (!self)
                return true;
            namesProgressServing_ = false;
        } else if (!namesWaitShown_ && namesStarted_.elapsed() > NamesProgressDelayMs && namesRow_ <= count / 2) {
            // The window opens only for a run that is slow and at most half done: with 1000 rows,
            // row 500 still opens it and row 501 does not. The generation is noted because showing
            // the window may let another run replace this one, which ResolvingNames alone would
            // not reveal.
            const quint64 generation = namesGeneration_;
            namesProgressServing_ = true;
            const bool shown = ShowWaitForm();
            if (!self)
                return true;
            if (!ResolvingNames() || namesGeneration_ != generation) {
                namesProgressServing_ = false;
                // A newer run starts with namesWaitShown_ off and would not close this window at
                // its end, so it is closed here.
                if (shown)
                    HideWaitForm();
                // False if another run has taken over: that one still has rows to do.
                return !ResolvingNames();
            }
            // Records whether this run opened the window, as EndResolvingNames hides it on that
            // condition alone.
            namesWaitShown_ = shown;
            if (shown && WaitForm2) {
                WaitForm2->SetFullText(tr("Processing information ..."));
                WaitForm2->SetFullRange(0, count);
                WaitForm2->SetFullPosition(namesRow_);
            }
            if (!self)
                return true;
            namesProgressServing_ = false;
        }
        return false;
    }

    // The names and photos change the order only of the columns they show in.
    if (Rows->SortColumn == lcPhoto || (Rows->SortColumn == lcNumber && Rows->ShowNames))
        Rows->SortRows();
    // A sort just above has set namesRow_ back to 0 through layoutChanged. That does no harm,
    // since the place is not read again before the run ends below.
    Rows->RowsChanged();
    // The photos have arrived by now, so the row heights need laying out again if photos are
    // shown.
    SetShowPhotos(Settings.ShowPhotos);
    EndResolvingNames();
    return true;
}

void TCallsLogForm::EndResolvingNames()
{
    // Several paths call this, the destructor among them, whether or not a run exists. The test
    // keeps EndBusy to one call for each BeginBusy.
    if (!ResolvingNames())
        return;
    // Stopped before the window is hidden, so ResolvingNames already answers false to whatever
    // asks during that.
    namesPass_->Stop();
    if (namesWaitShown_)
        HideWaitForm();
    namesWaitShown_ = false;
    host_.EndBusy();
}

void TCallsLogForm::ShowSortColumn()
{
    LogRecordsList->header()->setSortIndicator(Rows->SortColumn,
                                               Rows->SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    LogRecordsList->viewport()->update();
}

void TCallsLogForm::ScrollToFocused()
{
    if (LogRecordsList->currentIndex().isValid())
        LogRecordsList->scrollTo(LogRecordsList->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TCallsLogForm::HeaderClicked(int column)
{
    // The right button belongs to the header's menu, so a click that arrives while it is down does
    // not sort.
    if (QApplication::mouseButtons() & Qt::RightButton)
        return;
    SetSortColumn(column);
}

void TCallsLogForm::SetSortColumn(int column)
{
    // The same column again turns the direction round; another column starts ascending. From
    // date-time ascending, a click on date-time gives descending, and a click on number then gives
    // number ascending.
    if (column == Rows->SortColumn) {
        Rows->SortAscending = !Rows->SortAscending;
    } else {
        Rows->SortColumn = column;
        Rows->SortAscending = true;
    }
    Rows->SortRows();
    ShowSortColumn();
    ScrollToFocused();
}

void TCallsLogForm::SetColumnVisible(int column, bool visible)
{
    // Changes only the view; Settings learns of it when CopyColumnWidths runs before saving.
    LogRecordsList->setColumnHidden(column, !visible);
}

void TCallsLogForm::SetShowPhotos(bool on)
{
    Settings.ShowPhotos = on;
    Rows->ShowPhotos = on;
    LogRecordsList->setColumnHidden(lcPhoto, !on);
    if (on)
        LogRecordsList->header()->resizeSection(lcPhoto, TCallsLogModel::PhotoRowHeight);
    aShowPhotos->setChecked(on);
    // Row heights follow the photos; without them every row has one height,
    // and the view need not measure each of 10,000 rows to lay them out,
    // nor lay them out again when they stay as they were.
    const bool heightsChange = on || LogRecordsList->uniformRowHeights() == on;
    // The old flag had to be read before this line overwrites it. Switching photos off finds it
    // false, which equals the new value, and lays the rows out once; switching off again finds it
    // true and skips the layout. Switching on lays out each time.
    LogRecordsList->setUniformRowHeights(!on);
    if (heightsChange)
        LogRecordsList->doItemsLayout();
    LogRecordsList->viewport()->update();
}

void TCallsLogForm::SetShowNames(bool on)
{
    Settings.ShowNames = on;
    Rows->ShowNames = on;
    // Names alter the text of the number column alone, so another sort order remains valid as it
    // stands.
    if (Rows->SortColumn == lcNumber)
        Rows->SortRows();
    Q_EMIT Rows->headerDataChanged(Qt::Horizontal, lcNumber, lcNumber);
    ScrollToFocused();
    LogRecordsList->viewport()->update();
    UpdateActions();
}

void TCallsLogForm::SetShowDeleted(bool on)
{
    Settings.ShowDeleted = on;
    // A refill and not a repaint, because the switch decides which events become rows at all.
    PhoneDataChanged();
}

void TCallsLogForm::SetReading(bool on)
{
    // Acts only on a change of state: calling twice with the same value neither opens a second
    // wait window nor upsets the balance of BeginBusy and EndBusy.
    if (on && !Reading) {
        host_.BeginBusy(true);
        ShowWaitFormEx(false, false);
    } else if (!on && Reading) {
        HideWaitForm();
        host_.EndBusy();
    }
    Reading = on;
    LogRecordsList->setEnabled(!on);
    MainToolBar()->setEnabled(!on);
}

void TCallsLogForm::LogProgress(int total, int current, bool counted, int kind, bool &cancel)
{
    // Lets the wait window repaint and take a click on cancel during a long read. The window is
    // tested after this, as the events handled may have closed it; in that case cancel keeps the
    // caller's value.
    QApplication::processEvents();
    if (!WaitForm2)
        return;
    if (counted) {
        // A negative total becomes 0, so the range is not turned round. The position counts from 0
        // while the texts count from 1: current 0 of 5 reads "1 of 5".
        WaitForm2->SetFullRange(0, qMax(total, 0));
        WaitForm2->SetFullPosition(current);
    }
    if (kind == 0)
        WaitForm2->SetFullText(counted ? tr("Reading log records (%1 of %2)").arg(current + 1).arg(total)
                                       : tr("Reading log records..."));
    else if (kind == 2)
        WaitForm2->SetFullText(tr("Deleting events (%1 of %2)").arg(current + 1).arg(total));
    cancel = WaitForm2->Cancelled;
}

// ---- enabling and the status line ----

QList<int> TCallsLogForm::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : LogRecordsList->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model lists rows in the order it holds its ranges, not from top to bottom, so
    // they are sorted ascending here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TCallsLogForm::SelectionHasDeletedEvents() const
{
    for (int row : SelectedRows())
        if (const TLogEventRecord *event = Rows->EventAt(row); event && event->NotOnPhone)
            return true;
    return false;
}

bool TCallsLogForm::FocusedNumberDialable() const
{
    const TLogEventRecord *event = Rows->EventAt(LogRecordsList->currentIndex().row());
    return event && IsDialableEvent(*event);
}

void TCallsLogForm::UpdateActions()
{
    // The state is gathered first and judged by CallsLogActionStates, which sees only this
    // snapshot. A new condition for an action therefore needs a field here as well as a rule
    // there.
    TCallsLogSnapshot snapshot;
    snapshot.Phone = Phone() != nullptr;
    snapshot.Connected = IsPhoneConnected();
    snapshot.Reading = Reading;
    // The messages windows install the editor; a phone without a messages
    // service has no message to send.
    snapshot.HasMessages = Phone() && Phone()->HasService(TPhoneServiceRole::Messages)
                           && bool(host_.Services().NewShortMessageEditor);
    snapshot.FocusedRow = Rows->EventAt(LogRecordsList->currentIndex().row()) != nullptr;
    snapshot.FocusedDialable = FocusedNumberDialable();
    snapshot.SelectionHasDeleted = SelectionHasDeletedEvents();
    snapshot.FilterActive = Settings.Filter.FilterBy != cfNoFilter;
    const TCallsLogActionStates states = CallsLogActionStates(snapshot);

    aShowPhotos->setChecked(Settings.ShowPhotos);
    aShowNames->setChecked(Settings.ShowNames);
    aShowDeleted->setChecked(Settings.ShowDeleted);
    ToolButtonFilterSwitch->setChecked(states.FilterDown);
    // The filter's type is the index, so the order must follow the values of the cf constants. The
    // texts are only marked here and translated at use, which lets UpdateLanguage refresh them
    // through this method.
    static const char *const subCaptions[] = {QT_TR_NOOP("Full list"), QT_TR_NOOP("Filter by direction"),
                                              QT_TR_NOOP("Filter by phone numbers"), QT_TR_NOOP("Filter by kind"),
                                              QT_TR_NOOP("Filter by date range")};
    const quint8 filterBy = Settings.Filter.FilterBy;
    // The loaded type may be any byte from 0 to 255. A value above cfDateRange takes the first
    // caption instead of reading past the array.
    SetSubCaption(tr(subCaptions[filterBy <= cfDateRange ? filterBy : 0]));
    SetSubCaptionColor(filterBy != cfNoFilter ? QColor(255, 255, 144) : QColor(Qt::white));
    Q_EMIT Rows->headerDataChanged(Qt::Horizontal, lcNumber, lcNumber);
    const bool readable = snapshot.Phone && snapshot.Connected;
    ActionsTable->FollowRules([&](int rule) -> std::optional<bool> {
        switch (rule) {
        case clrRead: return readable;
        case clrSendSms: return states.SendSms;
        case clrMakeCall: return states.MakeCall;
        case clrAddToPhonebook: return states.AddToPhonebook;
        case clrDeleteEvents: return states.DeleteEvents;
        // Rules not judged here, such as the one for existing contacts, get no answer rather than
        // a false one.
        default: return std::nullopt;
        }
    });
    UpdateStatusText();
}

void TCallsLogForm::UpdateStatusText()
{
    TCallsLogCounts counts;
    counts.Rows = Rows->rowCount();
    const QList<int> selected = SelectedRows();
    counts.Selected = int(selected.size());
    counts.Focused = LogRecordsList->currentIndex().isValid() ? LogRecordsList->currentIndex().row() : -1;
    // Both sums are taken afresh at each call, and a change of selection alone is enough to call
    // this. The cost grows with the number of rows listed.
    for (int row = 0; row < counts.Rows; ++row)
        if (const TLogEventRecord *event = Rows->EventAt(row))
            counts.DurationAll += event->Duration;
    for (int row : selected)
        if (const TLogEventRecord *event = Rows->EventAt(row))
            counts.DurationSelected += event->Duration;
    counts.PeriodFirst = Rows->PeriodFirst;
    counts.PeriodLast = Rows->PeriodLast;
    const QStringList texts = CallsLogStatusTexts(counts);
    for (int i = 0; i < 4; ++i) {
        // Rich text knows the colour "blue" but not "clBlue", so the name is exchanged just before
        // showing; the texts themselves keep the form the language files use.
        StatusPanels[i]->setText(QString(texts.at(i)).replace(QStringLiteral("clBlue"), QStringLiteral("blue")));
        StatusPanels[i]->setAccessibleName(PlainText(texts.at(i)));
        // Measured without tags, or the markup would widen the panel. The ten extra pixels leave
        // some room around the text.
        StatusPanels[i]->setFixedWidth(StatusPanels[i]->fontMetrics().horizontalAdvance(PlainText(texts.at(i))) + 10);
    }
}

// ---- registration ----

void RegisterCallsLogWindow()
{
    // Only the way to make the window is registered here; the form is built when the shell calls
    // the function. Both registrations must use the same key, as it is what links the window to
    // its section.
    RegisterSectionWindow(nkCallLog, [](IShellHost &host, QWidget *parent) -> QWidget * {
        return CreateSectionForm<TCallsLogForm>(parent, host);
    });
    TSectionRegistration section;
    section.Key = nkCallLog;
    section.Trace = {QStringLiteral("Events log"), QStringLiteral("Events log - 1"),
                     QStringLiteral("Events log - reused")};
    RegisterSection(std::move(section));
}
