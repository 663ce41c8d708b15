/*
 * Loads and saves the messages window's layout through one list of stored values, so both
 * directions use the same names and the same fields. VisitMessagesLayout pairs each name with its
 * field and hands the pair to a functor, either the reader, which fills the field, or the writer,
 * which stores it. A new value needs its field in TMessagesLayout and one line in the visitor.
 */
#include "windows/messages/MessagesSettings.h"

#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include <QString>

namespace {

const QString MessagingSection = QStringLiteral("Messaging");

// Builds a column's value name from a Latin-1 prefix and its index: "FoldersColumn" and 3 give
// "FoldersColumn3". These names are the stored keys, so after a renaming the old value is no
// longer found and the default applies.
QString Numbered(const char *name, int index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

// Every value of the section, in one place for loading and saving alike.
template <typename Store, typename Layout>
void VisitMessagesLayout(Layout &layout, Store &&store)
{
    for (int i = 1; i <= 6; ++i)
        store(Numbered("FoldersColumn", i), layout.FoldersColumns[i]);
    for (int i = 1; i <= 6; ++i)
        store(Numbered("FilesColumn", i), layout.FilesColumns[i]);
    // Starts at 3, so elements 0 to 2 are neither read nor written and keep what the caller's
    // layout held.
    for (int i = 3; i <= 6; ++i)
        store(Numbered("ShowFilesColumn", i), layout.ShowFilesColumns[i]);
    store(QStringLiteral("SortColumn"), layout.SortColumn);
    store(QStringLiteral("SortDirection"), layout.SortDirection);
    for (int i = 1; i <= 5; ++i)
        store(Numbered("ItemsColumn", i), layout.ItemsColumns[i]);
    store(QStringLiteral("PanelPartsHeight"), layout.PanelPartsHeight);
    store(QStringLiteral("ItemsGridWidth"), layout.ItemsGridWidth);
    store(QStringLiteral("PagesGridWidth"), layout.PagesGridWidth);
    store(QStringLiteral("ShowSMSMessages"), layout.ShowSMSMessages);
    store(QStringLiteral("ShowMMSMessages"), layout.ShowMMSMessages);
    store(QStringLiteral("ShowEmailMessages"), layout.ShowEmailMessages);
    store(QStringLiteral("ShowBeamedMessages"), layout.ShowBeamedMessages);
    store(QStringLiteral("ShowBioMessages"), layout.ShowBioMessages);
    store(QStringLiteral("ShowDeletedDialog"), layout.ShowDeletedDialog);
}

// The field's type picks the overload: an int field goes through ReadInteger, a bool through
// ReadBool. The field's present value is passed as the default, so it must be set before the
// visit.
struct TMessagesLayoutReader
{
    const Zandrel::RegIniFile &Ini;
    void operator()(const QString &name, int &value) const { value = Ini.ReadInteger(MessagingSection, name, value); }
    void operator()(const QString &name, bool &value) const { value = Ini.ReadBool(MessagingSection, name, value); }
};

struct TMessagesLayoutWriter
{
    Zandrel::RegIniFile &Ini;
    void operator()(const QString &name, int value) const { Ini.WriteInteger(MessagingSection, name, value); }
    void operator()(const QString &name, bool value) const { Ini.WriteBool(MessagingSection, name, value); }
};

} // namespace

TMessagesLayout LoadMessagesLayout(const TMessagesLayout &current)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    // The copy supplies the defaults for the reader, and `current` itself stays unchanged.
    TMessagesLayout layout = current;
    VisitMessagesLayout(layout, TMessagesLayoutReader{ini});
    return layout;
}

bool SaveMessagesLayout(const TMessagesLayout &layout, QString *error)
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    TMessagesLayout copy = layout;
    VisitMessagesLayout(copy, TMessagesLayoutWriter{ini});
    // The writer's calls give no result back, so this answer is the only sign of failure the
    // caller gets.
    return ini.UpdateFile(error);
}
