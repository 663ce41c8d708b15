// The exchange with the mail program's contact folders, and the helpers
// both desktop exchanges share.
// Items are reached by property name; the tables below are the mapping
// between those names and the contact's field kinds and locations.

#include "contacts/n7650pbkExchange.h"

#include "contacts/ImportOptions.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/core/Locales.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "platform/DesktopContacts.h"
#include "platform/FileBatch.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>

namespace {

// Pictures travel from this version of the store on.
constexpr int kFirstPictureVersion = 11;
// A birthday this many days ahead or more is a placeholder, not a date.
constexpr double kFarFutureDays = 10000;
// Labels that tell apart numbers of one kind and place.
const QString kRadioPhone = QStringLiteral("Radio phone");
const QString kCarPhone = QStringLiteral("Car phone");
const QString kCompanyPhone = QStringLiteral("Company phone");
const QString kOtherPhone = QStringLiteral("Other phone");

struct TImportRow
{
    const char *Property;
    TFieldKind Kind;
    int Location;
    const QString *Label;
    // Goes through the prefix rules.
    bool Number;
};

// Taken whatever the options say.
const TImportRow kNameAndNumberRows[] = {
    {"FirstName", FieldKind::FirstName, 0, nullptr, false},
    {"LastName", FieldKind::LastName, 0, nullptr, false},
    {"MiddleName", FieldKind::MiddleName, 0, nullptr, false},
    {"Title", FieldKind::NamePrefix, 0, nullptr, false},
    {"Suffix", FieldKind::NameSuffix, 0, nullptr, false},
    {"NickName", FieldKind::Nickname, 0, nullptr, false},
    {"CompanyName", FieldKind::Company, 0, nullptr, false},
    {"JobTitle", FieldKind::JobTitle, 0, nullptr, false},
    {"PrimaryTelephoneNumber", FieldKind::Telephone, 0, nullptr, true},
    {"MobileTelephoneNumber", FieldKind::Mobile, 0, nullptr, true},
    {"RadioTelephoneNumber", FieldKind::Mobile, 0, &kRadioPhone, true},
    {"CarTelephoneNumber", FieldKind::Mobile, 0, &kCarPhone, true},
    {"HomeTelephoneNumber", FieldKind::Telephone, 1, nullptr, true},
    {"Home2TelephoneNumber", FieldKind::Telephone, 1, nullptr, true},
    {"BusinessTelephoneNumber", FieldKind::Telephone, 2, nullptr, true},
    {"Business2TelephoneNumber", FieldKind::Telephone, 2, nullptr, true},
    {"CompanyMainTelephoneNumber", FieldKind::Telephone, 2, &kCompanyPhone, true},
    {"BusinessFaxNumber", FieldKind::Fax, 2, nullptr, true},
    {"HomeFaxNumber", FieldKind::Fax, 1, nullptr, true},
    {"OtherFaxNumber", FieldKind::Fax, 0, nullptr, true},
    {"OtherTelephoneNumber", FieldKind::Telephone, 0, &kOtherPhone, true},
    {"PagerNumber", FieldKind::Pager, 0, nullptr, true},
};

// Left out when only numbers are transferred; the birthday follows them.
const TImportRow kMoreRows[] = {
    {"Email1Address", FieldKind::Email, 0, nullptr, false},
    {"Email2Address", FieldKind::Email, 0, nullptr, false},
    {"Email3Address", FieldKind::Email, 0, nullptr, false},
};

// The address parts in the order they are taken, with the property's part
// name; the locations follow as business, home, other.
struct TAddressPart
{
    const char *Part;
    TFieldKind Kind;
};
const TAddressPart kAddressParts[] = {
    {"PostOfficeBox", FieldKind::PostOfficeBox}, {"Street", FieldKind::Street}, {"PostalCode", FieldKind::PostalCode},
    {"City", FieldKind::City},                   {"State", FieldKind::Region},  {"Country", FieldKind::Country},
};
constexpr int kAddressImportOrder[] = {FieldLocation::Business, FieldLocation::Home, FieldLocation::General};

QString AddressProperty(int location, const char *part)
{
    static const char *const prefixes[] = {"OtherAddress", "HomeAddress", "BusinessAddress"};
    return QLatin1String(prefixes[location]) + QLatin1String(part);
}

QString AddressProperty(int location, TFieldKind kind)
{
    for (const TAddressPart &part : kAddressParts) {
        if (part.Kind == kind)
            return AddressProperty(location, part.Part);
    }
    return QString();
}

bool IsExportedAddressPart(TFieldKind kind)
{
    return std::any_of(std::begin(kAddressParts), std::end(kAddressParts),
                       [kind](const TAddressPart &part) { return part.Kind == kind; });
}

void AddField(TSymbianPhonebookEntry &entry, const QString &text, int valueType, TFieldKind kind, int location,
              const QString *label = nullptr)
{
    entry.Fields().AddNewField(0, label ? *label : QString(), text, valueType, kind, location, false,
                               TSymbianPhoneNumberList::Append);
}

// The import of one contact item's properties.
void TakeProperties(T7650Phonebook &phonebook, const IDesktopContactItem &item, TSymbianPhonebookEntry &entry)
{
    const TImportOptions *options = phonebook.ImportOptions;
    auto take = [&](const TImportRow &row) {
        QString text = CleanOutlookText(item.Text(QLatin1String(row.Property)));
        if (row.Number && options)
            text = ApplyPrefixRules(*options, text);
        // A property of blanks alone would give an empty field.
        if (!text.isEmpty())
            AddField(entry, text, TSymbianPhoneNumber::TextValue, row.Kind, row.Location, row.Label);
    };
    for (const TImportRow &row : kNameAndNumberRows)
        take(row);
    if (options && options->TransferNumbersOnly)
        return;
    for (const TImportRow &row : kMoreRows)
        take(row);
    // A note keeps its lines; the phone's note field holds them.
    const QString body = CleanOutlookNote(item.Text(QStringLiteral("Body")));
    if (!body.isEmpty())
        AddField(entry, body, TSymbianPhoneNumber::TextValue, FieldKind::Note, 0);
    // Every web address of the item, not only the first.
    for (const QString &page : item.Lines(QStringLiteral("WebPages"))) {
        const QString text = CleanOutlookText(page);
        if (!text.isEmpty())
            AddField(entry, text, TSymbianPhoneNumber::TextValue, FieldKind::WebAddress, 0);
    }

    const QDateTime birthday = item.Birthday();
    if (birthday.isValid()) {
        const TDateTime value = EncodeDateTime(birthday);
        if (value != 0 && value < EncodeDateTime(QDateTime::currentDateTime()) + kFarFutureDays)
            AddField(entry, DateTimeFieldText(value), TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday, 0);
    }
    for (const int location : kAddressImportOrder) {
        for (const TAddressPart &part : kAddressParts) {
            const QString text = CleanOutlookText(item.Text(AddressProperty(location, part.Part)));
            if (!text.isEmpty())
                AddField(entry, text, TSymbianPhoneNumber::TextValue, part.Kind, location);
        }
    }
}

void TakePicture(const IDesktopContactItem &item, TSymbianPhonebookEntry &entry)
{
    const QByteArray bytes = item.Picture();
    if (bytes.isEmpty())
        return;
    TBitmap picture;
    if (LoadBitmapFromData(bytes, &picture))
        entry.SetPicture(&picture);
}

bool OpenFolder(IDesktopContactStore *store, quint8 mode, bool allowSelection, IDesktopContactFolder *&folder)
{
    switch (mode) {
    case exDefaultFolder:
        return OpenOutlookContactsFolder(true, store, folder);
    case exPickedFolder:
        return OpenOutlookContactsFolder(false, store, folder);
    case exSelection:
        return allowSelection && GetOutlookSelection(store, folder);
    default:
        return false;
    }
}

} // namespace

// ---- shared by both exchanges ----

void CallExchangeProgress(const TPBExchangeProgress &progress, qint32 total, qint32 index, qint32 count, bool &cancel)
{
    if (!progress)
        return;
    try {
        progress(total, index, count, cancel);
    } catch (...) {
        // The wait window's troubles must not end the exchange.
    }
}

void LetInterfaceBreathe()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool IsTrimmedChar(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmedChar(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmedChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString DateTimeFieldText(TDateTime value)
{
    // Fixed notation, as the field reads it back, in the fewest digits that
    // keep the value.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

TExchangeNameIndex::TExchangeNameIndex(const QList<TSymbianPhonebookEntry *> &entries, bool trimmed)
    : Trimmed(trimmed)
{
    Keys.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const TSymbianPhonebookEntry *entry = entries.at(i);
        TKeys keys{{Key(entry->GetFirstName()), Key(entry->GetLastName())}, Key(entry->GetCompany())};
        ByName[keys.Name].append(i);
        if (!keys.Company.isEmpty())
            ByCompany[keys.Company].append(i);
        Keys.append(std::move(keys));
    }
}

QString TExchangeNameIndex::Key(const QString &text) const
{
    return Trimmed ? TrimControls(text) : text;
}

QList<int> TExchangeNameIndex::Candidates(const QString &first, const QString &last, const QString &company) const
{
    static const QList<int> none;
    const QString firstKey = Key(first);
    const QString lastKey = Key(last);
    const QString companyKey = Key(company);
    const auto byName = ByName.constFind({firstKey, lastKey});
    const QList<int> &names = byName == ByName.cend() ? none : *byName;
    const QList<int> *companies = &none;
    if (firstKey.isEmpty() && lastKey.isEmpty() && !companyKey.isEmpty()) {
        const auto byCompany = ByCompany.constFind(companyKey);
        if (byCompany != ByCompany.cend())
            companies = &*byCompany;
    }
    // Both lists ascend: merge them from the end, each position once.
    QList<int> merged;
    merged.reserve(names.size() + companies->size());
    auto a = names.crbegin();
    auto b = companies->crbegin();
    while (a != names.crend() || b != companies->crend()) {
        int next;
        if (b == companies->crend() || (a != names.crend() && *a > *b))
            next = *a++;
        else if (a == names.crend() || *b > *a)
            next = *b++;
        else {
            next = *a++;
            ++b;
        }
        merged.append(next);
    }
    return merged;
}

int TExchangeNameIndex::Last(const QString &first, const QString &last, const QString &company) const
{
    // Only the heads of the two lists matter here.
    const QString firstKey = Key(first);
    const QString lastKey = Key(last);
    int best = -1;
    const auto byName = ByName.constFind({firstKey, lastKey});
    if (byName != ByName.cend() && !byName->isEmpty())
        best = byName->last();
    const QString companyKey = Key(company);
    if (firstKey.isEmpty() && lastKey.isEmpty() && !companyKey.isEmpty()) {
        const auto byCompany = ByCompany.constFind(companyKey);
        if (byCompany != ByCompany.cend() && !byCompany->isEmpty())
            best = std::max(best, byCompany->last());
    }
    return best;
}

void TExchangeNameIndex::Remove(int position)
{
    if (position < 0 || position >= Keys.size())
        return;
    auto drop = [position](QList<int> &positions) {
        const auto at = std::lower_bound(positions.begin(), positions.end(), position);
        if (at != positions.end() && *at == position)
            positions.erase(at);
    };
    const TKeys &keys = Keys.at(position);
    if (auto it = ByName.find(keys.Name); it != ByName.end())
        drop(*it);
    if (auto it = ByCompany.find(keys.Company); it != ByCompany.end())
        drop(*it);
}

QList<TSymbianPhonebookEntry *> WithoutRemoved(const QList<TSymbianPhonebookEntry *> &entries,
                                               const QList<bool> &removed)
{
    QList<TSymbianPhonebookEntry *> left;
    left.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        if (!removed.at(i))
            left.append(entries.at(i));
    }
    return left;
}

// ---- the mail program ----

QString CleanOutlookText(const QString &text)
{
    QString cleaned = text;
    for (QChar &c : cleaned) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QChar(0x00B8))
            c = QChar(0x0435);
    }
    return TrimControls(cleaned);
}

QString CleanOutlookNote(const QString &text)
{
    QString note = text;
    note.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    note.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = note.split(QLatin1Char('\n'));
    // Each line as any other text, but for its ends: a note's indentation
    // is its writer's.
    for (QString &line : lines) {
        for (QChar &c : line) {
            if (c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
            else if (c == QChar(0x00B8))
                c = QChar(0x0435);
        }
    }
    return TrimControls(lines.join(QLatin1Char('\n')));
}

QString NormalizeLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            result += QLatin1Char('\r');
        result += c;
    }
    return result;
}

bool OpenOutlookContactsFolder(bool defaultFolder, IDesktopContactStore *store, IDesktopContactFolder *&folder)
{
    folder = nullptr;
    if (!store)
        return false;
    IDesktopContactFolder *opened = defaultFolder ? store->DefaultFolder() : store->PickFolder();
    if (!opened || (!defaultFolder && !opened->HoldsContacts()))
        return false;
    folder = opened;
    return true;
}

bool GetOutlookSelection(IDesktopContactStore *store, IDesktopContactFolder *&selection)
{
    selection = store ? store->Selection() : nullptr;
    return selection != nullptr;
}

void SetOutlookAddress(IDesktopContactItem &item, int location)
{
    if (location < FieldLocation::General || location > FieldLocation::Business)
        return;
    for (const TAddressPart &part : kAddressParts)
        item.SetText(AddressProperty(location, part.Part), QString());
}

qint32 ImportFromOutlookDefaultFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exDefaultFolder, progress);
}

qint32 ImportFromOutlookPickedFolder(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exPickedFolder, progress);
}

qint32 ImportFromOutlookSelection(T7650Phonebook &phonebook, const TPBExchangeProgress &progress)
{
    return ImportFromOutlook(phonebook, exSelection, progress);
}

qint32 ImportFromOutlook(T7650Phonebook &phonebook, quint8 mode, const TPBExchangeProgress &progress,
                         QStringList *problems)
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    if (!store)
        return exNoStore;
    return ImportFromOutlook(phonebook, store.get(), store->Version(), mode, progress, problems);
}

qint32 ImportFromOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version, quint8 mode,
                         const TPBExchangeProgress &progress, QStringList *problems)
{
    if (!store)
        return exNoStore;
    IDesktopContactFolder *folder = nullptr;
    if (!OpenFolder(store, mode, true, folder))
        return exNoFolder;

    const qint32 total = folder->Count();
    qint32 added = 0;
    bool cancel = false;
    for (qint32 index = 1; index <= total; ++index) {
        try {
            CallExchangeProgress(progress, total, index, added, cancel);
            const IDesktopContactItem *item = folder->Item(index);
            if (!item || !item->IsContact())
                continue;
            TIntegerList groups;
            // The item's categories are a list: joined into one text, a
            // category holding the list separator would split in two.
            if (phonebook.ImportOptions &&
                CategoriesToGroups(item->Categories(), phonebook.CallerGroupList(),
                                   phonebook.ImportOptions->OutlookMapping, groups) != cgMapped)
                continue;

            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->SetPhonebook(&phonebook);
            for (const qint32 id : groups.Values())
                entry->Groups.AddUnique(id);
            TakeProperties(phonebook, *item, *entry);
            if (version >= kFirstPictureVersion)
                TakePicture(*item, *entry);
            phonebook.AddEntry(std::move(entry), false);
            ++added;
            if (cancel)
                break;
        } catch (...) {
            // What was added so far stays; the rest is not read.
            break;
        }
    }
    // The files the folder passed over (too large to be anyone's card, or
    // holding none) are told to the caller and in the trace log.
    for (const QString &line : folder->Problems())
        CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
    if (problems)
        *problems += folder->Problems();
    return added;
}

bool CopyEntryToOutlook(T7650Phonebook &phonebook, IDesktopContactItem &item, IDesktopContactFolder *folder,
                        const TSymbianPhonebookEntry &entry, bool defaultFolder, bool newItem, int version)
{
    const TImportOptions *options = phonebook.ImportOptions;
    bool changed = newItem;

    if (options) {
        const QStringList current = item.Categories();
        const QStringList categories =
            GroupsToCategories(current, phonebook.CallerGroupList(), options->OutlookMapping, entry.Groups);
        if (categories != current)
            item.SetCategories(categories);
    }

    auto write = [&](const QString &property, const QString &value) {
        if (item.Text(property) != value) {
            item.SetText(property, value);
            changed = true;
        }
    };
    auto writeName = [&](const char *property, const QString &value) {
        if (!value.isEmpty())
            write(QLatin1String(property), value);
    };

    const bool numbersOnly = options && options->TransferNumbersOnly;
    int homePhones = 0;
    int businessPhones = 0;
    int mobiles = 0;
    int emails = 0;
    bool addressEmptied[3] = {false, false, false};
    QStringList webPages;

    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldKind kind = field->GetKind();
        const int location = field->GetLocation();
        const QString &value = field->ValueText();
        const QString &label = field->FieldLabel();
        switch (kind) {
        case FieldKind::FirstName:
            writeName("FirstName", entry.GetFirstName());
            continue;
        case FieldKind::LastName:
            writeName("LastName", entry.GetLastName());
            continue;
        case FieldKind::MiddleName:
            writeName("MiddleName", entry.GetMiddleName());
            continue;
        case FieldKind::NameSuffix:
            writeName("Suffix", entry.GetSuffix());
            continue;
        case FieldKind::NamePrefix:
            writeName("Title", entry.GetPrefix());
            continue;
        case FieldKind::Nickname:
            // A card file shows the nickname like any other property: there
            // is nothing "invisible" in it to hold back.
            writeName("NickName", entry.GetNickname());
            continue;
        case FieldKind::Company:
            writeName("CompanyName", entry.GetCompany());
            continue;
        case FieldKind::JobTitle:
            writeName("JobTitle", entry.GetJobTitle());
            continue;
        case FieldKind::Telephone:
            if (location == FieldLocation::General)
                write(QStringLiteral("PrimaryTelephoneNumber"), value);
            else if (location == FieldLocation::Home)
                write(homePhones++ == 0 ? QStringLiteral("HomeTelephoneNumber")
                                        : QStringLiteral("Home2TelephoneNumber"),
                      value);
            else if (label == kCompanyPhone)
                write(QStringLiteral("CompanyMainTelephoneNumber"), value);
            else
                write(businessPhones++ == 0 ? QStringLiteral("BusinessTelephoneNumber")
                                            : QStringLiteral("Business2TelephoneNumber"),
                      value);
            continue;
        case FieldKind::Mobile:
            if (label == kCarPhone)
                write(QStringLiteral("CarTelephoneNumber"), value);
            else if (label == kRadioPhone)
                write(QStringLiteral("RadioTelephoneNumber"), value);
            else if (mobiles++ == 0)
                write(QStringLiteral("MobileTelephoneNumber"), value);
            continue;
        case FieldKind::Fax:
            write(location == FieldLocation::Home       ? QStringLiteral("HomeFaxNumber")
                  : location == FieldLocation::Business ? QStringLiteral("BusinessFaxNumber")
                                                        : QStringLiteral("OtherFaxNumber"),
                  value);
            continue;
        case FieldKind::Pager:
            write(QStringLiteral("PagerNumber"), value);
            continue;
        default:
            break;
        }
        if (numbersOnly)
            continue;
        if (kind == FieldKind::Email) {
            ++emails;
            if (emails <= 3)
                write(QStringLiteral("Email%1Address").arg(emails), value);
        } else if (kind == FieldKind::WebAddress) {
            webPages.append(value);
        } else if (kind == FieldKind::Note) {
            // The desktop may keep a body's line breaks as bare line feeds:
            // both sides compare in CR LF form, so an unchanged note does not
            // make the item be saved again.
            const QString body = NormalizeLineBreaks(value);
            if (NormalizeLineBreaks(item.Text(QStringLiteral("Body"))) != body) {
                item.SetText(QStringLiteral("Body"), body);
                changed = true;
            }
        } else if (kind == FieldKind::Birthday) {
            // A date of 0 is no birthday: it would write 30 December 1899.
            if (field->ValueDateTime() != 0)
                item.SetBirthday(DecodeDateTime(field->ValueDateTime()));
            changed = true;
        } else if (IsExportedAddressPart(kind) && location >= 0 && location <= 2) {
            // The contact's address replaces the item's whole, so no part of
            // an older address lingers beside it.
            if (!addressEmptied[location]) {
                SetOutlookAddress(item, location);
                addressEmptied[location] = true;
            }
            QString text = value;
            if (kind == FieldKind::Street) {
                const TSymbianPhoneNumber *extension = fields.FindKind(FieldKind::AddressExtension, location);
                const QString extra = extension ? extension->ValueText().trimmed() : QString();
                if (!extra.isEmpty())
                    text = extra + QStringLiteral(", ") + value;
            }
            write(AddressProperty(location, kind), text);
        }
    }

    // Every web address, in the contact's order; a contact without any
    // leaves the item's as they are, as for every other property.
    if (!webPages.isEmpty() && item.Lines(QStringLiteral("WebPages")) != webPages) {
        item.SetLines(QStringLiteral("WebPages"), webPages);
        changed = true;
    }

    if (version >= kFirstPictureVersion) {
        const TBitmap *picture = entry.GetPicture();
        if (picture && !picture->isNull()) {
            const QByteArray bytes = SaveBitmapToData(picture, 100);
            if (!bytes.isEmpty())
                item.SetPicture(bytes);
        }
    }

    if (!changed)
        return false;
    if (!item.Save())
        throw EDesktopContactsError(item.ErrorString());
    // New items are born in the default folder; the move is best effort, the
    // item being saved either way.
    if (newItem && !defaultFolder && folder)
        item.Move(*folder);
    return true;
}

qint32 ExportToOutlookDefaultFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                    const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    return ExportToOutlook(phonebook, entries, exDefaultFolder, matching, creating);
}

qint32 ExportToOutlookPickedFolder(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries,
                                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    return ExportToOutlook(phonebook, entries, exPickedFolder, matching, creating);
}

qint32 ExportToOutlook(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, quint8 mode,
                       const TPBExchangeProgress &matching, const TPBExchangeProgress &creating)
{
    const std::unique_ptr<IDesktopContactStore> store = OpenDesktopContactStore();
    if (!store)
        return exNoStore;
    return ExportToOutlook(phonebook, store.get(), store->Version(), entries, mode, matching, creating);
}

namespace {

qint32 ExportItems(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                   QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                   const TPBExchangeProgress &creating);

} // namespace

qint32 ExportToOutlook(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                       QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                       const TPBExchangeProgress &creating)
{
    // The items' files reach the disk together at the end, on every way
    // out: the contacts that left the list went to items that are written.
    Zandrel::TFileBatch batch;
    qint32 updated = 0;
    try {
        updated = ExportItems(phonebook, store, version, entries, mode, matching, creating);
    } catch (...) {
        QString why;
        if (!batch.Commit(&why))
            CallLogger.Log(QStringLiteral("Contacts export: the written items failed too: %1").arg(why));
        throw;
    }
    QString why;
    if (!batch.Commit(&why))
        throw EDesktopContactsError(QStringLiteral("The contact items could not be written: %1").arg(why));
    return updated;
}

namespace {

qint32 ExportItems(T7650Phonebook &phonebook, IDesktopContactStore *store, int version,
                   QList<TSymbianPhonebookEntry *> &entries, quint8 mode, const TPBExchangeProgress &matching,
                   const TPBExchangeProgress &creating)
{
    if (!store)
        return exNoStore;
    IDesktopContactFolder *folder = nullptr;
    if (!OpenFolder(store, mode, false, folder))
        return exNoFolder;
    const bool defaultFolder = mode == exDefaultFolder;

    const qint32 count = qint32(entries.size());
    const qint32 total = folder->Count();
    qint32 updated = 0;
    qint32 matched = 0;
    bool cancel = false;

    // Matched contacts leave the list on every way out, a raised error
    // included: the items they went to are written.
    QList<bool> removed(entries.size(), false);
    struct TCompact
    {
        QList<TSymbianPhonebookEntry *> &List;
        const QList<bool> &Removed;
        ~TCompact() { List = WithoutRemoved(List, Removed); }
    } compact{entries, removed};

    TExchangeNameIndex index(entries, false);
    for (qint32 i = 1; i <= total; ++i) {
        CallExchangeProgress(matching, total, i, updated, cancel);
        if (cancel)
            return updated;
        IDesktopContactItem *item = folder->Item(i);
        if (!item || !item->IsContact())
            continue;
        const int position = index.Last(item->Text(QStringLiteral("FirstName")), item->Text(QStringLiteral("LastName")),
                                        item->Text(QStringLiteral("CompanyName")));
        if (position >= 0) {
            ++matched;
            if (CopyEntryToOutlook(phonebook, *item, folder, *entries.at(position), defaultFolder, false, version))
                ++updated;
            removed[position] = true;
            index.Remove(position);
        }
        LetInterfaceBreathe();
    }

    for (int position = 0; position < entries.size(); ++position) {
        if (removed.at(position))
            continue;
        ++matched;
        CallExchangeProgress(creating, count, matched, updated, cancel);
        if (cancel)
            return updated;
        const std::unique_ptr<IDesktopContactItem> item = store->CreateItem();
        if (!item)
            throw EDesktopContactsError(QStringLiteral("No new contact item"));
        CopyEntryToOutlook(phonebook, *item, folder, *entries.at(position), defaultFolder, true, version);
        LetInterfaceBreathe();
        ++updated;
    }
    return updated;
}

} // namespace

qint32 ImportFromLotusNotes(T7650Phonebook &, const TPBExchangeProgress &, const TPBExchangeProgress &)
{
    return 0;
}
