#pragma once
// The messages of a whole-phone backup ("Messages.qsb"): the phone's message
// tree in the message backup file's lines.

#include "platform/AtomicFile.h"

#include <QIODevice>
#include <QString>

class IPhone;
class T7650Messages;

namespace Zandrel {

class TMessagesBackupRestore
{
public:
    // `phone` is not owned; its messages service may be missing.
    explicit TMessagesBackupRestore(IPhone *phone);

    IPhone *Phone() const { return phone_; }
    T7650Messages *Messages() const { return messages_; }

    // Replaces the file whole, its folder made when missing; false with the
    // reason when the phone has no messages or the file was not written.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
    // The same lines to a device; false with the reason when the phone has
    // no messages or the device refused a byte.
    bool SaveToDevice(QIODevice &device, QString *error = nullptr) const;
    // The same lines, the messages taken now: the writer holds what it
    // writes, so it may run on the save worker while the messages change.
    // False with the reason when the phone has no messages.
    bool TakeLines(DeviceWriter &writer, QString *error = nullptr) const;

private:
    IPhone *phone_;
    T7650Messages *messages_;
};

// The phone's messages into `fileName` or `device`; false without a phone.
bool WriteMessagesBackup(IPhone *phone, const QString &fileName, QString *error = nullptr);
bool WriteMessagesBackup(IPhone *phone, QIODevice &device, QString *error = nullptr);

} // namespace Zandrel
