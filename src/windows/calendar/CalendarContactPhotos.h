#pragma once
// TCalendarContactPhotos: the contact whose name an entry's subject gives
// ("Ann Smith Birthday" names Ann Smith), for the picture beside the entry.
// The index holds every contact of the phone's contacts by name, with its
// words, sorted by last, first and middle name; subjects are matched word by
// word, in Unicode and with case ignored, so subjects in any script match
// only their own contacts.
//
// A match is kept in the entry (MatchedContact) and reused, but only while
// the contact is still one of the phone's: contacts may be read again or
// deleted at any time, and a link to a freed contact reads as none and is
// matched anew.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class T7650CalendarBasicEntry;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;

class TCalendarContactPhotos
{
public:
    // A new index of every contact of `phonebook` (null: no index). A
    // failure leaves no index.
    void BuildContactIndex(const TSymbianPhonebook *phonebook);
    void ClearIndex();
    bool HasIndex() const { return Built; }
    int IndexSize() const { return int(Index.size()); }

    // The contact the entry's subject names, linked to the entry; null
    // without an index or a match.
    TSymbianPhonebookEntry *FindContactForEntry(T7650CalendarBasicEntry *entry);
    // The matched contact's picture; a null image without one.
    QImage Picture(T7650CalendarBasicEntry &entry);
    // The matched contact's name when it has a picture (what a screen
    // reader says of the photo cell); empty otherwise.
    QString PhotoName(T7650CalendarBasicEntry &entry);

    // Splits at the blanks, controls and punctuation that separate words.
    static QStringList SplitWords(const QString &text);

private:
    struct TIndexItem
    {
        QString Key;
        // The upper-cased words of two characters or more.
        QStringList Words;
        TSymbianPhonebookEntry *Contact = nullptr;
    };

    // The contact is still held by the phonebook.
    bool IsLive(const TSymbianPhonebookEntry *contact) const;

    const TSymbianPhonebook *Book = nullptr;
    std::vector<TIndexItem> Index;
    bool Built = false;
};
