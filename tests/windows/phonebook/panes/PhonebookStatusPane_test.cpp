#include "windows/phonebook/panes/PhonebookStatusPane.h"

#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A bar over a window that shows a connected phone's contacts, 5 rows
// with the third focused, and counts its contacts on demand.
struct PhonebookStatusPaneTest : ::testing::Test
{
    PhonebookStatusPaneTest()
    {
        pane.ReadStatus = [this]() -> std::optional<TPhonebookStatus> {
            if (!shown)
                return std::nullopt;
            return TPhonebookStatus{.DatabaseSize = 4096, .Connected = true, .FocusedRow = 2, .RowCount = 5};
        };
        pane.CountEveryContact = [this]() -> std::optional<TPhonebookCounts> {
            ++countings;
            return counts;
        };
        pane.HighlightIncorrect = [this] { return highlight; };
    }

    QString Text(int panel) const { return pane.PanelText(panel); }

    TPhonebookStatusPane pane;
    bool shown = true;
    bool highlight = true;
    std::optional<TPhonebookCounts> counts = TPhonebookCounts{.PhoneMemory = 3, .Disk = 2, .Illegal = 1};
    int countings = 0;
};

TEST_F(PhonebookStatusPaneTest, CountsEveryContactOnlyWhenAskedAndKeepsTheRowsTheyHoldFor)
{
    pane.Refresh(false);
    EXPECT_EQ(Text(PhonebookStatusPanel::DatabaseSize), DatabaseSizeText(4096, true));
    EXPECT_EQ(Text(PhonebookStatusPanel::Entry), EntryPositionText(2, 5));
    EXPECT_EQ(Text(PhonebookStatusPanel::Filtered), FilteredText(5));
    EXPECT_EQ(countings, 0);
    EXPECT_EQ(Text(PhonebookStatusPanel::PhoneMemory), QString());
    EXPECT_EQ(pane.CountedRows(), -1);

    pane.Refresh(true);
    EXPECT_EQ(countings, 1);
    EXPECT_EQ(Text(PhonebookStatusPanel::PhoneMemory), PhoneMemoryText(3));
    EXPECT_EQ(Text(PhonebookStatusPanel::Disk), DiskText(2));
    EXPECT_EQ(Text(PhonebookStatusPanel::Illegal), IllegalText(1, true));
    EXPECT_EQ(pane.CountedRows(), 5);

    // No count (the grid still fills): the last counts stay, and so do the
    // rows they hold for.
    pane.SetCountedRows(-1);
    counts.reset();
    pane.Refresh(true);
    EXPECT_EQ(Text(PhonebookStatusPanel::PhoneMemory), PhoneMemoryText(3));
    EXPECT_EQ(pane.CountedRows(), -1);

    // Counts handed over by the grid's fill, with the option off.
    highlight = false;
    pane.ShowCounts({.PhoneMemory = 7, .Disk = 0, .Illegal = 4}, 9);
    EXPECT_EQ(Text(PhonebookStatusPanel::PhoneMemory), PhoneMemoryText(7));
    EXPECT_EQ(Text(PhonebookStatusPanel::Illegal), QString()) << "the contacts could not be found";
    EXPECT_EQ(pane.CountedRows(), 9);

    // Without a phone's contacts shown the bar stays as it is.
    shown = false;
    counts = TPhonebookCounts{};
    pane.Refresh(true);
    EXPECT_EQ(Text(PhonebookStatusPanel::PhoneMemory), PhoneMemoryText(7));
    EXPECT_EQ(Text(PhonebookStatusPanel::Entry), EntryPositionText(2, 5));
}

TEST_F(PhonebookStatusPaneTest, TellsTheLocationChosenAndTheDatabaseLinkBySignals)
{
    QMenu menu;
    pane.SetLocationMenu(&menu);
    EXPECT_EQ(pane.LocationMenu(), &menu);
    EXPECT_EQ(pane.LocationFilterButton()->accessibleName(), QStringLiteral("Filter contacts by location"));

    QSignalSpy chosen(&pane, &TPhonebookStatusPane::LocationChosen);
    pane.ChooseLocation(TLocationFilter::DiskContactsOnly);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<TLocationFilter>(), TLocationFilter::DiskContactsOnly);

    QSignalSpy pack(&pane, &TPhonebookStatusPane::PackLinkClicked);
    THTMLStatusPanel *size = pane.TextPanel(PhonebookStatusPanel::DatabaseSize);
    Q_EMIT size->LinkClicked(QStringLiteral("elsewhere"));
    EXPECT_EQ(pack.size(), 0);
    Q_EMIT size->LinkClicked(QString::fromLatin1(PackDatabaseLink));
    EXPECT_EQ(pack.size(), 1);
}

} // namespace

// The location filter's button shows its picture and keeps its width however
// often the bar fits its panels (each fit took two pixels off it).
TEST_F(PhonebookStatusPaneTest, TheLocationButtonKeepsItsPictureAndWidthThroughEveryFit)
{
    auto *button = pane.findChild<QToolButton *>(QStringLiteral("LocationFilterButton"));
    ASSERT_NE(button, nullptr);
    pane.ShowLocationFilter(true);
    for (int fit = 0; fit < 12; ++fit)
        pane.Refresh(fit % 2 == 0);
    EXPECT_GE(button->width(), 16);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(button->accessibleName().isEmpty());
}
