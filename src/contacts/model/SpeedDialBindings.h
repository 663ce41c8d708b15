#pragma once
// What the container's speed-dial table binds, held by the phone contact's
// id and the number rather than by field, so that the table can be bound
// again once a read has put new copies of those contacts in the place of the
// old ones. A read that ends early thus leaves every position as it was and
// marked as it was: a write then clears or sets only what the user changed.

#include <QString>

#include <array>

class TSymbianPhonebook;

class TSpeedDialBindings
{
public:
    // The table of `book` as it stands.
    explicit TSpeedDialBindings(const TSymbianPhonebook &book);

    // Binds each position again to the field of the same number in the
    // contact that now holds the phone's id (unbound when there is none)
    // and gives it back the changed mark it had.
    void Restore(TSymbianPhonebook &book) const;

private:
    struct TPosition
    {
        bool Bound = false;
        qint32 ContactID = 0;
        QString Number;
        bool Changed = false;
    };
    std::array<TPosition, 9> Positions;
};
