// The to-do window's exchange with the desktop's task folders on a stand-in
// window, over the iCalendar folder store in a temporary root: the version
// rules, which rows go out, the results' messages, the refreshed grid and
// the stop question.

#include "FakeToDoContext.h"
#include "link/phone/n7650Phone.h"
#include "platform/DesktopContacts.h"
#include "platform/Registry.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "shell/controls/Wait2.h"
#include "support/Golden.h"
#include "tests/support/TestText.h"
#include "windows/todo/ToDoDesktopExchange.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs task imports and exports between a list of three to-dos and a folder store in a temporary
// directory, then checks the boxes, the .ics files and the list they leave. SetUp writes the
// store's root to the registry and installs the chooser before a test builds an exchange; TearDown
// undoes both, since neither ends with the fixture object. Exchange() builds a new exchange for
// each call, but they share one context, so boxes pile up across calls until a test clears them.
class TToDoFolderChooser : public IDesktopFolderChooser
{
public:
    QString ChooseFolder(const QStringList &) override { return Answer; }
    // Both outputs are filled whatever Active says. No test here changes the defaults, so the
    // answer is false, with an empty folder name and no files.
    bool Selection(QString &folder, QStringList &fileNames) override
    {
        folder = SelectionFolder;
        fileNames = Selected;
        return Active;
    }
    QString Answer;
    bool Active = false;
    QString SelectionFolder;
    QStringList Selected;
};

class ToDoDesktopExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetStoreRoot(Root());
        // mkpath creates the missing parents too, so this also makes the root that the registry
        // value now names. The default import and export work on its "tasks" folder.
        QDir().mkpath(Root() + QStringLiteral("/tasks"));
        // The chooser is handed over as a bare pointer to a member, so TearDown has to put nullptr
        // back before the fixture is destroyed.
        SetDesktopFolderChooser(&chooser);
        context.Phone = &phone;
        context.Add(S("Water the plants"), 1, false);
        context.Add(S("Pay the rent"), 2, false, QDate(2008, 5, 3));
        context.Add(S("Call home"), 3, true);
    }

    void TearDown() override
    {
        SetDesktopFolderChooser(nullptr);
        Zandrel::Registry registry;
        registry.DeleteKey(QStringLiteral("Software\\Zandrel\\Desktop"));
        // The wait form is global and may be left cancelled by the stop test. Without the reset, a
        // later test would begin with its operation already stopped.
        if (WaitForm2)
            WaitForm2->Cancelled = false;
    }

    // Returns void because ASSERT_TRUE needs it. A test may call this again to move the root, and
    // does so before it builds the exchange that should see the new one.
    static void SetStoreRoot(const QString &root)
    {
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Zandrel\\Desktop"), true));
        registry.WriteString(QStringLiteral("CalendarsFolder"), root);
    }

    QString Root() const { return dir.filePath(QStringLiteral("calendars")); }
    // Counts the .ics files directly inside the folder. A folder that does not exist gives 0, the
    // same as an empty one.
    int ItemsIn(const QString &folder) const
    {
        return int(QDir(Root() + QLatin1Char('/') + folder).entryList({QStringLiteral("*.ics")}, QDir::Files).size());
    }
    // QFile::copy does not overwrite, so each name must still be free in "tasks". A failed
    // assertion here leaves only this helper, not the test that called it.
    void CopyTaskFixtures()
    {
        const QDir source(TestDataPath(QStringLiteral("services/calendar/outlook-import/tasks")));
        for (const QString &name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), Root() + QStringLiteral("/tasks/") + name));
    }
    // The version is captured by value because the lambda outlives this call. The empty
    // ProcessMessages keeps events from running in the middle of an exchange; a test that wants a
    // stop puts its own function there.
    TToDoDesktopExchange Exchange(int version)
    {
        TToDoDesktopExchange exchange(context);
        exchange.OutlookVersion = [version] { return version; };
        exchange.ProcessMessages = [] {};
        return exchange;
    }

    // Members are destroyed in reverse order, so the context goes before the phone it points to.
    QTemporaryDir dir;
    TToDoFolderChooser chooser;
    TSymbianPhone phone;
    TFakeToDoContext context;
};

// Each command runs (and ends in a box) only where the version allows it.
TEST_F(ToDoDesktopExchange, TheVersionDecidesWhichCommandsRun)
{
    struct Command
    {
        const char *name;
        std::function<void(TToDoDesktopExchange &)> run;
        int lowestVersion;
    };
    const Command commands[] = {
        {"import selected", [](TToDoDesktopExchange &e) { e.ImportOutlook(exCalendarSelection); }, 9},
        {"import default", [](TToDoDesktopExchange &e) { e.ImportOutlook(exCalendarDefault); }, 1},
        {"import custom", [](TToDoDesktopExchange &e) { e.ImportOutlook(exCalendarPicked); }, 9},
        {"export selected", [](TToDoDesktopExchange &e) { e.ExportOutlook(tdxSelectedRows); }, 1},
        {"export default", [](TToDoDesktopExchange &e) { e.ExportOutlook(tdxDefaultFolder); }, 1},
        {"export custom", [](TToDoDesktopExchange &e) { e.ExportOutlook(tdxPickedFolder); }, 1},
    };
    // The three versions fall on either side of both limits: 0 is below 1 and 9, 8 reaches only 1,
    // and 12 reaches both. At 8, four of the six commands therefore end in a box: the default
    // import and the three exports.
    for (const int version : {0, 8, 12}) {
        for (const Command &command : commands) {
            SCOPED_TRACE(std::string(command.name) + " at version " + std::to_string(version));
            context.Host.Boxes.clear();
            TToDoDesktopExchange exchange = Exchange(version);
            command.run(exchange);
            // A box of either kind counts as having run. The chooser's answer is empty here, so
            // the custom export at version 12 ends in its error message and still gives the one
            // box.
            EXPECT_EQ(context.Host.Boxes.size(), version >= command.lowestVersion ? 1 : 0);
            // The busy count must be back at zero whether the command ran, failed or was refused
            // for its version.
            EXPECT_EQ(context.Host.Busy, 0);
        }
    }
}

TEST_F(ToDoDesktopExchange, SelectedTasksExportOnlyTheSelectedRowsAndCustomFolderAll)
{
    QDir().mkpath(Root() + QStringLiteral("/chosen"));
    QDir().mkpath(Root() + QStringLiteral("/every"));
    // The selection is one row index, so one file is expected. It stays set for the second export,
    // which shows that the picked-folder command does not look at it.
    context.Selected = {1};
    chooser.Answer = QStringLiteral("chosen");
    Exchange(12).ExportOutlook(tdxSelectedRows);
    EXPECT_EQ(context.Host.Boxes, QStringList{S("1 entries were exported successfully")});
    EXPECT_EQ(ItemsIn(QStringLiteral("chosen")), 1);

    context.Host.Boxes.clear();
    chooser.Answer = QStringLiteral("every");
    Exchange(12).ExportOutlook(tdxPickedFolder);
    EXPECT_EQ(context.Host.Boxes, QStringList{S("3 entries were exported successfully")});
    EXPECT_EQ(ItemsIn(QStringLiteral("every")), 3);
}

TEST_F(ToDoDesktopExchange, NoFolderAndNoStoreGiveTheirMessages)
{
    chooser.Answer.clear();
    Exchange(12).ExportOutlook(tdxPickedFolder);
    Exchange(12).ImportOutlook(exCalendarPicked);
    // A plain file stands where the new root's parent directory would have to be, so "plain/below"
    // can be neither opened nor created as a folder.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    SetStoreRoot(dir.filePath(QStringLiteral("plain/below")));
    Exchange(12).ImportOutlook(exCalendarDefault);
    Exchange(12).ExportOutlook(tdxDefaultFolder);
    // The boxes of all four calls are compared in call order: the two without a folder, then the
    // two without a store.
    EXPECT_EQ(context.Host.Boxes, (QStringList{S("Export error: folder has not been selected"),
                                               S("Import error: Tasks folder has not been selected"),
                                               S("Can't load Microsoft Outlook"), S("Can't load Microsoft Outlook")}));
    EXPECT_EQ(context.GridRefreshes, 0);
}

TEST_F(ToDoDesktopExchange, AnImportRefreshesTheGridAndCountsItsTasks)
{
    CopyTaskFixtures();
    const int before = context.List.GetCount();
    Exchange(12).ImportOutlook(exCalendarDefault);
    EXPECT_EQ(context.Host.Boxes, QStringList{S("2 entries were imported successfully")});
    // One refresh serves the whole import of two tasks, not one for each task.
    EXPECT_EQ(context.GridRefreshes, 1);
    EXPECT_EQ(context.List.GetCount(), before + 2);
}

// A file the folder passes over (one whose components nest too deep to be
// read safely, here with lines ended by a bare CR) is told in the import's
// closing box, by its path; the tasks beside it come in.
TEST_F(ToDoDesktopExchange, AnImportTellsTheFilesItPassedOver)
{
    CopyTaskFixtures();
    QByteArray deep = "BEGIN:VCALENDAR\rVERSION:2.0\rBEGIN:VTODO\rUID:deep\rSUMMARY:Deep\r";
    // Twenty alarms inside one another, within the task and the calendar, make 22 levels. The
    // second loop closes as many as this one opens, so the depth is what sets the file apart, not
    // a missing END.
    for (int i = 0; i < 20; ++i)
        deep += "BEGIN:VALARM\r";
    for (int i = 0; i < 20; ++i)
        deep += "END:VALARM\r";
    deep += "END:VTODO\rEND:VCALENDAR\r";
    const QString deepFile = Root() + QStringLiteral("/tasks/deep.ics");
    QFile file(deepFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deep);
    file.close();
    const int before = context.List.GetCount();
    Exchange(12).ImportOutlook(exCalendarDefault);
    // Must stop the test on failure, because first() below needs a box to read.
    ASSERT_EQ(context.Host.Boxes.size(), 1);
    EXPECT_TRUE(context.Host.Boxes.first().startsWith(S("2 entries were imported successfully")))
        << context.Host.Boxes.first().toStdString();
    EXPECT_TRUE(context.Host.Boxes.first().contains(QDir::toNativeSeparators(deepFile)))
        << context.Host.Boxes.first().toStdString();
    // The lines after the count are not only files: the heading says what
    // they are (a task changed on both sides is told there too).
    EXPECT_TRUE(context.Host.Boxes.first().contains(S("Not every task of the desktop came in:")))
        << context.Host.Boxes.first().toStdString();
    EXPECT_EQ(context.List.GetCount(), before + 2);
}

TEST_F(ToDoDesktopExchange, AStopAnsweredNoGoesOn)
{
    CopyTaskFixtures();
    // The form may already exist from an earlier test. It has to be there before the import, as
    // the lambda below dereferences it.
    ASSERT_TRUE(WaitForm2 || CreateWaitForm());
    context.Host.BoxAnswer = QMessageBox::No;
    TToDoDesktopExchange exchange = Exchange(12);
    // Cancelled is set again at each call, so the question can come more than once. That is why at
    // least two boxes are asked for, with only the first and last compared.
    exchange.ProcessMessages = [] { WaitForm2->Cancelled = true; };
    exchange.ImportOutlook(exCalendarDefault);
    ASSERT_GE(context.Host.Boxes.size(), 2);
    EXPECT_EQ(context.Host.Boxes.first(), S("Do you want to stop the operation?"));
    EXPECT_EQ(context.Host.Boxes.last(), S("2 entries were imported successfully"));
}

} // namespace

// An export counts the tasks the folder holds as the list does once it is
// done: a second export with nothing changed counts them all again, and a
// change here is written into its own task, the rest still counted.
TEST_F(ToDoDesktopExchange, AnExportCountsTheTasksTheFolderHoldsAsTheListDoes)
{
    Exchange(12).ExportOutlook(tdxDefaultFolder);
    Exchange(12).ExportOutlook(tdxDefaultFolder);
    // Only the first entry changes between the second and third export. Had the change been
    // written as a new task, the folder would hold four files instead of three.
    context.List.GetEntry(0)->SetText(S("Water the plants twice"));
    Exchange(12).ExportOutlook(tdxDefaultFolder);
    // Builds a list of three equal strings, one for each export.
    EXPECT_EQ(context.Host.Boxes, QStringList(3, S("3 entries were exported successfully")));
    EXPECT_EQ(ItemsIn(QStringLiteral("tasks")), 3);
}
