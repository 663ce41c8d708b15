// The user's contact files beside the phone cache: ".pbc" (contacts with
// their caller groups), ".pb2" (the older phonebook file) and its
// tab-separated predecessor, and the name splitter the older forms need.

#include "contacts/files/ContactFiles.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "link/core/StrF.h"
#include "link/core/StrmPrcs.h"
#include "link/media/Bitmap.h"
#include "link/store/CacheFile.h"
#include "platform/Abort.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopFileReads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <exception>
#include <vector>

namespace {

// ---- name splitting ----

struct Word
{
    // Offsets into the name in UTF-16 units, taken half-open as [Begin, End), so a caller can
    // slice the name itself with left() and mid() and keep the spacing between words as it was
    // typed.
    qsizetype Begin;
    qsizetype End; // one past the last character
};

// Finds the runs of non-space characters. "  Jan  Berg" gives {2, 5} and {7, 11}; an empty or
// all-space name gives no words. A word holds at least one character, which StartsLower and
// StartsUpper rely on when they read the one at Begin.
std::vector<Word> WordsOf(const QString &name)
{
    std::vector<Word> words;
    const qsizetype size = name.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && name.at(i).isSpace())
            ++i;
        // Trailing spaces end the name here; without this check they would add an empty word whose
        // Begin lies past the last character.
        if (i == size)
            break;
        const qsizetype begin = i;
        while (i < size && !name.at(i).isSpace())
            ++i;
        words.push_back({begin, i});
    }
    return words;
}

// Characters without case are unchanged either way, so a name in a script
// without case counts as "in lower case" and "in upper case" alike.
bool StartsLower(const QString &name, const Word &word)
{
    // Compares a single UTF-16 unit with its own lower case, so a digit or punctuation mark passes
    // this test as well as the one in StartsUpper.
    const QChar c = name.at(word.Begin);
    return c.toLower() == c;
}

bool StartsUpper(const QString &name, const Word &word)
{
    const QChar c = name.at(word.Begin);
    return c.toUpper() == c;
}

// ---- writing through a device or an atomic save ----

bool WriteCacheLines(const QByteArrayList &lines, QIODevice &device, const QByteArray &keyText, QString *error)
{
    // Turns a thrown failure into false plus a message, the form a DeviceWriter reports in. When
    // the cache writer itself returns false without throwing, `error` is left as it was.
    try {
        return SaveStringListToCacheFile(&lines, device, keyText);
    } catch (const Zandrel::Exception &failure) {
        // The library's own exception carries its text as a QString and is caught first; the text
        // of a standard exception is bytes in the local 8-bit encoding and has to be decoded.
        if (error)
            *error = failure.Message();
    } catch (const std::exception &failure) {
        if (error)
            *error = QString::fromLocal8Bit(failure.what());
    }
    return false;
}

// Creates the missing folders of the path, then hands the writer to the atomic save. `error` may
// be null, and it is written only when the save fails.
bool SaveThroughDevice(const QString &path, const Zandrel::DeviceWriter &write, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a folder that really cannot be
    // made stops the save here.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("T7650Phonebook", "Cannot create the folder \"%1\"")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QString reason;
    // The reason is collected in a local string, so a save that succeeds leaves the caller's
    // `error` alone. Any result other than Saved counts as a failure.
    if (Zandrel::SaveFileAtomically(path, write, &reason) == Zandrel::SaveResult::Saved)
        return true;
    if (error)
        *error = reason;
    return false;
}

// ---- the older records ----

// The storage code of the older flags: 1 the phone's, 5 the computer's, 7
// any other (storage 3 of the oldest files).
int OldStorageCode(quint8 storage)
{
    switch (storage) {
    case 0:
        return 1;
    case 1:
        return 5;
    default:
        return 7;
    }
}

// Gives the nearest old code, which can lose detail: only a telephone keeps its place (home 2,
// business 3), both address kinds share 5, and a kind without a code becomes 9. SaveToOldString
// compares the code with what KindOfOldNumberType makes of it to see what was lost.
int OldNumberType(const TSymbianPhoneNumber &field)
{
    switch (field.GetKind()) {
    case FieldKind::Telephone:
        switch (field.GetLocation()) {
        case FieldLocation::Home:
            return 2;
        case FieldLocation::Business:
            return 3;
        default:
            return 0;
        }
    case FieldKind::Mobile:
        return 1;
    case FieldKind::Fax:
        return 4;
    case FieldKind::Street:
    case FieldKind::OneLineAddress:
        return 5;
    case FieldKind::Email:
        return 6;
    case FieldKind::Note:
        return 7;
    case FieldKind::WebAddress:
        return 8;
    case FieldKind::WebCall:
        return 10;
    default:
        return 9;
    }
}

// What an old type code stands for in the present model: a kind of field together with its place.
// Both parts must match for a code to describe a field fully.
struct KindAt
{
    TFieldKind Kind;
    int Location;
};

// Not an exact inverse of OldNumberType: 5 comes back as Street even for a one-line address, and
// 10 as UserId although it is written for WebCall. Codes 11 and 18 to 21 are read here but not
// written by OldNumberType. Code 9, and the -1 LoadOldNumber starts from, end in the default.
KindAt KindOfOldNumberType(int type)
{
    switch (type) {
    case 0:
        return {FieldKind::Telephone, FieldLocation::General};
    case 1:
        return {FieldKind::Mobile, FieldLocation::General};
    case 2:
        return {FieldKind::Telephone, FieldLocation::Home};
    case 3:
        return {FieldKind::Telephone, FieldLocation::Business};
    case 4:
        return {FieldKind::Fax, FieldLocation::General};
    case 5:
        return {FieldKind::Street, FieldLocation::General};
    case 6:
        return {FieldKind::Email, FieldLocation::General};
    case 7:
        return {FieldKind::Note, FieldLocation::General};
    case 8:
        return {FieldKind::WebAddress, FieldLocation::General};
    case 10:
        return {FieldKind::UserId, FieldLocation::General};
    case 11:
        return {FieldKind::PushToTalk, FieldLocation::General};
    case 18:
        return {FieldKind::Nickname, FieldLocation::General};
    case 19:
        return {FieldKind::Birthday, FieldLocation::General};
    case 20:
        return {FieldKind::Company, FieldLocation::General};
    case 21:
        return {FieldKind::JobTitle, FieldLocation::General};
    default:
        return {FieldKind::Unknown, FieldLocation::General};
    }
}

// The type digits of the tab-separated form; 5 was the address then.
KindAt KindOfTabbedType(int digit)
{
    // Indexed directly by the digit, with exactly ten entries for 0 to 9. There is no bounds
    // check, so the caller must have rejected other characters first, as ParseTabbedRecord does.
    static const KindAt kinds[] = {
        {FieldKind::Telephone, FieldLocation::General}, {FieldKind::Mobile, FieldLocation::General},
        {FieldKind::Telephone, FieldLocation::Home},    {FieldKind::Telephone, FieldLocation::Business},
        {FieldKind::Fax, FieldLocation::General},       {FieldKind::Unlabelled8, FieldLocation::General},
        {FieldKind::Email, FieldLocation::General},     {FieldKind::Note, FieldLocation::General},
        {FieldKind::WebAddress, FieldLocation::General}, {FieldKind::Unknown, FieldLocation::General},
    };
    return kinds[digit];
}

// Shared by the readers of both older forms, which have no label to give, hence the empty string.
// The result can be null, so test it before use as LoadOldNumber does.
TSymbianPhoneNumber *AddOldField(TSymbianPhonebookEntry &entry, const QString &text, int valueType, KindAt at)
{
    return entry.Fields().AddNewField(-1, QString(), text, valueType, at.Kind, at.Location, false,
                                      TSymbianPhoneNumberList::AppendToo);
}

// The older forms keep a whole name: its parts become the name fields, the
// whole name the first name when it cannot be split.
void AddNameFields(TSymbianPhonebookEntry &entry, const QString &first, const QString &last, bool split,
                   const QString &whole)
{
    const KindAt firstName{FieldKind::FirstName, FieldLocation::General};
    if (!split) {
        AddOldField(entry, whole, TSymbianPhoneNumber::TextValue, firstName);
        return;
    }
    // An empty part gets no field, so a contact with an empty name ends up with neither a first
    // nor a last name field.
    if (!first.isEmpty())
        AddOldField(entry, first, TSymbianPhoneNumber::TextValue, firstName);
    if (!last.isEmpty())
        AddOldField(entry, last, TSymbianPhoneNumber::TextValue, {FieldKind::LastName, FieldLocation::General});
}

// Text files of the oldest forms came from Windows-1252 machines; a file
// that is valid UTF-8 was saved again by a newer editor.
QString TextOfBytes(const QByteArray &bytes)
{
    // The UTF-8 test has to come first, because single-byte decoding would also accept UTF-8 bytes
    // and turn each accented letter into two or more characters. A lone 0xE9 followed by a plain
    // letter is not valid UTF-8 and so goes to the ANSI codec. Pure ASCII reads the same either
    // way.
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : Zandrel::AnsiCodec::toUnicode(bytes);
}

// Accepts spaces around the number but nothing else beside it. Empty text, other characters or a
// value beyond the range of int return false and leave `*value` untouched.
bool ReadDecimal(const QString &text, int *value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = number;
    return ok;
}

} // namespace

// ---- names -----------------------------------------------------------------

bool SplitFullName(const QString &name, int order, QString *firstName, QString *lastName)
{
    // The parts are built in locals and stored only at the end, so either output pointer may be
    // null.
    QString first;
    QString last;
    switch (order) {
    case NameOrder::FirstLast: {
        const std::vector<Word> words = WordsOf(name);
        if (words.empty())
            break;
        // The last name starts at the first lower-case word, or at the last word if there is none.
        // "Jan van der Berg" gives "Jan" and "van der Berg"; "Anna Maria Smith" gives "Anna Maria"
        // and "Smith".
        size_t at = words.size() - 1;
        for (size_t i = 0; i < words.size(); ++i) {
            if (StartsLower(name, words[i])) {
                at = i;
                break;
            }
        }
        // Nothing stands before the last name: a single word is taken as a first name, while
        // several words, as in "van der Berg", are all last name.
        if (at == 0) {
            if (words.size() == 1)
                first = name.trimmed();
            else
                last = name.trimmed();
        } else {
            first = name.left(words[at].Begin).trimmed();
            last = name.mid(words[at].Begin).trimmed();
        }
        break;
    }
    case NameOrder::LastFirst: {
        const std::vector<Word> words = WordsOf(name);
        if (words.empty())
            break;
        // The last name runs up to and including the first upper-case word, so lower-case
        // particles stay with it: "van der Berg Jan" gives last name "van der Berg" and first name
        // "Jan". With no upper-case word, the first word alone is the last name.
        size_t at = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            if (StartsUpper(name, words[i])) {
                at = i;
                break;
            }
        }
        // No word is left for a first name. A single word therefore becomes the last name here,
        // whereas the FirstLast order makes it the first name.
        if (at == words.size() - 1) {
            last = name.trimmed();
        } else {
            last = name.left(words[at].End).trimmed();
            first = name.mid(words[at].End).trimmed();
        }
        break;
    }
    case NameOrder::LastCommaFirst: {
        // Only the first comma divides the name: "Berg, Jan, Jr" gives last name "Berg" and first
        // name "Jan, Jr". Without a comma the whole text is the last name.
        const qsizetype comma = name.indexOf(QLatin1Char(','));
        if (comma < 0) {
            last = name.trimmed();
        } else {
            last = name.left(comma).trimmed();
            first = name.mid(comma + 1).trimmed();
        }
        break;
    }
    case NameOrder::FirstOnly:
        first = name;
        break;
    default:
        break;
    }
    if (firstName)
        *firstName = first;
    if (lastName)
        *lastName = last;
    return true;
}

// ---- ".pbc" ------------------------------------------------------------------

bool SaveToFileWithGroups(const TSymbianPhonebook &book, QIODevice &device, QString *error)
{
    QByteArrayList groupRecords;
    // A book may have no caller group list; the group records then simply stay empty.
    if (const TSymbianCallerGroupList *groups = book.CallerGroups()) {
        groupRecords.reserve(groups->Count());
        for (int i = 0; i < groups->Count(); ++i)
            groupRecords.append(groups->GetGroup(i)->SaveToString());
    }
    QByteArrayList lines;
    lines.reserve(book.Count() + 1);
    // The group line is written even when there are no groups, because the loader takes the first
    // line as groups and starts reading contacts at the second.
    lines.append(Base64Encode(JoinCommaText(groupRecords)));
    for (int i = 0; i < book.Count(); ++i)
        lines.append(book.GetEntry(i)->SaveToString());
    return WriteCacheLines(lines, device, book.KeyText(), error);
}

// Takes the book non-const because the name index is rebuilt after the write, whether or not the
// save succeeded; the result is kept in `saved` until then.
bool SaveToFileWithGroups(TSymbianPhonebook &book, const QString &path, QString *error)
{
    const bool saved = SaveThroughDevice(
        path, [&book](QIODevice &device, QString *why) { return SaveToFileWithGroups(book, device, why); }, error);
    book.RebuildNameIndex();
    return saved;
}

// Adds the file's contacts to those already in the book and matches its caller groups to the
// present ones by name. False means the lines could not be read; a file with no lines is a success
// that adds nothing. Exceptions from reading are not caught here and reach the caller.
bool LoadFromFileWithGroups(IContactsService &contacts, const QString &path, bool trusted,
                            const std::optional<QByteArray> &keyText)
{
    QByteArrayList lines;
    if (!LoadStringListFromCacheFile(path, keyText.value_or(contacts.Contacts().KeyText()), &lines))
        return false;
    if (lines.isEmpty())
        return true;

    // The file's group ids mean nothing here: groups are the same by name.
    TSymbianCallerGroupList &groups = contacts.CallerGroupList();
    // Maps a group id in the file to the id of the group of the same name here. If "Family" is 4
    // in the file and 7 here, the map holds 4 to 7. It must be complete before the first contact
    // is read, since the contacts carry file ids.
    QHash<int, int> groupIds;
    for (const QByteArray &record : SplitCommaText(Base64Decode(lines.first()))) {
        TSymbianCallerGroup fileGroup;
        fileGroup.LoadFromString(record);
        const int held = groups.IndexOfName(fileGroup.Name());
        if (held < 0) {
            // A group name not yet known gets a new group, whose id is then read back from the
            // list, as NewGroup returns a position and not an id.
            const int added = groups.NewGroup(0, fileGroup.Name(), true);
            if (added >= 0)
                groupIds.insert(fileGroup.ID(), groups.GetGroup(added)->ID());
        } else if (groups.GetGroup(held)->ID() != fileGroup.ID()) {
            groupIds.insert(fileGroup.ID(), groups.GetGroup(held)->ID());
        }
    }

    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->LoadFromString(lines.at(i));
        entry->Changed = false;
        // Each slot is looked up by the id the file gave and replaced once, so swapped ids (3 to 5
        // and 5 to 3) do not run into each other. An id without a mapping stays as it is.
        for (int g = 0; g < entry->Groups.Count(); ++g) {
            const auto mapped = groupIds.constFind(entry->Groups.Get(g));
            if (mapped != groupIds.constEnd())
                entry->Groups.Put(g, *mapped);
        }
        contacts.Contacts().AddEntry(std::move(entry), trusted);
    }
    return true;
}

// ---- ".pb2" ------------------------------------------------------------------

QByteArray SaveToOldString(const TSymbianPhonebookEntry &entry)
{
    // Each field becomes its own Base64 record followed by a comma. Base64 has no comma in its
    // alphabet, so the separator cannot occur inside a record; the empty piece after the last
    // comma is skipped by LoadOldNumbers.
    QByteArray numbers;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber &field = *fields.GetField(i);
        TRecordText number;
        number.AddNumber("SpeedDial", field.SpeedDial());
        number.Add("VoiceDial", "0");
        const int type = OldNumberType(field);
        number.AddNumber("NumberType", type);
        number.Add("PhoneNumber", WideStrToHex(field.ValueText()));
        // The type code names a few kinds only (every other is "9", read
        // back as no kind): where it does not bring the field back as it
        // is, the kind and place themselves ride along, for readers that
        // know them; older readers pass them over. The first and last name
        // come back from the record's name.
        const KindAt coded = KindOfOldNumberType(type);
        const TFieldKind kind = field.GetKind();
        // A home e-mail shows the need: its code 6 reads back as Email at General, the place
        // differs, and so Kind and KindLocation are added. A mobile number at General comes back
        // exactly from code 1 and gets neither.
        if ((coded.Kind != kind || coded.Location != field.GetLocation()) && kind != FieldKind::FirstName
            && kind != FieldKind::LastName) {
            number.AddNumber("Kind", kind);
            number.AddNumber("KindLocation", field.GetLocation());
        }
        numbers += number.ToBase64();
        numbers += ',';
    }

    TRecordText record;
    // The storage code fills the low three bits and 128 marks a deleted contact. A deleted contact
    // of the computer is 5 + 128 = 133; on reading, 133 & 7 is 5 again and 133 & 0x80 is set.
    record.AddNumber("Flags", OldStorageCode(entry.PhoneStorage()) + (entry.Deleted ? 128 : 0));
    record.AddNumber("Location", entry.ID());
    record.Add("Name", WideStrToHex(entry.GetDisplayName()));
    record.Add("Numbers", numbers);
    const TBitmap *picture = entry.GetPicture();
    // LoadFromOldString does not look at ImageIndex; it goes by whether Image holds any data.
    record.Add("ImageIndex", picture ? "0" : "-1");
    if (picture) {
        record.Add("ImageChanged", "1");
        record.Add("Image", Base64Encode(SaveBitmapToData(picture, 100)));
    }
    return record.ToBase64();
}

void LoadOldNumber(const QByteArray &record, TSymbianPhonebookEntry &entry)
{
    const TRecordText number = TRecordText::FromBase64(record);
    qint32 type = -1;
    number.ReadNumber("NumberType", &type);
    KindAt at = KindOfOldNumberType(type);
    qint32 kind = -1;
    // A kind outside the known range is ignored and the type code decides alone. With a valid
    // kind, the place comes from KindLocation, and a missing or out-of-range one falls back to
    // General, so the code's own place is not mixed with another kind.
    if (number.ReadNumber("Kind", &kind) && kind >= 0 && kind <= FieldKind::Last) {
        at.Kind = TFieldKind(kind);
        qint32 location = FieldLocation::General;
        if (!number.ReadNumber("KindLocation", &location) || location < FieldLocation::General
            || location > FieldLocation::Business)
            location = FieldLocation::General;
        at.Location = location;
    }
    // A birthday is stored as a date value, whether its kind came from code 19 or from the Kind
    // entry; the other kinds are plain text.
    const int valueType =
        at.Kind == FieldKind::Birthday ? TSymbianPhoneNumber::DateTimeValue : TSymbianPhoneNumber::TextValue;
    TSymbianPhoneNumber *field = AddOldField(entry, HexToWideStr(number.ValueView("PhoneNumber")), valueType, at);
    qint32 speedDial = 0;
    if (field && number.ReadNumber("SpeedDial", &speedDial))
        field->SetSpeedDial(quint8(speedDial));
}

void LoadOldNumbers(const QByteArray &text, TSymbianPhonebookEntry &entry)
{
    // Records are handled one by one so that fields already added stay on the contact when a later
    // record throws.
    for (const QByteArray &record : text.split(',')) {
        if (record.isEmpty())
            continue;
        try {
            LoadOldNumber(record, entry);
        } catch (const std::exception &) {
            // One broken number loses only itself.
        }
    }
}

// Expects a fresh entry, as LoadFromOldFile gives it. `storage` is used only where the record's
// own storage code is 0, and `nameOrder` only where the record has no separate first or last name.
void LoadFromOldString(TSymbianPhonebookEntry &entry, const QByteArray &text, quint8 storage, int nameOrder)
{
    const TRecordText record = TRecordText::FromBase64(text);
    qint32 flags = 0;
    record.ReadNumber("Flags", &flags);
    switch (flags & 7) {
    case 0:
        entry.SetStorage(storage);
        break;
    case 5:
        entry.SetStorage(1);
        break;
    default:
        entry.SetStorage(0);
        break;
    }
    entry.Deleted = (flags & 0x80) != 0;

    const QString name = HexToWideStr(record.ValueView("Name"));
    QString first = HexToWideStr(record.ValueView("FirstName"));
    QString last = HexToWideStr(record.ValueView("LastName"));
    bool split = true;
    // SaveToOldString writes only the whole name, so its records are split here. The order must be
    // the one the name was written in: "Jan Berg" read as LastFirst would give last name "Jan" and
    // first name "Berg".
    if (first.isEmpty() && last.isEmpty())
        split = SplitFullName(name, nameOrder, &first, &last);
    AddNameFields(entry, first, last, split, name);

    // Records of this form carry no caller groups.
    entry.Groups.Clear();
    const QByteArrayView image = record.ValueView("Image");
    if (!image.isEmpty()) {
        TBitmap picture;
        // Picture data that cannot be decoded leaves the contact without a picture, and its
        // numbers are still read.
        if (LoadBitmapFromData(Base64Decode(image), &picture))
            entry.SetPicture(&picture);
    }
    LoadOldNumbers(record.Value("Numbers"), entry);
}

bool SaveToOldFile(const TSymbianPhonebook &book, QIODevice &device, QString *error)
{
    QByteArrayList lines;
    lines.reserve(book.Count());
    for (int i = 0; i < book.Count(); ++i)
        lines.append(SaveToOldString(*book.GetEntry(i)));
    return WriteCacheLines(lines, device, book.KeyText(), error);
}

bool SaveToOldFile(const TSymbianPhonebook &book, const QString &path, QString *error)
{
    return SaveThroughDevice(
        path, [&book](QIODevice &device, QString *why) { return SaveToOldFile(book, device, why); }, error);
}

// Returns false, with nothing added, when the file is no cache file, so that the caller can try
// LoadFromTabbedFile. Other read failures are thrown on, after the speed dials have been rebuilt.
bool LoadFromOldFile(TSymbianPhonebook &book, const QString &path, quint8 storage,
                     const std::optional<QByteArray> &keyText, int nameOrder)
{
    QByteArrayList lines;
    bool read = false;
    try {
        // A key passed in takes precedence; the book's own key is used only when the caller gives
        // none.
        read = LoadStringListFromCacheFile(path, keyText.value_or(book.KeyText()), &lines);
    } catch (const Zandrel::EAbort &) {
        // No cache file at all: the older text form, which the caller reads.
    } catch (...) {
        book.RebuildSpeedDials(false);
        throw;
    }
    if (read) {
        for (const QByteArray &line : std::as_const(lines)) {
            if (line.isEmpty())
                continue;
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            LoadFromOldString(*entry, line, storage, nameOrder);
            // Cleared after the fields are filled in, so that a contact just read does not enter
            // the book marked as edited.
            entry->Changed = false;
            book.AddEntry(std::move(entry), false);
        }
    }
    book.RebuildSpeedDials(false);
    return read;
}

// ---- the tab-separated text ------------------------------------------------

bool ParseTabbedRecord(const QString &line, TSymbianPhonebookEntry &entry, TSymbianPhonebook &book, quint8 storage,
                       int nameOrder)
{
    const QString tab = QStringLiteral("\t");
    int flags = 0;
    // The flags double as the test for a record: a line whose first token is no decimal number is
    // refused before anything is set.
    if (!ReadDecimal(GetToken(1, line, tab), &flags))
        return false;
    switch (flags & 7) {
    case 0:
        entry.SetStorage(storage);
        break;
    case 1:
        entry.SetStorage(0);
        break;
    case 5:
        entry.SetStorage(1);
        break;
    default:
        entry.SetStorage(3);
        break;
    }
    entry.Deleted = (flags & 0x80) != 0;
    entry.SetID(book.NewLocalID());

    const QString name = HexToWideStr(GetToken(6, line, tab));
    QString first;
    QString last;
    const bool split = SplitFullName(name, nameOrder, &first, &last);
    AddNameFields(entry, first, last, split, name);

    const QString speedDials = GetToken(4, line, tab);
    const QString types = GetToken(7, line, tab);
    // Token 7 has one type digit per number, token 4 the matching speed-dial digits, and the
    // numbers start at token 8. With types "16" and speed dials "20", token 8 is a mobile number
    // on speed dial 2 and token 9 an e-mail with 0.
    for (int n = 0; n < types.size(); ++n) {
        const QChar type = types.at(n);
        // A character that is no digit is passed over but still uses up its position, which keeps
        // later types in step with their numbers and speed dials.
        if (type < QLatin1Char('0') || type > QLatin1Char('9'))
            continue;
        const QString number = HexToWideStr(GetToken(8 + n, line, tab));
        AddOldField(entry, number, TSymbianPhoneNumber::TextValue, KindOfTabbedType(type.unicode() - '0'));
        // A line with fewer speed-dial digits than numbers leaves the rest
        // without one; anything else there is no line of this form.
        if (n < speedDials.size()) {
            const QChar digit = speedDials.at(n);
            // The entry is partly filled by now; LoadFromTabbedFile drops it on false, so it must
            // not be kept by any other caller.
            if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
                return false;
            TSymbianPhoneNumberList &fields = entry.Fields();
            if (fields.Count() > 0)
                fields.GetField(fields.Count() - 1)->SetSpeedDial(quint8(digit.unicode() - '0'));
        }
    }
    entry.Changed = false;
    return true;
}

int LoadFromTabbedFile(TSymbianPhonebook &book, const QString &path, bool trusted, quint8 storage, int nameOrder)
{
    const QFileInfo info(path);
    // A missing file is no error and counts as zero contacts, while an existing file that cannot
    // be opened throws.
    if (!info.dir().exists() || !info.exists())
        return 0;
    QFile file(path);
    if (QString why; !Zandrel::OpenOutsideFileForReading(file, &why))
        throw EFOpenError(why);
    QString text = TextOfBytes(file.readAll());
    // CRLF, a lone CR and LF all end a line after these two steps. CRLF goes first so that it
    // becomes one line end instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int added = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        try {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            if (!ParseTabbedRecord(line, *entry, book, storage, nameOrder))
                continue;
            book.AddEntry(std::move(entry), trusted);
            // Counted only after the book has taken the entry, so refused and broken lines are not
            // in the result.
            ++added;
        } catch (const std::exception &) {
            // A broken line loses only its own contact.
        }
    }
    book.RebuildSpeedDials(trusted);
    return added;
}

// Makes a file name from a shown name by dropping characters instead of replacing them: "AC/DC"
// becomes "ACDC". An empty or blank name gives an empty result, which the caller can tell from
// "_", the result for a name such as "..." of which nothing is left.
QString ContactFileName(const QString &shownName)
{
    QString name = shownName.trimmed();
    if (name.isEmpty())
        return name;
    for (const QChar c : QStringLiteral(":\\/<>\"|[]*?"))
        name.remove(c);
    // Runs after the removal above, since that can bring a dot to the front: "/.x" becomes ".x"
    // and then "x".
    qsizetype start = 0;
    while (start < name.size() && (name.at(start) == QLatin1Char('.') || name.at(start).isSpace()))
        ++start;
    // Trimmed again because a removed character may have hidden a space at the end, as in "Jan ?".
    name = name.mid(start).trimmed();
    return name.isEmpty() ? QStringLiteral("_") : name;
}
