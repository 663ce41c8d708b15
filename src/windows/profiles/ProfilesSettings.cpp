/*
 * Keeps the grid's column widths in the registry, one integer per column, under value names found
 * in a table indexed by column. A failure while reading one value costs only that column, whereas
 * a failure while saving ends the save and is reported as false. Both are logged.
 */
#include "windows/profiles/ProfilesSettings.h"

#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include <exception>

namespace {

QString ProfilesKey()
{
    return QString::fromLatin1(ProgramRegistryKey) + QStringLiteral("\\Profiles");
}

// The value of each column but the changed mark's, which keeps its width.
constexpr const char *WidthNames[ProfilesColumnCount] = {
    nullptr,           "NameWidth",      "IncCallWidth", "AlertForWidth", "MessageAlertWidth",
    "ChatAlertWidth", "KeypadWidth", "WarningsWidth",
};

} // namespace

void LoadProfilesColumnWidths(TProfilesColumnWidths &widths)
{
    Zandrel::Registry registry;
    // Without the key, as before the first save, the widths stay as the caller set them.
    if (!registry.OpenKeyReadOnly(ProfilesKey()))
        return;
    for (int column = 0; column < ProfilesColumnCount; ++column) {
        if (!WidthNames[column])
            continue;
        const QString name = QString::fromLatin1(WidthNames[column]);
        try {
            if (registry.ValueExists(name))
                widths[size_t(column)] = registry.ReadInteger(name);
        } catch (const std::exception &error) {
            // A value of another type is skipped; the rest still count.
            CallLogger.Log(QStringLiteral("ProfilesForm settings - ") + QString::fromUtf8(error.what()));
        }
    }
}

bool SaveProfilesColumnWidths(const TProfilesColumnWidths &widths)
{
    // One try covers the whole loop: the first failing write ends it, and columns written before
    // it may already hold their new widths.
    try {
        Zandrel::Registry registry;
        if (!registry.OpenKey(ProfilesKey(), true))
            return false;
        for (int column = 0; column < ProfilesColumnCount; ++column)
            if (WidthNames[column])
                registry.WriteInteger(QString::fromLatin1(WidthNames[column]), widths[size_t(column)]);
        // Success also requires the flush, not just the writes.
        return registry.Flush();
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("ProfilesForm settings - ") + QString::fromUtf8(error.what()));
        return false;
    }
}
