#pragma once
// What the report layouts ask of the call-log window: whether a log event
// belongs to a contact, and how many events do. The window lends itself
// through this while it exists; without it those functions give 0.

#include "exchange/reports/FastExportFunctions.h"

class TCallsLogForm;

class TCallsLogReportSide final : public IReportCallLogSide
{
public:
    // Lends `form` to the report functions until destroyed.
    explicit TCallsLogReportSide(const TCallsLogForm &form);
    ~TCallsLogReportSide() override;
    TCallsLogReportSide(const TCallsLogReportSide &) = delete;
    TCallsLogReportSide &operator=(const TCallsLogReportSide &) = delete;

    bool EventMatchesContact(const TSymbianPhonebookEntry *contact, const TLogEventRecord &event) const override;
    int CountContactEvents(const TSymbianPhonebookEntry *contact) const override;

private:
    const TCallsLogForm &form_;
};
