// TSections of BackupRestoreClasses.h: the choice of sections and
// "Backup.ini".

#include "exchange/backup/BackupRestoreClasses.h"

#include "contacts/ContactsService.h"
#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

#include <QDir>
#include <QFileInfo>

namespace Zandrel {

// A null phone gives a default identity. A phone without a system view leaves only InternalModel
// unset.
TPhoneIdentity PhoneIdentityOf(IPhone *phone)
{
    TPhoneIdentity identity;
    if (!phone)
        return identity;
    identity.IMEI = phone->GetIMEI();
    identity.PhoneModel = phone->GetPhoneModel();
    identity.ModelNumber = phone->GetModelNumber();
    if (IPhoneSystemView *system = phone->SystemView())
        identity.InternalModel = system->InternalModel();
    return identity;
}

// Without a phone no identity is taken here; it has to come from SetIdentity or LoadFromStream.
TSections::TSections(IPhone *phone) : phone_(phone)
{
    for (TBackupSection section : OfferedBackupSections)
        SetFlag(section, true);
    if (phone) {
        identity_ = PhoneIdentityOf(phone);
        hasIdentity_ = true;
    }
}

void TSections::SetIdentity(const TPhoneIdentity &identity)
{
    identity_ = identity;
    hasIdentity_ = true;
}

// Asks the phone each time rather than the flags: its service must exist and, for calendar, to-do
// and profiles, the model number must pass too. Without a phone nothing is offered.
bool TSections::Offered(TBackupSection section) const
{
    if (!phone_)
        return false;
    const qint32 model = phone_->GetModelNumber();
    switch (section) {
    case TBackupSection::Phonebook:
        return phone_->Service<IContactsService>() != nullptr;
    case TBackupSection::Calendar:
        return PhoneCalendar(*phone_) && SupportsCalendar(model);
    case TBackupSection::ToDoList:
        return PhoneToDo(*phone_) && SupportsToDo(model);
    case TBackupSection::Messages:
        return PhoneMessages(*phone_) != nullptr;
    case TBackupSection::Profiles:
        return PhoneProfiles(*phone_) && SupportsProfiles(model);
    default:
        return false;
    }
}

// A set flag is overruled only when there is a phone to ask and the section is in
// OfferedBackupSections; then Offered decides. Without a phone, or for a section outside that
// list, the flag stands as it is, and a cleared flag is never turned on.
bool TSections::Effective(TBackupSection section) const
{
    const bool flag = Flag(section);
    const bool offerable = std::find(OfferedBackupSections.begin(), OfferedBackupSections.end(), section)
                           != OfferedBackupSections.end();
    if (!phone_ || !flag || !offerable)
        return flag;
    return Offered(section);
}

QString TSections::Key(TBackupSection section)
{
    // Indexed by the enum's value, so the names must keep the enum's order. They are also the keys
    // in the saved text: renaming one makes LoadFromStream read that section as off in older
    // files.
    static const char *const keys[BackupSectionCount] = {"Phonebook", "Calendar",     "ToDoList",   "Gallery",
                                                         "Messages",  "Applications", "LogRecords", "Profiles"};
    return QString::fromLatin1(keys[size_t(section)]);
}

bool TSections::SaveToStream(QIODevice *stream) const
{
    if (!stream)
        return false;
    QString text;
    const auto line = [&text](const QString &key, const QString &value) {
        text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    };
    if (hasIdentity_) {
        if (!identity_.InternalModel.isEmpty())
            line(QStringLiteral("InternalModelName"), identity_.InternalModel);
        if (!identity_.PhoneModel.isEmpty())
            line(QStringLiteral("RetailModelName"), identity_.PhoneModel);
        // Written even when zero, unlike the texts around it, because LoadFromStream refuses a
        // text without this number.
        line(QStringLiteral("RetailModelNumber"), QString::number(identity_.ModelNumber));
        if (!identity_.IMEI.isEmpty())
            line(QStringLiteral("IMEI"), identity_.IMEI);
    }
    // Every section gets a line with its plain flag, not the Effective answer, so what is saved
    // does not depend on the phone's services.
    for (int i = 0; i < BackupSectionCount; ++i) {
        const auto section = TBackupSection(i);
        line(Key(section), Flag(section) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QByteArray bytes = AnsiCodec::fromUnicode(text);
    // A short write counts as failure, as does the -1 of a write error.
    return stream->write(bytes) == bytes.size();
}

bool TSections::LoadFromStream(QIODevice *stream)
{
    if (!stream)
        return false;
    QHash<QString, QString> values;
    const QString text = AnsiCodec::toUnicode(stream->readAll());
    // Splitting at the line feed leaves the carriage return on each row; trimming takes it off, so
    // "Calendar=1\r" compares as "1".
    for (QStringView row : QStringView(text).split(QLatin1Char('\n'))) {
        row = row.trimmed();
        const qsizetype eq = row.indexOf(QLatin1Char('='));
        // The first of duplicate keys wins, and rows with no "=" or nothing before it are skipped.
        // Only the first "=" divides: "IMEI=1=2" gives the value "1=2".
        if (eq > 0 && !values.contains(row.left(eq).toString()))
            values.insert(row.left(eq).toString(), row.mid(eq + 1).toString());
    }
    bool numberOk = false;
    const qint32 number = values.value(QStringLiteral("RetailModelNumber")).toInt(&numberOk);
    // Checked before any member changes, so a refused text leaves the identity and flags as they
    // were.
    if (!numberOk)
        return false;
    identity_.ModelNumber = number;
    identity_.IMEI = values.value(QStringLiteral("IMEI"));
    identity_.PhoneModel = values.value(QStringLiteral("RetailModelName"));
    identity_.InternalModel = values.value(QStringLiteral("InternalModelName"));
    hasIdentity_ = true;
    // Only exactly "1" turns a section on; a missing key yields an empty value and turns it off,
    // replacing the constructor's defaults.
    for (int i = 0; i < BackupSectionCount; ++i)
        SetFlag(TBackupSection(i), values.value(Key(TBackupSection(i))) == QLatin1String("1"));
    return true;
}

bool TSections::SaveToFile(const QString &fileName) const
{
    // The folder is made first, and an empty name is refused before its path is resolved.
    if (fileName.isEmpty() || !QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    const auto write = [this](QIODevice &file, QString *) { return SaveToStream(&file); };
    return SaveFileAtomically(fileName, write) == SaveResult::Saved;
}

} // namespace Zandrel
