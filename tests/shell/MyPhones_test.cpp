/*
 * Tests the page that lists the phones in a grid beside the program's logos, links and version.
 * Most tests build the page on a fake shell host whose services point at a list of fake phones,
 * then compare the grid's cells, the status bar, the opened addresses or the stored column widths
 * with what the list and settings call for. The last ones place the page inside a real main
 * window, to cover its link with the phone tree and its layout on a small screen. Destroying a
 * page is itself a step in some tests, because its column widths are in the settings afterwards.
 */
#include "shell/MyPhones.h"

#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/DesktopHandoff.h"
#include "shell/Main.h"
#include "shell/ModelPictures.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "shell/WindowMessages.h"
#include "support/widgets/FormControl.h"
#include "support/widgets/MouseInput.h"
#include "support/shell/TreeFakes.h"

#include <QApplication>
#include <QBrush>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A fake phone with a model number, and a hook that runs when the page asks
// for it (the one call each row makes while the grid is refilled).
class TModelPhone : public TFakePhone
{
public:
    using TFakePhone::TFakePhone;
    // The hook runs before the number is returned, so a hook that throws breaks off the refill in
    // the middle of this phone's row, and a hook that calls the page re-enters it while the refill
    // is under way.
    qint32 GetModelNumber() const override
    {
        if (OnModelNumber)
            OnModelNumber();
        return ModelNumber;
    }

    qint32 ModelNumber = 0;
    // May be empty, in which case the number is returned at once. A hook that captures locals by
    // reference must be cleared or out of use before they go.
    std::function<void()> OnModelNumber;
};

class TModelPhoneList : public IPhoneList
{
public:
    // The returned reference stays valid when more phones are added: the vector holds pointers, so
    // growing it moves those and not the phones. Tests rely on this to change a phone after adding
    // others.
    TModelPhone &Add(const QString &imei, const QString &alias, qint32 modelNumber = 6600, bool connected = true)
    {
        Phones.push_back(std::make_unique<TModelPhone>(Log, imei));
        TModelPhone &phone = *Phones.back();
        phone.Alias = alias;
        phone.ModelNumber = modelNumber;
        phone.Connected = connected;
        return phone;
    }
    int Count() const override { return int(Phones.size()); }
    IPhone *GetPhone(int index) const override
    {
        // An index outside the list gives null instead of reading past the vector.
        return index >= 0 && index < Count() ? Phones[size_t(index)].get() : nullptr;
    }

    // Each phone is built with this log, so it is declared before Phones: members are destroyed in
    // reverse order and the log outlives them.
    TEventLog Log;
    std::vector<std::unique_ptr<TModelPhone>> Phones;
};

const QString BaseAddress = QStringLiteral("https://www.kestar.example/");
const QString SupportAddress = QStringLiteral("https://www.kestar.example/en/support");

// The page's list of phones and its status bar.
TPhonesGrid *Grid(TMyPhonesForm *page)
{
    return FormControl<TPhonesGrid>(*page, "PhonesGrid");
}

THTMLStatusBar *PhonesStatus(TMyPhonesForm *page)
{
    return FormControl<THTMLStatusBar>(*page, "PhonesStatusBar");
}

// The row is the one shown in the grid's current sort order, not the phone's place in the list.
// Missing data becomes an empty string.
QString Cell(TMyPhonesForm &page, int row, int column, int role = Qt::DisplayRole)
{
    return Grid(&page)->model()->index(row, column).data(role).toString();
}

// Reads the alias column from top to bottom, so the result shows both which rows exist and how
// they are sorted.
QStringList Aliases(TMyPhonesForm &page)
{
    QStringList aliases;
    for (int row = 0; row < page.NodeCount(); ++row)
        aliases.append(Cell(page, row, 1));
    return aliases;
}

// The default of -1 tells a value that was not stored from a stored width of 0.
int ReadWidth(const QString &name)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ini.ReadInteger(QStringLiteral("My Phones"), name, -1);
}

// Sends the four events that Qt delivers for a double click, where the second press arrives as the
// double-click event. They go to the viewport because item views take their mouse input there, and
// visualRect is in its coordinates.
void DoubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    QWidget *viewport = view->viewport();
    const QPoint pos = view->visualRect(index).center();
    SendMouse(viewport, QEvent::MouseButtonPress, pos);
    SendMouse(viewport, QEvent::MouseButtonRelease, pos);
    SendMouse(viewport, QEvent::MouseButtonDblClick, pos);
    SendMouse(viewport, QEvent::MouseButtonRelease, pos);
}

// The key code is unknown on purpose, so a search can go only by the text of the events. The
// characters follow each other without a pause, which lets the view join them into one search
// text.
void TypeSearchText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

class MyPhonesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        // The services point into this fixture, so a page made by a test must be gone before the
        // fixture is. The pages here are locals of the test body, which ends first.
        Services.Phones = &List;
        Services.BaseUrl = [] { return BaseAddress; };
        Services.SupportUrl = [] { return SupportAddress; };
        // Records each address in place of handing it to the desktop, and reports success to the
        // caller.
        SetURLOpener([this](const QUrl &url) {
            Opened.append(url.toString());
            return true;
        });
    }
    // The opener captures this fixture, so it must not stay installed once the fixture is
    // destroyed.
    void TearDown() override { SetURLOpener({}); }

    // Gives the caller a page that is already laid out: events are processed after show, so sizes
    // and positions can be checked at once. The caller owns it and decides when it is destroyed.
    std::unique_ptr<TMyPhonesForm> ShownPage()
    {
        auto page = std::make_unique<TMyPhonesForm>(Host);
        page->resize(1200, 600);
        page->show();
        QApplication::processEvents();
        return page;
    }

    TModelPhoneList List;
    TFakeShellHost Host;
    // Refers to the host's own services, so Host has to be declared above it.
    TShellServices &Services = Host.ShellServices;
    QStringList Opened;
};

} // namespace

TEST(ModelPictures, ModelNumbersGiveTheirPictureIndex)
{
    // Several numbers can share a picture, as 3600 and 3650 share index 0, while zero, negative
    // and unlisted numbers give -1, for no picture.
    const struct
    {
        qint32 Number;
        int Index;
    } cases[] = {{3600, 0}, {3650, 0}, {7650, 1}, {6600, 4}, {6620, 4}, {7710, 24}, {10008, 48},
                 {11, 58},  {0, -1},   {12345, -1}, {-1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(ModelImageIndex(c.Number), c.Index) << c.Number;

    const QList<QPixmap> &pictures = ModelsImageList();
    // The highest index expected above is 58, for number 11, so 59 pictures are just enough for
    // it.
    ASSERT_EQ(pictures.size(), 59);
    for (const QPixmap &picture : pictures) {
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(27, 60));
    }
}

TEST_F(MyPhonesTest, WithoutPhonesTheGridIsEmptyAndTheCountsAreZero)
{
    auto page = ShownPage();
    EXPECT_EQ(page->windowTitle(), QStringLiteral("My Phones"));
    EXPECT_EQ(page->NodeCount(), 0);
    EXPECT_TRUE(page->Idle());
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(0), QStringLiteral("Phones: <font color=\"clBlue\">0</font>"));
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(1), QStringLiteral("Connected: <font color=\"clBlue\">0</font>"));
    // The global pointer follows the page's life: it is set while the page exists and null after
    // the reset, so other code can test it before use.
    EXPECT_EQ(MyPhonesForm.data(), page.get());
    page.reset();
    EXPECT_TRUE(MyPhonesForm.isNull());
}

TEST_F(MyPhonesTest, RowsShowEachPhoneSortedByAliasWithStoredPhonesInGrey)
{
    // The phones are added out of alias order, and the aliases mix upper and lower case. A
    // case-sensitive sort would put the capital letter first, whereas the table below expects it
    // between the two lower-case aliases.
    TModelPhone &nokia = List.Add(QStringLiteral("350000000000001"), QStringLiteral("Nokia"), 6600, true);
    TModelPhone &device = List.Add(QStringLiteral("DEVICE-7"), QStringLiteral("pocket"), 6600, true);
    device.WinCE = true;
    device.PhoneModel = QStringLiteral("iPAQ");
    device.Model = QStringLiteral("hw6915");
    device.SW = QStringLiteral("5.1");
    device.SWDate = QStringLiteral("2006");
    TModelPhone &stored = List.Add(QStringLiteral("350000000000002"), QStringLiteral("alpha"), 7650, false);
    stored.PhoneModel = QStringLiteral("Nokia 7650");
    stored.Model = QStringLiteral("NHL-2NA");
    (void)nokia;
    auto page = ShownPage();

    const struct
    {
        QString Alias, Model, Firmware, IMEI;
        int Image;
        bool Grey;
    } rows[] = {
        {QStringLiteral("alpha"), QStringLiteral("Nokia 7650 (NHL-2NA)"), QStringLiteral("V 4.09 (26-02-04)"),
         QStringLiteral("350000000000002"), 1, true},
        {QStringLiteral("Nokia"), QStringLiteral("Nokia 6600 (NHL-10)"), QStringLiteral("V 4.09 (26-02-04)"),
         QStringLiteral("350000000000001"), 4, false},
        // A mobile device has no system service and so no picture.
        {QStringLiteral("pocket"), QStringLiteral("iPAQ (hw6915)"), QStringLiteral("5.1 (2006)"),
         QStringLiteral("DEVICE-7"), -1, false},
    };
    ASSERT_EQ(page->NodeCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const auto &expected = rows[row];
        SCOPED_TRACE(expected.Alias.toStdString());
        EXPECT_EQ(Cell(*page, row, 0), QString());
        EXPECT_EQ(Cell(*page, row, 1), expected.Alias);
        EXPECT_EQ(Cell(*page, row, 2), expected.Model);
        EXPECT_EQ(Cell(*page, row, 3), expected.Firmware);
        EXPECT_EQ(Cell(*page, row, 4), expected.IMEI);
        // The index kept with the row and the picture drawn in column 0 are checked apart: an
        // index of -1 must leave the cell without any decoration.
        EXPECT_EQ(page->NodeData(row)->ImageIndex, expected.Image);
        const QVariant picture = Grid(page.get())->model()->index(row, 0).data(Qt::DecorationRole);
        EXPECT_EQ(picture.isValid(), expected.Image >= 0);
        // Starts at 1 because column 0 holds the picture and no text. A connected phone has no
        // colour of its own set, so the view's normal text colour applies.
        for (int column = 1; column < 5; ++column) {
            const QVariant colour = Grid(page.get())->model()->index(row, column).data(Qt::ForegroundRole);
            if (expected.Grey)
                EXPECT_EQ(colour.value<QBrush>().color(), QColor(128, 128, 128));
            else
                EXPECT_FALSE(colour.isValid());
        }
    }
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(0), QStringLiteral("Phones: <font color=\"clBlue\">3</font>"));
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(1), QStringLiteral("Connected: <font color=\"clBlue\">2</font>"));

    // The header sorts the other way, and by another column.
    Grid(page.get())->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(Aliases(*page), (QStringList{"pocket", "Nokia", "alpha"}));
    Grid(page.get())->sortByColumn(4, Qt::AscendingOrder);
    // By IMEI as text, the two numbers beginning with 35 come before the one beginning with a
    // letter.
    EXPECT_EQ(Aliases(*page), (QStringList{"Nokia", "alpha", "pocket"}));

    // The picture column never takes the focus.
    Grid(page.get())->setCurrentIndex(Grid(page.get())->model()->index(2, 0));
    // Focus aimed at the picture cell of row 2 lands in the alias cell of that same row.
    EXPECT_EQ(Grid(page.get())->currentIndex().row(), 2);
    EXPECT_EQ(Grid(page.get())->currentIndex().column(), 1);
}

TEST_F(MyPhonesTest, ARefillDuringARefillIsIgnoredAndAFailureKeepsTheRowsSoFar)
{
    List.Add(QStringLiteral("1"), QStringLiteral("A"));
    TModelPhone &b = List.Add(QStringLiteral("2"), QStringLiteral("B"));
    List.Add(QStringLiteral("3"), QStringLiteral("C"));
    auto page = ShownPage();
    ASSERT_EQ(page->NodeCount(), 3);

    QList<bool> idleInside;
    // Runs inside the refill, once for this phone's row. It tries to start another refill both
    // directly and by message; were either one obeyed, the hook would run again and idleInside
    // would hold more than one entry.
    b.OnModelNumber = [&] {
        idleInside.append(page->Idle());
        page->FillPhonesGrid();
        SendWindowMessage(page.get(), WM_UPDATE_PHONE_STATUS);
    };
    page->FillPhonesGrid();
    EXPECT_EQ(idleInside, QList<bool>{false});
    EXPECT_EQ(Aliases(*page), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(page->Idle());

    List.Add(QStringLiteral("4"), QStringLiteral("D"));
    // The first phone's row is complete before this one throws. FillPhonesGrid must contain the
    // exception, keep that single row and become idle again, or later refills would be ignored.
    b.OnModelNumber = [] { throw std::runtime_error("link lost"); };
    page->FillPhonesGrid();
    EXPECT_EQ(Aliases(*page), QStringList{"A"});
    EXPECT_TRUE(page->Idle());
    // The list holds four phones by now, but the failed refill did not get as far as the counts,
    // so the bar still shows those of the last complete one.
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(0), QStringLiteral("Phones: <font color=\"clBlue\">3</font>"));

    b.OnModelNumber = nullptr;
    // With the hook gone the same message refills everything, which shows that the failure left no
    // lasting block.
    SendWindowMessage(page.get(), WM_UPDATE_PHONE_STATUS);
    EXPECT_EQ(Aliases(*page), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(0), QStringLiteral("Phones: <font color=\"clBlue\">4</font>"));
}

TEST_F(MyPhonesTest, ColumnWidthsComeFromTheSettingsExceptThePictureColumn)
{
    {
        auto page = ShownPage();
        // With nothing stored, the five columns have these designed widths at a page width of
        // 1200.
        const QList<int> design{34, 184, 180, 150, 120};
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(Grid(page.get())->columnWidth(column), design[column]) << column;
    }
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        // Stores more columns than the grid has, a width for the fixed picture column and a width
        // of 0. Columns 1, 2 and 4 should take 101, 102 and 104; column 0 stays at 34, column 3 at
        // 150, and the surplus entries have no effect.
        ini.WriteInteger(QStringLiteral("My Phones"), QStringLiteral("ColumnCount"), 9);
        ini.WriteInteger(QStringLiteral("My Phones"), QStringLiteral("Width0"), 99);
        for (int i = 1; i < 9; ++i)
            ini.WriteInteger(QStringLiteral("My Phones"), QStringLiteral("Width%1").arg(i), 100 + i);
        ini.WriteInteger(QStringLiteral("My Phones"), QStringLiteral("Width3"), 0);
        ASSERT_TRUE(ini.UpdateFile());
    }
    {
        auto page = ShownPage();
        // A stored width of nothing leaves the column as designed.
        const QList<int> widths{34, 101, 102, 150, 104};
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(Grid(page.get())->columnWidth(column), widths[column]) << column;
        Grid(page.get())->setColumnWidth(2, 77);
    }
    // Read after the page's scope has ended, since its widths are stored by then. The count has
    // gone from 9 to 5 and Width0 from 99 to 34, so the stored values now match the grid.
    EXPECT_EQ(ReadWidth(QStringLiteral("ColumnCount")), 5);
    EXPECT_EQ(ReadWidth(QStringLiteral("Width0")), 34);
    EXPECT_EQ(ReadWidth(QStringLiteral("Width2")), 77);
    EXPECT_EQ(ReadWidth(QStringLiteral("Width4")), 104);
    {
        auto page = ShownPage();
        EXPECT_EQ(Grid(page.get())->columnWidth(2), 77);
    }
}

TEST_F(MyPhonesTest, TypingInTheGridFindsTheFirstAliasItBegins)
{
    // Added out of order on purpose: two aliases begin with the first search text, and the one
    // expected is first in the sorted grid, not first in the list. Each alias doubles as the IMEI,
    // which keeps those distinct.
    for (const QString &alias : {QStringLiteral("Zeta"), QStringLiteral("nokia E"), QStringLiteral("Alpha"),
                                 QStringLiteral("Nokia 6600"), QStringLiteral("\u03A9mega")})
        List.Add(alias, alias);
    const struct
    {
        QString Typed;
        QString Found; // empty: the focus stays where it was
    } cases[] = {
        {QStringLiteral("no"), QStringLiteral("Nokia 6600")},
        {QStringLiteral("NOKIA E"), QStringLiteral("nokia E")},
        {QStringLiteral("zE"), QStringLiteral("Zeta")},
        // Not narrowed to 8 bits: Greek letters compare by their case too.
        {QStringLiteral("\u03C9M"), QStringLiteral("\u03A9mega")},
        {QStringLiteral("q"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // A new page for each case keeps letters typed in the previous case out of the search
        // text.
        auto page = ShownPage();
        ASSERT_EQ(page->NodeCount(), 5);
        // A persistent index keeps pointing at the same cell even if rows move, so the comparison
        // below is about focus alone.
        const QPersistentModelIndex before = Grid(page.get())->currentIndex();
        TypeSearchText(Grid(page.get()), c.Typed);
        const QModelIndex current = Grid(page.get())->currentIndex();
        if (c.Found.isEmpty()) {
            EXPECT_EQ(current, QModelIndex(before));
        } else {
            ASSERT_TRUE(current.isValid());
            EXPECT_EQ(current.column(), 1);
            EXPECT_EQ(Cell(*page, current.row(), 1), c.Found);
        }
    }
}

TEST_F(MyPhonesTest, MessagesRefillTakeTheMainFontAndKeepTheLabels)
{
    auto page = ShownPage();
    // Added after the page has filled its grid, so the row can appear only if the message causes a
    // refill.
    List.Add(QStringLiteral("1"), QStringLiteral("A"));
    EXPECT_TRUE(SendWindowMessage(page.get(), WM_UPDATE_PHONE_STATUS));
    EXPECT_EQ(page->NodeCount(), 1);

    const QFont font(QStringLiteral("DejaVu Serif"), 15);
    EXPECT_TRUE(SendWindowMessage(page.get(), WM_MAIN_FONT_CHANGED, 0, QVariant::fromValue(font)));
    // The header is a widget of its own and is checked beside the grid, as is the status bar,
    // since each of them must end up with the new font.
    for (QWidget *widget : {static_cast<QWidget *>(Grid(page.get())), static_cast<QWidget *>(Grid(page.get())->header()),
                            FormControl<QWidget>(*page.get(), "PhonesStatusBar")}) {
        EXPECT_EQ(widget->font().family(), font.family());
        EXPECT_EQ(widget->font().pointSize(), 15);
    }

    EXPECT_TRUE(SendWindowMessage(page.get(), WM_LANGUAGE_CHANGED));
    // Changing the language sets the texts again, so what is added to them in code, such as the
    // registered sign, the version and the two addresses, must be put back each time.
    EXPECT_TRUE(FormControl<QLabel>(*page.get(), "ZDLLabel1")->text().endsWith(QStringLiteral(" \u00AE")));
    EXPECT_EQ(FormControl<QLabel>(*page.get(), "ZDLLabel2")->text(), QStringLiteral("for Symbian OS smartphones"));
    EXPECT_TRUE(FormControl<THTMLLabel>(*page.get(), "VersionLabel")
                    ->text()
                    .startsWith(QStringLiteral("<P align=\"center\">Version: ")));
    EXPECT_TRUE(FormControl<THTMLLabel>(*page.get(), "WebEMailLabel")->text().contains(SupportAddress));
    EXPECT_TRUE(FormControl<THTMLLabel>(*page.get(), "NoticeLabel")->text().contains(BaseAddress));
    EXPECT_EQ(PhonesStatus(page.get())->PanelText(1), QStringLiteral("Connected: <font color=\"clBlue\">1</font>"));
    EXPECT_EQ(Grid(page.get())->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("IMEI"));
}

TEST_F(MyPhonesTest, LogosAndLinksOpenTheMakersAddresses)
{
    {
        auto page = ShownPage();
        // Asks for visibility relative to the page, so the result depends on the panel's own state
        // and not on whether a window is on screen.
        EXPECT_FALSE(FormControl<QWidget>(*page.get(), "ResellerLogoPanel")->isVisibleTo(page.get()))
            << "no reseller logo in the program folder";
        QLabel *logo = FormControl<QLabel>(*page.get(), "LogoImage");
        SendMouse(logo, QEvent::MouseButtonRelease, logo->rect().center());
        EXPECT_EQ(Opened, QStringList{BaseAddress});

        // Each link of the address label opens its own address.
        Opened.clear();
        THTMLLabel *label = FormControl<THTMLLabel>(*page.get(), "WebEMailLabel");
        // Clicks down the middle of the label every two pixels, which finds the links without
        // knowing their positions. A link is hit several times, so the addresses are compared as
        // sets.
        for (int y = 0; y < label->height(); y += 2)
            SendMouse(label, QEvent::MouseButtonRelease, QPoint(label->width() / 2, y));
        EXPECT_EQ(QSet<QString>(Opened.begin(), Opened.end()), (QSet<QString>{BaseAddress, SupportAddress}));
    }

    const QString logo = Zandrel::ProgramPath(QStringLiteral("Data/rlogo.jpg"));
    // The picture has to exist before the next page is built, for that page to show the reseller
    // panel.
    QDir().mkpath(QFileInfo(logo).path());
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(logo, "JPG"));
    // Removes the file even when a later assertion leaves the test early; otherwise the check
    // above that no reseller logo shows would fail on the next run. The page is declared after the
    // guard and so is destroyed before the file goes.
    const auto removeLogo = qScopeGuard([&] { QFile::remove(logo); });
    auto page = ShownPage();
    EXPECT_TRUE(FormControl<QWidget>(*page.get(), "ResellerLogoPanel")->isVisibleTo(page.get()));
    Opened.clear();
    QLabel *resellerLogo = FormControl<QLabel>(*page.get(), "ResellerLogoImage");
    SendMouse(resellerLogo, QEvent::MouseButtonRelease, resellerLogo->rect().center());
    EXPECT_EQ(Opened, QStringList{BaseAddress});
}

TEST_F(MyPhonesTest, TheSupportAddressShowsWholeBesideThePhones)
{
    auto page = ShownPage();
    THTMLLabel *label = FormControl<THTMLLabel>(*page.get(), "WebEMailLabel");
    // A label narrower than its size hint would cut off the address, so the panel has to grow with
    // the text while still ending inside the page.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(FormControl<QWidget>(*page.get(), "AboutPanel")->width(), 300) << "never narrower than its design";
    EXPECT_TRUE(FormControl<QWidget>(*page.get(), "AboutPanel")->geometry().right() <= page->rect().right());
}

TEST(MyPhonesInTheMainWindow, DoubleClickOnAnAliasSelectsThatPhoneInTheTree)
{
    ClearProgramSettings();
    TFakeShell shell;
    shell.Phones.Add(QStringLiteral("350000000000001")).Alias = QStringLiteral("Alpha");
    TFakePhone &beta = shell.Phones.Add(QStringLiteral("350000000000002"));
    beta.Alias = QStringLiteral("Beta");
    RegisterMyPhonesForm();
    // Takes the page's registration back when the test ends, so that it does not carry over to
    // other tests. The form is declared later and is therefore destroyed while the page is still
    // registered.
    const auto unregister = qScopeGuard([] { RegisterSectionWindow(TSectionSwitcher::skMyPhones, {}); });

    TMainForm form(shell.Services);
    form.resize(1600, 900);
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.PhoneTree->FocusedNode(), form.PhoneTree->Nodes().RootNode());
    // Calls the timer's handler directly instead of waiting for it, which brings up the page for
    // the focused root node.
    form.SectionSwitcher->ChangeNodeTimerTimer();
    TMyPhonesForm *page = MyPhonesForm;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(form.SectionSwitcher->ActiveSectionForm(), page);
    ASSERT_EQ(Aliases(*page), (QStringList{"Alpha", "Beta"}));

    const QAbstractItemModel *rows = Grid(page)->model();
    // Row 1 is the second phone in alias order. Its IMEI cell takes the grid's focus, but the tree
    // must stay on the root.
    DoubleClick(Grid(page), rows->index(1, 4));
    QApplication::processEvents();
    EXPECT_EQ(Grid(page)->currentIndex().column(), 4);
    EXPECT_EQ(form.PhoneTree->FocusedNode(), form.PhoneTree->Nodes().RootNode()) << "the IMEI cell selects nothing";

    DoubleClick(Grid(page), rows->index(1, 1));
    TTreeNode *betaNode = form.PhoneNode(&beta);
    ASSERT_NE(betaNode, nullptr);
    // The tree need not have moved by the time the double click returns, so the test waits for the
    // node to gain focus before it looks at the selection.
    EXPECT_TRUE(WaitFor([&] { return form.PhoneTree->FocusedNode() == betaNode; }));
    EXPECT_TRUE(form.PhoneTree->selectionModel()->isSelected(form.PhoneTree->Model()->IndexOf(betaNode)));
}

namespace {

// Plain Latin-1 literals, turned into strings when the fake phones are filled.
struct KnownPhoneRow
{
    const char *imei, *alias, *model, *code, *firmware, *date;
};

} // namespace

TEST(MyPhonesInTheMainWindow, AtASmallScreensSizeEveryColumnShowsWithoutSidewaysScrolling)
{
    const struct
    {
        const char *name;
        QList<KnownPhoneRow> phones;
        bool textsFit; // else they are elided, and still no column is out of sight
    } cases[] = {
        {"short aliases",
         {{"352099001761481", "Anna", "Nokia 3650", "NHL-8", "V 4.09.1", "26-10-04"},
          {"350000000000002", "Work", "Nokia 6600", "NHL-10", "V 4.09.1", "26-02-04"}},
         true},
        {"a phone as it arrives",
         {{"352099001761481", "Phone of the office", "Nokia 3650", "NHL-8", "V 4.09.1", "26-10-04"}},
         true},
        {"texts longer than the row",
         {{"350000000000001", "Anna's Communicator of the office", "Nokia 9500 Communicator", "RA-2",
           "V 05.22.06 (prototype)", "12-05-2005"}},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClearProgramSettings();
        TFakeShell shell;
        for (const KnownPhoneRow &row : c.phones) {
            // The reference is used at once to fill in the texts, before the window exists, so the
            // first fill of the grid already has their full length.
            TFakePhone &phone = shell.Phones.Add(QString::fromLatin1(row.imei));
            phone.Alias = QString::fromLatin1(row.alias);
            phone.PhoneModel = QString::fromLatin1(row.model);
            phone.Model = QString::fromLatin1(row.code);
            phone.SW = QString::fromLatin1(row.firmware);
            phone.SWDate = QString::fromLatin1(row.date);
        }
        RegisterMyPhonesForm();
        const auto unregister = qScopeGuard([] { RegisterSectionWindow(TSectionSwitcher::skMyPhones, {}); });

        // Held by pointer so that the window can be destroyed before the end of the loop body,
        // while the shell it was built on is still alive.
        auto window = std::make_unique<TMainForm>(shell.Services);
        TMainForm &form = *window;
        form.resize(1024, 768);
        form.show();
        QApplication::processEvents();
        form.SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        QApplication::processEvents();
        TMyPhonesForm *page = MyPhonesForm;
        ASSERT_NE(page, nullptr);
        TPhonesGrid *grid = Grid(page);
        ASSERT_EQ(grid->model()->rowCount(), c.phones.size());
        const QHeaderView *header = grid->header();
        // The header counts columns by their place on screen, so the last visible place is turned
        // into a logical index first. Its left edge plus its width is the right edge of the whole
        // row and must lie within the viewport.
        const int last = header->logicalIndex(header->count() - 1);
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid->viewport()->width());
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        // Where the texts cannot fit, textsFit ends this loop before its first pass, and just the
        // scrolling checks above apply. Otherwise a column must be as wide as its caption and its
        // widest cell ask for.
        for (int column = 0; column < header->count() && c.textsFit; ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "the caption";
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                const QModelIndex cell = grid->model()->index(row, column);
                EXPECT_GE(header->sectionSize(column), grid->sizeHintForIndex(cell).width())
                    << cell.data().toString().toStdString();
            }
        }

        // Narrowed for the screen, not by the user: a wider window shows
        // the design's widths again.
        window.reset();
        const int design[] = {34, 184, 180, 150, 120};
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(ReadWidth(QStringLiteral("Width%1").arg(column)), design[column]) << column;
    }
}
