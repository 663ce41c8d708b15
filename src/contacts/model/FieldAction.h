#pragma once
// The field-action planner: pairs the fields of a local contact with those
// of the phone's copy of it and plans which fields to update, delete and
// add, so that only the differences travel to the phone when the contact is
// written back. It sends nothing itself.

#include <QtGlobal>

#include <memory>
#include <vector>

class TSymbianPhoneNumber;
class TSymbianPhonebookEntry;

// One planned action on one field.
class TFieldAction
{
public:
    enum : quint8 { Keep = 0, Add = 1, Update = 2, Delete = 3 };

    quint8 Kind = Keep;
    // The field of the phone's copy; none for an addition (not owned).
    TSymbianPhoneNumber *OldField = nullptr;
    // The field of the local contact; none for a deletion (not owned).
    TSymbianPhoneNumber *NewField = nullptr;
};

// The plan: actions in the order they are to be carried out.
class TFieldActionScheduler
{
public:
    TFieldActionScheduler() = default;
    TFieldActionScheduler(const TFieldActionScheduler &) = delete;
    TFieldActionScheduler &operator=(const TFieldActionScheduler &) = delete;

    int Count() const { return int(actions_.size()); }
    // Nullptr out of range.
    TFieldAction *GetAction(int index) const;
    void AddAction(quint8 kind, TSymbianPhoneNumber *newField, TSymbianPhoneNumber *oldField);
    void Delete(int index);
    void Clear();
    // The actions whose OldField is `field`, in plan order.
    std::vector<TFieldAction *> ActionsFor(const TSymbianPhoneNumber *field) const;
    bool HasActionFor(const TSymbianPhoneNumber *field) const;

    // Drops the keep actions and moves every addition behind the other
    // actions, additions keeping their order among themselves.
    void Optimize();

    // Empties the plan and fills it for writing `local` over `phone`, the
    // phone's copy read with every field (empty and hidden ones too), each
    // field's ID being its index on the phone. `local`'s address fields are
    // expected completed (CompleteAddress) for locations 0 to 2. The result:
    // the updates in the order found, then the deletions from the highest
    // phone field index down, then the additions; so updates and deletions
    // address valid indexes while the plan is carried out. When `local` was
    // read in part, the phone's fields it never read are neither written
    // over nor deleted; and when the phone's copy is no longer the one it
    // was read from, no field is deleted at all.
    void BuildPlan(const TSymbianPhonebookEntry &local, const TSymbianPhonebookEntry &phone);

private:
    std::vector<std::unique_ptr<TFieldAction>> actions_;
};
