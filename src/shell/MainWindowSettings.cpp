/*
 * Moves the main window's settings between a TMainWindowSettings value and the program's
 * registry-style store under ProgramRegistryKey. Read builds a fresh value from the store and the
 * caller's defaults, while Write puts the object's fields back and then has them written out in
 * one final step. Both sides must use the same section and value names, since nothing else ties a
 * stored value to its field.
 */
#include "shell/MainWindowSettings.h"

#include "shell/MainIntf.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"

namespace {

// Must stay first: the two names below are built from it, and constants in one file are
// initialised in the order they stand.
const QString WindowSettingsSection = QStringLiteral("MainWindow");
// The update component and the explorer panel keep theirs beneath it.
const QString UpdateSettingsSection = WindowSettingsSection + QStringLiteral("\\Updates");
const QString PanelSettingsSection = WindowSettingsSection + QStringLiteral("\\PEPanel");

} // namespace

// A field added to the struct needs a line here too; without one it comes back with the struct's
// own initial value, not the caller's default.
TMainWindowSettings TMainWindowSettings::Read(const TMainWindowSettings &defaults)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    TMainWindowSettings settings;
    settings.Maximized = ini.ReadBool(WindowSettingsSection, QStringLiteral("Maximized"), defaults.Maximized);
    // Width alone decides. Without it Bounds stays empty even when the defaults have bounds, so
    // the caller must be ready for none.
    if (ini.ValueExists(WindowSettingsSection, QStringLiteral("Width"))) {
        // Fills in for a missing Left, Top or Height; with no default bounds each of these is 0.
        const QRect before = defaults.Bounds.value_or(QRect());
        settings.Bounds = QRect(ini.ReadInteger(WindowSettingsSection, QStringLiteral("Left"), before.x()),
                                ini.ReadInteger(WindowSettingsSection, QStringLiteral("Top"), before.y()),
                                ini.ReadInteger(WindowSettingsSection, QStringLiteral("Width"), before.width()),
                                ini.ReadInteger(WindowSettingsSection, QStringLiteral("Height"), before.height()));
    }
    settings.FontName = ini.ReadString(WindowSettingsSection, QStringLiteral("FontName"), defaults.FontName);
    settings.FontSize = ini.ReadInteger(WindowSettingsSection, QStringLiteral("FontSize"), defaults.FontSize);
    settings.UpdateSignature = ini.ReadString(UpdateSettingsSection, QStringLiteral("Signature"), defaults.UpdateSignature);
    settings.Language = ini.ReadString(WindowSettingsSection, QStringLiteral("CurrentLanguageSW"), defaults.Language);
    settings.PromptBillableEvents =
        ini.ReadBool(WindowSettingsSection, QStringLiteral("PromptBillableEvents"), defaults.PromptBillableEvents);
    settings.PanelWidth = ini.ReadInteger(PanelSettingsSection, QStringLiteral("Width"), defaults.PanelWidth);
    settings.PanelOpen = ini.ReadBool(PanelSettingsSection, QStringLiteral("Open"), defaults.PanelOpen);
    return settings;
}

bool TMainWindowSettings::Write(QString *error) const
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    ini.WriteBool(WindowSettingsSection, QStringLiteral("Maximized"), Maximized);
    // Without bounds the four stored values are left untouched, not removed, so the next Read
    // still finds the earlier Width and the rest.
    if (Bounds) {
        ini.WriteInteger(WindowSettingsSection, QStringLiteral("Top"), Bounds->y());
        ini.WriteInteger(WindowSettingsSection, QStringLiteral("Left"), Bounds->x());
        ini.WriteInteger(WindowSettingsSection, QStringLiteral("Width"), Bounds->width());
        ini.WriteInteger(WindowSettingsSection, QStringLiteral("Height"), Bounds->height());
    }
    ini.WriteString(WindowSettingsSection, QStringLiteral("FontName"), FontName);
    ini.WriteInteger(WindowSettingsSection, QStringLiteral("FontSize"), FontSize);
    // A panel the splitter has folded away keeps the width it had.
    if (PanelWidth > 0)
        ini.WriteInteger(PanelSettingsSection, QStringLiteral("Width"), PanelWidth);
    // Stored whatever the width: a folded panel with width 0 and a stored width of 300 changes
    // only this flag, and 300 stays.
    ini.WriteBool(PanelSettingsSection, QStringLiteral("Open"), PanelOpen);
    ini.WriteString(QString(), QStringLiteral("InstallPath"), Zandrel::ProgramDir() + QLatin1Char('/'));
    ini.WriteString(UpdateSettingsSection, QStringLiteral("Signature"), UpdateSignature);
    ini.WriteString(WindowSettingsSection, QStringLiteral("CurrentLanguageSW"), Language);
    ini.WriteBool(WindowSettingsSection, QStringLiteral("PromptBillableEvents"), PromptBillableEvents);
    // Success and the error text come from this call alone; results of the single writes above are
    // not looked at.
    return ini.UpdateFile(error);
}
