// The profiles window over a phone that arrives through the simulated agent:
// the section's node opens it, and it reads the profiles from the phone
// through the shell's progress window.

#include "windows/profiles/ProfilesForm.h"

#include "link/phone/NodeTree.h"
#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/PhoneErrorTexts.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"
#include "platform/Exception.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/ProfilesProgressTexts.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "shell/DesktopHandoff.h"
#include "shell/ReportMenus.h"
#include "shell/SharedDialogs.h"
#include "shell/SectionSwitch.h"
#include "support/Golden.h"
#include "support/OutsideFiles.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/CommandReach.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/PhoneSimRig.h"
#include "support/widgets/CommandPictureChecks.h"
#include "support/widgets/FormControl.h"
#include "services/files/FilesPhoneService.h"
#include "services/files/n7650files.h"
#include "shell/WindowMessages.h"
#include "windows/profiles/ProfileCopy.h"
#include "windows/profiles/ProfileEditPanel.h"
#include "windows/profiles/ProfilesGridModel.h"
#include "windows/profiles/ProfilesSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Must equal the identity in the JSON below, because the tests wait for the phone and look it up
// by this text.
const QString kProfilesSimIMEI = QStringLiteral("356789012345697");

// Five profiles, each there for a check: a blank first name that must show as the built-in one, a
// silent type with warnings on, the volumes 1, 5 and 10, a keypad value, and a ring tone whose
// path differs from the stored file only in case. The image file must stay out of the tone lists.
PhoneDescription ProfilesPhone()
{
    return PhoneDescription::FromJson(QByteArrayLiteral(R"({
  "identity": {"imei": "356789012345697", "agentVersion": "2.61", "manufacturer": "Nokia",
               "model": "Nokia 3650", "productCode": "NHL-8", "machineUid": "0x101F466A",
               "ownerName": "Profiles Example", "agentPath": "C:\\System\\Apps\\ZDLAgent\\ZDLAgent.app"},
  "files": [
    {"path": "C:\\Nokia\\Sounds\\Digital\\Tune.mid", "text": "tune"},
    {"path": "C:\\Nokia\\Sounds\\Simple\\Beep.rng", "text": "beep"},
    {"path": "C:\\Nokia\\Images\\beach.jpg", "text": "beach"}
  ],
  "profiles": [
    {"name": " ", "volume": 3, "ringType": 4, "warning": true},
    {"name": "Quiet", "volume": 1},
    {"name": "Office", "volume": 5, "keypad": 2, "ringTone": "c:\\nokia\\sounds\\digital\\TUNE.MID"},
    {"name": "Loud", "volume": 10, "vibro": true},
    {"name": "Beeper", "ringType": 3}
  ]})"));
}

// OpenProfiles brings the window up over the connected phone, and ReadProfiles goes one step
// further and fills it from the phone. A test calls one of the two first and then checks
// HasFatalFailure, since a failed ASSERT in a helper ends only the helper.
class ProfilesLinkTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        RegisterProfilesService();
        RegisterFilesService();
        RegisterProfilesWindow();
        // Message boxes are recorded and answered with Ok at once, so no modal box stops a test.
        // Tests that need Ignore or Abort put their own handler in this place.
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
    }

    // The phone connected and its profiles' window shown.
    void OpenProfiles()
    {
        // The main window comes before the simulator starts, so the phone arrives at a shell that
        // is already running.
        ShowMainWindow(true, false);
        ASSERT_FALSE(HasFatalFailure());
        sim = std::make_unique<PhoneSim>(ProfilesPhone());
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(kProfilesSimIMEI); }, kArrivalMs));
        phone = phones.GetPhone(phones.IndexOfIMEI(kProfilesSimIMEI));
        // Focusing the node only selects it. The next line calls the switcher's timer handler by
        // hand, so the section changes without waiting for the timer.
        ASSERT_TRUE(form->PhoneTree->FocusNode(phone->Nodes().ProfilesNode));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        // The form may appear later than the switch, so the test waits up to five seconds for one
        // that is both active and visible before keeping its pointer.
        ASSERT_TRUE(WaitFor([] { return ActiveProfilesForm() && ActiveProfilesForm()->isVisible(); }, 5000));
        window = ActiveProfilesForm();
    }

    QTreeView *Grid() const { return FormControl<QTreeView>(*window, "ProfilesGrid"); }
    TProfileEditPanel *EditPanel() const { return FormControl<TProfileEditPanel>(*window, "EditPanel"); }

    // Takes the names as the grid shows them, so a profile with a blank name appears here under
    // its built-in name.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < window->Rows->rowCount(); ++row)
            names << window->Rows->index(row, pcProfile).data().toString();
        return names;
    }

    // The phone's profiles as read, with the window up to date.
    void ReadProfiles()
    {
        OpenProfiles();
        ASSERT_FALSE(HasFatalFailure());
        // The trigger returns after the read is done, which is why the result can be checked on
        // the next line without waiting. A box of any kind counts as a failure here.
        window->ReadButton->trigger();
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        ASSERT_FALSE(window->Profiles()->IsChanged());
    }

    // Counts over the simulator's whole request log, so a test clears the log first when it wants
    // the requests of one command alone.
    int SentRequests(TAgentRequest request) const
    {
        const QList<SimFrame> log = sim->Requests();
        return int(std::count_if(log.begin(), log.end(), [&](const SimFrame &f) { return f.Request() == request; }));
    }

    // Borrowed pointers, null until OpenProfiles has set them. One test below relies on the null
    // window to tell its first pass from its second.
    IPhone *phone = nullptr;
    TProfilesForm *window = nullptr;
    QStringList boxes;
};

} // namespace

TEST_F(ProfilesLinkTest, TheNodeShowsTheCachedProfilesAndReadReplacesThem)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // The window works on the phone's own list, not on a copy, so edits made through either are
    // the same edits.
    ASSERT_EQ(window->Profiles(), PhoneProfiles(*phone));
    // Before any read the grid shows the service's list: the built-in names.
    ASSERT_EQ(window->Rows->rowCount(), TNokiaProfiles::ProfileCount);
    EXPECT_EQ(window->Rows->index(0, pcProfile).data().toString(), TNokiaProfiles::BuiltInName(0));

    ASSERT_TRUE(window->ReadButton->isEnabled());
    // The trace is emptied right before the read, so the progress line found afterwards must come
    // from this read and not from the connection.
    CallLogger.Clear();
    window->ReadButton->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    // The read reported to the shell's progress window.
    const QList<QByteArray> traced = CallLogger.Lines();
    EXPECT_TRUE(std::any_of(traced.begin(), traced.end(),
                            [](const QByteArray &line) { return line.endsWith(" ProfilesStartRWProcess"); }));
    // The phone's first profile has a single space for a name, and the grid puts the built-in name
    // in its place. The other four come over as they are.
    EXPECT_EQ(Names(), (QStringList{TNokiaProfiles::BuiltInName(0), S("Quiet"), S("Office"), S("Loud"), S("Beeper")}));
    EXPECT_EQ(window->Rows->index(0, pcIncomingCall).data().toString(), S("Silent"));
    EXPECT_EQ(window->Rows->index(0, pcWarnings).data().toString(), S("Yes"));
    // Loud has volume 10, so its picture is piVolume1 + 9, and Office has keypad 2, so its picture
    // is piKeypad0 + 2.
    EXPECT_EQ(window->Rows->ImageAt(3, pcIncomingCall), piVolume1 + 9);
    EXPECT_EQ(window->Rows->ImageAt(2, pcKeypad), piKeypad0 + 2);
    EXPECT_EQ(Grid()->currentIndex().row(), 0);
}

// The refusal hits the request that opens the profiles, before any data has come, so the built-in
// names must still be in the rows.
TEST_F(ProfilesLinkTest, ARefusedReadSaysSoAndKeepsTheList)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // The simulator answers this request with an error code, sent as a 16-bit big-endian number,
    // instead of doing it.
    sim->RefuseRequest(AgentRequest::OpenProfiles, BE16ToBytes(1), 1, 1);
    window->ReadButton->trigger();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().startsWith(S("Error reading profiles: "))) << boxes.last().toStdString();
    EXPECT_EQ(window->Rows->index(1, pcProfile).data().toString(), TNokiaProfiles::BuiltInName(1));
}

TEST_F(ProfilesLinkTest, WithoutAPhoneTheWindowRefusesToFill)
{
    TFakeShellHost host;
    // Built directly with no phone given to it, which the node's way of opening the window does
    // not allow for. Filling it has to throw, not show an empty list.
    TProfilesForm lone(nullptr, host);
    EXPECT_THROW(lone.UpdateProfiles(), Zandrel::Exception);
}

TEST_F(ProfilesLinkTest, WriteWaitsForAChangeAndAllDataWritesEveryProfile)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(window->WriteButton->isEnabled());
    EXPECT_TRUE(window->aWriteAll->isEnabled());
    // An edit in the panel reaches the focused profile, its row and the button.
    Grid()->setCurrentIndex(window->Rows->index(2, pcProfile));
    ASSERT_EQ(EditPanel()->Profile(), window->Profiles()->Profiles[2].get());
    // Moving the slider is the user's way in: it must set the volume from 5 to 7, mark the row as
    // changed and switch the write button on, with no call to UpdateButtons from the test.
    FormControl<QSlider>(*EditPanel(), "VolumeBar")->setValue(7);
    EXPECT_EQ(window->Profiles()->Profiles[2]->Volume, 7);
    EXPECT_EQ(window->Rows->ImageAt(2, pcChanged), int(piChanged));
    ASSERT_TRUE(window->WriteButton->isEnabled());

    // Drops the requests of the read above, so the counts below belong to the write.
    sim->ClearRequests();
    window->WriteButton->trigger();
    EXPECT_EQ(SentRequests(AgentRequest::SetProfileVolume), 1) << "changed data only";
    EXPECT_EQ(boxes, QStringList{S("Profiles are written successfully")});
    EXPECT_FALSE(window->WriteButton->isEnabled());

    boxes.clear();
    sim->ClearRequests();
    window->aWriteAll->trigger();
    // Nothing is marked as changed at this point, so five volume requests show that this command
    // ignores the marks.
    EXPECT_EQ(SentRequests(AgentRequest::SetProfileVolume), TNokiaProfiles::ProfileCount);
    EXPECT_EQ(boxes, QStringList{S("Profiles are written successfully")});
}

// A refused session ends the write before the finish callback that would set
// the error text: the write must not pass for a success.
TEST_F(ProfilesLinkTest, ARefusedWriteNeverSaysSuccess)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // The name is set on the profile itself and not through the panel, so the test has to refresh
    // the buttons before it can use Write.
    window->Profiles()->Profiles[1]->SetName(S("Hushed"));
    window->UpdateButtons();
    sim->RefuseRequest(AgentRequest::OpenProfiles, BE16ToBytes(1), 1, 1);
    window->WriteButton->trigger();
    // One box exactly: a success message after the error would make it two.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(S("Error writing profiles: "))) << boxes.first().toStdString();
    // The text must be longer than its fixed beginning, so an error without a reason fails here.
    EXPECT_GT(boxes.first().size(), S("Error writing profiles: ").size()) << "the reason follows";
    EXPECT_TRUE(window->Profiles()->IsChanged()) << "the change is still to be sent";
}

TEST_F(ProfilesLinkTest, AProfilePassedOverAfterIgnoreIsToldByItsName)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // Two changed profiles, so that one can fail while the other must still be written.
    window->Profiles()->Profiles[2]->SetVolume(8);
    window->Profiles()->Profiles[4]->SetVolume(9);
    window->UpdateButtons();
    services.MessageBox = [this](QWidget *, int, const QString &text, int) {
        boxes << text;
        // The question about a single profile has its number in it, as in "Error writing Profile
        // #3", and gets Ignore. The closing summary has no number sign and gets Ok.
        return int(text.startsWith(S("Error ")) && text.contains(u'#') ? QMessageBox::Ignore : QMessageBox::Ok);
    };
    // The phone refuses the first changed profile's volume; the user
    // ignores it.
    sim->RefuseRequest(AgentRequest::SetProfileVolume, BE16ToBytes(1));

    window->WriteButton->trigger();

    // The question counts profiles from 1, so index 2 is #3. The summary counts only what was to
    // be written, two changed profiles and not five.
    EXPECT_EQ(boxes, QStringList({S("Error writing Profile #3"), S("1 of 2 profiles could not be written: Office")}));
    const SimProfiles written = sim->Phone().profiles;
    // Office keeps the phone's volume of 5, since its request was refused, while Beeper after it
    // has taken the new 9.
    EXPECT_EQ(written.profiles[2].volume, 5);
    EXPECT_EQ(written.profiles[4].volume, 9);
    EXPECT_TRUE(window->Profiles()->Profiles[2]->Changed) << "still to be sent";

    // The same for a read: the second profile's volume is refused.
    boxes.clear();
    // The last argument picks the second such request, which belongs to Quiet. The summary then
    // says 1 of 5, because a read goes over the whole list.
    sim->RefuseRequest(AgentRequest::GetProfileVolume, BE16ToBytes(1), 2);
    window->ReadButton->trigger();
    EXPECT_EQ(boxes, QStringList({S("Error reading Profile #2"), S("1 of 5 profiles could not be read: Quiet")}));
}

// A profile the read had passed over is written with only the settings the
// user changed: they reach the phone, so the write is a success that names
// what it did not send, never a profile that "could not be written".
// However the user leaves the name field, the name typed there is the
// profile's, and as the user's edit it marks the profile changed; only Esc
// gives the typed text up.
struct LeaveNameCase
{
    const char *name;
    // A plain function pointer, so the lambdas below cannot capture anything and get the window,
    // the grid and the name field passed in.
    void (*leave)(TProfilesForm &window, QTreeView &grid, QLineEdit &edit);
    // Says whether the typed name stays. The changed mark and the write button must follow the
    // same value.
    bool kept;
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const LeaveNameCase &c, std::ostream *out)
{
    *out << c.name;
}

// The parameter is mixed in beside the existing fixture, so these cases use the same phone and
// window helpers as the plain tests.
class ProfilesNameLeaving : public ProfilesLinkTest, public ::testing::WithParamInterface<LeaveNameCase>
{
};

TEST_P(ProfilesNameLeaving, TheTypedNameIsKeptAndMarksTheProfileChanged)
{
    const LeaveNameCase &c = GetParam();
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    QTreeView &grid = *Grid();
    grid.setCurrentIndex(window->Rows->index(2, pcProfile));
    QLineEdit &edit = *FormControl<QLineEdit>(*EditPanel(), "NameEdit");
    window->window()->activateWindow();
    // A widget reports focus only while its window is active, so the focus check below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
    edit.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(edit.hasFocus());
    // Selects the old name so that typing replaces it. Without this the new text would be added to
    // "Office".
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("Meeting room"));
    // The reference is read again after the field is left, in one case after a whole read from the
    // phone, so the test counts on the list keeping the same profile object.
    const TProfile &office = *window->Profiles()->Profiles[2];
    ASSERT_EQ(office.Name, S("Office")) << "typing alone takes nothing yet";

    c.leave(*window, grid, edit);

    EXPECT_EQ(office.Name, c.kept ? S("Meeting room") : S("Office"));
    EXPECT_EQ(office.Changed, c.kept);
    EXPECT_EQ(window->WriteButton->isEnabled(), c.kept);
    EXPECT_EQ(window->Rows->index(2, pcProfile).data().toString(), office.Name);
    // After another row is chosen the panel shows that row's profile, and the field's text no
    // longer says anything about Office.
    if (EditPanel()->Profile() == &office) {
        EXPECT_EQ(edit.text(), office.Name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProfilesNameLeaving,
    ::testing::Values(
        LeaveNameCase{"Enter", [](TProfilesForm &, QTreeView &, QLineEdit &edit) { QTest::keyClick(&edit, Qt::Key_Return); },
                      true},
        LeaveNameCase{"Tab", [](TProfilesForm &, QTreeView &, QLineEdit &edit) { QTest::keyClick(&edit, Qt::Key_Tab); },
                      true},
        LeaveNameCase{"ClickElsewhere",
                      [](TProfilesForm &window, QTreeView &grid, QLineEdit &) {
                          // The click lands on the row that is already current, so the field is
                          // left without a change of profile. The rectangle is in viewport
                          // coordinates, which is why the viewport gets the click.
                          const QRect row = grid.visualRect(window.Rows->index(2, pcProfile));
                          QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, row.center());
                      },
                      true},
        LeaveNameCase{"LanguageSwitch",
                      [](TProfilesForm &window, QTreeView &, QLineEdit &) {
                          // Neither step here moves the focus or presses a key, so the typed name
                          // must be taken before the texts are refreshed and not only when the
                          // field is left.
                          QEvent change(QEvent::LanguageChange);
                          QApplication::sendEvent(FormControl<TProfileEditPanel>(window, "EditPanel"), &change);
                          window.UpdateLanguage();
                      },
                      true},
        LeaveNameCase{"AnotherProfileChosen",
                      [](TProfilesForm &window, QTreeView &grid, QLineEdit &) {
                          // Row 3 is Loud. The name must end up in row 2, the profile it was typed
                          // for, and not in the one just chosen.
                          grid.setCurrentIndex(window.Rows->index(3, pcProfile));
                      },
                      true},
        LeaveNameCase{"ReadFromThePhone",
                      [](TProfilesForm &window, QTreeView &, QLineEdit &) { window.ReadButton->trigger(); }, true},
        LeaveNameCase{"Escape", [](TProfilesForm &, QTreeView &, QLineEdit &edit) { QTest::keyClick(&edit, Qt::Key_Escape); },
                      false}),
    [](const ::testing::TestParamInfo<LeaveNameCase> &info) { return std::string(info.param.name); });

// The second profile's volume is refused in the very first read, so the list has no values of the
// phone's for it. A write must then send the edited volume and leave the phone's other settings
// alone.
TEST_F(ProfilesLinkTest, AProfileWrittenOnlyAsChangedHereIsWrittenNotFailed)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    services.MessageBox = [this](QWidget *, int, const QString &text, int) {
        boxes << text;
        return int(text.startsWith(S("Error ")) && text.contains(u'#') ? QMessageBox::Ignore : QMessageBox::Ok);
    };
    sim->RefuseRequest(AgentRequest::GetProfileVolume, BE16ToBytes(1), 2);
    window->ReadButton->trigger();
    // Never read before: the list still shows the built-in name.
    ASSERT_EQ(boxes, QStringList({S("Error reading Profile #2"), S("1 of 5 profiles could not be read: Silent")}));
    boxes.clear();
    // The phone's state before the edit. Only the second profile's volume is altered in it below,
    // so the comparison also catches a setting that was sent without being changed.
    SimProfiles expected = sim->Phone().profiles;

    Grid()->setCurrentIndex(window->Rows->index(1, pcProfile));
    FormControl<QSlider>(*EditPanel(), "VolumeBar")->setValue(8);
    ASSERT_TRUE(window->WriteButton->isEnabled());
    window->WriteButton->trigger();

    // Success comes first, followed by a blank line and the note about the partly written profile.
    // The note uses the name in the list, "Silent", although the phone calls this profile "Quiet".
    EXPECT_EQ(boxes, QStringList{S("Profiles are written successfully") + S("\n\n")
                                 + PartlyWrittenProfilesText({S("Silent")})});
    expected.profiles[1].volume = 8;
    const SimProfiles written = sim->Phone().profiles;
    // The name check matters most for index 1: the phone must still have "Quiet", which shows that
    // the built-in name in the list was not sent over it.
    for (int i = 0; i < SimProfiles::Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written.profiles[i].volume, expected.profiles[i].volume);
        EXPECT_EQ(written.profiles[i].name, expected.profiles[i].name);
        EXPECT_EQ(written.profiles[i].ringType, expected.profiles[i].ringType);
        EXPECT_EQ(written.profiles[i].ringTone, expected.profiles[i].ringTone);
    }
    EXPECT_FALSE(window->Profiles()->IsChanged());
    EXPECT_FALSE(window->WriteButton->isEnabled());
}

// The user's unwritten edit in the panel, then a read: the edit stays in the
// row, marked, with Write on; a profile the phone also changed takes the
// phone's other settings and is named to the user. The phone's store after
// the write holds both sides' changes.
TEST_F(ProfilesLinkTest, AReadKeepsThePanelsUnwrittenEditAndNamesAProfileChangedOnBothSides)
{
    struct Case
    {
        const char *what;
        bool phoneChanges; // Office's ringing type 0 -> 2 on the phone
    };
    // Both cases run on one window and one phone, so the second starts from what the first has
    // written.
    for (const Case &c : {Case{"the user only", false}, Case{"both sides", true}}) {
        SCOPED_TRACE(c.what);
        // Only the first pass opens the window. Opening again would start a second simulator, so
        // the later pass just reads.
        if (!window)
            ReadProfiles();
        else
            window->ReadButton->trigger();
        ASSERT_FALSE(HasFatalFailure());
        boxes.clear();
        Grid()->setCurrentIndex(window->Rows->index(2, pcProfile));
        // Volume 7 is on the phone after the first pass, so the second pass uses 9 to make a real
        // change again.
        FormControl<QSlider>(*EditPanel(), "VolumeBar")->setValue(c.phoneChanges ? 9 : 7);
        if (c.phoneChanges)
            sim->WithPhone([](PhoneDescription &p) { p.profiles.profiles[2].ringType = 2; });
        // Taken after the phone's own change and before the write, so it holds the new ringing
        // type but still the old volume, 5 in the first pass and 7 in the second.
        SimProfiles expected = sim->Phone().profiles;

        window->ReadButton->trigger();

        // Two edits to different settings of one profile are merged and the profile is named. When
        // just the user has changed it, the read must stay silent.
        EXPECT_EQ(boxes, c.phoneChanges ? QStringList{BothChangedProfilesText({S("Office")})} : QStringList{});
        const TProfile &office = *window->Profiles()->Profiles[2];
        EXPECT_EQ(office.Volume, c.phoneChanges ? 9 : 7);
        EXPECT_EQ(office.RingType, expected.profiles[2].ringType);
        EXPECT_EQ(window->Rows->ImageAt(2, pcChanged), int(piChanged));
        EXPECT_TRUE(window->WriteButton->isEnabled());
        EXPECT_EQ(sim->Phone().profiles.profiles[2].volume, expected.profiles[2].volume) << "a read writes nothing";

        boxes.clear();
        window->WriteButton->trigger();
        EXPECT_EQ(boxes, QStringList{S("Profiles are written successfully")});
        EXPECT_EQ(sim->Phone().profiles.profiles[2].volume, c.phoneChanges ? 9 : 7);
        // The written profile must still have the phone's ringing type, so the user's volume is
        // added to the phone's change and does not undo it.
        EXPECT_EQ(sim->Phone().profiles.profiles[2].ringType, expected.profiles[2].ringType);
        EXPECT_FALSE(window->WriteButton->isEnabled());
    }
}

// The handset changed the very setting the user changed since the read: the
// write puts nothing over the phone's copy and says what became of the
// user's change, not only that the profile was not written.
TEST_F(ProfilesLinkTest, AWriteNamesAProfileChangedOnBothSidesAndKeepsTheUsersChangeMarked)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    Grid()->setCurrentIndex(window->Rows->index(2, pcProfile));
    FormControl<QSlider>(*EditPanel(), "VolumeBar")->setValue(9);
    // Here both sides change the same setting, from 5 to 9 in the window and to 2 on the phone, so
    // unlike in the test above the two cannot be merged.
    sim->WithPhone([](PhoneDescription &p) { p.profiles.profiles[2].volume = 2; });

    window->WriteButton->trigger();

    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    // Only the end of the box is compared: a blank line and then the text about the change on both
    // sides.
    EXPECT_TRUE(boxes.constFirst().endsWith(S("\n\n") + BothChangedAtWriteText({S("Office")})))
        << boxes.constFirst().toStdString();
    EXPECT_EQ(sim->Phone().profiles.profiles[2].volume, 2) << "the phone's copy is kept";
    // The user's 9 stays in the window, still marked and with Write on, so the refusal to
    // overwrite loses neither value.
    EXPECT_EQ(window->Profiles()->Profiles[2]->Volume, 9);
    EXPECT_EQ(window->Rows->ImageAt(2, pcChanged), int(piChanged));
    EXPECT_TRUE(window->WriteButton->isEnabled());
}

// The user stops the write at a profile the phone refused: the box names the
// profile and the phone's reason, not a number.
TEST_F(ProfilesLinkTest, AWriteStoppedAtARefusedProfileSaysWhichAndWhy)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    window->Profiles()->Profiles[2]->SetVolume(8);
    window->Profiles()->Profiles[4]->SetVolume(9);
    window->UpdateButtons();
    services.MessageBox = [this](QWidget *, int, const QString &text, int) {
        boxes << text;
        // Abort instead of Ignore ends the whole write at the refused profile.
        return int(text.startsWith(S("Error ")) && text.contains(u'#') ? QMessageBox::Abort : QMessageBox::Ok);
    };
    // The code travels as an unsigned 16-bit number: -14 becomes 65522, the bytes FF F2. The
    // expected text is looked up with -14, so the sign has to survive the way back.
    sim->RefuseRequest(AgentRequest::SetProfileVolume, BE16ToBytes(quint16(-14)));
    // The description gives Beeper no volume, so its value is taken from the simulator instead of
    // being written out here.
    const int untouched = sim->Phone().profiles.profiles[4].volume;

    window->WriteButton->trigger();

    EXPECT_EQ(boxes, QStringList({S("Error writing Profile #3"),
                                  S("Error writing profiles: The phone did not take \"Office\": %1. The profiles "
                                    "after it were not written.")
                                      .arg(PhoneErrorText(-14))}));
    EXPECT_EQ(sim->Phone().profiles.profiles[4].volume, untouched);
    EXPECT_TRUE(window->Profiles()->Profiles[2]->Changed) << "still to be sent";
    EXPECT_TRUE(window->Profiles()->Profiles[4]->Changed) << "still to be sent";
}

TEST_F(ProfilesLinkTest, WithoutALinkWritingSaysTheDisconnectedPhone)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    window->Profiles()->Profiles[3]->SetVolume(2);
    sim->Stop();
    // The phone object learns of the lost link some time after the simulator stops, so the test
    // waits for it before looking at the buttons.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    window->UpdateButtons();
    // The profile is changed, yet the button is off, because writing needs a link as well as a
    // change.
    EXPECT_FALSE(window->WriteButton->isEnabled());
    // Called directly, past the disabled button, to check that the write itself also looks at the
    // connection.
    window->WriteToPhone(false);
    EXPECT_EQ(boxes, QStringList{S("Phone is not connected")});
}

TEST_F(ProfilesLinkTest, AProfileFileLoadsAsChangedAndSavesInTheFileFormat)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // The sample serves as input and as the expected result: loading and saving it again must give
    // the same text.
    const GoldenCase sample{TestDataPath(S("services/profiles/sample.pfl")), S("sample.pfl")};
    ASSERT_TRUE(window->LoadProfilesFile(sample.input)) << boxes.join(u'|').toStdString();
    // Everything loaded counts as changed, because the phone does not have it yet. That is what
    // switches Write on.
    EXPECT_TRUE(window->Profiles()->IsChanged());
    EXPECT_TRUE(window->WriteButton->isEnabled());
    EXPECT_EQ(window->Rows->ImageAt(0, pcChanged), int(piChanged));

    QTemporaryDir dir;
    const QString saved = dir.filePath(S("saved.pfl"));
    ASSERT_TRUE(window->SaveProfilesFile(saved));
    EXPECT_EQ(boxes, QStringList{S("Profiles were saved successfully")});
    EXPECT_TRUE(MatchesGoldenFile(sample, ReadFile(saved), GoldenForm::Text));
}

TEST_F(ProfilesLinkTest, ADamagedFileOrAFailedSaveSaysSoAndChangesNothing)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // The whole list as bytes, so the comparison after the failed load covers every setting that
    // is saved and not just the names.
    const QByteArray before = window->Profiles()->SaveToBytes();
    QTemporaryDir dir;
    const QString damaged = dir.filePath(S("damaged.pfl"));
    // The first line is a well-formed profile and the second is not, which would show up a loader
    // that fills the list line by line.
    WriteFile(damaged, "1\t0047\t\t2\t3\t\t\t1\t0\t1\t\r\nx\tnot a profile\r\n");
    EXPECT_FALSE(window->LoadProfilesFile(damaged));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.last().startsWith(S("Error loading %1 :").arg(QDir::toNativeSeparators(damaged))))
        << boxes.last().toStdString();
    EXPECT_EQ(window->Profiles()->SaveToBytes(), before) << "not even the good first line is taken";
    EXPECT_FALSE(window->Profiles()->IsChanged());

    // A file where the folder should be: the save cannot make its folder.
    WriteFile(dir.filePath(S("taken")), "file");
    const QString blocked = dir.filePath(S("taken/profiles.pfl"));
    EXPECT_FALSE(window->SaveProfilesFile(blocked));
    // The second box belongs to the save, as the first is still there from the failed load.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.last().startsWith(S("Error saving %1 :").arg(QDir::toNativeSeparators(blocked))))
        << boxes.last().toStdString();
}

TEST_F(ProfilesLinkTest, CopyingOffersOtherPhonesAndCountsTheCopies)
{
    // A phone of platform class 0 (a 3650) and one of another class (a 6620).
    const QString otherIMEI = S("352099001761499");
    // The phone to copy to is never connected. Its stored basic information is enough for it to be
    // in the phone list.
    TPhoneBasicInfo info;
    info.IMEI = otherIMEI;
    info.Model = S("NHL-8");
    info.Alias = S("Spare");
    // The folder has to exist before the file can be saved into it.
    ASSERT_TRUE(CreateFolderPath(PhoneDataFolder::PathOf(otherIMEI)));
    ASSERT_TRUE(info.SaveToFile(PhoneDataFolder::PathOf(otherIMEI) + S("/BasicInfo.dat"), 0, QString()));
    StorePhone(S("352099001761498"));
    ASSERT_FALSE(HasFatalFailure());
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    const int at = phones.IndexOfIMEI(otherIMEI);
    ASSERT_GE(at, 0);
    IPhone *other = phones.GetPhone(at);
    // A phone connecting rebuilds the menu: start from an empty one.
    window->CopyToPhoneMenu->clear();
    window->UpdateButtons();
    // With an empty menu there is nowhere to copy to, so the button is off until the message below
    // has rebuilt the menu.
    ASSERT_FALSE(window->CopyToPhoneButton->isEnabled());
    SendWindowMessage(window, WM_NEW_PHONE_CONNECTED);
    EXPECT_TRUE(window->CopyToPhoneButton->isEnabled());
    QStringList items;
    for (QAction *item : window->CopyToPhoneMenu->actions())
        items << item->text();
    ASSERT_EQ(items, QStringList{S("Spare [%1]").arg(other->GetPhoneModel())})
        << "neither the phone shown nor one of another platform class";

    TNokiaProfiles *theirs = PhoneProfiles(*other);
    // Kept to show that the copy leaves the name of the first profile alone, while the second one
    // takes the name "Quiet".
    const QString firstName = theirs->Profiles[0]->Name;
    // The menu entry opens a modal dialog and returns only when it is closed, so the answer is
    // queued beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TProfileCopyForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Choose(TProfileCopyForm::ccAll);
        dialog->accept();
    });
    window->CopyToPhoneMenu->actions().first()->trigger();
    // All five are counted, including the first one, whose name stays.
    EXPECT_EQ(boxes, QStringList{S("5 profiles were copied")});
    EXPECT_EQ(theirs->Profiles[0]->Name, firstName);
    EXPECT_EQ(theirs->Profiles[1]->Name, S("Quiet"));
    // The copies are marked as changed in the other phone's list, since they have not been written
    // to that phone.
    EXPECT_TRUE(theirs->Profiles[1]->Changed);
}

TEST_F(ProfilesLinkTest, ReportsTakeTheSelectedRowsOnlyWhenTwoOrMoreAre)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    TReportSource source;
    // The window puts its phone and a filter into the report source. The filter decides for each
    // profile whether it goes into the report.
    window->ReportCallback(&source, rsProfiles, source);
    EXPECT_EQ(source.Phone, phone);
    ASSERT_TRUE(source.Filter);
    const auto &list = window->Profiles()->Profiles;
    // The filter is taken once and asked again after the selection has changed, so it has to look
    // at the selection at the time of the call.
    auto passing = [&] {
        QList<int> rows;
        for (int i = 0; i < int(list.size()); ++i)
            if (source.Filter(list[size_t(i)].get()))
                rows << i;
        return rows;
    };
    Grid()->setCurrentIndex(window->Rows->index(1, pcProfile));
    EXPECT_EQ(passing(), (QList<int>{0, 1, 2, 3, 4})) << "one row selected: all";
    QItemSelectionModel *selection = Grid()->selectionModel();
    // Select without Clear adds row 3 to row 1, which makes two selected rows.
    selection->select(window->Rows->index(3, pcProfile), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(passing(), (QList<int>{1, 3}));
    // A profile that is not in the window's list. With two rows selected, the filter must turn it
    // down and not take it for one of them.
    TProfile stranger(1, 0);
    EXPECT_FALSE(source.Filter(&stranger)) << "a profile without a row";
}

TEST_F(ProfilesLinkTest, ABusyLinkRefusesReadAndWriteAndSendsNothing)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    auto *session = dynamic_cast<TSymbianPhone *>(phone);
    ASSERT_NE(session, nullptr);
    window->Profiles()->Profiles[1]->SetVolume(9);
    window->UpdateButtons();
    sim->ClearRequests();
    // Set by hand to stand for a link that is in use, and put back before the checks, so the rest
    // of the test and its clean-up find the link free.
    session->Transport()->Busy = true;
    window->ReadButton->trigger();
    window->WriteButton->trigger();
    session->Transport()->Busy = false;
    const QString busy = S("The program is checking connection. Please repeat later.");
    EXPECT_EQ(boxes, (QStringList{busy, busy}));
    // Reading and writing both begin with this request, so a count of zero shows that neither got
    // as far as the phone.
    EXPECT_EQ(SentRequests(AgentRequest::OpenProfiles), 0);
    EXPECT_TRUE(window->Profiles()->IsChanged());
}

TEST_F(ProfilesLinkTest, TheToneListsAreThePhonesSoundFilesAndAToneMatchesWhateverItsCase)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    TFileManager *files = phone->Service<TFileManager>();
    ASSERT_NE(files, nullptr);
    // The tone lists come from the files known on the phone, and those have to be read first, as
    // reading the profiles does not fetch them.
    ASSERT_TRUE(files->ReadTree(files->Root(), 0, true, true, {}));
    // The window learns of the read with the next status message.
    SendWindowMessage(window, WM_UPDATE_PHONE_STATUS);
    const QComboBox *ringtones = FormControl<QComboBox>(*EditPanel(), "RingtoneCombo");
    // Paths are put in lower case and sorted before comparing, since neither the case nor the
    // order in the box matters here. The image under the same folder must not be listed.
    QStringList listed;
    for (int i = 0; i < ringtones->count(); ++i)
        listed << ringtones->itemText(i).toLower();
    listed.sort();
    EXPECT_EQ(listed, QStringList({S("c:\\nokia\\sounds\\digital\\tune.mid"), S("c:\\nokia\\sounds\\simple\\beep.rng")}));
    const int office = int(Names().indexOf(S("Office")));
    ASSERT_GE(office, 0);
    // Office has ringing type 0 and a tone, so its cell shows the type and the bare file name. The
    // phone's spelling "TUNE.MID" must be matched to the listed file.
    EXPECT_EQ(window->Rows->index(office, pcIncomingCall).data().toString().toLower(), S("ringing: tune.mid"));
    Grid()->setCurrentIndex(window->Rows->index(office, pcProfile));
    // The box must select the listed entry even though the profile spells the path in another
    // case.
    EXPECT_EQ(ringtones->currentText().toLower(), S("c:\\nokia\\sounds\\digital\\tune.mid"));
}

TEST_F(ProfilesLinkTest, EveryCommandIsWithinReachAndOnWhenItCanRun)
{
    SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes, const ReportCallback &) {
        menu->clear();
        menu->addAction(QStringLiteral("Report"));
    });
    // The builder is global, so it is taken out again on leaving, also when an ASSERT ends the
    // test early.
    const auto noReports = qScopeGuard([] { SetExportMenuBuilder({}); });
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    const auto expect = [&](std::initializer_list<std::pair<const char *, bool>> rows) {
        for (const auto &[name, enabled] : rows) {
            // The write menu is passed along because two of the commands are looked for there and
            // not on the bar itself.
            const CommandReach::TCommandState state = CommandReach::StateOf(*window, name, {window->WritePopup});
            ASSERT_TRUE(state.Found) << name;
            EXPECT_TRUE(state.Reachable) << name;
            EXPECT_EQ(state.Enabled, enabled) << name;
        }
    };
    expect({{"ReadButton", true},
            // Nothing changed yet: only all profiles can be written.
            {"WriteButton", false},
            {"aWriteChanged", false},
            {"aWriteAll", true},
            {"LoadButton", true},
            {"SaveButton", true},
            // No other phone to copy to.
            {"CopyToPhoneButton", false},
            {"BtnExport", true},
            {"BtnPrint", true},
            {"HelpButton", true},
            {"SupportButton", true}});
    // However narrow the window, each of them stays on the bar or in its overflow.
    // The main window around it is never narrow enough for the bar to overflow.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*window, CommandReach::TNarrowest::BarFitsWhole));
    ASSERT_NE(window->CurrentProfile(), nullptr);
    // Chooses 6 if the volume is already 7 and otherwise 7, so the profile really changes and both
    // write commands have to come on.
    window->CurrentProfile()->SetVolume(window->CurrentProfile()->Volume == 7 ? 6 : 7);
    window->UpdateButtons();
    expect({{"WriteButton", true}, {"aWriteChanged", true}});

    // Help opens the window's topic; web support the list's address.
    int topic = 0;
    TWMessageForm::HelpHook = [&topic](QWidget *, int context) { topic = context; };
    // The hook writes to a local variable. This guard is declared after that variable and so runs
    // before it goes away, which leaves no hook pointing at it.
    const auto noHelp = qScopeGuard([] { TWMessageForm::HelpHook = nullptr; });
    window->HelpButton->trigger();
    EXPECT_EQ(topic, 45500);
    services.SupportUrl = [] { return S("https://reseller.example/support"); };
    QStringList opened;
    SetURLOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    // The same order holds here: the opener is removed before the list it fills is destroyed.
    const auto noOpener = qScopeGuard([] { SetURLOpener({}); });
    window->SupportButton->trigger();
    EXPECT_EQ(opened, QStringList{S("https://reseller.example/support")});
}

TEST_F(ProfilesLinkTest, EveryCommandOfTheBarShowsAPictureOfItsOwn)
{
    ReadProfiles();
    ASSERT_FALSE(HasFatalFailure());
    // At least one bar must have been checked, or a window without any would pass unnoticed.
    EXPECT_GE(ExpectTablePicturesOnBars(window), 1);
    ExpectThemePicturesInMenus(window);
}

TEST_F(ProfilesLinkTest, AtASmallScreensSizeTheWholeRowShowsWithoutSidewaysScrolling)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    form->resize(1024, 768);
    // The new size reaches the grid through events, and the second call handles those that the
    // first one posted.
    QApplication::processEvents();
    QApplication::processEvents();
    QTreeView *grid = Grid();
    QHeaderView *header = grid->header();
    // The warnings column must be the last one on screen, because its right edge is taken below as
    // the end of the row.
    ASSERT_EQ(header->logicalIndex(header->count() - 1), int(pcWarnings));
    // Left edge plus width gives the right edge, which must lie within the visible area. The
    // scroll bar's range of 0 confirms it from the other side.
    EXPECT_LE(header->sectionViewportPosition(pcWarnings) + header->sectionSize(pcWarnings), grid->viewport()->width());
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(header->sectionSize(pcWarnings), header->sectionSizeHint(pcWarnings));
    EXPECT_GE(header->sectionSize(pcProfile), header->sectionSizeHint(pcProfile));
    // Every caption and cell shows whole.
    for (int column = 0; column < ProfilesColumnCount; ++column) {
        // A hidden section has a width of 0 and would fail the comparison with its size hint.
        if (grid->isColumnHidden(column))
            continue;
        SCOPED_TRACE(column);
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex cell = grid->model()->index(row, column);
            EXPECT_GE(header->sectionSize(column), grid->sizeHintForIndex(cell).width())
                << cell.data().toString().toStdString();
        }
    }

    // Narrowed for the screen, not by the user: the tones keep their own
    // widths for a wider window.
    window->SaveSettings();
    // Starts with zeros, so a width that was not stored cannot pass for the expected one.
    TProfilesColumnWidths stored{};
    LoadProfilesColumnWidths(stored);
    const int toneDesignWidth = 170;
    // On screen these three columns are narrower than 170, yet 170 is what gets stored. Saving the
    // fitted widths instead would keep the tones narrow in a wide window too.
    for (const int column : {pcIncomingCall, pcMessageAlert, pcChatAlert}) {
        EXPECT_LT(header->sectionSize(column), toneDesignWidth) << column;
        EXPECT_EQ(stored[size_t(column)], toneDesignWidth) << column;
    }
}

// A profile file the user loads is opened without waiting on what is no
// file: the load comes back at once and says so.
TEST_F(ProfilesLinkTest, AProfileFileThatIsNoFileIsRefusedAtOnceWithAWord)
{
    OpenProfiles();
    ASSERT_FALSE(HasFatalFailure());
    ExpectNoFileRefusedAtOnce(
        [this](const QString &path) {
            // Each call starts with an empty list, so the box counted next is its own. The text is
            // handed back only if the load failed with exactly one box, and otherwise the helper
            // gets an empty string.
            boxes.clear();
            return !window->LoadProfilesFile(path) && boxes.size() == 1 ? boxes.last() : QString();
        },
        S("profiles.pfl"));
}
