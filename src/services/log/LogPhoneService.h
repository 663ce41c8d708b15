#pragma once
// The event log as one of a phone's data services: the phone hands it the
// link, loads "Callslog.dat" from its data folder at start and has it
// written when the log was modified or the save is forced.

#include "link/phone/PhoneService.h"
#include "services/log/n7650log.h"


class TLogPhoneService final : public TPhoneService
{
public:
    // `phone` (not owned, may be null) is the phone the log belongs to.
    explicit TLogPhoneService(IPhone *phone = nullptr) : EventLog(phone) {}

    T7650Log &Log() { return EventLog; }
    const T7650Log &Log() const { return EventLog; }

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Log; }
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override { EventLog.SetTransport(nullptr); }
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;

private:
    T7650Log EventLog;
};

// From then on every phone that is made owns an event log. The program calls
// it once at start; registering again changes nothing.
void RegisterLogService();
// The event log of the phone; null for a phone without one.
T7650Log *PhoneLog(const IPhone &phone);
