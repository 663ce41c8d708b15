// The edit panel over a profile of its own: names, track bars and their
// level panels, without a window or a phone.

#include "windows/profiles/ProfileEditPanel.h"

#include "services/profiles/SymbianProfileTypes.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks that the edit panel shows a profile without altering it and writes the user's edits
// straight into it. Each test builds a TProfile, hands its address to ShowProfile, works the
// controls by their object names and then reads the profile back. The profile is made before the
// panel and so outlives it. NameEditCase holds one row for the name field's tests, with the key
// pressed and the outcome expected.
struct NameEditCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    qint32 id;
    QString typed;
    // Qt::Key_Return or Qt::Key_Escape.
    int key;
    // Expected in the profile and in the edit field alike, once the key has been handled.
    QString expectedName;
    bool changed;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// NameEditCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const NameEditCase &c, std::ostream *out)
{
    *out << c.name;
}

class ProfileNameEdits : public ::testing::TestWithParam<NameEditCase>
{
};

// Level panel `n` (from 1) beside the bar of `row`, "Volume" or "Keypad".
QFrame *LevelPanel(const TProfileEditPanel &panel, const char *row, int n)
{
    // Row "Keypad" with n = 2 gives "KeypadLevel2". The joined name is kept in a variable because
    // constData points into it.
    const QByteArray name = QByteArray(row) + "Level" + QByteArray::number(n);
    return FormControl<QFrame>(panel, name.constData());
}

QColor LevelColour(const TProfileEditPanel &panel, const char *row, int n)
{
    return LevelPanel(panel, row, n)->palette().color(QPalette::Window);
}

} // namespace

TEST_P(ProfileNameEdits, KeysDecideTheName)
{
    const NameEditCase &c = GetParam();
    TProfile profile(c.id, 0);
    profile.Name = S("Office");
    profile.Changed = false;
    TProfileEditPanel panel;
    panel.ShowProfile(&profile);
    QLineEdit *edit = FormControl<QLineEdit>(panel, "NameEdit");
    EXPECT_EQ(edit->isReadOnly(), c.id == 1);
    int edits = 0;
    // Connected after ShowProfile, so the count covers edits and not the showing.
    QObject::connect(&panel, &TProfileEditPanel::ProfileEdited, [&] { ++edits; });
    // Read-only stops the user but not setText, which would overwrite the first profile's name in
    // the field and spoil the last check.
    if (!edit->isReadOnly())
        edit->setText(c.typed);
    QTest::keyClick(edit, Qt::Key(c.key));
    EXPECT_EQ(profile.Name, c.expectedName);
    EXPECT_EQ(profile.Changed, c.changed);
    EXPECT_EQ(edits, c.changed ? 1 : 0);
    EXPECT_EQ(edit->text(), c.expectedName);
}

// Enter stores the name without its outer blanks. A name of blanks only is dropped and the old one
// comes back into the field, just as after Escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileNameEdits,
    ::testing::Values(NameEditCase{"FirstProfileIsReadOnly", 1, QString(), Qt::Key_Return, S("Office"), false},
                      NameEditCase{"EnterTakesTheTrimmedName", 2, S("  Quiet room "), Qt::Key_Return, S("Quiet room"), true},
                      NameEditCase{"AnEmptyNameChangesNothing", 3, S("   "), Qt::Key_Return, S("Office"), false},
                      NameEditCase{"EscapeRestoresTheName", 4, S("Loud"), Qt::Key_Escape, S("Office"), false}),
    [](const ::testing::TestParamInfo<NameEditCase> &info) { return std::string(info.param.name); });

TEST(ProfileEditPanel, KeypadPositionOneIsOffAndLevelsFollowTheBars)
{
    TProfile profile(2, 0);
    profile.Keypad = 2;
    profile.Volume = 4;
    profile.Changed = false;
    TProfileEditPanel panel;
    panel.ShowProfile(&profile);
    EXPECT_FALSE(profile.Changed) << "showing changes nothing";
    QSlider *keypad = FormControl<QSlider>(panel, "KeypadBar");
    // The bar counts from 1 and the profile from 0, so Keypad 2 stands at position 3, and position
    // 1 below is stored as 0.
    EXPECT_EQ(keypad->value(), 3);

    keypad->setValue(1);
    EXPECT_EQ(profile.Keypad, 0);
    EXPECT_TRUE(profile.Changed);
    const QColor off = LevelColour(panel, "Keypad", 1);
    for (int n = 2; n <= TProfileEditPanel::KeypadLevels; ++n)
        EXPECT_EQ(LevelColour(panel, "Keypad", n), QColor(217, 183, 216)) << n;
    // Position 3 lights levels 2 and 3 and leaves 4 pale. Level 1 is the "Off" panel and stays out
    // of the colouring.
    keypad->setValue(3);
    EXPECT_EQ(LevelColour(panel, "Keypad", 2), QColor(176, 79, 147));
    EXPECT_EQ(LevelColour(panel, "Keypad", 3), QColor(176, 79, 147));
    EXPECT_EQ(LevelColour(panel, "Keypad", 4), QColor(217, 183, 216));
    EXPECT_EQ(LevelColour(panel, "Keypad", 1), off) << "\"Off\" keeps its colour";

    // Volume has no such offset: position 7 is stored as 7 and lights levels 1 to 7.
    FormControl<QSlider>(panel, "VolumeBar")->setValue(7);
    EXPECT_EQ(profile.Volume, 7);
    for (int n = 1; n <= TProfileEditPanel::VolumeLevels; ++n)
        EXPECT_EQ(LevelColour(panel, "Volume", n), n <= 7 ? QColor(48, 104, 255) : QColor(168, 192, 255)) << n;
}

TEST(ProfileEditPanel, TheFirstProfilesNameLooksReadOnlyAndTheKeypadLevelsAreNamed)
{
    TProfile first(1, 0);
    TProfile second(2, 0);
    TProfileEditPanel panel;
    const QLineEdit *edit = FormControl<QLineEdit>(panel, "NameEdit");
    panel.ShowProfile(&first);
    EXPECT_EQ(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Button));
    panel.ShowProfile(&second);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));

    QStringList captions;
    for (int n = 1; n <= TProfileEditPanel::KeypadLevels; ++n) {
        const auto *label = qobject_cast<const QLabel *>(LevelPanel(panel, "Keypad", n));
        // A panel that is not a label adds an empty caption, so the comparison below fails instead
        // of the test crashing on a null pointer.
        captions << (label ? label->text() : QString());
    }
    EXPECT_EQ(captions, (QStringList{S("Off"), S("1"), S("2"), S("3")}));
}

TEST(ProfileEditPanel, ToneListsFindThePathsWhateverTheirCase)
{
    TProfile profile(2, 0);
    profile.RingTone = S("c:\\nokia\\sounds\\digital\\RING.mp3");
    profile.MsgTone = S("E:\\gone.mp3");
    profile.Changed = false;
    TProfileEditPanel panel;
    panel.ShowProfile(&profile);
    // The ring tone differs from the second path only in case and must be found at index 1.
    panel.FillToneLists({S("Z:\\System\\beep.rng"), S("C:\\Nokia\\Sounds\\Digital\\ring.mp3")});
    EXPECT_EQ(FormControl<QComboBox>(panel, "RingtoneCombo")->currentIndex(), 1);
    EXPECT_EQ(FormControl<QComboBox>(panel, "MsgAlertCombo")->currentIndex(), -1)
        << "a tone not on the phone selects nothing";
    EXPECT_FALSE(profile.Changed) << "filling the lists changes nothing";
    // Unlike the fill, a change of the choice is written to the profile, with the path spelled as
    // in the list.
    FormControl<QComboBox>(panel, "ChatAlertCombo")->setCurrentIndex(0);
    EXPECT_EQ(profile.ChatTone, S("Z:\\System\\beep.rng"));
    EXPECT_TRUE(profile.Changed);
}

// A phone full of sound files: every tone is listed, and the profile's tone
// is found at the end of the list whatever its case. How long the fill takes
// is measured by ProfileEditPanel_bench.
TEST(ProfileEditPanel, FiveThousandTonesAreAllListedAndTheProfilesToneSelected)
{
    QStringList tones;
    for (int i = 0; i < 5000; ++i)
        tones << S("E:\\Sounds\\Digital\\tone %1.mp3").arg(i);
    TProfile profile(2, 0);
    // In capitals the path equals no list entry exactly, so only a search that ignores case
    // reaches index 4999.
    profile.RingTone = tones.last().toUpper();
    TProfileEditPanel panel;
    panel.ShowProfile(&profile);
    panel.FillToneLists(tones);
    for (const char *name : {"RingtoneCombo", "MsgAlertCombo", "ChatAlertCombo"})
        EXPECT_EQ(FormControl<QComboBox>(panel, name)->count(), 5000) << name;
    EXPECT_EQ(FormControl<QComboBox>(panel, "RingtoneCombo")->currentIndex(), 4999);
}

TEST(ProfileEditPanel, AllCallsTicksAndLocksTheGroups)
{
    TProfile profile(2, 0);
    profile.AlertGroups.Add(8);
    TProfileEditPanel panel;
    // The list gets a row for all calls in front of the groups, so group 7 is row 1 and group 8 is
    // row 2. The groups are filled in before the profile is shown, whose group 8 then ticks row 2.
    panel.FillAlertList({{7, S("Family")}, {8, S("Work")}});
    panel.ShowProfile(&profile);
    QListWidget &list = *FormControl<QListWidget>(panel, "AlertCheckList");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), S("All calls"));
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Checked);

    list.item(0)->setCheckState(Qt::Checked);
    // No groups is how the profile stores all calls, although every row now looks ticked.
    EXPECT_EQ(profile.AlertGroups.Count(), 0) << "all calls: no groups";
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(list.item(i)->checkState(), Qt::Checked) << i;
        EXPECT_FALSE(list.item(i)->flags() & Qt::ItemIsEnabled) << i;
    }
    // Taking the tick off "All calls" unlocks the groups again; with Family unticked as well, only
    // group 8 is left in the profile.
    list.item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(list.item(1)->flags() & Qt::ItemIsEnabled);
    list.item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(profile.AlertGroups.Values(), QList<qint32>{8});
}
