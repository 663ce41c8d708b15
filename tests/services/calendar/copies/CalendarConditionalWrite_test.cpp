// A write changes or deletes an entry on the phone only while the phone's
// copy is still the one the two copies last agreed on, against the
// simulated agent, with the phone's store read back: a change made on the
// phone since is kept and the user's copy kept beside it; an ID the phone
// gave to another entry is never written over or deleted, while an entry
// the phone only numbered anew is followed there; an edit the user undid is
// no change; a phone that cuts what it stores, or drops the blanks that end
// a text, does not double the entry; a new to-do whose write was cut stays
// the user's new one across a restart. The older calendar set, the to-do
// list and the newer set.

#include "CalendarServiceRig.h"

#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarProgressTexts.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace CalendarConditionalWrite {

using CalendarServiceTest::CalendarRig;
using CalendarServiceTest::CalendarPhone;
using CalendarServiceTest::OlderModel;
using CalendarServiceTest::NewerModel;

const char *const kOlderPhone = R"({"entries": [
  {"id": 16, "uid": "u-milk", "type": 2, "text": "Buy milk", "priority": 1, "due": "2007-06-01T00:00:00",
   "lastModified": "2007-05-01T08:00:00"},
  {"id": 17, "uid": "u-plumber", "type": 2, "text": "Call plumber", "priority": 2, "due": "2007-06-02T00:00:00",
   "lastModified": "2007-05-01T08:00:00"},
  {"id": 21, "uid": "u-review", "type": 1, "text": "Review", "location": "Room 4",
   "start": "2007-05-10T10:00:00", "end": "2007-05-10T11:00:00", "lastModified": "2007-05-01T08:00:00"},
  {"id": 22, "uid": "u-lunch", "type": 1, "text": "Lunch", "start": "2007-05-11T12:00:00",
   "end": "2007-05-11T13:00:00", "lastModified": "2007-05-01T08:00:00"}
]})";

struct TKind
{
    const char *Name;
    qint32 Model;
    TCalendarTypes Types;
    // The entry the user edits and the one the user deletes.
    const char *Edited;
    const char *Removed;
};

const TKind kKinds[] = {
    {"older calendar", OlderModel, clCalendarTypes, "Review", "Lunch"},
    {"to-do list", 0, clToDoTypes, "Buy milk", "Call plumber"},
    {"newer calendar", NewerModel, clAllTypes, "Review", "Lunch"},
};

// The phone's store: subject and location of each entry, by its ID.
QMap<quint32, QString> StoreOf(const PhoneDescription &phone)
{
    QMap<quint32, QString> store;
    for (const SimCalendarEntry &e : phone.calendar.entries)
        store.insert(e.id, e.text + QLatin1Char('|') + e.location);
    return store;
}

class CalendarConditionalWriteTest : public CalendarRig
{
protected:
    void Start(const TKind &kind, const char *phone = kOlderPhone)
    {
        TearDown();
        sim.reset();
        link.reset();
        calendar.Clear();
        calendar.ClearDeletedEntries();
        ASSERT_NO_FATAL_FAILURE(Begin(CalendarPhone(phone), kind.Model));
        ASSERT_EQ(calendar.ReadAll(0, kind.Types, true), clDone);
        calendar.CopiesReport = TCopiesReport();
    }

    // Someone changes the entry on the phone: its subject, and the time of
    // its last change moves on as a phone's does.
    void ChangeOnPhone(const QString &text, const QString &to)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            for (SimCalendarEntry &e : p.calendar.entries) {
                if (e.text == text) {
                    e.text = to;
                    e.lastModified = e.lastModified.addDays(1);
                }
            }
        });
    }

    QStringList Notices(TCopyDone what) const
    {
        QStringList texts = calendar.CopiesReport.Names(what);
        texts.sort();
        return texts;
    }

    int CountOf(const QString &text)
    {
        int count = 0;
        for (int i = 0; i < calendar.GetCount(); ++i)
            count += calendar.GetEntry(i)->GetText() == text ? 1 : 0;
        return count;
    }
};

// The phone changed the entry after the last complete read; the user
// edits it (or deletes it) and writes: in the same session, in the next
// one, or after a read that was cancelled at its first entry. The phone
// keeps its change, the user's copy stays beside the phone's and is named.
TEST_F(CalendarConditionalWriteTest, AWriteOverAChangeMadeOnThePhoneKeepsBoth)
{
    enum class Before { Nothing, NextSession, CutRead };
    const struct
    {
        const char *Name;
        Before Step;
    } befores[] = {{"same session", Before::Nothing},
                   {"next session", Before::NextSession},
                   {"after a cut read", Before::CutRead}};
    for (const TKind &kind : kKinds) {
        for (const auto &before : befores) {
            SCOPED_TRACE(testing::Message() << kind.Name << ", " << before.Name);
            ASSERT_NO_FATAL_FAILURE(Start(kind));
            const QString edited = QString::fromLatin1(kind.Edited);
            const QString removed = QString::fromLatin1(kind.Removed);
            ChangeOnPhone(edited, edited + QStringLiteral("-P"));
            ChangeOnPhone(removed, removed + QStringLiteral("-P"));
            if (before.Step == Before::NextSession) {
                ASSERT_NO_FATAL_FAILURE(Reconnect());
            } else if (before.Step == Before::CutRead) {
                CalendarServiceTest::TCallbackLog log;
                log.CancelAt = 1;
                ASSERT_EQ(calendar.ReadAll(0, kind.Types, true, log.Callbacks()), clDone);
            }
            const QMap<quint32, QString> store = StoreOf(sim->Phone());

            T7650CalendarBasicEntry *mine = Find(calendar, edited);
            ASSERT_NE(mine, nullptr);
            mine->Location = QStringLiteral("Beach");
            mine->SetChanged(true);
            calendar.DeleteEntry(Find(calendar, removed));

            EXPECT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
            EXPECT_EQ(StoreOf(sim->Phone()), store) << "nothing is written over the phone's change";
            QStringList both{edited, removed};
            both.sort();
            EXPECT_EQ(Notices(TCopyDone::KeptBeside), both);
            // The phone's copies came in; the user's edit stays beside, to
            // be written as a new entry, with its mark.
            EXPECT_NE(Find(calendar, edited + QStringLiteral("-P")), nullptr);
            EXPECT_NE(Find(calendar, removed + QStringLiteral("-P")), nullptr);
            T7650CalendarBasicEntry *kept = Find(calendar, edited);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->Location, QStringLiteral("Beach"));
            EXPECT_FALSE(kept->HasPhoneIdentity());
            EXPECT_TRUE(kept->GetChanged());
        }
    }
}

// Without a change on the phone the conditional write goes through: the
// edit reaches the phone and the delete is made, in one write.
TEST_F(CalendarConditionalWriteTest, AWriteOverTheAgreedCopyGoesThrough)
{
    for (const TKind &kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        ASSERT_NO_FATAL_FAILURE(Start(kind));
        const QString edited = QString::fromLatin1(kind.Edited);
        T7650CalendarBasicEntry *mine = Find(calendar, edited);
        ASSERT_NE(mine, nullptr);
        mine->Location = QStringLiteral("Beach");
        mine->SetChanged(true);
        calendar.DeleteEntry(Find(calendar, QString::fromLatin1(kind.Removed)));

        EXPECT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
        EXPECT_EQ(PhoneEntry(edited).location, QStringLiteral("Beach"));
        EXPECT_FALSE(PhoneTexts().contains(QString::fromLatin1(kind.Removed)));
        EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
        // And the next write finds the phone's copy the agreed one again.
        mine = Find(calendar, edited);
        ASSERT_NE(mine, nullptr);
        mine->Location = QStringLiteral("Harbour");
        mine->SetChanged(true);
        EXPECT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
        EXPECT_EQ(PhoneEntry(edited).location, QStringLiteral("Harbour"));
        EXPECT_EQ(PhoneTexts().count(edited), 1);
    }
}

// The line goes while the write looks at the phone's copy: nothing is
// written, the edit keeps its mark and its bond, and the next write sends it.
TEST_F(CalendarConditionalWriteTest, AWriteCutWhileItLooksAtThePhonesCopyLosesNothing)
{
    const struct
    {
        const TKind &Kind;
        TAgentRequest Look;
    } rows[] = {{kKinds[1], AgentRequest::ReadEntryCommon}, {kKinds[2], AgentRequest::ReadEntryByUid}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Kind.Name);
        ASSERT_NO_FATAL_FAILURE(Start(row.Kind));
        const QString edited = QString::fromLatin1(row.Kind.Edited);
        const QMap<quint32, QString> store = StoreOf(sim->Phone());
        T7650CalendarBasicEntry *mine = Find(calendar, edited);
        ASSERT_NE(mine, nullptr);
        mine->Location = QStringLiteral("Beach");
        mine->SetChanged(true);
        sim->HangUpAt(row.Look);
        EXPECT_EQ(calendar.WriteChanges(true, 0, true, row.Kind.Types), clCommunicationError);
        EXPECT_EQ(StoreOf(sim->Phone()), store);
        EXPECT_TRUE(mine->GetChanged());
        EXPECT_TRUE(mine->HasPhoneIdentity());

        ASSERT_NO_FATAL_FAILURE(Reconnect());
        EXPECT_EQ(calendar.WriteChanges(true, 0, true, row.Kind.Types), clDone);
        EXPECT_EQ(PhoneEntry(edited).location, QStringLiteral("Beach"));
        EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
    }
}

// Another program renumbered the phone's entries and gave the old IDs to
// new ones ("Pay bills", "Renew passport"). The user edits one entry and
// deletes another, and writes, with a read before or not: nothing is
// written over or deleted under the old IDs. Where the phone keeps each
// entry's agreed copy under one new ID, the edit and the delete follow it
// there and nothing needs telling. Where that copy is not proof (the phone
// holds it twice), the phone keeps every entry and the user is told of
// both.
TEST_F(CalendarConditionalWriteTest, AnIdThePhoneGaveToAnotherEntryIsNeverWrittenOverOrDeleted)
{
    for (const TKind &kind : {kKinds[0], kKinds[1]}) {
        for (const bool proof : {true, false}) {
            for (const bool readFirst : {false, true}) {
                SCOPED_TRACE(testing::Message() << kind.Name << (proof ? ", moved once" : ", moved twice")
                                                << (readFirst ? ", read first" : ", written at once"));
                ASSERT_NO_FATAL_FAILURE(Start(kind));
                const QString edited = QString::fromLatin1(kind.Edited);
                const QString removed = QString::fromLatin1(kind.Removed);
                const quint32 editedId = PhoneEntry(edited).id;
                const quint32 removedId = PhoneEntry(removed).id;
                const SimCalendarEntry model = PhoneEntry(edited);
                sim->WithPhone([&](PhoneDescription &p) {
                    QList<SimCalendarEntry> again;
                    for (SimCalendarEntry &e : p.calendar.entries) {
                        if (e.id == editedId || e.id == removedId) {
                            e.id += 100;
                            e.uid += "-moved";
                            again << e;
                            again.last().id += 100;
                            again.last().uid += "-again";
                        }
                    }
                    SimCalendarEntry pay = model;
                    pay.id = editedId;
                    pay.uid = "u-pay";
                    pay.text = QStringLiteral("Pay bills");
                    pay.location.clear();
                    SimCalendarEntry renew = pay;
                    renew.id = removedId;
                    renew.uid = "u-renew";
                    renew.text = QStringLiteral("Renew passport");
                    p.calendar.entries << pay << renew;
                    if (!proof)
                        p.calendar.entries << again;
                });
                const QMap<quint32, QString> before = StoreOf(sim->Phone());

                T7650CalendarBasicEntry *mine = Find(calendar, edited);
                ASSERT_NE(mine, nullptr);
                mine->SetText(edited + QStringLiteral("-E"));
                calendar.DeleteEntry(Find(calendar, removed));
                QStringList told;
                if (readFirst) {
                    ASSERT_EQ(calendar.ReadAll(0, kind.Types, true), clDone);
                    told << Notices(TCopyDone::KeptBeside) << Notices(TCopyDone::KeptOnly);
                    // The read tells the renumbering apart from a change made
                    // on the phone, as the write does.
                    const QList<TCopyDoneEntry> &notices = calendar.CopiesReport.Entries();
                    EXPECT_EQ(std::any_of(notices.begin(), notices.end(),
                                          [&](const TCopyDoneEntry &n) {
                                              return n.Name == edited + QStringLiteral("-E") && n.KeyHeldByAnother;
                                          }),
                              !proof);
                    if (!proof) {
                        const QString toUser = CopiesReportText(calendar.CopiesReport, kind.Types == clToDoTypes);
                        EXPECT_TRUE(toUser.contains(QStringLiteral("The phone now keeps other")))
                            << toUser.toStdString();
                    }
                }
                EXPECT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
                told << Notices(TCopyDone::KeptBeside) << Notices(TCopyDone::KeptOnly);
                told.sort();

                QMap<quint32, QString> store = StoreOf(sim->Phone());
                EXPECT_EQ(store.value(editedId), before.value(editedId));
                EXPECT_EQ(store.value(removedId), before.value(removedId));
                if (readFirst) {
                    EXPECT_NE(Find(calendar, QStringLiteral("Pay bills")), nullptr);
                    EXPECT_NE(Find(calendar, QStringLiteral("Renew passport")), nullptr);
                }
                if (proof) {
                    EXPECT_TRUE(store.value(editedId + 100).startsWith(edited + QStringLiteral("-E")));
                    EXPECT_FALSE(store.contains(removedId + 100));
                    EXPECT_TRUE(told.isEmpty()) << told.join(", ").toStdString();
                    continue;
                }
                // A user's copy kept beside the phone's at a read is the
                // user's new entry, which the write makes.
                if (readFirst) {
                    EXPECT_EQ(PhoneTexts().count(edited + QStringLiteral("-E")), 1);
                }
                store.removeIf([&](const auto &it) { return it.value().startsWith(edited + QStringLiteral("-E")); });
                EXPECT_EQ(store, before) << "every entry of the phone stays as it was";
                QStringList both{edited + QStringLiteral("-E"), removed};
                both.sort();
                EXPECT_EQ(told, both);
            }
        }
    }
}

// As above, but the entry the user deleted was also changed where it is
// now: it is not found, so nothing is deleted, and the user is told.
TEST_F(CalendarConditionalWriteTest, ADeleteThatFindsNeitherItsIdNorItsEntryIsNamed)
{
    const TKind &toDo = kKinds[1];
    ASSERT_NO_FATAL_FAILURE(Start(toDo));
    const QString removed = QString::fromLatin1(toDo.Removed);
    const quint32 removedId = PhoneEntry(removed).id;
    sim->WithPhone([&](PhoneDescription &p) {
        for (SimCalendarEntry &e : p.calendar.entries) {
            if (e.id == removedId) {
                SimCalendarEntry renew = e;
                renew.uid = "u-renew";
                renew.text = QStringLiteral("Renew passport");
                e.id += 100;
                e.text += QStringLiteral(" today");
                p.calendar.entries << renew;
                break;
            }
        }
    });
    const QMap<quint32, QString> before = StoreOf(sim->Phone());

    calendar.DeleteEntry(Find(calendar, removed));
    EXPECT_EQ(calendar.WriteChanges(true, 0, true, toDo.Types), clDone);
    EXPECT_EQ(StoreOf(sim->Phone()), before);
    EXPECT_EQ(Notices(TCopyDone::KeptBeside), QStringList{removed});
}

// The phone numbered its to-dos anew and changed the one the user deleted:
// under its old ID there is nothing, and no copy there is the agreed one,
// so the delete cannot be proven. Nothing is deleted, and the user is told.
TEST_F(CalendarConditionalWriteTest, ADeleteWhoseEntryThePhoneRenumberedAndChangedIsNamed)
{
    const TKind &toDo = kKinds[1];
    ASSERT_NO_FATAL_FAILURE(Start(toDo));
    const QString removed = QString::fromLatin1(toDo.Removed);
    sim->WithPhone([&](PhoneDescription &p) {
        for (SimCalendarEntry &e : p.calendar.entries) {
            if (e.type != 2)
                continue;
            e.id += 100;
            if (e.text == removed)
                e.text += QStringLiteral(" today");
        }
    });
    const QMap<quint32, QString> before = StoreOf(sim->Phone());

    calendar.DeleteEntry(Find(calendar, removed));
    EXPECT_EQ(calendar.WriteChanges(true, 0, true, toDo.Types), clDone);
    EXPECT_EQ(StoreOf(sim->Phone()), before);
    ASSERT_EQ(calendar.CopiesReport.Entries().size(), 1);
    EXPECT_EQ(calendar.CopiesReport.Entries().first().Name, removed);
    EXPECT_EQ(calendar.CopiesReport.Entries().first().What, TCopyDone::NotDeleted);
    const QString toUser = CopiesReportText(calendar.CopiesReport, true);
    EXPECT_TRUE(toUser.contains(QStringLiteral("were not deleted there"))) << toUser.toStdString();
    EXPECT_TRUE(toUser.contains(removed)) << toUser.toStdString();
}

// A to-do write: the phone refused a step of the fill, and the reply to
// the delete that took the half-made record away was lost; the program
// restarts. The user's new to-do is still the user's new one, not one the
// phone deleted: the next write makes it.
TEST_F(CalendarConditionalWriteTest, ANewToDoWhoseWriteLostItsRepliesIsWrittenAfterARestart)
{
    const TKind &toDo = kKinds[1];
    ASSERT_NO_FATAL_FAILURE(Start(toDo));
    auto plants = std::make_unique<T7650CalendarToDo>(&calendar);
    plants->SetText(QStringLiteral("Water plants"));
    plants->SetPriority(2);
    plants->SetChanged(true);
    calendar.AddEntry(std::move(plants));
    sim->RefuseRequest(AgentRequest::WriteToDoPart, QByteArray::fromHex("ffee"));
    sim->LoseReplyAt(AgentRequest::DeleteEntry);
    calendar.Timeout = 300;
    EXPECT_LT(calendar.WriteChanges(true, 0, true, toDo.Types), 0);
    ASSERT_FALSE(PhoneTexts().contains(QStringLiteral("Water plants")));

    // The restart: the list as its cache keeps it.
    QTemporaryDir folder;
    ASSERT_TRUE(calendar.SaveToDisk(folder.path(), TCalendarSet{2}));
    T7650Calendar restarted(nullptr);
    ASSERT_TRUE(restarted.LoadFromDisk(folder.path(), TCalendarSet{2}, true));
    restarted.SetTransport(link.get());

    EXPECT_EQ(restarted.WriteChanges(true, 0, true, toDo.Types), clDone);
    EXPECT_TRUE(restarted.CopiesReport.Entries().isEmpty());
    EXPECT_EQ(PhoneTexts().count(QStringLiteral("Water plants")), 1);
    restarted.SetTransport(nullptr);
}

// The user changed an entry and changed it back; the phone changed it
// meanwhile: no edit is left, so a read takes the phone's copy and tells
// nothing, and a write (with a read before it or not) sends nothing.
TEST_F(CalendarConditionalWriteTest, AnEditTheUserUndidIsNoChange)
{
    for (const TKind &kind : kKinds) {
        for (const bool readFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << kind.Name << (readFirst ? ", read first" : ", written at once"));
            ASSERT_NO_FATAL_FAILURE(Start(kind));
            const QString edited = QString::fromLatin1(kind.Edited);
            T7650CalendarBasicEntry *mine = Find(calendar, edited);
            ASSERT_NE(mine, nullptr);
            mine->SetText(QStringLiteral("Something else"));
            mine->SetText(edited);
            ASSERT_TRUE(mine->GetChanged());
            ChangeOnPhone(edited, edited + QStringLiteral("-P"));
            const QMap<quint32, QString> before = StoreOf(sim->Phone());

            if (readFirst) {
                ASSERT_EQ(calendar.ReadAll(0, kind.Types, true), clDone);
                EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
                EXPECT_EQ(CountOf(edited), 0);
                EXPECT_EQ(CountOf(edited + QStringLiteral("-P")), 1);
            }
            EXPECT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
            EXPECT_EQ(StoreOf(sim->Phone()), before);
        }
    }
}

// A phone that keeps only the first characters of a subject: a long
// subject written, then edited again and read, or edited again and
// written, stays one entry.
TEST_F(CalendarConditionalWriteTest, APhoneThatCutsTheSubjectDoesNotDoubleTheEntry)
{
    const char *const kCuttingPhone = R"({"subjectLength": 12, "entries": [
      {"id": 16, "uid": "u-milk", "type": 2, "text": "Buy milk", "priority": 1, "due": "2007-06-01T00:00:00"},
      {"id": 21, "uid": "u-review", "type": 1, "text": "Review", "location": "Room 4",
       "start": "2007-05-10T10:00:00", "end": "2007-05-10T11:00:00"}
    ]})";
    const QString longText = QStringLiteral("A subject longer than the phone keeps");
    for (const TKind &kind : kKinds) {
        for (const bool readBetween : {true, false}) {
            SCOPED_TRACE(testing::Message() << kind.Name << (readBetween ? ", read between" : ", two writes"));
            ASSERT_NO_FATAL_FAILURE(Start(kind, kCuttingPhone));
            const QString edited = QString::fromLatin1(kind.Edited);
            T7650CalendarBasicEntry *mine = Find(calendar, edited);
            ASSERT_NE(mine, nullptr);
            mine->SetText(longText);
            ASSERT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
            for (const char *place : {"Beach", "Harbour"}) {
                mine = Find(calendar, longText);
                ASSERT_NE(mine, nullptr);
                mine->Location = QString::fromLatin1(place);
                mine->SetChanged(true);
                if (readBetween) {
                    ASSERT_EQ(calendar.ReadAll(0, kind.Types, true), clDone);
                    EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
                }
                ASSERT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
                EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
                EXPECT_EQ(PhoneTexts().size(), 2) << PhoneTexts().join(", ").toStdString();
                EXPECT_EQ(PhoneEntry(longText.left(12)).location, QString::fromLatin1(place));
            }
        }
    }
}

// A phone that stores a text without the blanks that end it: a text the
// user ended in blanks (no longer than the phone has shown it keeps) is
// written, then the entry is edited again and written, with a read between
// or not. The phone's copy is the agreed one, so the entry stays one.
TEST_F(CalendarConditionalWriteTest, APhoneThatDropsTheBlanksEndingATextDoesNotDoubleTheEntry)
{
    const char *const kTrimmingPhone = R"({"dropsTrailingBlanks": true, "entries": [
      {"id": 16, "uid": "u-milk", "type": 2, "text": "Buy milk", "priority": 1, "due": "2007-06-01T00:00:00"},
      {"id": 17, "uid": "u-plumber", "type": 2, "text": "Call plumber", "priority": 2, "due": "2007-06-02T00:00:00"},
      {"id": 21, "uid": "u-review", "type": 1, "text": "Review", "location": "Room 4",
       "start": "2007-05-10T10:00:00", "end": "2007-05-10T11:00:00"},
      {"id": 22, "uid": "u-lunch", "type": 1, "text": "Lunch with the team", "start": "2007-05-11T12:00:00",
       "end": "2007-05-11T13:00:00"}
    ]})";
    const struct
    {
        const char *Typed;
        const char *Kept;
    } texts[] = {
        {"Milk  ", "Milk"},
        {"Milk\r\n", "Milk"},
        {"Milk \t", "Milk"},
    };
    for (const TKind &kind : kKinds) {
        for (const auto &text : texts) {
            for (const bool readBetween : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << kind.Name << ", " << text.Kept << (readBetween ? ", read between" : ""));
                ASSERT_NO_FATAL_FAILURE(Start(kind, kTrimmingPhone));
                const QString typed = QString::fromLatin1(text.Typed);
                const QString kept = QString::fromLatin1(text.Kept);
                T7650CalendarBasicEntry *mine = Find(calendar, QString::fromLatin1(kind.Edited));
                ASSERT_NE(mine, nullptr);
                mine->SetText(typed);
                ASSERT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
                ASSERT_EQ(PhoneTexts().count(kept), 1);

                mine = Find(calendar, typed);
                if (!mine)
                    mine = Find(calendar, kept);
                ASSERT_NE(mine, nullptr);
                mine->NotesText = QStringLiteral("Fresh");
                mine->SetChanged(true);
                if (readBetween) {
                    ASSERT_EQ(calendar.ReadAll(0, kind.Types, true), clDone);
                    EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
                }
                ASSERT_EQ(calendar.WriteChanges(true, 0, true, kind.Types), clDone);
                EXPECT_TRUE(calendar.CopiesReport.Entries().isEmpty());
                EXPECT_EQ(PhoneTexts().count(kept), 1) << PhoneTexts().join(", ").toStdString();
                EXPECT_EQ(PhoneEntry(kept).notes, QStringLiteral("Fresh"));
                EXPECT_EQ(CountOf(typed) + CountOf(kept), 1);
            }
        }
    }
}

// What the look before a write costs: one edited entry is confirmed by the
// phone's copy under its ID (the older set and the to-do list: its common
// part, sync data and own part, then the close; the newer set: the head of
// the entry, then the close), and what the phone keeps of it afterwards is
// known from what was sent, without reading it back (its texts are no
// longer than the phone has shown it keeps whole). A second write of the
// older set costs the same; the newer set's then compares by content at
// once, as its first write moved the phone's date of the last change.
TEST_F(CalendarConditionalWriteTest, AConditionalWriteOfOneEditedEntryLooksOnceAndReadsNothingBack)
{
    using namespace AgentRequest;
    const struct
    {
        const TKind &Kind;
        QList<TAgentRequest> Look;
        qsizetype Write;
        qsizetype SecondLook;
    } rows[] = {
        // 4/1, the ID page, then open, texts, part, alarm, repeat rule and commit, 4/3.
        {kKinds[0], {ReadEntryCommon, ReadSyncData, ReadAppointmentPart, CloseEntry}, 9, 4},
        {kKinds[1], {ReadEntryCommon, ReadSyncData, ReadToDoPart, CloseEntry}, 9, 4},
        // 4/83, the UID page, then open, words, dates, alarm, three texts
        // (two with a piece), repeat rule, save and close. The second look
        // reads the entry: head, three texts, exception dates, repeat rule,
        // close.
        {kKinds[2], {ReadEntryByUid, CloseEntryByUid}, 14, 7},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Kind.Name);
        ASSERT_NO_FATAL_FAILURE(Start(row.Kind));
        const QString edited = QString::fromLatin1(row.Kind.Edited);
        for (const char *place : {"Beach", "Quay"}) {
            const bool first = place[0] == 'B';
            T7650CalendarBasicEntry *mine = Find(calendar, edited);
            ASSERT_NE(mine, nullptr);
            mine->Location = QString::fromLatin1(place);
            mine->SetChanged(true);
            sim->ClearRequests();
            ASSERT_EQ(calendar.WriteChanges(true, 0, true, row.Kind.Types), clDone);
            EXPECT_EQ(PhoneEntry(edited).location, QString::fromLatin1(place));
            const QList<TAgentRequest> sent = RequestKeys();
            const qsizetype looked = first ? row.Look.size() : row.SecondLook;
            EXPECT_EQ(sent.size(), row.Write + looked) << place;
            // The look comes before the entry is opened for writing, and
            // nothing is read after it was written.
            const qsizetype look = sent.indexOf(row.Look.first());
            ASSERT_GE(look, 0);
            if (first) {
                EXPECT_EQ(sent.mid(look, row.Look.size()), row.Look);
            }
            EXPECT_EQ(sent.lastIndexOf(row.Look.first()), look);
            const TAgentRequest open = row.Kind.Model == NewerModel ? OpenEntryByUid : OpenEntryForWrite;
            EXPECT_LT(look + looked - 1, sent.indexOf(open));
        }
    }
}

} // namespace CalendarConditionalWrite
