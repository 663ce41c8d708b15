#include "contacts/SpeedDialCopies.h"

#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/core/Converters.h"
#include "link/copies/EntryCopies.h"

#include <QSet>

static_assert(TSymbianPhonebook::SpeedDialCount == 9);

namespace {

// The field of the phone contact `value` names, or null.
TSymbianPhoneNumber *FieldOf(TSymbianPhonebook &book, const TSpeedDialValue &value)
{
    if (value.Contact < 1)
        return nullptr;
    TSymbianPhonebookEntry *entry = book.FindEntry(0, qint16(value.Contact));
    const int at = entry ? entry->Fields().FindNumber(value.Number, false, -1) : -1;
    return at >= 0 ? entry->Fields().GetField(at) : nullptr;
}

TEntryCopies CopiesOf(const TSymbianPhonebook &book, int position, const TSpeedDialValue &phone,
                      const std::optional<TSpeedDialValue> &agreed)
{
    TEntryCopies copies;
    // Every phone has the nine positions, and the table is read whole.
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    // A change is a difference from the agreed value, not a mark alone: a
    // change undone, or one the phone already holds, is none. Nor is a
    // position left empty because the user took its contact out of this
    // list: the contact stays on the phone, and so does its speed dial.
    const bool leftWithItsContact = agreed && agreed->Contact > 0 && book.IsRemoved(agreed->Contact)
                                    && !book.GetSpeedDial(position);
    copies.UserChanged = book.SpeedDialChanged(position) && !leftWithItsContact
                         && !TSpeedDialCopies::Binds(book, position, phone)
                         && (!agreed || !TSpeedDialCopies::Binds(book, position, *agreed));
    copies.PhoneChanged = agreed && phone != *agreed;
    return copies;
}

} // namespace

TSpeedDialValue TSpeedDialCopies::Held(const TSymbianPhonebook &book, int position)
{
    const TSymbianPhoneNumber *field = book.GetSpeedDial(position);
    const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
    if (!entry)
        return {};
    return {entry->ID(), field->GetValueText()};
}

bool TSpeedDialCopies::Binds(const TSymbianPhonebook &book, int position, const TSpeedDialValue &value)
{
    const TSymbianPhoneNumber *field = book.GetSpeedDial(position);
    const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
    if (value.Contact < 1)
        return !entry;
    if (!entry || entry->ID() != value.Contact || entry->PhoneStorage() == 1)
        return false;
    const int at = entry->Fields().FindNumber(value.Number, false, -1);
    return at >= 0 && entry->Fields().GetField(at) == field;
}

std::optional<TSpeedDialValue> TSpeedDialCopies::Agreed(int position) const
{
    if (position < 1 || position > int(AgreedValues.size()))
        return std::nullopt;
    return AgreedValues[size_t(position - 1)];
}

void TSpeedDialCopies::Agree(int position, const TSpeedDialValue &value)
{
    if (position >= 1 && position <= int(AgreedValues.size()))
        AgreedValues[size_t(position - 1)] = value;
}

void TSpeedDialCopies::Forget()
{
    AgreedValues.fill(std::nullopt);
}

QByteArrayList TSpeedDialCopies::ToLines() const
{
    QByteArrayList lines;
    for (int position = 1; position <= int(AgreedValues.size()); ++position) {
        if (const std::optional<TSpeedDialValue> &value = AgreedValues[size_t(position - 1)])
            lines.append(QByteArray::number(position) + ',' + QByteArray::number(value->Contact) + ','
                         + WideStrToHex(value->Number));
    }
    return lines;
}

void TSpeedDialCopies::FromLines(const QByteArrayList &lines)
{
    Forget();
    for (const QByteArray &line : lines) {
        const QByteArrayList parts = line.split(',');
        bool positionOk = false;
        bool contactOk = false;
        const int position = parts.value(0).toInt(&positionOk);
        const qint32 contact = parts.value(1).toInt(&contactOk);
        if (parts.size() != 3 || !positionOk || !contactOk)
            continue;
        Agree(position, {contact, HexToWideStr(parts.at(2))});
    }
}

QList<int> TSpeedDialCopies::ChangedPositions(const TSymbianPhonebook &book) const
{
    QList<int> changed;
    for (int position = 1; position <= int(AgreedValues.size()); ++position) {
        const std::optional<TSpeedDialValue> &agreed = AgreedValues[size_t(position - 1)];
        if (agreed && !Binds(book, position, *agreed))
            changed.append(position);
    }
    return changed;
}

void TSpeedDialCopies::TakePhone(TSymbianPhonebook &book, int position, const TSpeedDialValue &phone)
{
    book.SetSpeedDial(position, FieldOf(book, phone));
    // Binding marks the position; taking the phone's value is no edit.
    book.ClearSpeedDialMark(position);
}

QList<int> TSpeedDialCopies::SettleRead(TSymbianPhonebook &book, const TSpeedDialTable &phone, int first)
{
    QList<int> take;
    QList<int> keptBoth;
    QSet<const TSymbianPhoneNumber *> kept;
    for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position) {
        // A position the model does not have is free, whatever was bound.
        if (position < first) {
            Agree(position, TSpeedDialValue());
            take.append(position);
            continue;
        }
        const TSpeedDialValue theirs = phone[size_t(position - 1)];
        switch (ResolveCopies(CopiesOf(book, position, theirs, Agreed(position)))) {
        case TCopyOutcome::KeepBoth:
            keptBoth.append(position);
            [[fallthrough]];
        case TCopyOutcome::KeepOurs:
            kept.insert(book.GetSpeedDial(position));
            break;
        default:
            take.append(position);
            break;
        }
        Agree(position, theirs);
    }
    for (const int position : std::as_const(take)) {
        const TSpeedDialValue theirs = *Agreed(position);
        // A number the user put at another position stays there: one
        // field, one position.
        TSymbianPhoneNumber *field = FieldOf(book, theirs);
        book.SetSpeedDial(position, kept.contains(field) ? nullptr : field);
    }
    // Binding marks what it touched, also a position a field left: none of
    // that is the user's change.
    for (const int position : std::as_const(take))
        book.ClearSpeedDialMark(position);
    return keptBoth;
}

TSpeedDialCopies::TWrite TSpeedDialCopies::BeforeWrite(TSymbianPhonebook &book, int position,
                                                       const TSpeedDialValue &phone)
{
    const std::optional<TSpeedDialValue> agreed = Agreed(position);
    switch (ResolveWrite(CopiesOf(book, position, phone, agreed), false)) {
    case TWriteOutcome::Write:
        return TWrite::Write;
    case TWriteOutcome::SettleAsRead:
        Agree(position, phone);
        return TWrite::SettleAsRead;
    case TWriteOutcome::Skip:
    case TWriteOutcome::AskBeforeMakingAgain:
        break;
    }
    TakePhone(book, position, phone);
    Agree(position, phone);
    return TWrite::Skip;
}
