// The profile and the profile list: setters, the profile line, the list's
// state and its files ("Profiles.dat" and the ".pfl" profile files).

#include "services/profiles/SymbianProfileTypes.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/core/StrF.h"
#include "platform/RegularFiles.h"
#include "link/transport/BasicReader.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Tab = QStringLiteral("\t");
// Ids on a profile line run from 1 to this value, while indexes into the list run from 0 to one
// less.
constexpr int ProfileIdMax = TNokiaProfiles::ProfileCount;

// The result tells a setter whether the value really differed, so that storing an equal value
// leaves no edit mark behind.
template <typename T>
bool Assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// ---- TProfile ----------------------------------------------------------------

bool TProfileSettings::SameAs(const TProfileSettings &other) const
{
    // Two built-in names count as equal whatever their text, because the text depends on the
    // language it was read in. If only one side is built-in, the settings differ even when the
    // texts match.
    return HasBuiltInName == other.HasBuiltInName && (HasBuiltInName || Name == other.Name)
           && RingTone == other.RingTone && RingType == other.RingType && Volume == other.Volume
           && MsgTone == other.MsgTone && ChatTone == other.ChatTone && Vibro == other.Vibro
           && Keypad == other.Keypad && Warning == other.Warning;
}

TProfileSettings TProfile::Settings() const
{
    // The values are matched to the members of TProfileSettings by position, so this order has to
    // follow the order of their declaration there.
    return {Name, RingTone, RingType, Volume, MsgTone, ChatTone, Vibro, Keypad, Warning, HasBuiltInName};
}

TProfile::TProfile(qint32 id, qint32 platformClass) : PlatformClass(platformClass), Id(id)
{
    // This goes through the setter, so a new profile can start out marked as edited. The list's
    // constructor clears the marks for its own profiles.
    SetVolume(5);
}

// Bits add up in Edited: changing the volume and then the vibro setting leaves both bits set, and
// LookBeforeWrite clears a bit when it takes the phone's value for that setting.
void TProfile::MarkEdited(quint16 setting)
{
    Changed = true;
    Edited |= setting;
}

void TProfile::SetName(const QString &value)
{
    // Setting a built-in name to the text already shown is no rename. The text is stored, but the
    // profile stays built-in and unmarked, so its shown name goes on following the program's
    // language.
    if (HasBuiltInName && value == ShownName()) {
        Name = value;
        return;
    }
    HasBuiltInName = false;
    if (!Assign(Name, value))
        return;
    MarkEdited(psName);
    NameChanged = true;
}

QString TProfile::ShownName() const
{
    // Ids count from 1 and the built-in names from 0, so profile 1 shows the name at index 0,
    // "General".
    return HasBuiltInName ? TNokiaProfiles::BuiltInName(Id - 1) : Name;
}
// This setter and the seven below mark their own bit only when the value changes, so setting the
// same value again gives a write nothing to send.
void TProfile::SetRingTone(const QString &value) { if (Assign(RingTone, value)) MarkEdited(psRingTone); }
void TProfile::SetRingType(quint8 value) { if (Assign(RingType, value)) MarkEdited(psRingType); }
void TProfile::SetVolume(quint8 value) { if (Assign(Volume, value)) MarkEdited(psVolume); }
void TProfile::SetMsgTone(const QString &value) { if (Assign(MsgTone, value)) MarkEdited(psMsgTone); }
void TProfile::SetChatTone(const QString &value) { if (Assign(ChatTone, value)) MarkEdited(psChatTone); }
void TProfile::SetVibro(bool value) { if (Assign(Vibro, value)) MarkEdited(psVibro); }
void TProfile::SetKeypad(quint8 value) { if (Assign(Keypad, value)) MarkEdited(psKeypad); }
void TProfile::SetWarning(bool value) { if (Assign(Warning, value)) MarkEdited(psWarning); }

// Writes ten tab-ended fields for a profile file. The cache form adds fields 11 to 14 (built-in
// name, changed, edited bits, whether a phone copy follows) and, if there is one, the copy as
// fields 15 to 24. Texts are written in hex, so a tab or line break inside a name can't split the
// line. LoadFromString and LoadCacheMarks read fields by number, so any change of order must be
// made in all three.
QString TProfile::SaveToString(TProfileLineForm form) const
{
    const auto hex = [](const QString &text) { return QString::fromLatin1(WideStrToHex(text)); };
    QString line;
    for (const QString &field : {QString::number(Id), hex(Name), hex(RingTone), QString::number(RingType),
                                 QString::number(Volume), hex(MsgTone), hex(ChatTone), Flag(Vibro),
                                 QString::number(Keypad), Flag(Warning)})
        line += field + Tab;
    if (form == TProfileLineForm::Cache) {
        line += Flag(HasBuiltInName) + Tab + Flag(Changed) + Tab + QString::number(Edited) + Tab
                + Flag(PhoneCopy.has_value()) + Tab;
        if (const auto &p = PhoneCopy)
            for (const QString &field : {hex(p->Name), hex(p->RingTone), QString::number(p->RingType),
                                         QString::number(p->Volume), hex(p->MsgTone), hex(p->ChatTone),
                                         Flag(p->Vibro), QString::number(p->Keypad), Flag(p->Warning),
                                         Flag(p->HasBuiltInName)})
                line += field + Tab;
    }
    return line;
}

bool TProfile::LoadFromString(const QString &line)
{
    const auto field = [&line](int n) { return GetToken(n, line, Tab); };
    // Accepts only a whole number from 0 to max. The callers pass 255 for values kept in a quint8,
    // so 256 fails the line instead of wrapping round to 0 in the cast.
    const auto number = [&field](int n, int max, int &value) {
        bool ok = false;
        value = field(n).trimmed().toInt(&ok);
        return ok && value >= 0 && value <= max;
    };
    int value = 0;
    // Id may be any 32-bit number in the text, but only 1 to 5 name a
    // profile of the list; anything else would send requests for an index
    // the phone does not have.
    if (!number(1, ProfileIdMax, value) || value < 1)
        return false;
    Id = value;
    Name = HexToWideStr(field(2));
    RingTone = HexToWideStr(field(3));
    if (!number(4, 255, value))
        return false;
    RingType = quint8(value);
    if (!number(5, 255, value))
        return false;
    Volume = quint8(value);
    MsgTone = HexToWideStr(field(6));
    ChatTone = HexToWideStr(field(7));
    // A flag is true only for exactly "1"; any other text reads as false and doesn't fail the
    // line, unlike a bad number.
    Vibro = field(8) == QLatin1String("1");
    if (!number(9, 255, value))
        return false;
    Keypad = quint8(value);
    Warning = field(10) == QLatin1String("1");
    HasBuiltInName = field(11) == QLatin1String("1");
    return true;
}

// Reads the cache-only fields of a line whose settings LoadFromString has already taken. The old
// marks and phone copy are dropped first, so a line without valid ones leaves the profile
// unchanged and with no agreed copy.
void TProfile::LoadCacheMarks(const QString &line)
{
    const auto field = [&line](int n) { return GetToken(n, line, Tab); };
    const auto number = [&field](int n, int max, int &value) {
        bool ok = false;
        value = field(n).trimmed().toInt(&ok);
        return ok && value >= 0 && value <= max;
    };
    Changed = false;
    Edited = 0;
    NameChanged = false;
    PhoneCopy.reset();
    int value = 0;
    // A mark without the settings it names could send nothing; one with
    // settings beyond the nine is no mark this program wrote.
    if (field(12) == QLatin1String("1") && number(13, psAllSettings, value) && value != 0) {
        Changed = true;
        Edited = quint16(value);
        NameChanged = (Edited & psName) != 0;
    }
    if (field(14) != QLatin1String("1"))
        return;
    // The copy is built aside and stored only once its numbers have all passed. A bad one leaves
    // PhoneCopy empty, and LookBeforeWrite then compares nothing, instead of comparing with a
    // half-filled copy.
    TProfileSettings phone;
    phone.Name = HexToWideStr(field(15));
    phone.RingTone = HexToWideStr(field(16));
    if (!number(17, 255, value))
        return;
    phone.RingType = quint8(value);
    if (!number(18, 255, value))
        return;
    phone.Volume = quint8(value);
    phone.MsgTone = HexToWideStr(field(19));
    phone.ChatTone = HexToWideStr(field(20));
    phone.Vibro = field(21) == QLatin1String("1");
    if (!number(22, 255, value))
        return;
    phone.Keypad = quint8(value);
    phone.Warning = field(23) == QLatin1String("1");
    phone.HasBuiltInName = field(24) == QLatin1String("1");
    PhoneCopy = phone;
}

// ---- TNokiaProfiles: the list ----------------------------------------------------

TNokiaProfiles::TNokiaProfiles(IPhone *phone) : Phone(phone)
{
    const int platformClass = GetPlatformClass();
    // Profile i gets Id i + 1, the relation that ShownName and LookBeforeWrite rely on when they
    // use Id - 1 as the index.
    for (int i = 0; i < ProfileCount; ++i) {
        auto profile = std::make_unique<TProfile>(i + 1, platformClass);
        profile->Name = BuiltInName(i);
        // The constructor's SetVolume may have marked the profile, and a default value is no edit
        // of the user's.
        profile->Changed = false;
        profile->Edited = 0;
        Profiles.push_back(std::move(profile));
    }
}

TNokiaProfiles::~TNokiaProfiles() = default;

QString TNokiaProfiles::BuiltInName(int index)
{
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools. The lookup happens at each
    // call below, so the name comes in the language installed at that moment.
    static const char *const names[ProfileCount] = {
        QT_TRANSLATE_NOOP("TNokiaProfiles", "General"), QT_TRANSLATE_NOOP("TNokiaProfiles", "Silent"),
        QT_TRANSLATE_NOOP("TNokiaProfiles", "Meeting"), QT_TRANSLATE_NOOP("TNokiaProfiles", "Outdoor"),
        QT_TRANSLATE_NOOP("TNokiaProfiles", "Pager")};
    if (index < 0 || index >= ProfileCount)
        return QString();
    return QCoreApplication::translate("TNokiaProfiles", names[index]);
}

int TNokiaProfiles::GetPlatformClass() const
{
    // Without a model number the class falls back to 3.
    return ModelNumber ? GetModelPlatformClass(*ModelNumber) : 3;
}

void TNokiaProfiles::SetTransport(TBasicReader *transport)
{
    Channel.Attach(transport);
}

bool TNokiaProfiles::CopyProfile(int index, const TProfile &read)
{
    if (index < 0 || index >= int(Profiles.size()) || read.Id < 0 || read.Id >= int(Profiles.size()))
        return false;
    TProfile &target = *Profiles[size_t(read.Id)];
    target.PlatformClass = read.PlatformClass;
    target.SetName(read.Name);
    // Must come after SetName, which can clear this flag when the name differs from the one shown.
    target.HasBuiltInName = read.HasBuiltInName;
    target.SetRingTone(read.RingTone);
    target.SetRingType(read.RingType);
    target.SetVolume(read.Volume);
    target.SetMsgTone(read.MsgTone);
    target.SetChatTone(read.ChatTone);
    target.SetVibro(read.Vibro);
    target.SetKeypad(read.Keypad);
    target.SetWarning(read.Warning);
    // The setters above mark each value that differed as a user's edit. These values came from a
    // read, so the marks are cleared after the last setter.
    target.Changed = false;
    target.NameChanged = false;
    target.Edited = 0;
    target.ReadWhole = true;
    // The values just read become the agreed copy, against which LookBeforeWrite later tells
    // whether the handset changed a setting.
    target.PhoneCopy = read.Settings();
    return true;
}

bool TNokiaProfiles::IsChanged() const
{
    for (const auto &profile : Profiles)
        if (profile->Changed)
            return true;
    return false;
}

// With no profile changed, the flag is returned as it stands. Otherwise the list is written out in
// cache form and compared with CacheLines, so an edit made since the last save shows up as a
// difference. Once false, the answer stays false here until a save or a load sets the flag again.
bool TNokiaProfiles::IsCacheUpToDate()
{
    // The cache keeps the change marks: profiles loaded changed from it, or
    // changed before it was written, are no change it lacks.
    if (UpToDate && IsChanged())
        UpToDate = !CacheLines.isEmpty() && SaveToBytes(TProfileLineForm::Cache) == CacheLines;
    return UpToDate;
}

// ---- files ---------------------------------------------------------------------------

QByteArray TNokiaProfiles::SaveToBytes(TProfileLineForm form) const
{
    QByteArray bytes;
    // Each line ends in CR LF, which LoadFromBytes takes off again. Latin-1 is enough because the
    // line holds only hex text, digits and tabs.
    for (const auto &profile : Profiles)
        bytes += profile->SaveToString(form).toLatin1() + "\r\n";
    return bytes;
}

bool TNokiaProfiles::SaveToDevice(QIODevice &device, QString *error, TProfileLineForm form) const
{
    return Zandrel::WriteAllTo(device, SaveToBytes(form), error);
}

bool TNokiaProfiles::SaveToFile(const QString &fileName, QString *error, TProfileLineForm form) const
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("Profiles", "The folder \"%1\" could not be made")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QString reason;
    // The failure text is collected in reason first, so the caller's error gets one message with
    // the file name and the cause, and error itself may be null.
    const auto result = Zandrel::SaveFileAtomically(
        fileName, [this, form](QIODevice &device, QString *why) { return SaveToDevice(device, why, form); },
        &reason);
    if (result == Zandrel::SaveResult::Saved)
        return true;
    if (error)
        *error = QCoreApplication::translate("Profiles", "\"%1\" could not be written: %2")
                     .arg(QFileInfo(fileName).fileName(), reason);
    return false;
}

// Line k fills the profile at index k. Lines beyond the list are ignored, and profiles without a
// line keep what they held. A bad line makes the result false but doesn't stop the lines after it
// from loading.
bool TNokiaProfiles::LoadFromBytes(const QByteArray &bytes, bool markUnchanged)
{
    bool whole = true;
    QList<QByteArray> lines = bytes.split('\n');
    // The last CR LF leaves an empty piece that is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int k = 0; k < lines.size() && k < int(Profiles.size()); ++k) {
        QByteArray line = lines[k];
        if (line.endsWith('\r'))
            line.chop(1);
        TProfile &profile = *Profiles[size_t(k)];
        // A line that fails has already put some of its fields in.
        profile.ReadWhole = false;
        if (profile.LoadFromString(QString::fromLatin1(line))) {
            if (markUnchanged) {
                profile.LoadCacheMarks(QString::fromLatin1(line));
            } else {
                // A profile file is the user's: the phone's copy stays
                // what it was.
                profile.Changed = true;
                // With all nine bits set, the next write considers every setting from the file,
                // not just those that differ from before.
                profile.Edited = quint16(psAllSettings);
            }
        } else {
            whole = false;
        }
    }
    return whole;
}

// True means only that the file was opened and its lines were tried; whether everything was read
// cleanly goes to whole, which is left untouched when the result is false.
bool TNokiaProfiles::LoadFromFile(const QString &fileName, bool markUnchanged, bool *whole)
{
    QFile file(fileName);
    if (!file.exists() || !OpenRegularFileForReading(file))
        return false;
    // A profile file is five short lines; a huge file is no profile file.
    constexpr qint64 maxBytes = 1 << 20;
    // Reading one byte past the limit shows that a file is too big: 1048577 bytes read means it
    // exceeds 1048576, so whole becomes false although the lines within the limit are still
    // loaded.
    const QByteArray bytes = file.read(maxBytes + 1);
    const bool readAll = file.error() == QFileDevice::NoError && bytes.size() <= maxBytes;
    const bool linesRead = LoadFromBytes(bytes.left(maxBytes), markUnchanged);
    if (whole)
        *whole = readAll && linesRead;
    return true;
}

void TNokiaProfiles::LoadFromDisk(const QString &folder, bool markUnchanged)
{
    const QString fileName = QDir(folder).filePath(CacheFileName);
    bool whole = true;
    const bool loaded = LoadFromFile(fileName, markUnchanged, &whole);
    if (!loaded)
        UnreadCacheFiles.LoadedNone(fileName);
    else if (!whole)
        UnreadCacheFiles.LoadedInPart(
            fileName, QCoreApplication::translate("Profiles", "damaged lines or beyond a cache's size"));
    else
        UnreadCacheFiles.LoadedWhole(fileName);
    // The list is written out anew instead of keeping the file's bytes, so IsCacheUpToDate
    // compares like with like. After a failed or partial load this is empty, and any changed
    // profile then makes the cache out of date.
    CacheLines = loaded && whole ? SaveToBytes(TProfileLineForm::Cache) : QByteArray();
    if (markUnchanged)
        UpToDate = true;
}

bool TNokiaProfiles::SaveToDisk(const QString &folder, QString *error)
{
    const QString fileName = QDir(folder).filePath(CacheFileName);
    // MayWrite is asked first, and a refusal skips SaveToFile altogether, leaving the file on disk
    // as it is. Either failure marks the cache out of date, so the unsaved state isn't taken for
    // saved.
    if (!UnreadCacheFiles.MayWrite(
            fileName,
            QCoreApplication::translate("Profiles",
                                        "\"%1\" could not be read and is kept; the profiles were not saved."),
            error)
        || !SaveToFile(fileName, error, TProfileLineForm::Cache)) {
        UpToDate = false;
        return false;
    }
    // Taken only after a successful save, so that it mirrors the file, change marks included;
    // profiles still waiting to be sent to the phone then don't make the cache look out of date.
    CacheLines = SaveToBytes(TProfileLineForm::Cache);
    UpToDate = true;
    return true;
}
