// A write of new to-dos killed midway (the line cut at a request, or the
// answer of a request that went through lost with it), then the program
// started again from the cache it had saved before the write, and the
// write made again: every to-do is once on the phone and once here, and
// no empty half-made to-do is left.

#include "CalendarServiceRig.h"

#include "services/calendar/CalendarEntryKinds.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace CalendarCreatesInDoubt {

using CalendarServiceTest::CalendarPhone;
using CalendarServiceTest::CalendarRig;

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
        SCOPED_TRACE(kill.Name);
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
        EXPECT_EQ(restarted.WriteChanges(true, 0, true, clToDoTypes), clDone);
        EXPECT_TRUE(restarted.CopyNotices.isEmpty());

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

} // namespace CalendarCreatesInDoubt
