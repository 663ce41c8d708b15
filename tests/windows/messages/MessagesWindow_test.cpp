// The messages window as the section switch drives it: the node a phone's
// tree gives decides the page, the folder filter and the folder; the window
// is kept for the next node; its layout survives in the registry.

#include "MessagesWindowRig.h"

#include "shell/WindowMessages.h"
#include "windows/messages/MessagesImages.h"
#include "support/shell/PopupMenuReach.h"
#include "support/widgets/CommandPictureChecks.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

// Counts the paints a widget receives.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // Returning false passes the event on, so the widget still paints as usual while it is
        // counted.
        return false;
    }
};

class MessagesWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        // The base creates the messages service and its standard folders, which Add needs. Both
        // entries go in before BuildTree, so that the tree has nodes for Node() to find by
        // caption.
        MessagesWindowRig::SetUp();
        Add(MakeMessagesEntry(0x2000, msgMyFoldersId, mekFolder, 0, QStringLiteral("Trips")));
        Add(MakeMessagesEntry(0x100100, msgRootId, mekService, mmkPop3, QStringLiteral("Mailbox")));
        BuildTree();
    }
};

} // namespace

TEST_F(MessagesWindowTest, EachNodeGivesItsPageFilterAndFolderInOneReusedWindow)
{
    struct Case
    {
        TTreeNode *Node;
        int Page;
        int Filter;
        qint32 Folder;
        int FirstColumnWidth;
    };
    // The order matters, since each row starts from the state the one before left in the window.
    // The deleted node widens the first column to 42 and the Inbox must bring it back to 24; the
    // last row repeats the first to show that page, filter and folder also return. The section
    // node and the deleted node share a folder id, so page and filter tell them apart.
    const Case cases[] = {
        {phone.Nodes().MessagingNode, 0, 0, msgLocalServiceId, 24},
        {phone.Nodes().MessagesDeletedNode, 1, 1024, msgLocalServiceId, 42},
        {Node(QStringLiteral("Inbox")), 1, 4, msgInboxId, 24},
        {Node(QStringLiteral("Trips")), 1, 128, 0x2000, 24},
        {Node(QStringLiteral("Mailbox")), 1, 256, 0x100100, 24},
        {phone.Nodes().MessagingNode, 0, 0, msgLocalServiceId, 24},
    };
    const TMessagesForm *first = nullptr;
    for (const Case &c : cases) {
        // Node() returns null for a caption it cannot find, and the next line would dereference
        // it.
        ASSERT_NE(c.Node, nullptr);
        SCOPED_TRACE(c.Node->Data().Caption.toStdString());
        TMessagesForm &window = Show(c.Node);
        if (!first)
            first = &window;
        EXPECT_EQ(&window, first);
        EXPECT_EQ(window.ViewPage, c.Page);
        EXPECT_EQ(window.findChild<QStackedWidget *>(QStringLiteral("MsgPages"))->currentIndex(), c.Page);
        EXPECT_EQ(window.FolderFilter, c.Filter);
        EXPECT_EQ(window.FolderId, c.Folder);
        EXPECT_EQ(window.Messages, messages);
        EXPECT_EQ(window.findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"))->header()->sectionSize(0),
                  c.FirstColumnWidth);
    }
}

// A screen reader reads the Read drop-down and the list's and folders'
// context menus while they are open.
TEST_F(MessagesWindowTest, ItsPopupMenusAreReadableWhileOpen)
{
    MakePopupMenusAccessible();
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    for (const char *name : {"ReadMenu", "MessagesPopupMenu", "FoldersPopupMenu", "NewMessagesPopupMenu"})
        EXPECT_EQ(PopupMenuReach::Gaps(window.Menu(name)), QStringList()) << name;
}

TEST_F(MessagesWindowTest, ReusedWindowIsResetBeforeItsNewTarget)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    // Show would follow this call with SetSectionTarget and SectionUpdate. Calling it alone leaves
    // the filter as the reset made it, before a new target replaces it; until here it was the
    // Inbox's 4.
    window.SectionReused({});
    EXPECT_EQ(window.FolderFilter, TMessagesForm::NoFolderFilter);
}

TEST_F(MessagesWindowTest, SettingTheShownPageRepaintsNothing)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("MsgPages"));
    // Paints still pending from showing the window are delivered before the counter is installed,
    // so they are not counted.
    QApplication::processEvents();
    TPaintCounter counter;
    pages->installEventFilter(&counter);
    // Qt sends paint events to each widget separately, so the stack and its current page both need
    // the filter.
    pages->currentWidget()->installEventFilter(&counter);
    window.SetViewPage(1);
    // A repaint asked for through update() only arrives with the event loop, so the count means
    // nothing before this call.
    QApplication::processEvents();
    EXPECT_EQ(counter.Paints, 0);
    EXPECT_EQ(pages->currentIndex(), 1);

    // A page that does differ must still be switched to, which shows that the call above was not
    // simply ignored for every page.
    window.SetViewPage(0);
    QApplication::processEvents();
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(MessagesWindowTest, NoStoredSectionGivesTheDesignLayout)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    const QTreeView *list = window.findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"));
    const QHeaderView *header = list->header();
    // The widths belong to columns 1 to 6, hence the index column - 1; column 0 is left out. Only
    // columns 1, 2 and 4 are compared exactly, with 24, 21 and 70. For column 5 the 120 is a lower
    // limit, and the 350 and 293 of columns 3 and 6 are not compared.
    const int widths[] = {24, 21, 350, 70, 120, 293};
    for (int column = 1; column <= 6; ++column) {
        if (column == 5) {
            // The date column widens past its design width when the desktop's
            // font needs it for a whole date and time.
            EXPECT_GE(header->sectionSize(column), widths[column - 1]);
        } else if (column == 3 || column == 6) {
            // The description takes the room the others leave, the state
            // what is left of the row: both at least their captions.
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
        } else {
            EXPECT_EQ(header->sectionSize(column), widths[column - 1]) << column;
        }
        EXPECT_FALSE(header->isSectionHidden(column)) << column;
    }
    // The right edge of column 6 must lie within the viewport, so the widened columns may not push
    // it out of sight.
    EXPECT_LE(header->sectionViewportPosition(6) + header->sectionSize(6), list->viewport()->width());
    EXPECT_EQ(window.SortColumn, 5);
    // Direction 1 goes with descending order in the header and 0 with ascending, as the next test
    // shows.
    EXPECT_EQ(window.SortDirection, 1);
    EXPECT_EQ(header->sortIndicatorSection(), 5);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    for (const char *filter : {"ShowSMSItem", "ShowMMSItem", "ShowEmailItem", "ShowBioItem", "ShowBeamedItem"})
        EXPECT_TRUE(window.Action(filter)->isChecked()) << filter;
    EXPECT_TRUE(window.ShowDeletedDialog);
}

TEST_F(MessagesWindowTest, LayoutComesBackInTheNextWindow)
{
    {
        // The block ends the life of this reference together with the form it refers to. Each
        // value set here differs from the default checked in the test above, for example sort
        // column 6 instead of 5, so a window that restored nothing would fail.
        TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
        QHeaderView *header = window.findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"))->header();
        header->resizeSection(3, 200);
        header->setSectionHidden(6, true);
        window.Action("ShowMMSItem")->setChecked(false);
        window.SortColumn = 6;
        window.SortDirection = 0;
        window.ShowDeletedDialog = false;
        window.SectionClosing();
        // Without a form, the next Show constructs a new window instead of reusing this one, so
        // the values checked below cannot be left over in the old object.
        form.reset();
    }
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    const QHeaderView *header = window.findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"))->header();
    EXPECT_EQ(header->sectionSize(3), 200);
    EXPECT_TRUE(header->isSectionHidden(6));
    // Column 5 and the SMS filter were not touched, so they must come back as they were and not
    // follow their changed neighbours.
    EXPECT_FALSE(header->isSectionHidden(5));
    EXPECT_FALSE(window.Action("ShowMMSItem")->isChecked());
    EXPECT_TRUE(window.Action("ShowSMSItem")->isChecked());
    // A stored column no header click could choose still applies.
    EXPECT_EQ(window.SortColumn, 6);
    EXPECT_EQ(header->sortIndicatorSection(), 6);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_FALSE(window.ShowDeletedDialog);
}

TEST_F(MessagesWindowTest, EveryToolbarControlHasAnAccessibleName)
{
    TMessagesForm &window = Show(phone.Nodes().MessagingNode);
    const QToolBar *bar = window.findChild<QToolBar *>(QStringLiteral("MessagesToolbar"));
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    for (QAction *action : bar->actions()) {
        const QWidget *button = bar->widgetForAction(action);
        // Separators have no name to read, and widgetForAction returns null for an action the bar
        // has no widget for.
        if (action->isSeparator() || !button)
            continue;
        ++buttons;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << action->objectName().toStdString();
    }
    // The read button and the seventeen buttons of the table.
    EXPECT_EQ(buttons, 18);
}

TEST_F(MessagesWindowTest, NoTwoSeparatorsOfTheToolbarMeetInAnyView)
{
    // The root hides the answers, a folder the folder commands: the bar
    // shows no separator beside another, nor at either end.
    for (const QString &node : {QString(), QStringLiteral("Inbox"), QStringLiteral("Outbox")}) {
        SCOPED_TRACE(node.toStdString());
        // The empty name picks the section node itself, the other two a folder below it.
        TMessagesForm &window = Show(node.isEmpty() ? phone.Nodes().MessagingNode : Node(node));
        QApplication::processEvents();
        const QToolBar *bar = window.findChild<QToolBar *>(QStringLiteral("MessagesToolbar"));
        ASSERT_NE(bar, nullptr);
        // The visible actions are spelled as a string, c for a command and | for a separator. A
        // bar shown as cc|c passes, while c||c, |cc and cc| fail. Hidden actions are left out,
        // because hiding all commands between two separators is what makes them meet.
        QString shown;
        for (QAction *action : bar->actions()) {
            if (action->isVisible())
                shown += action->isSeparator() ? QLatin1Char('|') : QLatin1Char('c');
        }
        EXPECT_FALSE(shown.contains(QStringLiteral("||"))) << shown.toStdString();
        EXPECT_FALSE(shown.startsWith(QLatin1Char('|')) || shown.endsWith(QLatin1Char('|'))) << shown.toStdString();
    }
}

TEST_F(MessagesWindowTest, CommandsWithoutTheirHandlerStayDisabled)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    for (const char *name : {"NewMessageButton", "DeleteButton", "MoveButton", "UnlinkMessagesItem", "LinkMessagesItem"})
        EXPECT_FALSE(window.Action(name)->isEnabled()) << name;
    EXPECT_TRUE(window.Action("ShowSMSItem")->isEnabled());
    // A backup needs no connection, nor does the search: it looks through
    // what the computer keeps.
    EXPECT_TRUE(window.Action("SaveButton")->isEnabled());
    EXPECT_TRUE(window.Action("FindButton")->isEnabled());
}

TEST_F(MessagesWindowTest, WindowMessagesAreAnswered)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    for (int message : {WM_UPDATE_PHONE_STATUS, WM_MAIN_FONT_CHANGED, WM_LANGUAGE_CHANGED, WM_NEW_PHONE_CONNECTED})
        EXPECT_TRUE(SendWindowMessage(&window, message)) << message;
    // An unanswered message must report false, which shows that the true results above are not
    // given for everything.
    EXPECT_FALSE(SendWindowMessage(&window, WM_OPTIONS_CHANGED));
    // The font message takes the shell's font into the grids.
    host.Font = QFont(QStringLiteral("Verdana"), 13);
    // The message carries no font, so the window has to fetch it from the host, and the host's
    // font must be set first. Only the point size is compared.
    SendWindowMessage(&window, WM_MAIN_FONT_CHANGED);
    EXPECT_EQ(window.findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"))->font().pointSize(), 13);
}

TEST(MessagesImages, EveryPictureTheWindowDrawsIsThere)
{
    const int indexes[] = {23,  24,  29,  25,  305, 316, 306, 307, 314, 326, 359, 79,  78,  20,  287, 288,
                           291, 292, 289, 361, 290, 362, 283, 284, 371, 285, 286, 293, 294, 370, 160, 161,
                           162, 191, 329, 340, 149, 49,  35,  62,  309, 310, 55,  308, 302, 304, 335, 51,
                           187, 369, 83};
    for (int index : indexes) {
        const QPixmap picture = MessagesImage(index);
        EXPECT_FALSE(picture.isNull()) << index;
        EXPECT_EQ(picture.size(), QSize(16, 16)) << index;
    }
    // An index without a picture gives a null pixmap, so the null check in the loop is able to
    // fail.
    EXPECT_TRUE(MessagesImage(-1).isNull());
}

TEST_F(MessagesWindowTest, ToolbarButtonsShowTheirPictures)
{
    // On the first call Show waits until the message view is made; the count of two bars below
    // depends on that.
    TMessagesForm &window = Show(phone.Nodes().MessagingNode);
    for (const char *name : {"NewMessageButton", "ReplyButton", "DeleteButton", "HelpButton"})
        EXPECT_FALSE(window.Action(name)->icon().isNull()) << name;
    // The list's and the message view's bars, each command its own picture
    // of the shared table, the read drop-down's among them.
    EXPECT_EQ(ExpectTablePicturesOnBars(&window), 2);
    EXPECT_GE(ExpectThemePicturesInMenus(&window), 1);
    QAction *read = window.Action("ReadButton");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ThemePictureIndexOf(read->icon()), 118);
}

TEST_F(MessagesWindowTest, EveryMessageStateHasAPictureOfItsOwn)
{
    // Kind by kind, read and unread; the folders; the list's marks.
    const QList<QList<int>> groups = {
        {287, 288, 291, 292, 289, 361, 290, 362, 283, 284, 285, 286, 293, 294, 371, 370},
        {23, 24, 29, 25, 305, 306, 307, 316, 314, 326, 359, 20, 325},
        {160, 161, 162},
        {329, 340},
        {79, 78},
    };
    for (const QList<int> &group : groups) {
        // The set starts afresh for each group: pictures must differ within a group, but may look
        // alike across groups.
        QHash<qint64, int> seen;
        for (int index : group) {
            const QIcon picture = MessagesIcon(index);
            EXPECT_EQ(ThemePictureIndexOf(picture), index);
            // The drawn pixels are compared, not the index, so two entries of the table holding
            // the same drawing are caught.
            const QImage drawn = picture.pixmap(16, 16).toImage();
            // The key is a hash of the raw pixel bytes, so equal drawings always give equal keys.
            // The map keeps the index that first gave a key, for the failure message.
            const qint64 key = qHash(QByteArray(reinterpret_cast<const char *>(drawn.constBits()), drawn.sizeInBytes()));
            EXPECT_FALSE(seen.contains(key)) << index << " looks like " << seen.value(key);
            seen.insert(key, index);
        }
    }
}

TEST(MessagesFileIcons, EachExtensionIsLookedUpOnceWhateverItsCase)
{
    TFileTypeIcons icons;
    const QIcon jpeg = icons.IconOf(QStringLiteral("jpg"));
    // Copies of one QIcon share a cache key, so equal keys mean the upper-case spelling returned
    // the stored icon and not a second one.
    EXPECT_EQ(icons.IconOf(QStringLiteral("JPG")).cacheKey(), jpeg.cacheKey());
    EXPECT_EQ(icons.Count(), 1);
    icons.IconOf(QStringLiteral("amr"));
    icons.IconOf(QStringLiteral("nothing-known"));
    // An extension nobody knows is counted like the others: jpg, amr and nothing-known make three,
    // and JPG added none.
    EXPECT_EQ(icons.Count(), 3);
}
