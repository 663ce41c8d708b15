#include "contacts/copies/GroupAndDialNotices.h"

#include "contacts/phone/n7650pbk.h"
#include "link/phone/EntryTexts.h"

#include <QStringList>

namespace {

QString JoinedNotice(const QString &resultText, const QString &part)
{
    return resultText.isEmpty() ? part : resultText + QStringLiteral(".\n") + part;
}

QString Listed(const char *text, const QStringList &items)
{
    return FillProgressText(EntryTr(text), {QString::number(items.size())}) + QLatin1Char(' ')
           + items.join(QStringLiteral(", "));
}

} // namespace

bool HasGroupAndDialNotices(const T7650Phonebook &book)
{
    return !book.GroupsSettled.KeptBoth.isEmpty() || !book.GroupsSettled.KeptAsOwn.isEmpty()
           || !book.SpeedDialsKeptBoth.isEmpty();
}

QString WithGroupAndDialNotices(const QString &resultText, const T7650Phonebook &book)
{
    QString text = resultText;
    if (!book.GroupsSettled.KeptBoth.isEmpty())
        text = JoinedNotice(text, Listed(QT_TRANSLATE_NOOP("TMainForm",
                                                     "%d caller group(s) were renamed here and on the phone. Your "
                                                     "names are kept, marked, and the next write sends them:"),
                                   book.GroupsSettled.KeptBoth));
    if (!book.GroupsSettled.KeptAsOwn.isEmpty())
        text = JoinedNotice(text, Listed(QT_TRANSLATE_NOOP("TMainForm",
                                                     "%d caller group(s) you renamed were deleted on the phone. They "
                                                     "are kept on the computer, and the next write makes them again:"),
                                   book.GroupsSettled.KeptAsOwn));
    if (!book.SpeedDialsKeptBoth.isEmpty()) {
        QStringList positions;
        for (const int position : book.SpeedDialsKeptBoth)
            positions.append(QString::number(position));
        text = JoinedNotice(text, Listed(QT_TRANSLATE_NOOP("TMainForm",
                                                     "%d speed dial(s) were changed here and on the phone. Yours are "
                                                     "kept, marked, and the next write sends them:"),
                                   positions));
    }
    return text;
}
