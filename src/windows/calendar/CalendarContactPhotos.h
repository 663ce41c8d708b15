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
//
// A subject is matched without walking the contacts: the index also keeps
// every name word with the contacts that hold it, and a subject's pieces are
// looked up there, so a contact is only ever counted for the words it
// shares with the subject. Each subject's answer is kept until the next
// build, so painting and measuring rows asks the index once per subject.
//
// Tens of thousands of contacts are indexed in steps (BeginBuild, then
// BuildStep until it answers true), so that a window can serve its event
// loop between them; until the last step nothing matches.

#include <QHash>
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
    // Starts a new index of `phonebook` (null: no index) that BuildStep
    // fills.
    void BeginBuild(const TSymbianPhonebook *phonebook);
    // Reads up to `contacts` more contacts; true once the index is whole
    // (or there is none to build). A failure leaves no index.
    bool BuildStep(int contacts);
    bool Building() const { return Source != nullptr; }
    // The phonebook being read or indexed; null for none.
    const TSymbianPhonebook *Phonebook() const { return Source ? Source : Book; }
    void ClearIndex();
    bool HasIndex() const { return Built; }
    int IndexSize() const { return int(Index.size()); }

    // The contact the entry's subject names, linked to the entry; null
    // without an index or a match.
    TSymbianPhonebookEntry *FindContactForEntry(T7650CalendarBasicEntry *entry);
    // The matched contact's picture; a null image without one.
    QImage Picture(T7650CalendarBasicEntry &entry);
    // The matched contact has a picture (without decoding it).
    bool HasPicture(T7650CalendarBasicEntry &entry);
    // The matched contact's name when it has a picture (what a screen
    // reader says of the photo cell); empty otherwise.
    QString PhotoName(T7650CalendarBasicEntry &entry);

    // Splits at the blanks, controls and punctuation that separate words.
    static QStringList SplitWords(const QString &text);

private:
    struct TIndexItem
    {
        // Last, first and middle name, case-folded: the index's order.
        QString Key;
        // The upper-cased words of two characters or more.
        QStringList Words;
        TSymbianPhonebookEntry *Contact = nullptr;
    };

    // The contact is still held by the phonebook.
    bool IsLive(const TSymbianPhonebookEntry *contact) const;
    // The first index item (in the index's order) the upper-cased subject
    // names, or -1.
    int MatchSubject(const QString &subject) const;

    // Sorts the items read and makes the word look-up.
    void FinishBuild();

    const TSymbianPhonebook *Book = nullptr;
    // While a build runs: its phonebook and the next contact to read.
    const TSymbianPhonebook *Source = nullptr;
    int NextContact = 0;
    std::vector<TIndexItem> Index;
    // Each name word: the items holding it, once for each time they do.
    QHash<QString, std::vector<int>> ItemsByWord;
    qsizetype LongestWord = 0;
    // Subjects asked since the build: the item they name, or -1.
    mutable QHash<QString, int> SubjectMatches;
    bool Built = false;
};
