// F1 in every section window and in the dialogs with a topic of their own
// opens the help at that topic, and the help stays usable over a modal
// dialog: it can be read, and closed from the keyboard, while the dialog is
// open.

#include "options/OptionsModel.h"
#include "platform/SecretStore.h"
#include "shell/HelpViewer.h"
#include "shell/MyPhones.h"
#include "shell/PhoneInformation.h"
#include "shell/TipDialog.h"
#include "shell/controls/HelpContext.h"
#include "shell/options/Options.h"
#include "support/shell/FakeShellHost.h"
#include "windows/applications/AppManHelp.h"
#include "windows/applications/AppManUnit.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calllog/CallsLogUnit.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/messages/Messages.h"
#include "windows/messages/MessagesFind.h"
#include "windows/messages/SMSEditUnit.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/dialogs/PBImportCSV.h"
#include "windows/phonebook/dialogs/PhonebookFindForm.h"
#include "windows/phonebook/editor/VCardEdit.h"
#include "windows/profiles/ProfilesForm.h"
#include "windows/todo/ToDoUnit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TTopicWindow
{
    const char *Name;
    int Context;
    std::function<QWidget *(IShellHost &host, QWidget *owner)> Make;
};

struct TTopicOptions
{
    Zandrel::MemorySecretStore Keyring;
    TOptionsModel Model{nullptr, nullptr, &Keyring};
};

class TTopicOptionsForm : private TTopicOptions, public TOptionsForm
{
public:
    explicit TTopicOptionsForm(QWidget *owner) : TOptionsForm(Model, nullptr, nullptr, owner) {}
};

template <class Form> QWidget *HostFirst(IShellHost &host, QWidget *owner)
{
    return new Form(host, owner);
}

template <class Form> QWidget *ParentFirst(IShellHost &host, QWidget *owner)
{
    return new Form(owner, host);
}

const TTopicWindow TopicWindows[] = {
    {"known phones", 43100, HostFirst<TMyPhonesForm>},
    {"phone information", 43200, HostFirst<TPhoneInfoForm>},
    {"phonebook", 41000, HostFirst<TPhonebookForm>},
    {"messages", 46000, HostFirst<TMessagesForm>},
    {"calendar", 42000, HostFirst<TCalendarForm>},
    {"calendar find", 42000, HostFirst<TCalendarFindForm>},
    {"to-do list", 43000, HostFirst<TToDoListForm>},
    {"gallery", 44000, ParentFirst<TGalleryForm>},
    {"call log", 45551, ParentFirst<TCallsLogForm>},
    {"profiles", 45500, ParentFirst<TProfilesForm>},
    {"applications", AppManHelpContext, ParentFirst<TAppManForm>},
    {"contact editor", 41500, HostFirst<TVCardEditForm>},
    {"phonebook find", 41280, [](IShellHost &, QWidget *owner) -> QWidget * { return new TPhonebookFindForm(owner); }},
    {"phonebook text import", 41440, HostFirst<TPBImportCSVForm>},
    {"message editor", 46100, HostFirst<TShortMessageEditForm>},
    {"message find", 46410,
     [](IShellHost &host, QWidget *owner) -> QWidget * { return new TMessagesFindForm(host, nullptr, owner); }},
    {"options", 20500, [](IShellHost &, QWidget *owner) -> QWidget * { return new TTopicOptionsForm(owner); }},
};

// A control of `window` that takes the keyboard, as a user tabs to it.
QWidget *FocusInside(QWidget *window)
{
    QApplication::setActiveWindow(window->window());
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return QApplication::focusWidget();
}

// Where `anchor` begins on the help page, in the browser's coordinates.
int AnchorTop(QTextBrowser *browser, const QString &anchor)
{
    QTextDocument *page = browser->document();
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (!fragment.fragment().charFormat().anchorNames().contains(anchor))
                continue;
            const QTextLine line = block.layout()->lineForTextPosition(fragment.fragment().position() - block.position());
            const qreal top = page->documentLayout()->blockBoundingRect(block).top();
            return qRound(top + (line.isValid() ? line.y() : 0));
        }
    }
    return -1;
}

class HelpTopics : public ::testing::Test
{
protected:
    void TearDown() override { delete HelpViewer.data(); }

    QString HelpFile() const { return QStringLiteral(ZANDREL_HELP_FILE); }
};

TEST_F(HelpTopics, F1InEveryWindowOpensItsOwnTopic)
{
    TFakeShellHost host;
    QWidget owner;
    owner.resize(1000, 700);
    THelpKeyHook hook([&](int context) { ShowHelpTopic(HelpFile(), context, &owner); });
    for (const TTopicWindow &row : TopicWindows) {
        SCOPED_TRACE(row.Name);
        ASSERT_FALSE(HelpAnchor(row.Context).isEmpty());
        std::unique_ptr<QWidget> window(row.Make(host, &owner));
        if (!window->isWindow())
            owner.show();
        window->show();
        QWidget *focus = FocusInside(window.get());
        ASSERT_NE(focus, nullptr);
        ASSERT_TRUE(window->isAncestorOf(focus) || window.get() == focus);
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_NE(HelpViewer, nullptr);
        if (HelpViewer) {
            EXPECT_EQ(HelpViewer->Browser->source().fragment(), HelpAnchor(row.Context));
        }
        delete HelpViewer.data();
        window.reset();
        owner.hide();
    }
}

TEST_F(HelpTopics, HelpOverAModalDialogIsItsOwnUntilTheDialogCloses)
{
    QWidget main;
    main.show();
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    ASSERT_TRUE(ShowHelpTopic(HelpFile(), 46100, &main));
    QPointer<THelpViewer> viewer = HelpViewer;
    // Not blocked by the dialog: Qt lets through only the modal window's own.
    ASSERT_NE(viewer->windowHandle(), nullptr);
    EXPECT_TRUE(dialog.windowHandle()->isAncestorOf(viewer->windowHandle(), QWindow::IncludeTransients));
    EXPECT_TRUE(viewer->isVisible());

    // The dialog closes: the help stays open, over the main window.
    dialog.hide();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->parentWidget(), &main);
    EXPECT_EQ(viewer->Browser->source().fragment(), HelpAnchor(46100));
}

// The help was open before the dialog came: it stays usable beside it, as
// the window system delivers a key to it.
TEST_F(HelpTopics, HelpOpenBeforeAModalDialogStaysUsableBesideIt)
{
    QWidget main;
    main.resize(800, 600);
    main.show();
    ASSERT_TRUE(ShowHelpTopic(HelpFile(), 0, &main));
    QPointer<THelpViewer> viewer = HelpViewer;
    viewer->Browser->setFocus();

    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::processEvents();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    QScrollBar *scroll = viewer->Browser->verticalScrollBar();
    ASSERT_EQ(scroll->value(), 0);
    QTest::keyClick(viewer->windowHandle(), Qt::Key_PageDown);
    EXPECT_GT(scroll->value(), 0) << "the key never reached the help";

    // The dialog closes: the help is still there, over the main window.
    dialog.hide();
    QApplication::processEvents();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->parentWidget(), &main);
}

// The topics far down the page, and one in the middle, open with their
// heading at the top of the window, not with the topics before them.
TEST_F(HelpTopics, ATopicOpensWithItsAnchorAtTheTop)
{
    QWidget main;
    main.show();
    for (const int context : {43200, 47100, 47200, 42000}) {
        SCOPED_TRACE(context);
        ASSERT_TRUE(ShowHelpTopic(HelpFile(), context, &main));
        QApplication::processEvents();
        QTextBrowser *browser = HelpViewer->Browser;
        const int top = AnchorTop(browser, HelpAnchor(context));
        ASSERT_GT(top, 0);
        EXPECT_NEAR(browser->verticalScrollBar()->value(), top, 2);
    }
    // The window grows: the topic on show stays where it was.
    const int before = HelpViewer->Browser->verticalScrollBar()->value();
    HelpViewer->resize(HelpViewer->width(), HelpViewer->height() + 200);
    QApplication::processEvents();
    EXPECT_NEAR(HelpViewer->Browser->verticalScrollBar()->value(), before, 2);
}

// The tips of the day speak of the whole program: F1 there opens the
// contents.
TEST_F(HelpTopics, F1InTheTipsOfTheDayOpensTheContents)
{
    QWidget owner;
    THelpKeyHook hook([&](int context) { ShowHelpTopic(HelpFile(), context, &owner); });
    TTipDialog tips(&owner);
    tips.SetTips({QStringLiteral("A tip")});
    tips.show();
    QWidget *focus = FocusInside(&tips);
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_F1);
    ASSERT_NE(HelpViewer, nullptr);
    EXPECT_TRUE(HelpViewer->Browser->source().fragment().isEmpty());
    EXPECT_EQ(HelpViewer->Browser->verticalScrollBar()->value(), 0);
}

TEST_F(HelpTopics, EscAndCtrlWCloseTheHelp)
{
    QWidget main;
    main.show();
    const QKeyCombination keys[] = {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W)};
    for (const QKeyCombination key : keys) {
        ASSERT_TRUE(ShowHelpTopic(HelpFile(), 0, &main));
        QPointer<THelpViewer> viewer = HelpViewer;
        QApplication::setActiveWindow(viewer);
        viewer->Browser->setFocus();
        QTest::keyClick(viewer->Browser, key.key(), key.keyboardModifiers());
        // The window deletes itself when closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(viewer, nullptr) << key.toCombined();
        delete viewer.data();
    }
}

} // namespace
