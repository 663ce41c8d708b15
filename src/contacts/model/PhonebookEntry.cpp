#include "contacts/model/PhonebookEntry.h"

#include "contacts/model/Phonebook.h"
#include "link/core/StrF.h"
#include "options/OptionsModel.h"

#include <optional>

namespace {

// The text caches, in the order the contact has always kept them.
enum TextSlot {
    FirstNameSlot,
    LastNameSlot,
    MiddleNameSlot,
    PrefixSlot,
    SuffixSlot,
    CompanySlot,
    JobTitleSlot,
    JobTitlesSlot,
    RingtoneSlot,
    NicknameSlot,
    UserIdSlot,
    DisplayNameSlot,
    FullNameSlot,
    Address0Slot,
    Address1Slot,
    Address2Slot,
    SpouseSlot,
    ChildrenSlot,
    AssistantSlot,
    DepartmentSlot,
    TextSlotCount
};

// Static data: filling and copying it allocates nothing.
QString StaleText()
{
    return QStringLiteral("\0");
}

bool IsStale(const QString &text)
{
    return text.size() == 1 && text.front().unicode() == 0;
}

// The format with its placeholders replaced in one pass, so a name that
// itself holds "%Last" is not replaced again.
QString FormatName(const QString &format, const QString &first, const QString &last, const QString &middle)
{
    static const QLatin1String placeholders[] = {QLatin1String("%First"), QLatin1String("%Last"),
                                                 QLatin1String("%Middle")};
    const QString *values[] = {&first, &last, &middle};
    QString name;
    name.reserve(format.size() + first.size() + last.size() + middle.size());
    qsizetype i = 0;
    while (i < format.size()) {
        bool replaced = false;
        if (format.at(i) == QLatin1Char('%')) {
            for (int p = 0; p < 3; ++p) {
                if (QStringView(format).sliced(i).startsWith(placeholders[p])) {
                    name += *values[p];
                    i += placeholders[p].size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            name += format.at(i++);
    }
    return name;
}

} // namespace

struct TSymbianPhonebookEntry::TCache
{
    TCache()
    {
        for (QString &text : Texts)
            text = StaleText();
    }

    QString Texts[TextSlotCount];
    TDateTime Birthday = NoDate;
    TDateTime Anniversary = NoDate;
    std::optional<TBitmap> Picture;
};

TSymbianPhonebookEntry::TSymbianPhonebookEntry()
    : NameFormat(::DefaultFullNameFormat)
{
}

TSymbianPhonebookEntry::~TSymbianPhonebookEntry()
{
    // The fields still report their removal while they are freed; nobody
    // outside may hear of a contact that is going away.
    OnChange = nullptr;
}

int TSymbianPhonebookEntry::ModelNumber() const
{
    return Container ? Container->ModelNumber() : 0;
}

TSymbianPhonebookEntry::TCache &TSymbianPhonebookEntry::Caches() const
{
    if (!Cache)
        Cache = std::make_unique<TCache>();
    return *Cache;
}

void TSymbianPhonebookEntry::ResetCache() const
{
    Cache.reset();
}

void TSymbianPhonebookEntry::NotifyChanged()
{
    NotifyChange(false);
}

void TSymbianPhonebookEntry::NotifyChange(bool idOnly)
{
    Changed = true;
    ResetCache();
    // The container files its contacts by name and id: it must hear of
    // every change, also while a record loads.
    if (Container) {
        if (idOnly)
            Container->EntryIDChanged(this);
        else
            Container->EntryChanged(this);
    }
    if (!Loading && OnChange)
        OnChange(this);
}

bool TSymbianPhonebookEntry::TakeStorage(quint8 storage)
{
    if (storage == Storage)
        return false;
    // Only the first move of a phone contact off the phone is remembered:
    // the write-back needs to know it still has a copy to delete.
    if (PreviousStorage == 3 && Id > 0 && Storage == 0)
        PreviousStorage = 0;
    Storage = storage;
    return true;
}

void TSymbianPhonebookEntry::SetStorage(quint8 storage)
{
    if (TakeStorage(storage))
        NotifyChange(true);
}

void TSymbianPhonebookEntry::MoveStorage(quint8 storage)
{
    if (!TakeStorage(storage))
        return;
    if (Container)
        Container->EntryIDChanged(this);
    if (!Loading && OnChange)
        OnChange(this);
}

void TSymbianPhonebookEntry::SetID(qint32 id)
{
    if (id == Id)
        return;
    Id = id;
    NotifyChange(true);
}

void TSymbianPhonebookEntry::RebindID(qint32 id)
{
    if (id == Id)
        return;
    Id = id;
    if (Container)
        Container->EntryIDChanged(this);
    if (!Loading && OnChange)
        OnChange(this);
}

bool TSymbianPhonebookEntry::IsFullNameFormat(const QString &format)
{
    return format.contains(QLatin1String("%First")) && format.contains(QLatin1String("%Last"))
           && format.contains(QLatin1String("%Middle"));
}

void TSymbianPhonebookEntry::SetFullNameFormat(const QString &format)
{
    if (!IsFullNameFormat(format))
        return;
    NameFormat = format;
    if (Cache) {
        Cache->Texts[DisplayNameSlot] = StaleText();
        Cache->Texts[FullNameSlot] = StaleText();
    }
    Changed = true;
}

// ---- Fields of one kind ----------------------------------------------------

std::unique_ptr<TSymbianPhoneNumber> TSymbianPhonebookEntry::NewFieldOfKind(TFieldKind kind) const
{
    auto field = std::make_unique<TSymbianPhoneNumber>();
    SetFieldKind(field->FieldTypes(), kind);
    // A picture is told from a picture file by its vCard type alone.
    field->SetVCardFieldType(kind == FieldKind::Picture ? VCardType::Picture
                                                        : GetVCardFieldType(field->FieldTypes(), ModelNumber()));
    return field;
}

QString TSymbianPhonebookEntry::GetText(int slot, TFieldKind kind) const
{
    QString &cached = Caches().Texts[slot];
    if (IsStale(cached)) {
        const TSymbianPhoneNumber *field = FieldList.FindKind(kind, FieldLocation::Any);
        cached = field ? field->ValueText() : QString();
    }
    return cached;
}

void TSymbianPhonebookEntry::SetText(int slot, TFieldKind kind, const QString &text, bool mayDelete)
{
    const QString value = TrimControlsW(text);
    QString &cached = Caches().Texts[slot];
    if (value == cached)
        return;
    cached = value;
    // From here on a change of the fields empties the caches (and `cached`
    // with them).
    if (TSymbianPhoneNumber *field = FieldList.FindKind(kind, FieldLocation::Any)) {
        if (value.isEmpty() && mayDelete)
            FieldList.DeleteField(FieldList.IndexOf(field));
        else
            field->SetValueText(value);
        return;
    }
    // Nothing to empty: an empty field would only be one more to write.
    if (value.isEmpty() && mayDelete)
        return;
    auto field = NewFieldOfKind(kind);
    field->SetValueText(value);
    FieldList.AddField(std::move(field), TSymbianPhoneNumberList::Append);
}

// The first name is the one text property whose field stays when emptied
// (empty and hidden), as the phone keeps it.
QString TSymbianPhonebookEntry::GetFirstName() const
{
    return GetText(FirstNameSlot, FieldKind::FirstName);
}

void TSymbianPhonebookEntry::SetFirstName(const QString &text)
{
    SetText(FirstNameSlot, FieldKind::FirstName, text, false);
}

QString TSymbianPhonebookEntry::GetLastName() const
{
    return GetText(LastNameSlot, FieldKind::LastName);
}

void TSymbianPhonebookEntry::SetLastName(const QString &text)
{
    SetText(LastNameSlot, FieldKind::LastName, text, true);
}

QString TSymbianPhonebookEntry::GetMiddleName() const
{
    return GetText(MiddleNameSlot, FieldKind::MiddleName);
}

void TSymbianPhonebookEntry::SetMiddleName(const QString &text)
{
    SetText(MiddleNameSlot, FieldKind::MiddleName, text, true);
}

QString TSymbianPhonebookEntry::GetPrefix() const
{
    return GetText(PrefixSlot, FieldKind::NamePrefix);
}

void TSymbianPhonebookEntry::SetPrefix(const QString &text)
{
    SetText(PrefixSlot, FieldKind::NamePrefix, text, true);
}

QString TSymbianPhonebookEntry::GetSuffix() const
{
    return GetText(SuffixSlot, FieldKind::NameSuffix);
}

void TSymbianPhonebookEntry::SetSuffix(const QString &text)
{
    SetText(SuffixSlot, FieldKind::NameSuffix, text, true);
}

QString TSymbianPhonebookEntry::GetNickname() const
{
    return GetText(NicknameSlot, FieldKind::Nickname);
}

void TSymbianPhonebookEntry::SetNickname(const QString &text)
{
    SetText(NicknameSlot, FieldKind::Nickname, text, true);
}

QString TSymbianPhonebookEntry::GetCompany() const
{
    return GetText(CompanySlot, FieldKind::Company);
}

void TSymbianPhonebookEntry::SetCompany(const QString &text)
{
    SetText(CompanySlot, FieldKind::Company, text, true);
}

QString TSymbianPhonebookEntry::GetJobTitle() const
{
    return GetText(JobTitleSlot, FieldKind::JobTitle);
}

void TSymbianPhonebookEntry::SetJobTitle(const QString &text)
{
    SetText(JobTitleSlot, FieldKind::JobTitle, text, true);
}

QString TSymbianPhonebookEntry::GetUserID() const
{
    return GetText(UserIdSlot, FieldKind::UserId);
}

void TSymbianPhonebookEntry::SetUserID(const QString &text)
{
    SetText(UserIdSlot, FieldKind::UserId, text, true);
}

QString TSymbianPhonebookEntry::GetSpouse() const
{
    return GetText(SpouseSlot, FieldKind::Spouse);
}

void TSymbianPhonebookEntry::SetSpouse(const QString &text)
{
    SetText(SpouseSlot, FieldKind::Spouse, text, true);
}

QString TSymbianPhonebookEntry::GetChildren() const
{
    return GetText(ChildrenSlot, FieldKind::Children);
}

void TSymbianPhonebookEntry::SetChildren(const QString &text)
{
    SetText(ChildrenSlot, FieldKind::Children, text, true);
}

QString TSymbianPhonebookEntry::GetAssistant() const
{
    return GetText(AssistantSlot, FieldKind::Assistant);
}

void TSymbianPhonebookEntry::SetAssistant(const QString &text)
{
    SetText(AssistantSlot, FieldKind::Assistant, text, true);
}

QString TSymbianPhonebookEntry::GetDepartment() const
{
    return GetText(DepartmentSlot, FieldKind::Department);
}

void TSymbianPhonebookEntry::SetDepartment(const QString &text)
{
    SetText(DepartmentSlot, FieldKind::Department, text, true);
}
QString TSymbianPhonebookEntry::GetJobTitles() const
{
    QString &cached = Caches().Texts[JobTitlesSlot];
    if (IsStale(cached)) {
        QStringList titles;
        for (const TSymbianPhoneNumber *field : FieldList.ListKind(FieldKind::JobTitle, FieldLocation::Any))
            titles.append(field->ValueText());
        cached = titles.join(QLatin1String("; "));
    }
    return cached;
}

void TSymbianPhonebookEntry::SetJobTitles(const QString &text)
{
    QStringList titles = text.split(QLatin1Char(';'));
    for (QString &title : titles)
        title = TrimControlsW(title);
    for (int i = FieldList.Count() - 1; i >= 0; --i) {
        const TSymbianPhoneNumber *field = FieldList.GetField(i);
        if (field->GetKind() == FieldKind::JobTitle && !titles.contains(field->ValueText()))
            FieldList.DeleteField(i);
    }
    for (const QString &title : std::as_const(titles)) {
        if (!FieldList.FindExact(title, FieldKind::JobTitle, FieldLocation::Any))
            FieldList.AddNewField(-1, QStringLiteral("Job Title"), title, TSymbianPhoneNumber::TextValue,
                                  FieldKind::JobTitle, FieldLocation::Any, false, TSymbianPhoneNumberList::Append);
    }
}

QString TSymbianPhonebookEntry::GetRingtone() const
{
    const QString path = GetText(RingtoneSlot, FieldKind::RingingTone);
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':')));
    return path.mid(cut + 1);
}

void TSymbianPhonebookEntry::SetRingtone(const QString &path)
{
    SetText(RingtoneSlot, FieldKind::RingingTone, path, true);
}

// ---- Picture ---------------------------------------------------------------

const TBitmap *TSymbianPhonebookEntry::GetPicture() const
{
    TCache &cache = Caches();
    if (!cache.Picture) {
        const TSymbianPhoneNumber *field = FieldList.FindKind(FieldKind::Picture, FieldLocation::Any);
        if (!field || field->ValueData().isEmpty())
            return nullptr;
        TBitmap picture;
        if (!LoadBitmapFromData(field->ValueData(), &picture))
            picture = TBitmap();
        cache.Picture = std::move(picture);
    }
    return &*cache.Picture;
}

void TSymbianPhonebookEntry::SetPicture(const TBitmap *picture)
{
    const bool hadPicture = GetPicture() != nullptr;
    if (!picture) {
        if (!hadPicture)
            return;
        Caches().Picture.reset();
        if (TSymbianPhoneNumber *field = FieldList.FindKind(FieldKind::Picture, FieldLocation::Any))
            FieldList.DeleteField(FieldList.IndexOf(field));
        return;
    }
    // The picture may be our own cached one: encode and copy before any
    // change of the fields frees it.
    const QByteArray data = SaveBitmapToData(picture, 100);
    Caches().Picture = TBitmap(*picture);
    if (hadPicture) {
        if (TSymbianPhoneNumber *field = FieldList.FindKind(FieldKind::Picture, FieldLocation::Any))
            field->SetValueData(data);
        return;
    }
    auto field = NewFieldOfKind(FieldKind::Picture);
    field->SetValueData(data);
    FieldList.AddField(std::move(field), TSymbianPhoneNumberList::Append);
}

// ---- Dates -----------------------------------------------------------------

TDateTime TSymbianPhonebookEntry::GetDate(bool anniversary, TFieldKind kind) const
{
    TCache &cache = Caches();
    TDateTime &cached = anniversary ? cache.Anniversary : cache.Birthday;
    if (cached == NoDate) {
        const TSymbianPhoneNumber *field = FieldList.FindKind(kind, FieldLocation::Any);
        cached = field ? field->ValueDateTime() : 0;
    }
    return cached;
}

void TSymbianPhonebookEntry::SetDate(bool anniversary, TFieldKind kind, TDateTime value)
{
    // Compared with the date the fields hold, not with a stale cache: NoDate
    // must remove the field whether or not the date was shown before.
    if (GetDate(anniversary, kind) == value)
        return;
    TCache &cache = Caches();
    (anniversary ? cache.Anniversary : cache.Birthday) = value;
    if (TSymbianPhoneNumber *field = FieldList.FindKind(kind, FieldLocation::Any)) {
        if (value == NoDate)
            FieldList.DeleteField(FieldList.IndexOf(field));
        else
            field->SetValueDateTime(value);
        return;
    }
    if (value == NoDate)
        return;
    auto field = NewFieldOfKind(kind);
    field->SetValueDateTime(value);
    FieldList.AddField(std::move(field), TSymbianPhoneNumberList::Append);
}

TDateTime TSymbianPhonebookEntry::GetBirthday() const { return GetDate(false, FieldKind::Birthday); }
void TSymbianPhonebookEntry::SetBirthday(TDateTime value) { SetDate(false, FieldKind::Birthday, value); }
TDateTime TSymbianPhonebookEntry::GetAnniversary() const { return GetDate(true, FieldKind::Anniversary); }
void TSymbianPhonebookEntry::SetAnniversary(TDateTime value) { SetDate(true, FieldKind::Anniversary, value); }

// ---- Names and addresses ---------------------------------------------------

QString TSymbianPhonebookEntry::GetFullName() const
{
    QString &cached = Caches().Texts[FullNameSlot];
    if (IsStale(cached))
        cached = TrimControlsW(FormatName(NameFormat, GetFirstName(), GetLastName(), GetMiddleName()));
    return cached;
}

QString TSymbianPhonebookEntry::GetDisplayName() const
{
    QString &cached = Caches().Texts[DisplayNameSlot];
    if (IsStale(cached)) {
        // The name is trimmed before the prefix and suffix join it, so an
        // empty last placeholder leaves no double blank before the suffix.
        QString name = TrimControlsW(FormatName(NameFormat, GetFirstName(), GetLastName(), GetMiddleName()));
        const QString prefix = GetPrefix();
        if (!prefix.isEmpty())
            name = prefix + QLatin1Char(' ') + name;
        const QString suffix = GetSuffix();
        if (!suffix.isEmpty())
            name += QLatin1Char(' ') + suffix;
        cached = TrimControlsW(name);
    }
    return cached;
}

QString TSymbianPhonebookEntry::GetAddress(int location) const
{
    if (location < FieldLocation::General || location > FieldLocation::Business)
        return FieldList.GetAddressText(location);
    QString &cached = Caches().Texts[Address0Slot + location];
    if (IsStale(cached))
        cached = FieldList.GetAddressText(location);
    return cached;
}
