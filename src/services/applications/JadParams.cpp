/*
 * Splits manifest lines into name and value pairs and picks items out of a comma-separated value,
 * trimming every piece with the same helper. Entries keep the order of their lines, and repeated
 * names stay separate entries.
 */
#include "services/applications/JadParams.h"

namespace {

// Blanks and every control character, as a manifest's line ends and tabs.
QString TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

TJadParams ParseJadParams(const QStringList &lines)
{
    TJadParams params;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // Later colons belong to the value: "A: b:c" gives the name "A" and the value "b:c".
        params.append({TrimControls(QStringView(line).left(colon)), TrimControls(QStringView(line).mid(colon + 1))});
    }
    return params;
}

QString GetCommaItem(const QString &text, int index)
{
    QStringList items = text.split(QLatin1Char(','));
    for (QString &item : items)
        item = TrimControls(item);
    if (index == -1)
        return items.join(QStringLiteral("\r\n"));
    // Negative indexes other than -1 end here too and give an empty text.
    return index >= 0 && index < items.size() ? items[index] : QString();
}
