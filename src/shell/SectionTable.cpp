// The sections whose windows are still to come: the names the section switch
// traces them by. When a section's window lands, its library registers the
// section itself (as the phonebook does) and its entry here goes.

#include "shell/SectionRegistry.h"

#include "link/phone/Phone.h"
#include "shell/SectionForms.h"
#include "shell/ShellHost.h"

#include <QtGlobal>

#include <utility>

namespace {

// The usual trace names: the section's name, "- 1" for a new window.
TSectionTraceNames Traced(const char *section)
{
    const QString name = QString::fromLatin1(section);
    return {name, name + QStringLiteral(" - 1"), name + QStringLiteral(" - reused")};
}

TSectionRegistration TracedOnly(int key, const char *name)
{
    TSectionRegistration section;
    section.Key = key;
    section.Trace = Traced(name);
    return section;
}

} // namespace

std::vector<TSectionRegistration> ShellSectionTable()
{
    std::vector<TSectionRegistration> table;
    table.push_back(TracedOnly(nkToDo, "ToDo"));
    return table;
}
