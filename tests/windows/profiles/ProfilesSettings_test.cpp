// The grid's column widths in the registry key "Profiles".

#include "windows/profiles/ProfilesSettings.h"

#include "shell/SectionParentForm.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "windows/profiles/ProfilesForm.h"

#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

TEST(ProfilesSettings, MissingWidthsKeepTheirsAndStoredOnesComeBackToTheGrid)
{
    // Widths left in the program settings by another test would overwrite the design widths in the
    // load below, so the settings are emptied first.
    ClearProgramSettings();
    TProfilesColumnWidths widths = {22, 130, 170, 120, 170, 170, 50, 123};
    const TProfilesColumnWidths design = widths;
    LoadProfilesColumnWidths(widths);
    EXPECT_EQ(widths, design);

    TProfilesColumnWidths stored = {22, 141, 152, 163, 174, 185, 66, 97};
    ASSERT_TRUE(SaveProfilesColumnWidths(stored));
    TFakeShellHost host;
    std::unique_ptr<TProfilesForm> form(CreateSectionForm<TProfilesForm>(nullptr, host));
    QHeaderView *header = FormControl<QTreeView>(*form, "ProfilesGrid")->header();
    for (int column = pcProfile; column < ProfilesColumnCount; ++column) {
        // Qt gives a hidden section the size 0, so comparing this column with its stored 163 would
        // fail.
        if (column == pcAlertFor)
            continue;
        EXPECT_EQ(header->sectionSize(column), stored[size_t(column)]) << column;
    }

    // The window writes its widths back as it goes; the hidden column's stays.
    header->resizeSection(pcProfile, 99);
    // The form goes before the load, so whatever it still writes while closing is in the settings
    // too.
    form.reset();
    // Starting from the design widths shows that the load did the work: it turns 120 into 163 and
    // 123 into 97.
    TProfilesColumnWidths back = design;
    LoadProfilesColumnWidths(back);
    EXPECT_EQ(back[pcProfile], 99);
    EXPECT_EQ(back[pcAlertFor], 163);
    EXPECT_EQ(back[pcWarnings], 97);
    ClearProgramSettings();
}
