#pragma once
// A contact with a birthday (or none, for an invalid date) added to a
// phonebook, for the tests of the birthdays' import.

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"

#include <QDate>
#include <QString>

#include <memory>

inline void AddBirthdayContact(TSymbianPhonebook &book, const QString &first, const QString &last, QDate birthday)
{
    auto contact = std::make_unique<TSymbianPhonebookEntry>();
    contact->SetFirstName(first);
    contact->SetLastName(last);
    if (birthday.isValid())
        contact->SetBirthday(EncodeDateTime(birthday, QTime(0, 0)));
    contact->SetID(book.NewLocalID());
    book.AddEntry(std::move(contact), true);
}
