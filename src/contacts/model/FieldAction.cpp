#include "contacts/model/FieldAction.h"

#include "contacts/model/PhonebookEntry.h"

#include <algorithm>

namespace {

bool SameLabel(const TSymbianPhoneNumber *a, const TSymbianPhoneNumber *b)
{
    return a->FieldLabel() == b->FieldLabel();
}

// Everything the phone stores beside the label and the value: a field that
// differs in any of it must be written again even when both match.
bool SameFlagsAndMarks(const TSymbianPhoneNumber *a, const TSymbianPhoneNumber *b)
{
    return a->Hidden() == b->Hidden() && a->Disabled() == b->Disabled() && a->VoiceDial() == b->VoiceDial() &&
           a->GetDefaultCall() == b->GetDefaultCall() && a->GetDefaultSMS() == b->GetDefaultSMS() &&
           a->GetDefaultMMS() == b->GetDefaultMMS() && a->GetDefaultEmail() == b->GetDefaultEmail() &&
           a->GetDefaultVideoCall() == b->GetDefaultVideoCall() &&
           a->GetDefaultInternet() == b->GetDefaultInternet() && a->GetDefaultPTT() == b->GetDefaultPTT();
}

} // namespace

TFieldAction *TFieldActionScheduler::GetAction(int index) const
{
    return index >= 0 && index < Count() ? actions_[size_t(index)].get() : nullptr;
}

void TFieldActionScheduler::AddAction(quint8 kind, TSymbianPhoneNumber *newField, TSymbianPhoneNumber *oldField)
{
    auto action = std::make_unique<TFieldAction>();
    action->Kind = kind;
    action->NewField = newField;
    action->OldField = oldField;
    actions_.push_back(std::move(action));
}

void TFieldActionScheduler::Delete(int index)
{
    if (index >= 0 && index < Count())
        actions_.erase(actions_.begin() + index);
}

void TFieldActionScheduler::Clear()
{
    actions_.clear();
}

std::vector<TFieldAction *> TFieldActionScheduler::ActionsFor(const TSymbianPhoneNumber *field) const
{
    std::vector<TFieldAction *> found;
    for (const auto &action : actions_) {
        if (action->OldField == field)
            found.push_back(action.get());
    }
    return found;
}

bool TFieldActionScheduler::HasActionFor(const TSymbianPhoneNumber *field) const
{
    return std::any_of(actions_.begin(), actions_.end(),
                       [field](const auto &action) { return action->OldField == field; });
}

void TFieldActionScheduler::Optimize()
{
    std::erase_if(actions_, [](const auto &action) { return action->Kind == TFieldAction::Keep; });
    // Additions go last, so that the updates and deletions address the
    // phone's fields by the indexes its copy was read with.
    std::stable_partition(actions_.begin(), actions_.end(),
                          [](const auto &action) { return action->Kind != TFieldAction::Add; });
}

void TFieldActionScheduler::BuildPlan(const TSymbianPhonebookEntry &local, const TSymbianPhonebookEntry &phone)
{
    Clear();
    const TSymbianPhoneNumberList &phoneFields = phone.Fields();
    // What the user never saw of the phone's contact is not the user's to
    // change: the contact may lack a field because its read failed, not
    // because the user removed it.
    const auto unread = [&](const TSymbianPhoneNumber *held) { return local.FieldUnread(held->ID()); };
    const bool mayDelete = !local.ReadInPart() || SamePhoneTime(local.LastModified, phone.LastModified);

    // The phone's fields `field` may be written over: same kind and
    // location, not yet taken by another local field. Asked afresh each
    // time, so that no phone field is paired twice.
    const auto candidates = [&](const TSymbianPhoneNumber *field) {
        QList<TSymbianPhoneNumber *> list = phoneFields.ListKind(field->GetKind(), field->GetLocation());
        list.removeIf([&](const TSymbianPhoneNumber *held) { return HasActionFor(held) || unread(held); });
        return list;
    };
    const auto firstWhere = [](const QList<TSymbianPhoneNumber *> &list, auto &&matches) -> TSymbianPhoneNumber * {
        const auto it = std::find_if(list.begin(), list.end(), matches);
        return it != list.end() ? *it : nullptr;
    };

    std::vector<TSymbianPhoneNumber *> pending;
    const TSymbianPhoneNumberList &localFields = local.Fields();
    pending.reserve(size_t(localFields.Count()));
    for (int i = 0; i < localFields.Count(); ++i)
        pending.push_back(localFields.GetField(i));

    // Each pass sees the pending fields as they stood when it began and
    // keeps those it could not place for the next, looser one.
    const auto pass = [&pending](auto &&place) {
        std::vector<TSymbianPhoneNumber *> left;
        for (TSymbianPhoneNumber *field : pending) {
            if (!place(field))
                left.push_back(field);
        }
        pending = std::move(left);
    };

    // Label and value equal: the same field, kept or rewritten for its
    // flags and marks. A kind the phone's copy lacks at that location is
    // new.
    pass([&](TSymbianPhoneNumber *field) {
        const QList<TSymbianPhoneNumber *> list = candidates(field);
        if (list.isEmpty()) {
            AddAction(TFieldAction::Add, field, nullptr);
            return true;
        }
        TSymbianPhoneNumber *same = firstWhere(list, [field](const TSymbianPhoneNumber *held) {
            return SameLabel(field, held) && field->HasSameValue(*held);
        });
        if (!same)
            return false;
        AddAction(SameFlagsAndMarks(field, same) ? TFieldAction::Keep : TFieldAction::Update, field, same);
        return true;
    });
    // The value kept, the label changed; then the label kept, the value
    // changed.
    pass([&](TSymbianPhoneNumber *field) {
        TSymbianPhoneNumber *similar = firstWhere(
            candidates(field), [field](const TSymbianPhoneNumber *held) { return field->HasSameValue(*held); });
        if (similar)
            AddAction(TFieldAction::Update, field, similar);
        return similar != nullptr;
    });
    pass([&](TSymbianPhoneNumber *field) {
        TSymbianPhoneNumber *similar = firstWhere(
            candidates(field), [field](const TSymbianPhoneNumber *held) { return SameLabel(field, held); });
        if (similar)
            AddAction(TFieldAction::Update, field, similar);
        return similar != nullptr;
    });
    // Whatever is left takes any free field of its kind, else is new.
    pass([&](TSymbianPhoneNumber *field) {
        const QList<TSymbianPhoneNumber *> list = candidates(field);
        if (list.isEmpty())
            AddAction(TFieldAction::Add, field, nullptr);
        else
            AddAction(TFieldAction::Update, field, list.first());
        return true;
    });

    // From the last field down, so that each deletion leaves the indexes of
    // the fields still to delete as they are. A hidden field is a blank one
    // the phone keeps for its own layout (an address part, say): it is not
    // the user's to lose.
    for (int i = phoneFields.Count() - 1; i >= 0 && mayDelete; --i) {
        TSymbianPhoneNumber *held = phoneFields.GetField(i);
        if (!held->Hidden() && !HasActionFor(held) && !unread(held))
            AddAction(TFieldAction::Delete, nullptr, held);
    }

    Optimize();
}
