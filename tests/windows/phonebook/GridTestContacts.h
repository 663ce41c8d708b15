#pragma once
// Contacts for the contacts grid's tests, each described in one line, held
// by a phonebook (addresses read through their container) under ids that
// never clash.

#include "contacts/PhonebookTestContacts.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/media/BitmapImage.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QColor>
#include <QDate>
#include <QImage>

#include <vector>

namespace GridTest {

struct TField
{
    TFieldKind Kind;
    int Location;
    const char *Value;
};

struct TContact
{
    // The first name, which the tests also name the contact by.
    const char *First = "";
    const char *Last = "";
    quint8 Storage = 0;
    bool Deleted = false;
    std::vector<TField> Fields{};
    const char *Company = "";
    const char *JobTitle = "";
    std::vector<int> Groups{};
    // "yyyy-MM-dd"; none when empty.
    const char *Birthday = "";
    // A picture of this size, filled with red; none when empty.
    QSize Picture{};
    const char *Ringtone = "";
    const char *Nickname = "";
};

inline TSymbianPhonebookEntry *AddContact(TSymbianPhonebook &book, const TContact &contact)
{
    auto owned = std::make_unique<TSymbianPhonebookEntry>();
    TSymbianPhonebookEntry *entry = owned.get();
    if (*contact.First)
        entry->SetFirstName(S(contact.First));
    if (*contact.Last)
        entry->SetLastName(S(contact.Last));
    if (*contact.Company)
        entry->SetCompany(S(contact.Company));
    if (*contact.JobTitle)
        entry->SetJobTitle(S(contact.JobTitle));
    for (const TField &field : contact.Fields)
        entry->Fields().AddNewField(-1, QString(), S(field.Value), 0, field.Kind, field.Location, false, 0);
    for (int group : contact.Groups)
        entry->Groups.Add(group);
    if (*contact.Birthday)
        entry->SetBirthday(DateToDays(QDate::fromString(QString::fromLatin1(contact.Birthday), Qt::ISODate)));
    if (contact.Picture.isValid()) {
        QImage image(contact.Picture, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        const TBitmap bitmap = ImageToBitmap(image);
        entry->SetPicture(&bitmap);
    }
    if (*contact.Ringtone)
        entry->SetRingtone(S(contact.Ringtone));
    if (*contact.Nickname)
        entry->SetNickname(S(contact.Nickname));
    entry->SetStorage(contact.Storage);
    // Ids that never meet: one per contact added.
    entry->SetID(book.Count() + 1);
    entry = book.AddEntry(std::move(owned), true);
    if (contact.Deleted)
        book.MarkDeleted(entry);
    return entry;
}

inline void AddContacts(TSymbianPhonebook &book, const std::vector<TContact> &contacts)
{
    for (const TContact &contact : contacts)
        AddContact(book, contact);
}

// The first names of the model's rows, top to bottom.
inline QStringList ShownFirstNames(const TPhonebookGridModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.RowAt(row)->Entry->GetFirstName();
    return names;
}

inline QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << S(text);
    return list;
}

} // namespace GridTest
