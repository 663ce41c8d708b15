// The exchange with the system address book (or an address-book file). The
// book is open for one call only; an export's changes reach it only when the
// whole export went through, so a cancel or a failure leaves it untouched.

#include "contacts/exchange/DesktopContactExchange.h"

#include "contacts/exchange/ImportOptions.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "platform/DesktopContacts.h"

namespace {

struct TRecordRow
{
    const char *Property;
    TFieldKind Kind;
    int Location;
};

// Always taken.
const TRecordRow kNameRows[] = {
    {"GivenName", FieldKind::FirstName, 0},
    {"Surname", FieldKind::LastName, 0},
};
// Taken with the options' TransferInvisible.
const TRecordRow kInvisibleRows[] = {
    {"MiddleName", FieldKind::MiddleName, 0},
    {"NamePrefix", FieldKind::NamePrefix, 0},
};
const TRecordRow kNumberRows[] = {
    {"CompanyName", FieldKind::Company, 0},
    {"Title", FieldKind::JobTitle, 0},
    {"OtherTelephoneNumber", FieldKind::Telephone, 0},
    {"HomeTelephoneNumber", FieldKind::Telephone, 1},
    {"MobileTelephoneNumber", FieldKind::Mobile, 0},
    {"PagerTelephoneNumber", FieldKind::Pager, 0},
    {"HomeFaxNumber", FieldKind::Fax, 1},
    {"BusinessTelephoneNumber", FieldKind::Telephone, 2},
    {"BusinessFaxNumber", FieldKind::Fax, 2},
};
// One address's parts, by the property's part name, street apart.
const TRecordRow kAddressRows[] = {
    {"City", FieldKind::City, 0},
    {"Country", FieldKind::Country, 0},
    {"PostalCode", FieldKind::PostalCode, 0},
    {"StateOrProvince", FieldKind::Region, 0},
};

// The names written beside the numbers, whatever the options.
const QStringList kRecordNameProperties{"GivenName", "Surname", "CompanyName", "Title", "DisplayName"};

const QString kEmailAddresses = QStringLiteral("EmailAddresses");
const QString kComment = QStringLiteral("Comment");

QString AddressPrefix(int location)
{
    return location == FieldLocation::Home ? QStringLiteral("HomeAddress") : QStringLiteral("BusinessAddress");
}

void AddCardField(TSymbianPhonebookEntry &entry, const QString &text, int valueType, TFieldKind kind, int location)
{
    if (!text.isEmpty())
        entry.Fields().AddNewField(0, QString(), text, valueType, kind, location, false,
                                   TSymbianPhoneNumberList::Append);
}

bool IsNumberRow(const TRecordRow &row)
{
    return row.Kind == FieldKind::Telephone || row.Kind == FieldKind::Mobile || row.Kind == FieldKind::Fax
           || row.Kind == FieldKind::Pager;
}

// Each property's value; a number's property with the record's further
// numbers of its kind after it.
void TakeRows(const IDesktopAddressRecord &record, TSymbianPhonebookEntry &entry, const TRecordRow *begin,
              const TRecordRow *end)
{
    for (const TRecordRow *row = begin; row != end; ++row) {
        const QString property = QLatin1String(row->Property);
        AddCardField(entry, record.Text(property), TSymbianPhoneNumber::TextValue, row->Kind, row->Location);
        if (!IsNumberRow(*row))
            continue;
        for (const QString &more : record.Overflow(property))
            AddCardField(entry, more, TSymbianPhoneNumber::TextValue, row->Kind, row->Location);
    }
}

// The lines of a list property as one text, one blank between lines.
QString LinesText(const IDesktopAddressRecord &record, const QString &property)
{
    return CleanOutlookText(record.Lines(property).join(QLatin1Char('\n')));
}

void TakeRecord(T7650Phonebook &phonebook, const IDesktopAddressRecord &record, TSymbianPhonebookEntry &entry)
{
    const TImportOptions *options = phonebook.ImportOptions;
    TakeRows(record, entry, std::begin(kNameRows), std::end(kNameRows));
    if (options && options->TransferInvisible)
        TakeRows(record, entry, std::begin(kInvisibleRows), std::end(kInvisibleRows));
    TakeRows(record, entry, std::begin(kNumberRows), std::end(kNumberRows));
    if (!options || options->TransferNumbersOnly)
        return;

    const QDateTime birthday = record.Birthday();
    if (birthday.isValid()) {
        const TDateTime value = EncodeDateTime(birthday);
        if (value != 0)
            AddCardField(entry, DateTimeFieldText(value), TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday, 0);
    }
    for (const QString &address : record.Lines(kEmailAddresses))
        AddCardField(entry, address, TSymbianPhoneNumber::TextValue, FieldKind::Email, 0);
    // A note keeps its lines; the phone's note field holds them.
    AddCardField(entry, CleanDesktopContactNote(record.Lines(kComment).join(QLatin1Char('\n'))),
                 TSymbianPhoneNumber::TextValue, FieldKind::Note, 0);
    for (const int location : {int(FieldLocation::Home), int(FieldLocation::Business)}) {
        const QString prefix = AddressPrefix(location);
        for (const TRecordRow &row : kAddressRows)
            AddCardField(entry, record.Text(prefix + QLatin1String(row.Property)), TSymbianPhoneNumber::TextValue,
                     row.Kind, location);
        AddCardField(entry, LinesText(record, prefix + QStringLiteral("Street")), TSymbianPhoneNumber::TextValue,
                 FieldKind::Street, location);
    }
}

// What a record can hold, as the import takes it with these options.
QSet<int> RecordFields(const TImportOptions *options)
{
    QSet<int> fields;
    const auto add = [&fields](const TRecordRow *begin, const TRecordRow *end) {
        for (const TRecordRow *row = begin; row != end; ++row)
            AddDesktopContactFieldKind(fields, row->Kind, row->Location, false);
    };
    add(std::begin(kNameRows), std::end(kNameRows));
    if (options && options->TransferInvisible)
        add(std::begin(kInvisibleRows), std::end(kInvisibleRows));
    add(std::begin(kNumberRows), std::end(kNumberRows));
    if (!options || options->TransferNumbersOnly)
        return fields;
    for (const TFieldKind kind : {FieldKind::Birthday, FieldKind::Email, FieldKind::Note})
        AddDesktopContactFieldKind(fields, kind, FieldLocation::General, false);
    for (const int location : {int(FieldLocation::Home), int(FieldLocation::Business)}) {
        for (const TRecordRow &row : kAddressRows)
            AddDesktopContactFieldKind(fields, row.Kind, location, false);
        AddDesktopContactFieldKind(fields, FieldKind::Street, location, false);
    }
    return fields;
}

// The record as an import would read it, as a digest.
QByteArray RecordDigest(T7650Phonebook &phonebook, const IDesktopAddressRecord &record)
{
    TSymbianPhonebookEntry read;
    TakeRecord(phonebook, record, read);
    return DesktopContactDigest(read);
}

// A record as it is, to see what an export would do with it: it reads as
// the record and takes no write.
class TRecordLeftAlone : public IDesktopAddressRecord
{
public:
    explicit TRecordLeftAlone(const IDesktopAddressRecord &record) : Record(record) {}
    QString Text(const QString &property) const override { return Record.Text(property); }
    void SetText(const QString &, const QString &) override {}
    QStringList Lines(const QString &property) const override { return Record.Lines(property); }
    void SetLines(const QString &, const QStringList &) override {}
    QDateTime Birthday() const override { return Record.Birthday(); }
    void SetBirthday(const QDateTime &) override {}
    QString Uid() const override { return Record.Uid(); }
    QStringList Overflow(const QString &property) const override { return Record.Overflow(property); }
    bool SetOverflow(const QString &, const QStringList &) override { return true; }

private:
    const IDesktopAddressRecord &Record;
};

// The record's properties that hold the values of `entry` (read from it),
// as an export into the record keeps them; the record is not touched.
QMap<QString, QByteArray> RecordOwned(T7650Phonebook &phonebook, const IDesktopAddressRecord &record,
                                      const TSymbianPhonebookEntry &entry)
{
    TRecordLeftAlone alone(record);
    QMap<QString, QByteArray> owned;
    CopyEntryToWAB(phonebook, alone, entry, nullptr, &owned);
    return owned;
}

} // namespace

qint32 ImportFromWAB(T7650Phonebook &phonebook, const QString &fileName, const TPBExchangeProgress &progress,
                     QStringList *problems)
{
    const std::unique_ptr<IDesktopAddressBook> book = OpenDesktopAddressBook(fileName);
    if (!book)
        return exNoStore;
    return ImportFromWAB(phonebook, *book, progress, problems);
}

qint32 ImportFromWAB(T7650Phonebook &phonebook, IDesktopAddressBook &book, const TPBExchangeProgress &progress,
                     QStringList *problems)
{
    if (!book.Active())
        return exNoStore;
    if (problems)
        *problems += book.Problems();
    try {
        const qint32 total = book.Count();
        QSet<QString> uidsHere;
        for (qint32 position = 0; position < total; ++position) {
            if (const IDesktopAddressRecord *record = book.Record(position))
                uidsHere.insert(record->Uid());
        }
        TDesktopContactBindings bound(phonebook, uidsHere);
        const QSet<int> cardFields = RecordFields(phonebook.ImportOptions);
        SettleDesktopTombstones(phonebook, book.Identity(), uidsHere);
        qint32 added = 0;
        bool cancel = false;
        for (qint32 position = 0; position < total; ++position) {
            try {
                const IDesktopAddressRecord *record = book.Record(position);
                if (!record)
                    break;
                // The record's contact the user deleted here is met as
                // deleted, not as changed.
                TSymbianPhonebookEntry *marked = MarkedDeletedWithCard(phonebook, record->Uid());
                bool leave = false;
                TSymbianPhonebookEntry *held =
                    marked ? nullptr
                           : bound.Meet(record->Uid(), [&] { return RecordDigest(phonebook, *record); },
                                        AddressBookSide(), problems, leave);
                if (leave) {
                    CallExchangeProgress(progress, total, position + 1, added, cancel);
                    if (cancel)
                        break;
                    continue;
                }
                auto entry = std::make_unique<TSymbianPhonebookEntry>();
                entry->SetPhonebook(&phonebook);
                TakeRecord(phonebook, *record, *entry);
                entry->Desktop.Uid = record->Uid();
                entry->Desktop.Store = book.Identity();
                // What came in is what the contact and its record agree on.
                entry->Desktop.Digest = DesktopContactDigest(*entry);
                entry->Desktop.ItemDigest = RecordDigest(phonebook, *record);
                entry->Desktop.Owned = RecordOwned(phonebook, *record, *entry);
                // Its contact deleted here, the record unchanged there: it
                // stays out.
                if (marked) {
                    leave = KeepsMarkedDeletedOut(phonebook, *marked, *entry, AddressBookSide(), problems);
                    held = marked;
                } else if (!held) {
                    leave = DeletedHereAndUnchangedThere(phonebook, *entry, book.Identity(), AddressBookSide(),
                                                         problems);
                }
                if (!held && !leave)
                    held = bound.Rebind(phonebook, *entry, entry->Desktop.ItemDigest,
                                        AddressBookSide(), problems, leave);
                CallExchangeProgress(progress, total, position + 1, added, cancel);
                if (leave) {
                    if (cancel)
                        break;
                    continue;
                }
                TDesktopContactBindings::BringIn(phonebook, held, std::move(entry), cardFields);
                ++added;
                if (cancel)
                    break;
            } catch (...) {
                // The contacts added so far stay.
                break;
            }
        }
        return added;
    } catch (...) {
        return exNoStore;
    }
}

bool CopyEntryToWAB(T7650Phonebook &phonebook, IDesktopAddressRecord &record, const TSymbianPhonebookEntry &entry,
                    bool *changed, QMap<QString, QByteArray> *owned, QStringList *problems)
{
    try {
        const TImportOptions *options = phonebook.ImportOptions;
        const bool numbersOnly = options && options->TransferNumbersOnly;
        const bool invisible = options && options->TransferInvisible;
        TDesktopContactMerge merge(options, record);
        // The addresses are a list, the comment and streets one value each
        // on as many lines as the user gave them.
        merge.ReachLines(kEmailAddresses, true);
        for (const QString &property : {kComment, AddressPrefix(FieldLocation::Home) + QStringLiteral("Street"),
                                         AddressPrefix(FieldLocation::Business) + QStringLiteral("Street")})
            merge.ReachLines(property, false);
        // The import takes names and numbers as they are.
        auto set = [&merge](const QString &property, const QString &value) {
            merge.Put(property, value, TDesktopContactMerge::Raw);
        };
        // The first number of a kind and place takes its property, the
        // others the record's overflow of that kind.
        QMap<QString, QStringList> overflow;
        QStringList numbers;
        QStringList unplaced;
        auto number = [&](const QString &property, const QString &value) {
            numbers << value;
            if (!overflow.contains(property)) {
                overflow.insert(property, {});
                set(property, value);
            } else {
                overflow[property] << value;
            }
        };

        const TSymbianPhoneNumberList &fields = entry.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const TSymbianPhoneNumber *field = fields.GetField(i);
            const TFieldKind kind = field->GetKind();
            const int location = field->GetLocation();
            const bool placed = location == FieldLocation::Home || location == FieldLocation::Business;
            const bool home = location == FieldLocation::Home;
            const QString &value = field->ValueText();
            switch (kind) {
            case FieldKind::Telephone:
                // The general number is the book's other (plain voice)
                // number, which the import takes back as general.
                number(!placed ? QStringLiteral("OtherTelephoneNumber")
                       : home  ? QStringLiteral("HomeTelephoneNumber")
                               : QStringLiteral("BusinessTelephoneNumber"),
                       value);
                continue;
            case FieldKind::Mobile:
                number(QStringLiteral("MobileTelephoneNumber"), value);
                continue;
            case FieldKind::Fax:
                // The book keeps no fax of no place: it stays here.
                if (placed)
                    number(home ? QStringLiteral("HomeFaxNumber") : QStringLiteral("BusinessFaxNumber"), value);
                else if (!value.isEmpty())
                    unplaced << value;
                continue;
            case FieldKind::Pager:
                number(QStringLiteral("PagerTelephoneNumber"), value);
                continue;
            case FieldKind::FirstName:
                set(QStringLiteral("GivenName"), TrimControls(value));
                continue;
            case FieldKind::LastName:
                set(QStringLiteral("Surname"), TrimControls(value));
                continue;
            case FieldKind::Company:
                set(QStringLiteral("CompanyName"), TrimControls(value));
                continue;
            case FieldKind::JobTitle:
                set(QStringLiteral("Title"), value);
                continue;
            case FieldKind::MiddleName:
                if (invisible)
                    set(QStringLiteral("MiddleName"), TrimControls(value));
                continue;
            case FieldKind::NamePrefix:
                if (invisible)
                    set(QStringLiteral("NamePrefix"), TrimControls(value));
                continue;
            default:
                break;
            }
            if (numbersOnly)
                continue;
            switch (kind) {
            case FieldKind::Email:
                // Addresses do not differ by case.
                merge.AddLine(kEmailAddresses, value);
                break;
            case FieldKind::Note:
                merge.PutLines(kComment, value, TDesktopContactMerge::Note);
                break;
            // An address part left blank fills nothing: the record's stays,
            // the user's own or one the contact dropped here (that one goes
            // by ClearDropped while the record holds it as it was).
            case FieldKind::Street:
                if (placed && !value.isEmpty())
                    merge.PutLines(AddressPrefix(location) + QStringLiteral("Street"), value);
                break;
            case FieldKind::PostalCode:
            case FieldKind::City:
            case FieldKind::Region:
            case FieldKind::Country:
                if (placed && !value.isEmpty()) {
                    for (const TRecordRow &row : kAddressRows) {
                        if (row.Kind == kind)
                            set(AddressPrefix(location) + QLatin1String(row.Property), value);
                    }
                }
                break;
            case FieldKind::Birthday:
                merge.PutBirthday(field->ValueDateTime());
                break;
            default:
                break;
            }
        }

        QStringList numberProperties;
        for (const TRecordRow &row : kNumberRows) {
            if (!IsNumberRow(row))
                continue;
            const QString property = QLatin1String(row.Property);
            numberProperties << property;
            unplaced += merge.PutOverflow(property, overflow.value(property), numbers, TDesktopContactMerge::Raw, true);
        }
        merge.DisownUnlessHolding(numberProperties, numbers, TDesktopContactMerge::Raw, true);
        if (problems && !unplaced.isEmpty())
            *problems << UnplacedValuesLine(entry, unplaced, AddressBookSide());

        // The names the contact no longer has go before the display name
        // is made of those left; that name goes once none is left.
        const QString kDisplayName = QStringLiteral("DisplayName");
        // What the options keep this export from writing is not cleared
        // either: the invisible names, and all but names and numbers.
        const auto leftAlone = [numbersOnly, invisible](const QString &property) {
            if (property == QLatin1String("MiddleName") || property == QLatin1String("NamePrefix"))
                return !invisible;
            return numbersOnly && !property.endsWith(QLatin1String("Number"))
                   && !kRecordNameProperties.contains(property);
        };
        if (owned) {
            owned->remove(kDesktopContactValues);
            QMap<QString, QByteArray> names = *owned;
            names.remove(kDisplayName);
            merge.ClearDropped(names, leftAlone);
        }
        const QString given = record.Text(QStringLiteral("GivenName"));
        const QString surname = record.Text(QStringLiteral("Surname"));
        const QString company = record.Text(QStringLiteral("CompanyName"));
        if (!given.isEmpty() || !surname.isEmpty())
            set(kDisplayName, (given + QLatin1Char(' ') + surname).trimmed());
        else if (!company.isEmpty())
            set(kDisplayName, company);
        if (owned) {
            merge.ClearDropped(*owned, leftAlone);
            *owned = merge.Owned();
            // The record as the import reads it now is what the two agree on.
            TSymbianPhonebookEntry read;
            TakeRecord(phonebook, record, read);
            owned->insert(kDesktopContactValues, DesktopContactValues(read));
        }
        if (changed)
            *changed = merge.Changed();
        return true;
    } catch (...) {
        return false;
    }
}

qint32 ExportToWAB(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, const QString &fileName,
                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating, QString *reason,
                   QStringList *problems)
{
    const std::unique_ptr<IDesktopAddressBook> book = OpenDesktopAddressBookForWriting(fileName);
    if (!book)
        return exNoStore;
    const qint32 result = ExportToWAB(phonebook, entries, *book, matching, creating, problems);
    if (result == exNoStore && reason)
        *reason = book->ErrorString();
    return result;
}

qint32 ExportToWAB(T7650Phonebook &phonebook, QList<TSymbianPhonebookEntry *> &entries, IDesktopAddressBook &book,
                   const TPBExchangeProgress &matching, const TPBExchangeProgress &creating, QStringList *problems)
{
    if (!book.Active())
        return exNoStore;
    try {
        const qint32 total = book.Count();
        qint32 written = 0;
        QList<bool> removed(entries.size(), false);
        // The records each contact went to, bound once the book is written,
        // with what the record reads as after the write (empty: the record
        // was left as it was, and so is what the two last agreed on).
        struct TBound
        {
            TSymbianPhonebookEntry *Entry;
            IDesktopAddressRecord *Record;
            QByteArray Digest;
            QMap<QString, QByteArray> Owned;
        };
        QList<TBound> bound;

        const QString store = book.Identity();
        QList<TDesktopContactKeys> keys;
        QSet<QString> uidsHere;
        keys.reserve(total);
        for (qint32 position = 0; position < total; ++position) {
            const IDesktopAddressRecord *record = book.Record(position);
            TDesktopContactKeys card;
            card.Contact = record != nullptr;
            if (record) {
                card.Uid = record->Uid();
                uidsHere.insert(card.Uid);
                card.First = record->Text(QStringLiteral("GivenName"));
                card.Last = record->Text(QStringLiteral("Surname"));
                card.Company = record->Text(QStringLiteral("CompanyName"));
            }
            keys.append(card);
        }
        QStringList told;
        const QList<int> owners = MatchDesktopContacts(keys, entries, phonebook, true, &told);

        for (qint32 position = 0; position < total; ++position) {
            bool cancel = false;
            CallExchangeProgress(matching, total, position + 1, written, cancel);
            if (cancel)
                return exNoStore;
            IDesktopAddressRecord *record = book.Record(position);
            if (!record)
                return exNoStore;
            const int owner = owners.at(position);
            bool changed = false;
            const TDesktopContactWrite decision =
                owner >= 0 ? DecideDesktopContactWrite(*entries.at(owner), record->Uid(),
                                                       RecordDigest(phonebook, *record))
                           : TDesktopContactWrite::Write;
            if (owner >= 0 && decision != TDesktopContactWrite::Write) {
                if (decision == TDesktopContactWrite::ChangedOnBoth)
                    told << ChangedOnBothLine(*entries.at(owner), AddressBookSide());
                removed[owner] = true;
                bound.append({entries.at(owner), record, QByteArray(), {}});
            } else if (owner >= 0) {
                // What the contact held in this record before: one found by
                // name holds nothing of the contact's yet.
                TSymbianPhonebookEntry *entry = entries.at(owner);
                QMap<QString, QByteArray> owned;
                if (entry->Desktop.Uid == record->Uid())
                    owned = entry->Desktop.Owned;
                // A contact that could not be copied gets a record of its own.
                if (CopyEntryToWAB(phonebook, *record, *entry, &changed, &owned, &told)) {
                    if (changed)
                        ++written;
                    removed[owner] = true;
                    bound.append({entry, record, RecordDigest(phonebook, *record), owned});
                }
            }
            LetInterfaceBreathe();
        }

        for (int owner = 0; owner < entries.size(); ++owner) {
            if (!removed.at(owner) && DeletedInDesktop(*entries.at(owner), store, uidsHere)) {
                told << DeletedInDesktopLine(*entries.at(owner), AddressBookSide());
                removed[owner] = true;
            }
        }
        const QList<TSymbianPhonebookEntry *> left = WithoutRemoved(entries, removed);
        const qint32 count = qint32(left.size());
        for (qint32 k = 1; k <= count; ++k) {
            bool cancel = false;
            CallExchangeProgress(creating, count, k, written, cancel);
            if (cancel)
                return exNoStore;
            IDesktopAddressRecord *record = book.AddRecord();
            if (!record)
                return exNoStore;
            QMap<QString, QByteArray> owned;
            if (CopyEntryToWAB(phonebook, *record, *left.at(k - 1), nullptr, &owned, &told)) {
                ++written;
                bound.append({left.at(k - 1), record, RecordDigest(phonebook, *record), owned});
            }
            LetInterfaceBreathe();
        }

        // Nothing reached the book before this; a failed write leaves it
        // as it was, and the list as it was given.
        if (!book.Close())
            return exNoStore;
        for (const TBound &each : bound) {
            BindToDesktopContact(phonebook, *each.Entry, each.Record->Uid(), store);
            if (!each.Digest.isEmpty())
                RecordDesktopExchange(phonebook, *each.Entry, each.Digest, &each.Owned);
        }
        for (const QString &line : told)
            CallLogger.Log(QStringLiteral("Contacts export: %1").arg(line));
        if (problems)
            *problems += told;
        entries = left;
        return written;
    } catch (...) {
        return exNoStore;
    }
}
