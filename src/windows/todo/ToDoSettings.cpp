/*
 * Moves the to-do window's layout between a TToDoListSettings and one section of the registry. The
 * two functions that take an open RegIniFile do the work value by value. The other two open the
 * program's key themselves, the reader read-only, and the writer ends with UpdateFile and hands
 * back its result. Reading and writing build the section and column names with the same helpers,
 * so what one stores the other finds.
 */
#include "windows/todo/ToDoSettings.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"

namespace {

QString ToDoListSection()
{
    return QStringLiteral("To-Do List");
}

// The number is the grid's column, not the array index: Widths[0] is kept as "Column3" and
// Widths[2] as "Column5".
QString ColumnValueName(int column)
{
    return QStringLiteral("Column%1").arg(column);
}

} // namespace

TToDoListSettings ReadToDoListSettings(const Zandrel::RegIniFile &ini, const TToDoListSettings &defaults)
{
    const QString section = ToDoListSection();
    TToDoListSettings s = defaults;
    for (size_t i = 0; i < s.Widths.size(); ++i)
        s.Widths[i] = ini.ReadInteger(section, ColumnValueName(FirstStoredColumn + int(i)), defaults.Widths[i]);
    s.SortColumn = ini.ReadInteger(section, QStringLiteral("SortColumn"), defaults.SortColumn);
    s.SortDirection = ini.ReadInteger(section, QStringLiteral("SortDirection"), defaults.SortDirection);
    // A direction other than the two would sort nothing the user can undo.
    if (s.SortDirection != 0 && s.SortDirection != 1)
        s.SortDirection = defaults.SortDirection;
    return s;
}

TToDoListSettings ReadToDoListSettings(const TToDoListSettings &defaults)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ReadToDoListSettings(ini, defaults);
}

void WriteToDoListSettings(Zandrel::RegIniFile &ini, const TToDoListSettings &s)
{
    const QString section = ToDoListSection();
    for (size_t i = 0; i < s.Widths.size(); ++i)
        ini.WriteInteger(section, ColumnValueName(FirstStoredColumn + int(i)), s.Widths[i]);
    ini.WriteInteger(section, QStringLiteral("SortColumn"), s.SortColumn);
    ini.WriteInteger(section, QStringLiteral("SortDirection"), s.SortDirection);
}

bool SaveToDoListSettings(const TToDoListSettings &settings, QString *error)
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    WriteToDoListSettings(ini, settings);
    // The caller's success or failure is that of UpdateFile alone; the single WriteInteger calls
    // report nothing here.
    return ini.UpdateFile(error);
}
