#pragma once
// A to-do list without a phone, of a phone model the test chooses, and a
// helper that adds a to-do to it.

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntryKinds.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

namespace ToDoTestEntries {

// Nokia 6600 and Sony Ericsson P900.
inline constexpr int NokiaModel = 6600;
inline constexpr int SonyEricssonModel = 900;

inline std::unique_ptr<TSymbianCalendar> MakeToDoList(int model = NokiaModel)
{
    auto calendar = std::make_unique<TSymbianCalendar>();
    calendar->ModelNumber = model;
    calendar->UpdateModelFlags();
    return calendar;
}

// Undated unless `dueInDays` is given.
inline T7650CalendarToDo *AddTestToDo(TSymbianCalendar &calendar, const QString &subject, int priority,
                                      bool done = false, bool deleted = false, int dueInDays = 1000)
{
    auto made = std::make_unique<T7650CalendarToDo>(&calendar);
    made->SetEntryType(2);
    made->SetText(subject);
    made->SetPriority(priority);
    if (dueInDays != 1000)
        made->SetDueDate(EncodeDateTime(QDate::currentDate().addDays(dueInDays), QTime(0, 0)));
    made->SetCrossedOut(done);
    auto *entry = static_cast<T7650CalendarToDo *>(calendar.AddEntry(std::move(made)));
    EXPECT_NE(entry, nullptr) << subject.toStdString();
    if (entry && deleted)
        calendar.DeleteEntry(entry);
    return entry;
}

} // namespace ToDoTestEntries
