#pragma once
// Texts as the windows show and compare them: the characters of a phone
// number, word capitals, the user's locale order, shortened phone paths,
// reversed texts and the phone finder's connection errors.

#include <QByteArray>
#include <QString>

// The characters phone numbers may hold.
inline constexpr char PhoneNumberChars[] = "+1234567890*#pPwW -()";
QByteArray FilterPhoneNumberChars(const QByteArray &text);

// Lower case, then the first character and each one after a tab, space, ",",
// "." or ";" in upper case.
QString CapitalizeWords(const QString &text);

// -1, 0 or 1: the two texts compared without regard to case, in the order of
// the user's locale.
int WideCompareText(const QString &a, const QString &b);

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
