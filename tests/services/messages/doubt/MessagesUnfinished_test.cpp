// Messages a cut link left half-made on the simulated phone: remembered in
// the cache folder, so that a restart keeps them, and taken back at the next
// connection, but only while the phone still holds them where they were
// made.

#include "MessagesReadRig.h"

#include "link/core/DateTimeValue.h"
#include "link/transport/AgentRequests.h"

#include <QFile>

#include <optional>

namespace {

const QString UnfinishedNumber1 = QStringLiteral("+358401111111");
const QString UnfinishedNumber2 = QStringLiteral("+358402222222");
constexpr quint32 kUnfinishedSmsType = 0x10000F6A;
constexpr quint32 kUnfinishedSmsMtm = 0x1000102C;
// When the phone made the entries the tests place on it.
const QDateTime kPlacedAt(QDate(2010, 1, 4), QTime(12, 0, 0));

class MessagesUnfinished : public MessagesRig
{
protected:
    std::optional<quint32> ParentOnPhone(qint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) -> std::optional<quint32> {
            if (const SimMessageEntry *entry = p.messages.Find(quint32(id)))
                return entry->parent;
            return std::nullopt;
        });
    }

    void PlaceOnPhone(qint32 id, qint32 folder)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry entry;
            entry.id = quint32(id);
            entry.parent = quint32(folder);
            entry.entryType = kUnfinishedSmsType;
            entry.mtm = kUnfinishedSmsMtm;
            entry.body = QStringLiteral("half");
            entry.to = {UnfinishedNumber1};
            entry.date = kPlacedAt;
            p.messages.Add(entry);
            p.messages.Reindex();
        });
    }

    // What a cut composite wrote of an entry PlaceOnPhone makes: its body,
    // then its first recipient of two.
    static T7650Messages::TUnfinishedEntry WrittenOfPlaced()
    {
        T7650Messages::TUnfinishedEntry record;
        record.Recorded = true;
        record.Reached = T7650Messages::TWriteStep::Recipients;
        record.Last = T7650Messages::TWriteStep::Send;
        record.Body = QStringLiteral("half");
        record.Numbers = {UnfinishedNumber1, UnfinishedNumber2};
        // The composite began a minute before the phone made the entry.
        record.Started = EncodeDateTime(kPlacedAt.addSecs(-60));
        return record;
    }

    QString KeptFile() const { return messages.MessagesDir() + QStringLiteral("Unfinished.dat"); }

    // What a program started afresh on the same cache folder remembers.
    QList<qint32> RememberedAfterRestart() const
    {
        T7650Messages later;
        later.DataDir = cache.path();
        later.LoadUnfinishedEntries();
        QList<qint32> ids;
        for (const T7650Messages::TUnfinishedEntry &entry : later.UnfinishedEntries())
            ids.append(entry.Id);
        return ids;
    }
};

} // namespace

TEST_F(MessagesUnfinished, AMessageCutAfterItsFirstRecipientLeavesThePhoneAtTheNextConnection)
{
    Begin();
    sim->HangUpAt(AgentRequest::AddMessageRecipient, 2);
    int error = 0;
    qint32 id = 0;
    qint32 size = 0;
    EXPECT_FALSE(messages.CreateShortMessage(msgOutboxId, true, false, false, false,
                                             {UnfinishedNumber1, UnfinishedNumber2}, {}, QStringLiteral("Hi both"),
                                             QString(), QString(), QString(), QStringLiteral("Hi"), error, id, size));
    ASSERT_EQ(error, 4);
    ASSERT_NE(id, 0);
    ASSERT_FALSE(messages.IsConnected());
    // What the cut left: a message that would reach one of the two.
    ASSERT_EQ(ParentOnPhone(id), std::optional<quint32>(msgOutboxId));
    EXPECT_EQ(sim->WithPhone([id](PhoneDescription &p) { return p.messages.Find(quint32(id))->to; }),
              QStringList{UnfinishedNumber1});

    // The editor gives it up; the link is gone, so it is remembered with
    // what was written of it.
    messages.TakeBackHalfMadeEntry(id, msgOutboxId);
    EXPECT_TRUE(QFile::exists(KeptFile()));
    ASSERT_EQ(RememberedAfterRestart(), QList<qint32>{id});

    // The program starts again and the phone comes back.
    T7650Messages later;
    later.DataDir = cache.path();
    later.LoadUnfinishedEntries();
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    later.SetTransport(link.get());
    SettleSession();
    later.TakeBackUnfinishedEntries();
    EXPECT_FALSE(ParentOnPhone(id).has_value());
    EXPECT_TRUE(later.UnfinishedEntries().isEmpty());
    EXPECT_FALSE(QFile::exists(KeptFile()));
    EXPECT_FALSE(link->Busy);
    later.SetTransport(nullptr);
}

TEST_F(MessagesUnfinished, OnlyAnEntryStillWhereItWasMadeIsTakenBack)
{
    Begin();
    struct Row
    {
        const char *name;
        qint32 id;
        // Where the phone holds it now; none: gone.
        std::optional<qint32> folder;
        // The phone refuses to remove it.
        bool refused;
        std::optional<quint32> afterwards;
        bool remembered;
    };
    const Row rows[] = {
        {"still in the Outbox", 0x310001, msgOutboxId, false, std::nullopt, false},
        // Sent from the phone since: a delete would move it back.
        {"sent since", 0x310002, msgSentId, false, quint32(msgSentId), false},
        {"gone", 0x310003, std::nullopt, false, std::nullopt, false},
        {"refused", 0x310004, msgOutboxId, true, quint32(msgOutboxId), true},
    };
    for (const Row &row : rows) {
        if (row.folder)
            PlaceOnPhone(row.id, *row.folder);
        messages.RememberUnfinishedEntry(row.id, msgOutboxId, WrittenOfPlaced());
    }
    // A read in between listed the first one.
    std::unique_ptr<TMessageData> listed;
    ASSERT_EQ(messages.ReadEntry(rows[0].id, listed), msgStatusOk);
    messages.AddOrUpdateEntry(std::move(listed), false);
    ASSERT_NE(messages.FindEntry(rows[0].id), nullptr);

    sim->RefuseRequest(AgentRequest::MoveMessageEntry, QByteArray::fromHex("0000"), 2);
    messages.TakeBackUnfinishedEntries();

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParentOnPhone(row.id), row.afterwards);
    }
    EXPECT_EQ(messages.FindEntry(rows[0].id), nullptr);
    ASSERT_EQ(messages.UnfinishedEntries().size(), 1);
    EXPECT_EQ(messages.UnfinishedEntries().first().Id, rows[3].id);
    EXPECT_EQ(RememberedAfterRestart(), QList<qint32>{rows[3].id});
    // Only the entries still in the Outbox were asked to go.
    EXPECT_EQ(IdsAskedBy(AgentRequest::MoveMessageEntry), (QList<quint32>{quint32(rows[0].id), quint32(rows[3].id)}));
}

TEST_F(MessagesUnfinished, NothingIsTakenBackOverABusyLink)
{
    Begin();
    PlaceOnPhone(0x310010, msgOutboxId);
    messages.RememberUnfinishedEntry(0x310010, msgOutboxId, WrittenOfPlaced());
    link->Busy = true;
    messages.TakeBackUnfinishedEntries();
    link->Busy = false;
    EXPECT_TRUE(sim->Requests().isEmpty());
    EXPECT_EQ(ParentOnPhone(0x310010), std::optional<quint32>(msgOutboxId));
    EXPECT_EQ(messages.UnfinishedEntries().size(), 1);
}

// A restore cut off twice: once after it made a folder, once as its create
// went out, the answer lost with the line. After a restart the folder is
// still remembered for the next restore to fill, and the message the create
// made under an id never heard leaves the phone; a message of the same
// texts that has its body is not taken for it.
TEST_F(MessagesUnfinished, ARestartKeepsUnfilledFoldersAndTakesBackCreatesCutBeforeTheirAnswer)
{
    Begin();
    constexpr qint32 folderId = 0x100110;
    messages.RememberUnfinishedFolder(folderId, msgMyFoldersId);
    sim->DropReplyAt(AgentRequest::CreateMessageEntry);
    int error = 0;
    qint32 id = 0;
    qint32 size = 0;
    EXPECT_FALSE(messages.RestoreShortMessage(msgInboxId, false, true, false, true, 39000.5, 0, {}, {}, QString(),
                                              QString(), QStringLiteral("Cut reply"), UnfinishedNumber2,
                                              QStringLiteral("Cut reply"), UnfinishedNumber2, error, id, size));
    EXPECT_EQ(error, 1);
    EXPECT_EQ(id, 0);
    ASSERT_FALSE(messages.IsConnected());
    const auto cutOnPhone = [&] {
        return sim->WithPhone([](PhoneDescription &p) {
            QStringList bodies;
            for (const SimMessageEntry &e : p.messages.entries) {
                if (e.description == QStringLiteral("Cut reply"))
                    bodies << e.body;
            }
            bodies.sort();
            return bodies;
        });
    };
    ASSERT_EQ(cutOnPhone(), QStringList{QString()});
    sim->WithPhone([](PhoneDescription &p) {
        SimMessageEntry whole;
        whole.id = 0x100190;
        whole.parent = quint32(msgInboxId);
        whole.entryType = kUnfinishedSmsType;
        whole.mtm = kUnfinishedSmsMtm;
        whole.description = QStringLiteral("Cut reply");
        whole.details = UnfinishedNumber2;
        whole.body = QStringLiteral("Cut reply");
        p.messages.Add(whole);
        p.messages.Reindex();
    });

    T7650Messages later;
    later.DataDir = cache.path();
    later.LoadUnfinishedEntries();
    ASSERT_EQ(later.UnfinishedEntries().size(), 2);
    const T7650Messages::TUnfinishedEntry unanswered = later.UnfinishedEntries().at(1);
    EXPECT_EQ(unanswered.Kind, T7650Messages::TUnfinishedKind::Unanswered);
    EXPECT_EQ(unanswered.FolderId, msgInboxId);
    EXPECT_EQ(unanswered.Description, QStringLiteral("Cut reply"));
    EXPECT_EQ(unanswered.Details, UnfinishedNumber2);
    ASSERT_NO_FATAL_FAILURE(ReopenSession());
    later.SetTransport(link.get());
    SettleSession();
    later.TakeBackUnfinishedEntries();
    EXPECT_EQ(cutOnPhone(), QStringList{QStringLiteral("Cut reply")});
    ASSERT_EQ(later.UnfinishedEntries().size(), 1);
    EXPECT_TRUE(later.IsUnfinishedFolder(folderId));
    EXPECT_EQ(ParentOnPhone(folderId), std::optional<quint32>(msgMyFoldersId));
    EXPECT_FALSE(link->Busy);

    later.ForgetUnfinishedFolder(folderId);
    EXPECT_TRUE(later.UnfinishedEntries().isEmpty());
    EXPECT_FALSE(QFile::exists(KeptFile()));
    later.SetTransport(nullptr);
}
