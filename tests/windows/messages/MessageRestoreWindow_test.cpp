// Backing up and restoring in the real messages window against the
// simulated agent: a backup brings deleted short messages back once and
// only once (received ones too, with no recipients, on either command
// set), only short messages on the phone's side are written, a message the
// phone refuses is named and leaves nothing behind, a read of either phone
// tells nothing unless a reply is refused, folders are made under names of
// their own (or skipped, their messages named, when the phone refuses one),
// the file's extension and its damage, and a cancel.

#include "MessagesSimWindowRig.h"

#include "link/core/DateTimeValue.h"
#include "phonesim/SimBytes.h"
#include "services/messages/files/MessageBackup.h"
#include "shell/FileDialogs.h"
#include "shell/controls/Wait2.h"
#include "support/CacheSaveHold.h"
#include "support/Golden.h"
#include "support/SimCallbackScope.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/messages/MessageBackupCommands.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagesActionRules.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <semaphore>

namespace {

class MessageRestoreWindowTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        boxAnswer = QMessageBox::Ok;
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            dialogs << dialog;
            return chosen;
        };
    }

    // The example phone with what the test adds to it, connected, its
    // folders read and its Inbox shown.
    TMessagesForm *Connect(const std::function<void(PhoneDescription &)> &change = {})
    {
        PhoneDescription description = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json"));
        if (change)
            change(description);
        if (!Arrive(description))
            return nullptr;
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (!window)
            return nullptr;
        window->BackupCommands().Pause = [this](int milliseconds) { pauses << milliseconds; };
        ReadAgain(*window);
        return ShowNode(window->FindFolderNode(msgInboxId));
    }

    void ReadAgain(TMessagesForm &window) { window.ReadButtonLeftClick(window.Action("ReadAllInfoItem")); }

    static SimMessageEntry SimFolder(quint32 id, const QString &name)
    {
        SimMessageEntry folder;
        folder.id = id;
        folder.parent = quint32(msgMyFoldersId);
        folder.entryType = kSimFolderType;
        folder.details = name;
        return folder;
    }

    static SimMessageEntry SimSms(quint32 id, quint32 parent, const QString &text)
    {
        SimMessageEntry sms;
        sms.id = id;
        sms.parent = parent;
        sms.entryType = kSimMessageType;
        sms.mtm = kSimSmsMtm;
        sms.date = QDateTime(QDate(2007, 5, 1), QTime(12, 0));
        sms.description = text;
        sms.details = S("+123");
        sms.body = text;
        sms.to = QStringList{S("Ann <+456>")};
        return sms;
    }

    void RemoveFromPhone(const QList<quint32> &ids)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            p.messages.entries.removeIf([&](const SimMessageEntry &e) { return ids.contains(e.id); });
            p.messages.Reindex();
            return 0;
        });
    }

    // Backs the phone's messages up into `name` in the test folder, then
    // deletes `lost` on the phone and in the window's tree: what a restore
    // is to bring back. Answers the backup's path.
    QString BackUpThenLose(TMessagesForm &window, const char *name, const QList<quint32> &lost)
    {
        const QString file = QDir(dir.path()).filePath(QString::fromLatin1(name));
        chosen = {file};
        window.Action("BackupItem")->trigger();
        RemoveFromPhone(lost);
        T7650Messages &messages = Messages();
        for (quint32 id : lost)
            messages.RemoveEntryAt(messages.IndexOfEntry(messages.FindEntry(qint32(id))));
        return file;
    }

    // Restores from `file`, answering the folder picker once it shows (the
    // file is read first): ticks the rows of `tick` and presses OK, or
    // Cancel when there is nothing to tick.
    void Restore(TMessagesForm &window, const QString &file, const QList<qint32> &tick)
    {
        chosen = {file};
        offered.clear();
        pickerShown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *picker = qobject_cast<TMoveMsgForm *>(QApplication::activeModalWidget());
            if (!picker || !picker->isVisible())
                return;
            watch.stop();
            pickerShown = true;
            pickerCaption = picker->lblCaption()->text();
            if (QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(picker->FoldersTree()))
                pickerTreeName = tree->text(QAccessible::Name);
            for (QTreeWidgetItemIterator it(picker->FoldersTree()); *it; ++it) {
                const qint32 id = TMoveMsgForm::FolderOf(*it)->Message.Id;
                offered << id;
                if (tick.contains(id))
                    (*it)->setCheckState(0, Qt::Checked);
            }
            if (tick.isEmpty())
                picker->reject();
            else
                picker->accept();
        });
        watch.start(5);
        window.Action("RestoreButton")->trigger();
    }

    int RequestCount(TAgentRequest request) const
    {
        int n = 0;
        for (const SimFrame &frame : sim->Requests())
            n += frame.Request() == request ? 1 : 0;
        return n;
    }

    QList<SimMessageEntry> SimEntries()
    {
        return sim->WithPhone([](PhoneDescription &p) { return p.messages.entries; });
    }

    QList<SimMessageEntry> SimChildren(quint32 parent, quint32 type)
    {
        QList<SimMessageEntry> found;
        for (const SimMessageEntry &e : SimEntries()) {
            if (e.parent == parent && e.entryType == type)
                found << e;
        }
        return found;
    }

    // The phone's Inbox messages of that text.
    QList<SimMessageEntry> InboxWith(const QString &text)
    {
        QList<SimMessageEntry> found;
        for (const SimMessageEntry &e : SimChildren(quint32(msgInboxId), kSimMessageType)) {
            if (e.description == text)
                found << e;
        }
        return found;
    }

    // The names of My Folders' folders that start with `prefix`, sorted.
    QStringList FolderNamesFrom(const QString &prefix)
    {
        QStringList names;
        for (const SimMessageEntry &e : SimChildren(quint32(msgMyFoldersId), kSimFolderType)) {
            if (e.details.startsWith(prefix))
                names << e.details;
        }
        names.sort();
        return names;
    }

    // The texts of the messages in My Folders' folder `name`, sorted.
    QStringList TextsInFolder(const QString &name)
    {
        quint32 folderId = 0;
        for (const SimMessageEntry &e : SimChildren(quint32(msgMyFoldersId), kSimFolderType)) {
            if (e.details == name)
                folderId = e.id;
        }
        QStringList texts;
        for (const SimMessageEntry &e : SimChildren(folderId, kSimMessageType))
            texts << e.description;
        texts.sort();
        return texts;
    }

    void ExpectIdle() const
    {
        EXPECT_EQ(form->BusyCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    QList<TFileDialogSetup> dialogs;
    QStringList chosen;
    QList<int> pauses;
    QList<qint32> offered;
    bool pickerShown = false;
    QString pickerCaption;
    // What a screen reader calls the picker's tree.
    QString pickerTreeName;
    QTemporaryDir dir;
};

} // namespace

TEST_F(MessageRestoreWindowTest, BackupThenRestoreBringsDeletedShortMessagesBackOnce)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    const QString file = QDir(dir.path()).filePath(S("saved/messages.qsb"));
    chosen = {file};
    window->Action("SaveButton")->trigger();
    EXPECT_EQ(boxes, QStringList{S("Backup file is created successfully")});
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Kind, TFileDialogSetup::Save);
    EXPECT_EQ(dialogs[0].Filter, S("Kestar sms backup file (*.qsb)|*.qsb"));
    EXPECT_EQ(dialogs[0].DefaultExt, S("qsb"));
    ASSERT_TRUE(QFile::exists(file));

    // The short message, the e-mail and the MMS go from the phone.
    RemoveFromPhone({0x100100, 0x100101, 0x100103, 0x100104});
    ReadAgain(*window);
    boxes.clear();
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(pickerCaption, S("Check folders for restore"));
    EXPECT_EQ(pickerTreeName, pickerCaption);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(dialogs.last().Title, S("Restore messaging files"));
    // Only the short message is written back, with its text and recipient.
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 1);
    QList<SimMessageEntry> written;
    for (const SimMessageEntry &e : SimChildren(quint32(msgInboxId), kSimMessageType)) {
        if (e.id >= 0x300000)
            written << e;
    }
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].mtm, kSimSmsMtm);
    EXPECT_EQ(written[0].description, S("Привет, как дела?"));
    EXPECT_EQ(written[0].to, QStringList{S("+358409876543")});
    EXPECT_EQ(written[0].from, S("+358401234567"));
    const TMessageData *local = PhoneMessages(*phone)->FindEntry(qint32(written[0].id));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->ParentId, msgInboxId);
    EXPECT_NE(PhoneMessages(*phone)->FindEntry(msgInboxId)->Children.IndexOf(qint32(written[0].id)), -1);
    ExpectIdle();

    // The second run finds every message on the phone already.
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 0);
    EXPECT_EQ(pauses.count(300), 2);
    ExpectIdle();
}

// The backup file's filter as a German language file gives it.
class TBackupFilterGerman : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArrayView(context) == "TMessagesForm" &&
            QByteArrayView(source) == "Kestar sms backup file (*.qsb)|*.qsb")
            return QStringLiteral("Kestar-SMS-Sicherungsdatei (*.qsb)|*.qsb");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST_F(MessageRestoreWindowTest, TheBackupDialogsFilterIsInTheLanguageInUseWhenItOpens)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    // The language comes after the window was made, as at start-up.
    TBackupFilterGerman german;
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const auto english = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
    chosen.clear();
    window->Action("SaveButton")->trigger();
    window->Action("RestoreButton")->trigger();
    ASSERT_EQ(dialogs.size(), 2);
    for (const TFileDialogSetup &dialog : dialogs)
        EXPECT_EQ(dialog.Filter, S("Kestar-SMS-Sicherungsdatei (*.qsb)|*.qsb"));
}

TEST_F(MessageRestoreWindowTest, OnlyShortMessagesOnThePhoneSideAreWritten)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    T7650Messages tree;
    tree.CreateStandardFolders();
    auto add = [&](qint32 id, int mtm, const QString &text, quint8 state, quint8 folderKind) {
        auto e = std::make_unique<TMessageData>();
        e->Message.Id = id;
        e->ParentId = msgInboxId;
        e->Message.SetEntryKind(mekMessage);
        e->Message.SetMtmKind(mtm);
        e->Message.Description = text;
        e->Message.Date = DateToDays(QDate(2008, 1, 2));
        e->State = state;
        e->FolderKind = folderKind;
        tree.AddOrUpdateEntry(std::move(e), false);
        tree.FindEntry(msgInboxId)->Children.Add(id);
    };
    add(0x700, mmkSms, S("Only on the computer"), 1, mfkInbox);
    add(0x701, mmkSms, S("Marked deleted"), 0, mfkDeleted);
    add(0x702, mmkMms, S("A picture"), 0, mfkInbox);
    add(0x703, mmkImap4, S("A mail"), 0, mfkInbox);
    const QString file = QDir(dir.path()).filePath(S("BACKUP.QSB"));
    ASSERT_TRUE(SaveMessagesBackup(tree, file));

    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    ASSERT_TRUE(pickerShown);
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 0);
    T7650Messages &messages = *PhoneMessages(*phone);
    const TMessageData *copy = messages.FindEntry(0x700);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->State, 1);
    EXPECT_EQ(copy->ParentId, msgInboxId);
    for (qint32 id : {0x701, 0x702, 0x703})
        EXPECT_EQ(messages.FindEntry(id), nullptr) << id;
    ExpectIdle();
}

TEST_F(MessageRestoreWindowTest, TheBackupIsWrittenOnTheSaveWorkerFromTheTreeAsItWasTaken)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    T7650Messages &messages = *PhoneMessages(*phone);
    QBuffer taken;
    taken.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveMessagesBackup(messages, taken));
    const QString file = QDir(dir.path()).filePath(S("worker/messages.qsb"));
    chosen = {file};

    // The save worker is held: the command's wait has to serve the event
    // loop for the test to act, and the user changes the tree meanwhile.
    TCacheSaveHold hold;
    bool served = false;
    bool idleDuringTheSave = true;
    bool writtenBeforeTheWorker = true;
    QStringList boxesDuringTheSave;
    const QObject test;
    QTimer::singleShot(0, &test, [&] {
        served = true;
        idleDuringTheSave = window->Idle();
        writtenBeforeTheWorker = QFile::exists(file);
        boxesDuringTheSave = boxes;
        for (int i = 0; i < messages.GetCount(); ++i)
            messages.GetEntry(i)->Message.Details = S("changed meanwhile");
        messages.RemoveEntryAt(messages.GetCount() - 1);
        hold.Release();
    });
    window->Action("BackupItem")->trigger();

    EXPECT_TRUE(served);
    EXPECT_FALSE(idleDuringTheSave);
    EXPECT_FALSE(writtenBeforeTheWorker);
    EXPECT_TRUE(boxesDuringTheSave.isEmpty()) << boxesDuringTheSave.join(u'|').toStdString();
    EXPECT_EQ(boxes, QStringList{S("Backup file is created successfully")});
    EXPECT_EQ(ReadTestFile(file), taken.data());
    ExpectIdle();
}

TEST_F(MessageRestoreWindowTest, FoldersGetNamesOfTheirOwnAndARefusedOneIsSkippedWithItsMessagesNamed)
{
    TMessagesForm *window = Connect([](PhoneDescription &p) {
        p.messages.Add(SimFolder(0x100140, S("Work (2)")));
        p.messages.Add(SimFolder(0x100141, S("Notes (old)")));
        p.messages.Add(SimSms(0x100142, 0x100141, S("Buy milk")));
        p.messages.Add(SimFolder(0x100143, S("Trips")));
        p.messages.Add(SimSms(0x100144, 0x100143, S("Train at 9")));
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    // Deleted on the phone and in the window: no folder holds its messages.
    const QString file = BackUpThenLose(*window, "folders.qsb", {0x100111, 0x100142, 0x100144});
    T7650Messages &messages = Messages();
    sim->WithPhone([](PhoneDescription &p) {
        p.messages.refusedFolderNames = QStringList{S("Trips (2)")};
        return 0;
    });
    sim->ClearRequests();
    boxes.clear();
    Restore(*window, file, {0x100110, 0x100141, 0x100143});

    QStringList names;
    for (const SimMessageEntry &e : SimChildren(quint32(msgMyFoldersId), kSimFolderType))
        names << e.details;
    EXPECT_TRUE(names.contains(S("Work (3)"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(S("Notes (old) (2)"))) << names.join(u'|').toStdString();
    EXPECT_FALSE(names.contains(S("Trips (2)")));
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageFolder), 3);
    // "Meeting" and "Buy milk" go to the new folders; the refused folder's
    // message stays out.
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 2);
    quint32 notesId = 0;
    for (const SimMessageEntry &e : SimChildren(quint32(msgMyFoldersId), kSimFolderType)) {
        if (e.details == S("Notes (old) (2)"))
            notesId = e.id;
    }
    const QList<SimMessageEntry> notes = SimChildren(notesId, kSimMessageType);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].description, S("Buy milk"));
    EXPECT_EQ(notes[0].to, QStringList{S("+456")});
    const TMessageData *folder = messages.FindEntry(qint32(notesId));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Message.Details, S("Notes (old) (2)"));
    EXPECT_EQ(folder->FolderKind, mfkUserFolder);
    // The refused folder's message is named as not restored; the others are
    // not.
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(S("1 message(s) could not be written to the phone and were not restored:")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(S("\"Trips (2)\" folder:"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(S("Train at 9"))) << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains(S("Buy milk"))) << boxes[0].toStdString();
    ExpectIdle();
}

namespace {

// What a backup finds gone from the phone when it is restored the first
// time, and what that run then writes.
struct TRestoreTwice
{
    const char *Name;
    QList<quint32> Deleted;
    int FoldersMade;
    int MessagesWritten;
};

class MessageRestoreTwiceTest : public MessageRestoreWindowTest, public testing::WithParamInterface<TRestoreTwice>
{
protected:
    // The phone's store as text, an entry a line.
    QStringList PhoneHolds()
    {
        QStringList held;
        for (const SimMessageEntry &e : SimEntries())
            held << S("%1 %2 %3 %4").arg(e.id, 0, 16).arg(e.parent, 0, 16).arg(e.details, e.description);
        return held;
    }
};

} // namespace

// A backup restored twice: whatever the first run brought back, the second
// finds on the phone, so it writes no message and makes no folder, also
// where the phone keeps each message in a store folder named after its id.
TEST_P(MessageRestoreTwiceTest, ASecondRestoreWritesNoMessageAndMakesNoFolder)
{
    TMessagesForm *window = Connect([](PhoneDescription &p) {
        p.messages.Add(SimFolder(0x100143, S("Trips")));
        p.messages.Add(SimSms(0x100144, 0x100143, S("Train at 9")));
        p.messages.Add(SimSms(0x100145, 0x100143, S("Hotel booked")));
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = BackUpThenLose(*window, "twice.qsb", GetParam().Deleted);
    T7650Messages &messages = Messages();

    sim->ClearRequests();
    Restore(*window, file, {msgInboxId, 0x100143});
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageFolder), GetParam().FoldersMade);
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), GetParam().MessagesWritten);

    const QStringList afterFirst = PhoneHolds();
    const int listedAfterFirst = messages.GetCount();
    sim->ClearRequests();
    boxes.clear();
    Restore(*window, file, {msgInboxId, 0x100143});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageFolder), 0);
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 0);
    EXPECT_EQ(PhoneHolds(), afterFirst);
    EXPECT_EQ(messages.GetCount(), listedAfterFirst);
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Gone, MessageRestoreTwiceTest,
    testing::Values(
        // Trips holds its messages still: the first run writes into it.
        TRestoreTwice{"AReceivedMessage", {0x100100}, 0, 1},
        // Trips lacks one: the first run makes "Trips (2)" for both.
        TRestoreTwice{"AMessageOfAUserFolder", {0x100144}, 1, 2}),
    [](const testing::TestParamInfo<TRestoreTwice> &info) { return std::string(info.param.Name); });

// The sending state a message had comes back with it: a sent message is
// not restored as one that was never sent.
TEST_F(MessageRestoreWindowTest, RestoredMessagesKeepTheirSendingState)
{
    const struct
    {
        quint32 id;
        qint32 folder;
        QString text;
        quint16 state;
    } kept[] = {
        {0x100160, msgSentId, S("Sent to Ann"), 8},
        {0x100161, msgOutboxId, S("Failed to Bob"), 7},
    };
    TMessagesForm *window = Connect([&](PhoneDescription &p) {
        for (const auto &k : kept) {
            SimMessageEntry sms = SimSms(k.id, quint32(k.folder), k.text);
            sms.sendingState = k.state;
            p.messages.Add(sms);
        }
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    QList<quint32> ids;
    for (const auto &k : kept)
        ids << k.id;
    const QString file = BackUpThenLose(*window, "sent.qsb", ids);
    T7650Messages &messages = Messages();

    Restore(*window, file, {msgSentId, msgOutboxId});
    for (const auto &k : kept) {
        SCOPED_TRACE(k.text.toStdString());
        QList<SimMessageEntry> onPhone;
        for (const SimMessageEntry &e : SimChildren(quint32(k.folder), kSimMessageType)) {
            if (e.description == k.text)
                onPhone << e;
        }
        ASSERT_EQ(onPhone.size(), 1);
        EXPECT_EQ(onPhone[0].sendingState, k.state);
        const TMessageData *listed = messages.FindEntry(qint32(onPhone[0].id));
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->Message.SendingState, k.state);
    }
    ExpectIdle();
}

TEST_F(MessageRestoreWindowTest, OtherExtensionsAreIgnoredAndADamagedFileIsReported)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    T7650Messages tree;
    tree.CreateStandardFolders();
    const QString text = QDir(dir.path()).filePath(S("x.txt"));
    ASSERT_TRUE(SaveMessagesBackup(tree, text));
    Restore(*window, text, {msgInboxId});
    EXPECT_FALSE(pickerShown);
    EXPECT_TRUE(boxes.isEmpty());

    // Line 3's entry id is no number.
    QBuffer good;
    good.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveMessagesBackup(tree, good));
    QList<QByteArray> lines = good.data().split('\n');
    QList<QByteArray> fields = lines[2].split('\t');
    fields[7] = "12x";
    lines[2] = fields.join('\t');
    const QString damaged = QDir(dir.path()).filePath(S("damaged.qsb"));
    WriteFile(damaged, lines.join('\n'));
    Restore(*window, damaged, {msgInboxId});
    EXPECT_FALSE(pickerShown);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(S("Error loading %1 :").arg(damaged))) << boxes[0].toStdString();
    EXPECT_GT(boxes[0].size(), S("Error loading %1 :").arg(damaged).size());
    ExpectIdle();
}

// A file whose folders list each other in a loop: told as an error of the
// load, and no picker (which would walk the loop) is shown.
TEST_F(MessageRestoreWindowTest, AFileWithAFolderLoopIsReportedNotWalked)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    const QString file = QDir(dir.path()).filePath(S("loop.qsb"));
    ASSERT_TRUE(QFile::copy(TestDataPath(S("services/messages/hostile/folder-cycle.qsb")), file));
    Restore(*window, file, {msgInboxId});
    EXPECT_FALSE(pickerShown);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(S("Error loading %1 :").arg(file))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(S("\"B\" lists \"A\""))) << boxes[0].toStdString();
    ExpectIdle();
}

TEST_F(MessageRestoreWindowTest, CancelStopsAfterTheCurrentMessage)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    T7650Messages tree;
    tree.CreateStandardFolders();
    for (qint32 id : {0x800, 0x801, 0x802}) {
        auto e = std::make_unique<TMessageData>();
        e->Message.Id = id;
        e->ParentId = msgDraftsId;
        e->Message.SetEntryKind(mekMessage);
        e->Message.SetMtmKind(mmkSms);
        e->Message.Description = S("Draft %1").arg(id);
        e->Message.Body = e->Message.Description;
        e->Message.ToList = QStringList{S("+456")};
        e->FolderKind = mfkDrafts;
        tree.AddOrUpdateEntry(std::move(e), false);
        tree.FindEntry(msgDraftsId)->Children.Add(id);
    }
    const QString file = QDir(dir.path()).filePath(S("drafts.qsb"));
    ASSERT_TRUE(SaveMessagesBackup(tree, file));
    sim->ClearRequests();
    // The user presses Esc while the first message is being written: its
    // reply waits for the press, however late the watch comes round.
    std::binary_semaphore pressed(0);
    const SimHandler create = sim->Handler(AgentRequest::CreateMessageEntry);
    ASSERT_TRUE(create);
    SimCallbackScope held(*sim);
    held.On(AgentRequest::CreateMessageEntry, [&](const SimRequest &rq, SimReply &rp) {
        // Bounded, so that a restore which never shows its wait window fails
        // the test instead of hanging it.
        (void)pressed.try_acquire_for(std::chrono::seconds(30));
        create(rq, rp);
    });
    QString captionAtCancel;
    bool idleWhileRestoring = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (RequestCount(AgentRequest::CreateMessageEntry) > 0 && WaitForm2) {
            captionAtCancel = WaitForm2->GetFullText();
            idleWhileRestoring = window->Idle();
            WaitForm2->SetCancelled(true);
            watch.stop();
            pressed.release();
        }
    });
    watch.start(1);
    Restore(*window, file, {msgDraftsId});
    held.Restore();
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 1);
    // The section switch leaves a window that restores in place.
    EXPECT_FALSE(idleWhileRestoring);
    EXPECT_TRUE(window->Idle());
    EXPECT_EQ(captionAtCancel, S("Restoring messages to \"Drafts\" folder.\nRestored message (0 of 3)"));
    ExpectIdle();
}

TEST_F(MessageRestoreWindowTest, ABackupThatCannotBeWrittenIsReported)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    // A file where the backup's folder would have to be.
    const QString blocker = QDir(dir.path()).filePath(S("plain"));
    WriteFile(blocker, "old");
    chosen = {QDir(blocker).filePath(S("messages.qsb"))};
    window->Action("BackupItem")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(S("Error creating backup file"))) << boxes[0].toStdString();
    EXPECT_GT(boxes[0].size(), S("Error creating backup file").size());
    EXPECT_EQ(ReadFile(blocker), QByteArray("old"));
}

TEST_F(MessageRestoreWindowTest, AFolderThePhoneHasAlreadyTakesTheMessagesAndKeepsItsOwn)
{
    TMessagesForm *window = Connect([](PhoneDescription &p) {
        p.messages.Add(SimFolder(0x100143, S("Trips")));
        p.messages.Add(SimSms(0x100144, 0x100143, S("Train at 9")));
        p.messages.Add(SimSms(0x100145, 0x100143, S("Hotel booked")));
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = BackUpThenLose(*window, "trips.qsb", {0x100144});
    T7650Messages &messages = Messages();
    // The phone says the folder is there and names it.
    sim->RefuseRequest(AgentRequest::CreateMessageFolder, QByteArray::fromHex("000B00100143"), 1, 1);
    Restore(*window, file, {0x100143});

    const QList<SimMessageEntry> trips = SimChildren(0x100143, kSimMessageType);
    QStringList texts;
    for (const SimMessageEntry &e : trips)
        texts << e.description;
    texts.sort();
    EXPECT_EQ(texts, (QStringList{S("Hotel booked"), S("Train at 9")}));
    const TMessageData *folder = messages.FindEntry(0x100143);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Message.Details, S("Trips"));
    EXPECT_NE(folder->Children.IndexOf(0x100145), -1);
    for (const SimMessageEntry &e : trips)
        EXPECT_NE(folder->Children.IndexOf(qint32(e.id)), -1) << e.id;
    ExpectIdle();
}

namespace {

// A phone of each command set, with two received short messages in its
// Inbox: they name their sender, and nobody in their To list.
struct TRestorePhone
{
    const char *Name;
    const char *Model;
    const char *ProductCode;
    bool UIQ3;
};

struct TReceivedSms
{
    quint32 Id;
    QString Text;
    QDateTime Date;
    bool Unread;
};

const QString kReceivedFrom = QStringLiteral("+358405556677");
const TReceivedSms kReceived[] = {
    {0x100150, QStringLiteral("Call me back"), QDateTime(QDate(2007, 4, 2), QTime(8, 15, 30)), true},
    {0x100151, QStringLiteral("Thanks!"), QDateTime(QDate(2007, 4, 3), QTime(19, 45, 10)), false},
};

class MessageRestoreReceivedTest : public MessageRestoreWindowTest, public testing::WithParamInterface<TRestorePhone>
{
protected:
    // The phone with the two received messages, connected and read, its
    // Inbox shown.
    TMessagesForm *ConnectWithReceived()
    {
        return Connect([](PhoneDescription &p) {
            p.identity.model = QString::fromLatin1(GetParam().Model);
            p.identity.productCode = QString::fromLatin1(GetParam().ProductCode);
            if (GetParam().UIQ3) {
                p.identity.platformWord = 819;
                p.identity.manufacturer = S("Sony Ericsson");
                p.identity.machineUid = 0x10274BF9;
            }
            for (const TReceivedSms &received : kReceived) {
                SimMessageEntry sms = SimSms(received.Id, quint32(msgInboxId), received.Text);
                sms.date = received.Date;
                sms.unread = received.Unread;
                sms.details = kReceivedFrom;
                sms.from = kReceivedFrom;
                sms.to.clear();
                p.messages.Add(sms);
            }
            p.messages.Reindex();
        });
    }

    // The phone connected with its Inbox shown, a backup of it saved, and
    // the two received messages then deleted for good in the window.
    TMessagesForm *BackedUpThenDeleted(const QString &file)
    {
        TMessagesForm *window = ConnectWithReceived();
        if (!window)
            return nullptr;
        chosen = {file};
        window->Action("SaveButton")->trigger();
        boxAnswer = QMessageBox::Yes;
        QItemSelectionModel *selection = window->MessageList()->selectionModel();
        selection->clearSelection();
        for (const TReceivedSms &received : kReceived) {
            const QModelIndex row = window->FindListNode(PhoneMessages(*phone)->FindEntry(qint32(received.Id)));
            if (!row.isValid())
                return nullptr;
            selection->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        window->DeleteCommands().DeleteButtonClick(false);
        boxAnswer = QMessageBox::Ok;
        for (const TReceivedSms &received : kReceived) {
            if (OnPhone(received.Id))
                return nullptr;
        }
        boxes.clear();
        return window;
    }

    // The phone's Inbox messages of that text.
    QList<SimMessageEntry> InboxWith(const QString &text)
    {
        QList<SimMessageEntry> found;
        for (const SimMessageEntry &e : SimChildren(quint32(msgInboxId), kSimMessageType)) {
            if (e.description == text)
                found << e;
        }
        return found;
    }

    // The rows of the shown list whose message has that text.
    QList<const TMessageData *> ListedWith(TMessagesForm &window, const QString &text)
    {
        QList<const TMessageData *> found;
        const TMessageListModel &rows = *window.MessageRows();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const TMessageData *entry = rows.EntryAt(row);
            if (entry && entry->Message.Description == text)
                found << entry;
        }
        return found;
    }
};

} // namespace

TEST_P(MessageRestoreReceivedTest, ReceivedMessagesComeBackWholeAndOnlyOnce)
{
    const QString file = QDir(dir.path()).filePath(S("inbox.qsb"));
    TMessagesForm *window = BackedUpThenDeleted(file);
    ASSERT_NE(window, nullptr);
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();

    // Every step of a restore for each message; a To list there is none of
    // asks nothing.
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 2);
    EXPECT_EQ(RequestCount(AgentRequest::AddMessageRecipient), 0);
    for (TAgentRequest step : {AgentRequest::WriteMessageBody, AgentRequest::SetMessageSender,
                               AgentRequest::SetMessageEntryFields, AgentRequest::SetMessageEntryDate,
                               AgentRequest::SetMessageSendingState})
        EXPECT_EQ(RequestCount(step), 2) << "6/" << step.Command;
    EXPECT_EQ(RequestCount(AgentRequest::SetMessageEntryFlags), 1);

    for (const TReceivedSms &received : kReceived) {
        SCOPED_TRACE(received.Text.toStdString());
        const QList<SimMessageEntry> onPhone = InboxWith(received.Text);
        ASSERT_EQ(onPhone.size(), 1);
        EXPECT_EQ(onPhone[0].date, received.Date);
        EXPECT_EQ(onPhone[0].unread, received.Unread);
        EXPECT_EQ(onPhone[0].from, kReceivedFrom);
        EXPECT_EQ(onPhone[0].body, received.Text);
        EXPECT_TRUE(onPhone[0].to.isEmpty());
        EXPECT_EQ(onPhone[0].sendingState, 9);
        // Listed at once, as the phone holds it.
        const QList<const TMessageData *> listed = ListedWith(*window, received.Text);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0]->Message.Id, qint32(onPhone[0].id));
        EXPECT_EQ(DecodeDateTime(listed[0]->Message.Date), received.Date);
        EXPECT_EQ(listed[0]->Message.UnreadFlag, received.Unread);
        EXPECT_EQ(listed[0]->State, 0);
    }
    ExpectIdle();

    // Read again, and restored again: each message is there once, with its
    // own date.
    ReadAgain(*window);
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 0);
    for (const TReceivedSms &received : kReceived) {
        SCOPED_TRACE(received.Text.toStdString());
        EXPECT_EQ(InboxWith(received.Text).size(), 1);
        const QList<const TMessageData *> listed = ListedWith(*window, received.Text);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(DecodeDateTime(listed[0]->Message.Date), received.Date);
    }
    ExpectIdle();
}

TEST_P(MessageRestoreReceivedTest, AMessageThePhoneRefusesIsNamedAndLeavesNothingHalfMade)
{
    const QString file = QDir(dir.path()).filePath(S("inbox.qsb"));
    TMessagesForm *window = BackedUpThenDeleted(file);
    ASSERT_NE(window, nullptr);
    // The second message's step is refused each time. The first run
    // restores the first message, so the later runs write only the second.
    struct Row
    {
        const char *Name;
        TAgentRequest Refused;
        int Occurrence;
    } rows[] = {
        {"entry", AgentRequest::CreateMessageEntry, 2},
        {"sender", AgentRequest::SetMessageSender, 1},
        {"fields", AgentRequest::SetMessageEntryFields, 1},
        // Without its own date the message would be found by no later
        // restore, and written again by each.
        {"date", AgentRequest::SetMessageEntryDate, 1},
        {"sending state", AgentRequest::SetMessageSendingState, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        sim->ClearRequests();
        sim->RefuseRequest(row.Refused, QByteArray::fromHex("0007"), row.Occurrence, 1);
        boxes.clear();
        Restore(*window, file, {msgInboxId});
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(S("1 message(s) could not be written to the phone and were not restored:")))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(kReceived[1].Text)) << boxes[0].toStdString();
        EXPECT_FALSE(boxes[0].contains(kReceived[0].Text)) << boxes[0].toStdString();
        EXPECT_EQ(InboxWith(kReceived[0].Text).size(), 1);
        EXPECT_TRUE(InboxWith(kReceived[1].Text).isEmpty());
        EXPECT_EQ(ListedWith(*window, kReceived[0].Text).size(), 1);
        EXPECT_TRUE(ListedWith(*window, kReceived[1].Text).isEmpty());
        ExpectIdle();
    }

    // Once the phone takes it, the message comes back after all.
    boxes.clear();
    Restore(*window, file, {msgInboxId});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(InboxWith(kReceived[1].Text).size(), 1);
    EXPECT_EQ(ListedWith(*window, kReceived[1].Text).size(), 1);
}

// Every read of the phone is whole and tells nothing, whatever shapes of an
// older phone its store keeps (a multimedia message whose part is an entry of
// its own, an entry only the newer commands reach); a reply refused on it
// still tells that the read was not whole, and keeps what was read before.
TEST_P(MessageRestoreReceivedTest, AReadOfThePhoneTellsNothingAndARefusalOnItStillTells)
{
    TMessagesForm *window = ConnectWithReceived();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    struct Row
    {
        const char *What;
        TAgentRequest Request;
        quint32 Asked;  // the first id of the request's payload
    };
    const Row rows[] = {
        {"the header of a multimedia message's part entry", AgentRequest::ReadMessageEntryHeader, 0x100104},
        {"a multimedia part's information", AgentRequest::ReadMessageChildInfo, 0x100120},
        {"the part commands about the entry that answers 254", AgentRequest::ReadMessageChildInfo, 0x1001},
    };
    // The agent's refusal of a group 6 read: KErrNotReady.
    const QByteArray refused = QByteArray::fromHex("ffee");
    T7650Messages &messages = Messages();
    const auto states = [&messages] {
        QStringList entries;
        for (int i = 0; i < messages.GetCount(); ++i) {
            const TMessageData *entry = messages.GetEntry(i);
            entries << QStringLiteral("%1:%2").arg(entry->Message.Id, 0, 16).arg(entry->State);
        }
        entries.sort();
        return entries.join(u' ').toStdString();
    };

    int refusals = 0;
    for (const char *item : {"ReadAllInfoItem", "ReadNewItem"}) {
        SCOPED_TRACE(item);
        ASSERT_NE(window->Action(item), nullptr);
        sim->ClearRequests();
        window->ReadButtonLeftClick(window->Action(item));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        const std::string whole = states();
        const QList<SimFrame> asked = sim->Requests();
        for (const Row &row : rows) {
            SCOPED_TRACE(row.What);
            // The last such request is the one the entry's read relies on.
            int occurrence = 0;
            for (qsizetype i = 0, n = 0; i < asked.size(); ++i) {
                if (asked[i].Request() == row.Request) {
                    ++n;
                    if (asked[i].payload.size() >= 4 && SimBytes::GetBE32(asked[i].payload, 0) == row.Asked)
                        occurrence = int(n);
                }
            }
            // The older command set has no part commands, and the new
            // listing does not read again what the computer knows.
            if (occurrence == 0)
                continue;
            ++refusals;
            sim->ClearRequests();
            sim->RefuseRequest(row.Request, refused, occurrence);
            window->ReadButtonLeftClick(window->Action(item));
            sim->RefuseRequest(row.Request, refused, 0);
            EXPECT_EQ(states(), whole);
            ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
            EXPECT_TRUE(boxes[0].startsWith(S("1 message(s) could not be read whole"))) << boxes[0].toStdString();
            boxes.clear();
            ExpectIdle();
        }
    }
    // Each row on the UIQ 3 phone's read of all, and the new listing's read
    // of the entry no command reaches, which it never knows; the part entry's
    // header on the older phone's read of all.
    EXPECT_EQ(refusals, GetParam().UIQ3 ? 4 : 1);
}

INSTANTIATE_TEST_SUITE_P(CommandSets, MessageRestoreReceivedTest,
                         testing::Values(TRestorePhone{"Series60First", "Nokia 3650", "NHL-8", false},
                                         TRestorePhone{"UIQ3", "SonyEricsson M600i", "FAD-3022012-BV", true}),
                         [](const testing::TestParamInfo<TRestorePhone> &info) {
                             return std::string(info.param.Name);
                         });

// Two people answer a group message alike in the same second: a restore
// tells their answers apart, brings the one deleted back, and a second
// restore brings neither twice.
TEST_F(MessageRestoreWindowTest, SameTextSameSecondFromTwoSendersComesBackOnceEach)
{
    const QDateTime sent(QDate(2007, 6, 4), QTime(12, 0, 5));
    const QStringList senders{S("+491703334455"), S("+491709998877")};
    TMessagesForm *window = Connect([&](PhoneDescription &p) {
        for (int i = 0; i < senders.size(); ++i) {
            SimMessageEntry sms = SimSms(0x100170 + quint32(i), quint32(msgInboxId), S("OK"));
            sms.date = sent;
            sms.details = senders[i];
            sms.from = senders[i];
            sms.to.clear();
            p.messages.Add(sms);
        }
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = BackUpThenLose(*window, "answers.qsb", {0x100171});

    const auto answersOnPhone = [&] {
        QStringList from;
        for (const SimMessageEntry &e : SimChildren(quint32(msgInboxId), kSimMessageType)) {
            if (e.description == S("OK")) {
                EXPECT_EQ(e.date, sent) << e.details.toStdString();
                from << e.details;
            }
        }
        from.sort();
        return from;
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        boxes.clear();
        sim->ClearRequests();
        Restore(*window, file, {msgInboxId});
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), run == 1 ? 1 : 0);
        EXPECT_EQ(answersOnPhone(), senders);
        ExpectIdle();
    }
}

namespace {

// The step of a restored message at which the link goes, and whether the
// phone carried that step out before (its reply lost with the line).
struct TRestoreCut
{
    const char *Name;
    TAgentRequest Step;
    bool Done;
    // Every step was carried out before the line went: the phone holds the
    // message whole, which is no half to take back.
    bool Whole = false;
    // Which of the step's requests the link goes at: the restore's look at
    // the Inbox asks the folder's header and details before the message's.
    int Occurrence = 1;
    // The phone's clock against the computer's, in seconds.
    qint64 PhoneClockOffset = 0;
};

class MessageRestoreCutTest : public MessageRestoreWindowTest, public testing::WithParamInterface<TRestoreCut>
{
protected:
    // Waits until the window's phone has gone, then plugs it in again.
    bool Reconnect(TMessagesForm &window)
    {
        if (!WaitFor([&] { return !phone->IsConnected(); }))
            return false;
        StartSim();
        return WaitFor([&] { return phone->IsConnected() && window.Action("RestoreButton")->isEnabled(); });
    }
};

const QString kCutText = QStringLiteral("See you at the station");
const QDateTime kCutDate(QDate(2007, 3, 9), QTime(18, 20, 45));

} // namespace

// The link goes at one step of a restored message and comes back: the
// half-made copy leaves the phone at the connection (a copy the phone
// finished whole stays, and is listed), the next restore writes the message
// once, with its own date, and a third finds it.
TEST_P(MessageRestoreCutTest, AMessageCutAtAnyStepEndsOnThePhoneOnceWithItsOwnDate)
{
    TMessagesForm *window = Connect([](PhoneDescription &p) {
        p.identity.clockOffsetSeconds = GetParam().PhoneClockOffset;
        SimMessageEntry sms = SimSms(0x100180, quint32(msgInboxId), kCutText);
        sms.date = kCutDate;
        sms.unread = true;
        sms.from = S("+123");
        p.messages.Add(sms);
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = BackUpThenLose(*window, "cut.qsb", {0x100180});
    T7650Messages &messages = Messages();

    boxes.clear();
    sim->ClearRequests();
    if (GetParam().Done)
        sim->DropReplyAt(GetParam().Step, GetParam().Occurrence);
    else
        sim->HangUpAt(GetParam().Step, GetParam().Occurrence);
    Restore(*window, file, {msgInboxId});
    // The user is told that the message may be on the phone, to be seen to
    // at the next connection; the connection that finds it whole says so.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(S("1 message(s) may have been written to the phone before the connection was "
                                      "lost. They are checked at the next connection:")))
        << boxes[0].toStdString();
    ASSERT_TRUE(Reconnect(*window));
    if (GetParam().Whole) {
        ASSERT_TRUE(WaitFor([&] { return boxes.size() == 2; }));
        EXPECT_EQ(boxes[1], S("1 message(s) that a lost connection cut off while they were written were found whole "
                              "on the phone and kept.\n\"Inbox\" folder: 1"));
        // Told once.
        EXPECT_EQ(messages.TakeKeptWholeNotice(), QString());
    } else {
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    }
    EXPECT_EQ(InboxWith(kCutText).size(), GetParam().Whole ? 1 : 0);
    EXPECT_TRUE(messages.UnfinishedEntries().isEmpty());

    boxes.clear();
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_TRUE(pickerShown);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    const QList<SimMessageEntry> onPhone = InboxWith(kCutText);
    ASSERT_EQ(onPhone.size(), 1);
    EXPECT_EQ(onPhone[0].date, kCutDate);
    EXPECT_EQ(onPhone[0].body, kCutText);
    EXPECT_TRUE(onPhone[0].unread);
    EXPECT_EQ(onPhone[0].to, QStringList{S("+456")});
    ExpectIdle();

    ReadAgain(*window);
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 0);
    EXPECT_EQ(InboxWith(kCutText).size(), 1);
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MessageRestoreCutTest,
    testing::Values(TRestoreCut{"Create", AgentRequest::CreateMessageEntry, false},
                    // Made on the phone under an id the program never hears.
                    TRestoreCut{"CreateDone", AgentRequest::CreateMessageEntry, true},
                    TRestoreCut{"Body", AgentRequest::WriteMessageBody, true},
                    TRestoreCut{"Sender", AgentRequest::SetMessageSender, true},
                    TRestoreCut{"Recipients", AgentRequest::AddMessageRecipient, true},
                    TRestoreCut{"Fields", AgentRequest::SetMessageEntryFields, true},
                    TRestoreCut{"Unread", AgentRequest::SetMessageEntryFlags, true},
                    TRestoreCut{"Date", AgentRequest::SetMessageEntryDate, true},
                    TRestoreCut{"DateNotSent", AgentRequest::SetMessageEntryDate, false},
                    TRestoreCut{"SendingState", AgentRequest::SetMessageSendingState, true, true},
                    TRestoreCut{"Details", AgentRequest::ReadMessageEntryInfo, true, true, 2},
                    TRestoreCut{"ReadBack", AgentRequest::ReadMessageEntryHeader, true, true, 2}),
    [](const testing::TestParamInfo<TRestoreCut> &info) { return std::string(info.param.Name); });

// The half-made steps again on a phone whose clock goes a second or a zone
// behind the computer's, or an hour ahead of it.
INSTANTIATE_TEST_SUITE_P(
    PhoneClocks, MessageRestoreCutTest,
    testing::Values(TRestoreCut{"BodySecondBehind", AgentRequest::WriteMessageBody, true, false, 1, -1},
                    TRestoreCut{"SenderZoneBehind", AgentRequest::SetMessageSender, true, false, 1, -5 * 3600},
                    TRestoreCut{"UnreadZoneBehind", AgentRequest::SetMessageEntryFlags, true, false, 1, -5 * 3600},
                    TRestoreCut{"DateNotSentSecondBehind", AgentRequest::SetMessageEntryDate, false, false, 1, -1},
                    TRestoreCut{"SenderHourAhead", AgentRequest::SetMessageSender, true, false, 1, 3600}),
    [](const testing::TestParamInfo<TRestoreCut> &info) { return std::string(info.param.Name); });

// A restore cut off after it made a folder for the messages: the next
// restore fills that folder rather than making a twin of it.
TEST_F(MessageRestoreWindowTest, AFolderMadeByACutRestoreIsFilledByTheNext)
{
    TMessagesForm *window = Connect([](PhoneDescription &p) {
        p.messages.Add(SimFolder(0x100146, S("Archive")));
        p.messages.Add(SimSms(0x100147, 0x100146, S("Old one")));
        p.messages.Add(SimSms(0x100148, 0x100146, S("New one")));
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = BackUpThenLose(*window, "archive.qsb", {0x100148});
    T7650Messages &messages = Messages();

    // "Archive" lacks a message: the restore makes "Archive (2)" for both,
    // and the link goes before the first of them is written.
    sim->HangUpAt(AgentRequest::CreateMessageEntry);
    Restore(*window, file, {0x100146});
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected() && window->Action("RestoreButton")->isEnabled(); }));
    ASSERT_EQ(FolderNamesFrom(S("Archive")), (QStringList{S("Archive"), S("Archive (2)")}));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        sim->ClearRequests();
        boxes.clear();
        Restore(*window, file, {0x100146});
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_EQ(RequestCount(AgentRequest::CreateMessageFolder), 0);
        EXPECT_EQ(FolderNamesFrom(S("Archive")), (QStringList{S("Archive"), S("Archive (2)")}));
        EXPECT_EQ(TextsInFolder(S("Archive (2)")), (QStringList{S("New one"), S("Old one")}));
        ExpectIdle();
    }
    // Filled, the folder is no longer remembered.
    EXPECT_TRUE(messages.UnfinishedEntries().isEmpty());
}

// A list of half-made messages an older version of the program kept names
// an Inbox message by its id alone, which proves nothing: the phone comes
// back, the message stays, and the window tells once that a cut restore
// may have left a half-made message in the Inbox.
TEST_F(MessageRestoreWindowTest, AListThatProvesNothingIsToldOnceAndDeletesNothing)
{
    TMessagesForm *window = Connect();
    ASSERT_NE(window, nullptr);
    QFile list(Messages().MessagesDir() + S("Unfinished.dat"));
    ASSERT_TRUE(QDir().mkpath(Messages().MessagesDir()));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::number(0x100100) + '\t' + QByteArray::number(msgInboxId) + "\r\n");
    list.close();
    // As the program finds it at its start.
    Messages().LoadUnfinishedEntries();
    boxes.clear();

    sim->HangUpAfter(0);
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected() && !boxes.isEmpty(); }));
    // Named as the cache knows it.
    EXPECT_EQ(boxes, QStringList{S("A restore that was cut off may have left 1 message(s) half-made on the phone; "
                                   "they were left as they are.\n\"Inbox\" folder: %1, +358401234567: "
                                   "Привет, как дела?")
                                     .arg(MessageDateText(QDateTime(QDate(2007, 5, 31), QTime(14, 30))))});
    EXPECT_TRUE(OnPhone(0x100100));
    EXPECT_FALSE(list.exists());

    boxes.clear();
    window = ShowNode(window->FindFolderNode(msgSentId));
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

namespace {

// What the computer's cache knows of the phone when a backup of it is
// restored: nothing (the user said No to reading, or was never asked), part
// of it (a read cut off), or a message the phone has lost since the read.
struct TRestoreUnknown
{
    const char *Name;
    // Every message and user folder forgotten: a cache that only knows the
    // standard folders.
    bool NoRead;
    // Inbox messages the cache does not know though the phone holds them.
    QList<quint32> Unknown;
    // Inbox messages the cache holds as read though the phone lost them.
    QList<quint32> LostOnPhone;
};

class MessageRestoreUnknownTest : public MessageRestoreWindowTest, public testing::WithParamInterface<TRestoreUnknown>
{
protected:
    // The cache forgets the entry (and what lies below it), as if no read
    // had brought it.
    void Forget(qint32 id)
    {
        T7650Messages &messages = Messages();
        for (int i = messages.GetCount() - 1; i >= 0; --i) {
            const TMessageData *entry = messages.GetEntry(i);
            if (entry->Message.Id == id || entry->ParentId == id)
                messages.RemoveEntryAt(i);
        }
        for (int i = 0; i < messages.GetCount(); ++i) {
            TMessageData *entry = messages.GetEntry(i);
            entry->Children.Remove(id);
            entry->ChildCount = quint16(entry->Children.Count());
        }
    }
};

const QList<QPair<quint32, QString>> kKnownInPartSms{
    {0x100190, QStringLiteral("Lunch at one?")},
    {0x100191, QStringLiteral("On my way")},
    {0x100192, QStringLiteral("OK")},
};

} // namespace

// A backup of the phone restored onto it while the cache knows it only in
// part: the restore looks at what the phone holds, so every short message
// (of the Inbox and of a user folder) is on the phone once afterwards, none
// twice and none missing.
TEST_P(MessageRestoreUnknownTest, EachShortMessageIsOnThePhoneOnceAfterTheRestore)
{
    TMessagesForm *window = Connect([](PhoneDescription &p) {
        int minute = 0;
        for (const auto &[id, text] : kKnownInPartSms) {
            SimMessageEntry sms = SimSms(id, quint32(msgInboxId), text);
            sms.date = QDateTime(QDate(2007, 7, 2), QTime(10, ++minute, 30));
            sms.from = sms.details;
            sms.to.clear();
            p.messages.Add(sms);
        }
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = QDir(dir.path()).filePath(S("unknown.qsb"));
    chosen = {file};
    window->Action("BackupItem")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    T7650Messages &messages = Messages();
    QList<qint32> forgotten;
    if (GetParam().NoRead) {
        for (int i = 0; i < messages.GetCount(); ++i) {
            const TMessageData *entry = messages.GetEntry(i);
            const qint32 id = entry->Message.Id;
            if (id != msgRootId && id != msgLocalServiceId && !IsStandardFolder(id) && IsStandardFolder(entry->ParentId))
                forgotten << id;
        }
    }
    for (quint32 id : GetParam().Unknown)
        forgotten << qint32(id);
    for (qint32 id : std::as_const(forgotten))
        Forget(id);
    RemoveFromPhone(GetParam().LostOnPhone);
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);

    boxes.clear();
    Restore(*window, file, {msgInboxId, 0x100110});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // "Work" of "My folders" with its message: no twin of it is made.
    QStringList work;
    int meetings = 0;
    for (const SimMessageEntry &e : SimEntries()) {
        if (e.entryType == kSimFolderType && e.details.startsWith(S("Work")))
            work << e.details;
        meetings += e.entryType == kSimMessageType && e.description == S("Meeting") ? 1 : 0;
    }
    EXPECT_EQ(work, QStringList{S("Work")});
    EXPECT_EQ(meetings, 1);
    QStringList texts{S("Привет, как дела?")};
    for (const auto &[id, text] : kKnownInPartSms)
        texts << text;
    for (const QString &text : std::as_const(texts)) {
        int onPhone = 0;
        for (const SimMessageEntry &e : SimChildren(quint32(msgInboxId), kSimMessageType))
            onPhone += e.description == text ? 1 : 0;
        EXPECT_EQ(onPhone, 1) << text.toStdString();
    }
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Caches, MessageRestoreUnknownTest,
    testing::Values(TRestoreUnknown{"NoRead", true, {}, {}},
                    TRestoreUnknown{"ReadInPart", false, {0x100100, 0x100191, 0x100192}, {}},
                    TRestoreUnknown{"LostSinceTheRead", false, {0x100191}, {0x100190}}),
    [](const testing::TestParamInfo<TRestoreUnknown> &info) { return std::string(info.param.Name); });

namespace {

class MessageRestoreFolderCutTest : public MessageRestoreWindowTest, public testing::WithParamInterface<bool>
{
};

} // namespace

// A restore whose folder create the phone carried out with its answer lost,
// on a line that stays up (false) or with the line (true): the restore tells
// what it could not restore, and once the phone is back the next restore
// fills the folder the phone made, with no twin beside it.
TEST_P(MessageRestoreFolderCutTest, AFolderWhoseCreateLostItsAnswerIsFilledAndNotMadeTwice)
{
    const bool lineLost = GetParam();
    {
        TMessagesForm *window = Connect([](PhoneDescription &p) {
            p.messages.Add(SimFolder(0x100146, S("Archive")));
            p.messages.Add(SimSms(0x100147, 0x100146, S("Old one")));
            p.messages.Add(SimSms(0x100148, 0x100146, S("New one")));
            p.messages.Reindex();
        });
        ASSERT_NE(window, nullptr);
        const QString file = BackUpThenLose(*window, "archive.qsb", {0x100148});
        const auto folderNames = [&] { return FolderNamesFrom(S("Archive")); };
        const auto twinTexts = [&] { return TextsInFolder(S("Archive (2)")); };

        // "Archive" lacks a message: the restore makes "Archive (2)".
        boxes.clear();
        if (lineLost)
            sim->DropReplyAt(AgentRequest::CreateMessageFolder);
        else
            sim->LoseReplyAt(AgentRequest::CreateMessageFolder);
        Restore(*window, file, {0x100146});
        ASSERT_EQ(folderNames(), (QStringList{S("Archive"), S("Archive (2)")}));
        if (lineLost) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.first().contains(S("were not restored"))) << boxes.first().toStdString();
            EXPECT_TRUE(boxes.first().contains(S("\"Archive (2)\" folder: "))) << boxes.first().toStdString();
            ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
            StartSim();
            ASSERT_TRUE(WaitFor([&] { return phone->IsConnected() && window->Action("RestoreButton")->isEnabled(); }));
            sim->ClearRequests();
            boxes.clear();
            Restore(*window, file, {0x100146});
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_EQ(folderNames(), (QStringList{S("Archive"), S("Archive (2)")}));
        EXPECT_EQ(twinTexts(), (QStringList{S("New one"), S("Old one")}));
        ExpectIdle();
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageRestoreFolderCutTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "LostWithTheLine" : "LostOnALiveLine");
                         });

// A restore cut after the sender: the phone refuses a read while the next
// connection compares the half, so the half is not settled. Restored again
// on the live line, the half is settled first and the message written once,
// not told as possibly written.
TEST_F(MessageRestoreWindowTest, AHalfNotSettledAtTheConnectionIsSettledByTheNextRestore)
{
    const QString text = S("See you at the bridge");
    TMessagesForm *window = Connect([&](PhoneDescription &p) {
        SimMessageEntry sms = SimSms(0x100180, quint32(msgInboxId), text);
        sms.from = S("+123");
        p.messages.Add(sms);
        p.messages.Reindex();
    });
    ASSERT_NE(window, nullptr);
    const QString file = BackUpThenLose(*window, "half.qsb", {0x100180});
    const auto inInbox = [&] { return InboxWith(text); };
    sim->DropReplyAt(AgentRequest::SetMessageSender);
    Restore(*window, file, {msgInboxId});
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    ASSERT_EQ(inInbox().size(), 1);

    // The clean-up's read of the half's body is refused: nothing is settled.
    sim->RefuseRequest(AgentRequest::ReadMessageBody, QByteArray(2, '\0'));
    StartSim();
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected() && window->Action("RestoreButton")->isEnabled(); }));
    ASSERT_EQ(inInbox().size(), 1);
    ASSERT_EQ(Messages().UnfinishedEntries().size(), 1);
    boxes.clear();
    sim->ClearRequests();
    Restore(*window, file, {msgInboxId});
    EXPECT_EQ(RequestCount(AgentRequest::CreateMessageEntry), 1);
    const QList<SimMessageEntry> held = inInbox();
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first().body, text);
    EXPECT_EQ(held.first().from, S("+123"));
    EXPECT_TRUE(Messages().UnfinishedEntries().isEmpty());
    for (const QString &box : std::as_const(boxes))
        EXPECT_FALSE(box.contains(S("may have been written"))) << box.toStdString();
    ExpectIdle();
}
