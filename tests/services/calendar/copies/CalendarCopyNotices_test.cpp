// What a read tells of the entries whose two copies it kept apart. The
// calendar window reads the phone's calendar but never writes it, so its
// notices name no write; the to-do window writes, and its notices say how
// the user's copy gets to the phone.

#include "services/calendar/CalendarProgressTexts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct TNoticeGroup
{
    const char *Name;
    TCopyDone What;
    bool IdHoldsAnother;
};

const TNoticeGroup NoticeGroups[] = {
    {"changed on both sides", TCopyDone::KeptBeside, false},
    {"number given to another, changed on both sides", TCopyDone::KeptBeside, true},
    {"deleted on the phone, changed here", TCopyDone::KeptOnly, false},
    {"number given to another, changed here", TCopyDone::KeptOnly, true},
};

} // namespace

TEST(CalendarCopyNotices, EventsNameNoWriteAndTasksSayHowTheyAreWritten)
{
    const QRegularExpression write(QStringLiteral("\\bwrit"), QRegularExpression::CaseInsensitiveOption);
    for (const TNoticeGroup &group : NoticeGroups) {
        for (const bool toDo : {false, true}) {
            SCOPED_TRACE(std::string(group.Name) + (toDo ? ", tasks" : ", events"));
            const QString subject = QStringLiteral("Dentist");
            TCopiesReport report;
            report.Add(group.What, subject, group.IdHoldsAnother);
            const QString text = CopiesReportText(report, toDo);
            EXPECT_TRUE(text.contains(QStringLiteral("\n  ") + subject)) << text.toStdString();
            // Nothing is lost: the user's copy stays on this computer.
            EXPECT_TRUE(text.contains(QStringLiteral("kept"))) << text.toStdString();
            if (toDo)
                EXPECT_TRUE(text.contains(write)) << text.toStdString();
            else
                EXPECT_FALSE(text.contains(write)) << text.toStdString();
        }
    }
}
