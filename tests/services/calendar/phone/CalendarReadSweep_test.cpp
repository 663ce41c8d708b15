// Every request of a calendar read, refused, its reply lost, the line cut
// there, or the read cancelled there, against the simulated agent; each
// followed by one edit of the user's and a write of the changed entries,
// with the phone's store read back: the phone keeps everything but that
// edit, every entry on the computer is its old copy or the phone's whole
// one, and a read told whole is whole. Both command sets and the to-do
// list, each on a small phone with a repeat rule and its exceptions.

#include "CalendarServiceRig.h"
#include "CalendarTestSupport.h"

#include "link/transport/BasicReader.h"
#include "support/BytesByHand.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace CalendarReadSweep {

using namespace CalendarServiceTest;

const char *const kOlderPhone = R"({"entries": [
  {"id": 21, "type": 1, "text": "Review", "location": "Room 4",
   "start": "2007-05-10T10:00:00", "end": "2007-05-10T11:00:00"},
  {"id": 22, "type": 1, "text": "Team call", "start": "2007-05-07T09:00:00", "end": "2007-05-07T09:30:00",
   "repeat": {"recurrence": 2, "start": "2007-05-07T09:00:00", "end": "2007-12-31T00:00:00",
              "exceptions": ["2007-05-14", "2007-05-21"], "days": [{"day": 1}]}},
  {"id": 23, "type": 3, "text": "Holiday", "start": "2007-06-01T00:00:00", "end": "2007-06-03T00:00:00"},
  {"id": 24, "type": 2, "text": "Buy milk", "priority": 1, "due": "2007-06-01T00:00:00"},
  {"id": 25, "type": 2, "text": "Call back", "priority": 2, "due": "2007-06-02T00:00:00"}
]})";

const char *const kNewerPhone = R"({"entries": [
  {"uid": "u-review", "type": 1, "text": "Review", "location": "Room 4",
   "start": "2008-03-03T14:00:00", "end": "2008-03-03T15:00:00"},
  {"uid": "u-call", "type": 1, "text": "Team call", "start": "2008-03-03T09:00:00", "end": "2008-03-03T09:30:00",
   "repeat": {"recurrence": 2, "start": "2008-03-03T09:00:00", "forever": true,
              "days": [{"day": 1}], "exceptions": ["2008-03-10"]}},
  {"uid": "u-bill", "type": 2, "text": "Pay bill", "priority": 1, "due": "2008-03-10T00:00:00"},
  {"uid": "u-lunch", "type": 1, "text": "Lunch", "start": "2008-03-04T12:00:00", "end": "2008-03-04T13:00:00"}
]})";

struct TSweepSet
{
    const char *Name;
    const char *Phone;
    qint32 Model;
    TCalendarTypes Types;
    // Changed on the phone between two reads; edited by the user after
    // the second.
    const char *PhoneChanged;
    const char *UserEdited;
};

const TSweepSet kSweepSets[] = {
    {"older calendar", kOlderPhone, OlderModel, clCalendarTypes, "Review", "Holiday"},
    {"to-do list", kOlderPhone, 0, clToDoTypes, "Buy milk", "Call back"},
    {"newer calendar", kNewerPhone, NewerModel, clAllTypes, "Review", "Lunch"},
};

enum class TFault { Refused, ReplyLost, LinkCut, Cancel };
const char *FaultName(TFault fault)
{
    switch (fault) {
    case TFault::Refused: return "refused";
    case TFault::ReplyLost: return "lost";
    case TFault::LinkCut: return "cut";
    case TFault::Cancel: return "cancel";
    }
    return "";
}

const QString kEditedLocation = QStringLiteral("Beach");

QString Day(const QDateTime &value)
{
    return value.isValid() ? value.toString(Qt::ISODate) : QString();
}

// What the phone's store holds of each entry, but the time of its last
// change, which every write moves on.
QMap<QString, QString> StoreOf(const PhoneDescription &phone)
{
    QMap<QString, QString> store;
    for (const SimCalendarEntry &e : phone.calendar.entries) {
        QStringList exceptions;
        for (const QDate &date : e.exceptions)
            exceptions << date.toString(Qt::ISODate);
        QStringList days;
        for (const SimRecDay &d : e.days)
            days << QStringLiteral("%1/%2/%3/%4/%5").arg(d.day).arg(d.dayNum).arg(d.week).arg(d.month).arg(d.year);
        store.insert(QString::number(e.id) + QLatin1Char(' ') + QString::fromLatin1(e.uid),
                     QStringList{QString::number(e.type), e.text, e.location, e.notes, Day(e.start), Day(e.end),
                                 QString::number(e.hasAlarm), QString::number(e.repeating),
                                 QString::number(e.recurrence), QString::number(e.interval), Day(e.repStart),
                                 Day(e.repEnd), QString::number(e.repeatForever), exceptions.join(QLatin1Char(',')),
                                 days.join(QLatin1Char(',')), QString::number(e.priority),
                                 QString::number(e.crossedOut), QString::number(e.dated), Day(e.dueDate)}
                         .join(QLatin1Char('|')));
    }
    return store;
}

QString KeyOf(const T7650CalendarBasicEntry &e)
{
    return QString::number(e.GetID()) + QLatin1Char(' ') + QString::fromLatin1(e.GetStrUid());
}

// One entry of the computer's calendar with its marks.
QString LineOf(T7650CalendarBasicEntry &e)
{
    QStringList days;
    for (int d = 0; d < e.RecDays.GetCount(); ++d) {
        const TRecDay *day = e.RecDays.GetDay(d);
        days << QStringLiteral("%1/%2/%3/%4").arg(day->Day).arg(day->DayNum).arg(day->Week).arg(day->Month);
    }
    return QStringList{QString::number(e.GetEntryType()), e.GetText(), e.Location, e.NotesText,
                       QString::fromStdString(CalendarTest::Show(e.GetStartDate())),
                       QString::fromStdString(CalendarTest::Show(e.GetEndDate())), QString::number(e.IsRepeating),
                       QString::number(e.Recurrence), QString::number(e.Interval), e.Exceptions.GetCommaText(),
                       days.join(QLatin1Char(' ')), QStringLiteral("storage %1").arg(e.GetStorage()),
                       QStringLiteral("changed %1").arg(e.GetChanged()), QStringLiteral("deleted %1").arg(e.Deleted)}
        .join(QLatin1Char('|'));
}

QMap<QString, QString> LinesOf(TSymbianCalendar &calendar)
{
    QMap<QString, QString> lines;
    for (int i = 0; i < calendar.GetCount(); ++i)
        lines.insert(KeyOf(*calendar.GetEntry(i)), LineOf(*calendar.GetEntry(i)));
    return lines;
}

class CalendarReadSweepTest : public SimSessionRig
{
protected:
    void TearDown() override
    {
        SimSessionRig::TearDown();
        desk.reset();
    }

    void OnLinkLost() override
    {
        if (desk)
            desk->SetTransport(nullptr);
    }

    std::unique_ptr<T7650Calendar> NewCalendar(const TSweepSet &set)
    {
        auto calendar = std::make_unique<T7650Calendar>(nullptr);
        calendar->ModelNumber = set.Model;
        calendar->UpdateModelFlags();
        calendar->SetTransport(link.get());
        // A lost reply costs a time-out; normal replies come in a few
        // milliseconds.
        calendar->Timeout = 300;
        calendar->PageTimeout = 300;
        return calendar;
    }

    // A new simulator on the set's phone and a calendar that has read it
    // whole once.
    void Begin(const TSweepSet &set)
    {
        TearDown();
        sim.reset();
        link.reset();
        ASSERT_NO_FATAL_FAILURE(StartSession(CalendarPhone(set.Phone)));
        desk = NewCalendar(set);
        SettleSession();
        bool whole = false;
        desk->OnReadWhole = [&whole] { whole = true; };
        ASSERT_EQ(desk->ReadAll(0, set.Types, true), clDone);
        ASSERT_TRUE(whole);
        desk->OnReadWhole = nullptr;
    }

    void Reconnect()
    {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        desk->SetTransport(link.get());
        SettleSession();
    }

    // Someone changes an entry on the phone between two reads.
    void ChangeOnPhone(const QString &text)
    {
        sim->WithPhone([&text](PhoneDescription &p) {
            for (SimCalendarEntry &e : p.calendar.entries)
                if (e.text == text)
                    e.text += QStringLiteral("-P");
        });
    }

    T7650CalendarBasicEntry *Find(const QString &text) const
    {
        for (int i = 0; i < desk->GetCount(); ++i)
            if (desk->GetEntry(i)->GetText() == text)
                return desk->GetEntry(i);
        return nullptr;
    }

    std::unique_ptr<T7650Calendar> desk;
};

} // namespace CalendarReadSweep

namespace {

using namespace CalendarReadSweep;

TEST_F(CalendarReadSweepTest, AReadThatMeetsAFaultAtAnyRequestChangesNothingTheUserDidNotChange)
{
    int allRows = 0;
    int allFailures = 0;
    for (const TSweepSet &set : kSweepSets) {
        SCOPED_TRACE(set.Name);
        // The read swept, as it goes without a fault, and what it brings.
        ASSERT_NO_FATAL_FAILURE(Begin(set));
        ChangeOnPhone(QString::fromLatin1(set.PhoneChanged));
        sim->ClearRequests();
        ASSERT_EQ(desk->ReadAll(0, set.Types, true), clDone);
        const QList<TAgentRequest> order = RequestKeys();
        const QMap<QString, QString> wholeCopies = LinesOf(*desk);

        std::printf("calendar read sweep, %s: %d requests\n", set.Name, int(order.size()));
        std::printf("  request  fault    read   told whole  write  store  cache\n");
        int failures = 0;
        for (int n = 0; n < order.size(); ++n) {
            const TAgentRequest request = order.at(n);
            const int occurrence = int(order.mid(0, n + 1).count(request));
            for (const TFault fault : {TFault::Refused, TFault::ReplyLost, TFault::LinkCut, TFault::Cancel}) {
                SCOPED_TRACE(testing::Message() << n << " " << FaultName(fault));
                ASSERT_NO_FATAL_FAILURE(Begin(set));
                const QMap<QString, QString> oldCopies = LinesOf(*desk);
                ChangeOnPhone(QString::fromLatin1(set.PhoneChanged));
                const QMap<QString, QString> before = StoreOf(sim->Phone());

                switch (fault) {
                case TFault::Refused: sim->RefuseRequest(request, H("ffee"), occurrence); break;
                case TFault::ReplyLost: sim->LoseReplyAt(request, occurrence); break;
                case TFault::LinkCut: sim->HangUpAt(request, occurrence); break;
                case TFault::Cancel: break;
                }
                TCallbackLog log;
                log.Choice = phoneChoiceIgnore;
                TPhoneCallbacks callbacks = log.Callbacks();
                if (fault == TFault::Cancel) {
                    PhoneSim *simulator = sim.get();
                    callbacks.OnProgress = [simulator, n](IPhone *, int, int, qint32, qint32, qint32, bool &cancel) {
                        cancel = simulator->RequestCount() >= n;
                    };
                }
                bool whole = false;
                desk->OnReadWhole = [&whole] { whole = true; };
                const qint32 read = desk->ReadAll(0, set.Types, true, callbacks);
                desk->OnReadWhole = nullptr;
                EXPECT_FALSE(link->Busy);
                if (fault == TFault::LinkCut) {
                    ASSERT_NO_FATAL_FAILURE(Reconnect());
                }

                // (b) each entry is the copy it was or the phone's whole
                // one; (c) a read told whole brought every entry.
                const QMap<QString, QString> after = LinesOf(*desk);
                // Nothing lost, nothing doubled (no two entries share a
                // phone identity).
                bool cacheKept = desk->GetCount() == after.size();
                for (auto it = oldCopies.cbegin(); it != oldCopies.cend(); ++it)
                    cacheKept = cacheKept && after.contains(it.key());
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    const bool old = oldCopies.value(it.key()) == it.value();
                    const bool fresh = wholeCopies.value(it.key()) == it.value();
                    cacheKept = cacheKept && (old || fresh) && (!whole || fresh);
                }
                EXPECT_TRUE(cacheKept) << "before:\n" << oldCopies.values().join('\n').toStdString() << "\nafter:\n"
                                       << after.values().join('\n').toStdString();

                // (a) the user's one edit and a write of what changed: the
                // phone keeps all else.
                T7650CalendarBasicEntry *edited = Find(QString::fromLatin1(set.UserEdited));
                ASSERT_NE(edited, nullptr);
                edited->Location = kEditedLocation;
                edited->SetChanged(true);
                QMap<QString, QString> expected = before;
                for (auto it = expected.begin(); it != expected.end(); ++it) {
                    QStringList fields = it.value().split(QLatin1Char('|'));
                    if (fields.at(1) == QString::fromLatin1(set.UserEdited)) {
                        fields[2] = kEditedLocation;
                        *it = fields.join(QLatin1Char('|'));
                    }
                }
                const qint32 written = desk->WriteChanges(true, 0, true, set.Types);
                const QMap<QString, QString> store = StoreOf(sim->Phone());
                const bool storeKept = written == clDone && store == expected;
                EXPECT_EQ(written, clDone);
                EXPECT_TRUE(store == expected) << "phone after:\n" << store.values().join('\n').toStdString();

                ++allRows;
                const bool failed = !cacheKept || !storeKept;
                failures += failed ? 1 : 0;
                std::printf("  %2d %2d/%-3d %-7s %6d  %-10s  %5d  %-5s  %s\n", n, request.Group, request.Command,
                            FaultName(fault), read, whole ? "yes" : "no", written, storeKept ? "kept" : "CHANGED",
                            cacheKept ? "kept" : "WRONG");
            }
        }
        std::printf("  %s: %d requests swept, %d rows, %d failing\n", set.Name, int(order.size()),
                    int(order.size()) * 4, failures);
        allFailures += failures;
    }
    std::printf("calendar read sweep: %d rows, %d failing\n", allRows, allFailures);
}

} // namespace

namespace {

using namespace CalendarReadSweep;

// A complete read, an entry changed on the phone, a read again that ends
// early, one edit of the user's: the write sends that one entry alone, and
// the phone keeps its own change.
TEST_F(CalendarReadSweepTest, AReadEndedEarlyLeavesOnlyTheUsersEditToWrite)
{
    const TSweepSet &older = kSweepSets[0];
    const TSweepSet &newer = kSweepSets[2];
    for (const TSweepSet *set : {&older, &newer}) {
        const bool isNew = set == &newer;
        const TAgentRequest open = isNew ? AgentRequest::ReadEntryByUid : AgentRequest::ReadEntryCommon;
        for (const TFault fault : {TFault::Cancel, TFault::ReplyLost, TFault::LinkCut}) {
            SCOPED_TRACE(testing::Message() << set->Name << " " << FaultName(fault));
            ASSERT_NO_FATAL_FAILURE(Begin(*set));
            ChangeOnPhone(QString::fromLatin1(set->PhoneChanged));
            // The changed entry is the first; the read ends at the second.
            TCallbackLog log;
            log.CancelAt = fault == TFault::Cancel ? 2 : 0;
            if (fault == TFault::ReplyLost)
                sim->LoseReplyAt(open, 2);
            if (fault == TFault::LinkCut)
                sim->HangUpAt(open, 2);
            (void)desk->ReadAll(0, set->Types, true, log.Callbacks());
            if (fault == TFault::LinkCut) {
                ASSERT_NO_FATAL_FAILURE(Reconnect());
            }

            T7650CalendarBasicEntry *edited = Find(QString::fromLatin1(set->UserEdited));
            ASSERT_NE(edited, nullptr);
            edited->Location = kEditedLocation;
            edited->SetChanged(true);
            sim->ClearRequests();
            ASSERT_EQ(desk->WriteChanges(true, 0, true, set->Types), clDone);
            EXPECT_EQ(CountOf(isNew ? AgentRequest::SaveEntryByUid : AgentRequest::CommitEntry), 1);
            const QString changed = QString::fromLatin1(set->PhoneChanged) + QStringLiteral("-P");
            bool kept = false;
            sim->WithPhone([&](PhoneDescription &p) {
                for (const SimCalendarEntry &e : p.calendar.entries)
                    kept = kept || e.text == changed;
            });
            EXPECT_TRUE(kept) << "the phone's own change was written over";
        }
    }
}

// A repeat rule or exception list the phone refused: the entry is not kept
// with another rule (its cached copy stays, a new phone's is not taken),
// and the next write of the changed entries leaves it alone.
TEST_F(CalendarReadSweepTest, AnEntryWhoseRuleWasRefusedKeepsItsOldCopyAndIsNotWritten)
{
    struct Case
    {
        const TSweepSet *Set;
        TAgentRequest Refused;
        int Occurrence;  // Team call's
    };
    const Case cases[] = {
        {&kSweepSets[0], AgentRequest::ReadRepeatRule, 1},
        {&kSweepSets[2], AgentRequest::ReadRepeatRuleByUid, 2},
        {&kSweepSets[2], AgentRequest::ReadExceptionDates, 2},
    };
    for (const Case &c : cases) {
        for (const bool cached : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.Set->Name << " " << c.Refused.Command << (cached ? " cached" : " new"));
            ASSERT_NO_FATAL_FAILURE(Begin(*c.Set));
            if (!cached)
                desk = NewCalendar(*c.Set);
            T7650CalendarBasicEntry *call = Find(QStringLiteral("Team call"));
            const QString old = call ? LineOf(*call) : QString();
            const QMap<QString, QString> before = StoreOf(sim->Phone());
            sim->RefuseRequest(c.Refused, H("ffee"), c.Occurrence);
            bool whole = false;
            desk->OnReadWhole = [&whole] { whole = true; };
            TCallbackLog log;
            log.Choice = phoneChoiceIgnore;
            (void)desk->ReadAll(0, c.Set->Types, true, log.Callbacks());
            EXPECT_FALSE(whole);
            call = Find(QStringLiteral("Team call"));
            if (cached) {
                ASSERT_NE(call, nullptr);
                EXPECT_EQ(LineOf(*call), old);
            } else {
                EXPECT_EQ(call, nullptr);
            }
            // The other entries were read.
            EXPECT_NE(Find(QString::fromLatin1(c.Set->UserEdited)), nullptr);

            // The read gave no entry a change mark: a write of the changed
            // entries sends nothing.
            sim->ClearRequests();
            ASSERT_EQ(desk->WriteChanges(true, 0, true, c.Set->Types), clDone);
            EXPECT_EQ(CountOf(AgentRequest::SaveEntryByUid), 0);
            EXPECT_EQ(CountOf(AgentRequest::CommitEntry), 0);
            EXPECT_EQ(StoreOf(sim->Phone()), before);
        }
    }
}

// "Ignore" on an entry whose opening the phone refused passes over that
// entry alone: nothing more is asked of it, and every other entry is read.
TEST_F(CalendarReadSweepTest, IgnoringAnEntryThePhoneCannotOpenReadsAllTheOthers)
{
    const TSweepSet &set = kSweepSets[0];
    ASSERT_NO_FATAL_FAILURE(Begin(set));
    desk = NewCalendar(set);
    sim->RefuseRequest(AgentRequest::ReadEntryCommon, H("ffee"), 2);
    sim->ClearRequests();
    TCallbackLog log;
    log.Choice = phoneChoiceIgnore;
    bool whole = false;
    desk->OnReadWhole = [&whole] { whole = true; };
    EXPECT_EQ(desk->ReadAll(0, set.Types, true, log.Callbacks()), clDone);
    EXPECT_FALSE(whole);
    EXPECT_EQ(CountOf(AgentRequest::ReadEntryCommon), 3);
    EXPECT_EQ(CountOf(AgentRequest::ReadSyncData), 2);
    EXPECT_EQ(CountOf(AgentRequest::CloseEntry), 2);
    EXPECT_NE(Find(QStringLiteral("Review")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Team call")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Holiday")), nullptr);
    // Not read, so not deleted by the next write.
    const QMap<QString, QString> before = StoreOf(sim->Phone());
    ASSERT_EQ(desk->WriteChanges(true, 0, true, set.Types), clDone);
    EXPECT_EQ(StoreOf(sim->Phone()), before);
}

} // namespace

namespace {

using namespace CalendarReadSweep;

// What happened to the copies between the whole read that began the
// session and the next read (or, without one, the next write).
enum class TOnPhone { Nothing, ChangeEdited, DeleteEdited, DeleteOther, Renumber };
enum class TByUser { Nothing, Edit, Delete, MakeNew };

const QString kFresh = QStringLiteral("Fresh");

// The phone's entries by their texts, sorted.
QStringList PhoneTextsOf(const PhoneDescription &phone)
{
    QStringList texts;
    for (const SimCalendarEntry &e : phone.calendar.entries)
        texts << e.text;
    texts.sort();
    return texts;
}

// The computer's copies as "text storage changed deleted", sorted.
QStringList CopiesOf(TSymbianCalendar &calendar)
{
    QStringList lines;
    for (int i = 0; i < calendar.GetCount(); ++i) {
        T7650CalendarBasicEntry *e = calendar.GetEntry(i);
        lines << QStringLiteral("%1 %2 %3 %4").arg(e->GetText()).arg(e->GetStorage()).arg(e->GetChanged()).arg(e->Deleted);
    }
    lines.sort();
    return lines;
}

// Each row: what the phone and the user did, whether a read comes before
// the write of the changed entries, and what each store then holds. In the
// expectations E stands for the entry the user edits, O for another one;
// every other entry of the phone is expected as the phone's unchanged copy
// ("0 0 0" here, once on the phone).
struct TCopiesRow
{
    const char *Name;
    TOnPhone Phone;
    TByUser User;
    bool Read;
    // The computer's copies that differ from the phone's plain ones ("-"
    // first: that text is not there at all).
    QStringList Computer;
    // What the user is told, as "kind text".
    QStringList Told;
    // The phone's entries that differ from its store at the start.
    QStringList PhoneAdds;
    QStringList PhoneDrops;
    // The phone's identities of every entry were lost: a write that knew
    // of no read has none of the phone's entries left but the user's own.
    bool NoPlainCopies = false;
    // The command sets the row holds for: a renumbered entry keeps its
    // identity where only its agreed copy names it (IDs), not where the
    // phone gave it a new UID.
    enum class TSets { All, ById, ByUid } Sets = TSets::All;
};

const TCopiesRow kCopiesRows[] = {
    {"an edit of the user's survives a read", TOnPhone::Nothing, TByUser::Edit, true,
     {"-E", "E-L 0 1 0"}, {}, {"E-L"}, {"E"}},
    {"changed on both sides: both kept, the user told", TOnPhone::ChangeEdited, TByUser::Edit, true,
     {"-E", "E-L 0 1 0", "E-P 0 0 0"}, {"both E-L"}, {"E-L", "E-P"}, {"E"}},
    {"deleted on the phone, untouched here: gone here too", TOnPhone::DeleteOther, TByUser::Edit, true,
     {"-O", "-E", "E-L 0 1 0"}, {}, {"E-L"}, {"E", "O"}},
    {"deleted on the phone, edited here: the computer's own, not made again", TOnPhone::DeleteEdited,
     TByUser::Edit, true, {"-E", "E-L 1 1 0"}, {"local E-L"}, {}, {"E"}},
    {"ids renumbered on the phone: each entry once", TOnPhone::Renumber, TByUser::Nothing, true, {}, {}, {}, {}},
    {"a new entry made before a read stays the user's new entry", TOnPhone::Nothing, TByUser::MakeNew, true,
     {"Fresh 0 1 0"}, {}, {"Fresh"}, {}},
    {"a delete of the user's survives a read", TOnPhone::Nothing, TByUser::Delete, true, {"E 0 1 1"}, {}, {},
     {"E"}},
    {"a write with no read makes nothing the phone deleted again", TOnPhone::DeleteOther, TByUser::Edit, false,
     {"-O", "-E", "E-L 0 1 0"}, {}, {"E-L"}, {"E", "O"}},
    {"a write with no read on a renumbered phone puts the edit on its entry", TOnPhone::Renumber, TByUser::Edit,
     false, {"-E", "E-L 0 1 0"}, {}, {"E-L"}, {"E"}, false, TCopiesRow::TSets::ById},
    {"a write with no read on a phone that gave new UIDs doubles nothing", TOnPhone::Renumber, TByUser::Edit, false,
     {"-E", "E-L 1 1 0"}, {"local E-L"}, {}, {}, true, TCopiesRow::TSets::ByUid},
};

// Reads and writes settle the phone's and the computer's copies of an entry
// by the one rule between them, for each command set and the to-do list;
// each row asserts both stores.
TEST_F(CalendarReadSweepTest, ReadsAndWritesSettleTheTwoCopiesByTheRule)
{
    for (const TSweepSet &set : kSweepSets) {
        const QString edited = QString::fromLatin1(set.UserEdited);
        const QString other = QString::fromLatin1(set.PhoneChanged);
        const auto named = [&](QString text) {
            if (text.startsWith(QLatin1Char('E')))
                text.replace(0, 1, edited);
            else if (text.startsWith(QLatin1Char('O')))
                text.replace(0, 1, other);
            return text;
        };
        for (const TCopiesRow &row : kCopiesRows) {
            if (row.Sets != TCopiesRow::TSets::All
                && (row.Sets == TCopiesRow::TSets::ByUid) != (set.Model == NewerModel))
                continue;
            SCOPED_TRACE(testing::Message() << set.Name << ": " << row.Name);
            ASSERT_NO_FATAL_FAILURE(Begin(set));
            const QStringList phoneBefore = PhoneTextsOf(sim->Phone());
            QStringList deskBefore;
            for (int i = 0; i < desk->GetCount(); ++i)
                deskBefore << desk->GetEntry(i)->GetText();

            sim->WithPhone([&](PhoneDescription &p) {
                auto &entries = p.calendar.entries;
                for (qsizetype i = 0; i < entries.size(); ++i) {
                    SimCalendarEntry &e = entries[i];
                    switch (row.Phone) {
                    case TOnPhone::Nothing: break;
                    case TOnPhone::ChangeEdited:
                        if (e.text == edited) {
                            e.text += QStringLiteral("-P");
                            e.lastModified = e.lastModified.addSecs(3600);
                        }
                        break;
                    case TOnPhone::DeleteEdited:
                    case TOnPhone::DeleteOther:
                        if (e.text == (row.Phone == TOnPhone::DeleteEdited ? edited : other))
                            entries.removeAt(i--);
                        break;
                    case TOnPhone::Renumber:
                        e.id += 100;
                        e.uid = "r-" + e.uid;
                        break;
                    }
                }
            });
            T7650CalendarBasicEntry *mine = Find(edited);
            ASSERT_NE(mine, nullptr);
            switch (row.User) {
            case TByUser::Nothing: break;
            case TByUser::Edit: mine->SetText(edited + QStringLiteral("-L")); break;
            case TByUser::Delete: desk->DeleteEntry(mine); break;
            case TByUser::MakeNew: {
                auto fresh = desk->CreateEntryByType(set.Types == clToDoTypes ? 2 : 1);
                fresh->SetText(kFresh);
                fresh->SetChanged(true);
                ASSERT_NE(desk->AddEntry(std::move(fresh)), nullptr);
                break;
            }
            }

            // The computer's copies the row expects before the write: every
            // plain phone entry once, and the row's own.
            QStringList dropped;
            QStringList computer;
            for (const QString &line : row.Computer) {
                if (line.startsWith(QLatin1Char('-')))
                    dropped << named(line.mid(1));
                else
                    computer << named(line);
            }
            QStringList phoneAfter = phoneBefore;
            for (const QString &text : row.PhoneDrops)
                phoneAfter.removeAll(named(text));
            for (const QString &text : row.PhoneAdds)
                phoneAfter << named(text);
            phoneAfter.sort();
            const auto textOf = [](const QString &line) { return line.section(QLatin1Char(' '), 0, -4); };
            for (const QString &text : std::as_const(deskBefore)) {
                if (row.NoPlainCopies)
                    break;
                const bool own = std::any_of(computer.cbegin(), computer.cend(),
                                             [&](const QString &line) { return textOf(line) == text; });
                if (!own && !dropped.contains(text))
                    computer << text + QStringLiteral(" 0 0 0");
            }
            computer.sort();
            QStringList told;
            for (const QString &line : row.Told)
                told << line.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + named(line.section(QLatin1Char(' '), 1));
            const auto notices = [this] {
                QStringList lines;
                for (const TCopyDoneEntry &done : desk->CopiesReport.Entries())
                    lines << (done.What == TCopyDone::KeptBeside ? QStringLiteral("both ") : QStringLiteral("local "))
                                 + done.Name;
                return lines;
            };

            if (row.Read) {
                ASSERT_EQ(desk->ReadAll(0, set.Types, true), clDone);
                EXPECT_EQ(CopiesOf(*desk), computer);
                EXPECT_EQ(notices(), told);
            }
            ASSERT_EQ(desk->WriteChanges(true, 0, true, set.Types), clDone);
            if (!row.Read) {
                EXPECT_EQ(notices(), told);
            }
            // After the write nothing is left to write: a deleted entry is
            // the computer's own, marked deleted.
            QStringList written;
            for (const QString &line : std::as_const(computer)) {
                const QStringList marks = line.split(QLatin1Char(' ')).mid(line.count(QLatin1Char(' ')) - 2);
                written << textOf(line)
                               + (marks.at(2) == QLatin1String("1") ? QStringLiteral(" 1 0 1")
                                                                     : QStringLiteral(" %1 0 0").arg(marks.at(0)));
            }
            written.sort();
            EXPECT_EQ(CopiesOf(*desk), written);
            EXPECT_EQ(PhoneTextsOf(sim->Phone()), phoneAfter);

            // A read then holds each of the phone's entries once, beside the
            // computer's own.
            ASSERT_EQ(desk->ReadAll(0, set.Types, true), clDone);
            QStringList onPhone;
            for (const SimCalendarEntry &e : sim->Phone().calendar.entries)
                if (InTypes(set.Types, e.type))
                    onPhone << e.text;
            onPhone.sort();
            QStringList held;
            for (int i = 0; i < desk->GetCount(); ++i)
                if (desk->GetEntry(i)->GetStorage() == 0)
                    held << desk->GetEntry(i)->GetText();
            held.sort();
            EXPECT_EQ(held, onPhone);
        }
    }
}

} // namespace

namespace {

using namespace CalendarReadSweep;

// An entry the user moved to the computer whose delete on the phone was
// refused stays the computer's own through a read, and the next write
// deletes it on the phone.
TEST_F(CalendarReadSweepTest, AMoveToTheComputerWhoseDeleteWasRefusedSurvivesARead)
{
    for (const TSweepSet &set : kSweepSets) {
        SCOPED_TRACE(set.Name);
        ASSERT_NO_FATAL_FAILURE(Begin(set));
        const QString moved = QString::fromLatin1(set.UserEdited);
        Find(moved)->SetStorage(1);
        sim->RefuseRequest(set.Model == NewerModel ? AgentRequest::DeleteEntryByUid : AgentRequest::DeleteEntry,
                           H("ffee"));
        TCallbackLog log;
        log.Choice = phoneChoiceIgnore;
        ASSERT_EQ(desk->WriteChanges(true, 0, true, set.Types, log.Callbacks()), clDone);
        ASSERT_TRUE(PhoneTextsOf(sim->Phone()).contains(moved));

        ASSERT_EQ(desk->ReadAll(0, set.Types, true), clDone);
        ASSERT_NE(Find(moved), nullptr);
        EXPECT_EQ(Find(moved)->GetStorage(), 1);
        ASSERT_EQ(desk->WriteChanges(true, 0, true, set.Types), clDone);
        EXPECT_FALSE(PhoneTextsOf(sim->Phone()).contains(moved));
        ASSERT_NE(Find(moved), nullptr);
        EXPECT_EQ(Find(moved)->GetStorage(), 1);
    }
}

} // namespace
