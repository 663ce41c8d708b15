// Writing a contact into an item of the mail program's folders: each
// field kind and place to its property, the values of a kind beyond its
// properties to the item's overflow of that kind (or, where it has none,
// kept here and told), the e-mail slots, web pages and picture, all
// through TDesktopContactMerge, so that only what differs is written and what
// the phone cannot hold stays as the user left it.
//
// Failures: a save that fails raises EDesktopContactsError with the
// store's error; a move of a new item into the picked folder that fails
// leaves it in the default one.

#include "contacts/exchange/DesktopContactFields.h"

#include "contacts/exchange/ImportOptions.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/media/Bitmap.h"
#include "platform/DesktopContacts.h"

namespace {

// The item's properties that are no text: its web pages (a list of
// lines), its categories and its picture, as the merge reaches them.
const QString kWebPages = QStringLiteral("WebPages");
const QString kCategories = QStringLiteral("Categories");
const QString kPicture = QStringLiteral("Picture");

// The name properties written beside the numbers, whatever the options.
const QStringList kItemNameProperties{"FirstName", "LastName", "MiddleName",  "Suffix",
                                      "Title",     "NickName", "CompanyName", "JobTitle"};

// The numbers of each kind that went out already, by the kind's first
// property: the next takes the kind's next property, and those after its
// last go to the item's overflow of the kind.
struct TNumberCounts
{
    QHash<QString, int> Placed;
    QMap<QString, QStringList> Overflow;
};

// The item's properties for a number of `kind` at `location` with `label`,
// in order; a number labelled as the import labels one goes back where the
// import took it from.
QStringList NumberProperties(TFieldKind kind, int location, const QString &label)
{
    switch (kind) {
    case FieldKind::Telephone:
        if (location == FieldLocation::Home)
            return {QStringLiteral("HomeTelephoneNumber"), QStringLiteral("Home2TelephoneNumber")};
        if (location == FieldLocation::Business)
            return label == kCompanyPhone ? QStringList{QStringLiteral("CompanyMainTelephoneNumber")}
                                          : QStringList{QStringLiteral("BusinessTelephoneNumber"),
                                                        QStringLiteral("Business2TelephoneNumber")};
        return {label == kOtherPhone ? QStringLiteral("OtherTelephoneNumber")
                                     : QStringLiteral("PrimaryTelephoneNumber")};
    case FieldKind::Mobile:
        return {label == kCarPhone     ? QStringLiteral("CarTelephoneNumber")
                : label == kRadioPhone ? QStringLiteral("RadioTelephoneNumber")
                                       : QStringLiteral("MobileTelephoneNumber")};
    case FieldKind::Fax:
        return {location == FieldLocation::Home       ? QStringLiteral("HomeFaxNumber")
                : location == FieldLocation::Business ? QStringLiteral("BusinessFaxNumber")
                                                      : QStringLiteral("OtherFaxNumber")};
    case FieldKind::Pager:
        return {QStringLiteral("PagerNumber")};
    default:
        return {};
    }
}

bool IsNumberField(const TSymbianPhoneNumber &field)
{
    return !NumberProperties(field.GetKind(), field.GetLocation(), field.FieldLabel()).isEmpty();
}

// Every property of the item that holds a number.
const QStringList &AllNumberProperties()
{
    static const QStringList all = [] {
        QStringList properties;
        for (const TFieldKind kind : {FieldKind::Telephone, FieldKind::Mobile, FieldKind::Fax, FieldKind::Pager}) {
            for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
                for (const QString &label : {QString(), kCompanyPhone, kOtherPhone, kCarPhone, kRadioPhone})
                    properties += NumberProperties(kind, location, label);
            }
        }
        properties.removeDuplicates();
        return properties;
    }();
    return all;
}

// A name or number field into its property (a number after the last
// property of its kind is kept for the kind's overflow); false for a field
// of another kind. A name is written only where the contact has one; one it
// no longer has is emptied by TDesktopContactMerge::ClearDropped.
bool PutNameOrNumber(TDesktopContactMerge &merge, const TSymbianPhonebookEntry &entry, const TSymbianPhoneNumber &field,
                     TNumberCounts &counts)
{
    auto write = [&](const QString &property, const QString &value) {
        merge.Put(property, value, TDesktopContactMerge::Number);
    };
    auto writeName = [&](const char *property, const QString &value) {
        if (!value.isEmpty())
            merge.Put(QLatin1String(property), value);
    };
    const int location = field.GetLocation();
    const QString &value = field.ValueText();
    const QString &label = field.FieldLabel();
    switch (field.GetKind()) {
    case FieldKind::FirstName:
        writeName("FirstName", entry.GetFirstName());
        return true;
    case FieldKind::LastName:
        writeName("LastName", entry.GetLastName());
        return true;
    case FieldKind::MiddleName:
        writeName("MiddleName", entry.GetMiddleName());
        return true;
    case FieldKind::NameSuffix:
        writeName("Suffix", entry.GetSuffix());
        return true;
    case FieldKind::NamePrefix:
        writeName("Title", entry.GetPrefix());
        return true;
    case FieldKind::Nickname:
        // A card file shows the nickname like any other property: there
        // is nothing "invisible" in it to hold back.
        writeName("NickName", entry.GetNickname());
        return true;
    case FieldKind::Company:
        writeName("CompanyName", entry.GetCompany());
        return true;
    case FieldKind::JobTitle:
        writeName("JobTitle", entry.GetJobTitle());
        return true;
    case FieldKind::Telephone:
    case FieldKind::Mobile:
    case FieldKind::Fax:
    case FieldKind::Pager: {
        const QStringList properties = NumberProperties(field.GetKind(), location, label);
        int &placed = counts.Placed[properties.first()];
        if (placed < properties.size())
            write(properties.at(placed), value);
        else
            counts.Overflow[properties.first()] << value;
        ++placed;
        return true;
    }
    default:
        return false;
    }
}

// The parts of the contact's address at one location, each into its
// property; a part the item holds already, a street on several lines
// among them, stays as it is. A part the contact does not fill is not
// written: the user's own there stays, and one the contact dropped here
// goes by TDesktopContactMerge::ClearDropped while the item still holds it
// as it was.
void PutAddress(TDesktopContactMerge &merge, const TSymbianPhoneNumberList &fields, int location)
{
    for (const TAddressPart &part : kAddressParts) {
        // The last of the part's fields that holds a value.
        QString text;
        for (const TSymbianPhoneNumber *field : fields.ListKind(part.Kind, location)) {
            if (!field->ValueText().isEmpty())
                text = field->ValueText();
        }
        if (text.isEmpty())
            continue;
        if (part.Kind == FieldKind::Street) {
            const TSymbianPhoneNumber *extension = fields.FindKind(FieldKind::AddressExtension, location);
            const QString extra = extension ? extension->ValueText().trimmed() : QString();
            if (!extra.isEmpty())
                text = extra + QStringLiteral(", ") + text;
        }
        merge.Put(AddressProperty(location, part.Part), text);
    }
}

// An address part the phone keeps no field for: the contact cannot have
// dropped it, so the item's stays whatever the contact holds.
bool AddressPartUnheld(const QString &property, int model)
{
    for (const int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        for (const TAddressPart &part : kAddressParts) {
            if (property == AddressProperty(location, part.Part))
                return !TSymbianPhoneNumber::IsFieldSupported(part.Kind, location, model);
        }
    }
    return false;
}

// The first three addresses, each once: one the item holds already (in
// any of its slots) keeps its place, and one that is new takes an empty
// slot, or one holding an address the contact does not have. Where it is
// known what the item held of the contact's at the last export (`before`),
// only such an address gives its slot, never the user's own.
void PutEmails(TDesktopContactMerge &merge, const IDesktopContactItem &item, const QStringList &emails,
               const QMap<QString, QByteArray> *before)
{
    QStringList slots;
    QSet<QByteArray> ours;
    for (int n = 1; n <= 3; ++n) {
        slots << QStringLiteral("Email%1Address").arg(n);
        if (before && before->contains(slots.last()))
            ours.insert(before->value(slots.last()));
    }
    const bool known = before && !before->isEmpty();
    const auto held = [&](const QString &address) {
        return std::any_of(slots.cbegin(), slots.cend(), [&](const QString &slot) {
            return item.Text(slot).trimmed().compare(address.trimmed(), Qt::CaseInsensitive) == 0;
        });
    };
    const auto contacts = [&](const QString &address) { return emails.contains(address.trimmed(), Qt::CaseInsensitive); };
    for (const QString &address : emails.mid(0, 3)) {
        if (held(address)) {
            for (const QString &slot : std::as_const(slots)) {
                if (item.Text(slot).trimmed().compare(address.trimmed(), Qt::CaseInsensitive) == 0)
                    merge.Own(slot);
            }
            continue;
        }
        auto slot = std::find_if(slots.cbegin(), slots.cend(), [&](const QString &s) { return item.Text(s).isEmpty(); });
        if (slot == slots.cend()) {
            slot = std::find_if(slots.cbegin(), slots.cend(), [&](const QString &s) {
                const QString text = item.Text(s);
                return !contacts(text) && (!known || ours.contains(TDesktopContactMerge::Stamp(text)));
            });
        }
        if (slot != slots.cend())
            merge.Put(*slot, address);
    }
}

// Every web address the item does not hold yet joins its list; the
// item's others stay, the user's own among them (one the contact dropped
// goes by TDesktopContactMerge::ClearDropped).
void PutWebPages(TDesktopContactMerge &merge, const QStringList &webPages)
{
    for (const QString &page : webPages)
        merge.AddLine(kWebPages, page, TDesktopContactMerge::Text, Qt::CaseSensitive);
}

// The phone re-encodes a picture (and may scale it): the item's stays
// unless the contact's shows another. The item's picture, as its bytes,
// is then the contact's.
void PutPicture(TDesktopContactMerge &merge, IDesktopContactItem &item, const TSymbianPhonebookEntry &entry)
{
    const TBitmap *picture = entry.GetPicture();
    if (!picture || picture->isNull())
        return;
    TBitmap current;
    const QByteArray held = item.Picture();
    if (held.isEmpty() || !LoadBitmapFromData(held, &current) || !SamePicture(current, *picture)) {
        // A small picture of pure colours does not survive JPEG as itself,
        // so the item's may hold the very bytes this writes and still
        // compare as another: then nothing changes, and nothing is counted.
        const QByteArray bytes = SaveBitmapToData(picture, 100);
        if (!bytes.isEmpty() && bytes != held) {
            item.SetPicture(bytes);
            merge.SetChanged();
        }
    }
    merge.Own(kPicture);
}

// The categories of the contact's caller groups join the item's; those
// the item holds of them are the contact's. A category the item held for
// the contact that no active group of the mapping names any more is kept:
// the options, not the contact, left it out.
void PutCategories(TDesktopContactMerge &merge, IDesktopContactItem &item, const T7650Phonebook &phonebook,
                   const TGroupMapping &mapping, const TSymbianPhonebookEntry &entry,
                   const QMap<QString, QByteArray> *before)
{
    const TSymbianCallerGroupList &groups = phonebook.CallerGroupList();
    const QStringList current = item.Categories();
    const QStringList categories = GroupsToCategories(current, groups, mapping, entry.Groups);
    if (categories != current)
        item.SetCategories(categories);
    const auto same = [](const QString &held, const QString &category) {
        return held.trimmed().compare(category.trimmed(), Qt::CaseInsensitive) == 0;
    };
    for (const QString &category : GroupsToCategories(QStringList(), groups, mapping, entry.Groups))
        merge.OwnValue(kCategories, category, same);
    if (!before)
        return;
    QStringList mapped;
    for (int i = 0; i < mapping.Count(); ++i) {
        if (mapping.GetActive(i) && groups.IndexOfName(mapping.GetGroupName(i)) >= 0)
            mapped += mapping.Categories(i);
    }
    const QByteArrayList held = TDesktopContactMerge::Stamps(before->value(kCategories));
    for (const QString &category : categories) {
        const bool named = std::any_of(mapped.cbegin(), mapped.cend(),
                                       [&](const QString &each) { return same(category, each); });
        if (!named && held.contains(TDesktopContactMerge::Stamp(category)))
            merge.OwnValue(kCategories, category, same);
    }
}

} // namespace

bool CopyEntryToOutlook(T7650Phonebook &phonebook, IDesktopContactItem &item, IDesktopContactFolder *folder,
                        const TSymbianPhonebookEntry &entry, bool defaultFolder, bool newItem, int version,
                        QMap<QString, QByteArray> *owned, QStringList *problems)
{
    const TImportOptions *options = phonebook.ImportOptions;
    TDesktopContactMerge merge(options, item);
    if (newItem)
        merge.SetChanged();
    merge.ReachLines(kWebPages, true);
    merge.Reach(kCategories, {[&item] { return item.Categories(); },
                              [&item](const QStringList &categories) { item.SetCategories(categories); }, true});
    // One value: the picture's bytes, as text.
    const auto pictureText = [&item] {
        const QByteArray bytes = item.Picture();
        return bytes.isEmpty() ? QStringList() : QStringList{QString::fromLatin1(bytes.toBase64())};
    };
    merge.Reach(kPicture, {pictureText, [&item](const QStringList &) { item.SetPicture(QByteArray()); }, false});

    if (options)
        PutCategories(merge, item, phonebook, options->OutlookMapping, entry, owned);

    const bool numbersOnly = options && options->TransferNumbersOnly;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    TNumberCounts counts;
    bool addressWritten[3] = {false, false, false};
    QStringList emails;
    QStringList webPages;
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (PutNameOrNumber(merge, entry, *field, counts) || numbersOnly)
            continue;
        const TFieldKind kind = field->GetKind();
        const int location = field->GetLocation();
        const QString &value = field->ValueText();
        if (kind == FieldKind::Email) {
            emails.append(value);
        } else if (kind == FieldKind::WebAddress) {
            webPages.append(value);
        } else if (kind == FieldKind::Note) {
            // Compared as the import reads a body, its line breaks whatever
            // they are; written with CR LF.
            merge.Put(QStringLiteral("Body"), value, TDesktopContactMerge::Note, NormalizeLineBreaks(value));
        } else if (kind == FieldKind::Birthday) {
            merge.PutBirthday(field->ValueDateTime());
        } else if (IsExportedAddressPart(kind) && location >= 0 && location <= 2 && !addressWritten[location]) {
            addressWritten[location] = true;
            PutAddress(merge, fields, location);
        }
    }
    PutEmails(merge, item, emails, owned);
    // What the item's properties have no room for goes to its overflow of
    // the kind, where it has one; a value held there is the contact's
    // whichever property it took here.
    QStringList unplaced;
    QStringList numbers;
    for (int i = 0; i < fields.Count(); ++i) {
        if (IsNumberField(*fields.GetField(i)))
            numbers << fields.GetField(i)->ValueText();
    }
    for (const QString &first : ItemOverflowKinds()) {
        const bool isEmail = first == QLatin1String("Email1Address");
        if (isEmail && numbersOnly)
            continue;
        const QStringList more = isEmail ? emails.mid(3) : counts.Overflow.value(first);
        unplaced += merge.PutOverflow(first, more, isEmail ? emails : numbers,
                                      isEmail ? TDesktopContactMerge::Text : TDesktopContactMerge::Number, !isEmail);
    }
    merge.DisownUnlessHolding(AllNumberProperties(), numbers, TDesktopContactMerge::Number, true);
    if (!numbersOnly) {
        merge.DisownUnlessHolding({QStringLiteral("Email1Address"), QStringLiteral("Email2Address"),
                                   QStringLiteral("Email3Address")},
                                  emails, TDesktopContactMerge::Text, false);
    }
    PutWebPages(merge, webPages);
    if (version >= kFirstPictureVersion)
        PutPicture(merge, item, entry);
    if (problems && !unplaced.isEmpty())
        *problems << UnplacedValuesLine(entry, unplaced, DesktopContactsSide());
    if (owned) {
        owned->remove(kDesktopContactValues);
        // What this export does not write is not cleared: with numbers only
        // all but names, numbers, categories and the picture; the picture
        // where the store takes none; the categories without the options;
        // an address part the phone has no field for.
        const int model = phonebook.ModelNumber();
        merge.ClearDropped(*owned, [numbersOnly, options, version, model](const QString &property) {
            if (property == kPicture)
                return version < kFirstPictureVersion;
            if (property == kCategories)
                return !options;
            if (AddressPartUnheld(property, model))
                return true;
            return numbersOnly && !kItemNameProperties.contains(property)
                   && !property.endsWith(QLatin1String("Number"));
        });
        *owned = merge.Owned();
        // The item as the import reads it now is what the two agree on.
        TSymbianPhonebookEntry read;
        TakeItemProperties(phonebook, item, read);
        owned->insert(kDesktopContactValues, DesktopContactValues(read));
    }

    if (!merge.Changed())
        return false;
    if (!item.Save())
        throw EDesktopContactsError(item.ErrorString());
    // New items are born in the default folder; the move is best effort, the
    // item being saved either way.
    if (newItem && !defaultFolder && folder)
        item.Move(*folder);
    return true;
}

namespace {

// An item as it is, to see what an export would do with it: it reads as
// the item and takes no write.
class TItemLeftAlone : public IDesktopContactItem
{
public:
    explicit TItemLeftAlone(const IDesktopContactItem &item) : Item(item) {}
    QString Text(const QString &property) const override { return Item.Text(property); }
    void SetText(const QString &, const QString &) override {}
    QStringList Lines(const QString &property) const override { return Item.Lines(property); }
    void SetLines(const QString &, const QStringList &) override {}
    QDateTime Birthday() const override { return Item.Birthday(); }
    void SetBirthday(const QDateTime &) override {}
    QString Uid() const override { return Item.Uid(); }
    bool IsContact() const override { return Item.IsContact(); }
    QStringList Categories() const override { return Item.Categories(); }
    void SetCategories(const QStringList &) override {}
    QByteArray Picture() const override { return Item.Picture(); }
    void SetPicture(const QByteArray &) override {}
    QStringList Overflow(const QString &property) const override { return Item.Overflow(property); }
    bool SetOverflow(const QString &, const QStringList &) override { return true; }
    bool Save() override { return true; }
    bool Move(IDesktopContactFolder &) override { return false; }
    QString ErrorString() const override { return {}; }

private:
    const IDesktopContactItem &Item;
};

} // namespace

QMap<QString, QByteArray> DesktopContactItemOwned(T7650Phonebook &phonebook, const IDesktopContactItem &item,
                                                  const TSymbianPhonebookEntry &entry, int version)
{
    TItemLeftAlone alone(item);
    QMap<QString, QByteArray> owned;
    CopyEntryToOutlook(phonebook, alone, nullptr, entry, true, false, version, &owned);
    return owned;
}
