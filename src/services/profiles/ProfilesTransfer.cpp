// The profiles' requests (group 7) and the transfers built on them: the
// retry loop around each profile and the reading and writing of the list.
// A reply is read only as far as it goes; a get or set that did not get its
// whole answer counts as failed, so nothing made up reaches the list.

#include "services/profiles/SymbianProfileTypes.h"

#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <optional>

namespace {

constexpr qsizetype PayloadStart = 7;

// The status at position 7: its low byte, 255 when the reply cannot hold it.
int StatusOf(const QByteArray &reply)
{
    return reply.size() >= PayloadStart + 1 ? (GetBE16(reply, PayloadStart) & 0xFF) : profNoReply;
}

QByteArray Index(int index)
{
    return BE16ToBytes(quint32(index));
}

} // namespace

bool TNokiaProfiles::OpenSession()
{
    return StatusOf(Request(AgentRequest::OpenProfiles, QByteArray())) == 0;
}

void TNokiaProfiles::CloseSession()
{
    Request(AgentRequest::CloseProfiles, QByteArray());
}

int TNokiaProfiles::GetText(TAgentRequest request, int index, QString &value)
{
    value.clear();
    const QByteArray reply = Request(request, Index(index));
    const int status = StatusOf(reply);
    if (status != 0)
        return status;
    // The text runs from 9 to the end of the payload: length - 2 bytes,
    // never beyond what arrived.
    const qsizetype length = qsizetype(GetBE16(reply, 5)) - 2;
    const qsizetype available = reply.size() - (PayloadStart + 1);
    value = UCS2ToWideStrAll(QByteArrayView(reply.constData() + PayloadStart + 1, qMax<qsizetype>(0, qMin(length, available))));
    return 0;
}

int TNokiaProfiles::GetNumber(TAgentRequest request, const QByteArray &payload, quint8 &value)
{
    value = 0;
    const QByteArray reply = Request(request, payload);
    const int status = StatusOf(reply);
    if (status != 0)
        return status;
    if (reply.size() < PayloadStart + 3)
        return profNoReply;
    value = quint8(GetBE16(reply, 9));
    return 0;
}

int TNokiaProfiles::GetFlag(TAgentRequest request, int index, bool &value)
{
    value = false;
    const QByteArray reply = Request(request, Index(index));
    const int status = StatusOf(reply);
    if (status != 0)
        return status;
    if (reply.size() < 10)
        return profNoReply;
    value = GetFlagByte(reply, 10);
    return 0;
}

int TNokiaProfiles::Set(TAgentRequest request, const QByteArray &payload)
{
    return StatusOf(Request(request, payload));
}

int TNokiaProfiles::GetName(int index, QString &value, bool *builtIn)
{
    const int status = GetText(AgentRequest::GetProfileName, index, value);
    // The phone marks a profile that keeps its built-in name with a space.
    const bool marked = status == 0 && value.startsWith(QLatin1Char(' '));
    if (marked)
        value = BuiltInName(index);
    if (builtIn)
        *builtIn = marked;
    return status;
}

int TNokiaProfiles::GetVolume(int index, quint8 &value)
{
    const int status = GetNumber(AgentRequest::GetProfileVolume, Index(index) + Index(0), value);
    if (status != 0)
        value = 1;
    return status;
}

int TNokiaProfiles::GetRingTone(int index, QString &value) { return GetText(AgentRequest::GetProfileRingTone, index, value); }
int TNokiaProfiles::GetChatTone(int index, QString &value) { return GetText(AgentRequest::GetProfileChatTone, index, value); }
int TNokiaProfiles::GetMsgTone(int index, QString &value) { return GetText(AgentRequest::GetProfileMsgTone, index, value); }
int TNokiaProfiles::GetRingType(int index, quint8 &value) { return GetNumber(AgentRequest::GetProfileRingType, Index(index), value); }
int TNokiaProfiles::GetVibro(int index, bool &value) { return GetFlag(AgentRequest::GetProfileVibro, index, value); }
int TNokiaProfiles::GetKeypad(int index, quint8 &value) { return GetNumber(AgentRequest::GetProfileKeypad, Index(index), value); }
int TNokiaProfiles::GetWarning(int index, bool &value) { return GetFlag(AgentRequest::GetProfileWarning, index, value); }

int TNokiaProfiles::SetName(int index, const QString &value)
{
    return Set(AgentRequest::SetProfileName, Index(index) + WideStrToUCS2(value));
}
int TNokiaProfiles::SetVolume(int index, quint8 value)
{
    return Set(AgentRequest::SetProfileVolume, Index(index) + Index(0) + Index(value));
}
int TNokiaProfiles::SetRingTone(int index, const QString &value)
{
    return Set(AgentRequest::SetProfileRingTone, Index(index) + WideStrToUCS2(value));
}
int TNokiaProfiles::SetChatTone(int index, const QString &value)
{
    return Set(AgentRequest::SetProfileChatTone, Index(index) + WideStrToUCS2(value));
}
int TNokiaProfiles::SetMsgTone(int index, const QString &value)
{
    return Set(AgentRequest::SetProfileMsgTone, Index(index) + WideStrToUCS2(value));
}
int TNokiaProfiles::SetRingType(int index, quint8 value) { return Set(AgentRequest::SetProfileRingType, Index(index) + Index(value)); }
int TNokiaProfiles::SetVibro(int index, bool value)
{
    return Set(AgentRequest::SetProfileVibro, Index(index) + ByteToStr(0) + ByteToStr(value ? 1 : 0));
}
int TNokiaProfiles::SetKeypad(int index, quint8 value) { return Set(AgentRequest::SetProfileKeypad, Index(index) + Index(value)); }
int TNokiaProfiles::SetWarning(int index, bool value)
{
    return Set(AgentRequest::SetProfileWarning, Index(index) + ByteToStr(0) + ByteToStr(value ? 1 : 0));
}

// ---- one profile ---------------------------------------------------------------------

int TNokiaProfiles::ReadProfile(int index, std::unique_ptr<TProfile> &profile)
{
    profile = std::make_unique<TProfile>(index, GetPlatformClass());
    if (!LinkAlive())
        return profNoReply;
    TProfile &p = *profile;
    int status = GetName(index, p.Name, &p.HasBuiltInName);
    if (status == 0) status = GetVolume(index, p.Volume);
    if (status == 0) status = GetRingTone(index, p.RingTone);
    if (status == 0) status = GetChatTone(index, p.ChatTone);
    if (status == 0) status = GetMsgTone(index, p.MsgTone);
    if (status == 0) status = GetRingType(index, p.RingType);
    if (status == 0) status = GetVibro(index, p.Vibro);
    if (status == 0) status = GetKeypad(index, p.Keypad);
    if (status == 0) status = GetWarning(index, p.Warning);
    if (status == 0)
        UpToDate = false;
    return status;
}

quint16 TNokiaProfiles::SettingsToWrite(const TProfile &profile)
{
    quint16 settings = profile.ReadWhole ? quint16(psAllSettings) : profile.Edited;
    // The first profile's name is the phone's own and cannot be set. A
    // built-in name shows in the program's language and is no name the
    // user gave: written, it would stay on the phone as one.
    const int index = profile.Id - 1;
    const bool builtIn = profile.HasBuiltInName || profile.Name == BuiltInName(index);
    if (index <= 0 || (builtIn && !profile.NameChanged))
        settings &= ~quint16(psName);
    return settings;
}

int TNokiaProfiles::WriteProfile(TProfile &profile, std::optional<quint16> only)
{
    if (!LinkAlive())
        return profNoReply;
    const int index = profile.Id - 1;
    const quint16 settings = only.value_or(SettingsToWrite(profile));
    const auto sends = [settings](TProfileSetting setting) { return (settings & setting) != 0; };
    int status = 0;
    if (status == 0 && sends(psName)) status = SetName(index, profile.Name);
    if (status == 0 && sends(psVolume)) status = SetVolume(index, profile.Volume);
    if (status == 0 && sends(psRingTone)) status = SetRingTone(index, profile.RingTone);
    if (status == 0 && sends(psChatTone)) status = SetChatTone(index, profile.ChatTone);
    if (status == 0 && sends(psMsgTone)) status = SetMsgTone(index, profile.MsgTone);
    if (status == 0 && sends(psRingType)) status = SetRingType(index, profile.RingType);
    if (status == 0 && sends(psVibro)) status = SetVibro(index, profile.Vibro);
    if (status == 0 && sends(psKeypad)) status = SetKeypad(index, profile.Keypad);
    if (status == 0 && sends(psWarning)) status = SetWarning(index, profile.Warning);
    if (status == 0) {
        profile.Changed = profile.NameChanged = false;
        profile.Edited = 0;
        // The copies agree again on what was sent.
        if (profile.ReadWhole) {
            // A name not sent stays the phone's as it was read.
            const std::optional<TProfileSettings> before = profile.PhoneCopy;
            profile.PhoneCopy = profile.Settings();
            if (!sends(psName) && before) {
                profile.PhoneCopy->Name = before->Name;
                profile.PhoneCopy->HasBuiltInName = before->HasBuiltInName;
            }
        } else if (TProfileSettings *phone = profile.PhoneCopy ? &*profile.PhoneCopy : nullptr) {
            if (sends(psName)) {
                phone->Name = profile.Name;
                phone->HasBuiltInName = profile.HasBuiltInName;
            }
            if (sends(psVolume)) phone->Volume = profile.Volume;
            if (sends(psRingTone)) phone->RingTone = profile.RingTone;
            if (sends(psChatTone)) phone->ChatTone = profile.ChatTone;
            if (sends(psMsgTone)) phone->MsgTone = profile.MsgTone;
            if (sends(psRingType)) phone->RingType = profile.RingType;
            if (sends(psVibro)) phone->Vibro = profile.Vibro;
            if (sends(psKeypad)) phone->Keypad = profile.Keypad;
            if (sends(psWarning)) phone->Warning = profile.Warning;
        }
    }
    return status;
}

// ---- the retry loop ----------------------------------------------------------------------

namespace {

// Asks the progress callback (a cancel ends the transfer) and, after a
// failure, the error callback: retry, go on or abort.
template <typename Attempt>
int RetryLoop(IPhone *phone, int kind, int flag, int donePlusOne, int number, int count, int profileId,
              const TPhoneCallbacks &callbacks, Attempt attempt)
{
    for (;;) {
        bool cancel = false;
        CallHandler(callbacks.OnProgress, phone, flag, kind, count, number, donePlusOne, cancel);
        if (cancel)
            throw TProfileException(profInterrupted);
        if (attempt() == 0)
            return 0;
        int decision = profAbort;
        if (callbacks.OnError) {
            decision = profRetry;
            CallHandler(callbacks.OnError, phone, flag, kind, profileId, decision);
        }
        if (decision != profRetry)
            return decision == profIgnore ? profIgnore : profAbort;
    }
}

} // namespace

int TNokiaProfiles::ReadProfileWithRetry(int index, std::unique_ptr<TProfile> &profile, int flag, int donePlusOne,
                                         int number, int count, const TPhoneCallbacks &callbacks)
{
    profile.reset();
    std::unique_ptr<TProfile> read;
    bool tried = false;
    bool complete = false;
    // The list's copy stays, but the phone may no longer hold it: a later
    // write sends only what the user changes in it.
    const auto markUnsure = qScopeGuard([&] {
        if (tried && !complete && index >= 0 && size_t(index) < Profiles.size())
            Profiles[size_t(index)]->ReadWhole = false;
    });
    const int result = RetryLoop(Phone, profRead, flag, donePlusOne, number, count, index + 1, callbacks, [&] {
        tried = true;
        const int status = ReadProfile(index, read);
        complete = status == 0;
        return status;
    });
    // A profile read only in part would put the failed gets' defaults over
    // the list's values.
    if (complete)
        profile = std::move(read);
    return result;
}

int TNokiaProfiles::WriteProfileWithRetry(TProfile &profile, bool &written, int flag, int donePlusOne, int number,
                                          int count, const TPhoneCallbacks &callbacks, const TWriteLook *look)
{
    written = false;
    // The phone's copy is looked at once, before the first attempt: a retry
    // after a set that failed half-way finds the phone changed by this very
    // write.
    bool looked = look == nullptr;
    std::optional<quint16> only;
    const int result = RetryLoop(Phone, profWrite, flag, donePlusOne, number, count, profile.Id, callbacks, [&] {
        if (!looked) {
            const int status = (*look)(profile, only);
            if (status > 0) {
                LastFailure = {ListName(profile.Id - 1), status};
                return status;
            }
            looked = true;
            // Nothing to send.
            if (status < 0)
                return 0;
        }
        const int status = WriteProfile(profile, only);
        written = status == 0;
        if (!written)
            LastFailure = {ListName(profile.Id - 1), status};
        return status;
    });
    return result;
}

// ---- the list ---------------------------------------------------------------------------

QString TNokiaProfiles::ListName(int index) const
{
    const TProfile *profile = index >= 0 && size_t(index) < Profiles.size() ? Profiles[size_t(index)].get() : nullptr;
    return profile && !profile->ShownName().isEmpty() ? profile->ShownName() : BuiltInName(index);
}

bool TNokiaProfiles::BeginTransfer(int kind, int flag, const TPhoneCallbacks &callbacks, int &result)
{
    result = 0;
    if (Transport() && Transport()->Busy) {
        result = profCheckingConnection;
        CallHandler(callbacks.OnFinish, Phone, flag, kind, result);
        return false;
    }
    bool continueOn = true;
    CallHandler(callbacks.OnStart, Phone, flag, kind, continueOn);
    return continueOn;
}

int TNokiaProfiles::ReadFromPhone(int flag, bool openClose, const TPhoneCallbacks &callbacks)
{
    if (!LinkAlive())
        return profNoReply;
    int result = 0;
    if (!BeginTransfer(profRead, flag, callbacks, result))
        return result;
    LastSkipped.clear();
    CopiesReport = TCopiesReport();
    LastCount = ProfileCount;
    std::optional<TBusyGuard> busy(std::in_place, Transport());
    if (openClose && !OpenSession())
        return profCannotOpen;
    int copied = 0;
    try {
        for (int i = 0; i < ProfileCount; ++i) {
            std::unique_ptr<TProfile> read;
            result = ReadProfileWithRetry(i, read, flag, copied + 1, i + 1, ProfileCount, callbacks);
            if (result == profAbort)
                throw TProfileException(profAbort);
            if (!read || read->Id != i) {
                LastSkipped << ListName(i);
                continue;
            }
            // The user's unwritten change survives the read.
            if (SettleProfile(std::move(read)))
                CopiesReport.Add(TCopyDone::KeptBeside, ListName(i));
            ++copied;
        }
    } catch (const TProfileException &e) {
        result = e.Result;
    }
    if (openClose)
        CloseSession();
    busy.reset();
    CallHandler(callbacks.OnFinish, Phone, flag, profRead, result);
    UpToDate = false;
    // A profile passed over after a failure keeps its old values.
    if (result == 0 && copied == ProfileCount && OnReadWhole)
        OnReadWhole();
    return result;
}

int TNokiaProfiles::WriteToPhone(bool onlyChanged, int flag, bool openClose, const TPhoneCallbacks &callbacks)
{
    if (IsChanged())
        UpToDate = false;
    if (!LinkAlive())
        return profNoReply;
    int result = 0;
    if (!BeginTransfer(profWrite, flag, callbacks, result))
        return result;
    std::optional<TBusyGuard> busy(std::in_place, Transport());
    if (openClose && !OpenSession())
        return profCannotOpen;
    int count = ProfileCount;
    if (onlyChanged) {
        count = 0;
        for (const auto &profile : Profiles)
            count += profile->Changed ? 1 : 0;
    }
    LastSkipped.clear();
    LastPartlyWritten.clear();
    CopiesReport = TCopiesReport();
    LastFailure = {};
    LastCount = count;
    int number = 0;
    int written = 0;
    try {
        for (const auto &profile : Profiles) {
            if (onlyChanged && !profile->Changed)
                continue;
            ++number;
            const QString name = ListName(profile->Id - 1);
            const quint16 settings = SettingsToWrite(*profile);
            // Nothing of it is known to be the phone's, and nothing changed
            // here can be sent: the list's values are no settings to give it.
            if (settings == 0 && !profile->ReadWhole) {
                LastSkipped << QCoreApplication::translate("TNokiaProfiles", "%1 (not read from the phone)").arg(name);
                continue;
            }
            bool done = false;
            TWriteCheck check = TWriteCheck::Write;
            const TWriteLook look = [&](TProfile &mine, std::optional<quint16> &only) {
                quint16 narrowed = 0;
                const int status = LookBeforeWrite(mine, narrowed, check);
                only = narrowed;
                return status == 0 && check != TWriteCheck::Write ? -1 : status;
            };
            result = WriteProfileWithRetry(*profile, done, flag, written + 1, number, count, callbacks, &look);
            if (check == TWriteCheck::Settled) {
                // Changed on the phone since the copies last agreed: settled
                // as a read settles it, nothing put over the phone's copy.
                CopiesReport.Add(TCopyDone::KeptBeside, name);
                LastSkipped << QCoreApplication::translate("TNokiaProfiles", "%1 (changed on the phone too)").arg(name);
                continue;
            }
            if (check == TWriteCheck::Agreed) {
                // The phone holds what there was to send, or the phone's
                // own change was taken: the copies agree, nothing to write.
                ++written;
                continue;
            }
            if (done)
                ++written;
            if (result == profAbort)
                throw TProfileException(profAbort);
            if (!done)
                LastSkipped << name;
            else if (!profile->ReadWhole && (settings | psName) != psAllSettings)
                LastPartlyWritten << name;
        }
    } catch (const TProfileException &e) {
        result = e.Result;
    }
    if (openClose)
        CloseSession();
    busy.reset();
    CallHandler(callbacks.OnFinish, Phone, flag, profWrite, result);
    return result;
}
