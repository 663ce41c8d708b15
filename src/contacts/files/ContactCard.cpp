// The mapping between a contact's fields and the properties of a whole card.

#include "contacts/files/ContactCard.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/files/ContactFiles.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/media/Bitmap.h"
#include "platform/DesktopContactMapping.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <array>

using Zandrel::TVCard;
using Zandrel::TVCardProperty;

namespace {

// Kinds that have a property of their own (or an X- property other
// programs know) and no structure: one field, one property.
struct TPlainProperty
{
    TFieldKind Kind;
    QLatin1StringView Name;
    QLatin1StringView Type; // a TYPE that tells the kind among others of the name
};

constexpr std::array<TPlainProperty, 11> PlainProperties = {{
    {FieldKind::Email, QLatin1StringView("EMAIL"), QLatin1StringView("INTERNET")},
    {FieldKind::WebAddress, QLatin1StringView("URL"), {}},
    {FieldKind::Note, QLatin1StringView("NOTE"), {}},
    {FieldKind::Nickname, QLatin1StringView("NICKNAME"), {}},
    {FieldKind::Dtmf, QLatin1StringView("X-DTMF"), {}},
    {FieldKind::OneLineAddress, QLatin1StringView("LABEL"), {}},
    {FieldKind::Spouse, QLatin1StringView("X-SPOUSE"), {}},
    {FieldKind::Children, QLatin1StringView("X-CHILDREN"), {}},
    {FieldKind::Assistant, QLatin1StringView("X-ASSISTANT"), {}},
    {FieldKind::InternetTelephone, QLatin1StringView("X-SIP"), QLatin1StringView("VOIP")},
    {FieldKind::PushToTalk, QLatin1StringView("X-SIP"), QLatin1StringView("POC")},
}};

// Numbers whose kind a TEL's type tells beyond the telephone, mobile, fax
// and pager.
struct TTelKind
{
    TFieldKind Kind;
    QLatin1StringView Type;
};

constexpr std::array<TTelKind, 3> ExtraTelKinds = {{
    {FieldKind::VideoCall, QLatin1StringView("VIDEO")},
    {FieldKind::CarTelephone, QLatin1StringView("CAR")},
    {FieldKind::AssistantTelephone, QLatin1StringView("X-ASSISTANT")},
}};

// The marks of a number that takes messages: vCard's word for one that
// takes texts, and one of our own for pictures.
const QString SmsType = QStringLiteral("TEXT");
const QString MmsType = QStringLiteral("X-MMS");

// Every other kind: its number and location in parameters of our own.
const QString OtherField = QStringLiteral("X-ZANDREL-FIELD");
const QString KindParam = QStringLiteral("X-KIND");

// The card form of a date without a year ("--MMDD") stands for a date in
// UnknownBirthYear.
QString DateText(TDateTime value)
{
    const QDate date = DatePart(value);
    if (date.year() == UnknownBirthYear)
        return date.toString(QStringLiteral("--MMdd"));
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DateOf(const TVCardProperty &property)
{
    QString text = Zandrel::UnescapeVCardText(property.value).trimmed();
    const qsizetype time = text.indexOf(QLatin1Char('T'));
    if (time >= 0)
        text.truncate(time);
    if (text.startsWith(QLatin1String("--"))) {
        text = text.mid(2).remove(QLatin1Char('-'));
        return text.size() == 4
                   ? QDate::fromString(QString::number(UnknownBirthYear) + text, QStringLiteral("yyyyMMdd"))
                   : QDate();
    }
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date : QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

QStringList LocationTypes(int location)
{
    if (location == FieldLocation::Home)
        return {QStringLiteral("HOME")};
    if (location == FieldLocation::Business)
        return {QStringLiteral("WORK")};
    return {};
}

int LocationOf(const TVCardProperty &property)
{
    if (property.HasType(QStringLiteral("WORK")))
        return FieldLocation::Business;
    if (property.HasType(QStringLiteral("HOME")))
        return FieldLocation::Home;
    return FieldLocation::General;
}

TVCardProperty MakeProperty(const QString &name, const QString &escaped, const QStringList &types = {})
{
    TVCardProperty property;
    property.name = name;
    property.value = escaped;
    if (!types.isEmpty())
        property.params.append({QStringLiteral("TYPE"), types});
    return property;
}

QStringList PhoneTypes(const TSymbianPhoneNumber &field)
{
    for (const TTelKind &extra : ExtraTelKinds) {
        if (field.GetKind() == extra.Kind) {
            QStringList types{extra.Type, QStringLiteral("VOICE")};
            if (field.GetDefaultCall())
                types.append(QStringLiteral("PREF"));
            return types + LocationTypes(field.GetLocation());
        }
    }
    // Written in the order vCard programs write them: kind, then place. Each
    // mark has a word of its own, "text" being vCard's for a number that
    // takes messages, so that no mark stands for another.
    QStringList types;
    switch (field.GetKind()) {
    case FieldKind::Telephone:
        types = QStringList{QStringLiteral("VOICE")};
        break;
    case FieldKind::Mobile:
        types = QStringList{QStringLiteral("VOICE"), QStringLiteral("CELL")};
        break;
    case FieldKind::Fax:
        types = QStringList{QStringLiteral("FAX")};
        break;
    case FieldKind::Pager:
        types = QStringList{QStringLiteral("PAGER")};
        break;
    default:
        break;
    }
    types += LocationTypes(field.GetLocation());
    if (field.GetDefaultCall())
        types.append(QStringLiteral("PREF"));
    if (field.GetDefaultSMS())
        types.append(SmsType);
    if (field.GetDefaultMMS())
        types.append(MmsType);
    return types;
}

void AddAddresses(const TSymbianPhonebookEntry &entry, TVCard &card)
{
    static constexpr TFieldKind parts[] = {
        FieldKind::PostOfficeBox, FieldKind::AddressExtension, FieldKind::Street, FieldKind::City,
        FieldKind::Region,        FieldKind::PostalCode,       FieldKind::Country};
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        // A second street (or city ...) at one place makes a second address
        // there, so no part is left out.
        QList<QList<TSymbianPhoneNumber *>> byPart;
        qsizetype count = 0;
        for (TFieldKind kind : parts) {
            byPart.append(fields.ListKind(kind, location));
            count = std::max(count, byPart.last().size());
        }
        for (qsizetype n = 0; n < count; ++n) {
            QStringList values;
            for (const QList<TSymbianPhoneNumber *> &part : byPart)
                values.append(n < part.size() ? part.at(n)->ValueText() : QString());
            card.properties.append(MakeProperty(
                QStringLiteral("ADR"), Zandrel::JoinVCardValue(values, QLatin1Char(';')), LocationTypes(location)));
        }
    }
}

bool IsNameKind(TFieldKind kind)
{
    return kind == FieldKind::FirstName || kind == FieldKind::LastName || kind == FieldKind::MiddleName
           || kind == FieldKind::NamePrefix || kind == FieldKind::NameSuffix || kind == FieldKind::Company
           || kind == FieldKind::Department;
}

} // namespace

TVCard CardOfEntry(const TSymbianPhonebookEntry &entry)
{
    TVCard card;
    card.version = QStringLiteral("3.0");
    const QStringList name{entry.GetLastName(), entry.GetFirstName(), entry.GetMiddleName(), entry.GetPrefix(),
                           entry.GetSuffix()};
    QStringList words;
    for (int part : {3, 1, 2, 0, 4}) {
        if (!name.at(part).trimmed().isEmpty())
            words.append(name.at(part).trimmed());
    }
    // A card must have a formatted name: a contact of a company alone is
    // shown by it.
    const QString formatted = words.isEmpty() ? entry.GetCompany() : words.join(QLatin1Char(' '));
    card.properties.append(MakeProperty(QStringLiteral("FN"), Zandrel::EscapeVCardText(formatted)));
    card.properties.append(MakeProperty(QStringLiteral("N"), Zandrel::JoinVCardValue(name, QLatin1Char(';'))));
    if (!entry.GetCompany().isEmpty() || !entry.GetDepartment().isEmpty()) {
        QStringList org{entry.GetCompany()};
        if (!entry.GetDepartment().isEmpty())
            org.append(entry.GetDepartment());
        card.properties.append(MakeProperty(QStringLiteral("ORG"), Zandrel::JoinVCardValue(org, QLatin1Char(';'))));
    }
    AddAddresses(entry, card);

    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber &field = *fields.GetField(i);
        const TFieldKind kind = field.GetKind();
        const QString text = Zandrel::EscapeVCardText(field.ValueText());
        if (IsNameKind(kind) || IsAddressPartKind(kind))
            continue;
        switch (kind) {
        case FieldKind::Telephone:
        case FieldKind::Mobile:
        case FieldKind::Fax:
        case FieldKind::Pager:
        case FieldKind::VideoCall:
        case FieldKind::CarTelephone:
        case FieldKind::AssistantTelephone:
            if (!field.ValueText().isEmpty())
                card.properties.append(MakeProperty(QStringLiteral("TEL"), text, PhoneTypes(field)));
            continue;
        case FieldKind::JobTitle:
            if (!field.ValueText().isEmpty())
                card.properties.append(MakeProperty(QStringLiteral("TITLE"), text));
            continue;
        case FieldKind::Birthday:
        case FieldKind::Anniversary:
            card.properties.append(
                MakeProperty(kind == FieldKind::Birthday ? QStringLiteral("BDAY") : QStringLiteral("X-ANNIVERSARY"),
                             DateText(field.ValueDateTime())));
            continue;
        case FieldKind::Picture:
            if (!field.ValueData().isEmpty())
                Zandrel::SetCardPicture(card, field.ValueData());
            continue;
        default:
            break;
        }
        if (field.ValueType() != TSymbianPhoneNumber::TextValue || field.ValueText().isEmpty())
            continue;
        bool written = false;
        for (const TPlainProperty &plain : PlainProperties) {
            if (plain.Kind != kind)
                continue;
            QStringList types = LocationTypes(field.GetLocation());
            if (!plain.Type.isEmpty())
                types.prepend(plain.Type);
            if (kind == FieldKind::Email && field.GetDefaultEmail())
                types.append(QStringLiteral("PREF"));
            card.properties.append(MakeProperty(plain.Name, text, types));
            written = true;
            break;
        }
        if (!written) {
            TVCardProperty other = MakeProperty(OtherField, text, LocationTypes(field.GetLocation()));
            other.params.prepend({KindParam, {QString::number(kind)}});
            card.properties.append(other);
        }
    }
    return card;
}

// ---- reading ---------------------------------------------------------------

namespace {

QString CardFieldLabel(const TSymbianPhonebookEntry &entry, TFieldKind kind, int location)
{
    const TSymbianPhonebook *book = entry.Phonebook();
    const TFieldLabelList *labels = book ? book->FieldLabels() : nullptr;
    return labels ? labels->GetFieldLabel(kind, location) : QString();
}

TSymbianPhoneNumber *AddText(TSymbianPhonebookEntry &entry, const QString &text, TFieldKind kind, int location)
{
    if (text.isEmpty())
        return nullptr;
    return entry.Fields().AddNewField(0, CardFieldLabel(entry, kind, location), text, TSymbianPhoneNumber::TextValue,
                                      kind, location, false, TSymbianPhoneNumberList::Append);
}

void AddDate(TSymbianPhonebookEntry &entry, const QDate &date, TFieldKind kind)
{
    if (!date.isValid())
        return;
    if (TSymbianPhoneNumber *field = entry.Fields().AddNewField(
            0, CardFieldLabel(entry, kind, FieldLocation::General), QString(), TSymbianPhoneNumber::DateTimeValue, kind,
            FieldLocation::General, false, TSymbianPhoneNumberList::Append))
        field->SetValueDateTime(EncodeDateTime(date, QTime(0, 0)));
}

// A 4.0 number may be a "tel:" URI: the number is what follows, and an
// extension is dialled after a pause.
QString NumberOf(const TVCardProperty &tel)
{
    QString number = Zandrel::UnescapeVCardText(tel.value).trimmed();
    if (!number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        return number;
    number = number.mid(4);
    const qsizetype params = number.indexOf(QLatin1Char(';'));
    if (params < 0)
        return number;
    QString extension;
    for (const QString &param : number.mid(params + 1).split(QLatin1Char(';'))) {
        if (param.startsWith(QLatin1String("ext="), Qt::CaseInsensitive))
            extension = param.mid(4);
    }
    number.truncate(params);
    return extension.isEmpty() ? number : number + QLatin1Char('p') + extension;
}

// A card whose numbers say their marks one by one (PREF for calls, TEXT and
// X-MMS for messages), as this program's and 4.0 cards do.
bool SaysMarksApart(const TVCard &card)
{
    return std::any_of(card.properties.cbegin(), card.properties.cend(), [](const TVCardProperty &p) {
        return p.name == QLatin1String("TEL") && (p.HasType(SmsType) || p.HasType(MmsType));
    });
}

// A number of such a card: its kind from its type words alone.
void AddMarkedTel(TSymbianPhonebookEntry &entry, const TVCardProperty &tel, const QString &number)
{
    TFieldKind kind = FieldKind::Telephone;
    if (tel.HasType(QStringLiteral("FAX")))
        kind = FieldKind::Fax;
    else if (tel.HasType(QStringLiteral("CELL")) || tel.HasType(QStringLiteral("MSG")))
        kind = FieldKind::Mobile;
    else if (tel.HasType(QStringLiteral("PAGER")))
        kind = FieldKind::Pager;
    else if (!tel.HasType(QStringLiteral("VOICE")) && tel.HasType(SmsType))
        kind = FieldKind::Mobile; // "text" alone: what a phone writes for a mobile
    TSymbianPhoneNumber *field = AddText(entry, number, kind, LocationOf(tel));
    if (!field)
        return;
    if (tel.HasType(QStringLiteral("PREF")) || !tel.ParamValues(QStringLiteral("PREF")).isEmpty())
        field->SetDefaultCall(true);
    if (tel.HasType(SmsType))
        field->SetDefaultSMS(true);
    if (tel.HasType(MmsType))
        field->SetDefaultMMS(true);
}

void AddTel(TSymbianPhonebookEntry &entry, const TVCardProperty &tel, bool marksApart)
{
    const QString number = NumberOf(tel);
    if (number.isEmpty())
        return;
    for (const TTelKind &extra : ExtraTelKinds) {
        if (tel.HasType(extra.Type)) {
            if (TSymbianPhoneNumber *field = AddText(entry, number, extra.Kind, LocationOf(tel)))
                field->SetDefaultCall(tel.HasType(QStringLiteral("PREF")));
            return;
        }
    }
    if (marksApart) {
        AddMarkedTel(entry, tel, number);
        return;
    }
    // A card of the older kind has one word for a number that takes
    // messages (MSG, or 4.0's "text"), which makes it a mobile, and PREF marks
    // a mobile for calls and messages at once.
    const bool preferred = tel.HasType(QStringLiteral("PREF")) || !tel.ParamValues(QStringLiteral("PREF")).isEmpty();
    TFieldKind kind = FieldKind::Telephone;
    if (tel.HasType(QStringLiteral("FAX")))
        kind = FieldKind::Fax;
    else if (tel.HasType(QStringLiteral("MSG")) || tel.HasType(SmsType) || tel.HasType(QStringLiteral("CELL")))
        kind = FieldKind::Mobile;
    else if (tel.HasType(QStringLiteral("PAGER")))
        kind = FieldKind::Pager;
    TSymbianPhoneNumber *field = AddText(entry, number, kind, LocationOf(tel));
    if (!field || !preferred)
        return;
    if (kind == FieldKind::Telephone) {
        field->SetDefaultCall(true);
    } else if (kind == FieldKind::Mobile) {
        field->SetDefaultCall(true);
        field->SetDefaultSMS(true);
        field->SetDefaultMMS(true);
    }
}

void AddAddress(TSymbianPhonebookEntry &entry, const TVCardProperty &adr)
{
    // A domestic address is where the person lives.
    int location = FieldLocation::General;
    if (adr.HasType(QStringLiteral("HOME")) || adr.HasType(QStringLiteral("DOM")))
        location = FieldLocation::Home;
    else if (adr.HasType(QStringLiteral("WORK")))
        location = FieldLocation::Business;
    // The value's parts are box, extension, street, city, region, postal
    // code and country; the postal code's field comes before the city's, as
    // an import has always made them.
    static constexpr std::pair<qsizetype, TFieldKind> parts[] = {
        {0, FieldKind::PostOfficeBox}, {1, FieldKind::AddressExtension}, {2, FieldKind::Street},
        {5, FieldKind::PostalCode},    {3, FieldKind::City},             {4, FieldKind::Region},
        {6, FieldKind::Country},
    };
    const QStringList values = Zandrel::SplitVCardValue(adr.value, QLatin1Char(';'));
    for (const auto &[part, kind] : parts) {
        if (part < values.size())
            AddText(entry, values.at(part), kind, location);
    }
}

const TPlainProperty *PlainOf(const TVCardProperty &property)
{
    const TPlainProperty *match = nullptr;
    for (const TPlainProperty &plain : PlainProperties) {
        if (property.name != plain.Name)
            continue;
        if (!plain.Type.isEmpty() && property.HasType(plain.Type))
            return &plain;
        if (!match)
            match = &plain;
    }
    return match;
}

void TakePicture(TSymbianPhonebookEntry &entry, const TVCard &card)
{
    const QByteArray bytes = Zandrel::CardPicture(card);
    if (bytes.isEmpty())
        return;
    TBitmap picture;
    // Data that is no picture would only be an empty picture field.
    if (!LoadBitmapFromData(bytes, &picture) || picture.isNull())
        return;
    entry.SetPicture(&picture);
    // A JPEG keeps the card's own bytes: encoding it again would only lose
    // detail.
    if (bytes.startsWith("\xFF\xD8")) {
        if (TSymbianPhoneNumber *field = entry.Fields().FindKind(FieldKind::Picture, FieldLocation::Any))
            field->SetValueData(bytes);
    }
}

QString Shown(const TSymbianPhoneNumber &field)
{
    if (field.ValueType() == TSymbianPhoneNumber::DateTimeValue)
        return DatePart(field.ValueDateTime()).toString(Qt::ISODate);
    if (field.ValueType() == TSymbianPhoneNumber::DataValue)
        return QStringLiteral("(%1 bytes)").arg(field.ValueData().size());
    return field.ValueText();
}

// Instant-messaging addresses as the older X- properties give them: the
// address alone, the service by the property's name. They are kept in the
// URI form IMPP has, so the service stays known.
struct TImProperty
{
    QLatin1StringView Name;
    QLatin1StringView Scheme;
};

constexpr std::array<TImProperty, 12> ImProperties = {{
    {QLatin1StringView("X-JABBER"), QLatin1StringView("xmpp")},
    {QLatin1StringView("X-GOOGLE-TALK"), QLatin1StringView("xmpp")},
    {QLatin1StringView("X-GTALK"), QLatin1StringView("xmpp")},
    {QLatin1StringView("X-SKYPE"), QLatin1StringView("skype")},
    {QLatin1StringView("X-SKYPE-USERNAME"), QLatin1StringView("skype")},
    {QLatin1StringView("X-MSN"), QLatin1StringView("msnim")},
    {QLatin1StringView("X-AIM"), QLatin1StringView("aim")},
    {QLatin1StringView("X-ICQ"), QLatin1StringView("icq")},
    {QLatin1StringView("X-YAHOO"), QLatin1StringView("ymsgr")},
    {QLatin1StringView("X-GADUGADU"), QLatin1StringView("gg")},
    {QLatin1StringView("X-QQ"), QLatin1StringView("qq")},
    {QLatin1StringView("X-GROUPWISE"), QLatin1StringView("groupwise")},
}};

bool IsSipAddress(const QString &uri)
{
    return uri.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive)
           || uri.startsWith(QLatin1String("sips:"), Qt::CaseInsensitive);
}

// Every IMPP address, then every X- one, once each (programs write one
// address both ways): a SIP address as the phone's SIP field, any other as
// a user id, the field the phone keeps its messaging id in. Both at the
// general place, the only one these kinds have a label for.
void AddImAddresses(TSymbianPhonebookEntry &entry, const TVCard &card)
{
    QStringList taken;
    const auto take = [&entry, &taken](const QString &uri) {
        if (uri.isEmpty() || taken.contains(uri, Qt::CaseInsensitive))
            return;
        taken.append(uri);
        AddText(entry, uri, IsSipAddress(uri) ? FieldKind::Sip : FieldKind::UserId, FieldLocation::General);
    };
    for (const TVCardProperty &property : card.properties) {
        if (property.name == QLatin1String("IMPP"))
            take(Zandrel::UnescapeVCardText(property.value).trimmed());
    }
    for (const TImProperty &im : ImProperties) {
        for (const TVCardProperty &property : card.properties) {
            if (property.name != im.Name)
                continue;
            const QString address = Zandrel::UnescapeVCardText(property.value).trimmed();
            if (address.isEmpty())
                continue;
            const QString prefix = im.Scheme + QLatin1Char(':');
            take(address.startsWith(prefix, Qt::CaseInsensitive) ? address : prefix + address);
        }
    }
}

// Each category joins the contact to the caller group of its name (names
// compare as the user reads them, without regard to case); the others are
// left out.
void JoinCategoryGroups(TSymbianPhonebookEntry &entry, const TVCard &card, TCardLeftOut *leftOut)
{
    const TSymbianPhonebook *book = entry.Phonebook();
    const TSymbianCallerGroupList *groups = book ? book->CallerGroups() : nullptr;
    for (const QString &category : Zandrel::CardCategories(card)) {
        int joined = -1;
        for (int i = 0; groups && i < groups->Count() && joined < 0; ++i) {
            if (groups->GetGroup(i)->Name().compare(category, Qt::CaseInsensitive) == 0)
                joined = groups->GetGroup(i)->ID();
        }
        if (joined < 0) {
            if (leftOut && !leftOut->Categories.contains(category, Qt::CaseInsensitive))
                leftOut->Categories.append(category);
            continue;
        }
        entry.Groups.AddUnique(joined);
    }
}

// A picture given by where it lies (VALUE=uri in 3.0, VALUE=URL in 2.1, a
// URI that is no "data:" one in 4.0) rather than in the card.
bool IsPictureLink(const TVCardProperty &photo)
{
    for (const QString &value : photo.ParamValues(QStringLiteral("VALUE"))) {
        if (value.compare(QLatin1String("uri"), Qt::CaseInsensitive) == 0
            || value.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
            return true;
    }
    if (!photo.ParamValues(QStringLiteral("ENCODING")).isEmpty())
        return false;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString value = photo.value.trimmed();
    return !value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) && scheme.match(value).hasMatch();
}

// A card without a name part is named by its formatted name, as the card's
// readers show it; one that only repeats the company is a company's card,
// shown by the company.
void NameByFormattedName(TSymbianPhonebookEntry &entry, const TVCard &card, const QString &company)
{
    const TVCardProperty *fn = card.Find(QStringLiteral("FN"));
    if (!fn)
        return;
    const QString formatted = Zandrel::UnescapeVCardText(fn->value).trimmed();
    if (formatted.isEmpty() || formatted == company.trimmed())
        return;
    QString first;
    QString last;
    SplitFullName(formatted, formatted.contains(QLatin1Char(',')) ? NameOrder::LastCommaFirst : NameOrder::FirstLast,
                  &first, &last);
    if (!first.isEmpty())
        entry.SetFirstName(first);
    if (!last.isEmpty())
        entry.SetLastName(last);
}

// Fields the phone model cannot store leave the contact, each told.
void DropWhatThePhoneCannotKeep(TSymbianPhonebookEntry &entry, QStringList *notKept)
{
    const TSymbianPhonebook *book = entry.Phonebook();
    const int model = book ? book->ModelNumber() : 0;
    if (model == 0)
        return;
    TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = fields.Count() - 1; i >= 0; --i) {
        const TSymbianPhoneNumber &field = *fields.GetField(i);
        if (TSymbianPhoneNumber::IsFieldSupported(field.GetKind(), field.GetLocation(), model))
            continue;
        if (notKept) {
            QString what = BuiltInFieldLabel(field.GetKind(), field.GetLocation());
            if (what.isEmpty())
                what = QStringLiteral("Field %1").arg(field.GetKind());
            notKept->insert(0, QStringLiteral("%1: %2").arg(what, Shown(field)));
        }
        fields.DeleteField(i);
    }
}

// A label that only shows an address the card also gives by its parts, at
// the same place (an office suite writes both): every part is in it.
bool LabelOfAnAddress(const TVCardProperty &label, const QList<const TVCardProperty *> &addresses)
{
    const QString text = Zandrel::UnescapeVCardText(label.value);
    const int location = LocationOf(label);
    for (const TVCardProperty *adr : addresses) {
        if (LocationOf(*adr) != location)
            continue;
        QStringList parts = Zandrel::SplitVCardComponents(adr->value);
        parts.removeAll(QString());
        if (!parts.isEmpty() && std::all_of(parts.cbegin(), parts.cend(), [&text](const QString &part) {
                return text.contains(part.trimmed(), Qt::CaseInsensitive);
            }))
            return true;
    }
    return false;
}

} // namespace

void LoadFromCard(TSymbianPhonebookEntry &entry, const TVCard &card, QStringList *notKept, TCardLeftOut *leftOut)
{
    entry.Fields().Clear();
    const auto all = [&card](const char *name) {
        QList<const TVCardProperty *> found;
        for (const TVCardProperty &property : card.properties) {
            if (property.name == QLatin1String(name))
                found.append(&property);
        }
        return found;
    };
    const auto set = [&entry](void (TSymbianPhonebookEntry::*setter)(const QString &), const QString &text) {
        if (!text.isEmpty())
            (entry.*setter)(text);
    };
    bool named = false;
    if (const TVCardProperty *n = card.Find(QStringLiteral("N"))) {
        const QStringList parts = Zandrel::SplitVCardComponents(n->value);
        set(&TSymbianPhonebookEntry::SetFirstName, parts.value(1));
        set(&TSymbianPhonebookEntry::SetLastName, parts.value(0));
        set(&TSymbianPhonebookEntry::SetMiddleName, parts.value(2));
        set(&TSymbianPhonebookEntry::SetPrefix, parts.value(3));
        set(&TSymbianPhonebookEntry::SetSuffix, parts.value(4));
        named = std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return !part.isEmpty(); });
    }
    QString department;
    QString company;
    if (const TVCardProperty *org = card.Find(QStringLiteral("ORG"))) {
        const QStringList parts = Zandrel::SplitVCardValue(org->value, QLatin1Char(';'));
        company = parts.value(0);
        set(&TSymbianPhonebookEntry::SetCompany, company);
        department = parts.mid(1).join(QStringLiteral(", "));
    }
    if (!named)
        NameByFormattedName(entry, card, company);
    for (const TVCardProperty *title : all("TITLE"))
        AddText(entry, Zandrel::UnescapeVCardText(title->value), FieldKind::JobTitle, FieldLocation::General);
    for (const TVCardProperty *adr : all("ADR"))
        AddAddress(entry, *adr);
    const bool marksApart = SaysMarksApart(card);
    for (const TVCardProperty *tel : all("TEL"))
        AddTel(entry, *tel, marksApart);

    // Without any e-mail marked preferred, one of no type at all is the
    // default, as the cards of older programs mean it.
    const QList<const TVCardProperty *> emails = all("EMAIL");
    const bool anyPreferred = std::any_of(emails.cbegin(), emails.cend(),
                                          [](const TVCardProperty *e) { return e->HasType(QStringLiteral("PREF")); });
    // Kind by kind: e-mails, then web addresses, then notes and the rest.
    for (const TPlainProperty &kind : PlainProperties)
        for (const TVCardProperty &property : card.properties) {
            const TPlainProperty *plain = PlainOf(property);
            if (plain != &kind)
                continue;
            // The same address twice would reach the phone twice.
            if (plain->Kind == FieldKind::OneLineAddress && LabelOfAnAddress(property, all("ADR")))
                continue;
            const QString text = Zandrel::UnescapeVCardText(property.value);
            TSymbianPhoneNumber *field = AddText(entry, text, plain->Kind, LocationOf(property));
            if (field && plain->Kind == FieldKind::Email) {
                const bool isDefault = anyPreferred ? property.HasType(QStringLiteral("PREF"))
                                                    : property.ParamValues(QStringLiteral("TYPE")).isEmpty();
                if (isDefault)
                    field->SetDefaultEmail(true);
            }
        }
    for (const TVCardProperty *other : all("X-ZANDREL-FIELD")) {
        bool ok = false;
        const int kind = other->ParamValues(KindParam).value(0).toInt(&ok);
        if (ok && kind > 0 && kind <= FieldKind::Last)
            AddText(entry, Zandrel::UnescapeVCardText(other->value), TFieldKind(kind), LocationOf(*other));
    }
    AddImAddresses(entry, card);
    if (!department.isEmpty())
        AddText(entry, department, FieldKind::Department, FieldLocation::General);

    if (const TVCardProperty *birthday = card.Find(QStringLiteral("BDAY")))
        AddDate(entry, DateOf(*birthday), FieldKind::Birthday);
    for (const char *name : {"X-ANNIVERSARY", "ANNIVERSARY"}) {
        if (const TVCardProperty *anniversary = card.Find(QLatin1String(name))) {
            AddDate(entry, DateOf(*anniversary), FieldKind::Anniversary);
            break;
        }
    }
    TakePicture(entry, card);
    if (leftOut && !entry.Fields().FindKind(FieldKind::Picture, FieldLocation::Any)) {
        const TVCardProperty *photo = card.Find(QStringLiteral("PHOTO"));
        if (photo && IsPictureLink(*photo))
            ++leftOut->PictureLinks;
    }
    JoinCategoryGroups(entry, card, leftOut);

    if (notKept) {
        for (const TVCardProperty *role : all("ROLE"))
            notKept->append(QStringLiteral("Role: %1").arg(Zandrel::UnescapeVCardText(role->value)));
    }
    DropWhatThePhoneCannotKeep(entry, notKept);
}
