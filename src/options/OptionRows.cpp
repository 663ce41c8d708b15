// Reading and writing one option value in its stored form.

#include "options/OptionRows.h"

#include "platform/Registry.h"

#include <QtGlobal>

using Zandrel::RegIniFile;

namespace OptionValues {

// A flag is its integer read: any number but 0 is true; a text that is no
// number ("yes", "True") gives the fallback.
bool ReadFlag(const RegIniFile &ini, const QString &section, const char *name, bool fallback)
{
    return ini.ReadInteger(section, QLatin1String(name), fallback ? 1 : 0) != 0;
}

qint32 ReadNumber(const RegIniFile &ini, const QString &section, const char *name, qint32 fallback)
{
    return ini.ReadInteger(section, QLatin1String(name), fallback);
}

// A colour kept as its name or "$" hex; a text that does not convert gives
// the fallback.
TColor ReadColorName(const RegIniFile &ini, const QString &section, const char *name, TColor fallback)
{
    const QString text = ini.ReadString(section, QLatin1String(name), ColorToString(fallback));
    TColor color = fallback;
    if (!StringToColor(text, color))
        return fallback;
    return color;
}

QString ReadText(const RegIniFile &ini, const QString &section, const char *name, const QString &fallback)
{
    return ini.ReadString(section, QLatin1String(name), fallback);
}

void WriteFlag(RegIniFile &ini, const QString &section, const char *name, bool value)
{
    ini.WriteBool(section, QLatin1String(name), value);
}

void WriteNumber(RegIniFile &ini, const QString &section, const char *name, qint32 value)
{
    ini.WriteInteger(section, QLatin1String(name), value);
}

void WriteColorName(RegIniFile &ini, const QString &section, const char *name, TColor value)
{
    ini.WriteString(section, QLatin1String(name), ColorToString(value));
}

void WriteText(RegIniFile &ini, const QString &section, const char *name, const QString &value)
{
    ini.WriteString(section, QLatin1String(name), value);
}

qint32 Bounded(qint32 value, qint32 min, qint32 max, bool replace, qint32 replacement)
{
    if (min > max || (value >= min && value <= max))
        return value;
    return replace ? replacement : qBound(min, value, max);
}

void ApplyText(QString &current, const QString &edited, quint8 rules)
{
    if (!(rules & (orTrimmed | orNotBlank))) {
        current = edited;
        return;
    }
    const QString trimmed = edited.trimmed();
    if ((rules & orNotBlank) && trimmed.isEmpty())
        return;
    current = trimmed;
}

} // namespace OptionValues
