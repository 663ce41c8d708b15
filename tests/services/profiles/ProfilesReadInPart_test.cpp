// Profiles that a read could not bring whole, against the simulated agent
// with the phone's store read back after the following write: a profile
// passed over keeps no made-up value that a later write would send, and the
// write says what it passed over.

#include "ProfilesRig.h"

#include "link/core/Converters.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Every profile with values that no new profile has, so that a default sent
// in their place shows on the phone.
PhoneDescription ProfilesUnlikeDefaults()
{
    return PhoneDescription::FromJson(QByteArrayLiteral(R"({"profiles": [
        {"name": "Normal", "volume": 3, "ringTone": "C:\\Tones\\ring.mp3", "chatTone": "Z:\\chat.rng",
         "msgTone": "Z:\\msg.rng", "ringType": 2, "vibro": true, "keypad": 1, "warning": true},
        {"name": " ", "volume": 0, "ringTone": "Z:\\none.rng", "ringType": 4, "vibro": true, "keypad": 0},
        {"name": "Meeting", "volume": 1, "ringType": 4, "msgTone": "Z:\\beep.rng", "warning": true},
        {"name": "Outdoor", "volume": 9, "ringTone": "E:\\loud.mp3", "vibro": true, "keypad": 3},
        {"name": "Pager", "volume": 2, "ringType": 3, "keypad": 2, "chatTone": "Z:\\chat.rng"}
    ]})"));
}

// The phone's profiles, one line each.
std::string StoreOf(const SimProfiles &phone)
{
    QStringList lines;
    for (const SimProfile &p : phone.profiles)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(p.name, QString::number(p.volume), p.ringTone, p.chatTone, p.msgTone,
                          QString::number(p.ringType), QString::number(p.vibro), QString::number(p.keypad),
                          QString::number(p.warning));
    return lines.join(QLatin1Char('\n')).toStdString();
}

TPhoneCallbacks IgnoreEveryError()
{
    TPhoneCallbacks callbacks;
    callbacks.OnError = [](IPhone *, int, int, int, int &decision) { decision = profIgnore; };
    return callbacks;
}

class ProfilesReadInPart : public ProfilesRig
{
protected:
    const TProfile &Silent() const { return *profiles.Profiles[1]; }
};

// The phone's "Silent" rang at volume 5 after the user renamed it: the
// read had passed over it, and the write sent a new profile's defaults.
TEST_F(ProfilesReadInPart, AProfileNotReadWholeIsRenamedWithoutAnyOtherSetting)
{
    struct Case
    {
        const char *what;
        bool readBefore;   // a whole read first, then the phone's own user turns Silent up
        bool refuse;       // Silent's volume refused, else its reply lost
        bool readAgain = true;
    };
    const Case cases[] = {
        {"a refused get passed over", false, true},
        {"a lost reply passed over", false, false},
        {"never read", false, true, false},
        {"a re-read that passed over a copy the phone has since changed", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetProfiles();
        Begin(ProfilesUnlikeDefaults());
        // Far beyond a reply's way on a busy machine; a lost one costs this.
        profiles.Timeout = 300;
        if (c.readBefore) {
            ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
            sim->WithPhone([](PhoneDescription &p) { p.profiles.profiles[1].volume = 7; });
        }
        SimProfiles expected = sim->Phone().profiles;
        if (c.readAgain) {
            if (c.refuse)
                sim->RefuseRequest(AgentRequest::GetProfileVolume, BE16ToBytes(0xFFF2), 2);
            else
                sim->LoseReplyAt(AgentRequest::GetProfileVolume, 2);
            ASSERT_EQ(profiles.ReadFromPhone(0, true, IgnoreEveryError()), 0);
            EXPECT_EQ(profiles.LastSkipped, QStringList{QStringLiteral("Silent")});
            EXPECT_TRUE(profiles.Profiles[0]->ReadWhole);
            EXPECT_TRUE(profiles.Profiles[2]->ReadWhole);
        }
        EXPECT_FALSE(Silent().ReadWhole);
        EXPECT_FALSE(profiles.IsChanged());

        profiles.Profiles[1]->SetName(QStringLiteral("Hushed"));
        sim->ClearRequests();
        ASSERT_EQ(profiles.WriteToPhone(true, 0, true, IgnoreEveryError()), 0);

        expected.profiles[1].name = QStringLiteral("Hushed");
        EXPECT_EQ(StoreOf(sim->Phone().profiles), StoreOf(expected));
        // Where the copies once agreed, the name is asked of the phone
        // before it is sent: the write is conditional.
        QList<TAgentRequest> sent{AgentRequest::OpenProfiles, AgentRequest::SetProfileName, AgentRequest::CloseProfiles};
        if (c.readBefore)
            sent.insert(1, AgentRequest::GetProfileName);
        EXPECT_EQ(RequestKeys(), sent);
        // Written, yet not whole: the write says the other settings were
        // not sent, and does not count the profile as not written.
        EXPECT_TRUE(profiles.LastSkipped.isEmpty()) << profiles.LastSkipped.join(u'|').toStdString();
        EXPECT_EQ(profiles.LastPartlyWritten, QStringList{QStringLiteral("Hushed")});
        EXPECT_FALSE(Silent().Changed) << "the user's one change is on the phone";
        EXPECT_FALSE(Silent().ReadWhole);
        TearDown();
    }
}

// Writing every profile sends the ones read whole and names the one the
// read passed over, which keeps its values on the phone; the next whole
// read makes it whole again.
TEST_F(ProfilesReadInPart, WritingEveryProfilePassesOverOneNotReadWholeAndSaysSo)
{
    Begin(ProfilesUnlikeDefaults());
    const SimProfiles before = sim->Phone().profiles;
    sim->RefuseRequest(AgentRequest::GetProfileVibro, BE16ToBytes(0xFFF2), 2);
    ASSERT_EQ(profiles.ReadFromPhone(0, true, IgnoreEveryError()), 0);

    sim->ClearRequests();
    ASSERT_EQ(profiles.WriteToPhone(false, 0, true, IgnoreEveryError()), 0);
    EXPECT_EQ(StoreOf(sim->Phone().profiles), StoreOf(before));
    EXPECT_EQ(profiles.LastSkipped, QStringList{QStringLiteral("Silent (not read from the phone)")});
    EXPECT_EQ(profiles.LastCount, 5);
    EXPECT_EQ(RequestKeys().count(AgentRequest::SetProfileVolume), 4);
    for (const SimFrame &f : sim->Requests())
        EXPECT_NE(GetBE16(f.payload, 0), 1) << "a request for Silent: " << f.group << "/" << f.command;

    ASSERT_EQ(profiles.ReadFromPhone(0, true, IgnoreEveryError()), 0);
    EXPECT_TRUE(profiles.LastSkipped.isEmpty());
    EXPECT_TRUE(Silent().ReadWhole);
    EXPECT_EQ(Silent().Volume, 0);
}

// A profile file is the user's whole profile: every setting is written,
// read or not; the cache file's profiles may hold what a read passed over.
TEST_F(ProfilesReadInPart, AProfileFileIsWrittenWholeTheCacheOnlyAsChanged)
{
    Begin(ProfilesUnlikeDefaults());
    TNokiaProfiles source;
    source.Profiles[3]->SetVolume(2);
    source.Profiles[3]->SetRingTone(QStringLiteral("C:\\mine.mp3"));
    const QByteArray lines = source.SaveToBytes();

    profiles.LoadFromBytes(lines, true);
    EXPECT_FALSE(profiles.Profiles[3]->ReadWhole);
    profiles.Profiles[3]->SetKeypad(9);
    sim->ClearRequests();
    ASSERT_EQ(profiles.WriteToPhone(true, 0, true), 0);
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::OpenProfiles, AgentRequest::SetProfileKeypad,
                                                   AgentRequest::CloseProfiles}));
    EXPECT_EQ(PhoneProfile(3).volume, 9);

    profiles.LoadFromBytes(lines, false);
    sim->ClearRequests();
    ASSERT_EQ(profiles.WriteToPhone(true, 0, true), 0);
    EXPECT_TRUE(profiles.LastSkipped.isEmpty()) << profiles.LastSkipped.join(u'|').toStdString();
    // Every setting of the five profiles; the names are the built-in ones.
    EXPECT_EQ(RequestKeys().size(), 2 + 5 * 8);
    EXPECT_EQ(PhoneProfile(3).volume, 2);
    EXPECT_EQ(PhoneProfile(3).ringTone, "C:\\mine.mp3");
    EXPECT_EQ(PhoneProfile(3).keypad, 0);
}

// The user's unwritten edit of "Outdoor" made before a read, the phone's copy
// changed meanwhile or not, within one session or across a restart (the
// cache saved, the phone changed while the program was away, the cache
// loaded again). The read keeps the user's edit and its mark, takes what the
// phone changed, and tells which profile both sides changed; the phone's
// store is read back after the read (untouched) and after a changed-only
// write (the user's edit and the phone's own change both on it).
TEST_F(ProfilesReadInPart, AReadKeepsTheUsersUnwrittenEditAndTakesThePhonesChange)
{
    enum TPhoneEdit { PhoneKeeps, PhoneRetones, PhoneTurnsDown, PhoneAsTheUser };
    struct Case
    {
        const char *what;
        bool userEdits;      // Outdoor's volume 9 -> 8
        TPhoneEdit phone;    // its ring tone, or its volume (9 -> 2, or 8 as the user)
        bool restart;        // the phone changes between two sessions
        bool readBefore;     // the copies agreed once, by a whole read
        // The list after the read.
        quint8 volume;
        const char *ringTone;
        bool marked;
        bool told;
    };
    const char *loud = "E:\\loud.mp3";
    const char *fresh = "C:\\fresh.mp3";
    const Case cases[] = {
        {"nobody", false, PhoneKeeps, false, true, 9, loud, false, false},
        {"the user", true, PhoneKeeps, false, true, 8, loud, true, false},
        {"the user, then a restart", true, PhoneKeeps, true, true, 8, loud, true, false},
        {"the phone", false, PhoneRetones, false, true, 9, fresh, false, false},
        {"the phone, between sessions", false, PhoneRetones, true, true, 9, fresh, false, false},
        {"both, each its own setting", true, PhoneRetones, false, true, 8, fresh, true, true},
        {"both, each its own setting, between sessions", true, PhoneRetones, true, true, 8, fresh, true, true},
        {"both, the same setting", true, PhoneTurnsDown, false, true, 8, loud, true, true},
        {"both, the same setting, between sessions", true, PhoneTurnsDown, true, true, 8, loud, true, true},
        // The phone already holds the user's change: nothing is left to write.
        {"both, to the same value", true, PhoneAsTheUser, false, true, 8, loud, false, false},
        // Nothing says what the phone held when the user began.
        {"the user, on a list never read", true, PhoneKeeps, false, false, 8, loud, true, true},
    };
    constexpr int outdoor = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetProfiles();
        Begin(ProfilesUnlikeDefaults());
        if (c.readBefore) {
            ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
        }
        if (c.userEdits)
            profiles.Profiles[outdoor]->SetVolume(8);
        QTemporaryDir cache;
        if (c.restart) {
            ASSERT_TRUE(profiles.SaveToDisk(cache.path()));
            ForgetProfiles();
            profiles.LoadFromDisk(cache.path(), true);
            EXPECT_EQ(profiles.IsChanged(), c.userEdits) << "the unwritten edit is still one after a restart";
            EXPECT_EQ(int(profiles.Profiles[outdoor]->Volume), c.userEdits ? 8 : 9);
        }
        sim->WithPhone([&c](PhoneDescription &p) {
            SimProfile &phone = p.profiles.profiles[outdoor];
            if (c.phone == PhoneRetones)
                phone.ringTone = QStringLiteral("C:\\fresh.mp3");
            else if (c.phone == PhoneTurnsDown)
                phone.volume = 2;
            else if (c.phone == PhoneAsTheUser)
                phone.volume = 8;
        });
        SimProfiles expected = sim->Phone().profiles;

        ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
        EXPECT_TRUE(profiles.LastSkipped.isEmpty());
        EXPECT_EQ(StoreOf(sim->Phone().profiles), StoreOf(expected)) << "a read changes nothing on the phone";
        const TProfile &mine = *profiles.Profiles[outdoor];
        EXPECT_EQ(int(mine.Volume), int(c.volume));
        EXPECT_EQ(mine.RingTone, QString::fromLatin1(c.ringTone));
        EXPECT_EQ(mine.Changed, c.marked);
        EXPECT_EQ(profiles.CopiesReport.Names(TCopyDone::KeptBeside),
                  c.told ? QStringList{QStringLiteral("Outdoor")} : QStringList{});
        for (int i = 0; i < TNokiaProfiles::ProfileCount; ++i)
            if (i != outdoor) {
                EXPECT_FALSE(profiles.Profiles[size_t(i)]->Changed) << "profile " << i + 1;
            }

        ASSERT_EQ(profiles.WriteToPhone(true, 0, true), 0);
        if (c.userEdits)
            expected.profiles[outdoor].volume = 8;
        EXPECT_EQ(StoreOf(sim->Phone().profiles), StoreOf(expected));
        EXPECT_TRUE(profiles.LastSkipped.isEmpty()) << profiles.LastSkipped.join(u'|').toStdString();
        EXPECT_FALSE(profiles.IsChanged());
        TearDown();
    }
}

// Every request of a read met by each fault, from a new list and from one
// read whole before; then the user's one edit and a changed-only write.
// (a) The phone afterwards differs from before only by that edit; (b) each
// list profile is its old copy, the phone's whole copy, or marked not read
// whole, and none is marked changed; (c) the read's result says whether it
// was whole.
enum class TFault { Refused, Lost, HungUp, Cancelled };

const char *FaultName(TFault fault)
{
    switch (fault) {
    case TFault::Refused: return "refused";
    case TFault::Lost: return "lost";
    case TFault::HungUp: return "hang-up";
    case TFault::Cancelled: return "cancel";
    }
    return "";
}

TEST_F(ProfilesReadInPart, EveryRequestOfAReadMetByEachFaultChangesOnlyTheUsersEditOnThePhone)
{
    ForgetProfiles();
    Begin(ProfilesUnlikeDefaults());
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    const QList<TAgentRequest> order = RequestKeys();
    ASSERT_EQ(order.size(), 2 + 5 * 9);
    QStringList phoneCopies;
    for (const auto &profile : profiles.Profiles)
        phoneCopies << profile->SaveToString();
    const PhoneDescription phone = sim->Phone();

    int rows = 0;
    std::printf("profiles read sweep: request, fault, list before -> read result, passed over, whole, "
                "edited profile (old/new/marked), write result, written only as changed here\n");
    for (const bool readBefore : {false, true}) {
        for (const TFault fault : {TFault::Refused, TFault::Lost, TFault::HungUp, TFault::Cancelled}) {
            for (int k = 0; k < order.size(); ++k) {
                const TAgentRequest request = order.at(k);
                SCOPED_TRACE(QStringLiteral("request %1 (%2/%3), %4, %5")
                                 .arg(k).arg(request.Group).arg(request.Command)
                                 .arg(FaultName(fault), readBefore ? "read before" : "new list")
                                 .toStdString());
                ++rows;
                ForgetProfiles();
                sim->SetPhone(phone);
                profiles.Timeout = TNokiaProfiles::DefaultTimeout;
                if (readBefore) {
                    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
                }
                QStringList old;
                for (const auto &profile : profiles.Profiles)
                    old << profile->SaveToString();
                SimProfiles expected = sim->Phone().profiles;

                const int occurrence = int(order.mid(0, k + 1).count(request));
                bool cancelled = false;
                TPhoneCallbacks callbacks = IgnoreEveryError();
                switch (fault) {
                case TFault::Refused: sim->RefuseRequest(request, BE16ToBytes(0xFFF2), occurrence); break;
                case TFault::Lost: sim->LoseReplyAt(request, occurrence); break;
                case TFault::HungUp: sim->HangUpAt(request, occurrence); break;
                case TFault::Cancelled: {
                    PhoneSim *phone = sim.get();
                    callbacks.OnProgress = [phone, k, &cancelled](IPhone *, int, int, int, int, int, bool &cancel) {
                        cancel = cancelled = phone->RequestCount() > k;
                    };
                    break;
                }
                }
                sim->ClearRequests();
                // Many times a reply's way, and a lost one costs this. A reply
                // later still makes a read in part, which each row allows.
                // Only a lost reply waits it out: with the other faults a
                // short wait on a busy machine would end the read before
                // the request the fault is set at.
                if (fault == TFault::Lost)
                    profiles.Timeout = 100;
                const int read = profiles.ReadFromPhone(0, true, callbacks);
                profiles.Timeout = TNokiaProfiles::DefaultTimeout;
                callbacks = IgnoreEveryError();
                if (fault == TFault::HungUp) {
                    ASSERT_NO_FATAL_FAILURE(Reconnect());
                }
                const bool whole = read == 0 && profiles.LastSkipped.isEmpty();
                const int passedOver = int(profiles.LastSkipped.size());

                // (b) and (c)
                bool allPhoneCopies = true;
                for (int i = 0; i < TNokiaProfiles::ProfileCount; ++i) {
                    const TProfile &p = *profiles.Profiles[size_t(i)];
                    const QString line = p.SaveToString();
                    EXPECT_FALSE(p.Changed) << "profile " << i + 1;
                    if (line != old.at(i) || p.ReadWhole) {
                        EXPECT_TRUE(p.ReadWhole && line == phoneCopies.at(i)) << "profile " << i + 1;
                    }
                    allPhoneCopies = allPhoneCopies && p.ReadWhole && line == phoneCopies.at(i);
                }
                // An old whole copy may match the phone's after a read in part.
                if (whole || !readBefore) {
                    EXPECT_EQ(whole, allPhoneCopies) << "read " << read;
                }
                // A get that met the fault, the open, or a cancel: not whole.
                const bool hit = fault == TFault::Cancelled ? cancelled : request != AgentRequest::CloseProfiles;
                if (hit) {
                    EXPECT_FALSE(whole);
                }

                // The user's edit of the profile the fault met (Silent for the
                // session's requests); the first profile's name is the phone's.
                const bool get = k > 0 && k <= 5 * 9;
                const int target = get ? (k - 1) / 9 : 1;
                TProfile &edited = *profiles.Profiles[size_t(target)];
                const char *kept = edited.ReadWhole ? (edited.SaveToString() == old.at(target) && readBefore ? "old" : "new")
                                                    : "marked";
                const bool partial = !edited.ReadWhole;
                if (target == 0) {
                    edited.SetVolume(7);
                    expected.profiles[0].volume = 7;
                } else {
                    edited.SetName(QStringLiteral("Hushed"));
                    expected.profiles[target].name = QStringLiteral("Hushed");
                }
                const int written = profiles.WriteToPhone(true, 0, true, callbacks);
                EXPECT_EQ(written, 0);
                // (a)
                EXPECT_EQ(StoreOf(sim->Phone().profiles), StoreOf(expected));
                // The write says what it left out, and passes nothing over.
                EXPECT_EQ(profiles.LastPartlyWritten.size(), partial ? 1 : 0);
                EXPECT_TRUE(profiles.LastSkipped.isEmpty()) << profiles.LastSkipped.join(u'|').toStdString();
                EXPECT_FALSE(profiles.IsChanged());
                std::printf("  %2d %2d/%-2d %-7s %-11s -> read %3d, passed over %d, %-5s, profile %d %-6s, write %d, "
                            "as changed %d\n",
                            k, request.Group, request.Command, FaultName(fault),
                            readBefore ? "read before" : "new list", read, passedOver,
                            whole ? "whole" : "part", target + 1, kept, written,
                            int(profiles.LastPartlyWritten.size()));
            }
        }
    }
    std::printf("profiles read sweep: %d requests, %d rows\n", int(order.size()), rows);
}

} // namespace
