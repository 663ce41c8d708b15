// The rule between a contact and its desktop card, shared by the mail
// program's folders and the address book: digests of what the two last
// agreed on, an export's decision for a card it found (DecideDesktopContactWrite), an
// import's meeting of a card with its contact (TDesktopContactBindings), and a
// card the user deleted there that no export makes again; each asks the
// shared rule of two copies with the card as the other copy.
//
// Failures: none thrown; a change on both sides and a card whose UID
// changed are lines for the user.

#include "contacts/exchange/DesktopContactNames.h"
#include "contacts/exchange/DesktopContactExchange.h"

#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/copies/EntryCopies.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"

#include <QCoreApplication>
#include <QCryptographicHash>

bool DeletedInDesktop(const TSymbianPhonebookEntry &entry, const QString &store, const QSet<QString> &uidsHere)
{
    // Only a card known to have lived in this very store: one bound
    // elsewhere, or before stores were told apart, is written as before.
    if (store.isEmpty() || entry.Desktop.Store != store || !entry.Desktop.Agreed()
        || uidsHere.contains(entry.Desktop.Uid))
        return false;
    // The user's change since wins over the delete.
    return entry.Desktop.Digest == DesktopContactDigest(entry);
}

QString DeletedInDesktopLine(const TSymbianPhonebookEntry &entry, const QString &where)
{
    return QCoreApplication::translate("TPhonebookForm",
                                       "The card of %1 was deleted %2 and was not written again; to send it again, "
                                       "change the contact and export it again.")
        .arg(ShownName(&entry), where);
}

QByteArray DesktopContactDigest(const TSymbianPhonebookEntry &entry)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Each part with its length, so that no two lists of parts read alike.
    const auto add = [&hash](const QByteArray &part) {
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    };
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        add(QByteArray::number(int(field->GetKind())) + ',' + QByteArray::number(field->GetLocation()));
        add(field->FieldLabel().toUtf8());
        add(field->ValueText().toUtf8());
    }
    add("groups");
    for (const qint32 group : entry.Groups.Values())
        add(QByteArray::number(group));
    // The pixels, not an encoding of them: the same picture gives the same
    // bytes each time.
    if (const TBitmap *picture = entry.GetPicture(); picture && !picture->isNull()) {
        add("picture");
        add(SaveBitmapToData(picture, 0));
    }
    return hash.result().toHex();
}

void RecordDesktopExchange(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry &entry, const QByteArray &cardDigest,
                           const QMap<QString, QByteArray> *owned)
{
    const QByteArray digest = DesktopContactDigest(entry);
    if (entry.Desktop.Digest == digest && entry.Desktop.ItemDigest == cardDigest
        && (!owned || entry.Desktop.Owned == *owned))
        return;
    entry.Desktop.Digest = digest;
    entry.Desktop.ItemDigest = cardDigest;
    if (owned)
        entry.Desktop.Owned = *owned;
    phonebook.SetSaved(false);
}

TDesktopContactWrite DecideDesktopContactWrite(const TSymbianPhonebookEntry &entry, const QString &cardUid,
                                               const QByteArray &cardDigestNow)
{
    // What the contact agreed on was with the card of its UID only.
    if (entry.Desktop.Uid.isEmpty() || entry.Desktop.Uid != cardUid)
        return TDesktopContactWrite::Write;
    // The card is the other copy here, in the place of the phone's.
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.UserChanged = entry.Desktop.Digest.isEmpty() || entry.Desktop.Digest != DesktopContactDigest(entry);
    copies.PhoneChanged = !entry.Desktop.ItemDigest.isEmpty() && entry.Desktop.ItemDigest != cardDigestNow;
    switch (ResolveCopies(copies)) {
    case TCopyOutcome::KeepOurs:
        return TDesktopContactWrite::Write;
    case TCopyOutcome::KeepBoth:
        return TDesktopContactWrite::ChangedOnBoth;
    default:
        return TDesktopContactWrite::LeaveCard;
    }
}

QString ChangedOnBothLine(const TSymbianPhonebookEntry &entry, const QString &where)
{
    return QCoreApplication::translate("TPhonebookForm",
                                       "%1 was changed both here and %2 since the last exchange; neither was written "
                                       "over. Compare the two: to keep one, delete the other and exchange again.")
        .arg(ShownName(&entry), where);
}

QString DesktopContactsSide()
{
    return QCoreApplication::translate("TPhonebookForm", "in the desktop contacts");
}

QString AddressBookSide()
{
    return QCoreApplication::translate("TPhonebookForm", "in the address book");
}

TDesktopContactBindings::TDesktopContactBindings(const TSymbianPhonebook &phonebook, const QSet<QString> &uidsHere)
{
    for (int i = 0; i < phonebook.Count(); ++i) {
        TSymbianPhonebookEntry *held = phonebook.GetEntry(i);
        // A contact bound before the exchange kept its digests cannot tell
        // which side changed: its card is matched by name, as it was then.
        if (!held || !held->Desktop.Agreed())
            continue;
        byUid_.insert(held->Desktop.Uid, held);
        if (!uidsHere.contains(held->Desktop.Uid))
            unbound_.append(held);
    }
}

TSymbianPhonebookEntry *TDesktopContactBindings::Meet(const QString &uid, const std::function<QByteArray()> &cardDigest,
                                                      const QString &where, QStringList *problems, bool &leave) const
{
    leave = false;
    TSymbianPhonebookEntry *held = uid.isEmpty() ? nullptr : byUid_.value(uid);
    if (!held)
        return nullptr;
    return Settle(held, uid, cardDigest(), where, problems, leave);
}

namespace {
bool HoldsTheCardsValues(const TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &card);
} // namespace

TSymbianPhonebookEntry *TDesktopContactBindings::Rebind(TSymbianPhonebook &phonebook,
                                                        const TSymbianPhonebookEntry &card,
                                                        const QByteArray &cardDigest, const QString &where,
                                                        QStringList *problems, bool &leave)
{
    leave = false;
    const QString uid = card.Desktop.Uid;
    const QString key = ContactKey(&card, false);
    QList<TSymbianPhonebookEntry *> candidates;
    for (TSymbianPhonebookEntry *held : std::as_const(unbound_)) {
        if (held->Desktop.ItemDigest == cardDigest || (!key.isEmpty() && ContactKey(held, false) == key))
            candidates.append(held);
    }
    // A contact bound to a card of another store lost nothing here.
    QList<TSymbianPhonebookEntry *> goneHere;
    for (TSymbianPhonebookEntry *held : std::as_const(unbound_)) {
        if (held->Desktop.Store.isEmpty() || held->Desktop.Store == card.Desktop.Store)
            goneHere.append(held);
    }
    // Renamed as well: only what the card holds besides its names can show
    // whose it is.
    if (candidates.isEmpty()) {
        for (TSymbianPhonebookEntry *held : std::as_const(goneHere)) {
            if (HoldsTheCardsValues(*held, card))
                candidates.append(held);
        }
    }
    if (uid.isEmpty())
        return nullptr;
    if (candidates.isEmpty()) {
        // A contact whose card is gone may be this very card under a new
        // UID and name; that cannot be proven, so the user hears of both.
        if (!goneHere.isEmpty()) {
            QStringList gone;
            for (const TSymbianPhonebookEntry *held : std::as_const(goneHere))
                gone << ShownName(held);
            const QString line = QCoreApplication::translate(
                                     "TPhonebookForm",
                                     "The card of %1 %2 is new to this program and came in as a contact of its own, "
                                     "while the cards of %3 are gone from there. If it is one of those under a new "
                                     "name, delete the contact you do not want to keep.")
                                     .arg(ShownName(&card), where, gone.join(QLatin1String(", ")));
            CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
            if (problems)
                *problems << line;
        }
        return nullptr;
    }
    QString line;
    TSymbianPhonebookEntry *held = nullptr;
    if (candidates.size() == 1) {
        held = candidates.first();
        unbound_.removeOne(held);
        byUid_.remove(held->Desktop.Uid);
        byUid_.insert(uid, held);
        held->Desktop.Uid = uid;
        phonebook.SetSaved(false);
        line = QCoreApplication::translate("TPhonebookForm",
                                           "The card of %1 %2 has a new UID: it was taken as the card of the same "
                                           "contact, found by its name or content")
                   .arg(ShownName(held), where);
    } else {
        line = QCoreApplication::translate("TPhonebookForm",
                                           "The card of %1 %2 has a new UID, and more than one contact could be its "
                                           "own: it came in as a contact of its own")
                   .arg(ShownName(&card), where);
    }
    CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
    if (problems)
        *problems << line;
    return held ? Settle(held, uid, cardDigest, where, problems, leave) : nullptr;
}

TSymbianPhonebookEntry *TDesktopContactBindings::Settle(TSymbianPhonebookEntry *held, const QString &uid,
                                                        const QByteArray &cardDigest, const QString &where,
                                                        QStringList *problems, bool &leave) const
{
    switch (DecideDesktopContactWrite(*held, uid, cardDigest)) {
    case TDesktopContactWrite::LeaveCard:
        return held;
    case TDesktopContactWrite::ChangedOnBoth: {
        const QString line = ChangedOnBothLine(*held, where);
        CallLogger.Log(QStringLiteral("Contacts import: %1").arg(line));
        if (problems)
            *problems << line;
        break;
    }
    case TDesktopContactWrite::Write:
        break;
    }
    leave = true;
    return nullptr;
}

void AddDesktopContactFieldKind(QSet<int> &fields, TFieldKind kind, int location, bool anyPlace)
{
    if (!anyPlace) {
        fields.insert(DesktopContactFieldKey(kind, location));
        return;
    }
    for (const int place : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business})
        fields.insert(DesktopContactFieldKey(kind, place));
}

namespace {

bool IsNumberKind(TFieldKind kind)
{
    return kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax
           || kind == FieldKind::Pager;
}

// A value as the card and the contact are compared by: a number by its
// dialable characters, as the prefix rules and the cards' own spacing leave
// them.
QString CardValueKey(const TSymbianPhoneNumber &field)
{
    const QString value = field.ValueText().trimmed();
    return IsNumberKind(field.GetKind()) ? DialledNumber(value) : value;
}

// A value as the card held it, as a stamp: its kind and place, and its
// text as CardValueKey compares it.
QByteArray CardValueStamp(const TSymbianPhoneNumber &field)
{
    return TDesktopContactMerge::Stamp(QString::number(field.GetKind()) + QLatin1Char(',')
                                       + QString::number(field.GetLocation()) + QLatin1Char(':')
                                       + CardValueKey(field));
}

bool IsPersonNameKind(TFieldKind kind)
{
    return kind == FieldKind::FirstName || kind == FieldKind::LastName || kind == FieldKind::MiddleName
           || kind == FieldKind::NamePrefix || kind == FieldKind::NameSuffix || kind == FieldKind::Nickname;
}

// Every value the card holds besides its names is the contact's, and one of
// them is a number or an e-mail address: content that proves a renamed card
// is the contact's (a card of names alone proves nothing).
bool HoldsTheCardsValues(const TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &card)
{
    const auto keyOf = [](const TSymbianPhoneNumber &field) {
        return QString::number(field.GetKind()) + QLatin1Char(':') + CardValueKey(field);
    };
    QSet<QString> heldValues;
    for (int i = 0; i < held.Fields().Count(); ++i)
        heldValues.insert(keyOf(*held.Fields().GetField(i)));
    bool reaches = false;
    for (int i = 0; i < card.Fields().Count(); ++i) {
        const TSymbianPhoneNumber &field = *card.Fields().GetField(i);
        const TFieldKind kind = field.GetKind();
        if (IsPersonNameKind(kind) || kind == FieldKind::Picture || CardValueKey(field).isEmpty())
            continue;
        if (!heldValues.contains(keyOf(field)))
            return false;
        reaches = reaches || IsNumberKind(kind) || kind == FieldKind::Email;
    }
    return reaches;
}

// The contact's values of the fields a card holds that the card held at the
// last agreement and no longer has go: a number replaced in the card is
// replaced here, not kept beside the new one. A value the card never held
// (it did not fit, or no export wrote it there) is no deletion and stays;
// so do the names (the card's already) and what the card cannot hold.
void DropWhatTheCardDropped(TSymbianPhonebookEntry &held, const TSymbianPhonebookEntry &card,
                            const QSet<int> &cardFields)
{
    QSet<QByteArray> cardValues;
    const TSymbianPhoneNumberList &from = card.Fields();
    for (int i = 0; i < from.Count(); ++i)
        cardValues.insert(CardValueStamp(*from.GetField(i)));
    // What the card held then, as the import read it; a contact bound by an
    // older version keeps only the texts the last export left in the card.
    const auto agreed = held.Desktop.Owned.constFind(kDesktopContactValues);
    const bool known = agreed != held.Desktop.Owned.cend();
    QSet<QByteArray> heldThen;
    if (known) {
        for (const QByteArray &stamp : TDesktopContactMerge::Stamps(*agreed))
            heldThen.insert(stamp);
    } else {
        for (const QByteArray &stamps : std::as_const(held.Desktop.Owned)) {
            for (const QByteArray &stamp : TDesktopContactMerge::Stamps(stamps))
                heldThen.insert(stamp);
        }
    }
    TSymbianPhoneNumberList &fields = held.Fields();
    for (int i = fields.Count() - 1; i >= 0; --i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        const TFieldKind kind = field->GetKind();
        if (kind == FieldKind::FirstName || kind == FieldKind::LastName || kind == FieldKind::MiddleName
            || kind == FieldKind::Company || kind == FieldKind::Picture)
            continue;
        if (!cardFields.contains(DesktopContactFieldKey(kind, field->GetLocation())))
            continue;
        const QByteArray stamp = CardValueStamp(*field);
        if (cardValues.contains(stamp))
            continue;
        if (heldThen.contains(known ? stamp : TDesktopContactMerge::Stamp(field->ValueText())))
            fields.DeleteField(i);
    }
}

} // namespace

QByteArray DesktopContactValues(const TSymbianPhonebookEntry &read)
{
    QByteArrayList stamps;
    const TSymbianPhoneNumberList &fields = read.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const QByteArray stamp = CardValueStamp(*fields.GetField(i));
        if (!stamps.contains(stamp))
            stamps << stamp;
    }
    return stamps.join(',');
}

QString UnplacedValuesLine(const TSymbianPhonebookEntry &entry, const QStringList &values, const QString &where)
{
    return QCoreApplication::translate("TPhonebookForm",
                                       "The card of %1 %2 has no room for %3: kept here only, not written there.")
        .arg(ShownName(&entry), where, values.join(QStringLiteral(", ")));
}

void TDesktopContactBindings::BringIn(TSymbianPhonebook &phonebook, TSymbianPhonebookEntry *held,
                                      std::unique_ptr<TSymbianPhonebookEntry> card, const QSet<int> &cardFields)
{
    if (!held || !card) {
        if (card)
            phonebook.AddEntry(std::move(card), false);
        return;
    }
    const QByteArray before = held->ContentDigest();
    const QString uid = card->Desktop.Uid;
    const bool agreed = !card->Desktop.ItemDigest.isEmpty();
    DropWhatTheCardDropped(*held, *card, cardFields);
    TSymbianPhonebookEntry *merged = phonebook.TakeCardInto(held, std::move(card));
    if (!merged)
        return;
    // What the card changed is the user's edit, made there: the next write
    // carries it to the phone.
    if (merged->ContentDigest() != before)
        merged->Changed = true;
    // The contact as it now is, the values the card has no room for among
    // them, is what the two agree on.
    if (agreed && merged->Desktop.Uid == uid)
        merged->Desktop.Digest = DesktopContactDigest(*merged);
}
