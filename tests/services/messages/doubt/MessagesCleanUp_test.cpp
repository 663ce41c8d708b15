// The clean-up at the connection after a cut write deletes only what the
// program can prove is its own half-made message: never a user's message or
// folder a list names, a message that took a remembered id since, a message
// one of whose reads the phone refused, nor anything a list brought along
// from elsewhere (an archive, a copied folder). The simulated phone's store
// is read back after each clean-up.

#include "MessagesReadRig.h"

#include "link/store/PhoneArchive.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/transport/AgentRequests.h"

#include "link/core/DateTimeValue.h"

#include <QDirIterator>
#include <QLocale>
#include <QFile>
#include <QSet>

#include <optional>

namespace {

constexpr quint32 kSmsType = 0x10000F6A;
constexpr quint32 kSmsMtm = 0x1000102C;
constexpr quint32 kFolderType = 0x10000F69;
const QString kNumber = QStringLiteral("+4917012345");

SimMessageEntry UserSms(quint32 id, quint32 parent, const QString &text)
{
    SimMessageEntry sms;
    sms.id = id;
    sms.parent = parent;
    sms.entryType = kSmsType;
    sms.mtm = kSmsMtm;
    sms.date = QDateTime(QDate(2006, 11, 3), QTime(9, 15, 0));
    sms.description = text;
    sms.details = kNumber;
    sms.from = kNumber;
    sms.body = text;
    sms.sendingState = 9;
    return sms;
}

class MessagesCleanUp : public MessagesRig
{
protected:
    static QString Told(int count, const QString &folders)
    {
        return QStringLiteral("A restore that was cut off may have left %1 message(s) half-made on the phone; "
                              "they were left as they are.\n")
                   .arg(count)
            + folders;
    }

    // A message as a notice names it: its folder, date, sender and text.
    static QString Named(const QString &folder, const QDateTime &date, const QString &details, const QString &text)
    {
        const QLocale locale;
        return QStringLiteral("\"%1\" folder: %2 %3, %4: %5")
            .arg(folder, locale.toString(date.date(), QLocale::ShortFormat),
                 locale.toString(date.time(), QStringLiteral("hh:mm:ss")), details, text);
    }
    // A message a line names by its id alone, which the cache does not know.
    static QString Numbered(const QString &folder, quint32 id)
    {
        return QStringLiteral("\"%1\" folder: the message numbered %2").arg(folder).arg(id);
    }

    QString ListFile(const QString &folder) const { return folder + QStringLiteral("/Messages/Unfinished.dat"); }

    QSet<quint32> IdsOnPhone()
    {
        return sim->WithPhone([](PhoneDescription &p) {
            QSet<quint32> ids;
            for (const SimMessageEntry &e : p.messages.entries)
                ids.insert(e.id);
            return ids;
        });
    }

    std::optional<SimMessageEntry> OnPhone(qint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) -> std::optional<SimMessageEntry> {
            if (const SimMessageEntry *entry = p.messages.Find(quint32(id)))
                return *entry;
            return std::nullopt;
        });
    }

    void AddToPhone(const QList<SimMessageEntry> &entries)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            for (const SimMessageEntry &e : entries)
                p.messages.Add(e);
            p.messages.Reindex();
        });
    }

    // A restore of one message into `folder`, the link cut at `step`
    // (carried out or not): the id the phone gave, 0 when none was heard.
    qint32 CutRestore(qint32 folder, const QString &text, TAgentRequest step, bool done)
    {
        if (done)
            sim->DropReplyAt(step);
        else
            sim->HangUpAt(step);
        int error = 0;
        qint32 id = 0;
        qint32 size = 0;
        EXPECT_FALSE(messages.RestoreShortMessage(folder, false, true, false, false, 39000.5, 0, {kNumber}, {},
                                                  QString(), QString(), text, kNumber, text, kNumber, error, id,
                                                  size));
        EXPECT_FALSE(messages.IsConnected());
        // What the restore window does with a message it could not write.
        messages.TakeBackHalfMadeEntry(id, folder);
        return id;
    }

    // The program started again on the cache folder `folder`, connected and
    // its clean-up run.
    void CleanUpAfterRestart(T7650Messages &later, const QString &folder)
    {
        later.DataDir = folder;
        later.LoadUnfinishedEntries();
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        later.SetTransport(link.get());
        SettleSession();
        later.TakeBackUnfinishedEntries();
        EXPECT_FALSE(link->Busy);
    }
};

} // namespace

// Lines no cut restore of this program wrote, naming a user's unread
// message, a user's folder with a message in it, and every Inbox message:
// the phone and the cache keep them all.
TEST_F(MessagesCleanUp, HostileLinesDeleteNothing)
{
    constexpr quint32 unreadId = 0x100300;
    constexpr quint32 folderId = 0x100301;
    struct Row
    {
        const char *name;
        QByteArray lines;
        // What the user is told of it.
        QString notice;
    };
    const QString inbox = QStringLiteral("Inbox");
    // The cache knows the unread message: it is named by its texts.
    const QString unreadNamed = Named(inbox, QDateTime(QDate(2006, 11, 3), QTime(9, 15, 0)), kNumber,
                                      QStringLiteral("Unread one"));
    QByteArray everyInbox;
    QStringList everyNamed;
    for (quint32 id : {0x100100u, 0x100101u, 0x100102u, 0x100103u, 0x100104u, unreadId}) {
        everyInbox += QByteArray::number(id) + '\t' + QByteArray::number(msgInboxId) + "\r\n";
        everyNamed << (id == unreadId ? unreadNamed : Numbered(inbox, id));
    }
    const Row rows[] = {
        {"a user folder", QByteArray::number(folderId) + '\t' + QByteArray::number(msgMyFoldersId) + "\r\n",
         Told(1, Numbered(QStringLiteral("My folders"), folderId))},
        {"a user message", QByteArray::number(unreadId) + '\t' + QByteArray::number(msgInboxId) + "\r\n",
         Told(1, unreadNamed)},
        {"every Inbox message", everyInbox, Told(6, everyNamed.join(QLatin1Char('\n')))},
    };
    PhoneDescription phone = MessagesPhone();
    SimMessageEntry unread = UserSms(unreadId, quint32(msgInboxId), QStringLiteral("Unread one"));
    unread.unread = true;
    phone.messages.Add(unread);
    SimMessageEntry archive;
    archive.id = folderId;
    archive.parent = quint32(msgMyFoldersId);
    archive.entryType = kFolderType;
    archive.details = QStringLiteral("Archive");
    phone.messages.Add(archive);
    phone.messages.Add(UserSms(0x100302, folderId, QStringLiteral("Kept in the archive")));
    phone.messages.Reindex();
    ASSERT_NO_FATAL_FAILURE(Begin(OlderModel, phone));
    // The cache holds the unread message as read from the phone.
    std::unique_ptr<TMessageData> read;
    ASSERT_EQ(messages.ReadEntry(qint32(unreadId), read), msgStatusOk);
    messages.AddOrUpdateEntry(std::move(read), true);
    const QSet<quint32> before = IdsOnPhone();

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QDir().mkpath(cache.path() + QStringLiteral("/Messages"));
        QFile list(ListFile(cache.path()));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(row.lines);
        list.close();
        messages.LoadUnfinishedEntries();
        messages.TakeBackUnfinishedEntries();
        EXPECT_EQ(IdsOnPhone() - QSet<quint32>(before), QSet<quint32>());
        EXPECT_EQ(QSet<quint32>(before) - IdsOnPhone(), QSet<quint32>());
        EXPECT_EQ(RequestsOf(AgentRequest::MoveMessageEntry).size(), 0);
        const TMessageData *cached = messages.FindEntry(qint32(unreadId));
        EXPECT_TRUE(cached && cached->State == 0);
        // Told once, and not kept for another time.
        EXPECT_EQ(messages.TakeUnsettledNotice(), row.notice);
        EXPECT_EQ(messages.TakeUnsettledNotice(), QString());
        EXPECT_TRUE(messages.UnfinishedEntries().isEmpty());
        EXPECT_FALSE(QFile::exists(ListFile(cache.path())));
    }
}

// The list remembers a half a cut restore left under an id; the store is
// renumbered since (the half gone, the user's message under that id): the
// user's message stays, and the line goes, for it names no half any more.
TEST_F(MessagesCleanUp, AStaleListLeavesTheMessageThatTookTheIdSince)
{
    ASSERT_NO_FATAL_FAILURE(Begin());
    const qint32 id = CutRestore(msgInboxId, QStringLiteral("See you"), AgentRequest::AddMessageRecipient, false);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(OnPhone(id).has_value());
    sim->WithPhone([id](PhoneDescription &p) {
        p.messages.entries.removeIf([id](const SimMessageEntry &e) { return e.id == quint32(id); });
        p.messages.Reindex();
    });
    SimMessageEntry user = UserSms(quint32(id), quint32(msgInboxId), QString::fromUtf8("Bitte nicht löschen…"));
    user.unread = true;
    AddToPhone({user});

    T7650Messages later;
    ASSERT_NO_FATAL_FAILURE(CleanUpAfterRestart(later, cache.path()));
    const std::optional<SimMessageEntry> kept = OnPhone(id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->description, QString::fromUtf8("Bitte nicht löschen…"));
    EXPECT_TRUE(kept->unread);
    EXPECT_TRUE(later.UnfinishedEntries().isEmpty());
    EXPECT_EQ(later.TakeUnsettledNotice(), QString());
    later.SetTransport(nullptr);
}

// A create cut before the phone carried it out; the Sent folder holds the
// user's own message of the same texts. The phone refuses one body read
// while the clean-up looks for the half: the user's message stays and the
// search waits for the next connection, which reads it whole and lets the
// line go.
TEST_F(MessagesCleanUp, ARefusedBodyReadDuringTheSearchDeletesNothing)
{
    const QString text = QString::fromUtf8("Danke für alles!");
    constexpr quint32 userId = 0x100310;
    PhoneDescription phone = MessagesPhone();
    phone.messages.Add(UserSms(userId, quint32(msgSentId), text));
    phone.messages.Reindex();
    ASSERT_NO_FATAL_FAILURE(Begin(OlderModel, phone));
    EXPECT_EQ(CutRestore(msgSentId, text, AgentRequest::CreateMessageEntry, false), 0);
    const QSet<quint32> before = IdsOnPhone();

    T7650Messages later;
    later.DataDir = cache.path();
    later.LoadUnfinishedEntries();
    ASSERT_EQ(later.UnfinishedEntries().size(), 1);
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    later.SetTransport(link.get());
    SettleSession();
    sim->RefuseRequest(AgentRequest::ReadMessageBody, QByteArray::fromHex("0000"));
    later.TakeBackUnfinishedEntries();
    EXPECT_EQ(IdsOnPhone(), before);
    EXPECT_EQ(OnPhone(qint32(userId))->body, text);
    EXPECT_EQ(later.UnfinishedEntries().size(), 1);

    later.TakeBackUnfinishedEntries();
    EXPECT_EQ(IdsOnPhone(), before);
    EXPECT_TRUE(later.UnfinishedEntries().isEmpty());
    EXPECT_EQ(later.TakeUnsettledNotice(), QString());
    EXPECT_FALSE(link->Busy);
    later.SetTransport(nullptr);
}

namespace {

// How the cache folder came to where the program finds it.
enum class TArrival { Archive, CopiedByHand };

class MessagesCleanUpElsewhere : public MessagesCleanUp, public testing::WithParamInterface<TArrival>
{
protected:
    // The cache folder, with its list, where a phone loaded from an archive
    // of it or a hand-made copy of it lies.
    QString Arrive()
    {
        if (GetParam() == TArrival::Archive) {
            TPhoneBasicInfo info;
            info.IMEI = QStringLiteral("350123451234561");
            info.Model = QStringLiteral("RH-51");
            EXPECT_TRUE(info.SaveToFile(cache.path() + QStringLiteral("/BasicInfo.dat"), 6600,
                                        QStringLiteral("Nokia 6600")));
            const QString archive = elsewhere.filePath(QStringLiteral("phone.qfp"));
            EXPECT_TRUE(PackPhoneFolder(cache.path(), archive));
            TPhoneArchiveImport import;
            EXPECT_TRUE(import.Open(archive)) << import.Error().toStdString();
            EXPECT_TRUE(import.Install(true)) << import.Error().toStdString();
            installed = import.PhoneFolder();
            return installed;
        }
        const QString copy = elsewhere.filePath(QStringLiteral("copy"));
        QDirIterator files(cache.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString target = copy + file.mid(cache.path().size());
            QDir().mkpath(QFileInfo(target).path());
            EXPECT_TRUE(QFile::copy(file, target));
        }
        return copy;
    }

    void TearDown() override
    {
        if (!installed.isEmpty())
            QDir(installed).removeRecursively();
        MessagesCleanUp::TearDown();
    }

    QTemporaryDir elsewhere;
    QString installed;
};

} // namespace

// A half the program left, listed; the cache folder is then loaded from an
// archive or copied by hand: the list did not come from this program in
// this folder, and nothing is settled from it, though the half is still
// there.
TEST_P(MessagesCleanUpElsewhere, AListThatCameWithTheFolderIsNotSettled)
{
    ASSERT_NO_FATAL_FAILURE(Begin());
    const qint32 id = CutRestore(msgInboxId, QStringLiteral("Half"), AgentRequest::AddMessageRecipient, false);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(QFile::exists(ListFile(cache.path())));
    const QString folder = Arrive();
    ASSERT_FALSE(folder.isEmpty());
    const QSet<quint32> before = IdsOnPhone();

    T7650Messages later;
    ASSERT_NO_FATAL_FAILURE(CleanUpAfterRestart(later, folder));
    EXPECT_EQ(IdsOnPhone(), before);
    EXPECT_EQ(RequestsOf(AgentRequest::MoveMessageEntry).size(), 0);
    // The archive's list was dropped as the folder was installed; a copy's
    // is told.
    EXPECT_EQ(later.TakeUnsettledNotice(),
              GetParam() == TArrival::Archive
                  ? QString()
                  : Told(1, Named(QStringLiteral("Inbox"), DecodeDateTime(39000.5), kNumber, QStringLiteral("Half"))));
    EXPECT_FALSE(QFile::exists(ListFile(folder)));
    later.SetTransport(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, MessagesCleanUpElsewhere,
                         testing::Values(TArrival::Archive, TArrival::CopiedByHand),
                         [](const testing::TestParamInfo<TArrival> &info) {
                             return info.param == TArrival::Archive ? "Archive" : "CopiedByHand";
                         });

// The list remembers a half a cut restore left; the store is renumbered
// since, and the id names the user's own message of the half's texts from
// the same friend: received another day (whether or not the restore's date
// step went out), or since the restore began but in a sending state no half
// has. The user's message stays on the phone, and the user is told of it by
// name.
TEST_F(MessagesCleanUp, AUsersMessageOfTheHalfsTextsIsKeptAndTold)
{
    const QString text = QStringLiteral("OK");
    const QDateTime anotherDay(QDate(2006, 11, 3), QTime(9, 15, 0));
    struct Row
    {
        const char *name;
        TAgentRequest cutAt;
        // When the user's message came; invalid: a minute after the restore.
        QDateTime received;
        quint16 sendingState;
    };
    const Row rows[] = {
        {"another day, cut before the date", AgentRequest::SetMessageSender, anotherDay, 0},
        {"another day, cut after the date", AgentRequest::SetMessageEntryDate, anotherDay, 0},
        {"since the restore, in another state", AgentRequest::SetMessageSender, QDateTime(), 5},
    };
    ASSERT_NO_FATAL_FAILURE(Begin());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const qint32 id = CutRestore(msgInboxId, text, row.cutAt, true);
        ASSERT_NE(id, 0);
        ASSERT_EQ(messages.UnfinishedEntries().size(), 1);
        SimMessageEntry user = UserSms(quint32(id), quint32(msgInboxId), text);
        user.date = row.received.isValid()
                        ? row.received
                        : QDateTime::currentDateTime().addSecs(60).addMSecs(-QTime::currentTime().msec());
        user.sendingState = row.sendingState;
        sim->WithPhone([&](PhoneDescription &p) {
            p.messages.entries.removeIf([id](const SimMessageEntry &e) { return e.id == quint32(id); });
            p.messages.Reindex();
            p.messages.Add(user);
            p.messages.Reindex();
        });
        const QSet<quint32> before = IdsOnPhone();

        T7650Messages later;
        ASSERT_NO_FATAL_FAILURE(CleanUpAfterRestart(later, cache.path()));
        EXPECT_EQ(IdsOnPhone(), before);
        const std::optional<SimMessageEntry> kept = OnPhone(id);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->body, text);
        EXPECT_EQ(kept->date, user.date);
        const QString notice = later.TakeUnsettledNotice();
        EXPECT_TRUE(notice.startsWith(Told(1, QStringLiteral("\"Inbox\" folder: ")))) << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(QStringLiteral(", ") + kNumber + QStringLiteral(": ") + text))
            << notice.toStdString();
        EXPECT_TRUE(later.UnfinishedEntries().isEmpty());
        EXPECT_FALSE(QFile::exists(ListFile(cache.path())));
        later.SetTransport(nullptr);
        // The next row's restore runs on this link, its list anew.
        messages.SetTransport(link.get());
        messages.LoadUnfinishedEntries();
    }
}

// A clean-up whose notice nobody takes (the messages window was not opened
// in that session) keeps the lines: the program started again tells them,
// by name, after the next connection, and forgets them once told.
TEST_F(MessagesCleanUp, ANoticeNotShownIsToldAfterTheNextConnection)
{
    ASSERT_NO_FATAL_FAILURE(Begin());
    QDir().mkpath(cache.path() + QStringLiteral("/Messages"));
    QFile list(ListFile(cache.path()));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::number(0x100100) + '\t' + QByteArray::number(msgInboxId) + "\r\n");
    list.close();
    const QSet<quint32> before = IdsOnPhone();

    T7650Messages first;
    ASSERT_NO_FATAL_FAILURE(CleanUpAfterRestart(first, cache.path()));
    first.SetTransport(nullptr);
    EXPECT_TRUE(QFile::exists(ListFile(cache.path())));

    T7650Messages later;
    ASSERT_NO_FATAL_FAILURE(CleanUpAfterRestart(later, cache.path()));
    EXPECT_EQ(later.TakeUnsettledNotice(),
              Told(1, QStringLiteral("\"Inbox\" folder: the message numbered %1").arg(0x100100)));
    EXPECT_EQ(later.TakeUnsettledNotice(), QString());
    EXPECT_FALSE(QFile::exists(ListFile(cache.path())));
    EXPECT_EQ(IdsOnPhone(), before);
    later.SetTransport(nullptr);
}

namespace {

struct PhoneClockCase
{
    const char *name;
    // The phone's clock against the computer's.
    qint64 offsetSeconds;
};

const PhoneClockCase kPhoneClockCases[] = {
    {"ASecondBehind", -1},
    {"AnotherZoneBehind", -3 * 3600},
    {"AnHourAhead", 3600},
};

class MessagesCleanUpClock : public MessagesCleanUp, public ::testing::WithParamInterface<PhoneClockCase>
{
};

} // namespace

// A restore cut after the body: the half is told by the id the create
// answered and what was written under it, whatever the phone's clock says,
// and leaves the phone at the connection after a restart.
TEST_P(MessagesCleanUpClock, AHalfIsKnownByItsIdWhateverThePhonesClock)
{
    PhoneDescription phone = MessagesPhone();
    phone.identity.clockOffsetSeconds = GetParam().offsetSeconds;
    Begin(OlderModel, phone);
    const QString text = QStringLiteral("Back at six");
    const qint32 id = CutRestore(msgInboxId, text, AgentRequest::SetMessageSender, false);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(OnPhone(id).has_value());
    ASSERT_EQ(OnPhone(id)->body, text);

    T7650Messages later;
    ASSERT_NO_FATAL_FAILURE(CleanUpAfterRestart(later, cache.path()));
    EXPECT_FALSE(OnPhone(id).has_value());
    EXPECT_TRUE(later.UnfinishedEntries().isEmpty());
    EXPECT_TRUE(later.TakeUnsettledNotice().isEmpty());
    later.SetTransport(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesCleanUpClock, ::testing::ValuesIn(kPhoneClockCases),
                         [](const ::testing::TestParamInfo<PhoneClockCase> &info) {
                             return std::string(info.param.name);
                         });
