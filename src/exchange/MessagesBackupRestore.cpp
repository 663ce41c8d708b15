/*
 * Saves a phone's messages to a backup file. The constructor looks up the phone's message service
 * once, and SaveToFile hands it to SaveMessagesBackup; on failure the callers get false.
 */
#include "exchange/MessagesBackupRestore.h"

#include "link/phone/Phone.h"
#include "services/messages/MessageBackup.h"
#include "services/messages/MessagesPhoneService.h"

namespace Zandrel {

TMessagesBackupRestore::TMessagesBackupRestore(IPhone *phone)
    : phone_(phone), messages_(phone ? PhoneMessages(*phone) : nullptr)
{
}

bool TMessagesBackupRestore::SaveToFile(const QString &fileName, QString *error) const
{
    if (!messages_) {
        if (error)
            *error = QStringLiteral("The phone has no messages.");
        return false;
    }
    return SaveMessagesBackup(*messages_, fileName, error);
}

bool WriteMessagesBackup(IPhone *phone, const QString &fileName, QString *error)
{
    // Checked here although the constructor accepts null, since SaveToFile would report that the
    // phone has no messages.
    if (!phone) {
        if (error)
            *error = QStringLiteral("No phone.");
        return false;
    }
    return TMessagesBackupRestore(phone).SaveToFile(fileName, error);
}

} // namespace Zandrel
