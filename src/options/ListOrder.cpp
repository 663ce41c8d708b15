#include "options/ListOrder.h"

#include "link/core/Locales.h"

#include <QCollator>

int CompareListTexts(const QString &a, const QString &b)
{
    // Making a collator costs more than a comparison; a sort makes many.
    thread_local const QCollator collator = [] {
        QCollator made(UserLCID());
        made.setCaseSensitivity(Qt::CaseSensitive);
        return made;
    }();
    return collator.compare(a, b);
}
