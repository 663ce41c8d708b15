#pragma once
// The duplicate search's index while a file is read into a calendar: each
// comparison key with the first entry that has it, so that reading
// thousands of entries stays linear. Built from the entries when the read
// begins and kept while it only appends; anything that removes an entry
// drops it.

#include "services/calendar/model/Calendar.h"

#include <QHash>
#include <QString>

class TSymbianCalendar::TKeyIndex
{
public:
    // The first index of the key; -1 when none.
    int Find(const QString &key) const { return First.value(key, -1); }
    // Keeps the first entry of a key.
    void Add(const QString &key, int index) { First.insert(key, First.value(key, index)); }
    void Reserve(qsizetype count) { First.reserve(count); }

private:
    QHash<QString, int> First;
};

// A read of a file into the calendar, from start to end: change reports
// off, the duplicate search indexed and, for a merge, blind to phone
// identities. Everything is put back as it was when the read ends, however
// it ends.
class TCalendarFileLoader
{
public:
    TCalendarFileLoader(TSymbianCalendar &calendar, bool matchPhoneIds);
    ~TCalendarFileLoader();
    TCalendarFileLoader(const TCalendarFileLoader &) = delete;
    TCalendarFileLoader &operator=(const TCalendarFileLoader &) = delete;

    TSymbianCalendar &Calendar;

private:
    bool WasOn;
    bool WasMatching;
};
