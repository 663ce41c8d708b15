/*
 * Writes a phone's messages as a backup to a file, to an open device, or through a writer that can
 * be run later. The class looks up the messages service once, when constructed, and each method
 * refuses with a reason if there is none. The free functions check for a null phone first, then
 * use a temporary object for a single save.
 */
#include "exchange/backup/MessagesBackupRestore.h"

#include "link/phone/Phone.h"
#include "services/messages/files/MessageBackup.h"
#include "services/messages/MessagesPhoneService.h"

#include <QCoreApplication>

namespace Zandrel {

TMessagesBackupRestore::TMessagesBackupRestore(IPhone *phone)
    : phone_(phone), messages_(phone ? PhoneMessages(*phone) : nullptr)
{
}

namespace {

bool MessagesBackupFail(QString *error, const QString &why)
{
    // Callers may pass no error string; the result is false either way, so a caller can return it
    // directly.
    if (error)
        *error = why;
    return false;
}

} // namespace

bool TMessagesBackupRestore::SaveToFile(const QString &fileName, QString *error) const
{
    if (!messages_)
        return MessagesBackupFail(error, QCoreApplication::translate("MessagesBackup", "The phone has no messages."));
    return SaveMessagesBackup(*messages_, fileName, error);
}

bool TMessagesBackupRestore::SaveToDevice(QIODevice &device, QString *error) const
{
    if (!messages_)
        return MessagesBackupFail(error, QCoreApplication::translate("MessagesBackup", "The phone has no messages."));
    return SaveMessagesBackup(*messages_, device, error);
}

bool TMessagesBackupRestore::TakeLines(DeviceWriter &writer, QString *error) const
{
    if (!messages_)
        return MessagesBackupFail(error, QCoreApplication::translate("MessagesBackup", "The phone has no messages."));
    // The capture is filled here, not when the writer runs, so the lambda holds its own entries
    // and uses neither this object nor messages_.
    writer = [entries = TakeMessagesBackup(*messages_)](QIODevice &device, QString *why) {
        return SaveMessagesBackup(entries, device, why);
    };
    return true;
}

bool WriteMessagesBackup(IPhone *phone, const QString &fileName, QString *error)
{
    if (!phone)
        return MessagesBackupFail(error, QStringLiteral("No phone."));
    return TMessagesBackupRestore(phone).SaveToFile(fileName, error);
}

bool WriteMessagesBackup(IPhone *phone, QIODevice &device, QString *error)
{
    if (!phone)
        return MessagesBackupFail(error, QStringLiteral("No phone."));
    return TMessagesBackupRestore(phone).SaveToDevice(device, error);
}

} // namespace Zandrel
