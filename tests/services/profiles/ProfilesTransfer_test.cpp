// Reading and writing the five profiles on the simulated agent.

#include "ProfilesRig.h"

#include "link/core/Converters.h"
#include "support/AgentRequestPrinter.h"

#include <QStringList>

#include <functional>

namespace {

// The volumes are 3, 0, 1, 9 and 2, none of them the 5 that a new list holds, so a volume of 5
// after a read shows a profile that was not copied. The second profile's name is a single space,
// which the read turns into the built-in name.
PhoneDescription FivePhone()
{
    return PhoneDescription::FromJson(QByteArrayLiteral(R"({"profiles": [
        {"name": "Normal", "volume": 3, "ringTone": "C:\\Tones\\ring.mp3", "chatTone": "Z:\\chat.rng",
         "msgTone": "Z:\\msg.rng", "ringType": 2, "vibro": true, "keypad": 1, "warning": true},
        {"name": " ", "volume": 0},
        {"name": "Meeting", "volume": 1, "ringType": 4},
        {"name": "Outdoor", "volume": 9, "ringTone": "E:\\loud.mp3", "vibro": true},
        {"name": "Pager", "volume": 2, "ringType": 3, "keypad": 2}
    ]})"));
}

// Callbacks that log a transfer as text, so that a test can compare the order of start, progress
// and finish as strings. The callbacks hold a pointer to the recorder, which must outlive the
// transfer and stay where it is.
struct Recorder
{
    QStringList calls;
    // Read when an error arrives, not when Callbacks() is called, so a test may still set it
    // afterwards.
    int errorDecision = profRetry;
    int doneOverride = 0;
    // The number of the profile that each error was reported for, counted from 1, in the order of
    // the errors.
    QList<int> errorNumbers;

    TPhoneCallbacks Callbacks()
    {
        TPhoneCallbacks c;
        c.OnStart = [this](IPhone *, int, int, bool &) { calls << QStringLiteral("start"); };
        c.OnProgress = [this](IPhone *, int, int kind, int count, int number, int done, bool &) {
            calls << QStringLiteral("progress %1 %2/%3 done %4").arg(kind).arg(number).arg(count).arg(done);
        };
        // The decision arrives already set to retry, which is checked before it is replaced: a
        // callback that leaves it alone asks for another attempt.
        c.OnError = [this](IPhone *, int, int, int number, int &decision) {
            errorNumbers << number;
            EXPECT_EQ(decision, profRetry);
            decision = errorDecision;
        };
        c.OnFinish = [this](IPhone *, int, int, qint32 &result) { calls << QStringLiteral("done %1").arg(result); };
        return c;
    }
};

// The payload of a refusal: the status as two bytes, high byte first.
QByteArray Status(quint16 status)
{
    return BE16ToBytes(status);
}

class ProfilesTransfer : public ProfilesRig
{
};

// A whole read of a new list, checked in the list, in the callbacks and in the requests on the
// link.
TEST_F(ProfilesTransfer, ReadsEveryProfileAndNamesTheBuiltInOne)
{
    Begin(FivePhone());
    Recorder rec;
    EXPECT_EQ(profiles.ReadFromPhone(0, true, rec.Callbacks()), 0);

    const TProfile &first = *profiles.Profiles[0];
    EXPECT_EQ(first.Name, "Normal");
    EXPECT_EQ(first.Volume, 3);
    EXPECT_EQ(first.RingTone, "C:\\Tones\\ring.mp3");
    EXPECT_EQ(first.ChatTone, "Z:\\chat.rng");
    EXPECT_EQ(first.MsgTone, "Z:\\msg.rng");
    EXPECT_EQ(first.RingType, 2);
    EXPECT_TRUE(first.Vibro);
    EXPECT_EQ(first.Keypad, 1);
    EXPECT_TRUE(first.Warning);
    // A name beginning with a space is the phone's built-in one.
    EXPECT_EQ(profiles.Profiles[1]->Name, "Silent");
    EXPECT_EQ(profiles.Profiles[1]->Volume, 0);
    EXPECT_EQ(profiles.Profiles[3]->RingTone, "E:\\loud.mp3");
    for (int i = 0; i < 5; ++i) {
        // Ids count from 1 while the array counts from 0.
        EXPECT_EQ(profiles.Profiles[size_t(i)]->Id, i + 1);
        EXPECT_FALSE(profiles.Profiles[size_t(i)]->Changed);
    }
    // A read changes the list, so it does not leave it flagged as up to date.
    EXPECT_FALSE(profiles.UpToDate);
    EXPECT_EQ(rec.calls.first(), "start");
    // Five profiles give one progress call each, at places 1 to 5 of the log, since place 0 is the
    // start. The first figure is the kind of transfer: 0 here for a read, 1 in the log of a write.
    EXPECT_EQ(rec.calls[1], "progress 0 1/5 done 1");
    EXPECT_EQ(rec.calls[5], "progress 0 5/5 done 5");
    EXPECT_EQ(rec.calls.last(), "done 0");
    const QList<TAgentRequest> keys = RequestKeys();
    EXPECT_EQ(keys.first(), AgentRequest::OpenProfiles);
    EXPECT_EQ(keys.last(), AgentRequest::CloseProfiles);
    // One open, one close, and for each of the five profiles nine gets: name, volume, three tones,
    // ring type, vibro, keypad and warning. That makes 47 requests.
    EXPECT_EQ(keys.size(), 2 + 5 * 9);
    EXPECT_FALSE(link->Busy);
}

// Gives each profile new values, writes them all and reads the phone's store back. The first
// profile is renamed in the list as well, but that name must not leave the program.
TEST_F(ProfilesTransfer, WritesSettingsButNeverTheFirstName)
{
    Begin(FivePhone());
    // Read whole, so that every setting is the phone's and is written.
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    for (int i = 0; i < 5; ++i) {
        TProfile &p = *profiles.Profiles[size_t(i)];
        p.SetName(QStringLiteral("Mine %1").arg(i + 1));
        // Gives 4, 5, 6, 7 and 8 against the phone's 3, 0, 1, 9 and 2, so each volume differs from
        // what the phone held and a setting left unsent would show.
        p.SetVolume(quint8(i + 4));
        p.SetMsgTone(QStringLiteral("C:\\m%1.rng").arg(i));
        p.SetVibro(i % 2 == 0);
        p.SetWarning(i % 2 == 1);
    }
    EXPECT_EQ(profiles.WriteToPhone(false, 0, true), 0);

    int nameSets = 0;
    for (const SimFrame &f : sim->Requests()) {
        if (f.Request() == AgentRequest::SetProfileName) {
            ++nameSets;
            // The payload of a set request begins with the profile's index, counted from 0, in two
            // bytes; index 0 is the first profile.
            EXPECT_NE(f.payload.left(2), BE16ToBytes(0)) << "the first profile's name was sent";
        }
    }
    EXPECT_EQ(nameSets, 4);
    EXPECT_EQ(PhoneProfile(0).name, "Normal");
    for (int i = 0; i < 5; ++i) {
        const SimProfile p = PhoneProfile(i);
        if (i > 0) {
            EXPECT_EQ(p.name, QStringLiteral("Mine %1").arg(i + 1));
        }
        EXPECT_EQ(p.volume, i + 4);
        EXPECT_EQ(p.msgTone, QStringLiteral("C:\\m%1.rng").arg(i));
        EXPECT_EQ(p.vibro, i % 2 == 0);
        EXPECT_EQ(p.warning, i % 2 == 1);
        // This holds for the first profile too: its name, which is not sent, does not keep it
        // marked as changed.
        EXPECT_FALSE(profiles.Profiles[size_t(i)]->Changed);
    }
    EXPECT_FALSE(profiles.UpToDate);
}

// A profile that keeps its built-in name is written without a name: the
// name shown for it is the program's translation, not one the user gave,
// and sending it would make it the phone's user-given name from then on.
TEST_F(ProfilesTransfer, AnUnchangedBuiltInNameIsNotWritten)
{
    // Two writes are needed: the first puts "Beeper" on the phone, so that going back to the
    // built-in name in the second is a change of its own.
    Begin(FivePhone());
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    // Silent keeps its built-in name, Meeting gets one from the user, and
    // Pager is given its built-in name by the user, which the user means.
    profiles.Profiles[1]->SetVolume(5);
    profiles.Profiles[2]->SetName(QStringLiteral("Quiet"));
    profiles.Profiles[4]->SetName(QStringLiteral("Beeper"));
    ASSERT_EQ(profiles.WriteToPhone(true, 0, true), 0);
    // BuiltInName takes the index from 0, so 4 gives "Pager". Setting it counts as the user's
    // rename, although the text equals the built-in name.
    profiles.Profiles[4]->SetName(TNokiaProfiles::BuiltInName(4));
    ASSERT_EQ(profiles.WriteToPhone(true, 0, true), 0);

    QList<int> named;
    for (const SimFrame &f : sim->Requests()) {
        if (f.Request() == AgentRequest::SetProfileName)
            named << GetBE16(f.payload, 1);
    }
    EXPECT_EQ(named, (QList<int>{2, 4, 4}));
    EXPECT_EQ(PhoneProfile(1).name, " ");
    EXPECT_EQ(PhoneProfile(1).volume, 5);
    EXPECT_EQ(PhoneProfile(2).name, "Quiet");
    EXPECT_EQ(PhoneProfile(4).name, "Pager");
    for (const auto &profile : profiles.Profiles)
        EXPECT_FALSE(profile->Changed);
}

// The session is opened and closed even when there is nothing to send, and no progress is
// reported, because progress counts only the profiles to be written.
TEST_F(ProfilesTransfer, OnlyChangedWithNothingChangedOpensAndClosesOnly)
{
    Begin(FivePhone());
    Recorder rec;
    profiles.WriteToPhone(true, 0, true, rec.Callbacks());
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::OpenProfiles, AgentRequest::CloseProfiles}));
    EXPECT_EQ(rec.calls, (QStringList{"start", "done 0"}));
}

// The list was never read here, yet the one edited setting can be written alone, and the phone
// keeps its own name for the profile.
TEST_F(ProfilesTransfer, OnlyChangedWritesTheChangedProfileWithItsNumber)
{
    Begin(FivePhone());
    profiles.Profiles[3]->SetKeypad(7);
    Recorder rec;
    EXPECT_EQ(profiles.WriteToPhone(true, 0, true, rec.Callbacks()), 0);
    // Number and count refer to the profiles being written, not to places in the list: the fourth
    // profile is the only one changed, so it is reported as 1 of 1.
    EXPECT_EQ(rec.calls, (QStringList{"start", "progress 1 1/1 done 1", "done 0"}));
    EXPECT_EQ(PhoneProfile(3).keypad, 7);
    EXPECT_EQ(PhoneProfile(3).name, "Outdoor");
}

// A refused ring-tone get for the third profile: each decision of the error
// callback, with what the list and the result become.
struct RefusedReadCase
{
    const char *name;
    int decision;
    int times;  // refusals before the phone answers again
    // What ReadFromPhone returns. It is 0 for an ignored failure too, so 0 alone does not say that
    // every profile was read.
    int result;
    // Whether the third profile takes the phone's "Meeting" and volume 1, or keeps the "Before"
    // and 8 set by the test.
    bool thirdCopied;
    // Whether the read goes on to the fifth profile: its volume becomes the phone's 2, or stays at
    // the new list's 5.
    bool laterRead;
};

class RefusedRead : public ProfilesRig, public ::testing::WithParamInterface<RefusedReadCase>
{
};

// A profile is copied as a whole or not at all: with its ring tone refused, neither its name nor
// its volume may change in the list.
TEST_P(RefusedRead, TheErrorCallbackDecides)
{
    const RefusedReadCase &c = GetParam();
    Begin(FivePhone());
    // Taken before the read and used after it, so the test relies on the read filling the existing
    // object and not replacing it.
    TProfile &third = *profiles.Profiles[2];
    third.SetName(QStringLiteral("Before"));
    third.SetVolume(8);
    // The setters mark the profile as changed, and a read keeps a user's unwritten edit. Without
    // clearing the mark, the retry row would not end with the phone's values.
    third.Changed = false;
    // Each profile is asked for its ring tone once, so the third such request belongs to the third
    // profile. With one refusal, a retry is answered.
    sim->RefuseRequest(AgentRequest::GetProfileRingTone, Status(0xFFF2), 3, c.times);
    Recorder rec;
    rec.errorDecision = c.decision;

    EXPECT_EQ(profiles.ReadFromPhone(0, true, rec.Callbacks()), c.result);
    EXPECT_FALSE(rec.errorNumbers.isEmpty());
    EXPECT_EQ(rec.errorNumbers.first(), 3);
    EXPECT_EQ(third.Name, c.thirdCopied ? "Meeting" : "Before");
    EXPECT_EQ(third.Volume, c.thirdCopied ? 1 : 8);
    EXPECT_EQ(profiles.Profiles[0]->Name, "Normal");
    EXPECT_EQ(profiles.Profiles[4]->Volume, c.laterRead ? 2 : 5);
    // The session is closed after an abort as well, not only after a full read.
    EXPECT_EQ(RequestKeys().last(), AgentRequest::CloseProfiles);
    EXPECT_EQ(rec.calls.last(), QStringLiteral("done %1").arg(c.result));
    EXPECT_FALSE(link->Busy);
}

// The name of each row becomes the end of the test's name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Decisions, RefusedRead,
                         ::testing::Values(RefusedReadCase{"Ignore", profIgnore, 1, 0, false, true},
                                           RefusedReadCase{"Abort", profAbort, 1, 2, false, false},
                                           RefusedReadCase{"RetryOnce", profRetry, 1, 0, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// With no callback to decide, a failure ends the read, although a callback would be offered retry.
// The first profile keeps its built-in "General" and does not take the phone's "Normal".
TEST_F(ProfilesTransfer, WithoutErrorCallbackAFailureAborts)
{
    Begin(FivePhone());
    sim->RefuseRequest(AgentRequest::GetProfileKeypad, Status(1), 1, 0);
    EXPECT_EQ(profiles.ReadFromPhone(0, true), profAbort);
    EXPECT_EQ(profiles.Profiles[0]->Name, "General");
}

// An ignored failure lets the write go on and return 0, but the profile it met stays marked, so a
// later write of changed profiles still includes it.
TEST_F(ProfilesTransfer, APartlyWrittenProfileKeepsChanged)
{
    Begin(FivePhone());
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    for (const auto &p : profiles.Profiles)
        p->SetVolume(6);
    // Every profile is written, each with its vibro setting, so the second such request is the
    // second profile's, at index 1.
    sim->RefuseRequest(AgentRequest::SetProfileVibro, Status(0xFFEC), 2, 1);
    Recorder rec;
    rec.errorDecision = profIgnore;
    EXPECT_EQ(profiles.WriteToPhone(false, 0, true, rec.Callbacks()), 0);
    EXPECT_EQ(rec.errorNumbers, QList<int>{2});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(profiles.Profiles[size_t(i)]->Changed, i == 1) << "profile " << i + 1;
    EXPECT_TRUE(profiles.IsChanged());
    EXPECT_FALSE(profiles.IsCacheUpToDate());
}

// Two ways a transfer fails before it reaches any profile, with different callbacks. A busy link
// reports only a finish, with no start before it; a refused open reports a start and no finish, so
// there the caller learns of the failure from the returned value.
TEST_F(ProfilesTransfer, BusyLinkAndRefusedSession)
{
    Begin(FivePhone());
    Recorder rec;
    link->Busy = true;
    EXPECT_EQ(profiles.ReadFromPhone(0, true, rec.Callbacks()), profCheckingConnection);
    EXPECT_EQ(profiles.WriteToPhone(false, 0, true, rec.Callbacks()), profCheckingConnection);
    EXPECT_EQ(rec.calls, (QStringList{"done -3", "done -3"}));
    EXPECT_TRUE(RequestKeys().isEmpty());
    // Cleared by hand, because a transfer turned away by a busy link leaves the flag as it found
    // it.
    link->Busy = false;

    rec.calls.clear();
    // Two refusals, one for the read and one for the write: each transfer tries to open the
    // session once, without a retry.
    sim->RefuseRequest(AgentRequest::OpenProfiles, Status(1), 1, 2);
    EXPECT_EQ(profiles.ReadFromPhone(0, true, rec.Callbacks()), profCannotOpen);
    EXPECT_EQ(profiles.WriteToPhone(false, 0, true, rec.Callbacks()), profCannotOpen);
    EXPECT_EQ(rec.calls, (QStringList{"start", "start"}));
    EXPECT_FALSE(link->Busy);
}

// The start is asked before the session is opened, so declining sends not even the open. The
// result is 0, the same as for a read that succeeded.
TEST_F(ProfilesTransfer, DeclinedStartSendsNothing)
{
    Begin(FivePhone());
    TPhoneCallbacks c;
    c.OnStart = [](IPhone *, int, int, bool &go) { go = false; };
    EXPECT_EQ(profiles.ReadFromPhone(0, true, c), 0);
    EXPECT_TRUE(RequestKeys().isEmpty());
}

// The window's handlers tell a read from a write by the kind alone.
TEST_F(ProfilesTransfer, StartAndFinishNameTheKindOfTransfer)
{
    Begin(FivePhone());
    QList<int> kinds;
    TPhoneCallbacks c;
    c.OnStart = [&](IPhone *, int, int kind, bool &) { kinds << kind; };
    c.OnFinish = [&](IPhone *, int, int kind, qint32 &) { kinds << kind; };
    EXPECT_EQ(profiles.ReadFromPhone(0, true, c), 0);
    EXPECT_EQ(profiles.WriteToPhone(false, 0, true, c), 0);
    EXPECT_EQ(kinds, (QList<int>{phoneOpRead, phoneOpRead, phoneOpWrite, phoneOpWrite}));
}

// Progress for a profile comes before its values enter the list: a cancel at number 2 keeps the
// first profile's copy and leaves the second at volume 5, not the phone's 0.
TEST_F(ProfilesTransfer, CancelEndsTheTransferAndClosesTheSession)
{
    Begin(FivePhone());
    TPhoneCallbacks c;
    c.OnProgress = [](IPhone *, int, int, int, int number, int, bool &cancel) { cancel = number == 2; };
    EXPECT_EQ(profiles.ReadFromPhone(0, true, c), profInterrupted);
    EXPECT_EQ(profiles.Profiles[0]->Name, "Normal");
    EXPECT_EQ(profiles.Profiles[1]->Volume, 5);
    EXPECT_EQ(RequestKeys().last(), AgentRequest::CloseProfiles);
}

// OnReadWhole fires once, and only when all five profiles were read. The returned value cannot
// stand in for it, since a profile passed over and a declined start both return 0.
TEST_F(ProfilesTransfer, OnlyAReadOfEveryProfileIsAWholeRead)
{
    const auto refuseThird = [this] { sim->RefuseRequest(AgentRequest::GetProfileRingTone, Status(0xFFF2), 3, 1); };
    const struct
    {
        const char *name;
        // Sets up the row's failure on the simulator, the recorder or the callbacks. The retried
        // row changes no decision, as the recorder's own is already retry.
        std::function<void(Recorder &, TPhoneCallbacks &)> arrange;
        bool whole;
    } rows[] = {
        {"every profile", [](Recorder &, TPhoneCallbacks &) {}, true},
        {"a retried failure", [&](Recorder &, TPhoneCallbacks &) { refuseThird(); }, true},
        {"a profile passed over",
         [&](Recorder &rec, TPhoneCallbacks &) {
             refuseThird();
             rec.errorDecision = profIgnore;
         },
         false},
        {"an abort",
         [&](Recorder &rec, TPhoneCallbacks &) {
             refuseThird();
             rec.errorDecision = profAbort;
         },
         false},
        {"a cancel",
         [](Recorder &, TPhoneCallbacks &c) {
             c.OnProgress = [](IPhone *, int, int, int, int number, int, bool &cancel) { cancel = number == 2; };
         },
         false},
        {"a declined start",
         [](Recorder &, TPhoneCallbacks &c) { c.OnStart = [](IPhone *, int, int, bool &go) { go = false; }; },
         false},
    };
    Begin(FivePhone());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        int whole = 0;
        // Replaced in each row before the read, because it refers to that row's counter, which is
        // gone when the row ends.
        profiles.OnReadWhole = [&whole] { ++whole; };
        Recorder rec;
        TPhoneCallbacks callbacks = rec.Callbacks();
        // Runs after the callbacks are made, so that a row can put its own progress or start
        // callback in place of the recorder's.
        row.arrange(rec, callbacks);
        profiles.ReadFromPhone(0, true, callbacks);
        EXPECT_EQ(whole, row.whole ? 1 : 0);
    }
}

TEST_F(ProfilesTransfer, ALinkThatBreaksIsAFailureNotDefaults)
{
    Begin(FivePhone());
    sim->HangUpAt(AgentRequest::GetProfileChatTone, 2);
    // Bounds how long a request on the broken link can hold up the test.
    profiles.Timeout = 300;
    Recorder rec;
    rec.errorDecision = profIgnore;
    profiles.ReadFromPhone(0, true, rec.Callbacks());
    EXPECT_EQ(profiles.Profiles[0]->Name, "Normal");
    // Not read in full: the list keeps its own values.
    EXPECT_EQ(profiles.Profiles[1]->Name, "Silent");
    EXPECT_EQ(profiles.Profiles[1]->Volume, 5);
    EXPECT_EQ(profiles.Profiles[4]->Volume, 5);
    // The link breaks in the second profile. Ignoring that moves on to the next, which fails as
    // well, so each remaining profile reports one error.
    EXPECT_EQ(rec.errorNumbers, (QList<int>{2, 3, 4, 5}));
}

} // namespace

namespace {

// Within one session, after a whole read, the handset changes "Outdoor"
// (volume 9, ring tone "E:\loud.mp3") and the user edits it here, or not;
// then a write. The write puts nothing over a setting the handset changed
// since the read: the phone's store is read back, and the list with it.
TEST_F(ProfilesTransfer, AWriteNeverUndoesASettingChangedOnTheHandsetSinceTheRead)
{
    const QString loud = QStringLiteral("E:\\loud.mp3");
    const QString fresh = QStringLiteral("C:\\fresh.mp3");
    struct Case
    {
        const char *what;
        bool onlyChanged;
        // Changes the simulated phone's store directly, so the list knows nothing of it until the
        // write.
        std::function<void(SimProfile &)> handset;
        std::function<void(TProfile &)> user;
        // The phone's Outdoor after the write, and the list's.
        quint16 phoneVolume;
        // Expected on the phone and in the list alike: the user never edits the ring tone here, so
        // the list takes over whatever the handset has.
        QString phoneRingTone;
        quint8 listVolume;
        bool stillChanged;
        // Whether the write names Outdoor as changed on both sides and lists it among the skipped
        // profiles.
        bool told;
    };
    // The read found volume 9. In the first row the phone still holds 9, so the user's 4 is sent.
    // In the second it holds 2, so nothing is put over it, and the list keeps its 4 and its mark.
    // In the third both hold 4, so no difference is left and the mark goes.
    const QList<Case> cases = {
        {"the handset retones, the user turns it down", true, [&](SimProfile &p) { p.ringTone = fresh; },
         [](TProfile &p) { p.SetVolume(4); }, 4, fresh, 4, false, false},
        {"both turn the volume, each their way", true, [](SimProfile &p) { p.volume = 2; },
         [](TProfile &p) { p.SetVolume(4); }, 2, loud, 4, true, true},
        {"both turn it to the same", true, [](SimProfile &p) { p.volume = 4; }, [](TProfile &p) { p.SetVolume(4); },
         4, loud, 4, false, false},
        {"every profile, the user changed none", false, [&](SimProfile &p) { p.ringTone = fresh; },
         [](TProfile &) {}, 9, fresh, 9, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The list outlives a row, while the simulated phone is started anew, so what the last row
        // left in the list has to go first.
        ForgetProfiles();
        Begin(FivePhone());
        ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
        sim->WithPhone([&c](PhoneDescription &p) { c.handset(p.profiles.profiles[3]); });
        // Taken anew in each row, since ForgetProfiles swaps the list's profiles for fresh ones
        // and the old ones are destroyed.
        TProfile &outdoor = *profiles.Profiles[3];
        c.user(outdoor);

        // Returns 0 in the row with the conflict too; only the report, the skipped list and the
        // mark tell that the volume was not sent.
        ASSERT_EQ(profiles.WriteToPhone(c.onlyChanged, 0, true), 0);
        const SimProfile phone = PhoneProfile(3);
        EXPECT_EQ(phone.volume, c.phoneVolume);
        EXPECT_EQ(phone.ringTone, c.phoneRingTone);
        EXPECT_EQ(outdoor.Volume, c.listVolume);
        EXPECT_EQ(outdoor.RingTone, c.phoneRingTone);
        EXPECT_EQ(outdoor.Changed, c.stillChanged);
        EXPECT_EQ(profiles.CopiesReport.Names(TCopyDone::KeptBeside),
                  c.told ? QStringList{QStringLiteral("Outdoor")} : QStringList());
        // Not written is no success.
        EXPECT_EQ(profiles.LastSkipped.isEmpty(), !c.told);
        // In that row the phone's volume goes from 9 to the handset's 2, and to the user's 4 only
        // with this second write.
        if (c.told) {
            // Told, the user's value goes with the next write.
            ASSERT_EQ(profiles.WriteToPhone(true, 0, true), 0);
            EXPECT_EQ(PhoneProfile(3).volume, c.listVolume);
            EXPECT_FALSE(outdoor.Changed);
        }
        // Ends the row's simulated phone before the next row begins another. The test framework
        // calls TearDown once more after the last row, so it has to bear a second call.
        TearDown();
    }
}

} // namespace
