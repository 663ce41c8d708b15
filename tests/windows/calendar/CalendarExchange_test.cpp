// The calendar window's exchange with the desktop calendar folder store,
// over a temporary root.

#include "CalendarWindowFixture.h"

#include "platform/Registry.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarTransfer.h"
#include "windows/calendar/DayPlanner.h"

#include <QAction>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// Points the desktop's calendar folder at a temporary directory through the registry and answers
// the store version from a field of the fixture. The tests fill the phone's calendar, call the
// window's exchange directly, then compare the entries left in the calendar with the .ics files
// found under the default folder.
class CalendarExchangeTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("CalendarsFolder"), Root());
        // Reads the field at each call, so a test may change version after SetUp and still be
        // heard.
        CalendarStoreVersion() = [this] { return version; };
    }

    void TearDown() override
    {
        // The hook holds this fixture's address, so it is emptied before the fixture goes away.
        CalendarStoreVersion() = {};
        Zandrel::Registry registry;
        registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
        CalendarWindowFixture::TearDown();
    }

    QString Root() const { return dir.filePath(QStringLiteral("calendars")); }
    // Looks at the default folder itself, not below it. A folder that was never created lists as
    // empty, so 0 covers both cases.
    int DefaultFiles() const
    {
        return int(QDir(Root() + QStringLiteral("/default")).entryList({QStringLiteral("*.ics")}, QDir::Files).size());
    }
    void Run(const char *action) { window->Actions().Action(action)->trigger(); }
    // Replaces the selection. Each row is looked up through the model, so the order in which the
    // list shows the entries does not matter; the window must be open by then.
    void SelectRows(std::initializer_list<T7650CalendarBasicEntry *> entries)
    {
        QItemSelectionModel *selection = EventList()->selectionModel();
        selection->clearSelection();
        for (T7650CalendarBasicEntry *entry : entries)
            selection->select(window->EventsModel()->index(window->EventsModel()->RowOf(entry), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTemporaryDir dir;
    int version = 1;
};

} // namespace

TEST_F(CalendarExchangeTest, WithoutAUsableStoreNothingHappens)
{
    version = 0;
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("one"));
    Open();
    window->Transfer().Exchange.ExportAll(exCalendarDefault);
    window->Transfer().Exchange.Import(exCalendarDefault);
    EXPECT_EQ(DefaultFiles(), 0);
    EXPECT_EQ(calendar->GetCount(), 1);
}

TEST_F(CalendarExchangeTest, SelectedExportTakesExactlyTheSelectedRows)
{
    MakePhone();
    T7650CalendarBasicEntry *one = AddEntry(cekMeeting, QStringLiteral("one"));
    AddEntry(cekMeeting, QStringLiteral("two"), 0, 1);
    Open();
    // Opening may leave a row selected, so the empty case is made explicitly.
    EventList()->selectionModel()->clearSelection();
    window->Transfer().Exchange.ExportSelected();
    EXPECT_EQ(DefaultFiles(), 0);
    SelectRows({one});
    window->Transfer().Exchange.ExportSelected();
    EXPECT_EQ(DefaultFiles(), 1);
    EXPECT_EQ(calendar->GetCount(), 2);
}

TEST_F(CalendarExchangeTest, ImportingTheDefaultFolderTwiceAddsOnce)
{
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("one"));
    AddEntry(cekMeeting, QStringLiteral("two"), 0, 1);
    Open();
    window->Transfer().Exchange.ExportAll(exCalendarDefault);
    ASSERT_EQ(DefaultFiles(), 2);
    // The calendar is emptied directly, without the window taking part, so the list is refilled
    // before anything uses its rows again.
    calendar->Clear();
    window->RefillList();
    window->Transfer().Exchange.Import(exCalendarDefault);
    window->Transfer().Exchange.Import(exCalendarDefault);
    // The first import brings both entries back and the second adds none: 2, not 4. The row count
    // below is checked without another refill, so the import has to update the list itself.
    EXPECT_EQ(calendar->GetCount(), 2);
    EXPECT_EQ(window->ListRowCount(), 2);
}

TEST_F(CalendarExchangeTest, SelectedExportOnThePlannerTakesExactlyItsSelectedItems)
{
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("one"));
    T7650CalendarBasicEntry *two = AddEntry(cekMeeting, QStringLiteral("two"));
    Open();
    Pages()->setCurrentIndex(1);
    window->ViewExecute(1);
    ASSERT_EQ(Planner()->ItemCount(), 2);
    window->Transfer().Exchange.ExportSelected();
    EXPECT_EQ(DefaultFiles(), 0) << "no item selected, nothing exported";
    // The order of the planner's items is not assumed: with exactly two of them, the wanted entry
    // is at 1 whenever it is not at 0.
    Planner()->SelectItem(Planner()->Item(0).Entry == two ? 0 : 1, false);
    window->Transfer().Exchange.ExportSelected();
    EXPECT_EQ(DefaultFiles(), 1);
    EXPECT_EQ(calendar->GetCount(), 2);
}

// A file of the desktop folder that the import passes over (its components
// nest too deep to be read safely; its lines end in a bare CR) is told to
// the user by its path once the import is done; the items beside it come in.
TEST_F(CalendarExchangeTest, AnImportTellsTheFilesItPassedOver)
{
    QStringList boxes;
    services.MessageBox = [&boxes](QWidget *, int, const QString &text, int) {
        boxes << text;
        return 0;
    };
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("one"));
    Open();
    window->Transfer().Exchange.ExportAll(exCalendarDefault);
    ASSERT_EQ(DefaultFiles(), 1);
    calendar->Clear();
    window->RefillList();
    QByteArray deep = "BEGIN:VCALENDAR\rVERSION:2.0\rBEGIN:VEVENT\rUID:deep\rSUMMARY:Deep\r"
                      "DTSTART:20240510T100000\r";
    // Every VALARM opened is closed again below, so the file is complete. Only its depth is
    // unusual: 20 alarms inside the event inside the calendar make 22 levels.
    for (int i = 0; i < 20; ++i)
        deep += "BEGIN:VALARM\r";
    for (int i = 0; i < 20; ++i)
        deep += "END:VALARM\r";
    deep += "END:VEVENT\rEND:VCALENDAR\r";
    const QString deepFile = Root() + QStringLiteral("/default/deep.ics");
    QFile file(deepFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deep);
    file.close();
    // Drops whatever the export may have shown, so that the count below is the import's alone.
    boxes.clear();
    window->Transfer().Exchange.Import(exCalendarDefault);
    EXPECT_EQ(calendar->GetCount(), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QDir::toNativeSeparators(deepFile))) << boxes.first().toStdString();
    // Replaces the handler that refers to the local list, which ends with this test.
    services.MessageBox = [](QWidget *, int, const QString &, int) { return 0; };
}
