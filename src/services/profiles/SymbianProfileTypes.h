#pragma once
// The phone's five profiles (sets of alert settings): TProfile holds one,
// TNokiaProfiles the phone's list. The list is read from and written to the
// agent's profiles requests (group 7), cached in "Profiles/Profiles.dat" in
// the phone's data folder and exchanged with the profile files (".pfl") the
// profiles window loads and saves; both files use the one profile line.
//
// A transfer never reports a partial result as success: a profile read only
// in part leaves the list's profile as it was, marked not read whole, and
// one written only in part keeps Changed so that the next write sends it
// again. A profile whose settings are not all known to be the phone's has
// only the settings the user changed written.
//
// A read never drops the user's unwritten change: each profile read whole
// is settled with the list's by the rule between copies
// (link/copies/EntryCopies.h), and the cache keeps the change mark, so that
// the change is still the user's to write after a restart.

#include "link/copies/CopiesReport.h"
#include "link/core/IntegerList.h"
#include "link/phone/AgentChannel.h"
#include "link/phone/PhoneProgress.h"
#include "platform/UnreadableFiles.h"
#include "link/transport/AgentRequests.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IPhone;
class TBasicReader;

// One bit for each setting of a profile, in the order the requests go.
enum TProfileSetting : quint16 {
    psName = 1 << 0,
    psVolume = 1 << 1,
    psRingTone = 1 << 2,
    psChatTone = 1 << 3,
    psMsgTone = 1 << 4,
    psRingType = 1 << 5,
    psVibro = 1 << 6,
    psKeypad = 1 << 7,
    psWarning = 1 << 8,
    psAllSettings = (1 << 9) - 1,
};

// Profile files others read hold the ten fields of the shared form; the
// phone's own cache also keeps what only this program knows.
enum class TProfileLineForm { Shared, Cache };

// The nine settings of a profile and its built-in name mark, as one copy of
// it holds them: what a read compares to tell whether the phone's copy
// changed since the two copies last agreed.
struct TProfileSettings
{
    QString Name;
    QString RingTone;
    quint8 RingType = 0;
    quint8 Volume = 0;
    QString MsgTone;
    QString ChatTone;
    bool Vibro = false;
    quint8 Keypad = 0;
    bool Warning = false;
    bool HasBuiltInName = false;

    // A built-in name is the same name in whatever language it was read.
    bool SameAs(const TProfileSettings &other) const;
};

class TProfile
{
public:
    TProfile(qint32 id, qint32 platformClass);

    qint32 PlatformClass = 0;
    QString Name;
    QString RingTone;
    quint8 RingType = 0;
    quint8 Volume = 0;
    QString MsgTone;
    QString ChatTone;
    bool Vibro = false;
    quint8 Keypad = 0;
    bool Warning = false;
    // Kept in memory only.
    TIntegerList AlertGroups;
    bool Changed = false;
    // The name was set since the profile was last read or written: a name
    // equal to the built-in one is then the user's own, and is written.
    bool NameChanged = false;
    // The phone gives the profile no name of its own: it shows the built-in
    // name of its place in the language in use, whichever language Name was
    // read or loaded in.
    bool HasBuiltInName = false;
    // The settings set since the profile was last read or written
    // (TProfileSetting bits): what a write sends of a profile that is not
    // ReadWhole.
    quint16 Edited = 0;
    // Every setting is the phone's as a read found them, whole. A new
    // profile, one from the cache file and one whose last read failed hold
    // values the phone may not have: a write must not send them as if they
    // were the phone's.
    bool ReadWhole = false;
    // 1 to 5 in the phone's list; a profile read from the phone carries its
    // 0-based agent index.
    qint32 Id = 0;
    // The phone's copy as the two copies last agreed (a whole read, or a
    // write of every setting); none while that is not known. A read that
    // finds the phone's copy different from it, or cannot tell, knows that
    // both sides changed a profile the user has changed.
    std::optional<TProfileSettings> PhoneCopy;

    TProfileSettings Settings() const;

    // Each stores the value and sets Changed (and the setting's Edited bit)
    // only when the value differs.
    // The name shown back unchanged (a built-in one in the language in
    // use) is no edit; any other name is the user's own.
    void SetName(const QString &value);
    // The name as the user reads it.
    QString ShownName() const;
    void SetRingTone(const QString &value);
    void SetRingType(quint8 value);
    void SetVolume(quint8 value);
    void SetMsgTone(const QString &value);
    void SetChatTone(const QString &value);
    void SetVibro(bool value);
    void SetKeypad(quint8 value);
    void SetWarning(bool value);

    // The profile line: ten TAB-ended fields (id, name, ring tone, ring type,
    // volume, message tone, chat tone, vibro, keypad, warning), texts in hex;
    // the cache's lines add an eleventh, the built-in name mark, which older
    // readers pass over. A line without it has no mark.
    QString SaveToString(TProfileLineForm form = TProfileLineForm::Shared) const;
    // Fills the fields directly from a line in that form. A number that does
    // not convert ends the reading and the result is false; the fields read
    // before it keep their new values.
    bool LoadFromString(const QString &line);
    // The cache's line also keeps the user's unwritten change (the change
    // mark and the settings edited) and the phone's copy, so that a restart
    // neither loses the edit nor passes it off as the phone's value. Fills
    // Changed, Edited, NameChanged and PhoneCopy from a cache line; a line
    // without them (older, or a profile file) leaves the profile unchanged
    // with no phone copy known.
    void LoadCacheMarks(const QString &line);

private:
    void MarkEdited(quint16 setting);
};

// Ends a profile transfer: an abort chosen by the error callback or a cancel
// from the progress callback. It never leaves the service.
class TProfileException : public Zandrel::Exception
{
public:
    explicit TProfileException(int result) : Zandrel::Exception(QString::number(result)), Result(result) {}
    int Result;
};

// What the transfers answer besides 0 and the retry loop's decisions. The
// main window's finish callback has texts for the negative ones.
enum : int {
    profCheckingConnection = -3,
    profCannotOpen = -5,
    profInterrupted = -6,
    // No link, or no usable reply.
    profNoReply = 255,
};

// What the error callback chooses, preset to Retry.
enum : int { profIgnore = phoneChoiceIgnore, profRetry = phoneChoiceRetry, profAbort = phoneChoiceAbort };
// The kind of a transfer the callbacks report on.
enum : int { profRead = phoneOpRead, profWrite = phoneOpWrite };

// The transfers report through the callbacks of every phone operation, with
// the caller's flag (0 from every caller) in the place of the memory; the
// progress counts profiles: their number, the count, and one more than those
// done so far.

class TNokiaProfiles
{
public:
    static constexpr int ProfileCount = 5;
    static constexpr quint32 DefaultTimeout = 3000;
    static inline const QString CacheFileName = QStringLiteral("Profiles.dat");

    // `phone` (not owned, may be null) is named in the callbacks; without it
    // the platform class is 3.
    explicit TNokiaProfiles(IPhone *phone = nullptr);
    virtual ~TNokiaProfiles();
    TNokiaProfiles(const TNokiaProfiles &) = delete;
    TNokiaProfiles &operator=(const TNokiaProfiles &) = delete;

    std::vector<std::unique_ptr<TProfile>> Profiles;
    IPhone *Phone = nullptr;
    quint32 Timeout = DefaultTimeout;
    // The cache file matches the profiles.
    bool UpToDate = true;
    // The phone's model number, once known.
    std::optional<qint32> ModelNumber;

    // The link (not owned); set at connect, cleared at disconnect.
    void SetTransport(TBasicReader *transport);
    TBasicReader *Transport() const { return Channel.Link(); }
    const TAgentChannel &AgentChannel() const { return Channel; }

    int GetPlatformClass() const;
    // The active profile is not read from the phone.
    int GetActiveProfile() const { return -1; }
    // The translated built-in name of the profile with that 0-based index.
    static QString BuiltInName(int index);

    // ---- the agent's requests: the status byte, profNoReply without a usable reply ----
    bool OpenSession();
    void CloseSession();
    // A name the phone marks as its built-in one comes back as that name in
    // the language in use, with `builtIn` set.
    int GetName(int index, QString &value, bool *builtIn = nullptr);
    int GetVolume(int index, quint8 &value);
    int GetRingTone(int index, QString &value);
    int GetChatTone(int index, QString &value);
    int GetMsgTone(int index, QString &value);
    int GetRingType(int index, quint8 &value);
    int GetVibro(int index, bool &value);
    int GetKeypad(int index, quint8 &value);
    int GetWarning(int index, bool &value);
    int SetName(int index, const QString &value);
    int SetVolume(int index, quint8 value);
    int SetRingTone(int index, const QString &value);
    int SetChatTone(int index, const QString &value);
    int SetMsgTone(int index, const QString &value);
    int SetRingType(int index, quint8 value);
    int SetVibro(int index, bool value);
    int SetKeypad(int index, quint8 value);
    int SetWarning(int index, bool value);

    // A new profile with id `index` filled by the nine gets; 0 when all of
    // them succeeded, else the first failing status (the profile then holds
    // what was read before it).
    int ReadProfile(int index, std::unique_ptr<TProfile> &profile);
    // The nine sets (the name not for the first profile), or of a profile
    // not ReadWhole only those of its Edited settings; 0 and Changed cleared
    // when all succeeded, else the first failing status.
    // `only` (when given) narrows the settings to those.
    int WriteProfile(TProfile &profile, std::optional<quint16> only = std::nullopt);
    // The settings WriteProfile sends of the profile.
    static quint16 SettingsToWrite(const TProfile &profile);

    // 0 go on, 2 abort. Only a profile read in full comes back in `profile`;
    // a list profile whose read was tried and not finished is marked not
    // ReadWhole. The progress counts `number` of `count`; an error names the
    // phone's profile (its id).
    int ReadProfileWithRetry(int index, std::unique_ptr<TProfile> &profile, int flag, int donePlusOne, int number,
                             int count, const TPhoneCallbacks &callbacks);
    // `look` (when given) runs once before the first attempt and may narrow
    // the settings sent: a status other than 0 is a failure the error
    // callback decides on, a negative one ends the loop with 0 and nothing
    // written.
    using TWriteLook = std::function<int(TProfile &profile, std::optional<quint16> &settings)>;
    int WriteProfileWithRetry(TProfile &profile, bool &written, int flag, int donePlusOne, int number, int count,
                              const TPhoneCallbacks &callbacks, const TWriteLook *look = nullptr);

    // What the look at the phone's copy before a write decided.
    enum class TWriteCheck {
        // The phone's copy is the one the copies last agreed on: send.
        Write,
        // Nothing to send: the copies agree (the phone already holds the
        // user's change, or only the phone changed it and that was taken).
        Agreed,
        // Changed here and on the phone since the copies last agreed:
        // settled as a read settles it, nothing sent.
        Settled,
    };
    // A write is conditional: each setting about to be sent (`settings`,
    // from SettingsToWrite) is asked of the phone first and compared with
    // the copy the two last agreed on. One the handset changed and the user
    // did not is taken, as a read takes it, and not sent; one both changed
    // keeps the user's value, marked, and the profile is not written
    // (Settled). 0 with the decision, or the status of the get that failed
    // (the profile is then as it was). A profile without an agreed copy is
    // not looked at.
    int LookBeforeWrite(TProfile &profile, quint16 &settings, TWriteCheck &check);

    // The transfers: profNoReply without a link (no callback is called),
    // profCheckingConnection while the link is busy (with the finish
    // callback), 0 when the start callback declines, profCannotOpen when
    // OpenProfiles is refused (without the finish callback); otherwise the
    // last retry loop's decision, profAbort after an abort and
    // profInterrupted after a cancel, handed to the finish callback first.
    int ReadFromPhone(int flag, bool openClose, const TPhoneCallbacks &callbacks = {});
    // Told when a ReadFromPhone copied every profile from the phone (none
    // passed over after a failure, no abort, no cancel).
    std::function<void()> OnReadWhole;
    int WriteToPhone(bool onlyChanged, int flag, bool openClose, const TPhoneCallbacks &callbacks = {});
    // The names of the profiles the last read or write passed over after
    // an error the user chose to ignore, and how many it had to transfer:
    // its result alone does not say, for an ignored profile goes on as 0.
    // A write also names here, with what it left out, each profile it sent
    // only in part or not at all because the read had not brought it whole.
    QStringList LastSkipped;
    int LastCount = 0;
    // The profiles the last write sent only in part because the read had
    // not brought them whole: every setting changed here reached the phone,
    // so they are written, but the others stay as the phone has them.
    QStringList LastPartlyWritten;
    // What the last read or write settled between the profiles' two
    // copies that the user must hear of, by the profiles' names: those
    // changed both here and on the phone (KeptBeside). The user's unwritten
    // settings were kept, marked, over the phone's copy (a profile has one
    // place on the phone and cannot be doubled), and a read took the
    // phone's other settings.
    TCopiesReport CopiesReport;
    // The last profile the phone did not take in the last read or write,
    // with its answer (the agent's status byte, profNoReply for none).
    struct TFailure
    {
        QString Name;
        int Status = 0;
    };
    TFailure LastFailure;
    // Copies the read profile's settings into the list profile at the read
    // profile's id through the setters, then clears its Changed.
    bool CopyProfile(int index, const TProfile &read);
    // Settles the list profile at the read profile's id with the phone's
    // whole copy through the one loop between copies (ProfileCopies.cpp):
    // the phone's copy when the user changed nothing; otherwise the user's
    // edited settings stay, marked, and the others become the phone's. True
    // when both sides had changed it.
    bool SettleProfile(std::unique_ptr<TProfile> read);

    bool IsChanged() const;
    bool IsCacheUpToDate();

    // One profile line per list profile, CR LF after each.
    QByteArray SaveToBytes(TProfileLineForm form = TProfileLineForm::Shared) const;
    bool SaveToDevice(QIODevice &device, QString *error = nullptr,
                      TProfileLineForm form = TProfileLineForm::Shared) const;
    // Makes the file's folder when missing and replaces the file atomically;
    // false with the reason when the folder or the file could not be made.
    bool SaveToFile(const QString &fileName, QString *error = nullptr,
                    TProfileLineForm form = TProfileLineForm::Shared) const;
    // Line k into list profile k; a line beyond the fifth or one that fails
    // is skipped. False when the file is missing or unreadable. A line from
    // the cache (`markUnchanged`) may hold what a read passed over, so its
    // profile is not ReadWhole; one from a profile file is the user's whole
    // profile, every setting Edited. `whole` (when given) tells whether
    // every line was read and nothing was left unread.
    bool LoadFromFile(const QString &fileName, bool markUnchanged, bool *whole = nullptr);
    // False when a line failed.
    bool LoadFromBytes(const QByteArray &bytes, bool markUnchanged);

    // A cache not read whole is set aside (platform/UnreadableFiles.h).
    virtual void LoadFromDisk(const QString &folder, bool markUnchanged);
    // UpToDate becomes true only when the cache was written; false, with the
    // reason, also while a cache not read whole still cannot be set aside.
    virtual bool SaveToDisk(const QString &folder, QString *error = nullptr);

private:
    bool LinkAlive() const { return Channel.Alive(); }
    QByteArray Request(TAgentRequest request, const QByteArray &payload)
    {
        return Channel.Request(request, payload, qint32(Timeout));
    }
    int GetText(TAgentRequest request, int index, QString &value);
    int GetNumber(TAgentRequest request, const QByteArray &payload, quint8 &value);
    int GetFlag(TAgentRequest request, int index, bool &value);
    int Set(TAgentRequest request, const QByteArray &payload);
    // -3 or 0 and whether the transfer may go on; the busy and start steps.
    bool BeginTransfer(int kind, int flag, const TPhoneCallbacks &callbacks, int &result);
    // The name the list shows for the profile of that 0-based index.
    QString ListName(int index) const;

    TAgentChannel Channel;
    // The cache's lines as last loaded whole or written: profiles changed
    // before it was written are no change the cache lacks.
    QByteArray CacheLines;
    // The cache when a load did not read it whole and could not set it aside.
    TUnreadCacheFiles UnreadCacheFiles;
};
