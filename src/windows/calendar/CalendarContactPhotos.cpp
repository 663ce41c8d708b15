#include "windows/calendar/CalendarContactPhotos.h"

#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"
#include "services/calendar/CalendarEntry.h"

#include <algorithm>

namespace {

bool IsPhotoWordDelimiter(QChar c)
{
    const char16_t code = c.unicode();
    if (code <= 32)
        return true;
    switch (code) {
    case u'"':
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u'.':
    case u'/':
    case u':':
    case u';':
    case u'[':
    case u']':
    case u'\\':
    case u'`':
    case u'{':
    case u'}':
        return true;
    default:
        return false;
    }
}

QString NamePart(const QString &part)
{
    return part.trimmed().toUpper();
}

} // namespace

QStringList TCalendarContactPhotos::SplitWords(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (IsPhotoWordDelimiter(c)) {
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

void TCalendarContactPhotos::ClearIndex()
{
    Index.clear();
    Book = nullptr;
    Built = false;
}

void TCalendarContactPhotos::BuildContactIndex(const TSymbianPhonebook *phonebook)
{
    ClearIndex();
    if (!phonebook)
        return;
    try {
        Index.reserve(size_t(phonebook->Count()));
        for (int i = 0; i < phonebook->Count(); ++i) {
            TSymbianPhonebookEntry *contact = phonebook->GetEntry(i);
            TIndexItem item;
            item.Contact = contact;
            item.Key = contact->GetLastName() + QLatin1Char(' ') + contact->GetFirstName() + QLatin1Char(' ')
                       + contact->GetMiddleName();
            const QString name = NamePart(contact->GetFirstName()) + QLatin1Char(' ')
                                 + NamePart(contact->GetMiddleName()) + QLatin1Char(' ')
                                 + NamePart(contact->GetLastName());
            for (const QString &word : SplitWords(name)) {
                if (word.size() > 1)
                    item.Words.append(word);
            }
            Index.push_back(std::move(item));
        }
        std::stable_sort(Index.begin(), Index.end(), [](const TIndexItem &a, const TIndexItem &b) {
            return a.Key.compare(b.Key, Qt::CaseInsensitive) < 0;
        });
        Book = phonebook;
        Built = true;
    } catch (...) {
        CallLogger.Log("CalendarForm.BuildContactIndex - failed");
        ClearIndex();
    }
}

bool TCalendarContactPhotos::IsLive(const TSymbianPhonebookEntry *contact) const
{
    return Book && contact && Book->IndexOf(contact) >= 0;
}

TSymbianPhonebookEntry *TCalendarContactPhotos::FindContactForEntry(T7650CalendarBasicEntry *entry)
{
    if (!Built || !entry)
        return nullptr;
    if (entry->MatchedContact) {
        auto *linked = static_cast<TSymbianPhonebookEntry *>(entry->MatchedContact);
        if (IsLive(linked))
            return linked;
        entry->MatchedContact = nullptr;
    }
    const QString subject = entry->GetText().toUpper();
    if (subject.isEmpty())
        return nullptr;
    const qsizetype subjectWords = SplitWords(subject).size();
    for (const TIndexItem &item : Index) {
        int hits = 0;
        for (const QString &word : item.Words) {
            if (subject.contains(word))
                ++hits;
        }
        const bool matches = hits >= 2 || (hits == 1 && item.Words.size() == 1 && subjectWords >= 1 &&
                                           subjectWords <= 2);
        // An index older than the contacts may name a contact since freed.
        if (matches && IsLive(item.Contact)) {
            entry->MatchedContact = item.Contact;
            return item.Contact;
        }
    }
    return nullptr;
}

QImage TCalendarContactPhotos::Picture(T7650CalendarBasicEntry &entry)
{
    const TSymbianPhonebookEntry *contact = FindContactForEntry(&entry);
    if (!contact)
        return {};
    const TBitmap *picture = contact->GetPicture();
    return picture ? BitmapToImage(*picture) : QImage();
}

QString TCalendarContactPhotos::PhotoName(T7650CalendarBasicEntry &entry)
{
    const TSymbianPhonebookEntry *contact = FindContactForEntry(&entry);
    if (!contact || !contact->GetPicture())
        return {};
    return contact->GetFullName();
}
