#pragma once
// A phone of a given model number that holds a calendar and a to-do list
// (or neither) and nothing else: what the entry editors ask of a phone.

#include "services/calendar/CalendarPhoneService.h"
#include "support/QuietPhone.h"

#include <memory>

// Model numbers of the families the editors tell apart.
namespace EditorModels {
inline constexpr int UIQ3 = 990;       // Sony Ericsson P990
inline constexpr int UIQ2 = 800;       // Sony Ericsson P800
inline constexpr int S60 = 7650;       // Nokia 7650
inline constexpr int S60Third = 95;    // Nokia N95, newer calendar commands
} // namespace EditorModels

class TEditorTestPhone : public TQuietPhone
{
public:
    explicit TEditorTestPhone(int model, bool withCalendar = true) : TQuietPhone(model)
    {
        IMEI = QStringLiteral("352099001761485");
        if (withCalendar) {
            Calendar = &Add<TCalendarPhoneService>(*this, TPhoneServiceRole::Calendar);
            ToDo = &Add<TCalendarPhoneService>(*this, TPhoneServiceRole::ToDo);
        }
    }

    TCalendarPhoneService *Calendar = nullptr;
    TCalendarPhoneService *ToDo = nullptr;
};
