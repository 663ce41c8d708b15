// The folder page's commands in the real window against the simulated agent:
// where a new folder goes, the name checks made before any request, the
// answers the phone gives to a delete, renaming, the properties, and which
// phone families are offered which folder items.

#include "MessagesFolderSimRig.h"

#include "phonesim/SimBytes.h"
#include "support/TestText.h"
#include "windows/messages/MessageFolderCommands.h"
#include "services/messages/MessageFolderNodes.h"
#include "windows/messages/MessagesActionRules.h"
#include "windows/messages/MsgProperties.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

using MessageFolderCommandsTest = MessagesFolderSimRig;

// Checks the folder commands from their pure rules up to the requests that reach the simulated
// phone. The tests on the window open the folder page, focus a folder, arm the answer to the
// coming dialog and then run the command, in that order, because the dialog blocks the command
// until it is answered. Afterwards they compare the message boxes, the payloads sent, the
// desktop's tree and the phone's own store. Where one test runs several cases, the recorded boxes
// are cleared in between, so each case sees its own.
TEST(MessageFolderNames, DigitsGoInGroupsOfThreeFromTheRight)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1234567", "1 234 567"}, {"1000", "1 000"}, {"12", "12"}, {"", ""},
        // A length that three divides keeps the blank in front.
        {"123456", " 123 456"},
    };
    for (const auto &[digits, grouped] : cases)
        EXPECT_EQ(FormatDigitGroups(QString::fromLatin1(digits)), QString::fromLatin1(grouped)) << digits;
}

// Needs no window: the rules are a function of the state alone. Either flag is enough to hide New
// and Delete, as the Motorola case has just UIQ set, while Rename stays enabled in all cases.
TEST(MessagesPopupRules, SonyEricssonAndUIQPhonesAreNotOfferedNewOrDelete)
{
    struct Case
    {
        const char *name;
        bool sonyEricsson;
        bool uiq;
        bool offered;
    };
    for (const Case &c : {Case{"Nokia", false, false, true}, Case{"Sony Ericsson", true, true, false},
                          Case{"Motorola (UIQ)", false, true, false}}) {
        SCOPED_TRACE(c.name);
        TMessagesCommandState s;
        s.Connected = true;
        // Together these fields describe a connected phone with its folder page showing and a user
        // folder below My folders focused, so the phone family is the one thing left that can hide
        // an item.
        s.Page = 0;
        s.Focused = true;
        s.FolderEntryId = kFoldersWork;
        s.FolderParentId = msgMyFoldersId;
        s.SonyEricsson = c.sonyEricsson;
        s.UIQ = c.uiq;
        const auto states = MessagesActionStates(s);
        for (const char *item : {"CreateFolderItem", "DeleteFolderItem"}) {
            EXPECT_EQ(states.value(item).Visible, c.offered) << item;
            EXPECT_EQ(states.value(item).Enabled, c.offered) << item;
        }
        EXPECT_EQ(states.value("RenameFolderItem").Enabled, true);
    }
}

TEST_F(MessageFolderCommandsTest, ANewFolderGoesUnderMyFoldersOnOlderPlatformsElseUnderTheFocusedOne)
{
    struct Case
    {
        const char *name;
        FolderPhoneModel model;
        quint16 answer;
        qint32 focused;
        qint32 parent;
        const char *folder;
        const char *imei;
    };
    // A phone of its own each, so that no folder made before is in its cache.
    const Case cases[] = {
        {"second generation, Inbox focused", kSecondGeneration, 1, msgInboxId, msgMyFoldersId, "Trips",
         "356789012345601"},
        {"first generation, a user folder focused, an agent that answers 11", kFirstGeneration, 11, kFoldersWork,
         msgMyFoldersId, "Bills", "356789012345604"},
        {"third generation, a user folder focused", kThirdGeneration, 1, kFoldersWork, kFoldersWork, "Clients", "356789012345602"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // From the second case on, the simulated phone of the case before is still running. It is
        // stopped, and the desktop must have noticed that, before the next one starts.
        if (sim) {
            sim->Stop();
            ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
        }
        TMessagesForm *window = FolderPage(
            c.model, [&](PhoneDescription &p) { p.messages.folderMadeStatus = c.answer; }, QString::fromLatin1(c.imei));
        ASSERT_NE(window, nullptr);
        Focus(*window, c.focused);
        ASSERT_TRUE(window->Action("CreateFolderItem")->isEnabled());
        const QString name = QString::fromLatin1(c.folder);
        // The name is typed with blanks around it; the box, the tree and the search for the new
        // folder below all expect it without them.
        AnswerNewFolder(S("  ") + name + S(" "));
        window->Action("CreateFolderItem")->trigger();

        EXPECT_EQ(boxes, QStringList{S("\"%1\" created successfully").arg(name)});
        const QList<QByteArray> made = Payloads(AgentRequest::CreateMessageFolder);
        ASSERT_EQ(made.size(), 1);
        // The request starts with the id of the parent folder as four big-endian bytes.
        EXPECT_EQ(SimBytes::GetBE32(made[0], 0), quint32(c.parent));
        const TMessageData *parent = Messages().FindEntry(c.parent);
        ASSERT_NE(parent, nullptr);
        qint32 newId = 0;
        // The test doesn't know the new folder's id beforehand, so it looks for the name among the
        // children of the expected parent. That also proves the folder was put there.
        for (qint32 id : parent->Children.Values()) {
            if (const TMessageData *child = Messages().FindEntry(id); child && child->Message.Details == name)
                newId = id;
        }
        ASSERT_NE(newId, 0);
        // The id found on the desktop must exist on the phone too, so it is the phone's id and not
        // one made up locally.
        EXPECT_TRUE(OnPhone(quint32(newId)));
        EXPECT_EQ(Messages().GetFolderKind(*Messages().FindEntry(newId)), mfkUserFolder);
        EXPECT_TRUE(window->FolderRows()->IndexOfEntry(newId).isValid());
        EXPECT_NE(window->FindFolderNode(newId), nullptr) << "the phone tree shows it";
    }
}

TEST_F(MessageFolderCommandsTest, ASiblingsNameIsRefusedBeforeAnyRequestButAnotherCaseIsNot)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    Focus(*window, kFoldersWork);
    struct Case
    {
        const char *name;
        bool made;
    };
    // The comparison of names minds the case, so "WORK" can be made next to "Work". A name of
    // blanks is cut down to an empty one and refused without a request, as is the name already in
    // use.
    for (const Case &c : {Case{"Work", false}, Case{"WORK", true}, Case{"   ", false}}) {
        SCOPED_TRACE(c.name);
        sim->ClearRequests();
        boxes.clear();
        AnswerNewFolder(QString::fromLatin1(c.name));
        window->FolderCommands().NewFolderButtonClick();
        EXPECT_EQ(Payloads(AgentRequest::CreateMessageFolder).size(), c.made ? 1 : 0);
        ASSERT_EQ(boxes.size(), 1);
        if (c.made) {
            EXPECT_EQ(boxes[0], S("\"WORK\" created successfully"));
        }
    }
    // The boxes were cleared at the start of each case, so this is the message for the last one,
    // with the empty name between the quotes.
    EXPECT_EQ(boxes[0], S("Cannot create \"\": Unknown error."));
}

TEST_F(MessageFolderCommandsTest, RenamingToItsOwnNameIsRefusedAndAnotherNameReachesThePhone)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    Focus(*window, kFoldersWork);
    ASSERT_TRUE(window->Action("RenameFolderItem")->isEnabled());
    // The folder's own name counts as taken, so renaming Work to Work ends in the box and sends
    // nothing.
    AnswerRename(S("Work"));
    window->Action("RenameFolderItem")->trigger();
    EXPECT_EQ(boxes, QStringList{S("A folder with the name you specified already exists. Specify a different filename.")});
    EXPECT_TRUE(Payloads(AgentRequest::RenameMessageFolder).isEmpty());

    boxes.clear();
    AnswerRename(S(" Office "));
    window->Action("RenameFolderItem")->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(Payloads(AgentRequest::RenameMessageFolder).size(), 1);
    // The trimmed name has to arrive in three places: the desktop's entry, the phone's store and
    // the row of the folder grid.
    EXPECT_EQ(Messages().FindEntry(kFoldersWork)->Message.Details, S("Office"));
    EXPECT_EQ(sim->WithPhone([](PhoneDescription &p) { return p.messages.Find(kFoldersWork)->details; }), S("Office"));
    EXPECT_EQ(window->FolderRows()->Cell(kFoldersWork, TMessageFolderModel::ColumnName), S("Office"));
}

TEST_F(MessageFolderCommandsTest, DeletingAlwaysAsksAndTellsEachAnswerOfThePhone)
{
    struct Case
    {
        const char *name;
        qint32 folder;
        std::function<void(PhoneDescription &)> phoneBefore;
        QStringList boxes;
        bool gone;
    };
    // The cases share one window and one phone and build on each other, so their order matters:
    // taking the network away is done last because nothing sets it back. The first removes the
    // folder on the phone alone, which leaves the desktop with an entry the phone refuses to
    // delete.
    const Case cases[] = {
        {"empty folder the phone no longer has", kFoldersEmpty,
         [](PhoneDescription &p) { p.messages.entries.removeIf([](const SimMessageEntry &e) { return e.id == kFoldersEmpty; }); },
         {S("Are you sure you want to delete \"Empty\"?"), S("Error deleting \"Empty\". Folder doesn't exist.")},
         false},
        {"folder with messages", kFoldersWork, {},
         {S("Are you sure you want to delete \"Work\" with 3 message(s)?"), S("Folder \"Work\" deleted successfully")},
         true},
        {"mailbox without a network", kFoldersMailbox, [](PhoneDescription &p) { p.messages.offline = true; },
         {S("Are you sure you want to delete \"Mailbox\"?"),
          S("Can't delete \"Mailbox\". Must be online to delete service folder.")},
         false},
    };
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The case without a preparation holds an empty function, and calling that would throw.
        if (c.phoneBefore) {
            sim->WithPhone([&](PhoneDescription &p) {
                c.phoneBefore(p);
                // The entries were changed directly, so the store's index is rebuilt before the
                // phone answers from it.
                p.messages.Reindex();
            });
        }
        Focus(*window, c.folder);
        window->FolderCommands().DeleteFolderButtonClick();
        EXPECT_EQ(boxes, c.boxes);
        // A refused delete must leave both the entry and its row; a successful one removes both.
        EXPECT_EQ(Messages().FindEntry(c.folder) == nullptr, c.gone);
        EXPECT_EQ(window->FolderRows()->IndexOfEntry(c.folder).isValid(), !c.gone);
        // The busy cursor has to be taken back after each delete, also when the phone refused it.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_FALSE(OnPhone(quint32(kFoldersWork)));
    EXPECT_TRUE(OnPhone(quint32(kFoldersMailbox)));
}

TEST_F(MessageFolderCommandsTest, SeveralSelectedFoldersAskTooAndNoKeepsThem)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    Focus(*window, kFoldersWork);
    // Adds a second folder to the selection instead of replacing it, so Work and Empty are both up
    // for deletion.
    window->FolderGrid()->selectionModel()->select(window->FolderRows()->IndexOfEntry(kFoldersEmpty),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    boxAnswer = QMessageBox::No;
    window->FolderCommands().DeleteFolderButtonClick();
    // A single question, although two folders are selected: No to the first ends the whole
    // command, and Empty isn't asked about.
    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete \"Work\" with 3 message(s)?")});
    EXPECT_TRUE(Payloads(AgentRequest::MoveMessageEntry).isEmpty());
    EXPECT_NE(Messages().FindEntry(kFoldersWork), nullptr);
}

TEST_F(MessageFolderCommandsTest, TheInboxOfADisconnectedPhoneIsNotDeleted)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    sim->Stop();
    // The lost connection is noticed some time after the phone stops, so the command has to wait
    // until the desktop counts as disconnected.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    Focus(*window, msgInboxId);
    window->FolderCommands().DeleteFolderButtonClick();
    // The question comes before the attempt, so it appears even though the delete can't succeed
    // without a phone.
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete \"Inbox\" with 1 message(s)?"),
                                  S("Error deleting \"Inbox\". Unknown error.")}));
    EXPECT_NE(Messages().FindEntry(msgInboxId), nullptr);
}

TEST_F(MessageFolderCommandsTest, PropertiesShowTheCountsAndTheSizeInDigitGroups)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    Focus(*window, kFoldersWork);
    // Copied out while the dialog is open, as its labels can't be read after the command returns.
    QString title, total, size;
    bool readOnly = false;
    AnswerDialog<TMsgPropertiesForm>([&](TMsgPropertiesForm &d) {
        title = d.windowTitle();
        total = d.lbMsgTotal()->text();
        size = d.lbMsgTotalSize()->text();
        readOnly = d.edFolderName()->isReadOnly();
    });
    ASSERT_TRUE(window->Action("PropertiesFolderItem")->isEnabled());
    window->Action("PropertiesFolderItem")->trigger();
    EXPECT_EQ(title, S("Work Properties"));
    EXPECT_EQ(total, S("3 messages, 1 unread."));
    // The size 1234567 is grouped from the right, with blanks before 567 and before 234.
    EXPECT_EQ(size, S("1 234 567 bytes"));
    EXPECT_TRUE(readOnly) << "a user folder is renamed with Rename";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // Closing the properties with the name untouched must not send a rename.
    EXPECT_TRUE(Payloads(AgentRequest::RenameMessageFolder).isEmpty());
}
