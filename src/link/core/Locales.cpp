/*
 * Answers which locale the user, the machine and the program's language have, and derives the list
 * separator from a locale. The user's locale comes from Qt and is the fallback for the other two.
 * Only the language locale is kept here, behind a mutex, so that a language switch and readers on
 * other threads do not collide; readers get a copy.
 */
#include "link/core/Locales.h"

#include <QFile>
#include <QMutex>

#include <optional>

namespace {

QLocale LocaleFromName(QString name)
{
    // "de_DE.UTF-8@euro" names the locale "de_DE".
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLocale::c();
    return QLocale(name);
}

} // namespace

QLocale UserLCID()
{
    return QLocale::system();
}

namespace {

struct TLanguageLocale
{
    QMutex Lock;
    std::optional<QLocale> Locale;
};

// Created at the first call, so that it exists whether the reader or the setter comes first.
TLanguageLocale &LanguageLocaleStore()
{
    static TLanguageLocale store;
    return store;
}

} // namespace

QLocale LanguageLocale()
{
    TLanguageLocale &store = LanguageLocaleStore();
    const QMutexLocker lock(&store.Lock);
    return store.Locale.value_or(UserLCID());
}

void SetLanguageLocale(const QLocale &locale)
{
    TLanguageLocale &store = LanguageLocaleStore();
    const QMutexLocker lock(&store.Lock);
    store.Locale = locale;
}

QLocale SystemLCID()
{
    // The machine-wide setting, where the distribution keeps it.
    for (const char *path : {"/etc/locale.conf", "/etc/default/locale"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine(4096).trimmed();
            // The first LANG line decides, and no further file is read. An empty value gives the C
            // locale, not the fallback to the user's.
            if (line.startsWith("LANG=")) {
                QByteArray value = line.mid(5);
                if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')))
                    value = value.mid(1, value.size() - 2);
                return LocaleFromName(QString::fromLatin1(value));
            }
        }
    }
    return UserLCID();
}

QChar ListSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QChar ListSeparator()
{
    return ListSeparator(UserLCID());
}
