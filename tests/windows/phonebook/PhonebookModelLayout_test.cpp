#include "windows/phonebook/grid/PhonebookModelLayout.h"

#include "windows/phonebook/grid/PhonebookColumns.h"

#include <gtest/gtest.h>

namespace {

TEST(PhonebookModelLayout, EachModelGetsItsColumnsAndSpeedDialPanel)
{
    struct Case
    {
        const char *name;
        int model;
        bool birthdays;
        bool webCallColumn;
        const char *webCallCaption;
        int webCallKind;
        bool speedDial1;
        int height;
        int rows;
        int columns;
        int firstDial;
        int companyMax;
    } cases[] = {
        // UIQ phones other than Motorola's assign speed dial 1.
        {"P800", 800, false, false, "Video call", 33, true, 188, 3, 3, 1, 127},
        {"P1i", 11, true, false, "Video call", 33, true, 188, 3, 3, 1, 127},
        // Motorola's UIQ phone keeps internet calls but starts at dial 2.
        {"A1000", 1000, false, true, "Web call", 31, false, 133, 2, 4, 2, 127},
        {"6600", 6600, true, false, "Video call", 33, false, 133, 2, 4, 2, 50},
        {"6680", 6680, true, true, "Video call", 33, false, 133, 2, 4, 2, 50},
        // No model known yet: every kind, no length limit.
        {"unknown", 0, true, true, "Web call", 31, false, 133, 2, 4, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPhonebookModelLayout layout = PhonebookModelLayout(c.model);
        EXPECT_EQ(layout.BirthdayColumnVisible, c.birthdays);
        EXPECT_EQ(layout.WebCallColumnVisible, c.webCallColumn);
        EXPECT_EQ(layout.WebCallCaption, QString::fromLatin1(c.webCallCaption));
        EXPECT_EQ(layout.WebCallKind, c.webCallKind);
        EXPECT_EQ(layout.SpeedDial1Visible, c.speedDial1);
        EXPECT_EQ(layout.SpeedDialsPanelHeight, c.height);
        EXPECT_EQ(layout.SpeedDialRows, c.rows);
        EXPECT_EQ(layout.SpeedDialColumns, c.columns);
        EXPECT_EQ(layout.FirstSpeedDial, c.firstDial);
        // The cells hold exactly the dials from the first to 9.
        EXPECT_EQ(layout.SpeedDialRows * layout.SpeedDialColumns, 10 - layout.FirstSpeedDial);
        EXPECT_EQ(layout.CompanyMaxLength, c.companyMax);
        // The header and the "Type" menu name the column alike.
        EXPECT_EQ(ColumnCaption(PhonebookColumnTag::WebCall, c.model), layout.WebCallCaption);
    }
}

TEST(PhonebookModelLayout, AKindKeptOnlyAtHomeOrWorkCountsAsSupported)
{
    // A UIQ phone has no general telephone number, only home and work ones.
    EXPECT_TRUE(IsFieldSupportedAnywhere(FieldKind::Telephone, 800));
    EXPECT_FALSE(IsFieldSupportedAnywhere(FieldKind::Birthday, 800));
    // Motorola keeps internet calls in the general location alone.
    EXPECT_TRUE(IsFieldSupportedAnywhere(FieldKind::WebCall, 1000));
}

} // namespace
