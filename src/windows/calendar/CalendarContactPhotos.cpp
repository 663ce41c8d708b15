/*
 * Finds the contact an entry's subject names and serves that contact's picture and name. A build
 * reads contacts into the index, sorts it and only then fills the word look-up; until that is done
 * lookups answer null. A lookup tries the entry's own link, then the answer remembered for the
 * subject, then a fresh match. Links and remembered answers can outlast a contact, so each stored
 * contact is checked against the phonebook before it is used.
 */
#include "windows/calendar/CalendarContactPhotos.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"
#include "services/calendar/model/CalendarEntry.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Codes up to 32 cover the space and the control characters. A hyphen does not split, so
// ANNA-MARIA is one word, while O'BRIEN gives O and BRIEN.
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
            // The exchange leaves the word empty, so a run of delimiters adds no empty words.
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

// The word look-up and the remembered subjects hold positions in Index, so they have to be emptied
// together with it.
void TCalendarContactPhotos::ClearIndex()
{
    Source = nullptr;
    NextContact = 0;
    Index.clear();
    ItemsByWord.clear();
    LongestWord = 0;
    SubjectMatches.clear();
    Book = nullptr;
    Built = false;
}

void TCalendarContactPhotos::BuildContactIndex(const TSymbianPhonebook *phonebook)
{
    BeginBuild(phonebook);
    // The largest step reads all contacts at once; the loop also ends on a failure, as BuildStep
    // answers true then.
    while (!BuildStep(std::numeric_limits<int>::max())) {
    }
}

void TCalendarContactPhotos::BeginBuild(const TSymbianPhonebook *phonebook)
{
    ClearIndex();
    Source = phonebook;
}

bool TCalendarContactPhotos::BuildStep(int contacts)
{
    if (!Source)
        return true;
    try {
        const int count = Source->Count();
        Index.reserve(size_t(count));
        // Comparing with what is left avoids an overflow in NextContact + contacts when the step
        // is the largest int. With 1000 contacts, 400 read and a step of 256, the step ends at
        // 656.
        const int last = contacts < count - NextContact ? NextContact + contacts : count;
        for (; NextContact < last; ++NextContact) {
            TSymbianPhonebookEntry *contact = Source->GetEntry(NextContact);
            TIndexItem item;
            item.Contact = contact;
            item.Key = (contact->GetLastName() + QLatin1Char(' ') + contact->GetFirstName() + QLatin1Char(' ')
                        + contact->GetMiddleName())
                           .toCaseFolded();
            // Words are upper-cased because subjects are upper-cased before matching; the
            // case-folded key serves the sorting alone.
            const QString name = NamePart(contact->GetFirstName()) + QLatin1Char(' ')
                                 + NamePart(contact->GetMiddleName()) + QLatin1Char(' ')
                                 + NamePart(contact->GetLastName());
            for (const QString &word : SplitWords(name)) {
                if (word.size() > 1)
                    item.Words.append(word);
            }
            Index.push_back(std::move(item));
        }
        // Source stays set and Built false, so the next call goes on from NextContact.
        if (NextContact < count)
            return false;
        FinishBuild();
    } catch (...) {
        // A failure also ends in true, so that callers stop stepping; HasIndex tells it from a
        // finished build.
        CallLogger.Log("CalendarForm.BuildContactIndex - failed");
        ClearIndex();
    }
    return true;
}

void TCalendarContactPhotos::FinishBuild()
{
    // Keys folded once: comparing them is the case-blind comparison.
    std::stable_sort(Index.begin(), Index.end(),
                     [](const TIndexItem &a, const TIndexItem &b) { return a.Key < b.Key; });
    // Positions are recorded, so this has to follow the sort. A word standing twice in one name is
    // entered twice: a contact John John gets two hits from a single JOHN in a subject.
    for (int item = 0; item < int(Index.size()); ++item) {
        for (const QString &word : Index[size_t(item)].Words) {
            ItemsByWord[word].push_back(item);
            LongestWord = std::max(LongestWord, word.size());
        }
    }
    Book = Source;
    Source = nullptr;
    Built = true;
}

bool TCalendarContactPhotos::IsLive(const TSymbianPhonebookEntry *contact) const
{
    // Looks for the pointer in the phonebook; callers ask this before reading anything through a
    // stored contact.
    return Book && contact && Book->IndexOf(contact) >= 0;
}

TSymbianPhonebookEntry *TCalendarContactPhotos::FindContactForEntry(T7650CalendarBasicEntry *entry)
{
    if (!Built || !entry)
        return nullptr;
    // A live link wins without a look at the subject, so it holds even when the text has changed
    // since.
    if (entry->MatchedContact) {
        auto *linked = static_cast<TSymbianPhonebookEntry *>(entry->MatchedContact);
        if (IsLive(linked))
            return linked;
        entry->MatchedContact = nullptr;
    }
    const QString subject = entry->GetText().toUpper();
    if (subject.isEmpty())
        return nullptr;
    // A subject without a match is remembered too, as -1, and costs one look-up until the next
    // build.
    auto known = SubjectMatches.find(subject);
    if (known == SubjectMatches.end())
        known = SubjectMatches.insert(subject, MatchSubject(subject));
    // An index older than the contacts may name a contact since freed: the
    // next one the subject names stands in.
    else if (*known >= 0 && !IsLive(Index[size_t(*known)].Contact))
        *known = MatchSubject(subject);
    if (*known < 0)
        return nullptr;
    TSymbianPhonebookEntry *contact = Index[size_t(*known)].Contact;
    entry->MatchedContact = contact;
    return contact;
}

int TCalendarContactPhotos::MatchSubject(const QString &subject) const
{
    // A name word counts once when it stands anywhere in the subject, also
    // inside a longer word: every piece of the subject as long as a name
    // word may be is one look-up.
    std::vector<int> hits(Index.size(), 0);
    std::vector<int> hitItems;
    QSet<QString> seen;
    // Pieces start at two characters because shorter name words are not indexed. ANN SMITH
    // BIRTHDAY has 18 characters; with a longest word of 5 that makes 17+16+15+14 = 62 look-ups,
    // however many contacts there are.
    for (qsizetype from = 0; from < subject.size(); ++from) {
        for (qsizetype length = 2; length <= LongestWord && from + length <= subject.size(); ++length) {
            const QString piece = subject.mid(from, length);
            const auto holders = ItemsByWord.constFind(piece);
            if (holders == ItemsByWord.cend() || seen.contains(piece))
                continue;
            // A word repeated in the subject counts once: ANN ANN gives Ann Smith one hit, not
            // two.
            seen.insert(piece);
            for (int item : *holders) {
                if (hits[size_t(item)]++ == 0)
                    hitItems.push_back(item);
            }
        }
    }
    // Hits were gathered in the order of the subject's pieces; sorting restores the index's order,
    // so the first contact by name wins when several match.
    std::sort(hitItems.begin(), hitItems.end());
    const qsizetype subjectWords = SplitWords(subject).size();
    for (int item : hitItems) {
        const int count = hits[size_t(item)];
        // Two hits are enough in any subject. One hit is enough only for a one-word name in a
        // subject of at most two words: a contact Ann matches ANN BIRTHDAY but not CALL ANN TODAY.
        const bool matches = count >= 2 || (count == 1 && Index[size_t(item)].Words.size() == 1 && subjectWords >= 1
                                            && subjectWords <= 2);
        // A contact freed since the build is passed over for the next one,
        // as the walk over the index did.
        if (matches && IsLive(Index[size_t(item)].Contact))
            return item;
    }
    return -1;
}

// The bitmap is converted on every call and not kept here, so HasPicture is the cheaper question
// when the image itself isn't needed.
QImage TCalendarContactPhotos::Picture(T7650CalendarBasicEntry &entry)
{
    const TSymbianPhonebookEntry *contact = FindContactForEntry(&entry);
    if (!contact)
        return {};
    const TBitmap *picture = contact->GetPicture();
    return picture ? BitmapToImage(*picture) : QImage();
}

bool TCalendarContactPhotos::HasPicture(T7650CalendarBasicEntry &entry)
{
    const TSymbianPhonebookEntry *contact = FindContactForEntry(&entry);
    return contact && contact->GetPicture();
}

QString TCalendarContactPhotos::PhotoName(T7650CalendarBasicEntry &entry)
{
    const TSymbianPhonebookEntry *contact = FindContactForEntry(&entry);
    if (!contact || !contact->GetPicture())
        return {};
    return contact->GetFullName();
}
