// A write of new to-dos killed midway (the line cut at a request, or the
// answer of a request that went through lost with it), then the program
// started again from the cache it had saved before the write, and the
// write made again: every to-do is once on the phone and once here, and
// no empty half-made to-do is left. On each command set every request of
// such a write is swept: cut, its answer lost or refused, then a restart
// and a second write, or a read first.

#include "CalendarServiceRig.h"
#include "CalendarTestSupport.h"

#include "services/calendar/model/CalendarEntryKinds.h"
#include "support/BytesByHand.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace CalendarCreatesInDoubt {

using CalendarServiceTest::CalendarPhone;
using CalendarServiceTest::CalendarRig;
using CalendarServiceTest::NewerModel;

const char *const kToDoPhone = R"({"entries": [
  {"id": 16, "uid": "u-milk", "type": 2, "text": "Buy milk", "priority": 1, "due": "2007-06-01T00:00:00"}
]})";

class CalendarCreatesInDoubtTest : public CalendarRig
{
protected:
    void AddToDo(T7650Calendar &list, const QString &text, qint32 priority)
    {
        auto toDo = std::make_unique<T7650CalendarToDo>(&list);
        toDo->SetText(text);
        toDo->SetPriority(priority);
        toDo->SetChanged(true);
        list.AddEntry(std::move(toDo));
    }

    static int CountOf(T7650Calendar &list, const QString &text)
    {
        int count = 0;
        for (int i = 0; i < list.GetCount(); ++i)
            count += list.GetEntry(i)->GetText() == text && !list.GetEntry(i)->Deleted ? 1 : 0;
        return count;
    }
};

TEST_F(CalendarCreatesInDoubtTest, AWriteOfNewToDosKilledMidwayMakesEachOnceAfterARestart)
{
    const struct
    {
        const char *Name;
        std::function<void(PhoneSim &)> Kill;
    } kills[] = {
        {"the second create's answer lost", [](PhoneSim &s) { s.DropReplyAt(AgentRequest::CreateEntry, 2); }},
        {"cut after the second create's texts", [](PhoneSim &s) { s.HangUpAt(AgentRequest::WriteEntryTexts, 2, true); }},
        {"the second commit's answer lost", [](PhoneSim &s) { s.DropReplyAt(AgentRequest::CommitEntry, 2); }},
        {"cut at the third create", [](PhoneSim &s) { s.HangUpAt(AgentRequest::CreateEntry, 3); }},
    };
    const QStringList made{QStringLiteral("Water plants"), QStringLiteral("Pay rent"), QStringLiteral("Call mum")};
    for (const auto &kill : kills) {
        for (const bool readFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << kill.Name << (readFirst ? ", read first" : ""));
            TearDown();
            sim.reset();
            link.reset();
            calendar.Clear();
            calendar.ClearDeletedEntries();
            ASSERT_NO_FATAL_FAILURE(Begin(CalendarPhone(kToDoPhone), 0));
            ASSERT_EQ(calendar.ReadAll(0, clToDoTypes, true), clDone);
            QTemporaryDir folder;
            calendar.CreatesFolder = folder.path();
            for (qsizetype i = 0; i < made.size(); ++i)
                AddToDo(calendar, made[i], qint32(i + 1));
            // The cache as the program keeps it before it writes.
            ASSERT_TRUE(calendar.SaveToDisk(folder.path(), TCalendarSet{2}));

            kill.Kill(*sim);
            EXPECT_NE(calendar.WriteChanges(true, 0, true, clToDoTypes), clDone);

            // Killed: nothing of that run is saved. The program starts again
            // from the cache on disk and writes once the phone is back.
            ASSERT_NO_FATAL_FAILURE(Reconnect());
            calendar.SetTransport(nullptr);
            T7650Calendar restarted(nullptr);
            restarted.CreatesFolder = folder.path();
            ASSERT_TRUE(restarted.LoadFromDisk(folder.path(), TCalendarSet{2}, true));
            restarted.SetTransport(link.get());
            if (readFirst) {
                // The read binds what the killed write made instead of bringing
                // it in beside the to-dos that wait for it.
                EXPECT_EQ(restarted.ReadAll(0, clToDoTypes, true), clDone);
                for (const QString &text : made)
                    EXPECT_EQ(CountOf(restarted, text), 1) << text.toStdString();
            }
            EXPECT_EQ(restarted.WriteChanges(true, 0, true, clToDoTypes), clDone);
            EXPECT_TRUE(restarted.CopiesReport.Entries().isEmpty());

            QStringList expected = made;
            expected << QStringLiteral("Buy milk");
            expected.sort();
            QStringList texts = PhoneTexts();
            texts.sort();
            EXPECT_EQ(texts, expected) << "each to-do once on the phone, no empty one";
            for (const QString &text : made)
                EXPECT_EQ(CountOf(restarted, text), 1) << text.toStdString();

            // A second write has nothing left to make.
            EXPECT_EQ(restarted.WriteChanges(false, 0, true, clToDoTypes), clDone);
            texts = PhoneTexts();
            texts.sort();
            EXPECT_EQ(texts, expected);
            restarted.SetTransport(nullptr);
        }
    }
}

const char *const kUidPhone = R"({"entries": [
  {"uid": "u-review", "type": 1, "text": "Review", "location": "Room 4",
   "start": "2008-03-03T14:00:00", "end": "2008-03-03T15:00:00"}
]})";

// New entries, each with a text beside its subject, so that a half-made
// one shows.
struct TNewEntry
{
    int EntryType;
    const char *Text;
    const char *Notes;
};

// A phone of each command set with one entry, and the entries a write makes
// there: on a phone that names entries by UID two appointments and two
// to-dos in its calendar, on an older one four to-dos in its to-do list.
struct TSweepSet
{
    const char *Name;
    const char *Phone;
    const char *OnPhone;
    qint32 Model;
    TCalendarTypes Types;
    TCalendarSet CacheTypes;
    std::array<TNewEntry, 4> Made;
};

const TSweepSet kSweepSets[] = {
    {"names by UID", kUidPhone, "Review", NewerModel, clAllTypes, kAllEntryTypes,
     {{{1, "Dentist", "Bring the card"},
       {1, "Concert", "Row 12"},
       {2, "Water plants", "The fern too"},
       {2, "Pay rent", "Before the 3rd"}}}},
    {"to-do list by ID", kToDoPhone, "Buy milk", 0, clToDoTypes, TCalendarSet{2},
     {{{2, "Dentist", "Bring the card"},
       {2, "Concert", "Row 12"},
       {2, "Water plants", "The fern too"},
       {2, "Pay rent", "Before the 3rd"}}}},
};

enum class TFault { LinkCut, AnswerLost, Refused };
const char *FaultName(TFault fault)
{
    switch (fault) {
    case TFault::LinkCut: return "cut";
    case TFault::AnswerLost: return "lost";
    case TFault::Refused: return "refused";
    }
    return "";
}

class CalendarCreatesSweepTest : public CalendarCreatesInDoubtTest
{
protected:
    // The calendar of the set's phone, on the link, its creates in doubt
    // noted in `folder`.
    std::unique_ptr<T7650Calendar> NewCalendar(const QString &folder)
    {
        auto list = std::make_unique<T7650Calendar>(nullptr);
        list->ModelNumber = Set->Model;
        list->UpdateModelFlags();
        list->CreatesFolder = folder;
        list->SetTransport(link.get());
        return list;
    }

    void AddNew(T7650Calendar &list)
    {
        int day = 10;
        for (const TNewEntry &made : Set->Made) {
            std::unique_ptr<T7650CalendarBasicEntry> entry = list.CreateEntryByType(made.EntryType);
            entry->SetText(QString::fromLatin1(made.Text));
            entry->NotesText = QString::fromLatin1(made.Notes);
            if (auto *toDo = dynamic_cast<T7650CalendarToDo *>(entry.get())) {
                toDo->SetPriority(2);
                toDo->SetDueDate(CalendarTest::At(2008, 3, day));
            } else {
                entry->SetStartDate(CalendarTest::At(2008, 3, day, 9));
                entry->SetEndDate(CalendarTest::At(2008, 3, day, 10));
            }
            ++day;
            entry->SetChanged(true);
            list.AddEntry(std::move(entry));
        }
    }

    // The phone as it was, on a new line, read once by a calendar that
    // then gets four new entries, kept in the cache in `folder` as the
    // program keeps it before it writes.
    std::unique_ptr<T7650Calendar> Prepare(const QString &folder)
    {
        if (!sim) {
            Begin(CalendarPhone(Set->Phone), Set->Model);
        } else {
            sim->SetPhone(CalendarPhone(Set->Phone));
            Reconnect();
        }
        calendar.SetTransport(nullptr);
        std::unique_ptr<T7650Calendar> list = NewCalendar(folder);
        EXPECT_EQ(list->ReadAll(0, Set->Types, true), clDone);
        AddNew(*list);
        EXPECT_TRUE(list->SaveToDisk(folder, Set->CacheTypes));
        sim->ClearRequests();
        return list;
    }

    // What is wrong with the entries on both sides: each new one at most
    // once on the phone (once after a write), whole, and once here; no
    // other entry on the phone. Empty when all is well.
    QStringList Faults(T7650Calendar &list, bool written)
    {
        QStringList faults;
        const QList<SimCalendarEntry> entries =
            sim->WithPhone([](PhoneDescription &p) { return p.calendar.entries; });
        for (const SimCalendarEntry &e : entries) {
            const bool known = e.text == QLatin1String(Set->OnPhone)
                               || std::any_of(Set->Made.cbegin(), Set->Made.cend(),
                                              [&e](const TNewEntry &n) { return e.text == QLatin1String(n.Text); });
            if (!known)
                faults << QStringLiteral("a stray entry on the phone: \"%1\"").arg(e.text);
        }
        for (const TNewEntry &made : Set->Made) {
            const QString text = QString::fromLatin1(made.Text);
            const auto onPhone = std::count_if(entries.cbegin(), entries.cend(),
                                               [&text](const SimCalendarEntry &e) { return e.text == text; });
            if (onPhone > 1 || (written && onPhone != 1))
                faults << QStringLiteral("%1 times on the phone: %2").arg(onPhone).arg(text);
            if (onPhone == 1 && PhoneEntry(text).notes != QLatin1String(made.Notes))
                faults << QStringLiteral("not whole on the phone: %1").arg(text);
            const int here = CountOf(list, text);
            if (here != 1)
                faults << QStringLiteral("%1 times here: %2").arg(here).arg(text);
        }
        return faults;
    }

    const TSweepSet *Set = &kSweepSets[0];
};

TEST_F(CalendarCreatesSweepTest, AWriteOfNewEntriesCutAtAnyRequestMakesEachOnceAfterARestart)
{
    for (const TSweepSet &set : kSweepSets) {
        SCOPED_TRACE(set.Name);
        Set = &set;
        TearDown();
        sim.reset();
        link.reset();
        // The write swept, as it goes without a fault.
        QList<TAgentRequest> order;
        {
            QTemporaryDir folder;
            std::unique_ptr<T7650Calendar> list = Prepare(folder.path());
            ASSERT_EQ(list->WriteChanges(true, 0, true, set.Types), clDone);
            order = RequestKeys();
        }

        int rows = 0;
        int failing = 0;
        for (qsizetype n = 0; n < order.size(); ++n) {
            const TAgentRequest request = order.at(n);
            const int occurrence = int(order.mid(0, n + 1).count(request));
            // Every other request of a kind is followed by a read before the
            // second write, so that both settle what the first left.
            const bool readFirst = occurrence % 2 == 0;
            for (const TFault fault : {TFault::LinkCut, TFault::AnswerLost, TFault::Refused}) {
                SCOPED_TRACE(testing::Message() << "request " << n << " (" << request.Group << "/"
                                                << request.Command << "), " << FaultName(fault)
                                                << (readFirst ? ", read first" : ""));
                QTemporaryDir folder;
                std::unique_ptr<T7650Calendar> list = Prepare(folder.path());
                switch (fault) {
                case TFault::LinkCut: sim->HangUpAt(request, occurrence); break;
                case TFault::AnswerLost: sim->DropReplyAt(request, occurrence); break;
                case TFault::Refused: sim->RefuseRequest(request, H("ffe6"), occurrence); break;
                }
                list->WriteChanges(true, 0, true, set.Types);

                // Killed: nothing of that run is saved. The program starts
                // again from the cache on disk once the phone is back.
                list.reset();
                ASSERT_NO_FATAL_FAILURE(Reconnect());
                calendar.SetTransport(nullptr);
                list = NewCalendar(folder.path());
                ASSERT_TRUE(list->LoadFromDisk(folder.path(), set.CacheTypes, true));

                QStringList faults;
                if (readFirst) {
                    EXPECT_EQ(list->ReadAll(0, set.Types, true), clDone);
                    faults << Faults(*list, false);
                }
                EXPECT_EQ(list->WriteChanges(true, 0, true, set.Types), clDone);
                faults << Faults(*list, true);
                // A second write has nothing left to make.
                EXPECT_EQ(list->WriteChanges(true, 0, true, set.Types), clDone);
                faults << Faults(*list, true);
                faults.removeDuplicates();
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(list->CopiesReport.Entries().isEmpty());
                ++rows;
                failing += faults.isEmpty() ? 0 : 1;
                if (!faults.isEmpty())
                    std::printf("  %2d %d/%-3d %-7s %-10s %s\n", int(n), request.Group, request.Command,
                                FaultName(fault), readFirst ? "read first" : "",
                                qPrintable(faults.join(QStringLiteral("; "))));
            }
        }
        std::printf("creates sweep, %s: %d requests, %d rows, %d failing\n", set.Name, int(order.size()), rows,
                    failing);
    }
}

// The notes of a write's creates stay until a save of the cache holds the
// entries bound: a kill before that save finds them, one after it has
// nothing left to settle.
TEST_F(CalendarCreatesSweepTest, TheNotesOfCreatesGoOnceTheCacheHoldsTheirEntries)
{
    QTemporaryDir folder;
    std::unique_ptr<T7650Calendar> list = Prepare(folder.path());
    ASSERT_EQ(list->WriteChanges(true, 0, true, clAllTypes), clDone);
    const QString notes = QDir(folder.path()).filePath(QStringLiteral("CalendarCreates.dat"));
    EXPECT_TRUE(QFileInfo::exists(notes));
    ASSERT_TRUE(list->SaveToDisk(folder.path(), kAllEntryTypes));
    EXPECT_FALSE(QFileInfo::exists(notes));

    list = NewCalendar(folder.path());
    ASSERT_TRUE(list->LoadFromDisk(folder.path(), kAllEntryTypes, true));
    sim->ClearRequests();
    EXPECT_EQ(list->WriteChanges(true, 0, true, clAllTypes), clDone);
    EXPECT_EQ(SimSessionRig::CountOf(AgentRequest::CreateEntryByUid), 0);
    EXPECT_EQ(SimSessionRig::CountOf(AgentRequest::ReadEntryByUid), 0);
    EXPECT_TRUE(Faults(*list, true).isEmpty());
}

} // namespace CalendarCreatesInDoubt
