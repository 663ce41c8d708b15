// Contacts to vCards and back: the mapping between a contact's fields and
// the slots of the vCard model, the card file of one contact and the import
// of a file of cards.

#include "contacts/ContactVCards.h"

#include "contacts/CallerGroups.h"
#include "contacts/ContactCard.h"
#include "contacts/ContactFiles.h"
#include "contacts/FieldLabels.h"
#include "contacts/Msvcard.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/core/StrmPrcs.h"
#include "link/media/Bitmap.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopContactMapping.h"
#include "platform/DesktopFileReads.h"
#include "platform/DesktopVCard.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

namespace {

// The address slots in the order of the card's properties, with the kind
// each one fills.
struct AddressPart
{
    // A pointer to member names the slot without naming a record, so one table serves whichever
    // address of the card is being filled or read.
    QString TmsAddressRec::*Slot;
    TFieldKind Kind;
};

// FillAddress and AddVCardAddress both walk this table, so a row added here is written and read
// back alike. On reading, the row order is also the order in which the fields are appended to the
// contact.
const AddressPart AddressParts[] = {
    {&TmsAddressRec::POAddress, FieldKind::PostOfficeBox},
    {&TmsAddressRec::ExtendedAddress, FieldKind::AddressExtension},
    {&TmsAddressRec::Street, FieldKind::Street},
    {&TmsAddressRec::PostalCode, FieldKind::PostalCode},
    {&TmsAddressRec::Locality, FieldKind::City},
    {&TmsAddressRec::Region, FieldKind::Region},
    {&TmsAddressRec::Country, FieldKind::Country},
};

// Fills one address record from the contact's fields of a single location. The record is cleared
// before its attributes are set, so nothing from an earlier use can mix with the new address.
void FillAddress(const TSymbianPhoneNumberList &fields, int location, TmsAddressAttributes attributes,
                 TmsAddressRec &address)
{
    address.Clear();
    address.Attributes = attributes;
    for (const AddressPart &part : AddressParts) {
        // A kind the contact lacks at this location leaves its slot as Clear left it.
        if (const TSymbianPhoneNumber *field = fields.FindKind(part.Kind, location))
            address.*(part.Slot) = field->ValueText();
    }
}

} // namespace

// Builds the bits in three steps: the kind, then the default marks, then the location. A home
// mobile that is the default for SMS gets voice, cellular, messaging, preferred and home.
// AddVCardPhone reads the same bits in the other direction, so a change to either mapping has to
// be matched in the other. Kinds that are no telephone start from 0.
TmsPhoneAttributes VCardPhoneAttributes(const TSymbianPhoneNumber &field)
{
    const TFieldKind kind = field.GetKind();
    TmsPhoneAttributes attributes = 0;
    switch (kind) {
    case FieldKind::Telephone:
        attributes = msBit(mstVoice);
        break;
    case FieldKind::Mobile:
        attributes = msBit(mstVoice) | msBit(mstCellular);
        break;
    case FieldKind::Fax:
        attributes = msBit(mstFax);
        break;
    case FieldKind::Pager:
        attributes = msBit(mstPager);
        break;
    default:
        break;
    }
    if (field.GetDefaultCall())
        attributes |= msBit(mstPreferred);
    if (field.GetDefaultSMS() || field.GetDefaultMMS()) {
        // The card has no mark of its own for messages: a mobile number that
        // takes them is the preferred one as well.
        if (kind == FieldKind::Telephone)
            attributes |= msBit(mstMessaging);
        else if (kind == FieldKind::Mobile)
            attributes |= msBit(mstMessaging) | msBit(mstPreferred);
    }
    // The general location has no bit of its own; AddVCardPhone takes a number with neither home
    // nor work as general.
    switch (field.GetLocation()) {
    case FieldLocation::Home:
        attributes |= msBit(mstHome);
        break;
    case FieldLocation::Business:
        attributes |= msBit(mstWork);
        break;
    default:
        break;
    }
    return attributes;
}

namespace {

// The label comes from the container the contact belongs to. A contact without a container, or a
// container without a label list, gives an empty label, and the field is still added.
QString LabelFor(const TSymbianPhonebookEntry &entry, TFieldKind kind, int location)
{
    const TSymbianPhonebook *book = entry.Phonebook();
    const TFieldLabelList *labels = book ? book->FieldLabels() : nullptr;
    return labels ? labels->GetFieldLabel(kind, location) : QString();
}

// Appends at the end, so fields keep the order in which the card's slots are read. The new field
// is returned for the caller to put default marks on; callers check it for null first.
TSymbianPhoneNumber *AddCardField(TSymbianPhonebookEntry &entry, const QString &text, TFieldKind kind, int location)
{
    return entry.Fields().AddNewField(0, LabelFor(entry, kind, location), text, TSymbianPhoneNumber::TextValue, kind,
                                      location, false, TSymbianPhoneNumberList::Append);
}

// The kind is a bit number and not a mask: msBit turns it into the mask, as it does where the
// attributes are built.
bool Has(unsigned attributes, int kind)
{
    return (attributes & msBit(kind)) != 0;
}

} // namespace

// ---- writing ---------------------------------------------------------------

void FillVCard(const TSymbianPhonebookEntry &entry, TmsVCard &card)
{
    card.Clear();
    TmsNameRec &name = card.Identification.Name;
    name.GivenName = entry.GetFirstName();
    name.FamilyName = entry.GetLastName();
    name.AdditionalNames = entry.GetMiddleName();
    name.Prefix = entry.GetPrefix();
    name.Suffix = entry.GetSuffix();
    card.BusinessInfo.Company.Name = entry.GetCompany();
    card.BusinessInfo.Title = entry.GetJobTitle();

    const TSymbianPhoneNumberList &fields = entry.Fields();
    TmsAddressRec *addresses[] = {&card.DeliveryInfo.Address1, &card.DeliveryInfo.Address2};
    // Counts the address slots used so far and is the index of the next free one.
    int written = 0;
    const struct
    {
        int Location;
        TmsAddressAttributes Attributes;
    } locations[] = {
        {FieldLocation::General, 0},
        {FieldLocation::Home, msBit(msaHome)},
        {FieldLocation::Business, msBit(msaWork)},
    };
    for (const auto &at : locations) {
        // With all three locations filled, general and home take the two slots and business is
        // left out, so the order of the table above decides which address is dropped.
        if (written == 2)
            break;
        // An empty location uses up no slot: when there is no general address, the home address
        // becomes Address1.
        if (fields.IsAddressEmpty(at.Location))
            continue;
        FillAddress(fields, at.Location, at.Attributes, *addresses[written++]);
    }

    TmsTelecomInfo &telecom = card.TelecomInfo;
    TmsPhoneRec *phones[] = {&telecom.Phone1, &telecom.Phone2, &telecom.Phone3};
    TmsEmailRec *emails[] = {&telecom.Email1, &telecom.Email2};
    QString *urls[] = {&card.ExplanatoryInfo.URL1, &card.ExplanatoryInfo.URL2};
    int phoneCount = 0;
    int emailCount = 0;
    int urlCount = 0;
    // One pass in field order, with a counter for each sort of slot. Telephones, mobiles, faxes
    // and pagers share the three phone slots, so a fax that comes fourth among them is skipped
    // even if it is the only fax.
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber &field = *fields.GetField(i);
        switch (field.GetKind()) {
        case FieldKind::Telephone:
        case FieldKind::Mobile:
        case FieldKind::Fax:
        case FieldKind::Pager:
            if (phoneCount < 3) {
                TmsPhoneRec &phone = *phones[phoneCount++];
                phone.Number = field.ValueText();
                phone.Attributes = VCardPhoneAttributes(field);
            }
            break;
        case FieldKind::Email:
            if (emailCount < 2) {
                TmsEmailRec &email = *emails[emailCount++];
                email.Address = field.ValueText();
                email.EmailType = mseDefault;
            }
            break;
        case FieldKind::WebAddress:
            if (urlCount < 2)
                *urls[urlCount++] = field.ValueText();
            break;
        case FieldKind::Note:
            // The card breaks the note's lines itself.
            card.ExplanatoryInfo.Comment = QStringList{field.ValueText()};
            break;
        default:
            break;
        }
    }
}

QString GetVCardText(const TSymbianPhonebookEntry &entry)
{
    // The text comes from CardOfEntry, not from the slots that FillVCard fills, so the limits of
    // three phones and two addresses do not apply here. The writer's bytes are decoded as UTF-8.
    return QString::fromUtf8(Zandrel::WriteVCard(CardOfEntry(entry)));
}

bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, QIODevice &device, QString *error)
{
    return Zandrel::WriteAllTo(device, Zandrel::WriteVCard(CardOfEntry(entry)), error);
}

bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, const QString &path, QString *error)
{
    // The absolute path gives a folder even for a bare file name, which is then resolved against
    // the current directory.
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder is already there, so only a real failure ends the save
    // here, before any file is touched.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder \"%1\"").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QString reason;
    // The card is produced inside the callback, on the device that the atomic save hands in; the
    // call there picks the device overload above. A failed write is passed on through `why`.
    const Zandrel::SaveResult result = Zandrel::SaveFileAtomically(
        path, [&entry](QIODevice &device, QString *why) { return SaveEntryToVCardFile(entry, device, why); },
        &reason);
    if (result == Zandrel::SaveResult::Saved)
        return true;
    // The reason is gathered in a local string first, so the caller may pass null, and its string
    // is left alone after a successful save.
    if (error)
        *error = reason;
    return false;
}

// ---- reading ---------------------------------------------------------------

void AddVCardAddress(TSymbianPhonebookEntry &entry, const TmsAddressRec &address)
{
    // A domestic address is where the person lives.
    int location = FieldLocation::General;
    // Home is tested before work, so an address marked with both is kept as a home address.
    // AddVCardPhone tests them the other way round.
    if (Has(address.Attributes, msaHome) || Has(address.Attributes, msaDomestic))
        location = FieldLocation::Home;
    else if (Has(address.Attributes, msaWork))
        location = FieldLocation::Business;
    for (const AddressPart &part : AddressParts) {
        const QString &text = address.*(part.Slot);
        if (!text.isEmpty())
            AddCardField(entry, text, part.Kind, location);
    }
}

void AddVCardPhone(TSymbianPhonebookEntry &entry, const TmsPhoneRec &phone)
{
    if (phone.Number.isEmpty())
        return;
    const unsigned attributes = phone.Attributes;
    int location = FieldLocation::General;
    // Work wins when a number carries both places.
    if (Has(attributes, mstWork))
        location = FieldLocation::Business;
    else if (Has(attributes, mstHome))
        location = FieldLocation::Home;
    TFieldKind kind = FieldKind::Telephone;
    // The order settles numbers that carry several kinds: fax comes before mobile, and mobile
    // before pager. A number marked fax and cellular becomes a fax; one marked messaging and pager
    // becomes a mobile. With none of these bits, as with voice alone, it stays a telephone.
    if (Has(attributes, mstFax))
        kind = FieldKind::Fax;
    else if (Has(attributes, mstMessaging) || Has(attributes, mstCellular))
        kind = FieldKind::Mobile;
    else if (Has(attributes, mstPager))
        kind = FieldKind::Pager;
    TSymbianPhoneNumber *field = AddCardField(entry, phone.Number, kind, location);
    // From here on only the preferred mark is handled. A fax or a pager that carries it is added
    // without any default mark, because neither branch below matches.
    if (!field || !Has(attributes, mstPreferred))
        return;
    if (kind == FieldKind::Telephone) {
        field->SetDefaultCall(true);
    } else if (kind == FieldKind::Mobile) {
        // The one preferred bit covers calls and messages on a mobile, since VCardPhoneAttributes
        // sets it for either.
        field->SetDefaultCall(true);
        field->SetDefaultSMS(true);
        field->SetDefaultMMS(true);
    }
}

void AddVCardEmail(TSymbianPhonebookEntry &entry, const TmsEmailRec &email)
{
    if (email.Address.isEmpty())
        return;
    TSymbianPhoneNumber *field = AddCardField(entry, email.Address, FieldKind::Email, FieldLocation::General);
    if (field && email.EmailType == mseDefault)
        field->SetDefaultEmail(true);
}

// Only the fields are replaced; the contact's groups are not touched. The text is parsed into a
// card of its own before the old fields are cleared.
void LoadFromVCard(TSymbianPhonebookEntry &entry, const QString &cardText)
{
    TmsVCard card;
    card.SetText(cardText);
    entry.Fields().Clear();

    // The fields are gone, so an empty slot has nothing to clear; given to
    // a setter it would only leave an empty field behind.
    const auto set = [&entry](void (TSymbianPhonebookEntry::*setter)(const QString &), const QString &text) {
        if (!text.isEmpty())
            (entry.*setter)(text);
    };
    const TmsNameRec &name = card.Identification.Name;
    set(&TSymbianPhonebookEntry::SetFirstName, name.GivenName);
    set(&TSymbianPhonebookEntry::SetLastName, name.FamilyName);
    set(&TSymbianPhonebookEntry::SetMiddleName, name.AdditionalNames);
    set(&TSymbianPhonebookEntry::SetPrefix, name.Prefix);
    set(&TSymbianPhonebookEntry::SetSuffix, name.Suffix);
    set(&TSymbianPhonebookEntry::SetCompany, card.BusinessInfo.Company.Name);
    set(&TSymbianPhonebookEntry::SetJobTitle, card.BusinessInfo.Title);
    // A card without a name part is named by its formatted name, unless
    // that only repeats the company (a company's card).
    const QString formatted = card.Identification.FormattedName.trimmed();
    // Every name part must be empty before the formatted name is used. "Doe, Jane" is then split
    // as last name first because of its comma, "Jane Doe" as first name first. The company is
    // compared trimmed on both sides, so stray blanks do not turn a company into a person.
    if (name.FamilyName.isEmpty() && name.GivenName.isEmpty() && name.AdditionalNames.isEmpty()
        && name.Prefix.isEmpty() && name.Suffix.isEmpty() && !formatted.isEmpty()
        && formatted != card.BusinessInfo.Company.Name.trimmed()) {
        QString first;
        QString last;
        SplitFullName(formatted,
                      formatted.contains(QLatin1Char(',')) ? NameOrder::LastCommaFirst : NameOrder::FirstLast, &first,
                      &last);
        set(&TSymbianPhonebookEntry::SetFirstName, first);
        set(&TSymbianPhonebookEntry::SetLastName, last);
    }

    AddVCardAddress(entry, card.DeliveryInfo.Address1);
    AddVCardAddress(entry, card.DeliveryInfo.Address2);
    const TmsTelecomInfo &telecom = card.TelecomInfo;
    AddVCardPhone(entry, telecom.Phone1);
    AddVCardPhone(entry, telecom.Phone2);
    AddVCardPhone(entry, telecom.Phone3);
    AddVCardEmail(entry, telecom.Email1);
    AddVCardEmail(entry, telecom.Email2);
    const TmsExplanatoryInfo &explanatory = card.ExplanatoryInfo;
    for (const QString *url : {&explanatory.URL1, &explanatory.URL2}) {
        if (!url->isEmpty())
            AddCardField(entry, *url, FieldKind::WebAddress, FieldLocation::General);
    }
    // However many lines the card's comment has, they become a single note field, joined by line
    // breaks.
    const QString note = explanatory.Comment.join(QLatin1Char('\n'));
    if (!note.isEmpty())
        AddCardField(entry, note, FieldKind::Note, FieldLocation::General);
}

namespace {

// Adds to a contact the groups it is not in yet. Its change mark is set only when a group was
// really added, so a merge that brings no new group does not mark the contact here.
void JoinGroups(TSymbianPhonebookEntry &held, const QList<qint32> &groups, const TSymbianPhonebook &target)
{
    const TSymbianCallerGroupList *known = target.CallerGroups();
    for (const qint32 id : groups) {
        // Ids the target has no group for are dropped. If the target has no group list at all,
        // there is nothing to check against and the ids are taken as they are.
        if (held.Groups.IndexOf(id) >= 0 || (known && known->IndexOfID(id) < 0))
            continue;
        held.Groups.Add(id);
        held.Changed = true;
    }
}

QStringList LeftOutLines(const TCardLeftOut &missing)
{
    QStringList lines;
    if (!missing.Categories.isEmpty()) {
        // Sorted as a copy, because the collected list is only lent to this function.
        QStringList names = missing.Categories;
        names.sort(Qt::CaseInsensitive);
        lines.append(QStringLiteral("Categories that no caller group is named after: %1")
                         .arg(names.join(QStringLiteral(", "))));
    }
    if (missing.PictureLinks > 0)
        lines.append(
            QStringLiteral("Pictures given as links, which are not fetched: %1 cards").arg(missing.PictureLinks));
    return lines;
}

// Every card of one BEGIN to END slice of a file added to the target.
int ImportCards(const QByteArray &slice, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    int added = 0;
    for (const Zandrel::TVCard &card : Zandrel::ReadVCards(slice)) {
        // Counted before the card is read, so cards that fail, give no field or merge are
        // included. The total can therefore exceed the number of contacts added.
        if (result)
            ++result->Cards;
        try {
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            // The contact is tied to the target before its fields are loaded, so that the load
            // already knows which container they are for.
            entry->SetPhonebook(&target);
            if (groupId != 0)
                entry->Groups.Add(groupId);
            QStringList notKept;
            LoadFromCard(*entry, card, &notKept, result ? &result->Missing : nullptr);
            // Each line is prefixed with the contact's name, or with the card's FN when the
            // contact has none, as in "Jane Doe - <what>: <value>". With neither, the line stands
            // alone.
            if (result && !notKept.isEmpty()) {
                QString who = entry->GetDisplayName();
                if (who.isEmpty())
                    who = Zandrel::UnescapeVCardText(
                        card.Find(QStringLiteral("FN")) ? card.Find(QStringLiteral("FN"))->value : QString());
                for (const QString &line : notKept)
                    result->NotKept.append(who.isEmpty() ? line : who + QStringLiteral(" - ") + line);
            }
            // Tested only after the refused values were reported, so a card whose values were all
            // refused still tells why it added nothing.
            if (entry->Fields().Count() == 0)
                continue;
            entry->Changed = true;
            // AddEntry takes ownership and may merge the new contact into another, so what is
            // needed afterwards is saved first: the groups as a copy, and the address only to be
            // compared, never followed.
            const TSymbianPhonebookEntry *made = entry.get();
            const QList<qint32> groups = entry->Groups.Values();
            TSymbianPhonebookEntry *held = target.AddEntry(std::move(entry), false);
            if (!held)
                continue;
            // The same address back means the target kept the new contact; a different one is the
            // held contact that the card was merged into.
            if (held == made) {
                ++added;
            } else {
                // The merge keeps the held contact's groups: the card's
                // join them, since the user asked for them.
                JoinGroups(*held, groups, target);
                if (result)
                    result->Merged.append(held->GetDisplayName());
            }
            // The names were read (and cached) only to find the contact to
            // merge into: a file of a million cards need not keep a million
            // caches that a view builds again for what it shows.
            held->ResetCache();
        } catch (const std::exception &) {
            // A card the model cannot read loses only itself.
        }
    }
    return added;
}

// Trimming drops the carriage return that a CRLF file leaves at the end of a line. Comparing the
// sizes first makes it a match of the whole line: "begin:vcard" followed by a carriage return
// matches, "BEGIN:VCARDS" does not.
bool IsLine(QByteArrayView line, const char *what)
{
    const qsizetype size = qsizetype(qstrlen(what));
    line = line.trimmed();
    return line.size() == size && qstrnicmp(line.data(), size, what, size) == 0;
}

} // namespace

namespace {

// Declared ahead because ImportVCardBytes comes before the definition.
int ImportLines(const QByteArray &bytes, TSymbianPhonebook &target, int groupId, TVCardImportResult *result);

} // namespace

int ImportVCardBytes(const QByteArray &bytes, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    const int added = ImportLines(bytes, target, groupId, result);
    // Assigned and not appended: Missing keeps adding up over imports into the same result, so the
    // lines are built afresh from the totals each time.
    if (result)
        result->LeftOut = LeftOutLines(result->Missing);
    return added;
}

namespace {

int ImportLines(const QByteArray &bytes, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    // Lines that end in a carriage return alone (old Macintosh files) are
    // the only copy made; anything else is read card by card in place, so a
    // large file costs little more than its own bytes.
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0; cr = bytes.indexOf('\r', cr + 1)) {
        // A carriage return before a line feed is an ordinary CRLF, which IsLine copes with; only
        // a lone one leads to the copy below.
        if (cr + 1 < bytes.size() && bytes.at(cr + 1) == '\n')
            continue;
        QByteArray lines = bytes;
        // The pairs must go first, or each CRLF would become two line feeds. "A\rB\r\nC" turns
        // into "A\nB\nC". No carriage return remains, so the call below cannot come back here. The
        // replacement detaches the copy, so a mapped file's bytes are not written to.
        lines.replace("\r\n", "\n");
        lines.replace('\r', '\n');
        return ImportLines(lines, target, groupId, result);
    }
    int added = 0;
    const qsizetype size = bytes.size();
    // Offset of the open card's BEGIN line, or -1 between cards, where all other lines are
    // skipped.
    qsizetype cardBegin = -1;
    int nested = 0;
    // The END line is left out of the card: written with blanks before it,
    // the card reader would take it for a folded part of the line above.
    const auto importCard = [&](qsizetype end) {
        // The slice borrows the file's bytes without copying them, so it is good only while
        // `bytes` lives.
        added += ImportCards(QByteArray::fromRawData(bytes.constData() + cardBegin, end - cardBegin), target, groupId,
                             result);
        cardBegin = -1;
    };
    // A byte-order mark (as editors on Windows save UTF-8) is no part of the
    // first line.
    for (qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0; pos < size;) {
        const qsizetype eol = bytes.indexOf('\n', pos);
        // A last line without a line feed runs to the end of the bytes, and `next` then ends the
        // loop.
        const qsizetype stop = eol < 0 ? size : eol;
        const qsizetype next = eol < 0 ? size : eol + 1;
        const QByteArrayView line(bytes.constData() + pos, stop - pos);
        if (IsLine(line, "BEGIN:VCARD")) {
            // A card inside a card (2.1's AGENT) belongs to the outer one.
            if (cardBegin < 0) {
                cardBegin = pos;
                nested = 0;
            } else {
                ++nested;
            }
        } else if (cardBegin >= 0 && IsLine(line, "END:VCARD")) {
            // For BEGIN, BEGIN, END, END the counter goes from 0 to 1 and back to 0, so only the
            // second END closes the outer card and imports it.
            if (nested > 0)
                --nested;
            else
                importCard(pos);
        }
        pos = next;
    }
    // A card that never ends takes the rest of the file.
    if (cardBegin >= 0)
        importCard(size);
    return added;
}

} // namespace

int ImportVCardFile(const QString &path, TSymbianPhonebook &target, int groupId, TVCardImportResult *result)
{
    QFile file(path);
    // Tested before opening, so that a missing file gives 0 while one that cannot be opened
    // throws.
    if (!file.exists())
        return 0;
    if (QString why; !Zandrel::OpenOutsideFileForReading(file, &why))
        throw EFOpenError(why);
    // Mapped, a large file is read from the page cache rather than copied
    // whole onto the heap first.
    if (file.size() > 0) {
        // A mapping that fails gives null, and an empty file is not mapped at all; both fall
        // through to reading the file whole.
        if (uchar *mapped = file.map(0, file.size())) {
            // The array only points into the mapping, so the import has to be finished before
            // unmap.
            const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size());
            const int added = ImportVCardBytes(bytes, target, groupId, result);
            file.unmap(mapped);
            return added;
        }
    }
    return ImportVCardBytes(file.readAll(), target, groupId, result);
}
