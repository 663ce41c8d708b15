// Copying profiles between two lists and the dialog choosing them.

#include "windows/profiles/ProfileCopy.h"

#include "platform/Exception.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"

#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Checks what a copy between two profile lists carries over, which indexes the copying dialog
// hands out, and how the result is worded. NameProfiles gives each list recognisable names counted
// from 1 and resets the Changed flags, so that a flag found set later comes from the copy.
// Profiles are addressed by index from 0, while the dialog is given its current profile counted
// from 1.
void NameProfiles(TNokiaProfiles &list, const QString &prefix)
{
    for (size_t i = 0; i < list.Profiles.size(); ++i) {
        list.Profiles[i]->Name = prefix + QString::number(i + 1);
        list.Profiles[i]->Changed = false;
    }
}

} // namespace

TEST(ProfileCopy, TheFirstProfileKeepsTheTargetsNameAndCopiesStayChanged)
{
    TNokiaProfiles source;
    TNokiaProfiles target;
    NameProfiles(source, S("Ours "));
    NameProfiles(target, S("Theirs "));
    // The source still has to count as unchanged after these direct writes and both copies.
    source.Profiles[0]->Volume = 9;
    source.Profiles[0]->RingTone = S("C:\\Tones\\a.mp3");
    source.Profiles[2]->Keypad = 3;
    ASSERT_TRUE(CopyProfileTo(source, 0, target));
    ASSERT_TRUE(CopyProfileTo(source, 2, target));
    EXPECT_EQ(target.Profiles[0]->Name, S("Theirs 1")) << "the phone's own name";
    EXPECT_EQ(target.Profiles[0]->Volume, 9);
    EXPECT_EQ(target.Profiles[0]->RingTone, S("C:\\Tones\\a.mp3"));
    // Only index 0 keeps its old name; index 2 takes the source's name along with its settings.
    EXPECT_EQ(target.Profiles[2]->Name, S("Ours 3"));
    EXPECT_EQ(target.Profiles[2]->Keypad, 3);
    EXPECT_TRUE(target.Profiles[0]->Changed);
    EXPECT_TRUE(target.Profiles[2]->Changed);
    EXPECT_FALSE(target.Profiles[1]->Changed);
    EXPECT_FALSE(source.IsChanged());
}

TEST(ProfileCopy, ATargetWithFewerProfilesLimitsTheDialogAndTheCopy)
{
    TNokiaProfiles source;
    TNokiaProfiles target;
    NameProfiles(source, S("P"));
    target.Profiles.resize(3);
    // Index 4 lies beyond the target's three profiles, so the copy reports false.
    EXPECT_FALSE(CopyProfileTo(source, 4, target));

    TProfileCopyForm dialog;
    // The 2 counts from 1: it names P2, and Selection gives it back as index 1.
    dialog.SetProfiles(&source, &target, 2);
    QListWidget *list = FormControl<QListWidget>(dialog, "ProfilesList");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(FormControl<QRadioButton>(dialog, "CurrentRadio")->text(), S("Current profile (P2) only"));
    EXPECT_EQ(dialog.Selection(), QList<int>{1});
    dialog.Choose(TProfileCopyForm::ccAll);
    EXPECT_EQ(dialog.Selection(), (QList<int>{0, 1, 2}));
    dialog.Choose(TProfileCopyForm::ccSelected);
    // Boxes 1 and 2 are still ticked here, which leaves {1, 2}. Going back to the current profile
    // ignores the ticks.
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.Selection(), (QList<int>{1, 2}));
    dialog.Choose(TProfileCopyForm::ccCurrent);
    EXPECT_EQ(dialog.Selection(), QList<int>{1});
}

TEST(ProfileCopy, TheDialogRefusesWithoutBothPhonesAndCountsAreWorded)
{
    TNokiaProfiles source;
    TProfileCopyForm dialog;
    // A missing target is refused with an exception when the profiles are set, before there is
    // anything to choose.
    EXPECT_THROW(dialog.SetProfiles(&source, nullptr, 255), Zandrel::Exception);
    EXPECT_EQ(ProfilesCopiedText(1), S("One profile was copied"));
    EXPECT_EQ(ProfilesCopiedText(3), S("3 profiles were copied"));
}
