#include "shell/ReleaseDate.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

TDateTime ReleaseDate()
{
    // __DATE__ reads "Mmm dd yyyy", the day padded with a blank.
    static const TDateTime date = [] {
        const QString text = QString::fromLatin1(__DATE__).simplified();
        const QDate day = QLocale::c().toDate(text, QStringLiteral("MMM d yyyy"));
        return EncodeDateTime(day, QTime(0, 0));
    }();
    return date;
}
