/*
 * Registers itself as the side the report functions ask about call-log events and passes their
 * questions on to the window's form. It keeps a reference to the form, so the form must outlive
 * it.
 */
#include "windows/calllog/CallsLogReportSide.h"

#include "windows/calllog/CallsLogUnit.h"

TCallsLogReportSide::TCallsLogReportSide(const TCallsLogForm &form) : form_(form)
{
    SetReportCallLogSide(this);
}

TCallsLogReportSide::~TCallsLogReportSide()
{
    // A later window may have lent itself since.
    if (ReportCallLogSide() == this)
        SetReportCallLogSide(nullptr);
}

bool TCallsLogReportSide::EventMatchesContact(const TSymbianPhonebookEntry *contact,
                                              const TLogEventRecord &event) const
{
    return form_.EventMatchesContact(contact, event);
}

int TCallsLogReportSide::CountContactEvents(const TSymbianPhonebookEntry *contact) const
{
    return form_.CountContactEvents(contact);
}
