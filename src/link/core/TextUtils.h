#pragma once
// Small text routines the windows share: product name and version, the
// application title, phone-number filtering, word capitals, locale-aware
// comparison, key-state and path shortening for display, connection errors,
// reversed texts.

#include <QByteArray>
#include <QString>
#include <Qt>

QString GetProductName();

// The product name followed by " for Symbian OS smartphones" (translated).
QString ApplicationTitle();

// The program's version as "major.minor.release.build", from the version the
// application declares; empty when it declares none.
QString GetExeVersion();

// The characters phone numbers may hold.
inline constexpr char PhoneNumberChars[] = "+1234567890*#pPwW -()";
QByteArray FilterPhoneNumberChars(const QByteArray &text);

// Lower case, then the first character and each one after a tab, space, ",",
// "." or ";" in upper case.
QString CapitalizeWords(const QString &text);

// -1, 0 or 1: the two texts compared without regard to case, in the order of
// the user's locale.
int WideCompareText(const QString &a, const QString &b);

// Keyboard and mouse state as the trace lines show it.
enum TShiftStateFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = unsigned;
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                             bool doubleClick = false);
// "[Shift,Alt,Ctrl,Left,Right,Middle,Double]" with the members present.
QString ShiftStateToText(TShiftState state);

// Shortens a phone path ("\" separated) with "..." for display; unchanged when
// it is not longer than `maxLength` or `maxLength` is 3 or less.
QString ShrinkPath(const QString &path, int maxLength);

// The text of a connection-status code of the phone finder.
QString GetConnectionErrorText(int code);

// The characters in reverse order; a character outside the basic plane
// (a surrogate pair) stays whole.
QString ReverseString(const QString &text);

inline int MinInt(int a, int b)
{
    return a < b ? a : b;
}
inline int MaxInt(int a, int b)
{
    return a > b ? a : b;
}
