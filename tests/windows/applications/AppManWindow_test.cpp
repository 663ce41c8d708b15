// The applications window offscreen over a phone whose applications service
// holds a stored list: the rows, the filter menu and the status line.

#include "windows/applications/AppManUnit.h"

#include "link/phone/n7650Phone.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/applications/n7650App.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/CommandPictureChecks.h"
#include "support/widgets/FormControl.h"
#include "shell/ReportMenus.h"
#include "shell/WindowMessages.h"
#include "shell/controls/HelpContext.h"
#include "windows/applications/AppsRows.h"
#include "windows/applications/RunParameterUnit.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// One application as a test writes it down. Open turns each of these into an entry of the phone's
// own list and derives the rest from the title: "Zeta" gets the path C:\System\Apps\Zeta.app and
// the same two run files as its neighbours.
struct TStoredApp
{
    const char *title;
    quint8 kind;
    // Doubles as a bit number in the filter's StorageSet: storage 3 passes when bit 3 (0x08) is
    // set. The default set 0x1A holds bits 1, 3 and 4, so an application on storage 2 is hidden as
    // soon as the filter is on.
    quint8 storage;
};

// The window is a plain pointer that goes in TearDown, which runs before the members are
// destroyed. So the host and the phone it was given are still there while it closes.
class AppManWindowTest : public ::testing::Test
{
protected:
    // The phone is made after the registration: only then does it own the
    // service.
    void SetUp() override
    {
        // Every window writes its filter when it goes: start from none.
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey) + S("\\AppMan"));
        registry.Flush();
        RegisterApplicationsService();
        phoneHolder = std::make_unique<TSymbianPhone>();
    }

    // Deleting a null pointer does nothing, so a test may close the window itself halfway,
    // provided it sets form back to nullptr. Without that the window would be deleted twice.
    void TearDown() override { delete form; }

    // Adds to the service's list without clearing it first. A second Open in the same test
    // therefore shows the earlier applications as well, and Open({}) after deleting the form gives
    // a new window over the list as it stands.
    void Open(std::initializer_list<TStoredApp> apps)
    {
        T7650AppMan *appMan = PhoneApplications(phone());
        ASSERT_NE(appMan, nullptr);
        for (const TStoredApp &stored : apps) {
            TOneApplication *app = appMan->Applications().Add();
            app->Title = S(stored.title);
            app->Kind = stored.kind;
            app->Storage = stored.storage;
            app->PathToRun = S("C:\\System\\Apps\\") + app->Title + S(".app");
            app->RunFiles = {S("a.app"), S("a.rsc")};
        }
        form = CreateSectionForm<TAppManForm>(nullptr, host);
        form->resize(900, 400);
        form->show();
        // Handed over last, when the service's list is already filled: the tests read the rows
        // straight after Open, without running the event loop in between.
        form->SetPhone(&phone());
    }

    // Reads the titles through the model, so they come in the present sort order and without the
    // rows the filter hides. The order of the service's own list does not show here.
    QStringList Titles() const
    {
        QStringList titles;
        for (int row = 0; row < form->Rows->rowCount(); ++row)
            titles << form->Rows->index(row, acTitle).data().toString();
        return titles;
    }

    // Panel 0 tells the position or the number of selected rows, panel 1 the state of the filter,
    // panel 2 the sizes and panel 3 the files of the application.
    QString Panel(int i) const { return form->StatusPanels[i]->accessibleName(); }

    TFakeShellHost host;
    std::unique_ptr<TSymbianPhone> phoneHolder;
    TSymbianPhone &phone() { return *phoneHolder; }
    TAppManForm *form = nullptr;
};

TEST_F(AppManWindowTest, ListsTheServicesApplicationsSortedByTitle)
{
    // Given out of order on purpose: a window nobody has clicked in yet is sorted by title,
    // ascending. With no filter stored, the application on storage 2 is listed too.
    Open({{"Zeta", akNative, 1}, {"Alpha", akJava, 3}, {"Disk", akNative, 2}});
    EXPECT_EQ(Titles(), QStringList({S("Alpha"), S("Disk"), S("Zeta")}));
    EXPECT_EQ(form->Rows->index(0, acKind).data().toString(), S("Java"));
    EXPECT_EQ(form->Rows->index(0, acStorage).data().toString(), S("Flash"));
    EXPECT_EQ(Panel(1), S("Show all files"));
    // Rows are copies: the service's list may go without the window noticing.
    PhoneApplications(phone())->Applications().Clear();
    EXPECT_EQ(form->Rows->index(2, acTitle).data().toString(), S("Zeta"));
}

TEST_F(AppManWindowTest, ColumnsAtTheirDesignWidthShowTheirTextsWhole)
{
    Open({{"A title longer than the design width of its column", akNative, 1}, {"Chess", akJava, 1}});
    // Lets posted layout and resize events run, so that the section sizes read below are the
    // settled ones.
    QApplication::processEvents();
    const QStyle *style = form->AppsList->style();
    // An item view keeps the style's focus margin plus one pixel free on each side of a text. With
    // a margin of 2, a text 100 pixels wide needs 100 + 2 * 3 = 106 pixels, or its end is cut off
    // with an ellipsis.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form->AppsList) + 1);
    for (const int column : {int(acTitle), int(acKind), int(acPath)}) {
        SCOPED_TRACE(column);
        for (int row = 0; row < form->Rows->rowCount(); ++row) {
            const QString text = form->Rows->index(row, column).data().toString();
            EXPECT_LE(form->AppsList->fontMetrics().horizontalAdvance(text) + margins,
                      form->AppsList->header()->sectionSize(column))
                << text.toStdString();
        }
    }
}

// Switched to German with the window open: the kinds and captions of the new
// language show whole in the columns fitted to the English ones.
TEST_F(AppManWindowTest, ColumnsShowTheirTextsWholeAfterASwitchOfLanguage)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    Open({{"Chess", akJava, 1}, {"Notes", akNative, 1}});
    QApplication::processEvents();
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    QCoreApplication::installTranslator(&german);
    // The change reaches the application, then its windows, then what they
    // leave for later.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    const QStyle *style = form->AppsList->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, form->AppsList) + 1);
    QHeaderView *header = form->AppsList->header();
    for (const int column : {int(acTitle), int(acStorage), int(acKind), int(acPath)}) {
        SCOPED_TRACE(column);
        // The header's own caption is measured apart from the rows, since a translated caption may
        // be the widest text of its column.
        EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column))
            << form->Rows->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        for (int row = 0; row < form->Rows->rowCount(); ++row) {
            const QString text = form->Rows->index(row, column).data().toString();
            EXPECT_LE(form->AppsList->fontMetrics().horizontalAdvance(text) + margins, header->sectionSize(column))
                << text.toStdString();
        }
    }
    // Proves that the language really changed. Had the kinds stayed English, the width checks
    // above would pass without having tested anything new. Row 1 is "Notes", the native one, as
    // "Chess" sorts before it.
    EXPECT_EQ(form->Rows->index(1, acKind).data().toString(), S("Anwendung"));
    // The translator is installed for the whole application, and the tests that run later compare
    // English texts.
    QCoreApplication::removeTranslator(&german);
#endif
}

TEST_F(AppManWindowTest, ShortPathsLeaveNoSidewaysScrollingWhereTheDesignWidthsWouldNot)
{
    Open({{"Chess", akJava, 1}, {"Snake", akJava, 1}});
    // Narrower than the design widths' sum, wide enough for what the rows hold.
    form->resize(740, 400);
    QApplication::processEvents();
    // A scroll bar with a maximum of 0 has nowhere to go: the columns together fit the view. The
    // check of the path below makes sure this was not reached by cutting that column too short.
    EXPECT_EQ(form->AppsList->horizontalScrollBar()->maximum(), 0);
    const QString path = form->Rows->index(0, acPath).data().toString();
    EXPECT_LE(form->AppsList->fontMetrics().horizontalAdvance(path), form->AppsList->header()->sectionSize(acPath));
}

TEST_F(AppManWindowTest, EveryCommandOfTheBarShowsAPictureOfItsOwn)
{
    Open({{"Alpha", akJava, 3}});
    EXPECT_GE(ExpectTablePicturesOnBars(form), 1);
    ExpectThemePicturesInMenus(form);
}

TEST_F(AppManWindowTest, FilterNeverListsTheDiskAndCountsItHidden)
{
    Open({{"Zeta", akNative, 1}, {"Alpha", akJava, 3}, {"Disk", akNative, 2}});
    // Storage 2 is not in the filter's set, so one of the three rows goes and the status line
    // counts 3 - 2 = 1 hidden. The menu item and the button show the same state, whichever of them
    // was used.
    form->MenuItemUseFilter->trigger();
    EXPECT_EQ(Titles(), QStringList({S("Alpha"), S("Zeta")}));
    EXPECT_EQ(Panel(1), S("Hidden: 1"));
    EXPECT_TRUE(form->BtnFilter->isChecked());
    // The pressed button switches the filter off.
    form->BtnFilter->trigger();
    EXPECT_EQ(form->AppFilter.UseFilter, 0);
    EXPECT_EQ(Titles().size(), 3);
}

TEST_F(AppManWindowTest, UncheckingTheLastStorageAdmitsAllAndSaysSo)
{
    Open({{"Rom app", akNative, 4}, {"Card app", akNative, 3}});
    // One menu item stands for two storages. Unchecking it takes bits 1 and 4 out of the default,
    // 0x1A without 0x12, which leaves 0x08. It also turns the filter on: the test does not touch
    // "use filter", yet the Rom application is gone at once.
    form->MenuItemStorageMobile->trigger();
    EXPECT_EQ(form->AppFilter.StorageSet, 0x08);
    EXPECT_EQ(Titles(), QStringList({S("Card app")}));
    EXPECT_TRUE(host.Boxes.isEmpty());
    // Removes the last bit. An empty set would hide every application, so the default 0x1A comes
    // back, the user is told in a box, and the filter stays on. The kinds below follow the same
    // rule with their default 0x03.
    form->MenuItemStorageFlash->trigger();
    EXPECT_EQ(form->AppFilter.StorageSet, 0x1A);
    EXPECT_EQ(form->AppFilter.UseFilter, 1);
    EXPECT_EQ(host.Boxes, QStringList({S("You have to select at least one storage. Using default")}));
    EXPECT_EQ(Titles(), QStringList({S("Card app"), S("Rom app")}));
    form->MenuItemKindJava->trigger();
    form->MenuItemKindSis->trigger();
    EXPECT_EQ(form->AppFilter.KindSet, 0x03);
    EXPECT_EQ(host.Boxes.last(), S("You have to select at least one kind. Using default"));
    // The menu shows the record on opening.
    QMetaObject::invokeMethod(form->PopupFilter, "aboutToShow");
    EXPECT_TRUE(form->MenuItemStorageRom->isChecked());
    EXPECT_EQ(form->MenuItemStorageRom->text(), S("Rom"));
    EXPECT_TRUE(form->MenuItemUseFilter->isChecked());
}

TEST_F(AppManWindowTest, StatusTextsForNoneOneAndSeveralSelected)
{
    Open({});
    EXPECT_EQ(Panel(0), S("No applications"));
    EXPECT_EQ(Panel(2), S("No applications"));
    // The first window has to go before the list is filled again. Since nothing was added to the
    // list so far, the second window holds exactly the three applications given next.
    delete form;
    form = nullptr;

    Open({{"A", akNative, 1}, {"B", akNative, 1}, {"C", akJava, 3}});
    QItemSelectionModel *selection = form->AppsList->selectionModel();
    // Sets the current row and selects it in one step. With a single row selected panel 0 gives
    // its place counted from one, so row 1 reads "2 of 3", and panel 3 counts the two run files
    // Open put in.
    selection->setCurrentIndex(form->Rows->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(Panel(0), S("Application 2 of 3"));
    EXPECT_EQ(Panel(2), S("Total size 0 bytes"));
    EXPECT_EQ(Panel(3), S("Files in application: 2"));
    // Adds a row to the selection without moving the current one. From two selected rows on, the
    // panels speak of the selection instead of the single application.
    selection->select(form->Rows->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(Panel(0), S("Selected 2 of 3"));
    EXPECT_EQ(Panel(2), S("Size of selected 0 bytes"));
}

TEST_F(AppManWindowTest, HeaderClickTogglesTheDirectionOnTheSortColumn)
{
    Open({{"B", akNative, 1}, {"A", akJava, 3}, {"C", akNative, 4}});
    // The list is already sorted by title, so this click turns it to descending. The click on the
    // storage column below picks a new column, which starts ascending again: 1, 3, 4 gives B, A,
    // C.
    form->HeaderClicked(acTitle);
    EXPECT_EQ(Titles(), QStringList({S("C"), S("B"), S("A")}));
    form->HeaderClicked(acStorage);
    EXPECT_EQ(Titles(), QStringList({S("B"), S("A"), S("C")}));
    EXPECT_EQ(form->Rows->SortOrder(), Qt::AscendingOrder);
}

TEST_F(AppManWindowTest, IconsFittedOnceElseTheStockPictureOfTheKind)
{
    // This window serves to fill the list. The rows are copies, so the icon is set on the
    // service's entry after the window is gone and a second one then reads it.
    Open({{"Java", akJava, 1}, {"Native", akNative, 1}, {"Unknown", akUnknown, 1}, {"Own", akNative, 1}});
    delete form;
    form = nullptr;
    // Four times as wide as high, so that stretching it to a square would show: it would paint the
    // pixel near the top red as well.
    QImage wide(96, 24, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(wide.save(&buffer, "BMP"));
    // Index 3 is the place in the service's list, in the order added, which is "Own". Sorted by
    // title the same application stands in row 2.
    PhoneApplications(phone())->Applications().GetItem(3)->Icon = bmp;
    Open({});

    ASSERT_EQ(Titles(), QStringList({S("Java"), S("Native"), S("Own"), S("Unknown")}));
    // The stock pictures take the numbers from 0 up to AppStockImageCount, and an application's
    // own icon is appended after them. The first own icon therefore gets the number
    // AppStockImageCount itself, while -1 means no picture, as for the unknown kind.
    EXPECT_EQ(form->Rows->ImageIndexOf(0), aiJavaImage);
    EXPECT_EQ(form->Rows->ImageIndexOf(1), aiNativeImage);
    EXPECT_EQ(form->Rows->ImageIndexOf(2), AppStockImageCount);
    EXPECT_EQ(form->Rows->ImageIndexOf(3), -1);
    EXPECT_TRUE(form->Rows->index(3, acIcon).data(Qt::DecorationRole).isNull());
    ASSERT_EQ(form->Rows->Images().size(), AppStockImageCount + 1);
    for (const QImage &image : form->Rows->Images())
        EXPECT_EQ(image.size(), QSize(48, 48));
    // Kept in proportion: 48 by 12, centred.
    const QImage fitted = form->Rows->Images().last();
    EXPECT_EQ(QColor(fitted.pixel(24, 24)), QColor(Qt::red));
    EXPECT_NE(QColor(fitted.pixel(24, 5)), QColor(Qt::red));
}

} // namespace

namespace {

// The applications the report module takes: several selected rows pass
// alone, one or none lets every application through the filter; rows count
// by title.
TEST_F(AppManWindowTest, ExportTakesTheSelectionOrEveryListedApplication)
{
    Open({{"Twin", akNative, 1}, {"Twin", akJava, 3}, {"Other", akNative, 1}, {"Third", akNative, 1},
          {"Disk", akNative, 2}});
    form->MenuItemUseFilter->trigger();
    const TApplicationsList &list = PhoneApplications(phone())->Applications();
    // Asks the window for its filter and puts every application of the service's list through it.
    // The result is in the order of that list, not in the order of the rows.
    const auto accepted = [&](bool selectedOnly) {
        TReportSource source;
        form->ReportCallback(selectedOnly, &list, rsApplications, source);
        QStringList titles;
        for (int i = 0; i < list.Count(); ++i)
            if (source.Filter(list.GetItem(i)))
                titles << list.GetItem(i)->Title;
        return titles;
    };
    EXPECT_EQ(accepted(false), QStringList({S("Twin"), S("Twin"), S("Other"), S("Third")}));
    EXPECT_TRUE(accepted(true).isEmpty());

    QItemSelectionModel *selection = form->AppsList->selectionModel();
    // Adds to what is already selected. For a title that occurs twice, indexOf finds the first of
    // the two rows.
    const auto select = [&](const char *title) {
        const int row = int(Titles().indexOf(S(title)));
        selection->select(form->Rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select("Other");
    // A single selected row does not narrow the export unless the caller asks for the selection
    // alone: false still gives the four listed applications, true gives just the one.
    EXPECT_EQ(accepted(false).size(), 4);
    EXPECT_EQ(accepted(true), QStringList({S("Other")}));
    select("Twin"); // one of the two rows: both applications count
    EXPECT_EQ(accepted(false), QStringList({S("Twin"), S("Twin"), S("Other")}));
    EXPECT_EQ(accepted(true), QStringList({S("Twin"), S("Twin"), S("Other")}));
}

} // namespace

namespace {

// Dark pixels in the list's top half: text drawn on the white view.
int InkIn(const QImage &image)
{
    // Counts over the whole image it is given, so a caller who wants one part of the view cuts it
    // out first. Pixels with a gray value below 128 count as dark.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

TEST_F(AppManWindowTest, AnEmptyListSaysSoAndAFullOneDoesNot)
{
    Open({});
    QWidget *view = form->AppsList->viewport();
    EXPECT_GT(InkIn(view->grab().toImage()), 0);
    delete form;
    form = nullptr;
    Open({{"A", akNative, 1}});
    // The rows sit at the top; the empty text's place stays blank.
    const QImage image = form->AppsList->viewport()->grab().toImage();
    EXPECT_EQ(InkIn(image.copy(0, 64, image.width(), 40)), 0);
}

} // namespace

namespace {

TEST_F(AppManWindowTest, EndAndHomeMoveTheFocusShiftSelectsTheWayThere)
{
    Open({{"A", akNative, 1}, {"B", akNative, 1}, {"C", akNative, 1}, {"D", akNative, 1}});
    form->AppsList->setFocus();
    form->AppsList->selectionModel()->setCurrentIndex(form->Rows->index(1, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // End without Shift drops the selection of row 1 and leaves row 3 alone selected. Shift with
    // Home then selects from row 3 up to row 0, which makes four rows.
    QTest::keyClick(form->AppsList, Qt::Key_End);
    EXPECT_EQ(form->AppsList->currentIndex().row(), 3);
    EXPECT_EQ(form->AppsList->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(Panel(0), S("Application 4 of 4"));
    QTest::keyClick(form->AppsList, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(form->AppsList->currentIndex().row(), 0);
    EXPECT_EQ(form->AppsList->selectionModel()->selectedRows().size(), 4);
    EXPECT_EQ(Panel(0), S("Selected 4 of 4"));
}

} // namespace

namespace {

TEST_F(AppManWindowTest, TheShellsFontSizesTheListHeaderAndStatusLine)
{
    Open({{"A", akNative, 1}});
    const QFont font(QStringLiteral("Verdana"), 15);
    SendWindowMessage(form, WM_MAIN_FONT_CHANGED, 0, QVariant::fromValue(font));
    const int height = qAbs(int(QFontMetrics(font).height() * 1.3));
    EXPECT_EQ(form->AppsList->font().pointSize(), 15);
    EXPECT_EQ(form->AppsList->header()->font().pointSize(), 15);
    EXPECT_EQ(form->AppsList->header()->height(), height + 2);
    EXPECT_EQ(FormControl<QStatusBar>(*form, "StatusBar")->height(), height + 6);
}

} // namespace

TEST_F(AppManWindowTest, HelpTopicsOfTheWindowItsMenusAndTheRunPrompt)
{
    Open({{"Chess", akNative, 1}});
    const struct {
        const char *name;
        int topic;
    } cases[] = {{"AppsList", 45561}, {"PopupList", 45561}, {"PopupRead", 45562}, {"PopupRun", 45563},
                 {"PopupFilter", 45565}};
    for (const auto &c : cases) {
        // Menus are widgets too, so one search by object name finds the list and the popup menus
        // alike.
        const auto *widget = form->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(HelpContextAt(widget), c.topic) << c.name;
    }
    // The filter's submenus take its topic.
    for (const QAction *item : form->PopupFilter->actions()) {
        if (item->menu()) {
            EXPECT_EQ(HelpContextAt(item->menu()), 45565) << item->text().toStdString();
        }
    }
    // Built but not run: the topic has to be there from construction on. It is the one of the run
    // menu, 45563, since the prompt belongs to that command.
    const TRunParameterForm prompt(form);
    EXPECT_EQ(HelpContextAt(&prompt), 45563);
    // The row menu's "Read icon" is kept, never shown.
    const QAction *readIcon = form->findChild<QAction *>(S("MenuItemReadIcon"));
    ASSERT_NE(readIcon, nullptr);
    EXPECT_FALSE(readIcon->isVisible());
}
