// The Read button's menu: its rules over the window's snapshot, the menu on
// the button, and "Read All Gallery" ending cleanly when the phone hangs up.

#include "GalleryTransferRig.h"

#include "windows/gallery/GalleryActionRules.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Rows are filled by position, so a member added or moved here shifts the values of every row
// below without a compile error where the types convert.
struct TReadMenuCase
{
    const char *Name;
    bool Connected, HasFocused, LocalCopy;
    int Count, SelCount;
    bool UnreadSelected, UnreadAll;
    // Read current, selected, all.
    bool Current, Selected, All;
};

// Read current stays on with nothing focused, even in the empty view; a focused local copy or a
// lost connection turns it off. In "focused read" the selection has nothing unread, so Selected is
// off, while UnreadAll keeps All on.
const TReadMenuCase ReadMenuCases[] = {
    {"nothing focused", true, false, false, 3, 0, false, true, true, false, true},
    {"focused read", true, true, true, 3, 1, false, true, false, false, true},
    {"selection unread", true, true, false, 3, 2, true, true, true, true, true},
    {"everything read", true, true, true, 3, 3, false, false, false, false, false},
    {"empty view", true, false, false, 0, 0, false, false, true, false, false},
    {"not connected", false, true, false, 3, 1, true, true, false, false, false},
};

class GalleryReadMenuTest : public GalleryTransferRig
{
};

} // namespace

TEST(GalleryReadMenuRulesTest, ByFocusSelectionAndConnection)
{
    for (const TReadMenuCase &c : ReadMenuCases) {
        // Names the table row in a failure message, since the checks run in one loop.
        SCOPED_TRACE(c.Name);
        TGalleryActionSnapshot s;
        s.Connected = c.Connected;
        s.HasFocused = c.HasFocused;
        // The file flag follows the focus, so no row here covers a focused entry without a file.
        s.HasFile = c.HasFocused;
        s.LocalCopy = c.LocalCopy;
        s.Count = c.Count;
        s.SelCount = c.SelCount;
        s.UnreadSelected = c.UnreadSelected;
        s.UnreadAll = c.UnreadAll;
        const TGalleryActionStates a = GalleryActionStates(s);
        EXPECT_EQ(a.ReadCurrentFileItem.Enabled, c.Current);
        EXPECT_EQ(a.ReadSelectedFilesItem.Enabled, c.Selected);
        EXPECT_EQ(a.ReadAllFilesItem.Enabled, c.All);
    }
}

TEST_F(GalleryReadMenuTest, TheReadButtonDropsDownTheReads)
{
    Connect();
    // A fatal assertion inside a helper returns from that helper alone, so the test has to look
    // for it and stop by itself.
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    auto *button = window->FilesToolBar->findChild<QToolButton *>(QStringLiteral("ReadButton"));
    ASSERT_NE(button, nullptr);
    // The menu hangs on the bar's entry, so that the bar's overflow offers it too.
    ASSERT_NE(button->defaultAction(), nullptr);
    EXPECT_EQ(button->defaultAction()->menu(), window->ReadMenu);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(window->ReadMenu->actions().contains(window->Action("ReadAllFilesItem")));

    // The signal is sent by hand in place of opening the menu, which would wait for a user. The
    // item's state is read right after it.
    Q_EMIT window->ReadMenu->aboutToShow();
    EXPECT_TRUE(window->Action("ReadAllFilesItem")->isEnabled());
}

TEST_F(GalleryReadMenuTest, AHangUpDuringReadAllGalleryEndsTheBusyPhase)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // Set after the window is open, so that the hang-up falls into the read and not into the
    // setup.
    sim->HangUpAfter(3);

    // The checks follow without a wait, so the read has to be over, hang-up included, when this
    // signal returns.
    Q_EMIT FormControl<QLabel>(*window, "lbReadGallery")->linkActivated(QString());

    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
    // The wait window may not exist at all; a missing one counts the same as a hidden one.
    EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
}
