// Messages that a read could not bring whole, against the simulated agent
// with the phone's store read back after the user's next change: a refused
// or lost reply keeps the cached copy where it was (never as a message only
// on the computer), the read says it was not whole, and nothing on the phone
// changes but what the user changed; a UIQ 3 phone's shapes that no command
// reads more of are no fault. The sweep puts every request of a re-read to
// each fault in turn.

#include "MessagesReadRig.h"

#include "link/transport/BasicReader.h"
#include "services/messages/model/SymbianMsgTypes.h"

#include <QBuffer>
#include <QMap>

#include <cstdio>

namespace {

using namespace AgentRequest;

// The agent's refusal of a group 6 read: KErrNotReady.
const QByteArray kRefused = QByteArray::fromHex("ffee");

// The described phone without its BIO message, its Sent and Drafts
// messages: a short message, an e-mail with copies and subject, a multimedia
// message with its attachment in the Inbox, and a user folder with one short
// message, so that a sweep over every request of a read stays short.
PhoneDescription SmallPhone()
{
    PhoneDescription phone = MessagesPhone();
    phone.messages.entries.removeIf([](const SimMessageEntry &e) {
        return e.id == 0x100102 || e.id == 0x100120 || e.id == 0x100130;
    });
    phone.messages.Reindex();
    return phone;
}

// What the phone's store holds of each entry, one line an entry.
QMap<quint32, QString> StoreOf(const PhoneDescription &phone)
{
    QMap<quint32, QString> store;
    for (const SimMessageEntry &e : phone.messages.entries) {
        QStringList fields{QString::number(e.parent), QString::number(e.unread), QString::number(e.priority),
                           e.date.toString(Qt::ISODate), e.description, e.details, e.body,
                           QString::fromLatin1(e.bodyBytes.toHex()), e.to.join(u','), e.cc.join(u','),
                           e.bcc.join(u','), e.from, e.subject, QString::number(e.sendingState)};
        for (const bool flag : e.flags)
            fields.append(QString::number(flag));
        store.insert(e.id, fields.join(u'|'));
    }
    return store;
}

// The entry lines of the cache file by entry id (field 8).
QMap<qint32, QByteArray> CachedLines(const T7650Messages &messages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(messages.SaveToDevice(buffer));
    QMap<qint32, QByteArray> lines;
    for (const QByteArray &line : buffer.data().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.insert(line.split('\t').value(7).toInt(), line);
    }
    return lines;
}

class MessagesReadInPart : public MessagesRig
{
protected:
    void Restart(PhoneDescription phone, int model = OlderModel)
    {
        TearDown();
        sim.reset();
        link.reset();
        messages.Clear();
        ASSERT_NO_FATAL_FAILURE(Begin(model, std::move(phone)));
    }

    // The phone back on a new link after a hang-up; the service keeps what
    // it holds.
    void Reconnect()
    {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        messages.SetTransport(link.get());
        SettleSession();
    }

    // Reads every folder; whether the read told itself whole.
    bool ReadWhole(const TFilePartProgress &progress = [](const QString &, int, int, int, bool &) {})
    {
        bool told = false;
        messages.OnReadWhole = [&told] { told = true; };
        const bool read = messages.ReadAll(progress);
        messages.OnReadWhole = nullptr;
        return read && told;
    }
};

TEST_F(MessagesReadInPart, ARefusedOrLostContentReplyKeepsTheCachedMessageOnThePhoneAndTheReadIsNotWhole)
{
    struct Case
    {
        const char *what;
        TAgentRequest request;
        qint32 message;
        bool lost;  // the reply lost on the line, else refused
    };
    const Case cases[] = {
        {"a refused body", ReadMessageBody, 0x100100, false},
        {"a refused sender", ReadMessageSender, 0x100101, false},
        {"a refused To list", ReadMessageToList, 0x100100, false},
        {"a refused Cc list", ReadMessageCcList, 0x100101, false},
        {"a refused subject", ReadMessageSubject, 0x100101, false},
        {"a refused sending state", ReadMessageSendingState, 0x100111, false},
        {"a lost body", ReadMessageBody, 0x100101, true},
        {"a lost To list", ReadMessageToList, 0x100111, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Restart(SmallPhone()));
        // Far beyond a reply's way on a busy machine; a lost one costs this.
        messages.Timeout = 2000;
        ASSERT_TRUE(ReadWhole());
        const QMap<qint32, QByteArray> whole = CachedLines(messages);
        // The message's place among the requests of its kind, as the whole
        // read asked them.
        const int occurrence = int(IdsAskedBy(c.request).indexOf(quint32(c.message))) + 1;
        ASSERT_GT(occurrence, 0);

        sim->ClearRequests();
        if (c.lost)
            sim->LoseReplyAt(c.request, occurrence);
        else
            sim->RefuseRequest(c.request, kRefused, occurrence);
        EXPECT_FALSE(ReadWhole());
        EXPECT_EQ(messages.EntriesNotReadWhole, 1);
        EXPECT_EQ(IdsAskedBy(c.request).value(occurrence - 1), quint32(c.message));
        const TMessageData *kept = messages.FindEntry(c.message);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->State, 0) << "a message on the phone shown as the computer's own";
        EXPECT_EQ(CachedLines(messages), whole);
    }
}

// A UIQ 3 phone whose store keeps an older phone's shapes: a multimedia
// message whose part is an entry of its own, listed under its full entry id,
// and an entry that only the newer commands reach and that they have not got
// either. Both readings are whole: the first is read as the entry it is, the
// second is one the phone cannot give and is passed over.
TEST_F(MessagesReadInPart, AUIQ3PhoneWithAnOlderStoresShapesReadsWhole)
{
    ASSERT_NO_FATAL_FAILURE(Restart(MessagesPhone(), UIQ3Model));
    EXPECT_TRUE(ReadWhole());
    EXPECT_EQ(messages.EntriesNotReadWhole, 0);

    const TMessageData *mms = messages.FindEntry(0x100103);
    ASSERT_NE(mms, nullptr);
    EXPECT_EQ(mms->Children.Values(), QList<qint32>{0x100104});
    const TMessageData *part = messages.FindEntry(0x100104);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->ParentId, 0x100103);
    EXPECT_EQ(part->State, 0);
    EXPECT_EQ(part->Message.Details, QStringLiteral("photo.jpg"));
    EXPECT_FALSE(IdsAskedBy(ReadMessageEntryHeader).contains(0u));
    // The phone's own multimedia shape still reads its parts by part id.
    for (const qint32 number : {1, 2}) {
        const TMessageData *newer = messages.FindEntry(MakePartId(0x100120, number));
        ASSERT_NE(newer, nullptr) << number;
        EXPECT_EQ(newer->ParentId, 0x100120);
        EXPECT_EQ(newer->State, 0);
    }
    EXPECT_EQ(messages.FindEntry(0x100130), nullptr);

    // The new listing over a cache that knows nothing is whole too.
    ASSERT_NO_FATAL_FAILURE(Restart(MessagesPhone(), UIQ3Model));
    QList<qint32> folders;
    ASSERT_TRUE(messages.ReadFolderTree(folders));
    int notReadWhole = messages.EntriesNotReadWhole;
    for (const qint32 folder : std::as_const(folders)) {
        bool cancelled = false;
        EXPECT_TRUE(messages.ReadFolderNew(folder, [](const QString &, int, int, int, bool &) {}, cancelled));
        notReadWhole += messages.EntriesNotReadWhole;
    }
    EXPECT_EQ(notReadWhole, 0);
    ASSERT_NE(messages.FindEntry(0x100104), nullptr);
    EXPECT_EQ(messages.FindEntry(0x100104)->ParentId, 0x100103);
}

// On the same phone a reply refused or lost still makes the read not whole,
// for the entry read in the older way, for a message's parts listed and read
// by the newer commands, for the part listing of an attachment entry or an
// e-mail, for the summary that decides whether a service listed under the
// root is scanned, and for the newer commands asked about the entry that
// answered 254.
TEST_F(MessagesReadInPart, OnAUIQ3PhoneARefusedOrLostReplyStillMakesTheReadNotWhole)
{
    struct Case
    {
        const char *what;
        TAgentRequest request;
        quint32 asked;  // the first id of the request's payload
        bool lost;      // the reply lost on the line, else refused
    };
    const Case cases[] = {
        {"the header of a part listed under its entry id refused", ReadMessageEntryHeader, 0x100104, false},
        {"the header of a part listed under its entry id lost", ReadMessageEntryHeader, 0x100104, true},
        {"a multimedia message's part listing refused", ListMessageChildren, 0x100120, false},
        {"a multimedia message's part listing lost", ListMessageChildren, 0x100120, true},
        {"a multimedia part's information refused", ReadMessageChildInfo, 0x100120, false},
        {"a multimedia part's information lost", ReadMessageChildInfo, 0x100120, true},
        {"the newer commands about an entry that answered 254 refused", ReadMessageChildInfo, 0x1001, false},
        {"the newer commands about an entry that answered 254 lost", ReadMessageChildInfo, 0x1001, true},
        {"the header of the entry that answers 254 refused otherwise", ReadMessageEntryHeader, 0x100130, false},
        {"an attachment entry's part listing refused", ListMessageChildren, 0x100104, false},
        {"an attachment entry's part listing lost", ListMessageChildren, 0x100104, true},
        {"an e-mail's part listing refused", ListMessageChildren, 0x100101, false},
        {"an e-mail's part listing lost", ListMessageChildren, 0x100101, true},
        {"the summary of a service listed under the root refused", ReadMessageEntryHeader, 0x100001, false},
        {"the summary of a service listed under the root lost", ReadMessageEntryHeader, 0x100001, true},
    };
    // The phone's SMS service listed under the root: only its summary tells
    // a UIQ phone that it is one of its own, not scanned.
    PhoneDescription phone = MessagesPhone();
    SimMessageEntry service;
    service.id = 0x100001;
    service.parent = msgRootId;
    service.entryType = 0x10000F68;
    service.mtm = 0x1000102C;
    service.details = QStringLiteral("SMS");
    phone.messages.Add(service);
    phone.messages.Reindex();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Restart(phone, UIQ3Model));
        // Far beyond a reply's way on a busy machine; a lost one costs this.
        messages.Timeout = 2000;
        ASSERT_TRUE(ReadWhole());
        const QMap<qint32, QByteArray> whole = CachedLines(messages);
        // The last such request of the read is the one the entry's read
        // relies on (an earlier one may belong to the count).
        const int occurrence = int(IdsAskedBy(c.request).lastIndexOf(c.asked)) + 1;
        ASSERT_GT(occurrence, 0);

        sim->ClearRequests();
        if (c.lost)
            sim->LoseReplyAt(c.request, occurrence);
        else
            sim->RefuseRequest(c.request, kRefused, occurrence);
        EXPECT_FALSE(ReadWhole());
        EXPECT_EQ(messages.EntriesNotReadWhole, 1);
        EXPECT_EQ(IdsAskedBy(c.request).value(occurrence - 1), c.asked);
        // Every cached copy stays, on the phone.
        EXPECT_EQ(CachedLines(messages), whole);
    }
}

// The sweep: each request of a re-read in turn refused, its reply lost, the
// line cut after it, or the read cancelled there. A lost reply costs a
// time-out each, so the sweep runs in parts, each a suite of its own that a
// parallel test run starts beside the others: a fault's part takes every
// parts-th request from its own.
enum TReadFault { Refused, Lost, Cut, Cancel };
const char *const kFaultNames[] = {"refused", "lost", "cut", "cancel"};

struct TSweepPart
{
    TReadFault fault;
    int part;
    int parts;
};

void PrintTo(const TSweepPart &p, std::ostream *out)
{
    *out << kFaultNames[p.fault] << ' ' << p.part << '/' << p.parts;
}

class MessagesReadSweep : public MessagesReadInPart, public testing::WithParamInterface<TSweepPart>
{
};

TEST_P(MessagesReadSweep, EveryRequestOfAReReadRefusedLostCutOrCancelledLeavesThePhoneAndTheCacheTrue)
{
    const TReadFault fault = GetParam().fault;
    // Changed on the phone between the reads: the e-mail read on the phone.
    const auto changeOnPhone = [](PhoneDescription &phone) {
        phone.messages.Find(0x100101)->unread = !phone.messages.Find(0x100101)->unread;
    };
    const auto changedOnPhone = [&changeOnPhone] {
        PhoneDescription phone = SmallPhone();
        changeOnPhone(phone);
        return phone;
    };
    // The user's change after the read: the short message marked read.
    constexpr qint32 kEdited = 0x100100;

    // The cached lines of a whole read before and after the phone's change,
    // and the requests of a whole re-read.
    ASSERT_NO_FATAL_FAILURE(Restart(changedOnPhone()));
    ASSERT_TRUE(ReadWhole());
    const QMap<qint32, QByteArray> fresh = CachedLines(messages);
    ASSERT_NO_FATAL_FAILURE(Restart(SmallPhone()));
    ASSERT_TRUE(ReadWhole());
    const QMap<qint32, QByteArray> old = CachedLines(messages);
    sim->WithPhone(changeOnPhone);
    sim->ClearRequests();
    ASSERT_TRUE(ReadWhole());
    ASSERT_EQ(CachedLines(messages), fresh);
    const QList<TAgentRequest> order = RequestKeys();

    std::printf("messages read sweep, %s: request index -> request; the read (W whole, P in part, "
                "F failed), the entries kept as before, and the problems found\n",
                kFaultNames[fault]);
    int failures = 0;
    int rows = 0;
    for (int n = GetParam().part; n < order.size(); n += GetParam().parts) {
        const TAgentRequest at = order.at(n);
        const int occurrence = int(order.mid(0, n + 1).count(at));
        QString line = QStringLiteral("  %1 -> %2/%3").arg(n, 3).arg(at.Group).arg(at.Command);
        SCOPED_TRACE(QStringLiteral("request %1 %2").arg(n).arg(QLatin1String(kFaultNames[fault])).toStdString());
        ASSERT_NO_FATAL_FAILURE(Restart(SmallPhone()));
        // A lost reply costs a time-out: ten times a reply's way on a
        // busy machine, and any reply later than that is only one more
        // lost reply, which the checks below hold for as well.
        messages.Timeout = 1000;
        ASSERT_TRUE(ReadWhole());
        ASSERT_EQ(CachedLines(messages), old);
        sim->WithPhone(changeOnPhone);
        const QMap<quint32, QString> before = StoreOf(sim->Phone());
        sim->ClearRequests();

        TFilePartProgress progress = [](const QString &, int, int, int, bool &) {};
        switch (fault) {
        case Refused: sim->RefuseRequest(at, kRefused, occurrence); break;
        case Lost: sim->LoseReplyAt(at, occurrence); break;
        case Cut: sim->HangUpAfter(n); break;
        case Cancel:
            progress = [this, n](const QString &, int, int, int, bool &cancel) {
                cancel = sim->RequestCount() > n;
            };
            break;
        }
        const bool whole = ReadWhole(progress);
        if (fault == Cut) {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }

        QStringList problems;
        // (b) every cached entry is its copy of before or the new whole
        // one, on the phone; (c) a read told whole brought every one.
        const QMap<qint32, QByteArray> after = CachedLines(messages);
        int kept = 0;
        if (after.keys() != old.keys())
            problems << QStringLiteral("entries added or lost");
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const bool isOld = it.value() == old.value(it.key());
            const bool isNew = it.value() == fresh.value(it.key());
            if (!isOld && !isNew)
                problems << QStringLiteral("%1 neither copy").arg(it.key(), 0, 16);
            else if (whole && !isNew)
                problems << QStringLiteral("%1 old in a whole read").arg(it.key(), 0, 16);
            kept += isOld && !isNew ? 1 : 0;
        }
        if (whole && messages.EntriesNotReadWhole != 0)
            problems << QStringLiteral("whole with entries not read");

        // (a) the user's change, and only it, reaches the phone.
        TMessageData *edited = messages.FindEntry(kEdited);
        if (!edited || messages.SetEntryFlags(kEdited, false, true) != msgStatusOk) {
            problems << QStringLiteral("the change did not go");
        } else {
            edited->Message.UnreadFlag = false;
            QMap<quint32, QString> expected = before;
            QString &changed = expected[quint32(kEdited)];
            QStringList fields = changed.split(u'|');
            fields[1] = QStringLiteral("0");
            changed = fields.join(u'|');
            if (StoreOf(sim->Phone()) != expected)
                problems << QStringLiteral("the phone changed beyond the edit");
        }

        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
        ++rows;
        failures += problems.isEmpty() ? 0 : 1;
        const char *result = whole ? "W" : messages.EntriesNotReadWhole > 0 ? "P" : "F";
        line += QStringLiteral("  %1 %2 %3%4")
                    .arg(QLatin1String(kFaultNames[fault]))
                    .arg(QLatin1String(result))
                    .arg(kept)
                    .arg(problems.isEmpty() ? QString() : QStringLiteral(" [") + problems.join(u';') + u']');
        std::printf("%s\n", qPrintable(line));
    }
    std::printf("messages read sweep, %s: %d of %lld requests, %d failed\n", kFaultNames[fault], rows,
                qlonglong(order.size()), failures);
}

INSTANTIATE_TEST_SUITE_P(Refused, MessagesReadSweep, testing::Values(TSweepPart{Refused, 0, 1}));
INSTANTIATE_TEST_SUITE_P(Cut, MessagesReadSweep, testing::Values(TSweepPart{Cut, 0, 1}));
INSTANTIATE_TEST_SUITE_P(Cancel, MessagesReadSweep, testing::Values(TSweepPart{Cancel, 0, 1}));
INSTANTIATE_TEST_SUITE_P(LostPart0, MessagesReadSweep, testing::Values(TSweepPart{Lost, 0, 4}));
INSTANTIATE_TEST_SUITE_P(LostPart1, MessagesReadSweep, testing::Values(TSweepPart{Lost, 1, 4}));
INSTANTIATE_TEST_SUITE_P(LostPart2, MessagesReadSweep, testing::Values(TSweepPart{Lost, 2, 4}));
INSTANTIATE_TEST_SUITE_P(LostPart3, MessagesReadSweep, testing::Values(TSweepPart{Lost, 3, 4}));

} // namespace
