#pragma once
// The nine speed-dial positions on the one loop between copies (link/copies/
// CopiesSync.h): each keeps the value it had when the phone and the computer
// last agreed on it (a read of the positions, or a write of one), so that a
// read keeps the user's unwritten change of a position and takes the
// handset's where only the handset changed it, and a write changes a
// position on the phone only while the phone still holds the agreed value.

#include "link/copies/CopiesReport.h"

#include <QByteArrayList>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class TSymbianPhonebook;

// One position as a copy holds it: the phone contact's id and the number,
// or nothing (a free position).
struct TSpeedDialValue
{
    // 0 for a free position.
    qint32 Contact = 0;
    QString Number;

    bool operator==(const TSpeedDialValue &) const = default;
};

// What the phone's table holds, positions 1 to 9.
using TSpeedDialTable = std::array<TSpeedDialValue, 9>;

class TSpeedDialCopies
{
public:
    // The value the book binds at the position now (a contact kept on the
    // computer gives its local id, which no phone value has).
    static TSpeedDialValue Held(const TSymbianPhonebook &book, int position);
    // The book binds at the position what `value` names: the field of that
    // number in the contact of that id, or nothing for a free position.
    static bool Binds(const TSymbianPhonebook &book, int position, const TSpeedDialValue &value);

    // The value of the last agreement; none while there was none.
    std::optional<TSpeedDialValue> Agreed(int position) const;
    void Agree(int position, const TSpeedDialValue &value);
    // Nothing agreed any more (another phone's contacts).
    void Forget();

    // The agreed values as the cache keeps them, one line a known position
    // ("position,contact,number in hex"), and back; lines that do not
    // convert are passed over (that position is unknown).
    QByteArrayList ToLines() const;
    void FromLines(const QByteArrayList &lines);
    // The positions the book binds otherwise than agreed: the user's changes
    // not yet written, whose marks the contacts' cache does not keep.
    QList<int> ChangedPositions(const TSymbianPhonebook &book) const;

    // A read of the whole table (`phone`; positions below `first` are none
    // the model has, and become free) settled with the book's: the positions the handset
    // changed and the user did not take the phone's value, unmarked; those
    // the user changed keep theirs, marked. Returns the loop's report: the
    // user is told of the positions both sides changed (KeptBeside, by
    // number).
    TCopiesReport SettleRead(TSymbianPhonebook &book, const TSpeedDialTable &phone, int first);

    // What a write does with position `position`, changed here, whose value
    // the phone holds now is `phone`: Write, Skip (nothing to send: the
    // phone's value is taken, unmarked), or SettleAsRead (the handset
    // changed it too: the user's stays, marked, and `report` names it as
    // kept beside, for the user to be told).
    enum class TWrite { Write, Skip, SettleAsRead };
    TWrite BeforeWrite(TSymbianPhonebook &book, int position, const TSpeedDialValue &phone, TCopiesReport &report);

private:
    // Binds the position to the phone's value, as a read takes it.
    static void TakePhone(TSymbianPhonebook &book, int position, const TSpeedDialValue &phone);

    std::array<std::optional<TSpeedDialValue>, 9> AgreedValues;
};
