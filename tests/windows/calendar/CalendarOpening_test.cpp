// The first opening of a big calendar: the window shows first, its entries
// come in a pass after that frame.

#include "CalendarWindowFixture.h"

#include "support/shell/TreeFakes.h"
#include "support/widgets/FirstFrameProbe.h"
#include "windows/calendar/CalendarEventsModel.h"

namespace {

class CalendarOpeningTest : public CalendarWindowFixture
{
};

TEST_F(CalendarOpeningTest, ABigCalendarListsItsEntriesInThePassAfterTheWindowsFirstFrame)
{
    MakePhone();
    const int count = TCalendarForm::DeferredUpdateEntries + 50;
    for (int i = 0; i < count; ++i)
        AddEntry(cekMeeting, QStringLiteral("Meeting %1").arg(i), 0, i % 60);
    phones.phone_->SetDataLoaded();
    form = std::make_unique<TMainForm>(services);
    form->resize(1200, 800);
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(form->PhoneTree->FocusNode(Nodes().CalendarNode));
    form->SectionSwitcher->ChangeNodeTimerTimer();
    ASSERT_NE(CalendarForm, nullptr);
    window = CalendarForm;
    const TFirstFrameProbe<int> firstFrame(window, [&] { return window->EventsModel()->rowCount(); });

    ASSERT_TRUE(WaitFor([&] { return window->EventsModel()->rowCount() == count; }, 30000));
    ASSERT_TRUE(firstFrame.AtFirstFrame().has_value());
    EXPECT_EQ(*firstFrame.AtFirstFrame(), 0);
}

} // namespace
