/*
 * Turns stored birthday values into calendar dates and finds the row whose birthday comes next
 * from a given day. BirthdayDate reads a contact's value, AnniversaryInYear carries that date into
 * a year, and NearestBirthdayRow runs both for each row. An invalid QDate passes failure from one
 * step to the next, so a bad value drops out without a separate error path.
 */
#include "windows/phonebook/panes/BirthdayList.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"

#include <cmath>

QList<TSymbianPhonebookEntry *> BirthdayContacts(const TSymbianPhonebook &phonebook)
{
    QList<TSymbianPhonebookEntry *> contacts;
    for (int i = 0; i < phonebook.Count(); ++i) {
        TSymbianPhonebookEntry *entry = phonebook.GetEntry(i);
        if (entry && entry->GetBirthday() != 0)
            contacts.append(entry);
    }
    return contacts;
}

QDate AnniversaryInYear(const QDate &birthday, int year)
{
    if (!birthday.isValid())
        return QDate();
    if (birthday.month() == 2 && birthday.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 3, 1);
    return QDate(year, birthday.month(), birthday.day());
}

QDate BirthdayDate(const TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return QDate();
    const TDateTime value = entry->GetBirthday();
    // Days of the years 1 to 9999; a stored value outside them is no date.
    if (value == 0 || !std::isfinite(value) || value < -693593.0 || value >= 2958466.0)
        return QDate();
    return DatePart(value);
}

int NearestBirthdayRow(const QList<const TSymbianPhonebookEntry *> &rows, const QDate &date, int centreYear)
{
    if (!date.isValid())
        return -1;
    int best = -1;
    qint64 bestDays = 0;
    for (int row = 0; row < rows.size(); ++row) {
        const QDate birthday = BirthdayDate(rows.at(row));
        QDate next = AnniversaryInYear(birthday, centreYear);
        if (!next.isValid())
            continue;
        qint64 days = date.daysTo(next);
        // With centreYear 2024 and `date` 20 December 2024, a birthday on 5 January lies 350 days
        // back; the 2025 anniversary is then 16 days ahead and counts.
        if (days < 0) {
            next = AnniversaryInYear(birthday, centreYear + 1);
            if (!next.isValid())
                continue;
            days = date.daysTo(next);
        }
        if (days < 0 || days > 365)
            continue;
        // Strictly fewer days are needed, so of two rows with the same birthday the upper one
        // stays.
        if (best < 0 || days < bestDays) {
            best = row;
            bestDays = days;
            if (days == 0)
                break;
        }
    }
    return best;
}
