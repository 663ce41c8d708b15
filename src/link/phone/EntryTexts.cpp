/*
 * Fills and translates the texts of entry operations. EntryTr looks texts up under "TMainForm",
 * and the QT_TRANSLATE_NOOP marks must name the same context, or the translation is not found.
 */
#include "link/phone/EntryTexts.h"

#include "link/phone/PhoneProgress.h"

#include <QCoreApplication>

IEntryTexts::~IEntryTexts() = default;

// One scan from left to right, so a "%" inside a filled-in value is not read again. "%d of %d,
// 5%%" with 3 and 10 gives "3 of 10, 5%"; with 3 alone, "3 of %d, 5%".
QString FillProgressText(const QString &format, const QStringList &values)
{
    QString text;
    text.reserve(format.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 >= format.size()) {
            text.append(c);
            continue;
        }
        const QChar kind = format.at(i + 1);
        if (kind == u'%') {
            text.append(u'%');
            ++i;
        } else if ((kind == u'd' || kind == u's') && next < values.size()) {
            text.append(values.at(next++));
            ++i;
        } else {
            // Only the percent sign is copied; the character after it is taken as ordinary text on
            // the next turn.
            text.append(c);
        }
    }
    return text;
}

QString EntryTr(const char *text)
{
    return QCoreApplication::translate("TMainForm", text);
}

const char *ByOperation(int operation, const char *read, const char *write, const char *remove)
{
    return operation == phoneOpWrite ? write : operation == phoneOpDelete ? remove : read;
}

QString PhoneMemoryText()
{
    return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Phone memory"));
}

QString CheckingConnectionText()
{
    return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "The program is checking connection. Please repeat later."));
}

QString InterruptedByUserText()
{
    return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Process was interrupted by user"));
}
