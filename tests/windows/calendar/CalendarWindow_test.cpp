// The calendar window driven offscreen through the main window: the section
// switch's calls, the filters over a calendar of every kind and place, the
// status texts, the location commands, the keys, the messages and the
// layout kept between runs.

#include "CalendarWindowFixture.h"

#include "shell/ReportMenus.h"
#include "shell/WindowMessages.h"
#include "shell/controls/HTMLStatusBar.h"
#include "support/Golden.h"
#include "support/shell/PopupMenuReach.h"
#include "support/TestFiles.h"
#include "support/widgets/CommandPictureChecks.h"
#include "support/widgets/FormControl.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarEventTexts.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarSettings.h"
#include "windows/calendar/DayPlanner.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

class CalendarWindowTestCase : public CalendarWindowFixture
{
protected:
    // Two of each Nokia kind today on the phone, one on the computer only,
    // one in the unknown place 2, one deleted meeting, one memo tomorrow.
    void FillEveryKind()
    {
        // The entries of the phone's places carry the ids a read gave them.
        qint32 id = 100;
        for (int kind : {cekMeeting, cekMemo, cekAnniversary, cekTask}) {
            if (T7650CalendarBasicEntry *entry = AddEntry(kind, QStringLiteral("phone %1").arg(kind), 0))
                entry->SetID(++id);
            AddEntry(kind, QStringLiteral("disk %1").arg(kind), 1, 3);
            if (T7650CalendarBasicEntry *entry = AddEntry(kind, QStringLiteral("place2 %1").arg(kind), 2, 4))
                entry->SetID(++id);
        }
        AddEntry(cekMeeting, QStringLiteral("gone"), 0, 5, true);
    }

    // The caption's page switch, found by its name in the form.
    QPushButton *SwitchButton() const { return FormControl<QPushButton>(*window, "LabelSwitchTo"); }

    QStringList ListedTexts() const
    {
        QStringList texts;
        for (T7650CalendarBasicEntry *entry : window->ListedEntries())
            texts.append(entry->GetText());
        return texts;
    }

    QAction *Command(const char *name) const { return window->Actions().Action(name); }

    // Trace lines from the window, in order.
    static QStringList WindowTrace()
    {
        QStringList lines;
        for (const QByteArray &line : CallLogger.Lines()) {
            const QString text = QString::fromLatin1(line.mid(20));
            if (text.contains(QLatin1String("CalendarForm.")))
                lines.append(text);
        }
        return lines;
    }
};

} // namespace

TEST_F(CalendarWindowTestCase, TheTreesCalendarNodesShowOneWindowReusedInPlace)
{
    MakePhone();
    FillEveryKind();
    CallLogger.Clear();
    Open();
    EXPECT_EQ(window->EntryFilter(), int(cefAllEntries));
    EXPECT_EQ(form->ActiveSectionForm(), window);
    EXPECT_EQ(ListedTexts().size(), 8) << "every entry not deleted, on the phone or the computer";
    // A new window has its filter before it first shows, then fills.
    QStringList trace = WindowTrace();
    ASSERT_TRUE(trace.contains(QStringLiteral("CalendarForm.UpdateForm")));
    EXPECT_LT(trace.indexOf(QStringLiteral("CalendarForm.SetEntryFilter 10")),
              trace.indexOf(QStringLiteral("CalendarForm.UpdateForm")));

    const struct
    {
        TTreeNode *node;
        int filter;
        QStringList listed;
    } cases[] = {
        {Nodes().MemoNode, cekMemo, {"phone 1", "disk 1"}},
        {Nodes().TaskNode, cekTask, {"phone 6", "disk 6"}},
        {Nodes().CalendarDeletedNode, cefDeletedEntries, {"gone"}},
        {Nodes().CalendarNode, cefAllEntries, {}},
    };
    for (const auto &c : cases) {
        CallLogger.Clear();
        Select(c.node);
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(CalendarForm, window) << "one window, reused";
        EXPECT_EQ(window->EntryFilter(), c.filter);
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(ListedTexts(), c.listed);
        }
        // Kept for another node: InitForm, the node's filter, UpdateForm.
        trace = WindowTrace();
        const qsizetype init = trace.indexOf(QStringLiteral("CalendarForm.InitForm"));
        const qsizetype filter = trace.indexOf(QStringLiteral("CalendarForm.SetEntryFilter %1").arg(c.filter));
        const qsizetype update = trace.indexOf(QStringLiteral("CalendarForm.UpdateForm"));
        EXPECT_GE(init, 0) << trace.join('\n').toStdString();
        EXPECT_LT(init, filter);
        EXPECT_LT(filter, update);
    }
}

TEST_F(CalendarWindowTestCase, TheStatusCountsTheCachedCalendar)
{
    MakePhone();
    FillEveryKind();
    // Imported for the phone and not written there yet: in the total only.
    AddEntry(cekMeeting, QStringLiteral("imported"), 0, 6);
    Open();
    const THTMLStatusBar *status = FormControl<THTMLStatusBar>(*window, "StatusCalendar");
    // Today: the four kinds on the phone (the others lie ahead).
    EXPECT_EQ(FormControl<QLabel>(*window, "lblCaptionInfo")->text(), S("You have 4 events today"));
    EXPECT_EQ(status->PanelText(2),
              S("Total: <font color=\"clBlue\">13</font>   Phone: <font color=\"clBlue\">8</font>   "
                "Disk: <font color=\"clBlue\">4</font>  Deleted: <font color=\"clBlue\">1</font>"));
    EXPECT_EQ(status->PanelText(1), S("Event <font color=\"clBlue\">0</font> of <font color=\"clBlue\">13</font>"));

    Select(Nodes().CalendarDeletedNode);
    EXPECT_EQ(FormControl<QLabel>(*window, "lblCaptionInfo")->text(), S("You have no events today"));
    EXPECT_EQ(status->PanelText(1), S("Event <font color=\"clBlue\">0</font> of <font color=\"clBlue\">1</font>"));
}

// A screen reader reads the list's context menu and the add drop-down while
// they are open.
TEST_F(CalendarWindowTestCase, ItsPopupMenusAreReadableWhileOpen)
{
    MakePopupMenusAccessible();
    MakePhone();
    FillEveryKind();
    Open();
    for (const char *name : {"PopupTreeEvents", "PopupEvents", "PopupRead"})
        EXPECT_EQ(PopupMenuReach::Gaps(window->Actions().Menu(name)), QStringList()) << name;
}

TEST_F(CalendarWindowTestCase, EveryCommandAndEveryListStateShowsAPictureOfItsOwn)
{
    MakePhone();
    FillEveryKind();
    Open();
    // The Lotus Notes import shows the Notes program's own picture.
    EXPECT_GE(ExpectTablePicturesOnBars(window, {S("ActionImpPim")}), 1);
    // The views and scales draw the calendar's own pictures.
    EXPECT_GE(ExpectThemePicturesInMenus(window, {S("ActionViewDay"), S("ActionViewWorkWeek"), S("ActionViewWeek"),
                                                  S("ActionViewMonth"), S("Action5Minutes"), S("Action10Minutes"),
                                                  S("Action15Minutes"), S("Action30Minutes"), S("Action1Hour"),
                                                  S("ActionImpPim")}),
              1);
    // Phone and disk; each kind: the list draws the picture it names, and
    // no two names look alike.
    const TCalendarEventsModel *model = window->EventsModel();
    const std::pair<int, QSet<int>> columns[] = {{eclStorage, {79, 78}}, {eclType, {17, 256, 19, 159}}};
    for (const auto &[column, expected] : columns) {
        QHash<int, qint64> pictureOfNumber;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, column);
            const int number = cell.data(TCalendarEventsModel::PictureRole).toInt();
            const QIcon drawn = cell.data(Qt::DecorationRole).value<QIcon>();
            ASSERT_GE(number, 0) << column << " row " << row;
            EXPECT_EQ(ThemePictureIndexOf(drawn), number) << column << " row " << row;
            pictureOfNumber.insert(number, drawn.cacheKey());
        }
        const QList<int> numbers = pictureOfNumber.keys();
        EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()), expected) << column;
        const QList<qint64> drawnKeys = pictureOfNumber.values();
        EXPECT_EQ(QSet<qint64>(drawnKeys.begin(), drawnKeys.end()).size(), expected.size()) << column;
    }
}

TEST_F(CalendarWindowTestCase, TheLocationCommandsFilterTheList)
{
    MakePhone();
    FillEveryKind();
    Open();
    ASSERT_EQ(window->FilterLocation(), 3);
    EXPECT_TRUE(Command("ActionShowAllEvents")->isChecked());

    Command("ActionShowDiskEvents")->trigger();
    EXPECT_EQ(window->FilterLocation(), 1);
    QStringList phoneOnly = ListedTexts();
    phoneOnly.sort();
    EXPECT_EQ(phoneOnly, QStringList({"phone 0", "phone 1", "phone 2", "phone 6"}));
    EXPECT_FALSE(Command("ActionShowAllEvents")->isChecked());
    EXPECT_TRUE(Command("ActionShowPhoneEvents")->isChecked());

    // Every bit off: nothing listed, and nothing is taken for "all".
    Command("ActionShowPhoneEvents")->trigger();
    EXPECT_EQ(window->FilterLocation(), 0);
    EXPECT_TRUE(ListedTexts().isEmpty());
    EXPECT_FALSE(Command("ActionShowAllEvents")->isChecked());
    EXPECT_FALSE(Command("ActionDeleteAllEvents")->isEnabled());

    Command("ActionShowAllEvents")->trigger();
    EXPECT_EQ(window->FilterLocation(), 3);
    EXPECT_EQ(ListedTexts().size(), 8) << "the place 2 passes no filter the commands set";
}

TEST_F(CalendarWindowTestCase, TheFamilysAddCommandsShowWithTheirDefault)
{
    const struct
    {
        const char *code;
        TTreeNode *TPhoneNodes::*node;
        QByteArrayList shown;
        const char *bold;
    } cases[] = {
        {CalendarWindowTest::S60ThirdCode, &TPhoneNodes::CalendarNode,
         {"ActionAddMeeting", "ActionAddMemo", "ActionAddAnniversary", "ActionAddTask"}, "ActionAddMeeting"},
        {CalendarWindowTest::S60ThirdCode, &TPhoneNodes::TaskNode,
         {"ActionAddMeeting", "ActionAddMemo", "ActionAddAnniversary", "ActionAddTask"}, "ActionAddTask"},
        {CalendarWindowTest::UIQ3Code, &TPhoneNodes::CalendarNode,
         {"ActionAddAppointment", "ActionAddReminder", "ActionAddAllDayEvent", "ActionAddAnniversaryUIQ",
          "ActionAddTask"},
         "ActionAddAppointment"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        form.reset();
        phones.phone_.reset();
        MakePhone(c.code);
        Open();
        Select(Nodes().*c.node);
        QByteArrayList shown;
        for (QAction *item : window->Actions().Menu("PopupEvents")->actions()) {
            if (!item->isSeparator() && item->isVisible())
                shown.append(item->objectName().toLatin1());
        }
        EXPECT_EQ(shown, c.shown);
        for (const QByteArray &name : CalendarAddActionNames())
            EXPECT_EQ(Command(name.constData())->font().bold(), name == c.bold) << name.constData();
        // The list's pop-up menu holds the same commands.
        EXPECT_TRUE(window->Actions().Menu("MiNewEvent")->actions().contains(Command(c.bold)));
    }
}

TEST_F(CalendarWindowTestCase, KeysToggleThePhotosAndTheInspector)
{
    MakePhone();
    Open();
    window->activateWindow();
    EventList()->setFocus();
    const bool photos = window->ShowPhotos();
    QTest::keyClick(EventList(), Qt::Key_F12, Qt::AltModifier);
    EXPECT_NE(window->ShowPhotos(), photos);
    EXPECT_EQ(Command("ActionShowPhotos")->isChecked(), window->ShowPhotos());
    QTest::keyClick(EventList(), Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(window->ShowPhotos(), photos);

    ASSERT_TRUE(FormControl<QPlainTextEdit>(*window, "M")->isHidden());
    QTest::keyClick(EventList(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_FALSE(FormControl<QPlainTextEdit>(*window, "M")->isHidden());
    EXPECT_TRUE(FormControl<QPlainTextEdit>(*window, "M")->isVisibleTo(Pages()->widget(0)));
}

TEST_F(CalendarWindowTestCase, ThePageSwitchLabelFollowsThePage)
{
    MakePhone();
    Open();
    ASSERT_EQ(Pages()->currentIndex(), 0);
    EXPECT_EQ(SwitchButton()->text(), S("Switch to Planner"));
    EXPECT_FALSE(window->Actions().Button("BtnView")->isEnabled());
    QTest::mouseClick(SwitchButton(), Qt::LeftButton);
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_EQ(SwitchButton()->text(), S("Switch to Events list"));
    EXPECT_TRUE(window->Actions().Button("BtnView")->isEnabled());
    EXPECT_TRUE(window->Actions().Button("BtnScale")->isEnabled());
    EXPECT_TRUE(Command("ActionViewNoteInfo")->isEnabled());
    QTest::mouseClick(SwitchButton(), Qt::LeftButton);
    EXPECT_EQ(Pages()->currentIndex(), 0);
}

TEST_F(CalendarWindowTestCase, TheSplitterHoldsTheMonthMarksForAMoment)
{
    MakePhone();
    Open();
    Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(window->PlannerPaintEnabled());
    Q_EMIT FormControl<QSplitter>(*window, "Splitter2")->splitterMoved(120, 1);
    EXPECT_FALSE(window->PlannerPaintEnabled());
    EXPECT_TRUE(window->TimerSplitter->isActive());
    EXPECT_EQ(window->TimerSplitter->interval(), 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->PlannerPaintEnabled(); }, 5000));
    EXPECT_FALSE(window->TimerSplitter->isActive());
}

TEST_F(CalendarWindowTestCase, ThePlannerTakesTheRoomBesideTheMonth)
{
    MakePhone();
    Open();
    Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    const QSplitter *splitter = FormControl<QSplitter>(*window, "Splitter2");
    const QList<int> panes = splitter->sizes();
    ASSERT_EQ(panes.size(), 2);
    // The month keeps its designed width (or what its calendar needs), the
    // planner takes the rest.
    const int month = qMax(TCalendarWindowSettings().CalGroupWidth,
                           FormControl<QFrame>(*window, "PanelCalGroup")->minimumSizeHint().width());
    EXPECT_EQ(panes.at(0), month);
    EXPECT_EQ(panes.at(0) + panes.at(1) + splitter->handleWidth(), splitter->width());

    // The window grows: the planner grows with it.
    form->resize(form->width() + 300, form->height());
    QApplication::processEvents();
    EXPECT_EQ(splitter->sizes().at(0), month);
    EXPECT_EQ(splitter->sizes().at(1), panes.at(1) + 300);
}

TEST_F(CalendarWindowTestCase, AlarmsAndRecurrencesShowWholeInTheList)
{
    MakePhone();
    for (int weeks : {1, 12}) {
        T7650CalendarBasicEntry *entry = AddEntry(cekMeeting, QStringLiteral("every %1").arg(weeks), 0, weeks);
        ASSERT_NE(entry, nullptr);
        entry->IsRepeating = true;
        entry->Recurrence = 2;
        entry->Interval = weeks;
        // The day before, at a time of its own: the whole date shows.
        entry->SetAlarmFields(1, EncodeDateTime(QDate(1899, 12, 30), QTime(23, 45)));
    }
    Open();
    QApplication::processEvents();
    QTreeView *list = EventList();
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int column : {int(eclAlarm), int(eclRecurrence)}) {
        int shown = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString text = list->model()->index(row, column).data().toString();
            shown += text.isEmpty() ? 0 : 1;
            EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + 2 * margin, list->header()->sectionSize(column))
                << "column " << column << ": " << text.toStdString();
        }
        EXPECT_EQ(shown, 2) << "column " << column;
    }
    // The filler keeps the free room to their right.
    EXPECT_EQ(list->header()->sectionResizeMode(eclFiller), QHeaderView::Stretch);
}

TEST_F(CalendarWindowTestCase, MessagesReachTheirSteps)
{
    MakePhone();
    FillEveryKind();
    Open();
    // 1034: the commands' states again (the main menu is brought along).
    Command("ActionReadAllCalendar")->setEnabled(true);
    EXPECT_TRUE(SendWindowMessage(window, WM_UPDATE_PHONE_STATUS));
    EXPECT_FALSE(Command("ActionReadAllCalendar")->isEnabled()) << "a stored phone is not connected";

    // 1036: the states and the status texts in the new language.
    FormControl<QLabel>(*window, "lblCaptionInfo")->setText(QStringLiteral("stale"));
    SwitchButton()->setText(QStringLiteral("stale"));
    EXPECT_TRUE(SendWindowMessage(window, WM_LANGUAGE_CHANGED));
    EXPECT_EQ(FormControl<QLabel>(*window, "lblCaptionInfo")->text(), S("You have 4 events today"));
    EXPECT_EQ(SwitchButton()->text(), S("Switch to Planner"));

    // 1039: the outdated marks are taken again with the new options.
    AddEntry(cekMeeting, QStringLiteral("long ago"), 0, -400);
    CalendarOptions.MarkOutdatedAfterDays = 1;
    EXPECT_TRUE(SendWindowMessage(window, WM_OPTIONS_CHANGED));
    EXPECT_TRUE(calendar->GetHasOutdated());
    EXPECT_TRUE(Command("ActionDeleteOutdated")->isVisible());

    // 1035: the trees take the main window's font.
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(17);
    form->SetMainFont(font);
    EXPECT_TRUE(SendWindowMessage(window, WM_MAIN_FONT_CHANGED));
    EXPECT_EQ(EventList()->font().pointSize(), 17);
}

TEST_F(CalendarWindowTestCase, TheLayoutSurvivesARestart)
{
    MakePhone();
    Open();
    // The details panel is the planner's, the field labels the list's.
    QTest::mouseClick(SwitchButton(), Qt::LeftButton);
    Command("ActionViewNoteInfo")->trigger();
    QTest::mouseClick(SwitchButton(), Qt::LeftButton);
    Command("ActionShowAdvancedSubject")->trigger();
    Command("ActionShowDiskEvents")->trigger();
    Command("Action15Minutes")->trigger();
    Pages()->setCurrentIndex(2);
    form.reset(); // the window goes with the main window
    EXPECT_EQ(CalendarForm, nullptr);

    const TCalendarWindowSettings stored = ReadCalendarWindowSettings();
    EXPECT_EQ(stored.CurrentView, 2);
    EXPECT_EQ(stored.FilterLocation, 1);
    EXPECT_EQ(stored.PlannerScale, 15);
    EXPECT_TRUE(stored.PlannerViewNote);
    EXPECT_TRUE(stored.ShowAdvancedSubject);

    CalendarOptions = savedOptions;
    Open();
    EXPECT_EQ(Pages()->currentIndex(), 2);
    EXPECT_EQ(window->FilterLocation(), 1);
    EXPECT_EQ(CalendarOptions.PlannerScale, 15);
    EXPECT_TRUE(Command("Action15Minutes")->isChecked());
    EXPECT_TRUE(Command("ActionViewNoteInfo")->isChecked());
    EXPECT_TRUE(window->ShowAdvancedSubject());
}

TEST_F(CalendarWindowTestCase, EveryControlAUserReachesHasAName)
{
    MakePhone();
    Open();
    // Qt's own controls too: the tool bar's overflow button (the way to its
    // last buttons on a small screen), the month calendar's arrows, choosers
    // and day grid, and the planner's day view.
    for (QToolButton *button : window->findChildren<QToolButton *>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty() ||
            qobject_cast<QToolButton *>(widget) || qobject_cast<QMenu *>(widget))
            continue;
        // The scroll areas' own surfaces but the day view's take no focus
        // of their own: their views are named.
        if (widget->objectName() == QLatin1String("qt_scrollarea_viewport") && widget->parentWidget() != Planner())
            continue;
        // A spin box's own line edit: the spin box carries the name.
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            continue;
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    }
    EXPECT_FALSE(Planner()->viewport()->accessibleName().isEmpty());
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *item : menu->actions())
            EXPECT_TRUE(item->isSeparator() || !item->text().isEmpty()) << menu->objectName().toStdString();
    }
    // The overflow's menu, which Qt makes for the bar, is named too.
    auto *overflow = FormControl<QToolBar>(*window, "ToolsCalendar")
                         ->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    ASSERT_NE(overflow->menu(), nullptr);
    EXPECT_FALSE(overflow->menu()->accessibleName().isEmpty());
}

namespace {

// The contrast ratio of two colours as the accessibility guidelines measure
// it.
double ContrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST_F(CalendarWindowTestCase, ThePageSwitchIsAButtonThatReads)
{
    MakePhone();
    Open();
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(SwitchButton());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), S("Switch to Planner"));
    // Its text stands out from its ground, with the mouse off it and on it.
    for (const QEvent::Type hover : {QEvent::Leave, QEvent::Enter}) {
        QEvent event(hover);
        QCoreApplication::sendEvent(SwitchButton(), &event);
        const QPalette palette = SwitchButton()->palette();
        EXPECT_GE(ContrastRatio(palette.color(QPalette::ButtonText), palette.color(QPalette::Button)), 4.5)
            << (hover == QEvent::Enter ? "mouse on it" : "mouse off it");
    }
    // The keyboard presses it like any button.
    SwitchButton()->setFocus();
    QTest::keyClick(SwitchButton(), Qt::Key_Space);
    EXPECT_EQ(Pages()->currentIndex(), 1);
}

TEST_F(CalendarWindowTestCase, CommandsWithoutTheirHandlerStayDisabled)
{
    MakePhone();
    FillEveryKind();
    Open();
    // The rules would enable it; its handler comes later.
    EXPECT_FALSE(Command("ActionReadToDo")->isEnabled());
    // Landed handlers follow the rules.
    for (const char *name : {"ActionLoadFromFile", "ActionSaveToFile"})
        EXPECT_TRUE(Command(name)->isEnabled()) << name;
    EXPECT_TRUE(Command("ActionAddEvent")->isEnabled());
    EXPECT_TRUE(Command("ActionDeleteAllEvents")->isEnabled());
    EXPECT_TRUE(Command("ActionShowAllEvents")->isEnabled());
    EXPECT_TRUE(Command("ActionShowAdvancedSubject")->isEnabled());
    // Never written to the phone, whatever the handler.
    EXPECT_FALSE(Command("ActionWriteAllCalendar")->isEnabled());
    // No report module: the file exports show, Print offers nothing.
    EXPECT_TRUE(Command("ActionExportCSV")->isVisible());
    EXPECT_FALSE(window->Actions().Button("BtnPrint")->isEnabled());
    EXPECT_FALSE(window->Actions().Button("TBImpPim")->isVisibleTo(window));
}

TEST_F(CalendarWindowTestCase, TheReportsTakeTheListedEntriesOrTheSelectedOnes)
{
    MakePhone();
    FillEveryKind();
    Open();
    const QStringList listed = ListedTexts();
    ASSERT_EQ(listed.size(), 8);
    const QAbstractItemModel &rows = *EventList()->model();
    const TCalendarReportSetup setup = window->ReportSetup();
    EXPECT_EQ(setup.Phone, phones.phone_.get());
    EXPECT_EQ(setup.Sections, (QList<int>{rsToDo, rsCalendar})) << "the to-dos live in this phone's calendar";

    // Each run asks anew.
    const auto inReport = [&] {
        const TCalendarReportSetup run = window->ReportSetup();
        QStringList texts;
        for (int i = 0; i < calendar->GetCount(); ++i) {
            if (run.EntryFilter(*calendar->GetEntry(i)))
                texts.append(calendar->GetEntry(i)->GetText());
        }
        texts.sort();
        return texts;
    };
    // The calendar's order, not the list's.
    const auto sortedTexts = [](QStringList texts) {
        texts.sort();
        return texts;
    };
    // One selected row: the whole list, never the deleted or unlisted.
    QItemSelectionModel *selection = EventList()->selectionModel();
    selection->select(rows.index(1, 0), QItemSelectionModel::Select);
    EXPECT_EQ(inReport(), sortedTexts(listed));
    // Two or more: the selected rows only.
    selection->select(rows.index(4, 0), QItemSelectionModel::Select);
    EXPECT_EQ(inReport(), sortedTexts({listed.at(1), listed.at(4)}));
}

TEST_F(CalendarWindowTestCase, TheViewAndScaleButtonsShowTheChosenItemsPicture)
{
    MakePhone();
    Open();
    const auto shows = [&](const char *button, const char *picture) {
        const QImage shown = window->Actions().Button(button)->icon().pixmap(16, 16).toImage();
        const QImage wanted = QImage(QStringLiteral(":/Calendar/%1.png").arg(QLatin1String(picture)));
        return !wanted.isNull() && shown.convertToFormat(QImage::Format_ARGB32) == wanted.convertToFormat(QImage::Format_ARGB32);
    };
    QTest::mouseClick(SwitchButton(), Qt::LeftButton);
    Command("ActionViewMonth")->trigger();
    EXPECT_TRUE(shows("BtnView", "ViewMonth"));
    Command("Action1Hour")->trigger();
    EXPECT_TRUE(shows("BtnScale", "Scale60"));
    EXPECT_EQ(CalendarOptions.PlannerScale, 60);
    Command("ActionViewDay")->trigger();
    EXPECT_TRUE(shows("BtnView", "ViewDay"));
    // The buttons open their menus on any click.
    EXPECT_EQ(window->Actions().Button("BtnView")->popupMode(), QToolButton::InstantPopup);
}

TEST_F(CalendarWindowTestCase, OutdatedDeletionStandsOnTheBarOnlyWhileAnEntryIsOutdated)
{
    MakePhone();
    FillEveryKind();
    CalendarOptions.MarkOutdatedAfterDays = 1;
    Open();
    QToolButton *button = window->Actions().Button("BtnDeleteOutdated");
    EXPECT_FALSE(button->isVisibleTo(window)) << "nothing outdated: off the bar, not greyed on it";

    AddEntry(cekMeeting, QStringLiteral("long ago"), 0, -400);
    EXPECT_TRUE(SendWindowMessage(window, WM_OPTIONS_CHANGED));
    QApplication::processEvents(); // the bar lays its buttons out
    EXPECT_TRUE(button->isVisibleTo(window));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(CalendarWindowTestCase, TheWriteCommandsSayWhyTheyAreOff)
{
    MakePhone();
    Open();
    for (const char *name : {"ActionWriteAllCalendar", "ActionWriteCalendar", "ActionWriteToDo"}) {
        EXPECT_FALSE(Command(name)->isEnabled()) << name;
        EXPECT_NE(Command(name)->toolTip(), Command(name)->text()) << name << ": a tip of its own";
    }
    EXPECT_TRUE(Command("ActionWriteAllCalendar")->toolTip().contains(QLatin1String("never writes them to the phone")));
    EXPECT_TRUE(Command("ActionWriteToDo")->toolTip().contains(QLatin1String("To-Do list window")));
    // The disabled button and its menu show the tips.
    EXPECT_EQ(window->Actions().Button("BtnWrite")->toolTip(), Command("ActionWriteAllCalendar")->toolTip());
    EXPECT_TRUE(window->Actions().Menu("PopupWrite")->toolTipsVisible());
}

namespace {

// The calendar window on a machine where Notes is installed: the sample data
// folder, with the first of the physiotherapy's chosen dates moved to
// tomorrow (a single appointment has no dates the next month's import could
// select).
class CalendarNotesButtonTest : public CalendarWindowTestCase
{
protected:
    void TearDown() override
    {
        Zandrel::Registry user(Zandrel::HKEY_CURRENT_USER);
        user.DeleteKey(QStringLiteral("Software\\Lotus"));
        CalendarWindowTestCase::TearDown();
    }

    void InstallNotes()
    {
        const QDir sample(QDir::cleanPath(TestDataPath(QStringLiteral("../../tools/notes-sample"))));
        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate).toLatin1();
        // One instance of the physiotherapy and the dentist's one-off
        // appointment move to tomorrow.
        for (const QString &name : sample.entryList(QDir::Files))
            WriteFile(Notes.filePath(name), ReadFile(sample.filePath(name))
                                                .replace("2030-03-08T15:", tomorrow + "T15:")
                                                .replace("2030-03-04T09:", tomorrow + "T09:"));
        Zandrel::Registry user(Zandrel::HKEY_CURRENT_USER);
        ASSERT_TRUE(user.OpenKey(QStringLiteral("Software\\Lotus\\Notes\\Installer"), true));
        user.WriteString(QStringLiteral("PROGDIR"), Notes.path());
    }

    QTemporaryDir Notes;
};

} // namespace

TEST_F(CalendarNotesButtonTest, TheNotesButtonImportsTheNextMonthWhereNotesIsInstalled)
{
    MakePhone();
    Open();
    // Wide enough for the whole bar: a narrow one moves its last buttons
    // into its overflow menu.
    form->resize(FormControl<QToolBar>(*window, "ToolsCalendar")->sizeHint().width() + 600, 800);
    QApplication::processEvents();
    QToolButton *button = window->Actions().Button("TBImpPim");
    EXPECT_FALSE(button->isVisibleTo(window)) << "no Notes on this machine";

    InstallNotes();
    EXPECT_TRUE(SendWindowMessage(window, WM_UPDATE_PHONE_STATUS));
    QApplication::processEvents();
    ASSERT_TRUE(button->isVisibleTo(window));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolTip(), S("Import events from Lotus Notes for next 30 days"));

    button->click();
    // Of the sample's appointments only the moved ones fall in the next
    // month: the physiotherapy's instance and the dentist's appointment.
    ASSERT_GE(calendar->GetCount(), 1);
    bool physiotherapy = false;
    bool dentist = false;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
        physiotherapy = physiotherapy || entry->GetText().startsWith(QLatin1String("Physiotherapy"));
        dentist = dentist || entry->GetText().startsWith(QLatin1String("Dentist"));
        EXPECT_EQ(DatePart(entry->GetStartDate()), QDate::currentDate().addDays(1)) << entry->GetText().toStdString();
    }
    EXPECT_TRUE(physiotherapy);
    EXPECT_TRUE(dentist);
}
