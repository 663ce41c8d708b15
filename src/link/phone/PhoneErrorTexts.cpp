/*
 * Turns the numeric error codes a phone reports into translated text for the user. A code is
 * mapped to a position in a fixed table of names, and whatever falls outside the table gets one
 * general text. The fuller form wraps that name together with the number, so even an unnamed code
 * can still be told apart. Both forms look their text up at call time, so they follow the
 * translation installed at that moment.
 */
#include "link/phone/PhoneErrorTexts.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The system's error codes from -1 down, in order.
const char *const SymbianErrorNames[] = {
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Not found"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "General error"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Cancelled"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Not enough memory"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Not supported"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad argument"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Loss of precision"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad handle"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Overflow"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Underflow"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Already exists"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Path not found"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Thread died"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "In use"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Server terminated"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Server busy"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Completion error"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Not ready"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Unknown"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Corrupt"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Access denied"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Locked"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Write failed"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Dismounted"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "End of file"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Disk full"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad driver"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad name"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Line failure"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Frame error"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Line overrun"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Parity error"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Timed out"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Could not connect"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Could not disconnect"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Disconnected"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad library entry point"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad descriptor"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Aborted"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Too big"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Division by zero"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Bad power"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Directory full"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Hardware not available"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Session closed"),
    QT_TRANSLATE_NOOP("PhoneErrorTexts", "Permission denied"),
};

// The context here must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
QString PhoneErrorTr(const char *text)
{
    return QCoreApplication::translate("PhoneErrorTexts", text);
}

} // namespace

QString SymbianErrorText(qint32 code)
{
    // Code -1 gives index 0, "Not found", and -14 gives 13, "In use". Widening comes before
    // negation because the lowest qint32 has no positive counterpart in 32 bits.
    const qint64 index = -qint64(code) - 1;
    // Zero and positive codes give a negative index, and codes below -46 run past the last name. A
    // name inserted or removed in the middle of the table would shift the meaning of every code
    // after it.
    if (index < 0 || index >= qint64(std::size(SymbianErrorNames)))
        return PhoneErrorTr(QT_TRANSLATE_NOOP("PhoneErrorTexts", "Unknown error"));
    return PhoneErrorTr(SymbianErrorNames[index]);
}

QString PhoneErrorText(qint32 code)
{
    // Code -14 reads "In use (phone error -14)". Passing both values to one arg call fills the
    // places in a single pass, so a percent sign inside the name is not taken for a placeholder.
    return PhoneErrorTr(QT_TRANSLATE_NOOP("PhoneErrorTexts", "%1 (phone error %2)"))
        .arg(SymbianErrorText(code), QString::number(code));
}
