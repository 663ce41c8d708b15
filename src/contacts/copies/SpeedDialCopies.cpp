#include "contacts/copies/SpeedDialCopies.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Converters.h"
#include "link/copies/CopiesSync.h"

#include <QSet>

static_assert(TSymbianPhonebook::SpeedDialCount == 9);

namespace {

// The field of the phone contact `value` names, or null.
TSymbianPhoneNumber *FieldOf(TSymbianPhonebook &book, const TSpeedDialValue &value)
{
    if (value.Contact < 1)
        return nullptr;
    // The number itself, not one that merely contains it ("+4930" is in
    // "+49301").
    TSymbianPhonebookEntry *entry = book.FindEntry(0, qint16(value.Contact));
    return entry ? entry->Fields().FindValue(value.Number) : nullptr;
}

TEntryCopies DialCopiesOf(const TSymbianPhonebook &book, int position, const TSpeedDialValue &phone,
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

// The table's side of the one loop between copies (link/copies/
// CopiesSync.h): a position is bound to the phone's of the same number, and
// told changed by its agreed value. Every phone has every position, so none
// is new or gone. A read's outcomes are noted and bound after all are known:
// a number the user kept at one position is not bound at another.
struct TPosition
{
    int Number;
};

class TSpeedDialSync final : public ICopiesWriteAdapter<TPosition, TSpeedDialValue, int>
{
public:
    TSpeedDialSync(TSymbianPhonebook &book, const TSpeedDialCopies &agreement, int first, int last)
        : Sync(*this), Book(book), Agreement(agreement)
    {
        for (int position = first; position <= last; ++position)
            Positions.append(TPosition{position});
    }

    TCopiesSync<TPosition, TSpeedDialValue, int> Sync;
    // What the phone holds at each position, as listed or looked at.
    TSpeedDialTable Phone;
    // The read's outcomes: positions to take the phone's value, and the
    // fields the user's positions keep.
    QList<int> Taken;
    QSet<const TSymbianPhoneNumber *> Kept;

    TPosition &At(int position) { return Positions[position - Positions.first().Number]; }

    QList<TPosition *> Ours() override
    {
        QList<TPosition *> ours;
        for (TPosition &position : Positions)
            ours.append(&position);
        return ours;
    }
    std::optional<int> BoundKey(const TPosition &position) const override { return position.Number; }
    bool UserChanged(const TPosition &position) const override
    {
        return DialCopiesOf(Book, position.Number, PhoneAt(position), Agreement.Agreed(position.Number)).UserChanged;
    }
    bool Mark(const TPosition &position) const override { return Book.SpeedDialChanged(position.Number); }
    void SetMark(TPosition &position, bool mark) override
    {
        if (mark == Book.SpeedDialChanged(position.Number))
            return;
        if (mark)
            Book.MarkSpeedDialChanged(position.Number);
        else
            Book.ClearSpeedDialMark(position.Number);
    }
    QString NameOf(const TPosition &position) const override { return QString::number(position.Number); }
    QString NameOfOther(const TSpeedDialValue &theirs) const override { return theirs.Number; }
    bool OtherChanged(const TPosition &position, const TSpeedDialValue &theirs) const override
    {
        return DialCopiesOf(Book, position.Number, theirs, Agreement.Agreed(position.Number)).PhoneChanged;
    }

    // Every position is listed and bound: nothing comes in new, nothing goes.
    void TakeNew(std::unique_ptr<TSpeedDialValue>) override {}
    void DropOurs(TPosition &) override {}
    bool KeepOursOnly(TPosition &) override { return true; }

    TPosition *TakeOther(TPosition &position, std::unique_ptr<TSpeedDialValue>) override
    {
        Taken.append(position.Number);
        return &position;
    }
    void KeepOurs(TPosition &position, const TSpeedDialValue &) override
    {
        Kept.insert(Book.GetSpeedDial(position.Number));
    }
    void KeepBoth(TPosition &position, std::unique_ptr<TSpeedDialValue>) override
    {
        Kept.insert(Book.GetSpeedDial(position.Number));
    }

private:
    const TSpeedDialValue &PhoneAt(const TPosition &position) const { return Phone[size_t(position.Number - 1)]; }

    TSymbianPhonebook &Book;
    const TSpeedDialCopies &Agreement;
    QList<TPosition> Positions;
};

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
    return entry->Fields().FindValue(value.Number) == field;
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

TCopiesReport TSpeedDialCopies::SettleRead(TSymbianPhonebook &book, const TSpeedDialTable &phone, int first)
{
    // A position the model does not have is free, whatever was bound.
    QList<int> take;
    for (int position = 1; position < first; ++position) {
        Agree(position, TSpeedDialValue());
        take.append(position);
    }
    TSpeedDialSync sync(book, *this, first, TSymbianPhonebook::SpeedDialCount);
    sync.Phone = phone;
    sync.Sync.Begin();
    for (int position = first; position <= TSymbianPhonebook::SpeedDialCount; ++position)
        sync.Sync.Meet(position, std::make_unique<TSpeedDialValue>(phone[size_t(position - 1)]));
    sync.Sync.End(true);
    take += sync.Taken;
    for (int position = first; position <= TSymbianPhonebook::SpeedDialCount; ++position)
        Agree(position, phone[size_t(position - 1)]);
    for (const int position : std::as_const(take)) {
        const TSpeedDialValue theirs = *Agreed(position);
        // A number the user put at another position stays there: one
        // field, one position.
        TSymbianPhoneNumber *field = FieldOf(book, theirs);
        book.SetSpeedDial(position, sync.Kept.contains(field) ? nullptr : field);
    }
    // Binding marks what it touched, also a position a field left: none of
    // that is the user's change.
    for (const int position : std::as_const(take))
        book.ClearSpeedDialMark(position);
    return sync.Sync.Report();
}

TSpeedDialCopies::TWrite TSpeedDialCopies::BeforeWrite(TSymbianPhonebook &book, int position,
                                                       const TSpeedDialValue &phone, TCopiesReport &report)
{
    TSpeedDialSync sync(book, *this, position, position);
    sync.Phone[size_t(position - 1)] = phone;
    const TWriteOutcome outcome = sync.Sync.Look(sync.At(position), std::make_unique<TSpeedDialValue>(phone));
    report.Append(sync.Sync.Report());
    switch (outcome) {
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
